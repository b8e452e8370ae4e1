// How the tactical AI rates an enemy as a target: by damage spell, debuff,
// ability or weapon, the best of them weighted by how many already target
// it, its attack and its reach.
#include "game/AI/TacticalAI.h"

#include "game/Battle/AttackRolls.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cmath>

namespace
{
// The per-target values every candidate reads.
struct STargetTerms
{
    int32_t d = 0;            // distance U-T
    int32_t m = 0;            // U's moves left
    // Scores divide by this, so it must not reach 0.
    float hpT = 1.0f;         // T's hit points, at least 1
    // Stored powers of 9 against 4 give 10 / 5 = 2. Spell scores divide by it and the melee score
    // multiplies by it, so a stronger unit leans to its weapon and a weaker one to its spells.
    float ratio = 1.0f;       // (U's stored power + 1) / (T's stored power + 1)
    int32_t budget = 0;       // U's owner's mana budget
    // An AI player's units pass the mana rolls below whatever the roll says.
    bool isAI = false;
    bool boost = false;       // a minor faction or the wild creatures
    int32_t turn = 0;         // U's battle turns
};

bool IsDamageAttribute(const COrvaneGameModifier& modifier)
{
    const auto named = [](const std::string& text) {
        return platform::EqualsNoCase(text.c_str(), "CurHealth") ||
               platform::EqualsNoCase(text.c_str(), "DefendableDamage");
    };
    // Our data writes a health change as "AdjustUnitStat" of the stat.
    return named(modifier.Attribute) ||
           (platform::EqualsNoCase(modifier.Attribute.c_str(), "AdjustUnitStat") && named(modifier.StrVal));
}

// One such modifier is enough, whatever its value or the spell's other effects.
bool DisruptsCharge(const CSpellDef& spell)
{
    for (const CDataDefObject* object : spell.GetModifiers()) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(object);
        if (modifier != nullptr && platform::EqualsNoCase(modifier->Attribute.c_str(), "DisruptSpellCharge")) {
            return true;
        }
    }
    return false;
}

// The sum of the spell's unit modifiers' magnitudes, each rounded.
float SpellPowerOnUnit(const CSpellDef& spell)
{
    float power = 0.0f;
    for (const CDataDefObject* object : spell.GetModifiers()) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(object);
        if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType.c_str(), "Unit") &&
            std::isfinite(modifier->Value)) {
            // The sign is dropped first, so harm and gain weigh alike: 4.6 and -2 add 5 + 2 = 7.
            power += std::round(std::fabs(modifier->Value));
        }
    }
    return power;
}

// A unit without a world unit counts as 0; the + 1 on both sides of the ratio keeps that from
// dividing by zero.
float StoredPower(const CTacticalUnit& unit)
{
    const CUnit* world = unit.GetWorldUnit();
    return world != nullptr ? float(world->GetPowerRating(0, 1)) : 0.0f;
}

float CombinedAttackOf(const CTacticalUnit& unit)
{
    const CUnit* world = unit.GetWorldUnit();
    return world != nullptr ? world->GetUnitStat("UnitStat_CombinedAttack") : 0.0f;
}

// The second test fails for a spell without an "AI_General" hint, so in this file such a spell is
// never scored against an enemy.
bool MayUse(const CSpellDef& spell, const CTacticalUnit& unit, const CTacticalUnit& target)
{
    return ValidatesTacticalTarget(spell, unit, target) && IsTacticalTargetWorthy(spell, unit, target);
}

bool IsAvailable(const CSpellDef& spell, const CTacticalUnit& unit)
{
    const CUnit* world = unit.GetWorldUnit();
    return world != nullptr && world->GetActionAvailability(&spell, 0, 0, nullptr, nullptr) != 0;
}

