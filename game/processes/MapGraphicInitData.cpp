/*
 * Manages the memory of column-by-row graphic grids and the references their entries hold.
 * GetGridEntry and SetGridEntry both ask HasGridColumn first, so a missing grid or column reads as
 * null and ignores writes. A grid does not store its size, so only negative indexes are caught
 * here: callers keep column and row below the counts used at allocation.
 */
#include "game/processes/MapGraphicInitData.h"

#include "engine/SceneNode.h"
#include "game/Map/MapData.h"

#include <new>

bool HasGridColumn(SectorGraphicGrid grid, int32_t column)
{
    return grid != nullptr && column >= 0 && grid[column] != nullptr;
}

CSceneNode* GetGridEntry(SectorGraphicGrid grid, int32_t column, int32_t row)
{
    return HasGridColumn(grid, column) && row >= 0 ? grid[column][row] : nullptr;
}

void SetGridEntry(SectorGraphicGrid grid, int32_t column, int32_t row, CSceneNode* graphic)
{
    if (!HasGridColumn(grid, column) || row < 0) {
        return;
    }
    CSceneNode*& entry = grid[column][row];
    // The new graphic gains its reference first: storing the graphic already
    // held must not delete it.
    if (graphic != nullptr) {
        graphic->AddRef();
    }
    if (entry != nullptr) {
        entry->Release();
    }
    entry = graphic;
}

SectorGraphicGrid AllocateSectorGraphicGrid(int32_t columns, int32_t rows)
{
    if (columns <= 0 || rows <= 0) {
        return nullptr;
    }
    auto* grid = new (std::nothrow) CSceneNode**[size_t(columns)];
    if (grid == nullptr) {
        return nullptr;
    }
    // The array of columns starts uninitialised, so this loop has to write each pointer, null
    // included. The trailing () makes the entries of a column start as null.
    for (int32_t column = 0; column < columns; ++column) {
        grid[column] = new (std::nothrow) CSceneNode*[size_t(rows)]();
    }
    return grid;
}

// The counts must be those given to AllocateSectorGraphicGrid: smaller ones would leak columns and
// graphics, larger ones would read past the arrays.
void FreeSectorGraphicGrid(SectorGraphicGrid& grid, int32_t columns, int32_t rows)
{
    if (grid == nullptr) {
        return;
    }
    for (int32_t column = 0; column < columns; ++column) {
        if (grid[column] == nullptr) {
            continue;
        }
        for (int32_t row = 0; row < rows; ++row) {
            if (CSceneNode* graphic = grid[column][row]) {
                // The graphic leaves its parent while the grid's reference still keeps it alive.
                if (CSceneNode* parent = graphic->GetParent()) {
                    parent->RemoveChild(graphic);
                }
                graphic->Release();
            }
        }
        delete[] grid[column];
    }
    delete[] grid;
    grid = nullptr;
}

SMapGraphicInitData::SMapGraphicInitData() = default;

// Defined here because releasing the map data needs the full CMapData, which the header only
// declares.
SMapGraphicInitData::~SMapGraphicInitData() = default;
