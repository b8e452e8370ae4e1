#include "tools/common/ToolGraphics.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/ScreenShotTask.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "platform/os/Clock.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace
{
// How long a step waits for the graphics thread to draw its tree or
// perform its tasks: a hang ends the run, but a machine busy with a whole
// test suite may take several seconds for two software-drawn frames.
constexpr uint32_t TOOL_WAIT_MS = 30000;

intptr_t ToolGraphicsWindowProc(platform::SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// The shell's device-lost step: what lives on the device is let go of, by
// the cache and by every live scene node.
void OnToolDeviceLost(void* /*context*/)
{
    InvalidateResources();
    InvalidateSceneNodes();
}

// Set while a tool runs on the null device: the driver's factory then makes
// null adapters (each with the one reference the driver holds).
bool s_NullDevice = false;

platform::IGfxAdapter* MakeToolNullAdapter()
{
    return new platform::CNullGfxAdapter();
}

bool StartToolDisplay(int32_t width, int32_t height, SToolGraphics& graphics)
{
    if (!platform::InitializeWindowSystem()) {
        EchoDebugMessage("ERROR: %s: no window system: %s", graphics.tool, platform::GetWindowSystemError().c_str());
        return false;
    }
    graphics.window = platform::CreateMainWindow(graphics.tool, 0, 0, width, height, ToolGraphicsWindowProc);
    if (graphics.window == nullptr) {
        EchoDebugMessage("ERROR: %s: no window: %s", graphics.tool, platform::GetWindowSystemError().c_str());
        return false;
    }
    platform::ShowMainWindow(graphics.window, true);
    return true;
}

// The game's resource folders: its shell indexes every image, model and
// effect under the install's Gfx folder by file name.
bool SetToolResourceFolders(const std::string& install, const SToolGraphics& graphics)
{
    if (FAILED(CResourceManager::CreateGlobal()) || FAILED(SetResourceBaseDirectory(nullptr)) ||
        FAILED(AddGraphicsResourceFolder((install + "/Gfx").c_str()))) {
        EchoDebugMessage("ERROR: %s: Could not set resource manager base directory", graphics.tool);
        return false;
    }
    return true;
}

bool StartToolDrawManager(bool graphicsThread, int32_t width, int32_t height, SToolGraphics& graphics)
{
    // As the game's shell makes its draw manager: the global first (the
    // handles reach it through it), the shell's device-lost step, the
    // device, then the graphics thread when asked for.
    if (graphics.startDrawManager != nullptr) {
        const HRESULT hr = graphics.startDrawManager(graphics.window, width, height, graphicsThread);
        graphics.drawManager = GetDrawManager();
        if (FAILED(hr) || graphics.drawManager == nullptr) {
            EchoDebugMessage("ERROR: %s: the draw manager did not start (0x%08X)", graphics.tool, uint32_t(hr));
            return false;
        }
        graphics.drawManager->SetDeviceLostHandler(&OnToolDeviceLost, nullptr);
        graphics.drawManager->GetScreenSize(graphics.width, graphics.height);
        return true;
    }
    graphics.drawManager = new CDrawManager();
    SetDrawManager(graphics.drawManager);
    graphics.drawManager->SetDeviceLostHandler(&OnToolDeviceLost, nullptr);
    bool windowed = true;
    uint32_t samples = 0;
    // 0 x 0: a back buffer of the window's client area, the same on every
    // display (windowed, the settings would take a desktop mode); without a
    // window the size asked for.
    const HRESULT hr = graphics.window != nullptr
                           ? graphics.drawManager->Initialize(graphics.window, 0, 0, windowed, samples)
                           : graphics.drawManager->Initialize(nullptr, width, height, windowed, samples);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: %s: the draw manager did not start (0x%08X)", graphics.tool, uint32_t(hr));
        return false;
    }
    graphics.drawManager->GetScreenSize(graphics.width, graphics.height);
    if (!graphicsThread) {
        graphics.drawManager->SetGraphicsThreadEnabled(false);
        DebugMessage("GFX-THREAD: DISABLED");
    } else if (FAILED(graphics.drawManager->StartGraphicsThread())) {
        DebugMessage("Graphics thread was enabled, but the thread failed to allocate. Disabling Gfx Thread");
    } else {
        DebugMessage("GFX-THREAD: ENABLED");
    }
    return true;
}
} // namespace

