// The tactical battle controller's turn loop on a battle map read from a map
// file (40 x 24 tiles of grassland with a line of boulders across the middle,
// start tiles for eight units a side): two armies of eight real units, the
// battle run frame by frame with no computer decider, so every unit's turn
// comes round, finds no order and ends. Time per unit turn, with the frames
// a turn took.

#include "BenchGame.h"
#include "BenchTacticalMap.h"

#include "engine/Core/SmartPtr.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t MAP_WIDTH = 40;
constexpr int32_t MAP_HEIGHT = 24;
constexpr int32_t SIDE_SIZE = 8;
constexpr float FRAME_SECONDS = 0.05f;
// A unit turn that takes longer has stalled.
constexpr int32_t MAX_FRAMES_PER_TURN = 10000;
const char* const UNIT_TYPES[] = {"Shieldbearers", "Militia"};
const char* const MAP_NAME = "Bench_Turn_Field";

class CTurnBenchWorld
{
public:
    CTurnBenchWorld()
    {
        SHeadlessGameSetup setup;
        setup.mapName = "Highmoor_Vale";
        setup.computerPlayers = 2;
        setup.seed = 5;
        m_World = benchgame::StartBenchGame(setup);
        if (m_World != nullptr) {
            m_Ready = Build();
        }
    }
    ~CTurnBenchWorld()
    {
        if (m_World == nullptr) {
            return;
        }
        if (CTacticalBattle* battle = GetTacticalBattle()) {
            battle->Reset();
        }
        DestroyTacticalSectorMapper();
        m_Armies.clear();
        EndHeadlessGame();
        UnloadHeadlessDefinitions();
    }
    CTurnBenchWorld(const CTurnBenchWorld&) = delete;
    CTurnBenchWorld& operator=(const CTurnBenchWorld&) = delete;

    bool Ready() const { return m_Ready; }
    const char* Failure() const { return m_Failure; }

private:
    bool Build()
    {
        const int32_t attacking = m_World->AddPlayer(new CPlayer());
        const int32_t defending = m_World->AddPlayer(new CPlayer());
        int32_t x = 0;
        int32_t y = 0;
        if (!FindOpenTile(x, y, -1, -1)) {
            return Fail("no open world tile");
        }
        m_Armies.push_back(MakeArmy(attacking, x, y));
        if (!FindOpenTile(x, y, x, y)) {
            return Fail("no second open world tile");
        }
        m_Armies.push_back(MakeArmy(defending, x, y));
        if (m_Armies[0].size() != size_t(SIDE_SIZE) || m_Armies[1].size() != size_t(SIDE_SIZE) || !WriteMap()) {
            return Fail("the armies or the battle map file could not be made");
        }
        // A headless game has no battle map until one is made.
        m_World->CreateTacticalMapData();
        STacticalBattleEntry entry;
        entry.attacker = m_Armies[0].front().Get();
        entry.defender = m_Armies[1].front().Get();
        entry.mapName = MAP_NAME;
        if (StartTacticalBattle(entry) == 0) {
            return Fail("the battle did not start");
        }
        CTacticalBattle* battle = GetTacticalBattle();
        battle->StartBattle();
        // Both sides' units are the computer's, and no decider is set.
        battle->ToggleAutoPlay();
        if (battle->GetUnits().size() != size_t(2 * SIDE_SIZE) ||
            m_World->TacticalMapData->GetWidth() != uint32_t(MAP_WIDTH)) {
            return Fail("the battle is not on the bench map with every unit deployed");
        }
        return true;
    }

    bool Fail(const char* why)
    {
        m_Failure = why;
        return false;
    }

