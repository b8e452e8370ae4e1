#pragma once

#include "platform/sound/SoundLibrary.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CFileFinder;
class CMusicLayerInfo;
class CPrefs;
class CSoundSystemEmitter;

// The category of a sound file, stored with it in the sound file finder, and
// the codes StopFormat and Resume take. A plain Play of a layered-music file
// plays it as music.
enum SoundFormat : uint32_t
{
    SOUND_FORMAT_EFFECT = 1,        // ".wav" under Sfx (sub-folders too), read whole into memory
    SOUND_FORMAT_MUSIC = 2,         // ".mp3" under Music: the music stream
    SOUND_FORMAT_EVENT_MUSIC = 4,   // ".mp3" under Event Music: the event-music stream
    SOUND_FORMAT_LAYERED_MUSIC = 8, // ".mp3" under Layered Music: one stream a playing layer
    SOUND_FORMAT_AMBIENT = 16,      // ".mp3" under Ambient SFX: the ambient stream
    SOUND_FORMAT_STREAMS = 32,      // music, event music, layers and ambient
    SOUND_FORMAT_ALL = 0x4C4C4132,  // everything, effects included (the finder's all-types code)
};

// The speaker table holds eleven channel-configuration codes; the preference
// "SpeakerConfig" and the options screen hold an index into it.
constexpr int32_t SPEAKER_CONFIG_COUNT = 11;
// Entry index for 0..10; entry 0 (code 16) for any other index.
int32_t GetSpeakerConfigByIndex(int32_t index);
// The index of a code; 0 when the table does not hold it.
int32_t FindSpeakerConfigIndex(int32_t code);

// The game's one sound system: decides which sound files exist and which
// category each belongs to, plays effects on their own samples, music, event
// music and ambient on one stream each, layered music on one stream a layer,
// keeps volumes, mutes and disable switches, cross-fades music by 0.01 a
// 20 ms tick, and plays positional sources under a listener. It drives the
// sound library; the library decodes, mixes and streams.
//
// Operations answer 1 for done and 0 for refused or failed; library failures
// are logged with the library's error text. A name not among the sound
// files, a muted or disabled category and an effect repeated within one tick
// are refused silently.
//
// Once opening the driver has failed the system is unavailable for good:
// every play, sample and listener request is refused.
//
// Start-up as the shell does it: construct; SetSoundSystem; SetRedistDirectory
// ("Miles"); Startup; ApplySpeakerPreference (before anything opens the
// driver, so the driver opens with the preferred speakers); GetDigitalDriver
// for the movies; later ApplySoundPreferences, RegisterSoundFolders(nullptr)
// and, with mods on, RegisterSoundFolders(mods folder). The shell's tick
// calls Update every 20 ms, before it delivers game events.
//
// While it lives the engine's sound-source factory makes CSoundSystemEmitter
// sources; they reach the system through GetSoundSystem.
//
// Threads: game thread only, except AdoptOrphanedEmitterSound; no lock but
// m_EmitterLock, which guards only the list of sources holding a sample and
// the sounds of sources destroyed on another thread. Other threads go through
// the game thread's request queue.
class CSoundSystem
{
public:
    // The library is borrowed: it must outlive the system.
    explicit CSoundSystem(platform::ISoundLibrary* library);
    // The system owns the library and destroys it last.
    explicit CSoundSystem(std::unique_ptr<platform::ISoundLibrary> library);
    // Ends every effect and positional sample, closes every stream, shuts the
    // library down and removes the sound-source factory.
    ~CSoundSystem();

    CSoundSystem(const CSoundSystem&) = delete;
    CSoundSystem& operator=(const CSoundSystem&) = delete;

