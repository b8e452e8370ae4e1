/*
 * Drives the map editor view through its add, set, remove and clear calls, then reads back its
 * lists of starts, spawns, huts, wildlands, modifiers and blocked tiles. The tests pin down how
 * placements compete for a tile, which ones are refused, and what the destroy tool, a stamp and an
 * object placement do to the lists. Blocked tiles are checked in the view's list and in the map
 * data, since the two must agree. Google Test builds a fresh fixture for each test, so no test
 * relies on another's placements.
 */
#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Map/MapData.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Editors/MapEditor/MapEditorViewTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using MapEditorViewLists = MapEditorViewTestWorld;

// The exact float comparison works because small whole numbers such as 3 and -1 have exact float
// forms; a start at 3.5 would match no tile.
bool IsStartAt(const SMapEditorTilePoint& start, int32_t column, int32_t row)
{
    return start.x == float(column) && start.y == float(row);
}

// The pair (-1, -1) stands for an empty slot, and it is also what SetPlayerStart takes to empty
// one.
bool IsSlotFree(const CMapEditorViewWindow& view, int32_t slot)
{
    return IsStartAt(view.GetPlayerStart(slot), -1, -1);
}

SmartPtr<CGameObjectCreationParams> MakeStampObject(const char* kind, const char* typeName, float x, float y)
{
    SmartPtr<CGameObjectCreationParams> params(new CGameObjectCreationParams());
    params->SetObjectType(kind);
    params->SetDataTypeName(typeName);
    // The option 1 and rating 3 come back as value1 and value2 of the goodie hut at the end of the
    // stamp test, so changing them here breaks that check.
    params->SetSpawnOption(1);
    params->SetDesiredSpawnRating(3);
    SDefVector3 position;
    position.x = x;
    position.y = y;
    params->SetPosition(position);
    return params;
}
} // namespace

TEST_F(MapEditorViewLists, ATileHoldsOneStartOfAnyKind)
{
    m_View->AddRandomStart(3, 3, false);
    m_View->SetPlayerStart(3, 3, 3, false);
    EXPECT_TRUE(m_View->GetRandomStarts().empty()) << "a player's start takes the random start's tile";
    EXPECT_TRUE(IsStartAt(m_View->GetPlayerStart(3), 3, 3));

    // Two players never share a start tile: the later one keeps it.
    m_View->SetPlayerStart(5, 3, 3, false);
    EXPECT_TRUE(IsSlotFree(*m_View, 3));
    EXPECT_TRUE(IsStartAt(m_View->GetPlayerStart(5), 3, 3));

    m_View->AddRandomStart(3, 3, false);
    EXPECT_TRUE(IsSlotFree(*m_View, 5)) << "a random start frees the slot holding its tile";
    m_View->AddRandomStart(3, 3, false);
    EXPECT_EQ(m_View->GetRandomStarts().size(), 1u);

    // The first call must push out the random start. The second must find the tactical start
    // already on the tile and change its flag to 0 without adding another entry.
    m_View->AddTacticalStart(3, 3, true, false);
    EXPECT_TRUE(m_View->GetRandomStarts().empty());
    m_View->AddTacticalStart(3, 3, false, false);
    ASSERT_EQ(m_View->GetTacticalStarts().size(), 1u);
    EXPECT_EQ(m_View->GetTacticalStarts()[0].flag, 0) << "the entry only takes the new flag";

    m_View->SetPlayerStart(8, 4, 4, false);
    // Looks through the real slots, because a bad index could be clamped or wrapped into one of
    // them; none may have received (4, 4).
    for (int32_t slot = 0; slot < CMapEditorViewWindow::START_SLOTS; ++slot) {
        EXPECT_FALSE(IsStartAt(m_View->GetPlayerStart(slot), 4, 4)) << "slot 8 does not exist";
    }
}

