/*
 * Exercises the forests, swamps, mountains, river pieces and huts that stand on the world's tiles:
 * how they are made, counted, cleared, shown, saved and loaded. Most of them come about in two
 * steps, terrain or a river written into the map data first and a rebuild call that makes the
 * matching objects after it. Destroyed objects can stay in the world's lists for a while, so the
 * tests that walk a list skip them. The load functions run either as a check, which reports and
 * changes nothing, or as an apply pass.
 */
#include "game/World/World.h"

#include "tests/game/World/TerrainWorldFixture.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Map/MapData.h"
#include "game/Map/MapFileRecords.h"
#include "game/Objects/Forest.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Mountain.h"
#include "game/Objects/RiverObject.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/WorldMapImage.h"
#include "game/World/WorldSaveSections.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/TileDesigns/ScopedTileDesigns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Valid columns and rows run from 0 to 15, so the tests also use this number as the first
// coordinate off the map.
constexpr int32_t MAP_TILES = 16;

// The terrain definitions' world with the pinewood forest type at hand.
class WorldTerrainObjects : public TerrainDefinitionsWorld
{
protected:
    void SetUp() override
    {
        TerrainDefinitionsWorld::SetUp();
        // A failed ASSERT in the base class leaves just that function. Without this test SetUp
        // would go on with a world that may be half built.
        if (HasFatalFailure()) {
            return;
        }
        m_Grove = FindForestType("Forest_Pinewood");
        ASSERT_NE(m_Grove, nullptr);
    }

    // SetUp may have stopped before the type was found, hence the null test; the type is given
    // back before the base class takes the definitions down.
    void TearDown() override
    {
        if (m_Grove != nullptr) {
            m_Grove->Release();
        }
        TerrainDefinitionsWorld::TearDown();
    }

    // A river down column x, rows y0..y1: each tile entered by its north
    // side and left by its south side.
    void LayRiver(int32_t x, int32_t y0, int32_t y1, int32_t riverId)
    {
        // Both ends are included: rows 2 to 4 make three tiles. This writes to the map data alone;
        // the river objects appear with the next RebuildRiverObjects.
        for (int32_t y = y0; y <= y1; ++y) {
            m_World->MapData->SetTileRiver(uint32_t(x), uint32_t(y), 1, riverId);
            CMapData& map = *m_World->MapData;
            map.SetTileRiverSide(uint32_t(x), uint32_t(y), CRiverObject::SIDE_NORTH, CRiverObject::SIDE_IN);
            map.SetTileRiverSide(uint32_t(x), uint32_t(y), CRiverObject::SIDE_SOUTH, CRiverObject::SIDE_OUT);
        }
    }

    // The last constructor argument is 1 for an archive that is written and 0, as in LoadRivers,
    // for one that is read.
    std::vector<uint8_t> SaveRivers()
    {
        CSaveArchive writer("rivers", CWorld::SAVE_STREAM_VERSION, CSaveArchive::NO_BUILD_NUMBER, 1);
        EXPECT_EQ(SaveRiverSection(*m_World, &writer), 1);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        writer.GetBuffer(&bytes, &length);
        // The buffer belongs to the writer, which ends with this function, so the bytes are copied
        // out.
        return std::vector<uint8_t>(bytes, bytes + length);
    }

    // With apply false this is the check pass. The result of the section loader is returned as it
    // is, so a test can expect a refusal as well as a success.
    int LoadRivers(const std::vector<uint8_t>& bytes, bool apply)
    {
        CSaveArchive reader("rivers", CWorld::SAVE_STREAM_VERSION, CSaveArchive::NO_BUILD_NUMBER, 0);
        EXPECT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        return LoadRiverSection(*m_World, &reader, apply);
    }

    CForestType* m_Grove = nullptr;
};

