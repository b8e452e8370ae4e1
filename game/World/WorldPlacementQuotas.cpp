// The steps the random placements share: the reserved tiles, the division
// of a number of objects over the map's sectors, and the searches for a
// placement tile.
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/TileGeometry.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/MapObjectPlacementDef.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/IGameContext.h"
#include "game/World/RandomPlacementSupport.h"
#include "platform/os/CrtRandom.h"

#include <strings.h>

#include <algorithm>
#include <cmath>

namespace
{
// Prepares the reserved tiles, works out how many objects each sector should get, and finds a free
// tile near a point. The quota computation refreshes the reservations itself and then adds those
// around the start locations, so a later refresh would wipe them. The tile search reads the same
// reservations and changes nothing but its outputs. EmptyLandTiles supplies the land counts, with
// USED_TILE marking entries already taken.
class CPlacementObjectAtTile : public IBasicGameObjectBaseFunctor
{
public:
    // Destroyed objects do not match, so a tile that holds nothing else still counts as free.
    bool Test(CBasicGameObject* object) override { return object != nullptr && !object->IsDestroyed(); }
};

// The sign tests come before the casts, since a negative coordinate would turn into a huge
// unsigned one.
bool IsPlacementLandTile(const CMapData* map, int32_t x, int32_t y)
{
    return map != nullptr && x >= 0 && y >= 0 && map->IsValidTile(uint32_t(x), uint32_t(y)) != 0 &&
           map->IsTilePassable(uint32_t(x), uint32_t(y), 0) != 0;
}
} // namespace

void CWorld::RefreshReservedTiles(bool reserveTilesWithoutVariant)
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    LastWildlandsRefreshTurn = TurnNumber;
    // Everything reserved so far is dropped, including what callers added with ReserveTiles. The
    // wildlands tiles are therefore reserved again after the rebuild.
    mapper->ClearReservedTiles();
    std::vector<int32_t> skipped;
    for (int32_t kind = 0; kind < GAME_OBJECT_KIND_COUNT; ++kind) {
        if (!IsTerrainFeatureKind(kind)) {
            skipped.push_back(kind);
        }
    }
    mapper->RebuildReservedTiles(-1, 0, skipped);
    ReserveWildlandsTiles(0);
    // The terrain types keep no variant entries, so no tile is reserved for
    // its variant's edge: every land tile would count as one without.
    (void)reserveTilesWithoutVariant;
}

