#include "engine/Shell/EntryPoint.h"

#include "platform/os/Clock.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Services/SingleInstanceGuard.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/Shell/SystemReport.h"

#include <clocale>
#include <cstdio>

namespace
{
const char* const INSTANCE_NAME = "QuentariGame";
MessageLoopPassHook g_PassHook = nullptr;
SProgramStartMoments g_StartMoments;

// Start-up stopped: the shell goes, so nothing it holds outlives the run, and
// the exit status tells a script that the program never ran.
int StopStartup(CBasicGameShell* shell, const char* reason)
{
    EchoDebugMessage("ERROR: the program stops at start-up: %s", reason);
    delete shell;
    SetBasicGameShell(nullptr);
    platform::ShutdownWindowSystem();
    return EXIT_STARTUP_FAILED;
}
} // namespace

void SetMessageLoopPassHook(MessageLoopPassHook hook)
{
    g_PassHook = hook;
}

bool RunMessageLoopPass(CBasicGameShell& shell, int* quitCode)
{
    // The counter starts at 40 and drops before each look, so at most 39
    // messages are handled before the frame runs.
    int budget = 40;
    platform::SMessage message;
    while (--budget > 0 && platform::PeekMessage(message, false)) {
        platform::PeekMessage(message, true);
        if (message.message == platform::WM_QUIT) {
            if (quitCode != nullptr) {
                *quitCode = int(intptr_t(message.wParam));
            }
            return false;
        }
        platform::DispatchMessage(message);
    }

    CDrawManager* drawManager = GetDrawManager();
    if (drawManager && drawManager->IsDeviceLost()) {
        // The graphics thread, when it runs, is still letting go of the
        // device's objects until it has released the device: this thread
        // takes its place only then.
        if (!drawManager->IsLostDeviceReleased()) {
            return true;
        }
        RecordGraphicsThread();
        if (shell.RestoreLostDevice() == 0) {
            return true;
        }
    }
    if (!shell.IsClosing()) {
        shell.RunFrame();
    }
    return true;
}

SProgramStartMoments GetProgramStartMoments()
{
    return g_StartMoments;
}

int RunGameProgram(CreateShellFunction createShell, const std::string& commandLine, int showCommand)
{
    g_StartMoments = SProgramStartMoments();
    g_StartMoments.entered = platform::GetPerformanceCounter();
    CSingleInstanceGuard instanceGuard(INSTANCE_NAME, true);
    // The copy already running took the player's request: nothing failed.
    if (instanceGuard.IsAlreadyRunning()) {
        return EXIT_CLEAN;
    }

    CBasicGameShell* shell = createShell ? createShell() : nullptr;
    if (!shell) {
        EchoDebugMessage("ERROR: the program stops at start-up: the game shell could not be made");
        return EXIT_STARTUP_FAILED;
    }
    SetBasicGameShell(shell);

    std::remove(shell->GetLogFilePath().c_str());
    std::remove(shell->GetMemoryLogPath().c_str());
    shell->LogVersion();
    if (!shell->CheckWorkingDirectory(1)) {
        return StopStartup(shell, "no install folder holds the game's data");
    }
    shell->StartupHook();
    shell->InitializeSocialPosting();

    // Numbers are printed and parsed with a decimal point whatever the
    // user's locale says, before anything reads the preferences.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");

    shell->GetCurrentDirectory();
    DebugMessage("Entering WinMain");
    shell->LoadPreferences();
    if (!shell->ParseCommandLine(commandLine.c_str())) {
        return StopStartup(shell, "the command line was refused");
    }
    if (!RunSystemReport()) {
        return StopStartup(shell, "no OpenGL of the version the game needs");
    }
    shell->LoadStringTables();
    shell->CreateCrashReporter();
    shell->SetResourceDirectories();
    if (FAILED(shell->Initialize(showCommand))) {
        DebugMessage("Shell Initialization failed");
        return StopStartup(shell, "the shell could not be initialised");
    }
    shell->ShowSplashScreen();
    g_StartMoments.splashShown = platform::GetPerformanceCounter();
    DebugMessage("Start-up: the splash screen shown %lld ms after the start",
                 static_cast<long long>((g_StartMoments.splashShown - g_StartMoments.entered) * 1000 /
                                        platform::GetPerformanceFrequency()));

    // The quit carries the status: 0 after a clean end, else what the shell
    // asked for (a start that found its definitions broken ends with 1).
    int quitCode = EXIT_CLEAN;
    while (RunMessageLoopPass(*shell, &quitCode)) {
        if (g_PassHook != nullptr) {
            g_PassHook(*shell);
        }
    }

    DebugMessage("Main Shell terminating normally");
    delete shell;
    SetBasicGameShell(nullptr);
    platform::ShutdownWindowSystem();
    return quitCode;
}
