#pragma once

#include <cstdint>
#include <string>

class COrvaneGameModifierInstance;
class CPlayer;
class CSaveArchive;
class CUnit;

// One thing a lasting spell was cast on, with the modifier instance the cast
// left there: a player, a unit or a tile. A loaded record knows only the
// ids and the instance's name until its pointers are found again.
//
// Ownership: holds a reference on the instance and the unit; the player is
// borrowed (players outlive their enchantments).
// Threads: game thread only.
struct SEnchantmentTarget
{
    SEnchantmentTarget() = default;
    SEnchantmentTarget(COrvaneGameModifierInstance* instance, CPlayer* player, int32_t playerId);
    SEnchantmentTarget(COrvaneGameModifierInstance* instance, CUnit* unit);
    SEnchantmentTarget(COrvaneGameModifierInstance* instance, int32_t x, int32_t y);
    ~SEnchantmentTarget();
    SEnchantmentTarget(const SEnchantmentTarget&) = delete;
    SEnchantmentTarget& operator=(const SEnchantmentTarget&) = delete;

    // Releases the instance and the unit and empties the instance name.
    void Clear();
    // True once the target is no longer enchanted: its instance has expired,
    // or the unit target is destroyed.
    bool IsFinished() const;

    // The named form: instance name, tactical unit id, unit id, city id,
    // player id (from version 177 on), tile X, tile Y. Load fills the ids
    // and the name; 1 when read whole.
    int Save(CSaveArchive& archive) const;
    int Load(CSaveArchive& archive);

    COrvaneGameModifierInstance* instance = nullptr;
    CPlayer* player = nullptr;
    CUnit* unit = nullptr;
    int32_t tileX = -1;
    int32_t tileY = -1;
    int32_t playerId = -1;
    int32_t unitId = -1;
    int32_t tacticalUnitId = -1;
    int32_t cityId = -1;
    std::string instanceName;
};
