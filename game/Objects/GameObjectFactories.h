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
class CTerrainClothMapObject;
class CUnitFormation;
class CUnitGroupingType;
class CUnitType;

// The classes of unit that the game object manager makes into its unit list.
enum EUnitClass : int32_t
{
    UNIT_CLASS_UNIT = 0,
    UNIT_CLASS_CARAVAN,
    UNIT_CLASS_NPC_CHAMP,
    UNIT_CLASS_CHAMPION,
    UNIT_CLASS_COUNT
};

// What a unit is constructed from. Ordinary units and caravans ignore
// notSovereign; the two champion classes take it first. Every pointer is
// borrowed for the construction and may be null.
struct SUnitConstruction
{
    int32_t notSovereign = 0;
    CUnitType* unitType = nullptr;
    CUnitGroupingType* groupingType = nullptr;
    CUnitFormation* formation = nullptr;
};

// How the game object manager's create functions bring each class of map
// object into being. The classes themselves belong to later subsystems
// (units, map objects, cities, tactical battles); each fills its own slots
// once at start-up, before the first create call. A slot left null makes its
// create function fail with an "ERROR: " line and return null.
//
// Every constructor returns a new object at reference count 0 (or null when it
// cannot be made); the manager takes the references. Construction arguments
// are borrowed.
//
// Threads: filled and read on the game thread only.
struct SGameObjectFactories
{
    CMobileGameObject* (*constructUnit[UNIT_CLASS_COUNT])(const SUnitConstruction& args) = {};
    // The unit's own steps of creation: its level (with restoreHitPoints 1
    // the hit points are set to the new maximum) and its event listener.
    void (*setUnitLevel)(CMobileGameObject* unit, int32_t level, int32_t restoreHitPoints) = nullptr;
    int32_t (*createUnitListener)(CMobileGameObject* unit) = nullptr;

    // environmentType is the owner faction's environment terrain type, -1
    // without one; the improvement keeps it.
    CBasicGameObject* (*constructImprovement)(CImprovementType* type, int32_t environmentType) = nullptr;
    CBasicGameObject* (*constructMountain)() = nullptr;
    // Forests and swamps are both forests; the manager turns a swamp's kind.
    CTerrainClothMapObject* (*constructForest)() = nullptr;
    CTerrainClothMapObject* (*constructTerrainCloth)() = nullptr;
    CBasicGameObject* (*constructGoodieHut)(CGoodieHutType* type) = nullptr;
    CBasicGameObject* (*constructDungeon)(CDungeonType* type) = nullptr;
    CBasicGameObject* (*constructQuestLocation)(CQuestLocationType* type) = nullptr;
    // kind is 12 for shards and 13 for resource hoards.
    CBasicGameObject* (*constructResourceHoard)(CResourceType* type, int32_t kind) = nullptr;
    CBasicGameObject* (*constructWorldProp)() = nullptr;
    CBasicGameObject* (*constructRiver)() = nullptr;
    CMobileGameObject* (*constructTacticalUnit)() = nullptr;
    // The city tile object names itself, takes the world sector mapper and
    // its kind in its own constructor.
    CBasicGameObject* (*constructCityTile)(CCity* city, int32_t tileX, int32_t tileY, int32_t isHubTile,
                                           int32_t buildable) = nullptr;
};

// The process-wide table, empty until the subsystems fill it.
SGameObjectFactories& GetGameObjectFactories();

// Empties every slot (tests, and the shell when it tears the game down).
void ResetGameObjectFactories();
