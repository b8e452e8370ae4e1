// A unit's search for the best site of a new city around it, weighing what
// a city there would yield against its distance from other cities and from
// the unit.
#include "game/Objects/Unit.h"

#include "engine/Core/GridPoint.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/TileGeometry.h"
#include "engine/Core/WorkCounts.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
struct SCityHub
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t owner = -1;
};

// The hub tiles of the world's cities, read under one hold of the list: the
// search measures every candidate against them, and a look-up of the world
// per candidate took the city list's lock twice a tile, which the players'
// turn threads queued on.
std::vector<SCityHub> CollectCityHubs(const CWorld& world)
{
    std::vector<SCityHub> hubs;
    CSharedReadGuard hold(world.CityLock);
    hubs.reserve(world.Cities.size());
    for (const CCity* city : world.Cities) {
        if (city != nullptr) {
            hubs.push_back({city->GetHubTileX(), city->GetHubTileY(), city->GetOwnerPlayerId()});
        }
    }
    return hubs;
}

// As CWorld::GetDistanceToNearestCity, for any city and for the owner's
// (any city's again for no owner), in one pass over the hubs.
void NearestHubDistances(const std::vector<SCityHub>& hubs, int32_t x, int32_t y, int32_t owner,
                         uint32_t& anyCity, uint32_t& ownCity)
{
    anyCity = CWorld::NO_CITY_DISTANCE;
    ownCity = CWorld::NO_CITY_DISTANCE;
    for (const SCityHub& hub : hubs) {
        const uint32_t distance = uint32_t(TileDistanceChebyshev(x, y, hub.x, hub.y));
        anyCity = std::min(anyCity, distance);
        if (owner == -1 || hub.owner == owner) {
            ownCity = std::min(ownCity, distance);
        }
    }
}

float SiteYieldOf(const std::map<std::string, float>& yields, const char* name, bool& present)
{
    const auto it = yields.find(name);
    present = it != yields.end();
    return present ? it->second : 0.0f;
}
} // namespace

int32_t CUnit::FindBestCitySite(int32_t& outX, int32_t& outY, int32_t inner, int32_t outer, float grainWeight,
                                float otherWeight, uint32_t maxOwnCityDistance) const
{
    outX = -1;
    outY = -1;
    AddWorkCount(EWorkCount::CitySiteSearches);
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    const uint32_t minDistance = uint32_t(defs != nullptr ? defs->GetMinDistanceBetweenCities() : 0);
    const int32_t unitX = GetTileX();
    const int32_t unitY = GetTileY();
    const int32_t owner = GetOwner();

    std::vector<CGridPoint> candidates;
    CSectorMapper::CollectTilesInRing(unitX, unitY, inner, outer, candidates);
    const std::vector<SCityHub> hubs = CollectCityHubs(*world);
    float best = 0.0f;
    std::map<std::string, float> yields;
    for (const CGridPoint& tile : candidates) {
        const int32_t x = tile.m_X;
        const int32_t y = tile.m_Y;
        if (!world->IsTileOnMap(x, y) || world->GetTerrainCategory(x, y) == TERRAIN_CATEGORY_WATER) {
            continue;
        }
        uint32_t anyCity = 0;
        uint32_t ownCity = 0;
        NearestHubDistances(hubs, x, y, owner, anyCity, ownCity);
        if (!(minDistance < anyCity) || ownCity > maxOwnCityDistance) {
            continue;
        }
        const int32_t tileOwner = world->GetTileOwner(x, y);
        if (tileOwner != -1 && tileOwner != owner) {
            continue;
        }
        const bool ownTile = x == unitX && y == unitY;
        if (!ownTile && !world->IsTileEmpty(x, y, true, true, true, true, true, true, false, true, true)) {
            continue;
        }
        yields.clear();
        world->SumTileYieldsAround(yields, x, y);
        bool present = false;
        const float grain = SiteYieldOf(yields, "TileYieldGrain", present) * grainWeight;
        if (!present || grain == 0.0f) {
            continue;
        }
        const float materials = SiteYieldOf(yields, "TileYieldMaterials", present) * otherWeight;
        const float essence = SiteYieldOf(yields, "TileYieldEssence", present) * otherWeight + 1.0f;
        const float value = materials + grain + essence;
        const uint32_t travel = uint32_t(GetDistanceToTile(x, y, 0));
        const float cost = std::pow(float(anyCity), 0.75f) + std::pow(float(travel), 1.5f) + 0.1f;
        const float score = value / cost;
        if (score > best) {
            best = score;
            outX = x;
            outY = y;
        }
    }
    return outX != -1 ? 1 : 0;
}
