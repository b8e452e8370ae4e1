/*
 * Checks the world's lookups, tile queries, unit dispersal, tile reports and threat search on a
 * small painted map. The fixture loads the real terrain definitions, builds map and sector mapper,
 * and paints everything land; tests then paint water, place units and add influence or sight for a
 * player. Units are found through the world's lists and the mapper, so Place() enters them in
 * both. Posted events reach a listener only when the event centre's queue is processed, while
 * screen effects are read from a recording presentation. Many lookups hand out references that the
 * test must release, and TearDown() empties the world before the things it relies on go.
 */
#include "WorldTestSupport.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/World/TestTextTables.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include "engine/Core/EventCenter.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/EventSem.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/SectorMapper.h"
#include "engine/TerritoryGrid.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/MapObjectPlacementDef.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Game/ReportItemThreat.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/WorldUnitMeetsCriteria.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// Keep this a multiple of 4: SetUp() passes it divided by 4 to the sector mapper, and integer
// division would drop the rest (18 / 4 gives 4). Tests also use tiles up to 14 as far corners.
constexpr int32_t LOOKUP_MAP_TILES = 16;

// Keeps the records of the events posted to it.
class CDispersalCatcher : public CEventListener
{
public:
    CDispersalCatcher() : CEventListener("catcher") {}
    // Picks records by the payload's dynamic type and ignores events of any other kind. A
    // dispersal is counted even if its record has no entries.
    void OnEvent(CEvent& event) override
    {
        if (const auto* record = dynamic_cast<const CEventData_DisperseUnitsAtTile*>(event.GetPayload())) {
            int32_t id = -1;
            int32_t x = -1;
            int32_t y = -1;
            // GetEntry() returns 0 past the last entry, which ends the loop. m_Targets keeps the
            // latest tile for each id, while m_Order grows over all records and is never cleared.
            for (uint32_t i = 0; record->GetEntry(i, id, x, y) != 0; ++i) {
                m_Targets[id] = {x, y};
                m_Order.push_back(id);
            }
            ++m_Dispersals;
        }
        if (const auto* record = dynamic_cast<const CEventData_MoveToTile*>(event.GetPayload())) {
            m_Moves.push_back({record->GetTileX(), record->GetTileY()});
        }
    }
    int32_t m_Dispersals = 0;
    std::vector<int32_t> m_Order;
    std::map<int32_t, std::pair<int32_t, int32_t>> m_Targets;
    std::vector<std::pair<int32_t, int32_t>> m_Moves;
};

// A 16 x 16 world map of "Land" with its sector mapper; the units are
// registered on the mapper like units in play.
class WorldUnitLookupsTest : public WorldTest
{
protected:
    // The factory in place is remembered before the definition types are registered, so that
    // TearDown() can put it back. Both definition files must be loaded and finished before the
    // terrain types are looked up by name, and the map must exist before Paint().
    void SetUp() override
    {
        WorldTest::SetUp();
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        for (const char* file : {"EnvironmentTypes.xml", "TerrainTypes.xml"}) {
            const std::string text = ReadDataFile(file);
            ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), file, nullptr, nullptr, 0), S_OK) << file;
        }
        FinishLoadingAllDefinitions();
        m_Mapper = CreateWorldSectorMapper(100, 4, LOOKUP_MAP_TILES / 4, LOOKUP_MAP_TILES / 4);
        ASSERT_NE(m_Mapper, nullptr);
        auto* map = new CMapData();
        ASSERT_EQ(map->Initialize(LOOKUP_MAP_TILES, LOOKUP_MAP_TILES, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        // MapData is assigned as a plain pointer, so the reference for it is taken by hand.
        map->AddRef();
        m_World->MapData = map;
        ASSERT_NE(GetGameEventCenter(), nullptr);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        // Both types are held by the fixture until TearDown() releases them, so tests may use them
        // freely without counting references.
        m_Land = FindTerrainType("Land");
        m_Water = FindTerrainType("Terrain_Sea");
        ASSERT_NE(m_Land, nullptr);
        ASSERT_NE(m_Water, nullptr);
        Paint(0, 0, LOOKUP_MAP_TILES - 1, LOOKUP_MAP_TILES - 1, m_Land);
    }

    void TearDown() override
    {
        // The world goes first, while the terrain types, the mapper and the definitions its
        // objects may use are still there; the definitions are unloaded only after the objects and
        // the mapper are gone.
        m_World->Clear();
        m_Land->Release();
        m_Water->Release();
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        DestroyWorldSectorMapper();
        UnloadAllDefinitions();
        SetDataDefFactory(m_PreviousFactory);
        WorldTest::TearDown();
    }

    // Both corners are included, so equal corners paint a single tile. The coordinates are cast to
    // unsigned and must therefore lie on the map.
    void Paint(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CTerrainType* type)
    {
        for (int32_t x = x0; x <= x1; ++x) {
            for (int32_t y = y0; y <= y1; ++y) {
                m_World->MapData->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), type, 0, nullptr);
            }
        }
    }

    // A unit in the world's list, registered on the world mapper.
    CUnit* Place(int32_t id, int32_t x, int32_t y, int32_t owner = 0)
    {
        // The caller gets a borrowed pointer and must AddRef() to keep the unit longer than the
        // world and the mapper do. Ids are not checked for duplicates, which the lookup test uses.
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        // The world's list and the mapper hold it; it goes with their release.
        unit->SetKeepAlive(0);
        unit->SetObjectID(id);
        unit->SetOwner(owner);
        unit->SetSectorMapper(m_Mapper);
        m_Mapper->AddObject(unit);
        // Tiles are 100 units wide and the unit stands in the middle: tile 9 gives 950.
        unit->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
        unit->SetRegistered(true);
        m_World->AddUnit(unit);
        return unit;
    }

    // A member travels inside its army: not registered on its own.
    static void Join(CUnit* leader, CUnit* member)
    {
        // The link is made on both sides, leader to member and member to army. Clearing the
        // registration afterwards undoes what Place() set, so tile searches should meet the army
        // only through its leader.
        leader->AddToGroup(member);
        member->SetArmy(leader);
        member->SetRegistered(false);
    }

    DataDefFactoryFn m_PreviousFactory = nullptr;
    CSectorMapper* m_Mapper = nullptr;
    CTerrainType* m_Land = nullptr;
    CTerrainType* m_Water = nullptr;
};
} // namespace

