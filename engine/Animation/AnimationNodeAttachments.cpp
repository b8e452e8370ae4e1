/*
 * Keeps the list of scene nodes that hang on an animated node, and places, updates, draws,
 * measures and releases them. An attach call resolves a frame, bone or locator and stores a record
 * holding a reference to the node; for a frame it also stores the frame's offset and bone. Drawing
 * and bounds later combine that offset with the bone's current transform. Lookups hand out nodes
 * with a reference added, which the caller has to release. The editing methods call each other
 * with m_NodeLock held, so it has to be recursive. Detaching a node also ends a pose link from it
 * back to this one.
 */
#include "engine/Animation/AnimationNode.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationNodeInternal.h"
#include "engine/Animation/BoneTransformMatrix.h"
#include "engine/Animation/ISkeletonLocalFrame.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Quaternion.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/RenderStateManager.h"

namespace
{
constexpr const char* NODE_ATTACHMENTS_FILE = "Animation\\AnimationNode";

// The node's animation interface with a reference, or null.
SmartPtr<IAnimationNode> AsAttachedAnimationNode(CSceneNode* node)
{
    SmartPtr<IAnimationNode> result;
    IAnimationNode* found = nullptr;
    if (node != nullptr && node->QueryInterface(IID_ANIMATION_NODE, reinterpret_cast<void**>(&found))) {
        result.Attach(found);
    }
    return result;
}

// Goes depth first, parent before children. A hidden node with GetUpdateWhenHidden set still gets
// its own Update, but its children do not. Hidden is asked a second time because Update itself may
// change it.
void UpdateAttachedNodeTree(CSceneNode* node, float seconds)
{
    if (node->IsHidden() && node->GetUpdateWhenHidden() == 0) {
        return;
    }
    node->Update(seconds);
    if (node->IsHidden()) {
        return;
    }
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        if (CSceneNode* child = node->GetChild(i); child != nullptr) {
            UpdateAttachedNodeTree(child, seconds);
        }
    }
}
} // namespace

// Builds a matrix from the frame's rotation and translation only; scale is not carried over. A
// null frame leaves the default matrix in out, so callers can pass on the result of a GetFrame
// that found nothing.
void CAnimationNode::GetFrameMatrix(ISkeletonLocalFrame* frame, GFXMatrix* out)
{
    if (out == nullptr) {
        return;
    }
    *out = GFXMatrix{};
    if (frame == nullptr) {
        return;
    }
    SBoneTransform transform = platform::anim::IdentityTransform();
    // Relative to the bone the frame tree is fixed to.
    frame->GetTransformToRoot(transform);
    const SQuaternion rotation{transform.rotation.x, transform.rotation.y, transform.rotation.z,
                               transform.rotation.w};
    SetRotationQuaternionMatrix(out->m, NormalizeQuaternion(rotation));
    out->m[12] = transform.translation.x;
    out->m[13] = transform.translation.y;
    out->m[14] = transform.translation.z;
}

