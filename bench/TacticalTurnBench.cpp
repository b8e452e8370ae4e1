// The tactical battle controller's turn loop on a battle map read from a map
// file (40 x 24 tiles of grassland with a line of boulders across the middle,
// start tiles for eight units a side): two armies of eight real units, the
// battle run frame by frame with no computer decider, so every unit's turn
// comes round, finds no order and ends. Time per unit turn, with the frames
// a turn took.

#include "BenchTacticalBattle.h"

#include "game/Battle/InitiativeEvent.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Map/MapData.h"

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

class CTurnBenchWorld : public benchgame::CBenchBattleWorld
{
public:
    CTurnBenchWorld() : CBenchBattleWorld("turnbench") { m_Ready = Build(); }

private:
    bool Build()
    {
        if (!MakeArmies(SIDE_SIZE, [](int32_t i) { return UNIT_TYPES[i % 2]; }) || !StartBattle(MAP_NAME, Map())) {
            return false;
        }
        CTacticalBattle* battle = GetTacticalBattle();
        // Both sides' units are the computer's, and no decider is set.
        battle->ToggleAutoPlay();
        if (battle->GetUnits().size() != size_t(2 * SIDE_SIZE) ||
            m_World->TacticalMapData->GetWidth() != uint32_t(MAP_WIDTH)) {
            return Fail("the battle is not on the bench map with every unit deployed");
        }
        return true;
    }

    // The attackers' start tiles in a column on the west, the defenders' on
    // the east; boulders every third tile of the middle column.
    static benchgame::STacticalMapFile Map()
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
        return map;
    }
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
