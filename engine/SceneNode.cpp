/*
 * Implements the tree that scene content hangs in: ownership of children, transforms, bounds and
 * the flags read by update and draw walks. Changes to a node mostly end in SetDirty, which sets
 * the update flag and drops the object cached from the old state. Bounds are lazy: setters only
 * mark them, and GetBoundingBox recomputes them on demand, descending into the children. World
 * matrices are not stored but multiplied together along the parent chain on each request.
 * PreRender and PostRender push and pop the world stack and must be called in pairs.
 */
#include "engine/SceneNode.h"

#include "engine/Renderer/RenderStateManager.h"

#include <algorithm>
#include <cstring>

CSceneNode::CSceneNode() = default;

CSceneNode::~CSceneNode()
{
    // Virtual calls in a destructor resolve to this class, so a subclass's override of
    // RemoveAllChildren or SetDirty does not run from here.
    SetCachedObject(nullptr);
    RemoveAllChildren();
}

// A null out is refused before a reference is taken, and an unknown id clears *out, so a reference
// is owed only when the result is true.
bool CSceneNode::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == IID_CORE_UNKNOWN || interfaceId == IID_SCENE_NODE) {
        AddRef();
        *out = this;
        return true;
    }
    *out = nullptr;
    return false;
}

const char* CSceneNode::GetName() const
{
    return m_Name.c_str();
}

void CSceneNode::SetName(const char* name)
{
    // A std::string cannot be assigned from a null pointer, so null is replaced first.
    m_Name = name != nullptr ? name : "";
}

bool CSceneNode::HasSameName(const CSceneNode* other) const
{
    return other != nullptr && std::strcmp(other->GetName(), GetName()) == 0;
}

HRESULT CSceneNode::Update(float /*seconds*/)
{
    return S_OK;
}

bool CSceneNode::NeedsUpdate(bool recursive) const
{
    // A hidden node answers for its whole subtree: a dirty child below it is not reported until
    // the node is shown.
    if (IsHidden()) {
        return false;
    }
    if (m_NeedsUpdate) {
        return true;
    }
    if (recursive) {
        for (const CSceneNode* child : m_Children) {
            if (child->NeedsUpdate(true)) {
                return true;
            }
        }
    }
    return false;
}

// The cached object goes whichever value is passed, so clearing the flag drops it too. Parents are
// not told; they find the flag through NeedsUpdate(true).
void CSceneNode::SetDirty(bool dirty)
{
    m_NeedsUpdate = dirty;
    SetCachedObject(nullptr);
}

HRESULT CSceneNode::Invalidate()
{
    return S_OK;
}

HRESULT CSceneNode::Restore()
{
    return S_OK;
}

HRESULT CSceneNode::PreRender(IRenderContext* /*context*/)
{
    // Without a renderer (tools, tests) the stack still follows the tree,
    // so drawing code that reads the world matrix finds the right one.
    if (CRenderStateManager* states = GetRenderStateManager()) {
        states->PushWorldMatrix(GetLocalMatrix(nullptr), states->GetRenderer() != nullptr);
    }
    return S_OK;
}

HRESULT CSceneNode::Render(IRenderContext* context)
{
    if (m_ShowBoundingBox) {
        RenderBoundingBox(context);
    }
    return S_OK;
}

HRESULT CSceneNode::PostRender(IRenderContext* /*context*/)
{
    // The same test as in PreRender, so the pop mirrors the push as long as the manager and its
    // renderer stay the same between the two calls.
    if (CRenderStateManager* states = GetRenderStateManager()) {
        states->PopWorldMatrix(states->GetRenderer() != nullptr);
    }
    return S_OK;
}

HRESULT CSceneNode::PushLocalMatrixOnStackOnly()
{
    if (CRenderStateManager* states = GetRenderStateManager()) {
        states->PushWorldMatrix(GetLocalMatrix(nullptr), false);
    }
    return S_OK;
}

HRESULT CSceneNode::PopLocalMatrixOnStackOnly()
{
    if (CRenderStateManager* states = GetRenderStateManager()) {
        states->PopWorldMatrix(false);
    }
    return S_OK;
}

HRESULT CSceneNode::RenderBoundingBox(IRenderContext* context)
{
    // Called for its effect of refreshing m_CombinedBox. The colour is set afterwards because a
    // recomputation overwrites that box with a copy of the own box.
    GetBoundingBox(nullptr);
    m_CombinedBox.SetDebugColor(m_BoxColor[0], m_BoxColor[1], m_BoxColor[2], m_BoxColor[3]);
    return m_CombinedBox.Render(context);
}