// A river section of raw values after the archive's header.
std::vector<uint8_t> RawRiverSection(const std::vector<int32_t>& values, const char* name = nullptr)
{
    CSaveArchive writer("rivers", CWorld::SAVE_STREAM_VERSION, CSaveArchive::NO_BUILD_NUMBER, 1);
    for (size_t i = 0; i < values.size(); ++i) {
        writer.WriteInt32(values[i]);
        // The name follows the first value, the count, and so stands at the head of the first
        // record. With {1, 16, 0, 0} and "Reach" the section reads: one piece, "Reach", tile (16,
        // 0), river value 0.
        if (i == 0 && name != nullptr) {
            writer.WriteString(name);
        }
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST_F(WorldTerrainObjects, FactoriesNameCountAndFileTheirObjects)
{
    CForest* forest = m_World->CreateForest(nullptr, 3, 4, m_Grove, 1.25f, 5, 0, 0);
    ASSERT_NE(forest, nullptr);
    // Created without a name, the forest takes one from the counter, which then moves from 0 to 1.
    EXPECT_EQ(forest->GetName(), "Forest 0");
    EXPECT_EQ(m_World->CreateForest(nullptr, 5, 5, nullptr, 1.0f, 5, 0, 0), nullptr);
    EXPECT_EQ(m_World->NextForestID, 1) << "no type: no counter step";

    // Swamps are CForest objects too, told apart by their kind, and they are numbered from a
    // counter of their own: this one is "Swamp 0" although a forest exists already.
    CForest* first = m_World->CreateSwamp(nullptr, 6, 6, m_Grove, 0.5f, 7, 0, 0);
    CForest* second = m_World->CreateSwamp(nullptr, 3, 4, m_Grove, 0.5f, 7, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetName(), "Swamp 0");
    EXPECT_EQ(second->GetName(), "Swamp 1");
    EXPECT_EQ(second->GetKind(), 7);
    m_World->CreateMountain(nullptr, 3, 4, 1, 1, nullptr);
    m_World->CreateRiverObject("Brook", 3, 4, 9);

    // The forest count leaves the two swamps out. Tile (3, 4) carries four objects at once, a
    // forest, a swamp, a mountain and a river piece, and each kind is still found there.
    EXPECT_EQ(m_World->CountForests(false), 1);
    EXPECT_EQ(m_World->CountSwamps(), 2);
    EXPECT_EQ(m_World->CountMountains(), 1);
    EXPECT_EQ(m_World->CountRiverObjects(), 1);
    EXPECT_EQ(m_World->TileHasForest(3, 4), 1);
    EXPECT_EQ(m_World->TileHasMountain(3, 4), 1);
    EXPECT_EQ(m_World->IsRiverAtTile(3, 4), 1);

    // The map image captures the forest, and the swamp where no forest is.
    CWorldMapImage image(*m_World);
    SMapFileForest record;
    // The result tells the kind: 1 for a forest, 2 for a swamp, 0 for neither. Tile (3, 4) has
    // both, and the forest wins.
    ASSERT_EQ(image.GetTerrainObjectAt(3, 4, record), 1);
    EXPECT_EQ(record.objectName, "Forest 0");
    EXPECT_EQ(record.forestTypeName, "Forest_Pinewood");
    EXPECT_EQ(record.value, 5);
    EXPECT_FLOAT_EQ(record.floatValue, 1.25f);
    EXPECT_EQ(image.GetTerrainObjectAt(6, 6, record), 2);
    EXPECT_EQ(record.objectName, "Swamp 0");
    EXPECT_EQ(image.GetTerrainObjectAt(7, 7, record), 0);
}

TEST_F(WorldTerrainObjects, ClearTileObjectsTakesOnlyTheChosenKinds)
{
    m_World->CreateForest(nullptr, 3, 4, m_Grove, 1.0f, 5, 0, 0);
    m_World->CreateSwamp(nullptr, 3, 4, m_Grove, 1.0f, 7, 0, 0);
    m_World->CreateMountain(nullptr, 3, 4, 1, 1, nullptr);
    // A forest on the next tile, to show that the clearing stays on its own tile.
    m_World->CreateForest(nullptr, 2, 4, m_Grove, 1.0f, 5, 0, 0);
    LayRiver(3, 4, 5, 2);
    m_World->RebuildRiverObjects();
    ASSERT_EQ(m_World->CountRiverObjects(), 2);

    // Of the ten flags the third and fourth stand for mountains and rivers. They are off here and
    // are the only ones on in the second call, so the two calls split the kinds between them.
    EXPECT_EQ(m_World->ClearTileObjects(3, 4, true, true, false, false, true, true, true, true, true, true), 1);
    EXPECT_EQ(m_World->TileHasForest(3, 4), 0);
    EXPECT_EQ(m_World->CountSwamps(), 0);
    EXPECT_EQ(m_World->TileHasMountain(3, 4), 1) << "the mountain was not chosen";
    EXPECT_EQ(m_World->CountRiverObjects(), 2) << "the river was not chosen";
    EXPECT_EQ(m_World->TileHasForest(2, 4), 1) << "the neighbour keeps its forest";

    // The river goes whole: every piece of it, and its tiles.
    EXPECT_EQ(m_World->ClearTileObjects(3, 4, false, false, true, true, false, false, false, false, false, false), 1);
    EXPECT_EQ(m_World->TileHasMountain(3, 4), 0);
    EXPECT_EQ(m_World->CountRiverObjects(), 0);
    // Tile (3, 5) was not named in the call; it lost its river because it belongs to the same one
    // as (3, 4).
    EXPECT_EQ(m_World->MapData->TileHasRiver(3, 5), 0);

    // Column 16 is the first one past the edge. Off the map the call returns 0, even with every
    // flag set.
    EXPECT_EQ(m_World->ClearTileObjects(MAP_TILES, 0, true, true, true, true, true, true, true, true, true, true), 0);
    EXPECT_EQ(m_World->ClearTileObjects(-1, 2, true, true, true, true, true, true, true, true, true, true), 0);
}

TEST_F(WorldTerrainObjects, PaintingATileOffForestTerrainTakesItsForest)
{
    CTerrainType* land = FindTerrainType("Land");
    ASSERT_NE(land, nullptr);
    m_World->CreateForest(nullptr, 1, 1, m_Grove, 1.0f, 5, 0, 0);
    // All three flags are off, so the forest goes because of the new terrain and not because
    // clearing was asked for.
    EXPECT_EQ(m_World->PaintTileTerrain(1, 1, land, 0, false, false, false), 1);
    EXPECT_EQ(m_World->TileHasForest(1, 1), 0) << "even without the clear flag";
    EXPECT_EQ(m_World->MapData->GetTileTerrainTypeIndex(1, 1), land->GetTerrainIndex());
    // An unknown name is answered with 0.
    EXPECT_EQ(m_World->PaintTileTerrainByName(1, 1, "NoSuchTerrain", 0, true, false, false), 0);
    land->Release();
}

TEST_F(WorldTerrainObjects, ACategoryNamePaintsTheFirstTypeOfThatCategory)
{
    // The data names no type "Chasm": the first type of that category is
    // painted. Cities paint the type "City", which the data names.
    ASSERT_EQ(FindTerrainType("Chasm"), nullptr);
    EXPECT_EQ(m_World->PaintTileTerrainByName(2, 2, "Chasm", 1, false, true, true), 1);
    EXPECT_EQ(m_World->MapData->GetTileTerrainCategory(2, 2), TERRAIN_CATEGORY_CHASM);
    EXPECT_EQ(m_World->PaintCityTerrain(3, 3), 1);
    EXPECT_EQ(m_World->MapData->GetTileTerrainCategory(3, 3), TERRAIN_CATEGORY_CITY);
}

TEST_F(WorldTerrainObjects, TheDestroyForestEventClearsTheForestAndItsTile)
{
    CTestGameContext context;
    SetGameContext(&context);
    SetEventDispatchLimit(0);
    CGameEventCenter* center = GetGameEventCenter();
    ASSERT_NE(center, nullptr);
    center->SetMode(GAME_EVENTS_LOCAL, nullptr);
    // The player must get index 0, which is both the local player and the sender set in the event
    // below.
    ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
    m_World->LocalPlayerIndex = 0;

    // Records the calls to the scene from here on; the check for RemoveClothIcon at the end reads
    // them.
    CScopedRecordingSceneSink scoped;
    CForest* forest = m_World->CreateForest("Old Wood", 3, 4, m_Grove, 1.0f, 5, 0, 0);
    ASSERT_NE(forest, nullptr);
    // The event takes the forest out of the world's list, and the test still asks it afterwards
    // whether it is destroyed. This reference keeps the object alive until the Release at the end.
    forest->AddRef();
    ASSERT_EQ(m_World->TileHasForest(3, 4), 1);

    CEventData_DestroyForest record(3, 4, -1, 0);
    record.SetSenderPlayer(0);
    CEvent event(CEventData_DestroyForest::EVENT_NAME, &record);
    // Sent straight to the world as listener, so the checks can follow at once.
    center->DispatchToListener(static_cast<uint32_t>(m_World->GetListenerID()), event);
    EXPECT_FALSE(event.HasFailed());

    EXPECT_TRUE(forest->IsDestroyed());
    EXPECT_EQ(m_World->TileHasForest(3, 4), 0);
    EXPECT_EQ(m_World->CountForests(false), 0);
    EXPECT_TRUE(m_World->Forests.empty()) << "the forest leaves the list at once";
    EXPECT_EQ(m_World->MapData->GetTileTerrainTypeIndex(3, 4), GetTerrainTypeIndexByName("Land"));
    EXPECT_FALSE(scoped.m_Sink.CallsStartingWith("RemoveClothIcon ").empty());
    forest->Release();
    // The context is a local variable, so the global pointer to it is cleared before it goes out
    // of scope.
    SetGameContext(nullptr);
}

TEST_F(WorldTerrainObjects, RiverPiecesFollowTheMapsRiversAndSurviveASave)
{
    CScopedTileDesigns designs;
    // Two straight designs are on offer and either may be chosen, which is why the checks below
    // compare just the beginning of the name.
    designs.Add("River_Straight_01");
    designs.Add("River_Straight_02");
    LayRiver(5, 2, 4, 7);
    m_World->RebuildRiverObjects();
    ASSERT_EQ(m_World->CountRiverObjects(), 3);
    // A second rebuild over an unchanged map has to find the existing pieces and add none.
    m_World->RebuildRiverObjects();
    EXPECT_EQ(m_World->CountRiverObjects(), 3) << "a tile never gets a second piece";

    // The middle piece is a straight one from the sample river set.
    CRiverObject* middle = nullptr;
    // The river runs down rows 2 to 4, so row 3 has river to the north and to the south and must
    // come out straight.
    for (CRiverObject* piece : m_World->RiverObjects) {
        if (piece->GetTileY() == 3) {
            middle = piece;
        }
    }
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->GetRiverValue(), 7);
    const std::string design = middle->ChooseRiverPiece();
    // rfind with start 0 looks at the very beginning of the string alone, so a result of 0 means
    // that the string starts with this text.
    EXPECT_EQ(design.rfind("River_Straight_0", 0), 0u) << design;
    EXPECT_EQ(middle->GetIconName().rfind("Straight_NS", 0), 0u);
    EXPECT_EQ(middle->GetFacing(), 0);

    // Its graphic: the piece's tile design, fogged out of sight, and its
    // cloth-map icon.
    {
        // The sink lives in this inner block, so it records the calls of this one rebuild and
        // nothing from the rest of the test.
        CScopedRecordingSceneSink scoped;
        middle->RequestRebuild(true);
        middle->ApplyGraphicState(nullptr);
        const std::string node = "RiverNode" + std::to_string(middle->GetObjectID());
        const std::vector<std::string> created = scoped.m_Sink.CallsStartingWith("Create TILE_DESIGN");
        // Must hold before created[0] is read; more than one entry would mean that the piece was
        // built twice.
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0].rfind("Create TILE_DESIGN " + node + "|River_Straight_0", 0), 0u) << created[0];
        EXPECT_EQ(scoped.m_Sink.CallsStartingWith("Fog " + node), std::vector<std::string>{"Fog " + node + "|1"});
        const std::vector<std::string> icons = scoped.m_Sink.CallsStartingWith("ClothIcon ");
        ASSERT_FALSE(icons.empty());
        EXPECT_EQ(icons[0].rfind("ClothIcon gfx/TacticalIcons/Rivers/Straight_NS", 0), 0u) << icons[0];
        EXPECT_NE(icons[0].find("|5,3|100,100|"), std::string::npos) << icons[0];
        middle->RemoveGraphic();
    }

    // A name that the map data does not know. If it is there after the load, it came out of the
    // saved section and not from the river tiles.
    middle->SetName("Middle Reach");
    const std::vector<uint8_t> saved = SaveRivers();
    // Clears the live pieces so that the load has to make them again. The objects stay in the
    // list, marked as destroyed, and are no longer counted.
    for (CRiverObject* piece : m_World->RiverObjects) {
        piece->SetDestroyed(true, true);
        piece->SetRegistered(false);
    }
    ASSERT_EQ(LoadRivers(saved, false), 1);
    EXPECT_EQ(m_World->CountRiverObjects(), 0) << "the check pass changes nothing";
    ASSERT_EQ(LoadRivers(saved, true), 1);
    EXPECT_EQ(m_World->CountRiverObjects(), 3);
    EXPECT_EQ(m_World->IsRiverAtTile(5, 3), 1);
    bool named = false;
    for (CRiverObject* piece : m_World->RiverObjects) {
        // Looks for a piece that is not destroyed, since the old middle piece may still be in the
        // list with the same name and river value.
        named = named || (!piece->IsDestroyed() && piece->GetName() == "Middle Reach" && piece->GetRiverValue() == 7);
    }
    EXPECT_TRUE(named);

    // A tile that lost its river loses its piece.
    m_World->MapData->SetTileRiver(5, 2, 0, 7);
    m_World->RebuildRiverObjects();
    EXPECT_EQ(m_World->CountRiverObjects(), 2);
}

