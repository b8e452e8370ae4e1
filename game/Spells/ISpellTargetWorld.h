#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSpellDef;
class CUnit;

// What a city on a target tile tells the city-target checks.
struct SSpellTargetCity
{
    int32_t owner = -1;
    // The owner player's active enchantments on this city.
    int32_t ownerEnchantmentsOnCity = 0;
    // The city's resource value "TileYieldEssence".
    float essence = 0.0f;
    // The city's harvest of the spell's "CityTargetResourcePrereq"; 0 when
    // the spell names none or no known resource.
    float prereqHarvest = 0.0f;
    // The resource's display name, for the refusal text.
    std::string prereqDisplayName;
    bool prereqKnown = false;
    // A modifier of this spell, or of its "PreventStackingWith" spell, is on
    // the city.
    bool carriesSpell = false;
    bool hasHostileEnchantment = false;
};

// An object standing on a tile, as the occupancy check sees it.
struct SSpellTileOccupant
{
    int32_t owner = -1;
    bool isUnit = false;
    bool isCity = false;     // city tiles are passed over
    // A mountain, goodie hut, dungeon, quest location or chasm.
    bool isObstacle = false;
};

// The world facts the world-map target checks read. The checks change
// nothing; an implementation answers from the live world at the moment of
// the call.
//
// Threads: the caller's (the game thread or a computer player's turn); the
// implementation takes whatever locks its lists need.
class ISpellTargetWorld
{
public:
    virtual ~ISpellTargetWorld() = default;

    // Units standing on the tile, in the world's order, each with a
    // reference the caller releases.
    virtual void CollectUnitsAtTile(int32_t x, int32_t y, std::vector<CUnit*>& out) const = 0;
    // False when the map keeps no territory.
    virtual bool HasTerritory() const = 0;
    // -1 for nobody's tile (or no territory).
    virtual int32_t GetTileOwner(int32_t x, int32_t y) const = 0;
    // The wild creatures, a non-player champion, or a player at war with player.
    virtual bool IsFairTarget(int32_t player, int32_t targetOwner) const = 0;
    virtual bool HasCreatureFaction(int32_t player) const = 0;
    // The unit's monster class; -1 for none.
    virtual int32_t GetCreatureType(const CUnit& unit) const = 0;
    // A spell is being channelled by the unit (or its tactical unit).
    virtual bool IsChannelling(const CUnit& unit) const = 0;
    // The unit (or its tactical unit) carries a modifier granted by the
    // spell of that internal name.
    virtual bool CarriesSpell(const CUnit& unit, const std::string& spellName) const = 0;
    // Turns left of the unit's cooldown for the spell (any case); 0 for none.
    virtual int32_t GetSpellCooldown(const CUnit& unit, const std::string& spellName) const = 0;
    virtual bool IsExploredByLocalPlayer(int32_t x, int32_t y) const = 0;
    virtual bool IsVisibleToLocalPlayer(int32_t x, int32_t y) const = 0;
    // The player's ability value ("A_SpellRange"); 0 without the player.
    virtual float GetPlayerAbility(int32_t player, const char* ability) const = 0;
    // Every object on the tile of the world map, in the sector mapper's order.
    virtual void CollectTileOccupants(int32_t x, int32_t y, std::vector<SSpellTileOccupant>& out) const = 0;
    // Empty of every object kind but world props.
    virtual bool IsTileEmpty(int32_t x, int32_t y) const = 0;
    // The tile carries a tile modifier granted by the spell of that name.
    virtual bool TileCarriesSpell(int32_t x, int32_t y, const std::string& spellName) const = 0;
    // The city of the improvement on the tile; false when there is none.
    virtual bool GetCityAtTile(int32_t x, int32_t y, const CSpellDef& spell, SSpellTargetCity& out) const = 0;
    // A shard stands on the tile that is neither the life nor the death shard.
    virtual bool HasRegularShardAt(int32_t x, int32_t y) const = 0;
    // Terrain category of the tile; -1 off the map.
    virtual int32_t GetTerrainCategory(int32_t x, int32_t y) const = 0;
    // The terrain type's internal and display names; false without one.
    virtual bool GetTerrainType(int32_t x, int32_t y, std::string& internalName, std::string& displayName) const = 0;
    // The display name of a terrain category ("TerrainCategoryNames").
    virtual std::string GetTerrainCategoryName(int32_t category) const = 0;
    // Distance to the nearest tile of that terrain type in rings of 1 to 9
    // tiles; -1 when none or no type has that name. displayName is the
    // type's display name when known.
    virtual int32_t GetDistanceToTerrain(int32_t x, int32_t y, const std::string& terrainType,
                                         std::string& displayName) const = 0;
    // A unit or city in the area keeps "ProtectFromSpells" in force.
    virtual bool IsProtectedFromSpells(int32_t x, int32_t y, bool units, bool cities) const = 0;
};
