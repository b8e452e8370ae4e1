#include "tools/effectview/EffectViewRun.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/DrawManagerTask.h"
#include "engine/EffectManager.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/IEffectRenderer.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Defs/UserItemFiles.h"
#include "platform/os/CrtRandom.h"
#include "tools/common/ToolDefinitions.h"
#include "tools/common/ToolGraphics.h"
#include "tools/effectview/EffectViewCounts.h"
#include "tools/effectview/EffectViewScene.h"

#include <cstdio>
#include <string>

namespace
{
// The window; the back buffer takes its client area (the null device the
// size asked for).
constexpr int32_t WINDOW_WIDTH = 800;
constexpr int32_t WINDOW_HEIGHT = 600;
// Every step is a 30th of a second: every run draws the same frames.
constexpr float STEP_SECONDS = 1.0f / 30.0f;
// The stage is drawn, the clock standing, until no draw task is left (the
// ground's and the effect renderer's device objects made, the shaders
// loaded), at least this many times and at most the second.
constexpr uint32_t WARM_UP_MIN = 3;
constexpr uint32_t WARM_UP_MAX = 60;
// The shader file the game's initialisation gives the renderer.
const char* const EFFECT_SHADER_FILE = "gfx/fx/fxo/effectSystemShaders.fxo";

// Makes the effect renderer where the device may be used, as the game's
// shell does: the renderer makes its pooled buffers and loads its shader at
// once, and with the graphics thread only that thread may touch the device.
class CCreateEffectRendererTask : public CDrawManagerTask
{
public:
    const char* GetTaskName() const override { return "CreateEffectRendererTask"; }
    bool PerformTask() override
    {
        CreateEffectRenderer(EFFECT_SHADER_FILE, 0.0f);
        return true;
    }
};

class CEffectViewRun
{
public:
    explicit CEffectViewRun(const SEffectViewOptions& options) : m_Options(options) {}

    int Run();

private:
    bool Start();
    bool StartEffects();
    bool WarmUp();
    bool Step(uint32_t step);
    bool SavePictures(uint32_t step);
    void Shutdown();

