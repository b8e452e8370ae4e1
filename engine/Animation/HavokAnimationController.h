#pragma once

#include "engine/Animation/IAnimationController.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"

// The wrapper of one kit default control and of the binding it plays.
//
// Threads: the thread that animates the node.
class CHavokAnimationController : public CCoreUnknownImpl<IAnimationController, IHavokAnimationController>
{
public:
    // Holds the binding and makes the kit control on its kit binding,
    // started eased in with no cycle limit; no kit control when the binding
    // has no kit binding.
    explicit CHavokAnimationController(IAnimationBinding* binding);

    // Id 111 only.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    bool Initialize() override { return true; }
    void Update(float dt) override;
    void GetFutureTime(float dt, float& localTime, int32_t& loops) const override;
    float GetMasterWeight() const override;
    void SetMasterWeight(float weight) override;
    float GetPlaybackSpeed() const override;
    void SetPlaybackSpeed(float speed) override;
    float GetWeight() const override;
    uint32_t GetOverflowCount() const override;
    void SetOverflowCount(uint32_t count) override;
    uint32_t GetUnderflowCount() const override;
    void SetUnderflowCount(uint32_t count) override;
    void SetEaseInCurve(float p0, float p1, float p2, float p3) override;
    void SetEaseOutCurve(float p0, float p1, float p2, float p3) override;
    float EaseIn(float duration) override;
    float EaseOut(float duration) override;
    int32_t GetEaseStatus() const override;
    void SetLocalTime(float seconds) override;
    float GetLocalTime() const override;
    void SetMaxCycles(int32_t cycles) override;
    int32_t GetMaxCycles() const override;
    void SetCropStart(float seconds) override;
    void SetCropEnd(float seconds) override;
    float GetCropStart() const override;
    float GetCropEnd() const override;
    IAnimationControllerListener* CreateListener() override;
    IAnimationBinding* GetAnimationBinding() override;
    float GetDuration() const override;
    platform::anim::CAnimControl* GetHavokObject() override;

protected:
    ~CHavokAnimationController() override;

private:
    platform::anim::CAnimControl* m_Control = nullptr;   // one kit reference
    SmartPtr<IAnimationBinding> m_Binding;
};
