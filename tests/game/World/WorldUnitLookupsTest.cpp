#include "WorldTestSupport.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include "engine/Core/EventCenter.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/Event.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int32_t LOOKUP_MAP_TILES = 16;

// Keeps the records of the events posted to it.
class CDispersalCatcher : public CEventListener
{
public:
    CDispersalCatcher() : CEventListener("catcher") {}
    void OnEvent(CEvent& event) override
    {
        if (const auto* record = dynamic_cast<const CEventData_DisperseUnitsAtTile*>(event.GetPayload())) {
            int32_t id = -1;
            int32_t x = -1;
            int32_t y = -1;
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
        map->AddRef();
        m_World->MapData = map;
        ASSERT_NE(GetGameEventCenter(), nullptr);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        m_Land = FindTerrainType("Land");
        m_Water = FindTerrainType("Terrain_Sea");
        ASSERT_NE(m_Land, nullptr);
        ASSERT_NE(m_Water, nullptr);
        Paint(0, 0, LOOKUP_MAP_TILES - 1, LOOKUP_MAP_TILES - 1, m_Land);
    }

    void TearDown() override
    {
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
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        // The world's list and the mapper hold it; it goes with their release.
        unit->SetKeepAlive(0);
        unit->SetObjectID(id);
        unit->SetOwner(owner);
        unit->SetSectorMapper(m_Mapper);
        m_Mapper->AddObject(unit);
        unit->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
        unit->SetRegistered(true);
        m_World->AddUnit(unit);
        return unit;
    }

    // A member travels inside its army: not registered on its own.
    static void Join(CUnit* leader, CUnit* member)
    {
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
    CUnit* first = Place(5, 1, 1);
    Place(5, 2, 2);
    EXPECT_EQ(m_World->GetUnitByID(-1), nullptr);
    EXPECT_EQ(m_World->GetUnitByID(99), nullptr);
    CUnit* found = m_World->GetUnitByID(5);
    EXPECT_EQ(found, first) << "the first in list order";
    ASSERT_NE(found, nullptr);
    found->Release();

    CBasicGameObject* byKind = m_World->GetObjectByKindAndID(GAME_OBJECT_KIND_UNIT, 5);
    EXPECT_EQ(byKind, first);
    byKind->Release();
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
    m_World->AddBoat(after);

    m_World->DestroyUnitAtTile(7, 7);
    EXPECT_FALSE(leader->IsDestroyed()) << "an empty tile changes nothing";
    m_World->DestroyUnitAtTile(4, 4);
    EXPECT_TRUE(leader->IsDestroyed());
    for (CUnit* member : members) {
        EXPECT_TRUE(member->IsDestroyed());
    }

    after->SetDestroyed(true, true);
    m_World->PurgeDestroyedObjects();
    EXPECT_EQ(m_World->Units, std::list<CWorldUnit*>({before}));
    EXPECT_TRUE(m_World->Boats.empty());
    EXPECT_FALSE(before->IsDestroyed());
}

TEST_F(WorldUnitLookupsTest, DispersalDrawsAFreeLandTileForEveryMemberThenTheArmy)
{
    auto* catcher = new CDispersalCatcher();
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    const uint32_t catcherId = centre->RegisterListener(catcher);
    m_World->Listener = catcher;

    CUnit* leader = Place(10, 8, 8);
    CUnit* member = Place(11, 8, 8);
    Join(leader, member);
    // Water all round but one land tile at radius 2, which a unit holds,
    // and one free land tile at radius 2.
    Paint(5, 5, 11, 11, m_Water);
    Paint(8, 8, 8, 8, m_Land);
    Paint(10, 10, 10, 10, m_Land);
    Paint(6, 6, 6, 6, m_Land);
    Place(12, 6, 6);
    platform::CrtSrand(3);

    CTestLog log;
    m_World->DisperseUnitsAtTile(8, 8, 1);
    centre->ProcessQueue();
    ASSERT_EQ(catcher->m_Dispersals, 1);
    EXPECT_EQ(catcher->m_Order, std::vector<int32_t>({10, 11})) << "the army and its member, by id";
    const std::pair<int32_t, int32_t> free = {10, 10};
    EXPECT_EQ(catcher->m_Targets[10], free);
    EXPECT_EQ(catcher->m_Targets[11], free);
    EXPECT_EQ(log.Count("Could not disperse unit: incrementing radius and trying again."), 2u);

    // Nothing free even at radius 2: the unit is left out of the record.
    Paint(10, 10, 10, 10, m_Water);
    m_World->DisperseUnitsAtTile(8, 8, 1);
    centre->ProcessQueue();
    EXPECT_EQ(catcher->m_Dispersals, 2);
    EXPECT_EQ(catcher->m_Order.size(), 2u);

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
        unit->AddRef();
    }
    const int32_t looseRefs = loose->GetRefCount();
    m_World->RelocateDisplacedUnits(displaced);
    EXPECT_TRUE(displaced.empty());
    EXPECT_EQ(loose->GetRefCount(), looseRefs - 1) << "every unit is released";
}

TEST_F(WorldUnitLookupsTest, DirectionCodesAndTexts)
{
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
    player->SetStartTile(10, 10);
    EXPECT_EQ(m_World->GetDirectionTextToTile(nullptr, 1, 1), nullptr);
    EXPECT_EQ(m_World->GetDirectionTextToPlayer(player, nullptr), nullptr);
    EXPECT_NE(m_World->GetDirectionTextToTile(player, 10, 4), nullptr);
}

TEST_F(WorldUnitLookupsTest, TileQueriesAnswerTheirDefaultsOffTheMap)
{
    EXPECT_EQ(m_World->GetTileEnvironment(-1, 0), -1);
    EXPECT_EQ(m_World->GetTileEnvironmentOrBarren(LOOKUP_MAP_TILES, 0), 0);
    EXPECT_EQ(m_World->GetTileTerrainTypeIndex(0, LOOKUP_MAP_TILES), -1);
    EXPECT_EQ(m_World->GetTileTerrainTypeName(-3, -3), nullptr);
    EXPECT_FLOAT_EQ(m_World->GetTileDistanceFromSpawnPoint(-1, -1), 0.1f);
    EXPECT_FALSE(m_World->IsTileBlockedOnMap(2, 2, nullptr, 0)) << "no tactical map";
    EXPECT_EQ(m_World->GetTacticalTileTerrainCategory(2, 2), -1);
    EXPECT_EQ(CWorld::GetTileDistance(1, 9, 4, 2), 7u);
    m_World->MarkTile(3, 3);
    EXPECT_TRUE(m_World->IsTileMarked(3, 3));
    const int32_t rectangle[4] = {3, 3, 3, 3};
    m_World->ClearTileMarks(rectangle);
    EXPECT_FALSE(m_World->IsTileMarked(3, 3));
}

TEST_F(WorldUnitLookupsTest, AdjacentDirectionAndTerrainBlocks)
{
    const int32_t water = m_Water->GetCategory();
    ASSERT_EQ(water, 1) << "the sample data's water is category 1";
    EXPECT_EQ(m_World->GetAdjacentCategoryOneDirection(5, 5), -1);
    Paint(4, 5, 4, 5, m_Water);
    Paint(6, 5, 6, 5, m_Water);
    EXPECT_EQ(m_World->GetAdjacentCategoryOneDirection(5, 5), 3) << "east overrides west";

    int32_t sideA = -1;
    int32_t sideB = -1;
    float smallest = 0.0f;
    m_World->MeasureTerrainBlock(4, 5, 8, m_Land->GetCategory(), sideA, sideB, smallest, true);
    EXPECT_EQ(sideA, 0) << "a tile of another category";
    // A 3 x 3 water patch inside land.
    Paint(10, 10, 12, 12, m_Water);
    m_World->MeasureTerrainBlock(10, 10, 8, water, sideA, sideB, smallest, true);
    EXPECT_EQ(sideA, 3);
    EXPECT_EQ(sideB, 3);
    // A marked tile inside the patch ends the square before it.
    m_World->MarkTile(11, 11);
    m_World->MeasureTerrainBlock(10, 10, 8, water, sideA, sideB, smallest, true);
    EXPECT_EQ(sideA, 1);
}

TEST_F(WorldUnitLookupsTest, TileReportIsPostedWithOrWithoutAMapTile)
{
    CScopedRecordingPresentation presentation;
    EXPECT_EQ(m_World->PostTileReport(-5, -5, "Ruins stir", 1, 999, 1, "gfx/icons/exclamation_icon.png"), 1);
    ASSERT_EQ(presentation.m_Presentation.m_Calls.size(), 1u);
    EXPECT_EQ(presentation.m_Presentation.m_Calls[0], "ShowReportItem Ruins stir|1|Gfx\\Icons\\Event_Important.png|1");
    m_World->RemoveTileReports(-5, -5, 1);
    m_World->RemoveTileReports(2, 3, 1);
    EXPECT_EQ(presentation.m_Presentation.Count("RemoveTileReports"), 1u);
}
