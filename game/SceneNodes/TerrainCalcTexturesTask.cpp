/*
 * Runs CalcTextures on the terrain sector the base task hands over and returns its result code to
 * the base unchanged.
 */
#include "game/SceneNodes/TerrainCalcTexturesTask.h"

#include "game/SceneNodes/TerrainGraphic.h"

CTerrainCalcTexturesTask::CTerrainCalcTexturesTask(CTerrainGraphic* terrain) : CTerrainGraphicTask(terrain) {}

CTerrainCalcTexturesTask::~CTerrainCalcTexturesTask() = default;

int32_t CTerrainCalcTexturesTask::PerformOnTerrain(CTerrainGraphic& terrain)
{
    return terrain.CalcTextures();
}
