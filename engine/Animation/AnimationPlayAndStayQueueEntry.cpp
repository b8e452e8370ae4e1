/*
 * Collects the controllers for one type and index, starts each of them and finishes within the
 * same OnStart call, so it registers no loop listeners.
 */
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
    std::vector<SmartPtr<IAnimationController>> controllers;
    const int32_t found = CollectControllers(m_Type, m_TypeIndex, controllers);
    if (found == 0) {
        EchoDebugMessage("CAnimationPlayAndStayQueueEntry::ResetAnimationLoop could not find animation with type "
                         "%ld and index %ld",
                         long(m_Type), long(m_TypeIndex));
    }
    // Any result but 1 returns before Finish and leaves the entry unfinished; 0 has been logged
    // above, other values pass silently.
    if (found != 1) {
        return;
    }
    for (const SmartPtr<IAnimationController>& controller : controllers) {
        // The cycle count -1 means no limit, where the play-and-pause entry passes 2 to get an end
        // it can hear.
        StartController(controller.Get(), m_EaseInTime, m_PlaybackSpeed, -1);
    }
    Finish();
}

void CAnimationPlayAndStayQueueEntry::Describe(SAnimationQueueEntryInfo& out) const
{
    // The base goes first so that nothing it writes can replace the values set below.
    CAnimationQueueEntry::Describe(out);
    out.kind = "stay";
    out.type = m_Type;
    out.typeIndex = m_TypeIndex;
    out.blendIn = m_EaseInTime;
    out.speed = m_PlaybackSpeed;
}
