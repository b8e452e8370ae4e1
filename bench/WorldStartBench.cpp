// A new game's world from nothing to the end of its turn zero, through the
// game's own start (StartNewGame: the world's initialisation, the players,
// then turn zero run by InitializeGame), on maps generated at 64 x 64 and
// 192 x 128 tiles (the sample map type TinyMaps, style Continents, resized
// in sectors of 16 tiles) and on the 64 x 64 sample map file Highmoor_Vale,
// four computer players, minor factions on, a fixed seed. 192 x 128 is the
// largest map grid there is (CMapSaver::MAX_TILES): a 256 x 256 world is
// refused ("fits no map grid"), StartNewGame answers that no game started,
// and that size is reported here as skipped with the reason.
//
// The phases are timed inside the one real run, not by calling the world's
// steps one by one: the start services, the game-end shell and the start
// screens the world and the start call between their phases are wrapped
// here (each forwards to the one it stands in front of; without a window the
// game installs none of the last two) and stamp the clock. The counters, in milliseconds of the wall clock, the mean over
// the iterations:
//   prepare_ms           StartNewGame before the world's initialisation:
//                        the world emptied (its computer-player thread
//                        stopped and started again), the map file read,
//                        the sector mapper
//   init_ms              InitializeWorld without its random placement (the
//                        map built and analysed, the starting tiles, the
//                        terrain objects, the terrain look-ups)
//   mapgen_ms            of that, the map generator (0 for a map file)
//   random_placement_ms  hoards, goodie huts, lairs and shards spread over
//                        the empty land (none on a map with its own set-up)
//   players_ms           the players of the game made (InitializeGame)
//   before_huts_ms       turn zero's map-start placement, territory
//                        ownership rebuild, the units' sight and the
//                        sovereigns' spouses
//   hut_guardians_ms     the goodie huts' first guardians
//   after_huts_ms        quest locations, wildlands objects and territory,
//                        starting relations and the owner grid
//   turn_zero_ms         the whole of turn zero
// The benchmark's own time is the whole StartNewGame.

