/*
 * Puts placements into a map editor view over a small terrain world, then saves, captures or
 * stamps them and checks what comes out. For maps the path runs from the view's lists through
 * RequestMapSave and SaveEditedMap to an XML file in the scratch user folder, which LoadSaved
 * reads back. For stamps it runs from brushed tiles to the working stamp and, by placing it at a
 * hovered tile, back into the view's lists. The stamp folder, the saved-map registrar, the unit
 * types and the trigger manager outlive a single test, so the code that sets them also resets
 * them.
 */
#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapFolders.h"
#include "game/Map/MapType.h"
#include "game/Map/SavedMapRegistrar.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/WorldProp.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Editors/MapEditor/MapEditorViewTestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The registrar is a plain function with no room for a context, so the entries it receives are
// kept in a global. It holds its contents between tests and has to be cleared before a test counts
// them.
std::vector<SSavedMapEntry> g_MapEditorSavedMaps;

void RecordMapEditorSavedMap(const SSavedMapEntry& entry)
{
    g_MapEditorSavedMaps.push_back(entry);
}

// Adds a stamp folder inside the scratch user folder to the base world, with helpers to select
// tiles and to read a saved map back.
class MapEditorViewSaving : public MapEditorViewTestWorld
{
protected:
    void SetUp() override
    {
        MapEditorViewTestWorld::SetUp();
        // The shell makes the user's folders at its start.
        std::filesystem::create_directories(m_Scratch.File("user/Stamps"));
        SetUserStampFolder(m_Scratch.Path() + "/user/Stamps/");
    }

    void TearDown() override
    {
        // The folder is set by a free function and so outlasts the fixture. Without the reset a
        // later test would still point at this test's scratch folder.
        SetUserStampFolder("");
        MapEditorViewTestWorld::TearDown();
    }

    void Brush(int32_t column, int32_t row)
    {
        // The brush point is the tile's centre at 100 units a tile: column 2 gives 2 * 100 + 50 =
        // 250.
        const float point[3] = {float(column) * 100.0f + 50.0f, float(row) * 100.0f + 50.0f, 0.0f};
        m_View->AddBrushedTile(column, row, point, false, 1.0f, false, 0);
    }

    // The map file written under the user folder, read back.
    SmartPtr<CMapSaver> LoadSaved(const char* name)
    {
        // Both folders are named outright, so the read looks at the scratch tree the save went to.
        // The name is given without folder or extension.
        SMapFolders folders;
        folders.dataFolder = m_Scratch.Path() + "/Data";
        folders.userFolder = m_Scratch.Path() + "/user";
        SmartPtr<CMapSaver> image;
        image.Attach(LoadMapFileFrom(name, 0, nullptr, folders));
        return image;
    }
};
} // namespace

