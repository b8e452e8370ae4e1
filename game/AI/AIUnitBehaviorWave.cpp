// The wave-towards-target behaviour: its values and its order.
#include "game/AI/AIUnitBehavior.h"

#include "game/AI/AIFaction.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <strings.h>

namespace
{
// Distance is the larger of the two axis gaps, so a diagonal step counts as one tile: from (2, 3)
// to (7, 5) the gaps are 5 and 2, which gives 5.
int32_t WaveTileDistance(const CUnit& unit, int32_t x, int32_t y)
{
    return std::max(std::abs(unit.GetTileX() - x), std::abs(unit.GetTileY() - y));
}

// The nearest living unit of the player (an army counts as itself, never
// its members) strictly nearer than limit tiles, with a reference; null
// without one.
CUnit* FindNearestUnitOf(const CWorld& world, int32_t player, const CUnit& from, int32_t limit)
{
    CUnit* nearest = nullptr;
    // Starting from the limit lets one comparison check both range and nearness. With a limit of
    // 10 a unit 9 tiles away qualifies and one at 10 does not; of two equally near units the first
    // met stays.
    int32_t best = limit;
    for (CUnit* unit : world.HoldUnits()) {
        const bool member = unit->GetArmy() != nullptr && unit->GetArmy() != unit;
        const int32_t distance = WaveTileDistance(*unit, from.GetTileX(), from.GetTileY());
        if (unit->GetOwner() == player && !unit->IsDestroyed() && !member && distance < best) {
            // The loop owns a reference to each unit it visits, so the former nearest has to be
            // released when a nearer one takes its place.
            if (nearest != nullptr) {
                nearest->Release();
            }
            nearest = unit;
            best = distance;
            // Skips the release below: this unit's reference is kept and passes to the caller.
            continue;
        }
        unit->Release();
    }
    return nearest;
}
} // namespace

int CAIUnitBehavior_WaveTowardsTarget::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    struct SElement { const char* name; int32_t* field; };
    const SElement elements[] = {
        {"TargetTileX", &m_TargetTileX},
        {"TargetTileY", &m_TargetTileY},
        {"PatrolRadius", &m_PatrolRadius},
        {"MaxPursuitDistance", &m_MaxPursuitDistance},
        {"TargetPlayerID", &m_TargetPlayerID},
    };
    for (const SElement& element : elements) {
        // Letter case is ignored. A null value stores 0, not the default the field started with,
        // and text without a leading number also gives 0.
        if (::strcasecmp(name, element.name) == 0) {
            *element.field = value != nullptr ? int32_t(std::atol(value)) : 0;
            return 1;
        }
    }
    // Names outside the table go to the base class, which takes "InternalName".
    return CAIUnitBehavior::SetField(name, value);
}

// The names must match the table in SetField, because a saved game restores each pair through it.
void CAIUnitBehavior_WaveTowardsTarget::CollectFields(std::vector<std::pair<std::string, std::string>>& fields) const
{
    fields.emplace_back("TargetTileX", std::to_string(m_TargetTileX));
    fields.emplace_back("TargetTileY", std::to_string(m_TargetTileY));
    fields.emplace_back("PatrolRadius", std::to_string(m_PatrolRadius));
    fields.emplace_back("MaxPursuitDistance", std::to_string(m_MaxPursuitDistance));
    fields.emplace_back("TargetPlayerID", std::to_string(m_TargetPlayerID));
}

int32_t CAIUnitBehavior_WaveTowardsTarget::IsSameAs(const CAIUnitBehavior* other) const
{
    // The cast gives null for a null argument as well as for another kind of behaviour, so both
    // count as different. The internal name plays no part in the comparison.
    const auto* wave = dynamic_cast<const CAIUnitBehavior_WaveTowardsTarget*>(other);
    if (wave == nullptr) {
        return 0;
    }
    return wave->m_TargetTileX == m_TargetTileX && wave->m_TargetTileY == m_TargetTileY &&
                   wave->m_PatrolRadius == m_PatrolRadius && wave->m_MaxPursuitDistance == m_MaxPursuitDistance &&
                   wave->m_TargetPlayerID == m_TargetPlayerID
               ? 1
               : 0;
}

// Compares by value, so a unit holding a separate but equal behaviour counts as carrying this one.
// A unit without a behaviour gives 0.
int32_t CAIUnitBehavior_WaveTowardsTarget::IsCarriedBy(const CUnit* unit) const
{
    return unit != nullptr && IsSameAs(unit->GetAIUnitBehavior()) != 0 ? 1 : 0;
}

void CAIUnitBehavior_WaveTowardsTarget::Execute(CUnit* unit)
{
    CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return;
    }
    // The war goes through the owner's posted request: the behaviour runs on
    // the player's turn thread, which changes nothing itself.
    auto* owner = dynamic_cast<CAIFaction*>(world->GetPlayer(unit->GetOwner()));
    if (owner != nullptr && !owner->IsAtWarWith(m_TargetPlayerID)) {
        owner->PostBehaviourWar(m_TargetPlayerID);
    }
    const std::deque<CGridPoint> noPath;
    CUnit* army = unit->GetArmy();
    if (army != nullptr && army != unit) {
        // An army marching on the same target keeps its members.
        if (IsCarriedBy(army) == 0) {
            // The target tile itself is the fallback when no random tile can be picked near it.
            int32_t x = m_TargetTileX;
            int32_t y = m_TargetTileY;
            int32_t pickedX = -1;
            int32_t pickedY = -1;
            if (world->PickRandomTileNear(x, y, std::max(m_PatrolRadius, 0), pickedX, pickedY, 0, nullptr) != 0) {
                x = pickedX;
                y = pickedY;
            }
            unit->RequestLeaveArmySetDestination(x, y, nullptr, noPath);
        }
        // A member stops here whether or not it was told to leave, so it never chases enemies on
        // its own while in an army.
        return;
    }
    if (unit->IsInCity()) {
        unit->RequestLeaveCitySetDestination(m_TargetTileX, m_TargetTileY, nullptr, 0, noPath);
        return;
    }
    // A negative player ID, the default, skips the search and leaves only the march to the tile.
    CUnit* enemy = m_TargetPlayerID >= 0 ? FindNearestUnitOf(*world, m_TargetPlayerID, *unit, m_MaxPursuitDistance)
                                          : nullptr;
    if (enemy != nullptr) {
        // This does not wait for the unit to be idle, so each run aims again at the tile where the
        // nearest enemy now stands.
        unit->RequestSetDestination(enemy->GetTileX(), enemy->GetTileY(), enemy, 0);
        enemy->Release();
        return;
    }
    // Inside the patrol radius the unit has arrived and waits there.
    const bool idle = !unit->HasOrderOrMove() && !unit->IsMovingAlongPath() && unit->IsAtDestination();
    const bool hasTarget = m_TargetTileX >= 0 && m_TargetTileY >= 0;
    // With a radius of 3, a unit 3 tiles away stays and one 4 tiles away sets out. A negative
    // radius counts as 0, so then only the target tile itself will do.
    if (idle && hasTarget && WaveTileDistance(*unit, m_TargetTileX, m_TargetTileY) > std::max(m_PatrolRadius, 0)) {
        unit->RequestSetDestination(m_TargetTileX, m_TargetTileY, nullptr, 0);
    }
}
