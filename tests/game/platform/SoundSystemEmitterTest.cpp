/*
 * Drives CSoundSystemEmitter over a recording library that plays nothing but keeps a list of
 * calls, the state of each sample, and counts of live samples and images. The emitter reaches the
 * library through the global CSoundSystem that the fixture publishes. Many checks clear the call
 * list, take one step, and then look at what was recorded. The live counts show leaks: a step that
 * gives up or releases a sound must bring them back to zero.
 */
#include "game/platform/SoundSystemEmitter.h"

#include "tests/game/platform/SoundSystemFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::SOUND_STATUS_FINISHED;
using platform::SOUND_STATUS_PLAYING;
using platform::SOUND_STATUS_STOPPED;

namespace
{
using SoundSystemEmitter = CSoundSystemFixture;

// Keeps the part before the first space, so sequences can be compared without their arguments. A
// call without arguments has no space and is kept whole.
std::vector<std::string> CallNames(const std::vector<std::string>& calls)
{
    std::vector<std::string> names;
    for (const std::string& call : calls) {
        names.push_back(call.substr(0, call.find(' ')));
    }
    return names;
}

TEST_F(SoundSystemEmitter, DistancesSetBeforeThePlayAreAppliedAfterThePosition)
{
    CSoundSystemEmitter source;
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 10000.0f);
    EXPECT_FLOAT_EQ(source.GetMinDistance(), 1000.0f);
    m_Library.ClearCalls();
    // The larger distance comes first: maximum, then minimum.
    source.SetDistances(5000.0f, 300.0f);
    source.SetPosition(10.0f, 20.0f, 30.0f);
    EXPECT_TRUE(m_Library.GetCalls().empty()) << "an idle source only stores";

    m_System->SetSoundEffectsVolume(0.3f);
    ASSERT_EQ(source.Play("click_equip", 0), 1);
    // The driver opens at this first play. The stored position goes in before the distances, and
    // the volume is set only after the start.
    EXPECT_EQ(CallNames(m_Library.GetCalls()),
              (std::vector<std::string>{"OpenDigitalDriver", "AllocateSampleHandle", "FileRead", "SetSampleFile",
                                        "SetSample3DPosition", "SetSample3DDistances", "SetSampleLoopCount",
                                        "StartSample", "SetSampleVolumePan"}));
    const platform::CRecordingSoundLibrary::SSampleState* state = m_Library.FindSample(source.GetSample());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->loopCount, 3);
    EXPECT_FLOAT_EQ(state->position[1], 20.0f);
    EXPECT_FLOAT_EQ(state->maxDistance, 5000.0f);
    EXPECT_FLOAT_EQ(state->minDistance, 300.0f);
    EXPECT_FLOAT_EQ(state->volume, 0.3f) << "a positional effect plays at the effects volume";

    source.SetPosition(1.0f, 2.0f, 3.0f);
    // The state pointer was fetched before this move and shows the new value, so it looks at the
    // live sample and not at a copy.
    EXPECT_FLOAT_EQ(state->position[2], 3.0f) << "a source with a sample applies at once";
}

TEST_F(SoundSystemEmitter, ReusesItsSampleAndRestartsOnlyAFinishedSound)
{
    CSoundSystemEmitter source;
    ASSERT_EQ(source.Play("click_equip", 1), 1);
    const platform::HSoundSample sample = source.GetSample();
    m_Library.ClearCalls();
    EXPECT_EQ(source.Play("click_equip", 1), 1);
    EXPECT_TRUE(m_Library.GetCalls().empty()) << "the sound it plays is not restarted";
    EXPECT_EQ(source.Play("CLICK_EQUIP", 1), 1) << "the source's name matches exactly: another spelling restarts";
    // The list was cleared after the first play, so this one call belongs to the restart under the
    // other spelling.
    EXPECT_EQ(m_Library.CountCalls("EndSample"), 1u);

    // The recording library never reaches the end of a sound by itself, so the test sets the
    // status by hand.
    m_Library.SetSampleStatus(sample, SOUND_STATUS_FINISHED);
    m_Library.ClearCalls();
    // The same spelling as the last play, so only the finished status can cause this restart.
    EXPECT_EQ(source.Play("CLICK_EQUIP", 1), 1);
    EXPECT_EQ(m_Library.CountCalls("FileRead"), 1u) << "a finished sound reads its file again";
    EXPECT_EQ(m_Library.CountCalls("AllocateSampleHandle"), 0u);
    EXPECT_EQ(source.GetSample(), sample);
    EXPECT_EQ(m_Library.GetLiveImageCount(), 1u) << "the old image is freed";
    EXPECT_EQ(m_Library.GetLiveSampleCount(), 1u);
}

