#include "game/Objects/MobileObject.h"

#include "game/AI/AICreature.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Objects/ObjectsTestWorld.h"
#include "tests/game/Objects/UnitPtr.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GameObjectPlayerQueries.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataDefClasses.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapFolders.h"
#include "game/Map/MapSaver.h"
#include "game/Objects/QuickMove.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/SceneNodes/PathLineBatch.h"
#include "game/Shell/RecordingPresentation.h"
#include "../../engine/Core/ArchiveBytes.h"
#include "../../engine/Core/TestLog.h"
#include "../../engine/TerritoryTestSupport.h"
#include "../Map/MapTestTerrain.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t PLAYER = 0;
constexpr int32_t ENEMY = 1;

// Off the 8 x 8 map: a tile without a terrain type.
constexpr int32_t OFF_MAP = 20;

// The test's player plays on this machine, so its objects are never hidden.
class CLocalPlayerQueries : public IGameObjectPlayerQueries
{
public:
    int32_t GetLocalPlayerIndex() const override { return PLAYER; }
    bool IsHumanPlayer(int32_t) const override { return false; }
    bool IsLocalPlayer(int32_t player) const override { return player == PLAYER; }
};

// As a unit's own function: a tile the unit cannot enter is no step, and a
// diagonal costs more, so that the best path along a row is the row itself.
uint32_t LandStepCost(void* context, CAStarPathFinder*, int32_t, int32_t, int32_t toX, int32_t toY,
                      int32_t direction, uint32_t, const SAStarNode*)
{
    auto* object = static_cast<CMobileGameObject*>(context);
    if (!object->CanEnterTile(toX, toY, 0)) {
        return CAStarPathFinder::STEP_IMPOSSIBLE;
    }
    return direction % 2 == 1 ? 28 : 20;
}

// Records the meetings the unit layer would carry out; each one stops.
class CMeetingUnit : public CMobileGameObject
{
public:
    int OnMeetGoodieHut(CBasicGameObject*, const SVector3&, int32_t code) override { return Meet("hut", code); }
    int OnMeetCityTile(CBasicGameObject*, const SVector3&, int32_t code) override { return Meet("city", code); }

    std::vector<std::string> m_Met;

private:
    int Meet(const char* what, int32_t code)
    {
        m_Met.push_back(std::string(what) + " " + std::to_string(code));
        return 1;
    }
};

// Tiny_Test: 8 x 8 tiles of grassland with the sea at columns 2-3 of rows
// 2-3; its terrain types with the game's costs (8 a plain tile).
class MobileObjectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterMapDataDefClasses();
        RegisterDataDefTypes();
        AddTerrain("Terrain_Grassland", "Land", true);
        AddTerrain("Terrain_Sea", "Water", false);
        m_Types.Finish();

        SMapFolders folders;
        folders.dataFolder = std::string(GetTestDataDir()) + "/Data";
        SmartPtr<CMapSaver> image;
        image.Attach(LoadMapFileFrom("Tiny_Test", 0, nullptr, folders));
        ASSERT_TRUE(image);
        const int32_t width = image->GetTileWidth();
        const int32_t height = image->GetTileHeight();
        m_Map.Reset(new CMapData());
        ASSERT_EQ(m_Map->Initialize(uint32_t(width), uint32_t(height), 3, 3, 100.0f, 100.0f, uint32_t(width),
                                    uint32_t(height), 100.0f * float(width), 100.0f * float(height)),
                  1);
        m_Map->SetBulkEdit(1);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                SMapFileTile tile;
                ASSERT_EQ(image->GetTileRecord(x, y, tile), 1);
                CTerrainType* type = CScopedTerrainTypes::Get(image->GetTerrainNames().at(tile.terrainIndex).c_str());
                ASSERT_NE(type, nullptr);
                m_Map->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), type, 0, nullptr);
                m_Map->SetTileRoad(uint32_t(x), uint32_t(y), tile.road);
            }
        }
        m_Map->SetBulkEdit(0);

        ASSERT_EQ(m_Mapper.Initialize(100, 100, width, height, 1, 1), S_OK);
        m_Mapper.SetPathCostFactors(10, 10, 8, 8, 8);
        ASSERT_EQ(m_Mapper.CreatePathFinders(2), S_OK);
        // The program's world over the map: the test's player, a minor
        // faction, and a computer player beside it.
        m_World = std::make_unique<CScopedTestWorld>();
        m_Map->AddRef();
        (*m_World)->MapData = m_Map.Get();
        m_World->AddPlayer()->SetControllerKind(CPlayer::CONTROLLER_MINOR_FACTION);
        ASSERT_EQ((*m_World)->AddPlayer(new CAICreature()), ENEMY);
    }

    void TearDown() override
    {
        m_Mapper.ClearAllObjects();
        m_World.reset();
        SetGameObjectPlayerQueries(nullptr);
        SetQuickMove(false);
    }

    void AddTerrain(const char* name, const char* category, bool land)
    {
        m_Types.Add(name, {{"Category", category},
                           {"IsBaseTerrain", "1"},
                           {"MovementCost", "8"},
                           {"PassableByLandUnits", land ? "1" : "0"},
                           {"PassableByWaterUnits", land ? "0" : "1"},
                           {"MinHeight", "0"},
                           {"MaxHeight", "100"}});
    }

    // A unit of the player on the tile, with its moves for the turn.
    SmartPtr<CMobileGameObject> MakeUnit(int32_t x, int32_t y, int32_t movesPerTurn, int32_t owner = PLAYER)
    {
        SmartPtr<CMobileGameObject> unit(new CMobileGameObject());
        unit->SetSectorMapper(&m_Mapper);
        unit->SetOwner(owner);
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        unit->SetStepCostFunction(&LandStepCost);
        unit->SetMovesPerTurn(movesPerTurn);
        unit->RestoreMovesLeft();
        return unit;
    }

    static void ExpectOnTile(const CMobileGameObject& unit, int32_t x, int32_t y)
    {
        EXPECT_EQ(unit.GetTileX(), x);
        EXPECT_EQ(unit.GetTileY(), y);
    }

    CScopedTerrainTypes m_Types;
    SmartPtr<CMapData> m_Map;
    CSectorMapper m_Mapper;
    std::unique_ptr<CScopedTestWorld> m_World;
};
} // namespace

