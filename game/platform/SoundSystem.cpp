/*
 * Plays effects and streamed music through an ISoundLibrary: FindSoundFile looks a name up, and
 * the category it is found under picks the channel. Music, event music and ambience each hold one
 * stream and the path it plays, while effects are samples loaded whole. Play starts or replaces
 * sounds; what takes time, such as fades, the return of paused music and the release of finished
 * effects, happens in Update, which has to run once per tick. Separate flags for muted, disabled,
 * stopped on request and lost focus decide what may start or resume.
 */
#include "game/platform/SoundSystem.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFinder.h"
#include "engine/Core/Hash.h"
#include "engine/Core/PathParts.h"
#include "engine/Core/Prefs.h"
#include "engine/SoundEmitter.h"
#include "game/platform/SoundSystemEmitter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace
{
// Read by sources on other threads (they refuse there, but they look).
std::atomic<CSoundSystem*> g_SoundSystem{nullptr};

// The preferences store an index into this table, while the library is given the code found there:
// index 3 is code 2 and index 4 is code 48. Index 0, code 16, is the fallback in both directions.
// Reordering the entries would change the meaning of preferences already stored.
constexpr int32_t SOUND_SPEAKER_CODES[SPEAKER_CONFIG_COUNT] = {16, 1, 32, 2, 48, 64, 80, 96, 112, 128, 144};
constexpr int32_t SOUND_DRIVER_RATE = 44100;
constexpr int32_t SOUND_DRIVER_BITS = 16;
// The change in level per Update, so a fade's length depends on the tick rate and the volume:
// rising to 0.25 takes about 25 ticks, to 1.0 about 100.
constexpr float SOUND_FADE_STEP = 0.01f;
constexpr float SOUND_PAN_CENTRE = 0.5f;
const char* const SOUND_PREFS_SECTION = "Sound";

// The finder's categories in the order a name is looked up in: a name in two
// folders is the lower category's file.
constexpr uint32_t SOUND_FINDER_CATEGORIES[] = {SOUND_FORMAT_EFFECT, SOUND_FORMAT_MUSIC, SOUND_FORMAT_EVENT_MUSIC,
                                                SOUND_FORMAT_LAYERED_MUSIC, SOUND_FORMAT_AMBIENT};

static_assert(uint32_t(SOUND_FORMAT_ALL) == CFileFinder::CATEGORY_ALL, "one all-types code for finder and system");

// NaN counts as silence rather than passing through to the library.
float ClampSoundVolume(float volume)
{
    // Written as a negated test because a comparison with NaN is false; volume <= 0.0f would let
    // NaN through.
    if (!(volume > 0.0f)) {
        return 0.0f;
    }
    return std::min(volume, 1.0f);
}

// Folds a non-zero flag to 1, so the setters can compare it with the stored state: muting with 2
// while 1 is stored counts as no change.
int32_t SoundFlag(int32_t flag)
{
    return flag != 0 ? 1 : 0;
}
} // namespace

// The index may come from the preferences and hold any number; -1 and SPEAKER_CONFIG_COUNT both
// give code 16.
int32_t GetSpeakerConfigByIndex(int32_t index)
{
    if (index < 0 || index >= SPEAKER_CONFIG_COUNT) {
        return SOUND_SPEAKER_CODES[0];
    }
    return SOUND_SPEAKER_CODES[index];
}

// The reverse of GetSpeakerConfigByIndex: code 48 gives 4. An unlisted code gives 0, which the
// caller cannot tell from a real code 16.
int32_t FindSpeakerConfigIndex(int32_t code)
{
    for (int32_t index = 0; index < SPEAKER_CONFIG_COUNT; ++index) {
        if (SOUND_SPEAKER_CODES[index] == code) {
            return index;
        }
    }
    return 0;
}

// The library is borrowed and has to outlive this object, whose destructor still calls it.
CSoundSystem::CSoundSystem(platform::ISoundLibrary* library) : m_Library(library)
{
    Construct();
}

// The parameter is empty once moved from, so m_Library is read from m_OwnedLibrary; this relies on
// m_OwnedLibrary being declared before m_Library.
CSoundSystem::CSoundSystem(std::unique_ptr<platform::ISoundLibrary> library)
    : m_OwnedLibrary(std::move(library)), m_Library(m_OwnedLibrary.get())
{
    Construct();
}

void CSoundSystem::Construct()
{
    m_Finder = std::make_unique<CFileFinder>();
    // The factory is shared by the whole program, so the newest system sets it. The object itself
    // is not published here: GetSoundSystem finds it only after SetSoundSystem.
    SetSoundEmitterFactory(&NewSoundSystemEmitter);
}

// Tears down in order of dependence: emitter sounds, effects and streams go while the library
// still runs, then the library shuts down, and last the global hooks are withdrawn.
CSoundSystem::~CSoundSystem()
{
    DebugMessage("Shutting down sound system.");
    DebugMessage("Clearing sound and music handles.");
    // Sources hold samples of this library: release them while it knows them.
    ReleaseOrphanedSounds();
    std::vector<CSoundSystemEmitter*> emitters;
    {
        // The list is copied so that ReleaseEmitterSound runs without m_EmitterLock held. Only the
        // emitters' sounds are released; the emitters themselves are not deleted here.
        std::lock_guard<std::mutex> hold(m_EmitterLock);
        emitters = m_Emitters;
    }
    for (CSoundSystemEmitter* emitter : emitters) {
        ReleaseEmitterSound(*emitter);
    }
    ReleaseAllEffects();
    CloseMusic();
    CloseEventMusic();
    CloseAllLayers();
    CloseAmbient();
    m_PlayingLayers.clear();
    m_Library->Shutdown();
    m_Driver = nullptr;
    SetSoundEmitterFactory(nullptr);
    CSoundSystem* self = this;
    // Clears the global pointer only while it still names this object, so a system registered
    // later is kept. The exchange needs a local variable because it writes the value it found back
    // on a mismatch.
    g_SoundSystem.compare_exchange_strong(self, nullptr);
}

