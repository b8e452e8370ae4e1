// The spells of the quick battle: what each unit may use, what it is worth,
// and which one a unit picks against its target.
#include "game/Battle/QuickBattle.h"
#include "game/Battle/QuickBattleState.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/IntegerConversion.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* QUICK_BATTLE_AI_GENERAL_HINT = "AI_General";
constexpr double QUICK_BATTLE_SPELL_POWER_FACTOR = 1.5;

// Takes over the caller's effects by swapping them into the option, so the caller's list is left
// empty and should not be read afterwards.
SQuickBattleOption MakeQuickBattleOption(float score, CUnit& unit, CSpellDef& spell, int32_t needsStrike,
                              SpellEffectList& effects)
{
    SQuickBattleOption option;
    option.score = score;
    option.manaCost = unit.GetTacticalSpellManaCost(&spell);
    // The internal name stands in only when the spell has no display name.
    option.name = spell.GetDisplayName().empty() ? spell.GetInternalName() : spell.GetDisplayName();
    option.needsStrike = needsStrike;
    // The option keeps its own hold on the spell, because the list the spell came from is released
    // once the options are built.
    option.spell.Reset(&spell);
    option.effects.swap(effects);
    return option;
}

// A score as a whole number that is never negative.
uint32_t QuickBattleWholeScore(float score)
{
    // Whole part only: 7.9 gives 7, while 0.6, -3 and NaN give 0. The test is written as a negated
    // comparison so that NaN fails it too, and 5e9 is capped at 4294967295 because a cast beyond
    // the range would be undefined.
    const double whole = std::trunc(double(score));
    if (!(whole > 0.0)) {
        return 0;
    }
    return whole >= 4294967295.0 ? 4294967295u : uint32_t(whole);
}
} // namespace

// Judges the spell with no target, so the worth depends on the caster alone. needsStrike is only
// ever raised to 1 further down, never lowered, so the caller must pass it in as 0.
float QuickBattleSpellScore(CUnit& unit, const CSpellDef* spell, int32_t& needsStrike, SpellEffectList& effects)
{
    // BuildSpellEffectList appends to the list, so old entries have to go first. Clearing before
    // the checks also leaves the list empty on an early return of 0.
    effects.clear();
    if (spell == nullptr || GetSpellRepository() == nullptr ||
        spell->GetSpellClass() != CSpellDef::SPELL_CLASS_OFFENSIVE ||
        (spell->IsRangedAttack() == 0 && spell->GetSpellType() != CSpellDef::SPELL_TYPE_TACTICAL)) {
        return 0.0f;
    }
    // A spell is judged without its requirements, a ranged attack with them
    // (as the spell estimates do).
    const int32_t skipValidation = spell->IsRangedAttack() == 0 ? 1 : 0;
    if (unit.GetActionAvailability(spell, skipValidation, 0, nullptr, nullptr) == 0) {
        return 0.0f;
    }
    return BuildSpellEffectList(&unit, nullptr, spell, needsStrike, effects, 0);
}

void RollQuickBattleRangedHits(CUnit& attacker, CUnit& defender, SDamageResult& result)
{
    // A unit that reports no troops still gets one roll.
    const int32_t troops = std::max(1, attacker.GetTroopCount(0));
    for (int32_t troop = 0; troop < troops; ++troop) {
        RollHit(&attacker, &defender, result, 1);
    }
}

// Fills the options that ChooseSpell later picks from. The two lists differ in what they keep: a
// castable spell needs a worth above 0, while an item's spell is kept even if its hint is 0.
void BuildQuickBattleOptions(CUnit& unit, SQuickBattleUnitOptions& out)
{
    out.defaultAttack.Attach(unit.GetRangedAttackSpell());
    std::vector<CSpellDef*> castable;
    unit.GetCastableSpells(castable);
    for (CSpellDef* spell : castable) {
        // A quick battle has no casting over several turns, so a spell with a cast time other than
        // 0 is left out.
        if (spell == nullptr || spell->GetCastTime() != 0.0f) {
            continue;
        }
        int32_t needsStrike = 0;
        SpellEffectList effects;
        const float score = QuickBattleSpellScore(unit, spell, needsStrike, effects);
        if (score > 0.0f) {
            out.options.push_back(MakeQuickBattleOption(score, unit, *spell, needsStrike, effects));
        }
    }
    // The list holds references that must be given up here; the kept options hold their own.
    ReleaseAndClearRefVector(castable, 1);

    std::vector<CSpellDef*> granted;
    unit.GetItemSpells(granted);
    for (CSpellDef* spell : granted) {
        if (spell == nullptr || spell->GetCastTime() != 0.0f) {
            continue;
        }
        int32_t needsStrike = 0;
        SpellEffectList effects;
        float score = QuickBattleSpellScore(unit, spell, needsStrike, effects);
        if (!(score > 0.0f)) {
            // What the item gives is always at hand; its hint says how much
            // it is worth.
            score = spell->GetAIHintValue(QUICK_BATTLE_AI_GENERAL_HINT);
        }
        out.options.push_back(MakeQuickBattleOption(score, unit, *spell, needsStrike, effects));
    }
    ReleaseAndClearRefVector(granted, 1);
}