#include "platform/os/Clock.h"
#include "platform/os/CrtRandom.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/GameStartWorldServices.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/World/IGameEndShell.h"
#include "game/World/IWorldStartServices.h"
#include "game/World/World.h"
#include "game/World/WorldGeometry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace
{
constexpr const char* WORLD_START_BENCH_TYPE = "TinyMaps";
constexpr const char* WORLD_START_BENCH_STYLE = "TinyMaps_Continents";
constexpr const char* WORLD_START_BENCH_MAP = "Highmoor_Vale";
constexpr int32_t WORLD_START_BENCH_PLAYERS = 4;
constexpr uint32_t WORLD_START_BENCH_SEED = 11;

// The clock stamps of one start, in the order the world reaches them.
enum EMark
{
    MARK_START,
    MARK_WORLD_BEGIN,           // the start's loading step before InitializeWorld
    MARK_MAPGEN_BEGIN,
    MARK_MAPGEN_END,
    MARK_TERRAIN_OBJECTS_END,   // just before the random placement
    MARK_PLACEMENT_END,         // the loading step after it
    MARK_WORLD_END,             // InitializeWorld's last call
    MARK_PLAYERS_END,           // InitializeGame's loading step after the players
    MARK_TURN_ZERO,             // the turn-zero observer
    MARK_SCREEN_1,              // before the huts' guardians
    MARK_SCREEN_2,              // after them
    MARK_TURN_ZERO_END,         // InitializeGame's loading step after turn zero
    MARK_COUNT
};

int64_t g_Marks[MARK_COUNT];
int32_t g_LoadingProgressCalls = 0;
int32_t g_LoadingScreenCalls = 0;
int32_t g_StartScreenCalls = 0;
bool g_InGenerator = false;

void Mark(EMark mark)
{
    g_Marks[mark] = platform::GetPerformanceCounter();
}

void ResetMarks()
{
    for (int64_t& mark : g_Marks) {
        mark = 0;
    }
    g_LoadingProgressCalls = 0;
    g_LoadingScreenCalls = 0;
    g_StartScreenCalls = 0;
    g_InGenerator = false;
}

// The game's start services, stamping the clock between the world's phases.
class CTimedStartServices : public IWorldStartServices
{
public:
    IWorldStartServices* m_Inner = nullptr;

    int32_t GetOpponentCount() const override { return m_Inner->GetOpponentCount(); }
    bool HasPlayerSetup(int32_t slot) const override { return m_Inner->HasPlayerSetup(slot); }
    std::string GetPlayerFactionName(int32_t slot) const override { return m_Inner->GetPlayerFactionName(slot); }
    void GetPlayerStartTile(int32_t slot, int32_t& x, int32_t& y) const override
    {
        m_Inner->GetPlayerStartTile(slot, x, y);
    }
    void SetPlayerStartTile(int32_t slot, int32_t x, int32_t y) override { m_Inner->SetPlayerStartTile(slot, x, y); }
    int32_t GenerateMap(CSectorMapper* mapper, CMapData* map, CMapSettings* settings, int32_t playerCount) override
    {
        Mark(MARK_MAPGEN_BEGIN);
        g_InGenerator = true;
        const int32_t made = m_Inner->GenerateMap(mapper, map, settings, playerCount);
        g_InGenerator = false;
        Mark(MARK_MAPGEN_END);
        return made;
    }
    bool IsFogDisabled() const override { return m_Inner->IsFogDisabled(); }
    void AdvanceLoadingProgress() override
    {
        m_Inner->AdvanceLoadingProgress();
        // The generator's own steps are not the world's.
        if (g_InGenerator) {
            return;
        }
        // InitializeWorld: after the map, the starting tiles, the random
        // placement; InitializeGame: after the players, after turn zero.
        switch (++g_LoadingProgressCalls) {
        case 3: Mark(MARK_PLACEMENT_END); break;
        case 4: Mark(MARK_PLAYERS_END); break;
        case 5: Mark(MARK_TURN_ZERO_END); break;
        default: break;
        }
    }
    int32_t GetFactionEnvironment(const std::string& factionName) const override
    {
        return m_Inner->GetFactionEnvironment(factionName);
    }
    bool IsWildlandsTile(int32_t x, int32_t y) const override { return m_Inner->IsWildlandsTile(x, y); }
    bool DoesTerrainRejectEnvironment(const CTerrainType* type, int32_t environment) const override
    {
        return m_Inner->DoesTerrainRejectEnvironment(type, environment);
    }
    void CreateTerrainObjects() override
    {
        m_Inner->CreateTerrainObjects();
        Mark(MARK_TERRAIN_OBJECTS_END);
    }
    void LoadEffectSet(const char* name) override { m_Inner->LoadEffectSet(name); }
    void RefreshTutorialFlag() override
    {
        m_Inner->RefreshTutorialFlag();
        Mark(MARK_WORLD_END);
    }
};

// The game-end shell's answers are the defaults: nothing is installed
// without a window. Its loading-screen steps bound the huts' guardians.
class CTimedGameEndShell : public IGameEndShell
{
public:
    void AdvanceLoadingScreen(int32_t) override
    {
        switch (++g_LoadingScreenCalls) {
        case 1: Mark(MARK_SCREEN_1); break;
        case 2: Mark(MARK_SCREEN_2); break;
        default: break;
        }
    }
};

// The start screens' answers are the defaults too. StartNewGame's first
// loading step comes just before the world's initialisation (the start
// services' own steps reach these screens only after it).
class CTimedStartScreens : public IGameStartScreens
{
public:
    void AdvanceLoadingScreen(int32_t) override
    {
        if (++g_StartScreenCalls == 1) {
            Mark(MARK_WORLD_BEGIN);
        }
    }
};

CTimedStartServices g_TimedStartServices;
CTimedGameEndShell g_TimedGameEndShell;
CTimedStartScreens g_TimedStartScreens;

void MarkTurnZero(const CWorld&)
{
    Mark(MARK_TURN_ZERO);
}

bool g_DefinitionsLoaded = false;

bool LoadDefinitions()
{
    if (!g_DefinitionsLoaded) {
        g_DefinitionsLoaded = LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) != 0;
    }
    return g_DefinitionsLoaded;
}

