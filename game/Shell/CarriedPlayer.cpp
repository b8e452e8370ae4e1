#include "game/Shell/CarriedPlayer.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/Unit.h"
#include "game/Defs/ResourceType.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Player/ResourceQuantity.h"
#include "game/World/World.h"

#include <cmath>
#include <cstdio>

namespace
{
// The farthest ring around the start tile a carried city may be founded on.
constexpr int32_t CARRIED_CITY_MAX_RING = 12;
// The terrain category of open land.
constexpr int32_t LAND_CATEGORY = 0;

void ApplyResources(CPlayer& player, const SCarriedPlayer& carried)
{
    for (const auto& [name, amount] : carried.resources) {
        player.SetResourceAmount(name.c_str(), amount, 1);
    }
}

int32_t ApplyUnits(CWorld& world, CPlayer& player, const SCarriedPlayer& carried, int32_t startX, int32_t startY)
{
    int32_t made = 0;
    for (const SCarriedUnit& unit : carried.units) {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(unit.typeName.c_str()));
        if (!type) {
            EchoDebugMessage("WARNING: the carried unit '%s' is of the unknown type '%s'; left behind",
                             unit.name.c_str(), unit.typeName.c_str());
            continue;
        }
        int32_t x = startX;
        int32_t y = startY;
        if (world.FindEmptyTileNear(startX, startY, x, y, 0) == 0) {
            x = startX;
            y = startY;
        }
        const int32_t unitClass =
            type->IsChampion() != 0 ? CWorld::UNIT_CLASS_CODE_CHAMPION : CWorld::UNIT_CLASS_CODE_UNIT;
        CWorldUnit* created = world.CreateUnitByClass(unitClass, player.GetPlayerIndex(), unit.name.c_str(), x, y,
                                                      type.Get(), 1, unit.level, -1, CWorld::NO_ID, -1);
        if (created != nullptr) {
            ++made;
            created->Release();
        }
    }
    return made;
}

bool IsCitySite(const CWorld& world, int32_t x, int32_t y)
{
    return world.IsTileOnMap(x, y) && world.MapData->GetTileTerrainCategory(x, y) == LAND_CATEGORY &&
           world.IsTileClearOfObjects(x, y);
}

// The city founded on the first free land site of the rings around the
// start, nearest first; null when no site is left.
CCity* FoundCarriedCity(CWorld& world, CPlayer& player, const SCarriedCity& city, int32_t startX, int32_t startY)
{
    for (int32_t ring = 1; ring <= CARRIED_CITY_MAX_RING; ++ring) {
        for (int32_t dy = -ring; dy <= ring; ++dy) {
            for (int32_t dx = -ring; dx <= ring; ++dx) {
                if (std::abs(dx) != ring && std::abs(dy) != ring) {
                    continue;
                }
                const int32_t x = startX + dx;
                const int32_t y = startY + dy;
                if (!IsCitySite(world, x, y)) {
                    continue;
                }
                CCity* made = world.CreateCity(player.GetPlayerIndex(), city.name.c_str(), CWorld::NO_ID, x, y,
                                               city.hubTypeName.c_str(), 0, 1, 0, CWorld::NO_ID, 0, 0);
                if (made != nullptr) {
                    return made;
                }
            }
        }
    }
    return nullptr;
}

int32_t ApplyCities(CWorld& world, CPlayer& player, const SCarriedPlayer& carried, int32_t startX, int32_t startY)
{
    int32_t made = 0;
    for (const SCarriedCity& city : carried.cities) {
        CCity* founded = FoundCarriedCity(world, player, city, startX, startY);
        if (founded == nullptr) {
            EchoDebugMessage("WARNING: the carried city '%s' found no site; left behind", city.name.c_str());
            continue;
        }
        ++made;
        founded->Release();
    }
    return made;
}
} // namespace

SCarriedPlayer RecordCarriedPlayer(const CPlayer& player)
{
    SCarriedPlayer carried;
    for (const CResourceQuantity* quantity : player.GetResourceStock()) {
        if (quantity == nullptr) {
            continue;
        }
        // What is not stored (research points) starts each turn afresh.
        SmartPtr<CResourceType> type;
        type.Attach(FindPlayerResourceType(quantity->GetName()));
        if (type && type->IsStored() != 0) {
            carried.resources.emplace_back(quantity->GetResourceName(), quantity->GetAmount());
        }
    }
    player.ForEachUnit([&carried](CUnit* unit) {
        // Units stationed in a city count too: they are off the map, not gone.
        if (unit->IsDestroyed() || unit->IsSovereign() || unit->GetUnitType() == nullptr) {
            return;
        }
        const char* name = unit->GetDisplayName();
        carried.units.push_back({unit->GetUnitType()->GetInternalName(), name != nullptr ? name : "",
                                 unit->GetLevel()});
    });
    std::vector<CCity*> cities;
    player.GetCities(cities);
    for (CCity* city : cities) {
        const char* name = city->GetName();
        const char* hub = city->GetHubTypeInternalName();
        carried.cities.push_back({name != nullptr ? name : "", hub != nullptr ? hub : "",
                                  int32_t(std::lround(city->GetPopulation()))});
        city->Release();
    }
    return carried;
}

int32_t ApplyCarriedPlayer(CWorld& world, CPlayer& player, const SCarriedPlayer& carried)
{
    if (world.MapData == nullptr) {
        return 0;
    }
    int32_t startX = 0;
    int32_t startY = 0;
    player.GetStartTile(startX, startY);
    ApplyResources(player, carried);
    return ApplyUnits(world, player, carried, startX, startY) + ApplyCities(world, player, carried, startX, startY);
}

std::vector<std::string> FormatCarriedPlayer(const SCarriedPlayer& carried)
{
    std::string resources = "resources:";
    for (const auto& [name, amount] : carried.resources) {
        char text[96];
        std::snprintf(text, sizeof(text), "%s %s %.1f", resources.size() > 10 ? "," : "", name.c_str(),
                      double(amount));
        resources += text;
    }
    std::string units = "units: " + std::to_string(carried.units.size());
    for (size_t i = 0; i < carried.units.size(); ++i) {
        const SCarriedUnit& unit = carried.units[i];
        units += (i == 0 ? ": " : ", ") + unit.typeName + " '" + unit.name + "' level " + std::to_string(unit.level);
    }
    std::string cities = "cities: " + std::to_string(carried.cities.size());
    for (size_t i = 0; i < carried.cities.size(); ++i) {
        const SCarriedCity& city = carried.cities[i];
        cities += (i == 0 ? ": " : ", ") + city.name + " (" + city.hubTypeName + ", population " +
                  std::to_string(city.population) + ")";
    }
    return {resources, units, cities};
}
