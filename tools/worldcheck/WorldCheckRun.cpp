#include "tools/worldcheck/WorldCheckRun.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Defs/RoadLevelDef.h"
#include "game/DrawNodeRenderModes.h"
#include "game/MainMapDrawManagerNode.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/OrvaneShell.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/FOWMaskCells.h"
#include "game/SceneNodes/RoadGraphic.h"
#include "game/SceneNodes/SectorGraphicsFactory.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/SceneNodes/WaterGraphic.h"
#include "game/Shell/AlwaysRefresh.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/OrvaneShellRestoreResourcesTask.h"
#include "game/World/World.h"
#include "platform/gfx/GfxCaps.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/os/Clock.h"
#include "platform/os/CrtRandom.h"
#include "tools/common/LoseDeviceTask.h"
#include "tools/common/ToolGraphics.h"
#include "tools/common/ToolOutput.h"
#include "tools/gamedraw/GameDrawManagerStart.h"
#include "tools/worldcheck/WorldCheckCamera.h"
#include "tools/worldcheck/WorldCheckDressing.h"
#include "tools/worldcheck/WorldCheckExplore.h"
#include "tools/worldcheck/WorldCheckMap.h"
#include "tools/worldcheck/WorldCheckOptions.h"
#include "tools/worldcheck/WorldCheckOverlays.h"
#include "tools/worldcheck/WorldCheckPick.h"
#include "tools/worldcheck/WorldCheckReport.h"
#include "tools/worldcheck/WorldCheckUnits.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// A game frame's step: every run walks the same frames.
constexpr float WORLD_CHECK_FRAME_SECONDS = 1.0f / 30.0f;
// A turn's frames at most, as autoplay allows them.
constexpr uint32_t WORLD_CHECK_FRAMES_PER_TURN = 50000;

// The shell's answer to whether the world map shows its cloth map, as the
// view's mode sets it: --cloth-map for the whole run.
bool g_WorldCheckClothMapShown = false;

bool IsWorldCheckClothMapShown()
{
    return g_WorldCheckClothMapShown;
}

// Plays the turns as autoplay does, so the players' land (and with it their
// borders) grows before the ground is drawn: each turn seeded from the
// game's seed, the local human's turn ended as its end-turn button ends it,
// and the game's frames run until the next turn starts. False (logged) when
// a turn did not end.
bool PlayWorldCheckTurns(int32_t turns, uint32_t seed)
{
    CWorld* world = GetWorld();
    if (turns <= 0 || world == nullptr) {
        return true;
    }
    const int32_t last = world->TurnNumber + turns;
    while (world->TurnNumber < last && !IsHeadlessGameOver()) {
        platform::CrtSrand(seed * 2654435761u + uint32_t(world->TurnNumber));
        CPlayer* local = world->GetLocalPlayer();
        if (local != nullptr && local->IsHuman() != 0 && local->IsDead() == 0) {
            local->RequestNewTurn();
        }
        // The world's turn end prunes the cloth map's empty icon sets.
        if (RunHeadlessTurn(WORLD_CHECK_FRAMES_PER_TURN) == 0) {
            EchoDebugMessage("ERROR: worldcheck: turn %d did not end", int(world->TurnNumber));
            return false;
        }
    }
    std::printf("worldcheck: played to turn %d\n", int(world->TurnNumber));
    return true;
}
// The warm-up draws until no draw task waits and every terrain has
// finished its set-up: at least the first count of frames (so that the
// fog's first fade has run out), at most the second.
constexpr uint32_t WORLD_CHECK_WARM_UP_MIN = 15;
constexpr uint32_t WORLD_CHECK_WARM_UP_MAX = 240;
// The restore of a lost device: validation passes of a millisecond at most,
// and after how many passes of a lost device the switch back is simulated.
constexpr uint32_t WORLD_CHECK_MAX_VALIDATE_PASSES = 5000;
constexpr uint32_t WORLD_CHECK_LOSS_PASSES = 3;
constexpr uint32_t WORLD_CHECK_RELEASE_WAIT_MS = 10000;
// A frame the limiter holds back is tried again: a few tries suffice.
constexpr uint32_t WORLD_CHECK_PACING_TRIES = 100;
// The "DrawGrid" display preference's number in the shell's option table.
constexpr int32_t WORLD_CHECK_DRAW_GRID_OPTION = 1;
// Beneath the game's ground: the sky blue of the map views' distance fog.
constexpr float WORLD_CHECK_CLEAR[3] = {0.684f, 0.816f, 1.0f};

