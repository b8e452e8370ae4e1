// The tactical map view itself: its making and its layout type, its key
// map, the battlefield's graphics built and torn down (fog, highlights,
// the sector grids and their process), the per-frame object graphics with
// the units' hit-point bars, and its draw node.

#include "game/Screens/TacticalMapViewWindow.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/IEffectManager.h"
#include "engine/IEffectRenderer.h"
#include "engine/ObjectVisitFunctors.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/DrawNodeRenderModes.h"
#include "game/Map/MapData.h"
#include "game/Map/TileValidator.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Shell/DistanceFog.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/TacticalBattleView.h"
#include "game/Shell/WorldSceneSink.h"
#include "game/TacticalMapDrawManagerNode.h"
#include "game/Tasks/MapViewEffectTasks.h"
#include "game/World/World.h"
#include "game/hud/HUDGraphic.h"
#include "game/hud/HUDManager.h"
#include "game/processes/FinishInitMapGfxProcesses.h"
#include "game/processes/FinishTerrainInitProcess.h"
#include "game/processes/TacticalMapGraphicInitializationProcess.h"

#include <memory>
#include <new>
#include <utility>

// Set by the constructor and cleared by the destructor, but only while it still names the view
// being destroyed. If a new view is made before the old one goes, the new one therefore stays
// current.
CTacticalMapViewWindow* CurrentTacticalMapView = nullptr;

namespace
{
constexpr const char* TACTICAL_VIEW_TYPE = "TacticalMapViewWindow";
// A unit's hit-point bar stands this many pixels over its feet, in front of
// the scene's other badges.
constexpr float TACTICAL_HP_BAR_RISE_PIXELS = 70.0f;
constexpr int32_t TACTICAL_HP_BAR_LOD_INDEX = -1;
constexpr uint32_t TACTICAL_HP_BAR_SORT_VALUE = 10;

// One set of values for all views, outliving each of them: the fog planes, the first-frame mark
// and the unit whose range is shown. A new view finds what the last one left, so Initialize and
// ReleaseTileHighlight reset what must not carry over.
STacticalMapViewShared g_TacticalShared;
uint16_t g_NextTacticalWindowId = 1;

// Made, added to the scene and named after the window; null (logged by
// the highlight) when it cannot be made.
SmartPtr<CTileHighlightGraphic> MakeBattleHighlight(CScene& scene, CSectorMapper* mapper, const char* prefix,
                                                    const std::string& windowName)
{
    SmartPtr<CTileHighlightGraphic> highlight;
    // Attach takes over the reference the factory returns, and the scene gets the node besides.
    // DropBattleHighlight has to undo both.
    highlight.Attach(CreateTileHighlightGraphic(&scene, CMapViewWindow::HIGHLIGHT_TEXTURE, 1, mapper));
    if (highlight) {
        scene.AddNode(highlight.Get());
        highlight->SetName((prefix + windowName).c_str());
    }
    return highlight;
}

// Takes the node out of its parent before letting go of it; dropping the pointer alone would leave
// the highlight in the scene. A null highlight, or one without a parent, is accepted.
void DropBattleHighlight(SmartPtr<CTileHighlightGraphic>& highlight)
{
    if (!highlight) {
        return;
    }
    if (CSceneNode* parent = highlight->GetParent()) {
        parent->RemoveChild(highlight.Get());
    }
    highlight.Reset();
}

int TacticalMapKeysCallback(void* /*userData*/, int32_t command, intptr_t pressed)
{
    // The window the key map hands back is not trusted: the view is found
    // again, so a key arriving as the view goes reaches nothing freed.
    CTacticalMapViewWindow* view = CurrentTacticalMapView;
    return view != nullptr ? view->HandleKeyCommand(command, int32_t(pressed)) : 0;
}
} // namespace

STacticalMapViewShared& GetTacticalMapViewShared()
{
    return g_TacticalShared;
}

void RegisterTacticalMapViewWindowType()
{
    // A second registration (a second start in one run) keeps the first.
    RegisterEFUserType(TACTICAL_VIEW_TYPE, &CTacticalMapViewWindow::Create);
}

