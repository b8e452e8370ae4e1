#pragma once

#include "engine/GUI/Slider.h"

#include <cstdint>

// A slider whose shown value glides toward its target on each GUI timer
// update, covering min(elapsed / 0.3 s, 1) of the remaining distance (the
// elapsed time capped at 0.1 s) and snapping once within half a unit. The
// factory makes every "StatusBar" of a layout one of these, mouse-inert and
// not animated until a screen switches the animation on.
//
// Threads: main thread.
class CAnimatedSlider : public Slider
{
public:
    static constexpr float TIME_CONSTANT_SECONDS = 0.3f;
    static constexpr float MAX_STEP_SECONDS = 0.1f;

    // Name "Animated Slider"; registered for updates while animated.
    CAnimatedSlider(MWin* parent, uint16_t controlId, bool animated);
    ~CAnimatedSlider() override;

    // SetValueAnimated(value, false).
    void SetValue(int32_t value) override;
    // The target while animated, else the value shown.
    int32_t GetValue() const override;
    // Not animated: the slider's SetValue. Else the target (clamped to
    // 0..maximum, and again when the range is lowered) is approached from
    // the current value, or taken at once. A stepped slider settles on the
    // step it shows on arrival.
    virtual void SetValueAnimated(int32_t value, bool immediate);

    // Off: the target is shown at once. On: the glide starts from the value.
    void SetAnimating(bool on);
    bool IsAnimating() const { return m_Animated != 0; }
    // Moves the shown value toward the target by seconds elapsed.
    void Advance(float seconds);
    float GetCurrentValue() const { return m_Current; }
    int32_t GetTargetValue() const { return m_Target; }

    // The update message 0x8042 (param: elapsed ms) advances; the rest is
    // the slider's.
    static intptr_t CAnimatedSliderCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

private:
    int m_Animated = 0;
    int32_t m_Target = 0;
    float m_Current = 0.0f;
    float m_Remaining = 0.0f;
};
