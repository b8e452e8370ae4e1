#pragma once

#include "engine/Animation/AnimationQueueEntry.h"

// Starts one animation on every skeleton's controller, eased in and looping
// without limit, and finishes at once: the animation plays on until another
// entry eases it out. When the animation cannot be found the entry stays
// active and unfinished until the queue is cleared.
class CAnimationPlayAndStayQueueEntry : public CAnimationQueueEntry
{
public:
    // Times in seconds.
    CAnimationPlayAndStayQueueEntry(CSceneNode* target, float delay, int32_t type, int32_t typeIndex,
                                    float easeInTime, float playbackSpeed);

    void OnStart() override;
    void Describe(SAnimationQueueEntryInfo& out) const override;

    // Callers scale the speed after construction.
    void SetPlaybackSpeed(float speed) { m_PlaybackSpeed = speed; }
    float GetPlaybackSpeed() const { return m_PlaybackSpeed; }

private:
    int32_t m_Type;
    int32_t m_TypeIndex;
    float m_EaseInTime;
    float m_PlaybackSpeed;
};
