/*
 * Glides a slider's shown value towards a target instead of jumping there. SetValueAnimated
 * records the target and the distance left, tick messages reach Advance through the callback, and
 * Advance moves a fractional position and passes its rounded value to Slider. With animation off,
 * values go straight to Slider.
 */
#include "engine/GUI/AnimatedSlider.h"

#include "engine/GUI/MWinMessages.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float GLIDE_SNAP_DISTANCE = 0.5f;
}

CAnimatedSlider::CAnimatedSlider(MWin* parent, uint16_t controlId, bool animated) : Slider(parent, controlId)
{
    SetName("Animated Slider");
    SetMessageCallback(&CAnimatedSlider::CAnimatedSliderCallback);
    m_Animated = animated ? 1 : 0;
    if (animated) {
        RegisterForUpdates();
    }
}

CAnimatedSlider::~CAnimatedSlider() = default;

void CAnimatedSlider::SetValue(int32_t value)
{
    SetValueAnimated(value, false);
}

int32_t CAnimatedSlider::GetValue() const
{
    // A range lowered since the target was set holds the target as well.
    return m_Animated != 0 ? std::clamp(m_Target, 0, GetMaximum()) : Slider::GetValue();
}

void CAnimatedSlider::SetValueAnimated(int32_t value, bool immediate)
{
    if (m_Animated == 0) {
        Slider::SetValue(value);
        return;
    }
    m_Target = std::clamp(value, 0, GetMaximum());
    if (immediate) {
        m_Current = float(m_Target);
        m_Remaining = 0.0f;
    } else {
        m_Remaining = float(m_Target) - m_Current;
    }
    // A step of zero seconds moves nothing by itself, but it shows an immediate value at once and
    // ends a glide whose target is already shown.
    Advance(0.0f);
}

void CAnimatedSlider::SetAnimating(bool on)
{
    if ((m_Animated != 0) == on) {
        return;
    }
    if (!on) {
        UnregisterFromUpdates();
        m_Animated = 0;
        m_Remaining = 0.0f;
        m_Current = 0.0f;
        // Switching off in mid-glide jumps to the target.
        Slider::SetValue(m_Target);
        return;
    }
    RegisterForUpdates();
    m_Animated = 1;
    m_Remaining = 0.0f;
    // Read from the base class, since GetValue would already return the old m_Target now that
    // m_Animated is set.
    m_Target = Slider::GetValue();
    m_Current = float(m_Target);
}

void CAnimatedSlider::Advance(float seconds)
{
    // Outside the range the shown value could never reach the target.
    const int32_t target = std::clamp(m_Target, 0, GetMaximum());
    if (target != m_Target) {
        m_Target = target;
        m_Remaining = float(m_Target) - m_Current;
    }
    if (m_Target == Slider::GetValue()) {
        m_Current = float(m_Target);
        m_Remaining = 0.0f;
        return;
    }
    // Each step covers a share of what is left, so the glide slows as it nears the target: with
    // 100 left and steps of a tenth of the time constant, it moves 10, then 9, leaving 81. The cap
    // of 1 prevents overshoot.
    const float move = m_Remaining * std::min(seconds / TIME_CONSTANT_SECONDS, 1.0f);
    m_Remaining -= move;
    m_Current += move;
    // Shrinking steps would only creep closer, so the last half unit is closed in one go.
    if (std::fabs(m_Current - float(m_Target)) <= GLIDE_SNAP_DISTANCE) {
        m_Current = float(m_Target);
        m_Remaining = 0.0f;
    }
    m_Current = std::clamp(m_Current, 0.0f, float(GetMaximum()));
    Slider::SetValue(int32_t(m_Current + 0.5f));
    if (m_Remaining == 0.0f) {
        // Arrived: a stepped slider shows the step it rounded to, which
        // becomes the target, or the glide would run on every tick for ever.
        m_Target = Slider::GetValue();
        m_Current = float(m_Target);
    }
}

intptr_t CAnimatedSlider::CAnimatedSliderCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    CAnimatedSlider* slider = static_cast<CAnimatedSlider*>(window);
    if (slider != nullptr && GetMWinCode(message) == MWIN_TICK) {
        // The tick's param is in milliseconds, so 20 becomes 0.02 seconds; the cap limits how far
        // one late tick can move the slider.
        slider->Advance(std::min(float(uint32_t(param)) * 0.001f, MAX_STEP_SECONDS));
        return 1;
    }
    return Slider::SliderCallback(window, message, param, data);
}
