/*
 * Keeps one global world pointer and answers with the do-nothing default while it is null.
 */
#include "IMapImageWorld.h"

namespace
{
IMapImageWorld g_DefaultWorld;
IMapImageWorld* g_World = nullptr;
} // namespace

void SetMapImageWorld(IMapImageWorld* world)
{
    g_World = world;
}

IMapImageWorld& GetMapImageWorld()
{
    return g_World != nullptr ? *g_World : g_DefaultWorld;
}