TEST_F(WorldUnitLookupsTest, LookupsByIdAndKind)
{
    // Two units share id 5 on purpose, to show which of them a lookup picks.
    CUnit* first = Place(5, 1, 1);
    Place(5, 2, 2);
    EXPECT_EQ(m_World->GetUnitByID(-1), nullptr);
    EXPECT_EQ(m_World->GetUnitByID(99), nullptr);
    CUnit* found = m_World->GetUnitByID(5);
    EXPECT_EQ(found, first) << "the first in list order";
    ASSERT_NE(found, nullptr);
    // A successful lookup returns a counted reference; without this release the unit would outlive
    // the world's lists.
    found->Release();

    CBasicGameObject* byKind = m_World->GetObjectByKindAndID(GAME_OBJECT_KIND_UNIT, 5);
    EXPECT_EQ(byKind, first);
    byKind->Release();
    // A unit with id 5 exists, so null here shows that the kind is respected and not just the id.
    for (int32_t kind : {GAME_OBJECT_KIND_MOUNTAIN, GAME_OBJECT_KIND_WORLD_PROP}) {
        EXPECT_EQ(m_World->GetObjectByKindAndID(kind, 5), nullptr) << kind;
    }
    EXPECT_EQ(m_World->GetObjectByKindAndID(GAME_OBJECT_KIND_UNIT, -1), nullptr);
    // Nobody has been rated yet: no unit rated above 0 is the strongest.
    EXPECT_EQ(m_World->GetStrongestChampion(), nullptr);
    EXPECT_EQ(m_World->GetStrongestCreatureUnit(), nullptr);
}

TEST_F(WorldUnitLookupsTest, ArmyOnATileGoesWholeAndThePurgeKeepsTheRestInOrder)
{
    CUnit* before = Place(1, 0, 0);
    CUnit* leader = Place(2, 4, 4);
    std::vector<CUnit*> members = {Place(3, 4, 4), Place(4, 4, 4), Place(5, 4, 4)};
    for (CUnit* member : members) {
        Join(leader, member);
    }
    CUnit* after = Place(6, 9, 9);
    // Entered in Units and in Boats, so the purge below has to take the same object out of both
    // lists.
    m_World->AddBoat(after);

    m_World->DestroyUnitAtTile(7, 7);
    EXPECT_FALSE(leader->IsDestroyed()) << "an empty tile changes nothing";
    // Only the leader is registered on the tile; the three members must go because they belong to
    // its army.
    m_World->DestroyUnitAtTile(4, 4);
    EXPECT_TRUE(leader->IsDestroyed());
    for (CUnit* member : members) {
        EXPECT_TRUE(member->IsDestroyed());
    }

    after->SetDestroyed(true, true);
    m_World->PurgeDestroyedObjects();
    // Only the surviving unit is touched from here on, since the purge may have freed the others.
    EXPECT_EQ(m_World->Units, std::list<CWorldUnit*>({before}));
    EXPECT_TRUE(m_World->Boats.empty());
    EXPECT_FALSE(before->IsDestroyed());
}

