/*
 * Steps a transparency between 0 and 1, after an optional delay. StartFOWTransparencyFade sets the
 * direction, vanishing toward 1 or appearing toward 0, and UpdateFOWTransparencyFade first uses up
 * the delay, then moves the transparency and goes idle at the end. The mask position is stored
 * here for others to read and plays no part in the fade.
 */
#include "game/SceneNodes/FOWTransparencyFadeNode.h"

#include "engine/Core/DebugLog.h"

namespace
{
// Delays and fade times within this of zero count as none.
constexpr float FOW_TRANSPARENCY_EPSILON = 1e-7f;
} // namespace

void CFOWTransparencyFadeNode::StartFOWTransparencyFade(int32_t state)
{
    const float transparency = m_Transparency.load(std::memory_order_relaxed);
    // A fade toward the end the transparency already stands at would never
    // move: the state it had is kept instead.
    if (state == FOW_TRANSPARENCY_FADE_VANISHING && transparency > 0.99999f) {
        return;
    }
    if (state == FOW_TRANSPARENCY_FADE_APPEARING && transparency < 0.00001f) {
        return;
    }
    // Neither the transparency nor the delay is touched: a fade reversed midway goes on from where
    // it stands, and a pending delay still holds it back.
    m_FadeState.store(state, std::memory_order_relaxed);
}

int32_t CFOWTransparencyFadeNode::GetFOWTransparencyFadeState() const
{
    return m_FadeState.load(std::memory_order_relaxed);
}

void CFOWTransparencyFadeNode::SetFOWTransparencyFadeTime(float seconds)
{
    m_FadeTime.store(seconds, std::memory_order_relaxed);
}

float CFOWTransparencyFadeNode::GetFOWTransparencyFadeTime() const
{
    return m_FadeTime.load(std::memory_order_relaxed);
}

void CFOWTransparencyFadeNode::SetFOWTransparencyFadeDelay(float seconds)
{
    m_FadeDelay.store(seconds, std::memory_order_relaxed);
}

float CFOWTransparencyFadeNode::GetFOWTransparencyFadeDelay() const
{
    return m_FadeDelay.load(std::memory_order_relaxed);
}

void CFOWTransparencyFadeNode::SetFOWTransparency(float value)
{
    m_Transparency.store(value, std::memory_order_relaxed);
}

float CFOWTransparencyFadeNode::GetFOWTransparency() const
{
    return m_Transparency.load(std::memory_order_relaxed);
}

void CFOWTransparencyFadeNode::UpdateFOWTransparencyFade(float seconds)
{
    float counted = seconds;
    float delay = m_FadeDelay.load(std::memory_order_relaxed);
    // The delay runs down whatever the state is, so one set well before the fade starts may
    // already be used up by then.
    if (delay > FOW_TRANSPARENCY_EPSILON) {
        delay -= seconds;
        // A negative rest is stored as it is; the next update then fails the test above and counts
        // its whole time. With a delay of 0.05 s and an update of 0.08 s, -0.03 is stored and 0.03
        // s moves the fade.
        m_FadeDelay.store(delay, std::memory_order_relaxed);
        if (delay >= FOW_TRANSPARENCY_EPSILON) {
            return;
        }
        // The time up to the delay's end was spent waiting: only what lies
        // beyond it moves the fade (nothing when it ends on the dot).
        counted = delay < 0.0f ? -delay : 0.0f;
    }
    const float fadeTime = m_FadeTime.load(std::memory_order_relaxed);
    // The negated comparison also refuses a fade time that is not a number. The delay has been
    // counted down by now, even if the fade itself cannot move.
    if (!(fadeTime > FOW_TRANSPARENCY_EPSILON)) {
        // Every frame of a stuck fade would log the same line.
        if (!m_ZeroTimeWarned) {
            m_ZeroTimeWarned = true;
            EchoDebugMessage(
                "CFOWTransparencyFadeNode::UpdateFOWTransparencyFade (WARNING): Division by zero, aborting");
        }
        return;
    }
    // The fade time is for the full range: 0.03 s counted against 1.5 s gives a step of 0.02.
    const float step = counted / fadeTime;
    const int32_t state = m_FadeState.load(std::memory_order_relaxed);
    float transparency = m_Transparency.load(std::memory_order_relaxed);
    if (state == FOW_TRANSPARENCY_FADE_VANISHING) {
        transparency += step;
        // Reaching exactly 1 does not end the fade; the state stays until a later step goes past
        // it.
        if (transparency > 1.0f) {
            m_Transparency.store(1.0f, std::memory_order_relaxed);
            m_FadeState.store(FOW_TRANSPARENCY_FADE_IDLE, std::memory_order_relaxed);
            return;
        }
    } else if (state == FOW_TRANSPARENCY_FADE_APPEARING) {
        transparency -= step;
        // The small margin turns rounding remains into a true 0, at which the object is fully
        // opaque again.
        if (transparency < 0.0001f) {
            m_Transparency.store(0.0f, std::memory_order_relaxed);
            m_FadeState.store(FOW_TRANSPARENCY_FADE_IDLE, std::memory_order_relaxed);
            return;
        }
    } else {
        return;
    }
    m_Transparency.store(transparency, std::memory_order_relaxed);
}

void CFOWTransparencyFadeNode::SetFOWMaskPosition(const GFXVector3& position)
{
    m_MaskPosition[0].store(position.x, std::memory_order_relaxed);
    m_MaskPosition[1].store(position.y, std::memory_order_relaxed);
    m_MaskPosition[2].store(position.z, std::memory_order_relaxed);
}

GFXVector3 CFOWTransparencyFadeNode::GetFOWMaskPosition() const
{
    return GFXVector3{m_MaskPosition[0].load(std::memory_order_relaxed),
                      m_MaskPosition[1].load(std::memory_order_relaxed),
                      m_MaskPosition[2].load(std::memory_order_relaxed)};
}
