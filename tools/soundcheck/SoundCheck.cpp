// soundcheck SCRIPT --out FILE.wav [--install DIR] [--prefs FILE] [--log FILE]
// soundcheck --analyse FILE.wav --tones HZ,HZ,...
//
// The first form starts the game's sound system as the game shell does, on
// the sound library's loopback output (44,100 Hz, 16-bit stereo), and plays
// the script's commands at their ticks: each 20 ms tick runs the sound
// system's update, then that tick's commands, then renders the tick's 882
// frames into the wave file, so the file holds exactly what the game would
// have sounded, tick by tick. The second prints how loud each pure tone is
// in each tick of such a file. Exit status: 0 done, 1 a failure on the way,
// 2 a bad command line.

#include "platform/os/KnownFolders.h"
#include "tools/common/ToolArguments.h"
#include "tools/soundcheck/SoundCheckAnalyser.h"
#include "tools/soundcheck/SoundCheckRunner.h"
#include "tools/soundcheck/SoundCheckScript.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int64_t MAX_TONE_HZ = 22050;

void PrintUsage(FILE* stream)
{
    std::fprintf(stream,
                 "usage: soundcheck SCRIPT --out FILE.wav [--install DIR] [--prefs FILE] [--log FILE]\n"
                 "       soundcheck --analyse FILE.wav --tones HZ,HZ,...\n"
                 "  --out FILE     the wave file the mix is written to\n"
                 "  --install DIR  the install folder whose sounds and definitions are played\n"
                 "                 (default: the data folder configured at build time)\n"
                 "  --prefs FILE   the [Sound] preferences read at start-up (default: DIR/Data/Default.ini)\n"
                 "  --log FILE     the program's log (default: soundcheck.log beside --out)\n"
                 "  --analyse FILE the levels of the tones in each 20 ms tick of a mix\n"
                 "  --tones LIST   the frequencies measured, in Hz (printed in rising order)\n"
                 "The script's commands are listed in tools/soundcheck/SoundCheckScript.h.\n");
}

int Usage(const std::string& problem)
{
    std::fprintf(stderr, "ERROR: soundcheck: %s\n", problem.c_str());
    PrintUsage(stderr);
    return EXIT_USAGE;
}
} // namespace

int main(int argc, char** argv)
{
    SSoundCheckOptions options;
    std::string analyse;
    std::string tones;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        std::string* value = argument == "--install"   ? &options.installFolder
                             : argument == "--out"     ? &options.outPath
                             : argument == "--prefs"   ? &options.prefsPath
                             : argument == "--log"     ? &options.logPath
                             : argument == "--analyse" ? &analyse
                             : argument == "--tones"   ? &tones
                                                       : nullptr;
        if (value != nullptr) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                return Usage(argument + " takes a value");
            }
            *value = argv[++i];
        } else if (argument.rfind("--", 0) == 0) {
            return Usage("unknown option " + argument);
        } else if (!options.scriptPath.empty()) {
            return Usage("one script at a time, not also '" + argument + "'");
        } else {
            options.scriptPath = argument;
        }
    }
    if (!analyse.empty()) {
        if (!options.scriptPath.empty() || !options.installFolder.empty() || !options.outPath.empty()) {
            return Usage("--analyse takes no script, --install or --out");
        }
        std::vector<uint32_t> tonesHz;
        if (!ParseToolFrameList(tones.c_str(), MAX_TONE_HZ, tonesHz)) {
            return Usage("--tones takes frequencies in Hz such as 220,440,1000");
        }
        return AnalyseSoundCheckMix(analyse, tonesHz, stdout) != 0 ? 0 : EXIT_FAILED;
    }
    if (options.scriptPath.empty()) {
        return Usage("no script given");
    }
    if (options.outPath.empty()) {
        return Usage("--out FILE is needed");
    }
    if (options.installFolder.empty()) {
        options.installFolder = platform::GetBuiltInInstallFolder();
    }
    std::vector<SSoundCheckCommand> commands;
    if (ReadSoundCheckScript(options.scriptPath, commands) == 0) {
        return EXIT_FAILED;
    }
    return RunSoundCheck(options, commands) != 0 ? 0 : EXIT_FAILED;
}