// Takes one placement of several kinds through a whole save and load, so that a list the save
// forgets shows up as a missing entry in the image.
TEST_F(MapEditorViewSaving, TheFileNameCarriesTheMapTypeAndTheImageThePlainName)
{
    EXPECT_EQ(CMapEditorViewWindow::MakeSavedMapFileName("Large", "Isles"), "Custom-Large-Isles");
    // An empty type drops its hyphen along with its text: the result is Custom-Isles, not
    // Custom--Isles.
    EXPECT_EQ(CMapEditorViewWindow::MakeSavedMapFileName("", "Isles"), "Custom-Isles");

    // Slot 0 has column -1, which marks it as unset, while slot 1 stands on (0, 0), a real tile.
    // The save must tell the two apart, so a test for columns above zero would lose a player. The
    // image closes the gap: its entry 0 is slot 1.
    m_View->SetPlayerStart(0, -1, 4, false);
    m_View->SetPlayerStart(1, 0, 0, false);
    m_View->SetPlayerStart(2, 7, 3, false);
    m_View->AddRandomStart(9, 9, false);
    m_View->AddCreatureSpawn(3, 4, "Wolf", false, 1, 6, 2, -1, 3, 2, "Pack");
    m_View->AddTileModifier(5, 5, 4, false);
    m_View->AddWildlands(6, 6, "Marsh", 3);
    m_View->AddBlockedTile(8, 8, 2, false);
    m_View->SetSaveFlags(1, 0);
    // The request supplies the name that SaveEditedMap turns into the file name. No map type is
    // chosen here, so "Isles" ends up in Custom-Isles.xml.
    m_View->RequestMapSave("Isles");

    ASSERT_EQ(m_View->SaveEditedMap(), 1);
    const std::string expected = m_Scratch.File("user/Maps/Custom-Isles.xml");
    EXPECT_EQ(m_View->GetLastSavedMapPath(), expected);
    EXPECT_TRUE(std::filesystem::exists(expected));
    EXPECT_TRUE(m_View->IsThumbnailPending()) << "the thumbnail follows a written map";
    EXPECT_EQ(m_View->GetMapNoObjects(), 1) << "this save's values are the next dialog's defaults";
    EXPECT_EQ(CountMessageBoxes(), 0u);

    SmartPtr<CMapSaver> image = LoadSaved("Custom-Isles");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetDisplayName(), "Isles");
    EXPECT_EQ(image->GetSpecialMap(), 1);
    EXPECT_EQ(image->GetTileWidth(), MAP_TILES);
    ASSERT_EQ(image->GetStartLocations().size(), 2u) << "a slot with a negative column is not saved; (0, 0) is";
    EXPECT_EQ(image->GetStartLocations()[0].x, 0);
    EXPECT_EQ(image->GetStartLocations()[0].y, 0);
    EXPECT_EQ(image->GetRandomStartPoints().size(), 1u);
    std::string name;
    std::string battle;
    // The getters below return 1 when the index exists and fill these variables by reference.
    // Several calls share them, so a value has to be checked before the next getter overwrites it.
    int32_t x = 0, y = 0, flag = 0, rating = 0, wander = 0, owner = 0, count = 0, level = 0;
    ASSERT_EQ(image->GetCreatureSpawn(0, x, y, name, flag, rating, wander, owner, count, level, battle), 1);
    EXPECT_EQ(name, "Wolf");
    EXPECT_EQ(rating, 6);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(battle, "Pack");
    int32_t kind = 0;
    ASSERT_EQ(image->GetTileMod(0, x, y, kind), 1);
    EXPECT_EQ(kind, 4);
    int32_t rotation = 0;
    ASSERT_EQ(image->GetWildlandsPlacement(0, x, y, name, rotation), 1);
    EXPECT_EQ(rotation, 3);
    ASSERT_EQ(image->GetBlockedTile(0, x, y, kind), 1);
    EXPECT_EQ(kind, 2);
}

TEST_F(MapEditorViewSaving, AMapThatIsNotWrittenIsToldAndTakesNoThumbnail)
{
    // The user's map folder cannot be made: a file stands in its place.
    m_Scratch.Write("user/Maps", "not a folder");
    m_View->RequestMapSave("Isles");
    CTestLog log;
    EXPECT_EQ(m_View->SaveEditedMap(), 0);
    // The number of logged errors is left open, but the user must see exactly one message box.
    EXPECT_GE(log.Count("ERROR: "), 1u);
    EXPECT_EQ(CountMessageBoxes(), 1u);
    EXPECT_FALSE(m_View->IsThumbnailPending());
    EXPECT_TRUE(m_View->GetLastSavedMapPath().empty());
}

TEST_F(MapEditorViewSaving, AWorldWithoutMapDataIsNotSaved)
{
    // The map is taken out for the length of the one call and put back before the checks, so that
    // the teardown finds the world complete.
    CMapData* map = m_World->MapData;
    m_World->MapData = nullptr;
    CTestLog log;
    EXPECT_EQ(m_View->SaveEditedMap(), 0);
    m_World->MapData = map;
    EXPECT_EQ(log.Count("ERROR: "), 1u);
    EXPECT_EQ(CountMessageBoxes(), 1u);
    // Not even the folder may appear: the missing map has to be noticed before anything is made on
    // disk.
    EXPECT_FALSE(std::filesystem::exists(m_Scratch.File("user/Maps")));
    EXPECT_FALSE(m_View->IsThumbnailPending());
}

