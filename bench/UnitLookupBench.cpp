// The world's unit lookup by object id on a world of 2,000 units: each
// iteration looks up every id once, in a scrambled order, plus one id that
// no unit has (a full walk of the list). The time per iteration divided by
// 2,001 is the cost of one CWorld::GetUnitByID.

#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int32_t UNIT_LOOKUP_BENCH_UNITS = 2000;

void BM_GetUnitByID(benchmark::State& state)
{
    CreateWorldObject();
    CWorld* world = GetWorld();
    std::vector<CUnit*> units;
    for (int32_t id = 0; id < UNIT_LOOKUP_BENCH_UNITS; ++id) {
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetObjectID(id);
        world->AddUnit(unit);
        units.push_back(unit);
    }
    // Every id once, spread over the list (7 and 2,000 share no factor).
    std::vector<int32_t> order;
    for (int32_t i = 0; i < UNIT_LOOKUP_BENCH_UNITS; ++i) {
        order.push_back((i * 7) % UNIT_LOOKUP_BENCH_UNITS);
    }
    order.push_back(UNIT_LOOKUP_BENCH_UNITS);

    for (auto _ : state) {
        for (int32_t id : order) {
            CUnit* unit = world->GetUnitByID(id);
            benchmark::DoNotOptimize(unit);
            if (unit != nullptr) {
                unit->Release();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(order.size()));

    world->Clear();
    for (CUnit* unit : units) {
        unit->SetKeepAlive(0);
        unit->AddRef();
        unit->Release();
    }
    DestroyWorldObject();
}
BENCHMARK(BM_GetUnitByID)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
