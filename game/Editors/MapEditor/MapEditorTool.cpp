/*
 * Holds the map editor's single tool and the preview model that follows the mouse. A definition is
 * chosen for the current kind, one of the Create methods builds a model from it and adds it to a
 * scene, and UpdatePreview then moves that model. The kind must be set before the definition,
 * because SetDefinition reads it to decide whether to keep anything. Brush size, Shift and the
 * sector mapper are read from the current view at the moment of use, with fallbacks when there is
 * none.
 */
#include "game/Editors/MapEditor/MapEditorTool.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/Directions.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/ResourceType.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/WorldLighting.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/TileDesigns/TileDesignObject.h"

#include <memory>
#include <new>

namespace
{
// The world map's heights (GetMapHeightAtPosition's kind).
constexpr int32_t MAP_EDITOR_TOOL_MAP_KIND = 2;

std::unique_ptr<CMapEditorTool> g_MapEditorTool;

// The kinds whose tools place a definition: stamps, environments, the
// object tools, minor factions, tile modifiers and wildlands.
bool MapEditorToolKindKeepsDefinition(int32_t kind)
{
    // Both ranges rest on the numeric order of MapEditorToolKind: PROP (19) passes, DESTROY (20)
    // to ESCAPE_TILE (23) fail, MINOR_FACTION (24) passes again. Renumbering the kinds changes
    // what SetDefinition keeps.
    return (kind >= MapEditorToolKind::STAMP && kind <= MapEditorToolKind::PROP) ||
           (kind >= MapEditorToolKind::MINOR_FACTION && kind <= MapEditorToolKind::WILDLANDS);
}

int32_t MapEditorToolBrushSize()
{
    return CurrentMapEditorView != nullptr ? CurrentMapEditorView->GetBrushSize() : 1;
}

bool MapEditorToolShiftHeld()
{
    return CurrentMapEditorView != nullptr && CMapEditorViewWindow::IsShiftHeld();
}

// The view's mapper; the world's while no view shows (tools and tests
// drive the tool over a bare world).
CSectorMapper* MapEditorToolSectorMapper()
{
    // A view without a mapper yields null here, not the world's mapper, so callers still check the
    // result.
    if (CurrentMapEditorView != nullptr) {
        return CurrentMapEditorView->GetSectorMapper();
    }
    return GetWorldSectorMapper();
}
} // namespace

CMapEditorTool::CMapEditorTool()
{
    // The array has no initialiser in the class; without this loop CreatePreviewFromDesign would
    // read indeterminate colours.
    for (float (&tint)[4] : m_Tints) {
        tint[0] = 1.0f;
        tint[1] = 1.0f;
        tint[2] = 1.0f;
        tint[3] = 1.0f;
    }
}

CMapEditorTool::~CMapEditorTool()
{
    ClearDefinition();
}

// A switch to a different kind leaves the definition and preview as they are. The cast in each
// Create method turns away a definition of another type.
void CMapEditorTool::SetKind(int32_t kind)
{
    // Choosing the tool again is how the designer lets go of what it holds.
    if (kind == m_Kind) {
        ClearDefinition();
    }
    m_Kind = kind;
}

void CMapEditorTool::SetHoveredTile(int32_t column, int32_t row)
{
    m_HoveredColumn = column;
    m_HoveredRow = row;
}

// The old reference is dropped before the new one is taken, so the caller must hold its own
// reference to the definition it passes, above all when it is the one already held.
void CMapEditorTool::SetDefinition(CDataDefObject* definition)
{
    ReleasePreview();
    m_Definition.Reset();
    if (MapEditorToolKindKeepsDefinition(m_Kind)) {
        m_Definition.Reset(definition);
    }
}

CDataDefObject* CMapEditorTool::GetDefinition() const
{
    // The added reference belongs to the caller, who must release it; PeekDefinition serves for a
    // short look.
    CDataDefObject* definition = m_Definition.Get();
    if (definition != nullptr) {
        definition->AddRef();
    }
    return definition;
}