TEST_F(WorldTerrainObjects, HostileRiverSectionsAreRefusedWhole)
{
    struct SCase { const char* what; std::vector<int32_t> values; const char* name; };
    // The first value is the number of pieces. The third row announces two but holds just one
    // record. The last row fills 257 records of four zeros after the count, one more than the 256
    // tiles of the map, so the data is long enough and the count alone is what is wrong.
    const SCase cases[] = {
        {"count past the end", {0x7FFFFFFF}, nullptr},
        {"negative count", {-1}, nullptr},
        {"record cut short", {2, 1, 1, 0}, "Reach"},
        {"piece off the map", {1, MAP_TILES, 0, 0}, "Reach"},
        {"negative tile", {1, -4, 2, 0}, "Reach"},
        {"more pieces than tiles", std::vector<int32_t>(size_t(MAP_TILES * MAP_TILES + 1) * 4 + 1, 0), nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> values = c.values;
        // Only the last case is this long, 1029 values. It was filled with zeros, so its count is
        // put in here.
        if (values.size() > 1000) {
            values[0] = MAP_TILES * MAP_TILES + 1;
        }
        CTestLog log;
        // The check pass alone must refuse the section, so that a load can stop before it has
        // touched the world.
        EXPECT_EQ(LoadRivers(RawRiverSection(values, c.name), false), 0);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
        EXPECT_EQ(m_World->CountRiverObjects(), 0);
    }
}

TEST_F(WorldTerrainObjects, LoadedRiverPiecesNameThePiecesTheMapMadeAgain)
{
    LayRiver(5, 2, 4, 7);
    m_World->RebuildRiverObjects();
    for (CRiverObject* piece : m_World->RiverObjects) {
        piece->SetName("Reach " + std::to_string(piece->GetTileY()));
        // The pieces in rows 2, 3 and 4 get the values 12, 13 and 14 in place of the river's 7, so
        // a record given to the wrong tile would show.
        piece->SetRiverValue(10 + piece->GetTileY());
    }
    const std::vector<uint8_t> saved = SaveRivers();
    // The game is loaded: the map's rivers make fresh pieces first, beside
    // the old ones, which are destroyed and must not take the records.
    for (CRiverObject* piece : m_World->RiverObjects) {
        piece->SetDestroyed(true, true);
        piece->SetRegistered(false);
    }
    // The fresh pieces come from the map and do not have the saved names and values, which leaves
    // the section something to restore.
    m_World->RebuildRiverObjects();
    ASSERT_EQ(m_World->CountRiverObjects(), 3);
    // The second pass loads over pieces that already carry the records; a load that added pieces
    // where it should match them would raise the count above 3.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(LoadRivers(saved, true), 1);
        EXPECT_EQ(m_World->CountRiverObjects(), 3) << "each record finds its tile's live piece";
        for (const CRiverObject* piece : m_World->RiverObjects) {
            // The list may still hold the old pieces, which have the saved names anyway and would
            // prove nothing.
            if (!piece->IsDestroyed()) {
                EXPECT_EQ(piece->GetName(), "Reach " + std::to_string(piece->GetTileY()));
                EXPECT_EQ(piece->GetRiverValue(), 10 + piece->GetTileY());
            }
        }
    }
}