    // --- Set-up -----------------------------------------------------------
    // Null is ignored; otherwise the library gets "*" and the name.
    void SetRedistDirectory(const char* folder);
    // The library's result; a failure is logged and the system goes on.
    int32_t Startup();
    // Opens the driver when it is not open; null when that fails.
    platform::HSoundDriver GetDigitalDriver();
    // Nothing when unavailable or open; a failure is logged once and makes
    // the system unavailable.
    void OpenDigitalDriver();
    // Fills the sound file finder from the five folders under baseFolder, or
    // under the working directory for null. Later files of one name and
    // category replace earlier ones.
    void RegisterSoundFolders(const char* baseFolder);
    // "SpeakerConfig" of section "Sound" through the speaker table. Read it
    // before the driver opens: the code only counts when the driver opens.
    void ApplySpeakerPreference(CPrefs& prefs);
    // The volumes and switches of section "Sound" in the start-up order, then
    // the speaker preference.
    void ApplySoundPreferences(CPrefs& prefs);
    // A stored integer percentage as a volume: above 100 it is first divided
    // by 100 (integer division); then divided by 100.
    static float VolumeFromPreference(int32_t stored);

    // Stored only: a disabled category never starts, what plays goes on.
    void SetSoundEffectsDisabled(int32_t flag) { m_SoundEffectsDisabled = flag; }
    void SetMusicDisabled(int32_t flag) { m_MusicDisabled = flag; }
    void SetEventMusicDisabled(int32_t flag) { m_EventMusicDisabled = flag; }
    void SetLayeredMusicDisabled(int32_t flag) { m_LayeredMusicDisabled = flag; }
    void SetAmbientDisabled(int32_t flag) { m_AmbientDisabled = flag; }

    void SetSpeakerConfig(int32_t code) { m_SpeakerCode = code; }
    int32_t GetSpeakerConfig() const { return m_SpeakerCode; }

    // --- Playing and stopping ----------------------------------------------
    // name: the file's name without extension, any letter case. Loop count 0
    // is taken as 3; 1 plays once. With crossFade, music and event music fade
    // into each other over 100 ticks; ambient takes no cross-fade. 1 when the
    // sound started or the same track already plays on its channel. A track
    // that does not open leaves its channel as it was.
    int32_t Play(const char* name, int32_t loopCount, int32_t crossFade);
    // 1, or 0 with "Attempted to stop unknown format" for a code not among
    // 1, 2, 4, 8, 16, 32 and SOUND_FORMAT_ALL. Streams pause and keep their
    // place. Music stopped here stays stopped until Play or Resume.
    int32_t StopFormat(uint32_t format);
    void StopSoundEffects();
    void PauseMusic();
    void PauseEventMusic();
    void PauseAmbient();
    // Unless muted: a stream that is not playing resumes at its channel volume.
    void ResumeMusic();
    void ResumeEventMusic();
    void ResumeAmbient();
    // 2, 4, 16: that stream when not muted and stopped; 8 the stopped layers;
    // 32 all of them. Volumes are left alone; other codes do nothing. A
    // stream a fade-out silenced stays paused: music comes back from the
    // tick at its volume.
    void Resume(uint32_t format);
    void ResumeAll();
    // Music, event music, every layer and ambient; effects go on.
    void PauseAllStreams();
    void CloseMusic();
    void CloseEventMusic();
    void CloseAmbient();
    // Muting pauses the channel and keeps it; unmuting resumes it, unless a
    // fade-out had silenced it.
    void SetMusicMuted(int32_t flag);
    void SetEventMusicMuted(int32_t flag);
    void SetLayeredMusicMuted(int32_t flag);
    void SetAmbientMuted(int32_t flag);
    int32_t IsMusicMuted() const { return m_MusicMuted; }
    int32_t IsEventMusicMuted() const { return m_EventMusicMuted; }
    int32_t IsLayeredMusicMuted() const { return m_LayeredMusicMuted; }
    int32_t IsAmbientMuted() const { return m_AmbientMuted; }
    // Muted effects: the playing ones stop and no new one starts, positional
    // ones included, until unmuted.
    void SetSoundEffectsMuted(int32_t flag);
    int32_t IsSoundEffectsMuted() const { return m_SoundEffectsMuted; }

