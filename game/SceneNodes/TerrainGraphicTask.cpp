#include "game/SceneNodes/TerrainGraphicTask.h"

#include "engine/Core/DebugLog.h"
#include "game/SceneNodes/TerrainGraphic.h"

CTerrainGraphicTask::CTerrainGraphicTask(CTerrainGraphic* terrain) : m_Terrain(terrain) {}

CTerrainGraphicTask::~CTerrainGraphicTask() = default;

bool CTerrainGraphicTask::PerformTask()
{
    // Nothing to work on: kept, it would be performed every pass for ever.
    if (!m_Terrain) {
        return true;
    }
    const int32_t result = PerformOnTerrain(*m_Terrain);
    if (result >= 0) {
        return true;
    }
    // Retried every pass while the resource is missing: one line, not one a frame.
    if (!m_FailureLogged) {
        m_FailureLogged = true;
        EchoDebugMessage("WARNING: %s - '%s' failed (0x%08lx), tried again at every task pass", GetTaskName(),
                         m_Terrain->GetName(), static_cast<unsigned long>(uint32_t(result)));
    }
    return false;
}