    bool FindOpenTile(int32_t& x, int32_t& y, int32_t takenX, int32_t takenY) const
    {
        COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        for (y = 1; y + 1 < m_World->GetMapHeight(); ++y) {
            for (x = 1; x + 1 < m_World->GetMapWidth(); ++x) {
                if ((x != takenX || y != takenY) && mapper != nullptr &&
                    m_World->MapData->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_LAND &&
                    m_World->MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) == 0 &&
                    mapper->GetTileOwner(x, y) == -1) {
                    return true;
                }
            }
        }
        return false;
    }

    // Eight units of the owner on the tile, the first leading the others.
    std::vector<SmartPtr<CUnit>> MakeArmy(int32_t owner, int32_t x, int32_t y)
    {
        std::vector<SmartPtr<CUnit>> army;
        for (int32_t i = 0; i < SIDE_SIZE; ++i) {
            const char* name = UNIT_TYPES[i % 2];
            SmartPtr<CUnitType> type;
            type.Attach(FindUnitTypeByName(name));
            if (!type) {
                return {};
            }
            SmartPtr<CMobileGameObject> made;
            made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, owner, name, x, y, type.Get(), 1, 1,
                                                   -1, -1, -1));
            SmartPtr<CUnit> unit(dynamic_cast<CUnit*>(made.Get()));
            if (!unit) {
                return {};
            }
            if (!army.empty() && army.front()->AddArmyMember(unit.Get(), 1) == 0) {
                return {};
            }
            army.push_back(unit);
        }
        return army;
    }

    // The attackers' start tiles in a column on the west, the defenders' on
    // the east; boulders every third tile of the middle column.
    bool WriteMap() const
    {
        benchgame::STacticalMapFile map;
        map.width = MAP_WIDTH;
        map.height = MAP_HEIGHT;
        for (int32_t i = 0; i < SIDE_SIZE; ++i) {
            map.attackerStarts.push_back({4, 8 + i});
            map.defenderStarts.push_back({MAP_WIDTH - 5, 8 + i});
        }
        for (int32_t y = 0; y < MAP_HEIGHT; y += 3) {
            map.blocked.push_back({MAP_WIDTH / 2, y});
        }
        return m_Maps.Write(MAP_NAME, map);
    }

    benchgame::CTacticalMapFolder m_Maps{"turnbench"};
    CWorld* m_World = nullptr;
    bool m_Ready = false;
    const char* m_Failure = "the game did not start";
    std::vector<std::vector<SmartPtr<CUnit>>> m_Armies;
};

std::unique_ptr<CTurnBenchWorld> g_Bench;

// The unit and turn of the current turn-order entry.
std::pair<const CTacticalUnit*, uint32_t> CurrentTurn(CTacticalBattle& battle)
{
    const InitiativeEvent* entry = battle.GetTurnOrder().GetCurrentEntry();
    return entry != nullptr ? std::make_pair(static_cast<const CTacticalUnit*>(entry->GetUnit()), entry->GetTurnIndex())
                            : std::make_pair(static_cast<const CTacticalUnit*>(nullptr), 0u);
}

// One unit turn: frames until the turn order has moved on.
void BM_TacticalUnitTurn(benchmark::State& state)
{
    if (!g_Bench) {
        g_Bench = std::make_unique<CTurnBenchWorld>();
    }
    if (!g_Bench->Ready()) {
        state.SkipWithError(g_Bench->Failure());
        return;
    }
    CTacticalBattle& battle = *GetTacticalBattle();
    int64_t frames = 0;
    for (auto _ : state) {
        const auto turn = CurrentTurn(battle);
        int32_t framesThisTurn = 0;
        while (CurrentTurn(battle) == turn && framesThisTurn < MAX_FRAMES_PER_TURN) {
            battle.Update(FRAME_SECONDS);
            for (CTacticalUnit* unit : battle.GetUnits()) {
                unit->MarkStateDrawn();
            }
            ++framesThisTurn;
        }
        if (framesThisTurn == MAX_FRAMES_PER_TURN || battle.IsBattleOver() != 0) {
            state.SkipWithError("the turn order stalled or the battle ended");
            break;
        }
        frames += framesThisTurn;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_turn"] = double(frames) / double(state.iterations() == 0 ? 1 : state.iterations());
}
BENCHMARK(BM_TacticalUnitTurn)->Unit(benchmark::kMicrosecond);

} // namespace

// The game is taken down before the program's statics go, the battle
// controller among them.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    g_Bench.reset();
    benchmark::Shutdown();
    return 0;
}
