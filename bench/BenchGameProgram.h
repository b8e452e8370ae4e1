#pragma once

// What the benches that run the game program in process share (under
// xvfb-run -a): the library's filter rule for a row that needs the
// program, a fresh user folder with the preferences a first start writes,
// the frames on a fixed step each drawn at once, the program's close and
// its run as a player starts it, and a saved game of the user folder loaded
// as shellplay loads it. Bench-only.

#include "engine/Core/Prefs.h"
#include "engine/DrawManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/Shell/EntryPoint.h"
#include "game/OrvaneDrawManager.h"
#include "game/OrvaneShell.h"
#include "game/Shell/SaveGameFileManager.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "tools/common/ToolAutoLoginAsked.h"
#include "tools/common/ToolFrameLimiter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <system_error>

namespace benchprogram
{
// Whether the benchmark filter keeps the row (the library's rule: a regular
// expression, "all" or empty for every row, a leading '-' for the others).
inline bool IsRowWanted(const std::string& name)
{
    std::string filter = benchmark::GetBenchmarkFilter();
    if (filter.empty() || filter == "all") {
        return true;
    }
    const bool negative = filter[0] == '-';
    if (negative) {
        filter.erase(0, 1);
    }
    std::regex pattern;
    try {
        pattern = std::regex(filter);
    } catch (const std::regex_error&) {
        // The library reports the bad expression itself.
        return false;
    }
    return std::regex_search(name, pattern) != negative;
}

// A fresh user folder (the temporary folder's folderName) with an empty
// Saves and the preferences a first start writes, in a width x height
// window and without the intro; "" on failure (printed under tool's name).
inline std::string PrepareUserFolder(const char* tool, const char* folderName, int32_t width, int32_t height)
{
    std::error_code error;
    const std::filesystem::path user = std::filesystem::temp_directory_path(error) / folderName;
    std::filesystem::remove_all(user, error);
    std::filesystem::create_directories(user / "Saves", error);
    const std::filesystem::path prefsPath = user / "Prefs.ini";
    std::filesystem::copy_file(std::filesystem::path(SUNDERMOOR_DATA_DIR) / "Data" / "Default.ini", prefsPath, error);
    const bool copied = !error;
    std::filesystem::permissions(prefsPath, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                 error);
    CPrefs prefs(prefsPath.string(), 1);
    if (!copied || !prefs.SetInt("Video", "DisplayWidth", width) || !prefs.SetInt("Video", "DisplayHeight", height) ||
        !prefs.SetInt("Setup", "SkipIntro", 1)) {
        std::fprintf(stderr, "ERROR: %s: the preferences %s could not be written\n", tool, prefsPath.c_str());
        return std::string();
    }
    return user.string();
}

// Each frame frameSeconds of the program's time, and (drawing on the main
// thread) every frame drawn at once: the frame limiter's pacing left out.
// paced: whether the limiter was swapped already.
inline void ApplyPacing(CBasicGameShell& shell, float frameSeconds, bool& paced)
{
    shell.SetFixedFrameTime(frameSeconds);
    if (paced) {
        return;
    }
    auto* drawManager = dynamic_cast<COrvaneDrawManager*>(GetDrawManager());
    if (drawManager == nullptr) {
        return;
    }
    paced = true;
    if (!drawManager->IsGraphicsThreadEnabled()) {
        drawManager->SetFrameLimiter(std::make_unique<CToolFrameLimiter>());
    }
}

// The window asked to close, as a player closes it (the quit without one).
inline void CloseProgram(CBasicGameShell& shell)
{
    if (platform::SWindow* window = shell.GetWindow()) {
        platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
    } else {
        platform::PostQuitMessage(0);
    }
}

// The program in process as a player starts it ("-W"), a player of its own
// (preferences, registry, saves and log in user; the title's auto-login
// question counts as asked), hook called after every pass of its message
// loop; its exit status.
inline int RunProgram(const std::string& user, MessageLoopPassHook hook)
{
    setenv("SUNDERMOOR_USER_DIR", user.c_str(), 1);
    setenv("SUNDERMOOR_REGISTRY_DIR", user.c_str(), 1);
    // The software renderer's warning box would wait for a click under Xvfb.
    setenv("SUNDERMOOR_HEADLESS", "1", 0);
    std::error_code error;
    std::filesystem::current_path(SUNDERMOOR_DATA_DIR, error);
    SetMessageLoopPassHook(hook);
    const int status = RunGameProgram(&CreateGameShellWithAutoLoginAsked, "-W", 1);
    SetMessageLoopPassHook(nullptr);
    return status;
}
// The saved game name of the user folder's Saves loaded as shellplay's
// "load NAME" loads it (the saved-game manager's path of the name); false
// when the manager refuses the name or the load.
inline bool LoadUserSave(const char* name)
{
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    std::string path;
    return manager != nullptr && manager->MakeSavePath(nullptr, name, path) != 0 &&
           manager->LoadGame(path.c_str()) != 0;
}

// The benchmarks registered for the program run in it: a fresh user folder
// (as PrepareUserFolder, the bench's name for both), the program until it
// closes, the library shut down. started is the bench's flag that its pass
// hook ran; when it never did, the failure is printed with the row's
// description. The exit status: 1 without a user folder or a started pass,
// else the program's.
inline int RunBenchInProgram(const char* bench, int32_t width, int32_t height, MessageLoopPassHook hook,
                             const bool& started, const char* rowDescription)
{
    const std::string user = PrepareUserFolder(bench, bench, width, height);
    if (user.empty()) {
        benchmark::Shutdown();
        return 1;
    }
    const int status = RunProgram(user, hook);
    benchmark::Shutdown();
    if (!started) {
        std::fprintf(stderr, "ERROR: %s: %s never ran (the program's status %d, its log %s)\n", bench, rowDescription,
                     status, (std::filesystem::path(user) / "debug.err").c_str());
        return 1;
    }
    return status;
}
} // namespace benchprogram
