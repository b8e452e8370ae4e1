/*
 * Brackets the run of a frame-drawing tool around one SToolOutput that the caller keeps.
 * PrepareToolOutput rewrites its paths in place and has to succeed before GetToolFramePath names
 * pictures from them and FinishToolOutput reads the log back.
 */
#include "tools/common/ToolOutput.h"

#include "engine/Core/DebugLog.h"
#include "platform/os/KnownFolders.h"
#include "tools/common/ToolGraphics.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

bool PrepareToolOutput(const char* tool, const std::vector<uint32_t>& frames, SToolOutput& output)
{
    if (output.installFolder.empty()) {
        output.installFolder = platform::GetBuiltInInstallFolder();
    }
    std::error_code error;
    if (!std::filesystem::is_directory(output.installFolder, error)) {
        std::fprintf(stderr, "ERROR: %s: the install folder '%s' does not exist\n", tool,
                     output.installFolder.c_str());
        return false;
    }
    // This folder and the prefix below are made absolute before the current folder changes;
    // afterwards a relative prefix such as "out/a" would land inside the install folder.
    output.installFolder = std::filesystem::absolute(output.installFolder, error).string();
    output.logFile = (std::filesystem::temp_directory_path(error) / (std::string(tool) + ".log")).string();
    if (!output.pngPrefix.empty()) {
        output.pngPrefix = std::filesystem::absolute(output.pngPrefix, error).string();
        const std::filesystem::path folder = std::filesystem::path(output.pngPrefix).parent_path();
        std::filesystem::create_directories(folder, error);
        // create_directories also returns false for a folder that already exists, so the check
        // asks whether the folder is there now.
        if (!std::filesystem::is_directory(folder, error)) {
            std::fprintf(stderr, "ERROR: %s: the folder '%s' cannot be made\n", tool, folder.string().c_str());
            return false;
        }
        // No picture of an earlier run: what is there afterwards is this run's.
        for (uint32_t frame : frames) {
            std::filesystem::remove(GetToolFramePath(output, frame), error);
        }
        output.logFile = output.pngPrefix + ".log";
    }
    std::filesystem::current_path(output.installFolder, error);
    std::filesystem::remove(output.logFile, error);
    SetDebugLogFile(output.logFile.c_str());
    return true;
}

std::string GetToolFramePath(const SToolOutput& output, uint32_t frame)
{
    return output.pngPrefix + "_" + std::to_string(frame) + ".png";
}

void FinishToolOutput(const SToolOutput& output)
{
    // The log is detached before PrintToolLog reads it, so nothing more is added meanwhile.
    SetDebugLogFile(nullptr);
    std::fflush(stdout);
    PrintToolLog(output.logFile);
}
