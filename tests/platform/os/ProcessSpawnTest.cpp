/*
 * Checks starting a child process, waiting for it, ending it and reading its exit code, with small
 * standard Unix programs as children.
 */
#include "platform/os/ProcessSpawn.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(ProcessSpawn, ReportsExitCodes)
{
    struct SCase { const char* program; std::vector<std::string> arguments; int32_t exitCode; };
    // The shell runs just the text after -c. The argument behind it becomes $0 and is not
    // executed, so the result is 7 and not 3.
    const SCase cases[] = {
        {"/bin/true", {}, 0},
        {"/bin/false", {}, 1},
        // Arguments reach the program unchanged: no shell reads the ';' or the quotes.
        {"/bin/sh", {"-c", "exit 7", "; exit 3 'quoted'"}, 7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.program);
        platform::CProcessSpawn process;
        ASSERT_TRUE(process.Start(c.program, c.arguments, true));
        EXPECT_EQ(process.Wait(platform::PROCESS_WAIT_INFINITE), platform::PROCESS_EXITED);
        EXPECT_EQ(process.GetExitCode(), c.exitCode);
        EXPECT_FALSE(process.IsRunning());
        // A second wait must repeat the answer, although the system hands out a child's exit
        // status only once.
        EXPECT_EQ(process.Wait(0), platform::PROCESS_EXITED);
    }
}

TEST(ProcessSpawn, TimesOutAndTerminates)
{
    platform::CProcessSpawn process;
    ASSERT_TRUE(process.Start("/bin/sleep", {"30"}));
    // The child sleeps for 30 seconds, so this wait ends first and must leave it running.
    EXPECT_EQ(process.Wait(20), platform::PROCESS_TIMED_OUT);
    EXPECT_TRUE(process.IsRunning());
    EXPECT_FALSE(process.Start("/bin/true", {}));   // one child at a time
    EXPECT_TRUE(process.Terminate());
    EXPECT_FALSE(process.IsRunning());
    // A child killed by a signal has no exit code of its own. It is reported as shells do, 128
    // plus the signal number: 128 + 9 = 137.
    EXPECT_EQ(process.GetExitCode(), 128 + SIGKILL);
}

TEST(ProcessSpawn, MissingProgramDoesNotStart)
{
    platform::CProcessSpawn process;
    // A program that cannot be run is reported by Start itself, not later through an exit code.
    EXPECT_FALSE(process.Start("/nonexistent/PWAtlasWin.exe", {"/w", "1024"}));
    EXPECT_FALSE(process.Start("", {}));
    EXPECT_EQ(process.Wait(0), platform::PROCESS_WAIT_FAILED);
    EXPECT_EQ(process.GetExitCode(), -1);
}
