// The world map view's map graphics: the camera set up for the map, the
// graphics built in two stages (the long work as processes, then the
// finish once every terrain is ready) and their teardown.

#include "game/Screens/MainMapViewWindow.h"

#include "engine/Animation/IAnimationCore.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Game/ResourceHoard.h"
#include "game/GameInterfaceIds.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Objects/TerrainClothMapObject.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/SceneNodes/ITerrainGraphic.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/TacticalIconGraphic.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/WorldMapViewServices.h"
#include "game/Shell/WorldSceneSink.h"
#include "game/Tasks/MapViewEffectTasks.h"
#include "game/World/IGameEndShell.h"
#include "game/World/World.h"
#include "game/processes/FinishInitMapGfxProcesses.h"
#include "game/processes/FinishTerrainInitProcess.h"
#include "game/processes/MapGraphicInitializationProcess.h"

#include <array>
#include <memory>
#include <new>

namespace
{
// A quarter of the sum of the zoom bounds is half the midpoint between them: bounds of 200 and
// 1800 would give (1800 + 200) * 0.25 = 500. InitScene sets this as the opening zoom.
constexpr float START_DISTANCE = (CMainMapViewWindow::MAX_ZOOM_DISTANCE + CMainMapViewWindow::MIN_ZOOM_DISTANCE) * 0.25f;
constexpr const char* QUAD_ICON_EFFECT = "gfx/fx/fxo/tactical_icon_batch.fxo";
constexpr const char* FOREST_ICON_EFFECT = "gfx/fx/fxo/forest_icon_batch.fxo";
constexpr const char* COMPASS_IMAGE = "gfx/tacticalicons/compass01.png";
// The compass rose lies on the cloth map two and a half tiles wide, and
// fades with the cloth map's level of detail (level 0).
constexpr float COMPASS_SIZE = 250.0f;
constexpr int32_t COMPASS_LOD_LEVEL = 0;
constexpr float COMPASS_OFFSET = 0.005f;
constexpr float COMPASS_HEIGHT = 30.0f;
// Counted from the starting point itself towards higher x and y. On a map 64 tiles wide a point at
// x 48 still fits, as 48 + 16 is 64, while one at x 49 does not.
constexpr int32_t COMPASS_ROOM = 16;
constexpr float CLOTH_TERRAIN_ICON_SIZE = 145.0f;
// A fog alpha at or above this counts as fully hidden. Staying just under 1 keeps a rounding error
// from showing an icon on a hidden tile: 0.99995 is skipped, 0.99 gets its icon.
constexpr float FOGGED_OUT = 0.9999f;
// AddTerrainClothMapIcons rebuilds all of these after its last icon is set, including those that
// received no icon in that pass.
constexpr const char* TERRAIN_ICON_ATLASES[] = {
    "gfx/TacticalIcons/WorldMap_HillTiles_1.png",   "gfx/TacticalIcons/WorldMap_SwampTiles_1.png",
    "gfx/TacticalIcons/WorldMap_DesertTiles_1.png", "gfx/TacticalIcons/WorldMap_ArcticTiles_1.png",
    "gfx/TacticalIcons/WorldMap_ChasmTiles_1.png",  "gfx/TacticalIcons/WorldMap_ChasmEdgeTiles_1.png",
};

// A plain function rather than a member, since InitScene hands its address over as a callback that
// carries no view pointer.
bool IsClothMapShownByView()
{
    return IsClothMapActive();
}
} // namespace

