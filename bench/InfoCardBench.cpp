// The info-card window: a card built into the window for each kind of card
// over the headless game's own objects, on the null device (no display
// needed); the comparison a map view makes every frame while the mouse
// rests on a unit; then, under xvfb-run -a with the screens' sample game,
// the program's frame with a unit card shown.
//
// Rows:
// - BM_InfoCardSetToolTip/KIND: one SetToolTip that builds the card (two
//   cards of the kind with different keys, shown in turn), after a warm-up
//   that made the rows; µs a build (the budget is under 1 ms). Every kind
//   of card the game makes, over the install's definitions and the map's
//   objects; a kind whose objects the game lacks skips with an error.
//   rows_made: rows the timed builds made anew (0: all from the cache).
// - BM_InfoCardIsSameToolTip: the hovered unit's card built on the stack
//   and compared with the one shown, as the world map view does each frame;
//   µs a frame.
// - BM_InfoCardFrame: the program's frame with the main screen shown
//   (x_empty: over an empty frame).
// - BM_InfoCardUnitCardFrame: the same with the sovereign's card shown
//   beside its tile (x_empty: over an empty frame; x_no_card: over the
//   frame without the card).
// Bench-only.

#include "BenchMainScreen.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/ToolTipManager.h"
#include "game/City/City.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "game/Screens/InfoCards/CityInfoCard.h"
#include "game/Screens/InfoCards/CityResourceBreakdownInfoCard.h"
#include "game/Screens/InfoCards/GenericInfoCard.h"
#include "game/Screens/InfoCards/GoodieHutInfoCard.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/InfoCards/QuestLocationInfoCard.h"
#include "game/Screens/InfoCards/ResourceHoardInfoCard.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/TaxRateInfoCard.h"
#include "game/Screens/InfoCards/TechDataInfoCard.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace
{

constexpr int64_t BENCH_BUILDS = 400;
constexpr int64_t BENCH_FRAMES = 2000;

// The card kinds the build row runs, by its argument.
enum EBenchCard : int64_t
{
    BENCH_CARD_GENERIC = 0,
    BENCH_CARD_UNIT = 1,
    BENCH_CARD_CITY = 2,
    BENCH_CARD_UNIT_TYPE = 3,
    BENCH_CARD_ITEM_TYPE = 4,
    BENCH_CARD_IMPROVEMENT_TYPE = 5,
    BENCH_CARD_TECH = 6,
    BENCH_CARD_SPELL = 7,
    BENCH_CARD_TAX_RATE = 8,
    BENCH_CARD_CITY_RESOURCE = 9,
    BENCH_CARD_GOODIE_HUT = 10,
    BENCH_CARD_RESOURCE_HOARD = 11,
    BENCH_CARD_QUEST_LOCATION = 12,
};
const char* const BENCH_CARD_NAMES[] = {"generic", "unit", "city", "unit type", "item type",
                                        "improvement", "technology", "spell", "tax rate", "city resource",
                                        "goodie hut", "resource hoard", "quest location"};
static_assert(std::size(BENCH_CARD_NAMES) == BENCH_CARD_QUEST_LOCATION + 1, "a name for every kind");

struct SInfoCardBench
{
    benchmainscreen::SNullDeviceGame game;
    CInfoCardWnd* window = nullptr;   // a child of game.root
    std::vector<SmartPtr<CUnit>> units;
    std::vector<CCity*> cities;       // the player's, held by the player
};
SInfoCardBench g_Bench;

bool IsBenchLandTile(const CWorld& world, int32_t x, int32_t y)
{
    return world.IsTileOnMap(x, y) && world.MapData != nullptr &&
           world.MapData->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_LAND &&
           world.MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) == 0;
}

