/*
 * Runs one tilecheck command: main reads the leading options, looks the command up in a table,
 * settles the install folder and log file, and loads the definitions only for commands that need
 * them. The chosen install folder is kept in a file-wide string that commands read back through a
 * getter, so it has to be final before a command runs. The error and number helpers here are
 * shared with the commands.
 */
#include "TileCheck.h"

#include "engine/Core/DebugLog.h"
#include "game/Shell/HeadlessGame.h"
#include "platform/os/KnownFolders.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
struct STileCheckEntry
{
    const char* name;
    TileCheckCommand run;
    const char* usage;   // the arguments after the name
    // When true, main loads the definitions before the run and unloads them after it; when false
    // the command starts without them.
    bool readsDefinitions;
};

// One line per command.
const STileCheckEntry TILECHECK_COMMANDS[] = {
    {"terrain", &RunTileCheckTerrain, "[NAME] [--seed N] [--draws K] [--battle-size S]", true},
    {"mesh", &RunTileCheckMesh, "[--material ID] FILE", false},
    {"design", &RunTileCheckDesign,
     "[--user DIR] NAME [--png FILE [--paths] [--pedestrians] [--spin-seconds S] [--instances N]]", true},
};

void PrintTileCheckUsage()
{
    std::fprintf(stderr, "usage: tilecheck [--install <folder>] [--log <file>] <command> <arguments>...\n"
                         "commands:\n");
    for (const STileCheckEntry& entry : TILECHECK_COMMANDS) {
        std::fprintf(stderr, "  %s %s\n", entry.name, entry.usage);
    }
}

const STileCheckEntry* FindTileCheckCommand(const char* name)
{
    for (const STileCheckEntry& entry : TILECHECK_COMMANDS) {
        if (std::strcmp(entry.name, name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

std::string InstallFolder;
} // namespace

const std::string& GetTileCheckInstallFolder()
{
    return InstallFolder;
}

int ReportTileCheckError(const std::string& message)
{
    std::fprintf(stderr, "ERROR: tilecheck: %s\n", message.c_str());
    EchoDebugMessage("ERROR: tilecheck: %s", message.c_str());
    return 1;
}

// On failure value keeps what it held, because the number is first parsed into a local. With
// limits 1 and 6, "4" passes, while "7", "4x", " 4" and "+4" are refused; a number too large for
// long long fails through result.ec.
bool ParseTileCheckNumber(const std::string& text, long long low, long long high, long long& value)
{
    long long parsed = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

int main(int argc, char** argv)
{
    std::string& installFolder = InstallFolder;
    std::string logFile;
    int at = 1;
    // Options are taken in pairs until the first other word, which is the command. For "tilecheck
    // --log out.txt mesh a.x" at goes from 1 to 3 and stops at "mesh". A lone "--install" has no
    // value, so it is looked up as a command and ends with exit code 2.
    for (; at + 1 < argc; at += 2) {
        if (std::strcmp(argv[at], "--install") == 0) {
            installFolder = argv[at + 1];
        } else if (std::strcmp(argv[at], "--log") == 0) {
            logFile = argv[at + 1];
        } else {
            break;
        }
    }
    if (at >= argc) {
        PrintTileCheckUsage();
        return 2;
    }
    const STileCheckEntry* command = FindTileCheckCommand(argv[at]);
    if (command == nullptr) {
        std::fprintf(stderr, "ERROR: tilecheck: unknown command '%s'\n", argv[at]);
        PrintTileCheckUsage();
        return 2;
    }
    std::error_code error;
    if (installFolder.empty()) {
        installFolder = std::filesystem::is_directory("Data", error) ? "." : platform::GetBuiltInInstallFolder();
    }
    if (logFile.empty()) {
        logFile = (std::filesystem::temp_directory_path(error) / "tilecheck.log").string();
    }
    SetDebugLogFile(logFile.c_str());

    int result = 1;
    // Either way the command gets just the words after its name, possibly none.
    if (!command->readsDefinitions) {
        result = command->run(std::vector<std::string>(argv + at + 1, argv + argc));
    } else if (LoadHeadlessDefinitions(installFolder) != 0) {
        result = command->run(std::vector<std::string>(argv + at + 1, argv + argc));
        UnloadHeadlessDefinitions();
    } else {
        ReportTileCheckError("the definitions of '" + installFolder + "' could not be read (see " + logFile + ")");
    }
    SetDebugLogFile(nullptr);
    return result;
}