void CSoundSystem::SetRedistDirectory(const char* folder)
{
    if (folder == nullptr) {
        return;
    }
    // The asterisk goes in front of the folder's text: "mss" is passed on as "*mss".
    const std::string text = std::string("*") + folder;
    m_Library->SetRedistDirectory(text.c_str());
}

// A failure is logged and returned, but m_Unavailable stays as it is; only a driver that does not
// open turns playback off.
int32_t CSoundSystem::Startup()
{
    const int32_t result = m_Library->Startup();
    if (result == 0) {
        DebugMessage("Failed to startup Miles Sound System.");
    }
    return result;
}

platform::HSoundDriver CSoundSystem::GetDigitalDriver()
{
    OpenDigitalDriver();
    return m_Driver;
}

// Opens the driver when it is first needed. A failure sets m_Unavailable, after which neither this
// method nor Play tries again. The speaker code is read at this moment, so the preference has to
// be applied before the first sound.
void CSoundSystem::OpenDigitalDriver()
{
    if (m_Unavailable != 0 || m_Driver != nullptr) {
        return;
    }
    m_Driver = m_Library->OpenDigitalDriver(SOUND_DRIVER_RATE, SOUND_DRIVER_BITS, m_SpeakerCode, 0);
    if (m_Driver == nullptr) {
        DebugMessage("Failed to open digitial driver.");
        LogLibraryError();
        m_Unavailable = 1;
    }
}

// Lists each folder's files under one category, and that category later decides the channel in
// Play. Only the effects folder is searched with its subfolders.
void CSoundSystem::RegisterSoundFolders(const char* baseFolder)
{
    struct SFolder
    {
        const char* mask;
        uint32_t category;
        bool recurse;
    };
    // Without a base folder the effects come last; the order only matters
    // for the finder's "No files found" lines.
    static const SFolder BASE_FOLDERS[] = {
        {"%s\\sfx\\*.wav", SOUND_FORMAT_EFFECT, true},
        {"%s\\Music\\*.mp3", SOUND_FORMAT_MUSIC, false},
        {"%s\\Event Music\\*.mp3", SOUND_FORMAT_EVENT_MUSIC, false},
        {"%s\\Layered Music\\*.mp3", SOUND_FORMAT_LAYERED_MUSIC, false},
        {"%s\\Ambient SFX\\*.mp3", SOUND_FORMAT_AMBIENT, false},
    };
    static const SFolder WORKING_FOLDERS[] = {
        {"Music\\*.mp3", SOUND_FORMAT_MUSIC, false},
        {"Event Music\\*.mp3", SOUND_FORMAT_EVENT_MUSIC, false},
        {"Layered Music\\*.mp3", SOUND_FORMAT_LAYERED_MUSIC, false},
        {"Ambient SFX\\*.mp3", SOUND_FORMAT_AMBIENT, false},
        {"Sfx\\*.wav", SOUND_FORMAT_EFFECT, true},
    };
    if (baseFolder != nullptr) {
        for (const SFolder& folder : BASE_FOLDERS) {
            char mask[1024];
            // With the base folder "C:\Game" the first mask becomes "C:\Game\sfx\*.wav". A mask
            // longer than 1023 characters is cut, not written past the buffer.
            std::snprintf(mask, sizeof(mask), folder.mask, baseFolder);
            m_Finder->FindFiles(mask, true, folder.category, folder.recurse);
        }
        return;
    }
    for (const SFolder& folder : WORKING_FOLDERS) {
        // These masks hold no %s and are relative to the working directory, so they go to the
        // finder as they stand.
        m_Finder->FindFiles(folder.mask, true, folder.category, folder.recurse);
    }
}

void CSoundSystem::ApplySpeakerPreference(CPrefs& prefs)
{
    // The default is the index of the current code, so a missing entry leaves a listed code
    // unchanged.
    const int32_t code = GetSpeakerConfigByIndex(
        prefs.GetInt(SOUND_PREFS_SECTION, "SpeakerConfig", FindSpeakerConfigIndex(m_SpeakerCode)));
    if (m_Driver != nullptr && code != m_SpeakerCode) {
        EchoDebugMessage("WARNING: CSoundSystem: speaker configuration %d is stored; the driver stays open with %d",
                         code, m_SpeakerCode);
    }
    m_SpeakerCode = code;
}

// Can run before any sound has played: the setters for music, event music and ambience skip a
// missing stream and keep the value for the next start.
void CSoundSystem::ApplySoundPreferences(CPrefs& prefs)
{
    SetSoundEffectsVolume(VolumeFromPreference(prefs.GetInt(SOUND_PREFS_SECTION, "SFXVolume", 50)));
    SetMovieVolume(VolumeFromPreference(prefs.GetInt(SOUND_PREFS_SECTION, "MovieVolume", 100)));
    const int32_t music = prefs.GetInt(SOUND_PREFS_SECTION, "MusicVolume", 25);
    SetMusicVolume(VolumeFromPreference(music));
    // Without an entry of its own, event music follows the music entry: MusicVolume 40 alone gives
    // 0.4 to both.
    SetEventMusicVolume(VolumeFromPreference(prefs.GetInt(SOUND_PREFS_SECTION, "EventMusicVolume", music)));
    SetLayeredMusicVolume(VolumeFromPreference(prefs.GetInt(SOUND_PREFS_SECTION, "MusicVolume", 25)));
    SetAmbientVolume(VolumeFromPreference(prefs.GetInt(SOUND_PREFS_SECTION, "AmbienceVolume", 25)));
    // The entries say "on" while the members say "disabled", hence the inversion: a stored 0
    // disables the channel, another value or no entry enables it.
    SetSoundEffectsDisabled(prefs.GetInt(SOUND_PREFS_SECTION, "Sfx", 1) == 0 ? 1 : 0);
    SetMusicDisabled(prefs.GetInt(SOUND_PREFS_SECTION, "Music", 1) == 0 ? 1 : 0);
    SetEventMusicDisabled(prefs.GetInt(SOUND_PREFS_SECTION, "EventMusic", 1) == 0 ? 1 : 0);
    SetLayeredMusicDisabled(prefs.GetInt(SOUND_PREFS_SECTION, "Music", 1) == 0 ? 1 : 0);
    SetAmbientDisabled(prefs.GetInt(SOUND_PREFS_SECTION, "AmbientSound", 1) == 0 ? 1 : 0);
    ApplySpeakerPreference(prefs);
}