// Prepares the scene and camera before any graphics exist. The base goes first, because the scene
// used below is fetched after it succeeded. A failure there ends the set-up with neither the scene
// sink nor the cloth map query installed.
HRESULT CMainMapViewWindow::InitScene()
{
    if (FAILED(CMapViewWindow::InitScene())) {
        return E_FAIL;
    }
    CScene* scene = GetScene();
    // From here on the game's objects put their nodes into this scene, and
    // ask this view whether the cloth map shows.
    InstallWorldSceneSink(scene);
    SetClothMapShownQuery(&IsClothMapShownByView);
    ICamera* camera = GetCamera();
    // Missing map settings are not fatal: the camera keeps whatever state it had, a warning is
    // logged, and the viewport, clear colour and detail thresholds below are still set.
    if (GetShellGameContext().GetMapSettings() == nullptr) {
        EchoDebugMessage("WARNING: NO MAP SETTINGS in InitScene - could not set up camera");
    } else if (camera != nullptr) {
        camera->ResetOrientation();
        camera->SetYUp(true);
        camera->SetFieldOfView(FIELD_OF_VIEW);
        camera->SetSmoothing(true, CAMERA_SMOOTHING);
        camera->SetTarget(0.0f, 0.0f);
        camera->SetZoomRange(MIN_ZOOM_DISTANCE, MAX_ZOOM_DISTANCE);
        // The full range is set first and then, where close zoom is not allowed, narrowed at its
        // near end. The far end is the same in both calls.
        if (GetMainMapViewShared().closeZoomAllowed == 0) {
            camera->SetZoomLimits(LIMITED_MIN_ZOOM_DISTANCE, MAX_ZOOM_DISTANCE);
        }
        camera->SetPitchRange(MIN_PITCH, MAX_PITCH);
        camera->SetRotation(MIN_PITCH, m_PresetHeading);
        camera->SetZoom(START_DISTANCE, true);
        camera->SetMinHeight(MIN_EYE_HEIGHT);
    }
    UpdateViewport();
    scene->SetClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // The flag is added to those the scene already has, so the others set before this point
    // survive.
    scene->SetFlags(scene->GetFlags() | IScene::FLAG_CLEAR);
    ApplySceneLODThresholds();
    return 0;
}

// First stage of the map's graphics. It refuses to start while a set-up is running or a finished
// one still stands, so ReleaseTileHighlight must come before a second run. The running mark stays
// set on success, as the terrains are still being built when this returns; FinishInitMapGfx clears
// it. A full run advances the loading screen by six here and by four in the finish, ten in all.
HRESULT CMainMapViewWindow::InitMapGfx()
{
    if (m_GfxSetUpRunning != 0 || IsMapGfxInitialized()) {
        return E_FAIL;
    }
    DebugMessage("InitMapGfx Started...");
    m_GfxSetUpRunning = 1;
    CMapViewWindow::InitMapGfx();
    IGameEndShell& shell = GetGameEndShell();
    shell.AdvanceLoadingScreen(1);
    CSectorMapper* mapper = GetSectorMapper();
    CScene* scene = GetScene();
    // The running mark is taken back on this way out, so that a later call can try again once
    // there is a world map and a scene.
    if (mapper == nullptr || scene == nullptr) {
        EchoDebugMessage("ERROR: InitMapGfx: no world map or no scene to build it in");
        m_GfxSetUpRunning = 0;
        return E_FAIL;
    }
    // The grid size is taken once and kept. Each loop over the grids and their release use these
    // two numbers, so they must not change while grids are allocated.
    m_GridColumns = mapper->GetSectorsAcross();
    m_GridRows = mapper->GetSectorsDown();

    // The base's highlight gives way to the spell range's, which the hover
    // also moves about.
    CMapViewWindow::ReleaseTileHighlight();
    // Creating the highlight may fail without failing the set-up: the view then goes on without
    // one. The member is assigned before the radius and visibility calls, because those take no
    // graphic and work on the view's own.
    SmartPtr<CTileHighlightGraphic> highlight;
    highlight.Attach(CreateTileHighlightGraphic(scene, HIGHLIGHT_TEXTURE, GetHighlightMapKind(), mapper));
    if (highlight) {
        scene->AddNode(highlight.Get());
        const std::string name = "SpellRangeHighlightGraphic_" + GetName();
        highlight->SetName(name.c_str());
        m_TileHighlight = highlight;
        SetHighlightRadius(0);
        if (IsMapOptionOn(MAP_OPTION_HIGHLIGHT_CURSOR, true)) {
            ShowTileHighlight();
        } else {
            HideTileHighlight();
        }
    }
    shell.AdvanceLoadingScreen(1);
    AllocateTileGraphicGrids();
    shell.AdvanceLoadingScreen(1);
    if (!IsBasicMode()) {
        CreateHeldItemBatchIfAnimated(*scene);
    }
    shell.AdvanceLoadingScreen(1);
    // One manager serves every game of the run: a new game's map starts
    // with its batches emptied.
    if (GetDecalGraphicBatchManager() != nullptr) {
        ClearDecalBatches();
    } else {
        InitializeDecalGraphicBatchManager();
    }
    shell.AdvanceLoadingScreen(1);
    CreateMapGraphics();
    shell.AdvanceLoadingScreen(1);
    // Queued behind the process that CreateMapGraphics has just added. If it cannot be allocated
    // or there is no shell, nothing is queued here for the second stage.
    SmartPtr<CProcess> finish(new (std::nothrow) CFinishInitMapGfxProcess());
    if (CBasicGameShell* basicShell = GetBasicGameShell(); finish && basicShell != nullptr) {
        basicShell->AddProcess(finish.Get());
    }
    DebugMessage("InitMapGfx finished.");
    return 0;
}

