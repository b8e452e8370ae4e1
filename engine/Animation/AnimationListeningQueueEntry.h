#pragma once

#include "engine/Animation/AnimationQueueEntry.h"
#include "engine/Animation/IAnimationController.h"

#include <cstddef>
#include <vector>

// A queue entry that hears the loop ends and eases of the controllers it
// plays: it keeps one listener per controller with itself as the handler.
// Listener and entry hold each other, so the entry drops its listeners when
// it finishes or is stopped (RemoveListeners); that breaks the cycle.
//
// Threads: the thread that updates the node; the listener calls arrive
// while the node samples its skeletons, on the same thread.
class CAnimationListeningQueueEntry : public CAnimationQueueEntry, public IAnimationControllerListenerHandler
{
public:
    CAnimationListeningQueueEntry(CSceneNode* target, float delay);

    // Id 127 only, as the listener handler.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CCoreRefCount::AddRef(); }
    int32_t Release() override { return CCoreRefCount::Release(); }
    int32_t GetRefCount() const override { return CCoreRefCount::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CCoreRefCount::SetKeepAlive(keepAlive); }

    // Both drop the listeners.
    void OnFinish() override;
    void OnStop() override;

    size_t GetListenerCount() const { return m_Listeners.size(); }

protected:
    ~CAnimationListeningQueueEntry() override;

    // A listener on the controller with this entry as its handler, kept; no
    // second one for a controller already heard. False when the controller is
    // null or makes no listener.
    bool ListenTo(IAnimationController* controller);
    bool IsListeningTo(const IAnimationController* controller) const;
    void RemoveListeners();

private:
    struct SHeardController
    {
        const IAnimationController* controller;   // kept alive by the listener
        SmartPtr<IAnimationControllerListener> listener;
    };
    std::vector<SHeardController> m_Listeners;
};
