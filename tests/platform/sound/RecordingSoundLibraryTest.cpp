#include "platform/sound/RecordingSoundLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::CRecordingSoundLibrary;
using platform::HSoundDriver;
using platform::HSoundSample;
using platform::HSoundStream;

TEST(RecordingSoundLibrary, RecordsCallsAsLinesAndQueriesNot)
{
    CRecordingSoundLibrary library;
    library.Startup();
    HSoundDriver driver = library.OpenDigitalDriver(44100, 16, 2, 0);
    HSoundSample sample = library.AllocateSampleHandle(driver);
    void* image = library.FileRead("Sfx/click.wav");
    library.SetSampleFile(sample, image, 0);
    library.SetSampleLoopCount(sample, 1);
    library.StartSample(sample);
    library.SetSampleVolumePan(sample, 0.25f, 0.5f);
    library.SampleStatus(sample);
    library.LastError();
    HSoundStream stream = library.OpenStream(driver, "Music/ThemeA.mp3", 0);
    library.StreamSampleHandle(stream);
    library.SetSample3DPosition(library.StreamSampleHandle(stream), 1.5f, 0.0f, -2.0f);
    const std::vector<std::string> expected = {
        "Startup",
        "OpenDigitalDriver 44100 16 2 0 -> driver#1",
        "AllocateSampleHandle driver#1 -> sample#1",
        "FileRead Sfx/click.wav -> image#1",
        "SetSampleFile sample#1 image#1 0",
        "SetSampleLoopCount sample#1 1",
        "StartSample sample#1",
        "SetSampleVolumePan sample#1 0.25 0.5",
        "OpenStream driver#1 Music/ThemeA.mp3 0 -> stream#1",
        "SetSample3DPosition sample#2 1.5 0 -2",
    };
    EXPECT_EQ(library.GetCalls(), expected);
    EXPECT_EQ(library.CountCalls("SetSample"), 4u);
    EXPECT_EQ(library.FindSample(sample)->file, "Sfx/click.wav");
    EXPECT_FLOAT_EQ(library.FindSample(sample)->volume, 0.25f);
    EXPECT_TRUE(library.FindStream(stream)->positioned);
}

