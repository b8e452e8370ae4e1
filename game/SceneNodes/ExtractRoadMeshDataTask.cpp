/*
 * Runs the shared road mesh extraction as a queued draw task, holding a reference to the road
 * graphic until the task is destroyed.
 */
#include "game/SceneNodes/ExtractRoadMeshDataTask.h"

#include "game/SceneNodes/RoadGraphic.h"

CExtractRoadMeshDataTask::CExtractRoadMeshDataTask(CRoadGraphic* roads) : m_Roads(roads) {}

CExtractRoadMeshDataTask::~CExtractRoadMeshDataTask() = default;

bool CExtractRoadMeshDataTask::PerformTask()
{
    if (m_Roads) {
        CRoadGraphic::ExtractRoadMeshData();
    }
    return true;
}