// Captures single tiles, one kind of placement on each, and checks which creation parameters stand
// for it.
TEST_F(MapEditorViewSaving, ACaptureKeepsTheSpawnsAndLeavesOutEnvironmentProps)
{
    m_View->AddNPCSpawn(2, 2, "Goblin", false, 1, 4, 3, 1, 2);
    m_View->AddCreatureSpawn(3, 2, "Wolf", false, 0, -1, -1, -1, 3, 1, "Pack");
    m_View->AddRandomResource(4, 2, false);
    m_View->AddWildlands(5, 2, "Marsh", 2);

    std::vector<SmartPtr<CGameObjectCreationParams>> params;
    EXPECT_EQ(m_View->CaptureTileObjects(2, 2, params), 1);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_STREQ(params[0]->GetObjectType(), "Unit");
    EXPECT_STREQ(params[0]->GetDataTypeName(), "Goblin");
    EXPECT_EQ(params[0]->GetSpawnOption(), 1);
    EXPECT_EQ(params[0]->GetDesiredSpawnRating(), 4);
    EXPECT_EQ(params[0]->GetLevel(), 2);
    // Column 2 begins at 2 * 100 = 200; the tile's centre would be 250.
    EXPECT_FLOAT_EQ(params[0]->GetPosition().x, 200.0f) << "the tile's corner";

    // The vector is passed on without being cleared, so from here on the checks read the newest
    // entry at its back. The return value counts the objects of the one tile asked for.
    EXPECT_EQ(m_View->CaptureTileObjects(3, 2, params), 1);
    EXPECT_STREQ(params.back()->GetBattleIdentifier(), "Pack");
    EXPECT_EQ(params.back()->GetSpawnCount(), 3);
    EXPECT_EQ(m_View->CaptureTileObjects(4, 2, params), 1);
    EXPECT_STREQ(params.back()->GetObjectType(), "ResourceHoard");
    EXPECT_EQ(m_View->CaptureTileObjects(5, 2, params), 1);
    EXPECT_STREQ(params.back()->GetObjectType(), "WildlandsTile");
    EXPECT_STREQ(params.back()->GetDataTypeName(), "Marsh");

    // A prop the terrain scattered follows the land; one the designer put
    // there goes with the stamp.
    SmartPtr<CWorldProp> decoration(new CWorldProp());
    // Besides their places this flag is the one difference between the two props. At 100 units a
    // tile, (750, 750) lies in tile (7, 7) and (850, 750) in tile (8, 7), so neither capture can
    // pick up the other prop.
    decoration->SetMatchTerrainProps(1);
    decoration->SetPosition(750.0f, 750.0f, 0.0f);
    SmartPtr<CWorldProp> placed(new CWorldProp());
    placed->SetPosition(850.0f, 750.0f, 0.0f);
    CSectorMapper* mapper = m_View->GetSectorMapper();
    ASSERT_NE(mapper, nullptr);
    for (CWorldProp* prop : {decoration.Get(), placed.Get()}) {
        prop->SetKeepAlive(0);
        prop->SetRegistered(true);
        mapper->AddObject(prop);
    }
    EXPECT_EQ(m_View->CaptureTileObjects(7, 7, params), 0);
    EXPECT_EQ(m_View->CaptureTileObjects(8, 7, params), 1);
    EXPECT_STREQ(params.back()->GetObjectType(), "WorldProp");
    // The mapper belongs to the view's world and outlives these local pointers, so the props leave
    // it before the test lets them go.
    for (CWorldProp* prop : {decoration.Get(), placed.Get()}) {
        mapper->RemoveObject(prop);
    }
}