// Accepts two scales: 50 gives 0.5, and 5000 is first cut to 50 and gives the same. The first
// division is in whole numbers, so 2599 becomes 25 and then 0.25. A result outside 0 to 1, as from
// 30000 or a negative entry, is left to the setters to clamp.
float CSoundSystem::VolumeFromPreference(int32_t stored)
{
    if (stored > 100) {
        stored /= 100;
    }
    return float(stored) / 100.0f;
}

// Returns 1 when the sound starts or is already playing, and 0 otherwise, which covers a muted or
// disabled channel and an effect already asked for in this tick. The name is looked up before the
// driver is opened, so an unknown name does not open it.
int32_t CSoundSystem::Play(const char* name, int32_t loopCount, int32_t crossFade)
{
    if (m_Unavailable != 0 || name == nullptr) {
        return 0;
    }
    // A count of 0 is not handed to the library as such; it becomes 3.
    if (loopCount == 0) {
        loopCount = 3;
    }
    uint32_t category = 0;
    const char* found = FindSoundFile(name, &category);
    if (found == nullptr) {
        return 0;
    }
    // Copied so that the path no longer depends on the pointer the finder returned.
    const std::string path = found;
    OpenDigitalDriver();
    // The opening failure is logged; a library call on no driver would only
    // fail once more.
    if (m_Unavailable != 0) {
        return 0;
    }
    switch (category) {
    case SOUND_FORMAT_EFFECT:
        return PlayEffect(name, path, loopCount);
    case SOUND_FORMAT_MUSIC:
    // A layered file asked for by its name takes the single music stream, not a layer.
    case SOUND_FORMAT_LAYERED_MUSIC:
        return PlayMusic(path, loopCount, crossFade);
    case SOUND_FORMAT_EVENT_MUSIC:
        return PlayEventMusic(path, loopCount, crossFade);
    case SOUND_FORMAT_AMBIENT:
        return PlayAmbient(path, loopCount);
    default:
        DebugMessage("Attempted to play unknown format");
        return 0;
    }
}

// Takes a sample handle, then the file's image, then joins the two; each failure gives back what
// was taken so far. On success both belong to m_NewestEffect, and the image has to stay in memory
// for as long as the sample uses it.
int32_t CSoundSystem::PlayEffect(const char* name, const std::string& path, int32_t loopCount)
{
    if (m_SoundEffectsDisabled != 0 || m_SoundEffectsMuted != 0) {
        return 0;
    }
    // Many units acting in one tick ask for the same effect: it sounds once.
    const uint32_t hash = HashName(name);
    if (std::find(m_PlayedThisTick.begin(), m_PlayedThisTick.end(), hash) != m_PlayedThisTick.end()) {
        return 0;
    }
    // Noted before loading, so a file that fails is not tried again until Update clears the list.
    // The key is made from the requested name, not from the path found.
    m_PlayedThisTick.push_back(hash);
    platform::HSoundSample sample = m_Library->AllocateSampleHandle(m_Driver);
    if (sample == nullptr) {
        LogLibraryError();
        return 0;
    }
    void* image = m_Library->FileRead(path.c_str());
    if (image == nullptr) {
        // The error text is read before the clean-up call, which could replace it.
        LogLibraryError();
        m_Library->ReleaseSampleHandle(sample);
        return 0;
    }
    if (m_Library->SetSampleFile(sample, image, 0) == 0) {
        LogLibraryError();
        m_Library->MemFreeLock(image);
        m_Library->ReleaseSampleHandle(sample);
        return 0;
    }
    m_Library->SetSampleLoopCount(sample, loopCount);
    m_Library->StartSample(sample);
    m_Library->SetSampleVolumePan(sample, m_SoundEffectsVolume, SOUND_PAN_CENTRE);
    // Only a started effect displaces the newest one: a file that fails
    // leaves the effects as they were.
    if (m_NewestEffect.sample != nullptr || m_NewestEffect.image != nullptr) {
        m_OlderEffects.push_back(m_NewestEffect);
    }
    m_NewestEffect = SEffectSample{sample, image};
    return 1;
}

int32_t CSoundSystem::PlayMusic(const std::string& path, int32_t loopCount, int32_t crossFade)
{
    if (m_MusicMuted != 0 || m_MusicDisabled != 0) {
        return 0;
    }
    // A track that is already loaded keeps its stream: a fade-out or stop request is withdrawn,
    // and playback starts again if it had ceased. Once a fade-out has finished, m_MusicTrack is
    // empty, so the same path skips this branch and is opened afresh.
    if (m_MusicStream != nullptr && m_MusicTrack == path) {
        m_MusicFadingOut = 0;
        m_MusicStoppedByRequest = 0;
        if (IsMusicPlaying() != 0) {
            return 1;
        }
        m_Library->SetStreamLoopCount(m_MusicStream, loopCount);
        m_Library->StartStream(m_MusicStream);
        SetStreamVolume(m_MusicStream, m_MusicVolume);
        return 1;
    }
    // The new track opens before the old one closes: a file that does not
    // open leaves the music as it was.
    platform::HSoundStream stream = m_Library->OpenStream(m_Driver, path.c_str(), 0);
    if (stream == nullptr) {
        LogLibraryError();
        return 0;
    }
    m_MusicFadingOut = 0;
    m_MusicStoppedByRequest = 0;
    CloseMusic();
    m_MusicStream = stream;
    m_Library->SetStreamLoopCount(m_MusicStream, loopCount);
    m_Library->StartStream(m_MusicStream);
    // A cross-fade needs something to fade from; with event and layered music silent, the new
    // track goes straight to the music volume. The stream is started before this point because
    // SetMusicFadeIn silences only a stream that plays.
    if (crossFade != 0 && (IsEventMusicPlaying() != 0 || IsLayeredMusicPlaying() != 0)) {
        FadeOutAllLayers();
        SetEventMusicFadeOut(1);
        SetMusicFadeIn(1);
    } else {
        CloseEventMusic();
        SetStreamVolume(m_MusicStream, m_MusicVolume);
    }
    // Stored last, because CloseMusic above clears it.
    m_MusicTrack = path;
    return 1;
}

