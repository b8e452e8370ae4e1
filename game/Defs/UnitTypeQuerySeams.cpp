#include "game/Defs/UnitTypeQuerySeams.h"

#include <atomic>

namespace
{
IUnitAnimationPacks g_DefaultUnitAnimationPacks;
std::atomic<IUnitAnimationPacks*> g_UnitAnimationPacks{nullptr};
IUnitTypeCityServices g_DefaultUnitTypeCityServices;
std::atomic<IUnitTypeCityServices*> g_UnitTypeCityServices{nullptr};
} // namespace

bool IUnitAnimationPacks::FindAnimationPack(const char* /*name*/, SUnitAnimationPackInfo& /*out*/) const
{
    return false;
}

bool IUnitTypeCityServices::CanProvideBuilding(const CCity* /*city*/, const char* /*buildingRequirement*/,
                                               int32_t& outCouldBeQueued) const
{
    outCouldBeQueued = 0;
    return false;
}

void SetUnitAnimationPacks(IUnitAnimationPacks* packs)
{
    g_UnitAnimationPacks = packs;
}

const IUnitAnimationPacks& GetUnitAnimationPacks()
{
    IUnitAnimationPacks* packs = g_UnitAnimationPacks.load();
    return packs != nullptr ? *packs : g_DefaultUnitAnimationPacks;
}

void SetUnitTypeCityServices(IUnitTypeCityServices* services)
{
    g_UnitTypeCityServices = services;
}

const IUnitTypeCityServices& GetUnitTypeCityServices()
{
    IUnitTypeCityServices* services = g_UnitTypeCityServices.load();
    return services != nullptr ? *services : g_DefaultUnitTypeCityServices;
}
