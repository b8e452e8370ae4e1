/*
 * Makes the game's objects through the installed constructor slots, keeps them in one list per
 * class and lets go of them when they are destroyed or the game ends. A create call runs the slot,
 * takes the list's reference, gives the object its identity and sector mapper, lists it and
 * returns it with a second reference for the caller. The unlisted unit and the city tile take
 * shorter paths. Later passes read the destroyed flag and the reference count to decide what goes,
 * so a caller that forgets its release keeps an object from being noticed as abandoned. The lists
 * are shared by all these functions, each list under its own lock, which is held for one list at a
 * time.
 */
#include "game/Objects/GameObjectManager.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/TerrainClothMapObject.h"
#include "game/Objects/WorldSectorMapper.h"

#include <new>
#include <vector>

namespace
{
// The same number as CForest::SWAMP_TERRAIN_ID, which is not included here; change the two
// together.
constexpr int32_t SWAMP_TERRAIN_TYPE_ID = 7;

// A destroyed object is freed by the first deletion pass that finds its
// counter above this.
constexpr int32_t DELETION_PASSES_BEFORE_FREE = 10;

// The lock is recursive because objects are called and released while it is held: what they run
// may ask about the same list again on the same thread without blocking itself.
struct SManagedList
{
    CRecursiveLock lock;
    std::vector<CBasicGameObject*> objects;   // creation order, one reference each
};

struct SListNames
{
    const char* dumpLabel;
    const char* countName;   // the count line's name; null when the list has none
};

// Indexed by EManagedObjectList, so the rows must keep the enum's order. A new list needs a row
// here and an entry in DELETION_ORDER; a forgotten row still compiles, but its label is null.
// Forests have no count name, so the summary leaves out their count line although their list is
// still dumped.
const SListNames LIST_NAMES[MANAGED_LIST_COUNT] = {
    {"Unit", "Units"},
    {"Improvement", "Improvements"},
    {"Mountain", "Mountains"},
    {"Forest", nullptr},
    {"Swamp", "Swamps"},
    {"TerrainObject", "TerrainObjects"},
    {"GoodieHut", "GoodieHuts"},
    {"OrvaneShard", "OrvaneShards"},
    {"Dungeon", "Dungeons"},
    {"QuestLocation", "QuestLocations"},
    {"ResourceHoards", "ResourceHoards"},
    {"WorldProps", "WorldProps"},
    {"RiverObjects", "RiverObjects"},
    {"TacticalObject", "TacticalObjects"},
    {"CityTileObject", "CityTileObjects"},
};

// The deletion pass and the graphic pass visit the city tile objects before
// the tactical units.
const EManagedObjectList DELETION_ORDER[MANAGED_LIST_COUNT] = {
    MANAGED_LIST_UNITS,           MANAGED_LIST_IMPROVEMENTS,     MANAGED_LIST_MOUNTAINS,
    MANAGED_LIST_FORESTS,         MANAGED_LIST_SWAMPS,           MANAGED_LIST_TERRAIN_OBJECTS,
    MANAGED_LIST_GOODIE_HUTS,     MANAGED_LIST_SHARDS,           MANAGED_LIST_DUNGEONS,
    MANAGED_LIST_QUEST_LOCATIONS, MANAGED_LIST_RESOURCE_HOARDS,  MANAGED_LIST_WORLD_PROPS,
    MANAGED_LIST_RIVER_OBJECTS,   MANAGED_LIST_CITY_TILE_OBJECTS, MANAGED_LIST_TACTICAL_UNITS,
};

// Made on first use so that a create call from any start-up code finds the
// lists ready; they live until the program ends.
SManagedList& GetList(EManagedObjectList list)
{
    static SManagedList lists[MANAGED_LIST_COUNT];
    return lists[list];
}

// GetList does not check its index, so the functions that are handed a list by their caller ask
// this first.
bool IsListInRange(EManagedObjectList list)
{
    return list >= 0 && list < MANAGED_LIST_COUNT;
}

// Runs a constructor slot; null (logged) when the slot is empty, the
// constructor fails or the allocation throws.
template <class T, class Construct>
T* ConstructObject(const char* creator, bool hasFactory, Construct construct)
{
    // The slot is tested before construct runs, so the callers' lambdas can call through it
    // without a test of their own.
    if (!hasFactory) {
        EchoDebugMessage("ERROR: %s: no constructor installed for this class of object", creator);
        return nullptr;
    }
    T* object = nullptr;
    // Running out of memory becomes the same null as a slot that returns null, and both are logged
    // below. Other exceptions pass through to the caller of the create function.
    try {
        object = construct();
    } catch (const std::bad_alloc&) {
        object = nullptr;
    }
    if (object == nullptr) {
        EchoDebugMessage("ERROR: %s: the object could not be made", creator);
    }
    return object;
}

// A null name is stored as empty text, so the create functions that come through here accept null
// for it.
void SetIdentity(CBasicGameObject* object, int32_t id, const char* name)
{
    object->SetObjectID(id);
    object->SetName(name != nullptr ? name : "");
}

// False (logged) when the list cannot grow.
bool AppendToList(EManagedObjectList list, CBasicGameObject* object, const char* creator)
{
    SManagedList& managed = GetList(list);
    CRecursiveLockGuard hold(managed.lock);
    // A push_back that throws leaves the vector as it was, so after a false answer the caller
    // still owns the list's reference and must give it up through Discard.
    try {
        managed.objects.push_back(object);
    } catch (const std::bad_alloc&) {
        EchoDebugMessage("ERROR: %s: no room to list '%s'", creator, object->GetName().c_str());
        return false;
    }
    return true;
}

// Gives up an object that could not be listed: the reference taken for the
// list is the only one, so this frees it.
template <class T>
T* Discard(T* object)
{
    // The flag must go first: the last release of an object that is kept alive frees nothing.
    // Units are made with the flag set and improvements get it before they are listed, so without
    // this line a failed listing would leak them.
    object->SetKeepAlive(0);
    object->Release();
    return nullptr;
}

// The last step of every create function: kept alive for the list, and one
// more reference for the caller.
template <class T>
T* HandOut(T* object)
{
    // With no other holders the object leaves here at count 2, one for the list and one for the
    // caller. Once the caller releases, the count is 1, which the deletion pass reads as held by
    // the list alone.
    object->SetKeepAlive(1);
    object->AddRef();
    return object;
}

CMobileGameObject* CreateUnitOfClass(EUnitClass unitClass, const char* creator, int32_t id, const char* name,
                                     const SUnitConstruction& args, int32_t level, bool placeWithoutId)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CMobileGameObject* unit = ConstructObject<CMobileGameObject>(
        creator, factories.constructUnit[unitClass] != nullptr,
        [&]() { return factories.constructUnit[unitClass](args); });
    if (unit == nullptr) {
        return nullptr;
    }
    // The constructor returns the unit at count 0. The list's reference is taken before any other
    // step, so that a passing AddRef and Release inside those steps cannot bring the count back to
    // 0.
    unit->AddRef();
    // Unlike the constructor slot, the level and listener slots are optional: when one is null its
    // step is skipped without a log line. The 1 at the end fills the hit points to the new
    // maximum.
    if (factories.setUnitLevel != nullptr) {
        factories.setUnitLevel(unit, level, 1);
    }
    SetIdentity(unit, id, name);
    // An ordinary unit or champion without an id is a stand-in (a portrait,
    // a rank estimate): it gets no listener and no map.
    if (placeWithoutId || id != -1) {
        // Caravans and NPC champions come here even with id -1, since their creators pass
        // placeWithoutId as true. An ordinary unit or champion needs an id: with 12 it gets
        // listener and map, with -1 neither, though it is still listed as a unit.
        if (factories.createUnitListener != nullptr) {
            factories.createUnitListener(unit);
        }
        unit->SetSectorMapper(GetWorldSectorMapper());
    }
    if (unit->GetMovementType() == CMobileGameObject::MOVEMENT_TYPE_WATER) {
        unit->SetWaterObject(true);
    }
    if (!AppendToList(MANAGED_LIST_UNITS, unit, creator)) {
        return Discard(unit);
    }
    return HandOut(unit);
}

