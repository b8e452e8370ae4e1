#include "tools/gamedraw/GameDrawRun.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/Scene.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/ScreenShotTask.h"
#include "game/DrawNodeRenderModes.h"
#include "game/MainMapDrawManagerNode.h"
#include "game/MapDrawManagerNode.h"
#include "game/OrvaneDrawManager.h"
#include "game/hud/HUDRenderTasks.h"
#include "game/Shell/OrvaneShellRestoreResourcesTask.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/os/Clock.h"
#include "tools/common/LoseDeviceTask.h"
#include "tools/common/ToolGraphics.h"
#include "tools/common/ToolOutput.h"
#include "tools/gamedraw/GameDrawHud.h"
#include "tools/gamedraw/GameDrawManagerStart.h"
#include "tools/gamedraw/GameDrawScene.h"
#include "tools/gamedraw/GameDrawTasks.h"
#include "tools/gamedraw/GameDrawWorld.h"

#include <algorithm>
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
// The game frame hud.png shows (the last one when fewer are drawn): the
// badges rendered and shown by their quads.
constexpr uint32_t HUD_FRAME = 5;
// Frames drawn after the last picture at most, for the decal to be made.
constexpr uint32_t FINISH_FRAMES = 60;
// The tile design whose shadow decal the run makes.
const char* const DECAL_DESIGN = "TD_Wayside_Shrine";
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

// Done in the task pass it is first tried in: once it is, every task
// queued before it has been tried in that pass too (the pass goes in queue
// order), however many other tasks stay queued.
class CGameDrawMarkerTask : public CDrawManagerTask
{
public:
    const char* GetTaskName() const override { return "GameDrawMarkerTask"; }
    bool PerformTask() override { return true; }
};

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
    bool SaveTaskResults();
    bool WaitForTasksBefore();
    bool FinishDecal();
    void AddEmitterLights();
    void PrintFrameLine(const char* what, uint32_t frame);
    bool Save(const std::string& name);
    void Shutdown();

    const SGameDrawOptions& m_Options;
    SToolOutput m_Output;
    SToolGraphics m_Graphics;
    SGameDrawScene m_Scene;
    SGameDrawHud m_Hud;
    CGameDrawTasks m_Tasks;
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
        !BuildGameDrawScene(m_Graphics.width, m_Graphics.height, m_Scene) ||
        !BuildGameDrawHud(m_Options.installFolder.c_str(), *m_Scene.scene, m_Hud)) {
        return false;
    }
    std::printf("gamedraw: %u cities, %u badges asked of the HUD manager, %zu HUD quads\n", m_Hud.cities,
                m_Hud.badges, m_Hud.quads.size());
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
    // As the view prepares its scene for a frame: the target cleared to the
    // scene's colour when the scene begins.
    m_Scene.scene->SetFlags(IScene::FLAG_CLEAR);
    m_Listed = FillMainMapDrawManagerNode(view, m_Scene.scene.get(), nullptr);
    root->AddChild(view);
    AddEmitterLights();
    // The shell's frame: the main thread's half of the window-texture
    // tasks (the badges' windows) before the task pass.
    CRenderMWinTextureTask::PrepareWindowTextures();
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
                "listed %u, updated %u; HUD requests waiting on a busy window %u; lights passed %u\n",
                what, frame, added - m_LastAdded, completed, waiting,
                static_cast<unsigned long long>(takes - m_LastTakes),
                static_cast<unsigned long long>(returns - m_LastReturns), m_Listed,
                m_Scene.scene->GetFrameCounts().updated, GetGameDrawHudWaiting(), game->GetLightsPassed());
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
        // The badges' render tasks queue up here: those whose shared window
        // holds another badge's data wait.
        PrintFrameLine("warm-up", draw);
        if (draw >= WARM_UP_MIN && m_Graphics.drawManager->GetTasksWaiting() == 0) {
            std::printf("gamedraw: no draw task left after %u warm-up frames\n", draw);
            m_LastAdded = m_Graphics.drawManager->GetTasksAdded();
            m_LastWaiting = 0;
            return true;
        }
    }
    EchoDebugMessage("ERROR: gamedraw: draw tasks still waiting after %u warm-up frames", WARM_UP_MAX);
    // Which ones, read once the graphics thread is stopped (the working
    // list is the task pass's own).
    StopToolGraphicsThread(m_Graphics);
    CDrawManager* drawManager = m_Graphics.drawManager;
    drawManager->TakeQueuedTasks();
    for (uint32_t index = 0; index < drawManager->GetTaskCount(); ++index) {
        if (const CDrawManagerTask* task = drawManager->GetTask(index)) {
            EchoDebugMessage("ERROR: gamedraw: still waiting: %s", task->GetTaskName());
        }
    }
    static const char* const WINDOWS[CHUDRenderTask::FLAG_COUNT] = {"city", "tactical", "stacked", "tile yield",
                                                                     "hit points"};
    for (int32_t flag = 0; flag < CHUDRenderTask::FLAG_COUNT; ++flag) {
        if (CHUDRenderTask::IsWindowBusy(CHUDRenderTask::EWindowFlag(flag))) {
            EchoDebugMessage("ERROR: gamedraw: the HUD's %s window is still busy", WINDOWS[flag]);
        }
    }
    return false;
}

