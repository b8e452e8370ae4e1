/*
 * Puts timed modifiers and spell cooldowns on a unit and follows them over its turns. MakeTimed
 * builds a modifier and its instance, and AddTemporaryModifier decides whether the instance stays
 * and which earlier one it pushes out. OnUnitTurnStart applies the effects of those in force, and
 * OnUnitTurnEnd counts durations and cooldowns down, so tests over several turns call the two in
 * that order.
 */
#include "tests/game/Battle/TacticalDuelTestSupport.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include <gtest/gtest.h>

namespace
{
class TacticalUnitModifiersTest : public CTacticalDuelTest
{
protected:
    // A battle modifier on the unit cast by caster (null: not cast in this
    // battle) with the attribute, value, duration and attack stat.
    static SmartPtr<COrvaneGameModifierInstance> MakeTimed(CTacticalUnit* caster, const char* attribute, float value,
                                                           int32_t duration, const char* attackStat = "")
    {
        // This reference ends with the helper, yet tests read the definition later through
        // PeekModifier, so the instance has to keep it alive.
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->Value = value;
        modifier->Duration = duration;
        modifier->SetAttackStat(attackStat);
        modifier->SetModType("TacticalUnit", 0);
        modifier->SetAttribute(attribute, 1);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        if (instance && caster != nullptr) {
            instance->SetActingTacticalUnit(caster);
        }
        return instance;
    }
};

// Of two modifiers with the same sign on one attack stat, the one further from zero stays: -5
// beats -3 in either order. Equal values are decided by the turns left, where -1 is endless and
// beats 3. Opposite signs stand side by side, and a resistance of 100 turns both penalties away.
TEST_F(TacticalUnitModifiersTest, TimedModifiersOnOneAttackStatDoNotStack)
{
    struct SCase
    {
        const char* name;
        float standingValue;
        int32_t standingTurns;
        float incomingValue;
        int32_t incomingTurns;
        float resist;
        std::vector<float> kept;
    };
    const SCase cases[] = {
        {"stronger penalty stays", -5.0f, 2, -3.0f, 2, 0.0f, {-5.0f}},
        {"weaker penalty gives way", -3.0f, 2, -5.0f, 2, 0.0f, {-5.0f}},
        {"larger bonus replaces", 3.0f, 2, 5.0f, 2, 0.0f, {5.0f}},
        {"equal: more turns replaces", -5.0f, 1, -5.0f, 3, 0.0f, {-5.0f}},
        {"equal: endless stays", -5.0f, -1, -5.0f, 3, 0.0f, {-5.0f}},
        {"mixed signs both stay", -5.0f, 2, 3.0f, 2, 0.0f, {-5.0f, 3.0f}},
        {"full resistance refuses", -5.0f, 2, -3.0f, 2, 100.0f, {}},
    };
    for (const SCase& c : cases) {
        CTacticalUnit* unit = MakeFighter({{"UnitStat_Resist", c.resist}}, SIDE_A);
        SmartPtr<COrvaneGameModifierInstance> standing =
            MakeTimed(unit, "Weaken", c.standingValue, c.standingTurns, "UnitStat_Attack");
        SmartPtr<COrvaneGameModifierInstance> incoming =
            MakeTimed(unit, "Weaken", c.incomingValue, c.incomingTurns, "UnitStat_Attack");
        unit->AddTemporaryModifier(standing.Get());
        unit->AddTemporaryModifier(incoming.Get());
        std::vector<float> kept;
        for (COrvaneGameModifierInstance* instance : unit->GetTemporaryModifiers()) {
            kept.push_back(instance->PeekModifier()->Value);
        }
        EXPECT_EQ(kept, c.kept) << c.name;
        // Both values are -5 here, so the list of values cannot tell which one stayed; the
        // instance itself is compared. Comparing the name pointers works because c refers to the
        // array's own element.
        if (c.name == cases[3].name) {
            EXPECT_EQ(unit->GetTemporaryModifiers().front(), incoming.Get());
        }
        if (c.name == cases[4].name) {
            EXPECT_EQ(unit->GetTemporaryModifiers().front(), standing.Get());
        }
    }
}

// The knock-down lasts two turns and is counted down at each turn's end, so turns 1 and 2 are lost
// and turn 3 is free. Healing goes on meanwhile, from 20 below the maximum to 15 and then 10.
TEST_F(TacticalUnitModifiersTest, KnockDownCostsTurnsUntilItExpiresWhileHealingGoesOn)
{
    CTacticalUnit* unit = MakeFighter({{"UnitStat_TacticalHealthRegen", 5.0f}}, SIDE_A);
    unit->SetHitPoints(unit->GetMaxHitPoints() - 20);
    SmartPtr<COrvaneGameModifierInstance> knockDown = MakeTimed(unit, "TargetKnockedProne", 0.0f, 2);
    unit->AddTemporaryModifier(knockDown.Get());
    ASSERT_EQ(unit->IsKnockedProne(), 1);
    for (int32_t turn = 1; turn <= 2; ++turn) {
        unit->OnUnitTurnStart();
        EXPECT_EQ(unit->CanAct(), 0) << turn;
        EXPECT_EQ(unit->GetMovesLeft(), 0) << turn;
        EXPECT_EQ(unit->GetHitPoints(), unit->GetMaxHitPoints() - 20 + 5 * turn) << turn;
        unit->OnUnitTurnEnd();
    }
    EXPECT_EQ(unit->IsKnockedProne(), 0);
    EXPECT_TRUE(unit->GetTemporaryModifiers().empty());
    unit->OnUnitTurnStart();
    EXPECT_EQ(unit->CanAct(), 1);
    EXPECT_EQ(unit->GetTurnCounter(), 3);
}

// The turn is lost when the roll does not exceed the chance, equality included: the highest roll,
// 32767, still loses at 1.0, and a roll of 0 loses even at 0.0, while 100 is above it.
TEST_F(TacticalUnitModifiersTest, ChanceToLoseNextTurnFollowsTheInstancesOwnRoll)
{
    struct SCase
    {
        float value;
        int32_t roll;
        int32_t loses;
    };
    for (const SCase& c : {SCase{1.0f, 32767, 1}, SCase{0.0f, 0, 1}, SCase{0.0f, 100, 0}}) {
        CTacticalUnit* unit = MakeFighter({}, SIDE_A);
        SmartPtr<COrvaneGameModifierInstance> chance = MakeTimed(unit, "ChanceToLoseNextTurn", c.value, 3);
        // The roll belongs to the instance and is fixed here, so the outcome needs no seeding of
        // the random generator.
        chance->SetRollSeed(c.roll);
        unit->AddTemporaryModifier(chance.Get());
        unit->OnUnitTurnStart();
        EXPECT_EQ(unit->CanAct(), 1 - c.loses) << c.value << " " << c.roll;
    }
}

// A cooldown of 2 reaches 0 after two turn ends, while -1 marks an endless one that the countdown
// leaves alone.
TEST_F(TacticalUnitModifiersTest, CooldownsCountDownAndEndlessOnesStay)
{
    CTacticalUnit* unit = MakeFighter({}, SIDE_A);
    unit->SetSpellCooldown("Firebolt", 2);
    unit->SetSpellCooldown("Wish", -1);
    unit->OnUnitTurnEnd();
    EXPECT_EQ(unit->GetSpellCooldown("Firebolt"), 1);
    unit->OnUnitTurnEnd();
    EXPECT_EQ(unit->GetSpellCooldown("Firebolt"), 0);
    EXPECT_EQ(unit->GetSpellCooldown("Wish"), -1);
}
}   // namespace
