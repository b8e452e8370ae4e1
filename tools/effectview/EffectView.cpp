// Plays one effect sequence of the definitions on a ground quad under a
// fixed camera, in steps of 1/30 s with a seeded generator, so every run
// draws the same frames: the effect manager and the effect renderer made as
// the game makes them. Prints what every step holds (instances, particles,
// beam segments, buffers per pool, bytes uploaded, draw calls) and saves
// the times asked for. Meant to be run under a virtual display:
//   xvfb-run -a effectview --install data --effect SelectionParticle --seed 1 --at 0.5,1,2 --png-prefix /tmp/ev/sel
// With --user DIR the effects the particle editor saved in DIR/Effects load
// too, after the install's, as the game reads them.
#include "tools/common/ToolArguments.h"
#include "tools/common/ToolOutput.h"
#include "tools/effectview/EffectViewRun.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr float STEPS_PER_SECOND = 30.0f;
constexpr double MAX_SECONDS = 600.0;
constexpr int64_t MAX_SEED = 0x7FFFFFFF;
constexpr double MAX_COORDINATE = 1.0e6;

void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: effectview --effect NAME [--install DIR] [--user DIR] [--target X,Y,Z] [--seed N]\n"
                 "                  [--at LIST [--png-prefix PREFIX]] [--null] [--gfxthread]\n"
                 "  --effect NAME        the effect sequence of the definitions started at the origin\n"
                 "  --install DIR        the install folder that holds Data/ and Gfx/ (default: the built-in one)\n"
                 "  --user DIR           the user folder: its Effects/*.xml (the particle editor's saved effects)\n"
                 "                       load after the install's, as the game reads them\n"
                 "  --target X,Y,Z       the target point its beams run to, relative to the effect\n"
                 "  --seed N             the seed of the effects' random numbers (default 1)\n"
                 "  --at LIST            times in seconds to save, such as 0.5,1,2; the run ends with the last\n"
                 "                       (default: 3 s, none saved)\n"
                 "  --png-prefix PREFIX  PREFIX_T.png is the time T, PREFIX.log the log (default: effectview.log\n"
                 "                       in the temporary folder)\n"
                 "  --null               draw on the recording null device: no display needed, no pictures\n"
                 "  --gfxthread          draw on the graphics thread, as the game's -GFXTHREAD\n");
}

// A decimal number (the whole text) within [low, high]; false for anything
// else.
bool ParseNumber(const char* text, double low, double high, double& value)
{
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    return errno == 0 && end != text && *end == '\0' && std::isfinite(value) && value >= low && value <= high;
}

// "0.5,1,2": each time on the step it falls on, named by its shortest text;
// ascending, each step once.
bool ParseTimes(const char* text, std::vector<SEffectViewTime>& times)
{
    if (text == nullptr || *text == '\0') {
        return false;
    }
    times.clear();
    std::string list = text;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, comma - start);
        double seconds = 0.0;
        if (!ParseNumber(item.c_str(), 0.0, MAX_SECONDS, seconds)) {
            return false;
        }
        char name[32];
        std::snprintf(name, sizeof(name), "%g", seconds);
        SEffectViewTime time;
        time.step = uint32_t(std::lround(seconds * double(STEPS_PER_SECOND)));
        time.text = name;
        times.push_back(time);
        start = comma + 1;
    }
    std::sort(times.begin(), times.end(),
              [](const SEffectViewTime& a, const SEffectViewTime& b) { return a.step < b.step; });
    times.erase(std::unique(times.begin(), times.end(),
                            [](const SEffectViewTime& a, const SEffectViewTime& b) { return a.step == b.step; }),
                times.end());
    return !times.empty();
}

bool ParseVector(const char* text, float out[3])
{
    if (text == nullptr) {
        return false;
    }
    const std::string list = text;
    size_t start = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const size_t comma = axis < 2 ? list.find(',', start) : list.size();
        if (comma == std::string::npos) {
            return false;
        }
        double value = 0.0;
        if (!ParseNumber(list.substr(start, comma - start).c_str(), -MAX_COORDINATE, MAX_COORDINATE, value)) {
            return false;
        }
        out[axis] = float(value);
        start = comma + 1;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    SEffectViewOptions options;
    for (int at = 1; at < argc; ++at) {
        const char* argument = argv[at];
        const char* value = at + 1 < argc ? argv[at + 1] : nullptr;
        int64_t number = 0;
        if (std::strcmp(argument, "--install") == 0 && value != nullptr) {
            options.installFolder = value;
        } else if (std::strcmp(argument, "--user") == 0 && value != nullptr && *value != '\0') {
            options.userFolder = value;
        } else if (std::strcmp(argument, "--effect") == 0 && value != nullptr && *value != '\0') {
            options.effect = value;
        } else if (std::strcmp(argument, "--png-prefix") == 0 && value != nullptr && *value != '\0') {
            options.pngPrefix = value;
        } else if (std::strcmp(argument, "--at") == 0 && ParseTimes(value, options.times)) {
            options.lastStep = options.times.back().step;
        } else if (std::strcmp(argument, "--target") == 0 && ParseVector(value, options.target)) {
            options.hasTarget = true;
        } else if (std::strcmp(argument, "--seed") == 0 && ParseToolNumber(value, 0, MAX_SEED, number)) {
            options.seed = uint32_t(number);
        } else if (std::strcmp(argument, "--null") == 0) {
            options.nullDevice = true;
            continue;
        } else if (std::strcmp(argument, "--gfxthread") == 0) {
            options.graphicsThread = true;
            continue;
        } else {
            if (std::strcmp(argument, "--help") != 0) {
                std::fprintf(stderr, "ERROR: effectview: unknown or incomplete option '%s'\n", argument);
            }
            PrintUsage();
            return 2;
        }
        ++at;
    }
    if (options.effect.empty()) {
        std::fprintf(stderr, "ERROR: effectview: --effect NAME is needed\n");
        PrintUsage();
        return 2;
    }
    if (!options.times.empty() && options.pngPrefix.empty() && !options.nullDevice) {
        std::fprintf(stderr, "ERROR: effectview: --at saves pictures: it needs --png-prefix\n");
        PrintUsage();
        return 2;
    }
    SToolOutput output;
    output.installFolder = options.installFolder;
    output.pngPrefix = options.pngPrefix;
    if (!PrepareToolOutput("effectview", {}, output)) {
        return 1;
    }
    options.installFolder = output.installFolder;
    options.pngPrefix = output.pngPrefix;
    // No picture of an earlier run: what is there afterwards is this run's.
    for (const SEffectViewTime& time : options.times) {
        if (!options.pngPrefix.empty()) {
            std::remove((options.pngPrefix + "_" + time.text + ".png").c_str());
        }
    }
    const int result = RunEffectView(options);
    FinishToolOutput(output);
    if (result != 0) {
        std::fprintf(stderr, "ERROR: effectview: the effect was not all drawn (the log: %s)\n",
                     output.logFile.c_str());
        return 1;
    }
    return 0;
}
