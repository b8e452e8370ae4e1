// Road networks: which cities are joined by roads. Every city id (and every
// road end) maps to a parent id; an id mapping to itself is the root of its
// network, and two places share a network when their roots are equal.

#include "game/World/World.h"

#include "game/City/City.h"
#include "game/Objects/Road.h"

#include <algorithm>

namespace
{
// Joins the network of the road's second end under the first end's root.
// An end whose root is -1 (not a key, or its chain broken) joins nothing:
// writing -1 as a parent would cut the other network off its own root.
void JoinRoadEnds(CWorld& world, const CRoad& road)
{
    const int32_t first = world.FindRoadNetworkRoot(road.GetFromCityId());
    const int32_t second = world.FindRoadNetworkRoot(road.GetToCityId());
    if (first == -1 || second == -1) {
        return;
    }
    CRecursiveLockGuard hold(world.RoadNetworkLock);
    auto entry = world.RoadNetworks.find(second);
    if (entry != world.RoadNetworks.end()) {
        entry->second = first;
    }
}
} // namespace

void CWorld::AddRoad(CRoad* road)
{
    if (road == nullptr) {
        return;
    }
    {
        CRecursiveLockGuard hold(RoadLock);
        if (std::find(Roads.begin(), Roads.end(), road) != Roads.end()) {
            return;
        }
        road->AddRef();
        Roads.push_back(road);
    }
    JoinRoadEnds(*this, *road);
}

void CWorld::RemoveRoad(CRoad* road, bool rebuild)
{
    bool removed = false;
    {
        CRecursiveLockGuard hold(RoadLock);
        auto found = std::find(Roads.begin(), Roads.end(), road);
        if (road != nullptr && found != Roads.end()) {
            Roads.erase(found);
            road->Release();
            removed = true;
        }
    }
    if (removed && rebuild && IsClearing == 0 && NoGameLoaded == 0) {
        RebuildRoadNetworks();
    }
}

void CWorld::RebuildRoadNetworks()
{
    CRecursiveLockGuard holdNetworks(RoadNetworkLock);
    RoadNetworks.clear();
    {
        CRecursiveLockGuard holdCities(CityLock);
        for (const CCity* city : Cities) {
            if (city != nullptr) {
                RoadNetworks[city->GetCityID()] = city->GetCityID();
            }
        }
    }
    CRecursiveLockGuard holdRoads(RoadLock);
    for (const CRoad* road : Roads) {
        if (road == nullptr) {
            continue;
        }
        for (const int32_t end : {road->GetFromCityId(), road->GetToCityId()}) {
            if (end != -1) {
                RoadNetworks.emplace(end, end);
            }
        }
        JoinRoadEnds(*this, *road);
    }
}

int32_t CWorld::FindRoadNetworkRoot(int32_t placeId)
{
    if (placeId == -1) {
        return -1;
    }
    CRecursiveLockGuard hold(RoadNetworkLock);
    auto first = RoadNetworks.find(placeId);
    if (first == RoadNetworks.end()) {
        return -1;
    }
    int32_t key = placeId;
    // A chain never needs more steps than there are entries; more means a
    // cycle, which has no root.
    for (size_t steps = 0; steps <= RoadNetworks.size(); ++steps) {
        auto entry = RoadNetworks.find(key);
        if (entry == RoadNetworks.end()) {
            return -1;
        }
        if (entry->second == key) {
            first->second = key;
            return key;
        }
        key = entry->second;
    }
    return -1;
}

int32_t CWorld::AreInSameRoadNetwork(int32_t placeA, int32_t placeB)
{
    const int32_t rootA = FindRoadNetworkRoot(placeA);
    return rootA != -1 && rootA == FindRoadNetworkRoot(placeB) ? 1 : 0;
}

CRoad* CWorld::FindRoadBetweenCities(const CCity* city, const CCity* other) const
{
    if (city == nullptr || other == nullptr) {
        return nullptr;
    }
    const int32_t a = city->GetCityID();
    const int32_t b = other->GetCityID();
    CRecursiveLockGuard hold(RoadLock);
    for (CRoad* road : Roads) {
        const int32_t from = road->GetFromCityId();
        const int32_t to = road->GetToCityId();
        if ((from == a && to == b) || (from == b && to == a)) {
            road->AddRef();
            return road;
        }
    }
    return nullptr;
}

int32_t CWorld::AreCitiesConnected(const CCity* city, const CCity* other)
{
    if (city == nullptr || other == nullptr) {
        return 0;
    }
    return AreInSameRoadNetwork(city->GetCityID(), other->GetCityID());
}
