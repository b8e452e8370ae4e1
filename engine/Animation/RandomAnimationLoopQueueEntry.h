#pragma once

#include "engine/Animation/RandomAnimationPlayAndStayQueueEntry.h"

#include <cstdint>
#include <vector>

// Plays a given number of loops, each an animation drawn by likelihood when
// the entry is initialised (the plan), cross-fading between different
// draws; finishes when the loops are done or its time has run out, and with
// fade-out-at-end eases the last one out.
class CRandomAnimationLoopQueueEntry : public CRandomAnimationPlayAndStayQueueEntry
{
public:
    // Times in seconds; easeOutTime is the cross-fade between loops,
    // finalEaseOutTime the fade of a loop's controller when it ends.
    CRandomAnimationLoopQueueEntry(CSceneNode* target, float delay, float easeInTime, float finalEaseOutTime,
                                   uint32_t loopCount, float easeOutTime, int32_t fadeOutAtEnd,
                                   float playbackSpeed);

    // Initialises the entry first.
    float GetDuration() override;
    void OnInitialize() override;
    void OnStart() override;
    void Describe(SAnimationQueueEntryInfo& out) const override;
    void OnUpdate(float dt) override;
    void OnLoopOverflow(IAnimationController* controller, float dt, uint32_t overflowCount) override;
    // Starts the controller limited to the loop count.
    void StartAnimation(IAnimationController* controller) override;

    // Candidate indices, one a loop; empty until initialised, or when there
    // was nothing to draw.
    const std::vector<int32_t>& GetPlan() const { return m_Plan; }
    uint32_t GetLoopsDone() const { return m_LoopsDone; }

private:
    uint32_t m_LoopCount;
    uint32_t m_LoopsDone = 0;
    float m_FinalEaseOutTime;
    float m_Duration;   // seconds from queueing; the delay until initialised
    int32_t m_FadeOutAtEnd;
    std::vector<int32_t> m_Plan;
};
