#include "game/SceneNodes/TerrainCreateSectionVBTask.h"

#include "game/SceneNodes/TerrainGraphic.h"

CTerrainCreateSectionVBTask::CTerrainCreateSectionVBTask(CTerrainGraphic* terrain) : m_Terrain(terrain) {}

CTerrainCreateSectionVBTask::~CTerrainCreateSectionVBTask() = default;

bool CTerrainCreateSectionVBTask::PerformTask()
{
    return !m_Terrain || m_Terrain->CreateSectionVertexBuffer() >= 0;
}
