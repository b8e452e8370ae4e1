/*
 * Brushes tiles on a test map and checks which tiles join the brushed set, with which ring and
 * weight, and what painting and height drags then do to them. The set is the shared state: BrushAt
 * fills it from the tool's settings, the edge ring and the range width, and the paint and raise
 * calls read it. Settings therefore come before brushing, and brushing before painting. Because
 * brushing toggles, a test that starts afresh on the same view clears the set first. Changes that
 * involve mountains also set the view's terrain-changed flag.
 */
#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "game/Defs/Terrain/TerrainCategory.h"
#include "tests/game/Editors/MapEditor/MapEditorEditsFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Tile to ring, in the set's order of tiles.
using MapEditorBrushRings = std::map<MapEditorEditsTile, int32_t>;

class MapEditorBrushWorld : public MapEditorEditsWorld
{
protected:
    // The map sorts by tile, so comparing two results ignores the order in which the tiles were
    // brushed. Two records for one tile would show up as a single entry.
    MapEditorBrushRings Rings() const
    {
        MapEditorBrushRings rings;
        for (size_t i = 0; i < m_View->GetBrushedTileCount(); ++i) {
            const CPlacedObjectRecord* record = m_View->GetBrushedTile(i);
            rings[{record->GetColumn(), record->GetRow()}] = record->GetRing();
        }
        return rings;
    }

    // The first flag makes the stroke count: a call with it false is the preview further down,
    // which brushes nothing. The last one keeps only the quarter left of and above the centre, as
    // Shift does.
    void Brush(int32_t column, int32_t row, bool quarter = false)
    {
        m_View->BrushAt(column, row, true, true, false, false, false, quarter);
    }

    // The half is counted outward from the centre, so 1 gives 3 x 3 tiles. Nothing is cut at the
    // map's edge, so the centre has to lie far enough inside.
    static MapEditorBrushRings Square(int32_t column, int32_t row, int32_t half, int32_t ring)
    {
        MapEditorBrushRings rings;
        for (int32_t x = column - half; x <= column + half; ++x) {
            for (int32_t y = row - half; y <= row + half; ++y) {
                rings[{x, y}] = ring;
            }
        }
        return rings;
    }
};
} // namespace

