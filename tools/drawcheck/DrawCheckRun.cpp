#include "tools/drawcheck/DrawCheckRun.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/DrawTreeBuilder.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageConvert.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/SceneNodeRegistry.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/os/Clock.h"
#include "tools/common/LoseDeviceTask.h"
#include "tools/common/ToolGraphics.h"
#include "tools/drawcheck/DrawCheckNodes.h"
#include "tools/drawcheck/DrawCheckRestoreTask.h"
#include "tools/drawcheck/DrawCheckScene.h"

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
// How long the restore waits for the graphics thread to let go of the device.
constexpr uint32_t FRAME_WAIT_MS = 10000;
// The fixed step of a frame, for the cursor's animation.
constexpr float FRAME_SECONDS = 1.0f / 30.0f;
// Validation passes of the message loop before a loss counts as stuck.
constexpr uint32_t MAX_VALIDATE_PASSES = 2000;
// The loss's cause goes away after this many passes found it still lost.
constexpr uint32_t LOSS_PASSES = 2;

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
    bool StartDrawManager();
    bool DrawFrame(uint32_t step);
    bool RestoreLostDevice();
    bool SaveScreenShot();
    void Shutdown();
    void PrintFrameLine(uint32_t step, int built, uint32_t culled);

    const SDrawCheckOptions& m_Options;
    SToolGraphics m_Graphics;
    CDrawManager* m_DrawManager = nullptr;   // m_Graphics's
    SDrawCheckScene m_Scene;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    CFrustum m_Frustum;
    uint32_t m_LastAdded = 0;
    uint32_t m_LastPerformed = 0;
    bool m_CheckRestore = false;   // the restore task was queued
};

bool CDrawCheckRun::StartDrawManager()
{
    m_Graphics.tool = "drawcheck";
    if (!StartToolGraphics(m_Options.installFolder, WINDOW_WIDTH, WINDOW_HEIGHT, m_Options.graphicsThread,
                           m_Graphics)) {
        return false;
    }
    m_DrawManager = m_Graphics.drawManager;
    m_Width = m_Graphics.width;
    m_Height = m_Graphics.height;
    // The animated cursor of the default folder, as the game shows it while
    // it is busy: its frames reach the device in draw tasks.
    m_DrawManager->CreateMouseCursor(m_Graphics.window, false, "Gfx\\Cursors\\Default", "Busy.png");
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
    // The pool's reference passes to the draw manager.
    if (!DrawToolFrame(m_Graphics, root)) {
        return false;
    }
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
        PumpToolWindowMessages();
        platform::SleepMs(1);
    }
    EchoDebugMessage("ERROR: drawcheck: the device was not restored after %u passes", MAX_VALIDATE_PASSES);
    return false;
}

bool CDrawCheckRun::SaveScreenShot()
{
    const std::string frame = m_Options.pngPrefix + "_" + std::to_string(m_Options.frames) + ".png";
    const std::string checker = m_Options.pngPrefix + "_" + std::to_string(m_Options.frames) + "_checker.png";
    if (!SaveToolScreenShot(m_Graphics, frame)) {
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
    // The thread draws the scene: it stops before the scene goes.
    StopToolGraphicsThread(m_Graphics);
    ReleaseDrawCheckScene(m_Scene);
    CollectUnusedSceneNodes(1);
    ShutdownToolGraphics(m_Graphics);
    m_DrawManager = nullptr;
}

int CDrawCheckRun::Run()
{
    RecordGraphicsThread();
    bool ok = StartDrawManager();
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