    const SEffectViewOptions& m_Options;
    SToolGraphics m_Graphics;
    SEffectViewScene m_Scene;
    bool m_DefinitionsStarted = false;
    bool m_EffectsStarted = false;
    EffectHandle m_Handle = EFFECT_HANDLE_NONE;
    uint64_t m_UploadTotal = 0;
    size_t m_NextTime = 0;   // the first of the options' times not yet saved
};

bool CEffectViewRun::Start()
{
    m_Graphics.tool = "effectview";
    const bool started =
        m_Options.nullDevice
            ? StartToolNullGraphics(m_Options.installFolder, WINDOW_WIDTH, WINDOW_HEIGHT, m_Options.graphicsThread,
                                    m_Graphics)
            : StartToolGraphics(m_Options.installFolder, WINDOW_WIDTH, WINDOW_HEIGHT, m_Options.graphicsThread,
                                m_Graphics);
    if (!started) {
        return false;
    }
    // As the game's shutdown callbacks: the view nodes' chunks go with the
    // draw manager.
    m_Graphics.drawManager->AddShutdownCallback([]() { ReleaseDXSASNodePoolChunks(); });
    m_Graphics.drawManager->AddShutdownCallback([]() { ReleaseNodePoolChunks(); });
    std::printf("effectview: back buffer %dx%d on the %s device, graphics thread %s\n", m_Graphics.width,
                m_Graphics.height, m_Options.nullDevice ? "null" : "display",
                m_Graphics.drawManager->IsGraphicsThreadRunning() ? "on" : "off");
    m_DefinitionsStarted = true;
    if (!LoadToolDefinitions("effectview", m_Options.installFolder)) {
        return false;
    }
    // The user's effects (the particle editor's saved files) after the
    // install's: one of a built-in name refills the built-in sequencer. A
    // sequencer needs no end-of-load pass, so reading them last changes
    // nothing of the others.
    if (!m_Options.userFolder.empty() && LoadUserEffectFiles(m_Options.userFolder) != 0) {
        EchoDebugMessage("ERROR: effectview: an effect file of %s/Effects could not be read",
                         m_Options.userFolder.c_str());
        return false;
    }
    return BuildEffectViewScene(m_Graphics.width, m_Graphics.height, m_Scene) && StartEffects();
}

// The game's initialisation step: the manager first, then the renderer
// with the game's shader file, the renderer's quad tree over the ground.
bool CEffectViewRun::StartEffects()
{
    m_EffectsStarted = true;
    EchoDebugMessage("Initialize effect system.");
    CreateEffectManager();
    // Without the graphics thread the task runs at once.
    SmartPtr<CDrawManagerTask> create(new CCreateEffectRendererTask());
    m_Graphics.drawManager->AddTask(create.Get());
    if (!WaitForToolTasks(m_Graphics)) {
        return false;
    }
    IEffectManager* manager = GetEffectManager();
    IEffectRenderer* renderer = GetEffectRenderer();
    if (manager == nullptr || renderer == nullptr) {
        EchoDebugMessage("ERROR: effectview: the effect manager or the effect renderer could not be made");
        return false;
    }
    const std::string effects = m_Options.installFolder + "/Data/Effects";
    manager->SetCoreEffectsPath(effects.c_str());
    if (!m_Options.userFolder.empty()) {
        manager->SetUserEffectsPath((m_Options.userFolder + "/Effects/").c_str());
    }
    const float half = 0.5f * EFFECT_VIEW_GROUND_EXTENT;
    renderer->SetBounds(-half, -half, half, half);
    CEffectSequencerBlueprint* sequencer = FindEffectSequencer(m_Options.effect.c_str());
    if (sequencer == nullptr) {
        EchoDebugMessage("ERROR: effectview: no effect sequence %s in the definitions", m_Options.effect.c_str());
        return false;
    }
    std::printf("effectview: %s lasts %.3f s, %zu effect sequences defined\n", m_Options.effect.c_str(),
                double(sequencer->GetDuration()), GetEffectSequencerCount());
    sequencer->Release();
    return true;
}

bool CEffectViewRun::WarmUp()
{
    for (uint32_t draw = 1; draw <= WARM_UP_MAX; ++draw) {
        m_Scene.scene->Update(0.0f);
        if (!DrawEffectViewFrame(m_Graphics, m_Scene)) {
            return false;
        }
        if (draw >= WARM_UP_MIN && m_Graphics.drawManager->GetTasksWaiting() == 0) {
            std::printf("effectview: no draw task left after %u warm-up frames\n", draw);
            return true;
        }
    }
    EchoDebugMessage("ERROR: effectview: device objects still waiting after %u warm-up frames", WARM_UP_MAX);
    return false;
}

bool CEffectViewRun::Step(uint32_t step)
{
    IEffectManager* manager = GetEffectManager();
    IEffectRenderer* renderer = GetEffectRenderer();
    if (step == 0) {
        // The effects draw from the game's generator on this thread: the
        // same seed, the same particles in every run.
        platform::CrtSrand(m_Options.seed);
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        const float* target = m_Options.hasTarget ? m_Options.target : origin;
        m_Handle = manager->StartEffect(origin, target, origin, m_Options.effect.c_str(), m_Scene.scene.get(), 1.0f,
                                        0.0f, 0, 0, EFFECT_HANDLE_NONE, 0);
        if (m_Handle == EFFECT_HANDLE_NONE) {
            EchoDebugMessage("ERROR: effectview: %s did not start", m_Options.effect.c_str());
            return false;
        }
        if (m_Options.hasTarget) {
            const GFXVector3 point = {m_Options.target[0], m_Options.target[1], m_Options.target[2]};
            manager->SetEffectTargetPoint(m_Handle, &point);
        }
        std::printf("effectview: started %s under handle %d\n", m_Options.effect.c_str(), m_Handle);
    }
    // The shell's frame: the manager's update, at once the renderer's, then
    // the frame. Step 0 shows the effect as started.
    const float seconds = step == 0 ? 0.0f : STEP_SECONDS;
    manager->Update(seconds);
    const uint32_t renderSets = renderer->Update(seconds);
    m_Scene.scene->Update(seconds);
    if (!DrawEffectViewFrame(m_Graphics, m_Scene)) {
        return false;
    }
    SEffectViewCounts counts;
    ReadEffectViewCounts(renderSets, m_UploadTotal, counts);
    std::printf("step %u (%.3f s, clock %.3f s): %s\n", step, double(float(step) * STEP_SECONDS),
                double(manager->GetTime()), FormatEffectViewCounts(counts).c_str());
    return SavePictures(step);
}

bool CEffectViewRun::SavePictures(uint32_t step)
{
    for (; m_NextTime < m_Options.times.size() && m_Options.times[m_NextTime].step == step; ++m_NextTime) {
        if (m_Options.nullDevice || m_Options.pngPrefix.empty()) {
            continue;
        }
        const std::string path = m_Options.pngPrefix + "_" + m_Options.times[m_NextTime].text + ".png";
        if (!SaveToolScreenShot(m_Graphics, path)) {
            return false;
        }
        std::printf("effectview: wrote %s\n", path.c_str());
    }
    return true;
}

void CEffectViewRun::Shutdown()
{
    // As a window closing: the next tree has no view, so the view node goes
    // now.
    if (m_Graphics.drawManager != nullptr && m_Graphics.drawManager->IsDeviceReady()) {
        CDrawManagerNode* empty = TakeNode();
        if (empty != nullptr) {
            DrawToolFrame(m_Graphics, empty);
        }
    }
    // The thread draws the scene and the render sets: it stops before
    // either goes.
    StopToolGraphicsThread(m_Graphics);
    if (m_EffectsStarted) {
        // The game's uninitialisation order: the manager, then the renderer.
        DestroyEffectManager();
        DestroyEffectRenderer();
    }
    ReleaseEffectViewScene(m_Scene);
    CollectUnusedSceneNodes(1);
    if (m_DefinitionsStarted) {
        UnloadToolDefinitions();
    }
    ShutdownToolGraphics(m_Graphics);
}

int CEffectViewRun::Run()
{
    RecordGraphicsThread();
    bool ok = Start() && WarmUp();
    for (uint32_t step = 0; ok && step <= m_Options.lastStep; ++step) {
        ok = Step(step);
    }
    if (m_Graphics.drawManager != nullptr) {
        std::printf("effectview: %u frames presented\n", m_Graphics.drawManager->GetFramesRendered());
    }
    Shutdown();
    return ok ? 0 : 1;
}
} // namespace

int RunEffectView(const SEffectViewOptions& options)
{
    CEffectViewRun run(options);
    return run.Run();
}
