/*
 * Founds cities, builds improvements and lays a road through the world object, then checks the
 * ids, names, hubs, map marks, counts and road networks that result. The fixture supplies a 16 x
 * 16 tile mapper, four improvement types and one player, and Found and Build shorten the long
 * creation calls. Found returns a pointer that the world alone keeps alive, whereas Build leaves
 * the test a reference to release once the improvement is destroyed. Mapper, factories and
 * definitions are global, so each test creates them and takes them down after its world.
 */
#include "WorldTestSupport.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/ImprovementTestTypes.h"

#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Road.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/ImprovementBuildInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t MAP_SECTORS = 2;
constexpr int32_t SECTOR_TILES = 8;   // a 16 x 16 tile world map
// Goes into the tiny-map setting, which is the one in force on this map. Tests that need accepted
// sites keep them at least this far apart, for example x = 1, 6 and 11.
constexpr int32_t MIN_CITY_DISTANCE = 4;

class CityCreationTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_Mapper = CreateWorldSectorMapper(100, SECTOR_TILES, MAP_SECTORS, MAP_SECTORS);
        ASSERT_NE(m_Mapper, nullptr);
        // Without these hooks no improvement can be made, and so no city hub either.
        RegisterImprovementFactories();
        // The number is the set of tile quarters the type covers: 15 = 1 + 2 + 4 + 8 is a whole
        // tile, while the Well below takes a single quarter. IsCityHub makes Outpost the type a
        // city gets when no hub is named.
        m_Types.Add("Outpost", 15, {{"IsCityHub", 1.0}});
        m_Types.Add("Farm", 15);
        m_Types.Add("Well", 1);
        // AllowedPerGame is what makes the world keep a count of this type; Farm has no such entry
        // and stays uncounted.
        m_Types.Add("Wonder", 15, {{"AllowedPerGame", 1.0}});
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        m_Defs->MinDistancesBetweenCities_TinyMap = MIN_CITY_DISTANCE;
        m_Owner = new CPlayer();
        ASSERT_EQ(m_World->AddPlayer(m_Owner), 0);
    }

    void TearDown() override
    {
        // The world goes first, while the mapper that its improvements are marked on still exists.
        WorldTest::TearDown();
        DestroyWorldSectorMapper();
        ResetGameObjectFactories();
        // Null when SetUp stopped at an earlier assertion.
        if (m_Defs != nullptr) {
            m_Defs->Release();
        }
        ReleaseGlobalDefs();
    }

    // The caller's reference is dropped: the world keeps the city.
    CCity* Found(int32_t x, int32_t y, const char* name = "Town", int32_t cityId = -1, const char* hub = nullptr,
                 int32_t hubId = -1, int32_t owner = 0)
    {
        // An id of -1 asks for the next automatic number, for the city and for its hub separately.
        // A null hub leaves the type to the world.
        CCity* city = m_World->CreateCity(owner, name, cityId, x, y, hub, 0, 0, 0, hubId, 1, 1);
        // A refused city comes back as null, which is passed on for the test to check.
        if (city != nullptr) {
            city->Release();
        }
        return city;
    }

    // The hub's object id; -1 without a hub.
    static int32_t HubId(const CCity* city) { return city->GetHubObjectId(); }

    CImprovement* Build(const char* type, int32_t x, int32_t y, uint32_t mask, int32_t id = -1)
    {
        CImprovementBuildInfo request(0, type);
        request.SetTile(x, y, SubTileData(mask), 0);
        request.ObjectID = id;
        return m_World->CreateImprovement(&request);
    }

    CTestImprovementTypes m_Types;
    COrvaneSectorMapper* m_Mapper = nullptr;
    COrvaneDefs* m_Defs = nullptr;
    CPlayer* m_Owner = nullptr;
};
} // namespace

