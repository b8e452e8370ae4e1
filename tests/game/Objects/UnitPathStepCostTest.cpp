#include "game/Objects/Unit.h"

#include "engine/AStarPathFinder.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/engine/TerritoryTestSupport.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/World/TerrainWorldFixture.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{
constexpr int32_t STEP_OWNER = 0;
constexpr int32_t STEP_NEIGHBOUR = 1;
constexpr uint32_t CLOSED = CAStarPathFinder::STEP_IMPOSSIBLE;

// 16 x 16 land with a strait of water in column 8 (a body of its own), two
// major-faction players at peace; player 0 holds (4, 6), player 1 holds
// (5, 5) and (5, 6).
class UnitPathStepCostTest : public TerrainWorld
{
protected:
    void SetUp() override
    {
        TerrainWorld::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Fill(8, 0, 8, MAP_TILES - 1, "Submerged");
        for (int32_t y = 0; y < MAP_TILES; ++y) {
            for (int32_t x = 0; x < MAP_TILES; ++x) {
                m_World->MapData->PeekTile(uint32_t(x), uint32_t(y))->SetGeographicalID(x == 8 ? 2 : 1);
            }
        }
        for (int32_t index = 0; index < 2; ++index) {
            ASSERT_EQ(m_World->AddPlayer(new CPlayer()), index);
            SmartPtr<CFactionConfig> faction(new CFactionConfig());
            faction->SetKeepAlive(0);
            m_World->GetPlayer(index)->SetFaction(faction.Get(), 0);
        }
        CTerritoryGrid* grid = GetWorldSectorMapper()->GetTerritoryGrid();
        ASSERT_NE(grid, nullptr);
        ClaimTiles(*grid, STEP_OWNER, {CGridPoint(4, 6)});
        ClaimTiles(*grid, STEP_NEIGHBOUR, {CGridPoint(5, 5), CGridPoint(5, 6)});
    }

    UnitPtr<CUnit> MakeStepUnit(int32_t x, int32_t y)
    {
        UnitPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
        unit->SetSectorMapper(GetWorldSectorMapper());
        unit->SetOwner(STEP_OWNER);
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        return unit;
    }
};
} // namespace

// Closed tiles cost 31, an enchanted tile ten times its cost, a zone of
// control one may not cross 100 more (and is closed to an explorer); a step
// off land onto water ends the path, on a transport of any owner there
// noted as the boarding tile.
TEST_F(UnitPathStepCostTest, StepCostsOfTheWorldMap)
{
    struct SCase
    {
        const char* name;
        int32_t fromX, fromY, x, y;
        bool blocked;
        bool boat;       // a transport of the neighbour on (x, y)
        bool enchanted;  // a game modifier on (x, y)
        bool exploring;
        uint32_t cost;
        int32_t stopMark;
        bool boards;
    };
    const SCase cases[] = {
        {"land to land", 4, 4, 5, 4, false, false, false, false, 8, 0, false},
        {"blocked tile", 4, 4, 5, 4, true, false, false, false, CLOSED, 1, false},
        {"blocked tile seen from far off the search's own tile", 12, 12, 12, 12, true, false, false, false, 10, 1,
         false},
        {"enchanted tile", 4, 4, 5, 4, false, false, true, false, 80, 0, false},
        {"land to water", 7, 4, 8, 4, false, false, false, false, CLOSED, 1, false},
        {"land to another player's boat", 7, 4, 8, 4, false, true, false, false, CLOSED, 1, true},
        {"into a zone of control from own land", 4, 6, 5, 6, false, false, false, false, 108, 0, false},
        {"into a zone of control, enchanted", 4, 6, 5, 6, false, false, true, false, 1080, 0, false},
        {"inside the zone", 5, 5, 5, 6, false, false, false, false, 8, 0, false},
        {"explorer at the zone", 4, 6, 5, 6, false, false, false, true, CLOSED, 1, false},
    };
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetField("ModType", "Tile");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMapTileInfo* tile = m_World->MapData->PeekTile(uint32_t(c.x), uint32_t(c.y));
        m_World->MapData->SetTileBlocked(uint32_t(c.x), uint32_t(c.y), c.blocked ? 1 : 0);
        SmartPtr<COrvaneGameModifierInstance> instance;
        if (c.enchanted) {
            instance.Attach(CreateGameModifierInstance(modifier.Get()));
            tile->AddModifier(instance.Get());
        }
        UnitPtr<CUnit> boat;
        if (c.boat) {
            boat = MakeStepUnit(c.x, c.y);
            boat->SetOwner(STEP_NEIGHBOUR);
            m_World->AddBoat(boat.get());
        }
        UnitPtr<CUnit> unit = MakeStepUnit(c.fromX == 12 ? 4 : c.fromX, c.fromY == 12 ? 4 : c.fromY);
        if (c.exploring) {
            unit->SetMoveModeCode(CMobileGameObject::MOVE_MODE_EXPLORE);
        }
        EXPECT_EQ(CUnit::UnitPathStepCost(unit.get(), nullptr, c.fromX, c.fromY, c.x, c.y, 0, 0, nullptr), c.cost);
        EXPECT_EQ(unit->GetStepStopMark(), c.stopMark);
        EXPECT_EQ(unit->GetEncounterTile(), c.boards ? CGridPoint(c.x, c.y) : CGridPoint());
        for (int32_t direction = 0; direction < CUnit::STEP_DIRECTION_COUNT; ++direction) {
            EXPECT_EQ(CUnit::GetStepDirectionCosts(0)[direction], 20);
        }
        m_World->MapData->SetTileBlocked(uint32_t(c.x), uint32_t(c.y), 0);
        tile->ClearModifiers();
        if (c.boat) {
            CRecursiveLockGuard hold(m_World->UnitLock);
            m_World->ClearBoats();
        }
    }
}

