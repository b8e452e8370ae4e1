/*
 * Takes a tactical spell from the request through the cast to the application of its modifiers.
 * CastTacticalSpellAt has the caster post a request; PerformTacticalCast carries the cast out and
 * hands the caster a process built from the cast record. ApplyTacticalSpell picks the army, radius
 * or single-tile form, and each form applies through ApplyTacticalSpellAtTile. The cast record
 * ties the steps together: its outcomes steer what a unit receives, its tacticalTargets keep a
 * unit from being taken twice, and its castID marks the instances.
 */
#include "game/Spells/TacticalSpellCasting.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/ApplyTacticalModifierProcess.h"
#include "game/Battle/DamageResult.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellResourceCost.h"
#include "game/Spells/TacticalSpellCodes.h"
#include "game/processes/TimeoutTestProcess.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace
{
using Codes = STacticalSpellCodes;

// Outcomes that stop every modifier of the cast at the target.
bool IsTacticalCastStoppingOutcome(int32_t outcome)
{
    return outcome == -1 || (outcome >= 3 && outcome <= 6);
}

// The result a rolled outcome stands for: the outcome codes are the result
// types (resist, dodge, miss, absorb, immune; -1 none), the attack type the
// spell's.
SDamageResult MakeTacticalOutcomeResult(const CSpellDef& spell, int32_t outcome)
{
    SDamageResult result;
    InitDamageResultForAttack(result, 0, &spell);
    result.resultType = IsValidDamageResultType(outcome) ? outcome : DAMAGE_RESULT_NONE;
    return result;
}

// Types whose targets are the tactical units at a tile.
bool IsTacticalCastUnitType(int32_t type)
{
    return (type >= 0 && type <= 8) || (type >= 20 && type <= 23);
}

// The modifiers to apply from the list: all, or one drawn at random.
std::vector<const COrvaneGameModifier*> PickTacticalCastModifiers(const CSpellDef& spell,
                                                                  const std::vector<CDataDefObject*>& list)
{
    std::vector<const COrvaneGameModifier*> modifiers;
    for (CDataDefObject* entry : list) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(entry);
        if (modifier != nullptr) {
            modifiers.push_back(modifier);
        }
    }
    if (spell.AppliesRandomModifier() && !modifiers.empty()) {
        // The draw is made per call, that is once per unit or per tile, so two units hit by one
        // cast can receive different modifiers. With 3 modifiers and a random value of 7, index 1
        // is taken.
        const COrvaneGameModifier* chosen = modifiers[size_t(platform::CrtRand()) % modifiers.size()];
        modifiers.assign(1, chosen);
    }
    return modifiers;
}

bool IsTacticalCastOffCentre(const COrvaneGameModifier& modifier, const STacticalCastRecord& cast, int32_t x,
                             int32_t y)
{
    // The centre is the tile stored in the cast record, not the tile being worked on. In an army
    // form such a modifier therefore takes effect only through a target standing on the cast's own
    // tile.
    return modifier.ApplyToSpellRadiusCenterOnly && (x != cast.x || y != cast.y);
}

