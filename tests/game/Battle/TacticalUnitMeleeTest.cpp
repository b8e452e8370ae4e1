/*
 * Plays melee attacks between two fighters through PerformMeleeAttack and checks the damage, the
 * counter-attack and the special results that follow from their stats. Where the roll matters,
 * CrtSrand is called shortly before the attack to make it repeatable, and RollAfterSeed tells
 * beforehand what damage a seed gives. An attack uses up the attacker's action, so tests that
 * strike again with the same unit call SetCanAttack(1) first. Results are read from both units,
 * because the defender's last damage result describes the blow and the attacker's describes the
 * counter-attack.
 */
#include "tests/game/Battle/TacticalDuelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Sure hits (97 in 100) of 10..20 damage against an undefended unit, no
// criticals or bashes.
const std::vector<std::pair<const char*, float>> STRIKER = {{"UnitStat_Accuracy", 1000.0f}, {"UnitStat_Attack", 20.0f}};

class TacticalUnitMeleeTest : public CTacticalDuelTest
{
};

// The defender has 5 hit points and a hit rolls at least 10, so a hit is sure to kill. Its one
// counter-attack is there to show that death, not an empty store, prevents the answer.
TEST_F(TacticalUnitMeleeTest, HitThatKillsWritesTheDeathAndEndsTheAttackersTurn)
{
    CTacticalUnit* attacker = MakeFighter(STRIKER, SIDE_A);
    CTacticalUnit* defender = MakeFighter({{"UnitStat_HitPoints", 5.0f}, {"UnitStat_MaxCounterAttack", 1.0f}},
                                          SIDE_B, 1, 0);
    // Even a striker this accurate misses now and then, so this makes sure that seed 3 gives a
    // hit. The same seed is set again below, so that the real attack repeats the roll tried out
    // here.
    ASSERT_GT(RollAfterSeed(3, attacker->GetWorldUnit(), defender->GetWorldUnit()), 0);
    const int32_t attackerHitPoints = attacker->GetHitPoints();
    platform::CrtSrand(3);
    attacker->PerformMeleeAttack(defender);

    EXPECT_EQ(defender->GetHitPoints(), 0);
    EXPECT_EQ(defender->IsDead(), 1);
    // The whole roll counts as dealt, not only the 5 hit points it took.
    EXPECT_GE(attacker->GetLastDamageDealt(), 5);
    EXPECT_TRUE(LogHas(attacker, "has fallen"));
    // The dead strike no more: no counter-attack came.
    EXPECT_EQ(attacker->GetHitPoints(), attackerHitPoints);
    EXPECT_EQ(defender->HasCounterAttacked(), 0);
    EXPECT_EQ(attacker->CanAct(), 0);
    EXPECT_EQ(attacker->CanMoveThisTurn(), 0);
    EXPECT_EQ(attacker->IsOpeningAttack(), 0);
    EXPECT_EQ(attacker->GetLastMeleeTarget(), defender);
    EXPECT_EQ(defender->GetLastDamageResult().textShown, 0);
    // With nothing to play the exchange the fallen leave at once, as the
    // exchange's animation would have them: none strikes them a second time.
    EXPECT_TRUE(defender->CBasicGameObject::IsDestroyed());
    EXPECT_EQ(attacker->CanMeleeAttack(defender, 0, 0), 0);
}

// With 500 hit points the defender outlives both attacks, so only its store of one counter-attack
// can decide whether it answers.
TEST_F(TacticalUnitMeleeTest, DefenderCounterAttacksOnlyWhileItHasCounterAttacksLeft)
{
    CTacticalUnit* attacker = MakeFighter(STRIKER, SIDE_A);
    CTacticalUnit* defender = MakeFighter(
        {{"UnitStat_HitPoints", 500.0f}, {"UnitStat_Accuracy", 1000.0f}, {"UnitStat_Attack", 20.0f},
         {"UnitStat_MaxCounterAttack", 1.0f}, {"UnitStat_CounterattackMultiplier", 1.0f}},
        SIDE_B, 1, 0);
    const int32_t attackerHitPoints = attacker->GetHitPoints();
    platform::CrtSrand(5);
    attacker->PerformMeleeAttack(defender);
    // With nothing to watch the counter-attack has played when the exchange
    // returns: its mark is spent.
    EXPECT_EQ(defender->HasCounterAttacked(), 0);
    EXPECT_EQ(defender->GetWorldUnit()->GetCounterAttacksLeft(), 0);
    EXPECT_TRUE(LogHas(attacker, "strikes back"));
    EXPECT_EQ(attacker->GetLastDamageResult().counterAttack, 1);
    EXPECT_GT(defender->GetLastDamageDealt(), 0);
    // The attacker is hurt by nothing but the counter-attack, so its loss has to equal the damage
    // the defender dealt.
    EXPECT_EQ(attackerHitPoints - attacker->GetHitPoints(), defender->GetLastDamageDealt());

    const int32_t hitPoints = attacker->GetHitPoints();
    ClearLogs(attacker);
    // Gives back the action spent on the first attack; the defender's counter-attack is not given
    // back, so this time no answer comes.
    attacker->SetCanAttack(1);
    attacker->PerformMeleeAttack(defender);
    EXPECT_EQ(attacker->GetHitPoints(), hitPoints);
    EXPECT_FALSE(LogHas(attacker, "strikes back"));
}

