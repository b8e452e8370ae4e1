/*
 * Runs the shell's sound layer against a recording library that logs the calls it receives, so the
 * tests can assert on driver, file and stream calls without an audio device. StartShellSound takes
 * ownership of the library, ConfigureShellSound then applies preferences and sound folders,
 * TickShellSound does a frame's work and StopShellSound takes it all down. The sound system is
 * global, so the fixture stops it after every test. One test swaps in the OpenAL library with
 * loopback output and examines the rendered wave file; the last checks the wave writer alone.
 */
#include "game/Shell/ShellSound.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GUI/MovieSound.h"
#include "engine/SoundEmitter.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/ShellPresentation.h"
#include "game/Shell/WaveMixWriter.h"
#include "game/platform/MusicLayer.h"
#include "game/platform/MusicLayerGroup.h"
#include "game/platform/MusicLayerGroupManager.h"
#include "game/platform/MusicLayerInfo.h"
#include "game/platform/SoundSystem.h"
#include "platform/sound/RecordingSoundLibrary.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Full path of a fixture file, built on the source folder and so unaffected by the change of
// working directory below.
std::string Fixture(const char* name)
{
    return std::string(GetTestSourceDir()) + "/game/platform/fixtures/" + name;
}

// The sound folders are found relative to the working directory, as the
// shell finds them in the install folder.
class CInDataFolder
{
public:
    // Initialising the previous path already writes to the error code, so the error code has to be
    // the member declared first.
    CInDataFolder() : m_Previous(std::filesystem::current_path(m_Error))
    {
        std::filesystem::current_path(GetTestDataDir(), m_Error);
    }
    // Goes back to the old folder, so later tests in the same process do not inherit the data
    // folder.
    ~CInDataFolder() { std::filesystem::current_path(m_Previous, m_Error); }

private:
    std::error_code m_Error;
    std::filesystem::path m_Previous;
};

class ShellSoundTest : public ::testing::Test
{
protected:
    // The reference is bound to the object, not to the owning pointer, so it stays valid when
    // ownership moves into the sound system.
    ShellSoundTest() : m_Owned(std::make_unique<platform::CRecordingSoundLibrary>()), library(*m_Owned) {}
    // Runs before the members are destroyed. A test that has already stopped the sound, or never
    // started it, loses nothing by it, since a second stop does nothing.
    ~ShellSoundTest() override { StopShellSound(); }

    // The sound system takes the library; the fixture keeps reading it until
    // StopShellSound.
    void Start(CPrefs* prefs) { StartShellSound(prefs, std::move(m_Owned)); }
    // Started and given the install's sound folders.
    void StartWithFolders()
    {
        Start(nullptr);
        ConfigureShellSound(nullptr, std::string(), false);
    }
    // Needs a started sound system; before the start and after the stop there is none to ask.
    platform::HSoundStream MusicStream() const { return GetSoundSystem()->GetMusicStream(); }
    int32_t MusicStatus() const { return library.StreamStatus(MusicStream()); }

    CTestLog log;
    CInDataFolder dataFolder;
    CShellPresentation presentation;

private:
    std::unique_ptr<platform::CRecordingSoundLibrary> m_Owned;

protected:
    // Bound in the constructor by dereferencing the owner, so it must stay declared after it.
    platform::CRecordingSoundLibrary& library;
};
} // namespace

