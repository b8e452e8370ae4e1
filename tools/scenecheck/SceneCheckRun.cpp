#include "tools/scenecheck/SceneCheckRun.h"

#include "engine/Batching/BillboardBatch.h"
#include "engine/Batching/QuadBatch.h"
#include "engine/Batching/SceneNodeBatch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/DrawManagerTask.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/TextureFromScene.h"
#include "tools/common/ToolGraphics.h"
#include "tools/scenecheck/SceneCheckCamera.h"
#include "tools/scenecheck/SceneCheckScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// The window; the back buffer takes its client area.
constexpr int32_t WINDOW_WIDTH = 800;
constexpr int32_t WINDOW_HEIGHT = 600;
// Frame 0 is drawn again, without the effect chain, until no draw task is
// left (every device object made, every effect initialised or given up),
// at least this many times and at most the second.
constexpr uint32_t WARM_UP_MIN = 3;
constexpr uint32_t WARM_UP_MAX = 60;
// The texture --texture-from-scene draws, in pixels.
constexpr int TEXTURE_WIDTH = 400;
constexpr int TEXTURE_HEIGHT = 300;
// The model view window names its node after itself.
const char* const VIEW_NODE_NAME = "SceneCheck_SceneDMNode";

// What the batches held after the last frame; overflows counts the
// overflow batches that took instances.
struct SBatchCounts
{
    uint32_t billboards = 0;
    uint32_t quads = 0;
    uint32_t overflows = 0;
    uint32_t drawCalls = 0;
    std::string chain;   // empty without an engine
};

template <class TBatch>
uint32_t CountChain(const TBatch* batch, uint32_t& overflows)
{
    uint32_t instances = 0;
    for (const TBatch* link = batch; link != nullptr; link = link->GetOverflowBatch()) {
        instances += link->GetInstanceCount();
        // The overflow batches this frame filled; empty links left from an
        // earlier frame go between frames, as often as frames are drawn.
        if (link != batch && link->GetInstanceCount() > 0) {
            ++overflows;
        }
    }
    return instances;
}

// Reads the batches on the thread that draws, between two frames: the
// last frame's instances are still there (the next frame resets them).
class CReadBatchCountsTask : public CDrawManagerTask
{
public:
    CReadBatchCountsTask(const SSceneCheckScene& scene, const SSceneCheckOptions& options, CDXSASEngine* engine,
                         SBatchCounts& counts)
        : m_Scene(scene), m_Options(options), m_Engine(engine), m_Counts(counts)
    {
    }
    const char* GetTaskName() const override { return "ReadBatchCountsTask"; }
    bool PerformTask() override
    {
        m_Counts = SBatchCounts();
        m_Counts.billboards = CountChain(m_Scene.billboards.Get(), m_Counts.overflows) +
                              CountChain(m_Scene.glass.Get(), m_Counts.overflows);
        m_Counts.quads = CountChain(m_Scene.quads.Get(), m_Counts.overflows);
        m_Counts.drawCalls = GetDrawManager()->GetLastFrameDrawCalls();
        if (m_Engine != nullptr) {
            m_Counts.chain = DescribeSceneCheckChain(*m_Engine, m_Options.effects, m_Options.uiValues);
        }
        return true;
    }

private:
    const SSceneCheckScene& m_Scene;
    const SSceneCheckOptions& m_Options;
    CDXSASEngine* m_Engine;   // borrowed: the run holds it
    SBatchCounts& m_Counts;
};

// Draws the whole scene once into a texture and saves it, on the thread
// that draws and between frames, as a tile design's shadow is made.
class CSaveTextureFromSceneTask : public CDrawManagerTask
{
public:
    CSaveTextureFromSceneTask(CScene* scene, const std::string& path) : m_Scene(scene), m_Path(path) {}
    const char* GetTaskName() const override { return "SaveTextureFromSceneTask"; }
    bool PerformTask() override
    {
        CDrawManager* drawManager = GetDrawManager();
        // The scene's own walk fills the batches again: they start afresh,
        // as at a frame's start.
        drawManager->ResetSceneBatches();
        CTextureWrapper* texture = nullptr;
        HRESULT hr = CreateTextureFromScene(&texture, m_Scene, TEXTURE_WIDTH, TEXTURE_HEIGHT);
        SmartPtr<IRenderer> renderer;
        renderer.Attach(drawManager->GetRenderer());
        // The handle hands out its texture with a reference.
        SmartPtr<IGFXTexture> drawn;
        if (texture != nullptr) {
            drawn.Attach(texture->GetTexture());
        }
        if (SUCCEEDED(hr) && renderer && drawn) {
            hr = renderer->SaveTextureToFile(m_Path.c_str(), drawn.Get(), GFXIFF_PNG);
        } else if (SUCCEEDED(hr)) {
            hr = E_FAIL;
        }
        if (texture != nullptr) {
            texture->Release();
        }
        m_Result = hr;
        if (FAILED(hr)) {
            EchoDebugMessage("ERROR: scenecheck: the scene was not drawn into %s (0x%08X)", m_Path.c_str(),
                             uint32_t(hr));
        }
        return true;
    }
    HRESULT GetResult() const { return m_Result; }

private:
    CScene* m_Scene;
    std::string m_Path;
    HRESULT m_Result = E_FAIL;
};