// The map view's mode that draws the terrain in the render pass asked for:
// its draw node selects the terrain's pass by its mode before every terrain
// list, the cloth map's land layer in the edge-detect mode and its diffuse
// layer in the map-and-icons mode, and the ground in every other mode, so a
// pass selected beforehand does not last into the draw.
int32_t GetWorldCheckViewMode(int32_t terrainPass)
{
    switch (terrainPass) {
    case 1:
        return RENDER_MODE_TERRAIN_EDGEDETECT;
    case 2:
        return RENDER_MODE_MAP_AND_ICONS;
    default:
        return RENDER_MODE_SCENE;
    }
}

// The game's own sector graphics but for the kinds --hide leaves out,
// which it makes none of, as the set-up's grids allow.
class CWorldCheckHidingFactory : public ISectorGraphicsFactory
{
public:
    // base is borrowed: the game's own factory lives for the program.
    CWorldCheckHidingFactory(ISectorGraphicsFactory& base, uint32_t hidden) : m_Base(base), m_Hidden(hidden) {}

    CSceneNode* CreateTerrainGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                     int32_t row, float waterLevel, float tileRateX, float tileRateZ,
                                     int32_t flag) override
    {
        CSceneNode* terrain = m_Base.CreateTerrainGraphic(scene, mapData, mapper, column, row, waterLevel,
                                                          tileRateX, tileRateZ, flag);
        // The sector's other graphics read their terrain: it is made and
        // updated, only not drawn.
        if (terrain != nullptr && (m_Hidden & WORLD_CHECK_HIDE_TERRAIN) != 0) {
            terrain->SetHidden(true);
        }
        return terrain;
    }
    CSceneNode* CreateWaterGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                   int32_t row, CSceneNode* terrain, float waterLevel) override
    {
        if ((m_Hidden & WORLD_CHECK_HIDE_WATER) != 0) {
            return nullptr;
        }
        return m_Base.CreateWaterGraphic(scene, mapData, mapper, column, row, terrain, waterLevel);
    }
    CSceneNode* CreateCliffGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                   int32_t row, CSceneNode* terrain) override
    {
        if ((m_Hidden & WORLD_CHECK_HIDE_CLIFFS) != 0) {
            return nullptr;
        }
        return m_Base.CreateCliffGraphic(scene, mapData, mapper, column, row, terrain);
    }
    CSceneNode* CreateChasmEdgeGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                       int32_t row, CSceneNode* terrain) override
    {
        if ((m_Hidden & WORLD_CHECK_HIDE_CHASMS) != 0) {
            return nullptr;
        }
        return m_Base.CreateChasmEdgeGraphic(scene, mapData, mapper, column, row, terrain);
    }
    CSceneNode* CreateZOCGraphic(IScene* scene, int32_t column, int32_t row, const float lower[2],
                                 const float upper[2], float height, CSceneNode* terrain) override
    {
        return m_Base.CreateZOCGraphic(scene, column, row, lower, upper, height, terrain);
    }
    void MarkTacticalTerrain(CSceneNode* terrain) override { m_Base.MarkTacticalTerrain(terrain); }
    HRESULT FinishTerrainInit(CSceneNode* terrain, IScene* scene) override
    {
        return m_Base.FinishTerrainInit(terrain, scene);
    }
    HRESULT FinishGenerateRoads(ICoreUnknown* roads) override { return m_Base.FinishGenerateRoads(roads); }

private:
    ISectorGraphicsFactory& m_Base;
    uint32_t m_Hidden;
};

class CWorldCheckRun
{
public:
    explicit CWorldCheckRun(const SWorldCheckOptions& options)
        : m_Options(options), m_Units(options), m_Overlays(options.overlays, options.grid),
          m_Dressing(options.dressing)
    {
    }

    int Run();

private:
    void StartShell();
    bool StartGraphics();
    void ApplyShaderModel();
    bool ApplyGridPreference();
    int StartWorld();
    bool BuildMap();
    void SelectTerrainPass();
    bool DrainFirstTasks();
    bool WarmUp();
    int CheckRoadToLay();
    bool LayRoad();
    bool DrawGameFrame(uint32_t frame);
    // The world's objects, then the scene, one frame on.
    void UpdateScene();
    bool DrawFrame();
    bool RestoreLostDevice();
    void PrintFrameLine(const char* what, uint32_t frame);
    bool Save();
    bool Pick();
    void Shutdown();

