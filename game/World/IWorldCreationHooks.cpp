/*
 * Keeps one borrowed hooks pointer and falls back to a static object that finds nothing while the
 * pointer is null.
 */
#include "game/World/IWorldCreationHooks.h"

namespace
{
class CNoWorldCreationHooks : public IWorldCreationHooks
{
};

CNoWorldCreationHooks g_NoHooks;
IWorldCreationHooks* g_Hooks = nullptr;
} // namespace

int32_t IWorldCreationHooks::FindFoundingTileNear(CPlayer*, int32_t, int32_t, int32_t& foundX, int32_t& foundY)
{
    // Written on failure too, so callers never read leftover coordinates.
    foundX = -1;
    foundY = -1;
    return 0;
}

void SetWorldCreationHooks(IWorldCreationHooks* hooks)
{
    g_Hooks = hooks;
}

IWorldCreationHooks& GetWorldCreationHooks()
{
    return g_Hooks != nullptr ? *g_Hooks : g_NoHooks;
}
