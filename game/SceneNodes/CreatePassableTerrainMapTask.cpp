/*
 * Hands its terrain to the base task and, when performed, returns the result of that terrain's
 * CreatePassableMap unchanged to the caller.
 */
#include "game/SceneNodes/CreatePassableTerrainMapTask.h"

#include "game/SceneNodes/TerrainGraphic.h"

CCreatePassableTerrainMapTask::CCreatePassableTerrainMapTask(CTerrainGraphic* terrain) : CTerrainGraphicTask(terrain) {}

CCreatePassableTerrainMapTask::~CCreatePassableTerrainMapTask() = default;

int32_t CCreatePassableTerrainMapTask::PerformOnTerrain(CTerrainGraphic& terrain)
{
    return terrain.CreatePassableMap();
}