TEST_F(MapEditorViewLists, ASecondPlacementOnATileReplacesTheFirst)
{
    // The null name comes last, so if it replaced or removed the entry, the checks below would no
    // longer find Troll with 1, 5 and 4.
    m_View->AddNPCSpawn(2, 2, "Goblin", false, 0, -1, 3, 1, 2);
    m_View->AddNPCSpawn(2, 2, "Troll", false, 1, 5, -1, -1, 4);
    m_View->AddNPCSpawn(2, 2, nullptr, false, 0, 0, 0, 0, 0);
    ASSERT_EQ(m_View->GetNPCSpawns().size(), 1u);
    EXPECT_EQ(m_View->GetNPCSpawns()[0].name, "Troll");
    EXPECT_EQ(m_View->GetNPCSpawns()[0].value1, 1);
    EXPECT_EQ(m_View->GetNPCSpawns()[0].value2, 5);
    EXPECT_EQ(m_View->GetNPCSpawns()[0].level, 4);

    m_View->AddRandomGoodieHut(4, 4, 0, -1, false);
    m_View->AddRandomGoodieHut(4, 4, 1, 7, false);
    ASSERT_EQ(m_View->GetRandomGoodieHuts().size(), 1u);
    EXPECT_EQ(m_View->GetRandomGoodieHuts()[0].value1, 1);
    EXPECT_EQ(m_View->GetRandomGoodieHuts()[0].value2, 7);

    m_View->AddWildlands(5, 5, "Marsh", 1);
    m_View->AddWildlands(5, 5, "Barrens", 6);
    ASSERT_EQ(m_View->GetWildlands().size(), 1u) << "one wildlands placement a tile";
    EXPECT_EQ(m_View->GetWildlands()[0].name, "Barrens");
    EXPECT_EQ(m_View->GetWildlands()[0].value3, 6);

    // Of 2, -1 and 5, a single entry holding 5 must remain: the -1 may not leave a record of its
    // own.
    m_View->AddTileModifier(6, 6, 2, false);
    m_View->AddTileModifier(6, 6, -1, false);
    m_View->AddTileModifier(6, 6, 5, false);
    ASSERT_EQ(m_View->GetTileModifiers().size(), 1u);
    EXPECT_EQ(m_View->GetTileModifiers()[0].value1, 5);

    m_View->AddMinorFaction(7, 7, nullptr, false);
    EXPECT_TRUE(m_View->GetMinorFactions().empty());
}

TEST_F(MapEditorViewLists, BlockedTilesKeepTheMapsMarkInStep)
{
    CMapData& map = *m_World->MapData;
    // The second call must leave one entry with flag 4 rather than 1, and the map's mark must
    // still be set afterwards.
    m_View->AddBlockedTile(2, 3, 1, false);
    m_View->AddBlockedTile(2, 3, 4, false);
    ASSERT_EQ(m_View->GetBlockedTiles().size(), 1u);
    EXPECT_EQ(m_View->GetBlockedTiles()[0].flag, 4);
    EXPECT_NE(map.IsTileBlocked(2, 3, 0), 0);

    // A mark the lists never had goes too.
    map.SetTileBlocked(9, 9, 1);
    m_View->RemoveBlockedTile(9, 9, false);
    EXPECT_EQ(map.IsTileBlocked(9, 9, 0), 0);
    EXPECT_EQ(m_View->GetBlockedTiles().size(), 1u);

    // Clearing has to reach the map as well as the list, otherwise (2, 3) would stay blocked with
    // no entry to show it.
    m_View->ClearBlockedTiles();
    EXPECT_TRUE(m_View->GetBlockedTiles().empty());
    EXPECT_EQ(map.IsTileBlocked(2, 3, 0), 0);
}

TEST_F(MapEditorViewLists, RecordsOffTheMapAreRefused)
{
    // Created ahead of the calls so that their warnings can be counted: four refused records at
    // one warning each make 4.
    CTestLog log;
    m_View->AddNPCSpawn(40, 2, "Goblin", false, 0, -1, -1, -1, 1);
    m_View->AddBlockedTile(-1, 0, 1, false);
    m_View->AddRandomStart(16, 16, false);
    m_View->SetPlayerStart(0, 3, 99, false);
    EXPECT_TRUE(m_View->GetNPCSpawns().empty());
    EXPECT_TRUE(m_View->GetBlockedTiles().empty());
    EXPECT_TRUE(m_View->GetRandomStarts().empty());
    EXPECT_TRUE(IsSlotFree(*m_View, 0));
    EXPECT_EQ(log.Count("WARNING: "), 4u);

    // Slot 0 is filled first so that emptying it is a real change. A lone -1 is off the map, as in
    // AddBlockedTile above, but the full pair is a request here and the count stays at 4.
    m_View->SetPlayerStart(0, 1, 1, false);
    m_View->SetPlayerStart(0, -1, -1, false);
    EXPECT_TRUE(IsSlotFree(*m_View, 0)) << "(-1, -1) empties a slot without a warning";
    EXPECT_EQ(log.Count("WARNING: "), 4u);
}

