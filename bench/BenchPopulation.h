#pragma once

// Filling a bench game's map with cities and units of the sample data, made
// through the world as a game makes them, so that save, load and turn
// benchmarks measure records that look like a played game's.

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace benchgame
{
// Unblocked land on the map that no player owns yet.
inline bool IsOpenLand(CWorld& world, int32_t x, int32_t y)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    return world.IsTileOnMap(x, y) && mapper != nullptr &&
           world.MapData->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_LAND &&
           world.MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) == 0 && mapper->GetTileOwner(x, y) == -1;
}

inline size_t CountLiveUnits(CWorld& world)
{
    CRecursiveLockGuard hold(world.UnitLock);
    size_t count = 0;
    for (const CWorldUnit* unit : world.Units) {
        count += dynamic_cast<const CUnit*>(unit) != nullptr && !unit->IsDestroyed() ? 1 : 0;
    }
    return count;
}

inline size_t CountCities(CWorld& world)
{
    size_t count = 0;
    for (CCity* city : world.HoldCities()) {
        ++count;
        city->Release();
    }
    return count;
}

struct SCityGrid
{
    int32_t target = 0;
    int32_t owners = 2;        // cities go to players 0, 1, ... in turn
    int32_t spacing = 5;       // tiles between neighbouring cities
    int32_t margin = 3;        // tiles kept free along the map's edges
    // After a pass over the grid, the grid shifted by this many tiles is
    // tried, until the shift reaches the spacing; 0 makes one pass only.
    int32_t shiftStep = 0;
};

// Founds cities on open land at the grid's points until the target is
// reached or the grid is used up. onFounded (may be empty) is told each
// city's hub tile. Answers the cities, held for the caller.
inline std::vector<SmartPtr<CCity>> AddCityGrid(CWorld& world, const SCityGrid& grid,
                                                const std::function<void(int32_t, int32_t)>& onFounded = {})
{
    std::vector<SmartPtr<CCity>> cities;
    const int32_t width = world.GetMapWidth();
    const int32_t height = world.GetMapHeight();
    const int32_t shiftStep = grid.shiftStep > 0 ? grid.shiftStep : grid.spacing;
    auto more = [&] { return int32_t(cities.size()) < grid.target; };
    for (int32_t shift = 0; shift < grid.spacing && more(); shift += shiftStep) {
        for (int32_t y = grid.margin + shift; y + grid.margin < height && more(); y += grid.spacing) {
            for (int32_t x = grid.margin + shift; x + grid.margin < width && more(); x += grid.spacing) {
                if (!IsOpenLand(world, x, y)) {
                    continue;
                }
                const int32_t owner = int32_t(cities.size() % size_t(grid.owners));
                SmartPtr<CCity> city;
                city.Attach(world.CreateCity(owner, "Bench", -1, x, y, nullptr, 0, 0, 0, -1, 0, 1));
                if (city) {
                    if (onFounded) {
                        onFounded(x, y);
                    }
                    cities.push_back(city);
                }
            }
        }
    }
    return cities;
}

struct SUnitSpread
{
    int32_t target = 0;
    // Looking for open land past the map's last row starts again at the top;
    // without it the units stop there.
    bool wrapAround = false;
};

// Makes the target's units of Militia, Archer, Pikeman and Pioneer in turn,
// owned by the cities in turn: every third is stationed in its city, the
// others stand on the next open land tile, row by row; every tenth is made
// at level 4. dress (may be empty) is given each unit and its count before
// it enters its city.
inline void AddUnitSpread(CWorld& world, const std::vector<SmartPtr<CCity>>& cities, const SUnitSpread& spread,
                          const std::function<void(CUnit&, int32_t)>& dress = {})
{
    static const char* const UNIT_TYPES[] = {"Militia", "Archer", "Pikeman", "Pioneer"};
    std::vector<SmartPtr<CUnitType>> types;
    for (const char* name : UNIT_TYPES) {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name));
        if (type) {
            types.push_back(type);
        }
    }
    if (types.empty() || cities.empty()) {
        return;
    }
    const int32_t width = world.GetMapWidth();
    const int32_t height = world.GetMapHeight();
    int32_t x = 0;
    int32_t y = 1;
    for (int32_t made = 0; made < spread.target; ++made) {
        CCity& city = *cities[size_t(made) % cities.size()].Get();
        const int32_t owner = city.GetOwnerPlayerId();
        CUnitType* type = types[size_t(made) % types.size()].Get();
        const bool stationed = made % 3 == 0;
        int32_t tileX = city.GetHubTileX();
        int32_t tileY = city.GetHubTileY();
        if (!stationed) {
            int32_t tries = width * height;
            do {
                if (++x >= width) {
                    x = 0;
                    ++y;
                    if (y >= height && spread.wrapAround) {
                        y = 0;
                    }
                }
            } while (y < height && --tries > 0 && !IsOpenLand(world, x, y));
            if (y >= height) {
                return;
            }
            tileX = x;
            tileY = y;
        }
        SmartPtr<CMobileGameObject> object;
        object.Attach(world.CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, owner, "", tileX, tileY, type, 1,
                                              made % 10 == 0 ? 4 : 1, -1, -1, -1));
        CUnit* unit = dynamic_cast<CUnit*>(object.Get());
        if (unit == nullptr) {
            continue;
        }
        if (dress) {
            dress(*unit, made);
        }
        if (stationed) {
            unit->EnterCity(&city);
        }
    }
}
} // namespace benchgame
