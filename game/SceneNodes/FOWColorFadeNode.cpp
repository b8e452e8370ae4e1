/*
 * Steps a fade value between 0 and 1 and keeps the fog colour beside it. StartFOWColorFade chooses
 * the direction; UpdateFOWColorFade adds or subtracts the share of the fade time that has passed
 * and goes idle once an end is reached. The setters store without checks, so a value set in
 * mid-fade is simply where the next update goes on from. Relaxed atomics are enough, as no field
 * announces that another one is ready.
 */
#include "game/SceneNodes/FOWColorFadeNode.h"

#include "engine/Core/DebugLog.h"

namespace
{
// A fade time at or below this is taken as none: dividing by it would
// finish any fade in one step or give infinities.
constexpr float FOW_COLOR_FADE_MIN_TIME = 1e-7f;
} // namespace

CFOWColorFadeNode::CFOWColorFadeNode() : CFOWColorFadeNode(GFXColorValue{0.0f, 0.0f, 0.0f, 1.0f})
{
}

CFOWColorFadeNode::CFOWColorFadeNode(const GFXColorValue& fogColour)
    : m_FogColour{fogColour.r, fogColour.g, fogColour.b, fogColour.a}
{
}

void CFOWColorFadeNode::SetFOWColor(const GFXColorValue& colour)
{
    m_FogColour[0].store(colour.r, std::memory_order_relaxed);
    m_FogColour[1].store(colour.g, std::memory_order_relaxed);
    m_FogColour[2].store(colour.b, std::memory_order_relaxed);
    m_FogColour[3].store(colour.a, std::memory_order_relaxed);
}

GFXColorValue CFOWColorFadeNode::GetFOWColor() const
{
    return GFXColorValue{m_FogColour[0].load(std::memory_order_relaxed),
                         m_FogColour[1].load(std::memory_order_relaxed),
                         m_FogColour[2].load(std::memory_order_relaxed),
                         m_FogColour[3].load(std::memory_order_relaxed)};
}

void CFOWColorFadeNode::SetFOWColorFadeValue(float value)
{
    m_FadeValue.store(value, std::memory_order_relaxed);
}

float CFOWColorFadeNode::GetFOWColorFadeValue() const
{
    return m_FadeValue.load(std::memory_order_relaxed);
}

void CFOWColorFadeNode::StartFOWColorFade(int32_t state)
{
    const float value = m_FadeValue.load(std::memory_order_relaxed);
    // A fade toward the end the value already stands at would never move:
    // the state it had is kept instead.
    if (state == FOW_COLOR_FADE_INTO_FOG && value > 0.999f) {
        return;
    }
    if (state == FOW_COLOR_FADE_CLEARING && value < 0.001f) {
        return;
    }
    // The value is left alone, so a fade reversed at 0.4 runs back from 0.4 without a jump.
    m_FadeState.store(state, std::memory_order_relaxed);
}

int32_t CFOWColorFadeNode::GetFOWColorFadeState() const
{
    return m_FadeState.load(std::memory_order_relaxed);
}

void CFOWColorFadeNode::SetFOWColorFadeTime(float seconds)
{
    m_FadeTime.store(seconds, std::memory_order_relaxed);
}

float CFOWColorFadeNode::GetFOWColorFadeTime() const
{
    return m_FadeTime.load(std::memory_order_relaxed);
}

void CFOWColorFadeNode::UpdateFOWColorFade(float seconds)
{
    const float fadeTime = m_FadeTime.load(std::memory_order_relaxed);
    // Written as a negated comparison so that a fade time that is not a number is refused too.
    if (!(fadeTime > FOW_COLOR_FADE_MIN_TIME)) {
        // Every frame of a stuck fade would log the same line.
        if (!m_ZeroTimeWarned) {
            m_ZeroTimeWarned = true;
            EchoDebugMessage("CFOWColorFadeNode::UpdateFOWColorFade (WARNING): Division by zero, aborting");
        }
        return;
    }
    // The fade time covers the whole way from 0 to 1: at 1.5 s, an update of 0.03 s moves the
    // value by 0.02, and a fade begun at 0.5 takes about 0.75 s.
    const float step = seconds / fadeTime;
    const int32_t state = m_FadeState.load(std::memory_order_relaxed);
    float value = m_FadeValue.load(std::memory_order_relaxed);
    if (state == FOW_COLOR_FADE_INTO_FOG) {
        value += step;
        // A value landing exactly on 1 is stored with the state still set; the next step carries
        // it past 1 and ends the fade.
        if (value > 1.0f) {
            m_FadeValue.store(1.0f, std::memory_order_relaxed);
            m_FadeState.store(FOW_COLOR_FADE_IDLE, std::memory_order_relaxed);
            return;
        }
    } else if (state == FOW_COLOR_FADE_CLEARING) {
        value -= step;
        // Subtracting small steps leaves rounding remains, so anything under 0.0001 snaps to a
        // true 0.
        if (value < 0.0001f) {
            m_FadeValue.store(0.0f, std::memory_order_relaxed);
            m_FadeState.store(FOW_COLOR_FADE_IDLE, std::memory_order_relaxed);
            return;
        }
    } else {
        return;
    }
    m_FadeValue.store(value, std::memory_order_relaxed);
}
