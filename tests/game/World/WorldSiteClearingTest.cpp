// Building sites are cleared on a live sample game: a city founded in a
// forest fells it, and an improvement takes the place of a world prop.
#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/WorldProp.h"
#include "tests/game/World/LiveWorldTest.h"

#include <gtest/gtest.h>

namespace
{
class WorldSiteClearingTest : public CLiveWorldTest
{
};
} // namespace

TEST_F(WorldSiteClearingTest, AFoundedCityFellsItsForestAndReplacesAProp)
{
    // A forest far enough from every city to found one in.
    int32_t forestX = -1;
    int32_t forestY = -1;
    for (int32_t y = 1; y + 1 < m_World->GetMapHeight() && forestX == -1; ++y) {
        for (int32_t x = 1; x + 1 < m_World->GetMapWidth(); ++x) {
            if (m_World->TileHasForest(x, y) != 0 && m_World->GetTileOwner(x, y) == -1 &&
                m_World->GetTileTerrainVariant(x, y) != 0) {
                forestX = x;
                forestY = y;
                break;
            }
        }
    }
    ASSERT_NE(forestX, -1) << "the sample map has forests";
    SmartPtr<CCity> woodland;
    woodland.Attach(m_World->CreateCity(1, "Woodfell", -1, forestX, forestY, nullptr, 0, 0, 0, -1, 0, 1));
    ASSERT_TRUE(woodland);
    EXPECT_EQ(m_World->TileHasForest(forestX, forestY), 0);

    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    CWorldProp* made = nullptr;
    m_World->CreateWorldProp(nullptr, x + 1, y, "Prop_Stone", 0, 0, 0, &made, 0, 0, 1.0f, 1);
    SmartPtr<CWorldProp> prop;
    prop.Attach(made);
    ASSERT_TRUE(prop);
    SmartPtr<CCity> city;
    city.Attach(m_World->CreateCity(2, "Stoneclear", -1, x + 1, y, nullptr, 0, 0, 0, -1, 0, 1));
    ASSERT_TRUE(city);
    EXPECT_TRUE(prop->IsDestroyed());
    SmartPtr<CWorldProp> left;
    left.Attach(m_World->GetWorldPropAtTile(x + 1, y, false));
    EXPECT_FALSE(left);
}