// The steps every map object shares: the list's reference, id and name, the
// sector mapper, the list entry and the caller's reference. prepare sets the
// class's own fields before the object is listed.
template <class T, class Prepare>
T* FinishMapObject(T* object, const char* creator, EManagedObjectList list, int32_t id, const char* name,
                   CSectorMapper* sectorMapper, Prepare prepare)
{
    // A null from ConstructObject ends here, already logged, so the create functions can pass its
    // result on unchecked.
    if (object == nullptr) {
        return nullptr;
    }
    object->AddRef();
    SetIdentity(object, id, name);
    object->SetSectorMapper(sectorMapper);
    // Runs after identity and mapper are set and before the object can be found in its list, so
    // whoever walks the list meets it with its final kind and terrain id.
    prepare(object);
    if (!AppendToList(list, object, creator)) {
        return Discard(object);
    }
    return HandOut(object);
}

template <class T>
T* FinishMapObject(T* object, const char* creator, EManagedObjectList list, int32_t id, const char* name,
                   CSectorMapper* sectorMapper)
{
    // For classes whose constructor has already set all their own fields: the prepare step does
    // nothing.
    return FinishMapObject(object, creator, list, id, name, sectorMapper, [](T*) {});
}

// Frees, after more than ten passes, the objects that are destroyed, and
// marks destroyed those without an id that nothing but the list holds.
void DeleteDestroyedObjectsInList(SManagedList& managed)
{
    CRecursiveLockGuard hold(managed.lock);
    std::vector<CBasicGameObject*>& objects = managed.objects;
    // The index moves on when an entry stays. After an erase the next object has slid into the
    // same place, so the loop goes round without adding one; otherwise that object would miss this
    // pass.
    size_t index = 0;
    while (index < objects.size()) {
        CBasicGameObject* object = objects[index];
        // An object with a debug name is being traced by hand: leave it be.
        if (object == nullptr || object->GetDebugName() != nullptr) {
            ++index;
            continue;
        }
        const bool destroyed = object->IsDestroyed();
        // Two sorts get past this test: destroyed objects, whatever their count, and living ones
        // at count 1, which the list alone still holds. A living object with another holder is
        // left alone.
        if (!destroyed && object->GetRefCount() != 1) {
            ++index;
            continue;
        }
        // Comes before the id test, so a living object with an id that the list alone holds loses
        // its graphic too, yet it stays listed and is not marked destroyed.
        object->RemoveGraphic();
        if (destroyed) {
            // Counting a destroyed object from 0, the first eleven passes raise the counter to 11
            // and the twelfth finds it above 10 and lets the object go. The test comes before the
            // increment, so a counter of exactly 10 still waits.
            if (object->GetCounter() > DELETION_PASSES_BEFORE_FREE) {
                // Taken out of the world while the list's reference still holds the object; after
                // the release below it may no longer exist.
                if (object->GetSectorMapper() != nullptr) {
                    object->RemoveFromWorld();
                }
                // Out of the list before the release, which may free it.
                objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(index));
                // Clears the flag HandOut set, without which the release could not free the
                // object. If someone else still holds a reference, the object lives on outside the
                // list until that holder lets go.
                object->SetKeepAlive(0);
                object->Release();
                continue;
            }
            object->IncrementCounter();
        } else if (object->GetObjectID() == -1) {
            // Never registered in the world and held by no one else: a
            // stand-in its creator has let go of.
            object->SetDestroyed(true, true);
        }
        ++index;
    }
}