void CMainMapViewWindow::CreateHeldItemBatchIfAnimated(CScene& scene)
{
    // The held items are a model, which only the animation core loads: a
    // run without one (no display device) draws its figures empty-handed.
    const CDrawManager* drawManager = GetDrawManager();
    // The core is fetched just to learn whether there is one. Attach takes over the reference that
    // the call returns, and the smart pointer gives it back at the end of the method.
    SmartPtr<IAnimationCore> core;
    if (drawManager != nullptr) {
        core.Attach(drawManager->GetAnimationCore());
    }
    if (!core) {
        EchoDebugMessage("WARNING: InitMapGfx: no animation core: the figures' held items are left out");
        return;
    }
    // The lit model batch of the figures' held items, under the default
    // world lights.
    CreateHeldItemBatch(&scene);
}

// Any earlier grids are released first, while m_GridColumns and m_GridRows are at hand for the
// walk. The finishing mark goes back to false, so that the readiness check for the new terrains
// does not start from the state of the previous ones.
void CMainMapViewWindow::AllocateTileGraphicGrids()
{
    ReleaseGraphicGrids();
    m_TerrainGrid = AllocateSectorGraphicGrid(m_GridColumns, m_GridRows);
    m_WaterGrid = AllocateSectorGraphicGrid(m_GridColumns, m_GridRows);
    m_CliffGrid = AllocateSectorGraphicGrid(m_GridColumns, m_GridRows);
    m_ChasmEdgeGrid = AllocateSectorGraphicGrid(m_GridColumns, m_GridRows);
    m_ZOCGrid = AllocateSectorGraphicGrid(m_GridColumns, m_GridRows);
    m_TerrainsFinishing = false;
}

// The five grids of the view released node by node and freed.
void CMainMapViewWindow::ReleaseGraphicGrids()
{
    FreeSectorGraphicGrid(m_TerrainGrid, m_GridColumns, m_GridRows);
    FreeSectorGraphicGrid(m_WaterGrid, m_GridColumns, m_GridRows);
    FreeSectorGraphicGrid(m_CliffGrid, m_GridColumns, m_GridRows);
    FreeSectorGraphicGrid(m_ChasmEdgeGrid, m_GridColumns, m_GridRows);
    FreeSectorGraphicGrid(m_ZOCGrid, m_GridColumns, m_GridRows);
}

// Takes a tile, not a sector: the tile is checked against the map's bounds and then converted to
// its sector. The result is null outside the map or where the grid has no terrain. The grid's
// entry is borrowed, so a reference is added here and the caller must release it.
CSceneNode* CMainMapViewWindow::GetTerrainGraphicAt(int32_t x, int32_t y) const
{
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr || x < 0 || y < 0 || x >= mapper->GetMapWidth() || y >= mapper->GetMapHeight()) {
        return nullptr;
    }
    CSceneNode* terrain = GetGridEntry(m_TerrainGrid, mapper->GetSectorX(x), mapper->GetSectorY(y));
    if (terrain != nullptr) {
        terrain->AddRef();
    }
    return terrain;
}

// Hands the long building work to a process and returns without waiting for it. The grids must
// already be allocated, because the record takes their pointers as they stand at this moment, and
// the process receives no later change to the members.
HRESULT CMainMapViewWindow::CreateMapGraphics()
{
    CBasicGameShell* shell = GetBasicGameShell();
    CWorld* world = GetWorld();
    if (shell == nullptr || world == nullptr) {
        return E_FAIL;
    }
    auto record = std::make_unique<SMapGraphicInitData>();
    record->scene = GetScene();
    record->mapData.Attach(world->GetMapData());
    record->terrainGrid = m_TerrainGrid;
    record->waterGrid = m_WaterGrid;
    record->cliffGrid = m_CliffGrid;
    record->chasmEdgeGrid = m_ChasmEdgeGrid;
    record->fifthGrid = m_ZOCGrid;
    // The record passes to the process with the move. If the allocation returns null the
    // constructor does not run, so the record still belongs to this method and is freed on return.
    SmartPtr<CProcess> process(
        new (std::nothrow) CMapGraphicInitializationProcess(IGamePresentation::MAP_VIEW_WORLD, std::move(record)));
    if (!process) {
        return E_FAIL;
    }
    shell->AddProcess(process.Get());
    // Waits for: CMapCloudRecord (a cloud graphic for each of the map's
    // cloud records: the map files hold none)
    return 0;
}