TEST_F(WorldTerrainObjects, TerrainMakesItsMountainsAndForestsOnce)
{
    CTerrainType* highlands = FindTerrainType("Terrain_Highlands");
    CTerrainType* woodland = FindTerrainType("Terrain_Woodland");
    CTerrainType* land = FindTerrainType("Land");
    ASSERT_NE(highlands, nullptr);
    ASSERT_NE(woodland, nullptr);
    ASSERT_NE(land, nullptr);
    CMapData& map = *m_World->MapData;
    // A 2 x 2 block of highlands from (4, 4) to (5, 5). With the lone tile at (10, 10) it makes 4
    // + 1 = 5 mountains, one object per tile.
    for (uint32_t y = 4; y < 6; ++y) {
        for (uint32_t x = 4; x < 6; ++x) {
            map.ApplyTerrainTypeToTile(x, y, highlands, 0, nullptr);
        }
    }
    map.ApplyTerrainTypeToTile(10, 10, highlands, 0, nullptr);
    map.ApplyTerrainTypeToTile(1, 1, woodland, 0, nullptr);

    // The second pass finds the same terrain and must not add anything.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        m_World->RebuildTerrainObjects(-1, -1, -1, -1);
        EXPECT_EQ(m_World->CountMountains(), 5);
        EXPECT_EQ(m_World->CountForests(false), 1);
    }
    EXPECT_EQ(m_World->TileHasForest(1, 1), 1);
    // Each of these calls gives a reference, which is released at the end. The one on the lone
    // mountain also keeps that object readable after it has lost its tile.
    CMountain* master = m_World->GetMountainAtTile(4, 4);
    CMountain* part = m_World->GetMountainAtTile(5, 5);
    CMountain* single = m_World->GetMountainAtTile(10, 10);
    ASSERT_NE(master, nullptr);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(single, nullptr);
    // In the block the mountain at (4, 4) leads: it is 2 wide and has no parent, while the one at
    // (5, 5) points to it. A lone mountain keeps width 1.
    EXPECT_EQ(master->GetWidth(), 2);
    EXPECT_EQ(master->PeekParentMountain(), nullptr);
    EXPECT_EQ(part->PeekParentMountain(), master);
    EXPECT_EQ(single->GetWidth(), 1);

    // The block shows as soon as the local player explores any of its tiles.
    EXPECT_TRUE(master->UpdateHidden());
    CSectorMapper* mapper = master->GetSectorMapper();
    ASSERT_NE(mapper, nullptr);
    ASSERT_NE(mapper->GetVisibilityGrid(), nullptr);
    m_World->LocalPlayerIndex = 0;
    // Sight falls on (5, 5), the tile of the part. The leading mountain at (4, 4) must show along
    // with it, and the one at (10, 10), far from the source, must stay hidden.
    mapper->GetVisibilityGrid()->AddSightSource(5, 5, 1.0f, 0, 1);
    EXPECT_FALSE(part->UpdateHidden());
    EXPECT_FALSE(master->UpdateHidden());
    EXPECT_TRUE(single->UpdateHidden());

    // A mountain tile painted over loses its mountain once the game runs.
    map.ApplyTerrainTypeToTile(10, 10, land, 0, nullptr);
    // Both fields are set by hand to stand for a running game whose terrain has just changed. The
    // rebuild drops the mountain without highlands under it, 5 - 1 = 4, and sets TerrainChanged
    // back to 0.
    m_World->IsGameRunning = 1;
    m_World->TerrainChanged = 1;
    m_World->RebuildMountains(-1, -1, -1, -1);
    EXPECT_EQ(m_World->CountMountains(), 4);
    EXPECT_EQ(m_World->TerrainChanged, 0);
    m_World->IsGameRunning = 0;

    master->Release();
    part->Release();
    single->Release();
    highlands->Release();
    woodland->Release();
    land->Release();
}

