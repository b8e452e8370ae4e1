#pragma once

#include <cstdint>

class CSpellDef;
class CSpellTargetReason;
class CUnit;
class CWorld;

// Whether a spell may be cast by a unit at a unit or a tile of the world
// map. Each check answers 1 (valid) or 0 and, when given a reason, leaves
// there why not (a later reason replaces an earlier one). The checks read
// the spell, the units and the world's answers and change nothing.
//
// The tactical checks live apart; these are the world map's only, but for
// the one list of target types that need no target, which both maps read.
//
// Threads: the caller's; the spell, units and world are borrowed for the
// life of the object.
class CSpellWorldTargetRules
{
public:
    // "SpellClass" values.
    static constexpr int32_t CLASS_OFFENSIVE = 0;
    static constexpr int32_t CLASS_DEFENSIVE = 1;
    static constexpr int32_t CLASS_TERRAFORM = 2;
    static constexpr int32_t CLASS_MOVEMENT = 3;
    static constexpr int32_t CLASS_IMP_RESOURCE_BOOSTER = 4;
    static constexpr int32_t CLASS_OTHER = 5;

    CSpellWorldTargetRules(const CSpellDef& spell, const CWorld& world);

    // Target types 1-10 and 20-23.
    static bool IsUnitTargetType(int32_t targetType);
    // The target types that pick their own targets and so take none from
    // the player (2, 3, 6, 7 and 10: the friends, the summoned, the
    // enemies, a random enemy, the caster): both maps cast them at once
    // where the caster stands.
    static bool NeedsNoTarget(int32_t targetType);
    // "Range", or the caster's weapon range with "UseWeaponRange".
    float GetRange(const CUnit* caster) const;
    int32_t IsTileInRange(const CUnit& caster, int32_t casterX, int32_t casterY, int32_t x, int32_t y) const;
    // Every tile of the radius area carries a tile modifier of this spell.
    int32_t IsAreaAlreadyEnchanted(int32_t x, int32_t y) const;
    int32_t IsAreaProtected(int32_t x, int32_t y) const;
    int32_t IsValidTerrain(int32_t x, int32_t y, CSpellTargetReason* reason) const;
    int32_t CheckTileOccupancy(int32_t x, int32_t y, int32_t casterOwner, CSpellTargetReason* reason) const;
    // A unit as target.
    int32_t ValidateTarget(const CUnit& caster, const CUnit* target, CSpellTargetReason* reason) const;
    // The target-type part of the tile check. A spell that needs no target
    // passes on the caster's own tile, where it is cast.
    int32_t ValidateTileTargetType(const CUnit* caster, int32_t x, int32_t y, CSpellTargetReason* reason) const;
    // The full tile check.
    int32_t ValidateTargetTile(const CUnit* caster, int32_t x, int32_t y, CSpellTargetReason* reason) const;

private:
    // The zone-of-control restriction on a tile; 1 when allowed.
    int32_t PassesZoneOfControl(int32_t casterOwner, int32_t x, int32_t y, CSpellTargetReason* reason) const;
    int32_t ValidateUnitTargetType(const CUnit& caster, const CUnit& target, CSpellTargetReason* reason) const;
    int32_t ValidateCityTarget(int32_t casterOwner, int32_t x, int32_t y, bool friendly,
                               CSpellTargetReason* reason) const;

    const CSpellDef& m_Spell;
    const CWorld& m_World;
};
