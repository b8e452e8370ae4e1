/*
 * Draws a tree of scene nodes depth first and manages how its nodes are shared, moved and handed
 * back to their pool. Children and extra nodes are held by reference while the parent pointer is
 * not, so each step that drops a child clears that pointer before letting go. Releasing a pooled
 * node down to its last reference empties it, which releases its children in turn, so a whole tree
 * can go back through one release of its root. Taking a node out again resets its fields without
 * releasing anything, and so relies on that earlier emptying.
 */
#include "engine/DrawManagerNode.h"

#include "engine/DrawManagerNodePool.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/IRenderContext.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/SceneNode.h"

#include <algorithm>

CDrawManagerNode::CDrawManagerNode() = default;

CDrawManagerNode::CDrawManagerNode(CSceneNode* sceneNode)
{
    // Works on a new node because m_SceneNode starts as null, so there is no old scene node to
    // release.
    SetAttachedObject(sceneNode);
}

CDrawManagerNode::~CDrawManagerNode()
{
    // Children go first and lose their parent pointer on the way, so a child someone else still
    // holds does not point at a destroyed node.
    ReleaseChildren();
    ReleaseExtraNodes();
    if (m_SceneNode != nullptr) {
        m_SceneNode->Release();
        m_SceneNode = nullptr;
    }
}

int32_t CDrawManagerNode::Release()
{
    if (m_Pool == nullptr) {
        return CCoreRefCount::Release();
    }
    // Decided on what this call's own decrement left, never on a count read
    // before it: two releases at once see different results, so exactly one
    // of them returns the node and none is lost. Pooled nodes are kept
    // alive, so the decrement never deletes.
    const int32_t left = CCoreRefCount::Release();
    // With three references, this leaves 2 and the node stays in use; with two, it leaves 1, the
    // pool's own, and the node goes back.
    if (left > 1) {
        return left;
    }
    // Emptied before it is handed over, because once returned the node may be taken by another
    // thread.
    OnReleaseToPool();
    m_Pool->ReturnNode(this);
    if (left == 0) {
        // Released at the pool's own reference (or past it): that one stays.
        AddRef();
    }
    return 1;
}

void CDrawManagerNode::OnReleaseToPool()
{
    if (m_SceneNode != nullptr) {
        // The member is cleared before the release, so code run by that release finds no scene
        // node attached here.
        CSceneNode* sceneNode = m_SceneNode;
        m_SceneNode = nullptr;
        sceneNode->Release();
    }
    ReleaseChildren();
    ReleaseExtraNodes();
    m_Parent = nullptr;
}

// Also clears the name and render context, which the return to the pool leaves in place.
void CDrawManagerNode::OnTakeFromPool()
{
    // What a previous use held was released when it came back.
    m_SceneNode = nullptr;
    m_RenderContext = nullptr;
    m_Name.clear();
    m_ExtraNodes.clear();
    m_Children.clear();
    m_Parent = nullptr;
}

// The pointer may lead into m_Name, so it holds only until the name is changed or the node is
// reused.
const char* CDrawManagerNode::GetName() const
{
    if (!m_Name.empty()) {
        return m_Name.c_str();
    }
    return m_SceneNode != nullptr ? m_SceneNode->GetName() : nullptr;
}

HRESULT CDrawManagerNode::Render(IRenderContext* context)
{
    // A node's own context replaces the inherited one for its scene node, its extra nodes and the
    // whole subtree, until a deeper node brings its own.
    IRenderContext* used = m_RenderContext != nullptr ? m_RenderContext : context;
    if (m_SceneNode != nullptr) {
        m_SceneNode->PreRender(used);
        if (!m_SceneNode->IsDeferredRender()) {
            m_SceneNode->Render(used);
        }
    }
    // The context spans the children and extra nodes only: the scene node's own drawing comes
    // before it begins, and PostRender after it ends.
    if (m_RenderContext != nullptr) {
        m_RenderContext->BeginContext();
    }
    // The depth tells the deferred text which texts were queued deeper in
    // the tree than an image about to be drawn.
    CMWinStripEngine* strips = GetMWinStripEngine();
    if (strips != nullptr) {
        strips->PushDepth();
    }
    for (CDrawManagerNode* child : m_Children) {
        child->Render(used);
    }
    if (strips != nullptr) {
        strips->PopDepth();
    }
    if (!m_ExtraNodes.empty()) {
        CRenderStateManager* states = GetRenderStateManager();
        // Without a renderer the states are left alone, and the matrix stack gets the same flag on
        // push and pop so the two stay matched.
        const bool apply = states != nullptr && states->GetRenderer() != nullptr;
        if (apply) {
            states->PushRenderState(GFXRS_ZWRITEENABLE, 0);
            states->PushRenderState(GFXRS_ALPHABLENDENABLE, 1);
        }
        // Walked backwards: nodes added as A, B, C are drawn C, B, A, each under its own world
        // matrix.
        for (auto it = m_ExtraNodes.rbegin(); it != m_ExtraNodes.rend(); ++it) {
            GFXMatrix world;
            (*it)->GetWorldMatrix(&world);
            if (states != nullptr) {
                states->PushWorldMatrix(&world, apply);
            }
            (*it)->Render(used);
            if (states != nullptr) {
                states->PopWorldMatrix(apply);
            }
        }
        if (apply) {
            // Popped in the reverse order of the pushes, giving back the values in force before
            // the extra nodes.
            states->PopRenderState(GFXRS_ALPHABLENDENABLE);
            states->PopRenderState(GFXRS_ZWRITEENABLE);
        }
    }
    if (m_RenderContext != nullptr) {
        m_RenderContext->EndContext();
    }
    if (m_SceneNode != nullptr) {
        m_SceneNode->PostRender(used);
    }
    return S_OK;
}