CTacticalMapViewWindow::CTacticalMapViewWindow(MWin* parent) : CMapViewWindow(parent)
{
    // A running number for views made directly. Create overwrites it with the ID it is given.
    SetId(g_NextTacticalWindowId++);
    SetName(WINDOW_NAME);
    CurrentTacticalMapView = this;
}

CTacticalMapViewWindow::~CTacticalMapViewWindow()
{
    // Another view may have become current meanwhile, and its pointer must not be wiped by the end
    // of this one.
    if (CurrentTacticalMapView == this) {
        CurrentTacticalMapView = nullptr;
    }
    // Does nothing on a view whose map graphics were never started. The releases after it cover
    // that case, and find nothing left to do when this call did the whole work.
    ReleaseTileHighlight();
    // A view that never finished its set-up still holds what it made.
    ReleaseHPBars();
    ReleaseSectorGraphics();
    if (m_WorldSinkScene != nullptr) {
        RedirectWorldSceneSink(m_WorldSinkScene);
        m_WorldSinkScene = nullptr;
    }
}

// The factory that RegisterTacticalMapViewWindowType registers for layouts. The pool is not used:
// the view comes from the ordinary heap, and null is returned when memory runs out.
MWin* CTacticalMapViewWindow::Create(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    auto* view = new (std::nothrow) CTacticalMapViewWindow(parent);
    if (view == nullptr) {
        return nullptr;
    }
    view->SetId(id);
    return view;
}

void CTacticalMapViewWindow::Initialize()
{
    // A second call changes nothing, so the key map and the shared fog planes are not set back
    // under a running view.
    if (IsInitialized()) {
        return;
    }
    // InitMapGfx passes these shared planes on to the distance fog. Until then they only wait here
    // and leave the world map's fog alone.
    g_TacticalShared.fogNear = FOG_NEAR;
    g_TacticalShared.fogFar = FOG_FAR;
    UseDefaultKeyMap(1);
    SetTacticalKeyMap();
    CMapViewWindow::Initialize();
}

void CTacticalMapViewWindow::SetTacticalKeyMap()
{
    SetKeyMap(KEYS_TACTICAL, GetTacticalMapKeys(), &TacticalMapKeysCallback);
}

void CTacticalMapViewWindow::ReleaseResources()
{
    SetToolTipData(nullptr);
    // Done before the base class releases its share, because the teardown still asks for the
    // scene, empties it and takes nodes out of their parents.
    ReleaseTileHighlight();
    CMapViewWindow::ReleaseResources();
}

HRESULT CTacticalMapViewWindow::InitScene()
{
    if (FAILED(CMapViewWindow::InitScene())) {
        return E_FAIL;
    }
    CScene* scene = GetScene();
    // A battle is small: every level of detail reads 1, and every node
    // moves on each frame, also those out of view, so that a unit walking
    // back into view stands where it should.
    scene->SetLODCalculatorCount(0);
    scene->SetCullingDisabled(1);
    // Missing map settings do not fail the scene. Only the camera is left alone, and InitMapGfx
    // sets it up again for the battle's own map.
    if (GetShellGameContext().GetMapSettings() == nullptr) {
        EchoDebugMessage("WARNING: NO MAP SETTINGS in InitScene - could not set up camera");
    } else {
        SetupTacticalCamera();
    }
    UpdateViewport();
    return 0;
}

