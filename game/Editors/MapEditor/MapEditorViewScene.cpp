// The map editor view's scene: the camera set up for editing, the post
// effects (bloom or HDR lighting, the cloth map's ink) and the render-pass
// switch the effect scripts call, the cloth-map mode and its terrain
// passes, the scene's levels of detail, the visible area, the per-frame
// object graphics, the sector grids and the cloth-map icons of the terrain.

#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/ObjectVisitFunctors.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/DrawNodeRenderModes.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/GameInterfaceIds.h"
#include "game/MapEditorDrawManagerNode.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TerrainClothMapObject.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/Shell/RootWindows.h"
#include "game/Tasks/MapViewEffectTasks.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace
{
// The first three names are the effect files to load. The three after them are the names under
// which the effects join the chain. Enabling an effect or setting its parameters goes by the
// second kind, so they must match what AddDXSASEffect was given.
constexpr const char* MAP_EDITOR_SCENE_BLOOM_FILE = "gfx/fx/fxo/post_bloom.fxo";
constexpr const char* MAP_EDITOR_SCENE_HDR_FILE = "gfx/fx/fxo/post_hdr.fxo";
constexpr const char* MAP_EDITOR_SCENE_EDGE_FILE = "gfx/fx/fxo/QuillaneMap_EdgeDetect.fxo";
constexpr const char* MAP_EDITOR_SCENE_BLOOM = "bloom_postprocessor";
constexpr const char* MAP_EDITOR_SCENE_HDR = "HDRLighting";
constexpr const char* MAP_EDITOR_SCENE_INK = "clothmap_postprocessor";
constexpr float MAP_EDITOR_SCENE_INK_COLOUR[4] = {0.172f, 0.125f, 0.117f, 1.0f};

// Angles are in radians: the pitch runs from 30 degrees (0.5235988) to 90 degrees, straight down,
// and the field of view is 18 degrees.
constexpr float MAP_EDITOR_SCENE_HALF_PI = 1.5707964f;
constexpr float MAP_EDITOR_SCENE_FIELD_OF_VIEW = 0.31415927f;
constexpr float MAP_EDITOR_SCENE_SMOOTHING = 0.3f;
constexpr float MAP_EDITOR_SCENE_NEAREST = 400.0f;
constexpr float MAP_EDITOR_SCENE_LOWEST_PITCH = 0.5235988f;

constexpr int32_t MAP_EDITOR_SCENE_LEVELS = 10;
// The scenery's levels 1 to 7 never come in before the cloth map goes.
constexpr float MAP_EDITOR_SCENE_LEVEL_FLOORS[MAP_EDITOR_SCENE_LEVELS] = {0.0f,  0.6f,  0.7f,  0.75f, 0.85f,
                                                             0.94f, 0.98f, 0.99f, 0.0f,  0.0f};
// Levels 8 and 9 take this fixed threshold in UpdateSceneLevels, so the last two entries of the
// floor table are not read.
constexpr float MAP_EDITOR_SCENE_HUD_LEVEL = 0.7f;

constexpr float MAP_EDITOR_SCENE_CLOTH_ICON_SIZE = 145.0f;
constexpr uint32_t MAP_EDITOR_SCENE_CLOTH_ICON_ORDER = 17;
constexpr const char* MAP_EDITOR_SCENE_TERRAIN_ICON_TEXTURES[] = {
    "gfx/TacticalIcons/WorldMap_HillTiles_1.png",   "gfx/TacticalIcons/WorldMap_SwampTiles_1.png",
    "gfx/TacticalIcons/WorldMap_DesertTiles_1.png", "gfx/TacticalIcons/WorldMap_ArcticTiles_1.png",
    "gfx/TacticalIcons/WorldMap_ChasmTiles_1.png",
};

// One allocator serves every editor view. Whatever stands here must return grids that
// FreeSectorGraphicGrid can free, since FreeSectorGrids uses that function whichever allocator
// made them.
CMapEditorViewWindow::SectorGridAllocator g_MapEditorSceneGridAllocator = &AllocateSectorGraphicGrid;

// An effect of the view's chain, or null (the resource cache logs what it
// cannot find).
SmartPtr<CEffectWrapper> LoadMapEditorViewEffect(CResourceManager& resources, const char* file)
{
    SmartPtr<CEffectWrapper> effect;
    effect.Attach(resources.GetEffect(file, true, true));
    return effect;
}
} // namespace

