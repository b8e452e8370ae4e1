// The tactical map view's work for a selected unit on a 64 x 64 battle map of
// grassland with some blocked tiles, in a started battle of 40 real units
// (20 a side, two human players; on each side half stand on one tile and
// half have a footprint of radius 1):
// - a highlight rebuild: the unit's move range, every tile of the map asked
//   of the tactical tile validator in one pass (time per rebuild, one
//   selected unit after another of the footprint radius given);
// - a spell-target scan: for a radius-1 battle spell, every tile of the map
//   put through the cast checks and, where the spell may land, the units it
//   would reach collected (time per scan), within the spell's range and, as
//   the worst case, with the range ignored.
//
// - hover handling: the tactical map view's OnMouseMove (the pick of the
//   ground and of the object under the pixel, the cursor and the hover
//   highlight, the tooltip) at each pixel of a 32 x 24 grid over a 1024 x
//   768 view looking at the middle of the battle, an attacker selected; us
//   a hover (Time the mean, p99_us the 99th percentile), on_unit the share
//   of hovers over a unit. Headless, the battlefield has no terrain or unit
//   graphics: the ground is the camera's ground plane and the objects come
//   from the tactical sector mapper, as the view falls back to them.
//
// No sample unit type has a footprint larger than one tile, so the bench
// gives the cave troll a radius of 1 in its own process.

#include "BenchTacticalBattle.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/GridPoint.h"
#include "engine/ICamera.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalTileValidator.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t MAP_SIZE = 64;
constexpr int32_t HOVER_VIEW_WIDTH = 1024;
constexpr int32_t HOVER_VIEW_HEIGHT = 768;
constexpr int32_t HOVER_GRID_ACROSS = 32;
constexpr int32_t HOVER_GRID_DOWN = 24;
constexpr int64_t HOVER_COUNT = 2000;
// The camera's distance from the battle's middle: both armies in view.
constexpr float HOVER_CAMERA_DISTANCE = 4500.0f;
constexpr int32_t SIDE_SIZE = 20;
const char* const SMALL_TYPE = "Shieldbearers";
const char* const LARGE_TYPE = "Monster_CaveTroll";
const char* const SPELL_NAME = "Spell_Cinderburst";
const char* const MAP_NAME = "Bench_Highlight_Field";

class CHighlightBenchWorld : public benchgame::CBenchBattleWorld
{
public:
    CHighlightBenchWorld() : CBenchBattleWorld("highlightbench") { m_Ready = m_World != nullptr && Build(); }

    CSpellDef* Spell() const { return m_Spell.Get(); }
    int32_t AttackingPlayer() const { return m_Attacking; }
    CWorld* World() const { return m_World; }

    // The battle's live units whose footprint has the radius.
    std::vector<CTacticalUnit*> UnitsOfRadius(int32_t radius) const
    {
        std::vector<CTacticalUnit*> units;
        for (CTacticalUnit* unit : GetTacticalBattle()->GetUnits()) {
            if (unit->GetFootprintRadius() == radius) {
                units.push_back(unit);
            }
        }
        return units;
    }

private:
    bool Build()
    {
        SmartPtr<CUnitType> large;
        large.Attach(FindUnitTypeByName(LARGE_TYPE));
        if (!large || large->SetField("TileRadius", "1") == 0 || large->GetTileRadius() != 1) {
            return Fail("no large unit type");
        }
        m_Spell.Attach(GetSpellRepository() != nullptr ? GetSpellRepository()->FindSpell(SPELL_NAME) : nullptr);
        if (!m_Spell || FAILED(CreateTacticalSectorMapper(100, 16, MAP_SIZE, MAP_SIZE))) {
            return Fail("no spell or no tactical mapper");
        }
        // Every other unit of the large type.
        if (!MakeArmies(SIDE_SIZE, [](int32_t i) { return i % 2 == 0 ? SMALL_TYPE : LARGE_TYPE; })) {
            return false;
        }
        for (int32_t player : {m_Attacking, m_Defending}) {
            m_World->GetPlayer(player)->AdjustResource("Mana", 1000.0f, 0, 0.0f, 0);
        }
        if (!StartBattle(MAP_NAME, Map())) {
            return false;
        }
        BlockSomeTiles();
        if (GetTacticalBattle()->GetUnits().size() != size_t(2 * SIDE_SIZE) ||
            UnitsOfRadius(1).size() != size_t(SIDE_SIZE)) {
            return Fail("not every unit was deployed");
        }
        return true;
    }