// Two units of one side are no valid targets for each other unless the third argument of
// CanMeleeAttack is 1. A blow struck anyway brings no answer and leaves the ally's counter-attack
// unspent.
TEST_F(TacticalUnitMeleeTest, UnitsOfOneOwnerNeverCounterAttackEachOther)
{
    CTacticalUnit* attacker = MakeFighter(STRIKER, SIDE_A);
    CTacticalUnit* ally = MakeFighter(
        {{"UnitStat_HitPoints", 500.0f}, {"UnitStat_Attack", 20.0f}, {"UnitStat_MaxCounterAttack", 1.0f}}, SIDE_A,
        1, 0);
    EXPECT_EQ(attacker->CanMeleeAttack(ally, 0, 0), 0);
    EXPECT_EQ(attacker->CanMeleeAttack(ally, 0, 1), 1);
    const int32_t attackerHitPoints = attacker->GetHitPoints();
    attacker->PerformMeleeAttack(ally);
    EXPECT_EQ(ally->HasCounterAttacked(), 0);
    EXPECT_EQ(ally->GetWorldUnit()->GetCounterAttacksLeft(), 1);
    EXPECT_FALSE(LogHas(attacker, "strikes back"));
    EXPECT_EQ(attacker->GetHitPoints(), attackerHitPoints);
}

// The diagonal neighbour is within reach and the unit two tiles away is not. A second argument of
// 1 lifts the distance limit, and an attacker lying prone cannot strike even a neighbour.
TEST_F(TacticalUnitMeleeTest, ReachCountsBothFootprintsAndOneTile)
{
    CTacticalUnit* attacker = MakeFighter(STRIKER, SIDE_A);
    CTacticalUnit* near = MakeFighter({}, SIDE_B, 1, 1);
    CTacticalUnit* far = MakeFighter({}, SIDE_B, 2, 0);
    EXPECT_EQ(attacker->CanMeleeAttack(near, 0, 0), 1);
    EXPECT_EQ(attacker->CanMeleeAttack(far, 0, 0), 0);
    EXPECT_EQ(attacker->CanMeleeAttack(far, 1, 0), 1);
    attacker->SetKnockedProne(1);
    EXPECT_EQ(attacker->CanMeleeAttack(near, 0, 0), 0);
}

// The count goes up before the damage is worked out, so the first scoring attack already has one
// step of the bonus. A roll of 12 on the third attack gives 12 + 12 * 3 * 0.5 = 30.
TEST_F(TacticalUnitMeleeTest, EnrageRaisesEachScoringAttackByTheCount)
{
    CTacticalUnit* attacker = MakeFighter(
        {{"UnitStat_Accuracy", 1000.0f}, {"UnitStat_Attack", 20.0f}, {"UnitStat_Enrage_Damage_Bonus", 0.5f}}, SIDE_A);
    CTacticalUnit* defender = MakeFighter({{"UnitStat_HitPoints", 1000.0f}}, SIDE_B, 1, 0);
    // The seed doubles as the number of the attack, which holds only while each seed scores; the
    // assert on the roll guards that.
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        const int32_t rolled = RollAfterSeed(seed, attacker->GetWorldUnit(), defender->GetWorldUnit());
        ASSERT_GT(rolled, 0);
        platform::CrtSrand(seed);
        attacker->SetCanAttack(1);
        const int32_t before = defender->GetHitPoints();
        attacker->PerformMeleeAttack(defender);
        ASSERT_EQ(attacker->GetEnrageCount(), seed);
        // The sum is made in double and cut off, not rounded: a roll of 15 on the first attack
        // gives 22.5 and counts as 22.
        const int32_t expected = int32_t(double(rolled) + double(rolled) * double(seed) * 0.5);
        EXPECT_EQ(attacker->GetLastDamageDealt(), expected) << "attack " << seed;
        EXPECT_EQ(before - defender->GetHitPoints(), expected) << "attack " << seed;
    }
}

// A full chance to avoid falling keeps the defender on its feet, but the bash still costs it the
// counter-attack and still leaves one temporary modifier on it.
TEST_F(TacticalUnitMeleeTest, BashKnocksTheDefenderDownAndStopsItsCounterAttack)
{
    struct SCase
    {
        float avoidProne;
        int32_t knockedDown;
    };
    for (const SCase& c : {SCase{0.0f, 1}, SCase{100.0f, 0}}) {
        CTacticalUnit* attacker = MakeFighter(
            {{"UnitStat_Accuracy", 1000.0f}, {"UnitStat_Attack", 200.0f}, {"UnitStat_BashChance", 100.0f}}, SIDE_A);
        CTacticalUnit* defender = MakeFighter(
            {{"UnitStat_HitPoints", 500.0f}, {"UnitStat_Attack", 20.0f}, {"UnitStat_Accuracy", 1000.0f},
             {"UnitStat_MaxCounterAttack", 1.0f}, {"UnitStat_ChanceToAvoidProne", c.avoidProne}},
            SIDE_B, 1, 0);
        const int32_t attackerHitPoints = attacker->GetHitPoints();
        platform::CrtSrand(2);
        attacker->PerformMeleeAttack(defender);
        ASSERT_EQ(defender->GetLastDamageResult().bash, 1);
        EXPECT_EQ(defender->IsKnockedProne(), c.knockedDown) << c.avoidProne;
        EXPECT_EQ(defender->HasCounterAttacked(), 0);
        // The counter-attack mark is also clear after a counter-attack has played, so the
        // attacker's unchanged hit points are the stronger proof that none came.
        EXPECT_EQ(attacker->GetHitPoints(), attackerHitPoints);
        EXPECT_EQ(defender->GetTemporaryModifiers().size(), 1u);
    }
}

