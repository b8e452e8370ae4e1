#include "game/AI/AISkeleton.h"

#include "engine/Core/SmartPtr.h"
#include "game/Objects/Champion.h"
#include "game/Objects/RallyPoint.h"
#include "tests/game/AI/AITestWorld.h"

#include <gtest/gtest.h>

namespace
{
class AISkeletonSearch : public AITestWorld
{
protected:
    // The found unit's id and the distance; -1 for none. The reference the
    // search gives is released here.
    static int32_t IdOf(CUnit* unit)
    {
        if (unit == nullptr) {
            return -1;
        }
        const int32_t id = unit->GetObjectID();
        unit->Release();
        return id;
    }
};
} // namespace

// From (5, 5): enemies at (7, 5) and (3, 7) (both 2 tiles, the first listed
// wins the tie), an enemy on the tile itself, a unit of a player at peace and
// an own unit nearer.
TEST_F(AISkeletonSearch, EnemyTargetIsTheNearestEnemyOffTheTileThatPassesEveryFilter)
{
    PlaceUnit(1, 11, 7, 5);
    PlaceUnit(1, 12, 3, 7);
    PlaceUnit(1, 13, 5, 5);
    PlaceUnit(2, 21, 6, 5);
    PlaceUnit(0, 1, 6, 6);
    const int32_t any = CAISkeleton::ANY_TERRITORY_OWNER;
    struct SCase { const char* name; int32_t divisor; float limit; int32_t maxDistance; int32_t owner; int32_t id; int32_t distance; };
    const SCase cases[] = {
        {"nearest enemy, first of a tie", 1, 100.0f, 10, any, 11, 2},
        {"out of reach", 1, 100.0f, 1, any, -1, CAISkeleton::NO_DISTANCE},
        {"stronger than the limit", 1, -1.0f, 10, any, -1, CAISkeleton::NO_DISTANCE},
        {"divisor 0 is no fault", 0, 100.0f, 10, any, 11, 2},
        {"territory of nobody asked for", 1, 100.0f, 10, -1, 11, 2},
        {"territory of player 1 asked for", 1, 100.0f, 10, 1, -1, CAISkeleton::NO_DISTANCE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t distance = 0;
        EXPECT_EQ(IdOf(Self().FindEnemyTargetUnit(5, 5, c.divisor, c.limit, c.maxDistance, distance, 0, c.owner, 0)),
                  c.id);
        EXPECT_EQ(distance, c.distance);
    }
    // Only major factions: these opponents have no faction at all.
    int32_t distance = 0;
    EXPECT_EQ(IdOf(Self().FindEnemyTargetUnit(5, 5, 1, 100.0f, 10, distance, 0, any, 1)), -1);
}

// A nearer enemy turned away by a later filter leaves the kept distance as
// it was: the next one nearer than the kept still wins. Listed: 14 (4
// tiles), 11 (2 tiles, stationed in a city of player 1), 12 (3 tiles).
TEST_F(AISkeletonSearch, EnemyTargetPassedOverByALaterFilterKeepsTheSearchGoing)
{
    PlaceUnit(1, 14, 9, 9);
    CUnit* stationed = PlaceUnit(1, 11, 7, 5);
    PlaceUnit(1, 12, 5, 8);
    stationed->SetCity(PlaceCity(40, 1, 7, 5));
    struct SCase { const char* name; int32_t skipInCities; int32_t id; int32_t distance; };
    const SCase cases[] = {
        {"the stationed unit is the nearest", 0, 11, 2},
        {"units in cities skipped: the next nearer", 1, 12, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t distance = 0;
        EXPECT_EQ(IdOf(Self().FindEnemyTargetUnit(5, 5, 1, 100.0f, 10, distance, c.skipInCities,
                                                  CAISkeleton::ANY_TERRITORY_OWNER, 0)),
                  c.id);
        EXPECT_EQ(distance, c.distance);
    }
}

TEST_F(AISkeletonSearch, NearestEnemyAndOwnUnits)
{
    PlaceUnit(1, 11, 7, 5);
    PlaceUnit(1, 13, 5, 5);
    PlaceUnit(2, 21, 6, 5);
    PlaceUnit(0, 1, 5, 5);
    PlaceUnit(0, 2, 6, 6);
    CUnit* rallied = PlaceUnit(0, 3, 9, 9);
    CUnit* gone = PlaceUnit(0, 4, 5, 4);
    gone->Destroy(1, 1);
    SmartPtr<CRallyPoint> point;
    point.Attach(Self().GetOrCreateRallyPoint(9, 9, 0, 0));

    int32_t distance = 0;
    EXPECT_EQ(IdOf(Self().FindNearestEnemyUnit(5, 5, distance)), 13);   // the tile itself counts
    EXPECT_EQ(distance, 0);
    EXPECT_EQ(IdOf(Self().FindNearestEnemyUnit(-1, -1, distance)), 13);
    m_World->GetPlayer(1)->SetRelationLevel(0, 6);
    Self().SetRelationLevel(1, 6);
    EXPECT_EQ(IdOf(Self().FindNearestEnemyUnit(5, 5, distance)), -1);
    EXPECT_EQ(distance, CAISkeleton::NO_DISTANCE);

    struct SCase { const char* name; int32_t atRally; int32_t id; int32_t distance; };
    const SCase cases[] = {
        {"the own tile and the destroyed unit are passed", 0, 2, 1},
        {"only units on a rally point", 1, 3, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IdOf(Self().FindNearestOwnUnit(5, 5, distance, 0, c.atRally)), c.id);
        EXPECT_EQ(distance, c.distance);
    }
    EXPECT_TRUE(Self().IsUnitAtRallyPoint(rallied));
    EXPECT_EQ(IdOf(Self().FindNearestOwnUnit(9, 9, distance, 0, 1)), -1);
    EXPECT_EQ(distance, CAISkeleton::NO_DISTANCE);
}

TEST_F(AISkeletonSearch, StrongestChampionIsNeverTheSovereignNorAPlainUnit)
{
    EXPECT_EQ(Self().GetStrongestChampion(), nullptr);
    PlaceUnit(0, 1, 2, 2);
    auto* sovereign = new CChampion(0, nullptr, nullptr, nullptr);
    auto* hero = new CChampion(1, nullptr, nullptr, nullptr);
    for (CChampion* champion : {sovereign, hero}) {
        champion->SetKeepAlive(0);
        champion->SetOwner(0);
        m_World->AddUnit(champion);
        Self().AddUnit(champion);
    }
    sovereign->SetObjectID(5);
    hero->SetObjectID(6);
    EXPECT_EQ(IdOf(Self().GetStrongestChampion()), 6);
}