    // --- Volumes: 0..1, clamped; the setters answer 1 ------------------------
    int32_t SetSoundEffectsVolume(float volume);
    // Stored for the movie windows only.
    int32_t SetMovieVolume(float volume);
    int32_t SetMusicVolume(float volume);
    int32_t SetEventMusicVolume(float volume);
    int32_t SetAmbientVolume(float volume);
    // Every playing layer gets its own level times the volume.
    int32_t SetLayeredMusicVolume(float volume);
    int32_t SetLayeredMusicVolumePercent(int32_t percent);
    float GetSoundEffectsVolume() const { return m_SoundEffectsVolume; }
    float GetMovieVolume() const { return m_MovieVolume; }
    float GetMusicVolume() const { return m_MusicVolume; }
    float GetEventMusicVolume() const { return m_EventMusicVolume; }
    float GetLayeredMusicVolume() const { return m_LayeredMusicVolume; }
    float GetAmbientVolume() const { return m_AmbientVolume; }

    // --- Fades: a flag equal to the stored one changes nothing ---------------
    void SetMusicFadeOut(int32_t flag);
    void SetEventMusicFadeOut(int32_t flag);
    void SetMusicFadeIn(int32_t flag);
    void SetEventMusicFadeIn(int32_t flag);
    // The event stream's fade as the screens switch it on leaving the game
    // for an editor: the event music's fade-out from its volume.
    void SetEventStreamFade(int32_t flag) { SetEventMusicFadeOut(flag); }
    // Set before asking for the fade-out: its end then closes the event
    // stream too (and clears the flag).
    void SetCloseEventMusicAfterFade(int32_t flag) { m_CloseEventMusicAfterFade = flag; }

    // --- Queries: 1 when the status is playing --------------------------------
    int32_t IsSoundEffectPlaying() const;
    int32_t IsMusicPlaying() const;
    int32_t IsEventMusicPlaying() const;
    int32_t IsAmbientPlaying() const;
    // Also 1 while a follow-up group is pending.
    int32_t IsLayeredMusicPlaying() const;
    // 1 when a layer's stream plays; a pending follow-up does not count.
    int32_t IsLayerStreamPlaying() const;
    // Bits: 1 newest effect, 2 music, 4 event music, 8 layered music, 16 ambient.
    uint32_t GetPlayingMask() const;
    // The window lost (0) or gained (1) activation: on loss the streams that
    // play pause when anything plays; on gain those, and only those, resume
    // when no stream plays (an effect playing, or a follow-up group waiting
    // for its paused intro, does not keep them paused). Music stopped on
    // request stays stopped; while the focus is away the tick does not bring
    // music back.
    void OnActivate(int32_t active);

    // The full paths on the three streams; empty when none.
    const std::string& GetMusicTrack() const { return m_MusicTrack; }
    const std::string& GetEventMusicTrack() const { return m_EventMusicTrack; }
    const std::string& GetAmbientTrack() const { return m_AmbientTrack; }
    platform::HSoundStream GetMusicStream() const { return m_MusicStream; }
    platform::HSoundStream GetEventMusicStream() const { return m_EventMusicStream; }
    platform::HSoundStream GetAmbientStream() const { return m_AmbientStream; }
    bool IsUnavailable() const { return m_Unavailable != 0; }
    platform::ISoundLibrary& GetLibrary() const { return *m_Library; }
    // The finder's full path of a sound and its category; null when the
    // name is unknown. Valid until the folders change.
    const char* FindSoundFile(const char* name, uint32_t* category) const;

    // --- Per tick -----------------------------------------------------------
    // Once every 20 ms: the per-tick effect list empties, fades step by 0.01,
    // finished effects are reclaimed and finished intros followed up. 0.
    int32_t Update();
    void UpdateFades();
    void ReleaseFinishedEffects();
    void ReleaseAllEffects();