    // The battle map file: grassland everywhere, the attackers' start tiles
    // in a block west of the centre and the defenders' in one east of it,
    // three tiles between the two fronts (within the spell's range of four).
    static benchgame::STacticalMapFile Map()
    {
        benchgame::STacticalMapFile map;
        map.width = MAP_SIZE;
        map.height = MAP_SIZE;
        for (int32_t y = 16; y < 48; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                map.attackerStarts.push_back({20 + x, y});
                map.defenderStarts.push_back({31 + x, y});
            }
        }
        return map;
    }

    // About one tile in twenty blocked (rocks and trees), none under a unit.
    void BlockSomeTiles()
    {
        CMapData& map = *m_World->TacticalMapData;
        const CTacticalBattle* battle = GetTacticalBattle();
        for (int32_t y = 0; y < MAP_SIZE; ++y) {
            for (int32_t x = 0; x < MAP_SIZE; ++x) {
                if ((x * 7 + y * 13) % 19 == 0 && battle->FindUnitAtTile(x, y, 1) == nullptr) {
                    map.SetTileBlocked(uint32_t(x), uint32_t(y), 1);
                }
            }
        }
    }

    SmartPtr<CSpellDef> m_Spell;
};

std::unique_ptr<CHighlightBenchWorld> g_Bench;

CHighlightBenchWorld* Bench(benchmark::State& state)
{
    if (!g_Bench) {
        g_Bench = std::make_unique<CHighlightBenchWorld>();
    }
    if (!g_Bench->Ready()) {
        state.SkipWithError(g_Bench->Failure());
        return nullptr;
    }
    return g_Bench.get();
}

// One highlight rebuild: the tiles of the map the unit can move to now.
int32_t RebuildHighlight(CTacticalUnit& unit, std::deque<CGridPoint>& path)
{
    CTacticalTileValidator validator(GetTacticalSectorMapper(), &unit);
    if (FAILED(validator.BeginValidation(0, 0, MAP_SIZE - 1, MAP_SIZE - 1))) {
        return 0;
    }
    int32_t valid = 0;
    for (int32_t y = 0; y < MAP_SIZE; ++y) {
        for (int32_t x = 0; x < MAP_SIZE; ++x) {
            valid += validator.IsTileValid(x, y, path, 0);
        }
    }
    validator.EndValidation();
    return valid;
}