// FinishInitMapGfx asks this before doing anything else, and treats false as not yet rather than
// as an error.
bool CMainMapViewWindow::AreTerrainsReady()
{
    return AreGridTerrainsReady(m_TerrainGrid, m_GridColumns, m_GridRows, GetScene(), m_TerrainsFinishing);
}

// Second stage, which may be called repeatedly. It returns E_FAIL without side effects of its own
// while terrains are unfinished, and 0 at once when the work is already done. The call that gets
// through makes the cloth map icons, marks the graphics initialised and ends the running state
// that InitMapGfx began.
HRESULT CMainMapViewWindow::FinishInitMapGfx()
{
    if (IsMapGfxInitialized()) {
        return 0;
    }
    if (!AreTerrainsReady()) {
        return E_FAIL;
    }
    IGameEndShell& shell = GetGameEndShell();
    shell.AdvanceLoadingScreen(1);
    DebugMessage("FinishInitMapGfx started.");
    CreateClothMapIconsAndCompass();
    shell.AdvanceLoadingScreen(2);
    SetMapGfxInitialized(1);
    m_GfxSetUpRunning = 0;
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CMainMapInitDXSASEffectsTask> task(new (std::nothrow) CMainMapInitDXSASEffectsTask());
    if (!task) {
        EchoDebugMessage("ERROR: InitMapGfx FAILEd to create DXSAS Task - out of memory");
        return E_OUTOFMEMORY;
    }
    if (drawManager != nullptr) {
        drawManager->AddTask(task.Get());
    }
    // The world already told the triggers that its game started, when it
    // was created or loaded; the map shown now adds nothing for them.
    shell.AdvanceLoadingScreen(1);
    DebugMessage("FinishInitMapGfx finished.");
    return 0;
}

// A missing mapper, scene or world is not reported: the method returns 0 and the cloth map stays
// without icons and compass. The icon system is initialised before any icon is added to it, with
// the map's size in tiles.
HRESULT CMainMapViewWindow::CreateClothMapIconsAndCompass()
{
    CSectorMapper* mapper = GetSectorMapper();
    CScene* scene = GetScene();
    CWorld* world = GetWorld();
    if (mapper == nullptr || scene == nullptr || world == nullptr) {
        return 0;
    }
    InitializeClothMapIcons(scene, QUAD_ICON_EFFECT, FOREST_ICON_EFFECT, mapper->GetMapWidth(),
                            mapper->GetMapHeight());
    AddTerrainClothMapIcons();
    // The rebuild by tile belongs to this mapper type. For any other the cast gives null and the
    // walk over the map is skipped.
    if (auto* sectors = dynamic_cast<COrvaneSectorMapper*>(mapper)) {
        for (int32_t x = 0; x < mapper->GetMapWidth(); ++x) {
            for (int32_t y = 0; y < mapper->GetMapHeight(); ++y) {
                sectors->RebuildObjectsAtTile(x, y);
            }
        }
    }
    // The compass on the first starting point with a 16 x 16 patch of the
    // map round it, else in the map's corner.
    int32_t compassX = 0;
    int32_t compassY = 0;
    // The first fitting point wins. If none fits, or the world has no starting points, both
    // coordinates keep their 0.
    for (int32_t index = 0; index < world->GetNumRandomStartingPoints(); ++index) {
        const CGridPoint& point = world->GetRandomStartingPointAt(index);
        if (point.m_X >= 0 && point.m_Y >= 0 && point.m_X + COMPASS_ROOM <= mapper->GetMapWidth() &&
            point.m_Y + COMPASS_ROOM <= mapper->GetMapHeight()) {
            compassX = point.m_X;
            compassY = point.m_Y;
            break;
        }
    }
    const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    SmartPtr<CTacticalIconGraphic> compass;
    compass.Attach(CreateTacticalIconGraphic(scene, COMPASS_IMAGE, QUAD_ICON_EFFECT, COMPASS_SIZE, COMPASS_SIZE,
                                             COMPASS_LOD_LEVEL, nullptr, 0, 0, 0, colour, 1.0f));
    if (compass) {
        GFXMatrix place;
        // Elements 12 to 14 hold the translation. The map's y runs along the world's z, so the
        // tile's y goes into element 14 and the height into 13.
        place.m[12] = float(mapper->TileXToWorld(compassX, false)) + COMPASS_OFFSET;
        place.m[13] = COMPASS_HEIGHT;
        place.m[14] = float(mapper->TileYToWorld(compassY, false)) + COMPASS_OFFSET;
        SmartPtr<CSceneNode> sector;
        // The compass hangs under the node of the sector it lies in, or directly in the scene if
        // that sector has no node. Its matrix is given in world coordinates in both cases, after
        // the parent is settled.
        sector.Attach(mapper->GetSectorNode(mapper->GetSectorX(compassX), mapper->GetSectorY(compassY)));
        if (sector) {
            sector->AddChild(compass.Get());
        } else {
            scene->AddNode(compass.Get());
        }
        compass->SetWorldMatrix(place.m);
    }
    return 0;
}