// The walk of the issue: a unit spends its moves along a planned path, is
// saved mid-path, and the loaded unit plans again and arrives turns later.
TEST_F(MobileObjectTest, WalksSpendsMovesSavesMidPathAndFinishesAfterLoad)
{
    SmartPtr<CMobileGameObject> unit = MakeUnit(0, 5, 3 * CMobileGameObject::PLAIN_TILE_COST);
    ASSERT_EQ(unit->SetDestinationTile(7, 5), 1);
    EXPECT_EQ(unit->GetPath().size(), 7u);
    EXPECT_TRUE(unit->IsPathPending());

    // Off screen every step is immediate: one update spends the turn.
    EXPECT_EQ(unit->UpdateMovement(0.05f), 1);
    ExpectOnTile(*unit, 3, 5);
    EXPECT_EQ(unit->GetMovesLeft(), 0);
    EXPECT_EQ(unit->GetPath().size(), 4u);
    EXPECT_EQ(unit->GetPreviousTile(), CGridPoint(2, 5));
    // Spent moves: nothing happens until the next turn.
    EXPECT_EQ(unit->UpdateMovement(0.05f), 0);
    ExpectOnTile(*unit, 3, 5);

    const std::vector<uint8_t> bytes = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);
    SmartPtr<CMobileGameObject> loaded(new CMobileGameObject());
    loaded->SetSectorMapper(&m_Mapper);
    loaded->SetStepCostFunction(&LandStepCost);
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    ExpectOnTile(*loaded, 3, 5);
    EXPECT_EQ(loaded->GetDestination(), CGridPoint(7, 5));
    EXPECT_EQ(loaded->GetMovesLeft(), 0);
    EXPECT_EQ(loaded->GetMovesPerTurn(), 3 * CMobileGameObject::PLAIN_TILE_COST);
    EXPECT_EQ(loaded->GetPath().size(), 4u);
    EXPECT_FALSE(loaded->IsMovingAlongPath());

    loaded->RestoreMovesLeft();
    EXPECT_EQ(loaded->UpdateMovement(0.05f), 1);
    ExpectOnTile(*loaded, 6, 5);
    loaded->RestoreMovesLeft();
    EXPECT_EQ(loaded->UpdateMovement(0.05f), 1);
    ExpectOnTile(*loaded, 7, 5);
    EXPECT_FALSE(loaded->HasDestination());
    EXPECT_TRUE(loaded->GetPath().empty());
    EXPECT_EQ(loaded->GetMovesLeft(), 2 * CMobileGameObject::PLAIN_TILE_COST);
}

// An object loaded before it has a mapper keeps its destination and plans
// on its first update.
TEST_F(MobileObjectTest, LoadWithoutMapperPlansOnFirstUpdate)
{
    SmartPtr<CMobileGameObject> unit = MakeUnit(1, 6, CMobileGameObject::PLAIN_TILE_COST);
    ASSERT_EQ(unit->SetDestinationTile(4, 6), 1);
    const std::vector<uint8_t> bytes = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);

    SmartPtr<CMobileGameObject> loaded(new CMobileGameObject());
    loaded->SetStepCostFunction(&LandStepCost);
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    EXPECT_EQ(loaded->GetDestination(), CGridPoint(4, 6));
    EXPECT_TRUE(loaded->GetPath().empty());

    loaded->SetSectorMapper(&m_Mapper);
    EXPECT_EQ(loaded->UpdateMovement(0.05f), 1);
    ExpectOnTile(*loaded, 2, 6);
    EXPECT_EQ(loaded->GetPath().size(), 2u);
}

// From the walk-path version a save keeps the path being walked: the loaded
// walk goes on over the same tiles, even before a mapper could plan one, and
// never takes another route of equal cost planned from where it stood.
TEST_F(MobileObjectTest, SavedWalkKeepsItsPath)
{
    SmartPtr<CMobileGameObject> unit = MakeUnit(0, 5, 3 * CMobileGameObject::PLAIN_TILE_COST);
    ASSERT_EQ(unit->SetDestinationTile(7, 5), 1);
    ASSERT_EQ(unit->UpdateMovement(0.05f), 1);
    ExpectOnTile(*unit, 3, 5);
    const std::deque<CGridPoint> remaining = unit->GetPath();
    ASSERT_EQ(remaining.size(), 4u);

    const std::vector<uint8_t> bytes = SaveToBytes(*unit, CMobileGameObject::VERSION_WALK_PATH);
    SmartPtr<CMobileGameObject> loaded(new CMobileGameObject());
    loaded->SetStepCostFunction(&LandStepCost);
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    EXPECT_EQ(loaded->GetDestination(), CGridPoint(7, 5));
    EXPECT_EQ(loaded->GetPath(), remaining);
    EXPECT_TRUE(loaded->IsPathPending());

    loaded->SetSectorMapper(&m_Mapper);
    loaded->RestoreMovesLeft();
    EXPECT_EQ(loaded->UpdateMovement(0.05f), 1);
    ExpectOnTile(*loaded, 6, 5);

    // A path longer than any map is hostile: the load fails.
    std::vector<uint8_t> hostile = bytes;
    const size_t countAt = hostile.size() - 4 - remaining.size() * 8;
    const uint32_t huge = CMobileGameObject::MAX_ROUTE_TILES + 1;
    std::memcpy(&hostile[countAt], &huge, sizeof(huge));
    SmartPtr<CMobileGameObject> refused(new CMobileGameObject());
    CTestLog log;
    EXPECT_EQ(LoadFromBytes(*refused, hostile), 0);
    EXPECT_GE(log.Count("ERROR: "), 1u);
}

// A damaged route in a save fails the load with an "ERROR: " line, and the
// object keeps nothing of the damaged record.
TEST_F(MobileObjectTest, DamagedRouteFailsTheLoad)
{
    SmartPtr<CMobileGameObject> unit = MakeUnit(1, 6, 16);
    unit->SetRoute({CGridPoint(1, 6), CGridPoint(2, 6), CGridPoint(3, 6)});
    const std::vector<uint8_t> good = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);
    const size_t countAt = good.size() - 3 * 8 - 4;

    struct SCase
    {
        const char* name;
        uint32_t count;     // written over the route count
        size_t cut;         // bytes taken off the end
    };
    const SCase cases[] = {
        {"count beyond the bytes", 4, 0},
        {"hostile count", 0x7FFFFFFF, 0},
        {"negative count", 0xFFFFFFFF, 0},
        {"cut inside the route", 3, 4},
        {"cut before the count", 3, 3 * 8 + 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i) {
            bytes[countAt + size_t(i)] = uint8_t(c.count >> (8 * i));
        }
        bytes.resize(bytes.size() - c.cut);
        CTestLog log;
        SmartPtr<CMobileGameObject> loaded(new CMobileGameObject());
        loaded->SetSectorMapper(&m_Mapper);
        EXPECT_EQ(LoadFromBytes(*loaded, bytes), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        EXPECT_TRUE(loaded->GetRoute().empty());
        EXPECT_EQ(loaded->GetMoveModeCode(), CMobileGameObject::MOVE_MODE_NONE);
    }

    SmartPtr<CMobileGameObject> loaded(new CMobileGameObject());
    loaded->SetSectorMapper(&m_Mapper);
    ASSERT_EQ(LoadFromBytes(*loaded, good), 1);
    EXPECT_EQ(loaded->GetRoute().size(), 3u);
    EXPECT_EQ(loaded->GetMoveModeCode(), CMobileGameObject::MOVE_MODE_FOLLOW_ROUTE);
}

