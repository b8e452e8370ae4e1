/*
 * Answers a unit's questions about the game and its players when no world is installed, and holds
 * the pointer to the installed one. The defaults live in the base class, so a world overrides only
 * what it knows, and the notifications of a unit's destruction end here silently.
 */
#include "game/Objects/IUnitWorld.h"

namespace
{
// No world: no players, no campaign, turn 0, nobody to tell.
class CNoUnitWorld : public IUnitWorld
{
};

CNoUnitWorld g_NoUnitWorld;
IUnitWorld* g_UnitWorld = nullptr;
} // namespace

bool IUnitWorld::IsCampaignGame() const
{
    return false;
}

int32_t IUnitWorld::GetCurrentTurn() const
{
    return 0;
}

bool IUnitWorld::PlayerExists(int32_t) const
{
    return false;
}

int32_t IUnitWorld::GetPlayerFactionKind(int32_t) const
{
    return -1;
}

float IUnitWorld::GetPlayerResource(int32_t, const char*) const
{
    return 0.0f;
}

int32_t IUnitWorld::GetPlayerShardCount(int32_t, int32_t) const
{
    return 0;
}

void IUnitWorld::AdjustLimitedUnitCount(int32_t, const char*, int32_t)
{
}

void IUnitWorld::OnLocalUnitGoing(CUnit*, bool)
{
}

void IUnitWorld::OnWildlandUnitGone(int32_t, CUnit*)
{
}

CUnit* IUnitWorld::FindUnitByID(int32_t) const
{
    return nullptr;
}

void IUnitWorld::RecheckGoodieHutGuardians(int32_t)
{
}

void IUnitWorld::OnOwnedUnitDestroyed(int32_t, CUnit*, bool)
{
}

void SetUnitWorld(IUnitWorld* world)
{
    g_UnitWorld = world;
}

// Chosen anew on each call; a reference held across SetUnitWorld keeps naming the former world.
IUnitWorld& GetUnitWorld()
{
    return g_UnitWorld != nullptr ? *g_UnitWorld : g_NoUnitWorld;
}
