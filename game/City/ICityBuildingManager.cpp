/*
 * Keeps the one production queue factory in an atomic pointer, so it can be set and read without a
 * lock.
 */
#include "game/City/ICityBuildingManager.h"

#include <atomic>

namespace
{
std::atomic<CityBuildingManagerFactory> g_Factory{nullptr};
} // namespace

void SetCityBuildingManagerFactory(CityBuildingManagerFactory factory)
{
    g_Factory.store(factory);
}

CityBuildingManagerFactory GetCityBuildingManagerFactory()
{
    return g_Factory.load();
}
