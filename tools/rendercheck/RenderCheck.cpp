// Draws through the renderer and checks what it drew. The default mode makes
// the renderer as the game does and saves PNGs of a textured crate and a
// posed skinned strip, skinned on the CPU and by the device
// (ModelPictures.h); --device-checks runs the display
// device's own checks below the renderer (DeviceChecks.h). Meant to be run
// under a virtual display:
//   xvfb-run -a rendercheck --install data --out /tmp/rc --lose-device
#include "engine/Core/DebugLog.h"
#include "platform/os/KnownFolders.h"
#include "tools/rendercheck/DeviceChecks.h"
#include "tools/rendercheck/ModelPictures.h"
#include "tools/rendercheck/ScreenSpaceChecks.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace
{
void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: rendercheck [--install DIR] --out DIR [--lose-device] [--caps-verbose]\n"
                 "       rendercheck --device-checks\n"
                 "       rendercheck [--install DIR] --screen-space-checks\n"
                 "  --install DIR    the install folder that holds Gfx/ (default: the built-in data folder)\n"
                 "  --out DIR        where cube.png, skinned.png, skinned_device.png (and restored.png) and\n"
                 "                   rendercheck.log go\n"
                 "  --lose-device    lose and restore the device, then draw the crate again as restored.png\n"
                 "  --caps-verbose   the full capability report in the log\n"
                 "  --device-checks  the display device's own draw checks, one OK or FAIL line each\n"
                 "  --screen-space-checks  the draw manager's screen-space images, lines, backgrounds, batches and the\n"
                 "                   sample effect chains, checked by pixel\n");
}

// The log's lines on standard output, so a run shows the capability report
// and every ERROR line where it is read.
void PrintLog(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::printf("%s\n", line.c_str());
    }
}
} // namespace

int main(int argc, char** argv)
{
    SModelPictureOptions options;
    bool deviceChecks = false;
    bool screenSpaceChecks = false;
    for (int at = 1; at < argc; ++at) {
        const char* argument = argv[at];
        const bool hasValue = at + 1 < argc;
        if (std::strcmp(argument, "--install") == 0 && hasValue) {
            options.installFolder = argv[++at];
        } else if (std::strcmp(argument, "--out") == 0 && hasValue) {
            options.outFolder = argv[++at];
        } else if (std::strcmp(argument, "--lose-device") == 0) {
            options.loseDevice = true;
        } else if (std::strcmp(argument, "--caps-verbose") == 0) {
            options.verboseCaps = true;
        } else if (std::strcmp(argument, "--device-checks") == 0) {
            deviceChecks = true;
        } else if (std::strcmp(argument, "--screen-space-checks") == 0) {
            screenSpaceChecks = true;
        } else {
            if (std::strcmp(argument, "--help") != 0) {
                std::fprintf(stderr, "ERROR: rendercheck: unknown or incomplete option '%s'\n", argument);
            }
            PrintUsage();
            return 2;
        }
    }
    if (deviceChecks) {
        if (!options.outFolder.empty() || !options.installFolder.empty() || options.loseDevice ||
            options.verboseCaps) {
            std::fprintf(stderr, "ERROR: rendercheck: --device-checks takes no other option\n");
            PrintUsage();
            return 2;
        }
        return RunDeviceChecks();
    }
    if (screenSpaceChecks) {
        const std::string install =
            options.installFolder.empty() ? platform::GetBuiltInInstallFolder() : options.installFolder;
        return RunScreenSpaceChecks(install) == 0 ? 0 : 1;
    }
    if (options.outFolder.empty()) {
        std::fprintf(stderr, "ERROR: rendercheck: no --out folder\n");
        PrintUsage();
        return 2;
    }
    if (options.installFolder.empty()) {
        options.installFolder = platform::GetBuiltInInstallFolder();
    }
    std::error_code error;
    if (!std::filesystem::is_directory(options.installFolder, error)) {
        std::fprintf(stderr, "ERROR: rendercheck: the install folder '%s' does not exist\n",
                     options.installFolder.c_str());
        return 1;
    }
    std::filesystem::create_directories(options.outFolder, error);
    if (error || !std::filesystem::is_directory(options.outFolder, error)) {
        std::fprintf(stderr, "ERROR: rendercheck: the folder '%s' cannot be made\n", options.outFolder.c_str());
        return 1;
    }
    // A fresh log and no picture of an earlier run: what is there afterwards
    // is this run's.
    const std::filesystem::path out(options.outFolder);
    for (const char* name : {"cube.png", "skinned.png", "skinned_device.png", "restored.png", "rendercheck.log"}) {
        std::filesystem::remove(out / name, error);
    }
    const std::string logFile = (out / "rendercheck.log").string();
    SetDebugLogFile(logFile.c_str());
    const int result = RunModelPictures(options);
    SetDebugLogFile(nullptr);
    PrintLog(logFile);
    if (result != 0) {
        std::fprintf(stderr, "ERROR: rendercheck: the pictures were not all drawn (the log: %s)\n", logFile.c_str());
        return 1;
    }
    std::printf("rendercheck: wrote %s/cube.png, skinned.png, skinned_device.png%s\n", options.outFolder.c_str(),
                options.loseDevice ? ", restored.png" : "");
    return 0;
}
