#include "tools/drawcheck/DrawCheckRun.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/DrawTreeBuilder.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageConvert.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/ResourceManager.h"
#include "engine/ScreenShotTask.h"
#include "engine/SceneNodeRegistry.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/os/Clock.h"
#include "platform/window/Window.h"
#include "tools/drawcheck/DrawCheckNodes.h"
#include "tools/drawcheck/DrawCheckScene.h"
#include "tools/common/LoseDeviceTask.h"
#include "tools/drawcheck/DrawCheckRestoreTask.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The window; the back buffer takes its client area.
constexpr int32_t WINDOW_WIDTH = 800;
constexpr int32_t WINDOW_HEIGHT = 600;
// How long a step waits for the graphics thread to draw its tree.
constexpr uint32_t FRAME_WAIT_MS = 10000;
// The fixed step of a frame, for the cursor's animation.
constexpr float FRAME_SECONDS = 1.0f / 30.0f;
// Validation passes of the message loop before a loss counts as stuck.
constexpr uint32_t MAX_VALIDATE_PASSES = 2000;
// The loss's cause goes away after this many passes found it still lost.
constexpr uint32_t LOSS_PASSES = 2;

intptr_t DrawCheckWindowProc(platform::SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return platform::DefWindowProc(window, message, wParam, lParam);
}

void PumpWindowMessages()
{
    platform::SMessage message;
    while (platform::PeekMessage(message, true)) {
        platform::DispatchMessage(message);
    }
}

// The game's resource folders: its shell indexes every image, model and
// effect under the install's Gfx folder by file name.
bool SetResourceFolders(const std::string& install)
{
    if (FAILED(CResourceManager::CreateGlobal()) || FAILED(SetResourceBaseDirectory(nullptr)) ||
        FAILED(AddGraphicsResourceFolder((install + "/Gfx").c_str()))) {
        EchoDebugMessage("ERROR: drawcheck: Could not set resource manager base directory");
        return false;
    }
    return true;
}

// The shell's device-lost step: what lives on the device is let go of, by
// the cache and by every live scene node.
void OnDeviceLost(void* /*context*/)
{
    InvalidateResources();
    InvalidateSceneNodes();
}

// The checker's rectangle of the saved frame, as a picture of its own.
bool SaveRectangle(const std::string& from, const SPixelRect& rect, const std::string& to)
{
    CImage read;
    CImage frame;
    if (FAILED(ReadImageFromFile(from.c_str(), read)) || FAILED(ConvertImage(read, platform::D3DFMT_A8R8G8B8, frame))) {
        EchoDebugMessage("ERROR: drawcheck: the screenshot %s cannot be read", from.c_str());
        return false;
    }
    if (rect.left < 0 || rect.top < 0 || rect.width <= 0 || rect.height <= 0 ||
        uint32_t(rect.left + rect.width) > frame.GetWidth() || uint32_t(rect.top + rect.height) > frame.GetHeight()) {
        EchoDebugMessage("ERROR: drawcheck: the checker's rectangle lies outside the screenshot");
        return false;
    }
    CImage cut;
    if (FAILED(cut.Create(platform::D3DRTYPE_TEXTURE, platform::D3DFMT_A8R8G8B8, uint32_t(rect.width),
                          uint32_t(rect.height), 1, 1))) {
        return false;
    }
    const SImageLevel source = frame.GetLevel(0, 0);
    const SImageLevel target = cut.GetLevel(0, 0);
    for (int32_t row = 0; row < rect.height; ++row) {
        std::memcpy(target.data + size_t(row) * target.rowPitch,
                    source.data + size_t(rect.top + row) * source.rowPitch + size_t(rect.left) * 4,
                    size_t(rect.width) * 4);
    }
    if (FAILED(WriteImageToFile(to.c_str(), cut, IMAGE_FILE_PNG))) {
        EchoDebugMessage("ERROR: drawcheck: %s cannot be written", to.c_str());
        return false;
    }
    return true;
}

class CDrawCheckRun
{
public:
    explicit CDrawCheckRun(const SDrawCheckOptions& options) : m_Options(options) {}

    int Run();

private:
    bool StartDisplay();
    bool StartDrawManager();
    bool DrawFrame(uint32_t step);
    bool RestoreLostDevice();
    bool SaveScreenShot();
    void Shutdown();
    void PrintFrameLine(uint32_t step, int built, uint32_t culled);

    const SDrawCheckOptions& m_Options;
    platform::SWindow* m_Window = nullptr;
    CDrawManager* m_DrawManager = nullptr;
    SDrawCheckScene m_Scene;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    CFrustum m_Frustum;
    uint32_t m_LastAdded = 0;
    uint32_t m_LastPerformed = 0;
    bool m_CheckRestore = false;   // the restore task was queued
};

bool CDrawCheckRun::StartDisplay()
{
    if (!platform::InitializeWindowSystem()) {
        EchoDebugMessage("ERROR: drawcheck: no window system: %s", platform::GetWindowSystemError().c_str());
        return false;
    }
    m_Window = platform::CreateMainWindow("drawcheck", 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, DrawCheckWindowProc);
    if (m_Window == nullptr) {
        EchoDebugMessage("ERROR: drawcheck: no window: %s", platform::GetWindowSystemError().c_str());
        return false;
    }
    platform::ShowMainWindow(m_Window, true);
    return true;
}

