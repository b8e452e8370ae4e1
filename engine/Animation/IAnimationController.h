#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

class IAnimationBinding;
class IAnimationControllerListener;

namespace platform::anim
{
class CAnimControl;
}

// How one animation plays on a skeleton: local time (seconds), playback
// speed (negative plays backwards, 0 pauses), master weight, loop counts,
// an optional cycle limit, crops at both ends and ease-in and ease-out
// curves. Without a kit control every operation does nothing and answers 0
// (4 for the ease status).
class IAnimationController : public ICoreUnknown
{
public:
    // Answers true.
    virtual bool Initialize() = 0;
    virtual void Update(float dt) = 0;
    // Where Update(dt) would leave the local time and how many loops it
    // would count, without changing anything.
    virtual void GetFutureTime(float dt, float& localTime, int32_t& loops) const = 0;
    virtual float GetMasterWeight() const = 0;
    virtual void SetMasterWeight(float weight) = 0;
    virtual float GetPlaybackSpeed() const = 0;
    virtual void SetPlaybackSpeed(float speed) = 0;
    // The ease curve's value × the master weight.
    virtual float GetWeight() const = 0;
    virtual uint32_t GetOverflowCount() const = 0;
    virtual void SetOverflowCount(uint32_t count) = 0;
    virtual uint32_t GetUnderflowCount() const = 0;
    virtual void SetUnderflowCount(uint32_t count) = 0;
    // The cubic curve's four control values.
    virtual void SetEaseInCurve(float p0, float p1, float p2, float p3) = 0;
    virtual void SetEaseOutCurve(float p0, float p1, float p2, float p3) = 0;
    // Both return the time the ease still needs; a duration not above the
    // float epsilon completes at the next update.
    virtual float EaseIn(float duration) = 0;
    virtual float EaseOut(float duration) = 0;
    // 0 easing in, 1 eased in, 2 easing out, 3 eased out; 4 without kit control.
    virtual int32_t GetEaseStatus() const = 0;
    virtual void SetLocalTime(float seconds) = 0;
    virtual float GetLocalTime() const = 0;
    // 0 or less: no limit.
    virtual void SetMaxCycles(int32_t cycles) = 0;
    virtual int32_t GetMaxCycles() const = 0;
    // Raises the local time to the crop start when it is smaller.
    virtual void SetCropStart(float seconds) = 0;
    // Lowers the local time to duration - crop end when it is larger.
    virtual void SetCropEnd(float seconds) = 0;
    virtual float GetCropStart() const = 0;
    virtual float GetCropEnd() const = 0;
    // A new listener on this controller with the caller's reference; null
    // when it cannot be made.
    virtual IAnimationControllerListener* CreateListener() = 0;
    // With a reference.
    virtual IAnimationBinding* GetAnimationBinding() = 0;
    // The bound animation's duration; 0 without binding or animation.
    virtual float GetDuration() const = 0;
};

class IHavokAnimationController : public ICoreUnknown
{
public:
    // With a kit reference for the caller; null without a kit control.
    virtual platform::anim::CAnimControl* GetHavokObject() = 0;
};

// What a listener tells of its controller. The controller argument is the
// controller's own interface. Each does nothing unless overridden.
class IAnimationControllerListenerHandler : public ICoreUnknown
{
public:
    virtual void OnLoopOverflow(IAnimationController* controller, float dt, uint32_t overflowCount);
    virtual void OnLoopUnderflow(IAnimationController* controller, float dt, uint32_t underflowCount);
    virtual void OnEasedIn(IAnimationController* controller, float dt);
    virtual void OnEasedOut(IAnimationController* controller, float dt);
};

// Forwards one controller's loop and ease events to a handler.
class IAnimationControllerListener : public ICoreUnknown
{
public:
    // Holds the handler with a reference (null allowed: events are dropped).
    virtual void SetHandler(IAnimationControllerListenerHandler* handler) = 0;
    // With a reference.
    virtual IAnimationControllerListenerHandler* GetHandler() = 0;
};

class IHavokAnimationControllerListener : public ICoreUnknown
{
};
