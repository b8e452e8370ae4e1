#pragma once

#include "engine/Animation/AnimationQueueEntry.h"

// Eases out every controller the target has made (those not easing out
// already) and finishes at once. Queued before a playing entry of the same
// delay it makes a cross-fade: the old animations fade while the new one
// eases in.
class CAnimationStopAllQueueEntry : public CAnimationQueueEntry
{
public:
    // Times in seconds.
    CAnimationStopAllQueueEntry(CSceneNode* target, float delay, float easeOutTime);

    void OnStart() override;
    void Describe(SAnimationQueueEntryInfo& out) const override;

private:
    float m_EaseOutTime;
};
