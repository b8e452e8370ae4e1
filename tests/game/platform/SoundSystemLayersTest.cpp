/*
 * Checks how CSoundSystem plays groups of music layers, using a library that records calls instead
 * of making sound. A test builds groups in the global layer manager, asks the system to play one,
 * and moves time by hand through Update, so a fade advances when ticks run. To end a stream, a
 * test marks it finished and lets the next tick react. Results are read back from the library's
 * stream states and call list and from the system's map of playing layers. The manager must exist
 * before a group can be made or found, and it is shut down after the system.
 */
#include "game/platform/SoundSystem.h"

#include "engine/Core/SmartPtr.h"
#include "game/platform/MusicLayer.h"
#include "game/platform/MusicLayerGroup.h"
#include "game/platform/MusicLayerGroupManager.h"
#include "game/platform/MusicLayerInfo.h"
#include "platform/sound/RecordingSoundLibrary.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using platform::CRecordingSoundLibrary;
using platform::HSoundStream;
using platform::SOUND_STATUS_FINISHED;
using platform::SOUND_STATUS_PLAYING;
using platform::SOUND_STATUS_STOPPED;

struct SLayerSetup
{
    // Bare file name: "Low" is Layered Music/Low.mp3 in the scratch folder. The same name looks
    // the layer up among those playing.
    const char* file;
    // The level the layer fades to, before the layered music volume scales it.
    float volume;
};

// A sound system over the recording library with a few layer files on disk
// (empty: the recording library reads nothing) and groups made in the
// manager as the definitions would make them.
class SoundSystemLayers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The files are written before the folders are registered below, so the system can find
        // them. Names absent from this list, such as Gone, serve the tests as missing files.
        for (const char* file : {"Intro", "Low", "High", "Other"}) {
            m_Folder.Write(std::string("Layered Music/") + file + ".mp3", "");
        }
        m_Folder.Write("Music/Theme.mp3", "");
        InitializeMusicLayerGroupManager();
        m_System = std::make_unique<CSoundSystem>(&m_Library);
        m_System->RegisterSoundFolders(m_Folder.Path().c_str());
    }
    void TearDown() override
    {
        // The system goes first, while the manager holding its groups still exists. A test may
        // have destroyed it already; resetting an empty unique_ptr does nothing.
        m_System.reset();
        ShutDownMusicLayerGroupManager();
    }

    // Fills one group with its intro layers first, then its main layers, each in the order given.
    // The manager is dereferenced unchecked, so this must not be called while it is shut down.
    static void MakeGroup(const char* name, const std::vector<SLayerSetup>& intros, const std::vector<SLayerSetup>& mains)
    {
        CMusicLayerGroupManager& manager = *GetMusicLayerGroupManager();
        SmartPtr<CMusicLayerGroup> group;
        group.Attach(manager.CreateGroup(name));
        for (const bool intro : {true, false}) {
            for (const SLayerSetup& setup : intro ? intros : mains) {
                // The group's name is part of the layer's name, so A_Low and B_Low are separate
                // layers with their own volumes although both use the file Low.
                const std::string layerName = std::string(name) + "_" + setup.file;
                SmartPtr<CMusicLayer> layer;
                layer.Attach(intro ? manager.AddIntroLayer(name, layerName.c_str())
                                   : manager.AddMainLayer(name, layerName.c_str()));
                layer->SetFileName(setup.file);
                layer->SetVolume(setup.volume);
            }
        }
    }

    // A tick stands for 20 ms. A fade from 0.01 to 1.0 in steps of 0.01 needs 99 ticks, so the 100
    // used in most tests complete it.
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_System->Update();
        }
    }

    // Null has two meanings here: the layer is not in the system's map, or it is there without a
    // stream. Tests that need to tell them apart ask FindPlayingLayer directly.
    HSoundStream StreamOf(const char* file) const
    {
        const CMusicLayerInfo* entry = m_System->FindPlayingLayer(file);
        return entry != nullptr ? entry->GetStream() : nullptr;
    }

    // The volume the library plays the layer's stream at; -1 without one.
    float VolumeOf(const char* file) const
    {
        const CRecordingSoundLibrary::SSampleState* state = m_Library.FindStream(StreamOf(file));
        return state != nullptr ? state->volume : -1.0f;
    }

    // The path is part of the text that is counted, so opens of other files do not add to the
    // number. The file must be among the registered sounds, or the text names no file at all.
    size_t OpensOf(const char* file) const { return m_Library.CountCalls("OpenStream driver#1 " + PathOf(file)); }

    // Turns the null of an unknown file into an empty string, since a std::string must not be
    // built from a null pointer.
    std::string PathOf(const char* file) const
    {
        uint32_t category = 0;
        const char* path = m_System->FindSoundFile(file, &category);
        return path != nullptr ? path : "";
    }

    CScratchFolder m_Folder;
    // Declared before the system that holds a pointer to it, so it is destroyed later even without
    // the reset in TearDown.
    CRecordingSoundLibrary m_Library;
    std::unique_ptr<CSoundSystem> m_System;
};
} // namespace