// Candidate 1: the damage spells.
float ScoreDamageSpells(const CTacticalUnit& unit, const CTacticalUnit& enemy, const STargetTerms& terms,
                        const CSpellDef*& chosen)
{
    float best = 0.0f;
    if (terms.budget <= 0) {
        return best;
    }
    std::vector<CSpellDef*> spells;
    CollectOffensiveSpells(spells, unit, TACTICAL_SUBCLASS_DAMAGE);
    for (CSpellDef* spell : spells) {
        // For an owner who is not an AI the roll must exceed 9. A budget of 9 rolls 0 to 9 and
        // cannot pass, so 10 mana is the least that can. The roll stands first in the test, so it
        // is drawn for an AI owner as well.
        if (!(TacticalRoll(terms.budget + 1) > 9 || terms.isAI)) {
            continue;
        }
        if (!MayUse(*spell, unit, enemy) || !IsAvailable(*spell, unit)) {
            continue;
        }
        // Two estimates are made, one from the world units and one from the modifiers, and the
        // larger counts. If the first leaves this untouched, it stays 0.
        int32_t most = 0;
        EstimateSpellDamage(unit.GetWorldUnit(), enemy.GetWorldUnit(), spell, nullptr, &most, nullptr);
        const float dmg = std::max(EstimateSpellDamage(unit, enemy, 0, *spell), float(most));
        // A hint of 3 rolls 0 to 3. A 0 wipes out the score, so even a well rated spell is passed
        // over now and then.
        const float g = float(TacticalRoll(TacticalWholePart(GetTacticalHintValue(*spell) + 1.0f)));
        const int32_t range = TacticalWholePart(GetTacticalSpellRange(*spell, unit));
        const float cost = GetTacticalCostFactor(*spell);
        // A damage roll of 30 on 10 hit points, cost factor 2, cast time term 1, g = 2 and ratio
        // 0.5 gives 30 / 10 / 2 / 1 * 2 / 0.5 = 6.
        float score = float(TacticalRoll(TacticalWholePart(dmg + 1.0f))) / terms.hpT / cost /
                      float(GetTacticalCastTimeTerm(*spell)) * g / terms.ratio;
        // A spell that reaches past the next tile gains when the enemy is more than two tiles off.
        if (range > 1 && terms.d > 2) {
            score *= 3.0f;
        }
        // Halves a spell that is dear for the budget: cost factor 3 with 10 mana is 3 / 11, about
        // 0.27, while with 11 mana it is exactly 0.25 and keeps its score.
        if (cost / float(terms.budget + 1) > 0.25f) {
            score *= 0.5f;
        }
        if (terms.boost) {
            score *= 2.0f;
        }
        // The comparison is strict, so a score of 0 is never chosen and the earlier of two equal
        // spells stays. Range is tested last, after the rolls are spent.
        if (score > best && range >= terms.d) {
            best = score;
            chosen = spell;
        }
    }
    // The chosen pointer is still used after this call, so the spell definitions have to outlive
    // the list that is released here.
    ReleaseTacticalSpells(spells);
    return best;
}

// Candidate 2: the debuffs, when the enemy is out of reach, by chance, or
// while it charges a spell.
float ScoreDebuffSpells(const CTacticalUnit& unit, const CTacticalUnit& enemy, const STargetTerms& terms,
                        const CSpellDef*& chosen)
{
    float best = 0.0f;
    const bool charging = enemy.IsCharging() != 0;
    // Moves short of the distance, a roll of 1 out of 0 to 3, or a charging enemy opens this
    // candidate. Otherwise it returns 0 before a list is collected.
    if (!(terms.m < terms.d || TacticalRoll(4) == 1 || charging)) {
        return best;
    }
    std::vector<CSpellDef*> spells;
    CollectOffensiveSpells(spells, unit, TACTICAL_SUBCLASS_DEBUFF);
    for (CSpellDef* spell : spells) {
        // The tests run from left to right, so the mana roll is drawn only for a valid, worthy
        // target and a budget above 0. The bar is higher than for damage: an owner who is not an
        // AI needs at least 20 mana to roll above 19.
        if (!MayUse(*spell, unit, enemy) || terms.budget <= 0 ||
            !(TacticalRoll(terms.budget + 1) > 19 || terms.isAI) || !IsAvailable(*spell, unit)) {
            continue;
        }
        const float g = float(TacticalRoll(TacticalWholePart(GetTacticalHintValue(*spell) + 1.0f)));
        const float e = GetTacticalEarlyBattleMultiplier(*spell) + 1.0f;
        // Mana cost does not weigh on an AI player's debuffs.
        const float cost = terms.isAI ? 1.0f : GetTacticalCostFactor(*spell);
        const float k = float(terms.turn + 1);
        float score = 2.0f * g / cost / float(GetTacticalCastTimeTerm(*spell));
        // As k is a whole number, exactly one of these two steps applies. On turns 0 and 1 the
        // early multiplier and the power ratio count; from turn 2 on the score falls with the
        // cube, already 1 / 27 at k = 3.
        if (k > 2.0f) {
            score /= k * k * k;
        }
        if (k < 3.0f) {
            score = score / terms.ratio * e;
        }
        // Breaking a charge is worth nothing against an enemy that is not charging. Against one
        // that is, the factor of 0 to 999 usually lifts the spell above the other candidates.
        if (DisruptsCharge(*spell)) {
            score = charging ? score * float(TacticalRoll(1000)) : 0.0f;
        }
        const int32_t range = TacticalWholePart(GetTacticalSpellRange(*spell, unit));
        if (score > best && range >= terms.d) {
            best = score;
            chosen = spell;
        }
    }
    ReleaseTacticalSpells(spells);
    return best;
}

