#pragma once

#include "engine/Shell/BasicGameShell.h"
#include "game/OrvaneShell.h"
#include "platform/os/Registry.h"

#include <cstdio>

// The game's shell as the program makes it, with the title's once-only
// question whether to log in automatically marked as asked under the
// shell's own registry key, as after a player's first start: a developer
// program that drives the program in process is about other screens than
// that question, which would hold every popup behind it.
//
// Threads: the main thread, before the program runs.
inline CBasicGameShell* CreateGameShellWithAutoLoginAsked()
{
    CBasicGameShell* shell = CreateGameShell();
    if (shell != nullptr &&
        !platform::RegistryWriteDword(platform::REGISTRY_CURRENT_USER, shell->GetRegistryBaseKey(), "AutoLoginPrompt",
                                      1)) {
        std::fprintf(stderr, "WARNING: the auto-login question could not be marked as asked\n");
    }
    return shell;
}