TEST_F(ShellSoundTest, StartUpOpensTheDriverWithThePreferredSpeakersAndTheMoviesReadTheSystemsVolume)
{
    CPrefs prefs(Fixture("SoundPrefsAll.ini"), 1);
    Start(&prefs);
    ASSERT_NE(GetSoundSystem(), nullptr);
    // "SpeakerConfig" 11 is past the table: code 16, already at the first open.
    const std::vector<std::string> expected = {"SetRedistDirectory *Miles", "Startup",
                                               "OpenDigitalDriver 44100 16 16 0 -> driver#1"};
    // Guards the range below, which takes the first three calls; later ones are not compared.
    ASSERT_GE(library.GetCalls().size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(library.GetCalls().begin(), library.GetCalls().begin() + 3), expected);
    const std::string text = log.Read();
    // Compares positions in the log text: the sound card has to come up before the movies' sound
    // is hooked to it.
    EXPECT_LT(text.find("Initializing sound card."), text.find("initailizing bink"));
    EXPECT_EQ(log.Count("initailizing bink"), 1u);

    // The movie volume is the system's: its start value, then the preference.
    EXPECT_FLOAT_EQ(GetMovieSound().GetMovieVolume(), 0.5f);
    // Applies the preferences to the running system. The movie volume goes from 0.5 to 0.4 without
    // being set on the movies directly, which shows that they read the system's value.
    ConfigureShellSound(&prefs, std::string(), false);
    EXPECT_FLOAT_EQ(GetMovieSound().GetMovieVolume(), 0.4f);
    EXPECT_FLOAT_EQ(GetSoundSystem()->GetSoundEffectsVolume(), 0.01f);
    EXPECT_EQ(GetSoundSystem()->GetSpeakerConfig(), 16);
    EXPECT_EQ(library.CountCalls("OpenDigitalDriver"), 1u) << "the preference never reopens the driver";

    // The objects' positional sources come from the system while it lives.
    std::unique_ptr<CSoundEmitter> source(NewSoundEmitter());
    EXPECT_NE(source, nullptr);
    source.reset();

    StopShellSound();
    EXPECT_EQ(GetSoundSystem(), nullptr);
    // With the system gone the factory returns null instead of a source.
    EXPECT_EQ(std::unique_ptr<CSoundEmitter>(NewSoundEmitter()), nullptr);
    EXPECT_EQ(log.Count("Shutting down sound system."), 1u);
    EXPECT_FLOAT_EQ(GetMovieSound().GetMovieVolume(), 1.0f) << "the movies' own default is back";
    StopShellSound();
    EXPECT_EQ(log.Count("Shutting down sound system."), 1u) << "a second stop finds nothing";
}

TEST_F(ShellSoundTest, ADriverThatCannotOpenLeavesTheGameSilentWithoutFurtherLibraryCalls)
{
    // Has to be arranged before the start, because the driver is opened during it.
    library.FailCall("OpenDigitalDriver", "no audio device");
    StartWithFolders();
    // The system object exists even though the driver failed; it marks itself unavailable, and
    // callers need no null check of their own.
    ASSERT_NE(GetSoundSystem(), nullptr);
    EXPECT_TRUE(GetSoundSystem()->IsUnavailable());
    EXPECT_EQ(log.Count("Failed to open digitial driver."), 1u);
    EXPECT_EQ(log.Count("no audio device"), 1u);

    // Drops the calls made by the failed start, so the list compared at the end holds only what
    // the sounds, the tick and the activation changes caused.
    library.ClearCalls();
    presentation.PlaySound("click_equip", 1, 1);
    presentation.PlaySound("ThemeA", 0, 0);
    TickShellSound();
    OnShellSoundActivate(0);
    OnShellSoundActivate(1);
    EXPECT_EQ(library.GetCalls(), std::vector<std::string>{});
}

TEST_F(ShellSoundTest, ThePresentationsSoundsPlayOnTheSystemAndAnotherThreadsWaitForTheFrame)
{
    StartWithFolders();
    library.ClearCalls();
    // The name is matched without regard to case: the file read is the lower-case one.
    presentation.PlaySound("CLICK_EQUIP", 1, 1);
    EXPECT_EQ(library.CountCalls("FileRead Sfx/click_equip.wav"), 1u);
    presentation.PlaySound("NoSuchSound", 1, 1);
    presentation.PlaySound("", 1, 1);
    presentation.PlaySound(nullptr, 1, 1);
    // Still the one read from the first sound. An unknown name and a null one are passed over
    // without touching the library.
    EXPECT_EQ(library.CountCalls("FileRead"), 1u);

    // Declares the test's own thread to be the game thread, which makes the thread started below a
    // foreign one.
    RecordGameThread();
    TickShellSound();
    library.ClearCalls();
    std::thread computerPlayer([this] { presentation.PlaySound("click_equip", 1, 1); });
    // Joined before anything is counted, so the request has certainly been made and the two
    // threads never use the recorder at the same time.
    computerPlayer.join();
    EXPECT_EQ(library.CountCalls("FileRead"), 0u) << "the sound system is not touched off the game thread";
    // Runs the waiting request on the game thread; only now is the file read.
    EXPECT_EQ(RunQueuedGameThreadRequests(), 1u);
    EXPECT_EQ(library.CountCalls("FileRead Sfx/click_equip.wav"), 1u);
}

