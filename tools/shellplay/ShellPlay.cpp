// shellplay: runs the game program itself (its entry, shell and frames) on a
// quick start and drives it from a script between frames, on the game
// thread: ending turns, saving and loading through the saved-game manager,
// the state digest, a lost display device, the map picture and the frame
// as drawn as PNG files, and a player's input pushed into the window's
// event queue as guiview pushes it.
//
//   xvfb-run -a shellplay SCRIPT [--install DIR] [--user DIR] [--seed N] [--instant-battles]
//                        [--service HOST:PORT] [--png-prefix PREFIX] [--time-step MS]
//                        [--map-backdrop] [--inline-turns] [--orders FILE]
//   xvfb-run -a shellplay --monkey SEED --steps N --user DIR [--install DIR] [--time-step MS]
//                        [--monkey-seconds S] [--monkey-allow FILE]
//
// --monkey plays seeded random input instead of a script, from the title
// menu and in a quick-started game (ShellMonkey.h).
// --install is the install folder the game runs in (its "Data"); --user
// the user folder (preferences, saves, the log "debug.err"); --seed makes
// the game's random numbers start from N once the quick start has set it up,
// and is the world's game start time, which the world set-up's seed takes;
// --instant-battles completes quick battles at once instead of acting them
// out, so a script's digest can be compared with the acted-out run's, and
// fights tactical battles without their screen (both sides by the AI);
// --service writes the online service's address into the user folder's
// preferences ("Online"/"ServiceAddress", the rest of the file kept; a
// missing file starts as the install's Data/Default.ini). A script that
// begins with "login" plays online (ShellMultiplayer.h) instead of a quick
// start; one that begins with "frontend" runs the program on its front end
// (ShellFrontEnd.h), one that begins with "title" as a player starts it, on
// its intro and title menu (ShellTitleRoad.h). --png-prefix: "png NAME"
// writes PREFIX_NAME.png (a script that asks for one needs it);
// --time-step: every frame lasts MS milliseconds of the
// program's time and is drawn, however soon it comes ("processes" then
// keeps it instead of its 20 ms); --map-backdrop: the world map view draws
// one flat colour in place of the map (MainMapViewBackdrop.h), so that the
// pictures of the screens over it hold the screens alone, whatever the
// terrain's art; the camera, picking and "at" are as without it;
// --inline-turns: the computer players' turns run on the game thread, one
// player after another, as autoplay runs them, instead of on their threads,
// whose order is the machine's: the same seed plays the same game however
// slowly the program runs (a sanitized build), so that a picture of the map
// after computer turns is the same every run; --orders FILE writes the
// local player's orders as the screens post them, timed by the world's
// frames, with the new game's start saved beside it, for autoplay
// --replay FILE to play the game again headless (ShellOrders.h). The
// program's start-up message boxes (the software renderer's warning under
// Xvfb) are logged on stderr, never shown: nothing would click them.
// Exit status: 0 when every command did what it should, 1 when one failed
// (its "ERROR: " line on stdout), 2 for bad arguments or a bad script, and
// the program's own status when it did not start.

#include "ShellMonkey.h"
#include "ShellOrders.h"
#include "ShellScript.h"
#include "ShellScriptRunner.h"
#include "../common/ToolArguments.h"
#include "../common/ToolAutoLoginAsked.h"

#include "engine/Core/Prefs.h"
#include "engine/Services/CommandLineParser.h"
#include "engine/Shell/EntryPoint.h"
#include "game/OrvaneShell.h"
#include "game/Screens/MainMapViewBackdrop.h"
#include "game/Shell/ShellPresentation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int64_t MAX_TIME_STEP_MS = 1000;
// --map-backdrop's colour: a dark grey green, apart from every screen's own.
constexpr uint32_t MAP_BACKDROP_ARGB = 0xFF304030;

std::unique_ptr<CShellScriptRunner> g_Runner;
// Set for every script but the title road's, which starts as a player's
// first start does: the title's once-only question whether to log in
// automatically then counts as asked before the program starts, so the
// screens a script is about are not held behind it.
bool g_AutoLoginAsked = false;

