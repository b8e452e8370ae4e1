#pragma once

#include "engine/Animation/AnimationListeningQueueEntry.h"

#include <cstdint>

// Plays one animation a given number of times on every skeleton's
// controller and finishes when the loops are done or its time has run out.
// With stop-at-end the controllers ease out at the last loop's end and hold
// still. Its duration (delay + playable duration × loops / speed, from
// skeleton 0's binding) lets callers schedule what follows.
class CAnimationLoopQueueEntry : public CAnimationListeningQueueEntry
{
public:
    // Times in seconds.
    CAnimationLoopQueueEntry(CSceneNode* target, float delay, int32_t type, int32_t typeIndex, uint32_t loopCount,
                             float easeInTime, float easeOutTime, int32_t stopAtEnd, float playbackSpeed);

    // Initialises the entry first.
    float GetDuration() override;
    void OnInitialize() override;
    void OnStart() override;
    void Describe(SAnimationQueueEntryInfo& out) const override;
    void OnUpdate(float dt) override;
    void OnLoopOverflow(IAnimationController* controller, float dt, uint32_t overflowCount) override;

    uint32_t GetLoopsDone() const { return m_LoopsDone; }

private:
    uint32_t m_LoopCount;
    uint32_t m_LoopsDone = 0;
    int32_t m_Type;
    int32_t m_TypeIndex;
    float m_EaseInTime;
    float m_EaseOutTime;
    float m_Duration;   // seconds from queueing; the delay until initialised
    int32_t m_StopAtEnd;
    float m_PlaybackSpeed;
};
