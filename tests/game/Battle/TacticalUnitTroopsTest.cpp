/*
 * Checks how a tactical unit's troops follow its hit points, its unit type and the blows it takes.
 * Hit points set the troop count, the living count decides which models are shown dead, and
 * ApplyHitReaction brings the living count into line after a hit. Walking is driven frame by frame
 * through UpdateTroopMovement, which also moves the unit between its walking and idle states. Most
 * tests run a table of cases with a fresh unit for each, so nothing carries over.
 */
#include "game/Battle/TacticalUnit.h"

#include "game/Battle/DamageResult.h"
#include "tests/game/Battle/TacticalUnitTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{
using TacticalUnitTroops = CTacticalUnitTest;

TEST_F(TacticalUnitTroops, LossesTakeTheFirstTroopModelsAway)
{
    struct SCase { const char* name; int32_t models; int32_t living; int32_t dead; int32_t lead; };
    // Models die from index 0 upwards, and the lead troop is the first one left, or -1 when none
    // is. Counts are capped at 20: with 25 models and 18 living, 20 - 18 = 2 are dead and the lead
    // is 2. With 22 living the difference is negative, so none are dead.
    const SCase cases[] = {
        {"6 models, 4 living", 6, 4, 2, 2},
        {"all living", 6, 6, 0, 0},
        {"none living", 3, 0, 3, -1},
        {"more than 20 count as 20", 25, 22, 0, 0},
        {"20 of 25 models, 18 living", 25, 18, 2, 2},
    };
    // One world unit serves all cases. Each tactical unit is freed at the end of its pass, which
    // clears the world unit's pointer before the next one binds.
    UnitPtr<CUnit> world = MakeWorldUnit({}, "Six");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TacticalUnitPtr unit = MakeTacticalUnit(world.get());
        unit->SetTroopModelCount(c.models);
        unit->SetLivingTroops(c.living);
        unit->RefreshTroopModels();
        int32_t dead = 0;
        // The count runs over all the models, so those past the twentieth are shown to stay up
        // too.
        for (int32_t i = 0; i < c.models; ++i) {
            dead += unit->GetTroop(i)->shownDead;
            if (i < c.dead) {
                EXPECT_EQ(unit->GetTroop(i)->shownDead, 1) << i;
            }
        }
        EXPECT_EQ(dead, c.dead);
        EXPECT_EQ(unit->GetLeadTroop(), c.lead);
    }
}