TEST_F(ShellSoundTest, TheWorldsMusicCuesPlayTheirLayeredGroups)
{
    EXPECT_EQ(presentation.PlayLayeredMusicGroup("Cue_Test", 0), 0) << "no sound system yet";
    StartWithFolders();
    InitializeMusicLayerGroupManager();
    CMusicLayerGroupManager* groups = GetMusicLayerGroupManager();
    ASSERT_NE(groups, nullptr);
    // The returned reference is given back at once. The manager keeps the group, which is found by
    // name from here on.
    groups->CreateGroup("Cue_Test")->Release();
    CMusicLayer* layer = groups->AddMainLayer("Cue_Test", "Cue_Test_Low");
    layer->SetFileName("Theme3_Low");
    layer->SetVolume(0.5f);
    layer->Release();

    library.ClearCalls();
    EXPECT_EQ(presentation.PlayLayeredMusicGroup("Cue_Test", 0), 1);
    EXPECT_EQ(library.CountCalls("OpenStream"), 1u);
    CMusicLayerInfo* playing = GetSoundSystem()->FindPlayingLayer("Theme3_Low");
    ASSERT_NE(playing, nullptr);
    // Playing the group sets the flag on its layer, and FlagMusicGroupLayers with 0 clears it
    // while the layer is still playing.
    EXPECT_EQ(playing->GetCloseWhenSilent(), 1);
    presentation.FlagMusicGroupLayers("Cue_Test", 0);
    EXPECT_EQ(playing->GetCloseWhenSilent(), 0);
    EXPECT_EQ(presentation.PlayLayeredMusicGroup("NoSuchCue", 0), 0);
    EXPECT_EQ(presentation.PlayLayeredMusicGroup(nullptr, 0), 0);
    // The music is stopped before the groups it was started from are taken down. The fixture's own
    // stop then finds nothing left to do.
    StopShellSound();
    ShutDownMusicLayerGroupManager();
}

TEST_F(ShellSoundTest, TheModsSoundFoldersCountOnlyWithModsOn)
{
    CScratchFolder mods;
    mods.Write("Music/ModTheme.mp3", "not played: the recording library reads nothing");
    // The effects' mask names the folder in lower case; the folder is found all the same.
    mods.Write("Sfx/ModClick.wav", "not played either");
    for (bool modsEnabled : {false, true}) {
        SCOPED_TRACE(modsEnabled);
        // Ends the system of the previous round; in the first round there is none.
        StopShellSound();
        // A library of its own for each round, since the fixture's could be handed over only once.
        auto owned = std::make_unique<platform::CRecordingSoundLibrary>();
        platform::CRecordingSoundLibrary& modsLibrary = *owned;
        StartShellSound(nullptr, std::move(owned));
        ConfigureShellSound(nullptr, mods.Path(), modsEnabled);
        presentation.PlaySound("ModTheme", 1, 0);
        presentation.PlaySound("ModClick", 1, 0);
        // The theme is opened as a stream and the click is read as a file, so both folders are
        // covered: no call with mods off, one of each with mods on.
        EXPECT_EQ(modsLibrary.CountCalls("OpenStream"), modsEnabled ? 1u : 0u);
        EXPECT_EQ(modsLibrary.CountCalls("FileRead"), modsEnabled ? 1u : 0u);
    }
}

TEST_F(ShellSoundTest, LosingTheWindowPausesTheStreamsAndGainingItResumesThem)
{
    StartWithFolders();
    presentation.PlaySound("ThemeB", 0, 0);
    // Without a stream the status checks below would say nothing about pausing.
    ASSERT_NE(MusicStream(), nullptr);
    EXPECT_EQ(MusicStatus(), platform::SOUND_STATUS_PLAYING);
    OnShellSoundActivate(0);
    EXPECT_EQ(MusicStatus(), platform::SOUND_STATUS_STOPPED);
    // The paused music stays paused across ticks while the window is away.
    TickShellSound();
    EXPECT_EQ(MusicStatus(), platform::SOUND_STATUS_STOPPED);
    OnShellSoundActivate(1);
    EXPECT_EQ(MusicStatus(), platform::SOUND_STATUS_PLAYING);
}

TEST_F(ShellSoundTest, AMoviePopupStillsTheMusicAndGivesBackOnlyWhatItTook)
{
    StartWithFolders();
    CSoundSystem& system = *GetSoundSystem();
    presentation.PlaySound("ThemeB", 0, 0);

    MuteMusicForMovie();
    // Muting twice needs only one restore: the calls do not nest.
    MuteMusicForMovie();
    EXPECT_EQ(system.IsMusicMuted(), 1);
    EXPECT_EQ(MusicStatus(), platform::SOUND_STATUS_STOPPED);
    RestoreMusicAfterMovie();
    EXPECT_EQ(system.IsMusicMuted(), 0);
    EXPECT_EQ(MusicStatus(), platform::SOUND_STATUS_PLAYING);
    // A restore with nothing left to give back changes nothing.
    RestoreMusicAfterMovie();
    EXPECT_EQ(MusicStatus(), platform::SOUND_STATUS_PLAYING);

    // The player's own mute outlives the movie.
    system.SetMusicMuted(1);
    // The music is already muted, so the movie takes nothing and the restore has nothing to undo.
    MuteMusicForMovie();
    RestoreMusicAfterMovie();
    EXPECT_EQ(system.IsMusicMuted(), 1);
    EXPECT_EQ(MusicStatus(), platform::SOUND_STATUS_STOPPED);
}