// Starts the building of the battlefield and returns before it is done: the sector grids are still
// empty then, and a process fills them. The view counts as initializing until FinishInitMapGfx
// finds the terrains ready, and Update refuses to run before that.
HRESULT CTacticalMapViewWindow::InitMapGfx()
{
    DebugMessage("InitMapGfx Started...");
    // Checked before the base's highlight is made anew: a second call must
    // not take the running battle's highlight away.
    if (m_Initializing != 0 || IsMapGfxInitialized()) {
        return E_FAIL;
    }
    CSectorMapper* mapper = GetSectorMapper();
    CScene* scene = GetScene();
    if (mapper == nullptr || scene == nullptr) {
        EchoDebugMessage("ERROR: TacticalMapViewWindow::InitMapGfx: no battle map or no scene to build it in");
        return E_FAIL;
    }
    CMapViewWindow::InitMapGfx();
    // The scene was set up once, before any battle: the camera's range is
    // this battle map's.
    SetupTacticalCamera();

    // The world map's fog is read before the battle's overwrites it a few lines below.
    // ReleaseTileHighlight puts these values back, so the order here must not change.
    m_SavedFogNear = GetFogNearPlane();
    m_SavedFogFar = GetFogFarPlane();
    const SDefColor worldFog = GetFogColor();
    m_SavedFogColor[0] = worldFog.r;
    m_SavedFogColor[1] = worldFog.g;
    m_SavedFogColor[2] = worldFog.b;
    m_SavedFogColor[3] = worldFog.a;
    SetDistanceFogPlanes(g_TacticalShared.fogNear, g_TacticalShared.fogFar);
    // Opaque white is the start value, and GetTacticalFogColor leaves the same colour when it
    // cannot find the battle's terrain.
    float battleFog[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GetTacticalFogColor(battleFog);
    SetDistanceFogColor(SDefColor{battleFog[0], battleFog[1], battleFog[2], battleFog[3]}, 0.0f);

    scene->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // From here on ReleaseTileHighlight does its full teardown, fog included. The flag is
    // therefore raised only after the world map's fog has been saved.
    m_Initializing = 1;
    m_FirstUpdatePending = 1;
    g_TacticalShared.firstFrame = 1;
    m_SectorsAcross = mapper->GetSectorsAcross();
    m_SectorsDown = mapper->GetSectorsDown();
    CreateExtraHighlights();

    // The battle's units make their nodes in this scene while it shows.
    if (m_WorldSinkScene == nullptr) {
        m_WorldSinkScene = RedirectWorldSceneSink(scene);
    }

    ReleaseSectorGraphics();
    // The four grids have the same number of columns and rows, so one pair of sector counts serves
    // them all.
    m_TerrainGraphics = AllocateSectorGraphicGrid(m_SectorsAcross, m_SectorsDown);
    m_WaterGraphics = AllocateSectorGraphicGrid(m_SectorsAcross, m_SectorsDown);
    m_CliffGraphics = AllocateSectorGraphicGrid(m_SectorsAcross, m_SectorsDown);
    m_ChasmEdgeGraphics = AllocateSectorGraphicGrid(m_SectorsAcross, m_SectorsDown);
    m_TerrainsFinishing = false;
    // Must follow the allocation, since the process is given the grid pointers as they are at this
    // moment.
    StartMapGraphicsProcess();

    if (CBasicGameShell* shell = GetBasicGameShell()) {
        SmartPtr<CProcess> finish(new (std::nothrow) CFinishInitTacticalMapGfxProcess());
        if (finish) {
            shell->AddProcess(finish.Get());
        }
    }
    DebugMessage("InitMapGfx finished.");
    return 0;
}

// Can be called again: the old highlights are dropped before new ones are made. Without a scene
// all three stay null, so code that uses them has to test for that.
void CTacticalMapViewWindow::CreateExtraHighlights()
{
    CScene* scene = GetScene();
    CSectorMapper* mapper = GetSectorMapper();
    DropBattleHighlight(m_SpellRangeHighlight);
    DropBattleHighlight(m_HoverHighlight);
    DropBattleHighlight(m_UnitIndicatorHighlight);
    if (scene == nullptr) {
        return;
    }
    m_SpellRangeHighlight = MakeBattleHighlight(*scene, mapper, "TacticalSpellRangeHighlightGraphic_", GetName());
    m_HoverHighlight = MakeBattleHighlight(*scene, mapper, "TacticalHoverHighlightGraphic_", GetName());
    if (m_HoverHighlight) {
        m_HoverHighlight->SetColor(HOVER_NEUTRAL);
        m_HoverHighlight->SetRadius(0, 0);
        m_HoverHighlight->SetTileValidator(nullptr);
        m_HoverHighlight->SetShown(IsMapOptionOn(MAP_OPTION_HIGHLIGHT_CURSOR, true) ? 1 : 0);
    }
    // A tile the mouse cannot point at, so the first move in UpdateHoverCursor counts as a change.
    // Even an off-map tile such as -1 differs from it.
    m_LastHoverHighlightX = -1000;
    m_LastHoverHighlightY = -1000;
    m_UnitIndicatorHighlight = MakeBattleHighlight(*scene, mapper, "TacticalUnitIndicator_HighlightGraphic_", GetName());
    if (m_UnitIndicatorHighlight) {
        // Without the definitions the indicator keeps the colour it was created with.
        if (const COrvaneDefs* defs = GetGlobalDefs()) {
            const SDefColor& colour = defs->TacticalUnitIndicatorHighlightColor;
            const float rgba[4] = {colour.r, colour.g, colour.b, colour.a};
            m_UnitIndicatorHighlight->SetColor(rgba);
        }
        m_UnitIndicatorHighlight->SetTileValidator(nullptr);
    }
}

// Packs the scene, the map data and the four grids into one record and gives it to a process that
// the shell runs. Without a shell or a world no process is started and the grids stay empty.
void CTacticalMapViewWindow::StartMapGraphicsProcess()
{
    CBasicGameShell* shell = GetBasicGameShell();
    CWorld* world = GetWorld();
    if (shell == nullptr || world == nullptr) {
        return;
    }
    auto record = std::make_unique<SMapGraphicInitData>();
    record->scene = GetScene();
    record->mapData.Attach(world->GetTacticalMapData());
    // The record shares the view's grids and does not copy them. That is why ReleaseSectorGraphics
    // kills the process before it frees them, and how SetMapGraphics can tell whose graphics it
    // gets.
    record->terrainGrid = m_TerrainGraphics;
    record->waterGrid = m_WaterGraphics;
    record->cliffGrid = m_CliffGraphics;
    record->chasmEdgeGrid = m_ChasmEdgeGraphics;
    record->sectorColumns = m_SectorsAcross;
    record->sectorRows = m_SectorsDown;
    m_GraphicsProcess = SmartPtr<CProcess>(new (std::nothrow) CTacticalMapGraphicInitializationProcess(
        IGamePresentation::MAP_VIEW_TACTICAL, std::move(record)));
    // The view keeps the process besides the shell, so that it can be killed if the battle ends
    // while the grids are still being filled.
    if (m_GraphicsProcess) {
        shell->AddProcess(m_GraphicsProcess.Get());
    }
}

// Takes over finished graphics, but only if all four grids are the ones this view holds now. A
// record from an earlier set-up carries other pointers and is ignored, so it cannot end the
// current process.
void CTacticalMapViewWindow::SetMapGraphics(const SMapGraphicInitData& record)
{
    if (record.terrainGrid != m_TerrainGraphics || record.waterGrid != m_WaterGraphics ||
        record.cliffGrid != m_CliffGraphics || record.chasmEdgeGrid != m_ChasmEdgeGraphics) {
        EchoDebugMessage("WARNING: TacticalMapViewWindow::SetMapGraphics: graphics of other grids ignored");
        return;
    }
    // The process has done its work, so it is let go here and a later ReleaseSectorGraphics has
    // nothing to kill.
    m_GraphicsProcess.Reset();
    // The battle map's quad tree went into the scene with the grids.
    m_ExtraMapNode.Reset();
    if (CSectorMapper* mapper = GetSectorMapper()) {
        // Kept so that ReleaseSectorGraphics can take the quad tree out of the scene again; it
        // belongs to none of the four grids.
        m_ExtraMapNode.Attach(mapper->GetQuadTreeRoot());
    }
    // The refresh mark, the serial of -1 and the unit ID of -1 all say that nothing is shown yet,
    // so the selection and its range are worked out again on the new map.
    m_SelectionRefresh = 1;
    m_LastShownSerial = -1;
    if (IsMapOptionOn(MAP_OPTION_MOVE_RADIUS, true)) {
        g_TacticalShared.shownRangeUnitID = -1;
        HideTileHighlight();
    }
}

// Follows a chain from the battle's results to the defending leader, his tile, its terrain and
// that terrain's environment. White is written first, so a link missing anywhere leaves a full,
// valid colour.
void CTacticalMapViewWindow::GetTacticalFogColor(float* rgba) const
{
    rgba[0] = 1.0f;
    rgba[1] = 1.0f;
    rgba[2] = 1.0f;
    rgba[3] = 1.0f;
    const CWorld* world = GetWorld();
    const CTacticalBattle* battle = GetTacticalBattle();
    const CBattleResults* results = battle != nullptr ? battle->GetResults() : nullptr;
    if (world == nullptr || results == nullptr) {
        return;
    }
    // The battle is fought on the defender's world tile.
    SmartPtr<CUnit> defender;
    defender.Attach(results->GetDefenderLeader());
    if (!defender) {
        return;
    }
    const int32_t x = defender->GetTileX();
    const int32_t y = defender->GetTileY();
    SmartPtr<CTerrainType> terrain;
    terrain.Attach(world->GetTileTerrainType(x, y));
    if (!terrain) {
        return;
    }
    SmartPtr<CTerrainTypeEnvironmentData> environment;
    environment.Attach(terrain->GetEnvironmentData(world->GetTileEnvironmentOrBarren(x, y)));
    if (!environment) {
        return;
    }
    const float* colour = environment->GetTacticalDistanceFogColor();
    // Copies red, green, blue and alpha, so rgba must have room for four floats.
    for (int32_t i = 0; i < 4; ++i) {
        rgba[i] = colour[i];
    }
}

// Asks about the terrain grid alone; water, cliffs and chasm edges do not hold the set-up back.
bool CTacticalMapViewWindow::AreTerrainsReady()
{
    return AreGridTerrainsReady(m_TerrainGraphics, m_SectorsAcross, m_SectorsDown, GetScene(), m_TerrainsFinishing);
}

// Can be called repeatedly until it succeeds. While terrains are missing it fails without changing
// anything, and once the set-up is done it returns 0 without adding a second effects task.
HRESULT CTacticalMapViewWindow::FinishInitMapGfx()
{
    if (IsMapGfxInitialized()) {
        return 0;
    }
    if (!AreTerrainsReady()) {
        return E_FAIL;
    }
    DebugMessage("TacticalMapViewWindow::FinishInitMapGfx started.");
    // Opens the way for Update. It is set before the initializing flag falls, so at no point are
    // both down, which ReleaseTileHighlight would read as nothing to release.
    SetMapGfxInitialized(1);
    m_Initializing = 0;
    SmartPtr<CTacticalMapInitDXSASEffectsTask> task(new (std::nothrow) CTacticalMapInitDXSASEffectsTask());
    if (!task) {
        EchoDebugMessage("ERROR: TacticalMapViewWindow::InitMapGfx FAILEd to create DXSAS Task - out of memory");
        return E_OUTOFMEMORY;
    }
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->AddTask(task.Get());
    }
    DebugMessage("TacticalMapViewWindow::FinishInitMapGfx finished.");
    return 0;
}