bool StartToolGraphics(const std::string& install, int32_t width, int32_t height, bool graphicsThread,
                       SToolGraphics& graphics)
{
    return StartToolDisplay(width, height, graphics) && SetToolResourceFolders(install, graphics) &&
           StartToolDrawManager(graphicsThread, width, height, graphics);
}

bool StartToolNullGraphics(const std::string& install, int32_t width, int32_t height, bool graphicsThread,
                           SToolGraphics& graphics)
{
    s_NullDevice = true;
    CD3D9RendererDriver::SetAdapterFactory(&MakeToolNullAdapter);
    return SetToolResourceFolders(install, graphics) && StartToolDrawManager(graphicsThread, width, height, graphics);
}

bool DrawToolFrame(SToolGraphics& graphics, CDrawManagerNode* root)
{
    CDrawManager* drawManager = graphics.drawManager;
    drawManager->SetNextRootNode(root);
    // Counted once the tree is handed over: a frame that began before it
    // may still draw the old tree, and the one after draws this one. Counted
    // earlier, a slow hand-over could let two frames of the old tree pass.
    const uint32_t framesBefore = drawManager->GetFramesRendered();
    if (!drawManager->IsGraphicsThreadRunning()) {
        // The game's steps between frames.
        drawManager->ReleaseEmptyBatchLinks();
        drawManager->SnapshotSceneCameras();
        drawManager->RunTaskPass();
        drawManager->RenderFrame();
    } else {
        // The graphics thread draws on its own; a step lasts until it has
        // drawn this tree in a whole frame (or found the device lost).
        uint32_t waited = 0;
        while (drawManager->GetFramesRendered() < framesBefore + 2 && !drawManager->IsDeviceLost()) {
            if (++waited > TOOL_WAIT_MS) {
                EchoDebugMessage("ERROR: %s: the graphics thread drew no frame in %u ms", graphics.tool,
                                 TOOL_WAIT_MS);
                return false;
            }
            platform::SleepMs(1);
        }
    }
    if (graphics.window != nullptr) {
        PumpToolWindowMessages();
    }
    return true;
}

bool WaitForToolTasks(SToolGraphics& graphics)
{
    for (uint32_t waited = 0; graphics.drawManager->GetTasksWaiting() != 0; ++waited) {
        if (waited > TOOL_WAIT_MS) {
            EchoDebugMessage("ERROR: %s: the queued tasks were not performed in %u ms", graphics.tool, TOOL_WAIT_MS);
            return false;
        }
        platform::SleepMs(1);
    }
    return true;
}

bool SaveToolScreenShot(SToolGraphics& graphics, const std::string& path)
{
    const HRESULT hr = CreateDrawManagerScreenShot(path.c_str(), GFXIFF_PNG, false, 0, 0);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: %s: the screenshot was refused (0x%08X)", graphics.tool, uint32_t(hr));
        return false;
    }
    // With the graphics thread the shot waits for its next task pass.
    if (!WaitForToolTasks(graphics)) {
        return false;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        EchoDebugMessage("ERROR: %s: no screenshot %s", graphics.tool, path.c_str());
        return false;
    }
    return true;
}

void PumpToolWindowMessages()
{
    platform::SMessage message;
    while (platform::PeekMessage(message, true)) {
        platform::DispatchMessage(message);
    }
}

void StopToolGraphicsThread(SToolGraphics& graphics)
{
    if (graphics.drawManager != nullptr) {
        graphics.drawManager->StopGraphicsThread();
    }
}

void ShutdownToolGraphics(SToolGraphics& graphics)
{
    StopToolGraphicsThread(graphics);
    if (graphics.drawManager != nullptr) {
        graphics.drawManager->Uninitialize();
        SetDrawManager(nullptr);
        delete graphics.drawManager;
        graphics.drawManager = nullptr;
    }
    if (s_NullDevice) {
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        s_NullDevice = false;
        return;
    }
    PumpToolWindowMessages();
    if (graphics.window != nullptr) {
        platform::DestroyMainWindow(graphics.window);
        graphics.window = nullptr;
    }
    platform::ShutdownWindowSystem();
}

void PrintToolLog(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::printf("%s\n", line.c_str());
    }
}
