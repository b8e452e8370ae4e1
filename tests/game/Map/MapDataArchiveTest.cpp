/*
 * Checks the binary form of a map grid by saving and reloading grids, and by feeding the loader
 * streams that were written by hand or patched byte by byte. GridSaveForm yields the bare bytes,
 * the tests alter them where needed, and ArchiveOf or MakeReadableArchive turns bytes into
 * something Load can read. Patched positions are counted back from the end of the form, so they
 * depend on the exact layout of the tail. A refused stream has to leave the map empty, even if it
 * held a grid before.
 */
#include "game/Map/MapData.h"

#include "../../engine/Core/TestLog.h"
#include "MapTestGrid.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapTileGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The grid's binary form without the archive header.
std::vector<uint8_t> GridSaveForm(CMapData& map)
{
    // The second argument is the stream version: 230 is the form with stored groups, in contrast
    // to the version 174 stream built further down.
    CSaveArchive scratch("scratch", 230, 1983, 1);
    EXPECT_EQ(map.Save(&scratch), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    scratch.GetBuffer(&bytes, &length);
    // Skips the 8 header bytes, so offsets in the result count from the grid's first size word.
    // The copy also lets the bytes outlive the scratch archive, which ends with this function.
    return std::vector<uint8_t>(bytes + 8, bytes + length);
}

// Hands the caller one counted reference, which the caller gives back with Release once it is done
// with the map.
CMapData* NewMap()
{
    CMapData* map = new CMapData();
    map->AddRef();
    return map;
}

// The bytes of the grid's tail after its tiles for a grid without battle
// points or tile modifiers: segment count, tint count, nine tint values,
// three empty lists and the empty modifier map.
constexpr size_t EMPTY_TAIL = 4 + 4 + 9 * 4 + 3 * 4 + 4;
} // namespace

