// Draws a test map through the game's draw manager as the game starts it
// and writes what the map views, the HUD and the game's draw tasks make:
// the five render modes of the world map's draw node, the HUD badges over
// their objects, pedestrians walking their tile designs' paths, the
// mini-map texture, an info card and a tile design's shadow decal. Per
// frame it prints the tasks queued and completed, the pool takes and
// returns of each node class, the HUD requests waiting on a busy window and
// the point lights passed to the effects. Meant to be run under a virtual
// display:
//   xvfb-run -a build/default/tools/gamedraw --install data --user /tmp/gd --out /tmp/gd
#include "tools/common/ToolArguments.h"
#include "tools/gamedraw/GameDrawRun.h"

#include "platform/os/KnownFolders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
constexpr int64_t MAX_FRAMES = 10000;

void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: gamedraw --out DIR [--install DIR] [--user DIR] [--gfxthread] [--frames N]\n"
                 "                [--lose-device-at N]\n"
                 "  --out DIR            the pictures (mode0..mode4.png, hud.png, pedestrians.png, minimap.png,\n"
                 "                       infocard.png, Tiles/Shadows/TD_Wayside_Shrine_shadow.png) and gamedraw.log\n"
                 "  --install DIR        the install folder (default: the built-in data folder)\n"
                 "  --user DIR           the user folder the game writes into (shadow decals; default: the\n"
                 "                       player's)\n"
                 "  --gfxthread          draw on the graphics thread, as the game's -GFXTHREAD\n"
                 "  --frames N           game frames after the mode pictures; pedestrians.png is frame N\n"
                 "                       (default 30)\n"
                 "  --lose-device-at N   lose the display device at game frame N and restore it\n");
}
} // namespace

int main(int argc, char** argv)
{
    SGameDrawOptions options;
    std::string user;
    for (int at = 1; at < argc; ++at) {
        const char* argument = argv[at];
        const char* value = at + 1 < argc ? argv[at + 1] : nullptr;
        int64_t number = 0;
        if (std::strcmp(argument, "--install") == 0 && value != nullptr) {
            options.installFolder = value;
        } else if (std::strcmp(argument, "--out") == 0 && value != nullptr) {
            options.outFolder = value;
        } else if (std::strcmp(argument, "--user") == 0 && value != nullptr) {
            user = value;
        } else if (std::strcmp(argument, "--frames") == 0 && ParseToolNumber(value, 1, MAX_FRAMES, number)) {
            options.frames = uint32_t(number);
        } else if (std::strcmp(argument, "--lose-device-at") == 0 &&
                   ParseToolNumber(value, 1, MAX_FRAMES, number)) {
            options.loseDeviceAt = uint32_t(number);
        } else if (std::strcmp(argument, "--gfxthread") == 0) {
            options.graphicsThread = true;
            continue;
        } else {
            if (std::strcmp(argument, "--help") != 0) {
                std::fprintf(stderr, "ERROR: gamedraw: unknown or incomplete option '%s'\n", argument);
            }
            PrintUsage();
            return 2;
        }
        ++at;
    }
    if (options.outFolder.empty()) {
        std::fprintf(stderr, "ERROR: gamedraw: --out DIR is needed\n");
        PrintUsage();
        return 2;
    }
    if (options.loseDeviceAt > options.frames) {
        std::fprintf(stderr, "ERROR: gamedraw: --lose-device-at %u lies beyond the last frame %u\n",
                     options.loseDeviceAt, options.frames);
        return 2;
    }
    // Made absolute while the working folder is still the caller's: the run
    // moves into the install folder, as the game runs in its own.
    std::error_code error;
    options.outFolder = std::filesystem::absolute(options.outFolder, error).string();
    if (options.installFolder.empty()) {
        options.installFolder = platform::GetBuiltInInstallFolder();
    }
    options.installFolder = std::filesystem::absolute(options.installFolder, error).string();
    if (!user.empty()) {
        user = std::filesystem::absolute(user, error).string();
        std::filesystem::create_directories(user, error);
        setenv("SUNDERMOOR_USER_DIR", user.c_str(), 1);
    }
    return RunGameDraw(options);
}
