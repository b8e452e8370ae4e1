/*
 * Sorts the map editor's scene items into lists by kind and draws those lists in a fixed order of
 * passes chosen by the render mode. A node is taken from the pool, given its scene and cloth-map
 * flag, filled by a walk over the scene, and then drawn. The lists and the base class's extra
 * nodes are the state shared by the fill and the passes, so a fill has to come before each draw.
 */
#include "game/MapEditorDrawManagerNode.h"

#include "engine/IEffectRenderer.h"
#include "engine/IScene.h"
#include "engine/SceneNode.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"


namespace
{
constexpr uint32_t MAP_EDITOR_NODES_PER_CHUNK = 50;

namespace Passes = DrawNodePasses;

// Lives for one scene walk and writes straight into the node's lists, so node and scene must
// outlast it.
class CMapEditorClassifier final : public IDrawNodeClassifier
{
public:
    CMapEditorClassifier(CMapEditorDrawManagerNode& node, IScene* scene) : m_Node(node), m_Scene(scene) {}

    EDrawNodeWalkStep Classify(CSceneNode* item) override
    {
        CMapEditorDrawManagerNode::SLists& lists = m_Node.GetLists();
        // The first matching test wins and an item lands in one place only. An item that answers
        // to several interfaces is therefore filed by the order of these tests, and moving one can
        // change the pass that draws it.
        if (Passes::Answers(item, IID_EDITOR_TILE_GRAPHIC)) {
            lists.editorTiles.push_back(item);
        } else if (Passes::Answers(item, IID_TERRAIN_GRAPHIC)) {
            lists.terrain.push_back(item);
        } else if (Passes::Answers(item, IID_CLIFF_GRAPHIC)) {
            lists.cliffs.push_back(item);
        } else if (Passes::Answers(item, IID_CHASM_EDGE_GRAPHIC)) {
            lists.chasmEdges.push_back(item);
        } else if (Passes::Answers(item, IID_WATER_GRAPHIC)) {
            lists.water.push_back(item);
        } else if (Passes::Answers(item, IID_UNIT_MARKER_GRAPHIC) ||
                   Passes::Answers(item, IID_MULTI_CHARACTER_GRAPHIC)) {
            lists.tileDesigns.push_back(item);
        } else if (m_Node.GetClothMapShown() == 0 && (Passes::Answers(item, IID_TILE_DESIGN_GRAPHIC_INSTANCE) ||
                                                       Passes::Answers(item, IID_MERGED_TILE_DESIGN_GRAPHIC))) {
            // The world's objects are merged tile designs, drawn with their
            // outlines; on the cloth map they fall through to the other
            // items, as on the world map's.
            lists.tileDesigns.push_back(item);
        } else if (Passes::Answers(item, IID_GROUND_COVER_GRAPHIC)) {
            // Here the helper decides how the walk goes on; the other kinds continue with NEXT.
            return Passes::ClassifyGroundCover(m_Scene, item);
        } else {
            Passes::AddToBaseOrOtherList(&m_Node, lists.otherItems, item);
        }
        return EDrawNodeWalkStep::NEXT;
    }

private:
    CMapEditorDrawManagerNode& m_Node;
    IScene* m_Scene;
};
} // namespace

void CMapEditorDrawManagerNode::OnReleaseToPool()
{
    CDXSASDrawManagerNode::OnReleaseToPool();
    ClearLists();
    m_Scene = nullptr;
}

void CMapEditorDrawManagerNode::OnTakeFromPool()
{
    CDXSASDrawManagerNode::OnTakeFromPool();
    m_Scene = nullptr;
    // As after construction (see CMapDrawManagerNode::OnTakeFromPool).
    m_RenderMode = 0;
    // CreateMapEditorDrawManagerNode does not set this flag, so without the reset a reused node
    // would classify and draw by its last user's view.
    m_ClothMapShown = 0;
}

void CMapEditorDrawManagerNode::SetRenderMode(int32_t mode)
{
    if (mode == RENDER_MODE_UNCHANGED) {
        return;
    }
    m_RenderMode = mode;
    for (uint32_t index = 0; index < GetChildCount(); ++index) {
        // The cast skips children of other classes. The call recurses, so a deeper node gets the
        // mode only when each node between is of this class too.
        if (auto* child = dynamic_cast<CMapEditorDrawManagerNode*>(GetChild(index))) {
            child->SetRenderMode(mode);
        }
    }
    Passes::ApplyModeToScene(m_Scene, mode);
}

HRESULT CMapEditorDrawManagerNode::Render(IRenderContext* context)
{
    return Passes::RenderNode(this, m_Scene, context, m_RenderMode);
}