    const SWorldCheckOptions& m_Options;
    std::unique_ptr<CBasicGameShell> m_Shell;
    SToolOutput m_Output;
    SToolGraphics m_Graphics;
    bool m_DefinitionsLoaded = false;
    bool m_GameStarted = false;
    std::unique_ptr<CScene> m_Scene;
    std::unique_ptr<CWorldCheckHidingFactory> m_HidingFactory;   // installed while the map lives
    CWorldCheckMap m_Map;
    CWorldCheckUnits m_Units;   // its sink over m_Scene while the map lives
    CWorldCheckOverlays m_Overlays;   // in m_Scene while the map lives
    CWorldCheckDressing m_Dressing;   // over m_Scene while the map lives
    uint32_t m_FramesUpdated = 0;
    SWorldCheckCameraPose m_Pose;
    bool m_TerrainsFinished = false;
    size_t m_TerrainListed = 0;   // terrain sectors the last fill listed
    uint32_t m_LastAdded = 0;
};

void CWorldCheckRun::StartShell()
{
    // The game shell holds the switches the graphics read ("BASIC",
    // "NOFOG"), as the game's command line sets them.
    m_Shell.reset(CreateGameShell());
    // The shell's construction points the debug log at the game's own file
    // in the user folder: this run's lines belong in the run's log.
    SetDebugLogFile(m_Output.logFile.c_str());
    if (!m_Shell) {
        return;
    }
    std::string line = "-W";
    line += m_Options.basic ? " -BASIC" : "";
    line += m_Options.noFog ? " -NOFOG" : "";
    line += m_Options.graphicsThread ? " -GFXTHREAD" : "";
    m_Shell->ParseCommandLine(line.c_str());
}

bool CWorldCheckRun::StartGraphics()
{
    m_Graphics.tool = "worldcheck";
    m_Graphics.startDrawManager = &StartOrvaneDrawManager;
    if (!StartToolGraphics(m_Output.installFolder, m_Options.width, m_Options.height, m_Options.graphicsThread,
                           m_Graphics)) {
        return false;
    }
    ApplyShaderModel();
    // The shell's game initialisation: the three shared point-lit effects.
    m_Graphics.drawManager->LoadPointLightEffects();
    std::printf("worldcheck: back buffer %dx%d, graphics thread %s, shader model %d\n", m_Graphics.width,
                m_Graphics.height, m_Graphics.drawManager->IsGraphicsThreadRunning() ? "on" : "off",
                m_Options.shaderModel);
    return true;
}

void CWorldCheckRun::ApplyShaderModel()
{
    if (m_Options.shaderModel >= 3) {
        return;
    }
    // The display device reports model 3. What the draw manager read from
    // it at its start is what every graphic asks, so lowering it there,
    // before any graphic loads its effect, shows what a model-2 card draws.
    auto& caps = const_cast<GFXCaps&>(m_Graphics.drawManager->GetDeviceCaps());
    caps.vertexShaderVersion = platform::D3DVS_VERSION(2, 0);
    caps.pixelShaderVersion = platform::D3DPS_VERSION(2, 0);
}

bool CWorldCheckRun::ApplyGridPreference()
{
    // The shell's preferences, as its start reads them from the user folder:
    // the numbered display options the graphics read among them.
    if (COrvaneShell* shell = GetOrvaneShell()) {
        shell->LoadPreferences();
    }
    CPrefsOptionTable* options = GetPrefsOptionTable();
    if (options == nullptr) {
        EchoDebugMessage("ERROR: worldcheck: no display preferences to set DrawGrid in");
        return false;
    }
    // For this run only: the user's file keeps its value.
    if ((options->GetBoolOption(WORLD_CHECK_DRAW_GRID_OPTION) != 0) != m_Options.grid) {
        options->ToggleBoolOption(WORLD_CHECK_DRAW_GRID_OPTION, false);
    }
    return true;
}