// Follows PlayMusic with the roles exchanged, except that without a cross-fade the music stream is
// left as it is.
int32_t CSoundSystem::PlayEventMusic(const std::string& path, int32_t loopCount, int32_t crossFade)
{
    if (m_EventMusicMuted != 0 || m_EventMusicDisabled != 0) {
        return 0;
    }
    if (m_EventMusicStream != nullptr && m_EventMusicTrack == path) {
        m_EventMusicFadingOut = 0;
        if (IsEventMusicPlaying() != 0) {
            return 1;
        }
        m_Library->SetStreamLoopCount(m_EventMusicStream, loopCount);
        m_Library->StartStream(m_EventMusicStream);
        SetStreamVolume(m_EventMusicStream, m_EventMusicVolume);
        return 1;
    }
    // Opened before the old track closes, as for music.
    platform::HSoundStream stream = m_Library->OpenStream(m_Driver, path.c_str(), 0);
    if (stream == nullptr) {
        LogLibraryError();
        return 0;
    }
    m_EventMusicFadingOut = 0;
    CloseEventMusic();
    m_EventMusicStream = stream;
    m_Library->SetStreamLoopCount(m_EventMusicStream, loopCount);
    m_Library->StartStream(m_EventMusicStream);
    if (crossFade != 0 && (IsMusicPlaying() != 0 || IsLayeredMusicPlaying() != 0)) {
        FadeOutAllLayers();
        // The music is only paused when its fade ends, not closed, so UpdateFades can bring it
        // back after the event track.
        SetMusicFadeOut(1);
        SetEventMusicFadeIn(1);
    } else {
        SetStreamVolume(m_EventMusicStream, m_EventMusicVolume);
    }
    m_EventMusicTrack = path;
    return 1;
}

// Ambience is a channel of its own: it never fades the music channels, and
// it starts at the ambient volume whatever the cross-fade flag says.
int32_t CSoundSystem::PlayAmbient(const std::string& path, int32_t loopCount)
{
    if (m_AmbientMuted != 0 || m_AmbientDisabled != 0) {
        return 0;
    }
    if (m_AmbientStream != nullptr && m_AmbientTrack == path) {
        // Asked for again while it plays, the track goes on undisturbed, and the new loop count is
        // not applied.
        if (IsAmbientPlaying() != 0) {
            return 1;
        }
        m_Library->SetStreamLoopCount(m_AmbientStream, loopCount);
        m_Library->StartStream(m_AmbientStream);
        SetStreamVolume(m_AmbientStream, m_AmbientVolume);
        return 1;
    }
    // Opened before the old track closes, as for music.
    platform::HSoundStream stream = m_Library->OpenStream(m_Driver, path.c_str(), 0);
    if (stream == nullptr) {
        LogLibraryError();
        return 0;
    }
    CloseAmbient();
    m_AmbientStream = stream;
    m_Library->SetStreamLoopCount(m_AmbientStream, loopCount);
    m_Library->StartStream(m_AmbientStream);
    SetStreamVolume(m_AmbientStream, m_AmbientVolume);
    m_AmbientTrack = path;
    return 1;
}

// Streams are paused and can be resumed later; effects are ended for good. The result is 0 only
// for a format without a case here.
int32_t CSoundSystem::StopFormat(uint32_t format)
{
    switch (format) {
    case SOUND_FORMAT_EFFECT:
        StopSoundEffects();
        return 1;
    case SOUND_FORMAT_MUSIC:
        PauseMusic();
        // A fade-in left running would go on changing the level of the paused stream. The request
        // mark below is what keeps UpdateFades from resuming the music on the next tick.
        m_MusicFadingIn = 0;
        m_MusicStoppedByRequest = 1;
        return 1;
    case SOUND_FORMAT_EVENT_MUSIC:
        PauseEventMusic();
        m_EventMusicFadingIn = 0;
        return 1;
    case SOUND_FORMAT_LAYERED_MUSIC:
        PauseLayers();
        return 1;
    case SOUND_FORMAT_AMBIENT:
        PauseAmbient();
        return 1;
    case SOUND_FORMAT_STREAMS:
        PauseAllStreams();
        return 1;
    case SOUND_FORMAT_ALL:
        StopSoundEffects();
        PauseAllStreams();
        return 1;
    default:
        DebugMessage("Attempted to stop unknown format");
        return 0;
    }
}

// Ends what sounds but releases nothing. Older effects leave through ReleaseFinishedEffects; the
// newest keeps its handle and image until another effect has displaced it or the system is
// destroyed.
void CSoundSystem::StopSoundEffects()
{
    if (m_NewestEffect.sample != nullptr &&
        m_Library->SampleStatus(m_NewestEffect.sample) == platform::SOUND_STATUS_PLAYING) {
        m_Library->EndSample(m_NewestEffect.sample);
    }
    for (const SEffectSample& effect : m_OlderEffects) {
        if (effect.sample != nullptr && m_Library->SampleStatus(effect.sample) == platform::SOUND_STATUS_PLAYING) {
            m_Library->EndSample(effect.sample);
        }
    }
}

// Only a playing stream is stopped. One that has finished is left alone, since UpdateFades takes
// the stopped state as a reason to resume.
void CSoundSystem::PauseMusic()
{
    if (IsMusicPlaying() != 0) {
        PauseStream(m_MusicStream);
    }
}

void CSoundSystem::PauseEventMusic()
{
    if (IsEventMusicPlaying() != 0) {
        PauseStream(m_EventMusicStream);
    }
}

