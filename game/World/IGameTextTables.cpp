#include "game/World/IGameTextTables.h"

namespace
{
IGameTextTables g_DefaultGameTextTables;
IGameTextTables* g_GameTextTables = &g_DefaultGameTextTables;
}

void SetGameTextTables(IGameTextTables* value)
{
    g_GameTextTables = value != nullptr ? value : &g_DefaultGameTextTables;
}

IGameTextTables& GetGameTextTables()
{
    return *g_GameTextTables;
}
