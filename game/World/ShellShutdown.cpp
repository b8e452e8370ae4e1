/*
 * Keeps the flag in one process-wide atomic, so no lock is needed.
 */
#include "game/World/ShellShutdown.h"

#include <atomic>

namespace
{
std::atomic<bool> g_ShuttingDown{false};
}

void SetShellShuttingDown(bool shuttingDown)
{
    g_ShuttingDown.store(shuttingDown);
}

bool IsShellShuttingDown()
{
    return g_ShuttingDown.load();
}
