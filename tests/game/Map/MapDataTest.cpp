/*
 * Exercises the tile side of CMapData on maps of a few tiles: range-checked queries, terrain
 * edits, tile copies, placement rules and the splitting of land into groups. Maps mostly come from
 * CTestGrid, which turns rows of letters into tiles, a row being one y and a letter one x; the
 * placement test registers its own types and initializes a map by hand. Category lists and land
 * groups are derived data: their tests build them with an explicit call, edit tiles, then build
 * them again and compare the counts. Many cases sit in tables, so a new case is usually one more
 * row.
 */
#include "game/Map/MapData.h"

#include "MapTestGrid.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainSubTypeData.h"
#include "game/Map/MapTileGroup.h"
#include "game/Map/MapTileInfo.h"

#include <gtest/gtest.h>

#include <functional>

// Checks that a query outside the grid gives its own fixed answer instead of reading a tile. Three
// rows cannot show this, as they expect the same answer inside and outside: "blocked ignored",
// "sub-terrain index" and "passable".
TEST(MapData, TileQueriesAnswerFixedValuesOutsideTheGrid)
{
    CTestGrid grid;
    grid.Build({"LLL", "LWL"});
    CMapData& map = grid.Map();
    for (uint32_t x = 0; x < 3; ++x) {
        for (uint32_t y = 0; y < 2; ++y) {
            // The values stored here are chosen to differ from the fallbacks, for instance a name
            // index of 4 against -1 and a distance of 7 against 0.1. A setter that did nothing
            // would therefore fail the inside check.
            map.SetTileDistanceFromSpawnPoint(x, y, 7.0f);
            map.SetTileNameIndex(x, y, 4);
            map.SetTileExtraData(x, y, 5);
            map.SetTileEnvironment(x, y, 2);
            map.SetTileRoad(x, y, 1);
            map.SetTileRoadType(x, y, 3);
            // Blocking the tiles is also why the "passable" row expects 0 at (0, 0), although that
            // tile is land.
            map.SetTileBlocked(x, y, 1);
            map.SetTileMark(x, y);
            map.SetTileHeight(x, y, 12.0f);
            map.SetTileGroupFlag(x, y, 1);
        }
    }
    struct SQuery
    {
        const char* name;
        // Returning double lets flags, integers, floats and null checks share one table and one
        // comparison.
        std::function<double(const CMapData&, uint32_t, uint32_t)> query;
        double inside;
        double outside;
    };
    // The spawn distance fallback is written double(0.1f) because 0.1f widened to double is not
    // the double 0.1, and EXPECT_DOUBLE_EQ would tell them apart. The edge shape inside is 0x8001
    // because, of the tiles on the map around (0, 0), only the water at (1, 1) to the south-east
    // differs.
    const SQuery queries[] = {
        {"valid", [](const CMapData& m, uint32_t x, uint32_t y) { return m.IsValidTile(x, y); }, 1, 0},
        {"height", [](const CMapData& m, uint32_t x, uint32_t y) { return m.GetTileHeight(x, y); }, 12, 0},
        {"spawn distance",
         [](const CMapData& m, uint32_t x, uint32_t y) { return m.GetTileDistanceFromSpawnPoint(x, y); }, 7,
         double(0.1f)},
        {"name index", [](const CMapData& m, uint32_t x, uint32_t y) { return m.GetTileNameIndex(x, y); }, 4, -1},
        {"marked", [](const CMapData& m, uint32_t x, uint32_t y) { return m.IsTileMarked(x, y); }, 1, 0},
        {"blocked", [](const CMapData& m, uint32_t x, uint32_t y) { return m.IsTileBlocked(x, y, 0); }, 1, 0},
        {"blocked ignored", [](const CMapData& m, uint32_t x, uint32_t y) { return m.IsTileBlocked(x, y, 1); },
         0, 0},
        {"road", [](const CMapData& m, uint32_t x, uint32_t y) { return m.TileHasRoad(x, y); }, 1, 0},
        {"road type", [](const CMapData& m, uint32_t x, uint32_t y) { return m.GetTileRoadType(x, y); }, 3, -1},
        {"extra data", [](const CMapData& m, uint32_t x, uint32_t y) { return m.GetTileExtraData(x, y); }, 5, -1},
        {"geographical id",
         [](const CMapData& m, uint32_t x, uint32_t y) { return m.GetTileGeographicalID(x, y); }, 0, -1},
        {"group", [](const CMapData& m, uint32_t x, uint32_t y) { return m.GetTileGroupFlag(x, y); }, 1, -1},
        {"environment", [](const CMapData& m, uint32_t x, uint32_t y) { return m.GetTileEnvironment(x, y); }, 2,
         -1},
        {"terrain index",
         [](const CMapData& m, uint32_t x, uint32_t y) { return m.GetTileTerrainTypeIndex(x, y); }, 0, -1},
        {"sub-terrain index",
         [](const CMapData& m, uint32_t x, uint32_t y) { return m.GetTileTerrainSubTypeIndex(x, y); }, -1, -1},
        {"category",
         [](const CMapData& m, uint32_t x, uint32_t y) { return m.GetTileTerrainCategory(int32_t(x), int32_t(y)); },
         0, -1},
        {"terrain name",
         [](const CMapData& m, uint32_t x, uint32_t y) { return m.GetTileTerrainTypeName(x, y) != nullptr; }, 1, 0},
        {"tile", [](const CMapData& m, uint32_t x, uint32_t y) { return m.PeekTile(x, y) != nullptr; }, 1, 0},
        {"passable", [](const CMapData& m, uint32_t x, uint32_t y) { return m.IsTilePassable(x, y, 0); }, 0, 0},
        {"edge shape", [](const CMapData& m, uint32_t x, uint32_t y) { return m.GetTileEdgeShape(x, y); }, 0x8001,
         8},
    };
    // One step past the width, one past the height, then -1 and -2 as unsigned values. Each
    // coordinate needs its own check: a flat index such as x * height + y would wrap for the last
    // pair to 2 * 2 - 2 = 2, which looks like a real tile.
    const uint32_t outside[][2] = {{3, 0}, {0, 2}, {0xFFFFFFFF, 0}, {2, 0xFFFFFFFE}};
    for (const SQuery& q : queries) {
        SCOPED_TRACE(q.name);
        EXPECT_DOUBLE_EQ(q.query(map, 0, 0), q.inside);
        for (const auto& at : outside) {
            EXPECT_DOUBLE_EQ(q.query(map, at[0], at[1]), q.outside) << at[0] << "," << at[1];
        }
    }
    // The category queries take signed coordinates, so a negative value reaches them as such and
    // must be refused as well.
    EXPECT_EQ(map.GetTileTerrainCategory(-1, 0), -1);
    EXPECT_EQ(map.GetTileTerrainSuperCategory(0, -1), -1);
    EXPECT_EQ(map.GetTile(3, 0), nullptr);
    CMapTileInfo* tile = map.GetTile(1, 1);
    ASSERT_NE(tile, nullptr);
    // GetTile adds a reference for the caller, on top of the one held by the grid, so the count is
    // 2 and the Release below is required. PeekTile results are used in these tests without a
    // Release.
    EXPECT_EQ(tile->GetRefCount(), 2);
    EXPECT_EQ(tile->GetLocalX(), 1);
    EXPECT_EQ(tile->GetLocalY(), 1);
    tile->Release();

    // Setters outside change nothing, and nothing breaks.
    map.SetTileHeight(3, 0, 99.0f);
    map.SetTileBlocked(0, 2, 0);
    EXPECT_EQ(map.SetTileEnvironment(3, 0, 1), 0);
    EXPECT_EQ(map.ApplyTerrainTypeToTile(7, 7, CScopedTerrainTypes::Get("Land"), 0, nullptr), 0);
    map.CopyTileFrom(3, 3, map.PeekTile(0, 0));
}