TEST_F(WorldTerrainObjects, AHutBackFromASaveTakesTheForestItsTerrainMadeAgain)
{
    const std::string huts = "<GoodieHutTypes><GoodieHutType InternalName='Ruins'><Rarity>5</Rarity>"
                             "</GoodieHutType></GoodieHutTypes>";
    ASSERT_EQ(GenericLoadXMLBuffer(huts.data(), huts.size(), "huts.xml", nullptr, nullptr, 0), S_OK);
    RegisterGoodieHutFactory();
    SmartPtr<CGoodieHutType> ruins;
    ruins.Attach(FindGoodieHutType("Ruins"));
    ASSERT_NE(ruins.Get(), nullptr);
    CTerrainType* woodland = FindTerrainType("Terrain_Woodland");
    ASSERT_NE(woodland, nullptr);
    // Two woodland tiles, so that the second forest can show that a hut takes the one under it and
    // leaves its neighbour.
    m_World->MapData->ApplyTerrainTypeToTile(1, 1, woodland, 0, nullptr);
    m_World->MapData->ApplyTerrainTypeToTile(2, 1, woodland, 0, nullptr);
    woodland->Release();
    m_World->RebuildTerrainObjects(-1, -1, -1, -1);
    ASSERT_EQ(m_World->CountForests(false), 2);

    // In play the hut takes the forest; the terrain stays woodland.
    m_World->CreateGoodieHut(nullptr, 1, 1, ruins.Get(), 0, nullptr, false, nullptr, false);
    EXPECT_EQ(m_World->TileHasForest(1, 1), 0);

    // A load makes the terrain's forests before the saved objects come back:
    // the hut takes its forest again, and the world ends as it was saved.
    m_World->DestroyGoodieHutAtTile(1, 1);
    m_World->RebuildTerrainObjects(-1, -1, -1, -1);
    ASSERT_EQ(m_World->CountForests(false), 2);
    // Set just around the creation, so that the hut is placed the way a load places it.
    m_World->IsLoadingGame = 1;
    m_World->CreateGoodieHut(nullptr, 1, 1, ruins.Get(), 0, nullptr, false, nullptr, false);
    m_World->IsLoadingGame = 0;
    EXPECT_EQ(m_World->TileHasForest(1, 1), 0);
    EXPECT_EQ(m_World->TileHasForest(2, 1), 1);
    EXPECT_EQ(m_World->CountForests(false), 1);
}

