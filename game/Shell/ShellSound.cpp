#include "game/Shell/ShellSound.h"

#include "platform/sound/SoundLibrary.h"
#include "platform/video/Movie.h"
#include "engine/Core/DebugLog.h"
#include "engine/GUI/MovieSound.h"
#include "game/Shell/WaveMixWriter.h"
#include "game/platform/SoundSystem.h"

#include <cstdlib>
#include <vector>

namespace
{
constexpr int32_t MIX_CHANNELS = 2;

// The movies keep an output of their own rather than play on the sound
// system's driver: the driver's context is the library's and not to be
// handed out (the movie output destroys the context it holds when it
// closes), and two users of one OpenAL context on two threads would need
// thread-local contexts on both sides. The movie volume is the system's.
class CShellMovieSound final : public IMovieSound
{
public:
    platform::CMovieSoundOutput* GetMovieSoundOutput() override
    {
        if (!m_Output) {
            m_Output = platform::OpenMovieSoundOutput();
        }
        return m_Output.get();
    }

    float GetMovieVolume() const override
    {
        const CSoundSystem* system = GetSoundSystem();
        return system != nullptr ? system->GetMovieVolume() : 1.0f;
    }

    // The movies playing through it must be closed first.
    void Release()
    {
        if (m_Output) {
            platform::CloseMovieSoundOutput(std::move(m_Output));
        }
    }

private:
    std::unique_ptr<platform::CMovieSoundOutput> m_Output;
};

struct SShellSound
{
    std::unique_ptr<CSoundSystem> system;
    CShellMovieSound movieSound;
    // The loopback mix: rendered each tick, written when a file is named.
    platform::HSoundDriver loopbackDriver = nullptr;
    std::vector<int16_t> mixBlock;
    CWaveMixWriter mixFile;
    // The music muted for a movie by MuteMusicForMovie, to be unmuted again.
    bool movieMutedMusic = false;
    bool movieStoppedLayers = false;
};

SShellSound g_Sound;

const char* DescribeOutput(platform::ESoundOutput output)
{
    switch (output) {
    case platform::ESoundOutput::Device: return "device";
    case platform::ESoundOutput::Null: return "null";
    case platform::ESoundOutput::Loopback: return "loopback";
    }
    return "unknown";
}

std::unique_ptr<platform::ISoundLibrary> CreateChosenSoundLibrary()
{
    std::string unknown;
    const platform::ESoundOutput output = platform::ChooseSoundOutput(&unknown);
    if (!unknown.empty()) {
        DebugMessage("WARNING: SUNDERMOOR_AUDIO=%s is not device, null or loopback; the device output is used",
                     unknown.c_str());
    }
    return platform::CreateOpenALSoundLibrary(output);
}

void OpenLoopbackMix(platform::HSoundDriver driver)
{
    g_Sound.loopbackDriver = nullptr;
    if (driver == nullptr || platform::GetDriverOutput(driver) != platform::ESoundOutput::Loopback) {
        return;
    }
    g_Sound.loopbackDriver = driver;
    g_Sound.mixBlock.assign(size_t(SHELL_SOUND_FRAMES_PER_TICK) * MIX_CHANNELS, 0);
    const char* path = std::getenv("SUNDERMOOR_AUDIO_OUT");
    if (path != nullptr && path[0] != '\0' && g_Sound.mixFile.Open(path, SHELL_SOUND_RATE, MIX_CHANNELS)) {
        DebugMessage("The sound mix is written to %s", path);
    }
}
} // namespace

void StartShellSound(CPrefs* prefs)
{
    StartShellSound(prefs, nullptr);
}

void StartShellSound(CPrefs* prefs, std::unique_ptr<platform::ISoundLibrary> library)
{
    StopShellSound();
    DebugMessage("Initializing sound card.");
    if (!library) {
        library = CreateChosenSoundLibrary();
    }
    g_Sound.system = std::make_unique<CSoundSystem>(std::move(library));
    CSoundSystem* system = g_Sound.system.get();
    SetSoundSystem(system);
    system->SetRedistDirectory("Miles");
    system->Startup();
    // The speaker code only counts when the driver opens, and the movies
    // open it next.
    if (prefs != nullptr) {
        system->ApplySpeakerPreference(*prefs);
    }
    DebugMessage("initailizing bink");
    const platform::HSoundDriver driver = system->GetDigitalDriver();
    if (driver != nullptr) {
        DebugMessage("Sound output: %s", DescribeOutput(platform::GetDriverOutput(driver)));
    }
    OpenLoopbackMix(driver);
    SetMovieSound(&g_Sound.movieSound);
}

void ConfigureShellSound(CPrefs* prefs, const std::string& modsFolder, bool modsEnabled)
{
    CSoundSystem* system = g_Sound.system.get();
    if (system == nullptr) {
        return;
    }
    if (prefs != nullptr) {
        system->ApplySoundPreferences(*prefs);
    }
    system->RegisterSoundFolders(nullptr);
    if (modsEnabled && !modsFolder.empty()) {
        system->RegisterSoundFolders(modsFolder.c_str());
    }
}

void TickShellSound()
{
    CSoundSystem* system = g_Sound.system.get();
    if (system == nullptr) {
        return;
    }
    system->Update();
    if (g_Sound.loopbackDriver == nullptr) {
        return;
    }
    const int32_t rendered =
        platform::RenderLoopback(g_Sound.loopbackDriver, g_Sound.mixBlock.data(), SHELL_SOUND_FRAMES_PER_TICK);
    g_Sound.mixFile.Write(g_Sound.mixBlock.data(), size_t(rendered));
}

void OnShellSoundActivate(int active)
{
    if (CSoundSystem* system = GetSoundSystem()) {
        system->OnActivate(active != 0 ? 1 : 0);
    }
}

void StopShellSound()
{
    if (!g_Sound.system) {
        return;
    }
    SetMovieSound(nullptr);
    g_Sound.movieSound.Release();
    g_Sound.mixFile.Close();
    g_Sound.loopbackDriver = nullptr;
    g_Sound.movieMutedMusic = false;
    g_Sound.movieStoppedLayers = false;
    // Published until it is gone: its destruction releases the sources that
    // reach it through the global.
    g_Sound.system.reset();
    SetSoundSystem(nullptr);
}

void MuteMusicForMovie()
{
    CSoundSystem* system = GetSoundSystem();
    if (system == nullptr || g_Sound.movieStoppedLayers) {
        return;
    }
    if (system->IsMusicMuted() == 0) {
        system->SetMusicMuted(1);
        g_Sound.movieMutedMusic = true;
    }
    system->StopFormat(SOUND_FORMAT_LAYERED_MUSIC);
    g_Sound.movieStoppedLayers = true;
}

void RestoreMusicAfterMovie()
{
    CSoundSystem* system = GetSoundSystem();
    if (system == nullptr || !g_Sound.movieStoppedLayers) {
        return;
    }
    if (g_Sound.movieMutedMusic) {
        system->SetMusicMuted(0);
    }
    system->Resume(SOUND_FORMAT_LAYERED_MUSIC);
    g_Sound.movieMutedMusic = false;
    g_Sound.movieStoppedLayers = false;
}