// Whether the target may take a modifier of the spell (the caster's side
// decides friend or foe).
bool PassesTacticalCastTargetTest(const CSpellDef& spell, const COrvaneGameModifier& modifier,
                                  const CTacticalUnit& caster, const CTacticalUnit& target)
{
    const bool sameOwner = target.GetOwner() == caster.GetOwner();
    // Identity is compared, not ownership: this lets a modifier meant for the caster through on
    // spells aimed at enemies, where the caster would fail the owner test.
    const bool viaCaster = &target == &caster && modifier.ApplyToCaster;
    bool pass = false;
    switch (spell.GetSpellTargetType()) {
    case Codes::TARGET_ANY: pass = true; break;
    case Codes::TARGET_FRIENDLY_UNIT:
    case Codes::TARGET_ALL_FRIENDLY_UNITS:
    case Codes::TARGET_ALL_FRIENDLY_SUMMONED_UNITS: pass = sameOwner; break;
    case Codes::TARGET_FRIENDLY_CHAMPION:
        // A free champion is taken only if the caster is one too and the modifier is meant for the
        // caster; other champions of the same owner pass without that.
        pass = sameOwner && target.IsChampion() &&
               (!target.IsFreeChampion() || (caster.IsFreeChampion() && modifier.ApplyToCaster));
        break;
    case Codes::TARGET_ENEMY_UNIT:
        // Own units pass too when the spell has a radius and allows friendly fire in it; with
        // radius 0 that permission has no effect.
        pass = !sameOwner || viaCaster || (spell.GetRadius() > 0.0f && spell.AllowsFriendlyFireInRadius());
        break;
    case Codes::TARGET_ALL_ENEMY_UNITS:
    case Codes::TARGET_RANDOM_ENEMY_UNIT:
    case Codes::TARGET_ENEMY_UNIT_IGNORE_FRIENDLY:
    case Codes::TARGET_ENEMY_CASTER: pass = !sameOwner || viaCaster; break;
    case Codes::TARGET_FRIENDLY_CHAMPION_OR_SOV: pass = sameOwner && target.IsChampion(); break;
    case Codes::TARGET_ENEMY_TRAINED_UNIT: pass = !sameOwner && (!target.IsChampion() || viaCaster); break;
    case Codes::TARGET_FRIENDLY_TRAINED_UNIT: pass = sameOwner && (!target.IsChampion() || viaCaster); break;
    default: break;
    }
    // The creature class narrows whatever the target type let through, the caster included; -1
    // means no restriction.
    const int32_t creature = spell.GetSpellTargetCreatureType();
    return pass && (creature == -1 || creature == target.GetMonsterClass());
}

// A new instance of the cast, with one reference for the caller.
SmartPtr<COrvaneGameModifierInstance> MakeTacticalCastInstance(const COrvaneGameModifier& modifier,
                                                               const CSpellDef& spell, CTacticalUnit& caster,
                                                               CTacticalUnit* target, const STacticalCastRecord& cast)
{
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateTacticalSpellModifierInstance(&modifier, spell, caster, target));
    if (instance) {
        instance->SetCastID(cast.castID);
        instance->SetTargetTile(cast.x, cast.y);
    }
    return instance;
}

