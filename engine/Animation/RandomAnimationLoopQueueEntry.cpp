/*
 * Draws the whole sequence of loops up front, then steps through it as loops end. OnInitialize
 * fills m_Plan with candidate indices and adds up the playing time; OnStart hands the first index
 * to the base class as m_Next, and the base OnUpdate does the starting and cross-fading.
 * OnLoopOverflow counts finished loops in m_LoopsDone and sets the following planned index. The
 * plan holds positions in m_Candidates, so the candidates must not be reordered once it is drawn.
 */
#include "engine/Animation/RandomAnimationLoopQueueEntry.h"

#include "engine/Animation/IAnimationBinding.h"
#include "engine/Animation/IAnimationNode.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Core/DebugLog.h"

#include <cmath>

// The base is told to listen to loops, since m_LoopsDone advances in OnLoopOverflow.
CRandomAnimationLoopQueueEntry::CRandomAnimationLoopQueueEntry(CSceneNode* target, float delay, float easeInTime,
                                                               float finalEaseOutTime, uint32_t loopCount,
                                                               float easeOutTime, int32_t fadeOutAtEnd,
                                                               float playbackSpeed)
    : CRandomAnimationPlayAndStayQueueEntry(target, delay, easeInTime, 1, easeOutTime, playbackSpeed),
      m_LoopCount(loopCount),
      m_FinalEaseOutTime(finalEaseOutTime),
      m_Duration(delay),
      m_FadeOutAtEnd(fadeOutAtEnd)
{
}

float CRandomAnimationLoopQueueEntry::GetDuration()
{
    EnsureInitialized();
    return m_Duration;
}

void CRandomAnimationLoopQueueEntry::OnInitialize()
{
    SortCandidates();
    if (m_Candidates.empty() || m_TotalLikelihood == 0) {
        return;
    }
    m_Plan.resize(m_LoopCount);
    for (int32_t& planned : m_Plan) {
        planned = DrawCandidate();
    }
    m_Duration = GetDelay();
    SmartPtr<IAnimationNode> node;
    node.Attach(QueryAnimationNode());
    if (node.Get() == nullptr) {
        return;
    }
    // As for a plain loop: no playing time at speed 0.
    const float speed = std::fabs(m_PlaybackSpeed);
    // A delay of 1 with loops of 2 and 3 seconds at speed 2 or -2 gives 1 + 1 + 1.5 = 3.5.
    // Skeleton 0 alone supplies the lengths.
    for (int32_t planned : m_Plan) {
        const SCandidate& candidate = m_Candidates[size_t(planned)];
        const int32_t animation =
            node->FindAnimationIndexByAnimationTypeAndTypeIndex(candidate.type, candidate.typeIndex);
        if (animation < 0) {
            EchoDebugMessage("CRandomAnimationLoopQueueEntry::OnInitialize could not find animation with type %ld "
                             "and index %ld",
                             long(candidate.type), long(candidate.typeIndex));
            break;
        }
        if (node->GetSkeletonCount() < 1 || speed == 0.0f) {
            continue;
        }
        SmartPtr<IAnimationBinding> binding;
        binding.Attach(node->GetAnimationBinding(0, animation));
        SmartPtr<ISkeletalAnimation> skeletal;
        if (binding.Get() != nullptr) {
            skeletal.Attach(binding->GetSkeletalAnimation());
        }
        if (skeletal.Get() != nullptr) {
            m_Duration += skeletal->GetPlayableDuration() / speed;
        }
    }
}

void CRandomAnimationLoopQueueEntry::OnStart()
{
    if (m_Plan.empty() || m_TotalLikelihood == 0) {
        EchoDebugMessage("WARNING: CRandomAnimationLoopQueueEntry::OnStart has detected that total likelihood is %ld "
                         "and the animation index array ptr is %p",
                         long(m_TotalLikelihood), m_Plan.empty() ? nullptr : static_cast<void*>(m_Plan.data()));
    } else {
        m_Next = m_Plan[0];
    }
    OnUpdate(0.0f);
}

void CRandomAnimationLoopQueueEntry::OnUpdate(float dt)
{
    // A delay below zero counts as time played: with a duration of 3.5 the entry ends once
    // GetDelay() is under -3.5, even if loops remain.
    if (m_LoopsDone >= m_LoopCount || -GetDelay() > m_Duration) {
        // Finished: it must not start the next planned loop, whose
        // listeners nobody would remove.
        Finish();
        return;
    }
    CRandomAnimationPlayAndStayQueueEntry::OnUpdate(dt);
}

void CRandomAnimationLoopQueueEntry::OnLoopOverflow(IAnimationController* controller, float, uint32_t overflowCount)
{
    if (controller == nullptr) {
        return;
    }
    // One call can report several loops, so steps of the plan may be skipped. With the plan {2, 2,
    // 0}, the first loop end finds 2 again and plays on; the second makes 0 the next candidate.
    m_LoopsDone += overflowCount;
    if (m_LoopsDone < m_LoopCount && GetTarget() != nullptr && m_ListenToLoops != 0 && !m_Candidates.empty() &&
        !m_Plan.empty()) {
        m_Next = m_Plan[m_LoopsDone];
        if (m_Next == m_Current) {
            // The plan repeats this animation: it loops on.
            m_Next = -1;
            return;
        }
    }
    // The base OnUpdate leaves a controller that is already easing out alone, so this fade is not
    // begun again with m_EaseOutTime.
    if (m_LoopsDone < m_LoopCount || m_FadeOutAtEnd != 0) {
        controller->EaseOut(m_FinalEaseOutTime);
        controller->SetPlaybackSpeed(0.0f);
    }
}

void CRandomAnimationLoopQueueEntry::StartAnimation(IAnimationController* controller)
{
    // A planned repeat does not restart the controller, so its limit has to cover a run as long as
    // the whole plan.
    StartController(controller, m_EaseInTime, m_PlaybackSpeed, int32_t(m_LoopCount));
}

void CRandomAnimationLoopQueueEntry::Describe(SAnimationQueueEntryInfo& out) const
{
    CRandomAnimationPlayAndStayQueueEntry::Describe(out);
    out.kind = "random-loop";
    out.plays = int32_t(m_LoopCount);
}
