/*
 * Sorts a cut scene's nodes into lists and draws them from back to front, with the render mode
 * deciding which lists take part. FillCutSceneDrawManagerNode empties the lists and walks the
 * scene with the classifier; RenderPasses later reads those lists, so a fill has to come before
 * each draw. The lists hold borrowed pointers and are valid only while the scene's nodes live.
 * Nodes come from a shared pool and drop their lists and scene when they go back to it.
 */
#include "game/CutSceneDrawManagerNode.h"

#include "engine/DrawManager.h"
#include "engine/IBackground.h"
#include "engine/IEffectRenderer.h"
#include "engine/IScene.h"
#include "engine/SceneNode.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"

namespace
{
constexpr uint32_t CUT_SCENE_NODES_PER_CHUNK = 50;

namespace Passes = DrawNodePasses;

class CCutSceneClassifier final : public IDrawNodeClassifier
{
public:
    CCutSceneClassifier(CCutSceneDrawManagerNode& node, IScene* scene) : m_Node(node), m_Scene(scene) {}

    EDrawNodeWalkStep Classify(CSceneNode* item) override
    {
        CCutSceneDrawManagerNode::SLists& lists = m_Node.GetLists();
        void* background = nullptr;
        // The first match wins: a node that answers as a character is not asked whether it is also
        // ground cover or a background.
        if (Passes::Answers(item, IID_CHARACTER_GRAPHIC) || Passes::Answers(item, IID_MULTI_CHARACTER_GRAPHIC)) {
            lists.characters.push_back(item);
        } else if (Passes::Answers(item, IID_GROUND_COVER_GRAPHIC)) {
            // Ground cover enters none of this node's lists; the helper's answer steers the walk
            // directly, while the other branches move on to the next node.
            return Passes::ClassifyGroundCover(m_Scene, item);
        } else if (item->QueryInterface(IID_BACKGROUND, &background) && background != nullptr) {
            // The query's reference serves only to read the background value and is given back
            // below; the list keeps the scene node itself, not the picture interface.
            auto* picture = static_cast<IBackground*>(background);
            (picture->GetBackgroundValue() != 0 ? lists.frontBackgrounds : lists.backBackgrounds).push_back(item);
            picture->Release();
        } else {
            Passes::AddToBaseOrOtherList(&m_Node, lists.otherItems, item);
        }
        return EDrawNodeWalkStep::NEXT;
    }

private:
    CCutSceneDrawManagerNode& m_Node;
    IScene* m_Scene;
};
} // namespace

void CCutSceneDrawManagerNode::OnReleaseToPool()
{
    CDXSASDrawManagerNode::OnReleaseToPool();
    // Emptied on release so that a pooled node keeps no pointers into a scene that may be gone
    // before the node is used again.
    ClearLists();
    m_Scene = nullptr;
}

void CCutSceneDrawManagerNode::OnTakeFromPool()
{
    CDXSASDrawManagerNode::OnTakeFromPool();
    m_Scene = nullptr;
    // As after construction (see CMapDrawManagerNode::OnTakeFromPool).
    m_RenderMode = 0;
}

void CCutSceneDrawManagerNode::SetRenderMode(int32_t mode)
{
    if (mode == RENDER_MODE_UNCHANGED) {
        return;
    }
    m_RenderMode = mode;
    // The cast skips children of other classes, so a nested cut-scene node is reached only through
    // cut-scene parents. Each one reached also applies the mode to its own scene.
    for (uint32_t index = 0; index < GetChildCount(); ++index) {
        if (auto* child = dynamic_cast<CCutSceneDrawManagerNode*>(GetChild(index))) {
            child->SetRenderMode(mode);
        }
    }
    Passes::ApplyModeToScene(m_Scene, mode);
}

