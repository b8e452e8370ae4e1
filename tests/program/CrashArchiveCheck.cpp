// A run that dies of SIGSEGV, then the next start: each is its own process,
// as in the game, so what the first leaves on disk is all the second sees.

#include "engine/Core/ZipReader.h"
#include "engine/Services/CrashReporter.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <regex>

namespace
{
constexpr const char PRODUCT[] = "Game";
constexpr const char VERSION[] = "1.00";

// Runs body in a child process and answers its wait status.
int RunChild(const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        std::_Exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child process";
        return -1;
    }
    return status;
}

bool DiedOfSegv(int status)
{
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV;
}

// The crashing run: its log, its reporter, a write through a null pointer.
void CrashWithLog(const std::string& logPath, const std::string& folder, const std::string& logText)
{
    if (!logPath.empty()) {
        std::FILE* log = std::fopen(logPath.c_str(), "w");
        std::fputs(logText.c_str(), log);
        std::fclose(log);
    }
    CCrashReporter reporter(PRODUCT, VERSION, logPath, folder, "");
    int* volatile target = nullptr;
    *target = 1;
}

// What the next start's hook was given, one per line, written to a file the
// test reads back: the hook runs in the child.
std::string g_HookFile;

void WriteHookTexts(const SCrashRecord& exception, const char* archivePath, const char* timeText)
{
    std::FILE* out = std::fopen(g_HookFile.c_str(), "a");
    std::fprintf(out, "%d\n%s\n%s\n%s\n", exception.signalNumber, exception.exceptionName.c_str(), archivePath,
                 timeText);
    std::fclose(out);
}

// The next start, in the shell's order: the old log is emptied first, then
// the reporter is made; the hook is set after it, as a client sets it.
void StartAgain(const std::string& logPath, const std::string& folder, const std::string& hookFile)
{
    if (!logPath.empty()) {
        std::FILE* log = std::fopen(logPath.c_str(), "w");
        std::fputs("the new run's log\n", log);
        std::fclose(log);
    }
    g_HookFile = hookFile;
    CCrashReporter reporter(PRODUCT, VERSION, logPath, folder, "");
    reporter.SetReportHook(WriteHookTexts);
}

std::vector<std::string> ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::vector<std::string> ListEntries(CZipReader& archive)
{
    std::vector<std::string> names;
    for (HRESULT hr = archive.FirstEntry(); SUCCEEDED(hr); hr = archive.NextEntry()) {
        names.push_back(archive.GetCurrentEntryName());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadEntry(CZipReader& archive, const std::string& name)
{
    if (FAILED(archive.LocateEntry(name.c_str()))) {
        return std::string();
    }
    const uint8_t* bytes = archive.ReadCurrentEntry();
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), archive.GetCurrentEntrySize()) : std::string();
}
} // namespace

