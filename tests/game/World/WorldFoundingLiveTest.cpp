// Founding cities on a live sample game: the site is cleared (a forest is
// felled, a world prop makes way) and the city is named from its founder's
// list, or made up when the list has none.
#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Player/Player.h"
#include "game/Objects/WorldProp.h"
#include "tests/game/World/LiveWorldTest.h"

#include <gtest/gtest.h>

namespace
{
class WorldFoundingLiveTest : public CLiveWorldTest
{
protected:
    // A city of the owner on the first open land far enough from the others.
    SmartPtr<CCity> Found(int32_t owner, const char* name)
    {
        SmartPtr<CCity> city;
        int32_t x = 0;
        int32_t y = 0;
        for (int32_t tries = 0; tries < 40 && !city && FindOpenRow(x, y); ++tries) {
            city.Attach(m_World->CreateCity(owner, name, -1, x + 1, y, nullptr, 0, 0, 0, -1, 0, 1));
        }
        return city;
    }
};
} // namespace

TEST_F(WorldFoundingLiveTest, AFoundedCityFellsItsForestAndReplacesAProp)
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

TEST_F(WorldFoundingLiveTest, ACityIsNamedByTheCitiesItsOwnerFoundedAndElseMadeUp)
{
    CPlayer* founder = m_World->GetPlayer(2);
    ASSERT_NE(founder, nullptr);
    SmartPtr<CFactionConfig> faction;
    faction.Attach(dynamic_cast<CFactionConfig*>(founder->GetFaction()));
    ASSERT_TRUE(faction);
    ASSERT_GE(faction->GetCityNames().size(), 2u);

    // A city taken from another player does not move the founder's names on.
    SmartPtr<CCity> taken = Found(1, "Takenhold");
    ASSERT_TRUE(taken);
    taken->ChangeOwnerByConquest(2);
    ASSERT_EQ(taken->GetOwnerPlayerId(), 2);
    int32_t founded = 0;
    for (CCity* city : m_World->HoldCities()) {
        founded += city->GetFounderPlayer() == 2 ? 1 : 0;
        city->Release();
    }
    ASSERT_LT(founded, int32_t(founder->GetNumCities()));
    SmartPtr<CCity> next = Found(2, nullptr);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetCityName(), faction->GetCityName(founded));

    // A player without a faction list gets a made-up name, not a number.
    SmartPtr<CCity> wild = Found(m_World->WildCreaturesPlayerIndex, nullptr);
    ASSERT_TRUE(wild);
    EXPECT_FALSE(wild->GetCityName().empty());
    EXPECT_EQ(wild->GetCityName().rfind("City ", 0), std::string::npos) << wild->GetCityName();
}