    // --- Positional sources and the listener (SoundSystemEmitters.cpp) ------
    // 1 when the source started the sound or already plays that name.
    int32_t PlayOnEmitter(CSoundSystemEmitter& source, const char* name, int32_t loopCount);
    void ApplyEmitterDistances(CSoundSystemEmitter& source);
    void ApplyEmitterPosition(CSoundSystemEmitter& source);
    // Null when unavailable.
    platform::HSoundSample AllocateSample();
    // Pauses the source's sample when it plays: 1, else 0. The sample stays.
    int32_t StopEmitterSound(CSoundSystemEmitter& source);
    // Ends and releases the source's sample and frees its image: 1 when a
    // sample was released.
    int32_t ReleaseEmitterSound(CSoundSystemEmitter& source);
    // Any thread: a source destroyed away from the game thread hands its
    // sample and image over; the next Update releases them.
    void AdoptOrphanedEmitterSound(CSoundSystemEmitter& source);
    // The listener is the camera: the map views hand its pose over every
    // time they update their view, on the sources' axes.
    void SetListenerPosition(float x, float y, float z);
    // Facing x, y, z, then up x, y, z. The library's result; 0 when unavailable.
    int32_t SetListenerOrientation(float facingX, float facingY, float facingZ, float upX, float upY, float upZ);

    // --- Layered music (SoundSystemLayers.cpp) ------------------------------
    // 1 when the group exists. Intro layers play once first; their end starts
    // the main layers with loopCount.
    int32_t PlayLayeredMusicGroup(const char* name, int32_t loopCount);
    // 1 when it got as far as starting the group's intro (intro 1) or main
    // layers; layers the group does not name fade out.
    int32_t PlayLayeredMusicGroupLayers(const char* name, int32_t intro, int32_t loopCount);
    // Whether the group's playing layers close (1) or only pause (0) when a
    // fade-out silences them.
    void SetGroupCloseOnFadeOut(const char* name, int32_t flag);
    // Every playing layer fades out towards 0, when layered music plays; a
    // pending follow-up group is dropped.
    void FadeOutAllLayers();
    void PauseLayers();
    // Each layer at its current level times the layered-music volume.
    void ResumeLayers();
    // The layers whose stream is stopped; volumes left alone.
    void ResumeStoppedLayers();
    // The file names of the layers whose stream plays.
    void CollectPlayingLayers(std::vector<std::string>& fileNames) const;
    // Those of the named layers whose stream is stopped, unless layered music
    // is muted; volumes left alone.
    void ResumeLayersNamed(const std::vector<std::string>& fileNames);
    // Sets every layer's stream to its level times the layered-music volume.
    void ApplyLayeredMusicVolume();
    // Each playing layer's 0.01 fade step, after the music channels.
    void UpdateLayerFades();
    // Drops layers whose stream finished; any such end starts a pending
    // follow-up group.
    void UpdateFinishedIntros();
    // Pauses and closes every layer stream and empties the map.
    void CloseAllLayers();
    // Borrowed; null when no layer of that file plays.
    CMusicLayerInfo* FindPlayingLayer(const std::string& fileName) const;
    size_t GetPlayingLayerCount() const { return m_PlayingLayers.size(); }
    const std::string& GetPendingGroup() const { return m_PendingGroup; }
    int32_t GetPendingLoopCount() const { return m_PendingLoopCount; }

private:
    // An effect sample with the memory image it plays.
    struct SEffectSample
    {
        platform::HSoundSample sample = nullptr;
        void* image = nullptr;
    };

    void Construct();
    // One channel of Play for the three streams.
    int32_t PlayMusic(const std::string& path, int32_t loopCount, int32_t crossFade);
    int32_t PlayEventMusic(const std::string& path, int32_t loopCount, int32_t crossFade);
    int32_t PlayAmbient(const std::string& path, int32_t loopCount);
    int32_t PlayEffect(const char* name, const std::string& path, int32_t loopCount);
    // The stream's sample status; 0 for a null stream.
    int32_t StreamSampleStatus(platform::HSoundStream stream) const;
    void SetStreamVolume(platform::HSoundStream stream, float volume);
    void PauseStream(platform::HSoundStream stream);
    void CloseStream(platform::HSoundStream& stream, std::string& track);
    void ReleaseEffect(SEffectSample& effect);
    // Releases the source's sample and image after a failed play.
    void DropEmitterSample(CSoundSystemEmitter& source);
    void ForgetEmitter(CSoundSystemEmitter& source);
    void ReleaseOrphanedSounds();
    void LogLibraryError();
    void UpdateEventMusicFade();
    void UpdateMusicFade();