TEST(CrashArchive, NextStartZipsTheDumpAndTheMaskedLogAndCallsTheHook)
{
    CScratchFolder user;
    CScratchFolder reports;
    const std::string logPath = user.File("debug.err");
    const std::string oldLog = "Command Line: -USERNAME bob -PASSWORD \"hunter 2\" -W\n"
                               "Entering WinMain\n"
                               "login /username=bob\r\n"
                               "-password";
    ASSERT_TRUE(DiedOfSegv(RunChild([&] { CrashWithLog(logPath, reports.Path(), oldLog); })));

    // The crash left the dump and the log's copy, nothing more.
    std::vector<std::string> left = ListFolder(reports.Path());
    ASSERT_EQ(left.size(), 2u);
    const std::string stem = left[0].substr(0, left[0].size() - 4);
    EXPECT_EQ(left[0], stem + ".dmp");
    EXPECT_EQ(left[1], stem + ".err");

    const std::string hookFile = user.File("hook.txt");
    ASSERT_EQ(RunChild([&] { StartAgain(logPath, reports.Path(), hookFile); }), 0);

    // The loose files gave way to the archive.
    left = ListFolder(reports.Path());
    ASSERT_EQ(left, std::vector<std::string>{stem + ".zip"});
    CZipReader archive(reports.File(stem + ".zip").c_str());
    ASSERT_TRUE(archive.IsOpen());
    EXPECT_EQ(ListEntries(archive), (std::vector<std::string>{stem + ".dmp", "debug.err"}));

    const std::string dump = ReadEntry(archive, stem + ".dmp");
    EXPECT_NE(dump.find("Signal: 11 (SIGSEGV)\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Address: 0x0000000000000000\n"), std::string::npos);
    EXPECT_NE(dump.find("Exception: EXCEPTION_ACCESS_VIOLATION\n"), std::string::npos);
    EXPECT_NE(dump.find("\nrip 0x"), std::string::npos);

    // The crashed run's log, not the new one, with its secrets hidden.
    EXPECT_EQ(ReadEntry(archive, "debug.err"), "Command Line: -USERNAME ******** -PASSWORD \"********\" -W\n"
                                                "Entering WinMain\n"
                                                "login /username********\r\n"
                                                "-password");

    const std::vector<std::string> hook = SplitLines(user.Read("hook.txt"));
    ASSERT_EQ(hook.size(), 4u) << "the hook is called once";
    EXPECT_EQ(hook[0], "11");
    EXPECT_EQ(hook[1], "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_EQ(hook[2], reports.File(stem + ".zip"));
    // Colons and a full stop in the hook's time, hyphens and "_" in the name.
    const std::string& time = hook[3];
    ASSERT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{2,3})"))) << time;
    std::string fileTime = time;
    std::replace(fileTime.begin(), fileTime.end(), ':', '-');
    std::replace(fileTime.begin(), fileTime.end(), '.', '_');
    EXPECT_EQ(stem, std::string("Game1_00-") + fileTime);
}

TEST(CrashArchive, EmptyLogPathArchivesTheDumpAlone)
{
    CScratchFolder user;
    CScratchFolder reports;
    ASSERT_TRUE(DiedOfSegv(RunChild([&] { CrashWithLog("", reports.Path(), ""); })));
    ASSERT_EQ(ListFolder(reports.Path()).size(), 1u);
    ASSERT_EQ(RunChild([&] { StartAgain("", reports.Path(), user.File("hook.txt")); }), 0);

    const std::vector<std::string> left = ListFolder(reports.Path());
    ASSERT_EQ(left.size(), 1u);
    CZipReader archive(reports.File(left[0]).c_str());
    ASSERT_TRUE(archive.IsOpen()) << left[0];
    const std::vector<std::string> entries = ListEntries(archive);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].substr(entries[0].size() - 4), ".dmp");
    EXPECT_EQ(SplitLines(user.Read("hook.txt")).size(), 4u);
}

TEST(CrashArchive, MissingReportFolderWritesNothing)
{
    CScratchFolder user;
    const std::string missing = user.File("no-such-folder");
    const std::string logPath = user.File("debug.err");
    ASSERT_TRUE(DiedOfSegv(RunChild([&] { CrashWithLog(logPath, missing, "a line\n"); })));
    ASSERT_EQ(RunChild([&] { StartAgain(logPath, missing, user.File("hook.txt")); }), 0);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(user.File("hook.txt")));
}

TEST(CrashArchive, LeavesOtherProgramsDumpsAlone)
{
    CScratchFolder user;
    CScratchFolder reports;
    reports.Write("Other-2012-10-21T18-05-10_34.dmp", "MDMP and some bytes");
    ASSERT_EQ(RunChild([&] { StartAgain("", reports.Path(), user.File("hook.txt")); }), 0);
    EXPECT_EQ(ListFolder(reports.Path()), std::vector<std::string>{"Other-2012-10-21T18-05-10_34.dmp"});
    EXPECT_FALSE(std::filesystem::exists(user.File("hook.txt")));
}
