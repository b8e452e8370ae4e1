/*
 * Draws a 3D view's contents, either directly or through its engine's chain of effects, and
 * supplies the pooled nodes that do so. BuildSceneDrawTree first fills a node with the visible
 * children and the deferred extra nodes; Render then runs between the scene node's PreRender and
 * PostRender and reaches RenderContents itself or leaves that to the engine. A node keeps one
 * reference on its engine until another is set, the node returns to the pool or it is destroyed.
 */
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"

#include "engine/BoundingBox.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/DrawTreeBuilder.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/SceneNode.h"

#include <vector>

namespace
{
constexpr uint32_t DXSAS_NODE_CHUNK_SIZE = 50;
} // namespace

CDXSASDrawManagerNode::~CDXSASDrawManagerNode()
{
    ReleaseEngine();
}

void CDXSASDrawManagerNode::OnReleaseToPool()
{
    CDrawManagerNode::OnReleaseToPool();
    ReleaseEngine();
}

void CDXSASDrawManagerNode::OnTakeFromPool()
{
    CDrawManagerNode::OnTakeFromPool();
    m_Engine = nullptr;
}

HRESULT CDXSASDrawManagerNode::Render(IRenderContext* context)
{
    // The node's own context wins; the one passed in serves only when it has none.
    IRenderContext* used = GetRenderContext() != nullptr ? GetRenderContext() : context;
    CSceneNode* sceneNode = GetAttachedObject();
    if (sceneNode != nullptr) {
        sceneNode->PreRender(used);
        // A deferred scene node skips only its Render here; PreRender and PostRender still run.
        if (!sceneNode->IsDeferredRender()) {
            sceneNode->Render(used);
        }
    }
    // The chain draws the contents where its scripts choose (RenderScene);
    // a failed run is the engine's to log, and the frame goes on.
    if (m_Engine != nullptr && m_Engine->GetEnabledEffectCount() != 0) {
        m_Engine->Execute(this, used);
    } else {
        RenderContents(used);
    }
    if (sceneNode != nullptr) {
        sceneNode->PostRender(used);
    }
    return S_OK;
}

HRESULT CDXSASDrawManagerNode::RenderContents(IRenderContext* context)
{
    // The own context gets the begin and end calls, while the drawing goes to the context passed
    // in. From Render's direct call the two are the same whenever the node has its own.
    IRenderContext* own = GetRenderContext();
    if (own != nullptr) {
        own->BeginContext();
    }
    for (uint32_t index = 0; index < GetChildCount(); ++index) {
        GetChild(index)->Render(context);
    }
    const std::vector<CSceneNode*>& extraNodes = GetExtraNodes();
    CRenderStateManager* states = GetRenderStateManager();
    if (!extraNodes.empty() && states != nullptr) {
        // Taken once, so every push and its pop use the same flag. Without a renderer the matrix
        // stack is still kept, but no render state is touched.
        const bool apply = states->GetRenderer() != nullptr;
        // The identity under them: each extra node's world matrix is the
        // whole of its placement, whatever the stack held before.
        states->PushWorldMatrix(nullptr, apply);
        if (apply) {
            // Blended nodes that wrote depth could hide others drawn after them and lying behind.
            states->PushRenderState(GFXRS_ZWRITEENABLE, 0);
            states->PushRenderState(GFXRS_ALPHABLENDENABLE, 1);
        }
        // Nodes added as A, B, C are drawn C, B, A.
        for (auto it = extraNodes.rbegin(); it != extraNodes.rend(); ++it) {
            if (*it == nullptr) {
                continue;
            }
            GFXMatrix world;
            (*it)->GetWorldMatrix(&world);
            states->PushWorldMatrix(&world, apply);
            (*it)->Render(context);
            states->PopWorldMatrix(apply);
        }
        if (apply) {
            states->PopRenderState(GFXRS_ALPHABLENDENABLE);
            states->PopRenderState(GFXRS_ZWRITEENABLE);
        }
        states->PopWorldMatrix(apply);
    } else if (!extraNodes.empty()) {
        // No render states (tools without a renderer): drawn where they are.
        for (auto it = extraNodes.rbegin(); it != extraNodes.rend(); ++it) {
            if (*it != nullptr) {
                (*it)->Render(context);
            }
        }
    }
    if (own != nullptr) {
        own->RenderModelBatches();
        own->EndContext();
    }
    return S_OK;
}

void CDXSASDrawManagerNode::SetDXSASEngine(CDXSASEngine* engine)
{
    // Referencing the new engine first matters when it is the one already held: a sole reference
    // goes 1, 2, 1, where releasing first would reach 0 and destroy it.
    if (engine != nullptr) {
        engine->AddRef();
    }
    ReleaseEngine();
    m_Engine = engine;
}

void CDXSASDrawManagerNode::ReleaseEngine()
{
    if (m_Engine != nullptr) {
        // The member is cleared before Release, so anything the release sets off finds the node
        // without an engine, and a second call does nothing.
        CDXSASEngine* engine = m_Engine;
        m_Engine = nullptr;
        engine->Release();
    }
}

CDrawManagerNodePool& GetDXSASDrawManagerNodePool()
{
    // Built on the first call, which the language makes safe when several threads arrive together.
    static CDrawManagerNodePool pool(DXSAS_NODE_CHUNK_SIZE, &TDrawManagerNodeArray<CDXSASDrawManagerNode>::Make);
    return pool;
}

CDXSASDrawManagerNode* CreateDXSASDrawManagerNode(CSceneNode* sceneNode, CDXSASEngine* engine)
{
    // The pool makes only these nodes.
    auto* node = static_cast<CDXSASDrawManagerNode*>(GetDXSASDrawManagerNodePool().TakeNode());
    if (node == nullptr) {
        return nullptr;
    }
    node->SetAttachedObject(sceneNode);
    node->SetDXSASEngine(engine);
    // A count of 1 stays 1 and a count of 0 becomes 1. Adding one regardless could leave 2, and
    // the caller's single Release would not return the node.
    if (node->GetRefCount() == 0) {
        node->AddRef();
    }
    return node;
}

int BuildSceneDrawTree(CDXSASDrawManagerNode* node, IScene* scene, uint32_t* culled)
{
    if (node == nullptr || scene == nullptr) {
        return 0;
    }
    // Must come before the tree is built, or culling would use the frustum of an earlier camera
    // position.
    scene->UpdateFrustum();
    scene->SetFlags(IScene::FLAG_CLEAR);
    // Otherwise the deferred nodes of the last build would be drawn again beside the new ones.
    node->ClearExtraNodes();
    std::vector<CSceneNode*> collected;
    const int made = BuildDrawTree(scene->GetRoot(), &collected, node, scene, scene->GetFrustum(), culled);
    // The collected order is kept here; RenderContents is what reverses it.
    for (CSceneNode* deferred : collected) {
        node->AddExtraNode(deferred);
    }
    return made;
}

void ReleaseDXSASNodePoolChunks()
{
    // The nodes live in the chunks, so none taken from this pool may be used after this.
    GetDXSASDrawManagerNodePool().ReleaseChunks();
}