// The four cases separate the two limits of a fade: the layer's own target and the layered volume.
// One tick gives 0.01 + 0.01 = 0.02; a target of 0.5 holds there although 100 ticks have run; a
// target of 1.0 under a layered volume of 0.3 ends at 0.3.
TEST_F(SoundSystemLayers, FadeInStepsTowardsTheTargetCappedByTheLayeredVolume)
{
    struct SCase { const char* name; float layered; float target; int ticks; float volume; };
    const SCase cases[] = {
        {"one tick up from 0.01", 1.0f, 1.0f, 1, 0.02f},
        {"stops at its target", 1.0f, 0.5f, 100, 0.5f},
        {"capped by the layered volume", 0.3f, 1.0f, 100, 0.3f},
        {"layered volume 0: silent from the first tick", 0.0f, 1.0f, 1, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the layer of the case before, so that Low opens anew and starts from the floor
        // instead of going on from its old level.
        m_System->CloseAllLayers();
        ASSERT_EQ(m_System->SetLayeredMusicVolume(c.layered), 1);
        MakeGroup("Fade", {}, {{"Low", c.target}});
        ASSERT_EQ(m_System->PlayLayeredMusicGroup("Fade", 0), 1);
        ASSERT_NE(StreamOf("Low"), nullptr);
        EXPECT_FLOAT_EQ(VolumeOf("Low"), 0.01f) << "a new layer starts at the floor";
        Ticks(c.ticks);
        EXPECT_NEAR(VolumeOf("Low"), c.volume, 1e-5f);
        // The state stays FADE_IN after the target is reached, so it tells the direction of the
        // last fade and not whether the level still moves.
        EXPECT_EQ(m_System->FindPlayingLayer("Low")->GetFadeState(), CMusicLayerInfo::FADE_IN);
    }
}

// Low is in both groups at different levels, High belongs to A alone and Other to B alone, which
// covers a layer that is kept, one that is closed and one that is opened in a single change.
TEST_F(SoundSystemLayers, NextGroupFadesTheOldOutAndKeepsTheSharedFile)
{
    MakeGroup("A", {}, {{"Low", 1.0f}, {"High", 0.8f}});
    MakeGroup("B", {}, {{"Low", 0.5f}, {"Other", 1.0f}});
    ASSERT_EQ(m_System->PlayLayeredMusicGroup("A", 0), 1);
    Ticks(100);
    EXPECT_FLOAT_EQ(VolumeOf("Low"), 1.0f);
    EXPECT_FLOAT_EQ(VolumeOf("High"), 0.8f);
    const HSoundStream low = StreamOf("Low");
    const HSoundStream high = StreamOf("High");

    ASSERT_EQ(m_System->PlayLayeredMusicGroup("B", 0), 1);
    EXPECT_EQ(StreamOf("Low"), low) << "the shared file keeps its stream";
    // Low goes down from 1.0 to 0.5, so its state is FADE_OUT although it stays audible. Such a
    // fade ends at the new group's level and must not close the layer.
    EXPECT_EQ(m_System->FindPlayingLayer("Low")->GetFadeState(), CMusicLayerInfo::FADE_OUT);
    Ticks(100);   // two seconds: every fade is over
    EXPECT_EQ(OpensOf("Low"), 1u);
    EXPECT_EQ(m_Library.FindStream(low)->starts, 1) << "never restarted";
    EXPECT_FLOAT_EQ(VolumeOf("Low"), 0.5f) << "moved to B's level";
    EXPECT_FLOAT_EQ(VolumeOf("Other"), 1.0f);
    EXPECT_EQ(m_System->FindPlayingLayer("High"), nullptr) << "A's own layer closed once silent";
    EXPECT_EQ(m_Library.FindStream(high), nullptr);
    EXPECT_EQ(m_System->GetPlayingLayerCount(), 2u);
    EXPECT_EQ(m_Library.GetLiveStreamCount(), 2u);
}

// Follows one group through its two stages: the intro plays alone while the group's name and loop
// count are kept as pending, then the tick that sees the intro finished closes it and starts the
// mains.
TEST_F(SoundSystemLayers, IntrosPlayOnceThenTheMainLayersStartTheTickOneEnds)
{
    MakeGroup("Shop", {{"Intro", 1.0f}}, {{"Low", 1.0f}, {"High", 0.8f}});
    ASSERT_EQ(m_System->PlayLayeredMusicGroup("Shop", 0), 1);
    const HSoundStream intro = StreamOf("Intro");
    ASSERT_NE(intro, nullptr);
    // The intro gets a loop count of 1 whatever the caller asked for. The caller's 0 is held back
    // for the main layers.
    EXPECT_EQ(m_Library.FindStream(intro)->loopCount, 1);
    EXPECT_EQ(StreamOf("Low"), nullptr);
    EXPECT_EQ(m_System->GetPendingGroup(), "Shop");
    EXPECT_EQ(m_System->GetPendingLoopCount(), 0);

    Ticks(10);
    EXPECT_EQ(StreamOf("Low"), nullptr) << "the mains wait for the intro's end";
    m_Library.SetStreamStatus(intro, SOUND_STATUS_FINISHED);
    Ticks(1);
    EXPECT_EQ(m_System->FindPlayingLayer("Intro"), nullptr);
    EXPECT_EQ(m_Library.GetLiveStreamCount(), 2u) << "the intro's stream closed";
    for (const char* file : {"Low", "High"}) {
        SCOPED_TRACE(file);
        ASSERT_NE(StreamOf(file), nullptr);
        EXPECT_EQ(m_Library.FindStream(StreamOf(file))->loopCount, 0) << "the caller's loop count";
        EXPECT_EQ(m_Library.FindStream(StreamOf(file))->status, SOUND_STATUS_PLAYING);
    }
    EXPECT_TRUE(m_System->GetPendingGroup().empty());
    // Cleared to -1 and not to 0, because 0 is a loop count a caller may ask for.
    EXPECT_EQ(m_System->GetPendingLoopCount(), -1);
}

// Map has no intro of its own, so it leaves nothing pending, and Shop's entry must go as soon as
// Map is accepted. Otherwise the end of any later layer could start Low.
TEST_F(SoundSystemLayers, NewerGroupDropsTheFollowUpAnOlderOneLeftPending)
{
    MakeGroup("Shop", {{"Intro", 1.0f}}, {{"Low", 1.0f}});
    MakeGroup("Map", {}, {{"Other", 1.0f}});
    ASSERT_EQ(m_System->PlayLayeredMusicGroup("Shop", 0), 1);
    ASSERT_EQ(m_System->GetPendingGroup(), "Shop");
    ASSERT_EQ(m_System->PlayLayeredMusicGroup("Map", 1), 1);
    EXPECT_TRUE(m_System->GetPendingGroup().empty());
    // Map's layer ends: the shop's main layers must not start over it.
    m_Library.SetStreamStatus(StreamOf("Other"), SOUND_STATUS_FINISHED);
    Ticks(1);
    EXPECT_EQ(m_System->FindPlayingLayer("Low"), nullptr);
}

// Muted or disabled, no intro starts, so nothing may wait for one to end:
// layered music must not count as playing (and hold the music back) for ever.
TEST_F(SoundSystemLayers, NoFollowUpIsPendingWhenNoIntroStarted)
{
    MakeGroup("Shop", {{"Intro", 1.0f}}, {{"Low", 1.0f}});
    for (const bool mute : {true, false}) {
        SCOPED_TRACE(mute ? "muted" : "disabled");
        // The switches are set opposite to each other in each pass, muted 1 with disabled 0 and
        // then the reverse, so each is shown to be enough alone.
        m_System->SetLayeredMusicMuted(mute ? 1 : 0);
        m_System->SetLayeredMusicDisabled(mute ? 0 : 1);
        m_Library.ClearCalls();
        EXPECT_EQ(m_System->PlayLayeredMusicGroup("Shop", 0), 1) << "the group exists";
        EXPECT_EQ(m_Library.CountCalls("OpenStream"), 0u);
        EXPECT_TRUE(m_System->GetPendingGroup().empty());
        EXPECT_EQ(m_System->IsLayeredMusicPlaying(), 0);
    }
}

// An intro that cannot be found is logged by its index and skipped. As no intro plays, the mains
// start within the same call, with the caller's loop count of 2, instead of waiting for an end
// that would not come.
TEST_F(SoundSystemLayers, MissingIntroFileLetsTheMainsPlayAtOnce)
{
    CTestLog log;
    MakeGroup("Shop", {{"Gone", 1.0f}}, {{"Low", 1.0f}});
    ASSERT_EQ(m_System->PlayLayeredMusicGroup("Shop", 2), 1);
    EXPECT_NE(log.Read().find("Could not find music file name for layer with index:0 in music group: Shop"),
              std::string::npos);
    ASSERT_NE(StreamOf("Low"), nullptr);
    EXPECT_EQ(m_Library.FindStream(StreamOf("Low"))->loopCount, 2);
    EXPECT_TRUE(m_System->GetPendingGroup().empty());
}

// A group is refused with 0 when none of its files, intro or main, can be found. That must be
// known before the playing layers are faded out, or a bad group would silence the music.
TEST_F(SoundSystemLayers, GroupWithNoFileAmongTheSoundsIsRefusedAndChangesNothing)
{
    MakeGroup("Playing", {}, {{"Low", 1.0f}});
    MakeGroup("Silent", {{"GoneIntro", 1.0f}}, {{"Gone", 1.0f}, {"AlsoGone", 0.5f}});
    ASSERT_EQ(m_System->PlayLayeredMusicGroup("Playing", 0), 1);
    Ticks(5);
    // Taken after five ticks, in mid-fade, and compared exactly further down: no tick runs in
    // between, so the refused request itself must not move the level.
    const float level = m_System->FindPlayingLayer("Low")->GetLevel();
    CTestLog log;
    EXPECT_EQ(m_System->PlayLayeredMusicGroup("Silent", 0), 0);
    EXPECT_NE(log.Read().find("WARNING: CSoundSystem: no layer file of music group Silent"), std::string::npos);
    EXPECT_EQ(m_System->FindPlayingLayer("Low")->GetFadeState(), CMusicLayerInfo::FADE_IN) << "what plays keeps on";
    EXPECT_EQ(m_System->FindPlayingLayer("Low")->GetLevel(), level);
    EXPECT_TRUE(m_System->GetPendingGroup().empty());
}

// With closing on fade-out switched off, a silenced layer keeps its map entry and its open stream,
// paused. Playing its group again resumes that stream, so the file is opened once in the whole
// test.
TEST_F(SoundSystemLayers, SilencedLayerThatMayNotCloseWaitsPausedForItsGroup)
{
    MakeGroup("A", {}, {{"High", 0.8f}});
    MakeGroup("B", {}, {{"Other", 1.0f}});
    ASSERT_EQ(m_System->PlayLayeredMusicGroup("A", 0), 1);
    Ticks(100);
    const HSoundStream high = StreamOf("High");
    m_System->SetGroupCloseOnFadeOut("A", 0);
    ASSERT_EQ(m_System->PlayLayeredMusicGroup("B", 0), 1);
    Ticks(100);
    ASSERT_NE(m_System->FindPlayingLayer("High"), nullptr) << "kept in the map";
    EXPECT_EQ(StreamOf("High"), high);
    EXPECT_EQ(m_Library.FindStream(high)->status, SOUND_STATUS_STOPPED);
    // Many ticks run after High falls silent, and a second stop call would show up in this count.
    EXPECT_EQ(m_Library.CountCalls("StopSample"), 1u) << "paused once, not every tick";

    ASSERT_EQ(m_System->PlayLayeredMusicGroup("A", 0), 1);
    EXPECT_EQ(m_Library.FindStream(high)->status, SOUND_STATUS_PLAYING) << "resumed, not reopened";
    EXPECT_EQ(OpensOf("High"), 1u);
    Ticks(100);
    EXPECT_FLOAT_EQ(VolumeOf("High"), 0.8f);
}

// High's level is 0.8, so a layered volume of 0.5 gives 0.4. Muting pauses the stream without
// losing that level: unmuting plays it at 0.4 again, with no new fade.
TEST_F(SoundSystemLayers, VolumeMuteAndResumeApplyLevelTimesTheLayeredVolume)
{
    MakeGroup("A", {}, {{"High", 0.8f}});
    ASSERT_EQ(m_System->PlayLayeredMusicGroup("A", 0), 1);
    Ticks(100);
    const HSoundStream high = StreamOf("High");
    m_System->SetLayeredMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(m_Library.FindStream(high)->volume, 0.4f);
    m_System->SetLayeredMusicMuted(1);
    EXPECT_EQ(m_Library.FindStream(high)->status, SOUND_STATUS_STOPPED);
    EXPECT_EQ(m_System->IsLayeredMusicPlaying(), 0);
    m_System->SetLayeredMusicMuted(0);
    EXPECT_EQ(m_Library.FindStream(high)->status, SOUND_STATUS_PLAYING);
    EXPECT_FLOAT_EQ(m_Library.FindStream(high)->volume, 0.4f);
    EXPECT_EQ(m_System->IsLayeredMusicPlaying(), 1);
}

TEST_F(SoundSystemLayers, BadRequestsAreRefusedOrSkippedWithoutHarm)
{
    CTestLog log;
    MakeGroup("A", {}, {{"Low", 1.0f}, {"High", 1.0f}});
    m_Library.FailCall("OpenStream", "the stream does not decode", PathOf("Low"));
    // Drops the recorded calls but not the failure set above, which must still be in force when A
    // is played.
    m_Library.ClearCalls();
    EXPECT_EQ(m_System->PlayLayeredMusicGroup("Nowhere", 0), 0);
    EXPECT_EQ(m_System->PlayLayeredMusicGroupLayers(nullptr, 0, 0), 0);
    EXPECT_TRUE(m_Library.GetCalls().empty()) << "an unknown group touches nothing";

    // One layer that fails to open does not fail the group: the error is logged, Low gets no map
    // entry, and the request still returns 1 for High.
    EXPECT_EQ(m_System->PlayLayeredMusicGroup("A", 0), 1);
    EXPECT_NE(log.Read().find("the stream does not decode"), std::string::npos) << log.Read();
    EXPECT_EQ(m_System->FindPlayingLayer("Low"), nullptr);
    EXPECT_NE(StreamOf("High"), nullptr) << "the other layer still plays";

    ShutDownMusicLayerGroupManager();
    EXPECT_EQ(m_System->PlayLayeredMusicGroup("A", 0), 0) << "no manager";
    m_System->SetGroupCloseOnFadeOut("A", 0);
    // Puts a manager back, as TearDown shuts one down after every test.
    InitializeMusicLayerGroupManager();
}

TEST_F(SoundSystemLayers, DestructionClosesEveryLayer)
{
    MakeGroup("A", {}, {{"Low", 1.0f}, {"High", 1.0f}});
    ASSERT_EQ(m_System->PlayLayeredMusicGroup("A", 0), 1);
    ASSERT_EQ(m_Library.GetLiveStreamCount(), 2u);
    m_System.reset();
    EXPECT_EQ(m_Library.GetLiveStreamCount(), 0u);
}

// A pending follow-up is no sound: while the window was away the intro was
// paused, so it cannot end, and the focus must still bring it back.
TEST_F(SoundSystemLayers, FocusReturnResumesAnIntroPausedWhileAway)
{
    MakeGroup("Shop", {{"Intro", 1.0f}}, {{"Low", 1.0f}});
    ASSERT_EQ(m_System->Play("Theme", 0, 0), 1);
    ASSERT_EQ(m_System->PlayLayeredMusicGroup("Shop", 0), 1);
    const HSoundStream intro = StreamOf("Intro");
    ASSERT_NE(intro, nullptr);
    m_System->OnActivate(0);
    // Ticks run while the window is away, so this also shows that the tick does not wake the
    // paused intro by itself.
    Ticks(3);
    EXPECT_EQ(m_Library.FindStream(intro)->status, SOUND_STATUS_STOPPED);
    m_System->OnActivate(1);
    EXPECT_EQ(m_Library.FindStream(intro)->status, SOUND_STATUS_PLAYING);
    m_Library.SetStreamStatus(intro, SOUND_STATUS_FINISHED);
    Ticks(1);
    EXPECT_NE(StreamOf("Low"), nullptr) << "the main layers follow the intro";
}

// Music cross-faded over an intro fades all layered music out: the group's
// main layers must not start over the music when the intro ends (or wait
// for ever once it closed silent, holding the music's own return back).
TEST_F(SoundSystemLayers, MusicCrossFadedOverAnIntroDropsItsFollowUp)
{
    MakeGroup("Shop", {{"Intro", 1.0f}}, {{"Low", 1.0f}});
    for (const bool introEnds : {true, false}) {
        SCOPED_TRACE(introEnds ? "the intro ends while fading" : "the intro fades to silence");
        // The second pass needs a fresh start: the theme from the first would otherwise still be
        // playing, and the intro must open again.
        m_System->CloseMusic();
        m_System->CloseAllLayers();
        ASSERT_EQ(m_System->PlayLayeredMusicGroup("Shop", 0), 1);
        const HSoundStream intro = StreamOf("Intro");
        ASSERT_NE(intro, nullptr);
        // Fifty ticks bring the intro to about 0.51, loud enough that it is still fading five
        // ticks into the cross-fade. One pass then ends it there, and the other lets the fade run
        // out.
        Ticks(50);
        ASSERT_EQ(m_System->Play("Theme", 0, 1), 1);
        Ticks(5);
        if (introEnds) {
            m_Library.SetStreamStatus(intro, SOUND_STATUS_FINISHED);
        }
        Ticks(100);
        EXPECT_EQ(m_System->FindPlayingLayer("Intro"), nullptr);
        EXPECT_EQ(m_System->FindPlayingLayer("Low"), nullptr) << "no main layer over the music";
        EXPECT_EQ(m_System->IsLayeredMusicPlaying(), 0);
    }
}

// The focus gives back what the focus took: music stopped on request and a
// layer kept paused after its fade stay as they were.
TEST_F(SoundSystemLayers, FocusReturnResumesOnlyWhatTheFocusLossPaused)
{
    MakeGroup("A", {}, {{"High", 0.8f}});
    MakeGroup("B", {}, {{"Other", 1.0f}});
    ASSERT_EQ(m_System->Play("Theme", 0, 0), 1);
    const HSoundStream music = m_System->GetMusicStream();
    // Sets up three streams that differ in why they are silent: the theme was stopped on request,
    // High is paused after its fade, and Other plays until the focus is lost. Other alone may come
    // back.
    ASSERT_EQ(m_System->StopFormat(SOUND_FORMAT_MUSIC), 1);
    ASSERT_EQ(m_System->PlayLayeredMusicGroup("A", 0), 1);
    Ticks(100);
    const HSoundStream high = StreamOf("High");
    m_System->SetGroupCloseOnFadeOut("A", 0);
    ASSERT_EQ(m_System->PlayLayeredMusicGroup("B", 0), 1);
    Ticks(100);
    const HSoundStream other = StreamOf("Other");
    ASSERT_EQ(m_Library.FindStream(high)->status, SOUND_STATUS_STOPPED);

    m_System->OnActivate(0);
    Ticks(3);
    EXPECT_EQ(m_Library.FindStream(other)->status, SOUND_STATUS_STOPPED);
    m_System->OnActivate(1);
    EXPECT_EQ(m_Library.FindStream(other)->status, SOUND_STATUS_PLAYING);
    EXPECT_EQ(m_Library.FindStream(high)->status, SOUND_STATUS_STOPPED) << "kept paused after its fade";
    EXPECT_EQ(m_Library.FindStream(music)->status, SOUND_STATUS_STOPPED) << "stopped on request";
    // One more tick, because the tick resumes music by itself in other cases and must respect the
    // stop request here.
    Ticks(1);
    EXPECT_EQ(m_Library.FindStream(music)->status, SOUND_STATUS_STOPPED);
}