void BM_HighlightRebuild(benchmark::State& state)
{
    CHighlightBenchWorld* bench = Bench(state);
    if (bench == nullptr) {
        return;
    }
    const std::vector<CTacticalUnit*> units = bench->UnitsOfRadius(int32_t(state.range(0)));
    std::deque<CGridPoint> path;
    size_t next = 0;
    int64_t valid = 0;
    for (auto _ : state) {
        valid += RebuildHighlight(*units[next], path);
        next = (next + 1) % units.size();
    }
    state.counters["tiles_in_reach"] = double(valid) / double(state.iterations() == 0 ? 1 : state.iterations());
}
BENCHMARK(BM_HighlightRebuild)->ArgName("radius")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One scan: every tile the caster may cast the spell at, with the units the
// spell would reach there.
void BM_SpellTargetScan(benchmark::State& state)
{
    CHighlightBenchWorld* bench = Bench(state);
    if (bench == nullptr) {
        return;
    }
    const std::vector<CTacticalUnit*> units = bench->UnitsOfRadius(int32_t(state.range(0)));
    const int32_t ignoreRange = int32_t(state.range(1));
    std::vector<CTacticalUnit*> targets;
    size_t next = 0;
    int64_t castable = 0;
    int64_t reached = 0;
    for (auto _ : state) {
        CTacticalUnit& caster = *units[next];
        next = (next + 1) % units.size();
        for (int32_t y = 0; y < MAP_SIZE; ++y) {
            for (int32_t x = 0; x < MAP_SIZE; ++x) {
                if (caster.CanCastSpellAt(x, y, bench->Spell(), nullptr, ignoreRange) == 0) {
                    continue;
                }
                ++castable;
                targets.clear();
                caster.SetSpellTargetTile(x, y);
                caster.CollectSpellTargets(bench->Spell(), targets);
                reached += int64_t(targets.size());
            }
        }
        benchmark::DoNotOptimize(targets.data());
    }
    const double scans = double(state.iterations() == 0 ? 1 : state.iterations());
    state.counters["castable_tiles"] = double(castable) / scans;
    state.counters["targets"] = double(reached) / scans;
}
BENCHMARK(BM_SpellTargetScan)
    ->ArgNames({"radius", "ignore_range"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// The share of the samples at or below the value: the 99th percentile of
// 2,000 hovers is the 20th slowest.
double HoverPercentile(std::vector<double> samples, double share)
{
    if (samples.empty()) {
        return 0.0;
    }
    std::sort(samples.begin(), samples.end());
    const size_t index = std::min(samples.size() - 1, size_t(std::ceil(share * double(samples.size()))) - 1);
    return samples[index];
}

// One hover of the tactical map view at a pixel of the grid.
void BM_TacticalHover(benchmark::State& state)
{
    CHighlightBenchWorld* bench = Bench(state);
    if (bench == nullptr) {
        return;
    }
    const std::vector<CTacticalUnit*> attackers = bench->UnitsOfRadius(0);
    if (attackers.empty()) {
        state.SkipWithError("no unit to select");
        return;
    }
    bench->World()->LocalPlayerIndex = bench->AttackingPlayer();
    auto view = std::make_unique<CTacticalMapViewWindow>(nullptr);
    view->SetSize(HOVER_VIEW_WIDTH, HOVER_VIEW_HEIGHT);
    view->UpdateViewport();
    view->SetupTacticalCamera();
    ICamera* camera = view->GetCamera();
    if (camera == nullptr || FAILED(view->InitMapGfx())) {
        state.SkipWithError("the view could not set up its battlefield");
        return;
    }
    const CSectorMapper* mapper = GetTacticalSectorMapper();
    camera->SetTarget(float(mapper->GetMapWorldWidth()) * 0.5f, float(mapper->GetMapWorldHeight()) * 0.5f);
    camera->SetZoom(HOVER_CAMERA_DISTANCE, true);
    camera->Update(0.0f);
    view->UpdateView();
    CTacticalUnit* selected = nullptr;
    for (CTacticalUnit* unit : attackers) {
        if (unit->GetOwner() == bench->AttackingPlayer()) {
            selected = unit;
            break;
        }
    }
    view->SelectUnit(selected);
    std::vector<std::pair<int32_t, int32_t>> pixels;
    for (int32_t row = 0; row < HOVER_GRID_DOWN; ++row) {
        for (int32_t column = 0; column < HOVER_GRID_ACROSS; ++column) {
            pixels.emplace_back((2 * column + 1) * HOVER_VIEW_WIDTH / (2 * HOVER_GRID_ACROSS),
                                (2 * row + 1) * HOVER_VIEW_HEIGHT / (2 * HOVER_GRID_DOWN));
        }
    }
    std::vector<double> hovers;
    hovers.reserve(size_t(HOVER_COUNT));
    size_t next = 0;
    int64_t onUnit = 0;
    const double frequency = double(platform::GetPerformanceFrequency());
    for (auto _ : state) {
        const auto [x, y] = pixels[next];
        next = (next + 1) % pixels.size();
        const int64_t start = platform::GetPerformanceCounter();
        view->OnMouseMove(-1, nullptr, x, y);
        const int64_t end = platform::GetPerformanceCounter();
        state.SetIterationTime(double(end - start) / frequency);
        hovers.push_back(1.0e6 * double(end - start) / frequency);
        // Untimed: what the hover found.
        onUnit += view->PickAt(x, y).unit != nullptr ? 1 : 0;
    }
    state.counters["p99_us"] = HoverPercentile(hovers, 0.99);
    state.counters["on_unit"] = double(onUnit) / double(std::max<size_t>(hovers.size(), 1));
    view->ReleaseTileHighlight();
}
BENCHMARK(BM_TacticalHover)->Iterations(HOVER_COUNT)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