CInfoCardWnd* GetBenchWindow(std::string& failure)
{
    SInfoCardBench& bench = g_Bench;
    if (!bench.game.tried) {
        if (!benchmainscreen::StartNullDeviceGame(bench.game, "InfoCardBench")) {
            failure = bench.game.failure;
            return nullptr;
        }
        bench.window = new CInfoCardWnd(&bench.game.root);
        bench.window->Initialize();
        CWorld* world = GetWorld();
        CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
        if (local != nullptr) {
            bench.units = local->HoldUnits();
            for (uint32_t index = 0; index < local->GetNumCities(); ++index) {
                bench.cities.push_back(local->GetCityByIndex(index));
            }
        }
        // A city founded on the first free land tile, when the start has none.
        for (int32_t y = 2; bench.cities.empty() && local != nullptr && y + 2 < world->GetMapHeight(); ++y) {
            for (int32_t x = 2; bench.cities.empty() && x + 2 < world->GetMapWidth(); ++x) {
                if (!IsBenchLandTile(*world, x, y) || world->GetTileOwner(x, y) >= 0) {
                    continue;
                }
                SmartPtr<CCity> city;
                city.Attach(world->CreateCity(world->LocalPlayerIndex, "Benchford", -1, x, y, nullptr, 0, 0, 0, -1, 0,
                                              1));
                if (city) {
                    bench.cities.push_back(city.Get());
                }
            }
        }
        // A second unit for the cards shown in turn: a militia beside the first.
        SmartPtr<CUnitType> militia;
        militia.Attach(FindUnitTypeByName("Militia"));
        if (bench.units.size() == 1 && militia) {
            const CUnit* first = bench.units.front().Get();
            SmartPtr<CMobileGameObject> made;
            made.Attach(world->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, world->LocalPlayerIndex, "Militia",
                                                 first->GetTileX(), first->GetTileY(), militia.Get(), 1, 1, -1, -1,
                                                 -1));
            if (SmartPtr<CUnit> unit(dynamic_cast<CUnit*>(made.Get())); unit) {
                bench.units.push_back(unit);
            }
        }
        if (bench.window->GetListGrid() == nullptr) {
            bench.game.failure = "the card window has no list grid";
        } else if (bench.units.size() < 2) {
            bench.game.failure = "the local player has fewer than two units";
        }
    }
    failure = bench.game.failure;
    return failure.empty() ? bench.window : nullptr;
}

void EndBenchWindow()
{
    SInfoCardBench& bench = g_Bench;
    bench.units.clear();
    bench.cities.clear();
    benchmainscreen::EndNullDeviceGame(bench.game, bench.window != nullptr);
    bench.window = nullptr;
}

