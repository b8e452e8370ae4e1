/*
 * Sorts the nodes of the tile editor's scene into lists and draws them pass by pass.
 * FillTileEditorDrawManagerNode empties the lists and walks the scene with a classifier;
 * RenderContents then picks the scene and RenderPasses draws what the current render mode asks
 * for. The lists must be filled before the draw, and they only borrow the scene's nodes. The draw
 * nodes themselves come from a shared pool, so they are reset when returned and when taken.
 */
#include "game/TileEditorDrawManagerNode.h"

#include "engine/IEffectRenderer.h"
#include "engine/IScene.h"
#include "engine/SceneNode.h"
#include "game/DrawNodeOptions.h"
#include "game/DrawNodeRenderModes.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/GameInterfaceIds.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/SceneNodes/OrvaneModelBatch.h"

namespace
{
constexpr uint32_t TILE_EDITOR_NODES_PER_CHUNK = 50;

namespace Passes = DrawNodePasses;

// Tests run in order and the first match decides. The walk continues to the next node after an
// item is listed.
class CTileEditorClassifier final : public IDrawNodeClassifier
{
public:
    CTileEditorClassifier(CTileEditorDrawManagerNode& node, IScene* scene) : m_Node(node), m_Scene(scene) {}

    EDrawNodeWalkStep Classify(CSceneNode* item) override
    {
        CTileEditorDrawManagerNode::SLists& lists = m_Node.GetLists();
        if (Passes::Answers(item, IID_CHARACTER_GRAPHIC) ||
            Passes::Answers(item, IID_TILE_DESIGN_GRAPHIC_INSTANCE)) {
            lists.tileDesigns.push_back(item);
        } else if (Passes::Answers(item, IID_GROUND_COVER_GRAPHIC)) {
            // Ground cover goes into neither list here; its own classifier decides how the walk
            // goes on.
            return Passes::ClassifyGroundCover(m_Scene, item);
        } else {
            Passes::AddToBaseOrOtherList(&m_Node, lists.otherItems, item);
        }
        return EDrawNodeWalkStep::NEXT;
    }

private:
    CTileEditorDrawManagerNode& m_Node;
    IScene* m_Scene;
};
} // namespace

void CTileEditorDrawManagerNode::OnReleaseToPool()
{
    CDXSASDrawManagerNode::OnReleaseToPool();
    // The lists and the scene are borrowed, so a node waiting in the pool must not keep pointers
    // to things that may be gone before it is used again.
    ClearLists();
    m_Scene = nullptr;
}

void CTileEditorDrawManagerNode::OnTakeFromPool()
{
    CDXSASDrawManagerNode::OnTakeFromPool();
    m_Scene = nullptr;
    // As after construction (see CMapDrawManagerNode::OnTakeFromPool).
    m_RenderMode = 0;
}

// Passes the mode down to children of this class, which pass it on in turn, and applies it to the
// scene last. RENDER_MODE_UNCHANGED leaves node, children and scene alone.
void CTileEditorDrawManagerNode::SetRenderMode(int32_t mode)
{
    if (mode == RENDER_MODE_UNCHANGED) {
        return;
    }
    m_RenderMode = mode;
    for (uint32_t index = 0; index < GetChildCount(); ++index) {
        if (auto* child = dynamic_cast<CTileEditorDrawManagerNode*>(GetChild(index))) {
            child->SetRenderMode(mode);
        }
    }
    Passes::ApplyModeToScene(m_Scene, mode);
}

HRESULT CTileEditorDrawManagerNode::Render(IRenderContext* context)
{
    return Passes::RenderNode(this, m_Scene, context, m_RenderMode);
}

HRESULT CTileEditorDrawManagerNode::RenderContents(IRenderContext* context)
{
    IScene* scene = Passes::ChooseScene(m_Scene, context);
    return scene != nullptr ? RenderPasses(scene) : E_FAIL;
}

void CTileEditorDrawManagerNode::ClearLists()
{
    m_Lists.tileDesigns.clear();
    m_Lists.otherItems.clear();
    ClearExtraNodes();
}