// The base's setup runs on every call, this view's own only once. When the scene or camera is
// missing it fails before m_SceneSetUp is set, so a later call can still do the whole setup.
HRESULT CMapEditorViewWindow::InitScene()
{
    if (FAILED(CMapViewWindow::InitScene())) {
        return E_FAIL;
    }
    // Stopping here on a repeated call keeps the camera where the user has moved it and avoids a
    // second set of markers.
    if (m_SceneSetUp) {
        return 0;
    }
    CScene* scene = GetScene();
    ICamera* camera = GetCamera();
    if (scene == nullptr || camera == nullptr) {
        return E_FAIL;
    }
    // Straight down at first, at a quarter of the way out.
    camera->SetRotation(MAP_EDITOR_SCENE_HALF_PI, -MAP_EDITOR_SCENE_HALF_PI);
    camera->SetYUp(true);
    camera->SetFieldOfView(MAP_EDITOR_SCENE_FIELD_OF_VIEW);
    camera->SetSmoothing(true, MAP_EDITOR_SCENE_SMOOTHING);
    camera->SetTarget(0.0f, 0.0f);
    camera->SetZoomRange(MAP_EDITOR_SCENE_NEAREST, m_FarValue);
    camera->SetPitchRange(MAP_EDITOR_SCENE_LOWEST_PITCH, MAP_EDITOR_SCENE_HALF_PI);
    // This is a quarter of the sum of both limits, not of the span between them: a far value of
    // 20000 gives (20000 + 400) * 0.25 = 5100.
    camera->SetZoom((m_FarValue + MAP_EDITOR_SCENE_NEAREST) * 0.25f, true);
    UpdateViewport();
    scene->SetClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // UpdateVisibleArea does nothing until there is a sector mapper, so the level thresholds get
    // their first values here.
    UpdateSceneLevels();
    CreateMarkerGraphics();
    m_SceneSetUp = true;
    return 0;
}

// Exactly one switch comes out as 1. The cloth map wins over HDR lighting, and bloom is on only
// when neither is wanted: (1, 1) gives cloth, (0, 1) HDR, (0, 0) bloom. Any non-zero input counts
// as on.
CMapEditorViewWindow::SPostEffectSwitches CMapEditorViewWindow::ChoosePostEffects(int32_t clothMode, int32_t hdrOn)
{
    const bool cloth = clothMode != 0;
    const bool hdr = hdrOn != 0;
    SPostEffectSwitches switches;
    switches.bloom = !(cloth || hdr) ? 1 : 0;
    switches.hdr = !(cloth || !hdr) ? 1 : 0;
    switches.cloth = cloth ? 1 : 0;
    return switches;
}

// Each effect is loaded on its own, so a missing file costs only that effect. Without the resource
// manager or the engine nothing is registered at all.
void CMapEditorViewWindow::InitDXSASEffects()
{
    // The guard stays in scope to the end of the function because the raw pointer used for loading
    // comes from it.
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        EchoDebugMessage("WARNING: InitDXSASEffects failed to get resource manager.");
        return;
    }
    if (EnsureDXSASEngine() == nullptr) {
        EchoDebugMessage("CMapEditorViewWindow failed to allocate DXSAS Engine - out of memory");
        return;
    }
    AddUserDefinedCommand("SetRenderMode", nullptr, &CMapEditorViewWindow::SetRenderModeCallback);
    // Bloom and HDR lighting are worth a warning when missing; the ink is
    // optional (the cloth map then draws without its outlines).
    if (SmartPtr<CEffectWrapper> bloom = LoadMapEditorViewEffect(*resources, MAP_EDITOR_SCENE_BLOOM_FILE)) {
        AddDXSASEffect(bloom.Get(), MAP_EDITOR_SCENE_BLOOM, 1);
    } else {
        EchoDebugMessage("WARNING: InitDXSASEffects failed to load %s", MAP_EDITOR_SCENE_BLOOM_FILE);
    }
    if (SmartPtr<CEffectWrapper> hdr = LoadMapEditorViewEffect(*resources, MAP_EDITOR_SCENE_HDR_FILE)) {
        AddDXSASEffect(hdr.Get(), MAP_EDITOR_SCENE_HDR, 0);
    } else {
        EchoDebugMessage("WARNING: InitDXSASEffects failed to load %s", MAP_EDITOR_SCENE_HDR_FILE);
    }
    if (SmartPtr<CEffectWrapper> ink = LoadMapEditorViewEffect(*resources, MAP_EDITOR_SCENE_EDGE_FILE)) {
        AddDXSASEffect(ink.Get(), MAP_EDITOR_SCENE_INK, 0);
        SetDXSASParameterColor(MAP_EDITOR_SCENE_INK, "Ink Color", MAP_EDITOR_SCENE_INK_COLOUR);
    }
    // This comes last because it addresses the effects by name, and it brings the switches in line
    // with the current cloth-map mode and the shell's settings.
    ApplyPostEffectSettings();
}

