#include "tools/soundcheck/SoundCheckRunner.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/SoundEmitter.h"
#include "game/platform/MusicLayerGroupManager.h"
#include "game/platform/SoundSystem.h"
#include "platform/sound/SoundLibrary.h"
#include "tools/common/ToolDefinitions.h"
#include "tools/soundcheck/SoundCheckScript.h"

#include <sndfile.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace
{
// The rate the sound system opens its driver at, and one 20 ms tick of it.
constexpr int32_t MIX_RATE = 44100;
constexpr int32_t TICK_FRAMES = 882;
constexpr int32_t MIX_CHANNELS = 2;

struct SMixFileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFilePtr = std::unique_ptr<SNDFILE, SMixFileCloser>;

std::string Absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

SoundFilePtr OpenMix(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
    }
    SF_INFO info = {};
    info.samplerate = MIX_RATE;
    info.channels = MIX_CHANNELS;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SoundFilePtr file(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!file) {
        std::fprintf(stderr, "ERROR: soundcheck: the mix %s cannot be written: %s\n", path.c_str(),
                     sf_strerror(nullptr));
    }
    return file;
}

// The sources of the script by id, made by the sound system's factory as the
// game objects make theirs.
class CSoundCheckEmitters
{
public:
    ~CSoundCheckEmitters()
    {
        for (CSoundEmitter*& emitter : m_Emitters) {
            delete emitter;
            emitter = nullptr;
        }
    }

    // Null when the factory gives none.
    CSoundEmitter* Get(int32_t id)
    {
        CSoundEmitter*& emitter = m_Emitters[size_t(id - 1)];
        if (emitter == nullptr) {
            emitter = NewSoundEmitter();
        }
        return emitter;
    }

private:
    std::array<CSoundEmitter*, SOUNDCHECK_MAX_EMITTERS> m_Emitters = {};
};

int32_t SetVolume(CSoundSystem& sound, ESoundCheckChannel channel, float level)
{
    switch (channel) {
    case ESoundCheckChannel::Effects:
        return sound.SetSoundEffectsVolume(level);
    case ESoundCheckChannel::Movie:
        return sound.SetMovieVolume(level);
    case ESoundCheckChannel::Music:
        return sound.SetMusicVolume(level);
    case ESoundCheckChannel::Event:
        return sound.SetEventMusicVolume(level);
    case ESoundCheckChannel::Layered:
        return sound.SetLayeredMusicVolume(level);
    case ESoundCheckChannel::Ambient:
        return sound.SetAmbientVolume(level);
    }
    return 0;
}

void SetMuted(CSoundSystem& sound, ESoundCheckChannel channel, int32_t muted)
{
    switch (channel) {
    case ESoundCheckChannel::Music:
        sound.SetMusicMuted(muted);
        break;
    case ESoundCheckChannel::Event:
        sound.SetEventMusicMuted(muted);
        break;
    case ESoundCheckChannel::Layered:
        sound.SetLayeredMusicMuted(muted);
        break;
    case ESoundCheckChannel::Ambient:
        sound.SetAmbientMuted(muted);
        break;
    case ESoundCheckChannel::Effects:
    case ESoundCheckChannel::Movie:
        break;
    }
}

// The command's result as the transcript shows it: the sound system's answer,
// or "done" for an operation that answers nothing.
std::string DoCommand(CSoundSystem& sound, CSoundCheckEmitters& emitters, const SSoundCheckCommand& command)
{
    switch (command.kind) {
    case ESoundCheckCommand::Play:
        return std::to_string(sound.Play(command.name.c_str(), command.number, command.second));
    case ESoundCheckCommand::Stop:
        return std::to_string(sound.StopFormat(command.number));
    case ESoundCheckCommand::Resume:
        sound.Resume(command.number);
        return "done";
    case ESoundCheckCommand::Mute:
        SetMuted(sound, command.channel, command.number);
        return "done";
    case ESoundCheckCommand::Volume:
        return std::to_string(SetVolume(sound, command.channel, command.values[0]));
    case ESoundCheckCommand::Group:
        return std::to_string(sound.PlayLayeredMusicGroup(command.name.c_str(), command.number));
    case ESoundCheckCommand::Flag:
        sound.SetGroupCloseOnFadeOut(command.name.c_str(), command.number);
        return "done";
    case ESoundCheckCommand::Emitter: {
        CSoundEmitter* emitter = emitters.Get(command.number);
        if (emitter == nullptr) {
            return "no source";
        }
        emitter->SetPosition(command.values[0], command.values[1], command.values[2]);
        return std::to_string(emitter->Play(command.name.c_str(), command.second));
    }
    case ESoundCheckCommand::Distances: {
        CSoundEmitter* emitter = emitters.Get(command.number);
        if (emitter == nullptr) {
            return "no source";
        }
        emitter->SetDistances(command.values[0], command.values[1]);
        return "done";
    }
    case ESoundCheckCommand::Listener:
        sound.SetListenerPosition(command.values[0], command.values[1], command.values[2]);
        return "done";
    case ESoundCheckCommand::Focus:
        sound.OnActivate(command.number);
        return "done";
    case ESoundCheckCommand::End:
        break;
    }
    return "done";
}
// Each tick: the sound system's update (the shell's tick runs it before the
// game's events), the tick's commands, then the tick's frames. 1 when every
// tick up to the end was rendered and written.
int PlayScript(CSoundSystem& sound, platform::HSoundDriver driver, SNDFILE* mix,
               const std::vector<SSoundCheckCommand>& commands)
{
    CSoundCheckEmitters emitters;
    std::array<int16_t, TICK_FRAMES * MIX_CHANNELS> frames = {};
    size_t next = 0;
    for (int32_t tick = 0; next < commands.size(); ++tick) {
        sound.Update();
        for (; next < commands.size() && commands[next].tick == tick; ++next) {
            const SSoundCheckCommand& command = commands[next];
            if (command.kind == ESoundCheckCommand::End) {
                return 1;
            }
            std::printf("%s -> %s\n", command.text.c_str(), DoCommand(sound, emitters, command).c_str());
        }
        if (platform::RenderLoopback(driver, frames.data(), TICK_FRAMES) != TICK_FRAMES ||
            sf_writef_short(mix, frames.data(), TICK_FRAMES) != TICK_FRAMES) {
            std::fprintf(stderr, "ERROR: soundcheck: tick %d could not be rendered into the mix: %s\n", tick,
                         sf_strerror(mix));
            return 0;
        }
    }
    // The script reader makes sure an end closes every script.
    return 0;
}

