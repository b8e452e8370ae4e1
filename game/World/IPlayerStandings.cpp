#include "game/World/IPlayerStandings.h"

namespace
{
IPlayerStandings g_DefaultPlayerStandings;
IPlayerStandings* g_PlayerStandings = &g_DefaultPlayerStandings;
}

void SetPlayerStandings(IPlayerStandings* value)
{
    g_PlayerStandings = value != nullptr ? value : &g_DefaultPlayerStandings;
}

IPlayerStandings& GetPlayerStandings()
{
    return *g_PlayerStandings;
}
