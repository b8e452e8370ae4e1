#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CCity;
class COrvaneGameModifierInstance;
class CPlayer;
class CSaveArchive;
class CUnit;

// One thing a lasting spell was cast on, with the modifier instance the cast
// left there: a player, a unit, a city or a tile. A loaded record knows only
// the ids and the instance's name until Resolve finds its objects again
// through the world.
//
// Ownership: holds a reference on the instance, the unit and the city; the
// player is borrowed (players outlive their enchantments).
// Threads: game thread only.
struct SEnchantmentTarget
{
    SEnchantmentTarget() = default;
    SEnchantmentTarget(COrvaneGameModifierInstance* instance, CPlayer* player, int32_t playerId);
    SEnchantmentTarget(COrvaneGameModifierInstance* instance, CUnit* unit);
    SEnchantmentTarget(COrvaneGameModifierInstance* instance, CCity* city);
    SEnchantmentTarget(COrvaneGameModifierInstance* instance, int32_t x, int32_t y);
    // A city target, known by its id.
    static std::unique_ptr<SEnchantmentTarget> ForCity(COrvaneGameModifierInstance* instance, int32_t cityId);
    // Every field of the other, with references of its own.
    std::unique_ptr<SEnchantmentTarget> Copy() const;
    ~SEnchantmentTarget();
    SEnchantmentTarget(const SEnchantmentTarget&) = delete;
    SEnchantmentTarget& operator=(const SEnchantmentTarget&) = delete;

    // Releases the instance, the unit and the city and empties the instance
    // name.
    void Clear();
    // Fills each missing object from its id through the world, then a
    // missing instance by its name on the player, the unit, the city or
    // among the world's tile modifiers. True when the instance is there
    // afterwards. False without a world.
    bool Resolve();
    // Resolves, then hands the instance to the world by the kind of target
    // (player, unit, city, else the tile). 0 without instance or world.
    int Apply();
    // True once the target is no longer enchanted: its instance has
    // expired; a loaded target's holder keeps no instance of its name any
    // more; the unit a summon made is gone (its city or map modifier is
    // then taken off); or, without an instance, the unit target is
    // destroyed or the city target no longer in the world.
    bool IsFinished();
    void SetCastId(int32_t castId);

    // The named form: instance name, tactical unit id, unit id, city id,
    // player id (from version 177 on), tile X, tile Y. Load fills the ids
    // and the name; 1 when read whole.
    int Save(CSaveArchive& archive) const;
    int Load(CSaveArchive& archive);
    // The embedded form of a cast event: has-instance (1 or 0), the
    // instance's record, then the six ids and tile words of the named form.
    // Load makes a new instance for the record and changes nothing unless
    // the whole form reads; 1 when it did.
    int SaveWithInstance(CSaveArchive& archive) const;
    int LoadWithInstance(CSaveArchive& archive);

    COrvaneGameModifierInstance* instance = nullptr;
    CPlayer* player = nullptr;
    CUnit* unit = nullptr;
    CCity* city = nullptr;
    int32_t tileX = -1;
    int32_t tileY = -1;
    int32_t playerId = -1;
    int32_t unitId = -1;
    int32_t tacticalUnitId = -1;
    int32_t cityId = -1;
    std::string instanceName;
};