// A tile that refuses the object stops it before the tile: the move is
// cancelled without spending moves, except for a computer player's object.
TEST_F(MobileObjectTest, RefusedTileCancelsTheMoveBeforeIt)
{
    struct SCase
    {
        const char* name;
        int32_t blockX;       // a land tile given the blocked flag, -1 for none
        int32_t startX, startY, goalX, goalY;
        int32_t owner;
        int32_t stopX;        // where the walk ends
        int32_t movesLeft;
    };
    const SCase cases[] = {
        {"sea ahead", -1, 1, 2, 5, 2, PLAYER, 1, 32},
        {"blocked land ahead", 4, 2, 6, 6, 6, PLAYER, 3, 24},
        {"computer player loses its turn", -1, 1, 2, 5, 2, ENEMY, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.blockX >= 0) {
            m_Map->SetTileBlocked(uint32_t(c.blockX), uint32_t(c.goalY), 1);
        }
        SmartPtr<CMobileGameObject> unit = MakeUnit(c.startX, c.startY, 32, c.owner);
        // Straight at the goal, as a search that knows nothing of the tiles
        // would lead it.
        unit->ResetStepCostFunction();
        ASSERT_EQ(unit->SetDestinationTile(c.goalX, c.goalY), 1);
        std::deque<CGridPoint> straight;
        for (int32_t x = c.startX + 1; x <= c.goalX; ++x) {
            straight.push_back(CGridPoint(x, c.goalY));
        }
        unit->SetPathSteps(straight);
        unit->UpdateMovement(0.05f);
        ExpectOnTile(*unit, c.stopX, c.startY);
        EXPECT_FALSE(unit->HasDestination());
        EXPECT_TRUE(unit->GetPath().empty());
        EXPECT_EQ(unit->GetMovesLeft(), c.movesLeft);
        if (c.blockX >= 0) {
            m_Map->SetTileBlocked(uint32_t(c.blockX), uint32_t(c.goalY), 0);
        }
    }
}

TEST_F(MobileObjectTest, WorldTileMovementCost)
{
    struct SCase
    {
        const char* name;
        bool road, atWar;
        int32_t x;
        int32_t cost;
    };
    const SCase cases[] = {
        {"plain tile", false, false, 5, 8},
        {"road", true, false, 5, 2},
        {"enemy's road", true, true, 5, 8},
        {"no terrain type", false, false, OFF_MAP, 8},
    };
    ClaimWholeGrid(*m_Mapper.GetTerritoryGrid(), ENEMY);
    SmartPtr<CMobileGameObject> unit = MakeUnit(0, 0, 8);
    CPlayer* player = (*m_World)->GetPlayer(PLAYER);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Map->SetTileRoad(5, 5, c.road ? 1 : 0);
        player->SetRelationLevel(ENEMY, c.atWar ? CPlayerRelationsType::LEVEL_WAR : CPlayerRelationsType::LEVEL_NEUTRAL);
        CTestLog log;
        EXPECT_EQ(unit->GetWorldTileMovementCost(c.x, 5), c.cost);
        EXPECT_EQ(log.Count("WARNING: GetWorldTileMovementCost doesn't have a terrain type to work with for tile "),
                  c.x == OFF_MAP ? 1u : 0u);
    }
    // Without a world every tile is a plain one, the road's too.
    player->SetRelationLevel(ENEMY, CPlayerRelationsType::LEVEL_NEUTRAL);
    m_World.reset();
    EXPECT_EQ(unit->GetWorldTileMovementCost(5, 5), CMobileGameObject::PLAIN_TILE_COST);
}

// A step that costs more than is left is still made and ends the turn.
TEST_F(MobileObjectTest, DearStepIsMadeAndLeavesNoMoves)
{
    SmartPtr<CMobileGameObject> unit = MakeUnit(0, 0, 10);
    ASSERT_EQ(unit->SetDestinationTile(4, 0), 1);
    EXPECT_EQ(unit->UpdateMovement(0.05f), 1);
    ExpectOnTile(*unit, 2, 0);
    EXPECT_EQ(unit->GetMovesLeft(), 0);
    EXPECT_EQ(unit->GetPath().size(), 2u);
}

// A step onto the tile the object stands on completes at once, whatever
// time has passed, and never divides by its zero length.
TEST_F(MobileObjectTest, ZeroLengthStepCompletesAtOnce)
{
    for (float elapsed : {0.0f, 0.05f}) {
        SCOPED_TRACE(elapsed);
        SmartPtr<CMobileGameObject> unit = MakeUnit(5, 5, 8);
        EXPECT_EQ(unit->MoveAlongHermitePath(5, 5, elapsed), 0);
        EXPECT_FALSE(unit->IsMovingAlongPath());
        ExpectOnTile(*unit, 5, 5);
        EXPECT_FLOAT_EQ(unit->GetPosition().x, 550.0f);
        EXPECT_FLOAT_EQ(unit->GetPosition().y, 550.0f);
        EXPECT_FALSE(std::isnan(unit->GetRotation().y));
    }
}