// Returns 1 once the node is attached, 0 for a null node or a frame out of range. Without replace
// several nodes can share a frame; with it, the first record on the frame is taken off beforehand.
// The lock spans both steps, so other holders of m_NodeLock do not see the frame empty in between.
// A childSkeleton or childFrame of -1 means the child's origin is placed on the frame.
int32_t CAnimationNode::AttachNodeToFrame(int32_t skeleton, int32_t frame, CSceneNode* node, int32_t replace,
                                          int32_t recalculateBounds, int32_t childSkeleton, int32_t childFrame)
{
    if (node == nullptr || frame < 0 || uint32_t(frame) >= GetFrameCount(skeleton)) {
        return 0;
    }
    CRecursiveLockGuard hold(m_NodeLock);
    if (replace != 0) {
        SmartPtr<CSceneNode> present;
        present.Attach(GetAttachedNode(skeleton, frame));
        if (present) {
            DetachNodeFromFrame(skeleton, frame, 0);
        }
    }
    auto attachment = std::make_unique<SNodeAttachment>();
    attachment->skeleton = skeleton;
    attachment->frame = frame;
    attachment->node.Reset(node);
    // The bone is looked up once and stored, so drawing and bounds need no frame lookup. The
    // indexing is unchecked and relies on the range test at the top.
    attachment->bone = m_LocalFrameToBone[size_t(skeleton)][size_t(frame)];
    SmartPtr<ISkeletonLocalFrame> parentFrame;
    parentFrame.Attach(GetFrame(skeleton, frame));
    GetFrameMatrix(parentFrame.Get(), &attachment->localMatrix);
    if (childSkeleton != -1 && childFrame != -1) {
        SmartPtr<IAnimationNode> child = AsAttachedAnimationNode(node);
        if (child) {
            // The child's own frame lands on this frame.
            SmartPtr<ISkeletonLocalFrame> ownFrame;
            ownFrame.Attach(child->GetFrame(childSkeleton, childFrame));
            GFXMatrix own;
            GetFrameMatrix(ownFrame.Get(), &own);
            // Only translation is taken off; the child frame's rotation is not undone. With this
            // frame at x = 10, unrotated, and the child's own frame at x = 2, the offset becomes
            // 8: the child's origin sits at 8 and its frame at 10.
            attachment->localMatrix.m[12] -= own.m[12];
            attachment->localMatrix.m[13] -= own.m[13];
            attachment->localMatrix.m[14] -= own.m[14];
        }
    }
    m_Attachments.push_back(std::move(attachment));
    if (recalculateBounds != 0) {
        SetBoundsDirty();
        RecalculateBoundingBox();
    }
    return 1;
}

// Turns both names into indices and leaves the rest to AttachNodeToFrame. If the node is no
// animation node, childFrame stays -1 and no child offset is applied. A null node needs no test
// here, since AttachNodeToFrame refuses it.
int32_t CAnimationNode::AttachNodeToFrameByName(int32_t skeleton, const char* frameName, CSceneNode* node,
                                                int32_t replace, int32_t recalculateBounds, int32_t childSkeleton,
                                                const char* childFrameName, int32_t reportMissing)
{
    const int32_t frame = FindFrameIndexByName(skeleton, frameName);
    if (frame < 0) {
        if (reportMissing != 0) {
            EchoDebugMessage("ERROR: Could not attach node to frame - no frame found with name '%s'",
                             frameName != nullptr ? frameName : "");
        }
        return 0;
    }
    int32_t childFrame = -1;
    if (childSkeleton != -1) {
        if (SmartPtr<IAnimationNode> child = AsAttachedAnimationNode(node); child) {
            childFrame = child->FindFrameIndexByName(childSkeleton, childFrameName);
        }
    }
    return AttachNodeToFrame(skeleton, frame, node, replace, recalculateBounds, childSkeleton, childFrame);
}

int32_t CAnimationNode::AttachNodeToFrameByBoneIndex(int32_t skeleton, int32_t bone, CSceneNode* node,
                                                     int32_t replace, int32_t recalculateBounds,
                                                     int32_t childSkeleton, int32_t childBone)
{
    if (node == nullptr) {
        return 0;
    }
    const int32_t frame = FindFrameIndexByBoneIndex(skeleton, bone);
    if (frame < 0) {
        EchoDebugMessage("ERROR: Could not attach node to frame - no frame found with bone index '%d'", bone);
        return 0;
    }
    int32_t childFrame = -1;
    if (childSkeleton != -1) {
        if (SmartPtr<IAnimationNode> child = AsAttachedAnimationNode(node); child) {
            childFrame = child->FindFrameIndexByBoneIndex(childSkeleton, childBone);
        }
    }
    return AttachNodeToFrame(skeleton, frame, node, replace, recalculateBounds, childSkeleton, childFrame);
}

// Stores the locator's index, and drawing asks that locator for its matrix each time. Nothing
// already on the locator is replaced. The lock covers just the change to the list; the record is
// built before it and the bounds follow after.
int32_t CAnimationNode::AttachNodeToLocatorByName(int32_t key, const char* locatorName, CSceneNode* node,
                                                  int32_t recalculateBounds)
{
    const int32_t locator = FindLocatorIndexByName(locatorName);
    if (locator < 0 || node == nullptr) {
        return 0;
    }
    auto attachment = std::make_unique<SNodeAttachment>();
    attachment->key = key;
    attachment->locator = locator;
    attachment->node.Reset(node);
    {
        CRecursiveLockGuard hold(m_NodeLock);
        m_Attachments.push_back(std::move(attachment));
    }
    if (recalculateBounds != 0) {
        SetBoundsDirty();
        RecalculateBoundingBox();
    }
    return 1;
}

