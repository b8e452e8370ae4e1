/*
 * Passes the stored states to the map, asking for a swap on the first run only; its result decides
 * whether the task is finished.
 */
#include "game/SceneNodes/TerrainUpdateFOWMapTask.h"

#include "game/SceneNodes/FogOfWarMap.h"

#include <utility>

CTerrainUpdateFOWMapTask::CTerrainUpdateFOWMapTask(CFogOfWarMap* map, std::vector<uint8_t> states)
    : m_Map(map), m_States(std::move(states))
{
}

CTerrainUpdateFOWMapTask::~CTerrainUpdateFOWMapTask() = default;

bool CTerrainUpdateFOWMapTask::PerformTask()
{
    if (!m_Map) {
        return true;
    }
    const HRESULT hr = m_Map->RefreshTexture(m_States, !m_Swapped);
    m_Swapped = true;
    return SUCCEEDED(hr);
}
