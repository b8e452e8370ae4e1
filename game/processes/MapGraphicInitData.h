#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CMapData;
class CSceneNode;
class IScene;

// A grid of one kind of sector graphic, owned by the map view: first index
// the sector column, second the sector row. The grid pointer may be null
// and so may a column (the grid lacks that column); each entry that is not
// null holds one reference to its graphic.
using SectorGraphicGrid = CSceneNode***;

// Whether the grid exists and has the column (a negative column: false).
bool HasGridColumn(SectorGraphicGrid grid, int32_t column);
// The entry, borrowed; null when the grid or its column is missing.
CSceneNode* GetGridEntry(SectorGraphicGrid grid, int32_t column, int32_t row);
// Stores the graphic (null allowed) with a reference, releasing the entry
// it replaces. Nothing when the grid or its column is missing.
void SetGridEntry(SectorGraphicGrid grid, int32_t column, int32_t row, CSceneNode* graphic);
// A grid of columns x rows empty entries; null when it cannot be had (a
// column that cannot be had stays null).
SectorGraphicGrid AllocateSectorGraphicGrid(int32_t columns, int32_t rows);
// Every graphic leaves its parent and is released, the grid is freed and
// set to null. Nothing for a null grid.
void FreeSectorGraphicGrid(SectorGraphicGrid& grid, int32_t columns, int32_t rows);

// What a map view hands to the process that builds its map's graphics: the
// scene they go into, the map, and the view's grids that the process fills.
// The process owns the record and deletes it with itself.
//
// Threads: the game thread.
struct SMapGraphicInitData
{
    SMapGraphicInitData();
    // Releases the map data.
    ~SMapGraphicInitData();
    SMapGraphicInitData(const SMapGraphicInitData&) = delete;
    SMapGraphicInitData& operator=(const SMapGraphicInitData&) = delete;

    IScene* scene = nullptr;    // the view's; borrowed
    SmartPtr<CMapData> mapData; // the world map's or the battle map's
    SectorGraphicGrid terrainGrid = nullptr;
    SectorGraphicGrid waterGrid = nullptr;
    SectorGraphicGrid cliffGrid = nullptr;
    SectorGraphicGrid chasmEdgeGrid = nullptr;
    // The world map's zone-of-control grid; on a battle map a value of the
    // view's, handed back to it unchanged.
    SectorGraphicGrid fifthGrid = nullptr;
    // The battle map's sector counts; the world map takes its counts from
    // the world sector mapper and leaves these 0.
    int32_t sectorColumns = 0;
    int32_t sectorRows = 0;
};