void CMapEditorTool::ClearDefinition()
{
    ReleasePreview();
    // A free-standing design object built its own models for the preview;
    // the types and stamps share theirs with the map and keep them.
    if (auto* object = dynamic_cast<CTileDesignObject*>(m_Definition.Get())) {
        object->ReleaseGraphics();
    }
    m_Definition.Reset();
}

void CMapEditorTool::ReleasePreview()
{
    if (!m_Preview) {
        return;
    }
    // Dropping only the tool's reference would leave the node attached to its parent, so it is
    // detached first.
    if (CSceneNode* parent = m_Preview->GetParent()) {
        parent->RemoveChild(m_Preview.Get());
    }
    m_Preview.Reset();
}

void CMapEditorTool::SetRotation(int32_t index)
{
    // The remainder gives 0 to 7, so a random value of 13 stores 5. Any index other than
    // RANDOM_ROTATION is stored unchecked.
    m_Rotation = index == RANDOM_ROTATION ? platform::CrtRand() % 8 : index;
}

void CMapEditorTool::SetObjectScale(float scale)
{
    if (auto* object = dynamic_cast<CTileDesignObject*>(m_Definition.Get())) {
        object->SetScale(scale);
    }
}

float CMapEditorTool::GetObjectScale() const
{
    const auto* object = dynamic_cast<const CTileDesignObject*>(m_Definition.Get());
    return object != nullptr ? object->GetScale() : 1.0f;
}

// For a brush of 3 this gives 5, or 3 with Shift; for a brush of 1 it gives 1 either way.
float CMapEditorTool::GetBrushScale(int32_t brushSize, bool shift)
{
    // A brush of n tiles spans 2n - 1 tiles; with Shift the object stands
    // on the corner and is drawn at half that plus one half.
    const float scale = float(brushSize - 1) * 2.0f + 1.0f;
    return shift ? scale * 0.5f + 0.5f : scale;
}

bool CMapEditorTool::CreateResourcePreview(CScene* scene)
{
    const auto* type = dynamic_cast<const CResourceType*>(m_Definition.Get());
    if (type == nullptr || scene == nullptr) {
        return false;
    }
    SmartPtr<CTileDesign> design;
    // A failed lookup leaves the design null, which CreatePreviewFromDesign answers with false.
    design.Attach(FindTileDesign(type->GetTileDesign(0)));
    return CreatePreviewFromDesign(scene, design.Get(), 1, false);
}

bool CMapEditorTool::CreateGoodieHutPreview(CScene* scene)
{
    const auto* type = dynamic_cast<const CGoodieHutType*>(m_Definition.Get());
    if (type == nullptr || scene == nullptr) {
        return false;
    }
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign(type->GetTileDesign().c_str()));
    return CreatePreviewFromDesign(scene, design.Get(), 1, false);
}

bool CMapEditorTool::CreatePropPreview(CScene* scene)
{
    auto* design = dynamic_cast<CTileDesign*>(m_Definition.Get());
    if (design == nullptr || scene == nullptr) {
        return false;
    }
    // The definition is itself the design, so no lookup is needed. Unlike the other two previews,
    // this one takes the brush scale as soon as it is made.
    return CreatePreviewFromDesign(scene, design, 0, true);
}

bool CMapEditorTool::CreatePreviewFromDesign(CScene* scene, CTileDesign* design, int32_t lit, bool scaleByBrush)
{
    if (scene == nullptr || design == nullptr) {
        return false;
    }
    SDefColor colours[TINT_COUNT];
    for (int32_t index = 0; index < TINT_COUNT; ++index) {
        colours[index] = SDefColor{m_Tints[index][0], m_Tints[index][1], m_Tints[index][2], m_Tints[index][3]};
    }
    SDefColor ambient;
    SDefColor diffuse;
    GetDefaultWorldLightAmbient(ambient);
    GetDefaultWorldLightDiffuse(diffuse);
    SmartPtr<CMergedTileDesignGraphic> graphic;
    graphic.Attach(CreateMergedTileDesignGraphic(scene, PREVIEW_EFFECT, design, colours, TINT_COUNT, nullptr,
                                                 MAP_EDITOR_TOOL_MAP_KIND, ambient, diffuse,
                                                 GetDefaultWorldRimLightColor0(), GetDefaultWorldRimLightColor1(), lit,
                                                 0, 0.0f, 0));
    // Failing here leaves an earlier preview in the scene, since it is released only once its
    // replacement exists.
    if (!graphic) {
        return false;
    }
    // A preview made again must not leave the last one in the scene.
    ReleasePreview();
    // The tool takes its own reference, because the local pointer drops its one on return.
    m_Preview.Reset(graphic.Get());
    IMergedTileDesignGraphic* model = nullptr;
    if (m_Preview->QueryInterface(IID_MERGED_TILE_DESIGN_GRAPHIC, reinterpret_cast<void**>(&model)) &&
        model != nullptr) {
        if (scaleByBrush) {
            model->SetMergedScale(GetBrushScale(MapEditorToolBrushSize(), false));
        }
        m_Preview->SetHidden(false);
        model->Release();
    }
    scene->AddNode(m_Preview.Get());
    return true;
}