// Lets go of every destroyed object at once. A plain delete here would leave
// whoever still holds one (a sector mapper's filing, a record) with a freed
// object; releasing frees it now when the list was its last holder, else at
// the last release elsewhere.
void PurgeDestroyedObjectsInList(SManagedList& managed, const char* label)
{
    // Differs from the deletion pass in waiting for no counter: one call takes out all destroyed
    // objects in the list, including those with a debug name. Living objects stay, even at count
    // 1.
    CRecursiveLockGuard hold(managed.lock);
    std::vector<CBasicGameObject*>& objects = managed.objects;
    size_t index = 0;
    while (index < objects.size()) {
        CBasicGameObject* object = objects[index];
        if (object == nullptr || !object->IsDestroyed()) {
            ++index;
            continue;
        }
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(index));
        // The list's own reference is still in the count here, so 1 means that the release below
        // is the last one and 2 or more that there is another holder.
        if (object->GetRefCount() > 1) {
            EchoDebugMessage("WARNING: %s '%s' (id %d) is still held elsewhere; freed at its last release",
                             label, object->GetName().c_str(), object->GetObjectID());
        }
        object->SetKeepAlive(0);
        object->Release();
    }
}

void RemoveFlaggedGraphicsInList(SManagedList& managed)
{
    // Takes away graphics alone: the flagged objects stay listed and keep their references, so
    // nothing is freed here.
    CRecursiveLockGuard hold(managed.lock);
    for (CBasicGameObject* object : managed.objects) {
        if (object != nullptr && object->IsRemoveRequested()) {
            object->RemoveGraphic();
        }
    }
}