// Starts the sound system as the shell does, plays the script and shuts the
// system down again. The sources the script made go before the system.
int StartAndPlay(const std::string& prefsPath, SNDFILE* mix, const std::vector<SSoundCheckCommand>& commands)
{
    // A read-only store stands in for the player's preferences: nothing is
    // written back.
    CPrefs prefs(prefsPath, 1);
    DebugMessage("Initializing sound card.");
    auto sound = std::make_unique<CSoundSystem>(platform::CreateOpenALSoundLibrary(platform::ESoundOutput::Loopback));
    SetSoundSystem(sound.get());
    sound->SetRedistDirectory("Miles");
    sound->Startup();
    sound->ApplySpeakerPreference(prefs);
    // The driver the shell hands the movies; here the mix is read from it.
    const platform::HSoundDriver driver = sound->GetDigitalDriver();
    sound->ApplySoundPreferences(prefs);
    sound->RegisterSoundFolders(nullptr);
    int result = 0;
    if (driver == nullptr || platform::GetDriverOutput(driver) != platform::ESoundOutput::Loopback) {
        std::fprintf(stderr, "ERROR: soundcheck: no loopback driver opened (see the log)\n");
    } else {
        result = PlayScript(*sound, driver, mix, commands);
    }
    sound.reset();
    SetSoundSystem(nullptr);
    return result;
}
} // namespace

int RunSoundCheck(const SSoundCheckOptions& options, const std::vector<SSoundCheckCommand>& commands)
{
    // The sound folders are found relative to the working directory, as the
    // game finds them in its install folder: every other path is made
    // absolute before the move.
    const std::string outPath = Absolute(options.outPath);
    const std::string installFolder = Absolute(options.installFolder);
    const std::string prefsPath = Absolute(options.prefsPath.empty()
                                               ? (std::filesystem::path(installFolder) / "Data" / "Default.ini").string()
                                               : options.prefsPath);
    const std::string logPath = Absolute(options.logPath.empty()
                                             ? (std::filesystem::path(outPath).parent_path() / "soundcheck.log").string()
                                             : options.logPath);
    std::error_code error;
    if (!std::filesystem::is_regular_file(prefsPath, error)) {
        std::fprintf(stderr, "ERROR: soundcheck: the preferences %s cannot be read\n", prefsPath.c_str());
        return 0;
    }
    SoundFilePtr mix = OpenMix(outPath);
    if (!mix) {
        return 0;
    }
    SetDebugLogFile(logPath.c_str());
    std::filesystem::current_path(installFolder, error);
    if (error) {
        std::fprintf(stderr, "ERROR: soundcheck: cannot work in the install folder %s: %s\n", installFolder.c_str(),
                     error.message().c_str());
    }
    // The groups load with the other definitions, into the manager made first.
    InitializeMusicLayerGroupManager();
    int result = 0;
    if (!error && LoadToolDefinitions("soundcheck", installFolder)) {
        result = StartAndPlay(prefsPath, mix.get(), commands);
        UnloadToolDefinitions();
    }
    ShutDownMusicLayerGroupManager();
    SetDebugLogFile(nullptr);
    if (sf_close(mix.release()) != 0) {
        std::fprintf(stderr, "ERROR: soundcheck: the mix %s could not be finished\n", outPath.c_str());
        result = 0;
    }
    // Half a mix would read as silence where the script went wrong.
    if (result == 0) {
        std::filesystem::remove(outPath, error);
    }
    return result;
}