// Candidate 3: the unit's abilities; they must beat the damage candidate.
float ScoreAbilities(const CTacticalUnit& unit, const CTacticalUnit& enemy, const STargetTerms& terms,
                     float damageScore, const CSpellDef*& chosen)
{
    float recorded = 0.0f;
    std::vector<CSpellDef*> spells;
    CollectTacticalAbilitySpells(spells, unit);
    for (CSpellDef* spell : spells) {
        if (!MayUse(*spell, unit, enemy) || !IsAvailable(*spell, unit)) {
            continue;
        }
        // The added 1 keeps a spell without "Unit" modifiers in the running.
        const float w = SpellPowerOnUnit(*spell) + 1.0f;
        const float g = float(TacticalRoll(TacticalWholePart(GetTacticalHintValue(*spell) + 1.0f)));
        const float k = float(terms.turn + 1);
        const float cost = GetTacticalCostFactor(*spell);
        float score = 0.0f;
        // A damage ability is rated by power and cost alone; the hint roll above is drawn but not
        // used for it.
        if (spell->GetSpellSubClass() == TACTICAL_SUBCLASS_DAMAGE) {
            score = w / cost;
        } else {
            // Both rolls can be 0, which drops the ability for this enemy. The turn count already
            // divides here, and from turn 4 on (k = 5) the score is divided by a further 25 or
            // more.
            score = w / k / cost / float(GetTacticalCastTimeTerm(*spell)) * g * float(TacticalRoll(10));
            if (k > 4.0f) {
                score /= k * k;
            }
        }
        if (terms.boost) {
            score *= 10.0f;
        }
        // One roll value in twenty makes an ability stand out, so units do not act the same way
        // each time.
        if (TacticalRoll(20) == 1) {
            score *= 50.0f;
        }
        const int32_t range = TacticalWholePart(GetTacticalSpellRange(*spell, unit));
        if (score > damageScore && range >= terms.d) {
            // Reach is rewarded after the comparison: a score of 5 at distance 4 is recorded as 20
            // for a ranged ability and as 5 for one of range 1.
            recorded = range > 1 ? score * float(terms.d) : score;
            chosen = spell;
        }
    }
    ReleaseTacticalSpells(spells);
    return recorded;
}

// Candidate 4: the weapon.
float ScoreWeapon(const CTacticalUnit& unit, const CTacticalUnit& enemy, const STargetTerms& terms)
{
    const float a = CombinedAttackOf(unit);
    // For a shooter, neither distance nor the power ratio enters the weapon score.
    if (unit.HasRangedWeapon() != 0) {
        return a / terms.hpT;
    }
    // With attack 10, 5 hit points and ratio 1 the base is 2 and its square 4. Within reach that
    // gives 16; at distance 4 with 1 move left it gives 2 / 16 * 4 = 0.5. Squaring widens the gap
    // between good and poor matches.
    const float base = a / terms.hpT * terms.ratio;
    const float s = base * base;
    const float d = float(std::max(terms.d, 1));
    float score = terms.d > terms.m ? float(terms.m + 1) / (d * d) * s : 4.0f * s;
    // Halved when the enemy can move farther in a turn than this unit still can.
    if (terms.m < enemy.GetMovesPerTurn()) {
        score *= 0.5f;
    }
    return score;
}
} // namespace

// Mode 0 estimates the spell's damage after resistance, and mode 2 returns the caster's combat
// rating without looking at the spell. Other modes give 0.
float EstimateSpellDamage(const CTacticalUnit& caster, const CTacticalUnit& target, int32_t mode,
                          const CSpellDef& spell)
{
    if (mode == 2) {
        const CUnit* world = caster.GetWorldUnit();
        return world != nullptr ? world->GetCombatRating() : 0.0f;
    }
    if (mode != 0) {
        return 0.0f;
    }
    const CUnit* targetUnit = target.GetWorldUnit();
    float value = 0.0f;
    for (const CDataDefObject* object : spell.GetModifiers()) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(object);
        if (modifier == nullptr || !IsDamageAttribute(*modifier)) {
            continue;
        }
        float resistance = 0.0f;
        const CUnitStatType* stat = modifier->AttackStat.empty() ? nullptr : FindUnitStatType(modifier->AttackStat.c_str());
        if (stat != nullptr && targetUnit != nullptr && !stat->GetCorrespondingResistStat().empty()) {
            // Capped at 100 so that damage cannot turn negative. A resistance of 25 leaves 6 of 8;
            // a negative one, say -50, raises 8 to 12.
            resistance = std::min(targetUnit->GetUnitStat(stat->GetCorrespondingResistStat().c_str()), 100.0f);
        }
        const float amount = std::isfinite(modifier->Value) ? std::fabs(modifier->Value) : 0.0f;
        value = std::max(amount * (1.0f - resistance / 100.0f), 0.0f);
    }
    return value;
}