int CWorldCheckRun::StartWorld()
{
    m_Dressing.Prepare();
    if (LoadHeadlessDefinitions(m_Output.installFolder) == 0) {
        EchoDebugMessage("ERROR: worldcheck: the definitions of %s could not be read", m_Output.installFolder.c_str());
        return WORLD_CHECK_BAD_INPUT;
    }
    m_DefinitionsLoaded = true;
    if (!m_Overlays.ApplyRules()) {
        return WORLD_CHECK_BAD_INPUT;
    }
    SHeadlessGameSetup setup;
    setup.mapName = m_Options.mapName;
    setup.computerPlayers = m_Options.players;
    setup.seed = m_Options.seed;
    setup.humanFirstPlayer = true;
    if (StartHeadlessGame(setup) == 0) {
        EchoDebugMessage("ERROR: worldcheck: no game could be started on the map %s", m_Options.mapName.c_str());
        return WORLD_CHECK_BAD_INPUT;
    }
    m_GameStarted = true;
    if (!PlayWorldCheckTurns(m_Options.turns, m_Options.seed)) {
        return WORLD_CHECK_FAILED;
    }
    if (!m_Units.CheckUnits() || !m_Dressing.CheckPathUnit()) {
        return WORLD_CHECK_BAD_INPUT;
    }
    return ApplyWorldCheckExplore(m_Options.explore) ? WORLD_CHECK_DRAWN : WORLD_CHECK_FAILED;
}

bool CWorldCheckRun::BuildMap()
{
    // The hidden kinds are never made, so nothing of them (the water's
    // transparency map the terrain's cloth map reads) reaches the picture.
    m_HidingFactory = std::make_unique<CWorldCheckHidingFactory>(GetSectorGraphicsFactory(), m_Options.hidden);
    if (m_Options.alwaysRefresh >= 0) {
        SetAlwaysRefreshFlag(m_Options.alwaysRefresh);
    }
    SetSectorGraphicsFactory(m_HidingFactory.get());
    m_Scene.reset(CreateScene());
    if (!m_Scene) {
        EchoDebugMessage("ERROR: worldcheck: the scene could not be made");
        return false;
    }
    m_Scene->SetClearColor(WORLD_CHECK_CLEAR[0], WORLD_CHECK_CLEAR[1], WORLD_CHECK_CLEAR[2], 1.0f);
    // Before any graphic is made: the stacks, decals and tile designs ask
    // it as they build and draw (a stack shows its first figure alone).
    g_WorldCheckClothMapShown = m_Options.dressing.clothMap;
    SetClothMapShownQuery(&IsWorldCheckClothMapShown);
    // As the world map view does with its scene: the game's objects put
    // their nodes into it from now on.
    m_Units.Install(m_Scene.get());
    if (!PlaceWorldCheckCamera(m_Options, m_Graphics.width, m_Graphics.height, *m_Scene->GetCamera(), m_Pose) ||
        !m_Map.Build(m_Scene.get()) || !m_Overlays.Build(m_Scene.get(), m_Pose, m_Output.installFolder) ||
        !m_Dressing.Build(m_Scene.get(), m_Output.installFolder)) {
        return false;
    }

    // The roads belong to the terrain: they are built and left undrawn.
    CRoadGraphic::SetRoadsHidden((m_Options.hidden & WORLD_CHECK_HIDE_ROADS) != 0);
    std::printf("worldcheck: map %s, %dx%d sectors: %u terrain, %u water, %u cliff, %u chasm-edge, "
                "%u zone-of-control graphics\n",
                m_Options.mapName.c_str(), m_Map.GetColumns(), m_Map.GetRows(), m_Map.CountGraphics(0),
                m_Map.CountGraphics(1), m_Map.CountGraphics(2), m_Map.CountGraphics(3), m_Map.CountGraphics(4));
    std::printf("worldcheck: always refresh %d\n", GetAlwaysRefreshFlag());
    std::printf("worldcheck: camera at (%.1f, %.1f, %.1f) looking at (%.1f, %.1f, %.1f), target tile %d,%d\n",
                double(m_Pose.eye[0]), double(m_Pose.eye[1]), double(m_Pose.eye[2]), double(m_Pose.target[0]),
                double(m_Pose.target[1]), double(m_Pose.target[2]), m_Pose.targetTileX, m_Pose.targetTileY);
    return true;
}

void CWorldCheckRun::SelectTerrainPass()
{
    switch (m_Options.terrainPass) {
    case 1:
        SelectTerrainRenderPass1(1);
        break;
    case 2:
        SelectTerrainRenderPass2(1);
        break;
    case 4:
        SelectTerrainRenderPass4(1);
        break;
    case 5:
        SelectTerrainRenderPass5(1);
        break;
    case 6:
        SelectTerrainRenderPass6(1);
        break;
    default:
        SelectTerrainRenderPass1(0);
        break;
    }
}

