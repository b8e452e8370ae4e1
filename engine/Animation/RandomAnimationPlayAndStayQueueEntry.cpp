/*
 * Chooses among weighted candidates and switches the animation node from one to another. Choosing
 * and switching are separate steps: PickNext writes m_Next, at the start and at loop ends, and
 * OnUpdate eases out m_Current, starts m_Next on the node's skeletons and moves the index over.
 * Both are positions in m_Candidates, with -1 for none, so OnStart sorts before it draws.
 * StartAnimation and OnLoopOverflow are virtual, which lets a derived entry change how long an
 * animation runs and what follows it.
 */
#include "engine/Animation/RandomAnimationPlayAndStayQueueEntry.h"

#include "engine/Animation/IAnimationNode.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RandomHelpers.h"

#include <algorithm>

CRandomAnimationPlayAndStayQueueEntry::CRandomAnimationPlayAndStayQueueEntry(CSceneNode* target, float delay,
                                                                             float easeInTime,
                                                                             int32_t listenToLoops,
                                                                             float easeOutTime, float playbackSpeed)
    : CAnimationListeningQueueEntry(target, delay),
      m_EaseInTime(easeInTime),
      m_EaseOutTime(easeOutTime),
      m_ListenToLoops(listenToLoops),
      m_PlaybackSpeed(playbackSpeed)
{
}

void CRandomAnimationPlayAndStayQueueEntry::AddCandidate(int32_t type, int32_t typeIndex, uint32_t likelihood)
{
    // m_TotalLikelihood has to stay the sum over m_Candidates, because DrawCandidate uses it as
    // the range of its draw. A likelihood of 0 is accepted.
    m_Candidates.push_back({type, typeIndex, likelihood});
    m_TotalLikelihood += likelihood;
}

void CRandomAnimationPlayAndStayQueueEntry::OnStart()
{
    SortCandidates();
    if (m_TotalLikelihood == 0) {
        EchoDebugMessage("WARNING: CRandomAnimationLoopQueueEntry::OnStart has detected that total likelihood is 0");
    }
    PickNext();
    // Starts the choice now; without listening the entry finishes right after, so this is the
    // update that starts its animation.
    OnUpdate(0.0f);
    if (m_ListenToLoops == 0) {
        Finish();
    }
}

void CRandomAnimationPlayAndStayQueueEntry::OnUpdate(float)
{
    SmartPtr<IAnimationNode> node;
    node.Attach(QueryAnimationNode());
    if (node.Get() == nullptr) {
        return;
    }
    const int32_t skeletons = int32_t(node->GetSkeletonCount());
    if (m_Current >= 0) {
        const SCandidate& current = m_Candidates[size_t(m_Current)];
        const int32_t animation = node->FindAnimationIndexByAnimationTypeAndTypeIndex(current.type, current.typeIndex);
        if (animation < 0) {
            EchoDebugMessage("CRandomAnimationPlayAndStayQueueEntry::OnInitialize could not find animation with "
                             "type %ld and index %ld",
                             long(current.type), long(current.typeIndex));
            return;
        }
        // Someone else (a stop, another entry) has faded our animation out:
        // this entry's part is over.
        for (int32_t skeleton = 0; skeleton < skeletons; ++skeleton) {
            SmartPtr<IAnimationController> controller;
            controller.Attach(GetController(node.Get(), skeleton, animation, true));
            if (controller.Get() != nullptr && controller->GetEaseStatus() == EASE_EASED_OUT) {
                Finish();
                return;
            }
        }
    }
    // The eased-out test above comes first so that it also runs on updates with nothing to switch
    // to.
    if (m_Next < 0) {
        return;
    }
    if (m_Current >= 0) {
        const SCandidate& current = m_Candidates[size_t(m_Current)];
        const int32_t animation = node->FindAnimationIndexByAnimationTypeAndTypeIndex(current.type, current.typeIndex);
        for (int32_t skeleton = 0; skeleton < skeletons; ++skeleton) {
            SmartPtr<IAnimationController> controller;
            controller.Attach(GetController(node.Get(), skeleton, animation, true));
            if (controller.Get() != nullptr && controller->GetEaseStatus() != EASE_EASING_OUT) {
                controller->EaseOut(m_EaseOutTime);
            }
        }
    }
    const SCandidate& next = m_Candidates[size_t(m_Next)];
    const int32_t animation = node->FindAnimationIndexByAnimationTypeAndTypeIndex(next.type, next.typeIndex);
    if (animation < 0) {
        EchoDebugMessage("CAnimationPlayAndStayQueueEntry::OnInitialize could not find animation with type %ld and "
                         "index %ld",
                         long(next.type), long(next.typeIndex));
        // m_Next is kept here, so the next update looks the animation up again.
        return;
    }
    for (int32_t skeleton = 0; skeleton < skeletons; ++skeleton) {
        SmartPtr<IAnimationController> controller;
        controller.Attach(GetController(node.Get(), skeleton, animation, false));
        // A controller already easing in is neither listened to nor started a second time.
        if (controller.Get() == nullptr || controller->GetEaseStatus() == EASE_EASING_IN) {
            continue;
        }
        if (m_ListenToLoops != 0) {
            ListenTo(controller.Get());
        }
        StartAnimation(controller.Get());
        // With several skeletons the value from the last one started remains.
        m_CurrentDuration = controller->GetDuration();
    }
    // Clearing m_Next makes the switch happen once; later updates stop at the m_Next test until a
    // loop end picks a different candidate.
    m_Current = m_Next;
    m_Next = -1;
}