// --orders' recorder, while the program runs.
CShellOrders* g_Orders = nullptr;

void RunScriptPass(CBasicGameShell& shell)
{
    if (g_Orders != nullptr) {
        g_Orders->OnPass();
    }
    if (g_Runner) {
        g_Runner->OnPass(shell);
    }
}

// The game's shell, made as the program makes it; the title's auto-login
// question marked as asked unless the script is the title road's.
CBasicGameShell* CreateShellPlayShell()
{
    return g_AutoLoginAsked ? CreateGameShellWithAutoLoginAsked() : CreateGameShell();
}

// --monkey's parts run the program against no service: the online screens
// are offered a port where nothing listens, so that they fail at once.
constexpr const char* MONKEY_SERVICE_ADDRESS = "127.0.0.1:9";
std::unique_ptr<CShellMonkey> g_Monkey;

void RunMonkeyPass(CBasicGameShell& shell)
{
    if (g_Monkey) {
        g_Monkey->OnPass(shell);
    }
}

// One part of a --monkey run (ShellMonkey.h): the program as a player
// starts it, on its title menu, or on the quick start.
int RunMonkeyPart(const SShellMonkeyOptions& monkey, int64_t timeStepMs)
{
    // Each line reaches the supervising shellplay as it is printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("SUNDERMOOR_HEADLESS", "1", 0);
    std::vector<std::string> words = {"-W"};
    if (!monkey.title) {
        words.push_back("-QUICKSTART");
    }
    g_Monkey = std::make_unique<CShellMonkey>(monkey, timeStepMs);
    g_AutoLoginAsked = !monkey.title;
    SetMessageLoopPassHook(&RunMonkeyPass);
    const int status = RunGameProgram(&CreateShellPlayShell, JoinCommandLineArguments(words), 1);
    SetMessageLoopPassHook(nullptr);
    const int result = g_Monkey->OnProgramEnded(status);
    g_Monkey.reset();
    return result;
}

int Usage()
{
    std::fprintf(stderr, "usage: shellplay SCRIPT [--install DIR] [--user DIR] [--seed N] [--instant-battles]\n"
                         "                [--service HOST:PORT] [--png-prefix PREFIX] [--time-step MS]\n"
                         "                [--map-backdrop] [--inline-turns] [--orders FILE]\n"
                         "       shellplay --monkey SEED --steps N [--monkey-seconds S] [--monkey-allow FILE]\n"
                         "                --user DIR [--install DIR] [--time-step MS] [--service HOST:PORT]\n");
    return 2;
}

// The user folder's Prefs.ini, started from the install's defaults when
// missing; 0 after an "ERROR: " line.
int StartUserPrefs(const std::string& path, const std::string& install)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        // The program would start a missing file from the defaults and
        // drop what was written before it.
        const std::string defaults = (install.empty() ? std::string(".") : install) + "/Data/Default.ini";
        std::filesystem::copy_file(defaults, path, error);
        if (error) {
            std::fprintf(stderr, "ERROR: shellplay: %s cannot start the preferences: %s\n", defaults.c_str(),
                         error.message().c_str());
            return 0;
        }
        std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                     error);
    }
    return 1;
}

// The service address into the user folder's Prefs.ini, every other key
// kept; 0 after an "ERROR: " line.
int WriteServiceAddress(const std::string& user, const std::string& install, const std::string& address)
{
    const std::string path = user + "/Prefs.ini";
    if (StartUserPrefs(path, install) == 0) {
        return 0;
    }
    CPrefs prefs(path, 1);
    if (!prefs.SetString("Online", "ServiceAddress", address)) {
        std::fprintf(stderr, "ERROR: shellplay: the service address cannot be written into %s\n", path.c_str());
        return 0;
    }
    return 1;
}

