/*
 * Checks the priority looked up for an object kind, then the order in which a mixed candidate list
 * leaves the sort. The objects carry nothing but a kind, so no world is set up.
 */
#include "game/PickPriority.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"

#include <gtest/gtest.h>

namespace
{
SmartPtr<CBasicGameObject> MakeObject(int32_t kind)
{
    SmartPtr<CBasicGameObject> object(new CBasicGameObject());
    object->SetKind(kind);
    return object;
}
} // namespace

TEST(PickPriority, RankedKindsComeFirstAndEveryOtherKindAfterThem)
{
    const SPickPriorityTable table = MakePickPriorityTable();
    struct SCase
    {
        int32_t kind;
        uint32_t priority;
    };
    // Kinds lying between or beyond the ranked ones, such as 5, 21 and -1, must give the unranked
    // value and not a neighbour's rank.
    const SCase cases[] = {
        {0, PICK_PRIORITY_UNRANKED}, {2, 1}, {3, 2}, {5, PICK_PRIORITY_UNRANKED}, {9, 3}, {14, 8},
        {17, 9}, {20, 10}, {21, PICK_PRIORITY_UNRANKED}, {22, PICK_PRIORITY_UNRANKED}, {-1, PICK_PRIORITY_UNRANKED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(GetPickPriority(table, c.kind), c.priority);
    }
}

TEST(PickPriority, TheSortPutsAUnitBeforeItsCityTileAndAHutBeforeAForest)
{
    SmartPtr<CBasicGameObject> cityTile = MakeObject(14);
    SmartPtr<CBasicGameObject> unit = MakeObject(2);
    SmartPtr<CBasicGameObject> forest = MakeObject(5);
    SmartPtr<CBasicGameObject> hut = MakeObject(9);
    // By the priorities above 2 has 1, 9 has 3 and 14 has 8, so they come out in that order; 5 is
    // unranked and follows, with the null behind even that.
    std::vector<CBasicGameObject*> candidates = {forest.Get(), nullptr, cityTile.Get(), hut.Get(), unit.Get()};
    SortPickCandidates(candidates);
    EXPECT_EQ(candidates, (std::vector<CBasicGameObject*>{unit.Get(), hut.Get(), cityTile.Get(), forest.Get(),
                                                          nullptr}));
}
