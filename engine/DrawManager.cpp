#include "engine/DrawManager.h"

#include "platform/gfx/GfxDevice.h"
#include "platform/gfx/GfxResult.h"
#include "engine/Core/DebugLog.h"
#include "engine/DrawManagerTask.h"

#include <algorithm>

namespace
{
std::atomic<CDrawManager*> g_DrawManager{nullptr};

// The background of every frame: the near-black the screens were drawn over.
constexpr float BACKGROUND_LEVEL = 10.0f / 255.0f;

void ReleaseTasks(std::vector<CDrawManagerTask*>& tasks)
{
    for (CDrawManagerTask* task : tasks) {
        if (task != nullptr) {
            task->Release();
        }
    }
    tasks.clear();
}
} // namespace

CDrawManager::CDrawManager() = default;

CDrawManager::~CDrawManager()
{
    CDrawManager::Uninitialize();
}

void CDrawManager::SetDevice(platform::IGfxDevice* device)
{
    if (device != nullptr) {
        device->AddRef();
    }
    if (m_Device != nullptr) {
        m_Device->Release();
    }
    m_Device = device;
    m_DeviceReady = false;
}

HRESULT CDrawManager::Initialize(platform::SWindow* window, int32_t width, int32_t height, bool& windowed,
                                 uint32_t& multisampleCount)
{
    m_ShutDown = false;
    m_DeviceReady = false;
    if (m_Device == nullptr) {
        m_Device = new platform::CGfxDevice();
    }
    const HRESULT result = m_Device->Create(window, width, height, windowed, multisampleCount);
    if (FAILED(result)) {
        DebugError("(CDrawManager) Failed to initialize the rendering API. %s (%dx%d, 0x%08X)",
                   m_Device->GetLastError().c_str(), width, height, uint32_t(result));
        return result;
    }
    m_DeviceReady = true;
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_MultisampleCount = multisampleCount;
    m_DisplayModes = m_Device->GetDisplayModes();
    DebugMessage("Display device: %s, %dx%d, %s, %u samples", m_Device->GetRendererDescription().c_str(), width,
                 height, windowed ? "windowed" : "full screen", multisampleCount);
    m_Device->Clear(BACKGROUND_LEVEL, BACKGROUND_LEVEL, BACKGROUND_LEVEL, 1.0f);
    SetDeviceLost(false);
    return S_OK;
}

void CDrawManager::Uninitialize()
{
    if (m_ShutDown) {
        return;
    }
    m_RootNode = nullptr;
    m_NextRootNode = nullptr;
    ReleaseAllTasks();
    ReleaseQueuedObjects();
    if (m_Device != nullptr) {
        m_Device->Release();
        m_Device = nullptr;
    }
    m_DeviceReady = false;
    m_DisplayModes.clear();
    m_ShutDown = true;
}

HRESULT CDrawManager::Render(bool nested)
{
    if (!m_DeviceReady) {
        return E_FAIL;
    }
    if (m_NextRootNode != nullptr) {
        m_RootNode = m_NextRootNode;
    }
    if (nested) {
        return S_OK;
    }
    m_Device->Clear(BACKGROUND_LEVEL, BACKGROUND_LEVEL, BACKGROUND_LEVEL, 1.0f);
    const HRESULT result = m_Device->Present();
    if (result == platform::D3DERR_DEVICELOST) {
        SetDeviceLost(true);
        return result;
    }
    ++m_FramesRendered;
    if (FAILED(result)) {
        // The frame still counts; the failure goes to the caller rather than
        // passing for a shown frame.
        DebugError("Error flipping back buffer to primary buffer. 0x%08X", uint32_t(result));
        return result;
    }
    return S_OK;
}

HRESULT CDrawManager::RenderFrame()
{
    return Render(false);
}

void CDrawManager::SetDeviceLost(bool lost)
{
    m_DeviceLost.store(lost);
    if (lost) {
        DebugMessage("Device has been lost");
    } else {
        DebugMessage("Device is now ready");
    }
}

HRESULT CDrawManager::ValidateDevice()
{
    if (!m_DeviceReady) {
        return E_FAIL;
    }
    const HRESULT result = m_Device->TestCooperativeLevel();
    if (FAILED(result) && result != platform::D3DERR_DEVICENOTRESET) {
        return E_FAIL;
    }
    if (result == platform::D3DERR_DEVICENOTRESET) {
        // The cause of the loss is gone; the device comes back with the
        // parameters it had.
        platform::D3DPRESENT_PARAMETERS parameters;
        m_Device->GetPresentParameters(&parameters);
        const HRESULT reset = m_Device->Reset(&parameters);
        if (FAILED(reset)) {
            DebugError("(CDrawManager) Failed to reset the lost device. 0x%08X", uint32_t(reset));
            return E_FAIL;
        }
    }
    m_Device->Clear(BACKGROUND_LEVEL, BACKGROUND_LEVEL, BACKGROUND_LEVEL, 1.0f);
    SetDeviceLost(false);
    return S_OK;
}

