#pragma once

#include <cstdint>

class CMapData;
class CSectorMapper;
class CTerrainGraphic;
class IScene;

// The functions through which the game makes its scene graphics: each
// checks its arguments, builds the graphic, hands it its settings in a
// fixed order, initialises it with the scene and registers it
// (engine/SceneNodeRegistry.h). Each returns the graphic with one
// reference for the caller, or null with its "WARNING: " line.
//
// Threads: the thread that builds the scene (the game thread).

// The ground of sector (column, row) of the map mapper divides (borrowed);
// the map graphic set-up passes a water level of 30 and tile rates of 4 and
// 4. A non-zero flag shows the sector without fog of war. Scene, map data
// and mapper are required.
CTerrainGraphic* CreateTerrainGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                      int32_t row, float waterLevel, float tileRateX, float tileRateZ,
                                      int32_t flag);