HRESULT CTileEditorDrawManagerNode::RenderPasses(IScene* scene)
{
    if (scene == nullptr) {
        return E_FAIL;
    }
    const int32_t m = m_RenderMode;
    // With the editor's outline toggle off the outline pass draws nothing
    // (a byte read from the thread that draws).
    const CTileEditorWnd* editor = g_pTileEditorWnd;
    // Without an editor window the outline pass goes ahead. The refusal comes before BeginPasses,
    // so there is nothing to end.
    if (m == RENDER_MODE_RENDER_OUTLINE && editor != nullptr && editor->IsOutlineShown() == 0) {
        return E_FAIL;
    }
    const SDrawNodeOptions options = GetDrawNodeOptions();
    const bool sceneOutlines = options.outlinesOff == 0 && m == RENDER_MODE_SCENE;
    // Every path from here on has to reach EndPasses, so an early return must not be added below
    // without it.
    Passes::BeginPasses(scene, this, EDrawNodeKind::TILE_EDITOR, m);

    if (m == RENDER_MODE_SCENE || m == RENDER_MODE_RENDER_TEXT_AND_UNITS) {
        // The text-and-units mode draws this list too, but with sceneOutlines false.
        Passes::DrawListWithOutlines(scene, m_Lists.tileDesigns, m, sceneOutlines);
    }
    if (m == RENDER_MODE_SCENE || m == RENDER_MODE_MAP_AND_ICONS || m == RENDER_MODE_RENDER_TEXT_AND_UNITS) {
        Passes::DrawList(scene, m_Lists.otherItems, m);
        Passes::DrawBaseList(scene, GetExtraNodes(), m);
    }
    Passes::DrawLayer(scene, 0);
    Passes::DrawLayer(scene, 1);
    Passes::DrawLayer(scene, 2);
    if (sceneOutlines) {
        // The outlines reach the sections of every layer.
        SetModelBatchIgnoreRenderLayer(1);
        Passes::DrawLayerOutlines(scene, m);
        // Switched back at once, since the setting is not tied to this node and would otherwise
        // still hold for the layers drawn below.
        SetModelBatchIgnoreRenderLayer(0);
    }
    if (m == RENDER_MODE_SCENE) {
        RenderDecalBatches(scene, 0);
    }
    // Layers 1 and 2 are drawn a second time after the decal batches, and layer 0 is not.
    Passes::DrawLayer(scene, 1);
    Passes::DrawLayer(scene, 2);
    if (sceneOutlines) {
        Passes::DrawLayerOutlines(scene, m);
    }
    if (options.particleEffectsOff == 0 && m == RENDER_MODE_SCENE) {
        Passes::DrawEffects(scene, 0);
    }
    Passes::EndPasses(scene);
    return S_OK;
}

CObjectPool<CTileEditorDrawManagerNode>& GetTileEditorDrawManagerNodePool()
{
    // Built on the first call, which C++ guarantees happens once even when several threads arrive
    // together.
    static CObjectPool<CTileEditorDrawManagerNode> pool(TILE_EDITOR_NODES_PER_CHUNK);
    return pool;
}

CTileEditorDrawManagerNode* CreateTileEditorDrawManagerNode(CSceneNode* attached, CDXSASEngine* engine,
                                                            int32_t mode)
{
    CTileEditorDrawManagerNode* node = GetTileEditorDrawManagerNodePool().Acquire();
    if (node == nullptr) {
        return nullptr;
    }
    node->SetAttachedObject(attached);
    node->SetDXSASEngine(engine);
    node->SetRenderMode(mode);
    // A reference is added only when the node comes with none, so the caller gets a node with at
    // least one.
    if (node->GetRefCount() == 0) {
        node->AddRef();
    }
    return node;
}

uint32_t FillTileEditorDrawManagerNode(CTileEditorDrawManagerNode* node, IScene* scene, const CFrustum* frustum)
{
    if (node == nullptr || scene == nullptr) {
        return 0;
    }
    // Emptied first, or the nodes of the last fill would be drawn again beside the new ones.
    node->ClearLists();
    CTileEditorClassifier classifier(*node, scene);
    return Passes::WalkScene(scene, frustum, classifier);
}
