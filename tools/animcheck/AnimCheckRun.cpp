#include "tools/animcheck/AnimCheckRun.h"

#include "engine/Animation/AnimationNode.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Batching/SceneNodeBatch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "platform/os/CrtRandom.h"
#include "tools/animcheck/AnimCheckEvents.h"
#include "tools/animcheck/AnimCheckStage.h"
#include "tools/common/ToolDefinitions.h"
#include "tools/common/ToolGraphics.h"
#include "tools/common/ToolOutput.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The window; the back buffer takes its client area.
constexpr int32_t WINDOW_WIDTH = 800;
constexpr int32_t WINDOW_HEIGHT = 600;
// Every step is a 30th of a second: every run draws the same frames.
constexpr float STEP_SECONDS = 1.0f / 30.0f;
// Frame 0 is drawn again, the clock standing, until no draw task is left
// (every device object made, every effect initialised or given up), at
// least this many times and at most the second.
constexpr uint32_t WARM_UP_MIN = 3;
constexpr uint32_t WARM_UP_MAX = 60;

// (type, type index) pairs of the walker's playing animations, in the
// node's order.
std::vector<std::pair<int32_t, int32_t>> GetPlaying(IAnimationNode& node)
{
    std::vector<ISkeletalAnimation*> playing;
    node.GetActiveAnimations(playing);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (ISkeletalAnimation* animation : playing) {
        pairs.emplace_back(animation->GetAnimationType(), animation->GetTypeIndex());
        animation->Release();
    }
    return pairs;
}

class CAnimCheckRun
{
public:
    explicit CAnimCheckRun(const SAnimCheckOptions& options) : m_Options(options) {}

    int Run();

private:
    bool Start();
    bool WarmUp();
    bool DrawStep(float seconds);
    bool Step(uint32_t step);
    void PrintPlaying(uint32_t step);
    void Report();
    void Shutdown();

    const SAnimCheckOptions& m_Options;
    SToolGraphics m_Graphics;
    SAnimCheckStage m_Stage;
    CAnimCheckEvents m_Events;
    bool m_DefinitionsStarted = false;
    std::vector<std::pair<int32_t, int32_t>> m_Playing;   // as last printed
};

bool CAnimCheckRun::Start()
{
    m_Graphics.tool = "animcheck";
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
    std::printf("animcheck: back buffer %dx%d, graphics thread %s, batch %u trees by method %d, %u characters\n",
                m_Graphics.width, m_Graphics.height,
                m_Graphics.drawManager->IsGraphicsThreadRunning() ? "on" : "off",
                m_Options.batch, m_Options.method, m_Options.characters);
    // A load that fails half-way leaves lists to let go of too.
    m_DefinitionsStarted = true;
    if (!LoadToolDefinitions("animcheck", m_Options.installFolder)) {
        return false;
    }
    // The random idles draw from the game's generator on this thread: the
    // same seed, the same choices in every run.
    platform::CrtSrand(1);
    if (!BuildAnimCheckStage(m_Options, m_Graphics.width, m_Graphics.height, m_Events, m_Stage)) {
        return false;
    }
    const SAnimCheckSchedule& schedule = m_Stage.schedule;
    std::printf("animcheck: queue: walk until %.3f s, attack from %.3f s to %.3f s, random idles from %.3f s\n",
                double(schedule.walkEnd), double(schedule.attackStart), double(schedule.attackEnd),
                double(schedule.idleStart));
    if (!m_Options.models.empty()) {
        std::printf("animcheck: %zu of %zu more models loaded\n", m_Stage.models.size(), m_Options.models.size());
    }
    return true;
}

bool CAnimCheckRun::DrawStep(float seconds)
{
    // The frame's tree as the shell builds it for a window: a root over the
    // window's view node, the scene's visible tree under that.
    CDrawManagerNode* root = TakeNode();
    CDXSASDrawManagerNode* view = m_Stage.window ? m_Stage.window->BuildSceneDrawNode() : nullptr;
    if (root == nullptr || view == nullptr) {
        EchoDebugMessage("ERROR: animcheck: no draw node for the frame");
        if (root != nullptr) {
            root->Release();
        }
        return false;
    }
    root->AddChild(view);
    // The shell's order: the tree built, the animation core's frame step,
    // then the frame.
    m_Graphics.drawManager->UpdateAnimationCore(seconds);
    return DrawToolFrame(m_Graphics, root);
}

