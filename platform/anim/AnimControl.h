#pragma once

#include "platform/anim/AnimReferenced.h"

#include <cstdint>
#include <vector>

// The kit's default control of one animation on a skeleton: local time,
// playback speed, master weight, loop counting with an optional cycle limit,
// crop at both ends, ease-in and ease-out curves, and listeners told of
// loops and finished eases.
//
// Times are seconds of the animation's local time. The playable span is the
// duration minus both crops (at least 0); a control whose binding has no
// animation has an unbounded span and never wraps.
namespace platform::anim
{
class CAnimBinding;
class CAnimControl;

enum EAnimEaseStatus : int32_t
{
    ANIM_EASING_IN = 0,
    ANIM_EASED_IN = 1,
    ANIM_EASING_OUT = 2,
    ANIM_EASED_OUT = 3,
};

// Told during Update, in this order: loop overflow or underflow, then a
// finished ease. The control keeps a borrowed pointer: a listener removes
// itself before it goes.
class IAnimControlListener
{
public:
    virtual void OnLoopOverflow(CAnimControl& control, float dt, uint32_t loops) = 0;
    virtual void OnLoopUnderflow(CAnimControl& control, float dt, uint32_t loops) = 0;
    virtual void OnEasedIn(CAnimControl& control, float dt) = 0;
    virtual void OnEasedOut(CAnimControl& control, float dt) = 0;

protected:
    ~IAnimControlListener() = default;
};

class CAnimControl : public CAnimReferenced
{
public:
    // Holds a reference on the binding (null allowed). Starts eased in
    // (status 1, weight 1) at local time 0 with no cycle limit.
    explicit CAnimControl(CAnimBinding* binding);

    void Update(float dt);
    // Where Update(dt) would leave the local time and how many loops it
    // would count, without changing anything.
    void GetFutureTime(float dt, float& localTime, int32_t& loops) const;
    // Both return the time the ease still needs.
    float EaseIn(float duration);
    float EaseOut(float duration);

    CAnimBinding* GetBinding() const { return m_Binding; }
    // 0 without an animation.
    float GetAnimationDuration() const;

    float GetLocalTime() const { return m_LocalTime; }
    void SetLocalTime(float seconds) { m_LocalTime = seconds; }
    float GetWeight() const { return m_Weight; }
    float GetMasterWeight() const { return m_MasterWeight; }
    void SetMasterWeight(float weight) { m_MasterWeight = weight; }
    float GetPlaybackSpeed() const { return m_PlaybackSpeed; }
    void SetPlaybackSpeed(float speed) { m_PlaybackSpeed = speed; }
    uint32_t GetOverflowCount() const { return m_OverflowCount; }
    void SetOverflowCount(uint32_t count) { m_OverflowCount = count; }
    uint32_t GetUnderflowCount() const { return m_UnderflowCount; }
    void SetUnderflowCount(uint32_t count) { m_UnderflowCount = count; }
    // 0 or less: no limit.
    int32_t GetMaxCycles() const { return m_MaxCycles; }
    void SetMaxCycles(int32_t cycles) { m_MaxCycles = cycles; }
    void SetEaseInCurve(float p0, float p1, float p2, float p3);
    void SetEaseOutCurve(float p0, float p1, float p2, float p3);
    int32_t GetEaseStatus() const { return m_EaseStatus; }
    float GetInverseEaseDuration() const { return m_InverseEaseDuration; }
    // Raises the local time to the crop start when it is smaller.
    void SetCropStart(float seconds);
    // Lowers the local time to duration - crop end when it is larger.
    void SetCropEnd(float seconds);
    float GetCropStart() const { return m_CropStart; }
    float GetCropEnd() const { return m_CropEnd; }

    // Borrowed; a listener is told once however often it was added.
    void AddListener(IAnimControlListener* listener);
    // The last listener takes the removed one's place.
    void RemoveListener(IAnimControlListener* listener);
    size_t GetListenerCount() const { return m_Listeners.size(); }

protected:
    ~CAnimControl() override;

private:
    // Negative for an unbounded span.
    float GetSpan() const;
    float EvaluateEaseCurve() const;

    CAnimBinding* m_Binding;   // one kit reference
    float m_LocalTime = 0.0f;
    float m_Weight = 1.0f;
    float m_MasterWeight = 1.0f;
    float m_PlaybackSpeed = 1.0f;
    uint32_t m_OverflowCount = 0;
    uint32_t m_UnderflowCount = 0;
    int32_t m_MaxCycles = -1;
    float m_EaseInCurve[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float m_EaseOutCurve[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    float m_InverseEaseDuration = 10.0f;
    float m_EasePosition = 1.0f;
    int32_t m_EaseStatus = ANIM_EASED_IN;
    float m_CropStart = 0.0f;
    float m_CropEnd = 0.0f;
    std::vector<IAnimControlListener*> m_Listeners;
};
} // namespace platform::anim
