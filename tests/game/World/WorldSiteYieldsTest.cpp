/*
 * Checks how the world works out the yields of a city site and how a founded city keeps them. A
 * test lays out yields through terrain, tile modifiers, hoards or shards, then reads the result
 * with Sum. In an ordinary game the yields of the 3 x 3 block are added up per resource and
 * brought to a whole square root; zeros drop out, grain lifts materials to a floor, and a site
 * with too small a total yields nothing. The limits sit in the global definitions, which SetUp
 * fills before the world exists and which a test may change between two calls of Sum.
 */
#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/City/City.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/World/GameEndTestDoubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace
{
// A game-end shell that says whether the game is the tutorial.
class CSiteYieldsTutorialShell : public CRecordingGameEndShell
{
public:
    bool IsTutorial() const override { return m_Tutorial; }
    // False until a test sets it, so the other tests take the ordinary rule of nine tiles and
    // square roots.
    bool m_Tutorial = false;
};

// The ModType is the one the resource types in SetUp's XML use, so yields made here and yields
// loaded with a type enter the same sum.
SmartPtr<COrvaneGameModifier> MakeSiteYield(const char* resource, float value)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetKeepAlive(0);
    modifier->ModType = "Resource";
    modifier->Attribute = resource;
    modifier->Value = value;
    return modifier;
}

// A hoard of the type on a tile's centre (100-unit tiles), freed by its
// last release.
CResourceHoard* MakeSiteHoard(CResourceType* type, int32_t kind, int32_t id, int32_t x, int32_t y)
{
    CResourceHoard* hoard = new CResourceHoard(type, kind);
    hoard->SetKeepAlive(0);
    hoard->SetObjectID(id);
    hoard->SetSectorMapper(GetWorldSectorMapper());
    // Column 5 gives 550, the middle of the span from 500 to 600, so the hoard cannot land on a
    // border between two tiles.
    hoard->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
    return hoard;
}

// An 8 x 6 map: beaches (B) yield one grain each, land (L) nothing; two
// resource types whose hoards yield grain or essence.
class WorldSiteYieldsTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        // Wheat brings 3 grain and Wellspring 4 essence. The third type carries the name of the
        // grain yield itself, which lets a city keep that yield; materials gets no such type, and
        // the city test counts on the gap.
        ReadXml("<ResourceTypes>"
                "<ResourceType InternalName='Wheat'><Type>Wheat</Type><GameModifier><ModType>Resource</ModType>"
                "<Attribute>TileYieldGrain</Attribute><Value>3</Value></GameModifier></ResourceType>"
                "<ResourceShardType InternalName='Wellspring'><Type>Wellspring</Type><GameModifier>"
                "<ModType>Resource</ModType><Attribute>TileYieldEssence</Attribute><Value>4</Value>"
                "</GameModifier></ResourceShardType>"
                "<ResourceType InternalName='TileYieldGrain'><Type>TileYieldGrain</Type></ResourceType>"
                "</ResourceTypes>");
        ReadXml("<ImprovementTypes><ImprovementType InternalName='CityHub1'><IsCityHub>1</IsCityHub>"
                "</ImprovementType></ImprovementTypes>");
        FinishLoadingAllDefinitions();
        COrvaneDefs* defs = CreateGlobalDefs();
        ASSERT_NE(defs, nullptr);
        defs->DisableTileYieldsOnBarrenEnvironment = 0;
        // The floor of 2 shows up in the expected materials of the tests below, and the minimum
        // total of 0 keeps a site from being turned down until a test raises it.
        defs->MinMaterialsTileYield = 2.0f;
        defs->MinValidTotalTileYield = 0.0f;
        defs->MinDistancesBetweenCities_TinyMap = 3;
        defs->Release();
        // The tests keep this pointer to change a limit after the world is built; the next sum
        // reads the new value.
        m_Defs = GetGlobalDefs();

        m_Grid = std::make_unique<CTestGrid>();
        m_Grid->Build({
            "BBBLLLLL",
            "BBBLLLLL",
            "BBBLLLLL",
            "LLLLLLLL",
            "LLLLLLLL",
            "LLLLLLLL",
        });
        // The yield hangs on the terrain type and not on a tile, so this one child makes all nine
        // beaches give 1 grain.
        ASSERT_EQ(CTestGrid::TypeOfLetter('B')->AddChild(MakeSiteYield("TileYieldGrain", 1.0f).Get()), 1);

        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        // The map belongs to the grid, so the pointer stored in the world gets a reference of its
        // own.
        m_Grid->Map().AddRef();
        m_World->MapData = &m_Grid->Map();
        ASSERT_NE(CreateWorldSectorMapper(100, 8, 1, 1), nullptr);
        RegisterImprovementFactories();
        // The city test passes 0 to CreateCity as its first argument, so this player has to land
        // at index 0.
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
    }

    // The world goes first, while the grid that holds its map is still there.
    void TearDown() override
    {
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        ResetGameObjectFactories();
        m_Grid.reset();
        CDefinitionsTest::TearDown();
    }

    // Calls add up: a second call on the same tile makes another instance beside the first, which
    // is how one tile gets both essence and materials.
    void PlaceTileYield(int32_t x, int32_t y, const char* resource, float value)
    {
        SmartPtr<COrvaneGameModifier> modifier = MakeSiteYield(resource, value);
        COrvaneGameModifierInstance* instance = CreateGameModifierInstance(modifier.Get());
        ASSERT_NE(instance, nullptr);
        m_Grid->Tile(uint32_t(x), uint32_t(y)).AddModifier(instance);
        // The tile goes on holding the instance for the later sum; only the test's own reference
        // ends here.
        instance->Release();
    }

    // The kind decides twice, first where the type is looked up and then which of the world's
    // lists takes the object, so a shard type cannot end up among the hoards.
    void PlaceHoard(const char* typeName, int32_t kind, int32_t id, int32_t x, int32_t y)
    {
        SmartPtr<CResourceType> type;
        type.Attach(kind == GAME_OBJECT_KIND_ORVANE_SHARD ? FindResourceShardType(typeName)
                                                          : FindResourceTypeTimed(typeName));
        ASSERT_NE(type.Get(), nullptr) << typeName;
        CResourceHoard* hoard = MakeSiteHoard(type.Get(), kind, id, x, y);
        if (kind == GAME_OBJECT_KIND_ORVANE_SHARD) {
            m_World->AddShard(hoard);
        } else {
            m_World->AddResourceHoard(hoard);
        }
    }

    // Starts from an empty map at every call, so nothing carries over from an earlier site and an
    // empty result means that the site gave nothing.
    std::map<std::string, float> Sum(int32_t x, int32_t y) const
    {
        std::map<std::string, float> yields;
        m_World->SumTileYieldsAround(yields, x, y);
        return yields;
    }

    CSiteYieldsTutorialShell m_Shell;
    std::unique_ptr<CTestGrid> m_Grid;
    CWorld* m_World = nullptr;
    COrvaneDefs* m_Defs = nullptr;
};

