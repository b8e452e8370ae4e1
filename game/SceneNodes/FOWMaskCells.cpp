/*
 * Keeps a copy of the fog edge code of each map tile, so that drawing can look up a mask without
 * reading the visibility grid. UpdateFOWMaskCells decides whether masks apply and recopies the
 * sectors that changed; GetFOWMaskIndexAt turns a world position into a tile and reads its cell.
 * Both work on one shared record and hold its lock while they do. ResetFOWMaskCells empties the
 * record, after which the next update with a grid builds it anew.
 */
#include "game/SceneNodes/FOWMaskCells.h"

#include "engine/GameObjectPlayerQueries.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/TileMaskExclusion.h"
#include "game/World/IGameContext.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace
{
// The last game type whose world map masks its objects: editors show all.
constexpr int32_t FOW_MASK_LAST_GAME_TYPE = 2;

// The lock guards all the other fields. While apply is true, cells holds width * height entries,
// which the lookup relies on when it indexes.
struct SFOWMaskCells
{
    std::mutex lock;
    bool apply = false;
    const CTileVisibilityGrid* grid = nullptr;   // identity only, never read through
    int32_t width = 0;
    int32_t height = 0;
    float tileWidth = 1.0f;
    float tileHeight = 1.0f;
    std::vector<uint8_t> cells;   // index y * width + x
};

SFOWMaskCells& FOWMaskCells()
{
    static SFOWMaskCells cells;
    return cells;
}

bool FOWMasksWanted(bool worldMapShown, const CTileVisibilityGrid& grid)
{
    return worldMapShown && GetGameContext().GetGameType() <= FOW_MASK_LAST_GAME_TYPE && !IsClothMapShown() &&
           !IsFogDisabled() && !grid.IsViewRevealed();
}

// The codes of one sector's tiles, as the grid computed them.
void CopySectorCells(SFOWMaskCells& cells, const CTileVisibilityGrid& grid, const CSectorMapper& mapper,
                     int32_t sectorX, int32_t sectorY)
{
    // Sectors at the map's edge may reach beyond it, so the range is cut to the map: a sector
    // starting at tile 96 and 16 tiles wide ends at 100 on a map 100 tiles wide.
    const int32_t firstX = mapper.SectorXToTile(sectorX);
    const int32_t firstY = mapper.SectorYToTile(sectorY);
    const int32_t endX = std::min(firstX + mapper.GetSectorWidth(), cells.width);
    const int32_t endY = std::min(firstY + mapper.GetSectorHeight(), cells.height);
    for (int32_t y = std::max(firstY, 0); y < endY; ++y) {
        for (int32_t x = std::max(firstX, 0); x < endX; ++x) {
            cells.cells[size_t(y) * size_t(cells.width) + size_t(x)] = uint8_t(grid.GetFogEdgeCode(x, y));
        }
    }
}
} // namespace

void UpdateFOWMaskCells(bool worldMapShown)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    CTileVisibilityGrid* grid = mapper != nullptr ? mapper->GetVisibilityGrid() : nullptr;
    SFOWMaskCells& cells = FOWMaskCells();
    if (grid == nullptr) {
        // The reset takes the lock itself, and a std::mutex must not be locked twice by one
        // thread, so this has to come before the lock below.
        ResetFOWMaskCells();
        return;
    }
    // The game state is asked before locking, so drawing threads do not wait on these calls.
    const bool apply = FOWMasksWanted(worldMapShown, *grid);
    const int32_t player = GetGameObjectPlayerQueries().GetLocalPlayerIndex();
    std::lock_guard<std::mutex> hold(cells.lock);
    if (cells.grid != grid || cells.width != grid->GetMapWidth() || cells.height != grid->GetMapHeight()) {
        cells.grid = grid;
        cells.width = grid->GetMapWidth();
        cells.height = grid->GetMapHeight();
        cells.cells.assign(size_t(cells.width) * size_t(cells.height), uint8_t(FOW_MASK_CELL_UNEXPLORED));
    }
    // At least 1, because the lookup divides by the tile size.
    cells.tileWidth = float(std::max(mapper->GetTileWidth(), 1));
    cells.tileHeight = float(std::max(mapper->GetTileHeight(), 1));
    cells.apply = apply;
    for (int32_t sectorY = 0; sectorY < grid->GetSectorsDown(); ++sectorY) {
        for (int32_t sectorX = 0; sectorX < grid->GetSectorsAcross(); ++sectorX) {
            // A dirty sector the player has not explored keeps its flag, so it is still picked up
            // in the first update after exploration reaches it.
            if (!grid->IsSectorViewDirty(sectorX, sectorY) || !grid->HasExploredInSector(sectorX, sectorY, player)) {
                continue;
            }
            // The codes must be computed before they are copied: CopySectorCells reads what this
            // call leaves in the grid.
            grid->ComputeSectorFogEdges(sectorX, sectorY, player);
            grid->ClearSectorViewDirty(sectorX, sectorY);
            CopySectorCells(cells, *grid, *mapper, sectorX, sectorY);
        }
    }
}

void ResetFOWMaskCells()
{
    SFOWMaskCells& cells = FOWMaskCells();
    std::lock_guard<std::mutex> hold(cells.lock);
    cells.apply = false;
    cells.grid = nullptr;
    cells.width = 0;
    cells.height = 0;
    cells.cells.clear();
}

void ChooseFOWMaskPosition(const float maskPosition[3], const float world[16], float out[3])
{
    const bool set = maskPosition[0] != 0.0f || maskPosition[1] != 0.0f || maskPosition[2] != 0.0f;
    out[0] = set ? maskPosition[0] : world[12];
    out[1] = set ? maskPosition[1] : world[13];
    out[2] = set ? maskPosition[2] : world[14];
}

float GetFOWMaskIndexAt(const float position[3], int32_t maskFilter)
{
    if (position == nullptr) {
        return FOW_MASK_CELL_NONE;
    }
    float cell = FOW_MASK_CELL_NONE;
    int32_t tileX = 0;
    int32_t tileY = 0;
    {
        SFOWMaskCells& cells = FOWMaskCells();
        std::lock_guard<std::mutex> hold(cells.lock);
        if (!cells.apply) {
            return FOW_MASK_CELL_NONE;
        }
        // Rounded down rather than toward zero: with tiles 10 wide, x = -3 gives column -1 and is
        // refused below, where a plain conversion would give column 0.
        const float column = std::floor(position[0] / cells.tileWidth);
        const float row = std::floor(position[2] / cells.tileHeight);
        // Compared as floats: a position far off the map (or not a number)
        // never reaches an integer conversion.
        if (!(column >= 0.0f && column < float(cells.width) && row >= 0.0f && row < float(cells.height))) {
            return FOW_MASK_CELL_NONE;
        }
        tileX = int32_t(column);
        tileY = int32_t(row);
        cell = float(cells.cells[size_t(tileY) * size_t(cells.width) + size_t(tileX)]);
    }
    // The exclusions have a lock of their own, never taken with the cells'.
    if (maskFilter != 0 && CTileMaskExclusion::TestTile(maskFilter, tileX, tileY) == 0) {
        return FOW_MASK_CELL_EXCLUDED;
    }
    return cell;
}
