#include "engine/Renderer/Handles/GraphicWrapper.h"

#include "engine/Core/PathParts.h"

#include <algorithm>
#include <vector>

namespace
{
// Graphics thread only, as the handles themselves.
std::vector<CGraphicWrapper*>& LiveHandles()
{
    static std::vector<CGraphicWrapper*> handles;
    return handles;
}
} // namespace

CGraphicWrapper::CGraphicWrapper()
{
    LiveHandles().push_back(this);
}

CGraphicWrapper::~CGraphicWrapper()
{
    std::vector<CGraphicWrapper*>& handles = LiveHandles();
    handles.erase(std::remove(handles.begin(), handles.end(), this), handles.end());
}

void CGraphicWrapper::ResetDescription()
{
    m_Loaded = false;
}

void CGraphicWrapper::Unload()
{
    ReleaseResource();
    m_Name.clear();
    m_FileTitle.clear();
    m_ExtraText.clear();
    m_Folder.clear();
    m_MemorySize = 0;
}

HRESULT CGraphicWrapper::OnDeviceReset()
{
    return S_OK;
}

HRESULT CGraphicWrapper::OnDeviceLost()
{
    return S_OK;
}

void CGraphicWrapper::ReleaseResource()
{
}

HRESULT CGraphicWrapper::CreateResource()
{
    return S_OK;
}

void CGraphicWrapper::SetName(const std::string& name, const std::string& extraText)
{
    Unload();
    m_Name = name;
    if (!name.empty()) {
        const SPathParts parts = SplitPath(name);
        m_FileTitle = parts.name;
        m_Folder = parts.drive + parts.folder;
        if (!m_Folder.empty() && (m_Folder.back() == '\\' || m_Folder.back() == '/')) {
            m_Folder.pop_back();
        }
    }
    m_ExtraText = extraText;
}

void CGraphicWrapper::OnDeviceLostAll()
{
    // By index: the list may grow under the loop, never shrink (handles are
    // released on this thread, not by a loss).
    std::vector<CGraphicWrapper*>& handles = LiveHandles();
    for (size_t index = 0; index < handles.size(); ++index) {
        handles[index]->OnDeviceLost();
    }
}

HRESULT CGraphicWrapper::OnDeviceResetAll()
{
    std::vector<CGraphicWrapper*>& handles = LiveHandles();
    HRESULT first = S_OK;
    for (size_t index = 0; index < handles.size(); ++index) {
        const HRESULT hr = handles[index]->OnDeviceReset();
        if (FAILED(hr) && SUCCEEDED(first)) {
            first = hr;
        }
    }
    return first;
}

size_t CGraphicWrapper::GetLiveCount()
{
    return LiveHandles().size();
}
