/*
 * Checks the warnings given when a function meant for one thread runs on another. The first test
 * records its own thread for both roles, then calls the checks from a second one.
 */
#include "engine/Core/ThreadChecks.h"

#include "TestLog.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ThreadChecks, OnlyAnotherThreadThanTheRecordedOneIsWarned)
{
    // Without this a graphics thread warning would end the program; it lasts for the whole test.
    const CGraphicsThreadFaultsAllowed allowed;
    CTestLog log;
    RecordGameThread();
    RecordGraphicsThread();
    GAME_THREAD_ONLY();
    GFX_THREAD_ONLY();
    EXPECT_TRUE(IsGameThread());
    EXPECT_EQ(log.Read(), "");

    std::thread other([] {
        EXPECT_FALSE(IsGameThread());
        CheckGameThread("Map.cpp", 12);
        CheckGraphicsThread("Draw.cpp", 34);
    });
    other.join();
    const std::string text = log.Read();
    EXPECT_NE(text.find("WARNING: Function marked as game thread only is being used in a different thread.  "
                        "File: Map.cpp, Line: 12"),
              std::string::npos);
    EXPECT_NE(text.find("GFX-THREAD WARNING: Function marked as gfx thread only is being used in a different "
                        "thread in file: Draw.cpp  line: 34."),
              std::string::npos);
}

TEST(ThreadChecks, AGraphicsThreadFaultStopsATestProgram)
{
    // This style runs the test anew in a child process, which suits a body that starts threads.
    // What is recorded there does not reach this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_TRUE(AreGraphicsThreadFaultsFatal());
    EXPECT_DEATH(
        {
            RecordGraphicsThread();
            std::thread([] { CheckGraphicsThread("Draw.cpp", 34); }).join();
        },
        "");
    {
        const CGraphicsThreadFaultsAllowed allowed;
        EXPECT_FALSE(AreGraphicsThreadFaultsFatal());
    }
    EXPECT_TRUE(AreGraphicsThreadFaultsFatal());
}
