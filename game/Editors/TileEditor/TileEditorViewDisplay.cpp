// The tile editor view's display of the design being edited: the ground
// tile in the terrain's texture, the white grid over the whole tile and the
// yellow grid over one quadrant, the design's graphic with its paths and
// effects, the colour table the design is drawn in, the level-of-detail
// filter over the design's objects, and the switching between the editable
// design and the designs the editor window loads.

#include "game/Editors/TileEditor/TileEditorViewWindow.h"

#include "engine/AttachedEffectList.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/EffectTriggerDef.h"
#include "engine/Grid.h"
#include "engine/IEffectRenderer.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "game/Map/SubTileData.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/SceneNodes/TileEditorBaseGraphic.h"
#include "game/Shell/WorldLighting.h"
#include "game/Shell/WorldSceneSink.h"
#include "game/Tasks/MapViewEffectTasks.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"

#include <new>
#include <string>

namespace
{
// The ground texture comes from the terrain's barren look: the environment
// the editor shows its tiles in.
constexpr int32_t DISPLAY_GROUND_ENVIRONMENT = 0;

// The grids float just above the ground (the quadrant grid above the tile
// grid) so that neither fights the plate for its depth.
constexpr float DISPLAY_GRID_HEIGHT = 0.085f;
constexpr float DISPLAY_QUADRANT_GRID_HEIGHT = 0.185f;
constexpr float DISPLAY_QUADRANT_GRID_CORNER = -25.0f;

// What the design graphic factory is handed besides the colours and lights:
// the height-map kind of the editor, decals on, no pedestrians, and the
// decals' lift above the ground.
constexpr int32_t DISPLAY_DESIGN_HEIGHT_MAP = 3;
constexpr int32_t DISPLAY_DESIGN_DECALS = 1;
constexpr int32_t DISPLAY_DESIGN_PEDESTRIANS = 0;
constexpr float DISPLAY_DESIGN_DECAL_HEIGHT = 0.2f;

// The LOD filter's selections: every level, and the graphics left as they are.
constexpr int32_t DISPLAY_LOD_ALL = 40;
constexpr int32_t DISPLAY_LOD_UNCHANGED = 41;

// The view's creation failures go to the trace hook, which writes nothing:
// the part that could not be made is simply missing from the display.
void TraceDisplayFailure(const char* /*text*/) {}

// Takes the node out of its parent's children (the parent's reference goes
// with it); the caller's own reference stays.
void DetachDisplayNode(CSceneNode* node)
{
    if (node != nullptr && node->GetParent() != nullptr) {
        node->GetParent()->RemoveChild(node);
    }
}

// The view's draw node draws the scene's nodes from the last to the first,
// and the grids write no depth: the ground stays the root's last node so
// that it is drawn before the grids that lie on it, which it would cover.
void PutDisplayGroundLast(IScene* scene, CSceneNode* ground)
{
    if (scene == nullptr || ground == nullptr || ground->GetParent() != scene->GetRoot()) {
        return;
    }
    CSceneNode* root = scene->GetRoot();
    if (root->GetChild(root->GetChildCount() - 1) == ground) {
        return;
    }
    // The caller's reference keeps it while it moves.
    root->RemoveChild(ground);
    scene->AddNode(ground);
}

// The texture the terrain type names for the editor's environment; empty
// without a type of that index or a texture.
std::string GetDisplayTerrainTextureName(int32_t terrainIndex)
{
    SmartPtr<CTerrainType> terrain;
    terrain.Attach(GetTerrainTypeByIndex(terrainIndex));
    if (!terrain) {
        return std::string();
    }
    SmartPtr<CTerrainTypeEnvironmentData> look;
    look.Attach(terrain->GetEnvironmentData(DISPLAY_GROUND_ENVIRONMENT));
    return look ? look->GetTexture() : std::string();
}

// The design's own path the editor adds waypoints to: made when missing.
void EnsureDisplayFirstPath(CTileDesign* design)
{
    SmartPtr<CTileDesignPath> path;
    path.Attach(design->FindPath(CTileEditorViewWindow::FIRST_PATH_NAME));
    if (!path) {
        design->AddPath(CTileEditorViewWindow::FIRST_PATH_NAME);
    }
}

// The effects of the removed or restarted entries leave the renderer's
// sets, so that nothing of them lingers for a frame.
void RefreshDisplayEffectRenderer()
{
    if (IEffectRenderer* renderer = GetEffectRenderer()) {
        renderer->ClearRenderSets();
    }
}

// Empties a design the view lets go of. The graphics go first: they hold
// the design's objects, which the emptying then releases for good (rather
// than reporting them as still held).
void EmptyDisplayDesign(CTileDesign* design)
{
    design->ClearAllGraphics();
    design->Clear();
}

bool ShowsAtDisplayLODFilter(int32_t objectLOD, int32_t level, int32_t selection, bool exact)
{
    if (selection == DISPLAY_LOD_ALL) {
        return true;
    }
    if (exact) {
        return objectLOD == level;
    }
    // Compared unsigned: the "no band" values -1 and 41 are let through by
    // name, never by the comparison.
    return uint32_t(objectLOD) <= uint32_t(level) || objectLOD == -1 || objectLOD == DISPLAY_LOD_UNCHANGED;
}
} // namespace