bool CWorldCheckRun::DrawFrame()
{
    // The world map view's tree: its draw node from the pool under the
    // root, filled from the scene as the view's fill callback fills it
    // before each draw.
    CDrawManagerNode* root = TakeNode();
    // With the tile editor's plate the view stands in for the editor's:
    // its post effects run over the picture once they are set up.
    CMainMapDrawManagerNode* view = CreateMainMapDrawManagerNode(nullptr, m_Overlays.GetTileViewPostEngine(),
                                                                 GetWorldCheckViewMode(m_Options.terrainPass));
    if (root == nullptr || view == nullptr) {
        EchoDebugMessage("ERROR: worldcheck: no draw node for the frame");
        return false;
    }
    view->SetName("WorldCheck_MainMapDMNode");
    view->SetClothMapShown(m_Options.dressing.clothMap ? 1 : 0);
    // No mode draws the terrain's normals or depth: the node is asked for them.
    const int32_t pass = m_Options.terrainPass;
    view->SetTerrainLayer(pass == TERRAIN_LAYER_NORMALS || pass == TERRAIN_LAYER_DEPTH ? pass : TERRAIN_LAYER_NONE);
    view->SetScene(m_Scene.get());
    view->SetRenderContext(m_Scene.get());
    m_Scene->SetFlags(IScene::FLAG_CLEAR);
    FillMainMapDrawManagerNode(view, m_Scene.get(), nullptr);
    m_TerrainListed = view->GetLists().terrain.size();
    root->AddChild(view);
    // The shell's frame: the windows' half of the window-texture tasks
    // (the HUD's yield badges) before the task pass.
    CRenderMWinTextureTask::PrepareWindowTextures();
    CDrawManager* drawManager = m_Graphics.drawManager;
    const uint32_t before = drawManager->GetFramesRendered();
    if (!DrawToolFrame(m_Graphics, root)) {
        return false;
    }
    // The frame limiter may hold a frame back on this thread: it is drawn
    // once due, as the game's next frame would draw it.
    for (uint32_t tries = 0; !drawManager->IsGraphicsThreadRunning() && drawManager->GetFramesRendered() == before &&
                             !drawManager->IsDeviceLost();
         ++tries) {
        if (tries == WORLD_CHECK_PACING_TRIES) {
            EchoDebugMessage("ERROR: worldcheck: the frame limiter let no frame through in %u tries",
                             WORLD_CHECK_PACING_TRIES);
            return false;
        }
        drawManager->RenderFrame();
    }
    return true;
}

void CWorldCheckRun::PrintFrameLine(const char* what, uint32_t frame)
{
    CDrawManager* drawManager = m_Graphics.drawManager;
    const uint32_t added = drawManager->GetTasksAdded();
    std::printf("%s %u: tasks queued %u, waiting %u; terrain sectors listed %zu; draw calls %u, instanced %u\n", what,
                frame, added - m_LastAdded, drawManager->GetTasksWaiting(), m_TerrainListed,
                drawManager->GetLastFrameDrawCalls(), drawManager->GetLastFrameInstancedDrawCalls());
    m_LastAdded = added;
}

bool CWorldCheckRun::DrainFirstTasks()
{
    // The first update made the objects' graphics and batches: their
    // effects load before the scene is first drawn, as the map view's
    // loading screen lets them, so that no batch is drawn still waiting.
    for (uint32_t draw = 0; m_Graphics.drawManager->GetTasksWaiting() != 0; ++draw) {
        CDrawManagerNode* empty = TakeNode();
        if (draw == WORLD_CHECK_WARM_UP_MAX || empty == nullptr || !DrawToolFrame(m_Graphics, empty)) {
            EchoDebugMessage("ERROR: worldcheck: draw tasks still waiting before the first frame");
            return false;
        }
    }
    return true;
}

