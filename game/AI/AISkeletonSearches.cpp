// The computer player's searches for the units its orders start from.
#include "game/AI/AISkeleton.h"

#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdlib>

namespace
{
int32_t SearchTileDistance(const CUnit& unit, int32_t x, int32_t y)
{
    return std::max(std::abs(unit.GetTileX() - x), std::abs(unit.GetTileY() - y));
}

// An army stands for its members: a member is never found on its own.
bool IsSearchArmyMember(const CUnit& unit)
{
    return unit.GetArmy() != nullptr && unit.GetArmy() != &unit;
}

// Keeps the strictly nearest of the units offered, with its reference; the
// others' references are given back.
class CNearestUnitPick
{
public:
    ~CNearestUnitPick()
    {
        if (m_Unit != nullptr) {
            m_Unit->Release();
        }
    }
    void Offer(CUnit* unit, int32_t distance)
    {
        if (distance < m_Distance) {
            if (m_Unit != nullptr) {
                m_Unit->Release();
            }
            unit->AddRef();
            m_Unit = unit;
            m_Distance = distance;
        }
    }
    // Only a unit strictly nearer than the one kept can still be chosen.
    bool IsNearer(int32_t distance) const { return distance < m_Distance; }
    // The unit with the reference for the caller.
    CUnit* Take(int32_t& outDistance)
    {
        outDistance = m_Distance;
        CUnit* unit = m_Unit;
        m_Unit = nullptr;
        return unit;
    }

private:
    CUnit* m_Unit = nullptr;
    int32_t m_Distance = CAISkeleton::NO_DISTANCE;
};

// Runs visit over the world's units, each held for the call.
template <class Visit>
void VisitHeldWorldUnits(const CWorld& world, Visit visit)
{
    for (CUnit* unit : world.HoldUnits()) {
        visit(*unit);
        unit->Release();
    }
}

// The same for the units within reach of (x, y) by SearchTileDistance: a
// search bounded by a distance holds none of the others.
template <class Visit>
void VisitHeldWorldUnitsWithin(const CWorld& world, int32_t x, int32_t y, int32_t reach, Visit visit)
{
    for (CUnit* unit : world.HoldUnitsWithin(x, y, reach)) {
        visit(*unit);
        unit->Release();
    }
}
} // namespace

CUnit* CAISkeleton::FindEnemyTargetUnit(int32_t x, int32_t y, int32_t divisor, float strengthLimit,
                                        int32_t maxDistance, int32_t& outDistance, int32_t skipInCities,
                                        int32_t tileOwner, int32_t onlyMajorFactions) const
{
    outDistance = NO_DISTANCE;
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    const int32_t continent = world->GetTileContinentID(x, y);
    // A city's strength divided by 0 would let every city pass or none.
    const float cityDivisor = float(divisor > 0 ? divisor : 1);
    CNearestUnitPick nearest;
    VisitHeldWorldUnitsWithin(*world, x, y, maxDistance, [&](CUnit& unit) {
        const int32_t owner = unit.GetOwner();
        if (unit.IsDestroyed() || owner == GetPlayerIndex() || !IsAtWarWith(owner) || IsSearchArmyMember(unit)) {
            return;
        }
        if (world->GetTileContinentID(unit.GetTileX(), unit.GetTileY()) != continent) {
            return;
        }
        const int32_t distance = SearchTileDistance(unit, x, y);
        if (distance > maxDistance || distance == 0) {
            return;
        }
        if (unit.IsCaravan() && Roll(10) != 1) {
            return;
        }
        // The filters left draw nothing, so one that cannot change the
        // choice is not asked: a unit no nearer than the one kept, and the
        // power rating (computed afresh from the unit's stats) only after
        // the cheap tests.
        if (!nearest.IsNearer(distance)) {
            return;
        }
        CCity* city = unit.GetCity();
        if (skipInCities != 0 && city != nullptr) {
            return;
        }
        if (tileOwner != ANY_TERRITORY_OWNER && world->GetTileOwner(unit.GetTileX(), unit.GetTileY()) != tileOwner) {
            return;
        }
        if (onlyMajorFactions != 0) {
            const CPlayer* ownerPlayer = world->GetPlayer(owner);
            if (ownerPlayer != nullptr && ownerPlayer->IsMajorFaction() == 0) {
                return;
            }
        }
        if (float(unit.GetPowerRating()) / float(divisor + 1) > strengthLimit) {
            return;
        }
        if (city != nullptr && float(city->GetDefenseStrength()) / cityDivisor > strengthLimit) {
            return;
        }
        nearest.Offer(&unit, distance);
    });
    return nearest.Take(outDistance);
}

CUnit* CAISkeleton::FindNearestEnemyUnit(int32_t x, int32_t y, int32_t& outDistance) const
{
    outDistance = NO_DISTANCE;
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    CNearestUnitPick nearest;
    VisitHeldWorldUnits(*world, [&](CUnit& unit) {
        if (unit.IsDestroyed() || unit.GetUnitClass() == UNIT_CLASS_NPC_CHAMP || !IsAtWarWith(unit.GetOwner()) ||
            IsSearchArmyMember(unit)) {
            return;
        }
        nearest.Offer(&unit, SearchTileDistance(unit, x, y));
    });
    return nearest.Take(outDistance);
}

CUnit* CAISkeleton::FindNearestOwnUnit(int32_t x, int32_t y, int32_t& outDistance, int32_t skipInCities,
                                       int32_t atRallyPoint) const
{
    outDistance = NO_DISTANCE;
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    CNearestUnitPick nearest;
    VisitHeldWorldUnits(*world, [&](CUnit& unit) {
        if (unit.IsDestroyed() || (unit.GetTileX() == x && unit.GetTileY() == y) || IsSearchArmyMember(unit) ||
            unit.GetOwner() != GetPlayerIndex()) {
            return;
        }
        if ((skipInCities != 0 && unit.IsInCity()) || (atRallyPoint != 0 && !IsUnitAtRallyPoint(&unit))) {
            return;
        }
        nearest.Offer(&unit, SearchTileDistance(unit, x, y));
    });
    return nearest.Take(outDistance);
}

bool CAISkeleton::IsUnitAtRallyPoint(const CUnit* unit) const
{
    return unit != nullptr && HasRallyPoint(unit->GetTileX(), unit->GetTileY());
}

CUnit* CAISkeleton::GetStrongestChampion() const
{
    CUnit* strongest = nullptr;
    int32_t best = 0;
    ForEachUnit([&](CUnit* unit) {
        if (unit == nullptr || unit->GetOwner() != GetPlayerIndex() || !unit->IsChampion() || unit->IsSovereign()) {
            return;
        }
        const int32_t rating = unit->GetPowerRating();
        if (strongest == nullptr || rating > best) {
            if (strongest != nullptr) {
                strongest->Release();
            }
            unit->AddRef();
            strongest = unit;
            best = rating;
        }
    });
    return strongest;
}