void DetachListFromSectorMapper(SManagedList& managed, CSectorMapper* sectorMapper)
{
    CRecursiveLockGuard hold(managed.lock);
    for (CBasicGameObject* object : managed.objects) {
        // Compared by address, so objects that belong to another mapper keep it.
        if (object != nullptr && object->GetSectorMapper() == sectorMapper) {
            object->SetSectorMapper(nullptr);
        }
    }
}

// The game is over: the keep-alive word goes before the list's release, so
// every object is freed now or at its last holder's release rather than
// outliving the game it belonged to.
void DestroyObjectList(SManagedList& managed)
{
    CRecursiveLockGuard hold(managed.lock);
    std::vector<CBasicGameObject*> objects;
    // Emptied by the swap before the first release, so code run by a dying object finds an empty
    // list and not one with freed entries. The local vector carries the list's references, which
    // the loop gives up one by one.
    objects.swap(managed.objects);
    for (CBasicGameObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        // The removal is requested first so that applying the state straight afterwards can act on
        // it, while the object is sure to exist.
        object->RequestRemoveGraphic(true);
        object->ApplyGraphicState(nullptr, nullptr);
        object->SetKeepAlive(0);
        object->Release();
    }
}

void DumpObjectList(const char* label, SManagedList& managed)
{
    CRecursiveLockGuard hold(managed.lock);
    EchoDebugMessage("<< GAME OBJECT MANAGER LIST: %s   Number of objs: %ld", label,
                     static_cast<long>(managed.objects.size()));
    // Counts the destroyed objects that someone besides the list still holds. Three destroyed
    // objects with counts 1, 2 and 3 give 2: the one at count 1 is merely waiting for the deletion
    // pass.
    long destroyedHeld = 0;
    for (const CBasicGameObject* object : managed.objects) {
        if (object != nullptr && object->IsDestroyed() && object->GetRefCount() > 1) {
            ++destroyedHeld;
        }
    }
    EchoDebugMessage("NUMBER OF DESTROYED %s OBJECTS: %ld", label, destroyedHeld);
}

}  // namespace

CMobileGameObject* CreateUnitObject(int32_t id, const char* name,
                                    CUnitType* unitType, CUnitGroupingType* groupingType,
                                    CUnitFormation* formation, int32_t level)
{
    const SUnitConstruction args{0, unitType, groupingType, formation};
    // The false means that a unit made with id -1 is listed but gets neither listener nor map.
    return CreateUnitOfClass(UNIT_CLASS_UNIT, "CreateUnitObject", id, name, args, level, false);
}

