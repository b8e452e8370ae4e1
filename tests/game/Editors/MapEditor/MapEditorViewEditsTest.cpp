/*
 * Edits a map through the editor's view and checks the tiles and objects the world holds
 * afterwards. Terrain types, heights, rivers, roads and forests change at once, but mountains
 * wait. An edit sets the terrain-changed flag and may queue tiles, and ApplyPendingTerrainUpdates
 * then rebuilds the mountains in the rectangle of the queued tiles, or on the whole map when none
 * is queued, and clears both. Forests, the cliff clean-up and the average height work on the
 * brushed set, so tiles have to be brushed before those calls.
 */
#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Core/Directions.h"
#include "engine/SceneNode.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/GoodieHut.h"
#include "game/processes/MapGraphicInitData.h"
#include "tests/game/Editors/MapEditor/MapEditorEditsFixture.h"
#include "tests/game/Editors/MapEditor/MapEditorViewTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The sample's first types of the three height bands: "Terrain_Sea" (water
// up to -30), "Terrain_Grassland" (land at 55 exactly) and
// "Terrain_Highlands" (mountain 55 to 120).
TEST_F(MapEditorEditsWorld, AHeightChangeReclassifiesTheTileAndClampsItsHeight)
{
    struct SCase
    {
        const char* name;
        const char* type;
        float height;
        float delta;   // subtracted
        const char* expectedType;
        float expectedHeight;
        bool terrainChanged;
    };
    // The change is subtracted first, then the new height picks the band, and last the height is
    // clamped to the type's range. 100 + 500 gives 600 and is cut to 120. 55 - 500 stops at 0,
    // which is neither water nor land, so the tile turns to mountain and rises to 55. The flag is
    // set when the tile is a mountain before or after the change.
    const SCase cases[] = {
        {"a land type lowered into the land range keeps its type", "Terrain_Pasture", 60.0f, 5.0f,
         "Terrain_Pasture", 55.0f, false},
        {"forest counts as land", "Forest", 55.0f, 0.0f, "Forest", 55.0f, false},
        {"a mountain lowered into the land range becomes the first land type", "MountainRange", 100.0f, 45.0f,
         "Terrain_Grassland", 55.0f, true},
        {"a mountain raised past its range is clamped", "Terrain_Highlands", 100.0f, -500.0f, "Terrain_Highlands",
         120.0f, true},
        {"land raised out of the land range becomes mountain", "Land", 55.0f, -30.0f, "Terrain_Highlands", 85.0f,
         true},
        {"no height below 0: clamped into the mountain's range", "Land", 55.0f, 500.0f, "Terrain_Highlands", 55.0f,
         true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the flag the case before may have set. Otherwise a case that expects it set would
        // pass without setting it.
        m_View->ApplyPendingTerrainUpdates();
        Fill(4, 4, 4, 4, c.type);
        SetHeight(4, 4, c.height);
        m_View->ChangeTileHeight(4, 4, c.delta, 0);
        EXPECT_EQ(TerrainAt(4, 4), c.expectedType);
        EXPECT_FLOAT_EQ(Height(4, 4), c.expectedHeight);
        EXPECT_EQ(m_View->IsTerrainChanged(), c.terrainChanged);
    }
    // Off the map there is no terrain type: nothing happens.
    m_View->ChangeTileHeight(-1, 3, 10.0f, 0);
    m_View->ChangeTileHeight(MAP_TILES, 3, 10.0f, 0);
}

TEST_F(MapEditorViewTest, ASectorNodeIsHandedOutOnlyInsideTheGrid)
{
    MakeMapper(3, 2);
    CMapEditorViewWindow& view = MakeView();
    // Before InitMapGfx there is no grid, and the answer has to be null rather than a read through
    // a missing one.
    EXPECT_EQ(view.GetSectorNode(0, 0), nullptr) << "no grid yet";
    view.InitMapGfx();
    ASSERT_NE(view.GetTerrainGrid(), nullptr);
    SmartPtr<CSceneNode> node(new CSceneNode());
    // In a grid of 3 x 2 sectors, (2, 1) is the last entry, right next to the indices refused
    // below.
    SetGridEntry(view.GetTerrainGrid(), 2, 1, node.Get());
    const int32_t before = node->GetRefCount();
    CSceneNode* handed = view.GetSectorNode(2, 1);
    EXPECT_EQ(handed, node.Get());
    EXPECT_EQ(node->GetRefCount(), before + 1) << "a reference for the caller";
    // The count went up by one for the caller, so the test has to release it or the node would
    // never be freed. The EXPECT above does not stop the test, hence the check for null.
    if (handed != nullptr) {
        handed->Release();
    }
    // Covers one past the end on each axis, one below zero on each, and both too large at once, so
    // each of the four limits is tested.
    for (const MapEditorEditsTile& outside :
         std::vector<MapEditorEditsTile>{{3, 0}, {0, 2}, {-1, 0}, {0, -1}, {3, 2}}) {
        EXPECT_EQ(view.GetSectorNode(outside.first, outside.second), nullptr)
            << outside.first << "," << outside.second;
    }
    // The entry was put in by hand, so it is taken out again before the test's own pointer to the
    // node goes.
    SetGridEntry(view.GetTerrainGrid(), 2, 1, nullptr);
}

TEST_F(MapEditorEditsWorld, PendingTilesRebuildTheMountainsOfTheirRectangleOnly)
{
    Fill(5, 7, 5, 7, "MountainRange");
    Fill(8, 7, 8, 7, "MountainRange");
    m_View->QueueTerrainUpdate(5, 7);
    // (8, 7) is a mountain too, but two tiles lie between them, so it does not join the queue. The
    // rectangle is the single tile (5, 7).
    ASSERT_EQ(m_View->GetPendingTiles(), (std::vector<MapEditorEditsTile>{{5, 7}}));
    // The mountain's tile had a mountain that stays, the old one off the
    // rectangle goes unseen.
    m_World->CreateMountain(nullptr, 2, 2, 1, 1, nullptr);
    // A drag of 0 moves no height. The flag is checked right after it, so that the false further
    // down shows that applying has reset it.
    m_View->RaiseBrushedTiles(5, 7, 0.0f);
    ASSERT_TRUE(m_View->IsTerrainChanged());
    m_View->ApplyPendingTerrainUpdates();
    EXPECT_EQ(m_World->TileHasMountain(5, 7), 1);
    EXPECT_EQ(m_World->TileHasMountain(8, 7), 0) << "outside the pending rectangle";
    EXPECT_EQ(m_World->TileHasMountain(2, 2), 1) << "outside the pending rectangle";
    EXPECT_FALSE(m_View->IsTerrainChanged());
    EXPECT_TRUE(m_View->GetPendingTiles().empty());

    // Without pending tiles the whole map is built again: the land tile
    // loses its mountain, the other mountain tile gets one.
    Fill(5, 6, 5, 6, "MountainRange");
    SetHeight(5, 6, 100.0f);
    // This change marks the terrain as changed without queuing a tile, which is just the state
    // that makes the next update cover the whole map. The two ASSERTs hold that state fast.
    m_View->ChangeTileHeight(5, 6, 0.0f, 0);
    ASSERT_TRUE(m_View->IsTerrainChanged());
    ASSERT_TRUE(m_View->GetPendingTiles().empty());
    m_View->ApplyPendingTerrainUpdates();
    EXPECT_EQ(m_World->TileHasMountain(8, 7), 1);
    // (2, 2) was given a mountain on plain land. The rebuild goes by the terrain type, so it takes
    // this one away and builds one on (8, 7), which was skipped before.
    EXPECT_EQ(m_World->TileHasMountain(2, 2), 0);
    EXPECT_EQ(m_World->TileHasMountain(5, 6), 1);
}

TEST_F(MapEditorEditsWorld, ARiverToggledTwiceGoesButItsTerrainStays)
{
    // The toggles take a point on the screen, so the tile is turned into one first. The same point
    // serves for the second toggle.
    const auto land = ScreenOf(5, 5);
    m_View->ToggleRiverAt(land.first, land.second);
    ASSERT_EQ(m_World->TileHasRiver(5, 5), 1);
    EXPECT_EQ(TerrainAt(5, 5), "River");
    const auto range = RangeOf("River");
    EXPECT_GE(Height(5, 5), range.first);
    EXPECT_LE(Height(5, 5), range.second);
    EXPECT_EQ(m_World->CountRiverObjects(), 1);

    m_View->ToggleRiverAt(land.first, land.second);
    EXPECT_EQ(m_World->TileHasRiver(5, 5), 0);
    EXPECT_EQ(TerrainAt(5, 5), "River") << "the terrain painted stays";
    // The tile is free of the river at once, but the river object is counted after the destroyed
    // objects have been purged.
    m_World->PurgeDestroyedMapObjects();
    EXPECT_EQ(m_World->CountRiverObjects(), 0);

    // Water and mountains take no river.
    Fill(7, 7, 7, 7, "Terrain_Sea");
    Fill(8, 8, 8, 8, "MountainRange");
    for (const MapEditorEditsTile& tile : std::vector<MapEditorEditsTile>{{7, 7}, {8, 8}}) {
        const auto point = ScreenOf(tile.first, tile.second);
        m_View->ToggleRiverAt(point.first, point.second);
        EXPECT_EQ(m_World->TileHasRiver(tile.first, tile.second), 0);
    }
}

TEST_F(MapEditorEditsWorld, ARoadToggledTwiceGoesAgain)
{
    const auto point = ScreenOf(3, 9);
    m_View->ToggleRoadAt(point.first, point.second);
    EXPECT_EQ(m_World->TileHasRoad(3, 9), 1);
    // A road with no other road beside it has no connection bits set.
    EXPECT_EQ(m_World->GetTileRoadMask(3, 9), 0);
    m_View->ToggleRoadAt(point.first, point.second);
    EXPECT_EQ(m_World->TileHasRoad(3, 9), 0);
}

// Puts one of each kind of thing on the map, along with a player start and a brushed tile, and
// clears twice. Without terrain the objects, starts and brushing go and types and heights stay;
// with terrain the ground is reset as well.
TEST_F(MapEditorEditsWorld, ClearingTheMapWithoutTerrainKeepsTheGround)
{
    SmartPtr<CForestType> grove;
    grove.Attach(FindForestType("Forest_Pinewood"));
    ASSERT_TRUE(grove);
    Fill(3, 3, 3, 3, "Forest");
    Fill(9, 2, 9, 2, "Terrain_Sea");
    SetHeight(6, 6, 42.0f);
    m_World->CreateForest(nullptr, 3, 3, grove.Get(), 1.0f, 5, 0, 0);
    m_World->CreateSwamp(nullptr, 4, 4, grove.Get(), 1.0f, 7, 0, 0);
    ASSERT_EQ(m_World->StartRiverAtTile(10, 10), 1);
    // The test keeps its own reference, so the hut can still be asked whether it is destroyed
    // after the world's list is empty.
    SmartPtr<CGoodieHut> hut(new CGoodieHut(nullptr));
    m_World->AddGoodieHut(hut.Get(), false);
    m_View->SetPlayerStart(0, 2, 2, false);
    BrushTiles({{1, 1}});
    // Shows that the start was really set, so the -1 below comes from the clearing.
    ASSERT_EQ(m_View->GetPlayerStart(0).x, 2.0f);

    m_View->ClearMap(false);
    EXPECT_EQ(TerrainAt(3, 3), "Forest");
    EXPECT_EQ(TerrainAt(9, 2), "Terrain_Sea");
    EXPECT_FLOAT_EQ(Height(6, 6), 42.0f);
    EXPECT_FALSE(m_View->IsTerrainChanged());
    // The tile keeps its "Forest" terrain while the forest object on it is gone: the two are
    // separate.
    EXPECT_EQ(m_World->TileHasForest(3, 3), 0);
    EXPECT_EQ(m_World->CountSwamps(), 0);
    EXPECT_EQ(m_World->TileHasRiver(10, 10), 0);
    EXPECT_EQ(m_World->MapData->GetNumRivers(), 0);
    EXPECT_TRUE(m_World->GoodieHuts.empty());
    EXPECT_TRUE(hut->IsDestroyed());
    EXPECT_EQ(m_View->GetBrushedTileCount(), 0u);
    // Every slot is checked, not just the one that was set. -1 in both coordinates stands for no
    // start.
    for (int32_t slot = 0; slot < CMapEditorViewWindow::START_SLOTS; ++slot) {
        EXPECT_EQ(m_View->GetPlayerStart(slot).x, -1.0f) << slot;
        EXPECT_EQ(m_View->GetPlayerStart(slot).y, -1.0f) << slot;
    }

    // With terrain every tile becomes the first water type at height 0.
    m_View->ClearMap(true);
    EXPECT_TRUE(m_View->IsTerrainChanged());
    for (const MapEditorEditsTile& tile : std::vector<MapEditorEditsTile>{{3, 3}, {6, 6}, {0, 0}, {15, 15}}) {
        EXPECT_EQ(TerrainAt(tile.first, tile.second), "Terrain_Sea");
        EXPECT_FLOAT_EQ(Height(tile.first, tile.second), 0.0f);
    }
}

TEST_F(MapEditorEditsWorld, TheCoastRepairMakesStrayCoastsWaterOrLand)
{
    // "Beach" is coastal (its second category): alone in the sea it is
    // water, away from the sea it is land, between the two it stays.
    Fill(0, 0, 5, 15, "Terrain_Sea");
    Fill(2, 2, 2, 2, "Beach");
    Fill(5, 8, 5, 8, "Beach");
    Fill(10, 10, 10, 10, "Beach");
    // Both corners of the rectangle belong to it, as the tiles (2, 2) and (10, 10) are repaired
    // themselves.
    m_View->RepairCoast(2, 2, 10, 10);
    EXPECT_EQ(Category(2, 2), TERRAIN_CATEGORY_WATER);
    EXPECT_EQ(TerrainAt(5, 8), "Beach");
    // The repaired tile gets the first land type, not the "Land" of its neighbours.
    EXPECT_EQ(TerrainAt(10, 10), "Terrain_Grassland");
    EXPECT_EQ(TerrainAt(9, 9), "Land") << "plain land is left alone";
}

TEST_F(MapEditorEditsWorld, ACliffAmongCliffsAndOneOtherKindBecomesThatKind)
{
    Fill(0, 0, 15, 15, "Terrain_Bluff");
    Fill(8, 0, 15, 15, "Land");
    Fill(10, 5, 10, 5, "Terrain_Bluff");   // cliffs and land around
    Fill(3, 5, 3, 5, "Terrain_Bluff");     // only cliffs around
    Fill(6, 5, 6, 5, "Terrain_Sea");       // (7, 5) has water and land
    // No two of these tiles are neighbours, so changing one cannot alter what the next one sees
    // around it, whatever the order.
    BrushTiles({{3, 5}, {10, 5}, {7, 5}, {9, 9}});
    m_View->CleanUpCliffs();
    // With nothing but cliffs around there is no other kind to follow, and the tile becomes water.
    // (7, 5) touches both water and land, so neither wins and it stays a cliff.
    EXPECT_EQ(Category(3, 5), TERRAIN_CATEGORY_WATER);
    EXPECT_EQ(TerrainAt(10, 5), "Terrain_Grassland");
    EXPECT_EQ(Category(7, 5), TERRAIN_CATEGORY_CLIFF);
    EXPECT_EQ(TerrainAt(9, 9), "Land") << "only cliffs change";
}

TEST_F(MapEditorEditsWorld, AForestOnTheBrushedLandFacesTheChosenTile)
{
    Fill(6, 6, 6, 6, "Terrain_Sea");
    BrushTiles({{4, 4}, {6, 6}, {7, 4}});
    m_View->PlaceForest(4, 6);
    EXPECT_EQ(Category(4, 4), TERRAIN_CATEGORY_FOREST);
    EXPECT_EQ(m_World->TileHasForest(4, 4), 1);
    EXPECT_EQ(m_World->TileHasForest(7, 4), 1);
    EXPECT_EQ(Category(6, 6), TERRAIN_CATEGORY_WATER) << "only land takes a forest";
    EXPECT_EQ(m_World->TileHasForest(6, 6), 0);
    const CMapTileInfo* tile = m_World->MapData->PeekTile(7, 4);
    ASSERT_NE(tile, nullptr);
    // The direction runs from the forest's tile to the chosen one, not the other way round.
    EXPECT_EQ(tile->GetDirectionToSpawnPoint(), GetDirectionToTile(7, 4, 4, 6));
    // The distance is counted along the axes: from (7, 4) to (4, 6) are 3 columns and 2 rows, so
    // 5. A straight line would give about 3.6.
    EXPECT_FLOAT_EQ(tile->GetDistanceFromSpawnPoint(), 5.0f);
}

TEST_F(MapEditorEditsWorld, TheBrushedSetStaysIndexedInOrderThroughRemovals)
{
    BrushTiles({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}});
    m_View->UnbrushTile(2, 1, true);
    // This tile was never brushed, so the call has to leave the set as it is.
    m_View->UnbrushTile(9, 9, true);
    EXPECT_EQ(Brushed(), (std::vector<MapEditorEditsTile>{{1, 1}, {3, 1}, {4, 1}, {1, 2}}));
    // Taking (2, 1) out moves the later records down, (3, 1) from index 2 to 1. The lookup by tile
    // has to follow, or it would hand out a neighbour's record.
    for (size_t i = 0; i < m_View->GetBrushedTileCount(); ++i) {
        const CPlacedObjectRecord* record = m_View->GetBrushedTile(i);
        EXPECT_EQ(m_View->FindBrushedTile(record->GetColumn(), record->GetRow()), record) << i;
    }
    EXPECT_FALSE(m_View->IsTileBrushed(2, 1));
    // Brushing a tile again takes it out: the set toggles.
    BrushTiles({{3, 1}, {2, 1}});
    // A tile brushed again after its removal goes to the end and does not get its old place back.
    EXPECT_EQ(Brushed(), (std::vector<MapEditorEditsTile>{{1, 1}, {4, 1}, {1, 2}, {2, 1}}));
    EXPECT_EQ(m_View->FindBrushedTile(2, 1), m_View->GetBrushedTile(3));
    // An index equal to the count is past the end and gives null.
    EXPECT_EQ(m_View->GetBrushedTile(4), nullptr);
}

TEST_F(MapEditorEditsWorld, TheSelectionHeightIsTheAverageOfTheBrushedTiles)
{
    // With nothing brushed the average is 0, with no division by a count of zero.
    EXPECT_FLOAT_EQ(m_View->GetSelectionAverageHeight(), 0.0f);
    SetHeight(1, 1, 10.0f);
    SetHeight(2, 2, 40.0f);
    BrushTiles({{1, 1}, {2, 2}});
    // (10 + 40) / 2 = 25.
    EXPECT_FLOAT_EQ(m_View->GetSelectionAverageHeight(), 25.0f);
    // Here the distance is the straight line: 3 columns and 4 rows give 5, the same in both
    // directions.
    EXPECT_FLOAT_EQ(m_View->GetTileDistance(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(m_View->GetTileDistance(3, 4, 0, 0), 5.0f);
}