// Runs after the effects are loaded and at each change of cloth-map mode. It reads m_ClothMapMode,
// so a caller must store the new mode first. Without an engine it does nothing, and
// InitDXSASEffects calls it again once there is one.
void CMapEditorViewWindow::ApplyPostEffectSettings()
{
    if (GetDXSASEngine() == nullptr) {
        return;
    }
    const CBasicGameShell* shell = GetBasicGameShell();
    // Without a shell the default-constructed settings are used, so the switches and parameters
    // are still set.
    const SPostEffectSettings settings = shell != nullptr ? shell->GetPostEffectSettings() : SPostEffectSettings();
    const SPostEffectSwitches switches = ChoosePostEffects(m_ClothMapMode, settings.hdrLighting);
    EnableDXSASEffect(MAP_EDITOR_SCENE_BLOOM, switches.bloom);
    EnableDXSASEffect(MAP_EDITOR_SCENE_HDR, switches.hdr);
    EnableDXSASEffect(MAP_EDITOR_SCENE_INK, switches.cloth);
    const struct
    {
        const char* name;
        float value;
    } parameters[] = {
        {"Softness", settings.softness},
        {"MinTone", settings.minTone},
        {"MaxTone", settings.maxTone},
        {"Stride", settings.stride},
        {"BloomIntensity", settings.bloomIntensity},
        {"SceneSaturation", settings.sceneSaturation},
        {"BloomSaturation", settings.bloomSaturation},
        {"Exposure", settings.exposure},
        {"Gaussian", settings.gaussian},
        {"BrightnessBias", settings.brightnessBias},
    };
    // The values go to the HDR effect even while it is switched off, so it already has them when
    // leaving the cloth map turns it on.
    for (const auto& parameter : parameters) {
        SetDXSASParameterFloat(MAP_EDITOR_SCENE_HDR, parameter.name, parameter.value);
    }
}

void CMapEditorViewWindow::UpdateView()
{
    UpdateVisibleArea();
}

// The common last step of whatever moves the camera: dragging, turning, wheel zoom and key
// scrolling. It must name the base's UpdateView explicitly, because this class's own UpdateView
// calls back here and the two would recurse without end.
void CMapEditorViewWindow::UpdateVisibleArea()
{
    if (GetSectorMapper() == nullptr) {
        return;
    }
    // The ground corners, the mapper's view rectangle and the sound
    // listener, as every map view has them.
    CMapViewWindow::UpdateView();
    UpdateSceneLevels();
}

void CMapEditorViewWindow::DragPan(int16_t previousX, int16_t previousY, int16_t x, int16_t y)
{
    if (GetCamera() == nullptr) {
        return;
    }
    // The base moves the camera first. The visible area is worked out from the camera, so updating
    // it earlier would leave it one mouse move behind.
    CMapViewWindow::DragPan(previousX, previousY, x, y);
    UpdateVisibleArea();
}

void CMapEditorViewWindow::RotateByMouse(int16_t horizontal, int16_t vertical)
{
    if (GetCamera() == nullptr) {
        return;
    }
    CMapViewWindow::RotateByMouse(horizontal, vertical);
    UpdateVisibleArea();
}

// Fails until FinishInitMapGfx has marked the map graphics ready, and again after ReleaseMapGfx.
// Flagged graphics are removed first, then changed tiles are rebuilt, then the objects are
// updated, so graphics made in this frame are updated in it too.
HRESULT CMapEditorViewWindow::UpdateObjectGraphics(float seconds)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (m_MapGfxReady == 0 || mapper == nullptr) {
        return E_FAIL;
    }
    RemoveFlaggedObjectGraphics();
    CScene* scene = GetScene();
    // Tiles whose objects changed get their graphics again.
    if (auto* sectors = dynamic_cast<COrvaneSectorMapper*>(mapper); sectors != nullptr && scene != nullptr) {
        sectors->ProcessQueuedTiles(scene->GetRoot());
    }
    // The editor reveals the whole map: an object made hidden shows now.
    UpdateMapObjectGraphics(*mapper, scene, seconds);
    CMapViewWindow::Update(seconds);
    return 0;
}

void CMapEditorViewWindow::ReleaseResources()
{
    // ReleaseMapGfx still reaches the scene to clear its nodes, so it has to run before the base
    // lets go of its resources.
    ReleaseMapGfx();
    CMapViewWindow::ReleaseResources();
}

