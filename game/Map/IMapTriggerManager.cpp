/*
 * Keeps one global manager pointer; while it is null, callers get the silent default instance
 * instead.
 */
#include "IMapTriggerManager.h"

namespace
{
IMapTriggerManager g_SilentManager;
IMapTriggerManager* g_Manager = nullptr;
} // namespace

void SetMapTriggerManager(IMapTriggerManager* manager)
{
    g_Manager = manager;
}

IMapTriggerManager& GetMapTriggerManager()
{
    return g_Manager != nullptr ? *g_Manager : g_SilentManager;
}
