#include "engine/Services/CrashReporter.h"

#include "engine/Core/TimeStamp.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{
std::vector<std::string> ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

int g_HookSignal = 0;
std::string g_HookPath;

void RecordHook(int signalNumber, const char* reportPath, const char*)
{
    g_HookSignal = signalNumber;
    g_HookPath = reportPath;
}
} // namespace

TEST(CrashReporter, NamesReportsAfterProductVersionAndTime)
{
    CScratchFolder folder;
    CCrashReporter reporter("Game", "1.00", "", folder.Path(), "");
    SDateTime time;
    time.year = 2012;
    time.month = 10;
    time.day = 21;
    time.hour = 18;
    time.minute = 5;
    time.second = 10;
    time.milliseconds = 34;
    EXPECT_EQ(reporter.BuildReportFileName(time), "Game1_00-2012-10-21T18-05-10_34.txt");
    time.milliseconds = 345;
    EXPECT_EQ(reporter.BuildReportFileName(time), "Game1_00-2012-10-21T18-05-10_345.txt");

    CCrashReporter odd("Orvane: Sundermoor", "1.0/beta", "", folder.Path(), "");
    time.milliseconds = 5;
    EXPECT_EQ(odd.BuildReportFileName(time), "Orvane -Sundermoor1_0_beta-2012-10-21T18-05-10_05.txt");
}

TEST(CrashReporter, WritesAReportWithVersionAndSignal)
{
    CScratchFolder folder;
    CCrashReporter reporter("Sundermoor", "1.00", "/home/player/debug.err", folder.Path(), "Mods: none");
    reporter.SetReportHook(RecordHook);
    ASSERT_TRUE(reporter.WriteReport(SIGSEGV));

    const std::vector<std::string> names = ListFolder(folder.Path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("Sundermoor1_00-", 0), 0u) << names[0];
    EXPECT_EQ(names[0].substr(names[0].size() - 4), ".txt");
    EXPECT_EQ(std::string(reporter.GetLastReportPath()), folder.File(names[0]));
    EXPECT_EQ(g_HookSignal, SIGSEGV);
    EXPECT_EQ(g_HookPath, folder.File(names[0]));

    const std::string report = folder.Read(names[0]);
    for (const char* line : {"Product: Sundermoor\n", "Version: 1.00\n", "Log file: /home/player/debug.err\n",
                             "Mods: none\n", "Signal: 11 (SIGSEGV)\n", "Time: ", "Backtrace:\n"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line << " missing in:\n" << report;
    }
}

TEST(CrashReporter, MissingFolderWritesNothing)
{
    CScratchFolder folder;
    CCrashReporter reporter("Game", "1.00", "", folder.File("not-there"), "");
    EXPECT_FALSE(reporter.WriteReport(SIGABRT));
    EXPECT_FALSE(std::filesystem::exists(folder.File("not-there")));
    EXPECT_STREQ(reporter.GetLastReportPath(), "");
}

TEST(CrashReporter, RemovesItsHandlersWhenDestroyed)
{
    struct sigaction before = {};
    ASSERT_EQ(::sigaction(SIGSEGV, nullptr, &before), 0);
    CScratchFolder folder;
    {
        CCrashReporter reporter("Game", "1.00", "", folder.Path(), "");
        struct sigaction during = {};
        ASSERT_EQ(::sigaction(SIGSEGV, nullptr, &during), 0);
        EXPECT_NE(during.sa_flags & SA_SIGINFO, 0);
        EXPECT_NE(reinterpret_cast<void*>(during.sa_sigaction), reinterpret_cast<void*>(before.sa_sigaction));
    }
    struct sigaction after = {};
    ASSERT_EQ(::sigaction(SIGSEGV, nullptr, &after), 0);
    EXPECT_EQ(reinterpret_cast<void*>(after.sa_sigaction), reinterpret_cast<void*>(before.sa_sigaction));
    EXPECT_EQ(after.sa_flags & SA_SIGINFO, before.sa_flags & SA_SIGINFO);
}

TEST(CrashReporterDeathTest, FatalSignalLeavesAReportAndStillKills)
{
    // The child is a fork of this process, so it writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    CScratchFolder folder;
    for (int signalNumber : {SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(signalNumber);
        EXPECT_EXIT(
            {
                CCrashReporter reporter("Game", "2.5", "", folder.Path(), "");
                ::raise(signalNumber);
                std::_Exit(0);   // only reached when the signal did not end the process
            },
            testing::KilledBySignal(signalNumber), "");
    }
    const std::vector<std::string> names = ListFolder(folder.Path());
    ASSERT_FALSE(names.empty());
    bool sawSegv = false;
    bool sawAbort = false;
    for (const std::string& name : names) {
        const std::string report = folder.Read(name);
        EXPECT_NE(report.find("Version: 2.5\n"), std::string::npos) << report;
        sawSegv = sawSegv || report.find("Signal: 11 (SIGSEGV)") != std::string::npos;
        sawAbort = sawAbort || report.find("(SIGABRT)") != std::string::npos;
    }
    EXPECT_TRUE(sawSegv);
    EXPECT_TRUE(sawAbort);
}