TEST_F(MapEditorViewLists, TheDestroyToolEmptiesTheBrushedTilesOnly)
{
    m_View->SetPlayerStart(1, 2, 2, false);
    m_View->AddQuestSpawn(2, 2, "Rescue", false, 0, -1);
    m_View->AddEscapeTile(2, 2, false);
    m_View->AddBlockedTile(2, 2, 1, false);
    m_View->AddTileModifier(2, 2, 3, false);
    m_View->AddQuestSpawn(9, 9, "Rescue", false, 0, -1);
    // The point is the middle of tile (2, 2): at 100 units a tile, column 2 runs from 200 to 300.
    const float point[3] = {250.0f, 250.0f, 0.0f};
    m_View->AddBrushedTile(2, 2, point, false, 1.0f, false, 0);
    ASSERT_EQ(m_View->GetBrushedTileCount(), 1u);

    m_View->DeleteOnBrushedTiles();
    EXPECT_TRUE(IsSlotFree(*m_View, 1));
    ASSERT_EQ(m_View->GetQuestSpawns().size(), 1u);
    EXPECT_EQ(m_View->GetQuestSpawns()[0].column, 9);
    EXPECT_TRUE(m_View->GetEscapeTiles().empty());
    EXPECT_TRUE(m_View->GetBlockedTiles().empty());
    EXPECT_EQ(m_World->MapData->IsTileBlocked(2, 2, 0), 0);
    EXPECT_TRUE(m_View->GetTileModifiers().empty());
}

