#pragma once

#include <cstdint>
#include <vector>

class COrvaneGameModifierInstance;
class CSpellDef;
class CTacticalUnit;

// The tactical battle as spell casting and target validation see it: the
// battle map's size, terrain, units and tile effects, the world's cast-id
// counter and resources, and the battle controller's notice of a cast. The
// battle implements it; tests use a fake 32 x 32 battle.
//
// Units are borrowed: the battle keeps them alive while it runs. Instances
// handed in are borrowed for the call; whoever keeps one adds a reference.
//
// Threads: game thread only.
class ITacticalBattle
{
public:
    virtual ~ITacticalBattle() = default;

    // ---- The map ----
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    // Tiles held back from play (the map's edge, deployment-only tiles).
    virtual int32_t IsTileReserved(int32_t x, int32_t y) const = 0;
    // -1 off the map or without terrain.
    virtual int32_t GetTerrainCategory(int32_t x, int32_t y) const = 0;
    // Internal and display names of the tile's terrain type; null without.
    virtual const char* GetTerrainTypeName(int32_t x, int32_t y) const = 0;
    virtual const char* GetTerrainTypeDisplayName(int32_t x, int32_t y) const = 0;
    // Any object (units, props, obstacles) stands on the tile.
    virtual int32_t IsTileBlocked(int32_t x, int32_t y) const = 0;
    // An active object of the battle within distance tiles of the tile.
    virtual int32_t HasActiveObjectNear(int32_t x, int32_t y, int32_t distance) const = 0;

    // ---- Units ----
    virtual CTacticalUnit* GetTacticalUnitByID(int32_t id) const = 0;
    // The living tactical unit on the tile; null when none.
    virtual CTacticalUnit* FindTacticalUnitAt(int32_t x, int32_t y) const = 0;
    // Appends every living tactical unit on the tile.
    virtual void CollectTacticalUnitsAtTile(int32_t x, int32_t y, std::vector<CTacticalUnit*>& out) const = 0;

    // ---- Cities standing in the battle ----
    virtual int32_t HasCityAtTile(int32_t x, int32_t y) const = 0;
    // 1 when the city of the improvement at the tile took the instance.
    virtual int32_t ApplyGameModifierToCityAtTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y) = 0;

    // ---- Modifiers ----
    // outcome: the cast's outcome for the target, 0 when none.
    virtual void ApplyGameModifierToTacticalUnit(COrvaneGameModifierInstance& instance, CTacticalUnit& target,
                                                 int32_t outcome) = 0;
    virtual void PlaceGameModifierOnTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y) = 0;
    virtual void ApplyGameModifierAtTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y) = 0;
    // The tile holds an instance granted by the spell of that internal name
    // (exact compare) from a cast other than exceptCastID (-1: any cast).
    virtual int32_t HasTileModifierOfSpell(int32_t x, int32_t y, const char* spellName, int32_t exceptCastID) const = 0;

    // ---- The world and the controller ----
    virtual int32_t IsMultiplayerClient() const = 0;
    // A new id from the world's cast counter.
    virtual int32_t TakeNewCastID() = 0;
    // The player's resource changes by amount.
    virtual void AdjustPlayerResource(int32_t player, const char* resource, float amount) = 0;
    // The player is the one whose resources this machine shows.
    virtual int32_t IsPlayerShownHere(int32_t player) const = 0;
    // The battle controller hears of every cast; the battle screens refresh.
    virtual void OnSpellCast(CTacticalUnit& caster, const CSpellDef& spell) = 0;
};
