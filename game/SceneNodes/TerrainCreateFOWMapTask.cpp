/*
 * Creates a fog map's textures, with PerformTask returning false while creation fails and true on
 * success or without a map.
 */
#include "game/SceneNodes/TerrainCreateFOWMapTask.h"

#include "game/SceneNodes/FogOfWarMap.h"

CTerrainCreateFOWMapTask::CTerrainCreateFOWMapTask(CFogOfWarMap* map) : m_Map(map) {}

CTerrainCreateFOWMapTask::~CTerrainCreateFOWMapTask() = default;

bool CTerrainCreateFOWMapTask::PerformTask()
{
    return !m_Map || SUCCEEDED(m_Map->CreateTextures());
}