void CDrawManager::GetScreenSize(int32_t& width, int32_t& height) const
{
    width = m_ScreenWidth;
    height = m_ScreenHeight;
}

void CDrawManager::HandleCursorMessage(uint32_t code, uintptr_t value)
{
    m_LastCursorCode = code;
    m_LastCursorValue = value;
}

void CDrawManager::SetNextRootNode(CDrawManagerNode* node)
{
    m_NextRootNode = node;
}

void CDrawManager::AddTask(CDrawManagerTask* task)
{
    if (task == nullptr) {
        return;
    }
    task->AddRef();
    if (m_GraphicsThreadEnabled) {
        std::lock_guard<std::mutex> hold(m_TaskQueueLock);
        task->SetTaskId(m_NextTaskId++);
        m_TaskQueue.push_back(task);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(m_TaskQueueLock);
        task->SetTaskId(m_NextTaskId++);
    }
    if (task->PerformTask()) {
        task->Complete();
    }
    if (task->IsCompleted()) {
        task->Release();
        return;
    }
    std::lock_guard<std::mutex> hold(m_TaskQueueLock);
    m_TaskQueue.push_back(task);
}

void CDrawManager::TakeQueuedTasks()
{
    std::lock_guard<std::mutex> holdList(m_TaskListLock);
    std::lock_guard<std::mutex> holdQueue(m_TaskQueueLock);
    m_TaskList.insert(m_TaskList.end(), m_TaskQueue.begin(), m_TaskQueue.end());
    m_TaskQueue.clear();
}

CDrawManagerTask* CDrawManager::GetTask(uint32_t index) const
{
    return index < m_TaskList.size() ? m_TaskList[index] : nullptr;
}

void CDrawManager::RemoveCompletedTasks()
{
    std::vector<CDrawManagerTask*> finished;
    {
        std::lock_guard<std::mutex> hold(m_TaskListLock);
        const auto firstFinished = std::stable_partition(m_TaskList.begin(), m_TaskList.end(),
            [](const CDrawManagerTask* task) { return task != nullptr && !task->IsCompleted(); });
        finished.assign(firstFinished, m_TaskList.end());
        m_TaskList.erase(firstFinished, m_TaskList.end());
    }
    // Released outside the lock: a task's destructor is other code.
    ReleaseTasks(finished);
}

void CDrawManager::ReleaseAllTasks()
{
    std::vector<CDrawManagerTask*> queued;
    std::vector<CDrawManagerTask*> working;
    {
        std::lock_guard<std::mutex> holdList(m_TaskListLock);
        std::lock_guard<std::mutex> holdQueue(m_TaskQueueLock);
        queued.swap(m_TaskQueue);
        working.swap(m_TaskList);
    }
    ReleaseTasks(queued);
    ReleaseTasks(working);
}

void CDrawManager::RunTaskPass()
{
    TakeQueuedTasks();
    // Tasks queued while the pass runs wait in the incoming queue for the
    // next pass, so the working list does not change under the loop.
    const size_t count = m_TaskList.size();
    for (size_t index = 0; index < count; ++index) {
        CDrawManagerTask* task = m_TaskList[index];
        if (task == nullptr || task->IsCompleted()) {
            continue;
        }
        if (task->PerformTask()) {
            task->Complete();
        }
        if (!task->IsCompleted()) {
            task->IncrementAttempts();
        }
    }
    RemoveCompletedTasks();
}

void CDrawManager::RunTasks()
{
    RunTaskPass();
}

void CDrawManager::ReleaseQueuedObjects()
{
}

CDrawManager* GetDrawManager()
{
    return g_DrawManager.load();
}

void SetDrawManager(CDrawManager* drawManager)
{
    g_DrawManager.store(drawManager);
}

HRESULT CreateDrawManager(platform::SWindow* window, int32_t width, int32_t height, bool& windowed,
                          uint32_t& multisampleCount, bool softwareVertexProcessing)
{
    DestroyDrawManager();
    CDrawManager* drawManager = new CDrawManager;
    drawManager->SetSoftwareVertexProcessing(softwareVertexProcessing);
    SetDrawManager(drawManager);
    return drawManager->Initialize(window, width, height, windowed, multisampleCount);
}

void DestroyDrawManager()
{
    CDrawManager* drawManager = g_DrawManager.exchange(nullptr);
    delete drawManager;
}