TEST_F(CityCreationTest, CityIsNamedByCallerFactionOrDefaultAndGetsAnOutpostHub)
{
    // Not in the faction list: its references alone keep it.
    CFactionConfig* faction = new CFactionConfig();
    faction->SetKeepAlive(0);
    faction->AddRef();
    faction->SetInternalName("Kingdom", 1);
    faction->AddCityName("Ashford");
    faction->AddCityName("Brine");
    m_Owner->SetFaction(faction, 0);

    CCity* given = Found(1, 1, "Capital");
    CCity* fromFaction = Found(6, 1, "");
    // Null counts as no name, just like the empty string above. Two cities are held by now and the
    // list has two names, so the city falls back to its id.
    CCity* noNamesLeft = Found(11, 1, nullptr);
    ASSERT_NE(given, nullptr);
    ASSERT_NE(fromFaction, nullptr);
    ASSERT_NE(noNamesLeft, nullptr);

    // The faction's list is taken one name per city the player holds.
    EXPECT_EQ(given->GetCityName(), "Capital");
    // The position in the list is the number of cities held, and the capital counts although the
    // caller named it: with one city held, entry 1 is taken and Ashford is passed over.
    EXPECT_EQ(fromFaction->GetCityName(), "Brine");
    EXPECT_EQ(noNamesLeft->GetCityName(), "City " + std::to_string(noNamesLeft->GetCityID()));
    EXPECT_STREQ(noNamesLeft->GetName(), noNamesLeft->GetCityName().c_str());

    EXPECT_STREQ(given->GetHubTypeInternalName(), "Outpost");
    // The first city a player founds becomes the capital; later ones do not.
    EXPECT_TRUE(given->IsCapital());
    EXPECT_FALSE(fromFaction->IsCapital());
    EXPECT_EQ(m_Owner->GetNumCities(), 3u);
    EXPECT_EQ(m_World->GetNumCities(), 3);
    EXPECT_EQ(given->GetOwnerPlayerId(), 0);
    // A city without roads is the root of its own network, so its entry maps to itself.
    EXPECT_EQ(m_World->RoadNetworks.at(given->GetCityID()), given->GetCityID());

    CImprovement* hub = given->GetCityHub();
    ASSERT_NE(hub, nullptr);
    CImprovement* hubImprovement = dynamic_cast<CImprovement*>(hub->GetGameObject());
    ASSERT_NE(hubImprovement, nullptr);
    EXPECT_TRUE(hubImprovement->IsCityHub());
    EXPECT_TRUE(hubImprovement->IsConstructionComplete());
    EXPECT_EQ(hubImprovement->GetOwnerCityID(), given->GetCityID());
    EXPECT_EQ(hubImprovement->GetTileX(), 1);
    EXPECT_EQ(hubImprovement->GetTileY(), 1);
    EXPECT_TRUE(m_Mapper->IsQuadrantMarked(1, 1, 0, 15));
    hub->GetGameObject()->Release();
    faction->Release();
}

TEST_F(CityCreationTest, ExplicitAndAutomaticIdsNeverCollide)
{
    // Starting at 2 and 3 leaves room for explicit ids on both sides: 7 and 9 lie above the
    // counters, while 1 and 2 further down lie below them.
    m_World->NextCityID = 2;
    m_World->NextImprovementID = 3;
    CCity* explicitCity = Found(1, 1, "A", 7, nullptr, 9);
    ASSERT_NE(explicitCity, nullptr);
    EXPECT_EQ(explicitCity->GetCityID(), 7);
    EXPECT_EQ(HubId(explicitCity), 9);
    // An explicit id above the counter pushes it just past that id: 7 gives 8, and hub 9 gives 10.
    EXPECT_EQ(m_World->NextCityID, 8);
    EXPECT_EQ(m_World->NextImprovementID, 10);

    CCity* automatic = Found(6, 1, "B");
    ASSERT_NE(automatic, nullptr);
    EXPECT_EQ(automatic->GetCityID(), 8);
    EXPECT_EQ(HubId(automatic), 10);

    CCity* lowExplicit = Found(11, 1, "C", 1, nullptr, 2);
    ASSERT_NE(lowExplicit, nullptr);
    // The automatic city took 8 and 10, which moved the counters to 9 and 11. The explicit 1 and 2
    // lie below them and must not pull them back, or numbers in use would be handed out again.
    EXPECT_EQ(m_World->NextCityID, 9);
    EXPECT_EQ(m_World->NextImprovementID, 11);

    // An id already held is refused before anything is made.
    CTestLog log;
    // The site is five tiles from the nearest city, so the taken id is the sole reason for
    // refusal.
    EXPECT_EQ(Found(1, 6, "Twin", 7), nullptr);
    EXPECT_EQ(log.Count("ERROR: CWorld::CreateCity: city id 7 is already taken"), 1u);
    EXPECT_EQ(m_World->GetNumCities(), 3);
    EXPECT_EQ(m_World->GetNumImprovements(), 3);
}

