// The crash upload across two runs, each its own process as in the game:
//   crashupload_check crash REPORTS LOG          dies of SIGSEGV at address 0
//   crashupload_check start REPORTS LOG PREFS    the next start: the reporter
//       archives the dump, the multiplayer client (with the service of PREFS)
//       sets the report hook and uploads the archive.
// crashupload_test.sh runs them against tools/onlineservice on 127.0.0.1.

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Services/CrashReporter.h"
#include "game/multiplayer/MultiplayerClient.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr const char PRODUCT[] = "Sundermoor";
constexpr const char VERSION[] = "1.00";

// The crashing run: a log with secrets in it, then a call to address 0, so
// the faulting instruction lies in no module.
int Crash(const std::string& reports, const std::string& logPath)
{
    std::FILE* log = std::fopen(logPath.c_str(), "w");
    if (log == nullptr) {
        std::fprintf(stderr, "ERROR: crashupload_check: cannot write %s\n", logPath.c_str());
        return 2;
    }
    std::fputs("Command Line: -USERNAME ann -PASSWORD hunter2 -W\nEntering WinMain\n", log);
    std::fclose(log);
    CCrashReporter reporter(PRODUCT, VERSION, logPath, reports, "");
    void (*volatile nowhere)() = nullptr;
    nowhere();
    return 1;
}

int Start(const std::string& reports, const std::string& logPath, const std::string& prefsPath)
{
    // As the shell starts: the log is new, then the reporter archives what
    // the last run left, then the client comes up.
    SetDebugLogFile(logPath.c_str());
    CCrashReporter reporter(PRODUCT, VERSION, logPath, reports, "");
    SetPrefs(std::make_unique<CPrefs>(prefsPath, 0));
    {
        CMultiplayerClient client;
        client.SetDataFolder(reports + "/no-data/");
        client.SetCrashReporter(&reporter);
        client.Initialize();
        client.Shutdown();
    }
    SetPrefs(nullptr);
    std::printf("started; archive %s\n", reporter.GetArchivePath().empty() ? "(none)" : reporter.GetArchivePath().c_str());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "crash") == 0) {
        return Crash(argv[2], argv[3]);
    }
    if (argc == 5 && std::strcmp(argv[1], "start") == 0) {
        return Start(argv[2], argv[3], argv[4]);
    }
    std::fprintf(stderr, "usage: crashupload_check crash REPORTS LOG | start REPORTS LOG PREFS\n");
    return 2;
}
