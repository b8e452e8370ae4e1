/*
 * Draws at random from the live units a given unit can melee, or narrows a player's units to a
 * square around a tile, releasing those it drops.
 */
#include "game/Battle/TacticalBattle.h"

#include "game/Battle/TacticalUnit.h"
#include "platform/os/CrtRandom.h"

#include <cstdlib>

CTacticalUnit* CTacticalBattle::FindRandomUnitInReach(CTacticalUnit* unit, const CTacticalUnit* excluded) const
{
    if (unit == nullptr) {
        return nullptr;
    }
    std::vector<CTacticalUnit*> inReach;
    for (CTacticalUnit* other : m_Units) {
        if (other == unit || other == excluded || !IsLive(other)) {
            continue;
        }
        if (unit->CanMeleeAttack(other, 0, 1) != 0) {
            inReach.push_back(other);
        }
    }
    // Leaving here on an empty list also keeps the remainder below from dividing by zero.
    if (inReach.empty()) {
        return nullptr;
    }
    return inReach[size_t(platform::CrtRand()) % inReach.size()];
}

void CTacticalBattle::GetUnitsOfPlayerNear(int32_t player, std::vector<CTacticalUnit*>& out, int32_t x, int32_t y,
                                           int32_t radius) const
{
    GetUnitsOfPlayer(player, out);
    if (radius == -1) {
        return;
    }
    size_t kept = 0;
    for (CTacticalUnit* unit : out) {
        // Each axis is tested alone: radius 2 around (5, 5) keeps (7, 7) and drops (8, 5).
        if (std::abs(unit->CBasicGameObject::GetTileX() - x) <= radius &&
            std::abs(unit->CBasicGameObject::GetTileY() - y) <= radius) {
            out[kept++] = unit;
        } else {
            unit->Release();
        }
    }
    // Past kept lie only moved or released pointers, so the tail is cut off.
    out.resize(kept);
}