HRESULT CSceneNode::AddChild(CSceneNode* node)
{
    if (node == nullptr) {
        return S_OK;
    }
    // Held first: the old parent's release may be the last one otherwise.
    node->AddRef();
    if (CSceneNode* oldParent = node->GetParent()) {
        // Also runs when the node is already a child of this one: it is taken out and appended
        // again, so it moves to the end of the order.
        oldParent->RemoveChild(node);
    }
    m_Children.push_back(node);
    node->SetParent(this);
    SetDirty(true);
    return S_OK;
}

HRESULT CSceneNode::RemoveChild(CSceneNode* node)
{
    const auto found = std::find(m_Children.begin(), m_Children.end(), node);
    if (node == nullptr || found == m_Children.end()) {
        return E_FAIL;
    }
    m_Children.erase(found);
    // The parent pointer is cleared before the release, which may destroy the node; after the
    // release the node must not be touched.
    node->SetParent(nullptr);
    node->Release();
    SetDirty(true);
    return S_OK;
}

HRESULT CSceneNode::RemoveChildOrGrandchild(CSceneNode* node)
{
    if (SUCCEEDED(RemoveChild(node))) {
        return S_OK;
    }
    for (CSceneNode* child : m_Children) {
        if (SUCCEEDED(child->RemoveChild(node))) {
            // The child's RemoveChild has marked only the child dirty, so this node is marked
            // here.
            SetDirty(true);
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CSceneNode::RemoveAllChildren()
{
    // The front is read afresh each round instead of holding an iterator, which the erase would
    // invalidate.
    while (!m_Children.empty()) {
        CSceneNode* child = m_Children.front();
        // Done explicitly rather than left to the child's destructor: a child that someone else
        // still holds survives, but its subtree is emptied all the same.
        child->RemoveAllChildren();
        m_Children.erase(m_Children.begin());
        child->SetParent(nullptr);
        child->Release();
    }
    SetDirty(true);
    return S_OK;
}

void CSceneNode::ReleaseResources()
{
}

CSceneNode* CSceneNode::FindNodeByName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    if (std::strcmp(GetName(), name) == 0) {
        return this;
    }
    // Depth before breadth: with children A and X, where A has its own child named X, the X under
    // A is returned.
    for (CSceneNode* child : m_Children) {
        if (CSceneNode* found = child->FindNodeByName(name)) {
            return found;
        }
    }
    return nullptr;
}

CSceneNode* CSceneNode::FindChildByName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (CSceneNode* child : m_Children) {
        if (std::strcmp(child->GetName(), name) == 0) {
            return child;
        }
    }
    return nullptr;
}

CSceneNode* CSceneNode::GetChild(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Children.size()) {
        return nullptr;
    }
    return m_Children[size_t(index)];
}

const GFXMatrix* CSceneNode::GetLocalMatrix(GFXMatrix* out) const
{
    if (out != nullptr) {
        *out = m_LocalMatrix;
    }
    return &m_LocalMatrix;
}

GFXMatrix* CSceneNode::GetWorldMatrix(GFXMatrix* out) const
{
    if (out == nullptr) {
        return nullptr;
    }
    // Multiplied from the node upwards, local times parent times grandparent. A node at x 2 under
    // a parent at x 10 comes out at x 12. The cost grows with the depth of the tree.
    GFXMatrix world = m_LocalMatrix;
    for (const CSceneNode* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
        world = GFXMatrixMultiply(world, *ancestor->GetLocalMatrix(nullptr));
    }
    *out = world;
    return out;
}

void CSceneNode::SetLocalMatrix(const GFXMatrix* matrix)
{
    m_LocalMatrix = matrix != nullptr ? *matrix : GFXMatrix();
    SetDirty(true);
}

void CSceneNode::SetWorldMatrix(const float* matrix)
{
    if (matrix == nullptr) {
        return;
    }
    GFXMatrix world;
    std::copy(matrix, matrix + 16, world.m);
    GFXMatrix parentWorld;
    GFXMatrix parentInverse;
    // Since world is local times parent world, local is world times the parent's inverse: a world
    // x of 12 under a parent at x 10 gives a local x of 2. The order of the tests matters, as the
    // first call fills parentWorld for the inversion.
    if (m_Parent != nullptr && m_Parent->GetWorldMatrix(&parentWorld) != nullptr &&
        GFXMatrixInverse(&parentInverse, parentWorld)) {
        world = GFXMatrixMultiply(world, parentInverse);
    }
    SetLocalMatrix(&world);
}

