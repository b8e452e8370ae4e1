/*
 * Fetches a named line from the global resource manager and sets its width; without a manager or a
 * line the answer is false, which keeps the task waiting.
 */
#include "engine/CreateD3DXLineTask.h"

#include "engine/Renderer/IGFXLine.h"
#include "engine/ResourceManager.h"

CCreateD3DXLineTask::CCreateD3DXLineTask(const char* name, float width, IGFXLine** out)
    : m_Name(name != nullptr ? name : ""), m_Width(width), m_Out(out)
{
}

bool CCreateD3DXLineTask::PerformTask()
{
    if (m_Out == nullptr) {
        return true;
    }
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr || FAILED(resources->GetD3DXLine(m_Name.c_str(), m_Out)) || *m_Out == nullptr) {
        return false;
    }
    (*m_Out)->SetWidth(m_Width);
    return true;
}
