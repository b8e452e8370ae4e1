#pragma once

#include "game/World/WorldUnitMeetsCriteria.h"

#include <cstdint>

// A unit that threatens a player: it stands inside the player's territory
// on a tile the player sees now, belongs to another player than the
// champion NPCs, and that player is at war with the player. The turn
// report's threat entry and the computer players ask for these through
// CWorld::FindThreatsToPlayer. Only a human player has a fog of war to see
// through; a computer player's territory lies open to it.
//
// Threads: as the base; the player and the world are read, never changed.
class CUnitIsThreatToPlayer : public CWorldUnitMeetsCriteria
{
public:
    // The player is looked up in the world once, here; without a world or
    // such a player no unit passes.
    CUnitIsThreatToPlayer(int32_t playerIndex, int32_t onlyVisible, int32_t skipDestroyed);

    int32_t Test(const CUnit* unit) const override;

private:
    int32_t m_PlayerIndex = -1;
    bool m_HasPlayer = false;
};