// Step for one unit at the tile: its modifiers, and whether no further unit
// of the tile is taken.
bool ApplyTacticalCastToUnit(const CSpellDef& spell, CTacticalUnit& caster, CTacticalUnit& unit, int32_t x,
                             int32_t y, int32_t* affectedID, STacticalCastRecord& cast, int32_t notFirst,
                             int32_t& result)
{
    CTacticalBattle& battle = *caster.GetBattle();
    int32_t outcome = 0;
    const bool hasOutcome = cast.FindTargetOutcome(unit.GetObjectID(), outcome) != 0;
    // Returning false means only that this unit is done: the tile's next unit still gets its turn.
    // The unit is not entered in tacticalTargets, as no modifier was applied to it.
    if (hasOutcome && IsTacticalCastStoppingOutcome(outcome)) {
        unit.OnSpellAvoided(&spell, &caster, MakeTacticalOutcomeResult(spell, outcome));
        return false;
    }
    const bool resisted = hasOutcome && outcome == CTacticalUnit::OUTCOME_RESISTED;
    if (resisted) {
        unit.OnSpellResisted(&spell, &caster, MakeTacticalOutcomeResult(spell, outcome));
    }
    // A resisted cast is not dropped; it swaps the normal modifier list for the spell's resist
    // modifiers. If that list is empty, the unit gets no modifier.
    const auto modifiers =
        PickTacticalCastModifiers(spell, resisted ? spell.GetSpellResistModifiers() : spell.GetModifiers());
    bool stop = false;
    for (const COrvaneGameModifier* modifier : modifiers) {
        if (IsTacticalCastOffCentre(*modifier, cast, x, y)) {
            continue;
        }
        // A tile modifier needs no target test and counts as a success once its instance is made.
        // It leaves affectedID alone, so a call can return 1 with the id still at the -1 its
        // caller put in.
        if (modifier->ApplyToTile) {
            SmartPtr<COrvaneGameModifierInstance> instance = MakeTacticalCastInstance(*modifier, spell, caster,
                                                                                      nullptr, cast);
            if (instance) {
                battle.PlaceGameModifierOnTile(*instance, x, y);
                cast.tileTargets.push_back({x, y});
                result = 1;
            }
            continue;
        }
        CTacticalUnit* target = &unit;
        if (modifier->ApplyToCaster) {
            // Army forms pass notFirst for every target after index 0, so with five targets the
            // caster's own modifiers are tried with the first one only.
            if (notFirst) {
                continue;
            }
            target = &caster;
        }
        const bool versus = target->GetOwner() != caster.GetOwner();
        // The versus modifiers go on both sides before the instance is applied and come off again
        // below. Nothing between the two blocks may leave the loop body early, or they would stay
        // on the units.
        if (versus) {
            caster.ApplyVersusModifiers(*target);
            target->ApplyVersusModifiers(caster);
        }
        if (PassesTacticalCastTargetTest(spell, *modifier, caster, *target)) {
            SmartPtr<COrvaneGameModifierInstance> instance = MakeTacticalCastInstance(*modifier, spell, caster,
                                                                                      target, cast);
            if (instance) {
                battle.ApplyGameModifierToTacticalUnit(*instance, *target, outcome);
                // Later steps of this cast will not take the target again as a unit. That check
                // sits in ApplyTacticalSpellAtTile, ahead of this loop, so the unit's remaining
                // modifiers are still applied.
                cast.AddTacticalTarget(target->GetObjectID());
                if (affectedID != nullptr) {
                    *affectedID = target->GetObjectID();
                }
                result = 1;
                // Setting stop does not break the loop: this unit still receives its other
                // modifiers, and only the later units of the tile are left out. Besides the
                // apply-to-first setting, reaching the caster with a spell whose type is not
                // TARGET_ANY also ends the tile.
                if (spell.GetUnitAppSpecifier() == CSpellDef::UNIT_APP_APPLY_TO_FIRST ||
                    (spell.GetSpellTargetType() != Codes::TARGET_ANY && target == &caster)) {
                    stop = true;
                }
            }
        }
        if (versus) {
            caster.RemoveVersusModifiers();
            target->RemoveVersusModifiers();
        }
    }
    return stop;
}

void ListOrApplyTacticalCast(const CSpellDef& spell, CTacticalUnit& caster, const std::vector<CTacticalUnit*>& targets,
                             STacticalCastRecord& cast, std::vector<STacticalApplyEntry>& out, int32_t preview)
{
    for (size_t index = 0; index < targets.size(); ++index) {
        const int32_t x = targets[index]->GetTileX();
        const int32_t y = targets[index]->GetTileY();
        if (preview) {
            out.push_back({x, y, -1});
            continue;
        }
        int32_t affected = -1;
        // The application works on the whole tile, so other units standing there are considered as
        // well, not just the listed one. An entry is added only when the call reports a success.
        if (ApplyTacticalSpellAtTile(spell, caster, x, y, &affected, cast, index > 0 ? 1 : 0)) {
            out.push_back({x, y, affected});
        }
    }
}

// The tactical units of one side (the caster's, or every other) found
// tile by tile, columns first.
std::vector<CTacticalUnit*> CollectTacticalCastArmy(const CTacticalBattle& battle, int32_t casterOwner, bool friendly)
{
    std::vector<CTacticalUnit*> army;
    for (int32_t x = 0; x < battle.GetWidth(); ++x) {
        for (int32_t y = 0; y < battle.GetHeight(); ++y) {
            // At most one unit per tile is taken. The fixed scan order decides which unit comes
            // first in an army form and which one a random index lands on.
            CTacticalUnit* unit = battle.FindTacticalUnitAt(x, y);
            // With friendly false the comparison is reversed and units of every other owner match;
            // with friendly true the caster itself is in the result if it is found on its tile.
            if (unit != nullptr && (unit->GetOwner() == casterOwner) == friendly) {
                army.push_back(unit);
            }
        }
    }
    return army;
}
} // namespace