void CDrawManagerNode::SetName(const char* name)
{
    m_Name.assign(name != nullptr ? name : "");
}

void CDrawManagerNode::SetAttachedObject(CSceneNode* sceneNode)
{
    // The new reference is taken before the old is dropped. Setting the same scene node again with
    // one reference goes 1, 2, 1; the other order would reach 0 and destroy it.
    if (sceneNode != nullptr) {
        sceneNode->AddRef();
    }
    if (m_SceneNode != nullptr) {
        m_SceneNode->Release();
    }
    m_SceneNode = sceneNode;
    m_Name.assign(sceneNode != nullptr ? sceneNode->GetName() : "");
}

// Duplicates are not filtered: a scene node added twice holds two references and is drawn twice.
void CDrawManagerNode::AddExtraNode(CSceneNode* sceneNode)
{
    if (sceneNode == nullptr) {
        return;
    }
    sceneNode->AddRef();
    m_ExtraNodes.push_back(sceneNode);
}

HRESULT CDrawManagerNode::AddChild(CDrawManagerNode* child)
{
    if (child == nullptr) {
        return S_OK;
    }
    // Held through the move: the old parent's release would return it.
    child->AddRef();
    // Adding a child to the parent it already has moves it to the end of the list, with its
    // reference count unchanged.
    if (CDrawManagerNode* oldParent = child->m_Parent) {
        const auto found = std::find(oldParent->m_Children.begin(), oldParent->m_Children.end(), child);
        if (found != oldParent->m_Children.end()) {
            oldParent->m_Children.erase(found);
            // Drops the old parent's reference through the base class, bypassing the override that
            // could send the node back to the pool in mid-move.
            child->CCoreRefCount::Release();
        }
    }
    m_Children.push_back(child);
    child->m_Parent = this;
    return S_OK;
}

HRESULT CDrawManagerNode::RemoveChild(CDrawManagerNode* child)
{
    const auto found = std::find(m_Children.begin(), m_Children.end(), child);
    if (child == nullptr || found == m_Children.end()) {
        return E_FAIL;
    }
    m_Children.erase(found);
    // Cleared before the release, after which the child may already be back in the pool or
    // deleted.
    child->m_Parent = nullptr;
    child->Release();
    return S_OK;
}

CDrawManagerNode* CDrawManagerNode::GetChild(uint32_t index) const
{
    return index < m_Children.size() ? m_Children[index] : nullptr;
}

void CDrawManagerNode::HandOverTree()
{
    if (m_SceneNode != nullptr) {
        m_SceneNode->OnDrawTreeHandedOver();
    }
    for (CDrawManagerNode* child : m_Children) {
        child->HandOverTree();
    }
}

void CDrawManagerNode::SwapInTree()
{
    if (m_SceneNode != nullptr) {
        m_SceneNode->OnDrawTreeSwappedIn();
    }
    for (CDrawManagerNode* child : m_Children) {
        child->SwapInTree();
    }
}

// Setting the pool is what switches Release from deleting the node to returning it.
void CDrawManagerNode::SetPoolPlace(CDrawManagerNodePool* pool, uint32_t chunkNumber, uint32_t poolIndex)
{
    m_Pool = pool;
    m_ChunkNumber = chunkNumber;
    m_PoolIndex = poolIndex;
}

void CDrawManagerNode::ReleaseChildren()
{
    // Emptied before the releases: a returning child must not find itself
    // still listed here.
    std::vector<CDrawManagerNode*> children;
    children.swap(m_Children);
    for (CDrawManagerNode* child : children) {
        child->m_Parent = nullptr;
        child->Release();
    }
    // The vector's room is kept: the next tree reuses it without allocating.
    children.clear();
    m_Children.swap(children);
}

void CDrawManagerNode::ReleaseExtraNodes()
{
    for (CSceneNode* node : m_ExtraNodes) {
        node->Release();
    }
    m_ExtraNodes.clear();
}

CDrawManagerNode* TakeNode()
{
    return GetDrawManagerNodePool().TakeNode();
}

CDrawManagerNode* CreateForMWinNode(CSceneNode* sceneNode)
{
    CDrawManagerNode* node = TakeNode();
    if (node == nullptr) {
        return nullptr;
    }
    node->SetAttachedObject(sceneNode);
    // Makes sure the caller gets a node with at least one reference, whatever count it came with.
    if (node->GetRefCount() == 0) {
        node->AddRef();
    }
    return node;
}