float EvaluateTacticalTarget(const CTacticalUnit& unit, const CTacticalUnit& enemy, int32_t& action,
                             const CSpellDef*& spell)
{
    // Reset first, so a return of 0 leaves no stale action or spell with the caller.
    action = TACTICAL_ACTION_NONE;
    spell = nullptr;
    const CWorld* world = GetWorld();
    const int32_t owner = unit.CBasicGameObject::GetOwner();
    // Without a world or player the owner counts as not being an AI, and the mana rolls apply to
    // it.
    const CPlayer* player = world != nullptr ? world->GetPlayer(owner) : nullptr;
    STargetTerms terms;
    terms.d = GetTacticalDistance(unit, enemy);
    terms.m = unit.GetMovesLeft();
    // A target at 0 hit points still divides: as 1.
    terms.hpT = float(std::max(enemy.GetHitPoints(), 1));
    terms.ratio = (StoredPower(unit) + 1.0f) / (StoredPower(enemy) + 1.0f);
    terms.budget = GetTacticalManaBudget(owner);
    terms.isAI = player != nullptr && player->IsAI();
    terms.boost = (player != nullptr && player->IsMinorFaction() != 0) ||
                  (world != nullptr && world->IsWildCreaturesPlayer(owner) != 0);
    terms.turn = unit.GetTurnCounter();

    const CSpellDef* damageSpell = nullptr;
    const CSpellDef* debuffSpell = nullptr;
    const CSpellDef* abilitySpell = nullptr;
    const float damage = ScoreDamageSpells(unit, enemy, terms, damageSpell);
    const float debuff = ScoreDebuffSpells(unit, enemy, terms, debuffSpell);
    // Comes after the damage spells because their score is the bar an ability has to beat.
    const float ability = ScoreAbilities(unit, enemy, terms, damage, abilitySpell);
    const float weapon = ScoreWeapon(unit, enemy, terms);
    if (damage == 0.0f && debuff == 0.0f && ability == 0.0f && weapon == 0.0f) {
        return 0.0f;
    }
    // The damage spell is the default. Another candidate replaces it only by being strictly higher
    // than the other three, so damage 4 against weapon 4 stays a spell.
    float score = damage;
    action = TACTICAL_ACTION_DAMAGE_SPELL;
    spell = damageSpell;
    if (weapon > ability && weapon > debuff && weapon > damage) {
        score = weapon;
        action = TACTICAL_ACTION_WEAPON;
        spell = nullptr;
    } else if (ability > weapon && ability > debuff && ability > damage) {
        score = ability;
        action = TACTICAL_ACTION_ABILITY;
        spell = abilitySpell;
    } else if (debuff > weapon && debuff > ability && debuff > damage) {
        score = debuff;
        action = TACTICAL_ACTION_DEBUFF;
        spell = debuffSpell;
    }
    // Draws the side's attacks together: an enemy nobody has chosen counts once, one chosen by a
    // single unit twice, and from two on three times. A score of 4 on a shooter already chosen
    // once becomes 4 * 2 * 2.5 = 20.
    score *= float(std::min(enemy.GetChosenAsTargetCount() + 1, 3));
    if (CombinedAttackOf(enemy) == 0.0f) {
        score *= 0.1f;
    }
    if (enemy.HasRangedWeapon() != 0) {
        score *= 2.5f;
    } else if (const CTacticalUnit* nearest = FindNearestEnemyTacticalUnit(unit)) {
        // An enemy without a ranged weapon loses a quarter when another enemy stands closer;
        // shooters are spared this.
        if (GetTacticalDistance(unit, *nearest) < terms.d) {
            score *= 0.75f;
        }
    }
    return score;
}

// bestScore goes in as the bar and comes out as the best score. If no enemy beats it, the result
// is null and action, bestScore and spell keep the values the caller gave them.
CTacticalUnit* FindBestTacticalTarget(const CTacticalUnit& unit, int32_t& action, float& bestScore,
                                      const CSpellDef*& spell)
{
    std::vector<CTacticalUnit*> enemies;
    CollectEnemyTacticalUnits(enemies, unit.CBasicGameObject::GetOwner());
    CTacticalUnit* best = nullptr;
    for (CTacticalUnit* enemy : enemies) {
        // Kept apart from the outputs, because EvaluateTacticalTarget resets its arguments for
        // each enemy and would wipe the best one's action.
        int32_t candidateAction = TACTICAL_ACTION_NONE;
        const CSpellDef* candidateSpell = nullptr;
        const float score = EvaluateTacticalTarget(unit, *enemy, candidateAction, candidateSpell);
        if (score > bestScore) {
            bestScore = score;
            best = enemy;
            action = candidateAction;
            spell = candidateSpell;
        }
    }
    return best;
}