// On screen a step is animated over several frames at the object's speed;
// the QuickMove option walks the whole way within one update.
TEST_F(MobileObjectTest, OnScreenStepsAnimateUnlessQuickMove)
{
    CLocalPlayerQueries local;
    SetGameObjectPlayerQueries(&local);
    m_Mapper.SetViewRect(0, 800, 800, 0);

    SmartPtr<CMobileGameObject> unit = MakeUnit(0, 6, 40);
    unit->SetMoveSpeed(100.0f);
    ASSERT_TRUE(unit->UpdateOnScreenFlag());
    ASSERT_EQ(unit->SetDestinationTile(2, 6), 1);
    int32_t frames = 0;
    while (unit->HasDestination() && frames < 100) {
        unit->UpdateMovement(0.25f);
        ++frames;
        if (frames == 2) {
            // Halfway through the first step: between the two tile centres.
            EXPECT_TRUE(unit->IsMovingAlongPath());
            EXPECT_GT(unit->GetPosition().x, 50.0f);
            EXPECT_LT(unit->GetPosition().x, 150.0f);
            EXPECT_EQ(unit->GetMovesLeft(), 40);
        }
    }
    ExpectOnTile(*unit, 2, 6);
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 10);
    EXPECT_EQ(unit->GetMovesLeft(), 40 - 2 * CMobileGameObject::PLAIN_TILE_COST);

    SetQuickMove(true);
    ASSERT_EQ(unit->SetDestinationTile(6, 6), 1);
    EXPECT_EQ(unit->UpdateMovement(0.0f), 1);
    ExpectOnTile(*unit, 5, 6);
    EXPECT_EQ(unit->GetMovesLeft(), 0);
}

// Without a path, a major faction that has seen the goal gets no
// destination; anyone else walks as close as the search came.
TEST_F(MobileObjectTest, UnreachableDestination)
{
    struct SCase
    {
        const char* name;
        bool major, explored;
        int result;
        bool destination;
    };
    const SCase cases[] = {
        {"major faction, explored", true, true, 0, false},
        {"major faction, unexplored", true, false, 1, true},
        {"minor faction, explored", false, true, 1, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSectorMapper mapper;
        ASSERT_EQ(mapper.Initialize(100, 100, 8, 8, 1, 1), S_OK);
        ASSERT_EQ(mapper.CreatePathFinders(1), S_OK);
        if (c.explored) {
            mapper.GetVisibilityGrid()->AddSightSource(3, 3, 1.0f, PLAYER, 1);
        }
        (*m_World)->GetPlayer(PLAYER)->SetControllerKind(c.major ? 0 : CPlayer::CONTROLLER_MINOR_FACTION);
        SmartPtr<CMobileGameObject> unit(new CMobileGameObject());
        unit->SetSectorMapper(&mapper);
        unit->SetOwner(PLAYER);
        unit->SetTilePosition(0, 0, 0.0f, 0.0f, false);
        unit->SetStepCostFunction(&LandStepCost);
        EXPECT_EQ(unit->SetDestinationTile(3, 3), c.result);
        EXPECT_EQ(unit->HasDestination(), c.destination);
        if (c.destination) {
            // Toward the sea tile, as close as the search came.
            ASSERT_FALSE(unit->GetPath().empty());
            const CGridPoint last = unit->GetPath().back();
            EXPECT_LT(CBasicGameObject::ComputeTileDistance(last.m_X, last.m_Y, 3, 3, 0), 3);
        }
        EXPECT_FALSE(unit->CanReach(3, 3));
        EXPECT_TRUE(unit->CanReach(1, 1));
        EXPECT_EQ(unit->CountPathTiles(0, 2, 4, 2), 5);
        mapper.ClearAllObjects();
    }
}

TEST_F(MobileObjectTest, CanMoveNeedsMovesAndNoStandingOrder)
{
    SmartPtr<CMobileGameObject> unit = MakeUnit(4, 4, 8);
    EXPECT_TRUE(unit->CanMove());
    unit->SetHoldFlag(true);
    EXPECT_FALSE(unit->CanMove());
    unit->SetHoldFlag(false);
    unit->SetOrderState(CMobileGameObject::ORDER_KEEPS_MOVES);
    EXPECT_EQ(unit->GetMovesLeft(), 8);
    EXPECT_FALSE(unit->CanMove());
    unit->SetOrderState(5);
    EXPECT_EQ(unit->GetMovesLeft(), 0);
    unit->ClearOrder();
    unit->RestoreMovesLeft();
    EXPECT_TRUE(unit->CanMove());
    unit->SetMoveModeCode(CMobileGameObject::MOVE_MODE_ROAM);
    unit->SetRoamAreaFields(4, 4, 0);
    EXPECT_FALSE(unit->CanMove());
    unit->SetDestroyed(true, false);
    EXPECT_EQ(unit->GetMoveModeCode(), CMobileGameObject::MOVE_MODE_NONE);
    EXPECT_FALSE(unit->CanMove());
}

// Before a step the first meeting that stops ends the walk over the tile's
// objects (a hut before a city tile); on arrival every object is met.
TEST_F(MobileObjectTest, MeetsTheObjectsOfATileInPriorityOrder)
{
    std::vector<SmartPtr<CBasicGameObject>> standing;
    for (int32_t kind : {14, 9}) {   // city tile filed first, hut second
        SmartPtr<CBasicGameObject> object(new CBasicGameObject());
        object->SetKind(kind);
        object->SetSectorMapper(&m_Mapper);
        object->SetTilePosition(5, 1, 0.0f, 0.0f, false);
        standing.push_back(object);
    }
    SmartPtr<CMeetingUnit> unit(new CMeetingUnit());
    unit->SetSectorMapper(&m_Mapper);
    unit->SetTilePosition(4, 1, 0.0f, 0.0f, false);

    EXPECT_EQ(unit->ResolveCollision(CMobileGameObject::COLLISION_BEFORE_STEP, 5, 1, nullptr), 1);
    EXPECT_EQ(unit->m_Met, (std::vector<std::string>{"hut 2"}));
    unit->m_Met.clear();
    EXPECT_EQ(unit->ResolveCollision(CMobileGameObject::COLLISION_ARRIVAL, 5, 1, nullptr), 1);
    EXPECT_EQ(unit->m_Met, (std::vector<std::string>{"hut 3", "city 3"}));
    EXPECT_TRUE(unit->GetInteractionList().empty());

    // An empty tile stops nothing.
    unit->m_Met.clear();
    EXPECT_EQ(unit->ResolveCollision(CMobileGameObject::COLLISION_ARRIVAL, 6, 1, nullptr), 0);
    EXPECT_TRUE(unit->m_Met.empty());
}

// The standing tests: terrain for the movement type, a boat of the owner's,
// and foreign territory, which a player the world does not know may not
// cross (its zone of control is shut).
TEST_F(MobileObjectTest, TileEntryChecks)
{
    struct SCase
    {
        const char* name;
        int32_t movementType;
        int32_t x, y;
        bool ownBoat;          // a boat of the unit's owner on the tile
        bool zocShut;          // the unit's owner is no player of the world
        int32_t checkTerritory;
        bool enters;
    };
    const SCase cases[] = {
        {"land on land", 0, 5, 5, false, false, 1, true},
        {"land on sea", 0, 2, 2, false, false, 1, false},
        {"land boards its boat at sea", 0, 2, 2, true, false, 1, true},
        {"water on sea", 1, 2, 2, false, false, 1, true},
        {"water on land", 1, 5, 5, false, false, 1, false},
        {"water beside its own boat", 1, 2, 2, true, false, 1, false},
        {"own territory", 0, 4, 6, false, false, 1, true},
        {"own territory, zone shut", 0, 3, 6, false, true, 1, true},
        {"foreign territory, zone shut", 0, 5, 6, false, true, 1, false},
        {"zone shut, territory not asked", 0, 5, 6, false, true, 0, true},
        {"off the map", 0, 8, 5, false, false, 1, false},
    };
    ClaimTiles(*m_Mapper.GetTerritoryGrid(), PLAYER, {CGridPoint(4, 6)});
    ClaimTiles(*m_Mapper.GetTerritoryGrid(), ENEMY, {CGridPoint(5, 6)});
    constexpr int32_t STRANGER = 5;
    ClaimTiles(*m_Mapper.GetTerritoryGrid(), STRANGER, {CGridPoint(3, 6)});
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t owner = c.zocShut ? STRANGER : PLAYER;
        if (c.ownBoat) {
            auto* boat = new CMobileGameObject();
            boat->SetOwner(owner);
            boat->SetTilePosition(c.x, c.y, 0.0f, 0.0f, false);
            (*m_World)->AddBoat(boat);
        }
        SmartPtr<CMobileGameObject> unit = MakeUnit(6, 6, 8, owner);
        unit->SetMovementType(c.movementType);
        EXPECT_EQ(unit->CanEnterTile(c.x, c.y, c.checkTerritory), c.enters);
        CSharedWriteGuard hold((*m_World)->UnitLock);
        (*m_World)->ClearBoats();
    }
    // Before a step a blocked tile refuses even a tile the unit could stand on.
    SmartPtr<CMobileGameObject> unit = MakeUnit(4, 4, 8);
    m_Map->SetTileBlocked(5, 4, 1);
    EXPECT_EQ(unit->ResolveCollision(CMobileGameObject::COLLISION_BEFORE_STEP, 5, 4, nullptr), 1);
    m_Map->SetTileBlocked(5, 4, 0);
    EXPECT_EQ(unit->ResolveCollision(CMobileGameObject::COLLISION_BEFORE_STEP, 5, 4, nullptr), 0);
}