// The tile counts see terrain alone, and a dungeon on the way ends a
// walking unit's path.
TEST_F(UnitPathStepCostTest, SimpleStepCostsOfferTheObjectsOnTheWay)
{
    UnitPtr<CUnit> unit = MakeStepUnit(4, 4);
    EXPECT_EQ(CUnit::UnitPathStepCostSimple(unit.get(), nullptr, 4, 4, 5, 4, 0, 0, nullptr), 8u);
    EXPECT_EQ(CUnit::UnitPathStepCostSimple(unit.get(), nullptr, 7, 4, 8, 4, 0, 0, nullptr), CLOSED);
    EXPECT_EQ(unit->GetStepStopMark(), 1);

    CDungeon* dungeon = MakeDungeon(90);
    dungeon->SetSectorMapper(GetWorldSectorMapper());
    dungeon->SetTilePosition(5, 4, 0.0f, 0.0f, false);
    m_World->AddDungeon(dungeon);
    EXPECT_EQ(CUnit::UnitPathStepCostSimple(unit.get(), nullptr, 4, 4, 5, 4, 0, 0, nullptr), CLOSED);
    EXPECT_EQ(unit->GetStepStopMark(), 1);
    EXPECT_EQ(CUnit::UnitPathStepCostSimple(unit.get(), nullptr, 4, 4, 4, 5, 0, 0, nullptr), 8u);
    EXPECT_EQ(CUnit::GetStepDirectionCosts(1)[7], 20);
}

// A query keeps the zone-of-control answers it has been given, so a change
// of relations must reach the next query of the same finder: an alliance
// opens the neighbour's land to the following search, and peace closes it
// again.
TEST_F(UnitPathStepCostTest, EachQueryAsksTheRelationsAnew)
{
    UnitPtr<CUnit> unit = MakeStepUnit(4, 6);
    CAStarPathFinder finder(GetWorldSectorMapper(), -1);
    CPlayer* owner = m_World->GetPlayer(STEP_OWNER);
    const auto stepCost = [&]() {
        std::deque<CGridPoint> path;
        uint32_t cost = 0;
        const HRESULT hr = finder.FindPath(unit.get(), 4, 6, &CUnit::UnitPathStepCost, 5, 6, 0, nullptr, 0, 100, path,
                                           &cost);
        return SUCCEEDED(hr) ? cost : CLOSED;
    };
    EXPECT_EQ(stepCost(), 108u) << "at peace: the zone costs more";
    owner->SetRelationLevel(STEP_NEIGHBOUR, CPlayerRelationsType::LEVEL_ALLY);
    EXPECT_EQ(stepCost(), 8u) << "allied";
    owner->SetRelationLevel(STEP_NEIGHBOUR, CPlayerRelationsType::LEVEL_NEUTRAL);
    EXPECT_EQ(stepCost(), 108u) << "at peace again";
}
