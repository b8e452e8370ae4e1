#include "engine/ReloadGraphicTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Handles/GraphicWrapper.h"

namespace
{
// Enough passes for a file still being written or a device still busy;
// a graphic that fails this often will not load by waiting.
constexpr uint32_t MAX_FAILED_LOADS = 10;
} // namespace

CReloadGraphicTask::CReloadGraphicTask(CGraphicWrapper* graphic) : m_Graphic(graphic), m_TaskName("ReloadGraphicTask")
{
    if (m_Graphic != nullptr) {
        m_Graphic->AddRef();
        m_TaskName += "_" + m_Graphic->GetName();
    }
}

CReloadGraphicTask::~CReloadGraphicTask()
{
    if (m_Graphic != nullptr) {
        m_Graphic->Release();
        m_Graphic = nullptr;
    }
}

bool CReloadGraphicTask::PerformTask()
{
    if (m_Graphic != nullptr && !m_Graphic->IsLoaded() && FAILED(m_Graphic->CreateResource())) {
        ++m_FailedLoads;
        if (m_FailedLoads < MAX_FAILED_LOADS) {
            return false;
        }
        DebugMessage("CReloadGraphicTask: Failed %ld attempts to load graphic: %s.  The task will now be terminated.",
                     long(m_FailedLoads), m_Graphic->GetName().c_str());
    }
    return true;
}