TEST_F(WorldUnitLookupsTest, DispersalDrawsAFreeLandTileForEveryMemberThenTheArmy)
{
    auto* catcher = new CDispersalCatcher();
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    // The world posts to its Listener, so the catcher has to be registered with the centre and set
    // on the world before anything is dispersed.
    const uint32_t catcherId = centre->RegisterListener(catcher);
    m_World->Listener = catcher;

    CUnit* leader = Place(10, 8, 8);
    CUnit* member = Place(11, 8, 8);
    Join(leader, member);
    // Water all round but one land tile at radius 2, which a unit holds,
    // and one free land tile at radius 2.
    Paint(5, 5, 11, 11, m_Water);
    // The water covers radius 3 around (8, 8). Within it (10, 10) is free and (6, 6) is held by
    // unit 12, both at distance 2, and (8, 8) itself stays land under the army.
    Paint(8, 8, 8, 8, m_Land);
    Paint(10, 10, 10, 10, m_Land);
    Paint(6, 6, 6, 6, m_Land);
    Place(12, 6, 6);
    // The tile is drawn at random, but with one free tile the result does not depend on the draw;
    // the seed only keeps runs alike.
    platform::CrtSrand(3);

    CTestLog log;
    m_World->DisperseUnitsAtTile(8, 8, 1);
    // Until the queue is processed the record is merely posted and the catcher has seen nothing.
    centre->ProcessQueue();
    ASSERT_EQ(catcher->m_Dispersals, 1);
    EXPECT_EQ(catcher->m_Order, std::vector<int32_t>({10, 11})) << "the army and its member, by id";
    const std::pair<int32_t, int32_t> free = {10, 10};
    // Both ids get the same tile: a target drawn for one unit does not block it for the next.
    EXPECT_EQ(catcher->m_Targets[10], free);
    EXPECT_EQ(catcher->m_Targets[11], free);
    // Radius 1 holds only water, so each of the two units fails once and then succeeds at radius
    // 2: two lines in the log.
    EXPECT_EQ(log.Count("Could not disperse unit: incrementing radius and trying again."), 2u);

    // Nothing free even at radius 2: the unit is left out of the record.
    Paint(10, 10, 10, 10, m_Water);
    m_World->DisperseUnitsAtTile(8, 8, 1);
    centre->ProcessQueue();
    EXPECT_EQ(catcher->m_Dispersals, 2);
    // Still the two ids from the first record, as m_Order is not cleared; the second record
    // arrived, but empty.
    EXPECT_EQ(catcher->m_Order.size(), 2u);

    // The world lets go of the catcher before the centre does, so it is never left pointing at a
    // listener that may be gone.
    m_World->Listener = nullptr;
    centre->UnregisterListener(catcherId);
}

TEST_F(WorldUnitLookupsTest, DisplacedUnitsOutsideArmiesAreSentToTheNearestFreeTile)
{
    CUnit* loose = Place(20, 3, 3);
    CUnit* leader = Place(21, 3, 3);
    CUnit* member = Place(22, 3, 3);
    Join(leader, member);
    Place(23, 2, 2, 1);   // another owner's unit keeps its tile
    std::vector<CUnit*> displaced = {loose, member};
    for (CUnit* unit : displaced) {
        // The relocation consumes one reference for each unit in the list, so the test must put in
        // references of its own.
        unit->AddRef();
    }
    // Read after the AddRef() above, so one less is the count the unit had before it entered the
    // list.
    const int32_t looseRefs = loose->GetRefCount();
    m_World->RelocateDisplacedUnits(displaced);
    EXPECT_TRUE(displaced.empty());
    EXPECT_EQ(loose->GetRefCount(), looseRefs - 1) << "every unit is released";
}