bool CDrawCheckRun::StartDrawManager()
{
    // As the game's shell makes its draw manager: the global first (the
    // handles reach it through it), the shell's device-lost step, the
    // device, then the graphics thread when asked for.
    m_DrawManager = new CDrawManager();
    SetDrawManager(m_DrawManager);
    m_DrawManager->SetDeviceLostHandler(&OnDeviceLost, nullptr);
    bool windowed = true;
    uint32_t samples = 0;
    // 0 x 0: a back buffer of the window's client area, the same on every
    // display (windowed, the settings would take a desktop mode).
    const HRESULT hr = m_DrawManager->Initialize(m_Window, 0, 0, windowed, samples);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: drawcheck: the draw manager did not start (0x%08X)", uint32_t(hr));
        return false;
    }
    m_DrawManager->GetScreenSize(m_Width, m_Height);
    if (!m_Options.graphicsThread) {
        m_DrawManager->SetGraphicsThreadEnabled(false);
        DebugMessage("GFX-THREAD: DISABLED");
    } else if (FAILED(m_DrawManager->StartGraphicsThread())) {
        DebugMessage("Graphics thread was enabled, but the thread failed to allocate. Disabling Gfx Thread");
    } else {
        DebugMessage("GFX-THREAD: ENABLED");
    }
    // The animated cursor of the default folder, as the game shows it while
    // it is busy: its frames reach the device in draw tasks.
    m_DrawManager->CreateMouseCursor(m_Window, false, "Gfx\\Cursors\\Default", "Busy.png");
    std::printf("drawcheck: back buffer %dx%d, graphics thread %s\n", m_Width, m_Height,
                m_DrawManager->IsGraphicsThreadRunning() ? "on" : "off");
    return true;
}

void CDrawCheckRun::PrintFrameLine(uint32_t step, int built, uint32_t culled)
{
    const uint32_t added = m_DrawManager->GetTasksAdded();
    const uint32_t performed = m_DrawManager->GetTasksPerformed();
    std::printf("frame %u: tasks queued %u, performed %u, left %u; draw nodes built %d, culled %u; draw calls %u\n",
                step, added - m_LastAdded, performed - m_LastPerformed, m_DrawManager->GetTasksWaiting(), built,
                culled, m_DrawManager->GetLastFrameDrawCalls());
    m_LastAdded = added;
    m_LastPerformed = performed;
}

bool CDrawCheckRun::DrawFrame(uint32_t step)
{
    if (step == m_Options.loseDeviceAt) {
        // On the thread that holds the device, as a task: this step's
        // present finds the device lost.
        if (!QueueDeviceLoss()) {
            return false;
        }
    }
    m_DrawManager->UpdateMouseCursor(FRAME_SECONDS);
    // The frame's tree, built from the scene as the game builds its own:
    // pooled nodes, hidden and culled subtrees left out.
    CDrawManagerNode* root = TakeNode();
    if (root == nullptr) {
        EchoDebugMessage("ERROR: drawcheck: no draw node for the root");
        return false;
    }
    std::vector<CSceneNode*> deferred;
    uint32_t culled = 0;
    const int built = BuildDrawTree(m_Scene.root, &deferred, root, nullptr, &m_Frustum, &culled);
    const uint32_t framesBefore = m_DrawManager->GetFramesRendered();
    // The pool's reference passes to the draw manager.
    m_DrawManager->SetNextRootNode(root);
    if (!m_DrawManager->IsGraphicsThreadRunning()) {
        m_DrawManager->RunTaskPass();
        m_DrawManager->RenderFrame();
    } else {
        // The graphics thread draws on its own; a step lasts until it has
        // drawn this tree in a whole frame (or found the device lost).
        uint32_t waited = 0;
        while (m_DrawManager->GetFramesRendered() < framesBefore + 2 && !m_DrawManager->IsDeviceLost()) {
            if (++waited > FRAME_WAIT_MS) {
                EchoDebugMessage("ERROR: drawcheck: the graphics thread drew no frame in %u ms", FRAME_WAIT_MS);
                return false;
            }
            platform::SleepMs(1);
        }
    }
    PumpWindowMessages();
    PrintFrameLine(step, built, culled);
    if (m_CheckRestore) {
        m_CheckRestore = false;
        std::printf("after the restore task: %u of %zu textures not loaded\n", CountUnloadedTextures(m_Scene),
                    m_Scene.textures.size());
    }
    return true;
}