// An AI attacker weighs spells against every unprotected target; other players' units do so only
// against a clearly stronger one. A counter attack never uses them.
bool QuickBattleConsidersSpells(const CUnit& attacker, const CUnit& defender, int32_t counterAttack)
{
    if (counterAttack != 0 || defender.IsProtectedFromSpells()) {
        return false;
    }
    const CWorld* world = GetWorld();
    if (world != nullptr && world->IsPlayerAI(attacker.GetOwner()) != 0) {
        return true;
    }
    // With an attacker rated 100, a defender at 150 is still met without spells, and one at 151 is
    // not.
    return double(defender.GetPowerRating(0, 1)) > QUICK_BATTLE_SPELL_POWER_FACTOR * double(attacker.GetPowerRating(0, 1));
}

// Gives a random worth from 0 up to a fifth of the hint. A hint of 50 makes the divisor 11, so the
// result is 0 to 10; a hint below 5 makes it 1, so the result is 0 and ChooseSpell passes over the
// spell.
uint32_t QuickBattleFallbackScore(float aiGeneral)
{
    const double hint = std::trunc(double(aiGeneral));
    int64_t divisor = 1;
    if (hint > 0.0) {
        // The cap keeps the cast to an integer in range for a huge hint.
        divisor = int64_t(std::fmin(hint, 2147483647.0)) / 5 + 1;
    }
    return uint32_t(int64_t(platform::CrtRand()) % divisor);
}

// Returns the option with the most worth per point of mana among those that pass every check. The
// pointer leads into options.options, so it holds only while that vector is unchanged. Casting and
// paying are left to the caller.
const SQuickBattleOption* CQuickBattle::ChooseSpell(SQuickBattleUnitOptions& options, const SQuickBattleSide& own,
                                                    int32_t index, CUnit& target)
{
    const CWorld* world = GetWorld();
    CUnit* casterUnit = own.UnitAt(index);
    // A side without mana casts nothing here, not even a spell that costs 0.
    if (!(own.mana > 0.0f) || world == nullptr || casterUnit == nullptr) {
        return nullptr;
    }
    CUnit& caster = *casterUnit;
    const int32_t distance = own.distance[size_t(index)];
    const SQuickBattleOption* chosen = nullptr;
    uint32_t bestRatio = 0;
    for (const SQuickBattleOption& option : options.options) {
        const CSpellDef* spell = option.spell.Get();
        if (spell == nullptr) {
            continue;
        }
        // A target type of -1 means that the spell is not tied to one creature type.
        if (spell->GetSpellTargetCreatureType() != -1 &&
            spell->GetSpellTargetCreatureType() != target.GetCreatureType()) {
            continue;
        }
        const CSpellWorldTargetRules rules(*spell, *world);
        const float range = rules.GetRange(&caster);
        // A unit that has closed in (distance 0) passes whatever the range is, and a negative
        // range sets no limit.
        if (distance > 0 && range >= 0.0f && float(distance) > range) {
            continue;
        }
        const uint32_t cost = QuickBattleWholeScore(option.manaCost);
        if (float(cost) > own.mana) {
            continue;
        }
        if (caster.GetBattleSpellCooldown(spell->GetNameHash()) != 0) {
            continue;
        }
        if (rules.ValidateTarget(caster, &target, nullptr) == 0) {
            continue;
        }
        // Negative worth counts as none (it would read as a huge unsigned one).
        uint32_t score = QuickBattleWholeScore(option.score);
        // The stored score knows no target, so a spell that needs a strike is rolled against this
        // one. The trial result is only used as a score, but it does draw random numbers, and
        // another call may therefore choose differently.
        if (option.needsStrike != 0) {
            SDamageResult trial;
            InitDamageResultForAttack(trial, 0, spell);
            if (spell->IsRangedAttack() != 0) {
                RollQuickBattleRangedHits(caster, target, trial);
                RollRangedAttack(&caster, &target, trial, option.effects, options.hasAttacked == 0 ? 1 : 0);
            } else {
                RollSpellAttack(spell, &target, &caster, trial, option.effects);
            }
            score = uint32_t(trial.GetTotalDamage());
        }
        if (score == 0) {
            score = QuickBattleFallbackScore(spell->GetAIHintValue(QUICK_BATTLE_AI_GENERAL_HINT));
        }
        // Whole division: a score of 31 at cost 4 counts as 7, the same as 30 at cost 4, and on
        // such a tie the earlier option stays. A free spell counts with its full score.
        const uint32_t ratio = cost == 0 ? score : score / cost;
        // The first usable option is taken even at ratio 0, such as score 3 at cost 5; testing the
        // ratio alone would drop it.
        if (score != 0 && (chosen == nullptr || ratio > bestRatio)) {
            chosen = &option;
            bestRatio = ratio;
        }
    }
    return chosen;
}
