// guiview: runs the program itself (its entry, shell and frames, windowed)
// and shows one test screen made from a layout as the game makes its
// screens, with the fonts, layouts and string tables the game loads; then
// pushes a script's input into the window system's queue, for the shell to
// translate as a player's, and prints a transcript of what reached the
// screen (see GuiViewRunner.h), saving the pictures the script marks.
//
//   xvfb-run -a guiview --install DIR --layout NAME [--lang L] [--size WxH]
//                       [--script FILE] [--png-prefix PREFIX] [--popups] [--gfx-thread] [--user DIR]
//                       [--time-step MS]
//                       [--render-to-texture WINDOW --save PATH]
//
// Without --user the program's user folder (preferences, the log
// "debug.err") is a fresh temporary folder, removed afterwards. The
// program's start-up message boxes (the software renderer's warning under
// Xvfb) are logged on stderr, never shown: nothing would click them.
// Exit status: 0 when every step did what it should, 1 when one failed (its
// "ERROR: " line on stdout), 2 for bad arguments or a bad script, and the
// program's own status when it did not start.

#include "tools/guiview/GuiViewRunner.h"
#include "tools/guiview/GuiViewScript.h"
#include "tools/common/ToolArguments.h"

#include "engine/Services/CommandLineParser.h"
#include "engine/Shell/EntryPoint.h"
#include "game/OrvaneShell.h"
#include "game/Shell/SetupScreens.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr int64_t MIN_SIDE = 320;
constexpr int64_t MAX_SIDE = 4096;
constexpr int32_t TOOLTIP_DELAY_MS = 8000;
constexpr int64_t MAX_TIME_STEP_MS = 1000;
// The registry key the program reads its language from.
constexpr const char* REGISTRY_KEY = "SOFTWARE\\Quentari\\Pellory.net\\OrvaneSM";

void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: guiview --layout NAME [--install DIR] [--lang L] [--size WxH] [--script FILE]\n"
                 "               [--png-prefix PREFIX] [--popups] [--gfx-thread] [--user DIR] [--time-step MS]\n"
                 "  --layout NAME        the layout of the test screen (a pack NAME.zudedo or a screen file)\n"
                 "  --install DIR        the install folder the program runs in (default: the working folder)\n"
                 "  --lang L             the language folder of Data/ the texts come from (default English)\n"
                 "  --size WxH           the window's client size (default 800x600)\n"
                 "  --script FILE        the input to push (see tools/guiview/GuiViewScript.h)\n"
                 "  --png-prefix PREFIX  'png NAME' in the script writes PREFIX_NAME.png\n"
                 "  --popups             after the script, popups 7, 9, 7 queued and each closed with Enter\n"
                 "  --gfx-thread         the program draws on its graphics thread (-GFXTHREAD)\n"
                 "  --user DIR           the program's user folder (default: a temporary one)\n"
                 "  --time-step MS       every frame lasts MS milliseconds of the program's time and is drawn, however\n"
                 "                       soon it comes (default: real time, frames paced to the display)\n"
                 "  --render-to-texture WINDOW --save PATH\n"
                 "                       after the script, WINDOW drawn into a texture with its texts (PATH)\n"
                 "                       and without (PATH's STEM_notext.png), then PATH loaded by its name\n");
}

bool ParseSize(const char* text, int32_t& width, int32_t& height)
{
    if (text == nullptr) {
        return false;
    }
    const char* cross = std::strchr(text, 'x');
    if (cross == nullptr) {
        return false;
    }
    const std::string first(text, size_t(cross - text));
    int64_t w = 0;
    int64_t h = 0;
    if (!ParseToolNumber(first.c_str(), MIN_SIDE, MAX_SIDE, w) || !ParseToolNumber(cross + 1, MIN_SIDE, MAX_SIDE, h)) {
        return false;
    }
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

// A language is a plain folder name: it must not lead the texts elsewhere.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\\"") == std::string::npos && name != "." && name != "..";
}

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// The preferences of a player who has set the window's size and skips the
// intro, and the language in the registry the program reads. Tooltips wait
// 8 s, so that one shows only where a script waits for it, however slowly
// the machine (or a sanitizer build) draws the frames between its commands.
bool WriteUserFolder(const std::string& user, int32_t width, int32_t height, const std::string& language)
{
    std::error_code error;
    std::filesystem::create_directories(user, error);
    std::ofstream prefs(user + "/Prefs.ini", std::ios::trunc);
    prefs << "[Setup]\nResetPrefs=0\nSkipIntro=1\n\n[Video]\nDisplayWidth=" << width << "\nDisplayHeight=" << height
          << "\nFullscreen=0\nUseDesktopResolution=0\nMultisample=0\n\n[GameOptions]\nEnableToolTips=1\nToolTipsDelay="
          << TOOLTIP_DELAY_MS << "\n";
    std::ofstream registry(user + "/registry-machine.ini", std::ios::trunc);
    registry << "[" << REGISTRY_KEY << "]\n\"Language\"=\"" << language << "\"\n";
    return bool(prefs) && bool(registry);
}

std::unique_ptr<CGuiViewRunner> g_Runner;

void RunGuiViewPass(CBasicGameShell& shell)
{
    if (g_Runner) {
        g_Runner->OnPass(shell);
    }
}
} // namespace

