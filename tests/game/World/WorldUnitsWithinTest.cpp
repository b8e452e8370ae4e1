#include "tests/game/AI/AITestWorld.h"

#include <vector>

// The units near a place: those within the reach both ways, in the world's
// list order, each with a reference for the caller; the rest untouched.
TEST_F(AITestWorld, UnitsWithinAReachAreHeldInListOrder)
{
    CUnit* centre = PlaceUnit(1, 10, 8, 8);
    CUnit* corner = PlaceUnit(2, 11, 11, 5);   // 3 across, 3 down
    CUnit* beyond = PlaceUnit(1, 12, 12, 8);   // 4 across
    CUnit* edge = PlaceUnit(0, 13, 8, 11);     // 3 down
    const int32_t before = beyond->GetRefCount();

    const std::vector<CUnit*> held = m_World->HoldUnitsWithin(8, 8, 3);
    EXPECT_EQ(held, (std::vector<CUnit*>{centre, corner, edge}));
    EXPECT_EQ(beyond->GetRefCount(), before);
    for (CUnit* unit : held) {
        unit->Release();
    }
    EXPECT_EQ(m_World->HoldUnitsWithin(8, 8, 0), (std::vector<CUnit*>{centre}));
    centre->Release();
    // No reach, no units; nor far off the map.
    EXPECT_TRUE(m_World->HoldUnitsWithin(8, 8, -1).empty());
    EXPECT_TRUE(m_World->HoldUnitsWithin(2000000000, -2000000000, 5).empty());
}