TEST(RecordingSoundLibrary, StatusesFollowTheLibraryRules)
{
    using namespace platform;
    struct SCase { const char* name; int32_t before; void (CRecordingSoundLibrary::*call)(HSoundSample); int32_t after; };
    const SCase cases[] = {
        {"start plays",             SOUND_STATUS_FINISHED, &CRecordingSoundLibrary::StartSample,  SOUND_STATUS_PLAYING},
        {"stop pauses",             SOUND_STATUS_PLAYING,  &CRecordingSoundLibrary::StopSample,   SOUND_STATUS_STOPPED},
        {"stop leaves finished",    SOUND_STATUS_FINISHED, &CRecordingSoundLibrary::StopSample,   SOUND_STATUS_FINISHED},
        {"resume goes on",          SOUND_STATUS_STOPPED,  &CRecordingSoundLibrary::ResumeSample, SOUND_STATUS_PLAYING},
        {"resume leaves finished",  SOUND_STATUS_FINISHED, &CRecordingSoundLibrary::ResumeSample, SOUND_STATUS_FINISHED},
        {"end finishes",            SOUND_STATUS_STOPPED,  &CRecordingSoundLibrary::EndSample,    SOUND_STATUS_FINISHED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingSoundLibrary library;
        HSoundSample sample = library.AllocateSampleHandle(library.OpenDigitalDriver(44100, 16, 2, 0));
        EXPECT_EQ(library.SampleStatus(sample), SOUND_STATUS_FINISHED);
        library.SetSampleStatus(sample, c.before);
        (library.*c.call)(sample);
        EXPECT_EQ(library.SampleStatus(sample), c.after);
    }

    // A stream and its sample share one status, which the test may set.
    CRecordingSoundLibrary library;
    HSoundStream stream = library.OpenStream(library.OpenDigitalDriver(44100, 16, 2, 0), "a.mp3", 0);
    EXPECT_EQ(library.StreamStatus(stream), SOUND_STATUS_FINISHED);
    library.StartStream(stream);
    library.StopSample(library.StreamSampleHandle(stream));
    EXPECT_EQ(library.StreamStatus(stream), SOUND_STATUS_STOPPED);
    library.SetStreamStatus(stream, SOUND_STATUS_FINISHED);
    EXPECT_EQ(library.SampleStatus(library.StreamSampleHandle(stream)), SOUND_STATUS_FINISHED);
}

TEST(RecordingSoundLibrary, FailsTheCallsAskedForWithTheirText)
{
    CRecordingSoundLibrary library;
    library.FailCall("OpenDigitalDriver", "no device");
    EXPECT_EQ(library.OpenDigitalDriver(44100, 16, 2, 0), nullptr);
    EXPECT_STREQ(library.LastError(), "no device");
    EXPECT_EQ(library.GetCalls().back(), "OpenDigitalDriver 44100 16 2 0 -> null");
    library.ClearFailures();
    HSoundDriver driver = library.OpenDigitalDriver(44100, 16, 2, 0);
    ASSERT_NE(driver, nullptr);

    library.FailCall("FileRead", "cannot read", "Sfx/gone.wav");
    library.FailCall("SetNamedSampleFile", "does not decode", "Music/broken.mp3");
    library.FailCall("OpenStream", "no such file", "Music/gone.mp3");
    EXPECT_EQ(library.FileRead("Sfx/gone.wav"), nullptr);
    EXPECT_STREQ(library.LastError(), "cannot read");
    EXPECT_NE(library.FileRead("Sfx/here.wav"), nullptr);
    HSoundSample sample = library.AllocateSampleHandle(driver);
    EXPECT_EQ(library.SetNamedSampleFile(sample, ".mp3", library.FileRead("Music/broken.mp3"), 0, 0), 0);
    EXPECT_STREQ(library.LastError(), "does not decode");
    EXPECT_EQ(library.SetNamedSampleFile(sample, ".mp3", library.FileRead("Music/fine.mp3"), 0, 0), 1);
    EXPECT_EQ(library.OpenStream(driver, "Music/gone.mp3", 0), nullptr);
    EXPECT_NE(library.OpenStream(driver, "Music/fine.mp3", 0), nullptr);
}

TEST(RecordingSoundLibrary, CountsWhatIsStillHeld)
{
    CRecordingSoundLibrary library;
    HSoundDriver driver = library.OpenDigitalDriver(44100, 16, 2, 0);
    HSoundSample sample = library.AllocateSampleHandle(driver);
    void* image = library.FileRead("Sfx/click.wav");
    HSoundStream stream = library.OpenStream(driver, "Music/ThemeA.mp3", 0);
    EXPECT_EQ(library.GetLiveSampleCount(), 1u) << "a stream's own sample is not counted";
    EXPECT_EQ(library.GetLiveStreamCount(), 1u);
    EXPECT_EQ(library.GetLiveImageCount(), 1u);

    // A stream's sample goes with its stream only.
    library.ReleaseSampleHandle(library.StreamSampleHandle(stream));
    EXPECT_NE(library.FindStream(stream), nullptr);
    library.ReleaseSampleHandle(sample);
    library.MemFreeLock(image);
    library.CloseStream(stream);
    EXPECT_EQ(library.GetLiveSampleCount(), 0u);
    EXPECT_EQ(library.GetLiveStreamCount(), 0u);
    EXPECT_EQ(library.GetLiveImageCount(), 0u);
    // Gone handles are refused, still by name in the lines.
    EXPECT_EQ(library.FindSample(sample), nullptr);
    EXPECT_EQ(library.SampleStatus(sample), 0);
    library.StartSample(sample);
    EXPECT_EQ(library.GetCalls().back(), "StartSample sample#1");
}
