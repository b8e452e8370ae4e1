#include "game/SceneNodes/TerrainEnvironmentMapTask.h"

#include "game/SceneNodes/TerrainGraphic.h"

CTerrainEnvironmentMapTask::CTerrainEnvironmentMapTask(CTerrainGraphic* terrain) : CTerrainGraphicTask(terrain) {}

CTerrainEnvironmentMapTask::~CTerrainEnvironmentMapTask() = default;

int32_t CTerrainEnvironmentMapTask::PerformOnTerrain(CTerrainGraphic& terrain)
{
    return terrain.CreateEnvironmentMap();
}