// The saved forests come back as they were, with their names and ids, in
// place of those the terrain made while the loaded world was set up; a
// damaged section is refused before anything changes.
TEST_F(WorldTerrainObjects, SavedForestsTakeThePlaceOfTheTerrainsOwn)
{
    // The two forests differ in name and scale, so the checks after the load can tell the first
    // one's saved data from a newly made forest.
    m_World->CreateForest("Old Wood", 3, 4, m_Grove, 1.25f, CForest::FOREST_TERRAIN_ID, 0, 0);
    m_World->CreateForest(nullptr, 6, 6, m_Grove, 0.5f, CForest::FOREST_TERRAIN_ID, 0, 0);
    std::vector<int32_t> ids;
    for (const CForest* forest : m_World->Forests) {
        ids.push_back(forest->GetObjectID());
    }
    // Forest sections are written with a version number of their own, and the reader below has to
    // be opened with the same one.
    CSaveArchive writer("forests", WORLD_FOREST_SAVE_VERSION, CSaveArchive::NO_BUILD_NUMBER, 1);
    ASSERT_EQ(SaveForestSection(*m_World, &writer), 1);
    const uint8_t* data = nullptr;
    size_t length = 0;
    writer.GetBuffer(&data, &length);
    const std::vector<uint8_t> saved(data, data + length);
    // Opens a new reader for every call, so the same bytes can be read first as a check and then
    // applied.
    auto load = [&](const std::vector<uint8_t>& bytes, bool apply) {
        CSaveArchive reader("forests", WORLD_FOREST_SAVE_VERSION, CSaveArchive::NO_BUILD_NUMBER, 0);
        EXPECT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        return LoadForestSection(*m_World, &reader, apply);
    };

    // As a loaded world stands before its section is applied: one forest
    // lost, one the terrain made elsewhere.
    m_World->DestroyForestAtTile(6, 6, -1, 0);
    m_World->CreateForest(nullptr, 9, 9, m_Grove, 1.0f, CForest::FOREST_TERRAIN_ID, 0, 0);
    // Restored forests bring their own names and ids, so the counter for new forests must not move
    // during the load.
    const int32_t nextId = m_World->NextForestID;
    ASSERT_EQ(load(saved, false), 1);
    EXPECT_EQ(m_World->TileHasForest(6, 6), 0) << "the check pass changes nothing";
    ASSERT_EQ(load(saved, true), 1);
    EXPECT_EQ(m_World->CountForests(false), 2);
    EXPECT_EQ(m_World->TileHasForest(3, 4), 1);
    EXPECT_EQ(m_World->TileHasForest(6, 6), 1);
    EXPECT_EQ(m_World->TileHasForest(9, 9), 0);
    EXPECT_EQ(m_World->NextForestID, nextId);
    std::vector<int32_t> loadedIds;
    for (const CForest* forest : m_World->Forests) {
        // Forests that the load replaced may still be in the list; their ids would spoil the
        // comparison, which also covers the order.
        if (!forest->IsDestroyed()) {
            loadedIds.push_back(forest->GetObjectID());
        }
    }
    EXPECT_EQ(loadedIds, ids);
    std::string name;
    std::string typeName;
    int32_t terrainId = 0;
    float scale = 0.0f;
    ASSERT_EQ(m_World->GetForestInfoAtTile(3, 4, name, typeName, terrainId, scale), 1);
    EXPECT_EQ(name, "Old Wood");
    EXPECT_EQ(typeName, "Forest_Pinewood");
    EXPECT_FLOAT_EQ(scale, 1.25f);

    // Damaged sections: cut short, a record of no kind, a forest off the map.
    std::vector<uint8_t> offMap;
    size_t kindAt = 0;
    {
        CSaveArchive raw("forests", WORLD_FOREST_SAVE_VERSION, CSaveArchive::NO_BUILD_NUMBER, 1);
        // One record written field by field: the count, then kind, name, forest type and tile,
        // followed by the remaining values. Column 16 puts the forest just off the map.
        raw.WriteInt32(1);
        // Remembers where the kind begins, since the archive's header and the count come before
        // it.
        kindAt = raw.GetPosition();
        raw.WriteInt32(0);
        raw.WriteString("Far Wood");
        raw.WriteString("Forest_Pinewood");
        raw.WriteInt32(MAP_TILES);
        raw.WriteInt32(0);
        raw.WriteInt32(1);
        raw.WriteInt32(CForest::FOREST_TERRAIN_ID);
        raw.WriteFloat(1.0f);
        raw.GetBuffer(&data, &length);
        // Copied before the block ends, because the buffer goes with the raw archive.
        offMap.assign(data, data + length);
    }
    std::vector<uint8_t> badKind = offMap;
    ASSERT_LT(kindAt, badKind.size());
    // Changing one byte at the remembered place turns the kind from 0 into a value that stands for
    // no kind.
    badKind[kindAt] = 9;
    // The first section is the good save without its last three bytes, so it breaks off inside the
    // final record, after the first forest has been read whole.
    for (const auto& [what, bytes] : {std::pair<const char*, std::vector<uint8_t>>{"cut short",
                                                                                   {saved.begin(), saved.end() - 3}},
                                      {"off the map", offMap},
                                      {"no kind", badKind}}) {
        SCOPED_TRACE(what);
        CTestLog log;
        EXPECT_EQ(load(bytes, false), 0);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    }
    // The two forests of the good load are still there after three refusals.
    EXPECT_EQ(m_World->CountForests(false), 2);
}