HRESULT CTacticalMapViewWindow::Update(float seconds)
{
    if (!IsMapGfxInitialized()) {
        return E_FAIL;
    }
    // Every object of the battle map carries out its graphic requests (its
    // node made, moved, shown or hidden); the first pass after the set-up
    // builds them all.
    if (CSectorMapper* mapper = GetSectorMapper()) {
        CUpdateObjectGfxFunctor graphics(nullptr, seconds);
        // The corners are inclusive, hence the minus one: a map of 40 by 30 tiles is visited from
        // (0, 0) to (39, 29).
        mapper->ForEachObjectInRect(0, 0, mapper->GetMapWidth() - 1, mapper->GetMapHeight() - 1, &graphics);
    }
    m_FirstUpdatePending = 0;
    // Follows the pass over the objects because a bar needs its unit's node. A unit whose node was
    // built in that pass gets its bar in the same frame.
    UpdateHPBars();
    return CMapViewWindow::Update(seconds);
}

// Runs each frame in two passes: the first removes bars whose unit is gone, the second makes bars
// for units that have none. A unit whose graphic is taken down loses its bar and gets a new one
// once the graphic is built again.
void CTacticalMapViewWindow::UpdateHPBars()
{
    CScene* scene = GetScene();
    const CTacticalBattle* battle = GetTacticalBattle();
    // Without the HUD's windows (a run without a screen) there is nothing
    // to draw the bars with.
    if (scene == nullptr || battle == nullptr || CHUDManager::GetUnitHPHUDWindow() == nullptr) {
        return;
    }
    for (auto bar = m_HPBars.begin(); bar != m_HPBars.end();) {
        const CTacticalUnit* unit = battle->GetTacticalUnitByID(bar->first);
        if (unit == nullptr || unit->IsDestroyed() != 0 || !unit->IsGraphicBuilt()) {
            if (CSceneNode* parent = bar->second->GetParent()) {
                parent->RemoveChild(bar->second.Get());
            }
            // Erasing gives the next entry, so the step forward is made only in the other branch;
            // doing both would skip a bar or run past the end.
            bar = m_HPBars.erase(bar);
        } else {
            ++bar;
        }
    }
    for (CTacticalUnit* unit : battle->GetUnits()) {
        // The count keeps it at one bar for each unit although this loop runs every frame.
        if (unit->IsDestroyed() != 0 || !unit->IsGraphicBuilt() || m_HPBars.count(unit->GetObjectID()) != 0) {
            continue;
        }
        SmartPtr<CSceneNode> graphic;
        graphic.Attach(unit->GetGraphic());
        if (!graphic) {
            continue;
        }
        SmartPtr<CTextureWrapper> texture;
        texture.Attach(CHUDManager::GetUnitHPHUDTexture(unit->GetObjectID()));
        // A missing node, texture or bar is not an error here. The unit stays without an entry in
        // m_HPBars and is tried again on the next frame.
        if (!texture) {
            continue;
        }
        SmartPtr<CHUDGraphic> bar;
        bar.Attach(CreateHUDGraphic(scene, texture.Get(), TACTICAL_HP_BAR_LOD_INDEX, TACTICAL_HP_BAR_SORT_VALUE, graphic.Get()));
        if (!bar) {
            continue;
        }
        // Screen y grows downward, so the negative offset lifts the bar: feet at y 400 put it at y
        // 330.
        bar->SetScreenOffset(0.0f, -TACTICAL_HP_BAR_RISE_PIXELS);
        scene->AddNode(bar.Get());
        // Keyed by unit ID, not by pointer, so the first pass can ask the battle whether the unit
        // still exists. The map's own reference keeps the node valid until it is taken out of the
        // scene.
        m_HPBars.emplace(unit->GetObjectID(), SmartPtr<CSceneNode>(bar.Get()));
    }
}

