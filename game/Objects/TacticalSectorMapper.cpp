/*
 * Holds the sector mapper of the tactical map behind one global pointer. The pointer may refer to
 * a mapper set from outside, which is borrowed, or to one built here, which a second, owning
 * pointer keeps until DestroyTacticalSectorMapper. Creation publishes a mapper only after every
 * setup step has succeeded.
 */
#include "game/Objects/TacticalSectorMapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"

#include <memory>
#include <new>

namespace
{
CSectorMapper* g_TacticalSectorMapper = nullptr;
// The mapper CreateTacticalSectorMapper made; a test may set a mapper of its
// own instead, which is never deleted here.
std::unique_ptr<CSectorMapper> g_OwnedTacticalSectorMapper;

// Rounds up, so a partly filled last sector still counts: 50 tiles in sectors of 16 give 65 / 16 =
// 4, and 48 tiles give 63 / 16 = 3.
int32_t SectorsFor(int32_t tiles, int32_t sectorSize)
{
    return (tiles + sectorSize - 1) / sectorSize;
}
}  // namespace

void SetTacticalSectorMapper(CSectorMapper* sectorMapper)
{
    g_TacticalSectorMapper = sectorMapper;
}

CSectorMapper* GetTacticalSectorMapper()
{
    return g_TacticalSectorMapper;
}

HRESULT CreateTacticalSectorMapper(int32_t tileSize, int32_t sectorSize, int32_t mapWidth, int32_t mapHeight)
{
    // A mapper already in place is kept and reported as success, even if the sizes asked for
    // differ from its own.
    if (g_TacticalSectorMapper != nullptr) {
        return S_OK;
    }
    if (tileSize < 1 || sectorSize < 1 || mapWidth < 1 || mapHeight < 1) {
        EchoDebugMessage("ERROR: CreateTacticalSectorMapper: map of %d x %d tiles of %d units in sectors of %d refused",
                         int(mapWidth), int(mapHeight), int(tileSize), int(sectorSize));
        return E_INVALIDARG;
    }
    std::unique_ptr<CSectorMapper> mapper(new (std::nothrow) CSectorMapper());
    if (!mapper) {
        EchoDebugMessage("ERROR: CreateTacticalSectorMapper: no memory for the tactical sector mapper");
        return E_OUTOFMEMORY;
    }
    mapper->SetPathCostFactors(TACTICAL_PATH_COST_FACTORS[0], TACTICAL_PATH_COST_FACTORS[1],
                               TACTICAL_PATH_COST_FACTORS[2], TACTICAL_PATH_COST_FACTORS[3],
                               TACTICAL_PATH_COST_FACTORS[4]);
    HRESULT hr = mapper->SetPathMarks(TACTICAL_UNREACHED_MARK, TACTICAL_IMPASSABLE_MARK);
    if (SUCCEEDED(hr)) {
        hr = mapper->Initialize(tileSize, tileSize, sectorSize, sectorSize, SectorsFor(mapWidth, sectorSize),
                                SectorsFor(mapHeight, sectorSize));
    }
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: CreateTacticalSectorMapper: map of %d x %d tiles refused by the mapper",
                         int(mapWidth), int(mapHeight));
        return hr;
    }
    // On failure here, as above, the local unique_ptr deletes the half-built mapper and the
    // globals stay untouched.
    if (FAILED(mapper->CreatePathFinders(TACTICAL_PATH_FINDER_COUNT))) {
        EchoDebugMessage("ERROR: CreateTacticalSectorMapper: no path finder for the tactical map");
        return E_OUTOFMEMORY;
    }
    // Nothing on a battle map is hidden.
    mapper->GetVisibilityGrid()->SetRevealAll(true);
    g_OwnedTacticalSectorMapper = std::move(mapper);
    g_TacticalSectorMapper = g_OwnedTacticalSectorMapper.get();
    return S_OK;
}

void DestroyTacticalSectorMapper()
{
    if (!g_OwnedTacticalSectorMapper) {
        return;
    }
    // The shared pointer is cleared only if it refers to the owned mapper; one set from outside
    // stays in use.
    if (g_TacticalSectorMapper == g_OwnedTacticalSectorMapper.get()) {
        g_TacticalSectorMapper = nullptr;
    }
    g_OwnedTacticalSectorMapper.reset();
}