HRESULT CTileEditorViewWindow::BuildGrid(bool rebuild)
{
    if (rebuild && m_GridNode) {
        DetachDisplayNode(m_GridNode.Get());
        m_GridNode.Reset();
    }
    if (m_GridNode) {
        // Built before and not asked to build again: the lines stay.
        return S_OK;
    }
    if (m_Scene == nullptr) {
        return E_FAIL;
    }
    SmartPtr<CGrid> grid(new (std::nothrow) CGrid());
    if (!grid) {
        TraceDisplayFailure("ERROR: (CTileEditorViewWindow) Failed to create the tile builder's grid node.");
        return E_OUTOFMEMORY;
    }
    const int32_t cells = int32_t(m_GridCellCount);
    grid->SetGrid(cells, cells, m_GridCellSize, m_GridCellSize, 1.0f, 1.0f, 1.0f, 1.0f);
    GFXMatrix place;
    place.m[12] = -HALF_TILE;
    place.m[13] = DISPLAY_GRID_HEIGHT;
    place.m[14] = -HALF_TILE;
    grid->SetLocalMatrix(&place);
    const HRESULT result = grid->Initialize(m_Scene);
    if (FAILED(result)) {
        TraceDisplayFailure("ERROR: (CTileEditorViewWindow) Failed to add the tile builder's grid node to the scene.");
        return result;
    }
    m_GridNode = grid;
    m_Scene->AddNode(grid.Get());
    PutDisplayGroundLast(m_Scene, m_BaseGraphic.Get());
    return S_OK;
}

HRESULT CTileEditorViewWindow::BuildQuadrantGrid(bool rebuild)
{
    if (rebuild && m_QuadrantGridNode) {
        DetachDisplayNode(m_QuadrantGridNode.Get());
        m_QuadrantGridNode.Reset();
    }
    if (m_QuadrantGridNode) {
        return S_OK;
    }
    // A tile grid of one cell has no half: no quadrant grid is drawn (a grid
    // of no cells cannot be), which is not a failure.
    const int32_t cells = int32_t(m_GridCellCount / 2);
    if (cells == 0) {
        return S_OK;
    }
    if (m_Scene == nullptr) {
        return E_FAIL;
    }
    SmartPtr<CGrid> grid(new (std::nothrow) CGrid());
    if (!grid) {
        TraceDisplayFailure("ERROR: (CTileEditorViewWindow) Failed to create the 1x1 tile builder's grid node.");
        return E_OUTOFMEMORY;
    }
    grid->SetGrid(cells, cells, m_GridCellSize, m_GridCellSize, 1.0f, 1.0f, 0.0f, 1.0f);
    GFXMatrix place;
    place.m[12] = DISPLAY_QUADRANT_GRID_CORNER;
    place.m[13] = DISPLAY_QUADRANT_GRID_HEIGHT;
    place.m[14] = DISPLAY_QUADRANT_GRID_CORNER;
    grid->SetLocalMatrix(&place);
    const HRESULT result = grid->Initialize(m_Scene);
    if (FAILED(result)) {
        TraceDisplayFailure(
            "ERROR: (CTileEditorViewWindow) Failed to add the 1x1 tile builder's grid node to the scene.");
        return result;
    }
    m_QuadrantGridNode = grid;
    m_Scene->AddNode(grid.Get());
    PutDisplayGroundLast(m_Scene, m_BaseGraphic.Get());
    return S_OK;
}