COrvaneGameModifierInstance* CreateTacticalSpellModifierInstance(const COrvaneGameModifier* modifier,
                                                                 const CSpellDef& spell, CTacticalUnit& caster,
                                                                 CTacticalUnit* target)
{
    COrvaneGameModifierInstance* instance = modifier != nullptr ? CreateGameModifierInstance(modifier) : nullptr;
    if (instance == nullptr) {
        EchoDebugMessage("WARNING: Spell %s failed to clone game modifier %s for calculating the effects, aborting "
                         "this modifier's application",
                         spell.GetDisplayName().c_str(), modifier != nullptr ? modifier->GetInternalName() : "(none)");
        return nullptr;
    }
    instance->SetActingTacticalUnit(caster.GetMobileObject());
    instance->SetActingTacticalUnitID(caster.GetObjectID());
    if (caster.GetUnit() != nullptr) {
        instance->SetActingUnit(caster.GetUnit());
        instance->BindUnitValueOwner(caster.GetUnit(), "CastingUnit");
    }
    if (target != nullptr && target->GetUnit() != nullptr) {
        instance->BindUnitValueOwner(target->GetUnit(), "TargetUnit");
    }
    instance->SetSourceName(spell.GetInternalName());
    instance->SetSourceType(spell.GetTypeID());
    instance->SetSourceDisplayName(spell.GetDisplayName().c_str());
    instance->SetSourceImage(spell.GetImage().c_str());
    return instance;
}

int32_t CastTacticalSpellAt(CTacticalUnit* caster, const char* spellName, int32_t x, int32_t y)
{
    CSpellRepository* repository = GetSpellRepository();
    if (caster == nullptr || caster->GetBattle() == nullptr || repository == nullptr || spellName == nullptr) {
        return 0;
    }
    SmartPtr<CSpellDef> spell;
    spell.Attach(repository->FindSpell(spellName));
    if (!spell) {
        return 0;
    }
    // The cost is only stated in the request. This function takes no resources itself;
    // PerformTacticalCast does, and asks for the mana cost again.
    if (!caster->RequestCastTacticalSpell(spellName, x, y, caster->GetTacticalSpellManaCost(*spell))) {
        return 0;
    }
    EchoDebugMessage("Tactical Spell cast: %s at %lu, %lu by %s (unitID %lu).", spellName, (unsigned long)x,
                     (unsigned long)y, caster->GetName(), (unsigned long)caster->GetObjectID());
    return 1;
}

int32_t GetTacticalCastAnimation(const CSpellDef& spell, const CTacticalUnit& caster)
{
    // For weapon-range spells a type set on the spell wins. Without one, a caster with a ranged
    // weapon gives 11, unless the spell is a special ability, which gives 14 just as a caster
    // without such a weapon does.
    const int32_t chosen = spell.GetCasterAnimationType();
    if (spell.UsesWeaponRange()) {
        if (chosen != -1) {
            return chosen;
        }
        return !caster.HasRangedWeapon() || spell.IsSpecialAbility() ? TACTICAL_CAST_ANIMATION_MELEE
                                                                      : TACTICAL_CAST_ANIMATION_RANGED;
    }
    // The order differs from the weapon-range branch: an ordinary ranged attack takes the ranged
    // animation even if the spell names its own.
    if (spell.IsRangedAttack() && !spell.IsSpecialAbility()) {
        return TACTICAL_CAST_ANIMATION_RANGED;
    }
    if (chosen != -1) {
        return chosen;
    }
    if (spell.GetRange() == 1.0f) {
        return TACTICAL_CAST_ANIMATION_MELEE;
    }
    switch (spell.GetSpellTargetType()) {
    case 1:
    case 5:
    case 8:
    case 9:
    case 21: return TACTICAL_CAST_ANIMATION_TARGETED;
    default: return TACTICAL_CAST_ANIMATION_AREA;
    }
}

