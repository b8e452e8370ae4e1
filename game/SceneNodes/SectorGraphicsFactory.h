#pragma once

#include "platform/os/HResult.h"

#include <cstdint>

class CMapData;
class CSceneNode;
class CSectorMapper;
class ICoreUnknown;
class IScene;

// Makes the ground graphics of one map sector: its terrain and, over it,
// its water, cliffs, chasm edges and, on the world map, the zone-of-control
// borders; and finishes the terrain and road graphics whose data were not
// ready when they were made. The graphics are scene nodes; each answers
// its own interface id (game/GameInterfaceIds.h), the terrain id 5 with its
// ITerrainGraphic.
//
// The map graphic set-up reaches the graphics only through the installed
// factory. The game's own (the default) makes the real terrain, water,
// cliff, chasm-edge and zone-of-control graphics and the terrain's roads.
// Tests and benches install a double.
//
// Threads: the thread that builds the map's graphics (the game thread,
// from the shell's processes).
class ISectorGraphicsFactory
{
public:
    virtual ~ISectorGraphicsFactory() = default;

    // Each Create returns the new graphic with one reference for the caller,
    // or null when it could not be made. mapper is the sector mapper of the
    // map the sector belongs to; terrain may be null.
    virtual CSceneNode* CreateTerrainGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper,
                                             int32_t column, int32_t row, float waterLevel, float tileRateX,
                                             float tileRateZ, int32_t flag) = 0;
    virtual CSceneNode* CreateWaterGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper,
                                           int32_t column, int32_t row, CSceneNode* terrain,
                                           float waterLevel) = 0;
    virtual CSceneNode* CreateCliffGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper,
                                           int32_t column, int32_t row, CSceneNode* terrain) = 0;
    virtual CSceneNode* CreateChasmEdgeGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper,
                                               int32_t column, int32_t row, CSceneNode* terrain) = 0;
    // The sector's rectangle in world units on the map plane: lower (x, z)
    // to upper (x, z).
    virtual CSceneNode* CreateZOCGraphic(IScene* scene, int32_t column, int32_t row, const float lower[2],
                                         const float upper[2], float height, CSceneNode* terrain) = 0;

    // The terrain draws as a battle map's ground.
    virtual void MarkTacticalTerrain(CSceneNode* terrain) = 0;
    // The terrain's second set-up step, tried again every frame until its
    // data are ready: negative while they are not.
    virtual HRESULT FinishTerrainInit(CSceneNode* terrain, IScene* scene) = 0;
    // The same for the road pieces of a road graphic.
    virtual HRESULT FinishGenerateRoads(ICoreUnknown* roads) = 0;
};

// The installed factory, else the game's own: never null.
ISectorGraphicsFactory& GetSectorGraphicsFactory();
// Borrowed: the installer keeps it alive until it installs null, which puts
// the default back.
void SetSectorGraphicsFactory(ISectorGraphicsFactory* factory);