HRESULT CTileEditorViewWindow::InitializeGraphics()
{
    if (m_Scene == nullptr || m_GraphicsInitialized != 0) {
        return E_FAIL;
    }
    const std::string textureName = GetGroundTextureName();
    if (m_BaseGraphic) {
        DetachDisplayNode(m_BaseGraphic.Get());
        m_BaseGraphic.Reset();
    }
    m_BaseGraphic.Attach(CreateTileEditorBaseGraphic(m_Scene, TILE_SIZE, TILE_SIZE, textureName.c_str()));
    if (!m_BaseGraphic) {
        TraceDisplayFailure("ERROR: (CTileEditorViewWindow) Failed to create the tile builder base graphic.");
        return E_FAIL;
    }
    m_Scene->AddNode(m_BaseGraphic.Get());
    // The design's edits reach its graphics through the scene sink: without
    // one over this scene an object placed, removed or emptied out of the
    // design never reached the design graphic.
    InstallWorldSceneSink(m_Scene);
    BuildGrid(false);
    BuildQuadrantGrid(false);
    if (m_TileDesign) {
        m_BaseGraphic->SetSubTileMask(m_TileDesign->GetSubTileFlags());
        CreateDesignGraphic();
    }
    InitializeDecalGraphicBatchManager();
    SmartPtr<CTileEditorInitDXSASEffectsTask> task(new (std::nothrow) CTileEditorInitDXSASEffectsTask());
    if (!task) {
        EchoDebugMessage("ERROR: InitMapGfx FAILEd to create DXSAS Task - out of memory");
        return E_OUTOFMEMORY;
    }
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->AddTask(task.Get());
    }
    m_GraphicsInitialized = 1;
    return S_OK;
}

void CTileEditorViewWindow::ReleaseGraphics()
{
    m_GraphicsInitialized = 0;
    Deselect(true);
    ResetTileDesign(false);
    m_SelectedEffectEntry.Reset();
    m_SelectedEffectMarker.Reset();
    ReleaseEffectMarkers();
    DetachDisplayNode(m_GridNode.Get());
    m_GridNode.Reset();
    DetachDisplayNode(m_QuadrantGridNode.Get());
    m_QuadrantGridNode.Reset();
    DetachDisplayNode(m_BaseGraphic.Get());
    m_BaseGraphic.Reset();
    if (m_Scene != nullptr) {
        m_Scene->RemoveAllNodes();
        // Last: the design's emptying above still went through it.
        UninstallWorldSceneSinkOf(m_Scene);
    }
}

void CTileEditorViewWindow::RebuildBaseGraphic()
{
    m_TerrainTexture.Reset();
    if (m_Scene == nullptr) {
        // The view's set-up builds the plate and loads the texture of the
        // index stored.
        return;
    }
    const std::string textureName = GetGroundTextureName();
    if (m_BaseGraphic) {
        DetachDisplayNode(m_BaseGraphic.Get());
        m_BaseGraphic.Reset();
    }
    m_BaseGraphic.Attach(CreateTileEditorBaseGraphic(m_Scene, TILE_SIZE, TILE_SIZE, textureName.c_str()));
    if (!m_BaseGraphic) {
        TraceDisplayFailure("ERROR: (CTileEditorViewWindow) Failed to create the tile builder base graphic.");
        return;
    }
    m_Scene->AddNode(m_BaseGraphic.Get());
    LoadTerrainTexture();
    if (!m_TileDesign) {
        return;
    }
    // The new plate shows the design's quadrants, as the old one did.
    m_BaseGraphic->SetSubTileMask(m_TileDesign->GetSubTileFlags());
    // The design graphic is drawn over the terrain's texture: made again.
    DropDesignGraphic();
    CreateDesignGraphic();
    RefreshDisplayEffectRenderer();
    AttachDesignEffects(0.0f, 0.0f, 0.0f);
}

void CTileEditorViewWindow::SetTerrainIndex(int32_t index)
{
    m_TerrainIndex = index;
    RebuildBaseGraphic();
}

bool CTileEditorViewWindow::SetTileQuadrants(uint32_t mask)
{
    if (mask == 0 || mask > 15) {
        // No quadrant, or bits past the four: the design keeps its own.
        return m_QuadrantGridNode ? m_QuadrantGridNode->IsHidden() : true;
    }
    if (m_TileDesign) {
        m_TileDesign->SetSubTileFlags(mask);
        float halfX = 0.0f;
        float halfZ = 0.0f;
        GetSubTileOffset(mask, CTileDesign::TILE_SIZE, CTileDesign::TILE_SIZE, halfX, halfZ);
        m_TileDesign->SetFootprintSize(2.0f * halfX, 2.0f * halfZ);
    }
    if (m_DesignGraphic) {
        m_DesignGraphic->RebuildPlacement();
    }
    if (m_BaseGraphic) {
        m_BaseGraphic->SetSubTileMask(mask);
    }
    // The quadrant grid shows the one quadrant a single-quadrant design
    // covers; over more it would only mislead.
    const bool hidden = CountSubTiles(mask) != 1;
    if (m_QuadrantGridNode) {
        m_QuadrantGridNode->SetHidden(hidden);
    }
    return hidden;
}

