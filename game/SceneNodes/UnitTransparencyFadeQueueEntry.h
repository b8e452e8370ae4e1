#pragma once

#include "engine/Animation/AnimationQueueEntry.h"

#include <cstdint>

// Starts fading a graphic when its turn in an animation queue comes, so
// that a dead body vanishes once its death animation has played. Takes no
// time: it completes as it starts. A target without the transparency fade
// completes without effect.
class CUnitTransparencyFadeQueueEntry : public CAnimationQueueEntry
{
public:
    // direction 2 fades out (transparency toward 1), 1 fades in.
    static constexpr int32_t FADE_IN = 1;
    static constexpr int32_t FADE_OUT = 2;

    // fadeTime: seconds from one end to the other.
    CUnitTransparencyFadeQueueEntry(CSceneNode* target, float delay, int32_t direction, float fadeTime);

    float GetDuration() override;
    void OnStart() override;
    // Kind "fade", the name "out" or "in", the fade time as the blend out.
    void Describe(SAnimationQueueEntryInfo& out) const override;

    int32_t GetDirection() const { return m_Direction; }
    float GetFadeTime() const { return m_FadeTime; }

private:
    int32_t m_Direction;
    float m_FadeTime;
};
