/*
 * Checks that river courses and the river records on tiles stay in step. A course is a list of
 * points from source to mouth; a tile record holds a river id and one value for each of four
 * sides. Applying a course derives the sides from the points before and after each tile, while
 * painting and erasing tiles change both course and records. The tests give tiles their records
 * before a course is applied, and call UpdateRivers after painting before they read the sides.
 */
#include "game/Map/MapData.h"

#include "MapTestGrid.h"
#include "game/Map/MapRiverData.h"

#include <gtest/gtest.h>

namespace
{
// The river is returned with one reference already taken. AddTile drops a repeat of the same
// point, so tests that need repeated points fill the course through AppendTiles instead.
CMapRiverData* NewRiver(int32_t riverID, const std::vector<std::pair<int32_t, int32_t>>& path)
{
    CMapRiverData* river = new CMapRiverData();
    river->AddRef();
    river->SetRiverID(riverID);
    for (const auto& point : path) {
        river->AddTile(point.first, point.second);
    }
    return river;
}

// Applies a river's course to its tiles the way the map does after a change.
void AddAndApply(CMapData& map, CMapRiverData* river)
{
    // Each tile gets a record with the river's id before the course is applied. The casts to
    // unsigned require a path without negative coordinates.
    for (const SRiverTile& tile : river->GetTiles()) {
        map.SetTileRiver(uint32_t(tile.m_X), uint32_t(tile.m_Y), 1, river->GetRiverID());
    }
    map.AddRiver(river);
    map.UpdateRivers();
}

// The four sides in index order: 0 towards y - 1, 1 towards x - 1, 2 towards y + 1 and 3 towards x
// + 1. A value of 1 means the river flows in there, 2 that it flows out and 0 neither.
std::vector<int32_t> Sides(const CMapData& map, uint32_t x, uint32_t y)
{
    return {map.GetTileRiverSide(x, y, 0), map.GetTileRiverSide(x, y, 1), map.GetTileRiverSide(x, y, 2),
            map.GetTileRiverSide(x, y, 3)};
}

std::vector<std::string> Field(int size)
{
    return std::vector<std::string>(size_t(size), std::string(size_t(size), 'L'));
}
} // namespace

