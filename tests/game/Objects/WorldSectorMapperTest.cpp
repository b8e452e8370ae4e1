/*
 * Creates the world's sector mapper, checks the values it starts with, and checks that both ways
 * of reaching the current mapper agree after creation, destruction and a refused size. The mapper
 * is global state, so the first test destroys it before it ends.
 */
#include "game/Objects/WorldSectorMapper.h"

#include "game/Objects/OrvaneSectorMapper.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <set>

TEST(WorldSectorMapper, SetUpGivesTheWorldMapValues)
{
    // The sizes follow from the arguments: width 4 * 3 = 12, height 4 * 2 = 8, and a quadrant is
    // 100 / 2 = 50 wide.
    COrvaneSectorMapper* mapper = CreateWorldSectorMapper(100, 4, 3, 2);
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(GetWorldSectorMapper(), mapper);
    EXPECT_EQ(CSectorMapper::GetCurrentSectorMapper(), mapper);
    const int32_t* factors = mapper->GetPathCostFactors();
    const int32_t expected[5] = {10, 10, 8, 8, 8};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(factors[i], expected[i]) << i;
    }
    EXPECT_EQ(mapper->GetUnreachedMark(), 0xFFFF);
    EXPECT_EQ(mapper->GetImpassableMark(), 0xFFFE);
    EXPECT_EQ(mapper->GetMapWidth(), 12);
    EXPECT_EQ(mapper->GetMapHeight(), 8);
    EXPECT_EQ(mapper->GetViewMargin(), 50);
    EXPECT_EQ(mapper->GetPathFinderCount(), 8);
    EXPECT_EQ(mapper->GetInfluenceKinds(), (std::set<int32_t>{3, 14}));
    EXPECT_EQ(mapper->GetQuadrantsPerTileAcross(), 2);
    EXPECT_EQ(mapper->GetQuadrantWidth(), 50);

    // A second set-up while a mapper is current changes nothing.
    EXPECT_EQ(CreateWorldSectorMapper(50, 2, 1, 1), mapper);
    EXPECT_EQ(mapper->GetMapWidth(), 12);

    DestroyWorldSectorMapper();
    EXPECT_EQ(GetWorldSectorMapper(), nullptr);
    EXPECT_EQ(CSectorMapper::GetCurrentSectorMapper(), nullptr);
    // Destroying again with no mapper left must be harmless.
    DestroyWorldSectorMapper();
}

TEST(WorldSectorMapper, RefusedSizesLeaveNoMapper)
{
    // In place before the call, so the error logged for the zero size is caught.
    CTestLog log;
    EXPECT_EQ(CreateWorldSectorMapper(0, 4, 3, 2), nullptr);
    EXPECT_EQ(GetWorldSectorMapper(), nullptr);
    EXPECT_EQ(CSectorMapper::GetCurrentSectorMapper(), nullptr);
    EXPECT_GE(log.Count("ERROR: CreateWorldSectorMapper"), 1u);
}
