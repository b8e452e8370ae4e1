/*
 * Keeps one bit for each watcher and leaves the print hook set while at least one bit is on, so
 * ending Cards does not silence the lines for Events.
 */
#include "ShellEventWatch.h"

#include "game/Events/GameEventPostHook.h"

#include <cstdio>

namespace
{
uint32_t g_ShellEventWatchers = 0;

void PrintShellEventPosted(const char* name)
{
    std::printf("event: %s posted\n", name);
    std::fflush(stdout);
}
} // namespace

void SetShellEventWatcher(EShellEventWatcher watcher, bool watching)
{
    const uint32_t bit = uint32_t(watcher);
    g_ShellEventWatchers = watching ? g_ShellEventWatchers | bit : g_ShellEventWatchers & ~bit;
    SetGameEventPostHook(g_ShellEventWatchers != 0 ? &PrintShellEventPosted : nullptr);
}