TEST_F(WorldSiteYieldsTest, TerrainYieldsSumOverTheSiteAndTakeTheSquareRoot)
{
    // The site reaches one tile to each side. Around (3, 1) that is columns 2 to 4, of which only
    // column 2 is beach: 3 grain, root 1.73, up to 2. Around (5, 4) it is columns 4 to 6 and rows
    // 3 to 5, all land.
    const struct
    {
        int32_t x;
        int32_t y;
        float grain;
        const char* what;
    } cases[] = {
        {1, 1, 3.0f, "nine beaches: 9 gives 3"},
        {0, 0, 2.0f, "the map's corner: four beaches on the map"},
        {3, 1, 2.0f, "three beaches beside: the root of 3 rounded up"},
        {5, 4, 0.0f, "no grain at all"},
    };
    for (const auto& c : cases) {
        const std::map<std::string, float> yields = Sum(c.x, c.y);
        const auto grain = yields.find("TileYieldGrain");
        // A yield of 0 is taken out of the map, so a missing entry is read as 0 here.
        EXPECT_FLOAT_EQ(grain != yields.end() ? grain->second : 0.0f, c.grain) << c.what;
        const auto materials = yields.find("TileYieldMaterials");
        if (c.grain > 0.0f) {
            // No tile here gives materials; the entry exists because the site has grain.
            ASSERT_NE(materials, yields.end()) << c.what;
            EXPECT_FLOAT_EQ(materials->second, 2.0f) << c.what << ": grain lifts materials to the floor";
        } else {
            EXPECT_EQ(materials, yields.end()) << c.what << ": no grain, no floor";
        }
    }
    // The centre itself must be on the map: beaches lie right beside (-1, 0), yet they are not
    // counted.
    EXPECT_TRUE(Sum(-1, 0).empty()) << "off the map";
}

TEST_F(WorldSiteYieldsTest, TileModifiersHoardsAndShardsAddTheirYields)
{
    // The block around (5, 4) covers columns 4 to 6 and rows 3 to 5, which takes in the next five
    // placements; the pair at (7, 0) lies outside and serves the site at (6, 1).
    PlaceTileYield(5, 3, "TileYieldEssence", 6.0f);
    PlaceTileYield(6, 4, "TileYieldEssence", 3.0f);
    PlaceTileYield(6, 4, "TileYieldMaterials", 0.5f);
    PlaceHoard("Wheat", GAME_OBJECT_KIND_RESOURCE_HOARD, 1, 5, 5);
    PlaceHoard("Wellspring", GAME_OBJECT_KIND_ORVANE_SHARD, 2, 4, 4);
    // A shard under a hoard does not count: the hoard's yields stand for the tile.
    PlaceHoard("Wheat", GAME_OBJECT_KIND_RESOURCE_HOARD, 3, 7, 0);
    PlaceHoard("Wellspring", GAME_OBJECT_KIND_ORVANE_SHARD, 4, 7, 0);

    // Essence 6 + 3 + 4 = 13: floor of the root, 3. Grain 3: the root rounded
    // up, 2, and materials 0.5 (root 0.71, up to 1) below the floor of 2.
    std::map<std::string, float> yields = Sum(5, 4);
    EXPECT_FLOAT_EQ(yields["TileYieldEssence"], 3.0f);
    EXPECT_FLOAT_EQ(yields["TileYieldGrain"], 2.0f);
    EXPECT_FLOAT_EQ(yields["TileYieldMaterials"], 2.0f);

    // A fresh map replaces the old one, which matters for the count below: operator[] on the first
    // map would have left entries behind. Had the shard counted, its 4 essence would show up as 2.
    yields = Sum(6, 1);
    EXPECT_FLOAT_EQ(yields["TileYieldGrain"], 2.0f) << "the hoard's grain only";
    EXPECT_EQ(yields.count("TileYieldEssence"), 0u) << "the shard under the hoard adds nothing";
}