// Stores a node under a key without naming a frame or a locator. Duplicate keys are accepted, and
// DetachNodeByKey then removes them one per call, oldest first.
int32_t CAnimationNode::AttachNodeWithKey(int32_t key, CSceneNode* node, int32_t recalculateBounds)
{
    if (node == nullptr) {
        return 0;
    }
    auto attachment = std::make_unique<SNodeAttachment>();
    attachment->key = key;
    attachment->node.Reset(node);
    {
        CRecursiveLockGuard hold(m_NodeLock);
        m_Attachments.push_back(std::move(attachment));
    }
    if (recalculateBounds != 0) {
        SetBoundsDirty();
        RecalculateBoundingBox();
    }
    return 1;
}

// The bone index gives a frame, and that frame's name gives the position through
// GetFrameModelPosition. The output is zeroed first, so an unknown bone yields zeros and a log
// line instead of stale values.
void CAnimationNode::GetFrameAtBonePosition(float* out3, int32_t skeleton, int32_t bone)
{
    if (out3 == nullptr) {
        return;
    }
    out3[0] = out3[1] = out3[2] = 0.0f;
    const int32_t frame = FindFrameIndexByBoneIndex(skeleton, bone);
    if (frame < 0) {
        EchoDebugMessage("ERROR: GetFrameAtBonePosition: no frame found with bone index '%d'", bone);
        return;
    }
    SmartPtr<ISkeletonLocalFrame> held;
    held.Attach(GetFrame(skeleton, frame));
    GetFrameModelPosition(skeleton, held ? held->GetName() : nullptr, out3);
}

void CAnimationNode::GetFramePosition(float* out3, int32_t skeleton, const char* frameName)
{
    if (out3 == nullptr) {
        return;
    }
    out3[0] = out3[1] = out3[2] = 0.0f;
    if (FindFrameIndexByName(skeleton, frameName) < 0) {
        EchoDebugMessage("ERROR: GetFramePosition - no frame found with name '%s'",
                         frameName != nullptr ? frameName : "");
        return;
    }
    GetFrameModelPosition(skeleton, frameName, out3);
}

// Reports the translation stored when the node was attached, so it does not follow the animation.
// The first record on the frame decides; zeros can mean no attachment as well as no offset.
void CAnimationNode::GetAttachmentOffset(float* out3, int32_t skeleton, int32_t frame)
{
    if (out3 == nullptr) {
        return;
    }
    out3[0] = out3[1] = out3[2] = 0.0f;
    CRecursiveLockGuard hold(m_NodeLock);
    for (const std::unique_ptr<SNodeAttachment>& attachment : m_Attachments) {
        if (attachment->skeleton == skeleton && attachment->frame == frame && frame >= 0) {
            out3[0] = attachment->localMatrix.m[12];
            out3[1] = attachment->localMatrix.m[13];
            out3[2] = attachment->localMatrix.m[14];
            return;
        }
    }
}

CSceneNode* CAnimationNode::GetAttachedNode(int32_t skeleton, int32_t frame)
{
    CRecursiveLockGuard hold(m_NodeLock);
    for (const std::unique_ptr<SNodeAttachment>& attachment : m_Attachments) {
        if (attachment->skeleton == skeleton && attachment->frame == frame && frame >= 0 && attachment->node) {
            // The reference is added while the lock is still held. Later, another thread could
            // detach the node and drop the last reference before the caller has its own.
            attachment->node->AddRef();
            return attachment->node.Get();
        }
    }
    return nullptr;
}

CSceneNode* CAnimationNode::GetAttachedNodeByFrameName(int32_t skeleton, const char* frameName)
{
    const int32_t frame = FindFrameIndexByName(skeleton, frameName);
    return frame < 0 ? nullptr : GetAttachedNode(skeleton, frame);
}

