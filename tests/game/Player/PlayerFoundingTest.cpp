/*
 * Builds a small world with real terrain, one city, one goodie hut and two players, then asks the
 * players whether a tile may take a city and whether a building may be built. The fixture loads
 * definitions, lays the map, creates the world and its sector mapper, and places the objects, in
 * that order, because each step uses what the one before it made. The tests then query players
 * through the world. Warning texts are replaced by their own keys, so an expected message shows
 * which check answered.
 */
#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"
#include "tests/engine/SectorMapperTestSupport.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/World/GameEndTestDoubles.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t FOUNDER = 0;
constexpr int32_t RIVAL = 1;

// A 12 x 12 map whose beaches (rows 0 and 4) each yield one grain, with
// water, a mountain and forests; a city hub type "CityHub1" that stands on
// land terrains only; a city of the
// founder at (4, 6); a goodie hut on (7, 1); the rival's territory around
// (10, 2); cities at least 3 tiles apart.
class PlayerFoundingTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        // The terrain types first: the hub's terrain terms resolve against
        // them at the end of loading.
        m_Grid = std::make_unique<CTestGrid>();
        ReadXml("<ImprovementTypes><ImprovementType InternalName=\"CityHub1\"><IsCityHub>1</IsCityHub>"
                "<PreferredTerrain>Category:Land</PreferredTerrain></ImprovementType>"
                "<ImprovementType InternalName=\"Smithy\"><DisplayName>Smithy Hall</DisplayName></ImprovementType>"
                "<ImprovementType InternalName=\"Forge\"><AllowedPerFaction>2</AllowedPerFaction>"
                "<Prereq><Type>BuildingRequirement</Type><Target>Player</Target><Attribute>Smithy</Attribute>"
                "</Prereq></ImprovementType></ImprovementTypes>");
        FinishLoadingAllDefinitions();
        // The distance set here decides the two near-city cases: a site 3 tiles away passes and
        // one 1 tile away fails. The reference returned is given back once the values are written.
        COrvaneDefs* defs = CreateGlobalDefs();
        ASSERT_NE(defs, nullptr);
        defs->MinDistancesBetweenCities_TinyMap = 3;
        defs->DisableTileYieldsOnBarrenEnvironment = 0;
        defs->Release();

        // The first string is y = 0 and a letter's position in it is x, so (1, 1) is the W and (3,
        // 1) the M.
        m_Grid->Build({
            "BBBBBBBBBBBB",
            "LWLMLFLLLLLL",
            "LLLLLLLLLLLL",
            "LLLLLLLLLLLL",
            "BBBBBBBBBBBB",
            "LLLLLLLLLLLL",
            "LLLLLLLLLLLL",
            "LLLLLLLLLLLL",
            "LLLLLLLLLLLL",
            "LLLLLLLLLLLL",
            "LLFLLLLLLLLL",
            "LLLLLLLLLLLL",
        });
        // The yield hangs on the terrain type rather than on single tiles, so every B tile gains
        // it.
        SmartPtr<COrvaneGameModifier> grain(new COrvaneGameModifier());
        grain->SetKeepAlive(0);
        grain->ModType = "Resource";
        grain->Attribute = "TileYieldGrain";
        grain->Value = 1.0f;
        ASSERT_EQ(CTestGrid::TypeOfLetter('B')->AddChild(grain.Get()), 1);

        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        // The grid keeps owning the map; this extra reference stands for the world's pointer to
        // it.
        m_Grid->Map().AddRef();
        m_World->MapData = &m_Grid->Map();
        // Tiles of 100 units, 4 to a sector side and 3 by 3 sectors, cover the same 12 x 12 tiles
        // as the map.
        m_Mapper = CreateWorldSectorMapper(100, 4, 3, 3);
        ASSERT_NE(m_Mapper, nullptr);
        for (int32_t index = 0; index < 2; ++index) {
            CPlayer* player = new CPlayer();
            player->SetPlayerIndex(index);
            m_World->AddPlayer(player);
        }
        m_World->LocalPlayerIndex = FOUNDER;

        CImprovement* hub = new CImprovement(nullptr);
        hub->SetKeepAlive(0);
        // At 100 units a tile this is the centre of tile (4, 6): 450 / 100 gives 4 and 650 / 100
        // gives 6.
        hub->SetPosition(450.0f, 650.0f, 0.0f);
        CCity* city = new CCity(1);
        city->SetCityHub(hub);
        m_World->AddCity(city);

        Place(GAME_OBJECT_KIND_GOODIE_HUT, -1, 7, 1, 0);
        Place(GAME_OBJECT_KIND_CITY_TILE, RIVAL, 10, 2, 1);
        // Runs after the rival's city tile is placed, since its influence of radius 1 around (10,
        // 2) is what makes (10, 1) owned land.
        m_World->UpdateTerritoryOwnership();

        for (const char* key : {"CityBuildImpassableTerrain", "CityBuildInvalidTerrain", "CityBuildEmptyTile",
                                "CityBuildOwnedTile", "CityBuildNoGrain"}) {
            m_Texts.Set("Warnings", key, key);
        }
        // These two texts keep their placeholders, so the tests also see the values filled in.
        m_Texts.Set("Warnings", "CityBuildCityTooClose", "CityBuildCityTooClose %d %d");
        m_Texts.Set("LoreBookWnd", "ImpLocked_PlayerBuildingReq", "Needs a %s");
    }

    // Undoes the setup from the outside in: the objects point to the mapper and the world to the
    // grid's map, so both go only after their users.
    void TearDown() override
    {
        m_Objects.clear();
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        m_Grid.reset();
        CDefinitionsTest::TearDown();
    }

    // Puts a test object on a tile and keeps a reference to it until teardown. A radius of 0
    // leaves influence off, so the goodie hut occupies its tile without claiming land; an owner of
    // -1 belongs to neither player.
    void Place(int32_t kind, int32_t owner, int32_t x, int32_t y, int32_t influenceRadius)
    {
        SmartPtr<CTestMapObject> object(new CTestMapObject());
        object->SetKind(kind);
        object->SetSectorMapper(m_Mapper);
        object->SetTilePosition(x, y, 0.0f, 0.0f, false);
        object->SetRegistered(true);
        if (influenceRadius > 0) {
            object->SetExertsInfluence(true);
            object->SetInfluenceStrength(1.0f);
            object->SetInfluenceRadius(influenceRadius);
        }
        object->SetOwner(owner);
        m_Objects.push_back(object);
    }

    CTestTextTables m_Texts;
    std::unique_ptr<CTestGrid> m_Grid;
    CWorld* m_World = nullptr;
    COrvaneSectorMapper* m_Mapper = nullptr;
    std::vector<SmartPtr<CTestMapObject>> m_Objects;
};
} // namespace