// Gives each terrain cloth object its icon unless it is unregistered, destroyed, on a tile fully
// fogged for the local player, or without a texture. It reads the fog once, so an object whose
// tile is uncovered later gets no icon from this pass.
void AddTerrainClothMapIcons()
{
    CWorld* world = GetWorld();
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (world == nullptr || mapper == nullptr) {
        return;
    }
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int32_t index = 0; index < world->GetNumTerrainClothObjects(); ++index) {
        SmartPtr<CTerrainClothMapObject> cloth;
        cloth.Attach(world->GetTerrainClothObject(index));
        if (!cloth || !cloth->IsRegistered() || cloth->IsDestroyed() ||
            mapper->GetTileFogAlpha(cloth->GetTileX(), cloth->GetTileY(), world->LocalPlayerIndex) >= FOGGED_OUT) {
            continue;
        }
        const char* texture = cloth->GetClothMapIconTexture();
        if (texture == nullptr) {
            continue;
        }
        int32_t first = 0;
        int32_t second = 0;
        cloth->GetIconFrames(first, second);
        SetClothMapIcon(texture, cloth->GetTileX(), cloth->GetTileY(), CLOTH_TERRAIN_ICON_SIZE,
                        CLOTH_TERRAIN_ICON_SIZE, white, first, second, 0.0f, 0.0f, CLOTH_MAP_OBJECT_DRAW_ORDER);
    }
    for (const char* atlas : TERRAIN_ICON_ATLASES) {
        RebuildClothMapIconTexture(atlas);
    }
}

// Puts the default world lights from the global definitions on the terrains present in the grid.
// Sectors without a terrain are passed over, so the call has no effect on graphics that join the
// grid afterwards.
void CMainMapViewWindow::ApplyTerrainLighting()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        return;
    }
    for (int32_t column = 0; column < m_GridColumns; ++column) {
        for (int32_t row = 0; row < m_GridRows; ++row) {
            CSceneNode* node = GetGridEntry(m_TerrainGrid, column, row);
            void* face = nullptr;
            // QueryInterface is tested as a truth value here, not as an HRESULT. A successful
            // query adds a reference, which the Release at the end of the loop body balances; the
            // grid keeps its own.
            if (node == nullptr || !node->QueryInterface(IID_TERRAIN_GRAPHIC, &face) || face == nullptr) {
                continue;
            }
            auto* terrain = static_cast<ITerrainGraphic*>(face);
            const SDefColor& ambient = defs->DefaultWorldTerrainLightAmbient;
            const SDefColor& diffuse = defs->DefaultWorldTerrainLightDiffuse;
            const SDefColor& rim0 = defs->DefaultWorldTerrainRimLightColor0;
            const SDefColor& rim1 = defs->DefaultWorldTerrainRimLightColor1;
            const float ambientValues[4] = {ambient.r, ambient.g, ambient.b, ambient.a};
            const float diffuseValues[4] = {diffuse.r, diffuse.g, diffuse.b, diffuse.a};
            const float rim0Values[4] = {rim0.r, rim0.g, rim0.b, rim0.a};
            const float rim1Values[4] = {rim1.r, rim1.g, rim1.b, rim1.a};
            const float direction[3] = {defs->DefaultWorldTerrainLightDir.x, defs->DefaultWorldTerrainLightDir.y,
                                        defs->DefaultWorldTerrainLightDir.z};
            terrain->SetLightAmbient(ambientValues);
            terrain->SetLightDiffuse(diffuseValues);
            terrain->SetRimLightColor0(rim0Values);
            terrain->SetRimLightColor1(rim1Values);
            terrain->SetLightDirection(direction);
            node->Release();
        }
    }
}