CSceneNode* CAnimationNode::GetAttachedNodeByBoneIndex(int32_t skeleton, int32_t bone)
{
    const int32_t frame = FindFrameIndexByBoneIndex(skeleton, bone);
    return frame < 0 ? nullptr : GetAttachedNode(skeleton, frame);
}

// The calls that detach a single node end here. Later records move down by one: after index 1 of
// four is removed, the old 2 and 3 are found at 1 and 2, so a remembered index is good only until
// the next detach.
int32_t CAnimationNode::DetachAttachmentAt(size_t index, int32_t recalculateBounds)
{
    {
        CRecursiveLockGuard hold(m_NodeLock);
        if (index >= m_Attachments.size()) {
            return 0;
        }
        // Moved out before the erase, so the node stays referenced while OnNodeDetached works on
        // it, and the list no longer contains it by then.
        std::unique_ptr<SNodeAttachment> attachment = std::move(m_Attachments[index]);
        m_Attachments.erase(m_Attachments.begin() + std::ptrdiff_t(index));
        OnNodeDetached(attachment->node.Get());
        // The record goes here, releasing the node.
    }
    if (recalculateBounds != 0) {
        SetBoundsDirty();
        RecalculateBoundingBox();
    }
    return 1;
}

// The lock is held from the search to the removal, so the index cannot go stale before
// DetachAttachmentAt uses it. One record is removed per call, even if the node is attached twice.
int32_t CAnimationNode::DetachNode(CSceneNode* node, int32_t recalculateBounds)
{
    CRecursiveLockGuard hold(m_NodeLock);
    for (size_t i = 0; i < m_Attachments.size(); ++i) {
        if (node != nullptr && m_Attachments[i]->node.Get() == node) {
            return DetachAttachmentAt(i, recalculateBounds);
        }
    }
    return 0;
}

int32_t CAnimationNode::DetachNodeFromFrameByName(int32_t skeleton, const char* frameName, int32_t recalculateBounds)
{
    const int32_t frame = FindFrameIndexByName(skeleton, frameName);
    return frame < 0 ? 0 : DetachNodeFromFrame(skeleton, frame, recalculateBounds);
}

int32_t CAnimationNode::DetachNodeFromFrame(int32_t skeleton, int32_t frame, int32_t recalculateBounds)
{
    CRecursiveLockGuard hold(m_NodeLock);
    for (size_t i = 0; i < m_Attachments.size(); ++i) {
        if (frame >= 0 && m_Attachments[i]->skeleton == skeleton && m_Attachments[i]->frame == frame) {
            return DetachAttachmentAt(i, recalculateBounds);
        }
    }
    return 0;
}

int32_t CAnimationNode::DetachNodeFromFrameByBoneIndex(int32_t skeleton, int32_t bone, int32_t recalculateBounds)
{
    const int32_t frame = FindFrameIndexByBoneIndex(skeleton, bone);
    return frame < 0 ? 0 : DetachNodeFromFrame(skeleton, frame, recalculateBounds);
}

int32_t CAnimationNode::DetachNodeAt(int32_t index, int32_t recalculateBounds)
{
    return index < 0 ? 0 : DetachAttachmentAt(size_t(index), recalculateBounds);
}

int32_t CAnimationNode::DetachNodeByKey(int32_t key, int32_t recalculateBounds)
{
    CRecursiveLockGuard hold(m_NodeLock);
    for (size_t i = 0; i < m_Attachments.size(); ++i) {
        if (m_Attachments[i]->key == key) {
            return DetachAttachmentAt(i, recalculateBounds);
        }
    }
    return 0;
}

void CAnimationNode::DetachAllNodes(int32_t recalculateBounds, int32_t recursive)
{
    {
        CRecursiveLockGuard hold(m_NodeLock);
        std::vector<std::unique_ptr<SNodeAttachment>> attachments;
        // Swapping the list out leaves m_Attachments empty during the calls below, so a change
        // they make to it cannot upset this loop. The local list is destroyed before the lock is
        // released, and its node references go with it.
        attachments.swap(m_Attachments);
        for (std::unique_ptr<SNodeAttachment>& attachment : attachments) {
            if (recursive != 0) {
                if (SmartPtr<IAnimationNode> child = AsAttachedAnimationNode(attachment->node.Get()); child) {
                    child->DetachAllNodes(recalculateBounds, 1);
                }
            }
            OnNodeDetached(attachment->node.Get());
        }
    }
    if (recalculateBounds != 0) {
        SetBoundsDirty();
        RecalculateBoundingBox();
    }
}

