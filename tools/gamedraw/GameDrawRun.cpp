#include "tools/gamedraw/GameDrawRun.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/DrawNodeRenderModes.h"
#include "game/MainMapDrawManagerNode.h"
#include "game/MapDrawManagerNode.h"
#include "game/OrvaneDrawManager.h"
#include "game/Shell/OrvaneShellRestoreResourcesTask.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/os/Clock.h"
#include "tools/common/LoseDeviceTask.h"
#include "tools/common/ToolGraphics.h"
#include "tools/common/ToolOutput.h"
#include "tools/gamedraw/GameDrawScene.h"
#include "tools/gamedraw/GameDrawWorld.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
// The window; the back buffer takes its client area.
constexpr int32_t WINDOW_WIDTH = 800;
constexpr int32_t WINDOW_HEIGHT = 600;
// Drawn before the pictures until no draw task is left (every device
// object made, every badge rendered), at least the first count of times
// and at most the second.
constexpr uint32_t WARM_UP_MIN = 3;
constexpr uint32_t WARM_UP_MAX = 120;
// A game frame's step: every run walks the same frames.
constexpr float FRAME_SECONDS = 1.0f / 30.0f;
// The five render modes of the map's draw node.
constexpr int32_t RENDER_MODES = 5;
// How long the restore of a lost device may take, in validation passes
// (a millisecond each), and after how many passes of a lost device the
// switch back to the game is simulated.
constexpr uint32_t MAX_VALIDATE_PASSES = 5000;
constexpr uint32_t LOSS_PASSES = 3;
constexpr uint32_t RELEASE_WAIT_MS = 10000;
// A frame the limiter holds back waits at most 7 ms a try, and one is due
// after 1/60 s: a few tries always suffice.
constexpr uint32_t PACING_TRIES = 100;

// The five lit emitters of the map (a campfire, two lanterns, a brazier,
// a beacon): each adds its light in every frame, as a lit particle emitter
// does; the draw manager keeps the first four.
struct SGameDrawLight
{
    int32_t tileX;
    int32_t tileY;
    float height;
    float colour[4];
    float range;
};
const SGameDrawLight LIGHTS[] = {
    {0, 0, 10.0f, {1.0f, 0.6f, 0.2f, 1.0f}, 120.0f}, {2, 1, 20.0f, {1.0f, 0.9f, 0.5f, 1.0f}, 90.0f},
    {4, 0, 15.0f, {0.9f, 0.8f, 0.4f, 1.0f}, 90.0f},  {3, 2, 30.0f, {1.0f, 0.3f, 0.1f, 1.0f}, 110.0f},
    {1, 2, 25.0f, {0.4f, 0.6f, 1.0f, 1.0f}, 150.0f},
};

// As the game's shell makes its draw manager: windowed at the window's
// client area, no multisampling, hardware vertex processing, the first
// adapter; the graphics thread when asked for.
int32_t StartOrvaneDrawManager(platform::SWindow* window, int32_t width, int32_t height, bool graphicsThread)
{
    bool windowed = true;
    uint32_t samples = 0;
    // 0 x 0: a back buffer of the window's client area, the same on every
    // display; without a window the size asked for.
    return window != nullptr
               ? InitializeOrvaneDrawManager(window, 0, 0, windowed, samples, graphicsThread, false, 0)
               : InitializeOrvaneDrawManager(nullptr, width, height, windowed, samples, graphicsThread, false, 0);
}

class CGameDrawRun
{
public:
    explicit CGameDrawRun(const SGameDrawOptions& options) : m_Options(options) {}

    int Run();

private:
    bool Start();
    bool WarmUp();
    bool DrawModePictures();
    bool DrawGameFrame(uint32_t frame);
    bool DrawFrame();
    bool RestoreLostDevice();
    void AddEmitterLights();
    void PrintFrameLine(const char* what, uint32_t frame);
    bool Save(const std::string& name);
    void Shutdown();

    const SGameDrawOptions& m_Options;
    SToolOutput m_Output;
    SToolGraphics m_Graphics;
    SGameDrawScene m_Scene;
    int32_t m_Mode = 0;   // the render mode the map's node draws in
    uint32_t m_Listed = 0;   // the scene nodes the last fill classified
    uint32_t m_LastAdded = 0;
    uint32_t m_LastWaiting = 0;
    uint64_t m_LastTakes = 0;
    uint64_t m_LastReturns = 0;
};

bool CGameDrawRun::Start()
{
    m_Graphics.tool = "gamedraw";
    m_Graphics.startDrawManager = &StartOrvaneDrawManager;
    if (!StartToolGraphics(m_Options.installFolder, WINDOW_WIDTH, WINDOW_HEIGHT, m_Options.graphicsThread,
                           m_Graphics)) {
        return false;
    }
    // The shell's game initialisation: the three shared point-lit effects.
    m_Graphics.drawManager->LoadPointLightEffects();
    std::printf("gamedraw: back buffer %dx%d, graphics thread %s\n", m_Graphics.width, m_Graphics.height,
                m_Graphics.drawManager->IsGraphicsThreadRunning() ? "on" : "off");
    if (!StartGameDrawWorld(m_Options.installFolder) ||
        !BuildGameDrawScene(m_Graphics.width, m_Graphics.height, m_Scene)) {
        return false;
    }
    std::printf("gamedraw: map of %dx%d tiles: %u terrain, %u water, %u cliff graphics, %u other items\n",
                GAME_DRAW_TILES_ACROSS, GAME_DRAW_TILES_DOWN, m_Scene.tagged[0], m_Scene.tagged[1],
                m_Scene.tagged[2], m_Scene.tagged[3]);
    return true;
}

