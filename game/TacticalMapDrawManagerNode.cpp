/*
 * Sorts a scene's items into lists by kind and draws those lists in a fixed order for the tactical
 * view. FillTacticalMapDrawManagerNode empties the lists, walks the scene with the classifier and
 * sorts the HUD quads. RenderPasses only reads the result, so the fill has to come first, and the
 * render mode decides which lists a pass draws. Nodes come from a shared pool; refilling a node
 * and returning it to the pool both go through ClearLists.
 */
#include "game/TacticalMapDrawManagerNode.h"

#include "engine/IEffectRenderer.h"
#include "engine/IScene.h"
#include "engine/SceneNode.h"
#include "game/DrawNodeOptions.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/SceneNodes/OrvaneModelBatch.h"
#include "game/hud/HUDGraphic.h"
#include "game/hud/HUDNodeOrder.h"

namespace
{
constexpr uint32_t TACTICAL_MAP_NODES_PER_CHUNK = 50;

namespace Passes = DrawNodePasses;

class CTacticalClassifier final : public IDrawNodeClassifier
{
public:
    explicit CTacticalClassifier(CTacticalMapDrawManagerNode& node) : m_Node(node) {}

    EDrawNodeWalkStep Classify(CSceneNode* item) override
    {
        CTacticalMapDrawManagerNode::SLists& lists = m_Node.GetLists();
        // The first interface that answers wins, so the order of these tests matters: an item
        // answering for both terrain and water goes into the terrain list only and is not drawn
        // twice.
        if (Passes::Answers(item, IID_TERRAIN_GRAPHIC)) {
            lists.terrain.push_back(item);
        } else if (Passes::Answers(item, IID_CLIFF_GRAPHIC)) {
            lists.cliffs.push_back(item);
        } else if (Passes::Answers(item, IID_CHASM_EDGE_GRAPHIC)) {
            lists.chasmEdges.push_back(item);
        } else if (Passes::Answers(item, IID_WATER_GRAPHIC)) {
            lists.water.push_back(item);
        } else if (Passes::Answers(item, IID_TACTICAL_UNDERLAY_GRAPHIC)) {
            lists.underlays.push_back(item);
        } else if (Passes::Answers(item, IID_HUD_GRAPHIC)) {
            lists.hudGraphics.push_back(item);
        } else {
            Passes::AddToBaseOrOtherList(&m_Node, lists.otherItems, item);
        }
        return EDrawNodeWalkStep::NEXT;
    }

private:
    CTacticalMapDrawManagerNode& m_Node;
};
} // namespace

void CTacticalMapDrawManagerNode::OnReleaseToPool()
{
    CMapDrawManagerNode::OnReleaseToPool();
    // The pool may hand this object out again, so the borrowed item pointers must not outlive this
    // use.
    ClearLists();
}

void CTacticalMapDrawManagerNode::SetRenderMode(int32_t mode)
{
    // This value asks to keep the present mode; it is not stored, and the children are not
    // visited.
    if (mode == RENDER_MODE_UNCHANGED) {
        return;
    }
    StoreRenderMode(mode);
    for (uint32_t index = 0; index < GetChildCount(); ++index) {
        // Children of this class pass the mode on to their own children. A child of another class
        // is skipped together with everything below it.
        if (auto* child = dynamic_cast<CTacticalMapDrawManagerNode*>(GetChild(index))) {
            child->SetRenderMode(mode);
        }
    }
}

void CTacticalMapDrawManagerNode::ClearLists()
{
    // A list added to SLists has to be named here too, or its items would pile up from one fill to
    // the next.
    for (DrawNodeItemList* list : {&m_Lists.terrain, &m_Lists.cliffs, &m_Lists.chasmEdges, &m_Lists.water,
                                   &m_Lists.underlays, &m_Lists.hudGraphics, &m_Lists.otherItems}) {
        list->clear();
    }
    ClearExtraNodes();
}

