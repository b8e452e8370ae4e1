// The world's roads: their list and the road marks of the map's tiles.

#include "game/World/World.h"

#include "game/Map/MapData.h"
#include "game/Objects/Road.h"

#include <algorithm>

namespace
{
// Looks up roads in the world's list and reads or writes the road marks of map tiles. The list
// calls hold RoadLock while they scan, and those that return a road add a reference for the caller
// to release. The tile calls share one bounds check, so without a map or off its edge a read gives
// -1 and a write does nothing.
bool IsRoadMapTile(const CWorld& world, int32_t x, int32_t y)
{
    // The signs are tested before the casts, since -1 would turn into 4294967295.
    return world.MapData != nullptr && x >= 0 && y >= 0 && world.MapData->IsValidTile(uint32_t(x), uint32_t(y));
}
} // namespace

void CWorld::AddRoadOnce(CRoad* road)
{
    // AddRoad itself lists a road once.
    AddRoad(road);
}

bool CWorld::HasRoadFromCityToTile(int32_t cityId, int32_t x, int32_t y) const
{
    CRecursiveLockGuard hold(RoadLock);
    for (const CRoad* road : Roads) {
        // Only the road's from end is compared with the city; a road that has the city as its to
        // end doesn't count. The empty-path test must come before front() and back().
        if (road == nullptr || road->GetFromCityId() != cityId || road->GetPath().empty()) {
            continue;
        }
        // A path may be stored in either direction, so the tile can match its first or last point.
        const CGridPoint& first = road->GetPath().front();
        const CGridPoint& last = road->GetPath().back();
        if ((first.m_X == x && first.m_Y == y) || (last.m_X == x && last.m_Y == y)) {
            return true;
        }
    }
    return false;
}

int32_t CWorld::GetNumRoads() const
{
    CRecursiveLockGuard hold(RoadLock);
    return int32_t(Roads.size());
}

CRoad* CWorld::GetRoad(int32_t index) const
{
    CRecursiveLockGuard hold(RoadLock);
    if (index < 0 || size_t(index) >= Roads.size() || Roads[size_t(index)] == nullptr) {
        return nullptr;
    }
    // The reference is taken under the lock, before RemoveRoad on another thread could release the
    // list's own.
    Roads[size_t(index)]->AddRef();
    return Roads[size_t(index)];
}

CRoad* CWorld::GetRoadByID(int32_t id) const
{
    CRecursiveLockGuard hold(RoadLock);
    for (CRoad* road : Roads) {
        if (road != nullptr && road->GetRoadID() == id) {
            road->AddRef();
            return road;
        }
    }
    return nullptr;
}

int32_t CWorld::GetTileRoadLevel(int32_t x, int32_t y) const
{
    if (!IsRoadMapTile(*this, x, y) || MapData->TileHasRoad(uint32_t(x), uint32_t(y)) == 0) {
        return -1;
    }
    return MapData->GetTileRoadType(uint32_t(x), uint32_t(y));
}

void CWorld::SetTileRoad(int32_t x, int32_t y, int32_t present)
{
    if (IsRoadMapTile(*this, x, y)) {
        MapData->SetTileRoad(uint32_t(x), uint32_t(y), present);
    }
}

int32_t CWorld::GetTileRoadMask(int32_t x, int32_t y) const
{
    return IsRoadMapTile(*this, x, y) ? MapData->GetTileRoadMask(uint32_t(x), uint32_t(y)) : -1;
}

void CWorld::SetTileRoadMask(int32_t x, int32_t y, int32_t mask)
{
    if (IsRoadMapTile(*this, x, y)) {
        MapData->SetTileRoadMask(uint32_t(x), uint32_t(y), uint32_t(mask));
    }
}

void CWorld::SetTileRoadLevel(int32_t x, int32_t y, int32_t level)
{
    // A level is stored only on a tile already marked as road, so SetTileRoad has to come first.
    if (IsRoadMapTile(*this, x, y) && MapData->TileHasRoad(uint32_t(x), uint32_t(y)) != 0) {
        MapData->SetTileRoadType(uint32_t(x), uint32_t(y), level);
    }
}

void CWorld::FixUpLoadedRoads()
{
    {
        CRecursiveLockGuard hold(RoadLock);
        for (CRoad* road : Roads) {
            if (road == nullptr) {
                continue;
            }
            // Keeps the counter above every listed ID, whatever the list order: with the counter
            // at 5, road 4 changes nothing and road 9 raises it to 10.
            if (road->GetRoadID() >= CRoad::GetNextRoadID()) {
                CRoad::SetNextRoadID(road->GetRoadID() + 1);
            }
            // The tiles may come from a map that knew nothing of the road.
            road->SetRoadLevel(road->GetRoadLevel());
        }
    }
    // The networks are not saved: the loaded cities and roads give them.
    // Outside RoadLock, as the rebuild takes RoadNetworkLock first.
    RebuildRoadNetworks();
}
