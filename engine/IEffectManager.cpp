/*
 * Publishes one global effect manager pointer through an atomic; a replaced manager isn't
 * released.
 */
#include "engine/IEffectManager.h"

#include <atomic>

namespace
{
std::atomic<IEffectManager*> g_EffectManager{nullptr};
} // namespace

void SetEffectManager(IEffectManager* manager)
{
    g_EffectManager = manager;
}

IEffectManager* GetEffectManager()
{
    return g_EffectManager.load();
}
