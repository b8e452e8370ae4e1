// A unit's search for the best site of a new city around it, weighing what
// a city there would yield against its distance from other cities and from
// the unit.
#include "game/Objects/Unit.h"

#include "engine/Core/GridPoint.h"
#include "engine/Core/WorkCounts.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/World/World.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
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
    float best = 0.0f;
    std::map<std::string, float> yields;
    for (const CGridPoint& tile : candidates) {
        const int32_t x = tile.m_X;
        const int32_t y = tile.m_Y;
        if (!world->IsTileOnMap(x, y) || world->GetTerrainCategory(x, y) == TERRAIN_CATEGORY_WATER) {
            continue;
        }
        const uint32_t anyCity = world->GetDistanceToNearestCity(x, y, -1);
        const uint32_t ownCity = world->GetDistanceToNearestCity(x, y, owner);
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
