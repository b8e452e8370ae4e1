/*
 * Holds one hook atomically and passes it each non-empty name.
 */
#include "game/Shell/SoundRequestHook.h"

#include <atomic>

namespace
{
std::atomic<SoundRequestHook> g_Hook{nullptr};
} // namespace

void SetSoundRequestHook(SoundRequestHook hook)
{
    g_Hook.store(hook);
}

void NotifySoundRequested(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    // Loaded once, so the pointer tested is the one called, even if it is replaced meanwhile.
    if (SoundRequestHook hook = g_Hook.load()) {
        hook(name);
    }
}