class CSceneCheckRun
{
public:
    explicit CSceneCheckRun(const SSceneCheckOptions& options) : m_Options(options) {}

    int Run();

private:
    bool Start();
    bool DrawStep(uint32_t step, const char* cameraMode);
    bool WarmUp();
    bool SaveTextureFromScene();
    void PrintFrameLine(uint32_t step, const char* cameraMode, int built, uint32_t culled, uint32_t deferred);
    void Shutdown();

    const SSceneCheckOptions& m_Options;
    SToolGraphics m_Graphics;
    SSceneCheckScene m_Scene;
    SmartPtr<CDXSASEngine> m_Engine;   // null: --post none
    // The view draws through the chain from frame 0 on: the warm-up loads
    // its effects, and the chain's first run is frame 0's.
    bool m_ChainAttached = false;
};

bool CSceneCheckRun::Start()
{
    m_Graphics.tool = "scenecheck";
    if (!StartToolGraphics(m_Options.installFolder, WINDOW_WIDTH, WINDOW_HEIGHT, m_Options.graphicsThread,
                           m_Graphics)) {
        return false;
    }
    // As the game's shutdown callbacks: the view nodes' chunks go with the
    // draw manager.
    m_Graphics.drawManager->AddShutdownCallback([]() { ReleaseDXSASNodePoolChunks(); });
    m_Graphics.drawManager->AddShutdownCallback([]() { ReleaseNodePoolChunks(); });
    // The switch a player's settings or the caps give: method 2 stands for
    // a device without vertex shader 3.0.
    CSceneNodeBatch::SetSharedVertexShaderVersion(m_Options.method == 2 ? CSceneNodeBatch::VERTEX_SHADER_3_0 - 1
                                                                        : CSceneNodeBatch::VERTEX_SHADER_3_0);
    std::printf("scenecheck: back buffer %dx%d, graphics thread %s, batch method %d, post-processing %s\n",
                m_Graphics.width, m_Graphics.height, m_Graphics.drawManager->IsGraphicsThreadRunning() ? "on" : "off",
                m_Options.method, m_Options.post.c_str());
    if (!BuildSceneCheckScene(m_Options.nodes, m_Graphics.width, m_Graphics.height, m_Scene)) {
        return false;
    }
    std::printf("scenecheck: %u items under a quad tree of %dx%d cells, %u deferred, %u with debug boxes\n",
                m_Scene.itemCount, SCENE_CHECK_CELLS, SCENE_CHECK_CELLS, m_Scene.deferredCount, m_Scene.boxCount);
    if (!m_Options.effects.empty()) {
        if (!StartSceneCheckPost(m_Options.effects, m_Graphics, m_Engine)) {
            return false;
        }
        SetSceneCheckUIValues(*m_Engine, m_Options.uiValues);
    }
    return StartSceneCheckCamera(*m_Scene.scene->GetCamera(), m_Graphics.width, m_Graphics.height);
}

void CSceneCheckRun::PrintFrameLine(uint32_t step, const char* cameraMode, int built, uint32_t culled,
                                    uint32_t deferred)
{
    SBatchCounts counts;
    SmartPtr<CReadBatchCountsTask> read(new CReadBatchCountsTask(m_Scene, m_Options, m_Engine.Get(), counts));
    m_Graphics.drawManager->AddTask(read.Get());
    WaitForToolTasks(m_Graphics);
    const SSceneFrameCounts& scene = m_Scene.scene->GetFrameCounts();
    std::printf("frame %u (%s): nodes updated %u, culled %u; drawn %d, culled %u; deferred %u; "
                "instances %u (billboards %u, quads %u), overflows %u; draw calls %u\n",
                step, cameraMode, scene.updated, scene.updateCulled, built, culled, deferred,
                counts.billboards + counts.quads, counts.billboards, counts.quads, counts.overflows, counts.drawCalls);
    if (!counts.chain.empty()) {
        std::printf("effects %u: %s\n", step, counts.chain.c_str());
    }
}

