#include "game/SceneNodes/ZOCUpdateZOCGeometryTask.h"

#include <utility>

CZOCUpdateZOCGeometryTask::CZOCUpdateZOCGeometryTask(CZOCGraphic* graphic, SZOCBorderSnapshot borders)
    : m_Graphic(graphic), m_Borders(std::move(borders))
{
}

CZOCUpdateZOCGeometryTask::~CZOCUpdateZOCGeometryTask() = default;

bool CZOCUpdateZOCGeometryTask::PerformTask()
{
    // A task without its graphic has nothing left to build: queued again
    // it would stay for ever.
    if (!m_Graphic) {
        return true;
    }
    return m_Graphic->RebuildGeometry(m_Borders) >= 0;
}
