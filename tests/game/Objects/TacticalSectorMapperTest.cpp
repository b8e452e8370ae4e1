#include "game/Objects/TacticalSectorMapper.h"

#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"

#include <gtest/gtest.h>

// The battle map's mapper: bad sizes leave none, a made one has the
// tactical search settings, one path finder and nothing hidden, a second
// call keeps it, and only the mapper made here is deleted.
TEST(TacticalSectorMapperTest, MadeOnceWithTheTacticalSettingsAndDeletedOnlyWhenOwned)
{
    ASSERT_EQ(GetTacticalSectorMapper(), nullptr);
    EXPECT_EQ(CreateTacticalSectorMapper(100, 16, 0, 24), E_INVALIDARG);
    EXPECT_EQ(CreateTacticalSectorMapper(100, 0, 24, 24), E_INVALIDARG);
    EXPECT_EQ(GetTacticalSectorMapper(), nullptr);

    ASSERT_EQ(CreateTacticalSectorMapper(100, 16, 24, 20), S_OK);
    CSectorMapper* mapper = GetTacticalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->GetMapWidth(), 32) << "whole sectors cover the map";
    EXPECT_EQ(mapper->GetMapHeight(), 32);
    EXPECT_EQ(mapper->GetTileWidth(), 100);
    EXPECT_EQ(mapper->GetPathFinderCount(), 1);
    EXPECT_EQ(mapper->GetUnreachedMark(), 0xFFFF);
    EXPECT_EQ(mapper->GetImpassableMark(), 0xFFFE);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(mapper->GetPathCostFactors()[i], TACTICAL_PATH_COST_FACTORS[i]);
    }
    EXPECT_TRUE(mapper->GetVisibilityGrid()->IsRevealAll());
    EXPECT_EQ(CreateTacticalSectorMapper(100, 16, 64, 64), S_OK);
    EXPECT_EQ(GetTacticalSectorMapper(), mapper);
    DestroyTacticalSectorMapper();
    EXPECT_EQ(GetTacticalSectorMapper(), nullptr);

    CSectorMapper borrowed;
    SetTacticalSectorMapper(&borrowed);
    DestroyTacticalSectorMapper();
    EXPECT_EQ(GetTacticalSectorMapper(), &borrowed);
    SetTacticalSectorMapper(nullptr);
}