TEST(MapDataArchive, GridRoundTripsThroughTheArchive)
{
    CTestGrid grid;
    // Each string is one row, so the first letter of the first string is tile (0, 0). The last two
    // arguments give sections of 2 tiles and 5 vertices along each tile side.
    grid.Build({"LLWLLL",
                "LLWLLL",
                "FFWMMM",
                "LLWLLL"},
               2, 5);
    CMapData& map = grid.Map();
    map.SetTileHeight(1, 1, 61.0f);
    map.SetTileEnvironment(0, 0, 1);
    map.SetTileRoad(3, 3, 1);
    map.SetTileRoadType(3, 3, 2);
    map.SetTileRiver(4, 0, 1, 6);
    map.SetTileBlocked(5, 3, 1);
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    map.SetEnvironmentTint(1, tint);
    map.AddBattleStartPoint(0, 1, 1);
    map.AddBattleStartPoint(5, 2, 0);
    map.AddEscapeTile(4, 3);
    CDataDefObject* modifier = new COrvaneGameModifier();
    modifier->SetInternalName("TileBounty", 1);
    modifier->SetField("ModType", "Resource");
    EXPECT_EQ(map.AddTileModifier(modifier, 2, 3), 1);
    // The grid is 6 tiles wide, so x runs from 0 to 5 and column 6 is refused. A null modifier is
    // refused as well, leaving a single modifier to be saved.
    EXPECT_EQ(map.AddTileModifier(modifier, 6, 0), 0);
    EXPECT_EQ(map.AddTileModifier(nullptr, 0, 0), 0);
    // Both results are part of the saved tiles, so they have to be computed before the save.
    // Otherwise the loaded map would have no groups to compare.
    map.ComputeChokePointStatus(0);
    map.CalculateTileGroupFlags();
    // West of the water, north-east of the mountains, and the two passable
    // tiles of the south-east corner.
    ASSERT_EQ(map.GetNumTileGroups(), 3);

    auto archive = ArchiveOf(GridSaveForm(map));
    CMapData* loaded = NewMap();
    ASSERT_EQ(loaded->Load(archive.get()), 1);
    // Nothing left over means that Load consumed exactly what Save wrote. A field missing on one
    // side would show up here.
    EXPECT_EQ(archive->GetRemaining(), 0u);

    EXPECT_EQ(loaded->GetWidth(), 6u);
    EXPECT_EQ(loaded->GetHeight(), 4u);
    EXPECT_EQ(loaded->GetTileVertsX(), 5u);
    // Neighbouring tiles share the vertices on their common edge, so the columns are 6 * (5 - 1) +
    // 1 = 25.
    EXPECT_EQ(loaded->GetVertexColumns(), 25u);
    EXPECT_EQ(loaded->GetSectionsX(), 3u);
    // Five vertices leave four gaps across a tile of 100 units, so the spacing is 100 / 4 = 25.
    // Four rows of such tiles end at 400.
    EXPECT_FLOAT_EQ(loaded->GetVertexSpacingX(), 25.0f);
    EXPECT_FLOAT_EQ(loaded->GetWorldMaxZ(), 400.0f);
    for (uint32_t x = 0; x < 6; ++x) {
        for (uint32_t y = 0; y < 4; ++y) {
            EXPECT_EQ(loaded->GetTileTerrainTypeIndex(x, y), map.GetTileTerrainTypeIndex(x, y)) << x << "," << y;
            EXPECT_EQ(loaded->GetTileGroupFlag(x, y), map.GetTileGroupFlag(x, y));
            EXPECT_EQ(loaded->PeekTile(x, y)->GetLocalX(), int32_t(x));
            EXPECT_EQ(loaded->PeekTile(x, y)->GetLocalY(), int32_t(y));
        }
    }
    EXPECT_FLOAT_EQ(loaded->GetTileHeight(1, 1), 61.0f);
    EXPECT_EQ(loaded->GetTileRoadType(3, 3), 2);
    EXPECT_EQ(loaded->GetTileRiverID(4, 0), 6);
    EXPECT_EQ(loaded->IsTileBlocked(5, 3, 0), 1);
    // Tints come back for every tile of the environment.
    EXPECT_FLOAT_EQ(loaded->GetTileTint(0, 0)[1], 0.5f);
    EXPECT_FLOAT_EQ(loaded->GetTileTint(1, 0)[1], 0.0f);   // environment 0: its tint is all zero
    EXPECT_EQ(loaded->GetAttackerStartPoints(), map.GetAttackerStartPoints());
    EXPECT_EQ(loaded->GetDefenderStartPoints(), map.GetDefenderStartPoints());
    EXPECT_EQ(loaded->GetEscapeTiles(), map.GetEscapeTiles());
    const std::vector<CDataDefObject*>* modifiers = loaded->GetTileModifiers(2, 3);
    ASSERT_NE(modifiers, nullptr);
    ASSERT_EQ(modifiers->size(), 1u);
    EXPECT_STREQ((*modifiers)[0]->GetInternalName(), "TileBounty");
    EXPECT_EQ(static_cast<COrvaneGameModifier*>((*modifiers)[0])->ModType, "Resource");
    // Groups come back with the same tiles; loading lists them in the order
    // the tiles are stored, x outer and y inner.
    ASSERT_EQ(loaded->GetNumTileGroups(), 3);
    for (int32_t index = 0; index < 3; ++index) {
        std::vector<CGridPoint> expected = map.GetTileGroup(index)->GetTiles();
        // Just the expected side is sorted. The loaded side is left alone because its order is
        // part of what is being checked.
        std::sort(expected.begin(), expected.end(), GridPointLess);
        EXPECT_EQ(loaded->GetTileGroup(index)->GetTiles(), expected);
        EXPECT_EQ(loaded->GetTileGroup(index)->GetIndex(), index);
    }
    // The random tile lists are ready at once.
    EXPECT_EQ(loaded->AreRandomTilesPrepared(), 1);
    // The third column is water in all four rows.
    EXPECT_EQ(loaded->GetNumTilesOfCategory(TERRAIN_CATEGORY_WATER), 4u);
    // Every section is built once after loading.
    EXPECT_EQ(loaded->IsEnvironmentSectionChanged(2, 1), 1);

    // Loading again replaces everything instead of adding to it.
    auto again = ArchiveOf(GridSaveForm(map));
    ASSERT_EQ(loaded->Load(again.get()), 1);
    EXPECT_EQ(loaded->GetEscapeTiles().size(), 1u);
    EXPECT_EQ(loaded->GetNumTileGroups(), 3);
    EXPECT_EQ(loaded->GetTileModifiers(2, 3)->size(), 1u);
    loaded->Release();
}

