/*
 * Sets up and owns the one sector mapper of the world map. Creation configures a local mapper step
 * by step and publishes it only when all steps that can fail have passed, first to the owning
 * pointer and then as the current mapper. Destruction goes the other way round, so the current
 * mapper is never left pointing at a deleted one.
 */
#include "game/Objects/WorldSectorMapper.h"

#include "engine/Core/DebugLog.h"
#include "game/Objects/OrvaneSectorMapper.h"

#include <memory>

namespace
{
// The A* estimate's factors on the world map: level descent, level ascent,
// y step, x step, diagonal step.
constexpr int32_t WORLD_COST_FACTORS[5] = {10, 10, 8, 8, 8};
constexpr int32_t WORLD_QUADRANTS_PER_TILE = 2;
constexpr int32_t CITY_TILE_KIND = 14;
// Improvements without a city (standalone outposts) hold territory of their
// own; a city's improvements lend theirs to its tiles and exert none.
constexpr int32_t IMPROVEMENT_KIND = 3;

std::unique_ptr<COrvaneSectorMapper> g_WorldSectorMapper;
}

COrvaneSectorMapper* CreateWorldSectorMapper(int32_t tileSize, int32_t sectorSize, int32_t sectorsAcross,
                                             int32_t sectorsDown)
{
    if (CSectorMapper::GetCurrentSectorMapper() != nullptr) {
        return g_WorldSectorMapper.get();
    }
    auto mapper = std::make_unique<COrvaneSectorMapper>();
    mapper->SetPathCostFactors(WORLD_COST_FACTORS[0], WORLD_COST_FACTORS[1], WORLD_COST_FACTORS[2],
                               WORLD_COST_FACTORS[3], WORLD_COST_FACTORS[4]);
    // The marks are tried first, and a refusal there skips Initialize; both failures log the same
    // line. The local pointer deletes the mapper on return.
    if (FAILED(mapper->SetPathMarks(WORLD_UNREACHED_MARK, WORLD_IMPASSABLE_MARK))
        || FAILED(mapper->Initialize(tileSize, tileSize, sectorSize, sectorSize, sectorsAcross, sectorsDown))) {
        EchoDebugMessage("ERROR: CreateWorldSectorMapper: map of %d x %d sectors of %d tiles of %d units refused",
                         int(sectorsAcross), int(sectorsDown), int(sectorSize), int(tileSize));
        return nullptr;
    }
    mapper->SetQuadrantDivision(WORLD_QUADRANTS_PER_TILE, WORLD_QUADRANTS_PER_TILE);
    // Whole-number division: a tile size of 65 gives a margin of 32.
    mapper->SetViewMargin(tileSize / 2);
    if (FAILED(mapper->CreatePathFinders(WORLD_PATH_FINDER_COUNT))) {
        EchoDebugMessage("ERROR: CreateWorldSectorMapper: no path finders for the world map");
        return nullptr;
    }
    mapper->RegisterInfluenceKind(CITY_TILE_KIND);
    mapper->RegisterInfluenceKind(IMPROVEMENT_KIND);
    g_WorldSectorMapper = std::move(mapper);
    // Taken from the global pointer because the move has left the local one null.
    CSectorMapper::SetCurrentSectorMapper(g_WorldSectorMapper.get());
    return g_WorldSectorMapper.get();
}

void DestroyWorldSectorMapper()
{
    if (!g_WorldSectorMapper) {
        return;
    }
    // Another mapper may have become current since; it is left in place.
    if (CSectorMapper::GetCurrentSectorMapper() == g_WorldSectorMapper.get()) {
        CSectorMapper::SetCurrentSectorMapper(nullptr);
    }
    g_WorldSectorMapper.reset();
}

COrvaneSectorMapper* GetWorldSectorMapper()
{
    return g_WorldSectorMapper.get();
}
