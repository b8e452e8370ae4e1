#pragma once

#include "engine/Animation/AnimationListeningQueueEntry.h"

// Plays one animation through once on every skeleton's controller (two
// cycles allowed, so the end of the first is heard as a loop) and then sets
// the target's pause flag (the scene node's user flag), which the game's
// animation nodes read to hold their pose. The pause comes when every
// controller it started has reached the end of its first cycle. When the
// animation cannot be found the entry stays active and unfinished until the
// queue is cleared.
class CAnimationPlayAndPauseQueueEntry : public CAnimationListeningQueueEntry
{
public:
    // Times in seconds.
    CAnimationPlayAndPauseQueueEntry(CSceneNode* target, float delay, int32_t type, int32_t typeIndex,
                                     float easeInTime, float playbackSpeed);

    void OnStart() override;
    void Describe(SAnimationQueueEntryInfo& out) const override;
    void OnLoopOverflow(IAnimationController* controller, float dt, uint32_t overflowCount) override;

    // Loop ends still to hear before the pause: the number of controllers
    // started, set at the start.
    int32_t GetPendingLoopCount() const { return m_PendingLoopCount; }

private:
    int32_t m_Type;
    int32_t m_TypeIndex;
    float m_EaseInTime;
    float m_PlaybackSpeed;
    int32_t m_PendingLoopCount = 0;
};