int32_t PerformTacticalCast(CTacticalBattle& battle, STacticalCastRecord& cast)
{
    CSpellRepository* repository = GetSpellRepository();
    SmartPtr<CSpellDef> spell;
    if (repository != nullptr) {
        spell.Attach(repository->FindSpell(cast.spellName.c_str()));
    }
    CTacticalUnit* caster = battle.GetTacticalUnitByID(cast.casterID);
    // Both lookups come before the caster turns or a cast id is taken, so a return of 0 leaves the
    // cast record unchanged.
    if (!spell || caster == nullptr) {
        return 0;
    }
    // A client takes the cast id the host chose, so both machines tell the
    // cast's instances apart the same way.
    if (!battle.IsMultiplayerClient()) {
        cast.castID = battle.TakeNewCastID();
    }
    caster->FaceTile(cast.x, cast.y);
    const int32_t animation = GetTacticalCastAnimation(*spell, *caster);

    STacticalCastPlay play;
    play.effectName = spell->GetSpellCastEffectName();
    play.effectScale = spell->GetSpellCastEffectScale();
    play.projectile = spell->GetSpellCastProjectile();
    play.projectileSpeed = spell->GetSpellCastProjectileSpeed();
    play.soundFX = spell->GetSpellCastSoundFX();
    play.shakeCamera = spell->ShakesCamOnModifier();
    // The guard waits for the hit of an animation that raises one, else it
    // forces the application on the first update.
    SmartPtr<CApplyTacticalModifierProcess> apply(new CApplyTacticalModifierProcess(cast, spell->GetModifierDelay()));
    play.applyProcess = apply;
    // The timeout process is given the same apply process that play carries, so both act on one
    // object. Its limit is 15000 ms, or 1 ms when the animation gives no timeout.
    play.timeoutProcess = SmartPtr<CProcess>(new CTimeoutTestProcess(
        caster->AnimationGivesTimeout() ? TACTICAL_CAST_ANIMATION_TIMEOUT_MS : 1, apply, cast.casterID));
    caster->PlayCast(play);
    caster->SetCasting(1);
    caster->SetAnimation(animation);

    const int32_t kind = spell->IsRangedAttack()    ? CTacticalUnit::ACTION_RANGED_ATTACK
                         : spell->IsSpecialAbility() ? CTacticalUnit::ACTION_SPECIAL_ABILITY
                                                     : CTacticalUnit::ACTION_SPELL;
    caster->SpendMoves(caster->GetActionCost(kind));

    // The cast time is cut to a whole number, so a fraction below 1 still counts as 0. With 1 or
    // more no resource is paid in this function, though moves and cooldown are still dealt with.
    if (int32_t(spell->GetCastTime()) == 0) {
        const int32_t owner = caster->GetOwner();
        bool paid = false;
        for (int32_t index = 0; index < spell->GetResourceCostCount(); ++index) {
            SmartPtr<CSpellResourceCost> cost;
            cost.Attach(spell->GetResourceCost(index));
            if (!cost || cost->IsPerTurn()) {
                continue;
            }
            // For mana the amount listed on the spell is ignored in favour of the caster's own
            // tactical cost, the same call CastTacticalSpellAt uses. Other resources pay the
            // listed amount.
            const bool mana = strcasecmp(cost->GetResource().c_str(), "Mana") == 0;
            const float amount = mana ? caster->GetTacticalSpellManaCost(*spell) : cost->GetAmount();
            battle.AdjustPlayerResource(owner, cost->GetResource().c_str(), -amount);
            paid = true;
        }
        if (paid && battle.IsPlayerShownHere(owner)) {
            GetGamePresentation().RequestMainScreenRefresh();
        }
    }
    if (cast.cooldownFlag) {
        caster->SetSpellCooldown(spell->GetInternalName(), spell->GetCooldown());
    }
    battle.OnSpellCast(*caster, *spell);
    caster->UsePendingPersonalItem();
    caster->ClearTargeting();
    return 1;
}