TEST(MapDataRivers, CourseSetsInflowAndOutflowSides)
{
    struct SCase
    {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> path;
        std::vector<std::pair<std::pair<uint32_t, uint32_t>, std::vector<int32_t>>> sides;
    };
    // In the bend, (2, 3) is entered from (2, 2) above it and left towards (3, 3), which gives {1,
    // 0, 0, 2}. A diagonal step is split: from (2, 2) to (3, 1) the river leaves through side 0
    // and enters through side 1. In the last case (2, 3) still has its inflow on side 0, because
    // the skipped point does not replace (2, 2) as the tile before it.
    const SCase cases[] = {
        {"bend", {{2, 2}, {2, 3}, {3, 3}},
         {{{2, 2}, {0, 0, 2, 0}}, {{2, 3}, {1, 0, 0, 2}}, {{3, 3}, {0, 1, 0, 0}}}},
        {"one tile", {{4, 4}}, {{{4, 4}, {0, 0, 0, 0}}}},
        {"diagonal step", {{2, 2}, {3, 1}}, {{{2, 2}, {2, 0, 0, 0}}, {{3, 1}, {0, 1, 0, 0}}}},
        // A point off the map is skipped, yet still counts as the next point
        // of the tile before it (which it does not border).
        {"off the map", {{2, 2}, {-1, 2}, {2, 3}}, {{{2, 2}, {0, 0, 0, 0}}, {{2, 3}, {1, 0, 0, 0}}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestGrid grid;
        grid.Build(Field(6));
        CMapData& map = grid.Map();
        CMapRiverData* river = new CMapRiverData();
        river->AddRef();
        river->SetRiverID(1);
        // Points are taken as given, repeats and all.
        std::vector<SRiverTile> points;
        for (const auto& point : c.path) {
            points.push_back(SRiverTile{float(point.first), float(point.second)});
            // A negative coordinate has no tile to mark and would turn into a huge index in the
            // cast.
            if (point.first >= 0) {
                map.SetTileRiver(uint32_t(point.first), uint32_t(point.second), 1, 1);
            }
        }
        river->AppendTiles(points);
        map.AddRiver(river);
        map.UpdateRivers();
        EXPECT_EQ(map.AreRiversChanged(), 1);
        for (const auto& expected : c.sides) {
            EXPECT_EQ(Sides(map, expected.first.first, expected.first.second), expected.second)
                << expected.first.first << "," << expected.first.second;
        }
    }
}

TEST(MapDataRivers, RepeatedPointLeavesItsTileWithoutSides)
{
    CTestGrid grid;
    grid.Build(Field(5));
    CMapData& map = grid.Map();
    CMapRiverData river;
    river.SetRiverID(1);
    std::vector<SRiverTile> points = {{1, 1}, {1, 2}, {1, 2}, {1, 3}};
    // A missing record reads -1, which differs from the 0 of a recorded tile that has no flow on
    // that side.
    EXPECT_EQ(map.GetTileRiverSide(1, 1, 2), -1);   // no record yet
    for (uint32_t y = 1; y <= 3; ++y) {
        map.SetTileRiver(1, y, 1, 1);
    }
    // Appended into an empty river, the order stays as given.
    river.AppendTiles(points);
    ASSERT_EQ(river.GetTiles().size(), 4u);
    // The course is applied directly, without adding the river to the map.
    map.ApplyRiverPath(&river);
    // Tile (1, 1) still flows out towards (1, 2), and (1, 3) still receives from it. Only the
    // doubled tile between them ends up with no sides.
    EXPECT_EQ(Sides(map, 1, 1), (std::vector<int32_t>{0, 0, 2, 0}));
    EXPECT_EQ(Sides(map, 1, 2), std::vector<int32_t>(4, 0));
    EXPECT_EQ(Sides(map, 1, 3), (std::vector<int32_t>{1, 0, 0, 0}));
}

TEST(MapDataRivers, RiverEnds)
{
    CTestGrid grid;
    grid.Build(Field(6));
    CMapData& map = grid.Map();
    AddAndApply(map, NewRiver(1, {{1, 1}, {1, 2}, {1, 3}}));
    AddAndApply(map, NewRiver(2, {{4, 4}}));
    int32_t kind = -1;
    // The kind is 1 for a source and 0 for a mouth. A river of one tile is both and reports itself
    // as a source; a middle tile, a tile without a river and one off the map all answer 0.
    EXPECT_EQ(map.IsTileRiverEnd(1, 1, &kind), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(map.IsTileRiverEnd(1, 3, &kind), 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(map.IsTileRiverEnd(1, 2, &kind), 0);
    EXPECT_EQ(map.IsTileRiverEnd(4, 4, &kind), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(map.IsTileRiverEnd(0, 0, &kind), 0);
    EXPECT_EQ(map.IsTileRiverEnd(9, 9, &kind), 0);
    // Sides run from 0 to 3, so 4 is refused with -1.
    EXPECT_EQ(map.GetTileRiverSide(1, 2, 4), -1);
    EXPECT_EQ(map.GetTileRiverID(1, 2), 1);
    EXPECT_EQ(map.GetTileRiverID(0, 0), -1);
    EXPECT_EQ(map.GetTileRiverID(9, 0), -1);
}

TEST(MapDataRivers, PaintingGrowsJoinsOrStartsRivers)
{
    CTestGrid grid;
    grid.Build(Field(8));
    CMapData& map = grid.Map();

    // A tile next to nothing starts a new river.
    EXPECT_EQ(map.AddRiverTile(6, 6), 1);
    CMapRiverData* fresh = map.FindRiver(map.GetTileRiverID(6, 6));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetTiles().size(), 1u);
    // The tile already carries a river, so painting it again is refused.
    EXPECT_EQ(map.AddRiverTile(6, 6), 0);

    AddAndApply(map, NewRiver(4, {{1, 0}, {1, 1}, {1, 2}}));
    AddAndApply(map, NewRiver(7, {{3, 2}, {4, 2}, {5, 2}}));
    const int32_t riversBefore = map.GetNumRivers();

    // Beside the middle of a river: refused, nothing changes.
    EXPECT_EQ(map.AddRiverTile(0, 1), 0);
    EXPECT_EQ(map.TileHasRiver(0, 1), 0);

    // Between the mouth of river 4 and the source of river 7: one river 4.
    EXPECT_EQ(map.AddRiverTile(2, 2), 1);
    map.UpdateRivers();
    // The new tile is appended to the three points of river 4 and followed by the three of river
    // 7, so it sits at index 3 of 7. River 7 disappears as an object, which lowers the count by
    // one.
    EXPECT_EQ(map.GetNumRivers(), riversBefore - 1);
    EXPECT_EQ(map.FindRiver(7), nullptr);
    CMapRiverData* joined = map.FindRiver(4);
    ASSERT_NE(joined, nullptr);
    ASSERT_EQ(joined->GetTiles().size(), 7u);
    // The joined course still runs from source to mouth.
    EXPECT_FLOAT_EQ(joined->GetTiles()[3].m_X, 2.0f);
    EXPECT_FLOAT_EQ(joined->GetTiles()[6].m_X, 5.0f);
    // The tiles of the absorbed river must be relabelled too, or their id would name a river that
    // no longer exists.
    EXPECT_EQ(map.GetTileRiverID(5, 2), 4);
    EXPECT_EQ(Sides(map, 2, 2), (std::vector<int32_t>{0, 1, 0, 2}));
    // This tile was the mouth of river 4 and had no outflow; after the join it flows on towards
    // (2, 2). Likewise (3, 2), formerly a source, now has an inflow.
    EXPECT_EQ(Sides(map, 1, 2), (std::vector<int32_t>{1, 0, 0, 2}));
    EXPECT_EQ(Sides(map, 3, 2), (std::vector<int32_t>{0, 1, 0, 2}));
}

TEST(MapDataRivers, PaintingBesideAnEndExtendsTheCourseThere)
{
    CTestGrid grid;
    grid.Build(Field(6));
    CMapData& map = grid.Map();
    AddAndApply(map, NewRiver(3, {{2, 2}, {2, 3}}));

    // Above the source: the tile becomes the new source.
    EXPECT_EQ(map.AddRiverTile(2, 1), 1);
    map.UpdateRivers();
    // Below the mouth: the tile becomes the new mouth.
    EXPECT_EQ(map.AddRiverTile(2, 4), 1);
    map.UpdateRivers();
    const std::vector<SRiverTile>& course = map.FindRiver(3)->GetTiles();
    ASSERT_EQ(course.size(), 4u);
    // The order follows the flow, not the order of painting: (2, 1) goes in front of the old
    // source and (2, 4) behind the old mouth.
    const float expectedY[] = {1.0f, 2.0f, 3.0f, 4.0f};
    for (size_t i = 0; i < course.size(); ++i) {
        EXPECT_FLOAT_EQ(course[i].m_Y, expectedY[i]);
    }
    int32_t kind = -1;
    EXPECT_EQ(map.IsTileRiverEnd(2, 1, &kind), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(map.IsTileRiverEnd(2, 4, &kind), 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(map.GetTileRiverID(2, 1), 3);
}

TEST(MapDataRivers, NewRiversTakeAnIdAboveEveryIdInUse)
{
    CTestGrid grid;
    grid.Build(Field(6));
    CMapData& map = grid.Map();
    EXPECT_EQ(map.GetNextRiverID(), 0);
    // The ids are set out of order on purpose: the later 4 and 2 must not lower the counter, which
    // stays one above the highest, 9 + 1 = 10.
    map.SetTileRiver(0, 0, 1, 9);
    map.SetTileRiver(5, 5, 1, 4);
    map.SetTileRiverID(5, 0, 2);
    EXPECT_EQ(map.GetNextRiverID(), 10);
    // Neither (3, 3) nor (0, 3) borders a river tile, so each starts a river of its own and uses
    // up one id.
    EXPECT_EQ(map.AddRiverTile(3, 3), 1);
    EXPECT_EQ(map.GetTileRiverID(3, 3), 10);
    EXPECT_EQ(map.AddRiverTile(0, 3), 1);
    EXPECT_EQ(map.GetTileRiverID(0, 3), 11);
    // A river added whole raises the counter by its own id too.
    AddAndApply(map, NewRiver(30, {{5, 3}}));
    EXPECT_EQ(map.GetNextRiverID(), 31);
    // Without an id the tile gets a record and keeps the counter.
    map.SetTileRiver(1, 5, 1, -1);
    EXPECT_EQ(map.TileHasRiver(1, 5), 1);
    EXPECT_EQ(map.GetTileRiverID(1, 5), -1);
    EXPECT_EQ(map.GetNextRiverID(), 31);
    // A third argument of 0 removes the record, whatever id comes with it.
    map.SetTileRiver(1, 5, 0, 3);
    EXPECT_EQ(map.TileHasRiver(1, 5), 0);
}

TEST(MapDataRivers, ErasingATileSplitsItsRiver)
{
    CTestGrid grid;
    grid.Build(Field(6));
    CMapData& map = grid.Map();
    AddAndApply(map, NewRiver(4, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}));
    // Cutting (1, 1) out of four tiles leaves (1, 0) to river 4. The part after the cut, (1, 2)
    // and (1, 3), becomes a new river with the next free id, 4 + 1 = 5, and its tiles are
    // relabelled.
    EXPECT_EQ(map.RemoveRiverTile(1, 1), 1);
    map.UpdateRivers();
    EXPECT_EQ(map.TileHasRiver(1, 1), 0);
    EXPECT_EQ(map.FindRiver(4)->GetTiles().size(), 1u);
    EXPECT_EQ(map.GetNumRivers(), 2);
    const int32_t newID = map.GetTileRiverID(1, 2);
    EXPECT_EQ(newID, 5);
    EXPECT_EQ(map.GetTileRiverID(1, 3), 5);
    ASSERT_NE(map.FindRiver(newID), nullptr);
    EXPECT_EQ(map.FindRiver(newID)->GetTiles().size(), 2u);

    // Erasing an end only shortens the river.
    EXPECT_EQ(map.RemoveRiverTile(1, 3), 1);
    EXPECT_EQ(map.GetNumRivers(), 2);
    EXPECT_EQ(map.FindRiver(newID)->GetTiles().size(), 1u);
    // This tile was erased just before, and (7, 7) is off the 6 x 6 map; both are refused.
    EXPECT_EQ(map.RemoveRiverTile(1, 3), 0);
    EXPECT_EQ(map.RemoveRiverTile(7, 7), 0);

    CMapRiverData* first = map.FindRiver(4);
    // With 1 the river's tiles lose their records as well, in contrast to ReleaseAllRivers below.
    EXPECT_EQ(map.RemoveRiver(first, 1), 1);
    EXPECT_EQ(map.TileHasRiver(1, 0), 0);
    EXPECT_EQ(map.RemoveRiver(nullptr, 1), 0);
    // A river that was never added to the map cannot be removed from it.
    CMapRiverData stranger;
    EXPECT_EQ(map.RemoveRiver(&stranger, 1), 0);
    EXPECT_EQ(map.AddRiver(nullptr), 0);
    map.ReleaseAllRivers();
    EXPECT_EQ(map.GetNumRivers(), 0);
    EXPECT_EQ(map.TileHasRiver(1, 2), 1);   // tiles keep their records
}

TEST(MapRiverData, MergeSortsAndSplitCuts)
{
    CMapRiverData river;
    river.AddTile(3, 4);
    river.AddTile(3, 4);
    EXPECT_EQ(river.GetTiles().size(), 1u);
    CMapRiverData other;
    other.AddTile(3, 4);
    other.AddTile(1, 9);
    // The shared point (3, 4) is kept once, and (1, 9) moves to the front because points are
    // ordered by x before y. Merging therefore does not preserve flow order the way appending
    // does.
    river.MergeRiver(&other);
    ASSERT_EQ(river.GetTiles().size(), 2u);
    EXPECT_FLOAT_EQ(river.GetTiles()[0].m_X, 1.0f);

    CMapRiverData line;
    for (int32_t i = 1; i <= 4; ++i) {
        line.AddTile(i, i);
    }
    // The tile at the cut ends up in neither part: the line keeps (1, 1) and (2, 2), and the
    // returned river holds (4, 4). That river has no id yet, and the caller has to release it.
    CMapRiverData* rest = line.SplitAtTile(3, 3);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(line.GetTiles().size(), 2u);
    ASSERT_EQ(rest->GetTiles().size(), 1u);
    EXPECT_FLOAT_EQ(rest->GetTiles()[0].m_X, 4.0f);
    EXPECT_EQ(rest->GetRiverID(), -1);
    rest->Release();
    // Cutting at the first point leaves nothing in front of it, so no second river is made: the
    // point is dropped and (2, 2) stays in the line.
    EXPECT_EQ(line.SplitAtTile(1, 1), nullptr);
    EXPECT_EQ(line.GetTiles().size(), 1u);
    EXPECT_EQ(line.SplitAtTile(8, 8), nullptr);

    // Both calls answer 1, yet the course grows only from two points to three, so a known name is
    // accepted even when its value adds no point. The name is case-sensitive.
    EXPECT_EQ(river.SetField("Tile", "10, 3"), 1);
    EXPECT_EQ(river.SetField("Tile", "10"), 1);
    EXPECT_EQ(river.SetField("tile", "1,1"), 0);
    EXPECT_EQ(river.GetTiles().size(), 3u);
}