// The intro book a new game opens on its first turn waits for a click that
// scripts written before it do not give: unless the user folder's Prefs.ini
// says otherwise ("Display" "FirstTurnMsg", as a `prefs FILE` may), it is
// switched off. 0 after an "ERROR: " line.
int SwitchFirstTurnBookOff(const std::string& user, const std::string& install)
{
    const std::string path = user + "/Prefs.ini";
    if (StartUserPrefs(path, install) == 0) {
        return 0;
    }
    CPrefs prefs(path, 1);
    if (prefs.GetInt("Display", "FirstTurnMsg", -1) != -1) {
        return 1;
    }
    if (!prefs.SetInt("Display", "FirstTurnMsg", 0)) {
        std::fprintf(stderr, "ERROR: shellplay: the first-turn book cannot be switched off in %s\n", path.c_str());
        return 0;
    }
    return 1;
}

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}
} // namespace

int main(int argc, char** argv)
{
    std::string scriptPath;
    std::string install;
    std::string user;
    SShellRunOptions options;
    bool instantBattles = false;
    bool mapBackdrop = false;
    std::string service;
    std::string ordersPath;
    SShellMonkeyOptions monkey;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (const int taken = ParseShellMonkeyOption(argc, argv, i, monkey); taken != 0) {
            if (taken < 0) {
                return 2;
            }
            continue;
        }
        if (std::strcmp(argument, "--install") == 0 && hasValue) {
            install = argv[++i];
        } else if (std::strcmp(argument, "--user") == 0 && hasValue) {
            user = argv[++i];
        } else if (std::strcmp(argument, "--seed") == 0 && hasValue) {
            int64_t value = 0;
            if (!ParseToolNumber(argv[++i], 1, 0xFFFFFFFFll, value)) {
                std::fprintf(stderr, "ERROR: shellplay: --seed takes a number from 1 to 4294967295\n");
                return 2;
            }
            options.seed = uint32_t(value);
        } else if (std::strcmp(argument, "--png-prefix") == 0 && hasValue && argv[i + 1][0] != '\0') {
            options.pngPrefix = argv[++i];
        } else if (std::strcmp(argument, "--time-step") == 0 && hasValue) {
            if (!ParseToolNumber(argv[++i], 1, MAX_TIME_STEP_MS, options.timeStepMs)) {
                std::fprintf(stderr, "ERROR: shellplay: --time-step takes a number of milliseconds from 1 to %lld\n",
                             static_cast<long long>(MAX_TIME_STEP_MS));
                return 2;
            }
        } else if (std::strcmp(argument, "--service") == 0 && hasValue) {
            service = argv[++i];
            const size_t colon = service.rfind(':');
            int64_t port = 0;
            if (colon == std::string::npos || colon == 0 ||
                !ParseToolNumber(service.c_str() + colon + 1, 1, 65535, port)) {
                std::fprintf(stderr, "ERROR: shellplay: --service takes HOST:PORT, not '%s'\n", service.c_str());
                return 2;
            }
        } else if (std::strcmp(argument, "--instant-battles") == 0) {
            instantBattles = true;
        } else if (std::strcmp(argument, "--map-backdrop") == 0) {
            mapBackdrop = true;
        } else if (std::strcmp(argument, "--inline-turns") == 0) {
            options.inlineTurns = true;
        } else if (std::strcmp(argument, "--orders") == 0 && hasValue && argv[i + 1][0] != '\0') {
            ordersPath = argv[++i];
        } else if (argument[0] != '-' && scriptPath.empty()) {
            scriptPath = argument;
        } else {
            return Usage();
        }
    }
    if (monkey.enabled != scriptPath.empty() || (monkey.enabled && (monkey.steps == 0 || user.empty()))) {
        // The monkey's own input needs no script, and its programs write
        // their preferences: never a player's own.
        return Usage();
    }
    if (monkey.enabled && service.empty()) {
        service = MONKEY_SERVICE_ADDRESS;
    }
    if (!scriptPath.empty()) {
        scriptPath = AbsolutePath(scriptPath);
    }
    std::error_code error;
    if (!user.empty()) {
        user = AbsolutePath(user);
        std::filesystem::create_directories(user, error);
        // The game's user folder and registry both live there, as for a
        // player of their own.
        setenv("SUNDERMOOR_USER_DIR", user.c_str(), 1);
        setenv("SUNDERMOOR_REGISTRY_DIR", user.c_str(), 1);
    }
    SShellScript script;
    if (!monkey.enabled && ReadShellScript(scriptPath, user, script) == 0) {
        return 2;
    }
    if (script.pictures && options.pngPrefix.empty()) {
        std::fprintf(stderr, "ERROR: shellplay: the script's 'png' needs --png-prefix\n");
        return 2;
    }
    if (!options.pngPrefix.empty()) {
        // Absolute: the program runs in the install folder.
        options.pngPrefix = AbsolutePath(options.pngPrefix);
        std::filesystem::create_directories(std::filesystem::path(options.pngPrefix).parent_path(), error);
    }
    if (!script.prefsFile.empty()) {
        if (user.empty()) {
            std::fprintf(stderr, "ERROR: shellplay: 'prefs' needs --user: a player's own file is never replaced\n");
            return 2;
        }
        std::filesystem::copy_file(script.prefsFile, user + "/Prefs.ini",
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "ERROR: shellplay: the preferences %s cannot be copied: %s\n",
                         script.prefsFile.c_str(), error.message().c_str());
            return 2;
        }
    }
    if (!service.empty()) {
        if (user.empty()) {
            std::fprintf(stderr, "ERROR: shellplay: --service needs --user: a player's own file is never changed\n");
            return 2;
        }
        if (WriteServiceAddress(user, install, service) == 0) {
            return 2;
        }
    }
    if (!user.empty() && SwitchFirstTurnBookOff(user, install) == 0) {
        return 2;
    }
    if (monkey.enabled && !monkey.run) {
        if (PrepareShellMonkeyPrefs(user + "/Prefs.ini") == 0) {
            return 2;
        }
        return SuperviseShellMonkey(monkey, argc, argv, user);
    }
    // Opened before the program runs, whose game starts on a later frame;
    // the path is the caller's, before the install folder is entered.
    CShellOrders orders;
    if (!ordersPath.empty()) {
        std::string reason;
        if (!orders.Open(AbsolutePath(ordersPath), reason)) {
            std::fprintf(stderr, "ERROR: shellplay: --orders: %s\n", reason.c_str());
            return 2;
        }
        g_Orders = &orders;
    }
    if (!install.empty()) {
        std::filesystem::current_path(install, error);
        if (error) {
            std::fprintf(stderr, "ERROR: shellplay: the install folder %s cannot be entered\n", install.c_str());
            return 2;
        }
    }
    if (monkey.run) {
        return RunMonkeyPart(monkey, options.timeStepMs);
    }

    // An online game starts from the client's lobby, a front-end script on
    // the title movie, a title road as a player starts the program: none
    // with the quick start.
    std::vector<std::string> words = {"-W"};
    if (!script.online && !script.frontEnd && !script.title) {
        words.push_back("-QUICKSTART");
    }
    words.insert(words.end(), script.extraArguments.begin(), script.extraArguments.end());
    // Under Xvfb the software renderer's warning box would wait for a
    // click no one gives; an explicit SUNDERMOOR_HEADLESS=0 still shows it.
    setenv("SUNDERMOOR_HEADLESS", "1", 0);
    g_Runner = std::make_unique<CShellScriptRunner>(script, options);
    SetInstantQuickBattles(instantBattles);
    SetMainMapViewBackdrop(mapBackdrop ? MAP_BACKDROP_ARGB : 0);
    g_AutoLoginAsked = !script.title;
    SetMessageLoopPassHook(&RunScriptPass);
    const int status = RunGameProgram(&CreateShellPlayShell, JoinCommandLineArguments(words), 1);
    SetMessageLoopPassHook(nullptr);
    // A script may wait for the program to close itself (Exit, then Yes).
    g_Runner->OnProgramEnded();
    g_Orders = nullptr;
    orders.Close();
    const int failures = g_Runner->GetFailureCount();
    const bool finished = g_Runner->IsFinished();
    g_Runner.reset();
    if (status != 0) {
        std::printf("ERROR: shellplay: the program ended with status %d\n", status);
        return status;
    }
    if (!finished) {
        std::printf("ERROR: shellplay: the program ended before the script did\n");
        return 1;
    }
    std::printf("%s: %d failed\n", failures == 0 ? "PASS" : "FAIL", failures);
    return failures == 0 ? 0 : 1;
}