// Follows the working stamp through its life: the first capture makes it, further captures refill
// it, and the save lets it go so that the next capture starts another.
TEST_F(MapEditorViewSaving, CapturesReuseTheWorkingStampUntilItIsSaved)
{
    Brush(2, 2);
    Brush(3, 2);
    m_View->AddTileModifier(3, 2, 6, false);
    m_View->CaptureStampFromSelection();
    SmartPtr<CMapStamp> first;
    first.Attach(m_View->GetWorkingStamp());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetTileCount(), 2u);
    EXPECT_EQ(first->GetDisplayName(), "New Stamp");
    const std::string firstName = first->GetInternalName();

    // The same two tiles are captured again. A capture that added to the stamp would now count 4
    // tiles instead of 2.
    m_View->CaptureStampFromSelection();
    SmartPtr<CMapStamp> again;
    again.Attach(m_View->GetWorkingStamp());
    EXPECT_EQ(again.Get(), first.Get());
    EXPECT_EQ(again->GetTileCount(), 2u) << "the capture refills, it does not add";

    m_View->SaveStampFromSelection();
    EXPECT_EQ(m_View->GetWorkingStamp(), nullptr);
    // The file is named after the internal name, not after the display name "New Stamp", which
    // every fresh stamp could share.
    EXPECT_TRUE(std::filesystem::exists(m_Scratch.File("user/Stamps/" + firstName + ".xml")));
    EXPECT_EQ(CountMessageBoxes(), 0u);

    m_View->CaptureStampFromSelection();
    SmartPtr<CMapStamp> next;
    next.Attach(m_View->GetWorkingStamp());
    ASSERT_TRUE(next);
    // A new internal name keeps a second save from writing over the first stamp's file.
    EXPECT_NE(std::string(next->GetInternalName()), firstName);
}

TEST_F(MapEditorViewSaving, AStampThatIsNotWrittenIsTold)
{
    // An ordinary file takes the folder's place, so no stamp file can be created beneath it.
    SetUserStampFolder(m_Scratch.Write("user/NoStamps", "not a folder") + "/");
    Brush(2, 2);
    CTestLog log;
    // No capture is called first: the save works from the brushed selection itself. Afterwards
    // there is no working stamp, although the write failed.
    m_View->SaveStampFromSelection();
    EXPECT_GE(log.Count("ERROR: "), 1u);
    EXPECT_EQ(CountMessageBoxes(), 1u);
    EXPECT_EQ(m_View->GetWorkingStamp(), nullptr);
}

// Copies three kinds of placement by stamp and checks that the copies join the view's lists behind
// the originals, moved to the new place.
TEST_F(MapEditorViewSaving, APlacedStampsPlacementsComeBackIntoTheLists)
{
    m_View->AddQuestSpawn(2, 2, "Rescue", false, 1, 2);
    m_View->AddRandomGoodieHut(3, 2, 0, 5, false);
    m_View->AddRandomStart(2, 3, false);
    Brush(2, 2);
    Brush(3, 2);
    Brush(2, 3);
    // Tile (2, 3) now has a start in the map's own data as well as the random start in the view's
    // list. Placing the stamp must still add just one entry to the view's list and none to the
    // map.
    m_World->MapData->AddStartLocation(2, 3, -1, 1, 0, 0);
    m_View->CaptureStampFromSelection();
    SmartPtr<CMapStamp> stamp;
    stamp.Attach(m_View->GetWorkingStamp());
    ASSERT_TRUE(stamp);

    m_View->GetTool()->SetHoveredTile(10, 10);
    // Counted after the start above was added, so any difference later comes from placing the
    // stamp.
    const int32_t mapStarts = m_World->MapData->GetNumStartLocations();
    m_View->PlaceStampAtHoveredTile(stamp.Get());
    // The stamp of 2 x 2 tiles is centred on the hovered tile.
    ASSERT_EQ(m_View->GetQuestSpawns().size(), 2u);
    // Half the stamp's width is 1, so its corner lands on 10 - 1 = 9 both ways. Tile (2, 2)
    // becomes (9, 9), (3, 2) becomes (10, 9) and (2, 3) becomes (9, 10). Index 1 is the copy,
    // index 0 the original.
    EXPECT_EQ(m_View->GetQuestSpawns()[1].column, 9);
    EXPECT_EQ(m_View->GetQuestSpawns()[1].row, 9);
    EXPECT_EQ(m_View->GetQuestSpawns()[1].name, "Rescue");
    EXPECT_EQ(m_View->GetQuestSpawns()[1].value2, 2);
    ASSERT_EQ(m_View->GetRandomGoodieHuts().size(), 2u);
    EXPECT_EQ(m_View->GetRandomGoodieHuts()[1].column, 10);
    EXPECT_EQ(m_View->GetRandomGoodieHuts()[1].row, 9);
    ASSERT_EQ(m_View->GetRandomStarts().size(), 2u) << "the stamp's start joins the view's list";
    EXPECT_FLOAT_EQ(m_View->GetRandomStarts()[1].x, 9.0f);
    EXPECT_FLOAT_EQ(m_View->GetRandomStarts()[1].y, 10.0f);
    EXPECT_EQ(m_World->MapData->GetNumStartLocations(), mapStarts) << "not the map's";

    // Placing no stamp must be harmless; the test asks no more than that the call returns.
    m_View->PlaceStampAtHoveredTile(nullptr);
}