// Each bar leaves the scene before the map lets go of it; clearing the map alone would leave the
// bars there.
void CTacticalMapViewWindow::ReleaseHPBars()
{
    for (auto& [id, bar] : m_HPBars) {
        if (CSceneNode* parent = bar->GetParent()) {
            parent->RemoveChild(bar.Get());
        }
    }
    m_HPBars.clear();
}

// Despite its name this ends the whole battle view: highlights, bars, sector graphics, scene
// nodes, effects, fog, time scale and selection. It undoes InitMapGfx, whether or not
// FinishInitMapGfx ever ran.
HRESULT CTacticalMapViewWindow::ReleaseTileHighlight()
{
    // Makes the teardown run once for each set-up. A repeated call, as from the destructor after
    // ReleaseResources, would otherwise set the fog and the time scale back over whatever the
    // world map uses by then.
    if (!IsMapGfxInitialized() && m_Initializing == 0) {
        return E_FAIL;
    }
    // The validator is taken off while the highlight still exists, as the base class releases it
    // next.
    if (m_TileHighlight) {
        m_TileHighlight->SetTileValidator(nullptr);
    }
    CMapViewWindow::ReleaseTileHighlight();
    SetMapGfxInitialized(0);
    m_Initializing = 0;
    m_FirstUpdatePending = 1;
    DropBattleHighlight(m_SpellRangeHighlight);
    DropBattleHighlight(m_HoverHighlight);
    DropBattleHighlight(m_UnitIndicatorHighlight);
    ReleaseHPBars();
    ReleaseSectorGraphics();
    if (CScene* scene = GetScene()) {
        // The view's own nodes were taken out one by one above; this clears what others put into
        // the scene, such as the units' nodes.
        scene->RemoveAllNodes();
    }
    // The battle's effects stay behind with it: the world map's set is
    // current again and the battle's is emptied.
    ClearTacticalEffects();
    if (IEffectManager* effects = GetEffectManager()) {
        effects->SetCurrentEffectSet(MAIN_MAP_EFFECT_SET);
        effects->ClearEffectSet(TACTICAL_MAP_EFFECT_SET);
    }
    if (IEffectRenderer* renderer = GetEffectRenderer()) {
        renderer->ClearRenderSets();
    }
    // These are the values InitMapGfx saved. They are certain to be filled, since the check at the
    // top lets only a started set-up through.
    SetDistanceFogPlanes(m_SavedFogNear, m_SavedFogFar);
    SetDistanceFogColor(SDefColor{m_SavedFogColor[0], m_SavedFogColor[1], m_SavedFogColor[2], m_SavedFogColor[3]},
                        0.0f);
    if (m_WorldSinkScene != nullptr) {
        RedirectWorldSceneSink(m_WorldSinkScene);
        // Null marks the scene as handed back: the destructor does not redirect again, and the
        // next InitMapGfx saves it anew.
        m_WorldSinkScene = nullptr;
    }
    // The battle's pace ends with it: the world map runs at its own.
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->SetTimeScale(1.0f);
    }
    // The battle's units go with it: nothing of it stays selected.
    m_SelectedUnitID = -1;
    m_Spell = nullptr;
    m_InputMode = MODE_DEFAULT;
    // With the identity cleared, RefreshHoverToolTip no longer asks the world for a unit of the
    // battle that has ended.
    m_HoveredKind = -1;
    m_HoveredID = -1;
    g_TacticalShared.shownRangeUnitID = -1;
    return 0;
}