// Two cards of the kind with different keys (a generic card is rebuilt
// every time, so one would do); empty when the game lacks the objects.
std::vector<SmartPtr<CInfoCardToolTipBase>> MakeBenchCards(int64_t kind, std::string& failure)
{
    std::vector<SmartPtr<CInfoCardToolTipBase>> cards;
    switch (kind) {
    case BENCH_CARD_GENERIC:
        cards.emplace_back(new CGenericInfoCard("Gold", "The coin of the realm, paid by every city each turn.", 1));
        cards.emplace_back(new CGenericInfoCard("Mana", "What spells are cast with.", 1));
        break;
    case BENCH_CARD_UNIT:
        for (size_t index = 0; index < 2 && index < g_Bench.units.size(); ++index) {
            cards.emplace_back(new CUnitToolTipData(g_Bench.units[index].Get(), 0));
        }
        break;
    case BENCH_CARD_CITY:
        for (CCity* city : g_Bench.cities) {
            cards.emplace_back(new CCityInfoCard(city));
        }
        if (cards.size() == 1) {
            // One city: shown again after the unit's card in between.
            cards.emplace_back(new CGenericInfoCard("Between", "", 0));
        }
        break;
    case BENCH_CARD_UNIT_TYPE: {
        // The types of the bench's two units (the sovereign's and a militia's).
        const CWorld* world = GetWorld();
        for (size_t index = 0; index < 2 && index < g_Bench.units.size() && world != nullptr; ++index) {
            if (CUnitType* type = g_Bench.units[index]->GetUnitType()) {
                cards.emplace_back(new CUnitTypeInfoCard(type, world->LocalPlayerIndex, nullptr));
            }
        }
        break;
    }
    case BENCH_CARD_ITEM_TYPE:
        for (const char* name : {"Item_IronShortsword", "Item_RunedGreatsword"}) {
            SmartPtr<CGameItemType> item;
            item.Attach(FindGameItemType(name, 0));
            if (item) {
                cards.emplace_back(new CItemTypeInfoCard(item.Get(), g_Bench.units.front().Get()));
            }
        }
        break;
    case BENCH_CARD_IMPROVEMENT_TYPE:
        // As the city details show them: costs, benefits and the upgrade
        // comparisons worked out in the bench's city.
        for (const char* name : {"LumberMill", "Farm"}) {
            SmartPtr<CImprovementType> type;
            type.Attach(FindImprovementTypeByName(name));
            if (type && !g_Bench.cities.empty()) {
                cards.emplace_back(new CImprovementTypeInfoCard(type.Get(), true, true, g_Bench.cities.front()));
            }
        }
        break;
    case BENCH_CARD_TECH: {
        const CWorld* world = GetWorld();
        for (const char* name : {"Tech_HedgeLore", "Tech_RuneCarving"}) {
            SmartPtr<CTechData> tech;
            tech.Attach(FindTechData(name));
            if (tech && world != nullptr) {
                cards.emplace_back(new CTechDataInfoCard(tech.Get(), world->LocalPlayerIndex, 3));
            }
        }
        break;
    }
    case BENCH_CARD_SPELL:
        // Cast by the sovereign, as the battle's turn order shows them: the
        // effects' numbers filled in for the caster. The card looks the
        // spell up by name when written: an unknown one writes no rows.
        for (const char* name : {"Spell_Firebolt", "Spell_Emberstorm"}) {
            cards.emplace_back(new CSpellDefInfoCard(name, nullptr, g_Bench.units.front().Get()));
        }
        break;
    case BENCH_CARD_TAX_RATE:
        // The tax dock's cards for the rates below and above the one in force.
        for (const char* name : {"TaxRate_Low", "TaxRate_High"}) {
            cards.emplace_back(new CTaxRateInfoCard("TaxRate_Normal", name));
        }
        break;
    case BENCH_CARD_CITY_RESOURCE:
        for (const char* name : {"Gold", "Production"}) {
            if (!g_Bench.cities.empty()) {
                cards.emplace_back(new CCityResourceBreakdownInfoCard(g_Bench.cities.front(), name));
            }
        }
        break;
    case BENCH_CARD_GOODIE_HUT: {
        const CWorld* world = GetWorld();
        for (int32_t index = 0; world != nullptr && index < 2 && index < world->GetNumGoodieHuts(); ++index) {
            SmartPtr<CGoodieHut> hut;
            hut.Attach(world->GetGoodieHut(index, false));
            if (hut) {
                cards.emplace_back(new CGoodieHutInfoCard(hut.Get()));
            }
        }
        break;
    }
    case BENCH_CARD_RESOURCE_HOARD: {
        const CWorld* world = GetWorld();
        for (int32_t index = 0; world != nullptr && index < 2 && index < world->GetNumResourceHoards(); ++index) {
            SmartPtr<CResourceHoard> hoard;
            hoard.Attach(world->GetResourceHoard(index));
            if (hoard) {
                cards.emplace_back(new CResourceHoardInfoCard(hoard.Get()));
            }
        }
        break;
    }
    case BENCH_CARD_QUEST_LOCATION: {
        const CWorld* world = GetWorld();
        for (int32_t index = 0; world != nullptr && index < 2 && index < world->GetNumQuestLocations(); ++index) {
            SmartPtr<CQuestLocation> location;
            location.Attach(world->GetQuestLocation(index));
            if (location) {
                cards.emplace_back(new CQuestLocationInfoCard(location.Get()));
            }
        }
        break;
    }
    default:
        break;
    }
    if (cards.size() < 2) {
        failure = std::string("the game has no two objects for the ") + BENCH_CARD_NAMES[kind] + " card";
        cards.clear();
    }
    return cards;
}

