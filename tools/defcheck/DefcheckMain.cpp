/*
 * Runs one named command on the loaded game definitions and returns its result as the exit code.
 * main reads the leading folder and log options, looks the command up in DEFCHECK_COMMANDS, opens
 * the log and loads the definitions before it calls the command with the remaining words.
 * Unloading and closing the log follow even when loading failed. The error and number helpers here
 * are shared with the commands.
 */
#include "Defcheck.h"

#include "engine/Core/DebugLog.h"
#include "platform/os/KnownFolders.h"
#include "tools/common/ToolDefinitions.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
struct SDefcheckEntry
{
    const char* name;
    DefcheckCommand run;
    // The command's "--user DIR" folder has its races and factions read with
    // the install data, as the game reads them.
    bool readsUserDefinitions = false;
};

// An entry that leaves out the last field gets false. "design" takes "--user" too, but is loaded
// with an empty user folder and sees the word just as an argument.
const SDefcheckEntry DEFCHECK_COMMANDS[] = {
    {"tech", &RunDefcheckTech},
    {"hut", &RunDefcheckHut},
    {"names", &RunDefcheckNames},
    {"improvement", &RunDefcheckImprovement},
    {"random", &RunDefcheckRandom},
    {"design", &RunDefcheckDesign},
    {"unit", &RunDefcheckUnit},
    {"faction", &RunDefcheckFaction, true},
    {"race", &RunDefcheckRace, true},
};

void PrintDefcheckUsage()
{
    std::fprintf(stderr, "usage: defcheck [--install <folder>] [--log <file>] <command> <arguments>...\n"
                         "commands:\n"
                         "  tech [TREE] [--pacing 0|1|2] [--researched N] [--campaign PCT]\n"
                         "  hut TERRAIN --rating R --seed N\n"
                         "  names RULESET [--seed N] [--count K]\n"
                         "  improvement NAME --production P [--demolish PCT]\n"
                         "  random N --seed S [--faction NAME]\n"
                         "  design NAME --user DIR\n"
                         "  unit NAME [--level N] [--knows TECH,...]\n"
                         "  faction NAME --user DIR\n"
                         "  race NAME --user DIR\n");
}

// The value of the command's "--user" word; empty without one.
std::string FindUserFolderArgument(int argc, char** argv, int from)
{
    // Stops one word before the end, so a trailing "--user" without a folder counts as absent. The
    // first match wins.
    for (int i = from; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--user") == 0) {
            return argv[i + 1];
        }
    }
    return std::string();
}

} // namespace

// Returns 1 so that a command can report and fail in one return statement.
int ReportDefcheckError(const std::string& message)
{
    std::fprintf(stderr, "ERROR: defcheck: %s\n", message.c_str());
    EchoDebugMessage("ERROR: defcheck: %s", message.c_str());
    return 1;
}

bool ParseDefcheckNumber(const std::string& text, long long& value)
{
    // The whole text must be a number: "12x" stops at the x and is refused, as are a leading space
    // or plus sign and a value too large for long long. After "12x" value already holds 12, so
    // callers must not use it on false.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

int main(int argc, char** argv)
{
    std::string installFolder;
    std::string logFile;
    int at = 1;
    // For "--install D hut Forest", at goes from 1 to 3 and stops at "hut". A lone "--log" at the
    // end is left in place and then refused as an unknown command.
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
        PrintDefcheckUsage();
        return 2;
    }
    const SDefcheckEntry* command = nullptr;
    for (const SDefcheckEntry& entry : DEFCHECK_COMMANDS) {
        if (std::strcmp(entry.name, argv[at]) == 0) {
            command = &entry;
        }
    }
    if (command == nullptr) {
        std::fprintf(stderr, "ERROR: defcheck: unknown command '%s'\n", argv[at]);
        PrintDefcheckUsage();
        return 2;
    }
    // Passing an error code keeps the filesystem calls from throwing; a failed check for "Data"
    // counts as no such folder.
    std::error_code error;
    if (installFolder.empty()) {
        installFolder = std::filesystem::is_directory("Data", error) ? "." : platform::GetBuiltInInstallFolder();
    }
    if (logFile.empty()) {
        logFile = (std::filesystem::temp_directory_path(error) / "defcheck.log").string();
    }
    SetDebugLogFile(logFile.c_str());

    // Stays 1 when loading fails, since the command is then not run.
    int result = 1;
    const std::string userFolder = command->readsUserDefinitions ? FindUserFolderArgument(argc, argv, at + 1) : "";
    if (LoadToolDefinitions("defcheck", installFolder, userFolder)) {
        result = command->run(std::vector<std::string>(argv + at + 1, argv + argc));
    }
    UnloadToolDefinitions();
    SetDebugLogFile(nullptr);
    return result;
}
