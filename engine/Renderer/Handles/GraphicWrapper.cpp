#include "engine/Renderer/Handles/GraphicWrapper.h"

#include "engine/Core/PathParts.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
// Deferred requests make handles on the main thread while the graphics
// thread may walk the list.
std::mutex& LiveHandlesLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<CGraphicWrapper*>& LiveHandles()
{
    static std::vector<CGraphicWrapper*> handles;
    return handles;
}

// The handle at index, or null beyond the end. The walks go by index and
// call the handles outside the lock: the list may grow under them (a
// handle made by another handle's reset), never shrink (handles are
// released on the graphics thread, not by a loss).
CGraphicWrapper* LiveHandleAt(size_t index)
{
    std::lock_guard<std::mutex> hold(LiveHandlesLock());
    const std::vector<CGraphicWrapper*>& handles = LiveHandles();
    return index < handles.size() ? handles[index] : nullptr;
}
} // namespace

CGraphicWrapper::CGraphicWrapper()
{
    std::lock_guard<std::mutex> hold(LiveHandlesLock());
    LiveHandles().push_back(this);
}

CGraphicWrapper::~CGraphicWrapper()
{
    std::lock_guard<std::mutex> hold(LiveHandlesLock());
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
    for (size_t index = 0;; ++index) {
        CGraphicWrapper* handle = LiveHandleAt(index);
        if (handle == nullptr) {
            break;
        }
        handle->OnDeviceLost();
    }
}

HRESULT CGraphicWrapper::OnDeviceResetAll()
{
    HRESULT first = S_OK;
    for (size_t index = 0;; ++index) {
        CGraphicWrapper* handle = LiveHandleAt(index);
        if (handle == nullptr) {
            break;
        }
        // The cache's restore makes them, in the restore task.
        if (handle->IsRestoredByCache()) {
            continue;
        }
        const HRESULT hr = handle->OnDeviceReset();
        if (FAILED(hr) && SUCCEEDED(first)) {
            first = hr;
        }
    }
    return first;
}

size_t CGraphicWrapper::GetLiveCount()
{
    std::lock_guard<std::mutex> hold(LiveHandlesLock());
    return LiveHandles().size();
}