bool CWorldCheckRun::WarmUp()
{
    for (uint32_t draw = 1; draw <= WORLD_CHECK_WARM_UP_MAX; ++draw) {
        UpdateScene();
        // As the world map view's finishing process, once a frame.
        m_TerrainsFinished = m_TerrainsFinished || m_Map.FinishTerrains(m_Scene.get());
        m_Map.LayGeneratedRoads();
        if (draw == 1 && !DrainFirstTasks()) {
            return false;
        }
        if (!DrawFrame()) {
            return false;
        }
        PrintFrameLine("warm-up", draw);
        if (draw >= WORLD_CHECK_WARM_UP_MIN && m_TerrainsFinished && m_Graphics.drawManager->GetTasksWaiting() == 0) {
            std::printf("worldcheck: no draw task left after %u warm-up frames\n", draw);
            return true;
        }
    }
    EchoDebugMessage("ERROR: worldcheck: %s after %u warm-up frames",
                     m_TerrainsFinished ? "draw tasks still waiting" : "terrain set-ups unfinished",
                     WORLD_CHECK_WARM_UP_MAX);
    return false;
}

bool CWorldCheckRun::RestoreLostDevice()
{
    CDrawManager* drawManager = m_Graphics.drawManager;
    // The graphics thread, when it runs, lets go of the device's objects
    // and then of the device: this thread stands in for it only then.
    for (uint32_t waited = 0; !drawManager->IsLostDeviceReleased(); ++waited) {
        if (waited > WORLD_CHECK_RELEASE_WAIT_MS) {
            EchoDebugMessage("ERROR: worldcheck: the graphics thread never let go of the lost device");
            return false;
        }
        platform::SleepMs(1);
    }
    uint32_t stillLost = 0;
    for (uint32_t pass = 1; pass <= WORLD_CHECK_MAX_VALIDATE_PASSES; ++pass) {
        // The shell's restore: this thread takes over the graphics thread's
        // identity while it validates the device.
        RecordGraphicsThread();
        if (SUCCEEDED(drawManager->ValidateDevice())) {
            std::printf("worldcheck: device restored after %u validation passes\n", pass);
            const platform::SRect window{0, 0, m_Graphics.width, m_Graphics.height};
            return QueueShellRestoreResourcesTask(window, false) != 0;
        }
        platform::IGfxDevice* device = drawManager->GetD3DDevice();
        if (device != nullptr && device->TestCooperativeLevel() == platform::D3DERR_DEVICELOST &&
            ++stillLost == WORLD_CHECK_LOSS_PASSES) {
            // The switch back to the game: the device waits for its reset.
            device->SimulateDeviceLoss(false);
        }
        PumpToolWindowMessages();
        platform::SleepMs(1);
    }
    EchoDebugMessage("ERROR: worldcheck: the device was not restored after %u passes",
                     WORLD_CHECK_MAX_VALIDATE_PASSES);
    return false;
}

int CWorldCheckRun::CheckRoadToLay()
{
    if (!m_Options.layRoad) {
        return WORLD_CHECK_DRAWN;
    }
    CWorld* world = GetWorld();
    if (world == nullptr || m_Options.layRoadX >= world->GetMapWidth() || m_Options.layRoadY >= world->GetMapHeight()) {
        EchoDebugMessage("ERROR: worldcheck: --lay-road %d,%d lies outside the map", m_Options.layRoadX,
                         m_Options.layRoadY);
        return WORLD_CHECK_BAD_INPUT;
    }
    if (HasRoadLevel(uint32_t(m_Options.layRoadLevel)) == 0) {
        EchoDebugMessage("ERROR: worldcheck: --lay-road: no road level %d is defined (the highest is %u)",
                         m_Options.layRoadLevel, GetMaxRoadLevel());
        return WORLD_CHECK_BAD_INPUT;
    }
    return WORLD_CHECK_DRAWN;
}

// Each sector's road generations, column by column; 0 without roads.
std::vector<uint32_t> CountWorldCheckRoadGenerations(const CWorldCheckMap& map)
{
    std::vector<uint32_t> counts;
    for (int32_t column = 0; column < map.GetColumns(); ++column) {
        for (int32_t row = 0; row < map.GetRows(); ++row) {
            const auto* terrain = static_cast<const CTerrainGraphic*>(map.GetGraphic(0, column, row));
            const CRoadGraphic* roads = terrain != nullptr ? terrain->GetRoadGraphic() : nullptr;
            counts.push_back(roads != nullptr ? roads->GetGenerationCount() : 0);
        }
    }
    return counts;
}