TEST(MapDataArchive, GridWithoutGroupsLoadsNone)
{
    CTestGrid grid;
    grid.Build({"LLL", "LLL"});
    std::vector<uint8_t> form = GridSaveForm(grid.Map());
    // The highest group index follows the fourteen size words.
    EXPECT_EQ(form[14 * 4], 0);
    CMapData* loaded = NewMap();
    auto archive = ArchiveOf(form);
    ASSERT_EQ(loaded->Load(archive.get()), 1);
    EXPECT_EQ(loaded->GetNumTileGroups(), 0);
    EXPECT_EQ(loaded->GetTileGroupFlag(0, 0), -1);
    loaded->Release();
}

TEST(MapDataArchive, StreamsBefore175ComputeTheirGroups)
{
    CScopedTerrainTypes types;
    types.AddOnePerCategory();
    types.Finish();
    // A 3 x 2 grid of land, written as a version-174 program wrote it: no
    // group index, no choke-point status, and group flags that are ignored.
    auto archive = MakeReadableArchive(174, [](CSaveArchive& out) {
        // The sizes have to agree with each other or the loader refuses them: 3 tiles with 3
        // vertices each give 3 * 2 + 1 = 7 vertex columns, and 2 tiles give 5 rows.
        const uint32_t sizes[] = {3, 2, 3, 3, 7, 5, 1, 1, 3, 2, 3, 2, 1, 1};
        for (uint32_t size : sizes) {
            out.WriteUInt32(size);
        }
        // The fifth and sixth values are the vertex spacing, 100 / (3 - 1) = 50. The 300 and 200
        // are the extent of 3 x 2 tiles of 100 units.
        const float floats[] = {100, 100, 100, 100, 50, 50, 0, 0, 300, 200, 0, 0, 0, 1, 0, 0, 0, 1};
        for (float value : floats) {
            out.WriteFloat(value);
        }
        for (int32_t tile = 0; tile < 6; ++tile) {
            CMapTileInfo base;
            // The qualified call writes just the base class's part of a tile. The tile's own
            // fields follow by hand, because they must have the older layout and not the one a
            // tile is saved with now.
            base.CDataDefObject::Save(&out);
            // Tiles are stored with x outer and y inner, so in a grid of height 2 tile 3 is x = 3
            // / 2 = 1, y = 3 % 2 = 1.
            out.WriteInt32(tile / 2);
            out.WriteInt32(tile % 2);
            out.WriteFloat(0.0f);
            for (int32_t word : {0, -1, 0, -1}) {
                out.WriteInt32(word);
            }
            out.WriteFloat(55.0f);
            out.WriteInt32(0);   // road
            out.WriteInt32(0);   // river
            out.WriteInt32(0);   // spare word
            for (int32_t word : {0, -1, 0, 5}) {   // continent, water body, geographical, group 5
                out.WriteInt32(word);
            }
            out.WriteInt32(2);
            out.WriteString("Land");
            out.WriteInt32(0);
            out.WriteString("");
            out.WriteInt32(0);
            out.WriteInt32(0);
        }
        out.WriteInt32(0);   // segments
        out.WriteInt32(3);
        // Three tint records of three values each; the fourth component of a tint is not stored.
        for (int i = 0; i < 9; ++i) {
            out.WriteFloat(0.5f);
        }
        for (int list = 0; list < 3; ++list) {
            out.WriteInt32(0);
        }
        out.WriteInt32(0);
    });
    CMapData* loaded = NewMap();
    ASSERT_EQ(loaded->Load(archive.get()), 1);
    EXPECT_EQ(archive->GetRemaining(), 0u);
    ASSERT_EQ(loaded->GetNumTileGroups(), 1);
    EXPECT_EQ(loaded->GetTileGroup(0)->GetTiles().size(), 6u);
    // The stream said group 5, which would even be a valid index for six tiles. Getting 0 shows
    // that the groups were computed anew.
    EXPECT_EQ(loaded->GetTileGroupFlag(2, 1), 0);
    // The stream holds no choke-point status, so this value too has to be worked out during the
    // load.
    EXPECT_EQ(loaded->PeekTile(1, 0)->GetPossibleChokePointStatus(), 2);
    EXPECT_FLOAT_EQ(loaded->GetTileTint(1, 0)[0], 0.5f);
    loaded->Release();
}