void CSoundSystem::PauseAmbient()
{
    if (IsAmbientPlaying() != 0) {
        PauseStream(m_AmbientStream);
    }
}

// Sets the music volume before resuming, because a stream paused by a fade-out was left near
// silence. A stop request is withdrawn as well, but not while the music is muted, since that
// returns first.
void CSoundSystem::ResumeMusic()
{
    if (m_MusicMuted != 0 || m_MusicStream == nullptr || IsMusicPlaying() != 0) {
        return;
    }
    m_MusicStoppedByRequest = 0;
    SetStreamVolume(m_MusicStream, m_MusicVolume);
    m_Library->ResumeSample(m_Library->StreamSampleHandle(m_MusicStream));
}

void CSoundSystem::ResumeEventMusic()
{
    if (m_EventMusicMuted != 0 || m_EventMusicStream == nullptr || IsEventMusicPlaying() != 0) {
        return;
    }
    SetStreamVolume(m_EventMusicStream, m_EventMusicVolume);
    m_Library->ResumeSample(m_Library->StreamSampleHandle(m_EventMusicStream));
}

void CSoundSystem::ResumeAmbient()
{
    if (m_AmbientMuted != 0 || m_AmbientStream == nullptr || IsAmbientPlaying() != 0) {
        return;
    }
    SetStreamVolume(m_AmbientStream, m_AmbientVolume);
    m_Library->ResumeSample(m_Library->StreamSampleHandle(m_AmbientStream));
}

// Unlike ResumeMusic, this leaves the volume alone, and a stream that has finished is not started
// again. Formats without a case, effects among them, are ignored.
void CSoundSystem::Resume(uint32_t format)
{
    // A stream whose fade-out has ended keeps its handle but not its track:
    // it was paused at the fade's last, near-silent level and waits for the
    // tick's own resume of music (at the music volume) or its next play.
    // Resumed here it would stay inaudible under the other channel.
    const auto resumeStopped = [this](platform::HSoundStream stream, const std::string& track, int32_t muted) {
        if (muted == 0 && stream != nullptr && !track.empty() &&
            m_Library->StreamStatus(stream) == platform::SOUND_STATUS_STOPPED) {
            m_Library->ResumeSample(m_Library->StreamSampleHandle(stream));
        }
    };
    switch (format) {
    case SOUND_FORMAT_MUSIC:
        // Withdrawn even when the stream cannot be resumed now, so that UpdateFades may bring the
        // music back later.
        m_MusicStoppedByRequest = 0;
        resumeStopped(m_MusicStream, m_MusicTrack, m_MusicMuted);
        break;
    case SOUND_FORMAT_EVENT_MUSIC:
        resumeStopped(m_EventMusicStream, m_EventMusicTrack, m_EventMusicMuted);
        break;
    case SOUND_FORMAT_AMBIENT:
        resumeStopped(m_AmbientStream, m_AmbientTrack, m_AmbientMuted);
        break;
    case SOUND_FORMAT_LAYERED_MUSIC:
        if (m_LayeredMusicMuted == 0) {
            ResumeStoppedLayers();
        }
        break;
    case SOUND_FORMAT_STREAMS:
        m_MusicStoppedByRequest = 0;
        resumeStopped(m_MusicStream, m_MusicTrack, m_MusicMuted);
        resumeStopped(m_EventMusicStream, m_EventMusicTrack, m_EventMusicMuted);
        resumeStopped(m_AmbientStream, m_AmbientTrack, m_AmbientMuted);
        if (m_LayeredMusicMuted == 0) {
            ResumeStoppedLayers();
        }
        break;
    default:
        break;
    }
}

void CSoundSystem::ResumeAll()
{
    Resume(SOUND_FORMAT_STREAMS);
}

void CSoundSystem::PauseAllStreams()
{
    PauseMusic();
    PauseEventMusic();
    PauseLayers();
    PauseAmbient();
    // Without this mark UpdateFades would find the music paused, with nothing else playing, and
    // resume it on the next tick.
    m_MusicStoppedByRequest = 1;
}

void CSoundSystem::CloseMusic()
{
    CloseStream(m_MusicStream, m_MusicTrack);
}

void CSoundSystem::CloseEventMusic()
{
    CloseStream(m_EventMusicStream, m_EventMusicTrack);
}

void CSoundSystem::CloseAmbient()
{
    CloseStream(m_AmbientStream, m_AmbientTrack);
}

// An unchanged flag returns early, so unmuting twice does not restart music that was stopped in
// between.
void CSoundSystem::SetMusicMuted(int32_t flag)
{
    flag = SoundFlag(flag);
    if (flag == m_MusicMuted) {
        return;
    }
    m_MusicMuted = flag;
    if (flag != 0) {
        PauseMusic();
        // The fade-in is given up: on unmuting, ResumeMusic goes straight to the music volume.
        m_MusicFadingIn = 0;
    } else if (!m_MusicTrack.empty()) {
        // Music a fade-out silenced keeps its stream, not its track: the
        // tick brings it back once the other channel has ended.
        ResumeMusic();
    }
}

// Effects cut off by muting do not come back on unmuting; only those asked for afterwards can
// sound.
void CSoundSystem::SetSoundEffectsMuted(int32_t flag)
{
    m_SoundEffectsMuted = SoundFlag(flag);
    if (m_SoundEffectsMuted != 0) {
        StopSoundEffects();
    }
}

void CSoundSystem::SetEventMusicMuted(int32_t flag)
{
    flag = SoundFlag(flag);
    if (flag == m_EventMusicMuted) {
        return;
    }
    m_EventMusicMuted = flag;
    if (flag != 0) {
        PauseEventMusic();
        m_EventMusicFadingIn = 0;
    } else if (!m_EventMusicTrack.empty()) {
        // Event music a fade-out silenced waits for its next play.
        ResumeEventMusic();
    }
}

void CSoundSystem::SetLayeredMusicMuted(int32_t flag)
{
    flag = SoundFlag(flag);
    if (flag == m_LayeredMusicMuted) {
        return;
    }
    m_LayeredMusicMuted = flag;
    if (flag != 0) {
        PauseLayers();
    } else {
        ResumeLayers();
    }
}