TEST_F(TacticalUnitTroops, TroopCountFollowsTheHitPoints)
{
    struct SCase { const char* name; const char* grouping; int32_t maxHitPoints; int32_t hitPoints; int32_t troops; };
    // The count is troops * hit points / maximum, rounded up: 6 * 51 / 60 = 5.1 gives 6, 6 * 50 /
    // 60 gives 5, and a single point still keeps one troop. Zero hit points or a zero maximum
    // leave the count as it was, which also avoids a division by zero.
    const SCase cases[] = {
        {"full", "Six", 60, 60, 6},
        {"one point into the sixth troop", "Six", 60, 51, 6},
        {"exactly five troops", "Six", 60, 50, 5},
        {"a scratch of a troop left", "Six", 60, 1, 1},
        {"no hit points keeps the count", "Six", 60, 0, 6},
        {"a zero maximum keeps the count", "Six", 0, 30, 6},
        {"a single troop never changes", "Single", 60, 10, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> world = MakeWorldUnit({}, c.grouping);
        TacticalUnitPtr unit = MakeTacticalUnit(world.get());
        ASSERT_EQ(unit->GetTroopCount(), std::string(c.grouping) == "Six" ? 6 : 1);
        // The maximum goes in before the hit points, so the count asked for below is worked out
        // from both new values.
        unit->SetMaxHitPoints(c.maxHitPoints);
        unit->SetHitPoints(c.hitPoints);
        EXPECT_EQ(unit->GetTroopCount(), c.troops);
    }
}

TEST_F(TacticalUnitTroops, TroopScaleFromTheUnitType)
{
    struct SCase { const char* name; const char* type; float multiplier; float scale; };
    // The tactical scale wins over the model scale: Soldier gives 2 * 0.45 = 0.9, although its
    // model scale is 5. Giant has no tactical scale and falls back to 3 * 0.45 = 1.35. A
    // multiplier of 0 must not shrink the troops to nothing.
    const SCase cases[] = {
        {"tactical scale", "Soldier", 1.0f, 2.0f * 0.45f},
        {"model scale when no tactical scale", "Giant", 1.0f, 3.0f * 0.45f},
        {"multiplier", "Soldier", 2.0f, 2.0f * 0.45f * 2.0f},
        {"a multiplier of 0 counts as 1", "Soldier", 0.0f, 2.0f * 0.45f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> world = MakeWorldUnit({{"UnitStat_TacticalScaleMultiplier", c.multiplier}}, "Single", c.type);
        TacticalUnitPtr unit = MakeTacticalUnit(world.get());
        EXPECT_FLOAT_EQ(unit->GetTroopScale(), c.scale);
    }
}

TEST_F(TacticalUnitTroops, TroopsWalkToTheirTargetsAndTheUnitGoesIdle)
{
    TacticalUnitPtr unit(new CTacticalUnit());
    unit->SetMoveSpeed(10.0f);
    unit->SetTroopModelCount(2);
    unit->SetTroopTargetPosition(0, SVector3{30.0f, 0.0f, 0.0f});
    // Closer than the walking distance: the troop stays.
    unit->SetTroopTargetPosition(1, SVector3{1.0f, 1.0f, 0.0f});
    EXPECT_EQ(unit->GetTroop(1)->walking, 0);

    // Speed 10 for 2 seconds covers 20 of the 30 units. The next call has 10 left to go and stops
    // at the target instead of running on to 40.
    EXPECT_EQ(unit->UpdateTroopMovement(2.0f), 0);
    EXPECT_FLOAT_EQ(unit->GetTroop(0)->position.x, 20.0f);
    EXPECT_EQ(unit->GetActionState(), CTacticalUnit::STATE_WALKING_TROOPS);
    EXPECT_EQ(unit->UpdateTroopMovement(2.0f), 0);
    EXPECT_FLOAT_EQ(unit->GetTroop(0)->position.x, 30.0f);
    // The call in which the last troop arrives still answers 0. The following one finds nobody
    // walking, answers 1 and sets the unit idle.
    EXPECT_EQ(unit->UpdateTroopMovement(0.1f), 1);
    EXPECT_EQ(unit->GetActionState(), CTacticalUnit::STATE_IDLE);

    // A troop less than 0.01 short of its target arrives in that frame.
    STacticalTroop* troop = unit->GetTroop(0);
    // The fields are set directly because SetTroopTargetPosition would leave a troop this close to
    // its target standing.
    troop->walking = 1;
    troop->targetPosition = SVector3{30.009f, 0.0f, 0.0f};
    // With no time passed the troop cannot walk, so the position below can only come from snapping
    // to the target.
    EXPECT_EQ(unit->StepTroop(0, 0.0f), 1);
    EXPECT_FLOAT_EQ(troop->position.x, 30.009f);
    // An index past the two models counts as arrived, so a missing troop cannot hold up the unit.
    EXPECT_EQ(unit->StepTroop(5, 1.0f), 1);
}

TEST_F(TacticalUnitTroops, HitReactions)
{
    struct SCase { const char* name; int32_t dead; int32_t kind; int32_t prone; int32_t state; int32_t hit; };
    const SCase cases[] = {
        {"dodge", 0, DAMAGE_RESULT_DODGE, 0, CTacticalUnit::STATE_DODGING, 0},
        {"absorbed", 0, DAMAGE_RESULT_ABSORB, 0, CTacticalUnit::STATE_BLOCKING, 0},
        {"plain hit", 0, DAMAGE_RESULT_NORMAL, 0, CTacticalUnit::STATE_HIT, 1},
        {"dead without world units", 1, DAMAGE_RESULT_NORMAL, 0, CTacticalUnit::STATE_HIT, 1},
        {"dead lying prone", 1, DAMAGE_RESULT_NORMAL, 1, CTacticalUnit::STATE_FALLING_PRONE, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TacticalUnitPtr attacker(new CTacticalUnit());
        TacticalUnitPtr target(new CTacticalUnit());
        target->SetDead(c.dead);
        if (c.prone != 0) {
            // The unit is put in melee first, since a unit in melee keeps its state when knocked
            // prone. The falling state is then left for the hit reaction to set.
            target->SetInMelee(1);
            target->SetKnockedProne(1);
        }
        // Starts at 0 for each case, so a 1 can only come from the call. Dodged and absorbed blows
        // must leave it at 0.
        int32_t hit = 0;
        CTacticalUnit::ApplyHitReaction(attacker.get(), target.get(), c.kind, hit);
        EXPECT_EQ(target->GetActionState(), c.state);
        EXPECT_EQ(hit, c.hit);
    }
}

TEST_F(TacticalUnitTroops, AHitTakesTheLostTroopsAway)
{
    UnitPtr<CUnit> world = MakeWorldUnit({}, "Six");
    TacticalUnitPtr attacker(new CTacticalUnit());
    TacticalUnitPtr target = MakeTacticalUnit(world.get());
    target->SetMaxHitPoints(60);
    target->SetHitPoints(25);
    // 6 * 25 / 60 = 2.5 rounds up to 3. The living count stays at 6 until the hit reaction is
    // applied, so the models fall with the blow and not when the hit points change.
    EXPECT_EQ(target->GetTroopCount(), 3);
    EXPECT_EQ(target->GetLivingTroops(), 6);
    int32_t hit = 0;
    CTacticalUnit::ApplyHitReaction(attacker.get(), target.get(), DAMAGE_RESULT_NORMAL, hit);
    EXPECT_EQ(target->GetLivingTroops(), 3);

    // A killer without a world unit has no rating to throw the dead back with.
    target->SetDead(1);
    CTacticalUnit::ApplyHitReaction(attacker.get(), target.get(), DAMAGE_RESULT_NORMAL, hit);
    // Left unset on purpose: an answer of 0 means there is no flyback to read from them.
    float values[4];
    int32_t extras[2];
    EXPECT_EQ(target->GetDeathFlyback(values, extras), 0);
}

TEST(TacticalTroopFacing, AngleAgainstTheNegativeYAxis)
{
    const float pi = std::numbers::pi_v<float>;
    struct SCase { const char* name; SVector3 to; float angle; };
    // Angles grow towards -x and shrink towards +x. Straight up must give -pi: +pi is the same
    // direction, but the comparison would reject it.
    const SCase cases[] = {
        {"straight down -y", {0.0f, -5.0f, 0.0f}, -0.0f},
        {"to +x", {5.0f, 0.0f, 0.0f}, -pi / 2.0f},
        {"to -x", {-5.0f, 0.0f, 0.0f}, pi / 2.0f},
        {"straight up +y", {0.0f, 5.0f, 0.0f}, -pi},
        {"height is ignored", {5.0f, 0.0f, 40.0f}, -pi / 2.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ComputeTroopFacingAngle(SVector3{}, c.to), c.angle, 1e-5f);
    }
}
}
