// Stages a defined cut scene in a model view window and plays its walker:
// the walk three times, an attack, then idles chosen at random, a sword in
// its right hand, in fixed steps of 1/30 s, so every run draws the same
// frames. Prints every annotation event the walker crosses and saves the
// frames asked for. Meant to be run under a virtual display:
//   xvfb-run -a animcheck --install data --frames 0,45,90,120 --png-prefix /tmp/ac/walker
#include "tools/animcheck/AnimCheckRun.h"
#include "tools/common/ToolArguments.h"
#include "tools/common/ToolOutput.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// These caps go to the option parsers. Batch and character counts are stored as uint32_t, and
// 100000 and 1000 both fit, so the casts in main lose nothing; a larger cap has to stay within 32
// bits.
constexpr int64_t MAX_FRAME = 100000;
constexpr int64_t MAX_BATCH = 100000;
constexpr int64_t MAX_CHARACTERS = 1000;

// Writes to stderr, so the usage text doesn't mix with the event lines printed on stdout.
void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: animcheck [--install DIR] [--frames LIST --png-prefix PREFIX] [--report] [--skeleton]\n"
                 "                 [--normals] [--camera NAME] [--gfxthread] [--batch N [--method 1|2] [--game-batch]]\n"
                 "                 [--characters K] [--cutscene NAME] [--model NAME]...\n"
                 "  --install DIR        the install folder that holds Data/ and Gfx/ (default: the built-in one)\n"
                 "  --frames LIST        frames to save, such as 0,45,90,120; the run ends with the last\n"
                 "                       (default: frames 0 to 180, none saved)\n"
                 "  --png-prefix PREFIX  PREFIX_N.png is frame N, PREFIX.log the log (default: animcheck.log in\n"
                 "                       the temporary folder)\n"
                 "  --report             the animation core's statistics and the walker's annotations\n"
                 "  --skeleton           the characters' bones as lines\n"
                 "  --normals            the characters' vertex normals as lines\n"
                 "  --camera NAME        the cut scene's camera to look through (default: its active one)\n"
                 "  --gfxthread          draw on the graphics thread, as the game's -GFXTHREAD\n"
                 "  --batch N            N trees drawn through one model batch (default 0)\n"
                 "  --method 1|2         the batch by hardware instancing (1, default) or shader instancing (2)\n"
                 "  --game-batch         the trees through the game's model batch and its effect\n"
                 "  --characters K       K walkers on the stage, each playing the same queue (default 1)\n"
                 "  --cutscene NAME      the cut-scene definition staged (default WalkerScene)\n"
                 "  --model NAME         one more animation file of the install (a data name such as\n"
                 "                       Gfx/Models/TestBar.hkb) as a node beside the stage (repeatable)\n");
}
} // namespace

// Exit codes: 0 when the frames were drawn, 1 when the output could not be prepared or the run
// failed, 2 for a bad command line or --help. The loop fills options only; nothing is prepared or
// drawn until the whole line has been accepted.
int main(int argc, char** argv)
{
    SAnimCheckOptions options;
    for (int at = 1; at < argc; ++at) {
        const char* argument = argv[at];
        // Null when the option is the last word. The text options test for that themselves, while
        // the ParseTool helpers are handed the pointer as it is.
        const char* value = at + 1 < argc ? argv[at + 1] : nullptr;
        int64_t number = 0;
        // Each condition joins the option's name with the check of its value, so a known option
        // with a missing or refused value matches no branch and ends in the final else. For
        // example, a closing "--camera" has a null value, is reported as unknown or incomplete,
        // and the program returns 2.
        if (std::strcmp(argument, "--install") == 0 && value != nullptr) {
            options.installFolder = value;
        } else if (std::strcmp(argument, "--png-prefix") == 0 && value != nullptr) {
            options.pngPrefix = value;
        } else if (std::strcmp(argument, "--frames") == 0 &&
                   ParseToolFrameList(value, MAX_FRAME, options.pngFrames)) {
            // The last number in the list also sets the length of the run: 0,45,90,120 gives
            // lastFrame 120. Without --frames, the default in the options stays.
            options.lastFrame = options.pngFrames.back();
        } else if (std::strcmp(argument, "--camera") == 0 && value != nullptr && *value != '\0') {
            options.camera = value;
        } else if (std::strcmp(argument, "--cutscene") == 0 && value != nullptr && *value != '\0') {
            options.cutScene = value;
        } else if (std::strcmp(argument, "--model") == 0 && value != nullptr && *value != '\0') {
            options.models.push_back(value);
        } else if (std::strcmp(argument, "--batch") == 0 && ParseToolNumber(value, 0, MAX_BATCH, number)) {
            options.batch = uint32_t(number);
        } else if (std::strcmp(argument, "--method") == 0 && ParseToolNumber(value, 1, 2, number)) {
            options.method = int32_t(number);
        } else if (std::strcmp(argument, "--characters") == 0 &&
                   ParseToolNumber(value, 1, MAX_CHARACTERS, number)) {
            options.characters = uint32_t(number);
        } else {
            // The switches without a value.
            bool* flag = nullptr;
            // A match only picks the field to set. A null flag after this chain means that no
            // option at all fitted the word.
            if (std::strcmp(argument, "--report") == 0) {
                flag = &options.report;
            } else if (std::strcmp(argument, "--skeleton") == 0) {
                flag = &options.skeleton;
            } else if (std::strcmp(argument, "--normals") == 0) {
                flag = &options.normals;
            } else if (std::strcmp(argument, "--gfxthread") == 0) {
                flag = &options.graphicsThread;
            } else if (std::strcmp(argument, "--game-batch") == 0) {
                flag = &options.gameBatch;
            }
            if (flag != nullptr) {
                *flag = true;
                // Skips the ++at at the loop's end, because a switch has no value; without this
                // the word after it would be swallowed.
                continue;
            }
            // --help shares the path of a bad option and differs only in printing no ERROR line;
            // it also returns 2.
            if (std::strcmp(argument, "--help") != 0) {
                std::fprintf(stderr, "ERROR: animcheck: unknown or incomplete option '%s'\n", argument);
            }
            PrintUsage();
            return 2;
        }
        // Steps over the value just used. With "--batch 50 --report", at is 1 for --batch, becomes
        // 2 here, and the loop's own step brings it to 3, the switch.
        ++at;
    }
    // Checked after the loop because the two options may come in either order. The reverse is
    // allowed: a prefix without frames still names the log.
    if (!options.pngFrames.empty() && options.pngPrefix.empty()) {
        std::fprintf(stderr, "ERROR: animcheck: --frames saves pictures: it needs --png-prefix\n");
        PrintUsage();
        return 2;
    }
    // PrepareToolOutput takes this struct by reference and may change the folder and the prefix,
    // which is why both are copied back into options before the run.
    SToolOutput output;
    output.installFolder = options.installFolder;
    output.pngPrefix = options.pngPrefix;
    if (!PrepareToolOutput("animcheck", options.pngFrames, output)) {
        return 1;
    }
    options.installFolder = output.installFolder;
    options.pngPrefix = output.pngPrefix;
    const int result = RunAnimCheck(options);
    // Called before the result is looked at, so a failed run is finished in the same way as a good
    // one.
    FinishToolOutput(output);
    // Whatever nonzero value the run gives, the program answers 1, which keeps 2 for command line
    // errors.
    if (result != 0) {
        std::fprintf(stderr, "ERROR: animcheck: the frames were not all drawn (the log: %s)\n",
                     output.logFile.c_str());
        return 1;
    }
    return 0;
}
