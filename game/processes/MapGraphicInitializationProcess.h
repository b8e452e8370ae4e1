#pragma once

#include "engine/Core/Process.h"
#include "game/processes/MapGraphicInitData.h"

#include <cstdint>
#include <memory>

class CSectorMapper;

// Builds every sector's ground graphics of the world map (or of the map
// editor's map) in its one update, as the map view asked: for each sector
// with a scene node, a terrain graphic hung under the node and, when the
// view's terrain grid has the sector's column, its water, cliff, chasm-edge
// and zone-of-control graphics; then every terrain is linked to its eight
// neighbours and the sector quad tree is put into the scene. The shell
// pumps once before the sectors, once a sector (between the cliffs and the
// chasm edges) and once after them, so that the loading screen stays alive.
// The graphics come from the sector graphics factory.
//
// A graphic the factory does not make leaves a null grid entry and no
// node; the sector's other graphics are still tried.
//
// Threads: the game thread (the shell's process manager).
class CMapGraphicInitializationProcess : public CProcess
{
public:
    // The factory's arguments for a sector's ground: the water level, the
    // ground textures' repeat rates and the zone-of-control lines' height.
    static constexpr float TERRAIN_WATER_LEVEL = 30.0f;
    static constexpr float TERRAIN_TILE_RATE = 4.0f;
    static constexpr float ZOC_HEIGHT = 57.0f;

    // The view is one of IGamePresentation's MAP_VIEW_ ids; the process
    // takes the record (null: the process ends doing nothing).
    CMapGraphicInitializationProcess(int32_t view, std::unique_ptr<SMapGraphicInitData> record);

    void OnUpdate(uint32_t elapsedMs) override;

    // Gives the terrain at (column, row) its neighbour in one direction:
    // the grid's entry at the offset when that lies inside sectorColumns x
    // sectorRows and the grid has its column, else null. Nothing when the
    // terrain does not answer the terrain interface.
    static void LinkNeighbour(CSceneNode* terrain, int32_t column, int32_t row, uint32_t direction,
                              int32_t columnOffset, int32_t rowOffset, SectorGraphicGrid terrainGrid,
                              int32_t sectorColumns, int32_t sectorRows);
    // LinkNeighbour in all eight directions for every terrain of the grid.
    static void LinkAllNeighbours(SectorGraphicGrid terrainGrid, int32_t sectorColumns, int32_t sectorRows);

private:
    void BuildSector(CSectorMapper& mapper, int32_t column, int32_t row);

    int32_t m_View;
    std::unique_ptr<SMapGraphicInitData> m_Record;
};
