/*
 * Relays loop and ease events from a controller's kit control to a handler, putting the engine
 * controller in place of the kit control that the event names. The listener registers itself on
 * construction and unregisters on destruction, holding the controller and a reference of its own
 * to the kit control in between. Events that arrive while no handler is set are dropped.
 */
#include "engine/Animation/HavokAnimationControllerListener.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/HavokAnimationController.h"

CHavokAnimationControllerListener::CHavokAnimationControllerListener(CHavokAnimationController* controller)
    : m_Controller(controller)
{
    if (controller != nullptr) {
        // The reference that comes with the control is kept until the destructor, so the control
        // is sure to exist when the listener unregisters.
        m_Control = controller->GetHavokObject();
    }
    if (m_Control != nullptr) {
        m_Control->AddListener(this);
    }
}

CHavokAnimationControllerListener::~CHavokAnimationControllerListener()
{
    if (m_Control != nullptr) {
        // Unregister before giving up the reference: the control must still exist for this call,
        // and must not keep a pointer to a destroyed listener.
        m_Control->RemoveListener(this);
        platform::anim::RemoveAnimReference(m_Control);
    }
}

bool CHavokAnimationControllerListener::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == ANIMIID_ANIMATION_CONTROLLER_LISTENER) {
        *out = static_cast<IAnimationControllerListener*>(this);
    } else if (interfaceId == ANIMIID_HAVOK_ANIMATION_CONTROLLER_LISTENER) {
        *out = static_cast<IHavokAnimationControllerListener*>(this);
    } else {
        *out = nullptr;
        return false;
    }
    AddRef();
    return true;
}

IAnimationControllerListenerHandler* CHavokAnimationControllerListener::GetHandler()
{
    if (m_Handler.Get() != nullptr) {
        m_Handler->AddRef();
    }
    return m_Handler.Get();
}

void CHavokAnimationControllerListener::OnLoopOverflow(platform::anim::CAnimControl&, float dt, uint32_t loops)
{
    // Held for the call: a handler may drop this listener while it is told.
    SmartPtr<IAnimationControllerListenerHandler> handler = m_Handler;
    if (handler.Get() != nullptr) {
        // The loop count is passed on in a single call: three loops in one step arrive as loops =
        // 3. Nothing of this object may be read after the handler returns, since the listener may
        // be gone by then.
        handler->OnLoopOverflow(m_Controller.Get(), dt, loops);
    }
}

void CHavokAnimationControllerListener::OnLoopUnderflow(platform::anim::CAnimControl&, float dt, uint32_t loops)
{
    // The local copy matters here as in OnLoopOverflow: the handler may replace or clear m_Handler
    // during its own call.
    SmartPtr<IAnimationControllerListenerHandler> handler = m_Handler;
    if (handler.Get() != nullptr) {
        handler->OnLoopUnderflow(m_Controller.Get(), dt, loops);
    }
}

void CHavokAnimationControllerListener::OnEasedIn(platform::anim::CAnimControl&, float dt)
{
    SmartPtr<IAnimationControllerListenerHandler> handler = m_Handler;
    if (handler.Get() != nullptr) {
        handler->OnEasedIn(m_Controller.Get(), dt);
    }
}

void CHavokAnimationControllerListener::OnEasedOut(platform::anim::CAnimControl&, float dt)
{
    SmartPtr<IAnimationControllerListenerHandler> handler = m_Handler;
    if (handler.Get() != nullptr) {
        handler->OnEasedOut(m_Controller.Get(), dt);
    }
}
