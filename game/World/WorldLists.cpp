/*
 * Fills and empties the world's object lists. The Add methods, AddPlayer apart, pass through
 * Append, which takes a reference and files the object under that list's lock;
 * PurgeDestroyedFromList later gives the reference back once the object reports itself destroyed.
 * AddPlayer instead puts the bare pointer in a numbered slot and owns it from then on.
 * PurgeDestroyedObjects runs the whole clean-up in a fixed order: sector mappers, players, the
 * world's lists, then the game objects themselves.
 */
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/CoreRefCount.h"
#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/Forest.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Mountain.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/RiverObject.h"
#include "game/Objects/Road.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/TerrainClothMapObject.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"

namespace
{
// A null object is ignored. The list takes a reference of its own, so the caller still holds
// whatever reference it came with. Nothing looks for duplicates: an object added twice is listed
// twice and counted twice.
template <class Container, class Lock, class T>
void Append(Container& list, Lock& lock, T* object)
{
    if (object == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(lock);
    object->AddRef();
    list.push_back(object);
}
}

void CWorld::AddCity(CCity* city)
{
    // Append would ignore a null city by itself, but the listener call below needs a real one.
    if (city == nullptr) {
        return;
    }
    Append(Cities, CityLock, city);
    // A city made or loaded hears its own events from now on; without its
    // listener every request made of it would go nowhere.
    city->CreateListener();
}

void CWorld::AddUnit(CWorldUnit* unit)
{
    Append(Units, UnitLock, unit);
}

void CWorld::AddBoat(CWorldUnit* boat)
{
    // Files the boat in Boats alone; Units is not touched here. It shares UnitLock with that list.
    Append(Boats, UnitLock, boat);
}

void CWorld::AddTacticalUnit(CWorldUnit* unit)
{
    Append(TacticalUnits, TacticalUnitLock, unit);
}

void CWorld::AddImprovement(CImprovement* improvement)
{
    Append(Improvements, ImprovementLock, improvement);
    // Runs after Append has let go of ImprovementLock.
    NoteImprovementsChanged();
}

void CWorld::AddTileEffectImprovement(CImprovement* improvement)
{
    Append(TileEffectImprovements, TileEffectImprovementLock, improvement);
}

void CWorld::AddMountain(CMountain* mountain)
{
    Append(Mountains, MountainLock, mountain);
}

void CWorld::AddForest(CWorldForest* forest, bool tactical)
{
    // Both forest lists share one lock, whichever is chosen.
    Append(tactical ? TacticalForests : Forests, ForestLock, forest);
}

void CWorld::AddClothObject(CTerrainClothMapObject* clothObject)
{
    Append(ClothObjects, ClothObjectLock, clothObject);
}

void CWorld::AddGoodieHut(CGoodieHut* hut, bool tactical)
{
    Append(tactical ? TacticalGoodieHuts : GoodieHuts, GoodieHutLock, hut);
}

void CWorld::AddQuestLocation(CQuestLocation* location)
{
    Append(QuestLocations, QuestLocationLock, location);
}

void CWorld::AddDungeon(CDungeon* dungeon)
{
    Append(Dungeons, DungeonLock, dungeon);
}

void CWorld::AddShard(CResourceHoard* shard)
{
    Append(Shards, ShardLock, shard);
}

void CWorld::AddResourceHoard(CResourceHoard* hoard)
{
    Append(ResourceHoards, ResourceHoardLock, hoard);
}

void CWorld::AddWorldProp(CWorldProp* prop, bool tactical)
{
    Append(tactical ? TacticalWorldProps : WorldProps, WorldPropLock, prop);
}

void CWorld::AddRiverObject(CRiverObject* river)
{
    Append(RiverObjects, RiverObjectLock, river);
}

void CWorld::AddItem(CGameItem* item)
{
    Append(Items, ItemLock, item);
}

void CWorld::AddDynastyMember(CWorldRecord* member)
{
    Append(DynastyMembers, DynastyLock, member);
}

// Takes ownership of the player, even on failure: after -1 for a non-null player the pointer is
// dead. PlayerCount names the slot to fill, so with PlayerCount at 5 and slot 5 empty the player
// gets index 5 and the count becomes 6, whatever slots 0 to 4 hold.
int32_t CWorld::AddPlayer(CPlayer* player)
{
    if (player == nullptr) {
        return -1;
    }
    // The range tests come first, so the slot is only looked at when the index is valid. An
    // occupied slot is refused rather than overwritten.
    if (PlayerCount < 0 || PlayerCount >= int32_t(Players.size()) || Players[size_t(PlayerCount)] != nullptr) {
        DebugMessage("ERROR: CWorld::AddPlayer: no free player slot at %d of %d, player %s dropped",
                     PlayerCount, int32_t(Players.size()), player->GetName());
        delete player;
        return -1;
    }
    const int32_t index = PlayerCount;
    Players[size_t(index)] = player;
    // Must precede CreateListener, which names the listener after this number.
    player->SetPlayerIndex(index);
    ++PlayerCount;
    // Every player of the world hears its own events (first contact, its
    // defeat) on a listener named after its number.
    player->CreateListener();
    return index;
}

namespace
{
// Every destroyed object of the list taken off the world, released and
// erased under the list's lock; the others keep their order.
template <class Container, class Lock>
void PurgeDestroyedFromList(Container& list, Lock& lock)
{
    CRecursiveLockGuard hold(lock);
    // Survivors are moved down over the gaps. For A, X, B with X destroyed, B is copied into X's
    // place, giving A, B, B, and the erase drops the last entry. Null entries are kept.
    auto kept = list.begin();
    for (auto* object : list) {
        if (object != nullptr && object->IsDestroyed()) {
            // Comes before Release, which may give up the last reference. The lock is recursive
            // and would let this same thread in again, so nothing called from here may add to or
            // erase from this list while the loop walks it.
            object->RemoveFromWorld();
            object->Release();
        } else {
            *kept++ = object;
        }
    }
    list.erase(kept, list.end());
}
} // namespace

void CWorld::PurgeDestroyedMapObjects()
{
    PurgeWildlandsObjects();
    PurgeDestroyedFromList(Improvements, ImprovementLock);
    // Sent on each purge, even when no improvement was dropped.
    NoteImprovementsChanged();
    PurgeDestroyedFromList(TileEffectImprovements, TileEffectImprovementLock);
    PurgeDestroyedFromList(Mountains, MountainLock);
    PurgeDestroyedFromList(Forests, ForestLock);
    PurgeDestroyedFromList(TacticalForests, ForestLock);
    PurgeDestroyedFromList(ClothObjects, ClothObjectLock);
    PurgeDestroyedFromList(GoodieHuts, GoodieHutLock);
    PurgeDestroyedFromList(TacticalGoodieHuts, GoodieHutLock);
    PurgeDestroyedFromList(QuestLocations, QuestLocationLock);
    PurgeDestroyedFromList(Dungeons, DungeonLock);
    PurgeDestroyedFromList(Shards, ShardLock);
    PurgeDestroyedFromList(ResourceHoards, ResourceHoardLock);
    PurgeDestroyedWorldProps();
    PurgeDestroyedFromList(RiverObjects, RiverObjectLock);
}

void CWorld::PurgeDestroyedObjects()
{
    // The mappers first: a destroyed object leaves the sector lists before
    // the world's lists let go of it.
    if (CSectorMapper* mapper = GetWorldSectorMapper()) {
        mapper->PurgeDestroyedObjects();
    }
    if (CSectorMapper* mapper = GetTacticalSectorMapper()) {
        mapper->PurgeDestroyedObjects();
    }
    for (CPlayer* player : Players) {
        if (player != nullptr) {
            player->PurgeDestroyedObjects();
        }
    }
    // Boats are listed in Units too: both under UnitLock.
    PurgeDestroyedFromList(Units, UnitLock);
    // A destroyed boat held by both lists passes through RemoveFromWorld twice, and each pass
    // releases only its own list's reference. The one held by Boats keeps it alive between the
    // two.
    PurgeDestroyedFromList(Boats, UnitLock);
    PurgeDestroyedMapObjects();
    PurgeDestroyedFromList(TacticalUnits, TacticalUnitLock);
    // Stays last, after the lists above have released their references.
    DeleteDestroyedGameObjects();
}
