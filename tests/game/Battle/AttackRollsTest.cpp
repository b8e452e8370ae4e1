/*
 * Checks the battle attack rolls from the single formulas up to whole attacks: hit chance, damage
 * roll, resolved strike, strike modifiers, then ranged and melee attacks. Units made with chosen
 * stats and groupings are wrapped into combatants, and the outcome is read from the returned value
 * or from a damage result that the roll fills in. Fixed minimum and maximum modes give exact
 * numbers, while random modes are checked by their bounds. Most tests walk a table of cases and
 * build fresh units per row, so no state passes from one row to the next.
 */
#include "game/Battle/AttackRolls.h"

#include "game/Battle/DamageResult.h"
#include "game/Battle/TacticalUnit.h"
#include "tests/game/Battle/BattleUnitsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{
using AttackRolls = CBattleUnitsTest;

// Frees a tactical unit as the object manager does after a battle.
struct SRollsTacticalFree
{
    void operator()(CTacticalUnit* unit) const
    {
        // The flags are set while the unit is surely alive; Release comes last because the object
        // may be gone after it.
        unit->SetDestroyed(true, false);
        unit->SetKeepAlive(0);
        unit->AddRef();
        unit->Release();
    }
};
using RollsTacticalPtr = std::unique_ptr<CTacticalUnit, SRollsTacticalFree>;

// On the battle map the rolls count the troops the tactical unit has left,
// and a ranged or spell attack spends the tactical unit's opening attack.
TEST_F(AttackRolls, ATacticalUnitGivesTheTroopsAndSpendsItsOpeningAttack)
{
    UnitPtr<CUnit> unit = MakeUnit({}, "Six");
    UnitPtr<CUnit> target = MakeUnit({});
    SCombatant attacker;
    BuildCombatant(attacker, unit.get(), 0);
    // 60 attack shared by six troops is 10 each, and with no defence the maximum roll keeps all
    // 10.
    EXPECT_EQ(CalcDamageRoll(attacker, 60.0f, "UnitStat_Attack", 0.0f, DAMAGE_ROLL_MAXIMUM), 10) << "six troops";

    // Declared after the world unit, so if an ASSERT leaves the test early the tactical unit is
    // still freed first, while the unit it points to exists.
    RollsTacticalPtr tactical(new CTacticalUnit());
    tactical->SetWorldUnit(unit.get());
    ASSERT_EQ(unit->GetTacticalUnit(), tactical.get());
    // A third of the hit points left: two of the six troops stand.
    tactical->SetHitPoints(tactical->GetMaxHitPoints() / 3);
    tactical->UpdateTroopCountFromHitPoints();
    ASSERT_EQ(tactical->GetTroopCount(), 2);
    EXPECT_EQ(GetRollTroopCount(unit.get()), 2);
    // The combatant was built before the tactical unit existed and is not rebuilt, so the roll
    // must look up the troop count when it is called: 60 / 2 = 30.
    EXPECT_EQ(CalcDamageRoll(attacker, 60.0f, "UnitStat_Attack", 0.0f, DAMAGE_ROLL_MAXIMUM), 30) << "two troops";

    ASSERT_EQ(tactical->IsOpeningAttack(), 1);
    SDamageResult ranged;
    // Ranged attacks take their number of hits from the caller, so one is set here to have a
    // strike.
    ranged.hitCount = 1;
    RollRangedAttack(unit.get(), target.get(), ranged, SpellEffectList(), 0);
    EXPECT_EQ(tactical->IsOpeningAttack(), 0);
    // The given 1 loses to the tactical unit's flag, which the ranged attack above has already
    // spent.
    EXPECT_EQ(TakeOpeningAttack(unit.get(), 1), 0) << "the tactical unit's flag, not the given one";
    tactical.reset();
    // With the tactical unit freed the world unit must no longer refer to it: the given flag comes
    // back and the count returns to the full six, not the two that stood.
    EXPECT_EQ(TakeOpeningAttack(unit.get(), 1), 1) << "outside a battle the given flag";
    EXPECT_EQ(GetRollTroopCount(unit.get()), 6);
}

