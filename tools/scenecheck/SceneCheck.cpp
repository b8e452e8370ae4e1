// Draws a 3D scene as the model view window does and prints what each
// frame did: a DXSAS draw node without a scene node, the scene as its
// render context, filled each frame by BuildSceneDrawTree; thousands of
// items under a quad tree of 64 x 64 cells, each adding a billboard or a
// quad to an instanced batch, a ground grid, a tiled background, some items
// deferred and some with debug boxes; the camera flies a Catmull-Rom path,
// then orbits with smoothed zoom and yaw, in fixed steps, so every run draws
// the same frames. Meant to be run under a virtual display:
//   xvfb-run -a scenecheck --install data --frames 0,30,60 --png-prefix /tmp/sc/scene
#include "engine/Core/DebugLog.h"
#include "tools/common/ToolArguments.h"
#include "tools/common/ToolOutput.h"
#include "tools/scenecheck/SceneCheckRun.h"

#include <algorithm>
#include <cstdio>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
constexpr int64_t MAX_NODES = 1000000;
constexpr int64_t MAX_FRAME = 100000;

void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: scenecheck [--install DIR] [--nodes N] [--frames LIST --png-prefix PREFIX]\n"
                 "                  [--post none|blur|sepia|both] [--method 1|2] [--gfxthread]\n"
                 "                  [--texture-from-scene FILE]\n"
                 "  --install DIR        the install folder that holds Gfx/ (default: the built-in data folder)\n"
                 "  --nodes N            items under the quad tree (default 10000)\n"
                 "  --frames LIST        frames to save, such as 0,30,60; the run ends with the last\n"
                 "                       (default: frames 0 to 90, none saved)\n"
                 "  --png-prefix PREFIX  PREFIX_N.png is frame N, PREFIX.log the log (default: scenecheck.log in\n"
                 "                       the temporary folder)\n"
                 "  --post KIND          the effect chain behind the view (default none)\n"
                 "  --method 1|2         batches by hardware instancing (1, default) or shader instancing (2)\n"
                 "  --gfxthread          draw on the graphics thread, as the game's -GFXTHREAD\n"
                 "  --texture-from-scene FILE  after the frames, the scene drawn once into a texture, as FILE\n"
                 "  --effect NAME=FILE   one more effect of the chain, such as Amber=Gfx/fx/fxo/Sepia.fxo\n"
                 "  --ui EFFECT:UI=VALUE a float UI value set from another thread once the effects are added\n");
}

// "Sepia:Amount=0.25": a float UI value of an effect.
bool ParseUIValue(const char* text, std::vector<SSceneCheckUIValue>& values)
{
    const char* colon = std::strchr(text, ':');
    const char* equals = colon != nullptr ? std::strchr(colon, '=') : nullptr;
    if (colon == nullptr || equals == nullptr || colon == text || equals == colon + 1) {
        return false;
    }
    // A decimal point whatever the locale.
    float value = 0.0f;
    const char* last = equals + std::strlen(equals);
    const std::from_chars_result read = std::from_chars(equals + 1, last, value);
    if (read.ec != std::errc() || read.ptr != last) {
        return false;
    }
    values.push_back({std::string(text, colon), std::string(colon + 1, equals), value});
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    SSceneCheckOptions options;
    for (int at = 1; at < argc; ++at) {
        const char* argument = argv[at];
        const char* value = at + 1 < argc ? argv[at + 1] : nullptr;
        int64_t number = 0;
        if (std::strcmp(argument, "--install") == 0 && value != nullptr) {
            options.installFolder = value;
        } else if (std::strcmp(argument, "--png-prefix") == 0 && value != nullptr) {
            options.pngPrefix = value;
        } else if (std::strcmp(argument, "--texture-from-scene") == 0 && value != nullptr) {
            options.textureFromScene = value;
        } else if (std::strcmp(argument, "--frames") == 0 &&
                   ParseToolFrameList(value, MAX_FRAME, options.pngFrames)) {
            options.lastFrame = options.pngFrames.back();
        } else if (std::strcmp(argument, "--nodes") == 0 && ParseToolNumber(value, 0, MAX_NODES, number)) {
            options.nodes = uint32_t(number);
        } else if (std::strcmp(argument, "--method") == 0 && ParseToolNumber(value, 1, 2, number)) {
            options.method = int32_t(number);
        } else if (std::strcmp(argument, "--post") == 0 && value != nullptr &&
                   (std::strcmp(value, "none") == 0 || std::strcmp(value, "blur") == 0 ||
                    std::strcmp(value, "sepia") == 0 || std::strcmp(value, "both") == 0)) {
            options.post = value;
        } else if (std::strcmp(argument, "--effect") == 0 && value != nullptr && std::strchr(value, '=') != nullptr &&
                   std::strchr(value, '=') != value) {
            const char* equals = std::strchr(value, '=');
            options.effects.push_back({std::string(value, equals), std::string(equals + 1)});
        } else if (std::strcmp(argument, "--ui") == 0 && value != nullptr && ParseUIValue(value, options.uiValues)) {
            // Stored by ParseUIValue.
        } else if (std::strcmp(argument, "--gfxthread") == 0) {
            options.graphicsThread = true;
            continue;
        } else {
            if (std::strcmp(argument, "--help") != 0) {
                std::fprintf(stderr, "ERROR: scenecheck: unknown or incomplete option '%s'\n", argument);
            }
            PrintUsage();
            return 2;
        }
        ++at;
    }
    // --post's effects come first; --effect adds more (or the same file
    // under another name).
    std::vector<SSceneCheckEffect> effects = GetSceneCheckPostEffects(options.post);
    effects.insert(effects.end(), options.effects.begin(), options.effects.end());
    options.effects.swap(effects);
    if (!options.pngFrames.empty() && options.pngPrefix.empty()) {
        std::fprintf(stderr, "ERROR: scenecheck: --frames saves pictures: it needs --png-prefix\n");
        PrintUsage();
        return 2;
    }
    // Made absolute while the working folder is still the caller's.
    std::error_code error;
    if (!options.textureFromScene.empty()) {
        options.textureFromScene = std::filesystem::absolute(options.textureFromScene, error).string();
        std::filesystem::remove(options.textureFromScene, error);
    }
    SToolOutput output;
    output.installFolder = options.installFolder;
    output.pngPrefix = options.pngPrefix;
    if (!PrepareToolOutput("scenecheck", options.pngFrames, output)) {
        return 1;
    }
    options.installFolder = output.installFolder;
    options.pngPrefix = output.pngPrefix;
    const int result = RunSceneCheck(options);
    FinishToolOutput(output);
    if (result != 0) {
        std::fprintf(stderr, "ERROR: scenecheck: the frames were not all drawn (the log: %s)\n",
                     output.logFile.c_str());
        return 1;
    }
    return 0;
}