void CTileEditorViewWindow::RefreshTileDesignGraphic()
{
    if (m_DesignGraphic) {
        m_DesignGraphic->MarkObjectsChanged();
    }
}

void CTileEditorViewWindow::ResetTileDesign(bool createNew)
{
    if (!m_TileDesign) {
        return;
    }
    Deselect(true);
    DropDesignGraphic();
    // The markers and the window's list stand for the design going away;
    // the list's entries let go of its objects and effects before it is
    // emptied.
    ReleaseEffectMarkers();
    if (m_Owner != nullptr) {
        m_Owner->ClearComponentGrid();
    }
    if (m_TileDesign->IsClone() != 0) {
        // A working clone exists only for this view: it goes entirely.
        const std::string name = m_TileDesign->GetInternalName();
        EmptyDisplayDesign(m_TileDesign.Get());
        CTileDesignManager::DeleteTileDesign(name.c_str());
        m_TileDesign.Reset();
        return;
    }
    const bool editable = std::string(m_TileDesign->GetInternalName()) == EDITABLE_DESIGN_NAME;
    if (!editable || !createNew) {
        DropTileDesign();
    }
    if (createNew) {
        if (m_TileDesign) {
            // The editable design already shown starts again empty.
            EmptyDisplayDesign(m_TileDesign.Get());
        } else {
            m_TileDesign.Attach(FindTileDesign(EDITABLE_DESIGN_NAME));
            if (!m_TileDesign) {
                m_TileDesign.Attach(
                    CTileDesignManager::CreateTileDesign(EDITABLE_DESIGN_NAME, NEW_DESIGN_DISPLAY_NAME, 1));
            }
        }
        if (m_TileDesign) {
            m_TileDesign->SetSubTileFlags(15);
            CreateDesignGraphic();
            EnsureDisplayFirstPath(m_TileDesign.Get());
            m_CurrentPath = 0;
        }
    }
    m_AttachedEffects.Clear();
}

void CTileEditorViewWindow::LoadTileDesign(CTileDesign* design)
{
    if (design == nullptr) {
        return;
    }
    SmartPtr<CTileDesign> incoming;
    incoming.Attach(design);
    if (incoming == m_TileDesign) {
        // The design shown again: its graphics and lists are built anew, the
        // design itself is kept as it is.
        Deselect(true);
        DropDesignGraphic();
        ReleaseEffectMarkers();
        if (m_Owner != nullptr) {
            m_Owner->ClearComponentGrid();
        }
        m_AttachedEffects.Clear();
    } else {
        ResetTileDesign(false);
        m_TileDesign = incoming;
    }
    if (SUCCEEDED(CreateDesignGraphic())) {
        for (uint32_t path = 0; path < m_TileDesign->GetPathCount(); ++path) {
            m_DesignGraphic->ShowPath(int32_t(path), true);
        }
    }
    if (m_Owner != nullptr) {
        for (uint32_t index = 0; index < m_TileDesign->GetObjectCount(); ++index) {
            SmartPtr<CTileDesignObject> object;
            object.Attach(m_TileDesign->GetObject(index));
            if (object) {
                m_Owner->AddObjectEntry(object.Get());
            }
        }
        for (CEffectTriggerDef* entry : m_TileDesign->GetEffectTriggers()) {
            if (entry != nullptr) {
                m_Owner->AddEmitterEntry(entry);
            }
        }
    }
    EnsureDisplayFirstPath(m_TileDesign.Get());
    m_CurrentPath = 0;
    if (m_BaseGraphic) {
        m_BaseGraphic->SetSubTileMask(m_TileDesign->GetSubTileFlags());
    }
    if (m_DesignGraphic) {
        SetTileQuadrants(m_TileDesign->GetSubTileFlags());
        RefreshDisplayEffectRenderer();
        RemovePreviewEffect();
        AttachDesignEffects(0.0f, 0.0f, 0.0f);
        RebuildEffectMarkers();
    }
}

