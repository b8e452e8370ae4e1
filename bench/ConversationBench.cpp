// ConversationBench: what it costs to open a computer player's conversation
// while the world's units are busy elsewhere.
// - BM_ConversationTagSet: a headless game on City_Test (the local player
//   and one computer player) with 2,000 of the speaker's militia on the
//   map's land; the conversation tag set filled for the computer player
//   speaking to the local one (FillConversationTags: both realms' names,
//   gold and capitals, and the world's best champion and monster, which
//   walk the unit list), while another thread holds the unit-map lock for
//   writing 5 ms at a time with 1 ms between. ms a fill; the counter
//   longest_ms is the slowest fill of the run (each of its two walks of the
//   unit list may find the lock held and wait out the rest of a hold).
// Bench-only.

#include "BenchGame.h"

#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"
#include "game/Objects/Unit.h"
#include "game/Player/ConversationTagSets.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
constexpr int32_t CONVERSATION_BENCH_UNITS = 2000;
constexpr auto CONVERSATION_BENCH_HOLD = std::chrono::milliseconds(5);
constexpr auto CONVERSATION_BENCH_GAP = std::chrono::milliseconds(1);

[[noreturn]] void FailConversationBench(const char* step)
{
    std::fprintf(stderr, "ConversationBench: %s failed\n", step);
    std::abort();
}

bool IsConversationBenchLand(const CWorld& world, int32_t x, int32_t y)
{
    return world.IsTileOnMap(x, y) && world.MapData != nullptr &&
           world.MapData->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_LAND &&
           world.MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) == 0;
}

class CConversationBenchGame
{
public:
    CConversationBenchGame()
    {
        SHeadlessGameSetup setup;
        setup.mapName = "City_Test";
        setup.computerPlayers = 1;
        setup.humanFirstPlayer = true;
        setup.seed = 3;
        m_World = benchgame::StartBenchGame(setup);
        if (m_World == nullptr || m_World->GetLocalPlayer() == nullptr) {
            FailConversationBench("starting the game");
        }
        for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
            CPlayer* player = m_World->GetPlayer(index);
            if (player != nullptr && player->IsAI() && index != m_World->LocalPlayerIndex) {
                m_Speaker = player;
                break;
            }
        }
        if (m_Speaker == nullptr) {
            FailConversationBench("finding the computer player");
        }
        MakeUnits();
    }

    CPlayer& Speaker() const { return *m_Speaker; }
    CPlayer& Listener() const { return *m_World->GetLocalPlayer(); }
    CWorld& World() const { return *m_World; }

private:
    // The land holds fewer tiles than the bench has units: several a tile.
    void MakeUnits()
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("Militia"));
        if (!type) {
            FailConversationBench("finding the militia");
        }
        const int32_t width = m_World->GetMapWidth();
        const int32_t height = m_World->GetMapHeight();
        for (int32_t pass = 0; pass < 64 && int32_t(m_Units.size()) < CONVERSATION_BENCH_UNITS; ++pass) {
            for (int32_t y = 0; y < height && int32_t(m_Units.size()) < CONVERSATION_BENCH_UNITS; ++y) {
                for (int32_t x = 0; x < width && int32_t(m_Units.size()) < CONVERSATION_BENCH_UNITS; ++x) {
                    if (!IsConversationBenchLand(*m_World, x, y)) {
                        continue;
                    }
                    SmartPtr<CMobileGameObject> made;
                    made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, m_Speaker->GetPlayerIndex(),
                                                           "Militia", x, y, type.Get(), 1, 1, -1, -1, -1));
                    if (SmartPtr<CUnit> unit(dynamic_cast<CUnit*>(made.Get())); unit) {
                        m_Units.push_back(unit);
                    }
                }
            }
        }
        if (int32_t(m_Units.size()) < CONVERSATION_BENCH_UNITS) {
            FailConversationBench("making the units");
        }
    }

    CWorld* m_World = nullptr;
    CPlayer* m_Speaker = nullptr;
    std::vector<SmartPtr<CUnit>> m_Units;
};

CConversationBenchGame& GetConversationBenchGame()
{
    // Made once for the run; the program's end takes it down with the game.
    static CConversationBenchGame* game = new CConversationBenchGame();
    return *game;
}

// Holds the world's unit lock for writing, as a turn's moves do, until told
// to stop.
class CConversationBenchLockHolder
{
public:
    explicit CConversationBenchLockHolder(CWorld& world)
        : m_Thread([this, &world]() {
              while (!m_Stop.load()) {
                  {
                      CRecursiveLockGuard hold(world.UnitLock);
                      std::this_thread::sleep_for(CONVERSATION_BENCH_HOLD);
                  }
                  std::this_thread::sleep_for(CONVERSATION_BENCH_GAP);
              }
          })
    {
    }
    ~CConversationBenchLockHolder()
    {
        m_Stop.store(true);
        m_Thread.join();
    }
    CConversationBenchLockHolder(const CConversationBenchLockHolder&) = delete;
    CConversationBenchLockHolder& operator=(const CConversationBenchLockHolder&) = delete;

private:
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

void BM_ConversationTagSet(benchmark::State& state)
{
    CConversationBenchGame& game = GetConversationBenchGame();
    SConversationTagInputs inputs;
    inputs.otherPlayer = game.Listener().GetPlayerIndex();
    inputs.goldOffer = 100.0f;
    double longestMs = 0.0;
    {
        CConversationBenchLockHolder holder(game.World());
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            CFlavorText_GenericTagReplacer replacer;
            FillConversationTags(replacer, game.Speaker(), game.Listener(), inputs);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longestMs = std::max(longestMs, took.count());
            benchmark::DoNotOptimize(&replacer);
        }
    }
    state.counters["longest_ms"] = longestMs;
    state.SetLabel("2000 units, the unit lock held 5 ms of every 6");
}
BENCHMARK(BM_ConversationTagSet)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
