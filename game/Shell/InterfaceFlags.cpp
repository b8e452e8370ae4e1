/*
 * Holds two plain flags and passes two values on to the world or the shell, looked up on each
 * call. The refresh request is one-shot: several requests before a take collapse into one. The
 * graphics flag stays as set until the next set call.
 */
#include "game/Shell/InterfaceFlags.h"

#include "game/OrvaneShell.h"
#include "game/World/World.h"

namespace
{
bool g_MainScreenRefreshRequested = false;
bool g_ForceGraphicsRefresh = false;
} // namespace

void RequestMainScreenRefresh()
{
    g_MainScreenRefreshRequested = true;
}

bool TakeMainScreenRefreshRequest()
{
    const bool requested = g_MainScreenRefreshRequested;
    g_MainScreenRefreshRequested = false;
    return requested;
}

void SetForceGraphicsRefresh(bool force)
{
    g_ForceGraphicsRefresh = force;
}

bool IsForceGraphicsRefresh()
{
    return g_ForceGraphicsRefresh;
}

void SetWorldValue(int32_t value)
{
    if (CWorld* world = GetWorld()) {
        world->NoticesPending = value;
    }
}

void SetShellDebugText(const char* text)
{
    if (COrvaneShell* shell = GetOrvaneShell()) {
        shell->SetDebugText(text);
    }
}