void CGameDrawRun::AddEmitterLights()
{
    // As the shell's frame: the list emptied before the effects run, every
    // lit emitter adding its light.
    CDrawManager* drawManager = m_Graphics.drawManager;
    drawManager->ClearPointLights();
    for (const SGameDrawLight& light : LIGHTS) {
        float x = 0.0f;
        float z = 0.0f;
        GetGameDrawTileCentre(light.tileX, light.tileY, x, z);
        const float position[3] = {x, light.height, z};
        drawManager->AddPointLight(position, light.colour, light.range);
    }
    // After the effects ran: the frame's lights into the point-lit effects.
    drawManager->ApplyPointLights();
}

bool CGameDrawRun::DrawFrame()
{
    // The world map view's tree: its draw node from the node's pool under
    // the root, in the mode of the step, filled from the scene as the
    // view's fill callback fills it before each draw.
    CDrawManagerNode* root = TakeNode();
    CMainMapDrawManagerNode* view = CreateMainMapDrawManagerNode(nullptr, nullptr, m_Mode);
    if (root == nullptr || view == nullptr) {
        EchoDebugMessage("ERROR: gamedraw: no draw node for the frame");
        return false;
    }
    view->SetName("GameDraw_MainMapDMNode");
    view->SetScene(m_Scene.scene.get());
    view->SetRenderContext(m_Scene.scene.get());
    m_Listed = FillMainMapDrawManagerNode(view, m_Scene.scene.get(), nullptr);
    root->AddChild(view);
    AddEmitterLights();
    CDrawManager* drawManager = m_Graphics.drawManager;
    const uint32_t before = drawManager->GetFramesRendered();
    if (!DrawToolFrame(m_Graphics, root)) {
        return false;
    }
    // On this thread the frame limiter may find the frame not yet due (the
    // timer has not fired and 1/60 s has not passed): it is drawn once it
    // is, as the game's next frame would draw it, so every step draws its
    // tree whatever the pace.
    for (uint32_t tries = 0; !drawManager->IsGraphicsThreadRunning() && drawManager->GetFramesRendered() == before &&
                             !drawManager->IsDeviceLost();
         ++tries) {
        if (tries == PACING_TRIES) {
            EchoDebugMessage("ERROR: gamedraw: the frame limiter let no frame through in %u tries", PACING_TRIES);
            return false;
        }
        drawManager->RenderFrame();
    }
    return true;
}

void CGameDrawRun::PrintFrameLine(const char* what, uint32_t frame)
{
    CDrawManager* drawManager = m_Graphics.drawManager;
    const uint32_t added = drawManager->GetTasksAdded();
    const uint32_t waiting = drawManager->GetTasksWaiting();
    // What left the queue: the tasks waiting before and those added since,
    // less those waiting now.
    const uint32_t completed = m_LastWaiting + (added - m_LastAdded) - waiting;
    auto* game = static_cast<COrvaneDrawManager*>(drawManager);
    const CObjectPool<CMainMapDrawManagerNode>& mainMap = GetMainMapDrawManagerNodePool();
    const uint64_t takes = mainMap.GetTakeCount();
    const uint64_t returns = mainMap.GetReturnCount();
    std::printf("%s %u: tasks queued %u, completed %u, waiting %u; main map nodes taken %llu, returned %llu; "
                "listed %u; lights passed %u\n",
                what, frame, added - m_LastAdded, completed, waiting,
                static_cast<unsigned long long>(takes - m_LastTakes),
                static_cast<unsigned long long>(returns - m_LastReturns), m_Listed, game->GetLightsPassed());
    m_LastTakes = takes;
    m_LastReturns = returns;
    m_LastAdded = added;
    m_LastWaiting = waiting;
}

bool CGameDrawRun::WarmUp()
{
    for (uint32_t draw = 1; draw <= WARM_UP_MAX; ++draw) {
        m_Scene.scene->Update(0.0f);
        if (!DrawFrame()) {
            return false;
        }
        if (draw >= WARM_UP_MIN && m_Graphics.drawManager->GetTasksWaiting() == 0) {
            std::printf("gamedraw: no draw task left after %u warm-up frames\n", draw);
            m_LastAdded = m_Graphics.drawManager->GetTasksAdded();
            m_LastWaiting = 0;
            return true;
        }
    }
    EchoDebugMessage("ERROR: gamedraw: draw tasks still waiting after %u warm-up frames", WARM_UP_MAX);
    return false;
}

