#pragma once

#include "engine/Animation/IAnimationController.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"
#include "platform/anim/AnimControl.h"

class CHavokAnimationController;

// Hears one controller's kit control and tells the handler, with the
// controller's own interface: loop overflows and underflows and finished
// eases, during the animated skeleton's step. Registered with the kit
// control while it lives.
//
// Threads: the thread that animates the node.
class CHavokAnimationControllerListener
    : public CCoreUnknownImpl<IAnimationControllerListener, IHavokAnimationControllerListener>,
      public platform::anim::IAnimControlListener
{
public:
    // Holds the controller and registers with its kit control, if any.
    explicit CHavokAnimationControllerListener(CHavokAnimationController* controller);

    // Ids 124 and 112.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    void SetHandler(IAnimationControllerListenerHandler* handler) override { m_Handler = handler; }
    IAnimationControllerListenerHandler* GetHandler() override;

    void OnLoopOverflow(platform::anim::CAnimControl& control, float dt, uint32_t loops) override;
    void OnLoopUnderflow(platform::anim::CAnimControl& control, float dt, uint32_t loops) override;
    void OnEasedIn(platform::anim::CAnimControl& control, float dt) override;
    void OnEasedOut(platform::anim::CAnimControl& control, float dt) override;

protected:
    ~CHavokAnimationControllerListener() override;

private:
    SmartPtr<CHavokAnimationController> m_Controller;
    platform::anim::CAnimControl* m_Control = nullptr;   // one kit reference; the control it is registered with
    SmartPtr<IAnimationControllerListenerHandler> m_Handler;
};