TEST_F(MapEditorViewSaving, StampedUnitsComeBackAsTheirSpawnsWithTheirNames)
{
    CUnitType* goblin = new CUnitType();
    goblin->SetInternalName("Goblin", 1);
    // This field decides the list a placed unit goes to: Goblin joins the NPC spawns, while Wolf,
    // which lacks it, comes back among the creature spawns.
    goblin->SetField("IsNPC", "1");
    ASSERT_EQ(RegisterUnitType(goblin), 1);
    CUnitType* wolf = new CUnitType();
    wolf->SetInternalName("Wolf", 1);
    ASSERT_EQ(RegisterUnitType(wolf), 1);

    SmartPtr<CGameObjectCreationParams> named(new CGameObjectCreationParams());
    named->SetObjectType("Unit");
    named->SetDataTypeName("Goblin");
    named->SetDisplayName("Grak");
    named->SetLevel(3);
    // The centre of tile (2, 2), which is where the capture below looks for the unit.
    const float point[3] = {250.0f, 250.0f, 0.0f};
    m_View->PlaceStampObject(named.Get(), point);
    m_View->AddCreatureSpawn(3, 2, "Wolf", false, 0, 2, 4, -1, 5, 1, "Pack");
    ASSERT_EQ(m_View->GetNPCSpawns().size(), 1u) << "an NPC type goes to the NPC spawns";
    EXPECT_EQ(m_View->GetNPCSpawns()[0].objectName, "Grak");

    std::vector<SmartPtr<CGameObjectCreationParams>> params;
    ASSERT_EQ(m_View->CaptureTileObjects(2, 2, params), 1);
    EXPECT_STREQ(params[0]->GetDisplayName(), "Grak") << "the spawn's object name is the display name";
    EXPECT_EQ(params[0]->GetLevel(), 3);

    Brush(2, 2);
    Brush(3, 2);
    m_View->CaptureStampFromSelection();
    SmartPtr<CMapStamp> stamp;
    stamp.Attach(m_View->GetWorkingStamp());
    ASSERT_TRUE(stamp);
    m_View->GetTool()->SetHoveredTile(10, 10);
    m_View->PlaceStampAtHoveredTile(stamp.Get());
    ASSERT_EQ(m_View->GetCreatureSpawns().size(), 2u);
    const SMapEditorMarkerRecord& placed = m_View->GetCreatureSpawns()[1];
    EXPECT_EQ(placed.name, "Wolf");
    EXPECT_EQ(placed.extraText, "Pack") << "the battle identifier comes back";
    EXPECT_EQ(placed.count, 5);
    // The rating, given as 2 when the spawn was added. It differs from the count of 5, so a mix-up
    // of the two would show.
    EXPECT_EQ(placed.value2, 2);
    EXPECT_EQ(m_View->GetNPCSpawns().size(), 2u);

    // The registry outlives the test, so both types are taken out again and later tests do not
    // meet them.
    RemoveUnitType(goblin);
    RemoveUnitType(wolf);
}