TEST_F(WorldUnitLookupsTest, DirectionCodesAndTexts)
{
    // Seen from (10, 10), code 0 is towards smaller y, and the codes go round by smaller x, larger
    // y and larger x up to 7; the tile itself is 8. Uneven offsets still count as diagonal: (4,
    // 14) is 6 one way and 4 the other and gives 3.
    const struct
    {
        int32_t x;
        int32_t y;
        int32_t code;
    } cases[] = {{10, 4, 0}, {4, 4, 1}, {4, 10, 2}, {4, 14, 3}, {10, 14, 4},
                 {14, 14, 5}, {14, 10, 6}, {14, 4, 7}, {10, 10, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(CWorld::GetDirectionToTile(10, 10, c.x, c.y), c.code) << c.x << "," << c.y;
    }
    auto* player = new CPlayer();
    ASSERT_EQ(m_World->AddPlayer(player), 0);
    // The text is worked out from the player's start tile, so it has to be set before the last
    // check.
    player->SetStartTile(10, 10);
    EXPECT_EQ(m_World->GetDirectionTextToTile(nullptr, 1, 1), nullptr);
    EXPECT_EQ(m_World->GetDirectionTextToPlayer(player, nullptr), nullptr);
    EXPECT_NE(m_World->GetDirectionTextToTile(player, 10, 4), nullptr);
}

TEST_F(WorldUnitLookupsTest, TileQueriesAnswerTheirDefaultsOffTheMap)
{
    // The defaults differ by query: the plain environment lookup answers -1 for no tile, while the
    // other variant turns that case into 0, a valid code.
    EXPECT_EQ(m_World->GetTileEnvironment(-1, 0), -1);
    EXPECT_EQ(m_World->GetTileEnvironmentOrBarren(LOOKUP_MAP_TILES, 0), 0);
    EXPECT_EQ(m_World->GetTileTerrainTypeIndex(0, LOOKUP_MAP_TILES), -1);
    EXPECT_EQ(m_World->GetTileTerrainTypeName(-3, -3), nullptr);
    EXPECT_FLOAT_EQ(m_World->GetTileDistanceFromSpawnPoint(-1, -1), 0.1f);
    EXPECT_FALSE(m_World->IsTileBlockedOnMap(2, 2, nullptr, 0)) << "no tactical map";
    EXPECT_EQ(m_World->GetTacticalTileTerrainCategory(2, 2), -1);
    // The distance is the larger of the two offsets, not their sum: 3 across and 7 down give 7.
    EXPECT_EQ(CWorld::GetTileDistance(1, 9, 4, 2), 7u);
    // A peer's record may name any tile: the widest distances still come out.
    EXPECT_EQ(CWorld::GetTileDistance(INT32_MIN, 0, 3, 0), 2147483651u);
    // The result must be unsigned: INT32_MAX - INT32_MIN is 4294967295, the largest 32-bit value,
    // and the subtraction would overflow in signed arithmetic.
    EXPECT_EQ(CWorld::GetTileDistance(0, INT32_MAX, 0, INT32_MIN), 4294967295u);
    m_World->MarkTile(3, 3);
    EXPECT_TRUE(m_World->IsTileMarked(3, 3));
    // The rectangle includes both of its corners, so four equal numbers clear exactly one tile.
    const int32_t rectangle[4] = {3, 3, 3, 3};
    m_World->ClearTileMarks(rectangle);
    EXPECT_FALSE(m_World->IsTileMarked(3, 3));
}

TEST_F(WorldUnitLookupsTest, AdjacentDirectionAndTerrainBlocks)
{
    const int32_t water = m_Water->GetCategory();
    ASSERT_EQ(water, 1) << "the sample data's water is category 1";
    // With land all round there is no direction to give, hence -1.
    EXPECT_EQ(m_World->GetAdjacentCategoryOneDirection(5, 5), -1);
    Paint(4, 5, 4, 5, m_Water);
    Paint(6, 5, 6, 5, m_Water);
    // Water lies on both sides, at (4, 5) and (6, 5), so the answer shows which one wins.
    EXPECT_EQ(m_World->GetAdjacentCategoryOneDirection(5, 5), 3) << "east overrides west";

    int32_t sideA = -1;
    int32_t sideB = -1;
    float smallest = 0.0f;
    // The tile asked about is water but the category is land, so not even a square of one tile
    // fits. The sides start at -1, so 0 proves that they were written.
    m_World->MeasureTerrainBlock(4, 5, 8, m_Land->GetCategory(), sideA, sideB, smallest, true);
    EXPECT_EQ(sideA, 0) << "a tile of another category";
    // A 3 x 3 water patch inside land.
    Paint(10, 10, 12, 12, m_Water);
    // Measured from the patch's first corner with room for 8, the square stops at the water's
    // edge: tiles 10 to 12 make a side of 3.
    m_World->MeasureTerrainBlock(10, 10, 8, water, sideA, sideB, smallest, true);
    EXPECT_EQ(sideA, 3);
    EXPECT_EQ(sideB, 3);
    // A marked tile inside the patch ends the square before it.
    m_World->MarkTile(11, 11);
    // A side of 2 would cover (11, 11), which is marked, so only the starting tile is left.
    m_World->MeasureTerrainBlock(10, 10, 8, water, sideA, sideB, smallest, true);
    EXPECT_EQ(sideA, 1);
}

TEST_F(WorldUnitLookupsTest, TileReportIsPostedWithOrWithoutAMapTile)
{
    CScopedRecordingPresentation presentation;
    EXPECT_EQ(m_World->PostTileReport(-5, -5, "Ruins stir", 1, 999, 1, "gfx/icons/exclamation_icon.png"), 1);
    ASSERT_EQ(presentation.m_Presentation.m_Calls.size(), 1u);
    // The icon passed in does not appear in the report line, which shows an icon of its own; it
    // turns up in the marker call for a tile on the map.
    EXPECT_EQ(presentation.m_Presentation.m_Calls[0], "ShowReportItem Ruins stir|1|Gfx\\Icons\\Event_Important.png|1");
    // A tile of the map gets its marker.
    EXPECT_EQ(m_World->PostTileReport(2, 3, "Ruins stir", 0, 990, 1, "gfx/icons/exclamation_icon.png"), 1);
    // The second report adds two calls, the marker and the report, where the one off the map added
    // just one.
    ASSERT_EQ(presentation.m_Presentation.m_Calls.size(), 3u);
    EXPECT_EQ(presentation.m_Presentation.m_Calls[1], "PlaceTileReportMarker gfx/icons/exclamation_icon.png|2|3");
    m_World->RemoveTileReports(-5, -5, 1);
    m_World->RemoveTileReports(2, 3, 1);
    // Two removals were asked for, but only one reaches the presentation.
    EXPECT_EQ(presentation.m_Presentation.Count("RemoveTileReports"), 1u);
}

TEST_F(WorldUnitLookupsTest, TheWorldMapsTileQueriesAnswerTheirDefaults)
{
    auto* placement = new CMapObjectPlacementDef();
    placement->SetKeepAlive(0);
    // Held by the test through both passes and released at the end.
    placement->AddRef();
    // Off the map, and then with no world map at all: the same defaults.
    for (bool withMap : {true, false}) {
        CMapData* map = m_World->MapData;
        if (!withMap) {
            m_World->MapData = nullptr;
        }
        // In the first pass both coordinates lie outside the map. In the second, (2, 2) would be a
        // valid tile, so the defaults can only come from the missing map.
        const int32_t x = withMap ? LOOKUP_MAP_TILES : 2;
        const int32_t y = withMap ? -1 : 2;
        SCOPED_TRACE(withMap ? "off the map" : "no world map");
        EXPECT_EQ(m_World->GetTileTerrainType(x, y), nullptr);
        EXPECT_EQ(m_World->GetMapTileTerrainType(x, y), nullptr);
        // Off the map the id is 0, unlike the -1 that a land tile with nothing under it gives
        // further down.
        EXPECT_EQ(m_World->GetTileUnderlyingTerrainTypeID(x, y), 0);
        EXPECT_FALSE(m_World->IsTileTerrainAllowed(placement, x, y));
        EXPECT_EQ(m_World->GetTileEdgeClass(x, y), 8);
        EXPECT_FALSE(m_World->IsPositionOnTerrainCategoryFive(-50.0f, 250.0f));
        EXPECT_FALSE(m_World->IsPositionOnTerrainCategoryFour(-50.0f, 250.0f));
        EXPECT_FALSE(m_World->IsPositionOnTerrainCategoryEightOrNine(-50.0f, 250.0f));
        EXPECT_EQ(m_World->GetTileChangeByte(x, y), 0);
        EXPECT_EQ(m_World->GetTacticalTileTerrainType(2, 2), nullptr) << "no tactical map";
        EXPECT_FLOAT_EQ(m_World->GetTacticalTerrainHeight(250.0f, 250.0f), 0.0f);
        EXPECT_EQ(m_World->SetTileTerrainType(x, y, 0), 0);
        std::set<int32_t> owners;
        m_World->CollectTileOwnersInRect(owners, 0, 0, x, y);
        EXPECT_TRUE(owners.empty());
        // These calls return nothing to compare; they must simply come back without a tile or a
        // map to work on.
        m_World->ClearTileBlockValue(x, y);
        m_World->SetTileEnvironmentCode(x, y, 1);
        m_World->MarkAllObjectsForGraphicUpdate();
        // Put back at the end of each pass, because the next pass, the checks after the loop and
        // TearDown() all need the map.
        m_World->MapData = map;
    }
    EXPECT_EQ(m_World->PeekMapData(), m_World->MapData);

    // On the map: the tile's own answers.
    SmartPtr<CTerrainType> type;
    // Attach() takes over the reference that the query returns instead of adding another.
    type.Attach(m_World->GetTileTerrainType(3, 3));
    EXPECT_EQ(type.Get(), m_Land);
    EXPECT_EQ(m_World->GetTileUnderlyingTerrainTypeID(3, 3), -1) << "plain land keeps nothing under it";
    EXPECT_EQ(m_World->GetTileEdgeClass(3, 3), 8) << "land all round";
    Paint(9, 9, 9, 9, m_Water);
    EXPECT_NE(m_World->GetTileEdgeClass(9, 9), 8) << "a lake of one tile";
    m_World->SetTileEnvironmentCode(3, 3, 1);
    EXPECT_EQ(m_World->GetTileEnvironment(3, 3), 1);
    m_World->SetTileEnvironmentCode(3, 3, 7);
    // The earlier code 1 is still there, so a refused code leaves the tile as it was.
    EXPECT_EQ(m_World->GetTileEnvironment(3, 3), 1) << "a code outside 0..2 is refused";
    placement->Release();
}

TEST_F(WorldUnitLookupsTest, TerrainChangesMarkTheMountainsOnlyWhileTheGameRuns)
{
    SmartPtr<CTerrainType> mountain;
    mountain.Attach(FindFirstTerrainTypeOfCategory(TERRAIN_CATEGORY_MOUNTAIN));
    ASSERT_TRUE(mountain);
    // SetTileTerrainType() takes an index and not a type, so both are fetched first.
    const int32_t mountainId = mountain->GetTerrainIndex();
    const int32_t landId = m_Land->GetTerrainIndex();

    // A mountain appears here, yet the flag must stay 0, since changes made before the game runs
    // are not reported.
    m_World->IsGameRunning = 0;
    EXPECT_EQ(m_World->SetTileTerrainType(2, 2, mountainId), 1);
    EXPECT_EQ(m_World->GetTerrainCategory(2, 2), TERRAIN_CATEGORY_MOUNTAIN);
    EXPECT_EQ(m_World->TerrainChanged, 0) << "before the game runs";
    EXPECT_EQ(m_World->SetTileTerrainType(2, 2, -7), 0) << "no such type";

    m_World->IsGameRunning = 1;
    EXPECT_EQ(m_World->SetTileTerrainType(4, 4, landId), 1);
    EXPECT_EQ(m_World->TerrainChanged, 0) << "land to land";
    // The mountain placed on (2, 2) before the game ran is now removed, which is the first change
    // that counts.
    EXPECT_EQ(m_World->SetTileTerrainType(2, 2, landId), 1);
    EXPECT_EQ(m_World->TerrainChanged, 1) << "a mountain went";
    m_World->IsGameRunning = 0;
}

TEST_F(WorldUnitLookupsTest, ExplorationAndOwnersOfTheLocalPlayersTiles)
{
    m_World->LocalPlayerIndex = 0;
    // Nothing has given player 0 sight yet, so every tile is still unexplored.
    EXPECT_TRUE(m_World->IsTileUnexploredByLocalPlayer(5, 5, true));
    m_Mapper->GetVisibilityGrid()->AddSightSource(5, 5, 1.0f, 0, 77);
    EXPECT_FALSE(m_World->IsTileUnexploredByLocalPlayer(5, 5, true));
    EXPECT_FALSE(m_World->IsTileUnexploredByLocalPlayer(5, 5, false)) << "seen tiles are explored";
    EXPECT_TRUE(m_World->IsTileUnexploredByLocalPlayer(12, 12, false));

    m_Mapper->GetTerritoryGrid()->AddInfluence(2, 2, 3, 0, 10.0f, 0.0f);
    m_Mapper->GetTerritoryGrid()->AddInfluence(4, 2, 1, 0, 10.0f, 0.0f);
    std::set<int32_t> owners;
    // The row from (2, 2) to (4, 2) holds owners 3 and 1 with an unowned tile between them.
    m_World->CollectTileOwnersInRect(owners, 2, 2, 4, 2);
    EXPECT_EQ(owners, std::set<int32_t>({1, 3})) << "land of nobody adds no owner";
    owners.clear();
    m_World->CollectTileOwnersInRect(owners, 2, 2, 4, LOOKUP_MAP_TILES);
    // Player 3's and player 1's tiles lie in this rectangle too, but one corner off the map makes
    // the whole query come back empty.
    EXPECT_TRUE(owners.empty()) << "a corner off the map";
}

// Player 0 owns the land around (8, 8) and sees it; player 1 is at war with
// it, player 2 is not.
TEST_F(WorldUnitLookupsTest, ThreatsAreVisibleEnemyUnitsInsideThePlayersLand)
{
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), i);
    }
    m_Mapper->GetTerritoryGrid()->AddInfluence(8, 8, 0, 0, 10.0f, 3.0f);
    // Confirms the setup before any unit is placed: (8, 8) belongs to player 0 and (14, 14) to
    // nobody. Each unit below except the first then fails exactly one condition of a threat.
    ASSERT_EQ(m_World->GetTileOwner(8, 8), 0);
    ASSERT_EQ(m_World->GetTileOwner(14, 14), -1);
    m_Mapper->GetVisibilityGrid()->AddSightSource(8, 8, 2.0f, 0, 77);
    ASSERT_FALSE(m_Mapper->IsTileHiddenFromPlayer(9, 9, 0));

    CUnit* enemy = Place(1, 9, 9, 1);
    Place(2, 8, 8, 0);                               // own
    Place(3, 8, 9, 2);                               // at peace
    Place(4, 14, 14, 1);                             // outside the land
    m_Mapper->GetTerritoryGrid()->AddInfluence(12, 4, 0, 0, 10.0f, 0.0f);
    Place(5, 12, 4, 1);                              // inside, in the fog
    CUnit* destroyed = Place(6, 9, 8, 1);
    destroyed->SetDestroyed(true, true);
    CUnit* unshown = Place(7, 7, 7, 1);
    unshown->SetRegistered(false);

    std::vector<CUnit*> threats;
    {
        ASSERT_EQ(m_World->GetPlayer(0)->SetRelationLevel(1, 2), 1);   // war
        EXPECT_EQ(m_World->FindThreatsToPlayer(threats, 0), 1);
        EXPECT_EQ(threats, std::vector<CUnit*>({enemy}));
        // A list that already holds the threat: a search that finds none
        // says so.
        EXPECT_EQ(m_World->FindThreatsToPlayer(threats, 2), 0);
        // The return value tells about this search alone, and the entry from the earlier search is
        // left in the list.
        EXPECT_EQ(threats.size(), 1u);
        EXPECT_EQ(m_World->FindThreatsToPlayer(threats, 9), 0) << "no such player";
        EXPECT_EQ(m_World->CollectUnitsMatching(threats, nullptr), 0);

        // Without the switches the base criterion takes every unit.
        const CWorldUnitMeetsCriteria every(0, 0);
        std::vector<CUnit*> all;
        EXPECT_EQ(m_World->CollectUnitsMatching(all, &every), 1);
        EXPECT_EQ(all.size(), 7u);
        const CWorldUnitMeetsCriteria shownAndLive(1, 1);
        for (CUnit* unit : all) {
            EXPECT_EQ(shownAndLive.IsOffered(*unit), unit != destroyed && unit != unshown) << unit->GetObjectID();
            // Collected units come with a reference each, so every list has to be released before
            // it is cleared or goes out of scope.
            unit->Release();
        }
    }
    for (CUnit* unit : threats) {
        unit->Release();
    }
    // A computer player keeps no fog: its whole land lies open to it.
    threats.clear();
    // Unit 5 stood inside the land but in the fog. With the fog out of play it joins unit 1, which
    // makes two; unit 4 stays out, being outside the land.
    m_World->GetPlayer(0)->SetControllerKind(CPlayer::CONTROLLER_AI);
    EXPECT_EQ(m_World->FindThreatsToPlayer(threats, 0), 1);
    EXPECT_EQ(threats.size(), 2u);
    for (CUnit* unit : threats) {
        EXPECT_TRUE(unit->GetObjectID() == 1 || unit->GetObjectID() == 5) << unit->GetObjectID();
        unit->Release();
    }
    m_World->GetPlayer(0)->SetControllerKind(CPlayer::CONTROLLER_HUMAN);
    // Without a war nobody threatens anyone.
    threats.clear();
    // The units have not moved, so the empty result comes from the changed relation alone.
    m_World->GetPlayer(0)->SetRelationLevel(1, 5);
    EXPECT_EQ(m_World->FindThreatsToPlayer(threats, 0), 0);
    EXPECT_TRUE(threats.empty());
}