TEST_F(SoundSystemEmitter, PlaysEffectsAndMusicOnlyAndEachAtItsVolume)
{
    struct SCase { const char* name; int32_t played; const char* decoder; };
    // A null decoder means the row checks only that Play refuses. "Wind" and "Theme3_Low" exist as
    // files but belong to categories a source does not play.
    const SCase cases[] = {
        {"click_equip", 1, "SetSampleFile"},
        {"ThemeA", 1, "SetNamedSampleFile"},
        {"Victory", 1, "SetNamedSampleFile"},
        {"Wind", 0, nullptr},
        {"Theme3_Low", 0, nullptr},
        {"NoSuchSound", 0, nullptr},
    };
    // Music and event music get different levels, so a source that took the wrong one would fail
    // the checks below.
    m_System->SetMusicVolume(0.6f);
    m_System->SetEventMusicVolume(0.7f);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new source for each row, so that no sample or name carries over from the row before.
        CSoundSystemEmitter source;
        m_Library.ClearCalls();
        EXPECT_EQ(source.Play(c.name, 1), c.played);
        if (c.decoder != nullptr) {
            EXPECT_EQ(m_Library.CountCalls(c.decoder), 1u);
        }
    }
    // Three rows are refused but two are logged this way: "NoSuchSound" has no file, so its format
    // is never in question.
    EXPECT_EQ(m_Log.Count("Attempted to play unknown format"), 2u) << "ambient and layered files";

    CSoundSystemEmitter music;
    ASSERT_EQ(music.Play("ThemeA", 1), 1);
    EXPECT_NE(m_Library.GetCallsStartingWith("SetNamedSampleFile").back().find(" .mp3 "), std::string::npos)
        << "music decodes as MP3";
    EXPECT_FLOAT_EQ(m_Library.FindSample(music.GetSample())->volume, 0.6f) << "positional music at the music volume";
    CSoundSystemEmitter event;
    ASSERT_EQ(event.Play("Victory", 1), 1);
    EXPECT_FLOAT_EQ(m_Library.FindSample(event.GetSample())->volume, 0.7f);

    m_System->SetMusicMuted(1);
    m_System->SetSoundEffectsDisabled(0);
    CSoundSystemEmitter muted;
    EXPECT_EQ(muted.Play("ThemeB", 1), 0);
    // The same source was refused music just before; that refusal does not stop it from playing an
    // effect.
    EXPECT_EQ(muted.Play("click_equip", 1), 1) << "muted music leaves positional effects alone";
    m_System->SetSoundEffectsDisabled(1);
    CSoundSystemEmitter disabled;
    EXPECT_EQ(disabled.Play("click_equip", 1), 0);
}

TEST_F(SoundSystemEmitter, StopPausesAndReleaseFreesTheSample)
{
    CSoundSystemEmitter source;
    // With no sample to act on, both ways of stopping return 0.
    EXPECT_EQ(source.StopIfPlaying(), 0);
    EXPECT_EQ(source.Stop(), 0);
    ASSERT_EQ(source.Play("click_equip", 1), 1);
    const platform::HSoundSample sample = source.GetSample();
    // StopIfPlaying only halts the sample, so a second call finds nothing playing and returns 0.
    EXPECT_EQ(source.StopIfPlaying(), 1);
    EXPECT_EQ(m_Library.FindSample(sample)->status, SOUND_STATUS_STOPPED);
    EXPECT_EQ(source.StopIfPlaying(), 0);
    EXPECT_EQ(source.GetSample(), sample) << "the paused sample stays";

    // Returns 1 although the sound was already paused: the result says that there was a sample to
    // release, not that it was sounding. The name, sample and image all go with it.
    EXPECT_EQ(source.Stop(), 1);
    EXPECT_EQ(source.GetSample(), nullptr);
    EXPECT_TRUE(source.GetSoundName().empty());
    EXPECT_EQ(m_Library.GetLiveSampleCount(), 0u);
    EXPECT_EQ(m_Library.GetLiveImageCount(), 0u);
    EXPECT_EQ(source.Stop(), 0);
}