// A child may draw the pose of the node it hangs on. That link has to end with the attachment, or
// the child would go on showing the pose of a node it has left; a link to some other node is kept.
// The detaching methods call this with m_NodeLock held, which is the lock order Render has to
// respect.
void CAnimationNode::OnNodeDetached(CSceneNode* node)
{
    SmartPtr<IAnimationNode> child = AsAttachedAnimationNode(node);
    if (!child) {
        return;
    }
    SmartPtr<IAnimationNode> source;
    source.Attach(child->GetPoseSourceNode());
    if (source.Get() == static_cast<IAnimationNode*>(this)) {
        child->SetPoseSourceNode(nullptr);
    }
}

int32_t CAnimationNode::GetAttachedNodeCount()
{
    CRecursiveLockGuard hold(m_NodeLock);
    return int32_t(m_Attachments.size());
}

CSceneNode* CAnimationNode::GetAttachedNodeAt(int32_t index)
{
    CRecursiveLockGuard hold(m_NodeLock);
    if (index < 0 || size_t(index) >= m_Attachments.size() || !m_Attachments[size_t(index)]->node) {
        return nullptr;
    }
    CSceneNode* node = m_Attachments[size_t(index)]->node.Get();
    node->AddRef();
    return node;
}

// Gives the other node records for the nodes attached here but removes none from this list, so
// both hold them until they are detached here. Neither node's bounds are recalculated; a caller
// that needs them has to ask.
void CAnimationNode::TransferAttachedNodes(IAnimationNode* other)
{
    if (other == nullptr) {
        return;
    }
    IAnimationNode* target = nullptr;
    if (!other->QueryInterface(IID_ANIMATION_NODE, reinterpret_cast<void**>(&target))) {
        return;
    }
    SmartPtr<IAnimationNode> held;
    held.Attach(target);
    CRecursiveLockGuard hold(m_NodeLock);
    for (const std::unique_ptr<SNodeAttachment>& attachment : m_Attachments) {
        if (!attachment->node) {
            continue;
        }
        if (attachment->skeleton == -1) {
            target->AttachNodeWithKey(attachment->key, attachment->node.Get(), 0);
            if (SmartPtr<IAnimationNode> child = AsAttachedAnimationNode(attachment->node.Get()); child) {
                // The child now draws the target's pose. As its source is no longer this node, a
                // later detach here finds a different source in OnNodeDetached and leaves the new
                // link alone.
                child->SetPoseSourceNode(target);
            }
        } else {
            target->AttachNodeToFrame(attachment->skeleton, attachment->frame, attachment->node.Get(), 0, 0, -1, -1);
        }
    }
}

HRESULT CAnimationNode::UpdateAttachedNodes(float seconds)
{
    CRecursiveLockGuard hold(m_AttachmentRenderLock);
    for (const std::unique_ptr<SNodeAttachment>& attachment : m_Attachments) {
        if (attachment->node) {
            UpdateAttachedNodeTree(attachment->node.Get(), seconds);
        }
    }
    return S_OK;
}

HRESULT CAnimationNode::RenderAttachedNodes(IRenderContext* context)
{
    CheckGraphicsThread(NODE_ATTACHMENTS_FILE, __LINE__);
    CRenderStateManager* states = GetRenderStateManager();
    if (states == nullptr) {
        return E_FAIL;
    }
    CRecursiveLockGuard hold(m_AttachmentRenderLock);
    for (const std::unique_ptr<SNodeAttachment>& attachment : m_Attachments) {
        if (attachment->node) {
            RenderAttachedNode(context, attachment->node.Get(), attachment->skeleton, attachment->bone,
                               attachment->locator, attachment->localMatrix, states);
        }
    }
    return S_OK;
}