int main(int argc, char** argv)
{
    SGuiViewOptions options;
    std::string install;
    std::string user;
    std::string script;
    std::string language = "English";
    int32_t width = 800;
    int32_t height = 600;
    bool graphicsThread = false;
    for (int at = 1; at < argc; ++at) {
        const char* argument = argv[at];
        const char* value = at + 1 < argc ? argv[at + 1] : nullptr;
        if (std::strcmp(argument, "--popups") == 0) {
            options.popups = true;
            continue;
        }
        if (std::strcmp(argument, "--gfx-thread") == 0) {
            graphicsThread = true;
            continue;
        }
        if (value == nullptr || *value == '\0') {
            if (std::strcmp(argument, "--help") != 0) {
                std::fprintf(stderr, "ERROR: guiview: unknown or incomplete option '%s'\n", argument);
            }
            PrintUsage();
            return 2;
        }
        if (ParseGuiViewTextureOption(argument, value, options.texture)) {
        } else if (std::strcmp(argument, "--layout") == 0) {
            options.layout = value;
        } else if (std::strcmp(argument, "--install") == 0) {
            install = value;
        } else if (std::strcmp(argument, "--user") == 0) {
            user = value;
        } else if (std::strcmp(argument, "--script") == 0) {
            script = value;
        } else if (std::strcmp(argument, "--png-prefix") == 0) {
            options.pngPrefix = value;
        } else if (std::strcmp(argument, "--lang") == 0 && IsPlainName(value)) {
            language = value;
        } else if (std::strcmp(argument, "--size") == 0 && ParseSize(value, width, height)) {
        } else if (std::strcmp(argument, "--time-step") == 0 &&
                   ParseToolNumber(value, 1, MAX_TIME_STEP_MS, options.timeStepMs)) {
        } else {
            std::fprintf(stderr, "ERROR: guiview: unknown or bad option '%s %s'\n", argument, value);
            PrintUsage();
            return 2;
        }
        ++at;
    }
    if (options.layout.empty()) {
        std::fprintf(stderr, "ERROR: guiview: --layout NAME is needed\n");
        PrintUsage();
        return 2;
    }
    if (!script.empty() && ReadGuiViewScript(script, options.commands) == 0) {
        return 2;
    }
    if (const std::string why = CheckGuiViewTextureRequest(options.texture); !why.empty()) {
        std::fprintf(stderr, "ERROR: guiview: %s\n", why.c_str());
        PrintUsage();
        return 2;
    }
    std::error_code error;
    if (!options.texture.savePath.empty()) {
        options.texture.savePath = AbsolutePath(options.texture.savePath);
        std::filesystem::create_directories(std::filesystem::path(options.texture.savePath).parent_path(), error);
    }
    if (!options.pngPrefix.empty()) {
        options.pngPrefix = AbsolutePath(options.pngPrefix);
        std::filesystem::create_directories(std::filesystem::path(options.pngPrefix).parent_path(), error);
    }
    bool ownUser = false;
    if (user.empty()) {
        char pattern[] = "/tmp/guiview.XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            std::fprintf(stderr, "ERROR: guiview: no temporary user folder could be made\n");
            return 2;
        }
        user = pattern;
        ownUser = true;
    }
    user = AbsolutePath(user);
    if (!WriteUserFolder(user, width, height, language)) {
        std::fprintf(stderr, "ERROR: guiview: the user folder %s cannot be written\n", user.c_str());
        return 2;
    }
    // The program's user folder and registry both live there, as for a
    // player of its own.
    setenv("SUNDERMOOR_USER_DIR", user.c_str(), 1);
    setenv("SUNDERMOOR_REGISTRY_DIR", user.c_str(), 1);
    if (!install.empty()) {
        std::filesystem::current_path(install, error);
        if (error) {
            std::fprintf(stderr, "ERROR: guiview: the install folder %s cannot be entered\n", install.c_str());
            return 2;
        }
    }

    // Under Xvfb the software renderer's warning box would wait for a
    // click no one gives; an explicit SUNDERMOOR_HEADLESS=0 still shows it.
    setenv("SUNDERMOOR_HEADLESS", "1", 0);
    g_Runner = std::make_unique<CGuiViewRunner>(options);
    SetGuiViewRunner(g_Runner.get());
    SetMessageLoopPassHook(&RunGuiViewPass);
    // The test screens show over the program's own: no title movie.
    SetFrontEndHeld(true);
    std::vector<std::string> programArguments{"-W"};
    if (graphicsThread) {
        programArguments.push_back("-GFXTHREAD");
    }
    const int status = RunGameProgram(&CreateGameShell, JoinCommandLineArguments(programArguments), 1);
    SetMessageLoopPassHook(nullptr);
    SetGuiViewRunner(nullptr);
    const int failures = g_Runner->GetFailureCount();
    const bool finished = g_Runner->IsFinished();
    g_Runner.reset();
    if (!finished || failures > 0 || status != 0) {
        // The program's log tells why.
        std::ifstream log(user + "/debug.err");
        for (std::string line; std::getline(log, line);) {
            if (line.find("ERROR: ") != std::string::npos || line.find("WARNING: ") != std::string::npos) {
                std::printf("log: %s\n", line.c_str());
            }
        }
    }
    if (ownUser) {
        std::filesystem::remove_all(user, error);
    }
    if (status != 0) {
        std::printf("ERROR: guiview: the program ended with status %d\n", status);
        return status;
    }
    if (!finished) {
        std::printf("ERROR: guiview: the program ended before the script did\n");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