HRESULT CMapEditorDrawManagerNode::RenderContents(IRenderContext* context)
{
    IScene* scene = Passes::ChooseScene(m_Scene, context);
    return scene != nullptr ? RenderPasses(scene) : E_FAIL;
}

void CMapEditorDrawManagerNode::ClearLists()
{
    // A list added to SLists must be added here as well, or its borrowed pointers would survive
    // into the next fill.
    for (DrawNodeItemList* list : {&m_Lists.terrain, &m_Lists.cliffs, &m_Lists.chasmEdges, &m_Lists.tileDesigns,
                                   &m_Lists.water, &m_Lists.editorTiles, &m_Lists.otherItems}) {
        list->clear();
    }
    ClearExtraNodes();
}

HRESULT CMapEditorDrawManagerNode::RenderPasses(IScene* scene)
{
    if (scene == nullptr) {
        return E_FAIL;
    }
    const int32_t m = m_RenderMode;
    // The editor draws its second draws and outlines whatever the outline
    // option says: the designer always sees the edges.
    const bool sceneMode = m == RENDER_MODE_SCENE;
    // No early return may stand between here and EndPasses, or the begun passes would not be
    // ended.
    Passes::BeginPasses(scene, this, EDrawNodeKind::MAP_EDITOR, m);

    // Mode 1 draws terrain, cliffs, other items and editor tiles; mode 2 draws terrain, cliffs and
    // chasm edges; mode 4 draws chasm edges, tile designs and other items. The three DrawLayer
    // calls below run in every mode.
    if (Passes::IsModeIn(m, {0, 1, 2})) {
        Passes::DrawTerrainList(scene, m_Lists.terrain, m, sceneMode);
        Passes::DrawListTwice(scene, m_Lists.cliffs, sceneMode);
    }
    if (Passes::IsModeIn(m, {0, 2, 4})) {
        Passes::DrawListTwice(scene, m_Lists.chasmEdges, sceneMode);
    }
    if (m == RENDER_MODE_SCENE) {
        RenderDecalBatches(scene, 0);
    }
    if (Passes::IsModeIn(m, {0, 4})) {
        Passes::DrawListWithOutlines(scene, m_Lists.tileDesigns, m, sceneMode);
    }
    if (Passes::IsModeIn(m, {0, 1, 4})) {
        Passes::DrawList(scene, m_Lists.otherItems, RENDER_MODE_UNCHANGED);
        Passes::DrawBaseList(scene, GetExtraNodes(), m);
    }
    Passes::DrawLayer(scene, 0);
    Passes::DrawLayer(scene, 1);
    Passes::DrawLayer(scene, 2);
    if (sceneMode) {
        Passes::DrawLayerOutlines(scene, m);
        Passes::DrawList(scene, m_Lists.water, RENDER_MODE_UNCHANGED);
    }
    if (Passes::IsModeIn(m, {0, 1})) {
        Passes::DrawList(scene, m_Lists.editorTiles, RENDER_MODE_UNCHANGED);
    }
    if (sceneMode) {
        Passes::DrawEffects(scene, m_ClothMapShown);
    }
    Passes::EndPasses(scene);
    return S_OK;
}

CObjectPool<CMapEditorDrawManagerNode>& GetMapEditorDrawManagerNodePool()
{
    static CObjectPool<CMapEditorDrawManagerNode> pool(MAP_EDITOR_NODES_PER_CHUNK);
    return pool;
}

CMapEditorDrawManagerNode* CreateMapEditorDrawManagerNode(CSceneNode* attached, CDXSASEngine* engine, int32_t mode)
{
    CMapEditorDrawManagerNode* node = GetMapEditorDrawManagerNodePool().Acquire();
    if (node == nullptr) {
        return nullptr;
    }
    node->SetAttachedObject(attached);
    node->SetDXSASEngine(engine);
    // The node has no scene of its own yet, so this only stores the mode. SetScene does not pass
    // the mode on by itself.
    node->SetRenderMode(mode);
    // A node that already carries a reference is not given a second one.
    if (node->GetRefCount() == 0) {
        node->AddRef();
    }
    return node;
}

uint32_t FillMapEditorDrawManagerNode(CMapEditorDrawManagerNode* node, IScene* scene, const CFrustum* frustum)
{
    if (node == nullptr || scene == nullptr) {
        return 0;
    }
    // Must come before the walk, since the classifier only appends. The cloth-map flag must also
    // be set by now, because classification reads it.
    node->ClearLists();
    CMapEditorClassifier classifier(*node, scene);
    return Passes::WalkScene(scene, frustum, classifier);
}