// The shape code tells which neighbours differ from the tile. A single differing diagonal gives
// 0x8000 to 0x8003, while open sides give small numbers. 0 is a real shape (south side open), and
// 8 stands both for a surrounded tile and for a tile outside the map, so neither value can serve
// as an error check.
TEST(MapData, EdgeShapes)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> rows;
        uint32_t x;
        uint32_t y;
        int32_t shape;
    };
    // The first row of letters is the north, so y grows southwards. Once a side is open its
    // diagonals no longer matter: one differing tile to the east gives 2, just as a whole
    // differing column does. H and E count as the same ground for each other, whereas F beside L
    // counts as different.
    const SCase cases[] = {
        {"only south-west differs", {"LLL", "LLL", "WLL"}, 1, 1, 0x8000},
        {"only south-east differs", {"LLL", "LLL", "LLW"}, 1, 1, 0x8001},
        {"only north-west differs", {"WLL", "LLL", "LLL"}, 1, 1, 0x8002},
        {"only north-east differs", {"LLW", "LLL", "LLL"}, 1, 1, 0x8003},
        {"isolated tile", {"WWW", "WLW", "WWW"}, 1, 1, 1},
        {"west border", {"LLL", "LLL", "LLL"}, 0, 1, 6},
        {"east side open", {"LLW", "LLW", "LLW"}, 1, 1, 2},
        {"north side open", {"WWW", "LLL", "LLL"}, 1, 1, 4},
        {"south side open", {"LLL", "LLL", "WWW"}, 1, 1, 0},
        {"surrounded", {"LLL", "LLL", "LLL"}, 1, 1, 8},
        {"chasm beside chasm edge", {"HHH", "HHE", "HHH"}, 1, 1, 8},
        {"chasm edge beside chasm", {"EEE", "EEH", "EEE"}, 1, 1, 8},
        {"land beside other land type", {"LLL", "LLF", "LLL"}, 1, 1, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestGrid grid;
        grid.Build(c.rows);
        EXPECT_EQ(grid.Map().GetTileEdgeShape(c.x, c.y), c.shape);
    }
}