HRESULT CCutSceneDrawManagerNode::Render(IRenderContext* context)
{
    if (GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    return Passes::RenderNode(this, m_Scene, context, m_RenderMode);
}

HRESULT CCutSceneDrawManagerNode::RenderContents(IRenderContext* context)
{
    IScene* scene = Passes::ChooseScene(m_Scene, context);
    return scene != nullptr ? RenderPasses(scene) : E_FAIL;
}

void CCutSceneDrawManagerNode::ClearLists()
{
    for (DrawNodeItemList* list :
         {&m_Lists.characters, &m_Lists.backBackgrounds, &m_Lists.frontBackgrounds, &m_Lists.otherItems}) {
        list->clear();
    }
    // The base class's extra nodes are drawn along with the four lists, so they have to be emptied
    // with them or the last fill's nodes would be drawn again.
    ClearExtraNodes();
}

HRESULT CCutSceneDrawManagerNode::RenderPasses(IScene* scene)
{
    if (scene == nullptr) {
        return E_FAIL;
    }
    const int32_t m = m_RenderMode;
    const bool sceneMode = m == RENDER_MODE_SCENE;
    // In the outline mode, for example, both flags are false: the backgrounds, other items and
    // base list are skipped, and only the characters and layers 0 to 2 are drawn.
    const bool mainPasses =
        m == RENDER_MODE_SCENE || m == RENDER_MODE_MAP_AND_ICONS || m == RENDER_MODE_RENDER_TEXT_AND_UNITS;
    Passes::BeginPasses(scene, this, EDrawNodeKind::CUT_SCENE, m);

    if (sceneMode) {
        Passes::DrawList(scene, m_Lists.backBackgrounds, m);
    }
    if (mainPasses) {
        Passes::DrawList(scene, m_Lists.otherItems, m);
    }
    if (sceneMode || m == RENDER_MODE_RENDER_OUTLINE) {
        // The outline option is not consulted: a cut scene is always drawn
        // with its outlines.
        Passes::DrawListWithOutlines(scene, m_Lists.characters, m, sceneMode);
    }
    if (mainPasses) {
        Passes::DrawBaseList(scene, GetExtraNodes(), m);
    }
    Passes::DrawLayer(scene, 0);
    if (m == RENDER_MODE_SCENE) {
        RenderDecalBatches(scene, 0);
    }
    Passes::DrawLayer(scene, 1);
    Passes::DrawLayer(scene, 2);
    if (sceneMode) {
        Passes::DrawLayerOutlines(scene, m);
    }
    // Outside the scene mode nothing is left to draw, so this early return skips no pass; it still
    // has to call EndPasses to match BeginPasses above.
    if (GetEffectRenderer() != nullptr) {
        if (!sceneMode) {
            Passes::EndPasses(scene);
            return S_OK;
        }
        Passes::DrawEffects(scene, 0);
    }
    // Drawn after the effects, so that front pictures cover everything else in the scene.
    if (sceneMode) {
        Passes::DrawList(scene, m_Lists.frontBackgrounds, m);
    }
    Passes::EndPasses(scene);
    return S_OK;
}

CObjectPool<CCutSceneDrawManagerNode>& GetCutSceneDrawManagerNodePool()
{
    static CObjectPool<CCutSceneDrawManagerNode> pool(CUT_SCENE_NODES_PER_CHUNK);
    return pool;
}

CCutSceneDrawManagerNode* CreateCutSceneNode(CSceneNode* attached, CDXSASEngine* engine)
{
    CCutSceneDrawManagerNode* node = GetCutSceneDrawManagerNodePool().Acquire();
    if (node == nullptr) {
        return nullptr;
    }
    node->SetAttachedObject(attached);
    node->SetDXSASEngine(engine);
    // A node may arrive with a count of zero or with a reference already on it; adding one only at
    // zero leaves the caller exactly one to release.
    if (node->GetRefCount() == 0) {
        node->AddRef();
    }
    return node;
}

uint32_t FillCutSceneDrawManagerNode(CCutSceneDrawManagerNode* node, IScene* scene, const CFrustum* frustum)
{
    if (node == nullptr || scene == nullptr) {
        return 0;
    }
    // Without this, a second fill would append to the first one's nodes. The scene passed in is
    // used for the walk alone; the node's own scene is not set here.
    node->ClearLists();
    CCutSceneClassifier classifier(*node, scene);
    return Passes::WalkScene(scene, frustum, classifier);
}