// Overrides just the lights whose has-flag is set, leaving the others as they were. A time of zero
// or less is ignored completely, so it neither changes a light nor shortens an override that is
// running.
void CMainMapViewWindow::ApplyWorldLightOverride(const SWorldLightOverride& light)
{
    if (light.timeSeconds <= 0.0f) {
        return;
    }
    m_LightOverrideSeconds = light.timeSeconds;
    for (int32_t column = 0; column < m_GridColumns; ++column) {
        for (int32_t row = 0; row < m_GridRows; ++row) {
            CSceneNode* node = GetGridEntry(m_TerrainGrid, column, row);
            void* face = nullptr;
            if (node == nullptr || !node->QueryInterface(IID_TERRAIN_GRAPHIC, &face) || face == nullptr) {
                continue;
            }
            auto* terrain = static_cast<ITerrainGraphic*>(face);
            // The array is returned by value and lives until the end of the full expression, which
            // covers the setter call. The pointer from data() must not be kept in a variable
            // beyond it.
            const auto values = [](const SPresentationColor& c) { return std::array<float, 4>{c.r, c.g, c.b, c.a}; };
            if (light.hasAmbient != 0) {
                terrain->SetLightAmbient(values(light.ambient).data());
            }
            if (light.hasDiffuse != 0) {
                terrain->SetLightDiffuse(values(light.diffuse).data());
            }
            if (light.hasRim0 != 0) {
                terrain->SetRimLightColor0(values(light.rim0).data());
            }
            if (light.hasRim1 != 0) {
                terrain->SetRimLightColor1(values(light.rim1).data());
            }
            node->Release();
        }
    }
}

// Compares resource types by address, so the caller must pass the definition object the hoards
// themselves refer to, not an equal copy.
void CMainMapViewWindow::RevealResourceHoardsOfType(const CDataDefObject* resourceType)
{
    CWorld* world = GetWorld();
    if (world == nullptr || resourceType == nullptr) {
        return;
    }
    for (int32_t index = 0; index < world->GetNumResourceHoards(); ++index) {
        SmartPtr<CResourceHoard> hoard;
        hoard.Attach(world->GetResourceHoard(index));
        if (hoard && static_cast<const CDataDefObject*>(hoard->GetResourceType()) == resourceType) {
            // Its graphic is built again, now with the resource known.
            hoard->RequestRebuild(true);
        }
    }
}

// Despite its name this override takes down all the map graphics. InitMapGfx therefore calls the
// base's method by its qualified name when it swaps the highlight: the running mark is already set
// there, and this version would undo the set-up. With nothing set up or running it returns E_FAIL
// and touches nothing. Afterwards both marks are clear and InitMapGfx can run again.
HRESULT CMainMapViewWindow::ReleaseTileHighlight()
{
    if (!IsMapGfxInitialized() && m_GfxSetUpRunning == 0) {
        return E_FAIL;
    }
    CMapViewWindow::ReleaseTileHighlight();
    SetMapGfxInitialized(0);
    m_GfxSetUpRunning = 0;
    m_FirstFramePending = 1;
    if (!IsBasicMode()) {
        ReleaseHeldItemBatch();
    }
    // Clouds, extras and grid graphics are let go before the scene is emptied, while the parents
    // they must be removed from are still in place.
    ReleaseCloudsAndExtras();
    ReleaseGraphicGrids();
    if (CScene* scene = GetScene()) {
        scene->RemoveAllNodes();
    }
    ShutdownClothMapIcons();
    return 0;
}

// The graphics may hang under any parent, so each is removed from the one it reports rather than
// from the scene. Clearing the list afterwards drops the view's own references.
void CMainMapViewWindow::ReleaseCloudsAndExtras()
{
    for (std::vector<SmartPtr<CSceneNode>>* list : {&m_Clouds, &m_ExtraGraphics}) {
        for (SmartPtr<CSceneNode>& graphic : *list) {
            if (graphic && graphic->GetParent() != nullptr) {
                graphic->GetParent()->RemoveChild(graphic.Get());
            }
        }
        list->clear();
    }
}