// Serves three callers: InitMapGfx before it makes new grids, the teardown and the destructor. It
// may therefore find no process and no quad tree, and tests for both.
void CTacticalMapViewWindow::ReleaseSectorGraphics()
{
    // The process writes into the grids: it must not outlive them.
    if (m_GraphicsProcess) {
        m_GraphicsProcess->Kill();
        m_GraphicsProcess.Reset();
    }
    FreeSectorGraphicGrid(m_TerrainGraphics, m_SectorsAcross, m_SectorsDown);
    FreeSectorGraphicGrid(m_WaterGraphics, m_SectorsAcross, m_SectorsDown);
    FreeSectorGraphicGrid(m_CliffGraphics, m_SectorsAcross, m_SectorsDown);
    FreeSectorGraphicGrid(m_ChasmEdgeGraphics, m_SectorsAcross, m_SectorsDown);
    if (m_ExtraMapNode) {
        // The scene holds the quad tree's root as well, so it is taken out of its parent before
        // the view's pointer is dropped.
        if (CSceneNode* parent = m_ExtraMapNode->GetParent()) {
            parent->RemoveChild(m_ExtraMapNode.Get());
        }
        m_ExtraMapNode.Reset();
    }
    m_TerrainsFinishing = false;
}

// Makes a new node on each call and hands it to the caller. Null means that there is no scene to
// draw or that the node could not be made, and callers must expect it.
CDXSASDrawManagerNode* CTacticalMapViewWindow::BuildSceneDrawNode()
{
    CScene* scene = GetScene();
    if (scene == nullptr) {
        return nullptr;
    }
    CTacticalMapDrawManagerNode* node = CreateTacticalMapDrawManagerNode(nullptr, GetDXSASEngine(), RENDER_MODE_SCENE);
    if (node == nullptr) {
        EchoDebugMessage("ERROR: CTacticalMapViewWindow::UpdateMWinNode FAILED to get new man map draw manager node - "
                         "out of memory");
        return nullptr;
    }
    node->SetName("TacticalMapViewDMNode");
    node->SetScene(scene);
    node->SetRenderContext(scene);
    // The frustum is brought up to date for the current camera before the node is filled from the
    // scene.
    scene->UpdateFrustum();
    FillTacticalMapDrawManagerNode(node, scene);
    return node;
}

// The view's tile lookups and map sizes come through here, so they refer to the battle map and not
// to the world map. There may be no battle map, which is why the callers test for null.
CSectorMapper* CTacticalMapViewWindow::GetSectorMapper() const
{
    return GetTacticalSectorMapper();
}