void CTileEditorViewWindow::SetLODFilter(int32_t level, int32_t selection, bool exact)
{
    m_LODFilterLevel = level;
    m_LODFilterSelection = selection;
    m_LODFilterExact = exact ? 1 : 0;
    if (m_TileDesign) {
        ApplyLODFilter();
    }
}

void CTileEditorViewWindow::ApplyLODFilter()
{
    if (!m_TileDesign || m_LODFilterSelection == DISPLAY_LOD_UNCHANGED) {
        return;
    }
    for (uint32_t index = 0; index < m_TileDesign->GetObjectCount(); ++index) {
        SmartPtr<CTileDesignObject> object;
        object.Attach(m_TileDesign->GetObject(index));
        if (!object) {
            continue;
        }
        SmartPtr<CSceneNode> graphic;
        graphic.Attach(object->GetLastGraphic());
        if (!graphic) {
            continue;
        }
        const bool shown =
            ShowsAtDisplayLODFilter(object->GetLOD(), m_LODFilterLevel, m_LODFilterSelection, m_LODFilterExact != 0);
        graphic->SetHidden(!shown);
    }
}

void CTileEditorViewWindow::SetColor(int32_t index, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    // The table has no room past its 18 entries.
    if (index < 0 || index >= COLOR_COUNT) {
        return;
    }
    SDefColor& entry = m_ColorTable[index];
    entry.r = float(red) / 255.0f;
    entry.g = float(green) / 255.0f;
    entry.b = float(blue) / 255.0f;
    entry.a = float(alpha) / 255.0f;
    if (m_TileDesign) {
        const float rgba[4] = {entry.r, entry.g, entry.b, entry.a};
        m_TileDesign->SetOverrideColor(index, rgba);
    }
}

HRESULT CTileEditorViewWindow::CreateDesignGraphic()
{
    if (m_Scene == nullptr || !m_TileDesign) {
        return E_FAIL;
    }
    SDefColor ambient;
    SDefColor diffuse;
    GetDefaultWorldLightAmbient(ambient);
    GetDefaultWorldLightDiffuse(diffuse);
    const SDefColor rim0 = GetDefaultWorldRimLightColor0();
    const SDefColor rim1 = GetDefaultWorldRimLightColor1();
    m_DesignGraphic.Attach(CreateTileDesignGraphicInstance(
        m_Scene, m_TileDesign.Get(), m_ColorTable, COLOR_COUNT, m_TerrainTexture.Get(), DISPLAY_DESIGN_HEIGHT_MAP,
        ambient, diffuse, rim0, rim1, DISPLAY_DESIGN_DECALS, DISPLAY_DESIGN_PEDESTRIANS, DISPLAY_DESIGN_DECAL_HEIGHT));
    if (!m_DesignGraphic) {
        return E_FAIL;
    }
    m_DesignGraphic->SetRenderPass(0);
    m_DesignGraphic->SetHidden(false);
    m_Scene->AddNode(m_DesignGraphic.Get());
    if (m_CurrentPath >= 0) {
        m_DesignGraphic->ShowPath(m_CurrentPath, true);
    }
    // The object graphics just built show the bands the filter chose.
    ApplyLODFilter();
    return S_OK;
}

std::string CTileEditorViewWindow::GetGroundTextureName() const
{
    if (CResourceManager::GetGlobal() == nullptr) {
        return DEFAULT_GROUND_TEXTURE;
    }
    const std::string name = GetDisplayTerrainTextureName(m_TerrainIndex);
    return name.empty() ? std::string(DEFAULT_GROUND_TEXTURE) : name;
}

void CTileEditorViewWindow::DropDesignGraphic()
{
    if (!m_DesignGraphic) {
        return;
    }
    DetachDisplayNode(m_DesignGraphic.Get());
    // The instance lets the design go at once: the node registry may keep
    // the node a while longer, never the design with it.
    m_DesignGraphic->DetachTileDesign();
    m_DesignGraphic.Reset();
}

void CTileEditorViewWindow::DropTileDesign()
{
    if (!m_TileDesign) {
        return;
    }
    // A design no registry keeps (the editable design before its first
    // save) belongs to the view alone, and its objects and paths hold it
    // back: it is emptied before the view's reference goes, or it never
    // would go.
    SmartPtr<CTileDesign> registered;
    registered.Attach(FindTileDesign(m_TileDesign->GetInternalName()));
    if (registered != m_TileDesign) {
        EmptyDisplayDesign(m_TileDesign.Get());
    }
    m_TileDesign.Reset();
}