// A bone takes precedence if its skeleton is in the pose being drawn, then a locator, and
// otherwise localMatrix is used alone. With animation switched off or the bone out of range, the
// default bone matrix is used, so the node is still drawn.
HRESULT CAnimationNode::RenderAttachedNode(IRenderContext* context, CSceneNode* node, int32_t skeleton, int32_t bone,
                                           int32_t locator, const GFXMatrix& localMatrix, CRenderStateManager* states)
{
    GFXMatrix matrix = localMatrix;
    const std::vector<std::vector<SBoneTransform>>* transforms = GetRenderTransforms();
    if (bone != -1 && skeleton != -1 && transforms != nullptr && size_t(skeleton) < transforms->size()) {
        // The pose being drawn, which for a node drawing another's pose is
        // the copy Render took: the source's buffers are not read unlocked.
        GFXMatrix boneMatrix;
        const std::vector<SBoneTransform>& bones = (*transforms)[size_t(skeleton)];
        if (m_NoAnimation == 0 && bone >= 0 && size_t(bone) < bones.size()) {
            BoneTransformToMatrix(bones[size_t(bone)], false, boneMatrix);
        }
        // The frame's offset applies first, then the bone.
        matrix = GFXMatrixMultiply(localMatrix, boneMatrix);
    } else if (locator >= 0) {
        SmartPtr<CAnimationLocator> held;
        held.Attach(GetLocator(locator));
        if (held) {
            GFXMatrix placed;
            held->GetMatrix(placed.m);
            matrix = GFXMatrixMultiply(localMatrix, placed);
        }
    }
    return RenderNodeWithMatrix(context, node, states, &matrix);
}

// Children are drawn between Render and PostRender of their parent. The matrix is pushed once for
// the top node, and the recursion passes null so it is not applied again. A hidden node hides its
// whole subtree; a null child is skipped.
HRESULT CAnimationNode::RenderNodeWithMatrix(IRenderContext* context, CSceneNode* node, CRenderStateManager* states,
                                             const GFXMatrix* matrix)
{
    if (node == nullptr || states == nullptr || node->IsHidden()) {
        return S_OK;
    }
    if (matrix != nullptr) {
        states->PushWorldMatrix(matrix, true);
    }
    node->PreRender(context);
    node->Render(context);
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        RenderNodeWithMatrix(context, node->GetChild(i), states, nullptr);
    }
    node->PostRender(context);
    if (matrix != nullptr) {
        states->PopWorldMatrix(true);
    }
    return S_OK;
}

// Starts from a copy of m_MeshBox each time, so repeated calls do not make the box grow and a
// detached node stops counting.
HRESULT CAnimationNode::RecalculateBoundingBox()
{
    // The meshes' box, widened by what hangs on bones and locators, is the
    // node's own box; the scene node adds the children as usual.
    CBoundingBox own = m_MeshBox;
    {
        CRecursiveLockGuard hold(m_AttachmentRenderLock);
        for (const std::unique_ptr<SNodeAttachment>& attachment : m_Attachments) {
            if (!attachment->node) {
                continue;
            }
            CBoundingBox box;
            attachment->node->GetBoundingBox(&box);
            if (box.IsEmpty()) {
                continue;
            }
            GFXMatrix local;
            attachment->node->GetLocalMatrix(&local);
            // The node's own matrix comes first, then the frame's offset, then the bone. With
            // plain translations (1,0,0), (0,2,0) and (0,0,3) the box moves by (1,2,3); if the
            // bone is rotated, the first two turn with it, which the reverse order would miss.
            GFXMatrix matrix = GFXMatrixMultiply(local, attachment->localMatrix);
            if (attachment->skeleton != -1 && attachment->bone != -1) {
                GFXMatrix bone;
                GetBoneMatrix(&bone, attachment->skeleton, attachment->bone);
                matrix = GFXMatrixMultiply(matrix, bone);
            }
            box.Transform(&matrix);
            own.AddBox(box);
        }
    }
    // Has to come before the base call, which works from the local box set here.
    CSceneNode::SetLocalBoundingBox(&own);
    return CSceneNode::RecalculateBoundingBox();
}
