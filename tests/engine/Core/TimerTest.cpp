/*
 * Tests the timing helpers mostly with supplied values, so results do not depend on machine speed:
 * seconds go straight to the report formatter, and laps use computed counter readings. The
 * profiler test switches global counters on, feeds them, takes a snapshot and switches them off,
 * then reads the report file left in a temporary folder.
 */
#include "engine/Core/BasicProfiler.h"
#include "engine/Core/LapTimer.h"
#include "engine/Core/TimeBlock.h"

#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

TEST(TimeBlock, FormatsTheValueInTheFittingUnit)
{
    struct SCase { double seconds; const char* text; };
    // The unit is the largest that keeps the value at 1 or more in these rows: 0.0005 s is 0.5 ms,
    // so it prints as 500.00us.
    const SCase cases[] = {
        {0.0000005, "Load:  500.00ns\n"},
        {0.0005, "Load:  500.00us\n"},
        {0.25, "Load:  250.00ms\n"},
        {2.0, "Load:  2.00s\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        CTimeBlock block("Load: ", 0);
        EXPECT_EQ(block.FormatReport(c.seconds), 1);
        EXPECT_EQ(block.GetReportText(), c.text);
    }
}

TEST(TimeBlock, ReportOfZeroMeasuresTheElapsedTime)
{
    CTimeBlock block("Pass: ", 0);
    block.Report(3.0);
    EXPECT_EQ(block.GetReportText(), "Pass:  3.00s\n");
    // Zero asks for the measured time, which varies from run to run, so only the label can be
    // compared exactly.
    block.Report(0.0);
    EXPECT_NE(block.GetReportText(), "Pass:  3.00s\n");
    EXPECT_EQ(block.GetReportText().rfind("Pass:  ", 0), 0u);
    EXPECT_GE(block.GetElapsedSeconds(), 0.0);
}

TEST(LapTimer, EachLapMeasuresFromThePreviousReading)
{
    CLapTimer timer;
    const int64_t frequency = platform::GetPerformanceFrequency();
    const int64_t start = platform::GetPerformanceCounter();
    // The first reading only sets the starting point; its own lap is meaningless here and is
    // ignored.
    timer.LapAt(start);
    EXPECT_DOUBLE_EQ(timer.LapAt(start + frequency / 4), 0.25);
    EXPECT_EQ(timer.GetLapMilliseconds(), 250u);
    // Truncated toward zero.
    timer.LapAt(start + frequency / 4 + frequency * 19999 / 10000000);
    // The lap was 1.9999 ms, 19,999 units at a frequency of 10,000,000, so rounding would have
    // given 2.
    EXPECT_EQ(timer.GetLapMilliseconds(), 1u);
}

TEST(BasicProfiler, CountsOnlyWhileOnAndWritesItsReport)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sundermoor_profiler_test";
    // Leftovers from an aborted run would upset the count of exactly one report.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    RecordFormattedLength(99);
    CountInternalNameHash();
    EXPECT_EQ(GetBasicProfilerCounts().formatCalls, 0u);

    SetBasicProfilerEnabled(true, folder.c_str());
    EXPECT_TRUE(AreStringStatsEnabled());
    RecordFormattedLength(12);
    // The largest length comes in the middle, so keeping just the first or last one would fail.
    RecordFormattedLength(40);
    RecordFormattedLength(7);
    CountInternalNameHash();
    CountNameHashLookup();
    CountNameHashLookup();
    StartNameHashTimer();
    StopNameHashTimer();
    // The snapshot has to be taken while profiling is on, because the counts read zero once it is
    // off.
    const SBasicProfilerCounts counts = GetBasicProfilerCounts();
    EXPECT_EQ(counts.largestFormattedLength, 40u);
    EXPECT_EQ(counts.formatCalls, 3u);
    EXPECT_EQ(counts.internalNameHashes, 1u);
    EXPECT_EQ(counts.nameHashLookups, 2u);
    EXPECT_GE(counts.nameHashSeconds, 0.0);
    SetBasicProfilerEnabled(false);
    EXPECT_FALSE(AreStringStatsEnabled());
    EXPECT_EQ(GetBasicProfilerCounts().formatCalls, 0u);

    int reports = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++reports;
        EXPECT_EQ(entry.path().filename().string().rfind("BasicProfiler_", 0), 0u);
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().rfind("SimTime,RenderTime,", 0), 0u);
        EXPECT_NE(text.str().find("\n\nLargest FormatSTLString buffer: 40\n"), std::string::npos);
    }
    EXPECT_EQ(reports, 1);
    // Each input stream has closed at the end of its loop pass, which matters on Windows, where an
    // open file can block removal.
    std::filesystem::remove_all(folder);
}