// The threat notice lists the enemies in the local player's land; a click
// cycles through those that still threaten and drops the others, and ends
// with none once all of them left.
TEST_F(WorldUnitLookupsTest, TheThreatNoticeCyclesThroughTheUnitsThatStillThreaten)
{
    // Supplies the text that the notice is expected to show, so it must exist before the notice is
    // made.
    CTestTextTables texts("[TABLEALIAS ReportItem]\n[ThreatMsg] Enemies!\n[TABLEEND]\n");
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), i);
    }
    m_World->LocalPlayerIndex = 0;
    m_Mapper->GetTerritoryGrid()->AddInfluence(8, 8, 0, 0, 10.0f, 3.0f);
    m_Mapper->GetVisibilityGrid()->AddSightSource(8, 8, 3.0f, 0, 77);
    ASSERT_EQ(m_World->GetPlayer(0)->SetRelationLevel(1, 2), 1);   // war
    CUnit* first = Place(1, 9, 9, 1);
    CUnit* second = Place(2, 7, 7, 1);

    CScopedRecordingPresentation presentation;
    SmartPtr<CReportItem_Threat> notice(new CReportItem_Threat());
    EXPECT_EQ(notice->GetText(), "Enemies!");
    EXPECT_EQ(notice->GetKind(), CReportItem_Threat::THREAT_REPORT_KIND);
    EXPECT_EQ(notice->GetLifetime(), 0);
    ASSERT_EQ(notice->FindThreats(), 2);
    EXPECT_TRUE(presentation.m_Presentation.m_Calls.empty()) << "a notice is silent until it is announced";
    notice->Announce();
    EXPECT_EQ(presentation.m_Presentation.m_Calls, std::vector<std::string>{"PlaySound insect_move_1.wav|0|0"});
    std::vector<CBasicGameObject*> clicked;
    // Two threats and three clicks, so the third click has to wrap round to the first unit.
    for (int32_t click = 0; click < 3; ++click) {
        clicked.push_back(notice->GetFocusObject(0));
    }
    const std::vector<CBasicGameObject*> cycle = {clicked[0], clicked[1], clicked[0]};
    EXPECT_EQ(clicked, cycle);
    // Either starting unit is accepted; the cycle above only requires that the clicks alternate.
    EXPECT_TRUE((clicked[0] == first && clicked[1] == second) || (clicked[0] == second && clicked[1] == first));

    // The notice is not told of the move: it finds out at the next click, when it checks its units
    // again and drops this one.
    second->SetPosition(14.0f * 100.0f + 50.0f, 14.0f * 100.0f + 50.0f, 0.0f);   // left the land
    for (int32_t click = 0; click < 2; ++click) {
        EXPECT_EQ(notice->GetFocusObject(0), first);
    }
    EXPECT_EQ(notice->GetThreatCount(), 1u);
    first->SetDestroyed(true, true);
    // With its last unit destroyed the notice has nothing to focus on, and the count falls to 0.
    EXPECT_EQ(notice->GetFocusObject(1), nullptr);
    EXPECT_EQ(notice->GetThreatCount(), 0u);
    m_World->LocalPlayerIndex = -1;
}

