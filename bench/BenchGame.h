#pragma once

// What the benchmark games share: the bundled definitions read and a
// headless game started from a set-up, and a saved game read back from
// bytes in memory. Bench-only.

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "game/World/WorldGeometry.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace benchgame
{
// The two computer players' game on a generated large continents map.
inline SHeadlessGameSetup ContinentsSetup()
{
    SHeadlessGameSetup setup;
    setup.mapType = "LargeMaps";
    setup.mapStyle = "LargeMaps_Continents";
    setup.computerPlayers = 2;
    setup.seed = 1983;
    return setup;
}

// The definitions read and the game started: the world, or null with
// nothing left loaded. The game's log is off in a benchmark;
// SUNDERMOOR_BENCH_LOG names a file to write it to (to see what a run logs).
// addDefinitions, when given, reads a benchmark's own definitions after the
// bundled ones, before the end-of-load steps run again and the game starts.
inline CWorld* StartBenchGame(const SHeadlessGameSetup& setup, void (*addDefinitions)() = nullptr)
{
    if (const char* log = std::getenv("SUNDERMOOR_BENCH_LOG")) {
        SetDebugLogFile(log);
    }
    if (LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) == 0) {
        return nullptr;
    }
    if (addDefinitions != nullptr) {
        addDefinitions();
        FinishLoadingAllDefinitions();
    }
    if (StartHeadlessGame(setup) == 0) {
        UnloadHeadlessDefinitions();
        return nullptr;
    }
    return GetWorld();
}

// The steps of a saved game's start, over bytes in memory: 1 when loaded.
inline int LoadGameFromBytes(CWorld& world, const std::vector<uint8_t>& bytes)
{
    CSaveArchive archive("bench load", CWorld::SAVE_STREAM_VERSION, CWorld::SAVE_BUILD_NUMBER, 0);
    if (archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1) == 0 || world.LoadGameQuickData(&archive) == 0) {
        return 0;
    }
    DestroySectorMapper();
    if (FAILED(CreateSectorMapper(WORLD_TILE_SIZE, WORLD_SECTOR_TILES, world.GetMapWidth() / WORLD_SECTOR_TILES,
                                  world.GetMapHeight() / WORLD_SECTOR_TILES))) {
        return 0;
    }
    world.InitializeWorld(world.MapSettings, nullptr);
    world.IsLoadingGame = 1;
    return world.LoadGameWorld(&archive);
}
} // namespace benchgame