// Unlike the other create functions, this one returns the unit at count 1, not 2, and puts it in
// no list. The deletion passes and the clean-up at the game's end do not reach it, so its life
// rests on the caller's release. It has id -1, no listener and no sector mapper.
CMobileGameObject* CreateUnlistedUnitObject(const char* name, CUnitType* unitType, CUnitGroupingType* groupingType)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    const SUnitConstruction args{0, unitType, groupingType, nullptr};
    CMobileGameObject* unit = ConstructObject<CMobileGameObject>(
        "CreateUnlistedUnitObject", factories.constructUnit[UNIT_CLASS_UNIT] != nullptr,
        [&]() { return factories.constructUnit[UNIT_CLASS_UNIT](args); });
    if (unit == nullptr) {
        return nullptr;
    }
    // The caller's reference is the only one: its release frees the unit.
    // A unit is made kept alive for the deletion pass of its list, which
    // this one is in none of; kept alive, its last release would free
    // nothing and leave its type, grouping and formation held.
    unit->SetKeepAlive(0);
    unit->AddRef();
    if (factories.setUnitLevel != nullptr) {
        // The level is always 1 here, with full hit points; the caller has no say in it.
        factories.setUnitLevel(unit, 1, 1);
    }
    SetIdentity(unit, -1, name);
    if (unit->GetMovementType() == CMobileGameObject::MOVEMENT_TYPE_WATER) {
        unit->SetWaterObject(true);
    }
    return unit;
}

CMobileGameObject* CreateCaravanObject(int32_t id, const char* name,
                                       CUnitType* unitType, CUnitGroupingType* groupingType,
                                       CUnitFormation* formation, int32_t level)
{
    const SUnitConstruction args{0, unitType, groupingType, formation};
    // The true gives a caravan its listener and the world's sector mapper even when its id is -1.
    return CreateUnitOfClass(UNIT_CLASS_CARAVAN, "CreateCaravanObject", id, name, args, level, true);
}

CMobileGameObject* CreateNPCChampObject(int32_t id, const char* name, int32_t notSovereign,
                                        CUnitType* unitType, CUnitGroupingType* groupingType,
                                        CUnitFormation* formation, int32_t level)
{
    // The first field matters for the champion classes alone; the creators of units and caravans
    // pass 0 there.
    const SUnitConstruction args{notSovereign, unitType, groupingType, formation};
    return CreateUnitOfClass(UNIT_CLASS_NPC_CHAMP, "CreateNPCChampObject", id, name, args, level, true);
}

CMobileGameObject* CreateChampionObject(int32_t id, const char* name, int32_t notSovereign,
                                        CUnitType* unitType, CUnitGroupingType* groupingType,
                                        CUnitFormation* formation, int32_t level)
{
    const SUnitConstruction args{notSovereign, unitType, groupingType, formation};
    return CreateUnitOfClass(UNIT_CLASS_CHAMPION, "CreateChampionObject", id, name, args, level, false);
}

CBasicGameObject* CreateImprovementObject(CImprovementType* type, int32_t id, const char* name,
                                          int32_t environmentType)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CBasicGameObject* object = ConstructObject<CBasicGameObject>(
        "CreateImprovementObject", factories.constructImprovement != nullptr,
        [&]() { return factories.constructImprovement(type, environmentType); });
    // Improvements are kept alive already when they enter the list; the other classes that pass
    // through FinishMapObject get the flag from HandOut, after the listing.
    return FinishMapObject(object, "CreateImprovementObject", MANAGED_LIST_IMPROVEMENTS, id, name,
                           GetWorldSectorMapper(),
                           [](CBasicGameObject* improvement) { improvement->SetKeepAlive(1); });
}

CBasicGameObject* CreateMountainObject(int32_t id, const char* name)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CBasicGameObject* object = ConstructObject<CBasicGameObject>(
        "CreateMountainObject", factories.constructMountain != nullptr,
        [&]() { return factories.constructMountain(); });
    return FinishMapObject(object, "CreateMountainObject", MANAGED_LIST_MOUNTAINS, id, name,
                           GetWorldSectorMapper());
}