bool CAnimCheckRun::WarmUp()
{
    for (uint32_t draw = 1; draw <= WARM_UP_MAX; ++draw) {
        GetAnimCheckScene(m_Stage)->Update(0.0f);
        if (!DrawStep(0.0f)) {
            return false;
        }
        if (draw >= WARM_UP_MIN && m_Graphics.drawManager->GetTasksWaiting() == 0) {
            std::printf("animcheck: no draw task left after %u warm-up frames\n", draw);
            return true;
        }
    }
    EchoDebugMessage("ERROR: animcheck: device objects still waiting after %u warm-up frames", WARM_UP_MAX);
    return false;
}

void CAnimCheckRun::PrintPlaying(uint32_t step)
{
    std::vector<std::pair<int32_t, int32_t>> playing = GetPlaying(*m_Stage.characters[0]);
    if (playing == m_Playing) {
        return;
    }
    m_Playing.swap(playing);
    std::string line;
    for (const auto& [type, typeIndex] : m_Playing) {
        line += " " + std::to_string(type) + "/" + std::to_string(typeIndex);
    }
    std::printf("playing %u (%.3f s):%s\n", step, double(float(step) * STEP_SECONDS),
                line.empty() ? " nothing" : line.c_str());
}

bool CAnimCheckRun::Step(uint32_t step)
{
    m_Events.SetFrame(step, float(step) * STEP_SECONDS);
    // Frame 0 shows the stage as queued; every later frame is a step on.
    const float seconds = step == 0 ? 0.0f : STEP_SECONDS;
    // The walkers move on by their walk's root motion over the step.
    for (SmartPtr<CAnimationNode>& walker : m_Stage.characters) {
        MoveAnimCheckWalker(*walker, m_Stage.schedule, float(step - 1) * STEP_SECONDS, seconds);
    }
    GetAnimCheckScene(m_Stage)->Update(seconds);
    m_Events.PrintNew();
    PrintPlaying(step);
    if (!DrawStep(seconds)) {
        return false;
    }
    const auto& frames = m_Options.pngFrames;
    if (std::find(frames.begin(), frames.end(), step) == frames.end()) {
        return true;
    }
    SToolOutput output;
    output.pngPrefix = m_Options.pngPrefix;
    const std::string path = GetToolFramePath(output, step);
    if (!SaveToolScreenShot(m_Graphics, path)) {
        return false;
    }
    std::printf("animcheck: wrote %s\n", path.c_str());
    return true;
}

void CAnimCheckRun::Report()
{
    const std::vector<SAnimCheckEvent>& events = m_Events.GetEvents();
    std::printf("animcheck: %zu annotation events in %u frames\n", events.size(), m_Options.lastFrame + 1);
    if (!m_Options.report) {
        return;
    }
    SmartPtr<IAnimationCore> core;
    core.Attach(m_Graphics.drawManager->GetAnimationCore());
    if (core) {
        core->ReportStatistics();
    } else {
        EchoDebugMessage("ERROR: animcheck: the draw manager has no animation core to report");
    }
    m_Stage.characters[0]->ReportAnnotations();
}

void CAnimCheckRun::Shutdown()
{
    // As a window closing: the next tree has no view, so the view node goes
    // now.
    if (m_Graphics.drawManager != nullptr && m_Graphics.drawManager->IsDeviceReady()) {
        CDrawManagerNode* empty = TakeNode();
        if (empty != nullptr) {
            DrawToolFrame(m_Graphics, empty);
        }
    }
    // The thread draws the scene: it stops before the scene goes.
    StopToolGraphicsThread(m_Graphics);
    ReleaseAnimCheckStage(m_Stage);
    CollectUnusedSceneNodes(1);
    if (m_DefinitionsStarted) {
        UnloadToolDefinitions();
    }
    ShutdownToolGraphics(m_Graphics);
    CSceneNodeBatch::ForgetSharedDeviceCaps();
}

int CAnimCheckRun::Run()
{
    RecordGraphicsThread();
    bool ok = Start() && WarmUp();
    for (uint32_t step = 0; ok && step <= m_Options.lastFrame; ++step) {
        ok = Step(step);
    }
    if (ok) {
        Report();
    }
    if (m_Graphics.drawManager != nullptr) {
        std::printf("animcheck: %u frames presented\n", m_Graphics.drawManager->GetFramesRendered());
    }
    Shutdown();
    return ok ? 0 : 1;
}
} // namespace

int RunAnimCheck(const SAnimCheckOptions& options)
{
    CAnimCheckRun run(options);
    return run.Run();
}
