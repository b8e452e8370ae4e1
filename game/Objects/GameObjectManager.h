#pragma once

#include <cstdint>

class CBasicGameObject;
class CCity;
class CDungeonType;
class CGoodieHutType;
class CImprovementType;
class CMobileGameObject;
class CQuestLocationType;
class CResourceType;
class CSectorMapper;
class CTerrainClothMapObject;
class CUnitFormation;
class CUnitGroupingType;
class CUnitType;

// The game object manager: the owner of record of every object the game puts
// on a map. It keeps one list per kind of object, each behind a lock of its
// own, and is the only place that creates these objects; the world's lookup
// lists hold further references to the same objects, but it is the
// manager's lists that keep them alive and finally free them.
//
// Reference protocol of a managed object: a create function hands it out at
// count 2 (the list's reference and the caller's) with the keep-alive word
// set, so a release elsewhere never frees it. Only the manager clears the
// keep-alive word, directly before the list lets go: in the deletion pass
// once the object has stayed destroyed for more than ten passes, and when
// every object is destroyed at the end of a game. The object is freed then,
// or at the last release elsewhere.
//
// Threads: each list is read and changed only under its own lock, and no two
// list locks are ever held together. The passes call into the objects
// (graphics, destruction, release), which are game-thread operations, so the
// passes run on the game thread; the create functions may run on any thread
// that may construct the object.

// The lists, in the order every all-lists operation visits them unless it
// says otherwise.
enum EManagedObjectList : int32_t
{
    MANAGED_LIST_UNITS = 0,
    MANAGED_LIST_IMPROVEMENTS,
    MANAGED_LIST_MOUNTAINS,
    MANAGED_LIST_FORESTS,
    MANAGED_LIST_SWAMPS,
    MANAGED_LIST_TERRAIN_OBJECTS,
    MANAGED_LIST_GOODIE_HUTS,
    MANAGED_LIST_SHARDS,
    MANAGED_LIST_DUNGEONS,
    MANAGED_LIST_QUEST_LOCATIONS,
    MANAGED_LIST_RESOURCE_HOARDS,
    MANAGED_LIST_WORLD_PROPS,
    MANAGED_LIST_RIVER_OBJECTS,
    MANAGED_LIST_TACTICAL_UNITS,
    MANAGED_LIST_CITY_TILE_OBJECTS,
    MANAGED_LIST_COUNT
};

// Create functions. Each returns the new object with one reference for the
// caller to release, or null when the object cannot be made (no factory for
// its class, or the allocation failed); then no list changes. An id of -1
// means none; the name is copied (null is taken as empty).

// Units with id -1 get neither a sector mapper nor an event listener;
// caravans and NPC champions get both whatever their id.
CMobileGameObject* CreateUnitObject(int32_t id, const char* name,
                                    CUnitType* unitType, CUnitGroupingType* groupingType,
                                    CUnitFormation* formation, int32_t level);
// A unit that stands in for nothing in the game (a tile design's
// pedestrian, a training screen's preview): id -1, level 1, in no list,
// without listener or map; one reference for the caller, whose release
// frees it. groupingType may be null. Null as above.
CMobileGameObject* CreateUnlistedUnitObject(const char* name, CUnitType* unitType,
                                            CUnitGroupingType* groupingType = nullptr);
CMobileGameObject* CreateCaravanObject(int32_t id, const char* name,
                                       CUnitType* unitType, CUnitGroupingType* groupingType,
                                       CUnitFormation* formation, int32_t level);
CMobileGameObject* CreateNPCChampObject(int32_t id, const char* name, int32_t notSovereign,
                                        CUnitType* unitType, CUnitGroupingType* groupingType,
                                        CUnitFormation* formation, int32_t level);
CMobileGameObject* CreateChampionObject(int32_t id, const char* name, int32_t notSovereign,
                                        CUnitType* unitType, CUnitGroupingType* groupingType,
                                        CUnitFormation* formation, int32_t level);

// environmentType: the owner faction's environment terrain type, -1 without one.
CBasicGameObject* CreateImprovementObject(CImprovementType* type, int32_t id, const char* name,
                                          int32_t environmentType);
CBasicGameObject* CreateMountainObject(int32_t id, const char* name);
// Forests, swamps, goodie huts and world props stand on the world map or on a
// tactical map, so the caller names the sector mapper (borrowed, may be null).
CTerrainClothMapObject* CreateForestObject(int32_t id, const char* name, CSectorMapper* sectorMapper);
// A forest of kind 7 whose terrain type id is 7.
CTerrainClothMapObject* CreateSwampObject(int32_t id, const char* name, CSectorMapper* sectorMapper);
CTerrainClothMapObject* CreateTerrainClothMapObject(int32_t id, const char* name, int32_t terrainTypeId);
CBasicGameObject* CreateGoodieHutObject(CGoodieHutType* type, int32_t id, const char* name,
                                        CSectorMapper* sectorMapper);
CBasicGameObject* CreateDungeonObject(CDungeonType* type, int32_t id, const char* name);
CBasicGameObject* CreateQuestLocationObject(CQuestLocationType* type, int32_t id, const char* name);
CBasicGameObject* CreateShardObject(CResourceType* type, int32_t id, const char* name);
CBasicGameObject* CreateResourceHoardObject(CResourceType* type, int32_t id, const char* name);
CBasicGameObject* CreateWorldPropObject(int32_t id, const char* name, CSectorMapper* sectorMapper);
CBasicGameObject* CreateRiverObject(int32_t id, const char* name);
// Goes to the tactical sector mapper.
CMobileGameObject* CreateTacticalUnitObject(int32_t id, const char* name);
// The city tile object takes its name, kind and sector mapper in its own
// construction; no id and no name are set here.
CBasicGameObject* CreateCityTileObject(CCity* city, int32_t tileX, int32_t tileY, int32_t isHubTile,
                                       int32_t buildable);

// The deletion pass, run at every end of turn and when the world is cleared.
// A destroyed object loses its graphic at every pass and is taken out of the
// world and released by its list at the twelfth pass that finds it
// destroyed; an object with id -1 held by nothing but its list is marked
// destroyed first. Game thread only.
void DeleteDestroyedGameObjects();

// Takes the destroyed tactical units out of their list at once and frees
// them. The tactical battle calls it once it holds no further references to
// them; one that something still holds (logged as a "WARNING: ") lives on
// until its last release instead of being freed under its holder. Game
// thread only.
void DeleteDestroyedTacticalUnits();

// Carries out the graphic removals that objects have requested, on every
// list but the tactical units'. Run every frame by the map views. Game
// thread only.
void RemoveFlaggedObjectGraphics();

// Clears the sector mapper of every object that uses the given one, which is
// about to go. The mapper's own filing is left to the mapper.
void DetachObjectsFromSectorMapper(CSectorMapper* sectorMapper);

// Drops the links (items, army, modifier instances) of every destroyed unit
// the unit list still keeps for its deletion passes. The world runs it while
// it is emptied, before it counts the items that outlive their holders.
// Game thread only.
void DropLinksOfDestroyedUnits();

// Empties every list at the end of a game and at shutdown: graphics removed,
// keep-alive cleared and the lists' references released, so each object is
// freed now or at its holder's last release. Game thread only.
void DestroyAllGameObjects();

// Writes every list's size and destroyed count, then the count lines, to
// the log.
void DumpGameObjectManagerSummary();

// Entries in a list (0 for a list number out of range).
int32_t GetManagedObjectCount(EManagedObjectList list);

// Whether the object is an entry of the list.
bool IsManagedObject(EManagedObjectList list, const CBasicGameObject* object);
