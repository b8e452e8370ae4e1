// Battles between two armies of eight real units of a headless game on
// Highmoor_Vale (Shieldbearers, Longbowmen and Outriders by turns, both
// computer players):
// - a quick battle resolved at once (battles per second; 200 battles, as
//   one takes tens of milliseconds; the units' hit
//   points are restored after each battle so that every one starts whole);
// - one weapon damage estimate and one rolled melee attack between two of
//   them (time and heap allocations per call);
// - 100,000 spell damage estimates and maximum-damage estimates between the
//   same two (time and heap allocations per call): the spell is the sample
//   data's "Spell_Cinderburst", the maximum one strike of its effects.

#include "BenchGame.h"

#include "engine/Core/SmartPtr.h"
#include "game/Battle/AttackRolls.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/DamageResult.h"
#include "game/Battle/QuickBattle.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Heap allocations counted by this program's operator new, so that a
// benchmark can report how many one call makes.
namespace
{
std::atomic<uint64_t> g_Allocations{0};

void* CountedAllocate(size_t size)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    void* block = std::malloc(size == 0 ? 1 : size);
    // A benchmark out of memory has nothing left to measure.
    if (block == nullptr) {
        std::abort();
    }
    return block;
}
} // namespace

void* operator new(size_t size)
{
    return CountedAllocate(size);
}
void* operator new[](size_t size)
{
    return CountedAllocate(size);
}
void operator delete(void* pointer) noexcept
{
    std::free(pointer);
}
void operator delete[](void* pointer) noexcept
{
    std::free(pointer);
}
void operator delete(void* pointer, size_t) noexcept
{
    std::free(pointer);
}
void operator delete[](void* pointer, size_t) noexcept
{
    std::free(pointer);
}

namespace
{
constexpr int32_t ARMY_SIZE = 8;
const char* const UNIT_TYPES[] = {"Shieldbearers", "Longbowmen", "Outriders"};

class CBattleBenchWorld
{
public:
    CBattleBenchWorld()
    {
        SHeadlessGameSetup setup;
        setup.mapName = "Highmoor_Vale";
        setup.computerPlayers = 2;
        setup.seed = 5;
        m_World = benchgame::StartBenchGame(setup);
        if (m_World == nullptr) {
            return;
        }
        int32_t x = 0;
        int32_t y = 0;
        if (!FindOpenPair(x, y)) {
            return;
        }
        m_Attackers = MakeArmy(0, x, y);
        m_Defenders = MakeArmy(1, x + 1, y);
    }
    ~CBattleBenchWorld()
    {
        if (m_World != nullptr) {
            m_Attackers.clear();
            m_Defenders.clear();
            EndHeadlessGame();
            UnloadHeadlessDefinitions();
        }
    }
    CBattleBenchWorld(const CBattleBenchWorld&) = delete;
    CBattleBenchWorld& operator=(const CBattleBenchWorld&) = delete;

    bool Ready() const
    {
        return int32_t(m_Attackers.size()) == ARMY_SIZE && int32_t(m_Defenders.size()) == ARMY_SIZE;
    }
    CUnit* Attacker() const { return m_Attackers.front().Get(); }
    CUnit* Defender() const { return m_Defenders.front().Get(); }

    // A battle record of the two leaders with every unit of both armies
    // that did not join it through its leader's army.
    SmartPtr<CBattleResults> MakeResults() const
    {
        SmartPtr<CBattleResults> results(new CBattleResults(Attacker(), Defender(), 0));
        for (const auto* army : {&m_Attackers, &m_Defenders}) {
            for (const SmartPtr<CUnit>& unit : *army) {
                bool joined = false;
                for (int32_t i = 0; i < results->GetParticipantCount() && !joined; ++i) {
                    SmartPtr<CUnit> participant;
                    participant.Attach(results->GetParticipantUnit(i));
                    joined = participant.Get() == unit.Get();
                }
                if (!joined) {
                    results->AddParticipant(unit.Get());
                }
            }
        }
        return results;
    }

    // Every unit of both armies at full hit points again.
    void Heal()
    {
        for (auto* army : {&m_Attackers, &m_Defenders}) {
            for (const SmartPtr<CUnit>& unit : *army) {
                unit->SetHitPoints(int32_t(unit->GetMaxHitPointsStat()));
            }
        }
    }

private:
    bool IsOpenLand(int32_t x, int32_t y) const
    {
        COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        return m_World->IsTileOnMap(x, y) && mapper != nullptr &&
               m_World->MapData->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_LAND &&
               m_World->MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) == 0 && mapper->GetTileOwner(x, y) == -1;
    }