int32_t ApplyTacticalSpellAtTile(const CSpellDef& spell, CTacticalUnit& caster, int32_t x, int32_t y,
                                 int32_t* affectedID, STacticalCastRecord& cast, int32_t notFirst)
{
    CTacticalBattle* battle = caster.GetBattle();
    if (battle == nullptr) {
        return 0;
    }
    const int32_t type = spell.GetSpellTargetType();
    // A city-type spell on a tile without a city is treated as an ordinary tile spell: the
    // stacking test applies and the tile is recorded.
    const bool city = type == Codes::TARGET_FRIENDLY_CITY && battle->HasCityAtTile(x, y);
    int32_t result = 0;
    if (IsTacticalCastUnitType(type)) {
        std::vector<CTacticalUnit*> units;
        battle->CollectTacticalUnitsAtTile(x, y, units);
        for (CTacticalUnit* unit : units) {
            // For example, a caster already reached by its own ApplyToCaster modifier is passed
            // over when the area gets to the caster's tile.
            if (cast.IsTacticalTarget(unit->GetObjectID())) {
                continue;
            }
            if (ApplyTacticalCastToUnit(spell, caster, *unit, x, y, affectedID, cast, notFirst, result)) {
                break;
            }
        }
        return result;
    }
    for (const COrvaneGameModifier* modifier : PickTacticalCastModifiers(spell, spell.GetModifiers())) {
        if (IsTacticalCastOffCentre(*modifier, cast, x, y)) {
            continue;
        }
        if (!city && !spell.CanStack() &&
            battle->HasTileModifierOfSpell(x, y, spell.GetInternalName(), cast.castID)) {
            continue;
        }
        SmartPtr<COrvaneGameModifierInstance> instance = MakeTacticalCastInstance(*modifier, spell, caster, nullptr,
                                                                                  cast);
        if (!instance) {
            continue;
        }
        if (modifier->ApplyToTile) {
            battle->PlaceGameModifierOnTile(*instance, x, y);
            if (!city) {
                cast.tileTargets.push_back({x, y});
            }
        } else if (city) {
            if (battle->ApplyGameModifierToCityAtTile(*instance, x, y)) {
                result = 1;
            }
        } else {
            battle->ApplyGameModifierAtTile(*instance, x, y);
            cast.tileTargets.push_back({x, y});
        }
    }
    // Placing or applying on a plain tile leaves result at 0; such tiles are recorded in
    // cast.tileTargets, and the forms that fill out add no entry for them.
    return result;
}

void ApplyTacticalSpellInRadius(const CSpellDef& spell, CTacticalUnit& caster, int32_t x, int32_t y,
                                STacticalCastRecord& cast, std::vector<STacticalApplyEntry>& out, int32_t preview)
{
    CTacticalBattle* battle = caster.GetBattle();
    if (battle == nullptr || (spell.GetModifiers().empty() && spell.GetSpellResistModifiers().empty())) {
        return;
    }
    // Capped at the map's size (a radius that is not a number reaches only
    // the centre), so that a hostile "Radius" cannot overflow the tile numbers.
    const float cap = float(battle->GetWidth() + battle->GetHeight());
    // The half tile rounds the circle outward: radius 1 gives 1.5, whose square 2.25 admits the
    // diagonal neighbours (2) but not a tile two steps away (4).
    float reach = spell.GetRadius() + 0.5f;
    // Written as a negation because a comparison with NaN is false, so NaN enters the branch
    // together with values that are too large.
    if (!(reach <= cap)) {
        reach = std::isnan(reach) ? 0.5f : cap;
    }
    // Truncation loses no tile: with reach 2.5 the box spans 2 each way, and an offset of 3 would
    // fail the circle test anyway. The box is clipped to the map, so a centre near the edge covers
    // fewer tiles.
    const int32_t whole = int32_t(reach);
    for (int32_t ty = std::max(0, y - whole); ty <= std::min(battle->GetHeight() - 1, y + whole); ++ty) {
        for (int32_t tx = std::max(0, x - whole); tx <= std::min(battle->GetWidth() - 1, x + whole); ++tx) {
            const float dx = float(tx - x);
            const float dy = float(ty - y);
            if (dx * dx + dy * dy > reach * reach) {
                continue;
            }
            if (preview) {
                out.push_back({tx, ty, -1});
                continue;
            }
            int32_t affected = -1;
            if (ApplyTacticalSpellAtTile(spell, caster, tx, ty, &affected, cast, 0)) {
                out.push_back({tx, ty, affected});
            }
        }
    }
}