TEST_F(ShellSoundTest, TheLoopbackOutputRendersEachTicksMixIntoTheNamedFile)
{
    CScratchFolder folder;
    const std::string path = folder.File("mix.wav");
    ::setenv("SUNDERMOOR_AUDIO_OUT", path.c_str(), 1);
    // The output path is picked up during this call. The variable is removed right after it, so no
    // later test writes to the file.
    StartShellSound(nullptr, platform::CreateOpenALSoundLibrary(platform::ESoundOutput::Loopback));
    ::unsetenv("SUNDERMOOR_AUDIO_OUT");
    ConfigureShellSound(nullptr, std::string(), false);
    EXPECT_EQ(log.Count("Sound output: loopback"), 1u);
    presentation.PlaySound("click_equip", 1, 0);
    constexpr int TICKS = 10;
    for (int tick = 0; tick < TICKS; ++tick) {
        TickShellSound();
    }
    // Ends the rendering before the file is read back, so its length and header can be compared
    // with the ten ticks.
    StopShellSound();

    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    constexpr size_t HEADER = 44;
    // A frame is two channels of 16-bit samples, 4 bytes, and every tick adds the same number of
    // frames.
    constexpr size_t DATA = size_t(TICKS) * SHELL_SOUND_FRAMES_PER_TICK * 2 * sizeof(int16_t);
    // Fatal, because the header fields and samples below are read at fixed positions.
    ASSERT_EQ(bytes.size(), HEADER + DATA);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 36, 4), "data");
    // Puts the little-endian size together byte by byte: 0x10 0x02 0x00 0x00 gives 0x0210, or 528.
    // The cast to uint8_t comes first because a plain char may be signed, and a byte from 0x80 up
    // would then spread ones over the higher bits.
    const uint32_t dataSize = uint32_t(uint8_t(bytes[40])) | uint32_t(uint8_t(bytes[41])) << 8 |
                              uint32_t(uint8_t(bytes[42])) << 16 | uint32_t(uint8_t(bytes[43])) << 24;
    EXPECT_EQ(dataSize, DATA);
    // The 100 ms click sounds in the first ticks and is over by the last.
    const auto peak = [&bytes](int tick) {
        int peakLevel = 0;
        // A tick starts after the header and the ticks before it, at 4 bytes a frame.
        const size_t begin = HEADER + size_t(tick) * SHELL_SOUND_FRAMES_PER_TICK * 4;
        // Steps one sample at a time, so left and right both count towards the peak.
        for (size_t at = begin; at < begin + SHELL_SOUND_FRAMES_PER_TICK * 4; at += 2) {
            // For example the bytes 0x18 0xFC form 0xFC18, which as a signed sample is -1000 and
            // counts as a level of 1000.
            const int16_t sample = int16_t(uint16_t(uint8_t(bytes[at])) | uint16_t(uint8_t(bytes[at + 1])) << 8);
            // Widened to int first, so that the lowest sample, -32768, has a positive counterpart.
            peakLevel = std::max(peakLevel, std::abs(int(sample)));
        }
        return peakLevel;
    };
    EXPECT_GT(peak(2), 1000);
    EXPECT_EQ(peak(TICKS - 1), 0);
}

TEST(WaveMixWriterTest, AFileThatCannotBeMadeIsAnErrorAndWritesNothing)
{
    CTestLog log;
    CWaveMixWriter writer;
    // The folder does not exist, so the open fails, returns 0 and logs the path once.
    EXPECT_EQ(writer.Open("/no/such/folder/mix.wav", 44100, 2), 0);
    EXPECT_EQ(log.Count("ERROR: CWaveMixWriter: cannot write the mix file /no/such/folder/mix.wav"), 1u);
    const int16_t frame[2] = {1, 2};
    // One frame of two samples. Writing after the failed open is allowed and ignored: the frame
    // count stays 0.
    writer.Write(frame, 1);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(writer.GetFrameCount(), 0u);
}
