// Draws frames through the draw manager as the game does and saves the last
// one. It starts the display, the resource folders and the draw manager the
// way the game's shell does (--gfxthread as the game's -GFXTHREAD), builds
// each frame a tree of pooled draw nodes from a scene-node tree, lets the
// draw tasks make every device object, and prints per frame the tasks
// queued, performed and left, the draw nodes built and culled and the draw
// calls. --lose-device-at N loses the device in frame N and restores it as
// the game's message loop does. Meant to be run under a virtual display:
//   xvfb-run -a drawcheck --install data --frames 40 --png-prefix /tmp/dc/draw
#include "engine/Core/DebugLog.h"
#include "platform/os/KnownFolders.h"
#include "tools/common/ToolGraphics.h"
#include "tools/drawcheck/DrawCheckRun.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: drawcheck [--install DIR] [--frames N] --png-prefix PREFIX [--gfxthread]\n"
                 "                 [--lose-device-at N]\n"
                 "  --install DIR        the install folder that holds Gfx/ (default: the built-in data folder)\n"
                 "  --frames N           frames to draw (default 40); the last is saved\n"
                 "  --png-prefix PREFIX  PREFIX_N.png is the last frame, PREFIX_N_checker.png the checker's\n"
                 "                       rectangle of it; PREFIX.log the draw manager's log\n"
                 "  --gfxthread          draw on the graphics thread, as the game's -GFXTHREAD\n"
                 "  --lose-device-at N   lose the display device in frame N and restore it\n");
}

bool ParseCount(const char* text, uint32_t& value)
{
    const char* end = text + std::strlen(text);
    const std::from_chars_result result = std::from_chars(text, end, value);
    return result.ec == std::errc() && result.ptr == end;
}
} // namespace

int main(int argc, char** argv)
{
    SDrawCheckOptions options;
    for (int at = 1; at < argc; ++at) {
        const char* argument = argv[at];
        const bool hasValue = at + 1 < argc;
        if (std::strcmp(argument, "--install") == 0 && hasValue) {
            options.installFolder = argv[++at];
        } else if (std::strcmp(argument, "--png-prefix") == 0 && hasValue) {
            options.pngPrefix = argv[++at];
        } else if (std::strcmp(argument, "--frames") == 0 && hasValue && ParseCount(argv[at + 1], options.frames) &&
                   options.frames > 0) {
            ++at;
        } else if (std::strcmp(argument, "--lose-device-at") == 0 && hasValue &&
                   ParseCount(argv[at + 1], options.loseDeviceAt) && options.loseDeviceAt > 0) {
            ++at;
        } else if (std::strcmp(argument, "--gfxthread") == 0) {
            options.graphicsThread = true;
        } else {
            if (std::strcmp(argument, "--help") != 0) {
                std::fprintf(stderr, "ERROR: drawcheck: unknown or incomplete option '%s'\n", argument);
            }
            PrintUsage();
            return 2;
        }
    }
    if (options.pngPrefix.empty()) {
        std::fprintf(stderr, "ERROR: drawcheck: no --png-prefix\n");
        PrintUsage();
        return 2;
    }
    if (options.loseDeviceAt > options.frames) {
        std::fprintf(stderr, "ERROR: drawcheck: --lose-device-at %u lies beyond the last frame\n",
                     options.loseDeviceAt);
        return 2;
    }
    if (options.installFolder.empty()) {
        options.installFolder = platform::GetBuiltInInstallFolder();
    }
    std::error_code error;
    if (!std::filesystem::is_directory(options.installFolder, error)) {
        std::fprintf(stderr, "ERROR: drawcheck: the install folder '%s' does not exist\n",
                     options.installFolder.c_str());
        return 1;
    }
    // The game runs in its install folder (effects find their includes
    // there); the pictures go where the prefix said from the start.
    options.pngPrefix = std::filesystem::absolute(options.pngPrefix, error).string();
    options.installFolder = std::filesystem::absolute(options.installFolder, error).string();
    const std::filesystem::path folder = std::filesystem::path(options.pngPrefix).parent_path();
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "ERROR: drawcheck: the folder '%s' cannot be made\n", folder.string().c_str());
        return 1;
    }
    const std::string frames = std::to_string(options.frames);
    for (const std::string& old : {options.pngPrefix + "_" + frames + ".png",
                                   options.pngPrefix + "_" + frames + "_checker.png"}) {
        std::filesystem::remove(old, error);
    }
    std::filesystem::current_path(options.installFolder, error);
    const std::string logFile = options.pngPrefix + ".log";
    std::filesystem::remove(logFile, error);
    SetDebugLogFile(logFile.c_str());
    const int result = RunDrawCheck(options);
    SetDebugLogFile(nullptr);
    std::fflush(stdout);
    PrintToolLog(logFile);
    if (result != 0) {
        std::fprintf(stderr, "ERROR: drawcheck: the frames were not all drawn (the log: %s)\n", logFile.c_str());
        return 1;
    }
    return 0;
}