bool CSceneCheckRun::DrawStep(uint32_t step, const char* cameraMode)
{
    // The frame's tree as the model view window builds it: its own view
    // node under the window's, the scene as the node's render context.
    CDrawManagerNode* root = TakeNode();
    CDXSASDrawManagerNode* view = CreateDXSASDrawManagerNode(nullptr, m_ChainAttached ? m_Engine.Get() : nullptr);
    if (root == nullptr || view == nullptr) {
        EchoDebugMessage("ERROR: scenecheck: no draw node for the frame");
        return false;
    }
    view->SetName(VIEW_NODE_NAME);
    view->SetRenderContext(m_Scene.scene.get());
    uint32_t culled = 0;
    const int built = BuildSceneDrawTree(view, m_Scene.scene.get(), &culled);
    const uint32_t deferred = view->GetExtraNodeCount();
    root->AddChild(view);
    if (!DrawToolFrame(m_Graphics, root)) {
        return false;
    }
    if (cameraMode != nullptr) {
        PrintFrameLine(step, cameraMode, built, culled, deferred);
    }
    return true;
}

bool CSceneCheckRun::WarmUp()
{
    for (uint32_t draw = 1; draw <= WARM_UP_MAX; ++draw) {
        m_Scene.scene->Update(0.0f);
        if (!DrawStep(0, nullptr)) {
            return false;
        }
        if (draw >= WARM_UP_MIN && m_Graphics.drawManager->GetTasksWaiting() == 0) {
            std::printf("scenecheck: no draw task left after %u warm-up frames\n", draw);
            m_ChainAttached = true;
            return true;
        }
    }
    EchoDebugMessage("ERROR: scenecheck: device objects still waiting after %u warm-up frames", WARM_UP_MAX);
    return false;
}

bool CSceneCheckRun::SaveTextureFromScene()
{
    SmartPtr<CSaveTextureFromSceneTask> save(new CSaveTextureFromSceneTask(m_Scene.scene.get(), m_Options.textureFromScene));
    m_Graphics.drawManager->AddTask(save.Get());
    if (!WaitForToolTasks(m_Graphics) || FAILED(save->GetResult())) {
        return false;
    }
    std::printf("scenecheck: wrote %s (the scene drawn into a %dx%d texture)\n", m_Options.textureFromScene.c_str(),
                TEXTURE_WIDTH, TEXTURE_HEIGHT);
    return true;
}

void CSceneCheckRun::Shutdown()
{
    // As a window closing: the next tree has no view, so the view node and
    // its engine's share go now, before the draw manager reports what the
    // effect-script registries still hold.
    if (m_Graphics.drawManager != nullptr && m_Graphics.drawManager->IsDeviceReady()) {
        CDrawManagerNode* empty = TakeNode();
        if (empty != nullptr) {
            DrawToolFrame(m_Graphics, empty);
        }
        // The view's own clear of its engine, on the thread that draws.
        if (m_Engine) {
            m_Engine->Clear(1);
            WaitForToolTasks(m_Graphics);
        }
    }
    // The thread draws the scene: it stops before the scene goes.
    StopToolGraphicsThread(m_Graphics);
    ReleaseSceneCheckScene(m_Scene);
    m_Engine.Reset();
    CollectUnusedSceneNodes(1);
    ShutdownToolGraphics(m_Graphics);
    CSceneNodeBatch::ForgetSharedDeviceCaps();
}

int CSceneCheckRun::Run()
{
    RecordGraphicsThread();
    bool ok = Start() && WarmUp();
    for (uint32_t step = 0; ok && step <= m_Options.lastFrame; ++step) {
        ICamera& camera = *m_Scene.scene->GetCamera();
        const char* mode = step == 0 ? (camera.IsFreeMode() ? "flight" : "orbit") : StepSceneCheckCamera(camera);
        m_Scene.scene->Update(step == 0 ? 0.0f : SCENE_CHECK_STEP);
        ok = DrawStep(step, mode);
        const auto& frames = m_Options.pngFrames;
        if (ok && std::find(frames.begin(), frames.end(), step) != frames.end()) {
            const std::string path = m_Options.pngPrefix + "_" + std::to_string(step) + ".png";
            ok = SaveToolScreenShot(m_Graphics, path);
            if (ok) {
                std::printf("scenecheck: wrote %s\n", path.c_str());
            }
        }
    }
    if (ok && !m_Options.textureFromScene.empty()) {
        ok = SaveTextureFromScene();
    }
    if (m_Graphics.drawManager != nullptr) {
        std::printf("scenecheck: %u frames presented\n", m_Graphics.drawManager->GetFramesRendered());
    }
    Shutdown();
    return ok ? 0 : 1;
}
} // namespace

int RunSceneCheck(const SSceneCheckOptions& options)
{
    CSceneCheckRun run(options);
    return run.Run();
}