namespace
{
class CExploreNotices : public CRecordingPresentation
{
public:
    void ShowExplorationEndedNotice(CBasicGameObject* unit) override { m_Ended.push_back(unit); }
    std::vector<CBasicGameObject*> m_Ended;
};

// A human player at this machine: its units' sight explores the map.
class CHumanLocalPlayerQueries : public CLocalPlayerQueries
{
public:
    bool IsHumanPlayer(int32_t player) const override { return player == PLAYER; }
};

// Turns of restored moves and one update each, until the test says stop.
template <typename Stop>
int32_t PlayTurns(CMobileGameObject& unit, int32_t maxTurns, Stop stop)
{
    for (int32_t turn = 1; turn <= maxTurns; ++turn) {
        unit.RestoreMovesLeft();
        unit.UpdateMovement(0.05f);
        if (stop()) {
            return turn;
        }
    }
    return 0;
}
} // namespace

// An explorer heads for unexplored land until every tile it can reach is
// explored; then the order ends, once, with the local player's notice. The
// sea it cannot reach does not keep it going.
TEST_F(MobileObjectTest, ExploreEndsWhenNothingIsLeft)
{
    CHumanLocalPlayerQueries local;
    SetGameObjectPlayerQueries(&local);
    CExploreNotices notices;
    SetGamePresentation(&notices);
    SmartPtr<CMobileGameObject> unit = MakeUnit(0, 0, 3 * CMobileGameObject::PLAIN_TILE_COST);
    unit->SetSightRadius(1);
    unit->SetTilePosition(0, 0, 0.0f, 0.0f, true);
    unit->SetMoveModeCode(CMobileGameObject::MOVE_MODE_EXPLORE);

    const int32_t turns = PlayTurns(*unit, 60, [&] { return unit->GetMoveModeCode() == CMobileGameObject::MOVE_MODE_NONE; });
    EXPECT_GT(turns, 1);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            EXPECT_TRUE(m_Mapper.IsTileExploredByPlayer(x, y, PLAYER)) << x << ", " << y;
        }
    }
    EXPECT_FALSE(unit->HasDestination());
    EXPECT_EQ(unit->GetReservedSector(), -1);
    EXPECT_EQ(notices.m_Ended, (std::vector<CBasicGameObject*>{unit.Get()}));
    // Without an order nothing more happens.
    unit->RestoreMovesLeft();
    EXPECT_EQ(unit->UpdateMovement(0.05f), 0);
    EXPECT_EQ(notices.m_Ended.size(), 1u);
    SetGamePresentation(nullptr);
}

// A roamer inside its square never leaves it; one placed outside walks in.
TEST_F(MobileObjectTest, RoamStaysInsideItsSquare)
{
    SmartPtr<CMobileGameObject> unit = MakeUnit(5, 5, 2 * CMobileGameObject::PLAIN_TILE_COST);
    unit->SetRoamArea(5, 5, 1);
    EXPECT_EQ(unit->GetMoveModeCode(), CMobileGameObject::MOVE_MODE_ROAM);
    std::set<std::pair<int32_t, int32_t>> visited;
    for (int32_t turn = 0; turn < 30; ++turn) {
        unit->RestoreMovesLeft();
        unit->UpdateMovement(0.05f);
        EXPECT_LE(std::abs(unit->GetTileX() - 5), 1);
        EXPECT_LE(std::abs(unit->GetTileY() - 5), 1);
        visited.insert({unit->GetTileX(), unit->GetTileY()});
    }
    EXPECT_GT(visited.size(), 2u);
    EXPECT_EQ(unit->GetMoveModeCode(), CMobileGameObject::MOVE_MODE_ROAM);

    SmartPtr<CMobileGameObject> outside = MakeUnit(0, 7, 2 * CMobileGameObject::PLAIN_TILE_COST);
    outside->SetRoamArea(6, 1, 1);
    ASSERT_TRUE(outside->HasDestination());
    EXPECT_LE(std::abs(outside->GetDestination().m_X - 6), 1);
    EXPECT_LE(std::abs(outside->GetDestination().m_Y - 1), 1);
    PlayTurns(*outside, 10, [&] { return std::abs(outside->GetTileX() - 6) <= 1 && std::abs(outside->GetTileY() - 1) <= 1; });
    EXPECT_LE(std::abs(outside->GetTileX() - 6), 1);
    EXPECT_LE(std::abs(outside->GetTileY() - 1), 1);
}

