// The all-enemies form of a tactical spell on a full 32 x 32 battle map:
// every tile is asked for its unit, and each of the enemies takes the
// spell's two modifiers (or its spell-resist one). The time per iteration is
// the time of one cast.

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/TacticalSpellCasting.h"
#include "tests/game/Battle/FakeTacticalBattle.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// The fake battle with a tile index, so that the look-ups cost what a real
// battle map's cost and the cast itself is what is measured.
class CIndexedBenchBattle : public CFakeTacticalBattle
{
public:
    void Index()
    {
        m_Tiles.fill(nullptr);
        for (const auto& unit : units) {
            m_Tiles[size_t(unit->y * SIZE + unit->x)] = unit.get();
        }
    }
    CTacticalUnit* FindTacticalUnitAt(int32_t x, int32_t y) const override
    {
        if (x < 0 || y < 0 || x >= SIZE || y >= SIZE) {
            return nullptr;
        }
        return m_Tiles[size_t(y * SIZE + x)];
    }
    void CollectTacticalUnitsAtTile(int32_t x, int32_t y, std::vector<CTacticalUnit*>& out) const override
    {
        if (CTacticalUnit* unit = FindTacticalUnitAt(x, y)) {
            out.push_back(unit);
        }
    }

private:
    std::array<CFakeTacticalUnit*, SIZE * SIZE> m_Tiles{};
};

SmartPtr<COrvaneGameModifier> MakeBenchTacticalModifier(const char* attribute, bool resist)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetInternalName(attribute, 1);
    modifier->SetField("ModType", "Unit");
    modifier->SetField("Attribute", attribute);
    modifier->SetField("Value", "-3");
    modifier->SetField("Duration", "2");
    if (resist) {
        modifier->SetField("IsForSpellResist", "1");
    }
    return modifier;
}

void BM_TacticalCastAllEnemies(benchmark::State& state)
{
    const int32_t enemies = int32_t(state.range(0));
    BuildSpellDefTables();
    SmartPtr<CSpellDef> spell(new CSpellDef());
    spell->SetInternalName("Bench_WitherAll", 1);
    spell->SetField("SpellType", "Tactical");
    spell->SetField("SpellClass", "Offensive");
    spell->SetField("SpellTargetType", "AllEnemyUnits");
    spell->AddChild(MakeBenchTacticalModifier("Weaken", false).Get());
    spell->AddChild(MakeBenchTacticalModifier("Sap", false).Get());
    spell->AddChild(MakeBenchTacticalModifier("Slow", true).Get());
    spell->OnEndLoadData();

    CIndexedBenchBattle battle;
    CFakeTacticalUnit& caster = battle.AddUnit(0, 0, 0);
    for (int32_t i = 0; i < enemies; ++i) {
        battle.AddUnit(1, 31 - i % 16, (i / 16) * 2 % 32 + (i / 256));
    }
    for (int32_t i = 0; i < 15; ++i) {
        battle.AddUnit(0, 1 + i, 0);
    }
    battle.Index();
    std::vector<STacticalApplyEntry> out;
    for (auto _ : state) {
        battle.applied.clear();
        out.clear();
        STacticalCastRecord cast;
        cast.castID = 1;
        // Every fourth enemy resists.
        for (int32_t id = 2; id < enemies + 2; id += 4) {
            cast.outcomes[id] = CTacticalUnit::OUTCOME_RESISTED;
        }
        ApplyTacticalSpellToAllEnemies(*spell, caster, cast, out, 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["targets"] = double(out.size());
}
BENCHMARK(BM_TacticalCastAllEnemies)->Arg(16)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