void ApplyTacticalSpellToAllFriendly(const CSpellDef& spell, CTacticalUnit& caster, STacticalCastRecord& cast,
                                     std::vector<STacticalApplyEntry>& out, int32_t summonedOnly, int32_t preview)
{
    if (caster.GetBattle() == nullptr) {
        return;
    }
    std::vector<CTacticalUnit*> targets;
    for (CTacticalUnit* unit : CollectTacticalCastArmy(*caster.GetBattle(), caster.GetOwner(), true)) {
        // The filter runs before the first application, so the first unit left in the list is the
        // one that counts as first for the caster's modifiers.
        if ((spell.CanStack() || !unit->HasSpell(spell)) && (!summonedOnly || unit->IsSummoned())) {
            targets.push_back(unit);
        }
    }
    ListOrApplyTacticalCast(spell, caster, targets, cast, out, preview);
}

void ApplyTacticalSpellToAllEnemies(const CSpellDef& spell, CTacticalUnit& caster, STacticalCastRecord& cast,
                                    std::vector<STacticalApplyEntry>& out, int32_t preview)
{
    if (caster.GetBattle() == nullptr) {
        return;
    }
    std::vector<CTacticalUnit*> targets;
    for (CTacticalUnit* unit : CollectTacticalCastArmy(*caster.GetBattle(), caster.GetOwner(), false)) {
        if (spell.CanStack() || !unit->HasSpell(spell)) {
            targets.push_back(unit);
        }
    }
    ListOrApplyTacticalCast(spell, caster, targets, cast, out, preview);
}

void ApplyTacticalSpellToRandomEnemy(const CSpellDef& spell, CTacticalUnit& caster, STacticalCastRecord& cast,
                                     std::vector<STacticalApplyEntry>& out, int32_t preview)
{
    if (caster.GetBattle() == nullptr) {
        return;
    }
    std::vector<CTacticalUnit*> enemies = CollectTacticalCastArmy(*caster.GetBattle(), caster.GetOwner(), false);
    if (enemies.empty()) {
        return;
    }
    // The draw happens in preview as well, so a preview and a later application each draw for
    // themselves and can name different enemies. The empty list has returned above, which keeps
    // the modulo from dividing by zero.
    CTacticalUnit* chosen = enemies[size_t(platform::CrtRand()) % enemies.size()];
    ListOrApplyTacticalCast(spell, caster, {chosen}, cast, out, preview);
}

void ApplyTacticalSpell(const CSpellDef& spell, CTacticalUnit& caster, STacticalCastRecord& cast,
                        std::vector<STacticalApplyEntry>& out)
{
    // The army types are settled before the radius is looked at, so a radius on such a spell does
    // not widen the tiles covered.
    switch (spell.GetSpellTargetType()) {
    case Codes::TARGET_ALL_FRIENDLY_UNITS: ApplyTacticalSpellToAllFriendly(spell, caster, cast, out, 0, 0); return;
    case Codes::TARGET_ALL_FRIENDLY_SUMMONED_UNITS:
        ApplyTacticalSpellToAllFriendly(spell, caster, cast, out, 1, 0);
        return;
    case Codes::TARGET_ALL_ENEMY_UNITS: ApplyTacticalSpellToAllEnemies(spell, caster, cast, out, 0); return;
    case Codes::TARGET_RANDOM_ENEMY_UNIT: ApplyTacticalSpellToRandomEnemy(spell, caster, cast, out, 0); return;
    default: break;
    }
    if (spell.GetRadius() > 0.0f) {
        ApplyTacticalSpellInRadius(spell, caster, cast.x, cast.y, cast, out, 0);
        return;
    }
    int32_t affected = -1;
    if (ApplyTacticalSpellAtTile(spell, caster, cast.x, cast.y, &affected, cast, 0)) {
        out.push_back({cast.x, cast.y, affected});
    }
}