void CSoundSystem::SetAmbientMuted(int32_t flag)
{
    flag = SoundFlag(flag);
    if (flag == m_AmbientMuted) {
        return;
    }
    m_AmbientMuted = flag;
    if (flag != 0) {
        PauseAmbient();
    } else {
        // No track is checked here: ambience has no fade-out, so an ambient stream that is held
        // also has its track.
        ResumeAmbient();
    }
}

// Only the newest effect takes the new level at once; older ones finish at the level they have.
int32_t CSoundSystem::SetSoundEffectsVolume(float volume)
{
    m_SoundEffectsVolume = ClampSoundVolume(volume);
    if (m_NewestEffect.sample != nullptr) {
        m_Library->SetSampleVolumePan(m_NewestEffect.sample, m_SoundEffectsVolume, SOUND_PAN_CENTRE);
    }
    return 1;
}

// The value is only stored; no sample or stream is changed.
int32_t CSoundSystem::SetMovieVolume(float volume)
{
    m_MovieVolume = ClampSoundVolume(volume);
    return 1;
}

// With no stream yet the value is just kept, and PlayMusic applies it when a track starts.
int32_t CSoundSystem::SetMusicVolume(float volume)
{
    m_MusicVolume = ClampSoundVolume(volume);
    SetStreamVolume(m_MusicStream, m_MusicVolume);
    return 1;
}

int32_t CSoundSystem::SetEventMusicVolume(float volume)
{
    m_EventMusicVolume = ClampSoundVolume(volume);
    SetStreamVolume(m_EventMusicStream, m_EventMusicVolume);
    return 1;
}

int32_t CSoundSystem::SetAmbientVolume(float volume)
{
    m_AmbientVolume = ClampSoundVolume(volume);
    SetStreamVolume(m_AmbientStream, m_AmbientVolume);
    return 1;
}

int32_t CSoundSystem::SetLayeredMusicVolume(float volume)
{
    m_LayeredMusicVolume = ClampSoundVolume(volume);
    ApplyLayeredMusicVolume();
    return 1;
}

// 25 becomes 0.25. The clamp in SetLayeredMusicVolume catches the rest: 150 gives 1.0 and -5 gives
// 0.
int32_t CSoundSystem::SetLayeredMusicVolumePercent(int32_t percent)
{
    return SetLayeredMusicVolume(float(percent) / 100.0f);
}

// Passing 1 starts a fade that UpdateMusicFade then carries out; 0 ends it and leaves the stream
// at its present level. Repeating 1 is ignored, so a running fade does not jump back to its start.
void CSoundSystem::SetMusicFadeOut(int32_t flag)
{
    if (flag == m_MusicFadingOut) {
        return;
    }
    m_MusicFadingOut = flag;
    if (flag != 1) {
        return;
    }
    m_MusicFadeLevel = m_MusicVolume;
    m_MusicFadeTarget = 0.0f;
    if (IsMusicPlaying() != 0) {
        SetStreamVolume(m_MusicStream, m_MusicVolume);
    }
}

void CSoundSystem::SetEventMusicFadeOut(int32_t flag)
{
    if (flag == m_EventMusicFadingOut) {
        return;
    }
    m_EventMusicFadingOut = flag;
    if (flag != 1) {
        return;
    }
    // Event music has a level and a target of its own, so it can fall while the music rises in the
    // same cross-fade.
    m_EventFadeLevel = m_EventMusicVolume;
    m_EventFadeTarget = 0.0f;
    if (IsEventMusicPlaying() != 0) {
        SetStreamVolume(m_EventMusicStream, m_EventMusicVolume);
    }
}

// The target is the music volume at this moment. Fade-in and fade-out share m_MusicFadeLevel, and
// UpdateMusicFade serves the fade-in first when both flags are set.
void CSoundSystem::SetMusicFadeIn(int32_t flag)
{
    if (flag == m_MusicFadingIn) {
        return;
    }
    m_MusicFadingIn = flag;
    if (flag != 1) {
        return;
    }
    m_MusicFadeLevel = 0.0f;
    m_MusicFadeTarget = m_MusicVolume;
    // Silenced at once; otherwise the stream would be heard at its starting level until the next
    // tick.
    if (IsMusicPlaying() != 0) {
        SetStreamVolume(m_MusicStream, 0.0f);
    }
}

void CSoundSystem::SetEventMusicFadeIn(int32_t flag)
{
    if (flag == m_EventMusicFadingIn) {
        return;
    }
    m_EventMusicFadingIn = flag;
    if (flag != 1) {
        return;
    }
    m_EventFadeLevel = 0.0f;
    m_EventFadeTarget = m_EventMusicVolume;
    if (IsEventMusicPlaying() != 0) {
        SetStreamVolume(m_EventMusicStream, 0.0f);
    }
}

// Looks at the newest effect alone; older ones may still sound when this returns 0.
int32_t CSoundSystem::IsSoundEffectPlaying() const
{
    return m_NewestEffect.sample != nullptr &&
                   m_Library->SampleStatus(m_NewestEffect.sample) == platform::SOUND_STATUS_PLAYING
               ? 1
               : 0;
}

int32_t CSoundSystem::IsMusicPlaying() const
{
    return StreamSampleStatus(m_MusicStream) == platform::SOUND_STATUS_PLAYING ? 1 : 0;
}

int32_t CSoundSystem::IsEventMusicPlaying() const
{
    return StreamSampleStatus(m_EventMusicStream) == platform::SOUND_STATUS_PLAYING ? 1 : 0;
}

int32_t CSoundSystem::IsAmbientPlaying() const
{
    return StreamSampleStatus(m_AmbientStream) == platform::SOUND_STATUS_PLAYING ? 1 : 0;
}

