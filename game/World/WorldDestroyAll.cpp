// The map editor's clearing of whole kinds of world-map objects: every
// object of a list retired at once, the list emptied.
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "game/City/City.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/RiverObject.h"
#include "game/Objects/WorldProp.h"

#include <vector>

namespace
{
// Marked destroyed and unregistered, taken off the world and released as
// the purge would, and the list emptied; the caller holds the list's lock.
template <class Container>
void WorldDestroyAllInList(Container& list)
{
    for (auto* object : list) {
        if (object == nullptr) {
            continue;
        }
        if (!object->IsDestroyed()) {
            object->SetDestroyed(true, true);
        }
        object->SetRegistered(false);
        object->RemoveFromWorld();
        object->Release();
    }
    list.clear();
}
} // namespace

void CWorld::DestroyAllGoodieHuts()
{
    CRecursiveLockGuard hold(GoodieHutLock);
    WorldDestroyAllInList(GoodieHuts);
}

void CWorld::DestroyAllShards()
{
    CRecursiveLockGuard hold(ShardLock);
    WorldDestroyAllInList(Shards);
}

void CWorld::DestroyAllDungeons()
{
    CRecursiveLockGuard hold(DungeonLock);
    WorldDestroyAllInList(Dungeons);
}

void CWorld::DestroyAllImprovements()
{
    // Every hub goes, so every city goes with it first: a city left without
    // its hub would still be saved and played.
    std::vector<CCity*> cities;
    {
        CRecursiveLockGuard hold(CityLock);
        for (CCity* city : Cities) {
            if (city != nullptr) {
                city->AddRef();
                cities.push_back(city);
            }
        }
    }
    for (CCity* city : cities) {
        RemoveCity(city, -1);
        city->Release();
    }
    {
        CRecursiveLockGuard hold(ImprovementLock);
        WorldDestroyAllInList(Improvements);
        for (CImprovement* outpost : Outposts) {
            if (outpost != nullptr) {
                outpost->Release();
            }
        }
        Outposts.clear();
    }
    {
        CRecursiveLockGuard hold(TileEffectImprovementLock);
        WorldDestroyAllInList(TileEffectImprovements);
    }
    NoteImprovementsChanged();
}

void CWorld::DestroyAllResourceHoards()
{
    CRecursiveLockGuard hold(ResourceHoardLock);
    WorldDestroyAllInList(ResourceHoards);
}

void CWorld::DestroyAllWorldProps()
{
    CRecursiveLockGuard hold(WorldPropLock);
    WorldDestroyAllInList(WorldProps);
}

void CWorld::DestroyAllRiverObjects()
{
    {
        CRecursiveLockGuard hold(RiverObjectLock);
        WorldDestroyAllInList(RiverObjects);
    }
    if (MapData == nullptr) {
        return;
    }
    // The pieces stand for the map's rivers: left on the map, the next
    // rebuild of the pieces would bring every one back.
    while (MapData->GetNumRivers() > 0) {
        if (MapData->RemoveRiver(MapData->GetRiver(0), 1) == 0) {
            break;
        }
    }
    for (uint32_t y = 0; y < MapData->GetHeight(); ++y) {
        for (uint32_t x = 0; x < MapData->GetWidth(); ++x) {
            if (MapData->TileHasRiver(x, y) != 0) {
                MapData->SetTileRiver(x, y, 0, MapData->GetTileRiverID(x, y));
            }
        }
    }
    MapData->ClearRiversChanged();
}