bool CGameDrawRun::Save(const std::string& name)
{
    const std::string path = m_Options.outFolder + "/" + name;
    if (!SaveToolScreenShot(m_Graphics, path)) {
        return false;
    }
    std::printf("gamedraw: wrote %s\n", name.c_str());
    return true;
}

bool CGameDrawRun::DrawModePictures()
{
    for (int32_t mode = 0; mode < RENDER_MODES; ++mode) {
        m_Mode = mode;
        if (!DrawFrame()) {
            return false;
        }
        PrintFrameLine("mode", uint32_t(mode));
        if (!Save("mode" + std::to_string(mode) + ".png")) {
            return false;
        }
    }
    m_Mode = 0;
    return true;
}

bool CGameDrawRun::RestoreLostDevice()
{
    CDrawManager* drawManager = m_Graphics.drawManager;
    // The graphics thread, when it runs, lets go of the device's objects
    // and then of the device: this thread stands in for it only then.
    for (uint32_t waited = 0; !drawManager->IsLostDeviceReleased(); ++waited) {
        if (waited > RELEASE_WAIT_MS) {
            EchoDebugMessage("ERROR: gamedraw: the graphics thread never let go of the lost device");
            return false;
        }
        platform::SleepMs(1);
    }
    uint32_t stillLost = 0;
    for (uint32_t pass = 1; pass <= MAX_VALIDATE_PASSES; ++pass) {
        // The shell's restore: this thread takes over the graphics thread's
        // identity while it validates the device.
        RecordGraphicsThread();
        if (SUCCEEDED(drawManager->ValidateDevice())) {
            std::printf("gamedraw: device restored after %u validation passes\n", pass);
            const platform::SRect window{0, 0, m_Graphics.width, m_Graphics.height};
            return QueueShellRestoreResourcesTask(window, false) != 0;
        }
        platform::IGfxDevice* device = drawManager->GetD3DDevice();
        if (device != nullptr && device->TestCooperativeLevel() == platform::D3DERR_DEVICELOST &&
            ++stillLost == LOSS_PASSES) {
            // The switch back to the game: the device waits for its reset.
            device->SimulateDeviceLoss(false);
        }
        PumpToolWindowMessages();
        platform::SleepMs(1);
    }
    EchoDebugMessage("ERROR: gamedraw: the device was not restored after %u passes", MAX_VALIDATE_PASSES);
    return false;
}

bool CGameDrawRun::DrawGameFrame(uint32_t frame)
{
    if (frame == m_Options.loseDeviceAt && !QueueDeviceLoss()) {
        return false;
    }
    m_Scene.scene->Update(FRAME_SECONDS);
    if (!DrawFrame()) {
        return false;
    }
    if (m_Graphics.drawManager->IsDeviceLost()) {
        std::printf("gamedraw: device lost at frame %u\n", frame);
        if (!RestoreLostDevice() || !WaitForToolTasks(m_Graphics)) {
            return false;
        }
        // The restored frame: the badges and textures rendered again.
        if (!DrawFrame()) {
            return false;
        }
    }
    PrintFrameLine("frame", frame);
    return true;
}

void CGameDrawRun::Shutdown()
{
    // As the map view closing: the next tree has no view.
    if (m_Graphics.drawManager != nullptr && m_Graphics.drawManager->IsDeviceReady()) {
        CDrawManagerNode* empty = TakeNode();
        if (empty != nullptr) {
            DrawToolFrame(m_Graphics, empty);
        }
    }
    // The thread draws the scene: it stops before the scene goes.
    StopToolGraphicsThread(m_Graphics);
    if (m_Graphics.drawManager != nullptr) {
        m_Graphics.drawManager->ReleasePointLightEffects();
    }
    ReleaseGameDrawScene(m_Scene);
    CollectUnusedSceneNodes(1);
    ShutdownToolGraphics(m_Graphics);
    StopGameDrawWorld();
}

int CGameDrawRun::Run()
{
    m_Output.installFolder = m_Options.installFolder;
    m_Output.pngPrefix = m_Options.outFolder + "/gamedraw";
    if (!PrepareToolOutput("gamedraw", {}, m_Output)) {
        return 1;
    }
    RecordGraphicsThread();
    bool ok = Start() && WarmUp() && DrawModePictures();
    for (uint32_t frame = 1; ok && frame <= m_Options.frames; ++frame) {
        ok = DrawGameFrame(frame);
    }
    ok = ok && Save("pedestrians.png");
    if (m_Graphics.drawManager != nullptr) {
        std::printf("gamedraw: %u frames presented\n", m_Graphics.drawManager->GetFramesRendered());
    }
    Shutdown();
    FinishToolOutput(m_Output);
    if (!ok) {
        std::fprintf(stderr, "ERROR: gamedraw: the run did not finish (the log: %s)\n", m_Output.logFile.c_str());
    }
    return ok ? 0 : 1;
}
} // namespace

int RunGameDraw(const SGameDrawOptions& options)
{
    CGameDrawRun run(options);
    return run.Run();
}