TEST_F(WorldSiteYieldsTest, SmallSumsRoundUpAndNegativeSumsAreDropped)
{
    // The site is land without beaches or hoards, so these three modifiers are its whole sum.
    PlaceTileYield(5, 4, "TileYieldMaterials", 0.5f);
    PlaceTileYield(5, 4, "TileYieldGrain", -4.0f);
    PlaceTileYield(5, 4, "TileYieldEssence", 0.0f);
    const std::map<std::string, float> yields = Sum(5, 4);
    // Must hold before the next line, as at() throws on a missing key. The value stays at 1 and is
    // not lifted to 2, because the negative grain is gone and the floor needs grain.
    ASSERT_EQ(yields.count("TileYieldMaterials"), 1u);
    EXPECT_FLOAT_EQ(yields.at("TileYieldMaterials"), 1.0f) << "0.5 gives 1";
    EXPECT_EQ(yields.count("TileYieldGrain"), 0u) << "a negative sum has no root: 0, removed";
    EXPECT_EQ(yields.count("TileYieldEssence"), 0u) << "0 is removed";
    // The root of -4 would be NaN, which a plain comparison with 0 could let through.
    for (const auto& entry : yields) {
        EXPECT_TRUE(std::isfinite(entry.second)) << entry.first;
    }
}

TEST_F(WorldSiteYieldsTest, BelowTheValidTotalTheSiteYieldsNothing)
{
    // The total is taken after rounding and after the floor: 3 + 2 = 5. That is below 6, so the
    // site is emptied, but not below 5, so the limit itself still passes and both yields stay.
    m_Defs->MinValidTotalTileYield = 6.0f;
    EXPECT_TRUE(Sum(1, 1).empty()) << "grain 3 + materials 2 is below 6";
    m_Defs->MinValidTotalTileYield = 5.0f;
    EXPECT_EQ(Sum(1, 1).size(), 2u);
}

TEST_F(WorldSiteYieldsTest, TheTutorialCountsOnlyTheTileItselfAndRoundsUp)
{
    m_Shell.m_Tutorial = true;
    PlaceTileYield(4, 4, "TileYieldGrain", 2.5f);
    PlaceTileYield(5, 4, "TileYieldGrain", 7.0f);
    std::map<std::string, float> yields = Sum(4, 4);
    // No root is taken here: the root of 2.5 is 1.58 and would have given 2, not 3.
    EXPECT_FLOAT_EQ(yields["TileYieldGrain"], 3.0f) << "2.5 raised to 3, the neighbour's 7 not counted";
    EXPECT_TRUE(Sum(1, 1).empty()) << "the terrain gives nothing in the tutorial";
}

// A city keeps its site's yields as modifiers, one per yield whose resource
// type exists; read before the hub's tile is painted over.
TEST_F(WorldSiteYieldsTest, AFoundedCityKeepsItsSitesYields)
{
    SmartPtr<CCity> city;
    city.Attach(m_World->CreateCity(0, "Beachford", -1, 1, 1, "CityHub1", 0, 0, 0, -1, 1, 0));
    ASSERT_NE(city.Get(), nullptr);
    // The site at (1, 1) sums to grain 3 and materials 2, but just one of them finds a resource
    // type of its name, so one modifier is left.
    EXPECT_EQ(city->GetNumModifierInstances(), 1) << "materials has no resource type here";
    EXPECT_EQ(city->HasModifierWithAttribute("TileYieldGrain"), 1);
    EXPECT_EQ(city->HasModifierWithAttribute("TileYieldMaterials"), 0);

    // The game's default yields leave the site out: no defaults defined, none kept.
    SmartPtr<CCity> second;
    second.Attach(m_World->CreateCity(0, "Landing", -1, 6, 4, "CityHub1", 0, 0, 0, -1, 1, 1));
    ASSERT_NE(second.Get(), nullptr);
    EXPECT_EQ(second->GetNumModifierInstances(), 0);
}
} // namespace
