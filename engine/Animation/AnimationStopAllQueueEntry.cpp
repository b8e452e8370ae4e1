/*
 * Fades out the controllers a node already has, in a single step: OnStart walks every animation
 * and skeleton pair, then finishes the entry. It keeps the base duration of 0, so Update never
 * skips it, even after a long frame.
 */
#include "engine/Animation/AnimationStopAllQueueEntry.h"

#include "engine/Animation/IAnimationController.h"
#include "engine/Animation/IAnimationNode.h"

CAnimationStopAllQueueEntry::CAnimationStopAllQueueEntry(CSceneNode* target, float delay, float easeOutTime)
    : CAnimationQueueEntry(target, delay), m_EaseOutTime(easeOutTime)
{
}

void CAnimationStopAllQueueEntry::OnStart()
{
    SmartPtr<IAnimationNode> node;
    node.Attach(QueryAnimationNode());
    if (node.Get() != nullptr) {
        const int32_t animations = int32_t(node->GetAnimationCount());
        const int32_t skeletons = int32_t(node->GetSkeletonCount());
        for (int32_t animation = 0; animation < animations; ++animation) {
            for (int32_t skeleton = 0; skeleton < skeletons; ++skeleton) {
                SmartPtr<IAnimationController> controller;
                // Existing controllers only, so that stopping does not create new ones just to
                // fade them.
                controller.Attach(GetController(node.Get(), skeleton, animation, true));
                if (controller.Get() != nullptr && controller->GetEaseStatus() != EASE_EASING_OUT) {
                    controller->EaseOut(m_EaseOutTime);
                }
            }
        }
    }
    // Reached without a node too; otherwise the entry would stay active and unfinished.
    Finish();
}

void CAnimationStopAllQueueEntry::Describe(SAnimationQueueEntryInfo& out) const
{
    CAnimationQueueEntry::Describe(out);
    out.kind = "stop";
    out.blendOut = m_EaseOutTime;
}