// A roaming wild creature that is no unit roams as any roamer: only a unit
// is its owner's to send after prey (the computer player's own tests).
TEST_F(MobileObjectTest, RoamingCreatureThatIsNoUnitRoams)
{
    (*m_World)->WildCreaturesPlayerIndex = ENEMY;
    SmartPtr<CMobileGameObject> unit = MakeUnit(5, 5, 2 * CMobileGameObject::PLAIN_TILE_COST, ENEMY);
    unit->SetRoamArea(5, 5, 1);
    EXPECT_TRUE(unit->HasDestination());
}

// A route is walked tile by tile of the route to its end, where the order
// ends; an empty route leaves no order.
TEST_F(MobileObjectTest, FollowsARouteToItsEnd)
{
    SmartPtr<CMobileGameObject> unit = MakeUnit(0, 0, 2 * CMobileGameObject::PLAIN_TILE_COST);
    unit->SetRoute({CGridPoint(0, 0), CGridPoint(4, 0), CGridPoint(4, 5), CGridPoint(7, 7)});
    EXPECT_EQ(unit->GetMoveModeCode(), CMobileGameObject::MOVE_MODE_FOLLOW_ROUTE);
    const int32_t turns = PlayTurns(*unit, 20, [&] { return unit->GetMoveModeCode() == CMobileGameObject::MOVE_MODE_NONE; });
    EXPECT_GT(turns, 3);
    ExpectOnTile(*unit, 7, 7);
    EXPECT_FALSE(unit->HasDestination());

    unit->SetRoute({});
    EXPECT_EQ(unit->GetMoveModeCode(), CMobileGameObject::MOVE_MODE_NONE);
}

// One step's curve between two tile centres 100 units apart: near straight
// along the facing, and on the cloth map a wide swing out along the step
// (P(1/2) = (P0 + P1) / 2 + (T0 - T1) / 8 with T0 = 300 along the step).
TEST_F(MobileObjectTest, StepCurveFollowsTheTangents)
{
    SmartPtr<CMobileGameObject> unit = MakeUnit(1, 1, 8);
    unit->SetFacing(6);   // east, the direction of the step
    unit->SetHermitePathToTile(1, 1, 2, 1, 0, CMobileGameObject::STEP_SEGMENTS);
    ASSERT_EQ(unit->GetStepPoints().size(), 21u);
    EXPECT_NEAR(unit->GetStepLength(), 100.0f, 0.01f);
    EXPECT_NEAR(unit->GetStepPoints()[10].x, 200.0f, 0.01f);
    EXPECT_NEAR(unit->GetStepPoints()[10].y, 150.0f, 0.01f);

    SetClothMapShownQuery([] { return true; });
    unit->SetFacing(0);   // the facing does not count on the cloth map
    unit->SetHermitePathToTile(1, 1, 2, 1, 0, CMobileGameObject::STEP_SEGMENTS);
    SetClothMapShownQuery(nullptr);
    EXPECT_NEAR(unit->GetStepPoints()[10].x, 237.5f, 0.01f);
    EXPECT_NEAR(unit->GetStepPoints()[10].y, 150.0f, 0.01f);
    EXPECT_NEAR(unit->GetStepPoints()[20].x, 250.0f, 0.01f);
}