TEST_F(MapEditorViewSaving, AMapNamedIslesOnTheTypeLargeIsWrittenAsCustomLargeIsles)
{
    SmartPtr<CMapType> large;
    large.Attach(FindOrCreateMapType("Large"));
    ASSERT_TRUE(large);
    int32_t index = -1;
    // The editor window takes a map type by its index, so the index is found by comparing
    // pointers. It stays -1 when the type is not in the list, and the check after the loop stops
    // the test then.
    for (size_t i = 0; i < GetNumMapTypes(); ++i) {
        SmartPtr<CMapType> type;
        type.Attach(GetMapTypeByIndex(i));
        if (type.Get() == large.Get()) {
            index = int32_t(i);
        }
    }
    ASSERT_GE(index, 0);
    // The view is never handed the window made below. The chosen type reaches the save through
    // shared state, so no other editor window may exist beforehand.
    ASSERT_EQ(g_pMapEditorWnd, nullptr);
    auto* window = new CMapEditorWnd(nullptr);
    window->SetNewMapParameters(index, 0, 0, 0);
    g_MapEditorSavedMaps.clear();
    SetSavedMapRegistrar(RecordMapEditorSavedMap);

    m_View->RequestMapSave("Isles");
    // A check that does not stop the test, so the registrar and the window below are cleaned up
    // even when the save fails.
    EXPECT_EQ(m_View->SaveEditedMap(), 1);
    SetSavedMapRegistrar(nullptr);
    window->DeleteAllChildren();
    delete window;

    EXPECT_EQ(m_View->GetLastSavedMapPath(), m_Scratch.File("user/Maps/Custom-Large-Isles.xml"));
    ASSERT_EQ(g_MapEditorSavedMaps.size(), 1u);
    EXPECT_EQ(g_MapEditorSavedMaps[0].displayName, "Isles") << "the image keeps the plain name";
    // The picture lies beside the map under the same file name, with Thumb.png where the map has
    // .xml.
    EXPECT_EQ(g_MapEditorSavedMaps[0].thumbnailPath, m_Scratch.File("user/Maps/Custom-Large-IslesThumb.png"));
}

TEST_F(MapEditorViewSaving, TheScenariosTriggersAndRestrictionsAreSavedWithTheirTiles)
{
    // Remembers whether this test made the manager, because one that was there before must not be
    // destroyed at the end.
    const bool madeManager = GetTriggerManager() == nullptr;
    if (madeManager) {
        CreateTriggerManager();
    }
    CTriggerManager* triggers = GetTriggerManager();
    ASSERT_NE(triggers, nullptr);
    // Gives the manager the size of the world's map before tile (3, 4) is switched on for the
    // trigger.
    triggers->SetMapSize(MAP_TILES, MAP_TILES);
    SmartPtr<CGameTrigger> trigger;
    trigger.Attach(triggers->CreateTrigger(CGameTrigger::KIND_WORLD_TILE, 1));
    ASSERT_TRUE(trigger);
    trigger->SetKeepAlive(0);
    ASSERT_EQ(triggers->AddTrigger(trigger.Get()), 1);
    ASSERT_EQ(triggers->ToggleTriggerTile(3, 4, trigger->GetTriggerID(), CGameTrigger::KIND_WORLD_TILE), 1);
    SmartPtr<CGameRestriction> restriction;
    restriction.Attach(triggers->CreateRestriction(CGameRestriction::KIND_BLOCK_TILES, 1));
    ASSERT_TRUE(restriction);
    restriction->SetKeepAlive(0);
    ASSERT_EQ(triggers->AddRestriction(restriction.Get()), 1);

    m_View->RequestMapSave("Gates");
    // Taken once the manager and the local pointer both have the trigger, so a higher count after
    // the save could only be a reference the save kept.
    const int32_t references = trigger->GetRefCount();
    ASSERT_EQ(m_View->SaveEditedMap(), 1);
    EXPECT_EQ(trigger->GetRefCount(), references) << "the save keeps no reference to the trigger";
    SmartPtr<CMapSaver> image = LoadSaved("Custom-Gates");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->GetTriggers().size(), 1u) << "a save without its triggers loses the designer's work";
    EXPECT_EQ(image->GetTriggers()[0]->GetName(), trigger->GetName());
    ASSERT_EQ(image->GetTriggers()[0]->GetWorldTiles().size(), 1u);
    EXPECT_EQ(image->GetTriggers()[0]->GetWorldTiles()[0].first, 3);
    EXPECT_EQ(image->GetTriggers()[0]->GetWorldTiles()[0].second, 4);
    EXPECT_EQ(image->GetRestrictions().size(), 1u);

    // A manager that was there before lives on, so this test's trigger and restriction are cleared
    // out of it in either case.
    triggers->ClearTriggers();
    triggers->ClearRestrictions();
    if (madeManager) {
        DestroyTriggerManager();
    }
}