// RefreshClothMapState calls this every tick, so an unchanged mode must cost nothing. It also
// returns 0 without switching while the terrain grid or the engine is missing. The old mode then
// stays stored and the next tick tries again, so a caller learns of a change by comparing
// m_ClothMapMode, not by the result.
HRESULT CMapEditorViewWindow::SetClothMapMode(int32_t mode)
{
    if (mode == m_ClothMapMode || m_Grids[GRID_TERRAIN] == nullptr || GetDXSASEngine() == nullptr) {
        return 0;
    }
    // Stored before the effects are set, because ApplyPostEffectSettings reads the mode from this
    // field.
    m_ClothMapMode = mode;
    ApplyPostEffectSettings();
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return E_FAIL;
    }
    SmartPtr<CMapEditorUpdateClothMapModeTask> task(new (std::nothrow) CMapEditorUpdateClothMapModeTask(mode));
    if (!task) {
        return E_OUTOFMEMORY;
    }
    // The terrain's part of the switch is left to the draw manager's task queue, with the mode
    // handed over by value.
    drawManager->AddTask(task.Get());
    return S_OK;
}

// Walks every sector of the terrain grid. After ReleaseMapGfx both sizes are 0 and the loops do
// not run.
void CMapEditorViewWindow::ApplyClothMapModeToTerrain(int32_t mode)
{
    for (int32_t column = 0; column < m_SectorColumns; ++column) {
        for (int32_t row = 0; row < m_SectorRows; ++row) {
            CSceneNode* node = GetGridEntry(m_Grids[GRID_TERRAIN], column, row);
            void* face = nullptr;
            // Sectors without a node, or with a node that is no terrain graphic, are passed over.
            // The interface is asked for only to learn the node's kind.
            if (node == nullptr || !node->QueryInterface(IID_TERRAIN_GRAPHIC, &face) || face == nullptr) {
                continue;
            }
            // The answer added a reference.
            node->Release();
            SelectTerrainRenderPass1(mode);
            SelectTerrainRenderPass2(mode);
        }
    }
}

// Levels 0 to 7 take the editor's zoom threshold, but never less than their floor. With a
// threshold of 0.8, levels 0 to 3 get 0.8, level 4 keeps 0.85 and level 7 keeps 0.99. It runs at
// each camera move and when a picture begins or ends.
void CMapEditorViewWindow::UpdateSceneLevels()
{
    CScene* scene = GetScene();
    if (scene == nullptr) {
        return;
    }
    // A picture of the whole map shows every level.
    const float zoom = m_ThumbnailMode != 0 ? 1.0f : GetEditorMapZoom();
    // Made anew the table would start every fade again at each camera move.
    if (scene->GetLODCalculatorCount() != MAP_EDITOR_SCENE_LEVELS) {
        scene->SetLODCalculatorCount(MAP_EDITOR_SCENE_LEVELS);
    }
    for (int32_t level = 0; level < MAP_EDITOR_SCENE_LEVELS; ++level) {
        const bool hudLevel = level >= 8;
        scene->SetLODThreshold(level, hudLevel ? MAP_EDITOR_SCENE_HUD_LEVEL : std::max(zoom, MAP_EDITOR_SCENE_LEVEL_FLOORS[level]));
    }
    // Besides the thresholds of 1.0, a picture has its level values set directly, so that it need
    // not wait for fades. Levels 8 and 9 are left alone.
    if (m_ThumbnailMode != 0) {
        for (int32_t level = 0; level < 8; ++level) {
            scene->SetLODValue(level, 0.0f);
        }
    }
}

// Either all the grids exist afterwards or none do, so code that finds the terrain grid can count
// on the others. Sizes of zero or less leave no grids.
void CMapEditorViewWindow::AllocateSectorGrids()
{
    FreeSectorGrids();
    if (m_SectorColumns <= 0 || m_SectorRows <= 0) {
        return;
    }
    // The loop variable is a reference, so a new grid is in m_Grids at once and FreeSectorGrids
    // also reaches one that is only partly filled.
    for (SectorGraphicGrid& grid : m_Grids) {
        grid = g_MapEditorSceneGridAllocator(m_SectorColumns, m_SectorRows);
        bool complete = grid != nullptr;
        // Testing the flag first keeps HasGridColumn from being asked about a null grid and ends
        // the loop at the first missing column.
        for (int32_t column = 0; complete && column < m_SectorColumns; ++column) {
            complete = HasGridColumn(grid, column);
        }
        if (!complete) {
            // A part of a grid would leave sectors without graphics that the
            // map's building fills and the editor's tools reach: none at all.
            FreeSectorGrids();
            EchoDebugMessage("WARNING: the map editor view could not allocate its %d x %d sector grids: the map is "
                             "not drawn",
                             int(m_SectorColumns), int(m_SectorRows));
            return;
        }
    }
}

