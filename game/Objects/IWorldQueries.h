#pragma once

#include <cstdint>

class CBasicGameObject;
class CCity;
class CSceneNode;

// What the map objects and the world map's sector mapper still ask of the
// world through a stand-in: a few player facts, the cities, some tile facts
// of the world map, facts of units and improvements, the stack markers and
// the wildlands refresh. Players, relations, roads, edge classes and heights
// are asked of CWorld and CPlayer directly. The world installs its answer
// when it exists; until then (and after it goes) a built-in answer stands in
// that knows no world: no players, no cities, no map.
//
// Cities are handed out with a reference that the caller gives back through
// ReleaseCity; the world keeps the city type to itself.
//
// Threads: the installed object is called from the game thread and the
// computer players' threads; install and remove it on the game thread while
// no such thread runs.
class IWorldQueries
{
public:
    virtual ~IWorldQueries() = default;

    // ---- Players (the local player comes from GetGameObjectPlayerQueries) ----
    // CPlayer::GetDisplayColor with 1, as 0xAARRGGBB; false without the player.
    virtual bool GetPlayerDisplayColor(int32_t player, uint32_t& argb) const = 0;
    // "A_MaxArmySize" of the player; 0 without the player.
    virtual int32_t GetPlayerMaxArmySize(int32_t player) const = 0;

    // ---- Cities, in the world's list order ----
    virtual int32_t GetCityCount() const = 0;
    // With a reference for the caller; null outside the list.
    virtual CCity* GetCity(int32_t index) const = 0;
    // With a reference for the caller; null for -1 or an unknown id.
    virtual CCity* GetCityByID(int32_t cityId) const = 0;
    virtual void ReleaseCity(CCity* city) const = 0;
    virtual int32_t GetCityOwner(const CCity* city) const = 0;
    virtual void GetCityTile(const CCity* city, int32_t& x, int32_t& y) const = 0;

    // ---- Tiles of the world map ----
    // -1 outside the map or without one.
    virtual int32_t GetTileContinentID(int32_t x, int32_t y) const = 0;
    // Whether the tile's terrain type has variant entry 0.
    virtual bool HasTileTerrainVariant(int32_t x, int32_t y) const = 0;
    // The name of the terrain type with that id, null for none.
    virtual const char* GetTerrainTypeName(int32_t terrainTypeId) const = 0;

    // ---- Objects of the world's model ----
    // CWorld::GetObjectByKindAndID: with a reference for the caller, or null.
    virtual CBasicGameObject* GetObjectByKindAndID(int32_t kind, int32_t objectId) const = 0;
    // Whether the unit belongs to an army, as its leader or as a member.
    virtual bool IsUnitInArmy(const CBasicGameObject* unit) const = 0;
    // The id of the unit's own event listener, -1 without one.
    virtual int32_t GetUnitListenerID(const CBasicGameObject* unit) const = 0;
    // The unit's in-transit mark.
    virtual bool IsUnitInTransit(const CBasicGameObject* unit) const = 0;
    // The id of the city an improvement belongs to, -1 for none.
    virtual int32_t GetImprovementCityID(const CBasicGameObject* improvement) const = 0;

    // ---- World operations ----
    // CWorld::SetStackMarker and CWorld::RemoveStackMarker; parentNode is
    // the scene node the map view hangs markers under (borrowed).
    virtual void SetStackMarker(int32_t x, int32_t y, int32_t count, int32_t owner,
                                CSceneNode* parentNode) = 0;
    virtual void RemoveStackMarker(int32_t x, int32_t y) = 0;
    // CWorld::RefreshWildlandsInfluence.
    virtual void RefreshWildlandsInfluence() = 0;
};

// Never null: the installed world, else the stand-in that knows no world.
IWorldQueries* GetWorldQueries();
// Null puts the stand-in back. The caller keeps the object alive while installed.
void SetWorldQueries(IWorldQueries* queries);