TEST_F(PlayerFoundingTest, TheFirstFailingCheckWarnsAndAGrainlessSiteAlwaysFails)
{
    struct SCase
    {
        int32_t x;
        int32_t y;
        int32_t result;
        const char* message;
        const char* what;
    };
    // The forest appears twice on purpose: (5, 1) touches the beaches of row 0 and gets the
    // terrain warning, while (2, 10) has none near and gets the grain one. Likewise (4, 3) is 6 -
    // 3 = 3 tiles from the city, just enough.
    const SCase cases[] = {
        {0, 1, 1, "", "a free land tile by the beach"},
        {4, 3, 1, "", "exactly the minimum distance from the city"},
        {4, 5, 0, "CityBuildCityTooClose 4 1", "one tile from the city"},
        {1, 1, 0, "CityBuildImpassableTerrain", "water"},
        {3, 1, 0, "CityBuildImpassableTerrain", "a mountain"},
        {5, 1, 0, "CityBuildInvalidTerrain", "a forest"},
        {7, 1, 0, "CityBuildEmptyTile", "a goodie hut stands there"},
        {10, 1, 0, "CityBuildOwnedTile", "the rival's territory"},
        {7, 10, 0, "CityBuildNoGrain", "no beach around"},
        {2, 10, 0, "CityBuildNoGrain", "a forest without grain: the grain warning replaces the terrain one"},
    };
    const CPlayer* founder = m_World->GetPlayer(FOUNDER);
    for (const SCase& entry : cases) {
        // Fresh for each case, so a text left by an earlier failure cannot pass for this one's.
        std::string message;
        std::map<std::string, float> yields;
        EXPECT_EQ(founder->CheckCityFoundingSite(entry.x, entry.y, message, yields), entry.result) << entry.what;
        EXPECT_EQ(message, entry.message) << entry.what;
    }
    // Two beach tiles beside the free tile: the square root, rounded up.
    std::string message;
    std::map<std::string, float> yields;
    founder->CheckCityFoundingSite(0, 1, message, yields);
    // The tiles (0, 0) and (1, 0) give 1 each; the root of 2 is about 1.41, which becomes 2. A
    // missing entry would read as 0 and fail here.
    EXPECT_FLOAT_EQ(yields["TileYieldGrain"], 2.0f);
    // The rival may found in its own territory.
    yields.clear();
    EXPECT_EQ(m_World->GetPlayer(RIVAL)->CheckCityFoundingSite(10, 1, message, yields), 1);
}

TEST_F(PlayerFoundingTest, ABuildingTheFounderLacksNamesItselfAsTheReason)
{
    const CPlayer* founder = m_World->GetPlayer(FOUNDER);
    SmartPtr<CImprovementType> forge;
    forge.Attach(FindImprovementTypeByName("Forge"));
    ASSERT_NE(forge.Get(), nullptr);
    std::string reason;
    EXPECT_EQ(founder->MeetsImprovementPrerequisites(forge.Get(), &reason), 0);
    // The reason carries the display name of the missing building, not the internal name "Smithy"
    // that the prerequisite refers to.
    EXPECT_EQ(reason, "Needs a Smithy Hall");
    EXPECT_EQ(founder->MeetsImprovementPrerequisitesExceptBuildings(forge.Get()), 1)
        << "a learned technology asks without the buildings";
    EXPECT_EQ(founder->MeetsImprovementPrerequisites(nullptr, &reason), 0);
    // The limit per faction is counted apart from the prerequisites, so the answer is yes although
    // the Smithy is still missing.
    EXPECT_EQ(founder->CanBuildAnotherOf(forge.Get()), 1) << "none of two built yet";
}
