/*
 * Keeps one callback in an atomic and loads it once per notification, so the pointer tested is the
 * pointer called.
 */
#include "game/Events/GameEventPostHook.h"

#include "engine/Core/ThreadChecks.h"

#include <atomic>

namespace
{
std::atomic<GameEventPostHook> g_Hook{nullptr};
} // namespace

void SetGameEventPostHook(GameEventPostHook hook)
{
    g_Hook.store(hook);
}

void NotifyGameEventPosted(const char* name)
{
    if (name == nullptr) {
        return;
    }
    GameEventPostHook hook = g_Hook.load();
    if (hook != nullptr && IsGameThread()) {
        hook(name);
    }
}