bool CWorldCheckRun::LayRoad()
{
    if (!m_Options.layRoad) {
        return true;
    }
    // As a unit's road order ends: the tile gets its road, then its level;
    // the map marks the sectors whose roads change, and each terrain's next
    // update generates them again.
    CWorld* world = GetWorld();
    const int32_t x = m_Options.layRoadX;
    const int32_t y = m_Options.layRoadY;
    const bool hadRoad = world->GetTileRoadLevel(x, y) >= 0;
    const std::vector<uint32_t> before = CountWorldCheckRoadGenerations(m_Map);
    world->SetTileRoad(x, y, 1);
    world->SetTileRoadLevel(x, y, m_Options.layRoadLevel);
    std::vector<uint32_t> after = before;
    for (uint32_t draw = 1; after == before || m_Graphics.drawManager->GetTasksWaiting() != 0; ++draw) {
        if (draw > WORLD_CHECK_WARM_UP_MAX) {
            EchoDebugMessage("ERROR: worldcheck: the roads laid on tile %d,%d were not rebuilt after %u frames", x, y,
                             WORLD_CHECK_WARM_UP_MAX);
            return false;
        }
        UpdateScene();
        m_Map.LayGeneratedRoads();
        if (!DrawFrame()) {
            return false;
        }
        PrintFrameLine("road", draw);
        after = CountWorldCheckRoadGenerations(m_Map);
    }
    std::string sectors;
    size_t rebuilt = 0;
    for (size_t index = 0; index < after.size(); ++index) {
        if (after[index] != before[index]) {
            ++rebuilt;
            sectors += " " + std::to_string(int32_t(index) / m_Map.GetRows()) + "-" +
                       std::to_string(int32_t(index) % m_Map.GetRows());
        }
    }
    std::printf("worldcheck: laid a road of level %d on tile %d,%d (%s): roads rebuilt in %zu sectors:%s\n",
                m_Options.layRoadLevel, x, y, hadRoad ? "it had a road" : "road-free before", rebuilt,
                sectors.c_str());
    return true;
}

bool CWorldCheckRun::DrawGameFrame(uint32_t frame)
{
    if (frame == m_Options.loseDeviceAt) {
        // Lost before the frame: its present finds the device gone.
        if (!QueueDeviceLoss() || !DrawFrame()) {
            return false;
        }
        if (!m_Graphics.drawManager->IsDeviceLost()) {
            EchoDebugMessage("ERROR: worldcheck: the device was not lost before frame %u", frame);
            return false;
        }
        std::printf("worldcheck: device lost before frame %u\n", frame);
        if (!RestoreLostDevice()) {
            return false;
        }
        m_Dressing.Restore(*m_Scene);
        // The restored graphics make their device objects again: the frame
        // waits for them, as the warm-up did.
        for (uint32_t draw = 0; m_Graphics.drawManager->GetTasksWaiting() != 0; ++draw) {
            if (draw == WORLD_CHECK_WARM_UP_MAX || !DrawFrame()) {
                EchoDebugMessage("ERROR: worldcheck: draw tasks still waiting after the restore");
                return false;
            }
        }
    }
    UpdateScene();
    m_Map.LayGeneratedRoads();
    if (!DrawFrame()) {
        return false;
    }
    PrintFrameLine("frame", frame);
    return true;
}

void CWorldCheckRun::UpdateScene()
{
    // As the map view's frame: the fog edges' mask cells, its pass over
    // the objects' graphic requests, the scene's update and the water's
    // animation.
    UpdateFOWMaskCells(true);
    m_Units.BeforeUpdate(++m_FramesUpdated);
    m_Overlays.BeforeUpdate(m_Scene.get(), WORLD_CHECK_FRAME_SECONDS);
    m_Dressing.BeforeUpdate(WORLD_CHECK_FRAME_SECONDS, *m_Scene);
    m_Dressing.AfterUpdate();
    m_Scene->Update(WORLD_CHECK_FRAME_SECONDS);
    AdvanceWaterAnimation(WORLD_CHECK_FRAME_SECONDS);
}

bool CWorldCheckRun::Save()
{
    if (m_Options.pngPath.empty()) {
        return true;
    }
    const std::string path = m_Output.pngPrefix + ".png";
    std::error_code error;
    std::filesystem::remove(path, error);
    if (!SaveToolScreenShot(m_Graphics, path)) {
        return false;
    }
    std::printf("worldcheck: wrote %s\n", path.c_str());
    return true;
}

