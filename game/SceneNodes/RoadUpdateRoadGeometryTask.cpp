/*
 * Carries its copied piece lists to CreateRoadGeometry; the positive answer given without meshes
 * also counts as done, so nothing is retried.
 */
#include "game/SceneNodes/RoadUpdateRoadGeometryTask.h"

CRoadUpdateRoadGeometryTask::CRoadUpdateRoadGeometryTask(CRoadGraphic* roads, const CRoadGraphic::PieceLists& lists)
    : m_Roads(roads), m_Lists(lists)
{
}

CRoadUpdateRoadGeometryTask::~CRoadUpdateRoadGeometryTask() = default;

bool CRoadUpdateRoadGeometryTask::PerformTask()
{
    return !m_Roads || SUCCEEDED(m_Roads->CreateRoadGeometry(m_Lists));
}
