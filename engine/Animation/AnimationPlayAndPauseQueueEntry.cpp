#include "engine/Animation/AnimationPlayAndPauseQueueEntry.h"

#include "engine/Animation/IAnimationNode.h"
#include "engine/Core/DebugLog.h"
#include "engine/SceneNode.h"

namespace
{
// One cycle plays through and its end is heard as a loop; the second stops
// the controller at its end should the pause come late.
constexpr int32_t PLAY_AND_PAUSE_CYCLES = 2;
}

CAnimationPlayAndPauseQueueEntry::CAnimationPlayAndPauseQueueEntry(CSceneNode* target, float delay, int32_t type,
                                                                   int32_t typeIndex, float easeInTime,
                                                                   float playbackSpeed)
    : CAnimationListeningQueueEntry(target, delay),
      m_Type(type),
      m_TypeIndex(typeIndex),
      m_EaseInTime(easeInTime),
      m_PlaybackSpeed(playbackSpeed)
{
}

void CAnimationPlayAndPauseQueueEntry::OnStart()
{
    std::vector<SmartPtr<IAnimationController>> controllers;
    const int32_t found = CollectControllers(m_Type, m_TypeIndex, controllers);
    if (found == 0) {
        EchoDebugMessage("CAnimationPlayAndStayQueueEntry::ResetAnimationLoop could not find animation with type "
                         "%ld and index %ld",
                         long(m_Type), long(m_TypeIndex));
    }
    if (found != 1) {
        return;
    }
    for (const SmartPtr<IAnimationController>& controller : controllers) {
        ListenTo(controller.Get());
        StartController(controller.Get(), m_EaseInTime, m_PlaybackSpeed, PLAY_AND_PAUSE_CYCLES);
    }
    // One loop end to hear from each controller heard: the pause waits for
    // the slowest skeleton, and an entry that heard none never pauses.
    m_PendingLoopCount = int32_t(GetListenerCount());
}

void CAnimationPlayAndPauseQueueEntry::OnLoopOverflow(IAnimationController*, float, uint32_t)
{
    if (IsFinished() || m_PendingLoopCount <= 0) {
        return;
    }
    --m_PendingLoopCount;
    if (m_PendingLoopCount > 0) {
        return;
    }
    if (GetTarget() != nullptr) {
        GetTarget()->SetUserFlag(true);
    }
    // Finish drops the listeners, the one telling us included.
    Finish();
}

void CAnimationPlayAndPauseQueueEntry::Describe(SAnimationQueueEntryInfo& out) const
{
    CAnimationQueueEntry::Describe(out);
    out.kind = "pause";
    out.type = m_Type;
    out.typeIndex = m_TypeIndex;
    out.blendIn = m_EaseInTime;
    out.speed = m_PlaybackSpeed;
}