TEST(MapDataArchive, HostileSizesAreRefused)
{
    CScopedTerrainTypes types;
    struct SCase
    {
        const char* name;
        uint32_t sizes[14];
        int32_t group;
        float spacing;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Most rows break one rule and keep the related numbers consistent, so that a single check has
    // to catch them. Four tiles of 4 vertices do give 4 * 3 + 1 = 13 columns, so that row fails
    // for the even count alone. In the 192 x 192 row each side is acceptable by itself, but the
    // area of 36864 tiles is not. Sixteen tiles allow group indices 0 to 15, so 16 is the first
    // one refused.
    const SCase cases[] = {
        {"too wide", {193, 10, 3, 3, 387, 21, 1, 1, 193, 10, 193, 10, 1, 1}, 0, 50.0f},
        {"too tall", {10, 200, 3, 3, 21, 401, 1, 1, 10, 200, 10, 200, 1, 1}, 0, 50.0f},
        {"area of two largest maps", {192, 192, 3, 3, 385, 385, 1, 1, 192, 192, 192, 192, 1, 1}, 0, 50.0f},
        {"huge", {0x7FFFFFFF, 0x7FFFFFFF, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 50.0f},
        {"no height", {5, 0, 3, 3, 11, 1, 1, 1, 5, 0, 5, 0, 1, 1}, 0, 50.0f},
        {"vertex grid does not fit", {4, 4, 3, 3, 99, 9, 1, 1, 4, 4, 4, 4, 1, 1}, 0, 50.0f},
        {"even vertex count", {4, 4, 4, 4, 13, 13, 1, 1, 4, 4, 4, 4, 1, 1}, 0, 50.0f},
        {"one vertex a tile", {4, 4, 1, 1, 1, 1, 1, 1, 4, 4, 4, 4, 1, 1}, 0, 50.0f},
        {"sections of no tiles", {4, 4, 3, 3, 9, 9, 0, 0, 4, 4, 4, 4, 0, 0}, 0, 50.0f},
        {"section count does not fit", {4, 4, 3, 3, 9, 9, 2, 2, 9, 9, 4, 4, 2, 2}, 0, 50.0f},
        {"group index beyond the tiles", {4, 4, 3, 3, 9, 9, 1, 1, 4, 4, 4, 4, 1, 1}, 16, 50.0f},
        {"negative group index", {4, 4, 3, 3, 9, 9, 1, 1, 4, 4, 4, 4, 1, 1}, -5, 50.0f},
        {"no vertex spacing", {4, 4, 3, 3, 9, 9, 1, 1, 4, 4, 4, 4, 1, 1}, 0, 0.0f},
        {"spacing not a number", {4, 4, 3, 3, 9, 9, 1, 1, 4, 4, 4, 4, 1, 1}, 0, nan},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        auto archive = MakeReadableArchive(230, [&c](CSaveArchive& out) {
            for (uint32_t size : c.sizes) {
                out.WriteUInt32(size);
            }
            out.WriteInt32(c.group);
            for (int i = 0; i < 18; ++i) {
                // Positions 4 and 5 hold the vertex spacing along the two axes; the other values
                // are plain positive numbers.
                out.WriteFloat(i == 4 || i == 5 ? c.spacing : 100.0f);
            }
            // Enough bytes behind the header that only the checks can stop it.
            for (int i = 0; i < 64; ++i) {
                out.WriteInt32(0);
            }
        });
        CMapData* map = NewMap();
        // The map starts with a real 2 x 2 grid, so the checks below prove that a refused load
        // clears the old contents. On a new map they would pass without Load doing anything.
        ASSERT_EQ(map->Initialize(2, 2, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        EXPECT_EQ(map->Load(archive.get()), 0);
        EXPECT_TRUE(archive->HasError());
        EXPECT_FALSE(map->HasTiles());
        EXPECT_EQ(map->GetWidth(), 0u);
        EXPECT_EQ(map->PeekTile(0, 0), nullptr);
        // With no grid, a height query answers 0 and a tile lookup answers null, so both can be
        // called after a failed load.
        EXPECT_EQ(map->GetTerrainHeightAt(10.0f, 10.0f, 0), 0.0f);
        EXPECT_GE(log.Count("ERROR: CMapData::Load"), 1u);
        map->Release();
    }
}

TEST(MapDataArchive, BrokenTailsFailTheLoad)
{
    CTestGrid grid;
    grid.Build({"LW", "LL"});
    const std::vector<uint8_t> form = GridSaveForm(grid.Map());
    // The last word is the modifier count, and the three list counts stand before it, which puts
    // the attacker count 16 bytes from the end.
    const size_t listsAt = form.size() - 4 - 3 * 4;   // before the attacker count
    std::vector<uint8_t> hostileList = form;
    // Promises over two billion points with 12 bytes left in the stream.
    PutInt32(hostileList, listsAt, 0x7FFFFFFF);
    std::vector<uint8_t> modifierOutside = form;
    // Raises the modifier count to 1. The entry itself does not exist yet, so its two words are
    // appended below, low byte first: the key 4 becomes 04 00 00 00. Keys on this grid run from 0
    // to 3.
    PutInt32(modifierOutside, form.size() - 4, 1);
    for (int32_t word : {4, 0}) {   // key 4 on a 2 x 2 grid, no modifiers
        for (int i = 0; i < 4; ++i) {
            modifierOutside.push_back(uint8_t((uint32_t(word) >> (8 * i)) & 0xFF));
        }
    }
    std::vector<uint8_t> hostileTints = form;
    // The tail is 60 bytes long and begins with the segment count; the 4 added steps over that to
    // the tint count.
    PutInt32(hostileTints, form.size() - EMPTY_TAIL + 4, -1);
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Half of the form ends among the tiles. Cutting two bytes from the end leaves half of the
    // modifier count, so the load has to fail on the very last word.
    const SCase cases[] = {
        {"truncated in the tiles", std::vector<uint8_t>(form.begin(), form.begin() + ptrdiff_t(form.size() / 2))},
        {"truncated in the tail", std::vector<uint8_t>(form.begin(), form.end() - 2)},
        {"hostile battle list", hostileList},
        {"tile modifier outside the map", modifierOutside},
        {"hostile tint count", hostileTints},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMapData* map = NewMap();
        auto archive = ArchiveOf(c.bytes);
        EXPECT_EQ(map->Load(archive.get()), 0);
        EXPECT_FALSE(map->HasTiles());
        map->Release();
    }
    CMapData* map = NewMap();
    // A null archive is refused by both calls through the return value.
    EXPECT_EQ(map->Load(nullptr), 0);
    EXPECT_EQ(map->Save(nullptr), 0);
    map->Release();
}

TEST(MapDataArchive, TintsBeyondTheThirdAreReadPast)
{
    CTestGrid grid;
    grid.Build({"LLL"});
    CMapData& map = grid.Map();
    // The 0.9 is never written, since a record holds three values, so it must not turn up in the
    // loaded map.
    const float dead[4] = {0.25f, 0.25f, 0.25f, 0.9f};
    map.SetEnvironmentTint(1, dead);
    map.SetTileEnvironment(0, 0, 1);
    grid.Tile(2, 0).SetEnvironment(3);
    std::vector<uint8_t> form = GridSaveForm(map);
    // Five tint records instead of three: two more after the third.
    const size_t countAt = form.size() - EMPTY_TAIL + 4;
    PutInt32(form, countAt, 5);
    // Skips the 4 bytes of the count and the nine values of the three known records. The 24 bytes
    // inserted there are two more records of three floats. A reader that stopped after the third
    // record would take 0x40404040 for the number of attacker points.
    const size_t afterTints = countAt + 4 + 9 * 4;
    form.insert(form.begin() + ptrdiff_t(afterTints), 2 * 3 * 4, uint8_t(0x40));
    // A battle point after them proves the reader is back in step.
    PutInt32(form, afterTints + 24, 1);
    // The point (2, 0) as two words with the low byte first. It goes directly behind the attacker
    // count, which the inserted records moved 24 bytes on and which now says 1.
    const uint8_t point[8] = {2, 0, 0, 0, 0, 0, 0, 0};
    form.insert(form.begin() + ptrdiff_t(afterTints + 28), point, point + 8);

    CMapData* loaded = NewMap();
    const float fourth[4] = {0.0f, 0.0f, 0.0f, 0.5f};
    // Tints can be set on a map without tiles. This one is set before the load, so that its fourth
    // value can be told apart from the saved map's 0.9 afterwards.
    loaded->SetEnvironmentTint(1, fourth);
    auto archive = ArchiveOf(form);
    ASSERT_EQ(loaded->Load(archive.get()), 1);
    EXPECT_EQ(archive->GetRemaining(), 0u);
    // The first three values are read; the fourth is what the grid held.
    EXPECT_FLOAT_EQ(loaded->GetTileTint(0, 0)[0], 0.25f);
    EXPECT_FLOAT_EQ(loaded->GetTileTint(0, 0)[3], 0.5f);
    // Environment 3 has no tint: the tile keeps white.
    EXPECT_FLOAT_EQ(loaded->GetTileTint(2, 0)[0], 1.0f);
    ASSERT_EQ(loaded->GetAttackerStartPoints().size(), 1u);
    EXPECT_EQ(loaded->GetAttackerStartPoints()[0], CGridPoint(2, 0));
    loaded->Release();
}

TEST(MapDataArchive, EmptyGridRoundTrips)
{
    CMapData* empty = NewMap();
    // This map was never initialized, so saving works without a grid and gives a form that Load
    // accepts.
    auto archive = ArchiveOf(GridSaveForm(*empty));
    CMapData* loaded = NewMap();
    // Loading an empty form counts as success but still has to remove the 2 x 2 grid made here.
    ASSERT_EQ(loaded->Initialize(2, 2, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
    EXPECT_EQ(loaded->Load(archive.get()), 1);
    EXPECT_FALSE(loaded->HasTiles());
    EXPECT_EQ(loaded->GetWidth(), 0u);
    // A cleared grid keeps its sizes but is written as an empty one.
    empty->Initialize(3, 3, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f);
    empty->Clear();
    auto cleared = ArchiveOf(GridSaveForm(*empty));
    EXPECT_EQ(loaded->Load(cleared.get()), 1);
    EXPECT_FALSE(loaded->HasTiles());
    empty->Release();
    loaded->Release();
}

TEST(MapDataArchive, InitializeRefusesSizesBeyondTheLargestMap)
{
    struct SCase
    {
        const char* name;
        uint32_t width;
        uint32_t height;
        uint32_t vertices;
        uint32_t perSection;
        int32_t expected;
    };
    // The accepted rows hold 192 * 128 = 24576 tiles, whichever side is longer. 193 x 128 breaks
    // the limit on a side, while 192 x 129 keeps both sides within 192 and fails on its area of
    // 24768 tiles. In the last row a section of 16 tiles does not fit into a map of 8.
    const SCase cases[] = {
        {"largest world map", 192, 128, 3, 16, 1},
        {"turned largest world map", 128, 192, 3, 16, 1},
        {"wider", 193, 128, 3, 16, 0},
        {"larger area", 192, 129, 3, 16, 0},
        {"empty", 0, 0, 3, 1, 0},
        {"even vertices", 16, 16, 4, 16, 0},
        {"sections wider than the map", 8, 8, 3, 16, 0},
    };
    CScopedTerrainTypes types;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CMapData* map = NewMap();
        EXPECT_EQ(map->Initialize(c.width, c.height, c.vertices, c.vertices, 100.0f, 100.0f, c.perSection,
                                  c.perSection, 1600.0f, 1600.0f),
                  c.expected);
        EXPECT_EQ(map->HasTiles(), c.expected == 1);
        // A refusal logs exactly one error and an accepted size logs none, so the log and the
        // return value have to agree.
        EXPECT_EQ(log.Count("ERROR: CMapData::Initialize"), c.expected == 1 ? 0u : 1u);
        map->Release();
    }
}