// The main screen's threat check of a settled turn: the notice is announced
// (its sound) and listed only because enemies stand in the land; a click on
// it selects the next threatening unit and keeps it while one is left.
TEST_F(WorldUnitLookupsTest, TheMainScreenListsTheThreatAndKeepsItWhileAUnitThreatens)
{
    CTestTextTables texts("[TABLEALIAS ReportItem]\n[ThreatMsg] Enemies!\n[TABLEEND]\n");
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), i);
    }
    m_World->LocalPlayerIndex = 0;
    m_Mapper->GetTerritoryGrid()->AddInfluence(8, 8, 0, 0, 10.0f, 3.0f);
    m_Mapper->GetVisibilityGrid()->AddSightSource(8, 8, 3.0f, 0, 77);
    ASSERT_EQ(m_World->GetPlayer(0)->SetRelationLevel(1, 2), 1);   // war
    CUnit* first = Place(1, 9, 9, 1);
    CUnit* second = Place(2, 7, 7, 1);
    // The world made its computer players' signal when it was made; a new
    // one here would leave that one behind.
    if (m_World->AITurnDoneEvent == nullptr) {
        m_World->AITurnDoneEvent = new EventSem();   // the world's to delete
    }
    // Signals that the computer players are done, so that the check below finds a settled turn.
    m_World->AITurnDoneEvent->Post();

    CScopedRecordingPresentation presentation;
    MWin root;
    auto* window = new CMainGameWnd(&root);
    window->CheckThreatReport();
    EXPECT_TRUE(window->IsThreatDecided());
    EXPECT_EQ(window->GetNoticeCount(CReportItem_Threat::THREAT_REPORT_CATEGORY), 1u);
    // Two different sounds are expected, each once: the notice's own announcement and the one for
    // a new entry.
    EXPECT_EQ(presentation.m_Presentation.Count("PlaySound insect_move_1.wav|0|0"), 1u);
    EXPECT_EQ(presentation.m_Presentation.Count("PlaySound Campaign_LogEntryAdded|1|1"), 1u);
    window->CheckThreatReport();
    EXPECT_EQ(window->GetNoticeCount(CReportItem_Threat::THREAT_REPORT_CATEGORY), 1u) << "decided for the turn";

    // A notice of the test's own, apart from the one the window lists; FollowNotice() works on the
    // notice it is given.
    SmartPtr<CReportItem_Threat> notice(new CReportItem_Threat());
    ASSERT_EQ(notice->FindThreats(), 2);
    std::vector<int32_t> selected;
    for (int32_t click = 0; click < 3; ++click) {
        EXPECT_TRUE(window->FollowNotice(notice.Get())) << click;
        // The recorder keeps only the latest selected id, so it is read after every click.
        selected.push_back(presentation.m_Presentation.m_SelectedObjectID);
    }
    EXPECT_EQ(selected[0], selected[2]);
    EXPECT_NE(selected[0], selected[1]);
    // The two units drop out in different ways, one by leaving the land and one by being
    // destroyed, and no threat is left.
    second->SetPosition(14.0f * 100.0f + 50.0f, 14.0f * 100.0f + 50.0f, 0.0f);   // left the land
    first->SetDestroyed(true, true);
    EXPECT_FALSE(window->FollowNotice(notice.Get())) << "none left: the notice goes";

    // The window was made with new under root, so it goes with root's children; the deferred
    // deletions are then run while the world and the recorder still exist.
    root.DeleteAllChildren();
    RunDeferredDeletion(1);
    m_World->LocalPlayerIndex = -1;
}
