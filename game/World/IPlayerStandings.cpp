/*
 * Holds the installed standings and the two default answers that read the player itself; null
 * restores the default object.
 */
#include "game/World/IPlayerStandings.h"

#include "game/Player/Player.h"
#include "game/Player/TechManager.h"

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

uint32_t IPlayerStandings::GetTechnologiesAcquired(const CPlayer& player) const
{
    const CTechManager* manager = player.GetTechManager();
    // Zero or less gives 0. Testing before the cast matters: a count of -1 would turn into
    // 4294967295.
    return manager != nullptr && manager->GetUnlockedCount() > 0 ? uint32_t(manager->GetUnlockedCount()) : 0u;
}

uint32_t IPlayerStandings::GetPowerRating(const CPlayer& player) const
{
    return player.GetPowerRating();
}