// An index outside the range gives null, the same answer as a grid that is not allocated.
SectorGraphicGrid CMapEditorViewWindow::GetSectorGrid(int32_t index) const
{
    return index >= 0 && index < GRID_COUNT ? m_Grids[index] : nullptr;
}

// Takes effect at the next AllocateSectorGrids; grids that exist already stay. Null brings back
// the standard allocator.
void CMapEditorViewWindow::SetSectorGridAllocator(SectorGridAllocator allocator)
{
    g_MapEditorSceneGridAllocator = allocator != nullptr ? allocator : &AllocateSectorGraphicGrid;
}

// The sizes must still be those the grids were made with, so call this before changing
// m_SectorColumns or m_SectorRows. Each entry is set to null, and a repeated call passes nulls on.
void CMapEditorViewWindow::FreeSectorGrids()
{
    for (SectorGraphicGrid& grid : m_Grids) {
        FreeSectorGraphicGrid(grid, m_SectorColumns, m_SectorRows);
        grid = nullptr;
    }
}

// Works in three passes: clear the listed textures, set one icon for each live terrain object,
// then rebuild each listed texture once, not once per icon.
void CMapEditorViewWindow::RebuildClothMapIcons()
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    // The terrain pictures are set again from the world's objects: a tile
    // no longer hilly loses its hills.
    for (const char* texture : MAP_EDITOR_SCENE_TERRAIN_ICON_TEXTURES) {
        ClearClothMapIconTexture(texture);
    }
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int32_t index = 0; index < world->GetNumTerrainClothObjects(); ++index) {
        SmartPtr<CTerrainClothMapObject> cloth;
        cloth.Attach(world->GetTerrainClothObject(index));
        // Objects not yet registered or already destroyed may still be listed by the world, and
        // must not leave a picture on the map.
        if (!cloth || !cloth->IsRegistered() || cloth->IsDestroyed()) {
            continue;
        }
        // A texture outside the list above would get its icon set here but be neither cleared nor
        // rebuilt, so a new terrain picture has to join that list.
        const char* texture = cloth->GetClothMapIconTexture();
        if (texture == nullptr) {
            continue;
        }
        int32_t first = 0;
        int32_t second = 0;
        cloth->GetIconFrames(first, second);
        SetClothMapIcon(texture, cloth->GetTileX(), cloth->GetTileY(), MAP_EDITOR_SCENE_CLOTH_ICON_SIZE,
                        MAP_EDITOR_SCENE_CLOTH_ICON_SIZE, white, first, second, 0.0f, 0.0f, MAP_EDITOR_SCENE_CLOTH_ICON_ORDER);
    }
    SetShowTileYieldIcons(1);
    for (const char* texture : MAP_EDITOR_SCENE_TERRAIN_ICON_TEXTURES) {
        RebuildClothMapIconTexture(texture);
    }
}

// Turns the hash of a render pass into the draw node's render mode. Nodes of another kind and
// unknown hashes change nothing, and the answer is 1 in each case.
int32_t CMapEditorViewWindow::SetRenderModeCallback(const char* /*user*/, uint32_t passHash, CEffectWrapper* /*effect*/,
                                                    CDrawManagerNode* node)
{
    auto* editorNode = dynamic_cast<CMapEditorDrawManagerNode*>(node);
    if (editorNode == nullptr) {
        return 1;
    }
    const SRenderPassIds& ids = GetRenderPassIds();
    const struct
    {
        uint32_t hash;
        int32_t mode;
    } passes[] = {
        {ids.scene, RENDER_MODE_SCENE},
        {ids.mapAndIcons, RENDER_MODE_MAP_AND_ICONS},
        {ids.edgeDetect, RENDER_MODE_TERRAIN_EDGEDETECT},
        {ids.outline, RENDER_MODE_RENDER_OUTLINE},
        {ids.textAndUnits, RENDER_MODE_RENDER_TEXT_AND_UNITS},
    };
    for (const auto& pass : passes) {
        // An id of -1 matches no pass. Without the second test a pass hash of -1 would match the
        // first id holding that value and switch the node to its mode.
        if (pass.hash == passHash && pass.hash != uint32_t(-1)) {
            editorNode->SetRenderMode(pass.mode);
            break;
        }
    }
    return 1;
}

CDXSASEngine* CMapEditorViewWindow::GetViewDXSASEngine() const
{
    return GetDXSASEngine();
}

void SetMapEditorMapReady(int32_t ready)
{
    if (CMapEditorWnd* editor = g_pMapEditorWnd) {
        editor->SetMapReady(ready);
    }
}
