#include "WorldTestSupport.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Objects/ImprovementTestTypes.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// A 16 x 8 map whose one beach at (4, 3) yields grain: the land tiles
// beside it, (3, 3) and (5, 3), are the only ones a city can be founded
// on. The land in the south-west and the south-east has no grain; the
// south-east lies out of every search's reach of the beach.
const std::vector<std::string> FOUNDING_MAP = {
    "WWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWW",
    "WWWLBLWWWWWWWWWW",
    "WWWWWWWWWWWWWWWW",
    "LLLLLLLLWWWWLLLL",
    "LLLLLLLLWWWWLLLL",
    "LLLLLLLLWWWWLLLL",
};

class WorldFoundingTileSearchTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_Grid.Build(FOUNDING_MAP);
        SmartPtr<COrvaneGameModifier> grain(new COrvaneGameModifier());
        grain->SetKeepAlive(0);
        grain->ModType = "Resource";
        grain->Attribute = "TileYieldGrain";
        grain->Value = 1.0f;
        ASSERT_EQ(CTestGrid::TypeOfLetter('B')->AddChild(grain.Get()), 1);
        m_Grid.Map().AddRef();
        m_World->MapData = &m_Grid.Map();
        ASSERT_NE(CreateWorldSectorMapper(100, 8, 2, 1), nullptr);
        RegisterImprovementFactories();
        m_Types.Add("Outpost", 15, {{"IsCityHub", 1.0}});
    }

    void TearDown() override
    {
        WorldTest::TearDown();
        DestroyWorldSectorMapper();
        ResetGameObjectFactories();
        ClearFactionList();
    }

    // A minor faction whose cities stand on "Outpost" hubs.
    static void AddMinorFaction(const char* name)
    {
        CFactionConfig* faction = new CFactionConfig();
        faction->SetInternalName(name, 1);
        faction->SetField("DisplayName", name);
        faction->SetField("CapitalHubType", "Outpost");
        faction->SetFactionKind(CFactionConfig::KIND_MINOR);
        RegisterFaction(faction);
    }

    CTestGrid m_Grid;
    CTestImprovementTypes m_Types;
};
} // namespace

// The nearest foundable tile within reach, ring by ring and each ring from
// its top row: the same answer wherever the search runs.
TEST_F(WorldFoundingTileSearchTest, FindsTheNearestFoundableLandTileInReach)
{
    AddMinorFaction("Fenfolk");
    auto* player = new CPlayer();
    m_World->AddPlayer(player);
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName("Fenfolk"));
    ASSERT_TRUE(faction);
    player->SetFaction(faction.Get(), 0);
    struct SCase
    {
        const char* name;
        int32_t x;
        int32_t y;
        int32_t radius;
        std::pair<int32_t, int32_t> found;   // (-1, -1): none
    };
    const SCase cases[] = {
        {"the start tile itself", 5, 3, 4, {5, 3}},
        {"from water, the first of two at the same distance", 4, 1, 3, {3, 3}},
        {"from water, the nearer of two", 6, 2, 3, {5, 3}},
        {"from land without grain", 1, 6, 3, {3, 3}},
        {"from the beach itself, which is no land", 4, 3, 0, {-1, -1}},
        {"out of reach", 1, 6, 2, {-1, -1}},
        {"by the map's edge", 15, 0, 5, {-1, -1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::pair<int32_t, int32_t> found = {7, 7};
        const int32_t result = m_World->FindFoundingTileNear(*player, c.x, c.y, c.radius, found.first, found.second);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(result, c.found.first != -1 ? 1 : 0);
    }
}

// A minor faction's city goes to the nearest foundable tile near its start;
// with none in reach, to its start tile when that is land.
TEST_F(WorldFoundingTileSearchTest, MinorFactionCityStandsOnTheNearestFoundableTileElseOnItsStart)
{
    struct SCase
    {
        const char* name;
        const char* faction;
        int32_t x;
        int32_t y;
        std::pair<int32_t, int32_t> city;
    };
    const SCase cases[] = {
        {"a start on water", "Fenfolk", 3, 1, {3, 3}},
        {"nothing foundable in reach: the start tile", "Hillfolk", 14, 6, {14, 6}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddMinorFaction(c.faction);
        CTestLog log;
        CPlayer* minor = m_World->CreatePlayer(c.faction, nullptr, 0, nullptr, 3, nullptr, c.x, c.y);
        ASSERT_NE(minor, nullptr);
        ASSERT_EQ(minor->GetNumCities(), 1u) << log.Read();
        SmartPtr<CCity> city;
        city.Attach(minor->GetCityByIndex(0));
        ASSERT_TRUE(city);
        EXPECT_EQ(std::make_pair(city->GetHubTileX(), city->GetHubTileY()), c.city);
    }
}
