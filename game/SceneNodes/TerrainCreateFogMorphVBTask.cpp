/*
 * Runs CreateFogMorphVertexBuffer on the terrain sector the base task hands over and returns its
 * result code to the base unchanged.
 */
#include "game/SceneNodes/TerrainCreateFogMorphVBTask.h"

#include "game/SceneNodes/TerrainGraphic.h"

CTerrainCreateFogMorphVBTask::CTerrainCreateFogMorphVBTask(CTerrainGraphic* terrain) : CTerrainGraphicTask(terrain) {}

CTerrainCreateFogMorphVBTask::~CTerrainCreateFogMorphVBTask() = default;

int32_t CTerrainCreateFogMorphVBTask::PerformOnTerrain(CTerrainGraphic& terrain)
{
    return terrain.CreateFogMorphVertexBuffer();
}