    bool FindOpenPair(int32_t& x, int32_t& y) const
    {
        for (y = 1; y + 1 < m_World->GetMapHeight(); ++y) {
            for (x = 1; x + 2 < m_World->GetMapWidth(); ++x) {
                if (IsOpenLand(x, y) && IsOpenLand(x + 1, y)) {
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
        for (int32_t i = 0; i < ARMY_SIZE; ++i) {
            const char* name = UNIT_TYPES[size_t(i) % std::size(UNIT_TYPES)];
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
            if (!army.empty()) {
                unit->SetArmy(army.front().Get());
            }
            army.push_back(unit);
        }
        return army;
    }

    CWorld* m_World = nullptr;
    std::vector<SmartPtr<CUnit>> m_Attackers;
    std::vector<SmartPtr<CUnit>> m_Defenders;
};

std::unique_ptr<CBattleBenchWorld> g_Bench;

CBattleBenchWorld* Bench(benchmark::State& state)
{
    if (!g_Bench) {
        g_Bench = std::make_unique<CBattleBenchWorld>();
    }
    if (!g_Bench->Ready()) {
        state.SkipWithError("the battle world could not be made");
        return nullptr;
    }
    return g_Bench.get();
}

void BM_QuickBattle(benchmark::State& state)
{
    CBattleBenchWorld* bench = Bench(state);
    if (bench == nullptr) {
        return;
    }
    int32_t participants = 0;
    for (auto _ : state) {
        SmartPtr<CBattleResults> results = bench->MakeResults();
        benchmark::DoNotOptimize(ResolveQuickBattle(results.Get(), 0));
        participants = results->GetParticipantCount();
        bench->Heal();
    }
    state.counters["participants"] = participants;
    state.counters["battles_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QuickBattle)->Iterations(200)->Unit(benchmark::kMicrosecond);

void CountAllocations(benchmark::State& state, uint64_t before)
{
    state.counters["allocs_per_call"] =
        double(g_Allocations.load() - before) / double(state.iterations() == 0 ? 1 : state.iterations());
}

void BM_EstimateWeaponDamage(benchmark::State& state)
{
    CBattleBenchWorld* bench = Bench(state);
    if (bench == nullptr) {
        return;
    }
    const uint64_t before = g_Allocations.load();
    for (auto _ : state) {
        int32_t minimum = 0;
        benchmark::DoNotOptimize(EstimateWeaponDamage(bench->Attacker(), bench->Defender(), 0, &minimum));
        benchmark::DoNotOptimize(minimum);
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_EstimateWeaponDamage)->Iterations(100000);

void BM_RollMeleeAttack(benchmark::State& state)
{
    CBattleBenchWorld* bench = Bench(state);
    if (bench == nullptr) {
        return;
    }
    const uint64_t before = g_Allocations.load();
    for (auto _ : state) {
        SDamageResult result;
        RollMeleeAttack(bench->Attacker(), bench->Defender(), result, 0);
        benchmark::DoNotOptimize(result);
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_RollMeleeAttack)->Iterations(100000);

constexpr const char* ESTIMATED_SPELL = "Spell_Cinderburst";

SmartPtr<CSpellDef> FindBenchSpell(benchmark::State& state)
{
    SmartPtr<CSpellDef> spell;
    if (CSpellRepository* repository = GetSpellRepository()) {
        spell.Attach(repository->FindSpell(ESTIMATED_SPELL));
    }
    if (!spell) {
        state.SkipWithError("the sample data has no Spell_Cinderburst");
    }
    return spell;
}

void BM_EstimateSpellDamage(benchmark::State& state)
{
    CBattleBenchWorld* bench = Bench(state);
    SmartPtr<CSpellDef> spell = bench != nullptr ? FindBenchSpell(state) : SmartPtr<CSpellDef>();
    if (!spell) {
        return;
    }
    std::string strongest;
    const uint64_t before = g_Allocations.load();
    for (auto _ : state) {
        int32_t minimum = 0;
        int32_t maximum = 0;
        EstimateSpellDamage(bench->Attacker(), bench->Defender(), spell.Get(), &minimum, &maximum, &strongest);
        benchmark::DoNotOptimize(minimum);
        benchmark::DoNotOptimize(maximum);
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_EstimateSpellDamage)->Iterations(100000);

void BM_EstimateMaxDamage(benchmark::State& state)
{
    CBattleBenchWorld* bench = Bench(state);
    SmartPtr<CSpellDef> spell = bench != nullptr ? FindBenchSpell(state) : SmartPtr<CSpellDef>();
    if (!spell) {
        return;
    }
    const uint64_t before = g_Allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(EstimateMaxDamage(bench->Attacker(), bench->Defender(), spell.Get()));
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_EstimateMaxDamage)->Iterations(100000);

} // namespace

// The game is taken down before the program's statics go: torn down from a
// static destructor, its players would ask the world's seams, already freed.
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