// Turns go the short way at 0.15 s a radian: 7 pi / 4 to 0 is a quarter of
// a half turn, about 0.118 s; the walk waits while a turn is sharp.
TEST_F(MobileObjectTest, TurnsTheShortWayAndWaitsOnSharpTurns)
{
    constexpr float PI_F = 3.14159265f;
    SmartPtr<CMobileGameObject> unit = MakeUnit(1, 1, 8);
    unit->CSelectableObject::SetRotation(SVector3{0.0f, 7.0f * PI_F / 4.0f, 0.0f});
    unit->SetRotation(SVector3{0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(unit->IsTurning());
    EXPECT_NEAR(unit->GetTurnDuration(), 0.15f * PI_F / 4.0f, 0.0001f);
    EXPECT_FALSE(unit->IsTurningSharply());
    unit->UpdateTurning(0.059f);
    EXPECT_NEAR(unit->GetRotation().y, -PI_F / 8.0f, 0.01f);
    unit->UpdateTurning(1.0f);
    EXPECT_FALSE(unit->IsTurning());
    EXPECT_FLOAT_EQ(unit->GetRotation().y, 0.0f);

    // A half turn: the unit does not walk until it faces within a quarter turn.
    ASSERT_EQ(unit->SetDestinationTile(3, 1), 1);
    unit->SetRotation(SVector3{0.0f, PI_F, 0.0f});
    EXPECT_TRUE(unit->IsTurningSharply());
    EXPECT_EQ(unit->UpdateMotion(0.05f), 0);
    ExpectOnTile(*unit, 1, 1);
    unit->SetSnapRotation(false);
    EXPECT_EQ(unit->UpdateMotion(0.3f), 1);
    EXPECT_FALSE(unit->IsTurningSharply());
}

// A mover sees what is within its sight once; the owner of a unit that sees
// the mover learns of it in turn; a sector with nothing left is skipped.
TEST_F(MobileObjectTest, FirstSightingIsRecordedOnce)
{
    SmartPtr<CBasicGameObject> hut(new CBasicGameObject());
    hut->SetKind(9);
    hut->SetSectorMapper(&m_Mapper);
    hut->SetTilePosition(6, 5, 0.0f, 0.0f, false);
    SmartPtr<CBasicGameObject> farHut(new CBasicGameObject());
    farHut->SetKind(9);
    farHut->SetSectorMapper(&m_Mapper);
    farHut->SetTilePosition(0, 7, 0.0f, 0.0f, false);
    SmartPtr<CMobileGameObject> enemy = MakeUnit(7, 5, 8, ENEMY);
    enemy->SetSightRadius(2);
    SmartPtr<CMobileGameObject> unit = MakeUnit(5, 5, 8);
    unit->SetSightRadius(2);

    unit->RevealNearbyObjects(5, 5);
    EXPECT_TRUE(hut->IsKnownByPlayer(PLAYER));
    EXPECT_TRUE(enemy->IsKnownByPlayer(PLAYER));
    EXPECT_TRUE(unit->IsKnownByPlayer(ENEMY));
    EXPECT_FALSE(farHut->IsKnownByPlayer(PLAYER));
    // The far hut is left to find in the map's one sector.
    EXPECT_TRUE(m_Mapper.HasUndiscoveredObjects(hut->GetSectorIndex(), PLAYER));
    const std::set<int32_t> knownBy = hut->GetKnownByPlayers();
    unit->RevealNearbyObjects(5, 5);
    EXPECT_EQ(hut->GetKnownByPlayers(), knownBy);
    unit->SetTilePosition(1, 6, 0.0f, 0.0f, false);
    unit->RevealNearbyObjects(1, 6);
    EXPECT_TRUE(farHut->IsKnownByPlayer(PLAYER));
    EXPECT_FALSE(m_Mapper.HasUndiscoveredObjects(hut->GetSectorIndex(), PLAYER));
}

namespace
{
// A unit as the game makes it (its own step costs installed), on the tile,
// with its moves for the turn.
UnitPtr<CUnit> MakeGameUnit(CSectorMapper& mapper, int32_t x, int32_t y, int32_t movesPerTurn)
{
    UnitPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
    unit->SetSectorMapper(&mapper);
    unit->SetOwner(PLAYER);
    unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
    unit->SetMovesPerTurn(movesPerTurn);
    unit->RestoreMovesLeft();
    return unit;
}

bool IsSea(int32_t x, int32_t y)
{
    return x >= 2 && x <= 3 && y >= 2 && y <= 3;
}
} // namespace

// Without the world's own data a unit's step costs see the terrain alone:
// terrain it cannot use closes the tile. The world's blocks, transports,
// zones of control and enchanted tiles are tested with a world
// (UnitPathStepCostTest).
TEST_F(MobileObjectTest, UnitStepCosts)
{
    struct SCase
    {
        const char* name;
        int32_t fromX, fromY, x, y;
        uint32_t cost;
    };
    constexpr uint32_t CLOSED = CAStarPathFinder::STEP_IMPOSSIBLE;
    const SCase cases[] = {
        {"land to land", 1, 1, 1, 0, 8},
        {"land to sea", 1, 2, 2, 2, CLOSED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> unit = MakeGameUnit(m_Mapper, c.fromX, c.fromY, 8);
        ASSERT_EQ(unit->GetStepCostFunction(), &CUnit::UnitPathStepCost);
        EXPECT_EQ(CUnit::UnitPathStepCost(unit.get(), nullptr, c.fromX, c.fromY, c.x, c.y, 0, 0x89, nullptr),
                  c.cost);
        EXPECT_EQ(unit->GetEncounterTile(), CGridPoint());
    }
    // The tile counts see terrain alone; an object that is no unit gets no
    // step at all.
    UnitPtr<CUnit> unit = MakeGameUnit(m_Mapper, 1, 2, 8);
    EXPECT_EQ(unit->CountPathTiles(1, 2, 4, 2), 4) << "over (2, 1) and (3, 1), both ends counted";
    SmartPtr<CMobileGameObject> plain = MakeUnit(1, 1, 8);
    EXPECT_EQ(CUnit::UnitPathStepCost(plain.Get(), nullptr, 1, 1, 1, 0, 0, 0x89, nullptr), CLOSED);
}

// Across the water the game's own step costs lead a unit around the sea:
// it never stands on it and arrives on the far shore.
TEST_F(MobileObjectTest, GameUnitWalksAroundTheSea)
{
    UnitPtr<CUnit> unit = MakeGameUnit(m_Mapper, 1, 2, 2 * CMobileGameObject::PLAIN_TILE_COST);
    ASSERT_EQ(unit->SetDestinationTile(4, 2), 1);
    for (const CGridPoint& tile : unit->GetPath()) {
        EXPECT_FALSE(IsSea(tile.m_X, tile.m_Y)) << tile.m_X << ", " << tile.m_Y;
    }
    const int32_t turns = PlayTurns(*unit, 10, [&] {
        EXPECT_FALSE(IsSea(unit->GetTileX(), unit->GetTileY()));
        return unit->GetTileX() == 4 && unit->GetTileY() == 2;
    });
    EXPECT_GE(turns, 2);
    ExpectOnTile(*unit, 4, 2);
}

// An explorer of the game's own kind uncovers every land tile, never
// stepping into the sea, and then its order ends.
TEST_F(MobileObjectTest, GameUnitExploresAroundTheSeaUntilDone)
{
    CHumanLocalPlayerQueries local;
    SetGameObjectPlayerQueries(&local);
    UnitPtr<CUnit> unit = MakeGameUnit(m_Mapper, 0, 0, 3 * CMobileGameObject::PLAIN_TILE_COST);
    unit->SetSightRadius(1);
    unit->SetTilePosition(0, 0, 0.0f, 0.0f, true);
    unit->SetMoveModeCode(CMobileGameObject::MOVE_MODE_EXPLORE);
    const int32_t turns = PlayTurns(*unit, 60, [&] {
        EXPECT_FALSE(IsSea(unit->GetTileX(), unit->GetTileY()));
        return unit->GetMoveModeCode() == CMobileGameObject::MOVE_MODE_NONE;
    });
    EXPECT_GT(turns, 1);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            EXPECT_TRUE(IsSea(x, y) || m_Mapper.IsTileExploredByPlayer(x, y, PLAYER)) << x << ", " << y;
        }
    }
    unit->UpdateSightSource(true);
}

// The owner's turn step gives each of its units the moves of the new turn
// (and leaves a destroyed one alone); nobody else restores them.
TEST_F(MobileObjectTest, OwnersTurnStepRestoresItsUnitsMoves)
{
    UnitPtr<CUnit> unit = MakeGameUnit(m_Mapper, 0, 0, 24);
    UnitPtr<CUnit> destroyed = MakeGameUnit(m_Mapper, 1, 0, 24);
    CPlayer player;
    player.AddUnit(unit.get());
    player.AddUnit(destroyed.get());
    unit->SetMovesLeft(0);
    destroyed->SetMovesLeft(0);
    destroyed->SetDestroyed(true, false);
    player.DoEndOfTurnResources();
    EXPECT_EQ(unit->GetMovesLeft(), 24);
    EXPECT_EQ(destroyed->GetMovesLeft(), 0);
    player.RemoveUnit(unit.get());
    player.RemoveUnit(destroyed.get());
}

namespace
{
// The last recorded call that begins with the prefix, or "".
std::string LastCall(const CRecordingSceneSink& sink, const std::string& prefix)
{
    const std::vector<std::string> calls = sink.CallsStartingWith(prefix);
    return calls.empty() ? std::string() : calls.back();
}
} // namespace

// The local player's selected object shows a dotted line along its path (4
// dots a step, none on steps that touch unexplored tiles, tinted with the
// local player's colour) and a marker on its destination, tinted with its
// owner's colour. After each step the line starts at the tile reached; on
// arrival the marker hides and the line empties; the graphic's removal lets
// both go. Another player's object shows neither.
TEST_F(MobileObjectTest, PathLineAndDestinationMarker)
{
    CRecordingSceneSink sink;
    SetSceneSink(&sink);
    // The program's world draws the owner.
    CScopedTestWorld& world = *m_World;
    world->GetPlayer(PLAYER)->SetZoneOfControlColor(int32_t(0x80112233u));
    ASSERT_EQ(world->GetPlayer(PLAYER)->GetPlayerIndex(), PLAYER);
    CHumanLocalPlayerQueries human;
    SetGameObjectPlayerQueries(&human);
    SetQuickMove(true);
    SmartPtr<CMobileGameObject> unit = MakeUnit(0, 0, 8);
    unit->SetName("Scout");
    // The owner has explored columns 0 to 2 of the top rows only.
    unit->SetSightRadius(2);
    unit->SetTilePosition(0, 0, 0.0f, 0.0f, true);
    unit->UpdateSightSource(true);
    CLocalPlayerQueries local;
    SetGameObjectPlayerQueries(&local);

    ASSERT_EQ(unit->SetDestinationTile(6, 0), 1);
    unit->SetSelectedLook(true);
    unit->ShowSelectionLook();
    EXPECT_EQ(sink.CallsStartingWith("Create GROUND_MARKER"),
              (std::vector<std::string>{"Create GROUND_MARKER DestinationCursor_Scout|||100"}));
    EXPECT_EQ(LastCall(sink, "Colours DestinationCursor_Scout"),
              "Colours DestinationCursor_Scout|0.0666667,0.133333,0.2,0.501961");
    EXPECT_EQ(LastCall(sink, "Place DestinationCursor_Scout"), "Place DestinationCursor_Scout|650,0,50");
    EXPECT_EQ(sink.CallsStartingWith("Create PATH_LINE"),
              (std::vector<std::string>{"Create PATH_LINE PathLine_Scout|Gfx//Path_Dot.png|"
                                        "Gfx//fx//fxo//pathline_batch.fxo|1"}));
    // Own tile, (1, 0), (2, 0) explored: two steps of dots, 30 + 12.5 high.
    EXPECT_EQ(LastCall(sink, "PathLine "), "PathLine PathLine_Scout|8|75,42.5,50|100,42.5,50|125,42.5,50|"
                                           "150,42.5,50|175,42.5,50|200,42.5,50|225,42.5,50|250,42.5,50|"
                                           "11223380|1");
    SetClothMapShownQuery([] { return true; });
    unit->UpdatePathLine();
    SetClothMapShownQuery(nullptr);
    EXPECT_NE(LastCall(sink, "PathLine ").find("|75,35,50|"), std::string::npos);

    // One step: the line goes on from (1, 0).
    unit->RestoreMovesLeft();
    unit->UpdateMovement(0.05f);
    ExpectOnTile(*unit, 1, 0);
    EXPECT_EQ(LastCall(sink, "PathLine "), "PathLine PathLine_Scout|4|175,42.5,50|200,42.5,50|225,42.5,50|"
                                           "250,42.5,50|11223380|1");
    PlayTurns(*unit, 10, [&] { return !unit->HasDestination(); });
    ExpectOnTile(*unit, 6, 0);
    sink.m_Calls.clear();
    unit->ShowSelectionLook();
    EXPECT_EQ(sink.CallsStartingWith("Show DestinationCursor_Scout"),
              (std::vector<std::string>{"Show DestinationCursor_Scout|0"}));
    EXPECT_EQ(LastCall(sink, "PathLine "), "PathLine PathLine_Scout|0|11223380|1");
    unit->RemoveGraphic();
    EXPECT_EQ(sink.CallsStartingWith("Release "),
              (std::vector<std::string>{"Release DestinationCursor_Scout", "Release PathLine_Scout"}));
    EXPECT_EQ(unit->PeekPathLine(), nullptr);
    EXPECT_EQ(unit->PeekDestinationMarker(), nullptr);

    SmartPtr<CMobileGameObject> enemy = MakeUnit(0, 7, 8, ENEMY);
    ASSERT_EQ(enemy->SetDestinationTile(5, 7), 1);
    sink.m_Calls.clear();
    enemy->ShowSelectionLook();
    EXPECT_TRUE(sink.CallsStartingWith("Create ").empty());
    SetSceneSink(nullptr);
}

TEST_F(MobileObjectTest, ThePathLinesOwnerIsTheLocalObjectLastShowingItsLine)
{
    CRecordingSceneSink sink;
    SetSceneSink(&sink);
    CScopedTestWorld& world = *m_World;
    world->GetPlayer(PLAYER)->SetZoneOfControlColor(int32_t(0x80112233u));
    CLocalPlayerQueries local;
    SetGameObjectPlayerQueries(&local);
    ResetPathLineValues();
    SmartPtr<CMobileGameObject> first = MakeUnit(0, 0, 8);
    SmartPtr<CMobileGameObject> second = MakeUnit(0, 2, 8);
    SmartPtr<CMobileGameObject> enemy = MakeUnit(0, 7, 8, ENEMY);
    first->SetObjectID(11);
    second->SetObjectID(12);
    enemy->SetObjectID(13);
    ASSERT_EQ(GetPathLineOwner(), -1);

    first->ShowSelectionLook();
    EXPECT_EQ(GetPathLineOwner(), first->GetObjectID());
    second->ShowSelectionLook();
    EXPECT_EQ(GetPathLineOwner(), second->GetObjectID());
    // Another player's object shows no line of the local player's.
    enemy->ShowSelectionLook();
    EXPECT_EQ(GetPathLineOwner(), second->GetObjectID());
    // The first lets go of its own line only.
    first->HideSelectionLook();
    EXPECT_EQ(GetPathLineOwner(), second->GetObjectID());
    second->HideSelectionLook();
    EXPECT_EQ(GetPathLineOwner(), -1);
    // The objects let go of their lines while the sink that made them lives.
    m_Mapper.ClearAllObjects();
    first.Reset();
    second.Reset();
    enemy.Reset();
    SetSceneSink(nullptr);
}
