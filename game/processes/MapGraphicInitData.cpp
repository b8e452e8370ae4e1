#include "game/processes/MapGraphicInitData.h"

#include "engine/SceneNode.h"
#include "game/Map/MapData.h"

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

SMapGraphicInitData::SMapGraphicInitData() = default;

SMapGraphicInitData::~SMapGraphicInitData() = default;