TEST(MapData, NeighbourhoodQueries)
{
    CTestGrid grid;
    grid.Build({"WLW",
                "LWL",
                "WLB"});
    CMapData& map = grid.Map();
    int32_t x = 0;
    int32_t y = 0;
    // Orthogonal first: N before S, W, E.
    EXPECT_EQ(map.FindNeighbourOfCategory(1, 1, TERRAIN_CATEGORY_LAND, &x, &y, 0), 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    // Water lies only on the diagonals of the centre: four directions never see it.
    EXPECT_EQ(map.FindNeighbourOfCategory(1, 1, TERRAIN_CATEGORY_WATER, &x, &y, 0), 0);
    // A failed search overwrites both outputs with -1, so the position (1, 0) found before does
    // not linger. Callers must not expect their old values to survive.
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    // The last argument adds the four diagonals, which are tried after the four straight
    // directions.
    EXPECT_EQ(map.FindNeighbourOfCategory(1, 1, TERRAIN_CATEGORY_WATER, &x, &y, 1), 1);
    EXPECT_EQ(x, 0);   // NW comes first among the diagonals
    EXPECT_EQ(y, 0);
    EXPECT_EQ(map.FindNeighbourOfCategory(5, 5, TERRAIN_CATEGORY_LAND, &x, &y, 1), 0);

    EXPECT_EQ(map.HasNonWaterNeighbour(1, 1, 0), 1);
    EXPECT_EQ(map.HasNonWaterNeighbour(1, 0, 1), 0);   // not water itself
    // With diagonals counted, the centre sees land on its four sides and water at three corners.
    // Tile (2, 2) in the next check has land to the north and west and its only water to the
    // north-west.
    EXPECT_EQ(map.HasWaterAndLandNeighbours(1, 1, 1), 1);
    EXPECT_EQ(map.HasWaterAndLandNeighbours(2, 2, 1), 1);
    EXPECT_EQ(map.HasWaterAndLandNeighbours(-1, 0, 1), 0);
    EXPECT_EQ(map.IsAdjacentToTerrainCategory(0, 0, TERRAIN_CATEGORY_BEACH), 0);
    // The only beach tile is (2, 2), diagonal to the centre, so this query counts diagonals
    // without being asked to.
    EXPECT_EQ(map.IsAdjacentToTerrainCategory(1, 1, TERRAIN_CATEGORY_BEACH), 1);
    EXPECT_EQ(map.IsAdjacentToTerrainCategoryOne(1, 0), 1);
    // Neighbours outside count as index -1.
    EXPECT_EQ(map.IsNeighbourOfTerrainIndex(0, 0, -1), 1);
    // All eight neighbours of the centre lie on the map and have terrain, so none of them yields
    // -1.
    EXPECT_EQ(map.IsNeighbourOfTerrainIndex(1, 1, -1), 0);
    // The tile itself must be on the map. Every neighbour of (9, 9) is outside and would match -1,
    // yet the answer is 0.
    EXPECT_EQ(map.IsNeighbourOfTerrainIndex(9, 9, -1), 0);
}

TEST(MapData, PassabilityAndStartingLocations)
{
    CTestGrid grid;
    grid.Build({"LWM"});
    CMapData& map = grid.Map();
    EXPECT_EQ(map.IsTilePassable(0, 0, 0), 1);
    EXPECT_EQ(map.IsTilePassable(1, 0, 0), 0);
    // The third argument changes the rule: 1 lets the water tile pass, while 4 in the next check
    // refuses even plain land.
    EXPECT_EQ(map.IsTilePassable(1, 0, 1), 1);
    EXPECT_EQ(map.IsTilePassable(0, 0, 4), 0);
    EXPECT_EQ(map.IsTileSuitableForStartingLocation(0, 0), 1);
    map.SetTileRiver(0, 0, 1, 2);
    EXPECT_EQ(map.IsTileSuitableForStartingLocation(0, 0), 0);
    // The river is taken away before the tile is blocked, so that the refusals below come from the
    // block alone.
    map.SetTileRiver(0, 0, 0, -1);
    map.SetTileBlocked(0, 0, 1);
    EXPECT_EQ(map.IsTilePassable(0, 0, 0), 0);
    EXPECT_EQ(map.IsTileSuitableForStartingLocation(0, 0), 0);
}

// The lists are kept up to date cheaply on each edit and compacted only when prepared again. Until
// then a count includes unset entries and can exceed the number of tiles that really have the
// category.
TEST(MapData, ApplyingTerrainKeepsTheCategoryListsInStep)
{
    CTestGrid grid;
    grid.Build({"LL.", "LWL"});
    CMapData& map = grid.Map();
    EXPECT_EQ(map.AreRandomTilesPrepared(), 0);   // a fresh grid's lists are built on first use
    // Four L and one W are counted; the dot leaves tile (2, 0) without terrain, so it is in
    // neither list.
    map.PrepareRandomTileLists(0);
    EXPECT_EQ(map.GetNumTilesOfCategory(TERRAIN_CATEGORY_LAND), 4u);
    EXPECT_EQ(map.GetNumTilesOfCategory(TERRAIN_CATEGORY_WATER), 1u);

    // Land to water: the land entry is unset, the water list grows.
    EXPECT_EQ(map.ApplyTerrainTypeToTile(0, 0, CScopedTerrainTypes::Get("Water"), 0, nullptr), 1);
    EXPECT_EQ(map.GetNumTilesOfCategory(TERRAIN_CATEGORY_LAND), 4u);
    EXPECT_EQ(map.GetNumTilesOfCategory(TERRAIN_CATEGORY_WATER), 2u);
    // A tile without terrain joins the new list and unsets nothing.
    EXPECT_EQ(map.ApplyTerrainTypeToTile(2, 0, CScopedTerrainTypes::Get("Water"), 0, nullptr), 1);
    EXPECT_EQ(map.GetNumTilesOfCategory(TERRAIN_CATEGORY_WATER), 3u);
    // Preparing again drops the unset entry: land falls from 4 to the 3 tiles that are left, and
    // water stays at 3, namely (1, 1), (0, 0) and (2, 0).
    map.PrepareRandomTileLists(0);
    EXPECT_EQ(map.GetNumTilesOfCategory(TERRAIN_CATEGORY_LAND), 3u);
    EXPECT_EQ(map.GetNumTilesOfCategory(TERRAIN_CATEGORY_WATER), 3u);

    // A random height stays within the type's limits.
    CTerrainType* hills = grid.Types().Add("Hills", {{"Category", "Land"}, {"MinHeight", "60"}, {"MaxHeight", "70"}});
    // The fourth argument asks for a random height. Only the range can be checked, since the value
    // differs between runs or seeds.
    map.ApplyTerrainTypeToTile(1, 0, hills, 1, nullptr);
    EXPECT_GE(map.GetTileHeight(1, 0), 60.0f);
    EXPECT_LE(map.GetTileHeight(1, 0), 70.0f);
    // With a sub-type, both are set at once.
    map.ApplyTerrainTypeToTile(1, 1, CScopedTerrainTypes::Get("Forest"), 0, CScopedTerrainTypes::Get("Land"));
    EXPECT_EQ(map.GetTileTerrainSubTypeIndex(1, 1), 0);

    map.SetTileTerrainCategory(2, 1, TERRAIN_CATEGORY_MOUNTAIN);
    EXPECT_EQ(map.GetTileTerrainCategory(2, 1), TERRAIN_CATEGORY_MOUNTAIN);
}

// Codes 0 to 2 are accepted. Any other code, negative ones included, returns 0 and leaves the
// earlier environment in place.
TEST(MapData, EnvironmentCodesAboveTwoChangeNothing)
{
    CTestGrid grid;
    grid.Build({"LL"});
    CMapData& map = grid.Map();
    const float dead[4] = {0.5f, 0.4f, 0.3f, 1.0f};
    // The tint has to be set before the environment, because the tile takes its colour at the
    // moment SetTileEnvironment runs.
    map.SetEnvironmentTint(1, dead);
    EXPECT_EQ(map.SetTileEnvironment(0, 0, 1), 1);
    EXPECT_EQ(map.GetTileEnvironment(0, 0), 1);
    EXPECT_FLOAT_EQ(map.GetTileTint(0, 0)[0], 0.5f);
    EXPECT_EQ(map.SetTileEnvironment(0, 0, 3), 0);
    EXPECT_EQ(map.GetTileEnvironment(0, 0), 1);
    EXPECT_EQ(map.SetTileEnvironment(0, 0, -1), 0);
    // Under bulk edit the tint is left for the generator's own pass.
    map.SetBulkEdit(1);
    // The second tile is used because the first already carries the tint; here 1.0 shows that the
    // colour was left untouched.
    EXPECT_EQ(map.SetTileEnvironment(1, 0, 1), 1);
    EXPECT_FLOAT_EQ(map.GetTileTint(1, 0)[0], 1.0f);
}

// The height is held to the maximum first and to the minimum second. With limits 90 and 80 a
// height of 50 stays 50 after the first step and becomes 90 after the second; the reverse order
// would give 80. std::clamp is no substitute, as its behaviour is undefined when the lower limit
// exceeds the upper.
TEST(MapData, CopyingATileClampsItsHeightToTheTerrain)
{
    struct SCase
    {
        const char* name;
        const char* minHeight;
        const char* maxHeight;
        float sourceHeight;
        float expected;
    };
    const SCase cases[] = {
        {"inside the limits", "10", "80", 50.0f, 50.0f},
        {"above the maximum", "10", "80", 95.0f, 80.0f},
        {"below the minimum", "10", "80", 2.0f, 10.0f},
        {"minimum above maximum wins", "90", "80", 50.0f, 90.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestGrid grid;
        // The target starts as water, so the land category checked at the end can only have come
        // from the source.
        grid.Build({"WW"});
        CTerrainType* type = grid.Types().Add("Stamped", {{"Category", "Land"},
                                                           {"MinHeight", c.minHeight},
                                                           {"MaxHeight", c.maxHeight}});
        CMapTileInfo source;
        source.SetTerrainType(type);
        source.SetHeight(c.sourceHeight);
        grid.Map().CopyTileFrom(1, 0, &source);
        EXPECT_FLOAT_EQ(grid.Map().GetTileHeight(1, 0), c.expected);
        EXPECT_EQ(grid.Map().GetTileTerrainCategory(1, 0), TERRAIN_CATEGORY_LAND);
    }
}

TEST(MapData, CopyingATileTakesItsRoadModifiersAndPlace)
{
    CTestGrid grid;
    grid.Build({"LL", "LL"});
    CMapData& map = grid.Map();
    CMapTileInfo source;
    source.SetTerrainType(CScopedTerrainTypes::Get("Forest"));
    source.SetHeight(33.0f);
    source.CreateRoad();
    source.SetRoadType(2);
    source.SetAdjacentRoadBit(0, 1);
    // Bits 0 and 5 make the mask 0x01 + 0x20 = 0x21, which is compared after the copy.
    source.SetAdjacentRoadBit(5, 1);
    source.SetContinentID(9);
    source.SetBlocked(1);
    source.SetMark();
    // A tile's place is its own and must not be copied: the target at (1, 1) has to keep local x
    // 1, not take 40.
    source.SetLocalX(40);
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    source.AddModifierDef(modifier.Get());

    map.CopyTileFrom(1, 1, &source);
    // This reference is read again after the second copy, so CopyTileFrom must write into the
    // existing tile object and not put another in its place.
    CMapTileInfo& target = grid.Tile(1, 1);
    EXPECT_EQ(target.GetLocalX(), 1);
    EXPECT_EQ(target.GetLocalY(), 1);
    EXPECT_EQ(target.GetRoadType(), 2);
    EXPECT_EQ(target.GetRoad()->m_AdjacentRoadMask, 0x21u);
    EXPECT_EQ(target.GetContinentID(), 9);
    EXPECT_EQ(target.IsBlocked(), 1);
    EXPECT_EQ(target.IsMarked(), 1);
    EXPECT_EQ(target.GetNumModifierDefs(), 1);
    EXPECT_EQ(map.IsTileChanged(1, 1), 1);

    // A source without road takes the target's road away; one without
    // terrain clears the target's terrain and keeps its own height.
    CMapTileInfo bare;
    // Without terrain there are no limits to hold the height to, so -12 arrives unchanged.
    bare.SetHeight(-12.0f);
    map.CopyTileFrom(1, 1, &bare);
    EXPECT_EQ(target.HasRoad(), 0);
    EXPECT_EQ(target.PeekTerrainType(), nullptr);
    EXPECT_FLOAT_EQ(target.GetHeight(), -12.0f);
    EXPECT_EQ(target.GetNumModifierDefs(), 0);
    // A null source is ignored and the target keeps its terrain.
    map.CopyTileFrom(0, 0, nullptr);
    EXPECT_EQ(map.GetTileTerrainCategory(0, 0), TERRAIN_CATEGORY_LAND);
}

// Terrain features and base terrains follow different rules. A base may replace a base; a feature
// goes on a base whose category equals its super category; and a tile that already holds a feature
// takes only a border feature.
TEST(MapData, WhichTerrainMayReplaceATile)
{
    CTestGrid grid;
    grid.Build({"LF"});
    CMapData& map = grid.Map();
    CTerrainType* pines = grid.Types().Add("Pines", {{"Category", "Forest"}, {"IsTerrainFeature", "1"}});
    // Reeds are water by category but have Land as super category, and that alone lets them onto
    // the land tile where pines are refused.
    CTerrainType* reeds = grid.Types().Add("Reeds", {{"Category", "Water"}, {"SuperCategory", "Land"},
                                                     {"IsTerrainFeature", "1"}});
    CTerrainType* hedge = grid.Types().Add("Hedge", {{"Category", "Land"}, {"IsTerrainFeature", "1"},
                                                     {"IsBorderTerrain", "1"}});
    CTerrainType* unsorted = grid.Types().Add("Unsorted", {});
    struct SCase
    {
        const char* name;
        uint32_t x;
        const CTerrainType* type;
        int32_t expected;
    };
    const SCase cases[] = {
        {"base over base", 0, CScopedTerrainTypes::Get("Water"), 1},
        {"feature of another kind over a base", 0, pines, 0},
        {"feature whose super category is the base's", 0, reeds, 1},
        {"type without category", 0, unsorted, 1},
        {"null type", 0, nullptr, 0},
        {"outside", 5, CScopedTerrainTypes::Get("Water"), 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(map.CanPlaceTerrainType(c.x, 0, c.type), c.expected);
    }
    // A feature tile takes another feature only as a border terrain.
    map.ApplyTerrainTypeToTile(1, 0, pines, 0, nullptr);
    EXPECT_EQ(map.CanPlaceTerrainType(1, 0, reeds), 0);
    EXPECT_EQ(map.CanPlaceTerrainType(1, 0, hedge), 1);
    EXPECT_EQ(map.CanPlaceTerrainType(1, 0, CScopedTerrainTypes::Get("Land")), 0);
    EXPECT_EQ(map.CanPlaceTerrainType(1, 0, nullptr), 0);
}

// CannotBorder and MustBorder are judged from the type to be placed against the tiles around the
// target, while TerrainAllowsCategory asks the terrain already on the tile.
TEST(MapData, PlacementRespectsBansAndMustBorderRules)
{
    CScopedTerrainTypes types;
    types.AddOnePerCategory();
    types.Add("Lava", {{"Category", "Chasm"}, {"CannotBorder", "Category:Water"}});
    types.Add("Dune", {{"Category", "Beach"}, {"MustBorder", "Category:Water"}});
    types.Finish();
    CMapData* map = new CMapData();
    map->AddRef();
    ASSERT_EQ(map->Initialize(3, 3, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
    for (uint32_t x = 0; x < 3; ++x) {
        for (uint32_t y = 0; y < 3; ++y) {
            map->ApplyTerrainTypeToTile(x, y, CScopedTerrainTypes::Get("Land"), 0, nullptr);
        }
    }
    // The lists must exist before the placement checks, since the must-border rule depends on
    // whether the map has tiles of that category.
    map->PrepareRandomTileLists(0);
    const CTerrainType* lava = CScopedTerrainTypes::Get("Lava");
    const CTerrainType* dune = CScopedTerrainTypes::Get("Dune");
    EXPECT_EQ(map->CanPlaceTerrainTypeAt(lava, 1, 1), 1);
    // The must-border category is checked only once the map has such tiles.
    EXPECT_EQ(map->CanPlaceTerrainTypeAt(dune, 1, 1), 1);
    // Water at (2, 2) touches (1, 1) diagonally but is two steps from (0, 0). So lava is now
    // refused at (1, 1) and allowed at (0, 0), and dune is the other way round.
    map->ApplyTerrainTypeToTile(2, 2, CScopedTerrainTypes::Get("Water"), 0, nullptr);
    EXPECT_EQ(map->CanPlaceTerrainTypeAt(lava, 1, 1), 0);
    EXPECT_EQ(map->CanPlaceTerrainTypeAt(lava, 0, 0), 1);
    EXPECT_EQ(map->CanPlaceTerrainTypeAt(dune, 1, 1), 1);
    EXPECT_EQ(map->CanPlaceTerrainTypeAt(dune, 0, 0), 0);
    EXPECT_EQ(map->CanPlaceTerrainTypeAt(nullptr, 0, 0), 0);
    EXPECT_EQ(map->CanPlaceTerrainTypeAt(lava, 3, 0), 0);
    EXPECT_EQ(map->TerrainAllowsCategory(0, 0, TERRAIN_CATEGORY_WATER), 1);
    // The land at (0, 0) allowed water just before; once lava lies there its own ban answers, and
    // land is still allowed.
    map->ApplyTerrainTypeToTile(0, 0, const_cast<CTerrainType*>(lava), 0, nullptr);
    EXPECT_EQ(map->TerrainAllowsCategory(0, 0, TERRAIN_CATEGORY_WATER), 0);
    EXPECT_EQ(map->TerrainAllowsCategory(0, 0, TERRAIN_CATEGORY_LAND), 1);
    EXPECT_EQ(map->TerrainAllowsCategory(0, 3, TERRAIN_CATEGORY_LAND), 0);
    map->Release();
}

TEST(MapData, ForestTypeComesFromTheSubTerrainThenTheEnvironment)
{
    // Forest and environment types live in registries shared by the whole program, so they are
    // emptied before and after to keep entries from leaking between tests.
    DeleteAllForestTypes();
    DeleteAllEnvironmentTypes();
    CTestGrid grid;
    grid.Build({"FF"});
    CForestType* swamp = FindOrCreateForestType("SwampForest01");
    CForestType* pines = FindOrCreateForestType("PineForest");
    CEnvironmentType* grassland = FindOrCreateEnvironmentType("GrasslandEnvironment");
    grassland->SetField("Forest", "PineForest");
    CTerrainType* forest = CScopedTerrainTypes::Get("Forest");
    // The child entry links a sub-terrain to a forest: on a Forest tile with sub-terrain Water,
    // the forest type named in TerrainObjectGraphic applies.
    CDataDefObject* entry = forest->CreateChild("TerrainSubTypeData", "InWater");
    entry->SetTypeID(CTerrainSubTypeData::TYPE_ID);
    entry->SetField("SubTerrain", "Water");
    entry->SetField("TerrainObjectGraphic", "SwampForest01");
    forest->AddChild(entry);
    entry->Release();
    // Called once the child is filled in and attached, so that the finished entry is there when
    // the type completes its loading.
    forest->OnEndLoadData();

    CMapData& map = grid.Map();
    map.PeekTile(0, 0)->SetTerrainTypes(forest, CScopedTerrainTypes::Get("Water"));
    // Both tiles get the same environment, so the swamp found at (0, 0) shows that the sub-terrain
    // entry takes precedence over the environment's forest.
    map.SetTileEnvironment(0, 0, 2);
    map.SetTileEnvironment(1, 0, 2);
    CForestType* found = map.GetTileForestType(0, 0);
    EXPECT_EQ(found, swamp);
    // GetTileForestType hands out a reference that the caller must release, and returns null when
    // neither source names a forest.
    found->Release();
    found = map.GetTileForestType(1, 0);
    EXPECT_EQ(found, pines);
    found->Release();
    map.SetTileEnvironment(1, 0, 0);
    EXPECT_EQ(map.GetTileForestType(1, 0), nullptr);
    EXPECT_EQ(map.GetTileForestType(2, 0), nullptr);

    swamp->Release();
    pines->Release();
    grassland->Release();
    DeleteAllForestTypes();
    DeleteAllEnvironmentTypes();
}

TEST(MapData, TileMarksAndBattleLists)
{
    CTestGrid grid;
    grid.Build({"LLL", "LLL", "LLL"});
    CMapData& map = grid.Map();
    for (uint32_t x = 0; x < 3; ++x) {
        for (uint32_t y = 0; y < 3; ++y) {
            map.SetTileMark(x, y);
        }
    }
    // The second pair is an exclusive end, not a size: y runs from 1 up to but not including 2, so
    // (1, 2) keeps its mark. The end x of 10 is cut to the map's width.
    map.ClearTileMarks(1, 1, 10, 2);
    EXPECT_EQ(map.IsTileMarked(0, 1), 1);
    EXPECT_EQ(map.IsTileMarked(1, 1), 0);
    EXPECT_EQ(map.IsTileMarked(2, 1), 0);
    EXPECT_EQ(map.IsTileMarked(1, 2), 1);
    map.ClearTileMarks();
    EXPECT_EQ(map.IsTileMarked(1, 2), 0);

    // The last argument picks the side: 1 adds an attacker start point, 0 a defender one.
    map.AddBattleStartPoint(1, 2, 1);
    map.AddBattleStartPoint(2, 2, 0);
    map.AddEscapeTile(0, 0);
    EXPECT_EQ(map.GetAttackerStartPoints().size(), 1u);
    EXPECT_EQ(map.GetDefenderStartPoints()[0], CGridPoint(2, 2));
    EXPECT_EQ(map.GetEscapeTiles().size(), 1u);
    EXPECT_EQ(map.GetNumPeakEffects(), 0);
    EXPECT_EQ(map.GetPeakEffect(3).m_Name, "");
    EXPECT_EQ(map.GetMinDistanceBetweenStartingPoints() > 0, true);
}

TEST(MapData, ChokePointsSplitTheLandIntoGroups)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> rows;
        int32_t choke;   // of the centre tile (1, 1)
    };
    // A tile is a choke point when its passable neighbours fall into parts that do not touch each
    // other. In the corridor, west and east meet only through the centre; land to the north
    // touches both diagonally and joins them. The south-east pair is already joined, and a single
    // neighbour has nothing to be cut off from.
    const SCase cases[] = {
        {"east-west corridor", {"WWW", "LLL", "WWW"}, 1},
        {"corridor with land to the north", {"WLW", "LLL", "WWW"}, 0},
        {"diagonal pinch", {"LWW", "WLW", "WWL"}, 1},
        {"south-east pair", {"WWW", "WLL", "WWL"}, 0},
        {"single neighbour", {"WWW", "WLL", "WWW"}, 0},
        {"impassable itself", {"LLL", "LML", "LLL"}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestGrid grid;
        grid.Build(c.rows);
        EXPECT_EQ(grid.Map().IsPossibleChokePoint(1, 1, 0, 0), c.choke);
    }

    // Two fields joined by a one-tile corridor: the corridor stays out of
    // the groups until its status says it is no choke point.
    CTestGrid grid;
    grid.Build({"LLWLL",
                "LLLLL",
                "LLWLL"});
    CMapData& map = grid.Map();
    // Each field is 2 x 3 = 6 tiles and they are numbered from 0. Water and the choke tile at (2,
    // 1) both keep the flag -1, so -1 does not mean impassable.
    map.CalculateTileGroupFlags();
    EXPECT_EQ(map.GetNumTileGroups(), 2);
    EXPECT_EQ(map.GetTileGroupFlag(2, 1), -1);
    EXPECT_EQ(map.GetTileGroupFlag(0, 0), 0);
    EXPECT_EQ(map.GetTileGroupFlag(4, 2), 1);
    EXPECT_EQ(map.GetTileGroupFlag(2, 0), -1);
    const CMapTileGroup* first = map.GetTileGroup(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTiles().size(), 6u);
    EXPECT_EQ(first->GetMaxX(), 1);
    grid.Tile(2, 1).SetPossibleChokePointStatus(2);
    // Calculating again starts afresh: status 2 lets the corridor tile in, and 6 + 1 + 6 = 13
    // tiles become one group.
    map.CalculateTileGroupFlags();
    EXPECT_EQ(map.GetNumTileGroups(), 1);
    // With the last argument 1 the stored status overrides the layout, which by itself would make
    // this tile a choke point. A changed status counts at once, without recalculating the groups.
    EXPECT_EQ(map.IsPossibleChokePoint(2, 1, 0, 1), 0);
    grid.Tile(2, 1).SetPossibleChokePointStatus(1);
    EXPECT_EQ(map.IsPossibleChokePoint(2, 1, 0, 1), 1);
    map.ResetTileGroupFlags();
    EXPECT_EQ(map.GetNumTileGroups(), 0);
    EXPECT_EQ(map.GetTileGroupFlag(0, 0), -1);
    EXPECT_EQ(map.GetTileGroup(0), nullptr);
}
