/*
 * Advances a playback clock: Update takes the time as an offset from the crop start, wraps it into
 * the playable span, counts loops, moves the ease, and stores weight and time before it tells the
 * listeners. EaseIn and EaseOut set up state for the next Update, so the weight stays as it was
 * until then. GetFutureTime does the time step on its own variables. For both, GetSpan is negative
 * for unbounded, 0 for nothing to play and positive for wrapping.
 */
#include "platform/anim/AnimControl.h"

#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace platform::anim
{
CAnimControl::CAnimControl(CAnimBinding* binding) : m_Binding(AddAnimReference(binding)) {}

CAnimControl::~CAnimControl()
{
    RemoveAnimReference(m_Binding);
}

float CAnimControl::GetAnimationDuration() const
{
    if (m_Binding == nullptr || m_Binding->animation == nullptr) {
        return 0.0f;
    }
    return m_Binding->animation->duration;
}

// The -1 keeps a missing animation apart from crops that leave nothing, which give 0. A duration
// of 5 with crops of 1 and 2 leaves 2.
float CAnimControl::GetSpan() const
{
    if (m_Binding == nullptr || m_Binding->animation == nullptr) {
        return -1.0f;
    }
    return std::max(0.0f, GetAnimationDuration() - m_CropEnd - m_CropStart);
}

// A cubic Bezier over four weights, written out in powers of the ease position. The default
// ease-in curve 0, 0, 1, 1 reduces to 3u^2 - 2u^3, so a position of 0.25 gives 0.15625.
float CAnimControl::EvaluateEaseCurve() const
{
    const bool easingIn = m_EaseStatus == ANIM_EASING_IN || m_EaseStatus == ANIM_EASED_IN;
    const float* p = easingIn ? m_EaseInCurve : m_EaseOutCurve;
    const float u = m_EasePosition;
    return p[0] + 3.0f * (p[1] - p[0]) * u + 3.0f * (p[0] - 2.0f * p[1] + p[2]) * u * u +
           (p[3] - 3.0f * p[2] + 3.0f * p[1] - p[0]) * u * u * u;
}

void CAnimControl::Update(float dt)
{
    const float span = GetSpan();
    // With nothing to play, the ease, the weight and the listeners stand still too.
    if (span == 0.0f) {
        return;
    }
    // SetLocalTime and SetCropEnd can leave the time before the crop start, so the offset is first
    // raised to 0.
    float t = std::max(0.0f, m_LocalTime - m_CropStart);
    t += m_PlaybackSpeed * dt;
    uint32_t overflows = 0;
    uint32_t underflows = 0;
    if (span > 0.0f) {
        if (t > span) {
            // With a span of 2, an offset of 5 gives n = 2: two overflows and a new offset of 1.
            // An offset equal to the span is not wrapped.
            const float n = std::floor(t / span);
            t = std::max(0.0f, t - n * span);
            overflows = uint32_t(n);
            m_OverflowCount += overflows;
        } else if (t < 0.0f) {
            // Getting back above 0 takes one span more than the whole ones: with a span of 2, -0.5
            // gives n = 0, one underflow and an offset of 1.5.
            const float n = std::floor(-t / span);
            t = std::min(span, t + (n + 1.0f) * span);
            underflows = uint32_t(n) + 1;
            m_UnderflowCount += underflows;
        }
        if (m_MaxCycles > 0) {
            // The counts add up over updates, so a reached limit holds the time at the end.
            // Playing on needs the count or the limit changed and a speed set again.
            if (m_OverflowCount >= uint32_t(m_MaxCycles)) {
                t = span;
                m_PlaybackSpeed = 0.0f;
            } else if (m_UnderflowCount >= uint32_t(m_MaxCycles) + 1) {
                t = 0.0f;
                m_PlaybackSpeed = 0.0f;
            }
        }
    }
    bool finishedEase = false;
    if (m_EasePosition < 1.0f) {
        m_EasePosition += std::fabs(dt) * m_InverseEaseDuration;
        if (!(m_EasePosition < 1.0f)) {
            m_EasePosition = 1.0f;
            finishedEase = true;
            if (m_EaseStatus == ANIM_EASING_IN) {
                m_EaseStatus = ANIM_EASED_IN;
            } else if (m_EaseStatus == ANIM_EASING_OUT) {
                m_EaseStatus = ANIM_EASED_OUT;
            }
        }
    }
    m_Weight = m_MasterWeight * EvaluateEaseCurve();
    m_LocalTime = t + m_CropStart;
    // Copied: a listener may remove itself while it is told. One removed by
    // an earlier call (itself at its loop, or another) may be gone: only
    // those still registered are told.
    const std::vector<IAnimControlListener*> listeners = m_Listeners;
    const auto registered = [this](IAnimControlListener* listener) {
        return std::find(m_Listeners.begin(), m_Listeners.end(), listener) != m_Listeners.end();
    };
    for (IAnimControlListener* listener : listeners) {
        if (!registered(listener)) {
            continue;
        }
        if (overflows > 0) {
            listener->OnLoopOverflow(*this, dt, overflows);
        } else if (underflows > 0) {
            listener->OnLoopUnderflow(*this, dt, underflows);
        }
    }
    if (finishedEase) {
        for (IAnimControlListener* listener : listeners) {
            if (!registered(listener)) {
                continue;
            }
            if (m_EaseStatus == ANIM_EASED_IN) {
                listener->OnEasedIn(*this, dt);
            } else {
                listener->OnEasedOut(*this, dt);
            }
        }
    }
}

void CAnimControl::GetFutureTime(float dt, float& localTime, int32_t& loops) const
{
    const float span = GetSpan();
    localTime = m_LocalTime;
    loops = 0;
    if (span == 0.0f) {
        return;
    }
    float t = m_LocalTime - m_CropStart + m_PlaybackSpeed * dt;
    if (span > 0.0f) {
        if (t > span) {
            loops = int32_t(t / span);
            if (m_MaxCycles > 0 && int64_t(m_OverflowCount) + loops >= m_MaxCycles) {
                t = span;
                loops = m_MaxCycles - int32_t(m_OverflowCount) - 1;
            } else {
                t -= float(loops) * span;
            }
        } else if (t < 0.0f) {
            // Backward loops come out negative: with a span of 2 and no limit, an offset of -0.5
            // gives -1 loops and an offset of 1.5.
            loops = int32_t(t / span) - 1;
            if (m_MaxCycles > 0 && int64_t(m_UnderflowCount) - loops >= int64_t(m_MaxCycles) + 1) {
                t = 0.0f;
                loops = m_MaxCycles - int32_t(m_UnderflowCount);
            } else {
                t -= float(loops) * span;
            }
        }
    }
    localTime = t + m_CropStart;
}

// Turning round in mid-ease mirrors the position, which keeps the weight continuous with the
// default curves: 0.25 of an ease-out becomes 0.75 of an ease-in, and both weigh 0.84375. With a
// duration of 0.4 the call then returns 0.1.
float CAnimControl::EaseIn(float duration)
{
    if (m_EaseStatus == ANIM_EASING_OUT || m_EaseStatus == ANIM_EASED_OUT) {
        m_EasePosition = 1.0f - m_EasePosition;
    }
    m_InverseEaseDuration = duration > FLT_EPSILON ? 1.0f / duration : FLT_MAX;
    m_EaseStatus = m_EasePosition == 1.0f ? ANIM_EASED_IN : ANIM_EASING_IN;
    return duration * (1.0f - m_EasePosition);
}

float CAnimControl::EaseOut(float duration)
{
    if (m_EaseStatus == ANIM_EASING_IN || m_EaseStatus == ANIM_EASED_IN) {
        m_EasePosition = 1.0f - m_EasePosition;
    }
    // A duration near zero has no usable inverse; the largest float ends the ease at the next
    // ordinary time step.
    m_InverseEaseDuration = duration > FLT_EPSILON ? 1.0f / duration : FLT_MAX;
    m_EaseStatus = m_EasePosition == 1.0f ? ANIM_EASED_OUT : ANIM_EASING_OUT;
    return duration * (1.0f - m_EasePosition);
}

void CAnimControl::SetEaseInCurve(float p0, float p1, float p2, float p3)
{
    m_EaseInCurve[0] = p0;
    m_EaseInCurve[1] = p1;
    m_EaseInCurve[2] = p2;
    m_EaseInCurve[3] = p3;
}

void CAnimControl::SetEaseOutCurve(float p0, float p1, float p2, float p3)
{
    m_EaseOutCurve[0] = p0;
    m_EaseOutCurve[1] = p1;
    m_EaseOutCurve[2] = p2;
    m_EaseOutCurve[3] = p3;
}

void CAnimControl::SetCropStart(float seconds)
{
    m_CropStart = seconds;
    if (m_LocalTime < seconds) {
        m_LocalTime = seconds;
    }
}

void CAnimControl::SetCropEnd(float seconds)
{
    m_CropEnd = seconds;
    const float last = GetAnimationDuration() - seconds;
    if (m_LocalTime > last) {
        m_LocalTime = last;
    }
}

void CAnimControl::AddListener(IAnimControlListener* listener)
{
    if (listener != nullptr && std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end()) {
        m_Listeners.push_back(listener);
    }
}

// Adding skips duplicates, so one removal is enough; an unknown pointer changes nothing.
void CAnimControl::RemoveListener(IAnimControlListener* listener)
{
    auto found = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
    if (found != m_Listeners.end()) {
        *found = m_Listeners.back();
        m_Listeners.pop_back();
    }
}
} // namespace platform::anim
