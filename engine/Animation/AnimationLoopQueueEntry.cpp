/*
 * Plays an animation for a set number of loops. OnInitialize works out the duration, OnStart hears
 * and starts the matching controllers, OnLoopOverflow counts the loop ends they report, and
 * OnUpdate finishes the entry once the count is reached or the time is up. m_LoopsDone and
 * m_Duration carry the state between these calls and give the entry two separate ways to end.
 */
#include "engine/Animation/AnimationLoopQueueEntry.h"

#include "engine/Animation/IAnimationBinding.h"
#include "engine/Animation/IAnimationNode.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Core/DebugLog.h"

#include <cmath>

CAnimationLoopQueueEntry::CAnimationLoopQueueEntry(CSceneNode* target, float delay, int32_t type,
                                                   int32_t typeIndex, uint32_t loopCount, float easeInTime,
                                                   float easeOutTime, int32_t stopAtEnd, float playbackSpeed)
    : CAnimationListeningQueueEntry(target, delay),
      m_LoopCount(loopCount),
      m_Type(type),
      m_TypeIndex(typeIndex),
      m_EaseInTime(easeInTime),
      m_EaseOutTime(easeOutTime),
      m_Duration(delay),
      m_StopAtEnd(stopAtEnd),
      m_PlaybackSpeed(playbackSpeed)
{
}

float CAnimationLoopQueueEntry::GetDuration()
{
    EnsureInitialized();
    return m_Duration;
}

void CAnimationLoopQueueEntry::OnInitialize()
{
    SmartPtr<IAnimationNode> node;
    node.Attach(QueryAnimationNode());
    if (node.Get() == nullptr) {
        return;
    }
    const int32_t animation = node->FindAnimationIndexByAnimationTypeAndTypeIndex(m_Type, m_TypeIndex);
    if (animation < 0) {
        EchoDebugMessage("CAnimationPlayAndStayQueueEntry::OnInitialize could not find animation with type %ld "
                         "and index %ld",
                         long(m_Type), long(m_TypeIndex));
        return;
    }
    if (node->GetSkeletonCount() < 1) {
        return;
    }
    SmartPtr<IAnimationBinding> binding;
    binding.Attach(node->GetAnimationBinding(0, animation));
    if (binding.Get() == nullptr) {
        return;
    }
    SmartPtr<ISkeletalAnimation> skeletal;
    skeletal.Attach(binding->GetSkeletalAnimation());
    // A still or backwards loop counts no loop ends: it has no playing time
    // of its own, and a duration of infinity or below the delay would tell
    // the node nonsense about when the queue falls idle.
    const float speed = std::fabs(m_PlaybackSpeed);
    // With a delay of 0.5, a playable duration of 2 seconds, 3 loops and a speed of 2, the
    // duration is 0.5 + 2 × 3 / 2 = 3.5 seconds. An animation not found or a speed of 0 leaves it
    // at the delay.
    if (skeletal.Get() != nullptr && speed > 0.0f) {
        m_Duration = GetDelay() + skeletal->GetPlayableDuration() * float(m_LoopCount) / speed;
    }
}

void CAnimationLoopQueueEntry::OnStart()
{
    std::vector<SmartPtr<IAnimationController>> controllers;
    const int32_t found = CollectControllers(m_Type, m_TypeIndex, controllers);
    if (found == 0) {
        EchoDebugMessage("CAnimationPlayAndStayQueueEntry::OnStart could not find animation with type %ld and "
                         "index %ld",
                         long(m_Type), long(m_TypeIndex));
    }
    for (const SmartPtr<IAnimationController>& controller : controllers) {
        // Heard before it is started, so a loop end is counted from the start on.
        ListenTo(controller.Get());
        StartController(controller.Get(), m_EaseInTime, m_PlaybackSpeed, int32_t(m_LoopCount));
    }
}

void CAnimationLoopQueueEntry::OnUpdate(float)
{
    // The delay is negated to be measured against the duration: with a duration of 3.5 the entry
    // ends once GetDelay is below -3.5. A loop count of 0 finishes at the first update.
    if (m_LoopsDone >= m_LoopCount || -GetDelay() > m_Duration) {
        Finish();
    }
}

void CAnimationLoopQueueEntry::OnLoopOverflow(IAnimationController* controller, float, uint32_t overflowCount)
{
    // One step can pass several loop ends: with 2 of 3 loops done and an overflow of 2 the count
    // becomes 4, so the tests use >= and not equality.
    m_LoopsDone += overflowCount;
    if (m_StopAtEnd != 0 && m_LoopsDone >= m_LoopCount && controller != nullptr) {
        controller->EaseOut(m_EaseOutTime);
        controller->SetPlaybackSpeed(0.0f);
    }
}

void CAnimationLoopQueueEntry::Describe(SAnimationQueueEntryInfo& out) const
{
    CAnimationQueueEntry::Describe(out);
    out.kind = m_StopAtEnd != 0 ? "once-hold" : "once";
    out.type = m_Type;
    out.typeIndex = m_TypeIndex;
    out.blendIn = m_EaseInTime;
    out.blendOut = m_EaseOutTime;
    out.speed = m_PlaybackSpeed;
    out.plays = int32_t(m_LoopCount);
}