HRESULT CTacticalMapDrawManagerNode::RenderPasses(IScene* scene)
{
    if (scene == nullptr) {
        return E_FAIL;
    }
    const int32_t m = GetRenderMode();
    const SDrawNodeOptions options = GetDrawNodeOptions();
    const bool outlines = options.outlinesOff == 0;
    Passes::BeginPasses(scene, this, EDrawNodeKind::TACTICAL, m);

    if (m == RENDER_MODE_SCENE) {
        Passes::DrawList(scene, m_Lists.underlays, RENDER_MODE_UNCHANGED);
        Passes::DrawTerrainList(scene, m_Lists.terrain, m, outlines);
        Passes::DrawListTwice(scene, m_Lists.cliffs, outlines);
        Passes::DrawListTwice(scene, m_Lists.chasmEdges, outlines);
        RenderDecalBatches(scene, 0);
    }
    if (m == RENDER_MODE_SCENE || m == RENDER_MODE_RENDER_OUTLINE) {
        // The outline pass draws these items again, but the outline flag is handed over in the
        // scene pass only.
        Passes::DrawListWithOutlines(scene, m_Lists.otherItems, m, outlines && m == RENDER_MODE_SCENE);
    }
    Passes::DrawBaseList(scene, GetExtraNodes(), m);
    Passes::DrawLayer(scene, 0);
    Passes::DrawLayer(scene, 1);
    Passes::DrawLayer(scene, 2);
    // With outlines on, the passes after the scene pass go straight to the
    // effects (which end them); the water belongs to the scene pass alone.
    if (outlines && m == RENDER_MODE_SCENE) {
        // The outlines reach the sections of every layer.
        SetModelBatchIgnoreRenderLayer(1);
        Passes::DrawLayerOutlines(scene, m);
        // Reset at once, so that the water and effects below are not drawn with layers ignored.
        SetModelBatchIgnoreRenderLayer(0);
    }
    if (m == RENDER_MODE_SCENE) {
        Passes::DrawList(scene, m_Lists.water, RENDER_MODE_UNCHANGED);
    }
    if (options.particleEffectsOff == 0 && GetEffectRenderer() != nullptr) {
        // This early return needs its own EndPasses to match BeginPasses. It skips only the HUD
        // quads, which belong to the scene pass anyway.
        if (m != RENDER_MODE_SCENE) {
            Passes::EndPasses(scene);
            return S_OK;
        }
        Passes::DrawEffects(scene, 0);
    }
    if (m == RENDER_MODE_SCENE) {
        // Drawn last, so that the quads lie over the water and the effects.
        Passes::DrawList(scene, m_Lists.hudGraphics, RENDER_MODE_UNCHANGED);
    }
    Passes::EndPasses(scene);
    return S_OK;
}

CObjectPool<CTacticalMapDrawManagerNode>& GetTacticalMapDrawManagerNodePool()
{
    // Built on the first call, so it does not depend on the construction order of other globals.
    static CObjectPool<CTacticalMapDrawManagerNode> pool(TACTICAL_MAP_NODES_PER_CHUNK);
    return pool;
}

CTacticalMapDrawManagerNode* CreateTacticalMapDrawManagerNode(CSceneNode* attached, CDXSASEngine* engine,
                                                              int32_t mode)
{
    CTacticalMapDrawManagerNode* node = GetTacticalMapDrawManagerNodePool().Acquire();
    if (node == nullptr) {
        return nullptr;
    }
    node->SetAttachedObject(attached);
    node->SetDXSASEngine(engine);
    // With RENDER_MODE_UNCHANGED the node keeps the mode it came with.
    node->SetRenderMode(mode);
    // Ensures the caller gets a node with at least one reference, without adding a second to one
    // that already has a count.
    if (node->GetRefCount() == 0) {
        node->AddRef();
    }
    return node;
}

uint32_t FillTacticalMapDrawManagerNode(CTacticalMapDrawManagerNode* node, IScene* scene)
{
    if (node == nullptr || scene == nullptr) {
        return 0;
    }
    // The classifier only appends, so the lists must be empty before the walk.
    node->ClearLists();
    CTacticalClassifier classifier(*node);
    const uint32_t classified = Passes::WalkScene(scene, nullptr, classifier);
    CHUDManager::SortHUDNodes(node->GetLists().hudGraphics.Items());
    return classified;
}