// The returned pointer is to the member itself, so its contents change at the next recomputation;
// pass out to keep a copy.
const CBoundingBox* CSceneNode::GetBoundingBox(CBoundingBox* out)
{
    if (m_BoundsDirty) {
        RecalculateBoundingBox();
    }
    if (out != nullptr) {
        *out = m_CombinedBox;
    }
    return &m_CombinedBox;
}

void CSceneNode::SetLocalBoundingBox(const CBoundingBox* box)
{
    if (box != nullptr) {
        m_OwnBox = *box;
    } else {
        m_OwnBox.SetEmpty();
    }
    SetBoundsDirty();
}

const CBoundingBox* CSceneNode::GetLocalBoundingBox(CBoundingBox* out) const
{
    if (out != nullptr) {
        *out = m_OwnBox;
    }
    return &m_OwnBox;
}

HRESULT CSceneNode::RecalculateBoundingBox()
{
    if (!m_BoundsDirty) {
        return S_OK;
    }
    m_CombinedBox = m_OwnBox;
    for (CSceneNode* child : m_Children) {
        // Recurses: a child whose own bounds are marked dirty recomputes its subtree first.
        const CBoundingBox* childCombined = child->GetBoundingBox(nullptr);
        if (!childCombined->IsEmpty()) {
            // The extent alone, without the child's debug lines' objects.
            CBoundingBox childBox;
            childBox.InitFromMinMax(childCombined->GetMin(), childCombined->GetMax());
            // Brings the child's box into this node's space before merging. A child box of x 0 to
            // 1 moved by 5 becomes 5 to 6; with an own box of 0 to 2 the result spans 0 to 6.
            childBox.Transform(child->GetLocalMatrix(nullptr));
            m_CombinedBox.AddBox(childBox);
        }
    }
    m_BoundsDirty = false;
    // Reading the bounds can therefore mark the node dirty and release its cached object, when a
    // recomputation was due.
    SetDirty(true);
    return S_OK;
}

void CSceneNode::SetBoundingBoxColor(float red, float green, float blue, float alpha)
{
    m_BoxColor[0] = red;
    m_BoxColor[1] = green;
    m_BoxColor[2] = blue;
    m_BoxColor[3] = alpha;
    m_OwnBox.SetDebugColor(red, green, blue, alpha);
    m_CombinedBox.SetDebugColor(red, green, blue, alpha);
    SetDirty(true);
}

HRESULT CSceneNode::CenterOnOrigin()
{
    if (!m_CenterOnOrigin) {
        return S_OK;
    }
    const GFXVector3 center = GetBoundingBox(nullptr)->GetCenter();
    // Starts from identity, so the old rotation and scale are replaced along with the position.
    // With a box of x 2 to 6 the centre is 4 and m[12] becomes -4. The box is in the node's own
    // space, so a repeated call gives the same matrix.
    GFXMatrix translation;
    translation.m[12] = -center.x;
    translation.m[13] = -center.y;
    translation.m[14] = -center.z;
    SetLocalMatrix(&translation);
    return S_OK;
}

void CSceneNode::SetHidden(bool hidden)
{
    // m_Visible is the opposite of hidden, so unequal values mean nothing changes: hiding (true) a
    // node that is already hidden (m_Visible false) returns here.
    if (hidden != m_Visible) {
        return;
    }
    SetDirty(true);
    m_Visible = !hidden;
}

void CSceneNode::SetUserFlag(bool flag)
{
    if (flag != m_UserFlag) {
        SetDirty(true);
    }
    m_UserFlag = flag;
}

void CSceneNode::SetDeferredRender(bool deferred)
{
    m_DeferredRender = deferred;
    // Marked dirty even when the value stays the same, unlike SetHidden and SetUserFlag.
    SetDirty(true);
}

HRESULT CSceneNode::Initialize(IRenderContext* /*scene*/)
{
    m_Initialized = true;
    return S_OK;
}

void CSceneNode::SetCachedObject(ICoreUnknown* object)
{
    // The new reference is taken before the old one is dropped, so setting the object already
    // cached cannot destroy it.
    if (object != nullptr) {
        object->AddRef();
    }
    if (m_CachedObject != nullptr) {
        m_CachedObject->Release();
    }
    m_CachedObject = object;
}