// Joins the format bits: music together with ambience gives SOUND_FORMAT_MUSIC |
// SOUND_FORMAT_AMBIENT, and 0 means that no channel reports playing.
uint32_t CSoundSystem::GetPlayingMask() const
{
    uint32_t mask = 0;
    if (IsSoundEffectPlaying() != 0) {
        mask |= SOUND_FORMAT_EFFECT;
    }
    if (IsMusicPlaying() != 0) {
        mask |= SOUND_FORMAT_MUSIC;
    }
    if (IsEventMusicPlaying() != 0) {
        mask |= SOUND_FORMAT_EVENT_MUSIC;
    }
    if (IsLayeredMusicPlaying() != 0) {
        mask |= SOUND_FORMAT_LAYERED_MUSIC;
    }
    if (IsAmbientPlaying() != 0) {
        mask |= SOUND_FORMAT_AMBIENT;
    }
    return mask;
}

// Losing the focus records which streams play and pauses them; regaining it resumes those and no
// others. Effects are not paused. While m_FocusLost is set, UpdateFades does not bring the music
// back.
void CSoundSystem::OnActivate(int32_t active)
{
    if (active == 0) {
        // A second loss must not overwrite the record of the first: the streams are paused by
        // then, and the new record would come out empty.
        if (m_FocusLost != 0 || GetPlayingMask() == 0) {
            return;
        }
        // Only what plays now is the focus's to give back: music stopped on
        // request, or a layer kept paused after its fade, stays as it is.
        m_FocusLost = 1;
        m_FocusPausedStreams = (IsMusicPlaying() != 0 ? uint32_t(SOUND_FORMAT_MUSIC) : 0u) |
                               (IsEventMusicPlaying() != 0 ? uint32_t(SOUND_FORMAT_EVENT_MUSIC) : 0u) |
                               (IsAmbientPlaying() != 0 ? uint32_t(SOUND_FORMAT_AMBIENT) : 0u);
        CollectPlayingLayers(m_FocusPausedLayers);
        // Paused one by one instead of through PauseAllStreams, which would mark the music as
        // stopped on request.
        PauseMusic();
        PauseEventMusic();
        PauseLayers();
        PauseAmbient();
        return;
    }
    if (m_FocusLost == 0) {
        return;
    }
    // The record is taken and cleared before the check below, so it is used up even when nothing
    // is resumed, and the next loss starts from an empty one.
    const uint32_t paused = m_FocusPausedStreams;
    std::vector<std::string> layers;
    layers.swap(m_FocusPausedLayers);
    m_FocusPausedStreams = 0;
    m_FocusLost = 0;
    // The click that gives the window back its focus often plays an effect,
    // and a follow-up group waits for an intro paused with the rest: neither
    // is a stream that plays, and neither may keep the streams silent.
    if (IsMusicPlaying() != 0 || IsEventMusicPlaying() != 0 || IsAmbientPlaying() != 0 ||
        IsLayerStreamPlaying() != 0) {
        return;
    }
    // With music and ambience recorded, Resume runs for those two and event music is passed over.
    // Resume still refuses a channel that was muted in the meantime.
    for (const uint32_t format : {SOUND_FORMAT_MUSIC, SOUND_FORMAT_EVENT_MUSIC, SOUND_FORMAT_AMBIENT}) {
        if ((paused & format) != 0) {
            Resume(format);
        }
    }
    ResumeLayersNamed(layers);
}

// The category is optional and written only on success, so a caller has to set its own value
// beforehand. The result is null when nothing matches.
const char* CSoundSystem::FindSoundFile(const char* name, uint32_t* category) const
{
    if (name == nullptr) {
        return nullptr;
    }
    for (uint32_t candidate : SOUND_FINDER_CATEGORIES) {
        const char* path = m_Finder->Find(name, candidate);
        if (path != nullptr) {
            if (category != nullptr) {
                *category = candidate;
            }
            return path;
        }
    }
    // Some callers name a sound by its file ("Click_1.wav") or with its
    // folder ("sfx\Click_1"): the files are listed by bare name, so such a
    // name is tried once more as a path. Only after the name itself, since a
    // file's own name may hold a dot.
    const std::string bare = SplitPath(name).name;
    // "sfx\Click_1.wav" is tried again as "Click_1". The retries end once splitting leaves the
    // name empty or unchanged.
    if (!bare.empty() && bare != name) {
        return FindSoundFile(bare.c_str(), category);
    }
    return nullptr;
}

// Each call moves a fade by one step and forgets the effects already played, so a second call in
// one tick would double the speed of fades and let the same effect sound twice. The result is
// always 0.
int32_t CSoundSystem::Update()
{
    m_PlayedThisTick.clear();
    UpdateFades();
    ReleaseFinishedEffects();
    ReleaseOrphanedSounds();
    UpdateFinishedIntros();
    return 0;
}

// The fades are advanced before the check at the end, so an event track whose fade finishes in
// this tick is already paused and the music can return without waiting for another.
void CSoundSystem::UpdateFades()
{
    UpdateEventMusicFade();
    UpdateMusicFade();
    UpdateLayerFades();
    // Music comes back by itself once event or layered music has ended,
    // unless it is muted, was stopped on request or the focus is away. Only a paused stream can
    // go on: a finished one is left alone.
    if (IsEventMusicPlaying() == 0 && IsLayeredMusicPlaying() == 0 && m_MusicStoppedByRequest == 0 &&
        m_FocusLost == 0 && StreamSampleStatus(m_MusicStream) == platform::SOUND_STATUS_STOPPED) {
        ResumeMusic();
    }
}

