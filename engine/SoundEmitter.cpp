/*
 * Keeps one process-wide factory pointer, read once per request so the null test and the call use
 * the same value.
 */
#include "engine/SoundEmitter.h"

#include <atomic>

namespace
{
std::atomic<SoundEmitterFactory> g_SoundEmitterFactory{nullptr};
} // namespace

void SetSoundEmitterFactory(SoundEmitterFactory factory)
{
    g_SoundEmitterFactory = factory;
}

CSoundEmitter* NewSoundEmitter()
{
    const SoundEmitterFactory factory = g_SoundEmitterFactory.load();
    return factory != nullptr ? factory() : nullptr;
}
