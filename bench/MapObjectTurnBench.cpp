// The map objects' part of an end of turn on a generated 128 x 96 map of a
// headless two-player game, with 300 goodie huts (100 wolf lairs whose
// guardians respawn, 100 guarded dens, 100 repeatable ruins) and 50
// wildlands areas of 30 tiles each, holding two wolves of the wildlands
// player apiece. One iteration is one end of turn's map-object work, the
// world's own operations in the order the turn flow runs them: the huts'
// turn (CWorld::UpdateGoodieHuts, run between turns), the purge of
// destroyed map objects with the wildlands areas' drop of their destroyed
// objects (PurgeDestroyedMapObjects), the mountain rebuild of painted
// terrain (RebuildMountains) and the game object manager's deletion of
// destroyed objects (DeleteDestroyedGameObjects). Before each iteration,
// untimed, the armies of five hut guardians are slain in turn (so that
// slots empty, count down and respawn) and the lairs' upgrade countdowns
// are set back (so that they stay lairs however many turns run). Each
// step's share is reported as ms_huts, ms_purge, ms_terrain, ms_delete.

#include "MapObjectBenchWorld.h"

#include "game/Objects/GameObjectManager.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

constexpr int32_t HUTS_PER_KIND = 100;
constexpr int32_t AREAS = 50;
constexpr int32_t CREATURES_PER_AREA = 2;
constexpr int32_t SLAIN_PER_TURN = 5;
constexpr int32_t LAIR_UPGRADE_TURNS = 60;

// The next living guardian of a lair from the cursor on, slain as the
// hut's own upgrade step slays them; 1 when one was found.
int32_t SlayNextGuardian(const mapobjectbench::CMapObjectBenchWorld& bench, size_t& cursor)
{
    const auto& huts = bench.Huts();
    for (size_t step = 0; step < huts.size(); ++step) {
        CGoodieHut* hut = huts[(cursor + step) % huts.size()].Get();
        for (int32_t slot = 0; slot < hut->GetGuardianSlotCount(); ++slot) {
            CMobileGameObject* guardian = hut->PeekGuardian(slot);
            if (guardian != nullptr && !guardian->IsDestroyed()) {
                // The whole army falls with its leader, as in a lost battle.
                std::vector<CUnit*> standing;
                GetWorld()->CollectUnitsAtTile(guardian->GetTileX(), guardian->GetTileY(), standing, true);
                for (CUnit* unit : standing) {
                    if (unit == guardian || unit->GetArmy() == guardian) {
                        unit->SetDestroyed(true, true);
                        unit->SetRegistered(false);
                    }
                    unit->Release();
                }
                guardian->SetDestroyed(true, true);
                guardian->SetRegistered(false);
                cursor = (cursor + step + 1) % huts.size();
                return 1;
            }
        }
    }
    return 0;
}

int32_t CountLivingGuardians(const mapobjectbench::CMapObjectBenchWorld& bench)
{
    int32_t living = 0;
    for (const auto& hut : bench.Huts()) {
        for (int32_t slot = 0; slot < hut->GetGuardianSlotCount(); ++slot) {
            const CMobileGameObject* guardian = hut->PeekGuardian(slot);
            living += guardian != nullptr && !guardian->IsDestroyed() ? 1 : 0;
        }
    }
    return living;
}

void BM_MapObjectEndOfTurn(benchmark::State& state)
{
    mapobjectbench::CMapObjectBenchWorld bench;
    if (!bench.Ready()) {
        state.SkipWithError("no headless game could be started");
        return;
    }
    const int32_t areas = bench.AddWildlands(AREAS, CREATURES_PER_AREA);
    // The lairs first: they are the ones slain and held back from upgrading.
    const int32_t lairs = bench.AddGoodieHuts("Lair_WolfDen", HUTS_PER_KIND);
    const int32_t huts = lairs + bench.AddGoodieHuts("GoodieHut_WolfDen", HUTS_PER_KIND) +
                         bench.AddGoodieHuts("GoodieHut_Ruins", HUTS_PER_KIND);
    CWorld& world = bench.World();
    const int32_t guardiansAtStart = CountLivingGuardians(bench);
    size_t cursor = 0;
    int64_t slain = 0;
    // Each step's share, timed inside the iteration.
    double stepSeconds[4] = {};
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t i = 0; i < SLAIN_PER_TURN; ++i) {
            slain += SlayNextGuardian(bench, cursor);
        }
        for (int32_t i = 0; i < lairs; ++i) {
            bench.Huts()[size_t(i)]->SetTurnsToUpgrade(LAIR_UPGRADE_TURNS);
        }
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        world.UpdateGoodieHuts();
        const Clock::time_point hutsDone = Clock::now();
        world.PurgeDestroyedMapObjects();
        const Clock::time_point purgeDone = Clock::now();
        world.RebuildMountains(-1, -1, -1, -1);
        if (world.MapData != nullptr && world.MapData->AreRiversChanged() != 0) {
            world.RebuildRiverObjects();
        }
        const Clock::time_point terrainDone = Clock::now();
        DeleteDestroyedGameObjects();
        const Clock::time_point end = Clock::now();
        stepSeconds[0] += Seconds(hutsDone - start);
        stepSeconds[1] += Seconds(purgeDone - hutsDone);
        stepSeconds[2] += Seconds(terrainDone - purgeDone);
        stepSeconds[3] += Seconds(end - terrainDone);
    }
    const char* const stepNames[] = {"ms_huts", "ms_purge", "ms_terrain", "ms_delete"};
    for (int32_t step = 0; step < 4; ++step) {
        state.counters[stepNames[step]] =
            benchmark::Counter(stepSeconds[step] * 1000.0, benchmark::Counter::kAvgIterations);
    }
    int32_t hutsLeft = 0;
    int32_t lairsLeft = 0;
    int32_t camps = 0;
    world.CountGoodieHuts(hutsLeft, lairsLeft, camps);
    state.counters["map"] = double(bench.Width() * 1000 + bench.Height());
    state.counters["huts"] = double(huts);
    state.counters["huts_living_end"] = double(hutsLeft + lairsLeft + camps);
    state.counters["areas"] = double(areas);
    state.counters["area_tiles"] = double(world.GetNumWildlandsTiles());
    state.counters["creatures"] = double(bench.Creatures());
    state.counters["guardians_start"] = double(guardiansAtStart);
    state.counters["guardians_end"] = double(CountLivingGuardians(bench));
    state.counters["guardians_slain"] = double(slain);
    // Destroyed units stay on the world's unit list (its purge does not
    // take units yet): the list grows by every army slain.
    state.counters["world_units_end"] = double(world.GetNumUnits());
    state.counters["units_filed_end"] = double(bench.Count().m_ByKind[GAME_OBJECT_KIND_UNIT]);
}
BENCHMARK(BM_MapObjectEndOfTurn)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
