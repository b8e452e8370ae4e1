// A radius spell cast on a world map with a unit on every tile: the cast
// finds its spell and caster, and every tile within the radius is asked for
// its units, each of which takes the spell's two modifiers as instances of
// their own. The time per iteration is the time of one cast.

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "tests/game/Spells/SpellCastTestWorld.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t WORLD_CAST_BENCH_SIZE = 64;

// The test world with a tile index, and modifiers that are counted instead
// of kept, so that the cast itself is what is measured.
class CIndexedCastWorld : public CSpellCastTestWorld
{
public:
    void Index()
    {
        m_Tiles.assign(size_t(WORLD_CAST_BENCH_SIZE * WORLD_CAST_BENCH_SIZE), {});
        for (CUnit* unit : m_Units) {
            m_Tiles[size_t(unit->GetTileY() * WORLD_CAST_BENCH_SIZE + unit->GetTileX())].push_back(unit);
        }
    }
    void CollectUnitsAtTile(int32_t x, int32_t y, std::vector<CUnit*>& out) const override
    {
        if (!IsTileOnMap(x, y)) {
            return;
        }
        for (CUnit* unit : m_Tiles[size_t(y * WORLD_CAST_BENCH_SIZE + x)]) {
            unit->AddRef();
            out.push_back(unit);
        }
    }
    int ApplyGameModifierToObject(COrvaneGameModifierInstance&, CUnit&, int32_t) override
    {
        ++m_Reached;
        return 1;
    }

    int64_t m_Reached = 0;

private:
    std::vector<std::vector<CUnit*>> m_Tiles;
};

void AddBenchCastModifier(CSpellDef& spell, const char* attribute)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetInternalName(attribute, 1);
    modifier->SetField("ModType", "Unit");
    modifier->SetField("Attribute", "AdjustUnitStat");
    modifier->SetField("StrVal", attribute);
    modifier->SetField("Value", "-3");
    modifier->SetField("Duration", "2");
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

    CIndexedCastWorld world;
    world.m_Width = WORLD_CAST_BENCH_SIZE;
    world.m_Height = WORLD_CAST_BENCH_SIZE;
    std::vector<UnitPtr<CSpellTestUnit>> units;
    int32_t id = 1;
    for (int32_t y = 0; y < WORLD_CAST_BENCH_SIZE; ++y) {
        for (int32_t x = 0; x < WORLD_CAST_BENCH_SIZE; ++x) {
            units.emplace_back(new CSpellTestUnit((x + y) % 2, x, y));
            units.back()->SetObjectID(id++);
            world.m_Units.push_back(units.back().get());
        }
    }
    world.Index();
    CSpellTestUnit& caster = *units.front();
    const int32_t centre = WORLD_CAST_BENCH_SIZE / 2;
    for (auto _ : state) {
        CEventData_UnitCastSpell event(CEventData_UnitCastSpell::EVENT_NAME, caster.GetObjectID(), "Bench_Firestorm",
                                       centre, centre, {}, 0.0f, {caster.GetObjectID()}, 0);
        benchmark::DoNotOptimize(GetSpellRepository()->PerformCast(event));
    }
    state.counters["reached"] = benchmark::Counter(double(world.m_Reached), benchmark::Counter::kAvgIterations);
    units.clear();
    DestroySpellRepository();
}
BENCHMARK(BM_WorldCastInRadius)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