bool CDrawCheckRun::RestoreLostDevice()
{
    platform::IGfxDevice* device = nullptr;
    // The graphics thread, when it runs, lets go of the device's objects
    // and then of the device: this thread stands in for it only then.
    for (uint32_t waited = 0; !m_DrawManager->IsLostDeviceReleased(); ++waited) {
        if (waited > FRAME_WAIT_MS) {
            EchoDebugMessage("ERROR: drawcheck: the graphics thread never let go of the lost device");
            return false;
        }
        platform::SleepMs(1);
    }
    const uint32_t framesAtLoss = m_DrawManager->GetFramesRendered();
    std::printf("device lost: %u scene nodes invalidated\n", GetInvalidatedNodeCount());
    uint32_t stillLost = 0;
    for (uint32_t pass = 1; pass <= MAX_VALIDATE_PASSES; ++pass) {
        // The message loop's restore: this thread stands in for the
        // graphics thread while it validates.
        RecordGraphicsThread();
        if (SUCCEEDED(m_DrawManager->ValidateDevice())) {
            std::printf("device restored after %u validation passes; frames presented while lost: %u; "
                        "textures waiting for the restore task: %u of %zu\n",
                        pass, m_DrawManager->GetFramesRendered() - framesAtLoss, CountUnloadedTextures(m_Scene),
                        m_Scene.textures.size());
            m_CheckRestore = true;
            SmartPtr<CRestoreResourcesTask> restore(new CRestoreResourcesTask());
            m_DrawManager->AddTask(restore.Get());
            return true;
        }
        // The device is free to touch here: the graphics thread, when it
        // runs, has let go of it.
        device = m_DrawManager->GetD3DDevice();
        if (device != nullptr && device->TestCooperativeLevel() == platform::D3DERR_DEVICELOST &&
            ++stillLost == LOSS_PASSES) {
            // The switch back to the game: the device waits for its reset.
            device->SimulateDeviceLoss(false);
        }
        PumpWindowMessages();
        platform::SleepMs(1);
    }
    EchoDebugMessage("ERROR: drawcheck: the device was not restored after %u passes", MAX_VALIDATE_PASSES);
    return false;
}

bool CDrawCheckRun::SaveScreenShot()
{
    const std::string frame = m_Options.pngPrefix + "_" + std::to_string(m_Options.frames) + ".png";
    const std::string checker = m_Options.pngPrefix + "_" + std::to_string(m_Options.frames) + "_checker.png";
    const HRESULT hr = CreateDrawManagerScreenShot(frame.c_str(), GFXIFF_PNG, false, 0, 0);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: drawcheck: the screenshot was refused (0x%08X)", uint32_t(hr));
        return false;
    }
    // With the graphics thread the shot waits for its next task pass.
    for (uint32_t waited = 0; m_DrawManager->GetTasksWaiting() != 0; ++waited) {
        if (waited > FRAME_WAIT_MS) {
            EchoDebugMessage("ERROR: drawcheck: the screenshot task was never performed");
            return false;
        }
        platform::SleepMs(1);
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(frame, error)) {
        EchoDebugMessage("ERROR: drawcheck: no screenshot %s", frame.c_str());
        return false;
    }
    if (!SaveRectangle(frame, m_Scene.checker, checker)) {
        return false;
    }
    std::printf("drawcheck: wrote %s and %s\n", frame.c_str(), checker.c_str());
    return true;
}

void CDrawCheckRun::Shutdown()
{
    if (m_DrawManager != nullptr) {
        // The thread draws the scene: it stops before the scene goes.
        m_DrawManager->StopGraphicsThread();
    }
    ReleaseDrawCheckScene(m_Scene);
    CollectUnusedSceneNodes(1);
    if (m_DrawManager != nullptr) {
        m_DrawManager->Uninitialize();
        SetDrawManager(nullptr);
        delete m_DrawManager;
        m_DrawManager = nullptr;
    }
    PumpWindowMessages();
    if (m_Window != nullptr) {
        platform::DestroyMainWindow(m_Window);
        m_Window = nullptr;
    }
    platform::ShutdownWindowSystem();
}

int CDrawCheckRun::Run()
{
    RecordGraphicsThread();
    bool ok = StartDisplay() && SetResourceFolders(m_Options.installFolder) && StartDrawManager();
    if (ok) {
        GetDrawCheckFrustum(m_Width, m_Height, m_Frustum);
        ok = BuildDrawCheckScene(m_Options.installFolder, m_Width, m_Height, m_Scene);
        std::printf("drawcheck: %u scene nodes\n", m_Scene.nodeCount);
    }
    for (uint32_t step = 1; ok && step <= m_Options.frames; ++step) {
        ok = DrawFrame(step);
        if (ok && m_DrawManager->IsDeviceLost()) {
            ok = RestoreLostDevice();
        }
    }
    if (ok) {
        ok = SaveScreenShot();
    }
    if (m_Options.loseDeviceAt != 0) {
        std::printf("scene nodes: %u invalidated, %u restored\n", GetInvalidatedNodeCount(), GetRestoredNodeCount());
    }
    if (m_DrawManager != nullptr) {
        std::printf("drawcheck: %u frames presented\n", m_DrawManager->GetFramesRendered());
    }
    Shutdown();
    return ok ? 0 : 1;
}
} // namespace

int RunDrawCheck(const SDrawCheckOptions& options)
{
    CDrawCheckRun run(options);
    return run.Run();
}