TEST_F(CityCreationTest, RefusedCityLeavesNoHubBehind)
{
    ASSERT_NE(Found(2, 2, "First"), nullptr);
    struct SCase { const char* name; int32_t x; int32_t y; const char* hub; bool noFactory; };
    const SCase cases[] = {
        {"one tile closer than the minimum", 2 + MIN_CITY_DISTANCE - 1, 2, nullptr, false},
        {"unknown hub type", 10, 10, "Palace", false},
        {"the hub cannot be made", 10, 10, nullptr, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.noFactory) {
            // Clears the hook for this row alone, so that the request passes the earlier checks
            // and fails while the hub is made.
            GetGameObjectFactories().constructImprovement = nullptr;
        }
        // Kept to show that a refused city does not use up a number.
        const int32_t nextCity = m_World->NextCityID;
        EXPECT_EQ(Found(c.x, c.y, "Refused", -1, c.hub), nullptr);
        EXPECT_EQ(m_World->GetNumCities(), 1);
        // The one improvement is the hub of the first city.
        EXPECT_EQ(m_World->GetNumImprovements(), 1);
        EXPECT_EQ(m_World->NextCityID, nextCity);
        EXPECT_FALSE(m_Mapper->IsQuadrantMarked(c.x, c.y, 0, 15));
        EXPECT_EQ(m_Owner->GetNumCities(), 1u);
        // Puts the hook back after each row; the city founded after the loop needs it.
        RegisterImprovementFactories();
    }
    // Exactly at the minimum distance the site is accepted.
    EXPECT_NE(Found(2 + MIN_CITY_DISTANCE, 2, "Second"), nullptr);
}

// An improvement is drawn in its owner's faction's building style; without
// one it takes the type's default art.
TEST_F(CityCreationTest, ImprovementsTakeTheirOwnersBuildingStyle)
{
    CImprovement* plain = Build("Farm", 3, 3, 15);
    ASSERT_NE(plain, nullptr);
    // Read before the player gets a faction, so there is no style to take.
    EXPECT_EQ(plain->GetArtStyle(), "");
    CFactionConfig* faction = new CFactionConfig();
    faction->SetKeepAlive(0);
    faction->AddRef();
    faction->SetInternalName("Kingdom", 1);
    ASSERT_EQ(faction->SetField("BuildingStyle", "Timber"), 1);
    m_Owner->SetFaction(faction, 0);
    CImprovement* styled = Build("Farm", 5, 3, 15);
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->GetArtStyle(), "Timber");
    // Built directly and not as hubs, so the test destroys both and then gives up its references.
    for (CImprovement* improvement : {plain, styled}) {
        improvement->SetDestroyed(true, false);
        improvement->Release();
    }
    faction->Release();
}