TEST_F(SoundSystemEmitter, UnpositionedPlayGoesThroughTheSystemWithCrossFade)
{
    CSoundSystemEmitter source;
    ASSERT_EQ(m_System->Play("ThemeA", 1, 0), 1);
    EXPECT_EQ(source.PlayUnpositioned("Victory", 1), 1);
    EXPECT_EQ(source.GetSample(), nullptr) << "the source itself is not used";
    EXPECT_EQ(m_System->GetEventMusicStream() != nullptr, true);
    EXPECT_EQ(m_System->IsMusicPlaying(), 1) << "the cross-fade keeps music until it has faded";
    // No Update runs between this play and the next, so both fall in the same tick and the second
    // is refused.
    EXPECT_EQ(source.PlayUnpositioned("click_equip", 1), 1);
    EXPECT_EQ(source.PlayUnpositioned("click_equip", 1), 0) << "once a tick, as any effect";
}

TEST_F(SoundSystemEmitter, BadFileLeavesTheSourceIdle)
{
    CSoundSystemEmitter source;
    // This failure comes at decoding, after the file has been read, so both the image and the
    // sample have to be given back.
    m_Library.FailCall("SetNamedSampleFile", "not an MP3", Path("Music/ThemeA.mp3"));
    EXPECT_EQ(source.Play("ThemeA", 1), 0);
    EXPECT_EQ(source.GetSample(), nullptr);
    // Here the read itself fails, when the sample handle has already been allocated and must still
    // be released.
    m_Library.FailCall("FileRead", "unreadable", Path("Sfx/click_equip.wav"));
    EXPECT_EQ(source.Play("click_equip", 1), 0);
    EXPECT_EQ(source.GetSample(), nullptr);
    EXPECT_EQ(m_Library.GetLiveSampleCount(), 0u);
    EXPECT_EQ(m_Library.GetLiveImageCount(), 0u);
    EXPECT_EQ(m_Log.Count("ERROR: CSoundSystem: not an MP3"), 1u);
    EXPECT_EQ(m_Log.Count("ERROR: CSoundSystem: unreadable"), 1u);
    m_Library.ClearFailures();
    // The same source plays once the failures are lifted, so a failed play leaves it usable.
    EXPECT_EQ(source.Play("ThemeA", 1), 1);
}

TEST_F(SoundSystemEmitter, ListenerPoseReachesTheDriver)
{
    m_System->SetListenerPosition(1.0f, 2.0f, 3.0f);
    // Six values in a row, two vectors of three: index 2 is the -1 of the first vector and index 4
    // the 1 of the second.
    EXPECT_EQ(m_System->SetListenerOrientation(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f), 1);
    EXPECT_FLOAT_EQ(m_Library.GetListenerPosition(2), 3.0f);
    EXPECT_FLOAT_EQ(m_Library.GetListenerOrientation(2), -1.0f);
    EXPECT_FLOAT_EQ(m_Library.GetListenerOrientation(4), 1.0f);
}

TEST_F(SoundSystemEmitter, WithoutASystemNothingReachesTheLibrary)
{
    CSoundSystemEmitter source;
    // The source gets a sample before the system is taken away, so the calls below have something
    // they could have acted on.
    ASSERT_EQ(source.Play("click_equip", 1), 1);
    SetSoundSystem(nullptr);
    m_Library.ClearCalls();
    EXPECT_EQ(source.Play("ThemeA", 1), 0);
    EXPECT_EQ(source.PlayUnpositioned("ThemeA", 1), 0);
    EXPECT_EQ(source.StopIfPlaying(), 0);
    // Returns 0 even though a sample was started: without a system the source cannot release it.
    EXPECT_EQ(source.Stop(), 0);
    source.SetPosition(1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(m_Library.GetCalls().empty());
    // Put back before the source goes out of scope, so the system is there again when its
    // destructor runs.
    SetSoundSystem(m_System.get());
}

// A source destroyed on another thread hands its sound to the system, which
// releases it at the next tick.
TEST_F(SoundSystemEmitter, OrphanedSoundIsReleasedAtTheNextTick)
{
    // Allocated by hand because the source has to be destroyed in the middle of the test. The
    // hand-over is called directly here, on the test's own thread.
    auto* source = new CSoundSystemEmitter;
    ASSERT_EQ(source->Play("click_equip", 1), 1);
    m_System->AdoptOrphanedEmitterSound(*source);
    EXPECT_EQ(source->GetSample(), nullptr);
    delete source;
    // The sample outlives its source: deleting the source released nothing, as the system already
    // owned the sound.
    EXPECT_EQ(m_Library.GetLiveSampleCount(), 1u);
    m_System->Update();
    EXPECT_EQ(m_Library.GetLiveSampleCount(), 0u);
    EXPECT_EQ(m_Library.GetLiveImageCount(), 0u);
}
} // namespace