// The caller chooses the sector mapper, where mountains and rivers take the world's. Kind and
// terrain id stay as the forest's constructor set them.
CTerrainClothMapObject* CreateForestObject(int32_t id, const char* name, CSectorMapper* sectorMapper)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CTerrainClothMapObject* object = ConstructObject<CTerrainClothMapObject>(
        "CreateForestObject", factories.constructForest != nullptr,
        [&]() { return factories.constructForest(); });
    return FinishMapObject(object, "CreateForestObject", MANAGED_LIST_FORESTS, id, name, sectorMapper);
}

CTerrainClothMapObject* CreateSwampObject(int32_t id, const char* name, CSectorMapper* sectorMapper)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CTerrainClothMapObject* object = ConstructObject<CTerrainClothMapObject>(
        "CreateSwampObject", factories.constructForest != nullptr,
        [&]() { return factories.constructForest(); });
    // Swamps have no constructor slot of their own: a forest is made and then turned by the two
    // calls below. Both are needed, as the kind and the terrain id are separate fields, and the
    // swamp goes into the swamp list, not among the forests.
    return FinishMapObject(object, "CreateSwampObject", MANAGED_LIST_SWAMPS, id, name, sectorMapper,
                           [](CTerrainClothMapObject* swamp) {
                               swamp->SetKind(GAME_OBJECT_KIND_SWAMP);
                               swamp->SetTerrainTypeId(SWAMP_TERRAIN_TYPE_ID);
                           });
}

CTerrainClothMapObject* CreateTerrainClothMapObject(int32_t id, const char* name, int32_t terrainTypeId)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CTerrainClothMapObject* object = ConstructObject<CTerrainClothMapObject>(
        "CreateTerrainClothMapObject", factories.constructTerrainCloth != nullptr,
        [&]() { return factories.constructTerrainCloth(); });
    return FinishMapObject(object, "CreateTerrainClothMapObject", MANAGED_LIST_TERRAIN_OBJECTS, id, name,
                           GetWorldSectorMapper(),
                           [terrainTypeId](CTerrainClothMapObject* cloth) {
                               // Terrain objects share one class, so the caller's id is what tells
                               // them apart.
                               cloth->SetTerrainTypeId(terrainTypeId);
                           });
}

CBasicGameObject* CreateGoodieHutObject(CGoodieHutType* type, int32_t id, const char* name,
                                        CSectorMapper* sectorMapper)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CBasicGameObject* object = ConstructObject<CBasicGameObject>(
        "CreateGoodieHutObject", factories.constructGoodieHut != nullptr,
        [&]() { return factories.constructGoodieHut(type); });
    return FinishMapObject(object, "CreateGoodieHutObject", MANAGED_LIST_GOODIE_HUTS, id, name, sectorMapper);
}

CBasicGameObject* CreateDungeonObject(CDungeonType* type, int32_t id, const char* name)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CBasicGameObject* object = ConstructObject<CBasicGameObject>(
        "CreateDungeonObject", factories.constructDungeon != nullptr,
        [&]() { return factories.constructDungeon(type); });
    return FinishMapObject(object, "CreateDungeonObject", MANAGED_LIST_DUNGEONS, id, name,
                           GetWorldSectorMapper());
}

CBasicGameObject* CreateQuestLocationObject(CQuestLocationType* type, int32_t id, const char* name)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CBasicGameObject* object = ConstructObject<CBasicGameObject>(
        "CreateQuestLocationObject", factories.constructQuestLocation != nullptr,
        [&]() { return factories.constructQuestLocation(type); });
    return FinishMapObject(object, "CreateQuestLocationObject", MANAGED_LIST_QUEST_LOCATIONS, id, name,
                           GetWorldSectorMapper());
}