void CRandomAnimationPlayAndStayQueueEntry::OnLoopOverflow(IAnimationController* controller, float, uint32_t)
{
    // An animation that has finished fading out is stopped here and must not cause a new draw.
    if (controller != nullptr && controller->GetEaseStatus() == EASE_EASED_OUT) {
        controller->SetPlaybackSpeed(0.0f);
        return;
    }
    if (GetTarget() != nullptr && m_ListenToLoops != 0) {
        PickNext();
    }
}

void CRandomAnimationPlayAndStayQueueEntry::StartAnimation(IAnimationController* controller)
{
    StartController(controller, m_EaseInTime, m_PlaybackSpeed, -1);
}

void CRandomAnimationPlayAndStayQueueEntry::SortCandidates()
{
    std::stable_sort(m_Candidates.begin(), m_Candidates.end(),
                     [](const SCandidate& a, const SCandidate& b) { return a.likelihood < b.likelihood; });
}

int32_t CRandomAnimationPlayAndStayQueueEntry::DrawCandidate() const
{
    // Both numbers serve as divisors below, so neither may be 0.
    if (m_Candidates.empty() || m_TotalLikelihood == 0) {
        return -1;
    }
    // Both numbers are drawn whatever the walk finds, so the game's random
    // stream moves by two for every choice.
    int64_t r = int64_t(PresentationRand()) % int64_t(m_TotalLikelihood);
    // r is below the total, so the walk ends at a candidate as long as the total matches the
    // likelihoods; this index covers the other case.
    const int32_t fallBack = int32_t(int64_t(PresentationRand()) % int64_t(m_Candidates.size()));
    for (size_t i = 0; i < m_Candidates.size(); ++i) {
        // Likelihoods 10, 30 and 60 with r = 41 leave 31, 1 and -59, so index 2 is taken; r = 10
        // reaches 0 at once and takes index 0. Signed arithmetic lets r fall below 0 where an
        // unsigned value would wrap.
        r -= int64_t(m_Candidates[i].likelihood);
        if (r <= 0) {
            return int32_t(i);
        }
    }
    return fallBack;
}

void CRandomAnimationPlayAndStayQueueEntry::PickNext()
{
    const int32_t chosen = DrawCandidate();
    // A failed draw leaves m_Next as it was; a successful one replaces a choice that OnUpdate has
    // not yet carried out.
    if (chosen < 0) {
        return;
    }
    // The same again: no cross-fade, the current one keeps looping.
    m_Next = chosen == m_Current ? -1 : chosen;
}

void CRandomAnimationPlayAndStayQueueEntry::Describe(SAnimationQueueEntryInfo& out) const
{
    CAnimationQueueEntry::Describe(out);
    out.kind = "random";
    // The candidates share their type where the driver queues them.
    out.type = m_Candidates.empty() ? -1 : m_Candidates.front().type;
    out.blendIn = m_EaseInTime;
    out.blendOut = m_EaseOutTime;
    out.speed = m_PlaybackSpeed;
    out.candidates = int32_t(m_Candidates.size());
}