// The chance is accuracy minus dodge, less the dodge against ranged for a ranged attack, cut to a
// whole number and then held to 3..97. For example 60 - 10 - 30 = 20 when ranged, but 60 - 10 = 50
// in melee.
TEST_F(AttackRolls, HitChanceStaysWithin3To97)
{
    struct SCase { const char* name; float accuracy; float dodge; float rangedDodge; int32_t ranged; float chance; };
    const SCase cases[] = {
        {"-40 gives 3", 10.0f, 50.0f, 0.0f, 0, 3.0f},
        {"150 gives 97", 150.0f, 0.0f, 0.0f, 0, 97.0f},
        {"96 stays", 96.0f, 0.0f, 0.0f, 0, 96.0f},
        {"2 gives 3", 2.0f, 0.0f, 0.0f, 0, 3.0f},
        {"fraction cut before the clamp", 3.9f, 0.0f, 0.0f, 0, 3.0f},
        {"ranged adds dodge against ranged", 60.0f, 10.0f, 30.0f, 1, 20.0f},
        {"melee ignores dodge against ranged", 60.0f, 10.0f, 30.0f, 0, 50.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> attacker = MakeUnit({{"UnitStat_Accuracy", c.accuracy}});
        UnitPtr<CUnit> defender =
            MakeUnit({{"UnitStat_Dodge", c.dodge}, {"UnitStat_DodgeAgainstRanged", c.rangedDodge}});
        EXPECT_FLOAT_EQ(CalcHitChance(attacker.get(), defender.get(), c.ranged), c.chance);
    }
}

// Without defence the maximum is the attack per troop; an equal defence halves it, so 10 against
// 10 gives 5, and the minimum is half of that cut down to 2. The maximum never falls below 1 in
// these rows, even for an attack of 0, while the minimum may be 0.
TEST_F(AttackRolls, DamageRollByMode)
{
    struct SCase { const char* name; float attack; float defence; const char* grouping; int32_t low; int32_t high; };
    const SCase cases[] = {
        {"10 against 10", 10.0f, 10.0f, "Single", 2, 5},
        {"six troops of 60 roll on 10 each", 60.0f, 10.0f, "Six", 2, 5},
        {"a weak attack still reaches 1", 1.0f, 9.0f, "Single", 0, 1},
        // Attack 2 against -5 used to divide by a negative sum: the defence
        // now counts as 0, so the attack stands alone.
        {"negative defence past the attack counts as none", 2.0f, -5.0f, "Single", 1, 2},
        {"no attack at all", 0.0f, 0.0f, "Single", 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The unit gets no stats because attack and defence are passed to the roll directly; its
        // grouping matters for the troop count that divides the attack.
        UnitPtr<CUnit> unit = MakeUnit({}, c.grouping);
        SCombatant attacker;
        BuildCombatant(attacker, unit.get(), 0);
        EXPECT_EQ(CalcDamageRoll(attacker, c.attack, "UnitStat_Attack", c.defence, DAMAGE_ROLL_MINIMUM), c.low);
        EXPECT_EQ(CalcDamageRoll(attacker, c.attack, "UnitStat_Attack", c.defence, DAMAGE_ROLL_MAXIMUM), c.high);
        // The set is ordered, so its first and last elements are the lowest and highest roll seen.
        // Comparing both for equality proves that random rolls stay within the fixed modes' range
        // and also reach each end; 2000 tries make missing an end of such a small range very
        // unlikely.
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 2000; ++i) {
            seen.insert(CalcDamageRoll(attacker, c.attack, "UnitStat_Attack", c.defence, DAMAGE_ROLL_RANDOM));
        }
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
    }
    // A combatant built from no unit deals 0 even in maximum mode, unlike a real unit with no
    // attack, which still reaches 1.
    SCombatant nobody;
    EXPECT_EQ(CalcDamageRoll(nobody, 10.0f, "UnitStat_Attack", 10.0f, DAMAGE_ROLL_MAXIMUM), 0);
}

// Damage of 0 has two meanings that the result type keeps apart: a resist of 100 or more is
// immune, whereas a roll of 0 is absorbed. The absorb row needs the minimum mode, since the
// maximum of a weak attack is still 1. In the resist row 20 attack loses 50 percent and leaves 10.
TEST_F(AttackRolls, StrikeTypesAndDefences)
{
    struct SCase
    {
        const char* name;
        StatList attacker;
        StatList defender;
        int32_t mode;
        int32_t damage;
        int32_t type;
    };
    const SCase cases[] = {
        {"plain hit", {{"UnitStat_Attack", 10.0f}}, {{"UnitStat_Defense", 10.0f}}, DAMAGE_ROLL_MAXIMUM, 5,
         DAMAGE_RESULT_NORMAL},
        {"full pierce ignores defence", {{"UnitStat_Attack", 10.0f}, {"UnitStat_ArmorPierce", 150.0f}},
         {{"UnitStat_Defense", 10.0f}}, DAMAGE_ROLL_MAXIMUM, 10, DAMAGE_RESULT_NORMAL},
        {"half resisted", {{"UnitStat_Attack", 20.0f}}, {{"UnitStat_Resist", 50.0f}}, DAMAGE_ROLL_MAXIMUM, 10,
         DAMAGE_RESULT_NORMAL},
        {"resist 100 or more is immune", {{"UnitStat_Attack", 10.0f}}, {{"UnitStat_Resist", 140.0f}},
         DAMAGE_ROLL_MAXIMUM, 0, DAMAGE_RESULT_IMMUNE},
        {"nothing rolled is absorbed", {{"UnitStat_Attack", 1.0f}}, {{"UnitStat_Defense", 50.0f}},
         DAMAGE_ROLL_MINIMUM, 0, DAMAGE_RESULT_ABSORB},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> a = MakeUnit(c.attacker);
        UnitPtr<CUnit> d = MakeUnit(c.defender);
        SCombatant attacker;
        SCombatant defender;
        BuildCombatant(attacker, a.get(), 0);
        BuildCombatant(defender, d.get(), 0);
        SDamageResult result;
        ResolveStrike(attacker, defender, result, c.mode, {}, 0);
        EXPECT_EQ(result.damage, c.damage);
        EXPECT_EQ(result.resultType, c.type);
    }
}

// Covers who may score a critical and what it does to the damage. An ordinary critical needs a
// single attacker and a sufficient hit margin, and the defender can avoid it; against a
// gravesealed defender a random strike is critical even for a group with a margin of -50, so 10 *
// 3 = 30.
TEST_F(AttackRolls, CriticalHits)
{
    struct SCase
    {
        const char* name;
        const char* attackerGrouping;
        const char* defenderType;
        StatList attacker;
        StatList defender;
        int32_t hitMargin;
        int32_t random;
        int32_t criticalBefore;
        int32_t critical;
        int32_t damage;
    };
    // A chance of 100 takes luck out of the rows, so a missing critical can be put down to the
    // margin, the grouping or the defender's avoidance.
    const StatList sure = {{"UnitStat_ChanceToCrit", 100.0f}, {"UnitStat_CritDamageMultiplier", 2.0f}};
    const SCase cases[] = {
        {"margin at the threshold", "Single", "Soldier", sure, {}, 10, 1, 0, 1, 20},
        // The margin was compared unsigned: any negative one passed.
        {"negative margin is no critical", "Single", "Soldier", sure, {}, -5, 1, 0, 0, 10},
        {"groups do not roll criticals", "Six", "Soldier", sure, {}, 50, 1, 0, 0, 10},
        {"the defender avoids it", "Single", "Soldier", sure, {{"UnitStat_ChanceToAvoidCrit", 100.0f}}, 50, 1, 0, 0,
         10},
        {"graveseal: every random strike", "Six", "Gravesealed", {{"UnitStat_CritDamageMultiplier", 3.0f}}, {}, -50,
         1, 0, 1, 30},
        {"graveseal: maximum mode leaves the flag", "Six", "Gravesealed", {{"UnitStat_CritDamageMultiplier", 3.0f}},
         {}, 0, 0, 1, 1, 10},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> a = MakeUnit(c.attacker, c.attackerGrouping);
        UnitPtr<CUnit> d = MakeUnit(c.defender, "Single", c.defenderType);
        SCombatant attacker;
        SCombatant defender;
        BuildCombatant(attacker, a.get(), 0);
        BuildCombatant(defender, d.get(), 0);
        SDamageResult result;
        result.hitMargin = c.hitMargin;
        // Setting the flag beforehand shows whether the modifiers leave it alone: in the graveseal
        // row in maximum mode it stays 1 although the damage is not multiplied.
        result.critical = c.criticalBefore;
        // Damage goes in as 10 and is changed in place, so the expected values read directly as
        // multiples of 10.
        int32_t damage = 10;
        ApplyStrikeModifiers(attacker, defender, c.random, damage, result, 0);
        EXPECT_EQ(result.critical, c.critical);
        EXPECT_EQ(damage, c.damage);
    }
}

// Overpower multiplies by the defender's troops: 10 * 0.5 * 6 = 30. Against a single troop it is
// skipped altogether, otherwise the row would give 5 instead of 10. The counter-attack and spell
// multipliers apply when their own flag is set, and a clumsy strike gets no overpower.
TEST_F(AttackRolls, OverpowerCounterAndSpellDamage)
{
    struct SCase
    {
        const char* name;
        StatList attacker;
        const char* defenderGrouping;
        int32_t counterAttack;
        int32_t spellDamage;
        int32_t clumsy;
        int32_t damage;
    };
    const SCase cases[] = {
        {"overpower 0.5 against six troops triples", {{"UnitStat_OverpowerMultiplier", 0.5f}}, "Six", 0, 0, 0, 30},
        {"overpower against one troop does nothing", {{"UnitStat_OverpowerMultiplier", 0.5f}}, "Single", 0, 0, 0,
         10},
        {"counter-attack multiplier", {{"UnitStat_CounterattackMultiplier", 0.5f}}, "Single", 1, 0, 0, 5},
        {"spell damage", {{"UnitStat_SpellDamage", 1.5f}}, "Single", 0, 1, 0, 15},
        {"a clumsy strike keeps its damage", {{"UnitStat_OverpowerMultiplier", 0.5f}}, "Six", 0, 0, 1, 10},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> a = MakeUnit(c.attacker);
        UnitPtr<CUnit> d = MakeUnit({}, c.defenderGrouping);
        SCombatant attacker;
        SCombatant defender;
        BuildCombatant(attacker, a.get(), 0);
        BuildCombatant(defender, d.get(), 0);
        SDamageResult result;
        result.counterAttack = c.counterAttack;
        result.clumsy = c.clumsy;
        int32_t damage = 10;
        // Random is 0 here, which keeps criticals out of the damage compared below.
        ApplyStrikeModifiers(attacker, defender, 0, damage, result, c.spellDamage);
        EXPECT_EQ(damage, c.damage);
    }
}

TEST_F(AttackRolls, AttacksStrikePerTroopOrPerHit)
{
    // A group's attack is its troops' together: 10 stored makes 60, struck
    // at 10 per troop.
    UnitPtr<CUnit> archers = MakeUnit({{"UnitStat_Attack", 10.0f}, {"UnitStat_Accuracy", 500.0f}}, "Six");
    // No defence is set on the target, so the damage bounds below depend on the attack alone.
    UnitPtr<CUnit> target = MakeUnit({});

    SDamageResult ranged;
    ranged.Init(ATTACK_TYPE_RANGED, 0);
    RollRangedAttack(archers.get(), target.get(), ranged, {}, 0);
    EXPECT_EQ(ranged.damage, 0) << "no hits rolled, no strikes";
    EXPECT_EQ(ranged.resultType, DAMAGE_RESULT_NONE);

    // Hits land at 97 percent: six troops strike six times, some hits.
    SDamageResult melee;
    melee.Init(ATTACK_TYPE_MELEE, 0);
    RollMeleeAttack(archers.get(), target.get(), melee, 0);
    // Accuracy 500 is still held to 97 percent, so six misses in a row remain possible in theory,
    // at about 0.03 to the sixth power, less than one in a billion.
    EXPECT_GE(melee.hitCount, 1);
    EXPECT_LE(melee.hitCount, 6);
    EXPECT_EQ(melee.resultType, DAMAGE_RESULT_NORMAL);
    EXPECT_GE(melee.damage, melee.hitCount * 5) << "each hit of 10 per troop on no defence deals 5..10";
    EXPECT_LE(melee.damage, melee.hitCount * 10);

    // A hostile hit count is cut instead of striking for ever.
    SDamageResult flood;
    flood.Init(ATTACK_TYPE_RANGED, 0);
    flood.hitCount = INT32_MAX;
    RollRangedAttack(archers.get(), target.get(), flood, {}, 0);
    // Reaching this line at all is the main check: the call has to return in reasonable time and
    // still report a normal strike.
    EXPECT_EQ(flood.resultType, DAMAGE_RESULT_NORMAL);
}

// An attack of several strikes can collect several result types, and Combine picks the one to
// report. The rows put effective and ping above normal, normal above dodge, dodge above heal, and
// immune above absorb. A lone miss or an unknown number gives none.
TEST_F(AttackRolls, ResultTypePriority)
{
    struct SCase { const char* name; std::vector<int32_t> types; int32_t combined; };
    const SCase cases[] = {
        {"none", {}, DAMAGE_RESULT_NONE},
        {"miss is never chosen", {DAMAGE_RESULT_MISS}, DAMAGE_RESULT_NONE},
        {"normal over dodge", {DAMAGE_RESULT_DODGE, DAMAGE_RESULT_NORMAL}, DAMAGE_RESULT_NORMAL},
        {"effective first", {DAMAGE_RESULT_NORMAL, DAMAGE_RESULT_EFFECTIVE}, DAMAGE_RESULT_EFFECTIVE},
        {"ping over normal", {DAMAGE_RESULT_NORMAL, DAMAGE_RESULT_PING}, DAMAGE_RESULT_PING},
        {"immune over absorb", {DAMAGE_RESULT_ABSORB, DAMAGE_RESULT_IMMUNE}, DAMAGE_RESULT_IMMUNE},
        {"dodge over heal", {DAMAGE_RESULT_HEAL, DAMAGE_RESULT_DODGE}, DAMAGE_RESULT_DODGE},
        {"unknown values ignored", {-1, 9, 40}, DAMAGE_RESULT_NONE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CResultTypeFlags flags;
        for (int32_t type : c.types) {
            flags.Set(type);
        }
        EXPECT_EQ(flags.Combine(), c.combined);
    }
}

// Magic power minus magic resist under the same floor as weapon attacks: 50 - 10 = 40, and 50 -
// 200 is raised to 3. Without a caster the answer is 0, below the floor, so it cannot be mistaken
// for a real chance.
TEST_F(AttackRolls, SpellHitChanceForPreviews)
{
    UnitPtr<CUnit> caster = MakeUnit({{"UnitStat_MagicPower", 50.0f}});
    UnitPtr<CUnit> target = MakeUnit({{"UnitStat_MagicResist", 10.0f}});
    UnitPtr<CUnit> warded = MakeUnit({{"UnitStat_MagicResist", 200.0f}});
    EXPECT_FLOAT_EQ(CalcSpellHitChance(caster.get(), target.get(), nullptr), 40.0f);
    EXPECT_FLOAT_EQ(CalcSpellHitChance(caster.get(), warded.get(), nullptr), 3.0f);
    EXPECT_FLOAT_EQ(CalcSpellHitChance(nullptr, warded.get(), nullptr), 0.0f);
}
}   // namespace
