/*
 * Runs CreateSectionVertexBuffer on the terrain sector the base task hands over and returns its
 * result code to the base unchanged.
 */
#include "game/SceneNodes/TerrainCreateSectionVBTask.h"

#include "game/SceneNodes/TerrainGraphic.h"

CTerrainCreateSectionVBTask::CTerrainCreateSectionVBTask(CTerrainGraphic* terrain) : CTerrainGraphicTask(terrain) {}

CTerrainCreateSectionVBTask::~CTerrainCreateSectionVBTask() = default;

int32_t CTerrainCreateSectionVBTask::PerformOnTerrain(CTerrainGraphic& terrain)
{
    return terrain.CreateSectionVertexBuffer();
}