// Fills quotas with one entry per sector and returns the number of objects wanted overall. The
// returned total is summed before the bonus, the reduction and the cap, so it can differ from the
// sum of quotas. If there is no mapper or no empty land, it returns 0 and leaves quotas as it was.
int32_t CWorld::ComputePlacementQuotas(int32_t startMultiplier, float density, int32_t perSectorCap,
                                       int32_t startReserveRadius, std::vector<int32_t>& quotas)
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || EmptyLandTiles.empty()) {
        return 0;
    }
    const int32_t sectorCount = mapper->GetSectorCount();
    quotas.assign(size_t(sectorCount > 0 ? sectorCount : 0), 0);
    RefreshReservedTiles(true);

    const bool campaign = GetGameContext().IsCampaign();
    const int32_t startCount = MapData != nullptr ? MapData->GetNumStartLocations() : 0;
    for (int32_t i = 0; i < startCount; ++i) {
        int32_t x = -1;
        int32_t y = -1;
        int32_t player = -1;
        if (MapData->GetStartLocation(uint32_t(i), x, y, &player, nullptr) == 0 || (campaign && player < 0)) {
            continue;
        }
        const int32_t sector = mapper->GetSectorIndex(x, y);
        if (sector >= 0 && sector < sectorCount) {
            // A start gives its sector a base of 1, to which the land quota is added later. Two
            // starts in one sector still give 1.
            quotas[size_t(sector)] = 1;
        }
        mapper->ReserveTiles(x, y, startReserveRadius);
    }

    // Counts the empty land of each sector. Reserved tiles are included, as the reservations are
    // not consulted here.
    std::vector<int32_t> counts(quotas.size(), 0);
    for (const std::pair<int32_t, int32_t>& tile : EmptyLandTiles) {
        const int32_t sector = tile.first == USED_TILE ? -1 : mapper->GetSectorIndex(tile.first, tile.second);
        if (sector >= 0 && sector < sectorCount) {
            ++counts[size_t(sector)];
        }
    }
    std::vector<int32_t> order;
    for (int32_t sector = 0; sector < sectorCount; ++sector) {
        if (counts[size_t(sector)] > 0) {
            order.push_back(sector);
        }
    }
    // The largest sector comes first, which is what third relies on; equal counts stay in sector
    // order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return counts[size_t(a)] > counts[size_t(b)]; });

    // Splits the sectors by size against the largest. With 90 tiles there, third is 30; at density
    // 0.02 a sector of 60 gets ceil(1.2) = 2 plus 2, one of 40 gets 1 plus 1, and one of 20 keeps
    // its 1. If the largest has fewer than 3 tiles, third is 0 and every listed sector gets the
    // bonus of 2.
    const int32_t third = order.empty() ? 0 : counts[size_t(order.front())] / 3;
    int64_t total = int64_t(startMultiplier) * startCount;
    for (int32_t sector : order) {
        const int32_t count = counts[size_t(sector)];
        const double wanted = std::ceil(double(count) * double(density));
        // A NaN, negative or huge product becomes 0, which keeps the conversion to int32_t in
        // range.
        int32_t quota = std::isfinite(wanted) && wanted > 0.0 && wanted < 1.0e9 ? int32_t(wanted) : 0;
        total += quota;
        if (count >= 2 * third) {
            quota += 2;
        } else if (count >= third) {
            quota += 1;
        } else if (quota > 1) {
            quota -= 1;
        }
        // The cap reaches only sectors with empty land; a start sector without any keeps its 1.
        quotas[size_t(sector)] = std::min(quotas[size_t(sector)] + quota, perSectorCap);
    }
    return total > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(total);
}

// Returns 1 with the tile in outX and outY, or 0 with both at -1. Null rules accept any terrain.
int32_t CWorld::FindPlacementTileNear(const CMapObjectPlacementDef* rules, int32_t x, int32_t y,
                                      int32_t minDistance, int32_t maxDistance, int32_t& outX, int32_t& outY) const
{
    outX = -1;
    outY = -1;
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || MapData == nullptr || maxDistance < 0) {
        return 0;
    }
    CPlacementObjectAtTile anyObject;
    // Ring after ring outward; a random tile of the first ring that has one.
    for (int32_t ring = std::max(0, minDistance); ring <= maxDistance; ++ring) {
        std::vector<std::pair<int32_t, int32_t>> candidates;
        for (int32_t row = y - ring; row <= y + ring; ++row) {
            for (int32_t column = x - ring; column <= x + ring; ++column) {
                // Keeps only the border of the square: ring 2 scans 25 tiles and considers 16.
                // TileDistance is a second measure, so a tile on the ring can still be too near.
                if (TileDistanceChebyshev(x, y, column, row) != ring || !IsPlacementLandTile(MapData, column, row) ||
                    TileDistance(x, y, column, row) < minDistance || mapper->IsTileReserved(column, row) ||
                    mapper->FindObjectAtTileIf(column, row, &anyObject)) {
                    continue;
                }
                if (rules != nullptr &&
                    !rules->IsTerrainAllowed(MapData->GetTileTerrainTypeIndex(uint32_t(column), uint32_t(row)))) {
                    continue;
                }
                candidates.emplace_back(column, row);
            }
        }
        if (!candidates.empty()) {
            // The generator is used once, and only after a ring has candidates, so a failed search
            // leaves the random sequence untouched.
            const std::pair<int32_t, int32_t>& chosen =
                candidates[size_t(platform::CrtRand()) % candidates.size()];
            outX = chosen.first;
            outY = chosen.second;
            return 1;
        }
    }
    return 0;
}