CBasicGameObject* CreateShardObject(CResourceType* type, int32_t id, const char* name)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    // Shards and resource hoards come from the same slot. The kind passed to it and the list named
    // below must agree, or a shard would be counted and cleaned up among the hoards.
    CBasicGameObject* object = ConstructObject<CBasicGameObject>(
        "CreateShardObject", factories.constructResourceHoard != nullptr,
        [&]() { return factories.constructResourceHoard(type, GAME_OBJECT_KIND_ORVANE_SHARD); });
    return FinishMapObject(object, "CreateShardObject", MANAGED_LIST_SHARDS, id, name,
                           GetWorldSectorMapper());
}

CBasicGameObject* CreateResourceHoardObject(CResourceType* type, int32_t id, const char* name)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CBasicGameObject* object = ConstructObject<CBasicGameObject>(
        "CreateResourceHoardObject", factories.constructResourceHoard != nullptr,
        [&]() { return factories.constructResourceHoard(type, GAME_OBJECT_KIND_RESOURCE_HOARD); });
    return FinishMapObject(object, "CreateResourceHoardObject", MANAGED_LIST_RESOURCE_HOARDS, id, name,
                           GetWorldSectorMapper());
}

CBasicGameObject* CreateWorldPropObject(int32_t id, const char* name, CSectorMapper* sectorMapper)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CBasicGameObject* object = ConstructObject<CBasicGameObject>(
        "CreateWorldPropObject", factories.constructWorldProp != nullptr,
        [&]() { return factories.constructWorldProp(); });
    return FinishMapObject(object, "CreateWorldPropObject", MANAGED_LIST_WORLD_PROPS, id, name, sectorMapper);
}

CBasicGameObject* CreateRiverObject(int32_t id, const char* name)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CBasicGameObject* object = ConstructObject<CBasicGameObject>(
        "CreateRiverObject", factories.constructRiver != nullptr,
        [&]() { return factories.constructRiver(); });
    return FinishMapObject(object, "CreateRiverObject", MANAGED_LIST_RIVER_OBJECTS, id, name,
                           GetWorldSectorMapper());
}

CMobileGameObject* CreateTacticalUnitObject(int32_t id, const char* name)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CMobileGameObject* object = ConstructObject<CMobileGameObject>(
        "CreateTacticalUnitObject", factories.constructTacticalUnit != nullptr,
        [&]() { return factories.constructTacticalUnit(); });
    // Tactical units get the battle's sector mapper in place of the world's. They also skip the
    // steps of CreateUnitOfClass, so no level is set and no listener made here.
    return FinishMapObject(object, "CreateTacticalUnitObject", MANAGED_LIST_TACTICAL_UNITS, id, name,
                           GetTacticalSectorMapper());
}

CBasicGameObject* CreateCityTileObject(CCity* city, int32_t tileX, int32_t tileY, int32_t isHubTile,
                                       int32_t buildable)
{
    const SGameObjectFactories& factories = GetGameObjectFactories();
    CBasicGameObject* object = ConstructObject<CBasicGameObject>(
        "CreateCityTileObject", factories.constructCityTile != nullptr,
        [&]() { return factories.constructCityTile(city, tileX, tileY, isHubTile, buildable); });
    if (object == nullptr) {
        return nullptr;
    }
    // FinishMapObject is not used because the city tile sets its own name, mapper and kind while
    // it is constructed, and the shared steps would overwrite the name and the mapper. What
    // remains is the list's reference, the listing and the caller's reference.
    object->AddRef();
    if (!AppendToList(MANAGED_LIST_CITY_TILE_OBJECTS, object, "CreateCityTileObject")) {
        return Discard(object);
    }
    return HandOut(object);
}

void DeleteDestroyedGameObjects()
{
    // Each list is locked for its own turn and released before the next. An object freed in an
    // early list may let go of one in a later list, which can then be dealt with in the same call.
    for (EManagedObjectList list : DELETION_ORDER) {
        DeleteDestroyedObjectsInList(GetList(list));
    }
}

