#include "engine/DrawManager.h"

#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/os/MessageBox.h"
#include "platform/window/Window.h"
#include "engine/AnimatedMouseCursor.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/DrawManagerTask.h"
#include "engine/GUI/FontManager.h"
#include "engine/GraphicsThread.h"
#include "engine/Renderer/Direct3D9/ID3D9RendererDriver.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXDeviceSettings.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/Handles/GraphicWrapper.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/IRendererDriver.h"
#include "engine/Renderer/IRendererSettings.h"
#include "engine/Renderer/Lib3DComponentFactory.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/TextureTileVertex.h"
#include "engine/Core/Thread.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <new>
#include <string>
#include <thread>

namespace
{
std::atomic<CDrawManager*> g_DrawManager{nullptr};

// The background of every frame: the near-black the screens were drawn over.
constexpr float BACKGROUND_LEVEL = 10.0f / 255.0f;
// Cooperative-level tests one ValidateDevice makes at most.
constexpr int32_t VALIDATE_ATTEMPTS = 50;
constexpr const char* DEFAULT_CURSOR_FOLDER = "Gfx\\Cursors\\Default";
constexpr const char* DEFAULT_CURSOR_IMAGE = "Arrow.png";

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

CDrawManager::CDrawManager()
{
    InitializeTexturePainterBuffers();
    m_FontManager = std::make_unique<CFontManager>();
    std::error_code error;
    const std::filesystem::path fonts = std::filesystem::current_path(error) / "Fonts";
    if (!error) {
        m_FontManager->RegisterFontFolder(fonts.string().c_str(), "*.ttf");
        m_FontManager->RegisterFontFolder(fonts.string().c_str(), "*.otf");
    }
    // The effect scripts' objects go with the device, reporting what is
    // still held elsewhere.
    AddShutdownCallback(ReleaseAllDXSASObjects);
}

CDrawManager::~CDrawManager()
{
    CDrawManager::Uninitialize();
}

HRESULT CDrawManager::CreateRenderer(platform::SWindow* window, IRenderer** renderer)
{
    *renderer = nullptr;
    if (!m_Factory) {
        m_Factory.reset(new (std::nothrow) CLib3DComponentFactory());
        if (!m_Factory) {
            DebugMessage("ERROR (CDrawManager): Failed to alloate memory for the component factory.");
            return E_OUTOFMEMORY;
        }
    }
    const HRESULT hr = m_Factory->CreateRenderer(LIB3D_RENDERER_DIRECT3D9, window);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: Failed to create the renderer");
        return hr;
    }
    *renderer = m_Factory->GetRenderer();
    if (*renderer == nullptr) {
        DebugMessage("ERROR (CDrawManager): Unable to retrieve renderer pointer. This should never. Ever. Ever. "
                     "Happen. <3");
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CDrawManager::CreateAnimationCore()
{
    // A renderer made elsewhere (tests' null device) still has the
    // factory's animation core beside it.
    if (!m_Factory) {
        m_Factory.reset(new (std::nothrow) CLib3DComponentFactory());
        if (!m_Factory) {
            DebugMessage("ERROR (CDrawManager): Failed to alloate memory for the component factory.");
            return E_OUTOFMEMORY;
        }
    }
    const HRESULT hr = m_Factory->CreateAnimationCore(LIB3D_ANIMATION_CORE_DEFAULT);
    if (FAILED(hr)) {
        return hr;
    }
    if (m_AnimationCore != nullptr) {
        m_AnimationCore->Release();
    }
    m_AnimationCore = m_Factory->GetAnimationCore();
    if (m_AnimationCore == nullptr) {
        DebugMessage("ERROR (CDrawManager): Unable to retrieve animation core pointer from the component factory.");
    }
    return S_OK;
}

void CDrawManager::ReleaseRenderer()
{
    if (m_BackBuffer != nullptr) {
        m_BackBuffer->Release();
        m_BackBuffer = nullptr;
    }
    if (m_Device != nullptr) {
        m_Device->Release();
        m_Device = nullptr;
    }
    if (m_Renderer != nullptr) {
        CRenderStateManager* states = GetRenderStateManager();
        if (states != nullptr && states->GetRenderer() == m_Renderer) {
            states->SetRenderer(nullptr);
        }
        m_Renderer->Release();
        m_Renderer = nullptr;
    }
    if (m_AnimationCore != nullptr) {
        m_AnimationCore->Release();
        m_AnimationCore = nullptr;
    }
    if (m_Factory) {
        m_Factory->ReleaseAnimationCore();
        m_Factory->ReleaseRenderer();
        m_Factory.reset();
    }
    m_DeviceReady = false;
}

HRESULT CDrawManager::Initialize(platform::SWindow* window, int32_t width, int32_t height, bool& windowed,
                                 uint32_t& multisampleCount)
{
    GFX_THREAD_ONLY();
    m_ShutDown = false;
    // A second start begins from a new renderer: settings enumerated twice
    // would list every mode twice.
    ReleaseScreenSpaceEffect();
    ReleaseRenderer();

    IRenderer* renderer = nullptr;
    HRESULT hr = CreateRenderer(window, &renderer);
    if (FAILED(hr)) {
        return hr;
    }
    hr = CreateAnimationCore();
    if (FAILED(hr)) {
        renderer->Release();
        return hr;
    }
    m_Renderer = renderer;
    // Scene nodes push their matrices through it; it reaches the device
    // through this renderer.
    CreateRenderStateManager(renderer);

    m_ScreenWidth = width;
    m_ScreenHeight = height;
    renderer->SetPreferredResolution(uint32_t(std::max(width, 0)), uint32_t(std::max(height, 0)));
    renderer->SetPreferredMultisampleType(multisampleCount >= 2 && multisampleCount <= 16 ? multisampleCount : 0);
    renderer->SetPreferredAdapter(uint32_t(std::max(m_AdapterIndex, 0)));
    renderer->SetUsesDepthBuffer(true);
    if (m_SoftwareVertexProcessing) {
        renderer->SetPreferredVertexProcessing(GFXVP_SOFTWARE);
    }

    hr = renderer->Enumerate(&CDrawManager::AcceptDeviceFirst);
    if (FAILED(hr)) {
        DebugError("Could not enumerate devices settings.");
        return hr;
    }
    bool chosenWindowed = windowed;
    if (FAILED(renderer->FindBestSettings(&chosenWindowed))) {
        hr = renderer->Enumerate(&CDrawManager::AcceptDeviceSecond);
        if (FAILED(hr)) {
            DebugError("Could not enumerate device settings again.");
            return hr;
        }
        chosenWindowed = windowed;
        if (FAILED(renderer->FindBestSettings(&chosenWindowed))) {
            DebugError("No compatible devices found.");
            return E_FAIL;
        }
    }

    const bool multithreaded = IsDebugRuntimeRequested();
    if (multithreaded) {
        DebugMessage("Debug Direct3D Runtimes Detected - forcing D3DCREATE_MULTITHREADED creation flag");
    }
    hr = renderer->InitializeDevice(multithreaded);
    if (FAILED(hr)) {
        DebugError("(CDrawManager) Failed to initialize the rendering API. (%dx%d, 0x%08X)", width, height,
                   uint32_t(hr));
        return hr;
    }
    IRendererDriver* driver = renderer->GetDriver();
    void* out = nullptr;
    if (driver != nullptr && driver->QueryInterface(GFXIID_RENDERER_DRIVER9, &out)) {
        auto* d3dDriver = static_cast<ID3D9RendererDriver*>(out);
        m_Device = d3dDriver->GetDevice();
        d3dDriver->Release();
    }
    if (driver != nullptr) {
        driver->Release();
    }
    if (m_Device == nullptr) {
        DebugError("(CDrawManager) The renderer holds no device after its creation.");
        return E_FAIL;
    }
    // Screen-space drawing, the viewport and the projection assume the back
    // buffer's size: a size of 0 asked the device for the window's, which
    // only the device knows.
    platform::D3DPRESENT_PARAMETERS made;
    if ((width <= 0 || height <= 0) && SUCCEEDED(m_Device->GetPresentParameters(&made))) {
        m_ScreenWidth = int32_t(made.BackBufferWidth);
        m_ScreenHeight = int32_t(made.BackBufferHeight);
    }
    if (!m_DeviceCaps) {
        m_DeviceCaps = std::make_unique<GFXCaps>();
    }
    if (FAILED(renderer->GetDeviceCaps(m_DeviceCaps.get()))) {
        *m_DeviceCaps = GFXCaps();
    }

    CreateMouseCursor(window, !windowed, DEFAULT_CURSOR_FOLDER, DEFAULT_CURSOR_IMAGE);
    if (FAILED(ResetViewport())) {
        DebugMessage("Failed to create viewport.");
    }
    SetDefaultProjection();

    hr = FetchBackBuffer();
    if (FAILED(hr)) {
        DebugError("Couldn't get backbuffer");
        return E_FAIL;
    }
    ClearToBackground();
    LoadScreenSpaceEffect();

    // The device's own parameters: the driver may have made it with fewer
    // samples than the settings asked for.
    platform::D3DPRESENT_PARAMETERS parameters;
    if (SUCCEEDED(m_Device->GetPresentParameters(&parameters))) {
        multisampleCount = parameters.MultiSampleType;
        windowed = parameters.Windowed != 0;
    }
    m_MultisampleCount = multisampleCount;
    m_Antialiasing = multisampleCount > 0;
    m_DisplayModes.clear();
    if (IRendererSettings* settings = renderer->GetSettings()) {
        std::vector<GFXResolution> resolutions;
        settings->GetFullscreenResolutions(&resolutions);
        if (resolutions.empty()) {
            settings->GetWindowedResolutions(&resolutions);
        }
        for (const GFXResolution& resolution : resolutions) {
            if (resolution.width != 0 && resolution.height != 0) {
                m_DisplayModes.emplace_back(resolution.width, resolution.height);
            }
        }
        std::sort(m_DisplayModes.begin(), m_DisplayModes.end());
        m_DisplayModes.erase(std::unique(m_DisplayModes.begin(), m_DisplayModes.end()), m_DisplayModes.end());
    }
    DebugMessage("Display device: %dx%d, %s, %u samples", m_ScreenWidth, m_ScreenHeight,
                 windowed ? "windowed" : "full screen", multisampleCount);
    m_DeviceReady = true;
    SetDeviceLost(false);
    return S_OK;
}

void CDrawManager::Uninitialize()
{
    if (m_ShutDown) {
        return;
    }
    // The thread draws with the device and performs the tasks: it goes first.
    StopGraphicsThread();
    ReleaseTextureTileInputLayout();
    // Its surfaces belong to the resource cache, which goes below.
    DestroyMouseCursor();
    ReleaseRootNodes();
    ReleaseAllTasks();
    // After the tasks, which may hold fonts still to be made.
    m_FontManager.reset();
    ReleaseQueuedObjects();
    ShutdownTexturePainterBuffers();
    RunShutdownCallbacks();
    if (m_Renderer != nullptr && m_DeviceReady) {
        m_Renderer->EvictManagedResources();
    }
    // The cache's handles hold renderer objects: they go while the renderer
    // they came from is still there.
    ReleaseScreenSpaceEffect();
    CResourceManager::ReleaseGlobal();
    ReleaseRenderer();
    m_DisplayModes.clear();
    m_ShutDown = true;
}

const GFXCaps& CDrawManager::GetDeviceCaps() const
{
    static const GFXCaps none{};
    return m_DeviceCaps ? *m_DeviceCaps : none;
}

IRenderer* CDrawManager::GetRenderer() const
{
    if (m_Renderer != nullptr) {
        m_Renderer->AddRef();
    }
    return m_Renderer;
}

IAnimationCore* CDrawManager::GetAnimationCore() const
{
    if (m_AnimationCore != nullptr) {
        m_AnimationCore->AddRef();
    }
    return m_AnimationCore;
}

int32_t CDrawManager::UpdateAnimationCore(float frameTime)
{
    // Held for the step: a shutdown on another thread cannot free it under us.
    SmartPtr<IAnimationCore> core;
    core.Attach(GetAnimationCore());
    if (!core || !core->IsInitialized()) {
        return 0;
    }
    return int32_t(core->UpdateFrame(frameTime));
}

platform::IGfxDevice* CDrawManager::GetD3DDevice() const
{
    GFX_THREAD_ONLY();
    return m_Device;
}

HRESULT CDrawManager::FetchBackBuffer()
{
    if (m_BackBuffer != nullptr) {
        m_BackBuffer->Release();
        m_BackBuffer = nullptr;
    }
    return m_Renderer->GetBackBuffer(&m_BackBuffer, 0, 0);
}

void CDrawManager::ClearToBackground()
{
    // 0xFF0A0A0A: the near-black every screen is drawn over.
    m_Renderer->Clear(BACKGROUND_LEVEL, BACKGROUND_LEVEL, BACKGROUND_LEVEL, 1.0f, 1.0f, 0, true, true, false);
}

HRESULT CDrawManager::Render(bool nested)
{
    GFX_THREAD_ONLY();
    if (!m_DeviceReady) {
        return E_FAIL;
    }
    {
        // Nothing to draw is a caller's fault, not an empty frame to show.
        std::lock_guard<std::mutex> hold(m_RootNodeLock);
        if (m_RootNode == nullptr && m_NextRootNode == nullptr) {
            return E_FAIL;
        }
    }
    SwapRootNodes();
    ResetSceneBatches();
    SetDefaultRenderStates();
    if (nested) {
        return m_RootNode != nullptr ? m_RootNode->Render(nullptr) : S_OK;
    }
    m_Renderer->BeginFrame();
    if (SUCCEEDED(m_Renderer->BeginScene())) {
        ClearToBackground();
        RenderRootWithGui();
        DrawDebugOverlay();
        m_Renderer->EndScene();
    }
    const HRESULT result = m_Renderer->Present(nullptr, nullptr, nullptr, nullptr);
    RollFrameStatistics();
    if (result == platform::D3DERR_DEVICELOST) {
        HandleLostDevice();
        return result;
    }
    NotePresentResult(result);
    CountDrawnFrame();
    if (FAILED(result)) {
        // The frame still counts; the failure goes to the caller rather than
        // passing for a shown frame.
        DebugError("Error flipping back buffer to primary buffer. %s", platform::GetGfxResultName(result));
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

void CDrawManager::SetDeviceLostHandler(DeviceLostHandler handler, void* context)
{
    m_DeviceLostHandler = handler;
    m_DeviceLostContext = context;
}

HRESULT CDrawManager::FailValidation(HRESULT error)
{
    const std::string text = std::string("DX Error: ") + platform::GetGfxResultName(error);
    DebugMessage("%s", text.c_str());
    platform::ShowMessageBox("Fatal Error", text, platform::MESSAGE_BOX_ERROR);
    platform::PostQuitMessage(int32_t(E_FAIL));
    return E_FAIL;
}

bool CDrawManager::IsLostDeviceReleased() const
{
    if (!m_DeviceLost.load()) {
        return false;
    }
    return m_GraphicsThread == nullptr || m_LostDeviceReleased.load();
}

HRESULT CDrawManager::ValidateDevice()
{
    GFX_THREAD_ONLY();
    if (!m_DeviceReady || m_Device == nullptr) {
        return E_FAIL;
    }
    if (m_GraphicsThread == nullptr) {
        const HRESULT hr = ResetLostDevice();
        if (SUCCEEDED(hr)) {
            SetDeviceLost(false);
        }
        return hr;
    }
    // The graphics thread holds the device until it has seen the loss; the
    // device then moves to this thread for the reset and back to the
    // graphics thread, which waits for the flag, before the flag is cleared.
    if (!m_LostDeviceReleased.load()) {
        return E_FAIL;
    }
    if (FAILED(m_Device->AttachToCallingThread())) {
        EchoDebugMessage("ERROR: ValidateDevice could not take the display device: %s",
                         m_Device->GetLastError().c_str());
        return E_FAIL;
    }
    const HRESULT hr = ResetLostDevice();
    m_Device->DetachFromCallingThread();
    if (SUCCEEDED(hr)) {
        // The stand-in ends with the reset: once the flag clears, the
        // graphics thread draws again, and this thread's frame (the lights,
        // the cursor, the restore task it queues) must not take it for the
        // drawing thread in the meantime.
        RecordGraphicsThreadId(m_GraphicsThread->GetThreadId());
        SetDeviceLost(false);
    }
    return hr;
}

HRESULT CDrawManager::ResetLostDevice()
{
    for (int32_t attempt = 1; attempt <= VALIDATE_ATTEMPTS; ++attempt) {
        const bool last = attempt == VALIDATE_ATTEMPTS;
        const HRESULT level = m_Device->TestCooperativeLevel();
        if (SUCCEEDED(level)) {
            break;
        }
        if (level == platform::D3DERR_DEVICELOST) {
            // Not yet: the shell asks again on its next pass.
            return E_FAIL;
        }
        if (level != platform::D3DERR_DEVICENOTRESET) {
            // Every test counts against the limit, so an odd answer cannot
            // keep the loop going for ever.
            if (last) {
                return FailValidation(level);
            }
            continue;
        }
        // The device refuses a reset while a default-pool resource or the
        // back buffer is still held.
        if (m_BackBuffer != nullptr) {
            m_BackBuffer->Release();
            m_BackBuffer = nullptr;
        }
        CGraphicWrapper::OnDeviceLostAll();
        const HRESULT reset = m_Renderer->ResetDevice();
        if (FAILED(reset)) {
            DebugMessage("ValidateDevice::Reset");
            if (last) {
                return FailValidation(reset);
            }
            continue;
        }
        const HRESULT backBuffer = FetchBackBuffer();
        if (FAILED(backBuffer)) {
            DebugMessage("ValidateDevice::GetBackBuffer");
            if (last) {
                return FailValidation(backBuffer);
            }
            continue;
        }
        ClearToBackground();
        CGraphicWrapper::OnDeviceResetAll();
        SetResourceRestorePending(true);
        OnDeviceRestored();
        break;
    }
    return S_OK;
}

HRESULT CDrawManager::Clear(float red, float green, float blue, float alpha, float depth, uint32_t stencil,
                            bool clearTarget, bool clearDepth, bool clearStencil)
{
    return m_Renderer != nullptr
               ? m_Renderer->Clear(red, green, blue, alpha, depth, stencil, clearTarget, clearDepth, clearStencil)
               : E_FAIL;
}

HRESULT CDrawManager::SetRenderState(uint32_t state, uint32_t value)
{
    return m_Renderer != nullptr ? m_Renderer->SetRenderState(state, value) : E_FAIL;
}

HRESULT CDrawManager::GetRenderState(uint32_t state, uint32_t* value)
{
    return m_Renderer != nullptr ? m_Renderer->GetRenderState(state, value) : E_FAIL;
}

const GFXRenderStats& CDrawManager::GetRenderStats() const
{
    static const GFXRenderStats zeros{};
    return m_Renderer != nullptr ? m_Renderer->GetLastFrameStatistics() : zeros;
}

void CDrawManager::GetScreenSize(int32_t& width, int32_t& height) const
{
    width = m_ScreenWidth;
    height = m_ScreenHeight;
}

HRESULT CDrawManager::SetScreenSize(int32_t width, int32_t height)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    return S_OK;
}

void CDrawManager::SetNextRootNode(CDrawManagerNode* node)
{
    if (node == nullptr) {
        return;
    }
    node->AddRef();
    // The finished tree's nodes publish what was built for them; the
    // drawing side takes it over at the swap, never earlier.
    node->HandOverTree();
    CDrawManagerNode* replaced = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_RootNodeLock);
        replaced = m_NextRootNode;
        m_NextRootNode = node;
    }
    m_RenderedToTexture = false;
    // A tree built but never drawn goes back to the pool here.
    if (replaced != nullptr) {
        replaced->Release();
    }
}

bool CDrawManager::HasNextRootNode()
{
    std::lock_guard<std::mutex> hold(m_RootNodeLock);
    return m_NextRootNode != nullptr;
}

void CDrawManager::RollFrameStatistics()
{
    m_Renderer->EndFrameStatistics();
    const GFXRenderStats& drawn = m_Renderer->GetLastFrameStatistics();
    m_LastFrameDrawCalls = drawn.drawCalls + drawn.indexedDrawCalls + drawn.meshSubsetDraws;
    m_LastFrameInstancedDrawCalls = drawn.instancedDrawCalls;
}

void CDrawManager::HandleLostDevice()
{
    SetDeviceLost(true);
    if (m_DeviceLostHandler != nullptr) {
        m_DeviceLostHandler(m_DeviceLostContext);
    }
}

void CDrawManager::SwapRootNodes()
{
    CDrawManagerNode* next = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_RootNodeLock);
        next = m_NextRootNode;
        m_NextRootNode = nullptr;
    }
    if (next == nullptr) {
        return;
    }
    // The reference the next root held passes to the root.
    if (m_RootNode != nullptr) {
        m_RootNode->Release();
    }
    m_RootNode = next;
    m_RootNode->SwapInTree();
}