// The attack only marks the backswing as pending; PerformBackswing has to be called to strike it.
// The defender's counter-attacks are counted around that call to show that none is spent on it.
TEST_F(TacticalUnitMeleeTest, MissMayBringABackswingWithoutCounterAttack)
{
    CTacticalUnit* attacker = MakeFighter(
        {{"UnitStat_Accuracy", -1000.0f}, {"UnitStat_Attack", 20.0f}, {"UnitStat_BackswingChance", 100.0f}}, SIDE_A);
    CTacticalUnit* defender = MakeFighter(
        {{"UnitStat_HitPoints", 500.0f}, {"UnitStat_MaxCounterAttack", 1.0f}}, SIDE_B, 1, 0);
    platform::CrtSrand(1);
    attacker->PerformMeleeAttack(defender);
    ASSERT_EQ(attacker->GetLastDamageDealt(), 0);
    EXPECT_EQ(attacker->IsBackswingPending(), 1);
    EXPECT_EQ(attacker->IsMaulActive(), 0);

    const int32_t counters = defender->GetWorldUnit()->GetCounterAttacksLeft();
    attacker->PerformBackswing(defender);
    EXPECT_EQ(defender->GetLastDamageResult().backswing, 1);
    EXPECT_TRUE(LogHas(attacker, "Backswing"));
    EXPECT_EQ(defender->GetWorldUnit()->GetCounterAttacksLeft(), counters);
    EXPECT_EQ(attacker->CanAct(), 0);
}

TEST_F(TacticalUnitMeleeTest, MaulStartsOnAScoringAttackAndAMissEndsIt)
{
    CTacticalUnit* attacker = MakeFighter(
        {{"UnitStat_Accuracy", 1000.0f}, {"UnitStat_Attack", 20.0f}, {"UnitStat_MaulChance", 100.0f}}, SIDE_A);
    CTacticalUnit* defender = MakeFighter({{"UnitStat_HitPoints", 500.0f}}, SIDE_B, 1, 0);
    platform::CrtSrand(4);
    attacker->PerformMeleeAttack(defender);
    ASSERT_GT(attacker->GetLastDamageDealt(), 0);
    EXPECT_EQ(attacker->IsMaulActive(), 1);

    // The stored accuracy is turned round and the stats are refreshed before the second attack, so
    // the seed that scored above now gives a miss.
    attacker->GetWorldUnit()->SetStoredStat("UnitStat_Accuracy", -1000.0f);
    attacker->GetWorldUnit()->RefreshStats();
    attacker->SetCanAttack(1);
    platform::CrtSrand(4);
    attacker->PerformMeleeAttack(defender);
    ASSERT_EQ(attacker->GetLastDamageDealt(), 0);
    EXPECT_EQ(attacker->IsMaulActive(), 0);
    // The state from before the attack is kept apart from the current one, so a miss that ends the
    // maul can still be told from a miss without one.
    EXPECT_EQ(attacker->WasMaulActiveBefore(), 1);
}

// The two marks exclude each other: 1000 mana pays for the whole roll, 3 mana for only a part of
// it.
TEST_F(TacticalUnitMeleeTest, ManaShieldMarksTheAttackItPaidFor)
{
    struct SCase
    {
        float mana;
        int32_t full;
        int32_t partial;
    };
    for (const SCase& c : {SCase{1000.0f, 1, 0}, SCase{3.0f, 0, 1}}) {
        Player(SIDE_B)->SetResourceAmount("Mana", c.mana, 1);
        CTacticalUnit* attacker = MakeFighter(STRIKER, SIDE_A);
        CTacticalUnit* defender = MakeFighter({{"UnitStat_HitPoints", 500.0f}}, SIDE_B, 1, 0);
        defender->GetWorldUnit()->SetManaShield(1);
        platform::CrtSrand(6);
        attacker->PerformMeleeAttack(defender);
        // The damage must exceed 3, or the smaller purse would cover it all. It counts as dealt
        // even when mana paid for it.
        ASSERT_GT(attacker->GetLastDamageDealt(), 3);
        EXPECT_EQ(defender->GetLastDamageResult().manaShieldFull, c.full) << c.mana;
        EXPECT_EQ(defender->GetLastDamageResult().manaShieldPartial, c.partial) << c.mana;
    }
}
}   // namespace
