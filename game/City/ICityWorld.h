#pragma once

#include <cstdint>

class CBasicGameObject;
class CDataDefObject;
class CPlayer;
class CRallyPoint;

// What a city asks of the world it stands in and of the definitions and
// units the world holds: players by index, tile terrain, resource types,
// wall sets, facts of stationed units and the banner settings of the world
// map. The world installs its answer when it exists; without one the city
// sees no players, no map, no resource types and no wall sets.
//
// Threads: called from the game thread and the computer players' threads;
// install and remove it on the game thread while no such thread runs.
class ICityWorld
{
public:
    virtual ~ICityWorld() = default;

    // ---- Players ----
    // Borrowed (the world keeps its players for the whole game), or null.
    virtual CPlayer* GetPlayer(int32_t playerIndex) const = 0;
    // CPlayer::GetGold; 0 without the player.
    virtual float GetPlayerGold(int32_t playerIndex) const = 0;
    // CPlayer::GetAbilityValue as a float; 0 without the player.
    virtual float GetPlayerAbilityValue(int32_t playerIndex, const char* abilityName) const = 0;
    // CPlayer::MarkResourcesDirty.
    virtual void MarkPlayerResourcesDirty(int32_t playerIndex, bool refresh) = 0;
    // The player's wall set with a reference for the caller, or null.
    virtual CDataDefObject* GetPlayerWallSet(int32_t playerIndex) const = 0;
    // The player's rally point found by the two numbers of a saved one (its
    // tile), with a reference for the caller, or null; and the two numbers
    // of one.
    virtual CRallyPoint* FindPlayerRallyPoint(int32_t playerIndex, int32_t keyA, int32_t keyB) const = 0;
    virtual void GetRallyPointKey(const CRallyPoint* point, int32_t& keyA, int32_t& keyB) const = 0;
    // The player drops the city id from its list of cities.
    virtual void RemovePlayerCity(int32_t playerIndex, int32_t cityId) = 0;

    // ---- Tiles of the world map ----
    // CWorld::GetTileTerrainCategory: -1 without a map.
    virtual int32_t GetTileTerrainCategory(int32_t x, int32_t y) const = 0;
    // CWorld::PaintTileTerrainByName with its four flags.
    virtual void PaintTileTerrainByName(int32_t x, int32_t y, const char* terrainName, int32_t flagA,
                                        int32_t flagB, int32_t flagC, int32_t flagD) = 0;
    // CWorld::DestroyForestAtTile on the world map, the terrain left as it is.
    virtual void DestroyForestAtTile(int32_t x, int32_t y) = 0;

    // ---- Definitions ----
    // The internal name of the resource type of that name (looked up by
    // HashName, so letter case does not matter), or null when none exists.
    virtual const char* FindResourceTypeName(const char* name) const = 0;
    // The wall set definition of that internal name with a reference for
    // the caller, or null.
    virtual CDataDefObject* FindWallSet(const char* internalName) const = 0;

    // ---- Units stationed in cities ----
    // CUnit::isCityGuardian: the unit guards the city on its behalf.
    virtual bool IsCityGuardian(const CBasicGameObject* unit) const = 0;
    // CUnit::GetUnitStat; 0 for an object that is not a unit.
    virtual float GetUnitStat(const CBasicGameObject* unit, const char* statName) const = 0;
    // CUnit::GetPowerRating(recompute, not summed over the army); 0 for an
    // object that is not a unit.
    virtual int32_t GetUnitPowerRating(CBasicGameObject* unit) = 0;

    // ---- World map display ----
    // The world map hides the cities' banners.
    virtual bool AreCityBannersHidden() const = 0;
    // CHUDManager::UpdateHUDTextureForCity; true when the texture was made.
    virtual bool UpdateHUDTextureForCity(int32_t cityId) = 0;
};

// Null without an installed world.
ICityWorld* GetCityWorld();
// Null removes it. The caller keeps the object alive while installed.
void SetCityWorld(ICityWorld* world);