bool CWorldCheckRun::Pick()
{
    if (!m_Options.pick) {
        return true;
    }
    SWorldCheckPick pick;
    if (!PickWorldCheckTile(m_Map, *m_Scene->GetCamera(), m_Options.pickX, m_Options.pickY, pick)) {
        return false;
    }
    if (!pick.hit) {
        std::printf("pick %d,%d: no ground\n", m_Options.pickX, m_Options.pickY);
        return true;
    }
    std::printf("pick %d,%d: tile %d,%d at (%.1f, %.1f, %.1f), %s\n", m_Options.pickX, m_Options.pickY, pick.tileX,
                pick.tileY, double(pick.point[0]), double(pick.point[1]), double(pick.point[2]),
                pick.onRoad ? "on a road" : "off the roads");
    return true;
}

void CWorldCheckRun::Shutdown()
{
    // As the map view closing: the next tree has no view.
    if (m_Graphics.drawManager != nullptr && m_Graphics.drawManager->IsDeviceReady()) {
        if (CDrawManagerNode* empty = TakeNode()) {
            DrawToolFrame(m_Graphics, empty);
        }
    }
    // The thread draws the scene: it stops before the scene goes.
    StopToolGraphicsThread(m_Graphics);
    if (m_Graphics.drawManager != nullptr) {
        m_Graphics.drawManager->ReleasePointLightEffects();
    }
    m_Units.Uninstall();
    m_Overlays.Release();
    m_Dressing.Release();
    m_Map.Release();
    m_Scene.reset();
    SetSectorGraphicsFactory(nullptr);
    m_HidingFactory.reset();
    SetClothMapShownQuery(nullptr);
    g_WorldCheckClothMapShown = false;
    if (m_Graphics.drawManager != nullptr) {
        CollectUnusedSceneNodes(1);
    }
    ShutdownToolGraphics(m_Graphics);
    if (m_GameStarted) {
        EndHeadlessGame();
    }
    if (m_DefinitionsLoaded) {
        UnloadHeadlessDefinitions();
    }
    SelectTerrainRenderPass1(0);
    m_Shell.reset();
}

int CWorldCheckRun::Run()
{
    m_Output.installFolder = m_Options.installFolder;
    if (!m_Options.pngPath.empty()) {
        // DIR/name.png: the log is DIR/name.log.
        std::filesystem::path prefix(m_Options.pngPath);
        prefix.replace_extension();
        m_Output.pngPrefix = prefix.string();
    }
    if (!PrepareToolOutput("worldcheck", {}, m_Output)) {
        return WORLD_CHECK_BAD_INPUT;
    }
    RecordGraphicsThread();
    StartShell();
    int result = WORLD_CHECK_FAILED;
    if (ApplyGridPreference() && StartGraphics()) {
        result = StartWorld();
    }
    if (result == WORLD_CHECK_DRAWN) {
        result = CheckRoadToLay();
    }
    if (result == WORLD_CHECK_DRAWN && !m_Overlays.CheckTiles()) {
        result = WORLD_CHECK_BAD_INPUT;
    }
    bool ok = result == WORLD_CHECK_DRAWN && BuildMap();
    if (ok) {
        SelectTerrainPass();
        ok = WarmUp() && LayRoad();
    }
    if (ok) {
        m_Units.BeginFrames(m_FramesUpdated + 1);
    }
    for (uint32_t frame = 1; ok && frame <= m_Options.frames; ++frame) {
        ok = DrawGameFrame(frame);
    }
    ok = ok && Save() && Pick();
    if (ok) {
        m_Units.PrintCharacters(*m_Scene);
        m_Overlays.PrintSummary();
        m_Units.SweepZoom(*m_Scene);
        m_Dressing.SweepLevelsOfDetail(*m_Scene);
    }
    if (ok && m_Options.report) {
        // The graphics thread draws the tree on by itself: stopped, it ends
        // between two frames, and the report reads the batches of a whole
        // frame, as it does after this thread's last frame.
        StopToolGraphicsThread(m_Graphics);
        PrintWorldCheckReport(m_Map);
        m_Dressing.PrintReport();
    }
    if (result == WORLD_CHECK_DRAWN && !ok) {
        result = WORLD_CHECK_FAILED;
    }
    Shutdown();
    FinishToolOutput(m_Output);
    if (result != WORLD_CHECK_DRAWN) {
        std::fprintf(stderr, "ERROR: worldcheck: the run did not finish (the log: %s)\n", m_Output.logFile.c_str());
    }
    return result;
}
} // namespace

int RunWorldCheck(const SWorldCheckOptions& options)
{
    CWorldCheckRun run(options);
    return run.Run();
}
