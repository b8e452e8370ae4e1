#pragma once

#include "engine/Animation/AnimationListeningQueueEntry.h"

#include <cstdint>
#include <vector>

// Plays one of several animations chosen at random by likelihood and, when
// it listens to loops, chooses again at every loop end: a different choice
// cross-fades (the current one eases out, the new one eases in), the same
// choice keeps the current one looping. It finishes when its current
// animation has been eased out by someone else (or at once when it does not
// listen to loops, after the first choice).
//
// The draws use the calling thread's presentation stream (PresentationRand,
// engine/Core/RandomHelpers.h), so a seeded game repeats its choices and
// never moves the numbers of its rules.
class CRandomAnimationPlayAndStayQueueEntry : public CAnimationListeningQueueEntry
{
public:
    // Times in seconds.
    CRandomAnimationPlayAndStayQueueEntry(CSceneNode* target, float delay, float easeInTime, int32_t listenToLoops,
                                          float easeOutTime, float playbackSpeed);

    // One candidate per animation of a type, its likelihood usually the
    // node's GetAnimationLikelihood.
    void AddCandidate(int32_t type, int32_t typeIndex, uint32_t likelihood);

    void OnStart() override;
    void Describe(SAnimationQueueEntryInfo& out) const override;
    void OnUpdate(float dt) override;
    void OnLoopOverflow(IAnimationController* controller, float dt, uint32_t overflowCount) override;
    // Starts the controller with no cycle limit.
    virtual void StartAnimation(IAnimationController* controller);

    struct SCandidate
    {
        int32_t type;
        int32_t typeIndex;
        uint32_t likelihood;
    };
    // In their current order (sorted by likelihood from the first start on).
    const std::vector<SCandidate>& GetCandidates() const { return m_Candidates; }
    // Indices into GetCandidates; -1 for none.
    int32_t GetCurrentCandidate() const { return m_Current; }
    int32_t GetNextCandidate() const { return m_Next; }
    uint32_t GetTotalLikelihood() const { return m_TotalLikelihood; }
    // Seconds: the duration of the animation last started.
    float GetCurrentDuration() const { return m_CurrentDuration; }

protected:
    // Smallest likelihood first; equal likelihoods keep their order.
    void SortCandidates();
    // r = rand % total, fall-back = rand % count, then the first candidate at
    // which r minus the likelihoods so far is at most 0 (so r = 0 takes the
    // first, whatever its likelihood), else the fall-back. -1 with no
    // candidates or a total of 0, and no draw.
    int32_t DrawCandidate() const;
    // The drawn candidate becomes the next one, none when it is the current.
    void PickNext();

    std::vector<SCandidate> m_Candidates;
    int32_t m_Current = -1;
    int32_t m_Next = -1;
    float m_CurrentDuration = 0.0f;
    float m_EaseInTime;
    float m_EaseOutTime;
    int32_t m_ListenToLoops;
    float m_PlaybackSpeed;
    uint32_t m_TotalLikelihood = 0;
};
