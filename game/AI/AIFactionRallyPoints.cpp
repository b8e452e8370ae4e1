// The rally points a computer player gives its cities.
#include "game/AI/AIFaction.h"

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/RallyPoint.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <vector>

namespace
{
// The open land a new rally point may stand on.
constexpr int32_t RALLY_TERRAIN_CATEGORY = 0;

// Gives a city a rally point by reusing a near one or creating one on a ring around the city.
// Reuse goes through the nearest-point search, which passes over points where another player's
// living unit stands. When that finds nothing close enough, the ring tiles are tried from a random
// start until one is open land without a city tile.
bool HasUnitOfAnotherPlayerAt(const CWorld& world, int32_t x, int32_t y, int32_t owner)
{
    std::vector<CUnit*> units;
    world.CollectUnitsAtTile(x, y, units, true);
    bool found = false;
    for (CUnit* unit : units) {
        // No early exit on a match: every collected unit still has to be released.
        found = found || (!unit->IsDestroyed() && unit->GetOwner() != owner);
        unit->Release();
    }
    return found;
}
} // namespace

CRallyPoint* CAIFaction::FindNearestRallyPoint(int32_t x, int32_t y, int32_t& outDistance) const
{
    outDistance = NO_DISTANCE;
    const CWorld* world = GetWorld();
    std::vector<CRallyPoint*> points;
    GetRallyPoints(points);
    CRallyPoint* nearest = nullptr;
    int32_t best = NO_DISTANCE;
    for (CRallyPoint* point : points) {
        const int32_t px = point->GetTileX();
        const int32_t py = point->GetTileY();
        // Occupancy is tested first because IsCloserThan works on the running best distance; a
        // blocked point must not lower it and shut out a farther free one. Without a world the
        // occupancy test is skipped.
        if ((world == nullptr || !HasUnitOfAnotherPlayerAt(*world, px, py, GetPlayerIndex())) &&
            CWorld::IsCloserThan(x, y, px, py, best) != 0) {
            nearest = point;
        }
    }
    // Every point in the list carries a reference; only the nearest one's passes to the caller.
    for (CRallyPoint* point : points) {
        if (point != nearest) {
            point->Release();
        }
    }
    if (nearest != nullptr) {
        outDistance = best;
    }
    return nearest;
}

int32_t CAIFaction::AssignCityRallyPoint(CCity* city)
{
    CWorld* world = GetWorld();
    if (city == nullptr || world == nullptr) {
        return 0;
    }
    const int32_t cityX = city->GetHubTileX();
    const int32_t cityY = city->GetHubTileY();
    int32_t distance = NO_DISTANCE;
    SmartPtr<CRallyPoint> point;
    point.Attach(FindNearestRallyPoint(cityX, cityY, distance));
    // Distance 4 reuses the point, 5 does not. Nothing reserves a point, so several cities can
    // share one.
    if (point != nullptr && distance < RALLY_POINT_REACH) {
        city->SetRallyPoint(point.Get());
        return 1;
    }
    std::vector<CGridPoint> ring;
    CSectorMapper::CollectTilesInRing(cityX, cityY, RALLY_RING_INNER, RALLY_RING_OUTER, ring);
    const int32_t count = int32_t(ring.size());
    const int32_t start = Roll(count);
    for (int32_t step = 0; step < count; ++step) {
        // The index wraps, so each tile is tried once at most: with 30 tiles and start 28 the
        // order is 28, 29, 0, 1. An empty ring never gets here.
        const CGridPoint& tile = ring[size_t((start + step) % count)];
        if (world->TileHasObjectOfKind(tile.m_X, tile.m_Y, GAME_OBJECT_KIND_CITY_TILE) != 0 ||
            world->GetTerrainCategory(tile.m_X, tile.m_Y) != RALLY_TERRAIN_CATEGORY) {
            continue;
        }
        SmartPtr<CRallyPoint> made;
        made.Attach(GetOrCreateRallyPoint(tile.m_X, tile.m_Y, GetPlayerIndex(), RALLY_POINT_KIND));
        // A failed creation ends the search instead of moving on to the next tile.
        if (made == nullptr) {
            return 0;
        }
        city->SetRallyPoint(made.Get());
        return 1;
    }
    return 0;
}
