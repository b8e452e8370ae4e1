#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>

class CMobileGameObject;
class CProcess;
class CSpellDef;
class CUnit;
class ITacticalBattle;

// What a cast asks a tactical unit to show: the spell's cast effect and
// sound, and the process that applies the spell once the caster's animation
// is done (or, at the latest, after timeoutMs).
struct STacticalCastPlay
{
    std::string effectName;
    float effectScale = 1.0f;
    int32_t projectile = 0;
    float projectileSpeed = 0.0f;
    std::string soundFX;
    int32_t shakeCamera = 0;
    SmartPtr<CProcess> applyProcess;   // started by the tactical unit
    uint32_t timeoutMs = 1;
};

// One unit in a tactical battle, as spell casting and target validation see
// it: its side, the facts of its world unit, its cooldowns and spells, and
// the few presentation steps a cast asks of it. The battle's own tactical
// unit implements it; tests use a fake one.
//
// Every 0/1 answer is an int32_t. Threads: game thread only.
class ITacticalUnit
{
public:
    // Kinds of action for GetActionCost.
    static constexpr int32_t ACTION_RANGED_ATTACK = 2;
    static constexpr int32_t ACTION_SPELL = 3;
    static constexpr int32_t ACTION_SPECIAL_ABILITY = 4;
    // Per-target outcomes a cast may show.
    static constexpr int32_t OUTCOME_RESISTED = 2;

    virtual ~ITacticalUnit() = default;

    // ---- Identity and place ----
    virtual int32_t GetObjectID() const = 0;
    virtual const char* GetName() const = 0;
    // The owner player index of its unit.
    virtual int32_t GetOwner() const = 0;
    virtual int32_t IsDestroyed() const = 0;
    virtual int32_t GetTileX() const = 0;
    virtual int32_t GetTileY() const = 0;
    // Borrowed; the battle the unit fights in, never null while it fights.
    virtual ITacticalBattle* GetBattle() const = 0;
    // Borrowed; null when the tactical unit stands for no world unit.
    virtual CUnit* GetUnit() const = 0;
    // Borrowed; the game object of the tactical unit, null in tests.
    virtual CMobileGameObject* GetMobileObject() const = 0;

    // ---- Facts of its unit ----
    // The monster class of its unit; 4 without a unit.
    virtual int32_t GetMonsterClass() const = 0;
    virtual int32_t IsChampion() const = 0;
    virtual int32_t IsSovereign() const = 0;
    // A champion that serves no player (the non-player champions).
    virtual int32_t IsFreeChampion() const = 0;
    virtual int32_t IsSummoned() const = 0;
    virtual int32_t IsChanneling() const = 0;
    virtual int32_t HasRangedWeapon() const = 0;
    // Range in tiles of its ranged weapon; 1 without one.
    virtual float GetWeaponRange() const = 0;
    // The mana its unit pays to cast the spell in a battle.
    virtual float GetTacticalSpellManaCost(const CSpellDef& spell) const = 0;
    // True when one of its modifiers came from the spell or from the spell
    // its "PreventStackingWith" names, else what its unit answers.
    virtual int32_t HasSpell(const CSpellDef& spell) const = 0;
    // Turns left for the spell's internal name (any case); 0 when none.
    virtual int32_t GetSpellCooldown(const char* spellName) const = 0;
    // A cooldown of 0 writes nothing.
    virtual void SetSpellCooldown(const char* spellName, int32_t turns) = 0;
    // The opponent-dependent modifiers of its unit against the other's unit,
    // taken on before an application and dropped after it.
    virtual void ApplyVersusModifiers(ITacticalUnit& opponent) = 0;
    virtual void RemoveVersusModifiers() = 0;

    // ---- Actions ----
    // The cost in moves of one action of the kind.
    virtual float GetActionCost(int32_t kind) const = 0;
    virtual void SpendMoves(float moves) = 0;
    // Posts "Event_UnitCastTacticalSpell"; 1 when posted.
    virtual int32_t RequestCastTacticalSpell(const char* spellName, int32_t x, int32_t y, float manaCost) = 0;
    virtual void UsePendingPersonalItem() = 0;
    virtual void ClearTargeting() = 0;

    // ---- Presentation ----
    // The outcome of a cast for this target (not affected, resisted, ...).
    virtual void ShowOutcome(int32_t outcome) = 0;
    virtual void FaceTile(int32_t x, int32_t y) = 0;
    virtual void SetAnimation(int32_t animationType) = 0;
    // 1 when the current animation ends by itself, so that the cast waits
    // for it (up to 15 s) before applying.
    virtual int32_t AnimationGivesTimeout() const = 0;
    // Plays the cast and starts its apply process.
    virtual void PlayCast(const STacticalCastPlay& play) = 0;
    virtual void SetCasting(int32_t casting) = 0;
};