bool CGameDrawRun::WaitForTasksBefore()
{
    // The draw tasks that wait for many frames (the shadow decal) stay
    // queued: waiting for the queue to empty would never end. A marker
    // queued last tells when what was queued before it has been tried.
    SmartPtr<CGameDrawMarkerTask> marker(new CGameDrawMarkerTask());
    m_Graphics.drawManager->AddTask(marker.Get());
    for (uint32_t waited = 0; !marker->IsCompleted(); ++waited) {
        if (waited > RELEASE_WAIT_MS) {
            EchoDebugMessage("ERROR: gamedraw: the task pass did not come round in %u ms", RELEASE_WAIT_MS);
            return false;
        }
        platform::SleepMs(1);
    }
    return true;
}

bool CGameDrawRun::Save(const std::string& name)
{
    const std::string path = m_Options.outFolder + "/" + name;
    std::error_code error;
    std::filesystem::remove(path, error);
    // The last frame drawn, written by a screenshot task on the thread that
    // holds the device (at once without the graphics thread).
    const HRESULT hr = CreateDrawManagerScreenShot(path.c_str(), GFXIFF_PNG, false, 0, 0);
    if (FAILED(hr) || !WaitForTasksBefore() || !std::filesystem::is_regular_file(path, error)) {
        EchoDebugMessage("ERROR: gamedraw: the screenshot %s was not written (0x%08X)", path.c_str(), uint32_t(hr));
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
    // The shadow decal takes a dozen task passes: asked for after a lost
    // device's frame, so every run makes it on a device that stays.
    if (frame == m_Options.loseDeviceAt + 1 && !m_Tasks.QueueShadowDecal(DECAL_DESIGN)) {
        return false;
    }
    m_Scene.scene->Update(FRAME_SECONDS);
    if (!DrawFrame()) {
        return false;
    }
    if (m_Graphics.drawManager->IsDeviceLost()) {
        std::printf("gamedraw: device lost at frame %u\n", frame);
        if (!RestoreLostDevice() || !WaitForTasksBefore()) {
            return false;
        }
        // Once the restore task has run, the mini-map window makes its
        // texture again, as after every restore.
        if (!m_Tasks.QueueMiniMap()) {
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

bool CGameDrawRun::FinishDecal()
{
    // The game's frames go on until the decal is saved.
    const std::string decal = GetGameDrawShadowPath(DECAL_DESIGN);
    std::error_code error;
    for (uint32_t frame = 0; !std::filesystem::is_regular_file(decal, error) && frame < FINISH_FRAMES; ++frame) {
        m_Scene.scene->Update(FRAME_SECONDS);
        if (!DrawFrame()) {
            return false;
        }
    }
    return WaitForTasksBefore();
}

bool CGameDrawRun::SaveTaskResults()
{
    const std::string miniMap = m_Options.outFolder + "/minimap.png";
    if (!m_Tasks.QueueSaveMiniMap(miniMap) || !WaitForTasksBefore() || !m_Tasks.WasMiniMapSaved()) {
        EchoDebugMessage("ERROR: gamedraw: the mini-map texture was not written");
        return false;
    }
    std::printf("gamedraw: wrote minimap.png (the %ux%u map's mini-map texture)\n", m_Tasks.GetMapWidth(),
                m_Tasks.GetMapHeight());
    if (!m_Tasks.IsInfoCardRendered()) {
        EchoDebugMessage("ERROR: gamedraw: the info card was not drawn into its texture");
        return false;
    }
    std::printf("gamedraw: wrote infocard.png (the info-card task's texture)\n");
    // The decal lands in the user folder's "Tiles/Shadows", as the game
    // saves it; the run shows it beside its pictures.
    const std::filesystem::path decal = GetGameDrawShadowPath(DECAL_DESIGN);
    const std::filesystem::path shown =
        std::filesystem::path(m_Options.outFolder) / "Tiles" / "Shadows" / decal.filename();
    std::error_code error;
    if (!std::filesystem::is_regular_file(decal, error)) {
        EchoDebugMessage("ERROR: gamedraw: no shadow decal %s", decal.string().c_str());
        return false;
    }
    if (std::filesystem::weakly_canonical(decal, error) != std::filesystem::weakly_canonical(shown, error)) {
        std::filesystem::create_directories(shown.parent_path(), error);
        std::filesystem::copy_file(decal, shown, std::filesystem::copy_options::overwrite_existing, error);
    }
    std::printf("gamedraw: wrote Tiles/Shadows/%s\n", decal.filename().string().c_str());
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
    ReleaseGameDrawHud(m_Hud);
    m_Tasks.ReleaseInfoCard();
    // As the shell's shut-down: the windows closed on the way (the yield
    // badge's rows a refill replaced) are deleted.
    RunDeferredDeletion(1);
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
    // A decal an earlier run left would pass for this run's.
    std::error_code error;
    std::filesystem::remove(GetGameDrawShadowPath(DECAL_DESIGN), error);
    bool ok = Start() && WarmUp() && DrawModePictures() && m_Tasks.QueueMiniMap() &&
              m_Tasks.QueueInfoCard(m_Options.outFolder + "/infocard.png");
    for (uint32_t frame = 1; ok && frame <= m_Options.frames; ++frame) {
        ok = DrawGameFrame(frame);
        if (ok && frame == std::min(HUD_FRAME, m_Options.frames)) {
            ok = Save("hud.png");
        }
    }
    ok = ok && Save("pedestrians.png") && FinishDecal() && SaveTaskResults();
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
