#include "engine/Animation/AnimationPlayAndStayQueueEntry.h"

#include "engine/Animation/IAnimationController.h"
#include "engine/Animation/IAnimationNode.h"
#include "engine/Core/DebugLog.h"

CAnimationPlayAndStayQueueEntry::CAnimationPlayAndStayQueueEntry(CSceneNode* target, float delay, int32_t type,
                                                                 int32_t typeIndex, float easeInTime,
                                                                 float playbackSpeed)
    : CAnimationQueueEntry(target, delay),
      m_Type(type),
      m_TypeIndex(typeIndex),
      m_EaseInTime(easeInTime),
      m_PlaybackSpeed(playbackSpeed)
{
}

void CAnimationPlayAndStayQueueEntry::OnStart()
{
    SmartPtr<IAnimationNode> node;
    node.Attach(QueryAnimationNode());
    if (node.Get() == nullptr) {
        return;
    }
    const int32_t animation = node->FindAnimationIndexByAnimationTypeAndTypeIndex(m_Type, m_TypeIndex);
    if (animation < 0) {
        EchoDebugMessage("CAnimationPlayAndStayQueueEntry::ResetAnimationLoop could not find animation with type "
                         "%ld and index %ld",
                         long(m_Type), long(m_TypeIndex));
        return;
    }
    const int32_t skeletons = int32_t(node->GetSkeletonCount());
    for (int32_t skeleton = 0; skeleton < skeletons; ++skeleton) {
        SmartPtr<IAnimationController> controller;
        controller.Attach(GetController(node.Get(), skeleton, animation, false));
        StartController(controller.Get(), m_EaseInTime, m_PlaybackSpeed, -1);
    }
    Finish();
}