TEST_F(CityCreationTest, FootprintFollowsTheRequestedQuarter)
{
    struct SCase
    {
        const char* name;
        const char* type;
        int32_t x;
        int32_t y;
        uint32_t mask;
        // Expected parts in the order the improvement lists them, since the comparison is of whole
        // vectors. The rows show the layout: 8 and 4 are the north half of a tile, 1 and 2 the
        // south half, with 4 and 2 to the east, and north is y - 1. A full-size type asked for
        // quarter 4 of tile 3, 3 therefore takes that north-east quarter, 8 of the tile to the
        // east, 1 of the one diagonally across and 2 of the one to the north.
        std::vector<std::vector<int32_t>> tiles;   // x, y, quarters
    };
    // Parts beyond the map are dropped: quarter 8 at y = 0 would need two quarters at y = -1, so
    // two remain. The mask 6 = 2 + 4 is neither one quarter nor a whole tile, so the improvement
    // is made but covers nothing.
    const SCase cases[] = {
        {"whole tile", "Farm", 3, 3, 15, {{3, 3, 15}}},
        {"four quarters asked on quarter 1", "Farm", 3, 3, 1, {{3, 3, 15}}},
        {"quarter 2 reaches east", "Farm", 3, 3, 2, {{3, 3, 2}, {4, 3, 1}, {4, 3, 8}, {3, 3, 4}}},
        {"quarter 4 reaches the corner of four tiles", "Farm", 3, 3, 4, {{3, 3, 4}, {4, 3, 8}, {4, 2, 1}, {3, 2, 2}}},
        {"quarter 8 reaches north", "Farm", 3, 3, 8, {{3, 3, 8}, {3, 3, 4}, {3, 2, 2}, {3, 2, 1}}},
        {"quarter 8 on the edge row stays on the map", "Farm", 3, 0, 8, {{3, 0, 8}, {3, 0, 4}}},
        {"one-quarter type", "Well", 5, 5, 4, {{5, 5, 4}}},
        {"mask of no quarter", "Farm", 3, 3, 6, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CImprovement* improvement = Build(c.type, c.x, c.y, c.mask);
        ASSERT_NE(improvement, nullptr);
        std::vector<std::vector<int32_t>> placed;
        for (uint32_t i = 0; i < improvement->GetNumPlacedTiles(); ++i) {
            int32_t x = 0;
            int32_t y = 0;
            SubTileData quarters;
            ASSERT_TRUE(improvement->GetPlacedTile(i, &x, &y, &quarters));
            placed.push_back({x, y, int32_t(quarters.m_Value)});
            EXPECT_TRUE(m_Mapper->IsQuadrantMarked(x, y, 0, int32_t(quarters.m_Value)));
        }
        EXPECT_EQ(placed, c.tiles);
        // Must give the quarters back, because most rows build on the same tile 3, 3 again.
        improvement->SetDestroyed(true, false);
        for (const std::vector<int32_t>& tile : placed) {
            EXPECT_FALSE(m_Mapper->IsQuadrantMarked(tile[0], tile[1], 0, tile[2]));
        }
        improvement->Release();
    }
}

TEST_F(CityCreationTest, LimitedImprovementsAreCountedUntilAnUnfinishedOneGoes)
{
    CImprovement* first = Build("Wonder", 1, 1, 15);
    // Made although AllowedPerGame is 1: CreateImprovement counts a limited type but does not
    // enforce its limit.
    CImprovement* second = Build("Wonder", 3, 3, 15);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(m_World->GetLimitedImprovementCount("Wonder"), 2);
    EXPECT_EQ(m_World->GetLimitedImprovementCount("Farm"), 0);

    // An unfinished wonder gives its count back; a finished one keeps it.
    first->SetDestroyed(true, false);
    EXPECT_EQ(m_World->GetLimitedImprovementCount("Wonder"), 1);
    // Finishing it first makes its count permanent, so the total stays at 1 after it is destroyed.
    ASSERT_EQ(second->OnConstructionComplete(1, 0), 1);
    second->SetDestroyed(true, false);
    EXPECT_EQ(m_World->GetLimitedImprovementCount("Wonder"), 1);
    // Registering by name works for a type without a limit too. The count goes to 1, and the next
    // call returns what is left, 0.
    m_World->RegisterLimitedImprovement("Farm");
    EXPECT_EQ(m_World->UnregisterLimitedImprovement("Farm"), 0);

    CTestLog log;
    // At zero the count stays there instead of going negative, and the call is logged.
    EXPECT_EQ(m_World->UnregisterLimitedImprovement("Farm"), 0);
    EXPECT_EQ(log.Count("Removed an instance of limited improvement Farm, but none were registered"), 1u);
    EXPECT_EQ(m_World->RegisterLimitedImprovement(nullptr), 0);
    first->Release();
    second->Release();
}

TEST_F(CityCreationTest, ARoadJoinsTwoCitiesUntilItIsRemovedAndTheNetworksRebuilt)
{
    CCity* west = Found(2, 2, "West");
    CCity* east = Found(10, 10, "East");
    ASSERT_NE(west, nullptr);
    ASSERT_NE(east, nullptr);
    EXPECT_EQ(m_World->AreInSameRoadNetwork(west->GetCityID(), east->GetCityID()), 0);

    CRoad* road = new CRoad();
    road->AddRef();
    road->ConnectCities(west, east, nullptr);   // the ends count, not the path
    m_World->AddRoad(road);
    // AddRoad joins the networks at once, with the first city's id as the common root; no rebuild
    // is needed for that.
    EXPECT_EQ(m_World->FindRoadNetworkRoot(east->GetCityID()), west->GetCityID());

    // Works the networks out afresh from the roads the world holds, and must arrive at the same
    // answer as the step-by-step join.
    m_World->RebuildRoadNetworks();
    EXPECT_EQ(m_World->AreInSameRoadNetwork(west->GetCityID(), east->GetCityID()), 1);

    m_World->RemoveRoad(road, true);
    EXPECT_EQ(m_World->AreInSameRoadNetwork(west->GetCityID(), east->GetCityID()), 0);
    // Asking for the root as well shows that the east city is its own root again, not merely apart
    // from the west one.
    EXPECT_EQ(m_World->FindRoadNetworkRoot(east->GetCityID()), east->GetCityID());
    road->Release();
}