    // Fields of the sound system, in this order.
    // File name of a layer to its run-time state; the map holds one reference.
    std::map<std::string, CMusicLayerInfo*> m_PlayingLayers;
    int32_t m_MusicMuted = 0;
    int32_t m_EventMusicMuted = 0;
    int32_t m_LayeredMusicMuted = 0;
    int32_t m_AmbientMuted = 0;
    int32_t m_SoundEffectsMuted = 0;
    int32_t m_SoundEffectsDisabled = 0;
    int32_t m_MusicDisabled = 0;
    int32_t m_EventMusicDisabled = 0;
    int32_t m_LayeredMusicDisabled = 0;
    int32_t m_AmbientDisabled = 0;
    int32_t m_MusicFadingOut = 0;
    int32_t m_EventMusicFadingOut = 0;
    int32_t m_MusicFadingIn = 0;
    int32_t m_EventMusicFadingIn = 0;
    // Every sound file under its upper-cased name without extension.
    std::unique_ptr<CFileFinder> m_Finder;
    SEffectSample m_NewestEffect;
    // Older effects, kept until their playback has finished.
    std::vector<SEffectSample> m_OlderEffects;
    platform::HSoundStream m_MusicStream = nullptr;
    platform::HSoundStream m_EventMusicStream = nullptr;
    platform::HSoundStream m_AmbientStream = nullptr;
    std::string m_MusicTrack;
    std::string m_EventMusicTrack;
    std::string m_AmbientTrack;
    float m_SoundEffectsVolume = 1.0f;
    float m_MovieVolume = 0.5f;
    float m_MusicVolume = 1.0f;
    float m_EventMusicVolume = 1.0f;
    float m_LayeredMusicVolume = 1.0f;
    float m_AmbientVolume = 1.0f;
    float m_MusicFadeLevel = 0.0f;
    float m_EventFadeLevel = 0.0f;
    float m_MusicFadeTarget = 1.0f;
    float m_EventFadeTarget = 1.0f;
    platform::HSoundDriver m_Driver = nullptr;
    int32_t m_Unavailable = 0;
    int32_t m_SpeakerCode = 2;
    // A group whose main layers start when an intro ends; loop count -1 when
    // nothing is pending.
    std::string m_PendingGroup;
    int32_t m_PendingLoopCount = -1;
    int32_t m_CloseEventMusicAfterFade = 0;
    // Music paused by StopFormat or PauseAllStreams stays paused until Play
    // or a resume: the tick's own resume of music after event or layered
    // music would otherwise undo the request at the next tick.
    int32_t m_MusicStoppedByRequest = 0;
    // What the last focus loss paused, for the focus gain to resume: the
    // formats of the streams (music, event music, ambient) and the layers by
    // file name.
    int32_t m_FocusLost = 0;
    uint32_t m_FocusPausedStreams = 0;
    std::vector<std::string> m_FocusPausedLayers;
    // Hashes of the effect names started since the last tick.
    std::vector<uint32_t> m_PlayedThisTick;
    // Sources holding a sample: released before the library shuts down, so
    // none keeps a handle the library no longer knows. Guarded by
    // m_EmitterLock, as is m_OrphanedSounds.
    std::mutex m_EmitterLock;
    std::vector<CSoundSystemEmitter*> m_Emitters;
    std::vector<SEffectSample> m_OrphanedSounds;

    std::unique_ptr<platform::ISoundLibrary> m_OwnedLibrary;
    platform::ISoundLibrary* m_Library = nullptr; // never null
};

// The one sound system; null before the shell's first-frame initialisation
// and after its uninitialisation. Every caller tests it.
CSoundSystem* GetSoundSystem();
// Borrowed; the shell publishes the system right after constructing it and
// clears it after destroying it.
void SetSoundSystem(CSoundSystem* system);
