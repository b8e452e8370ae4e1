/*
 * Passes playback calls to a kit control that the constructor builds on the kit object of the
 * given binding. The control is made once and never replaced, so a controller that starts without
 * one stays inert: its setters do nothing and its getters return fixed values. The binding is held
 * beside the control and answers what the control is not asked for, such as the duration. Objects
 * handed out, the kit control included, carry a reference that the caller must give back.
 */
#include "engine/Animation/HavokAnimationController.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/HavokAnimationControllerListener.h"
#include "engine/Animation/IAnimationBinding.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimControl.h"

#include <new>

// Ends with m_Control still null when the binding is null, has no Havok interface, has no kit
// binding, or when the allocation fails. Nothing is reported here, so CreateAnimationController in
// the core tests for the control afterwards.
CHavokAnimationController::CHavokAnimationController(IAnimationBinding* binding) : m_Binding(binding)
{
    void* kit = nullptr;
    if (binding == nullptr || !binding->QueryInterface(ANIMIID_HAVOK_ANIMATION_BINDING, &kit)) {
        return;
    }
    auto* havok = static_cast<IHavokAnimationBinding*>(kit);
    platform::anim::CAnimBinding* kitBinding = havok->GetHavokObject();
    havok->Release();
    if (kitBinding != nullptr) {
        m_Control = new (std::nothrow) platform::anim::CAnimControl(kitBinding);
        // GetHavokObject returned the kit binding with a reference; it is given back only after
        // the control has been built on it.
        kitBinding->RemoveReference();
    }
}

CHavokAnimationController::~CHavokAnimationController()
{
    // m_Control may be null here. The body runs before the members are destroyed, so the control's
    // reference goes while m_Binding is still held.
    platform::anim::RemoveAnimReference(m_Control);
}

bool CHavokAnimationController::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    // A refused id also clears the caller's pointer, so no stale value is left to be used by
    // mistake.
    if (interfaceId != ANIMIID_HAVOK_ANIMATION_CONTROLLER) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IHavokAnimationController*>(this);
    AddRef();
    return true;
}

void CHavokAnimationController::Update(float dt)
{
    if (m_Control != nullptr) {
        m_Control->Update(dt);
    }
}

// Without a kit control both outputs keep the values the caller put in them, so they must be set
// before the call.
void CHavokAnimationController::GetFutureTime(float dt, float& localTime, int32_t& loops) const
{
    if (m_Control != nullptr) {
        m_Control->GetFutureTime(dt, localTime, loops);
    }
}

float CHavokAnimationController::GetMasterWeight() const
{
    return m_Control != nullptr ? m_Control->GetMasterWeight() : 0.0f;
}

// The weight is stored in the kit control alone: without one, setting 0.5 is lost and
// GetMasterWeight still returns 0.
void CHavokAnimationController::SetMasterWeight(float weight)
{
    if (m_Control != nullptr) {
        m_Control->SetMasterWeight(weight);
    }
}

float CHavokAnimationController::GetPlaybackSpeed() const
{
    return m_Control != nullptr ? m_Control->GetPlaybackSpeed() : 0.0f;
}

void CHavokAnimationController::SetPlaybackSpeed(float speed)
{
    if (m_Control != nullptr) {
        m_Control->SetPlaybackSpeed(speed);
    }
}

float CHavokAnimationController::GetWeight() const
{
    return m_Control != nullptr ? m_Control->GetWeight() : 0.0f;
}

uint32_t CHavokAnimationController::GetOverflowCount() const
{
    return m_Control != nullptr ? m_Control->GetOverflowCount() : 0;
}

void CHavokAnimationController::SetOverflowCount(uint32_t count)
{
    if (m_Control != nullptr) {
        m_Control->SetOverflowCount(count);
    }
}

uint32_t CHavokAnimationController::GetUnderflowCount() const
{
    return m_Control != nullptr ? m_Control->GetUnderflowCount() : 0;
}