void DeleteDestroyedTacticalUnits()
{
    // Tactical units leave at once instead of waiting out the deletion passes; those still held
    // elsewhere are logged under the list's dump label.
    PurgeDestroyedObjectsInList(GetList(MANAGED_LIST_TACTICAL_UNITS),
                                LIST_NAMES[MANAGED_LIST_TACTICAL_UNITS].dumpLabel);
}

void RemoveFlaggedObjectGraphics()
{
    for (EManagedObjectList list : DELETION_ORDER) {
        // The tactical battle carries out its own units' graphics.
        if (list != MANAGED_LIST_TACTICAL_UNITS) {
            RemoveFlaggedGraphicsInList(GetList(list));
        }
    }
}

void DetachObjectsFromSectorMapper(CSectorMapper* sectorMapper)
{
    // Goes through the lists, so a unit from CreateUnlistedUnitObject is not reached.
    for (int32_t list = 0; list < MANAGED_LIST_COUNT; ++list) {
        DetachListFromSectorMapper(GetList(static_cast<EManagedObjectList>(list)), sectorMapper);
    }
}

void DropLinksOfDestroyedUnits()
{
    // Touches the unit list alone and leaves living units linked. The destroyed ones stay listed;
    // dropping their links gives the deletion pass or their last holder the chance to free them.
    SManagedList& managed = GetList(MANAGED_LIST_UNITS);
    CRecursiveLockGuard hold(managed.lock);
    for (CBasicGameObject* object : managed.objects) {
        if (object != nullptr && object->IsDestroyed()) {
            object->DropObjectLinks();
        }
    }
}

void DestroyAllGameObjects()
{
    // Links first, in every list: a leader and the member it carries hold
    // each other and would outlive the final releases.
    for (int32_t list = 0; list < MANAGED_LIST_COUNT; ++list) {
        SManagedList& managed = GetList(static_cast<EManagedObjectList>(list));
        CRecursiveLockGuard hold(managed.lock);
        for (CBasicGameObject* object : managed.objects) {
            if (object != nullptr) {
                object->DropObjectLinks();
            }
        }
    }
    // A second loop, not a second step in the first: the links in all lists must be gone before
    // the first object is released, since an object in a late list may still be linked to one in
    // an early list.
    for (int32_t list = 0; list < MANAGED_LIST_COUNT; ++list) {
        DestroyObjectList(GetList(static_cast<EManagedObjectList>(list)));
    }
}

void DumpGameObjectManagerSummary()
{
    for (int32_t list = 0; list < MANAGED_LIST_COUNT; ++list) {
        DumpObjectList(LIST_NAMES[list].dumpLabel, GetList(static_cast<EManagedObjectList>(list)));
    }
    EchoDebugMessage("GameObjectManager Summary:");
    for (int32_t list = 0; list < MANAGED_LIST_COUNT; ++list) {
        if (LIST_NAMES[list].countName == nullptr) {
            continue;
        }
        // The list is locked again for this count, so it can differ from the dump above if another
        // thread has changed the list in between.
        const long count = GetManagedObjectCount(static_cast<EManagedObjectList>(list));
        EchoDebugMessage("%s: %ld", LIST_NAMES[list].countName, count);
    }
}

int32_t GetManagedObjectCount(EManagedObjectList list)
{
    if (!IsListInRange(list)) {
        return 0;
    }
    SManagedList& managed = GetList(list);
    CRecursiveLockGuard hold(managed.lock);
    // Destroyed objects that still wait for their deletion passes are included.
    return static_cast<int32_t>(managed.objects.size());
}

bool IsManagedObject(EManagedObjectList list, const CBasicGameObject* object)
{
    if (!IsListInRange(list) || object == nullptr) {
        return false;
    }
    SManagedList& managed = GetList(list);
    CRecursiveLockGuard hold(managed.lock);
    // Searches from the front and compares addresses without following the pointer it was given,
    // so the answer tells that an object at that address is listed, not which one the caller had
    // in mind.
    for (const CBasicGameObject* entry : managed.objects) {
        if (entry == object) {
            return true;
        }
    }
    return false;
}