// The settings of a new game, as the headless start makes them, with the
// generated map's size in sectors (none: the sample map file).
bool PrepareSettings(int32_t sectorsAcross, int32_t sectorsDown)
{
    SmartPtr<CMapSettings> mapSettings(new CMapSettings());
    if (sectorsAcross == 0) {
        mapSettings->SetMapFile(WORLD_START_BENCH_MAP, 1);
        mapSettings->SetSeed(int32_t(WORLD_START_BENCH_SEED));
    } else {
        SmartPtr<CMapType> type;
        type.Attach(FindMapTypeByName(WORLD_START_BENCH_TYPE));
        SmartPtr<CMapTypeStyleData> style;
        if (type) {
            style.Attach(type->GetStyleByName(WORLD_START_BENCH_STYLE));
        }
        if (!style) {
            return false;
        }
        mapSettings->PrepareForGeneration(type.Get(), style.Get(), int32_t(WORLD_START_BENCH_SEED));
        mapSettings->SetSectorSize(sectorsAcross, sectorsDown);
    }
    mapSettings->SetMinorFactions(1);
    SmartPtr<CGameSettings> gameSettings(new CGameSettings());
    gameSettings->RemoveLocalPlayerSettings();
    const int32_t factionCount = GetMajorFactionCount();
    if (factionCount <= 0) {
        return false;
    }
    for (int32_t i = 0; i < WORLD_START_BENCH_PLAYERS; ++i) {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(GetMajorFactionByIndex(i % factionCount));
        if (faction) {
            gameSettings->AddComputerPlayer(faction->GetInternalName(), "", "", 0);
        }
    }
    GetShellGameContext().SetMapSettings(mapSettings.Get());
    GetShellGameContext().SetGameSettings(gameSettings.Get());
    return true;
}

double Milliseconds(EMark from, EMark to)
{
    if (g_Marks[from] == 0 || g_Marks[to] == 0) {
        return 0.0;
    }
    return double(g_Marks[to] - g_Marks[from]) * 1000.0 / double(platform::GetPerformanceFrequency());
}

struct SPhaseTotals
{
    double prepare = 0.0;
    double init = 0.0;
    double mapgen = 0.0;
    double placement = 0.0;
    double players = 0.0;
    double beforeHuts = 0.0;
    double hutGuardians = 0.0;
    double afterHuts = 0.0;
    double turnZero = 0.0;

    void Add()
    {
        prepare += Milliseconds(MARK_START, MARK_WORLD_BEGIN);
        init += Milliseconds(MARK_WORLD_BEGIN, MARK_TERRAIN_OBJECTS_END) +
                Milliseconds(MARK_PLACEMENT_END, MARK_WORLD_END);
        mapgen += Milliseconds(MARK_MAPGEN_BEGIN, MARK_MAPGEN_END);
        placement += Milliseconds(MARK_TERRAIN_OBJECTS_END, MARK_PLACEMENT_END);
        players += Milliseconds(MARK_WORLD_END, MARK_PLAYERS_END);
        beforeHuts += Milliseconds(MARK_TURN_ZERO, MARK_SCREEN_1);
        hutGuardians += Milliseconds(MARK_SCREEN_1, MARK_SCREEN_2);
        afterHuts += Milliseconds(MARK_SCREEN_2, MARK_TURN_ZERO_END);
        turnZero += Milliseconds(MARK_TURN_ZERO, MARK_TURN_ZERO_END);
    }
};

