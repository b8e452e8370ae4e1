/*
 * Holds the installed world in one atomic pointer, so threads read it whole.
 */
#include "game/City/ICityWorld.h"

#include <atomic>

namespace
{
std::atomic<ICityWorld*> g_CityWorld{nullptr};
} // namespace

ICityWorld* GetCityWorld()
{
    return g_CityWorld.load();
}

void SetCityWorld(ICityWorld* world)
{
    g_CityWorld.store(world);
}
