// A radius spell cast on the real world map with a unit on every tile: the
// cast finds its spell and caster, and every tile within the radius is asked
// for its units, each of which takes the spell's two modifiers as instances
// of their own. The modifiers act at once and are not kept, so that every
// iteration casts on the same world. The time per iteration is the time of
// one cast.

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"
#include "tests/game/Objects/UnitPtr.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t WORLD_CAST_BENCH_SIZE = 64;
constexpr int32_t WORLD_CAST_BENCH_SECTOR = 16;

void AddBenchCastModifier(CSpellDef& spell, const char* attribute)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetInternalName(attribute, 1);
    modifier->SetField("ModType", "Unit");
    modifier->SetField("Attribute", "AdjustUnitStat");
    modifier->SetField("StrVal", attribute);
    modifier->SetField("Value", "1");
    spell.AddChild(modifier.Get());
}

void BM_WorldCastInRadius(benchmark::State& state)
{
    BuildSpellDefTables();
    CreateSpellRepository();
    {
        SmartPtr<CSpellDef> spell;
        spell.Attach(GetSpellRepository()->FindOrCreateSpellDef("Bench_Firestorm"));
        spell->SetField("SpellTargetType", "EnemyUnit");
        spell->SetField("Radius", std::to_string(state.range(0)).c_str());
        spell->SetField("AllowFriendlyFireInRadius", "1");
        spell->SetField("UnitAppSpecifier", "ApplyToAll");
        spell->SetField("CanStack", "1");
        AddBenchCastModifier(*spell, "UnitStat_Attack");
        AddBenchCastModifier(*spell, "UnitStat_Defense");
        spell->OnEndLoadData();
    }

    CreateWorldObject();
    CWorld* world = GetWorld();
    world->MapData = new CMapData();
    world->MapData->AddRef();
    world->MapData->Initialize(WORLD_CAST_BENCH_SIZE, WORLD_CAST_BENCH_SIZE, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f,
                               100.0f);
    CreateWorldSectorMapper(100, WORLD_CAST_BENCH_SECTOR, WORLD_CAST_BENCH_SIZE / WORLD_CAST_BENCH_SECTOR,
                            WORLD_CAST_BENCH_SIZE / WORLD_CAST_BENCH_SECTOR);
    world->AddPlayer(new CPlayer());
    world->AddPlayer(new CPlayer());
    std::vector<UnitPtr<CUnit>> units;
    int32_t id = 1;
    for (int32_t y = 0; y < WORLD_CAST_BENCH_SIZE; ++y) {
        for (int32_t x = 0; x < WORLD_CAST_BENCH_SIZE; ++x) {
            units.emplace_back(new CUnit(nullptr, nullptr, nullptr));
            units.back()->SetOwner((x + y) % 2);
            units.back()->SetTilePosition(x, y, 0.0f, 0.0f, false);
            units.back()->SetObjectID(id++);
            world->AddUnit(units.back().get());
        }
    }
    CUnit& caster = *units.front();
    const int32_t centre = WORLD_CAST_BENCH_SIZE / 2;
    int64_t reached = 0;
    for (auto _ : state) {
        CEventData_UnitCastSpell event(CEventData_UnitCastSpell::EVENT_NAME, caster.GetObjectID(), "Bench_Firestorm",
                                       centre, centre, {}, 0.0f, {caster.GetObjectID()}, 0);
        benchmark::DoNotOptimize(GetSpellRepository()->PerformCast(event));
        reached += int64_t(event.GetTargets().size());
    }
    state.counters["reached"] = benchmark::Counter(double(reached), benchmark::Counter::kAvgIterations);
    DestroyWorldObject();
    DestroyWorldSectorMapper();
    units.clear();
    DestroySpellRepository();
}
BENCHMARK(BM_WorldCastInRadius)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