void CDrawManager::ReleaseRootNodes()
{
    CDrawManagerNode* next = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_RootNodeLock);
        next = m_NextRootNode;
        m_NextRootNode = nullptr;
    }
    if (next != nullptr) {
        next->Release();
    }
    if (m_RootNode != nullptr) {
        m_RootNode->Release();
        m_RootNode = nullptr;
    }
}

HRESULT CDrawManager::StartGraphicsThread()
{
    if (!m_DeviceReady || m_GraphicsThread) {
        return E_FAIL;
    }
    m_GraphicsThreadEnabled = true;
    // The device (an OpenGL context) is current on one thread at a time: the
    // new thread takes it once this one has let go.
    m_Device->DetachFromCallingThread();
    auto thread = std::make_unique<CGraphicsThread>(this);
    m_GraphicsThreadRunning = true;
    if (FAILED(thread->Start())) {
        m_GraphicsThreadRunning = false;
        m_GraphicsThreadEnabled = false;
        m_Device->AttachToCallingThread();
        return E_OUTOFMEMORY;
    }
    m_GraphicsThread = std::move(thread);
    return S_OK;
}

bool CDrawManager::WaitForQueuedTasks(uint32_t maxMs)
{
    const auto start = std::chrono::steady_clock::now();
    while (GetTasksWaiting() != 0) {
        if (!m_GraphicsThread || std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(maxMs)) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void CDrawManager::StopGraphicsThread()
{
    if (!m_GraphicsThread) {
        return;
    }
    m_GraphicsThread->Stop();
    m_GraphicsThread.reset();
    m_GraphicsThreadRunning = false;
    // The device and the tasks are this thread's again.
    RecordGraphicsThread();
    if (m_Device != nullptr) {
        m_Device->AttachToCallingThread();
    }
}

bool CDrawManager::IsGraphicsThreadRunning() const
{
    return m_GraphicsThreadRunning.load();
}

void CDrawManager::AddTask(CDrawManagerTask* task)
{
    if (task == nullptr) {
        return;
    }
    task->AddRef();
    ++m_TasksAdded;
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
    PerformTask(task);
    if (task->IsCompleted()) {
        task->Release();
        return;
    }
    std::lock_guard<std::mutex> hold(m_TaskQueueLock);
    m_TaskQueue.push_back(task);
}

void CDrawManager::TakeQueuedTasks()
{
    GFX_THREAD_ONLY();
    // Lets a thread that is queueing finish first.
    GiveupThreadTime();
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
        // Unfinished first, each part by task id: the waiting tasks keep the
        // order they were queued in. A null entry sorts last, with the finished.
        std::stable_sort(m_TaskList.begin(), m_TaskList.end(),
                         [](const CDrawManagerTask* a, const CDrawManagerTask* b) {
                             const bool aDone = a == nullptr || a->IsCompleted();
                             const bool bDone = b == nullptr || b->IsCompleted();
                             if (aDone != bDone) {
                                 return !aDone;
                             }
                             if (a == nullptr || b == nullptr) {
                                 return false;
                             }
                             return a->GetTaskId() < b->GetTaskId();
                         });
        const auto firstFinished = std::find_if(m_TaskList.begin(), m_TaskList.end(),
            [](const CDrawManagerTask* task) { return task == nullptr || task->IsCompleted(); });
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
    RunTaskPass(nullptr);
}

void CDrawManager::RunTaskPass(CThread* thread)
{
    TakeQueuedTasks();
    // Tasks queued while the pass runs wait in the incoming queue for the
    // next pass, so the working list does not change under the loop.
    const size_t count = m_TaskList.size();
    for (size_t index = 0; index < count; ++index) {
        if (thread != nullptr) {
            if (thread->isStopEventSignaled(0) != 0) {
                break;
            }
            if (thread->isPauseEventSignaled(0) != 0) {
                thread->SetIsReadyToPause(1);
                GiveupThreadTime();
                continue;
            }
        }
        CDrawManagerTask* task = m_TaskList[index];
        if (task == nullptr || task->IsCompleted()) {
            continue;
        }
        PerformTask(task);
        if (!task->IsCompleted()) {
            task->IncrementAttempts();
        }
    }
    RemoveCompletedTasks();
}

void CDrawManager::PerformTask(CDrawManagerTask* task)
{
    ++m_TasksPerformed;
    if (task->PerformTask()) {
        task->Complete();
    }
}

uint32_t CDrawManager::GetTasksWaiting()
{
    std::lock_guard<std::mutex> holdList(m_TaskListLock);
    std::lock_guard<std::mutex> holdQueue(m_TaskQueueLock);
    return uint32_t(m_TaskList.size() + m_TaskQueue.size());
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
