/*
 * Keeps the installed effect spawner in one atomic pointer, borrowed and null until set.
 */
#include "game/Objects/IQueuedEffectSpawner.h"

#include <atomic>

namespace
{
std::atomic<IQueuedEffectSpawner*> g_Spawner{nullptr};
}

IQueuedEffectSpawner* GetQueuedEffectSpawner()
{
    return g_Spawner.load();
}

void SetQueuedEffectSpawner(IQueuedEffectSpawner* spawner)
{
    g_Spawner.store(spawner);
}