void BM_InfoCardSetToolTip(benchmark::State& state)
{
    std::string failure;
    CInfoCardWnd* window = GetBenchWindow(failure);
    std::vector<SmartPtr<CInfoCardToolTipBase>> cards;
    if (window != nullptr) {
        cards = MakeBenchCards(state.range(0), failure);
    }
    if (cards.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    state.SetLabel(BENCH_CARD_NAMES[state.range(0)]);
    // Warm-up: every row the two cards ask for is made and cached.
    for (const SmartPtr<CInfoCardToolTipBase>& card : cards) {
        window->SetToolTip(0, 0, 100, 100, nullptr, card.Get());
    }
    std::vector<double> times;
    uint64_t rowsMade = 0;
    uint64_t rowsReused = 0;
    size_t next = 0;
    for (auto _ : state) {
        CInfoCardToolTipBase* card = cards[next].Get();
        next = (next + 1) % cards.size();
        const int64_t start = platform::GetPerformanceCounter();
        window->SetToolTip(0, 0, 100, 100, nullptr, card);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMicroseconds(ticks));
        rowsMade += window->GetRowsMadeLastBuild();
        rowsReused += window->GetRowsReusedLastBuild();
    }
    state.counters["p99_us"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["rows_made"] = double(rowsMade);
    state.counters["rows_a_build"] = times.empty() ? 0.0 : double(rowsMade + rowsReused) / double(times.size());
    state.counters["cache"] = double(window->GetRowCache().size());
}
BENCHMARK(BM_InfoCardSetToolTip)
    ->DenseRange(BENCH_CARD_GENERIC, BENCH_CARD_QUEST_LOCATION)
    ->Iterations(BENCH_BUILDS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_InfoCardIsSameToolTip(benchmark::State& state)
{
    std::string failure;
    CInfoCardWnd* window = GetBenchWindow(failure);
    if (window == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const CUnit* hovered = g_Bench.units.front().Get();
    SmartPtr<CUnitToolTipData> shown(new CUnitToolTipData(hovered, 0));
    window->SetToolTip(0, 0, 100, 100, nullptr, shown.Get());
    std::vector<double> times;
    int64_t same = 0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        CUnitToolTipData card(hovered, 0);
        same += window->GetHeldCard() != nullptr && window->GetHeldCard()->IsSameToolTip(&card) ? 1 : 0;
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMicroseconds(ticks));
    }
    state.counters["p99_us"] = benchmainscreen::Percentile(times, 0.99);
    // Every frame the same card: the rows are kept.
    state.counters["same_share"] = times.empty() ? 0.0 : double(same) / double(times.size());
}
BENCHMARK(BM_InfoCardIsSameToolTip)->Iterations(BENCH_FRAMES)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- The program's frame ----

void BM_InfoCardFrame(benchmark::State& state)
{
    if (!benchmainscreen::IsFrameRowReady(state)) {
        return;
    }
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
    benchmainscreen::TimeScreenFrame(state);
}

// The sovereign's card beside its tile, as the map view shows it when the
// mouse rests on the unit (after the plain frame's row).
void BM_InfoCardUnitCardFrame(benchmark::State& state)
{
    if (!benchmainscreen::IsFrameRowReady(state)) {
        return;
    }
    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    CUnit* sovereign = local != nullptr ? local->GetSovereign() : nullptr;
    CToolTipManager* manager = GetToolTipManager();
    CInfoCardWnd* window = GetInfoCardWnd();
    if (sovereign == nullptr || manager == nullptr || window == nullptr) {
        state.SkipWithError("no sovereign, tooltip manager or card window in the sample");
        return;
    }
    const std::vector<double> noCard = benchmainscreen::TimeFrames(benchmainscreen::FRAMES, nullptr);
    SmartPtr<CUnitToolTipData> card(new CUnitToolTipData(sovereign, 0));
    card->SetAnchorToTile(true);
    manager->ShowToolTipNow(0, 0, 400, 300, 400, 300, nullptr, card.Get(), window);
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
    if (window->IsHidden(true) || window->GetHeldCard() != card.Get()) {
        state.SkipWithError("the sovereign's card is not shown");
        return;
    }
    benchmainscreen::TimeScreenFrame(state);
    const double noCardMs = benchmainscreen::Mean(noCard);
    state.counters["no_card_ms"] = noCardMs;
    if (noCardMs > 0.0 && state.counters.count("empty_ms") != 0) {
        // The frame's mean: x_empty x empty_ms.
        const double cardMs = state.counters["x_empty"] * state.counters["empty_ms"];
        state.counters["x_no_card"] = cardMs / noCardMs;
    }
    manager->HideToolTip();
}
} // namespace

int main(int argc, char** argv)
{
    benchmainscreen::SScreenBench bench;
    bench.tool = "InfoCardBench";
    bench.frameRow = "BM_InfoCardFrame";
    bench.frame = &BM_InfoCardFrame;
    bench.endNullDeviceRows = &EndBenchWindow;
    bench.secondFrameRow = "BM_InfoCardUnitCardFrame";
    bench.secondFrame = &BM_InfoCardUnitCardFrame;
    return benchmainscreen::RunScreenBench(argc, argv, bench);
}