TEST_F(MapEditorBrushWorld, TheFootprintFollowsSizeRingAndQuarter)
{
    // The square marks all nine tiles as edge, and the next line then overwrites the centre as
    // core, which leaves a ring of eight.
    MapEditorBrushRings ringedTwo = Square(6, 6, 1, CPlacedObjectRecord::RING_EDGE);
    ringedTwo[{6, 6}] = CPlacedObjectRecord::RING_CORE;
    // Size 3 with Shift: the core (d² <= 6.25) left of and above the centre.
    MapEditorBrushRings quarterThree;
    for (int32_t x = 4; x <= 6; ++x) {
        for (int32_t y = 4; y <= 6; ++y) {
            // The squared distance is a whole number, so <= 6 is the same as <= 6.25. Of the 3 x 3
            // tiles only (4, 4) falls out, with 4 + 4 = 8.
            if ((6 - x) * (6 - x) + (6 - y) * (6 - y) <= 6) {
                quarterThree[{x, y}] = CPlacedObjectRecord::RING_CORE;
            }
        }
    }
    // A range of width 1 with the ring, size 3: the centre, the inner ring
    // (d² <= 2.25) and the edge (d² <= 6.25).
    MapEditorBrushRings rangeThree;
    for (int32_t x = 4; x <= 8; ++x) {
        for (int32_t y = 4; y <= 8; ++y) {
            // Of the 5 x 5 tiles the four corners have 8 and stay out. That leaves 21: the centre,
            // eight inner tiles with 1 or 2, and twelve edge tiles with 4 or 5.
            const int32_t d = (6 - x) * (6 - x) + (6 - y) * (6 - y);
            if (d == 0) {
                rangeThree[{x, y}] = CPlacedObjectRecord::RING_CORE;
            } else if (d <= 2) {
                rangeThree[{x, y}] = CPlacedObjectRecord::RING_INNER;
            } else if (d <= 6) {
                rangeThree[{x, y}] = CPlacedObjectRecord::RING_EDGE;
            }
        }
    }
    struct SCase
    {
        const char* name;
        int32_t size;
        int32_t edgeRing;
        int32_t kind;
        int32_t rangeWidth;
        bool quarter;
        MapEditorBrushRings expected;
    };
    // Size 1 is a single tile whatever the ring and Shift say. Size 2 takes its corners too, and
    // the ring setting changes only how the tiles are marked, not which ones they are.
    const SCase cases[] = {
        {"size 1", 1, 0, MapEditorToolKind::LAND, 0, false, {{{6, 6}, 0}}},
        {"size 1 with Shift", 1, 1, MapEditorToolKind::LAND, 0, true, {{{6, 6}, 0}}},
        {"size 2: the whole 3 x 3 square", 2, 0, MapEditorToolKind::LAND, 0, false, Square(6, 6, 1, 0)},
        {"size 2 with the ring: the centre and its ring", 2, 1, MapEditorToolKind::LAND, 0, false, ringedTwo},
        {"size 3 with Shift", 3, 0, MapEditorToolKind::LAND, 0, true, quarterThree},
        {"a mountain range", 3, 1, MapEditorToolKind::MOUNTAIN, 1, false, rangeThree},
        {"the width counts only for mountains", 2, 0, MapEditorToolKind::LAND, 1, false, Square(6, 6, 1, 0)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Tiles left from the case before would be toggled out instead of brushed. Every setting
        // is also written anew, so none carries over.
        m_View->ClearBrushedTiles();
        m_View->GetTool()->SetKind(c.kind);
        m_View->GetTool()->SetSize(c.size);
        m_View->SetEdgeRing(c.edgeRing);
        m_View->SetMountainRangeWidth(c.rangeWidth);
        Brush(6, 6, c.quarter);
        EXPECT_EQ(Rings(), c.expected);
    }
}

TEST_F(MapEditorBrushWorld, TheSameFootprintTwiceLeavesTheSetAsItWas)
{
    BrushTiles({{0, 0}, {6, 6}, {12, 12}});
    const MapEditorBrushRings before = Rings();
    m_View->GetTool()->SetSize(3);
    // The disc around (7, 7) reaches (6, 6), at squared distance 2, and takes it out while it adds
    // the other 20 tiles. The second stroke turns both around. (0, 0) and (12, 12) lie outside the
    // disc and are never touched.
    Brush(7, 7);
    ASSERT_NE(Rings(), before);
    EXPECT_FALSE(m_View->IsTileBrushed(6, 6)) << "brushing toggles";
    Brush(7, 7);
    EXPECT_EQ(Rings(), before);
    // The remove flag only takes out.
    m_View->BrushAt(6, 6, false, true, false, true, false, false);
    EXPECT_EQ(Brushed(), (std::vector<MapEditorEditsTile>{{0, 0}, {12, 12}}));
}

TEST_F(MapEditorBrushWorld, WeightsFallOffByWholeTilesAndTheMapEdgeCutsTheFootprint)
{
    m_View->GetTool()->SetStrength(2.0f);
    m_View->GetTool()->SetFalloff(0.5f);
    m_View->GetTool()->SetSize(3);
    Brush(5, 5);
    const struct
    {
        MapEditorEditsTile tile;
        float weight;
    } weights[] = {{{5, 5}, 2.0f}, {{6, 5}, 1.0f}, {{6, 6}, 1.0f}, {{7, 5}, 0.5f}, {{7, 6}, 0.5f}};
    for (const auto& w : weights) {
        const CPlacedObjectRecord* record = m_View->FindBrushedTile(w.tile.first, w.tile.second);
        ASSERT_NE(record, nullptr) << w.tile.first << "," << w.tile.second;
        EXPECT_FLOAT_EQ(record->GetScale(), w.weight) << w.tile.first << "," << w.tile.second;
    }

    m_View->ClearBrushedTiles();
    Brush(0, 0);
    for (const MapEditorEditsTile& tile : Brushed()) {
        EXPECT_GE(tile.first, 0);
        EXPECT_GE(tile.second, 0);
    }
    // The columns and rows 0 to 2 hold nine tiles, and (2, 2) is outside the disc with 4 + 4 = 8.
    EXPECT_EQ(Brushed().size(), size_t(8)) << "the quarter of the disc on the map";
    // A preview brushes nothing.
    m_View->ClearBrushedTiles();
    m_View->BrushAt(8, 8, false, true, false, false, false, false);
    EXPECT_EQ(m_View->GetBrushedTileCount(), 0u);
}

TEST_F(MapEditorBrushWorld, LandPaintedNextToWaterGetsCliffsOnTheShore)
{
    Fill(0, 0, 4, 15, "Terrain_Sea");
    // The sea fills the columns 0 to 4. (4, 6) is painted out of the sea and still has water at
    // column 3. (5, 6) touches water only diagonally, at (4, 5) and (4, 7), and that is enough for
    // a cliff. (6, 6) touches none and gets the chosen type.
    BrushTiles({{4, 6}, {5, 6}, {6, 6}});
    UseTerrain("Terrain_Pasture");
    m_View->PaintTerrain(TERRAIN_CATEGORY_LAND, 1.0f);
    EXPECT_EQ(TerrainAt(4, 6), "Terrain_Bluff") << "the first cliff type";
    EXPECT_EQ(TerrainAt(5, 6), "Terrain_Bluff");
    EXPECT_EQ(TerrainAt(6, 6), "Terrain_Pasture");
    const auto bluff = RangeOf("Terrain_Bluff");
    EXPECT_GE(Height(5, 6), bluff.first);
    EXPECT_LE(Height(5, 6), bluff.second);
    EXPECT_FLOAT_EQ(Height(6, 6), 55.0f);
    EXPECT_FALSE(m_View->IsTerrainChanged()) << "no mountain involved";
}

TEST_F(MapEditorBrushWorld, PaintingSkipsProtectedTilesAndOuterRingsOnLand)
{
    const float point[3] = {0.0f, 0.0f, 0.0f};
    // The records are added directly, so each ring is given and does not depend on a footprint.
    m_View->AddBrushedTile(8, 8, point, false, 1.0f, false, CPlacedObjectRecord::RING_EDGE);
    m_View->AddBrushedTile(9, 9, point, false, 1.0f, false, CPlacedObjectRecord::RING_CORE);
    UseTerrain("Terrain_Highlands");
    m_View->PaintTerrain(TERRAIN_CATEGORY_MOUNTAIN, 0.5f);
    EXPECT_EQ(TerrainAt(8, 8), "Land") << "an edge tile on land";
    EXPECT_EQ(TerrainAt(9, 9), "Terrain_Highlands");
    const auto highlands = RangeOf("Terrain_Highlands");
    // The strength limits how far up its range the height may go. With the range 55 to 120, a
    // strength of 0.5 allows at most 55 + 65 * 0.5 = 87.5.
    EXPECT_LE(Height(9, 9), highlands.first + (highlands.second - highlands.first) * 0.5f);
    EXPECT_TRUE(m_View->IsTerrainChanged());
    // Calling front on an empty list is undefined, so the test has to stop here if nothing was
    // queued.
    ASSERT_FALSE(m_View->GetPendingTiles().empty());
    EXPECT_EQ(m_View->GetPendingTiles().front(), MapEditorEditsTile(9, 9));

    // The beach protects land and forest; an edge tile in the sea is painted.
    m_View->ClearBrushedTiles();
    Fill(3, 3, 3, 3, "Forest");
    Fill(12, 12, 13, 13, "Terrain_Sea");
    // The tool's kind has to be set before painting, as the protection of land and forest is the
    // beach's. (5, 5) is an ordinary brushed tile and still stays land.
    m_View->SetToolKind(MapEditorToolKind::BEACH);
    m_View->AddBrushedTile(13, 13, point, false, 1.0f, false, CPlacedObjectRecord::RING_EDGE);
    BrushTiles({{3, 3}, {12, 12}, {5, 5}});
    UseTerrain("Terrain_Strand");
    m_View->PaintTerrain(TERRAIN_CATEGORY_BEACH, 1.0f);
    EXPECT_EQ(TerrainAt(3, 3), "Forest");
    EXPECT_EQ(TerrainAt(5, 5), "Land");
    EXPECT_EQ(TerrainAt(12, 12), "Terrain_Strand");
    EXPECT_EQ(TerrainAt(13, 13), "Terrain_Strand");
}

TEST_F(MapEditorBrushWorld, AMountainRangeDropsToTheSeaAsCliffsAtHeightZero)
{
    Fill(9, 0, 15, 15, "Terrain_Sea");
    m_View->GetTool()->SetKind(MapEditorToolKind::MOUNTAIN);
    m_View->GetTool()->SetSize(3);
    m_View->SetMountainRangeWidth(1);
    m_View->SetEdgeRing(1);
    // The footprint covers the columns 4 to 8, so its right edge touches the sea that starts at
    // column 9. The edge tiles there become cliffs, while (4, 6) on the far side keeps its land.
    Brush(6, 6);
    m_View->PaintMountainRange();
    EXPECT_EQ(TerrainAt(6, 6), "MountainRange");
    EXPECT_EQ(TerrainAt(5, 5), "HillsTerrain") << "the inner ring";
    EXPECT_EQ(TerrainAt(4, 6), "Land") << "an edge away from the sea";
    // The edge beside the sea at column 8: cliffs exactly at 0.
    for (int32_t row : {5, 6, 7}) {
        EXPECT_EQ(TerrainAt(8, row), "Cliff") << row;
        EXPECT_FLOAT_EQ(Height(8, row), 0.0f) << row;
    }
    EXPECT_TRUE(m_View->IsTerrainChanged());
}

// The sides go on the eight neighbours of a brushed mountain tile, less those in the water: here
// seven, since (5, 6) is sea. With the mountain itself that makes eight pending tiles.
TEST_F(MapEditorBrushWorld, MountainSidesGoAroundTheMountainButNotIntoTheSea)
{
    Fill(6, 6, 6, 6, "MountainRange");
    Fill(5, 6, 5, 6, "Terrain_Sea");
    BrushTiles({{6, 6}, {2, 2}});
    m_View->PaintMountainSides();
    for (const MapEditorEditsTile& tile :
         std::vector<MapEditorEditsTile>{{5, 5}, {6, 5}, {7, 5}, {7, 6}, {5, 7}, {6, 7}, {7, 7}}) {
        EXPECT_EQ(TerrainAt(tile.first, tile.second), "MountainSide") << tile.first << "," << tile.second;
    }
    EXPECT_EQ(TerrainAt(5, 6), "Terrain_Sea");
    EXPECT_EQ(TerrainAt(2, 1), "Land") << "a brushed land tile has no sides";
    EXPECT_EQ(m_View->GetPendingTiles().size(), size_t(8)) << "the sides and the mountain they join";
}

TEST_F(MapEditorBrushWorld, AQueuedTileBringsTheWholeMountainItTouches)
{
    Fill(3, 3, 5, 3, "MountainRange");
    Fill(6, 4, 6, 4, "MountainRange");   // diagonal: joined
    Fill(9, 9, 9, 9, "MountainRange");   // apart
    // The queued tile is plain land but touches the mountain at (3, 3). From there the search runs
    // on through neighbours, diagonals included, to (6, 4). Queuing (4, 3) later adds nothing, and
    // (9, 9) adds the sixth tile.
    m_View->QueueTerrainUpdate(2, 3);
    EXPECT_EQ(m_View->GetPendingTiles(),
              (std::vector<MapEditorEditsTile>{{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 4}}));
    m_View->QueueTerrainUpdate(4, 3);
    m_View->QueueTerrainUpdate(9, 9);
    EXPECT_EQ(m_View->GetPendingTiles().size(), size_t(6)) << "each tile once";
}

TEST_F(MapEditorBrushWorld, TheHeightDragRaisesEveryBrushedTileByItsWeight)
{
    for (const MapEditorEditsTile& tile : std::vector<MapEditorEditsTile>{{4, 4}, {5, 4}, {10, 10}, {11, 11}}) {
        SetHeight(tile.first, tile.second, 55.0f);
    }
    BrushTiles({{4, 4}, {5, 4}});
    // The record's scale is the weight of the drag. The change is subtracted, so -20 raises: (4,
    // 4) goes by the full 20 to 75 and (5, 4) by 20 * 0.5 to 65.
    m_View->FindBrushedTile(5, 4)->SetScale(0.5f);
    m_View->RaiseBrushedTiles(4, 4, -20.0f);
    EXPECT_FLOAT_EQ(Height(4, 4), 75.0f);
    EXPECT_EQ(Category(4, 4), TERRAIN_CATEGORY_MOUNTAIN);
    EXPECT_FLOAT_EQ(Height(5, 4), 65.0f);
    EXPECT_TRUE(m_View->IsTerrainChanged());

    // One brushed tile: only the hovered one changes, and only when brushed.
    m_View->ClearBrushedTiles();
    BrushTiles({{10, 10}});
    m_View->RaiseBrushedTiles(11, 11, -20.0f);
    EXPECT_FLOAT_EQ(Height(11, 11), 55.0f);
    // 75 and not 95 also shows that the call before, with (11, 11) hovered, left the brushed tile
    // alone.
    m_View->RaiseBrushedTiles(10, 10, -20.0f);
    EXPECT_FLOAT_EQ(Height(10, 10), 75.0f);
}
