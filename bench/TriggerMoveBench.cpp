// A unit's moves (CUnit::MoveToTile) under map triggers in a headless
// game on the bundled definitions: 1,000 moves of the watched player's
// sovereign between two neighbouring tiles, with the trigger manager holding
// no triggers (the move alone) and 200 (the move and the trigger walk; the
// map's own triggers are cleared first).
// Of the 200, 150 are world-tile triggers with four tiles each, ten of them
// on the two tiles walked (repeatable, so they fire on every visit), and 50
// are adjacent-to-unit triggers, each of which looks at the units near every
// tile entered. Reported per move ("us_per_move"); "fired" counts the
// firings of one batch.

#include "BenchGame.h"

#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int32_t BENCH_MOVES = 1000;
constexpr int32_t BENCH_TILE_TRIGGERS = 150;
constexpr int32_t BENCH_ADJACENT_TRIGGERS = 50;
constexpr int32_t BENCH_TRIGGERS_ON_PATH = 10;
constexpr int32_t BENCH_TILES_PER_TRIGGER = 4;
constexpr const char* BENCH_MAP = "Highmoor_Vale";
constexpr const char* BENCH_TARGET_TYPE = "Sovereign_Human_Male";

class CTriggerMoveBenchGame
{
public:
    CTriggerMoveBenchGame()
    {
        SHeadlessGameSetup setup;
        setup.mapName = BENCH_MAP;
        setup.computerPlayers = 2;
        setup.seed = 7;
        CWorld* world = benchgame::StartBenchGame(setup);
        if (world == nullptr || GetTriggerManager() == nullptr) {
            std::abort();
        }
        CPlayer* player = world->GetPlayer(world->LocalPlayerIndex);
        if (player == nullptr) {
            std::abort();
        }
        m_Unit.Attach(player->GetSovereign());
        if (!m_Unit) {
            std::abort();
        }
        m_HomeX = m_Unit->GetTileX();
        m_HomeY = m_Unit->GetTileY();
        // The first neighbour the unit can step onto, and back.
        for (int32_t dy = -1; dy <= 1 && m_NextX < 0; ++dy) {
            for (int32_t dx = -1; dx <= 1 && m_NextX < 0; ++dx) {
                const int32_t x = m_HomeX + dx;
                const int32_t y = m_HomeY + dy;
                if ((dx != 0 || dy != 0) && m_Unit->MoveToTile(x, y) != 0 && m_Unit->GetTileX() == x &&
                    m_Unit->GetTileY() == y && m_Unit->MoveToTile(m_HomeX, m_HomeY) != 0) {
                    m_NextX = x;
                    m_NextY = y;
                }
            }
        }
        if (m_NextX < 0) {
            std::abort();
        }
        GetTriggerManager()->SetFiredObserver([this](const CGameTrigger&) { ++m_Fired; });
    }

    // The manager emptied and, for a count above 0, the 200 triggers added.
    void PlaceTriggers(int32_t count)
    {
        CTriggerManager* manager = GetTriggerManager();
        manager->Clear();
        if (count == 0) {
            return;
        }
        const int32_t owner = m_Unit->GetOwner();
        const int32_t width = manager->GetMapWidth();
        const int32_t height = manager->GetMapHeight();
        for (int32_t n = 0; n < BENCH_TILE_TRIGGERS; ++n) {
            SmartPtr<CGameTrigger> trigger;
            trigger.Attach(manager->CreateTrigger(CGameTrigger::KIND_WORLD_TILE, 1));
            trigger->SetField("InternalName", ("BenchTile" + std::to_string(n)).c_str());
            trigger->SetPlayerID(owner);
            trigger->SetRepeatable(1);
            trigger->SetRequiresChampion(0);
            for (int32_t t = 0; t < BENCH_TILES_PER_TRIGGER; ++t) {
                const int32_t spread = n * BENCH_TILES_PER_TRIGGER + t;
                trigger->AddWorldTile((spread * 7) % width, (spread * 13) % height);
            }
            if (n < BENCH_TRIGGERS_ON_PATH) {
                trigger->AddWorldTile(n % 2 == 0 ? m_HomeX : m_NextX, n % 2 == 0 ? m_HomeY : m_NextY);
            }
            manager->AddTrigger(trigger.Get());
        }
        for (int32_t n = 0; n < BENCH_ADJACENT_TRIGGERS; ++n) {
            SmartPtr<CGameTrigger> trigger;
            trigger.Attach(manager->CreateTrigger(CGameTrigger::KIND_ADJACENT_TO_UNIT, 1));
            trigger->SetField("InternalName", ("BenchNear" + std::to_string(n)).c_str());
            trigger->SetField("UnitTypeName", BENCH_TARGET_TYPE);
            trigger->SetField("UnitOwnedBy", "-1");
            trigger->SetPlayerID(owner);
            trigger->SetRequiresChampion(0);
            manager->AddTrigger(trigger.Get());
        }
    }

    // One batch of moves, there and back.
    void Move()
    {
        for (int32_t n = 0; n < BENCH_MOVES; ++n) {
            const bool out = n % 2 == 0;
            m_Unit->MoveToTile(out ? m_NextX : m_HomeX, out ? m_NextY : m_HomeY);
        }
    }

    int64_t TakeFired()
    {
        const int64_t fired = m_Fired;
        m_Fired = 0;
        return fired;
    }

private:
    SmartPtr<CUnit> m_Unit;
    int32_t m_HomeX = -1;
    int32_t m_HomeY = -1;
    int32_t m_NextX = -1;
    int32_t m_NextY = -1;
    int64_t m_Fired = 0;
};

int32_t CountTriggers()
{
    std::vector<CGameTrigger*> triggers;
    const int32_t count = GetTriggerManager()->GetAllTriggers(triggers);
    for (CGameTrigger* trigger : triggers) {
        trigger->Release();
    }
    return count;
}

CTriggerMoveBenchGame& BenchGame()
{
    static CTriggerMoveBenchGame game;
    return game;
}

void BM_UnitMovesUnderTriggers(benchmark::State& state)
{
    CTriggerMoveBenchGame& game = BenchGame();
    game.PlaceTriggers(int32_t(state.range(0)));
    game.TakeFired();
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.Move();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double batches = double(state.iterations());
    state.counters["us_per_move"] = seconds * 1e6 / (batches * BENCH_MOVES);
    state.counters["fired"] = double(game.TakeFired()) / batches;
    state.counters["triggers"] = double(CountTriggers());
}
BENCHMARK(BM_UnitMovesUnderTriggers)
    ->Arg(0)
    ->Arg(BENCH_TILE_TRIGGERS + BENCH_ADJACENT_TRIGGERS)
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
