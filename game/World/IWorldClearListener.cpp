/*
 * Keeps the borrowed listeners in order of registration, without nulls or duplicates, and calls
 * one chosen hook on each.
 */
#include "game/World/IWorldClearListener.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<IWorldClearListener*>& Listeners()
{
    // Built on first use, so registering during static initialisation works too.
    static std::vector<IWorldClearListener*> listeners;
    return listeners;
}
}

void AddWorldClearListener(IWorldClearListener* listener)
{
    std::vector<IWorldClearListener*>& listeners = Listeners();
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void RemoveWorldClearListener(IWorldClearListener* listener)
{
    std::vector<IWorldClearListener*>& listeners = Listeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void NotifyWorldClearListeners(void (IWorldClearListener::*hook)())
{
    // A copy: a hook may remove its own listener.
    const std::vector<IWorldClearListener*> listeners = Listeners();
    // A listener removed by an earlier hook is still called in this pass, so it must stay alive
    // until the pass ends.
    for (IWorldClearListener* listener : listeners) {
        (listener->*hook)();
    }
}
