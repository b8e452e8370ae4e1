#pragma once

#include "engine/Animation/AnimationNode.h"
#include "engine/Animation/IAnimatedSkeleton.h"
#include "engine/Animation/IAnimationBinding.h"
#include "engine/Animation/IAnimationController.h"

// The records of an animation node its own source files share: the
// drawing and the attachments live in files of their own.

// Which binding drives which skeleton, with the controller made for it.
// Copies share the references; Reset (called when skeleton state goes)
// takes the controller out of its animated skeleton first.
struct CAnimationNode::SSkeletonBindingEntry
{
    void Reset();

    int32_t used = 0;
    SmartPtr<IAnimationController> controller;   // made on first request
    SmartPtr<IAnimationBinding> binding;
    SmartPtr<IAnimatedSkeleton> animatedSkeleton;
};

// A node carried by this one: on a frame of a skeleton (skeleton, frame
// and its bone set), on a locator, or only under a key.
struct CAnimationNode::SNodeAttachment
{
    int32_t skeleton = -1;
    int32_t frame = -1;
    int32_t bone = -1;
    int32_t key = -1;
    int32_t locator = -1;
    SmartPtr<CSceneNode> node;
    GFXMatrix localMatrix;
};

template <class TCall>
void CAnimationNode::ForEachAttachedAnimationNode(TCall call)
{
    CRecursiveLockGuard hold(m_NodeLock);
    for (const std::unique_ptr<SNodeAttachment>& attachment : m_Attachments) {
        if (!attachment->node) {
            continue;
        }
        IAnimationNode* animation = nullptr;
        if (attachment->node->QueryInterface(IID_ANIMATION_NODE, reinterpret_cast<void**>(&animation))) {
            call(*animation);
            animation->Release();
        }
    }
}
