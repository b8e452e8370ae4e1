/*
 * Ties a queue entry to the controllers it plays. ListenTo fills m_Listeners with one element a
 * controller, and OnFinish and OnStop both empty it through RemoveListeners, so a derived class
 * that overrides either must still call the version here.
 */
#include "engine/Animation/AnimationListeningQueueEntry.h"

#include "engine/Animation/AnimationInterfaceIds.h"

#include <algorithm>

CAnimationListeningQueueEntry::CAnimationListeningQueueEntry(CSceneNode* target, float delay)
    : CAnimationQueueEntry(target, delay)
{
}

CAnimationListeningQueueEntry::~CAnimationListeningQueueEntry() = default;

bool CAnimationListeningQueueEntry::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != ANIMIID_ANIMATION_CONTROLLER_LISTENER_HANDLER) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IAnimationControllerListenerHandler*>(this);
    // The reference is for the caller, who must release it; a refused id leaves null in out and
    // the count as it was.
    AddRef();
    return true;
}

void CAnimationListeningQueueEntry::OnFinish()
{
    RemoveListeners();
}

void CAnimationListeningQueueEntry::OnStop()
{
    RemoveListeners();
}

bool CAnimationListeningQueueEntry::ListenTo(IAnimationController* controller)
{
    if (controller == nullptr) {
        return false;
    }
    if (IsListeningTo(controller)) {
        return true;
    }
    SmartPtr<IAnimationControllerListener> listener;
    // CreateListener hands over its reference, so Attach takes it without adding another.
    listener.Attach(controller->CreateListener());
    if (listener.Get() == nullptr) {
        return false;
    }
    listener->SetHandler(this);
    m_Listeners.push_back({controller, listener});
    return true;
}

bool CAnimationListeningQueueEntry::IsListeningTo(const IAnimationController* controller) const
{
    return std::any_of(m_Listeners.begin(), m_Listeners.end(),
                       [controller](const SHeardController& heard) { return heard.controller == controller; });
}

void CAnimationListeningQueueEntry::RemoveListeners()
{
    // Emptied before the listeners go: the last one may hold the last
    // reference on this entry.
    std::vector<SHeardController> listeners;
    listeners.swap(m_Listeners);
    SmartPtr<CAnimationListeningQueueEntry> keep(this);
    // Each handler is cleared before its listener is released, so a listener that its controller
    // still holds no longer calls this entry.
    for (SHeardController& heard : listeners) {
        heard.listener->SetHandler(nullptr);
    }
    listeners.clear();
}