// One start: the world made and seeded as the headless start does, every
// wrapper installed, StartNewGame timed. 1 when the game started.
int RunTimedStart(benchmark::State& state, int32_t sectorsAcross, int32_t sectorsDown)
{
    state.PauseTiming();
    CreateGameEventCenter();
    InstallGameDefinitionSeams();
    InstallGameStartWorldServices();
    g_TimedStartServices.m_Inner = &GetWorldStartServices();
    SetWorldStartServices(&g_TimedStartServices);
    SetGameEndShell(&g_TimedGameEndShell);
    SetGameStartScreens(&g_TimedStartScreens);
    if (!PrepareSettings(sectorsAcross, sectorsDown)) {
        state.ResumeTiming();
        return 0;
    }
    platform::CrtSrand(WORLD_START_BENCH_SEED);
    InitializeWorld();
    platform::CrtSrand(WORLD_START_BENCH_SEED);
    CWorld* world = GetWorld();
    world->SetInlineTurnProcessing(true);
    world->TurnZeroObserver = &MarkTurnZero;
    ResetMarks();
    state.ResumeTiming();

    Mark(MARK_START);
    const int started = StartNewGame();

    state.PauseTiming();
    if (CWorld* after = GetWorld()) {
        after->TurnZeroObserver = nullptr;
    }
    return started;
}

void EndTimedStart(benchmark::State& state)
{
    EndHeadlessGame();
    SetGameEndShell(nullptr);
    SetGameStartScreens(nullptr);
    state.ResumeTiming();
}

// Why a start was refused: a generated map larger than any map grid, or
// (the log tells) a start that failed otherwise.
std::string MakeRefusalText(const benchmark::State& state)
{
    if (state.range(2) == 0 && !CMapSaver::IsValidSize(int32_t(state.range(0)), int32_t(state.range(1)))) {
        return "StartNewGame refused the start: a map of " + std::to_string(state.range(0)) + " x " +
               std::to_string(state.range(1)) + " tiles fits no map grid";
    }
    return "StartNewGame refused the start (the log says why)";
}

void BM_WorldStart(benchmark::State& state)
{
    if (!LoadDefinitions()) {
        state.SkipWithError("the definitions could not be read");
        return;
    }
    const bool mapFile = state.range(2) != 0;
    const int32_t sectorsAcross = mapFile ? 0 : int32_t(state.range(0)) / WORLD_SECTOR_TILES;
    const int32_t sectorsDown = mapFile ? 0 : int32_t(state.range(1)) / WORLD_SECTOR_TILES;
    SPhaseTotals totals;
    size_t objects = 0;
    for (auto _ : state) {
        const int started = RunTimedStart(state, sectorsAcross, sectorsDown);
        if (started == 0 || GetWorld() == nullptr) {
            EndTimedStart(state);
            state.SkipWithError(MakeRefusalText(state).c_str());
            return;
        }
        totals.Add();
        const CWorld* world = GetWorld();
        objects = world->Units.size() + world->Cities.size() + world->GoodieHuts.size();
        EndTimedStart(state);
    }
    const double runs = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["prepare_ms"] = totals.prepare / runs;
    state.counters["init_ms"] = totals.init / runs;
    state.counters["mapgen_ms"] = totals.mapgen / runs;
    state.counters["random_placement_ms"] = totals.placement / runs;
    state.counters["players_ms"] = totals.players / runs;
    state.counters["before_huts_ms"] = totals.beforeHuts / runs;
    state.counters["hut_guardians_ms"] = totals.hutGuardians / runs;
    state.counters["after_huts_ms"] = totals.afterHuts / runs;
    state.counters["turn_zero_ms"] = totals.turnZero / runs;
    state.counters["units_cities_huts"] = double(objects);
    state.SetLabel(mapFile ? WORLD_START_BENCH_MAP : "generated");
}
} // namespace

// {tiles across, tiles down, 1 for the sample map file}.
BENCHMARK(BM_WorldStart)
    ->Args({64, 64, 0})
    ->Args({192, 128, 0})
    ->Args({256, 256, 0})
    ->Args({64, 64, 1})
    ->ArgNames({"width", "height", "map_file"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