void CSoundSystem::UpdateEventMusicFade()
{
    if (m_EventMusicFadingIn != 0) {
        // With a target of 0.25 the level climbs by 0.01 a tick. The first value at or above the
        // target ends the fade and is replaced by the target itself, so no rounding error or
        // overshoot remains.
        m_EventFadeLevel = std::min(m_EventFadeLevel + SOUND_FADE_STEP, 1.0f);
        if (m_EventFadeLevel >= m_EventFadeTarget) {
            m_EventMusicFadingIn = 0;
            m_EventFadeLevel = m_EventFadeTarget;
        }
        SetStreamVolume(m_EventMusicStream, m_EventFadeLevel);
        return;
    }
    if (m_EventMusicFadingOut == 0) {
        return;
    }
    m_EventFadeLevel = std::max(m_EventFadeLevel - SOUND_FADE_STEP, 0.0f);
    // Above the target the stream just gets quieter. The step that reaches the target pauses it
    // instead, with the previous level still set.
    if (m_EventFadeLevel > m_EventFadeTarget && m_EventFadeLevel > 0.0f) {
        SetStreamVolume(m_EventMusicStream, m_EventFadeLevel);
        return;
    }
    PauseStream(m_EventMusicStream);
    m_EventMusicFadingIn = 0;
    m_EventMusicFadingOut = 0;
    // An empty track beside an open stream marks a channel silenced by its fade: Resume and
    // SetEventMusicMuted leave it alone, and PlayEventMusic opens the file again.
    m_EventMusicTrack.clear();
    // Works once: the stream is closed instead of being kept paused, and the flag is cleared with
    // it. It stays set until a fade-out ends with a stream to close.
    if (m_CloseEventMusicAfterFade != 0 && m_EventMusicStream != nullptr) {
        CloseEventMusic();
        m_CloseEventMusicAfterFade = 0;
    }
    // Music still playing after the event track has gone is set to its own volume, unless a
    // fade-in is already raising it.
    if (m_MusicFadingIn == 0 && IsMusicPlaying() != 0) {
        SetStreamVolume(m_MusicStream, m_MusicVolume);
    }
}

// Steps as the event fade does, but does not close the stream at the end: UpdateFades needs it,
// paused, to bring the music back.
void CSoundSystem::UpdateMusicFade()
{
    if (m_MusicFadingIn != 0) {
        m_MusicFadeLevel = std::min(m_MusicFadeLevel + SOUND_FADE_STEP, 1.0f);
        if (m_MusicFadeLevel >= m_MusicFadeTarget) {
            m_MusicFadingIn = 0;
            m_MusicFadeLevel = m_MusicFadeTarget;
        }
        SetStreamVolume(m_MusicStream, m_MusicFadeLevel);
        return;
    }
    if (m_MusicFadingOut == 0) {
        return;
    }
    m_MusicFadeLevel = std::max(m_MusicFadeLevel - SOUND_FADE_STEP, 0.0f);
    if (m_MusicFadeLevel > m_MusicFadeTarget && m_MusicFadeLevel > 0.0f) {
        SetStreamVolume(m_MusicStream, m_MusicFadeLevel);
        return;
    }
    PauseStream(m_MusicStream);
    m_MusicFadingIn = 0;
    m_MusicFadingOut = 0;
    m_MusicTrack.clear();
}

// Packs the list in place and keeps its order: finished, playing, finished, playing leaves kept at
// 2, with the two playing entries in front. The newest effect is not looked at, even if it has
// finished.
void CSoundSystem::ReleaseFinishedEffects()
{
    size_t kept = 0;
    for (size_t index = 0; index < m_OlderEffects.size(); ++index) {
        SEffectSample& effect = m_OlderEffects[index];
        if (effect.sample == nullptr || m_Library->SampleStatus(effect.sample) == platform::SOUND_STATUS_FINISHED) {
            ReleaseEffect(effect);
            continue;
        }
        m_OlderEffects[kept++] = effect;
    }
    m_OlderEffects.resize(kept);
}

void CSoundSystem::ReleaseAllEffects()
{
    ReleaseEffect(m_NewestEffect);
    for (SEffectSample& effect : m_OlderEffects) {
        ReleaseEffect(effect);
    }
    m_OlderEffects.clear();
}

// Null means that no playing layer is listed under this file name, so the result has to be tested
// before use.
CMusicLayerInfo* CSoundSystem::FindPlayingLayer(const std::string& fileName) const
{
    const auto found = m_PlayingLayers.find(fileName);
    return found == m_PlayingLayers.end() ? nullptr : found->second;
}

// A missing stream reports 0 without a library call, which lets the playing checks run on a
// channel that has never been used.
int32_t CSoundSystem::StreamSampleStatus(platform::HSoundStream stream) const
{
    return stream != nullptr ? m_Library->StreamStatus(stream) : 0;
}

// Volume belongs to samples, so the level goes to the sample behind the stream.
void CSoundSystem::SetStreamVolume(platform::HSoundStream stream, float volume)
{
    if (stream != nullptr) {
        m_Library->SetSampleVolumePan(m_Library->StreamSampleHandle(stream), volume, SOUND_PAN_CENTRE);
    }
}

// Stops the sample but leaves the stream open, so that ResumeSample can take it up again.
void CSoundSystem::PauseStream(platform::HSoundStream stream)
{
    if (stream != nullptr) {
        m_Library->StopSample(m_Library->StreamSampleHandle(stream));
    }
}

// Both arguments are references to the channel's members and are reset together, so a closed
// channel keeps neither handle nor track. The track is cleared even when there was no stream.
void CSoundSystem::CloseStream(platform::HSoundStream& stream, std::string& track)
{
    if (stream != nullptr) {
        PauseStream(stream);
        m_Library->CloseStream(stream);
        stream = nullptr;
    }
    track.clear();
}

// The sample is ended and released before its image is freed, since it could still be reading that
// memory. Emptying the entry makes a second call on it do nothing.
void CSoundSystem::ReleaseEffect(SEffectSample& effect)
{
    if (effect.sample != nullptr) {
        m_Library->EndSample(effect.sample);
        m_Library->ReleaseSampleHandle(effect.sample);
    }
    if (effect.image != nullptr) {
        m_Library->MemFreeLock(effect.image);
    }
    effect = SEffectSample{};
}

void CSoundSystem::LogLibraryError()
{
    EchoDebugMessage("ERROR: CSoundSystem: %s", m_Library->LastError());
}

CSoundSystem* GetSoundSystem()
{
    return g_SoundSystem.load();
}

// Only the pointer is stored: a system registered earlier is not destroyed, and null withdraws the
// current one.
void SetSoundSystem(CSoundSystem* system)
{
    g_SoundSystem = system;
}
