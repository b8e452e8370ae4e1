#pragma once

#include "game/Spells/ISpellTargetWorld.h"

#include <cstdint>

class CActiveEnchantment;
class COrvaneGameModifierInstance;
class CPlayer;
class CProcess;
class CUnit;

// What casting a spell on the world map asks of the world, beyond the facts
// the target checks read: the players and units by id, the cast ids, the
// world's modifier operations on units, players, cities and tiles, the
// players' enchantment lists and the shell's processes. The world installs
// itself (SetSpellCastWorld) while a game runs; tests install a fake.
//
// Threads: game thread only.
class ISpellCastWorld : public ISpellTargetWorld
{
public:
    // ---- Players, units, machines ----
    // Borrowed; null for an index without a player.
    virtual CPlayer* GetPlayer(int32_t index) const = 0;
    virtual int32_t GetLocalPlayerIndex() const = 0;
    // With a reference for the caller; null for an unknown id.
    virtual CUnit* GetUnitByID(int32_t objectId) const = 0;
    // A networked game's machine that is not the host: it applies what the
    // host decided and decides nothing itself.
    virtual bool IsMultiplayerClient() const = 0;
    // The world's next cast id (each call a new one).
    virtual int32_t TakeNextCastID() = 0;
    // The world map's size in tiles.
    virtual int32_t GetMapWidth() const = 0;
    virtual int32_t GetMapHeight() const = 0;
    virtual bool IsTileOnMap(int32_t x, int32_t y) const = 0;

    // ---- Cities ----
    // The id of the city whose improvement stands on the tile; -1 for none.
    virtual int32_t GetCityIDAtTile(int32_t x, int32_t y) const = 0;
    // The city's owner player; -1 for an unknown city.
    virtual int32_t GetCityOwner(int32_t cityId) const = 0;

    // ---- The world's modifier operations; each 1 when applied ----
    // The instance on the unit, with the outcome decided for it.
    virtual int ApplyGameModifierToObject(COrvaneGameModifierInstance& instance, CUnit& target, int32_t outcome) = 0;
    virtual int ApplyGameModifier_Player(COrvaneGameModifierInstance& instance, int32_t player) = 0;
    virtual int ApplyGameModifier_Unit(COrvaneGameModifierInstance& instance, CUnit& unit) = 0;
    // Marks the city's production queue as changed.
    virtual int ApplyGameModifier_City(COrvaneGameModifierInstance& instance, int32_t cityId) = 0;
    virtual int ApplyGameModifierAtTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y) = 0;
    virtual int PlaceGameModifierOnTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y) = 0;
    // The world map's tile holds an instance of the spell (internal name,
    // exact) from a cast other than castId.
    virtual bool HasTileModifierOfSpell(int32_t x, int32_t y, const char* spellName, int32_t castId) const = 0;
    // The player takes the enchantment (a reference of its own); 0 when it
    // refuses it (no player, no targets).
    virtual int AddActiveEnchantment(int32_t player, CActiveEnchantment& enchantment) = 0;

    // ---- Presentation facts ----
    // The tile's centre in world units (x, height, z).
    virtual void GetTileCentre(int32_t x, int32_t y, float out[3]) const = 0;
    virtual float GetTerrainHeight(float worldX, float worldZ) const = 0;
    // What the caster sees is looked at again after a cast.
    virtual void RefreshSight(CUnit& caster) = 0;
    virtual void OnTutorialPhase(const char* phase, int32_t value) = 0;

    // ---- Shell ----
    // The process manager takes the process (1), or the caller keeps it (0).
    virtual int AddProcess(CProcess* process) = 0;
};

// Borrowed: the installer keeps it alive until it installs null.
void SetSpellCastWorld(ISpellCastWorld* world);
// Null while no game runs.
ISpellCastWorld* GetSpellCastWorld();