void CMapEditorTool::UpdatePreview(const float point[3])
{
    CSectorMapper* mapper = MapEditorToolSectorMapper();
    if (!m_Preview || mapper == nullptr || point == nullptr) {
        return;
    }
    const bool shift = MapEditorToolShiftHeld();
    // The offset shifts the point before snapping, so it can move a snapped preview into another
    // tile.
    const float p[3] = {point[0] + m_PreviewOffset[0], point[1] + m_PreviewOffset[1],
                        point[2] + m_PreviewOffset[2]};
    float matrix[16];
    if (auto* object = dynamic_cast<CTileDesignObject*>(m_Definition.Get())) {
        // A design object is placed freely, turned and scaled by its own
        // values.
        object->SetPosition(SVector3(p[0], p[1], p[2]));
        object->GetWorldMatrix(matrix);
    } else {
        const int32_t column = mapper->PositionToTileX(p[0]);
        const int32_t row = mapper->PositionToTileY(p[2]);
        const float x = float(mapper->TileXToWorld(column, !shift));
        const float z = float(mapper->TileYToWorld(row, !shift));
        // Height is sampled at the snapped spot, so the height of the given point and its offset
        // count only for freely placed design objects.
        const float height = GetMapHeightAtPosition(x, z, MAP_EDITOR_TOOL_MAP_KIND);
        float turn[16];
        float place[16];
        SetRotationYMatrix(turn, GetDirectionRotation(m_Rotation).y);
        SetTranslationMatrix(place, x, height, z);
        MultiplyMatrices(matrix, turn, place);
    }
    // The point is kept without the offset, so passing it back to UpdatePreview does not add the
    // offset twice.
    m_LastPreviewPosition[0] = point[0];
    m_LastPreviewPosition[1] = point[1];
    m_LastPreviewPosition[2] = point[2];
    m_Preview->SetWorldMatrix(matrix);
    IMergedTileDesignGraphic* model = nullptr;
    if (m_Preview->QueryInterface(IID_MERGED_TILE_DESIGN_GRAPHIC, reinterpret_cast<void**>(&model)) &&
        model != nullptr) {
        // Scale is set again on each update, so a changed brush size or Shift state shows at the
        // next call, also for previews made without brush scaling.
        model->SetMergedScale(GetBrushScale(MapEditorToolBrushSize(), shift));
        m_Preview->SetHidden(false);
        model->Release();
    }
}

// Takes effect at the next UpdatePreview; a preview already shown does not move by itself.
void CMapEditorTool::SetPreviewOffset(float x, float y, float z)
{
    m_PreviewOffset[0] = x;
    m_PreviewOffset[1] = y;
    m_PreviewOffset[2] = z;
}

CMapEditorTool* GetMapEditorTool()
{
    if (!g_MapEditorTool) {
        // A failed allocation leaves the pointer empty, so the caller gets null and the next call
        // tries again.
        g_MapEditorTool.reset(new (std::nothrow) CMapEditorTool());
    }
    return g_MapEditorTool.get();
}

void ReleaseMapEditorTool()
{
    // The destructor detaches a remaining preview from its parent node, so the scene must still
    // exist. Pointers from GetMapEditorTool are invalid afterwards.
    g_MapEditorTool.reset();
}