void CHavokAnimationController::SetUnderflowCount(uint32_t count)
{
    if (m_Control != nullptr) {
        m_Control->SetUnderflowCount(count);
    }
}

void CHavokAnimationController::SetEaseInCurve(float p0, float p1, float p2, float p3)
{
    if (m_Control != nullptr) {
        m_Control->SetEaseInCurve(p0, p1, p2, p3);
    }
}

void CHavokAnimationController::SetEaseOutCurve(float p0, float p1, float p2, float p3)
{
    if (m_Control != nullptr) {
        m_Control->SetEaseOutCurve(p0, p1, p2, p3);
    }
}

float CHavokAnimationController::EaseIn(float duration)
{
    return m_Control != nullptr ? m_Control->EaseIn(duration) : 0.0f;
}

float CHavokAnimationController::EaseOut(float duration)
{
    return m_Control != nullptr ? m_Control->EaseOut(duration) : 0.0f;
}

// Without a kit control the answer is 4, not the zero that the other getters fall back to.
int32_t CHavokAnimationController::GetEaseStatus() const
{
    return m_Control != nullptr ? m_Control->GetEaseStatus() : 4;
}

void CHavokAnimationController::SetLocalTime(float seconds)
{
    if (m_Control != nullptr) {
        m_Control->SetLocalTime(seconds);
    }
}

float CHavokAnimationController::GetLocalTime() const
{
    return m_Control != nullptr ? m_Control->GetLocalTime() : 0.0f;
}

void CHavokAnimationController::SetMaxCycles(int32_t cycles)
{
    if (m_Control != nullptr) {
        m_Control->SetMaxCycles(cycles);
    }
}

int32_t CHavokAnimationController::GetMaxCycles() const
{
    return m_Control != nullptr ? m_Control->GetMaxCycles() : 0;
}

void CHavokAnimationController::SetCropStart(float seconds)
{
    if (m_Control != nullptr) {
        m_Control->SetCropStart(seconds);
    }
}

void CHavokAnimationController::SetCropEnd(float seconds)
{
    if (m_Control != nullptr) {
        m_Control->SetCropEnd(seconds);
    }
}

float CHavokAnimationController::GetCropStart() const
{
    return m_Control != nullptr ? m_Control->GetCropStart() : 0.0f;
}

float CHavokAnimationController::GetCropEnd() const
{
    return m_Control != nullptr ? m_Control->GetCropEnd() : 0.0f;
}

// The listener holds this controller, which therefore lives at least as long as the listener does.
// The controller keeps no pointer back; the added reference belongs to the caller. Null when the
// allocation fails.
IAnimationControllerListener* CHavokAnimationController::CreateListener()
{
    auto* listener = new (std::nothrow) CHavokAnimationControllerListener(this);
    if (listener == nullptr) {
        return nullptr;
    }
    listener->AddRef();
    return listener;
}

IAnimationBinding* CHavokAnimationController::GetAnimationBinding()
{
    if (m_Binding.Get() != nullptr) {
        m_Binding->AddRef();
    }
    return m_Binding.Get();
}

// Read from the bound animation and not from the control, so it also works without a kit control,
// and crop times and playback speed do not enter into it.
float CHavokAnimationController::GetDuration() const
{
    if (m_Binding.Get() == nullptr) {
        return 0.0f;
    }
    SmartPtr<ISkeletalAnimation> animation;
    // GetSkeletalAnimation returns a reference; Attach takes it over without adding another, and
    // it is released on return.
    animation.Attach(m_Binding->GetSkeletalAnimation());
    return animation.Get() != nullptr ? animation->GetDuration() : 0.0f;
}

// The caller owes one RemoveAnimReference for a control received here, as the listener's
// destructor and the core's creation check show.
platform::anim::CAnimControl* CHavokAnimationController::GetHavokObject()
{
    return platform::anim::AddAnimReference(m_Control);
}
