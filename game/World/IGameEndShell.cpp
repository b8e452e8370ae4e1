#include "game/World/IGameEndShell.h"

namespace
{
IGameEndShell g_DefaultGameEndShell;
IGameEndShell* g_GameEndShell = &g_DefaultGameEndShell;
}

void SetGameEndShell(IGameEndShell* value)
{
    g_GameEndShell = value != nullptr ? value : &g_DefaultGameEndShell;
}

IGameEndShell& GetGameEndShell()
{
    return *g_GameEndShell;
}