TEST_F(MapEditorViewLists, StampedObjectsWithoutADefinitionBecomeRandomPlacements)
{
    // A row gives the sizes of six lists after one stamp, so a placement that lands in the wrong
    // list fails as well as a missing one. The unit without a definition and the mountain must
    // leave all six empty.
    struct SCase
    {
        const char* kind;
        const char* typeName;
        size_t quests, huts, resources, wildlands, npcs, creatures;
    };
    const SCase cases[] = {
        {"QuestLocation", "Rescue", 1, 0, 0, 0, 0, 0},
        {"GoodieHut", "NoSuchHut", 0, 1, 0, 0, 0, 0},
        {"ResourceHoard", "", 0, 0, 1, 0, 0, 0},
        {"OrvaneShard", "NoSuchShard", 0, 0, 1, 0, 0, 0},
        {"WildlandsTile", "Marsh", 0, 0, 0, 1, 0, 0},
        {"Unit", "NoSuchUnit", 0, 0, 0, 0, 0, 0},
        {"Mountain", "", 0, 0, 0, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Without this the second row would still count the quest left by the first.
        m_View->ClearAllPlacedItems();
        SmartPtr<CGameObjectCreationParams> params = MakeStampObject(c.kind, c.typeName, 0.0f, 0.0f);
        const float point[3] = {420.0f, 530.0f, 0.0f};
        m_View->PlaceStampObject(params.Get(), point);
        EXPECT_EQ(m_View->GetQuestSpawns().size(), c.quests);
        EXPECT_EQ(m_View->GetRandomGoodieHuts().size(), c.huts);
        EXPECT_EQ(m_View->GetRandomResources().size(), c.resources);
        EXPECT_EQ(m_View->GetWildlands().size(), c.wildlands);
        EXPECT_EQ(m_View->GetNPCSpawns().size(), c.npcs);
        EXPECT_EQ(m_View->GetCreatureSpawns().size(), c.creatures);
    }
    ASSERT_EQ(m_View->GetRandomGoodieHuts().size(), 0u);
    m_View->ClearAllPlacedItems();
    SmartPtr<CGameObjectCreationParams> hut = MakeStampObject("GoodieHut", "", 0.0f, 0.0f);
    // The object's own position is (0, 0), so this point decides the tile: 420 / 100 gives column
    // 4 and 530 / 100 gives row 5.
    const float point[3] = {420.0f, 530.0f, 0.0f};
    m_View->PlaceStampObject(hut.Get(), point);
    ASSERT_EQ(m_View->GetRandomGoodieHuts().size(), 1u);
    EXPECT_EQ(m_View->GetRandomGoodieHuts()[0].column, 4) << "the map point's tile";
    EXPECT_EQ(m_View->GetRandomGoodieHuts()[0].row, 5);
    EXPECT_EQ(m_View->GetRandomGoodieHuts()[0].value1, 1);
    EXPECT_EQ(m_View->GetRandomGoodieHuts()[0].value2, 3);
}

TEST_F(MapEditorViewLists, ClearingAllLeavesTheListsOfANewMap)
{
    // The placements stand on separate columns of row 1, because those sharing a tile can displace
    // each other, and a list emptied that way would hide a failed clear.
    m_View->SetPlayerStart(0, 1, 1, false);
    m_View->AddRandomStart(2, 1, false);
    m_View->AddTacticalStart(3, 1, true, false);
    m_View->AddNPCSpawn(4, 1, "Goblin", false, 0, -1, -1, -1, 1);
    m_View->AddQuestSpawn(5, 1, "Rescue", false, 0, -1);
    m_View->AddCreatureSpawn(6, 1, "Wolf", false, 0, -1, -1, -1, 2, 1, "Pack");
    m_View->AddRandomResource(7, 1, false);
    m_View->AddRandomGoodieHut(8, 1, 0, -1, false);
    m_View->AddWildlands(9, 1, "Marsh", 0);
    m_View->AddEscapeTile(10, 1, false);
    m_View->AddMinorFaction(11, 1, "Riverfolk", false);
    m_View->AddTileModifier(12, 1, 0, false);
    m_View->AddBlockedTile(13, 1, 1, false);

    m_View->ClearAllPlacedItems();
    EXPECT_TRUE(IsSlotFree(*m_View, 0));
    EXPECT_TRUE(m_View->GetRandomStarts().empty());
    EXPECT_TRUE(m_View->GetTacticalStarts().empty());
    EXPECT_TRUE(m_View->GetNPCSpawns().empty());
    EXPECT_TRUE(m_View->GetQuestSpawns().empty());
    EXPECT_TRUE(m_View->GetCreatureSpawns().empty());
    EXPECT_TRUE(m_View->GetRandomResources().empty());
    EXPECT_TRUE(m_View->GetRandomGoodieHuts().empty());
    EXPECT_TRUE(m_View->GetWildlands().empty());
    EXPECT_TRUE(m_View->GetEscapeTiles().empty());
    EXPECT_TRUE(m_View->GetMinorFactions().empty());
    EXPECT_TRUE(m_View->GetTileModifiers().empty());
    EXPECT_TRUE(m_View->GetBlockedTiles().empty());
    EXPECT_EQ(m_World->MapData->IsTileBlocked(13, 1, 0), 0);
}

TEST_F(MapEditorViewLists, APlacedObjectTakesItsTilesPlacements)
{
    // The tool's kind decides what PlaceObjectAtTile puts down, so it has to be set before the
    // call.
    m_View->GetTool()->SetKind(MapEditorToolKind::WILDLANDS);
    m_View->AddNPCSpawn(4, 4, "Goblin", false, 0, -1, -1, -1, 1);
    m_View->AddRandomResource(4, 4, false);
    m_View->SetPlayerStart(2, 4, 4, false);
    m_View->AddEscapeTile(4, 4, false);

    m_View->PlaceObjectAtTile(4, 4, false);
    m_View->PlaceObjectAtTile(4, 4, false);
    EXPECT_EQ(m_View->GetPlacedObjectCount(), 1u) << "one record a tile";
    EXPECT_TRUE(m_View->GetNPCSpawns().empty());
    EXPECT_TRUE(m_View->GetRandomResources().empty());
    EXPECT_TRUE(IsSlotFree(*m_View, 2));
    EXPECT_EQ(m_View->GetEscapeTiles().size(), 1u) << "an escape tile is no placement an object replaces";
    ASSERT_EQ(m_View->GetWildlands().size(), 1u);
    EXPECT_EQ(m_View->GetWildlands()[0].column, 4);

    // A tool that places nothing leaves the tile's placements.
    m_View->GetTool()->SetKind(MapEditorToolKind::SHARD);
    // The quest has to outlive the call: a tile gives up its placements when the tool really puts
    // something there.
    m_View->AddQuestSpawn(5, 4, "Rescue", false, 0, -1);
    m_View->PlaceObjectAtTile(5, 4, false);
    EXPECT_EQ(m_View->GetQuestSpawns().size(), 1u);
}
