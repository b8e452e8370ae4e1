/*
 * Checks a single CTacticalUnit against the world unit it stands in for: what binding copies, what
 * each turn allows, and how a unit is destroyed and released. Tests either bind a CUnit from
 * MakeWorldUnit through SetWorldUnit or use a bare unit to reach the answers given without one.
 * Units made with new sit in a TacticalUnitPtr, whose deleter destroys the unit and drops its last
 * reference. Units made by the object manager are held by plain pointer instead, since the manager
 * deletes them.
 */
#include "game/Battle/TacticalUnit.h"

#include "game/Defs/GameObjectKind.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "engine/Core/Process.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Battle/TacticalUnitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using TacticalUnit = CTacticalUnitTest;

TEST_F(TacticalUnit, BindingTakesTheWorldUnitsStateAndPointsItBack)
{
    // Hit points are set to 35 before binding, below the full 60, so a unit that took the maximum
    // instead of the current value would fail here.
    UnitPtr<CUnit> world = MakeWorldUnit({{"UnitStat_Moves", 40.0f}}, "Six");
    world->SetHitPoints(35);
    TacticalUnitPtr unit = MakeTacticalUnit(world.get());
    EXPECT_EQ(unit->GetObjectID(), 7);
    EXPECT_EQ(unit->GetMaxHitPoints(), world->GetHitPointsStat());
    EXPECT_EQ(unit->GetHitPoints(), 35);
    EXPECT_EQ(unit->GetTroopCount(), world->GetTroopCount(0));
    EXPECT_EQ(unit->GetLivingTroops(), unit->GetTroopCount());
    EXPECT_EQ(unit->GetMovesPerTurn(), 40);
    EXPECT_EQ(unit->GetMovesLeft(), 40);
    EXPECT_EQ(unit->GetFootprintRadius(), 1);
    EXPECT_EQ(unit->GetKind(), GAME_OBJECT_KIND_TACTICAL_UNIT);
    EXPECT_EQ(world->GetTacticalUnit(), unit.get());

    // The world unit outlives the battle and must not point at a freed unit.
    unit.reset();
    // Freeing the unit must clear the back pointer, because the world unit is still alive and
    // still asked for it.
    EXPECT_EQ(world->GetTacticalUnit(), nullptr);
}

TEST_F(TacticalUnit, WithoutAWorldUnitEveryAnswerIsNeutral)
{
    TacticalUnitPtr unit(new CTacticalUnit());
    EXPECT_EQ(unit->GetUnitTypeValue(), 4);
    EXPECT_EQ(unit->GetFootprintRadius(), 0);
    EXPECT_EQ(unit->GetMovementType(), 0);
    EXPECT_EQ(unit->GetCombatSpeedRating(), 0);
    EXPECT_FLOAT_EQ(unit->GetTroopScale(), 1.0f);
    // A cast request without a world unit is turned down with 0, and using an item is harmless, so
    // neither leaves the unit casting.
    EXPECT_EQ(unit->RequestCastTacticalSpell("Fireball", 1, 1, 5.0f), 0);
    unit->UseItem("Potion", 1);
    EXPECT_EQ(unit->IsCasting(), 0);
    // No graphic: ready unless an update of the graphic is pending.
    EXPECT_EQ(unit->IsReady(), 1);
    unit->SetActionState(CTacticalUnit::STATE_HIT, 0);
    EXPECT_EQ(unit->IsReady(), 0);
}

TEST_F(TacticalUnit, ActionCostsAndWhatTheTurnAllows)
{
    UnitPtr<CUnit> world =
        MakeWorldUnit({{"UnitStat_Moves", 30.0f}, {"UnitStat_TacticalMovementCostMultiplier", 1.55f}});
    TacticalUnitPtr unit = MakeTacticalUnit(world.get());
    struct SCase { int32_t action; float cost; };
    // Movement, action 0, is the cost the multiplier reaches: 20 * 1.55 = 31. The other costs stay
    // round tens although the same multiplier is set. Numbers just outside the range, -1 and 7,
    // cost nothing.
    const SCase costs[] = {{0, 31.0f}, {1, 10.0f}, {2, 20.0f}, {3, 30.0f}, {4, 20.0f}, {5, 10.0f}, {6, 10.0f},
                           {-1, 0.0f}, {7, 0.0f}};
    for (const SCase& c : costs) {
        SCOPED_TRACE(c.action);
        EXPECT_FLOAT_EQ(unit->GetActionCost(c.action), c.cost);
    }

    unit->SetMovesLeft(10);
    // The limit is inclusive: 10 moves left are enough for this action and 9 are not.
    EXPECT_EQ(unit->CanDoAction(CTacticalUnit::ACTION_NEEDING_MOVES, 0, nullptr), 1);
    unit->SetMovesLeft(9);
    EXPECT_EQ(unit->CanDoAction(CTacticalUnit::ACTION_NEEDING_MOVES, 0, nullptr), 0);
    // Spending more than is left stops at zero: 9 - 25 gives 0, not -16.
    unit->SpendMoves(25.0f);
    EXPECT_EQ(unit->GetMovesLeft(), 0);

    // Charging blocks the actions from -1 to 6, with ACTION_NEEDING_MOVES left out of the check.
    // The moves are 0 here as well, so the checks after ResetForTurn show both the moves and the
    // permissions coming back.
    unit->SetCharging(1);
    for (int32_t action = -1; action <= 6; ++action) {
        if (action != CTacticalUnit::ACTION_NEEDING_MOVES) {
            EXPECT_EQ(unit->CanDoAction(action, 0, nullptr), 0) << action;
        }
    }
    unit->ResetForTurn();
    EXPECT_EQ(unit->GetMovesLeft(), 30);
    EXPECT_EQ(unit->CanDoAction(CTacticalUnit::ACTION_MOVE, 0, nullptr), 1);
    EXPECT_EQ(unit->CanDoAction(CTacticalUnit::ACTION_ATTACK, 0, nullptr), 1);
    // A fresh turn does not make an invalid action number acceptable.
    EXPECT_EQ(unit->CanDoAction(-1, 0, nullptr), 0);
}

TEST_F(TacticalUnit, KnockedProneUnitNeitherMovesNorActsUntilItGetsUp)
{
    TacticalUnitPtr unit(new CTacticalUnit());
    unit->SetKnockedProne(1);
    EXPECT_EQ(unit->CanMoveThisTurn(), 0);
    EXPECT_EQ(unit->CanAct(), 0);
    EXPECT_EQ(unit->GetActionState(), CTacticalUnit::STATE_FALLING_PRONE);
    // The action check itself leaves prone to the caller.
    EXPECT_EQ(unit->CanDoAction(CTacticalUnit::ACTION_MOVE, 0, nullptr), 1);

    unit->SetKnockedProne(0);
    EXPECT_EQ(unit->CanMoveThisTurn(), 1);
    EXPECT_EQ(unit->CanAct(), 1);
    EXPECT_EQ(unit->GetActionState(), CTacticalUnit::STATE_GETTING_UP);

    // Struck down in the middle of an exchange, the unit keeps its state.
    unit->SetInMelee(1);
    // Being prone and showing it are separate: the flag is set below while the action state stays
    // at the hit, so code must ask IsKnockedProne rather than infer it from the state.
    unit->SetActionState(CTacticalUnit::STATE_HIT, 0);
    unit->SetKnockedProne(1);
    EXPECT_EQ(unit->IsKnockedProne(), 1);
    EXPECT_EQ(unit->GetActionState(), CTacticalUnit::STATE_HIT);
}

TEST_F(TacticalUnit, UnitsThatStruckEachOtherAreFreedAtTheEndOfTheBattle)
{
    TacticalUnitPtr first(new CTacticalUnit());
    TacticalUnitPtr second(new CTacticalUnit());
    first->SetLastMeleeTarget(second.get());
    second->SetLastMeleeTarget(first.get());
    first->SetAttackTarget(second.get());
    // The last melee target and the attack target each hold one reference, which makes 2. The
    // TacticalUnitPtr adds none, as it wraps the plain pointer.
    EXPECT_EQ(second->GetRefCount(), 2);
    first->SetChosenTarget(second.get());
    // Choosing null is allowed and counts for nobody, so the count below comes from the first
    // unit's choice alone.
    second->SetChosenTarget(nullptr);
    EXPECT_EQ(second->GetChosenAsTargetCount(), 1);

    // Destroyed at the end of the battle, each lets the other go; the
    // sanitizer build reports a unit left holding the other.
    first->SetDestroyed(true, false);
    EXPECT_EQ(first->GetActionState(), CTacticalUnit::STATE_DYING);
    EXPECT_EQ(first->GetAttackTarget(), nullptr);
    EXPECT_EQ(first->GetLastMeleeTarget(), nullptr);
    // At zero references the unit is still there to be asked, because its keep-alive is set until
    // the TacticalUnitPtr deleter clears it. The second unit goes out of scope first and lets go
    // of the first one then.
    EXPECT_EQ(second->GetRefCount(), 0);
}

TEST_F(TacticalUnit, DestroyIfDeadOnlyAtNoHitPoints)
{
    TacticalUnitPtr unit(new CTacticalUnit());
    unit->SetMaxHitPoints(10);
    // One hit point is the smallest value that still counts as alive.
    unit->SetHitPoints(1);
    unit->DestroyIfDead();
    // The qualified call asks CBasicGameObject's own version, bypassing any override in a derived
    // class.
    EXPECT_FALSE(unit->CBasicGameObject::IsDestroyed());
    // Negative hit points are stored as 0, so the death check need not deal with values below it.
    unit->SetHitPoints(-3);
    EXPECT_EQ(unit->GetHitPoints(), 0);
    unit->DestroyIfDead();
    EXPECT_TRUE(unit->CBasicGameObject::IsDestroyed());
}

TEST_F(TacticalUnit, ACastThatCannotBeAppliedIsReported)
{
    // No shell here, so no process manager to run the cast's application.
    CTestLog log;
    TacticalUnitPtr unit(new CTacticalUnit());
    unit->SetName("Archer");
    STacticalCastPlay play;
    play.applyProcess = SmartPtr<CProcess>(new CProcess(1));
    unit->PlayCast(play);
    EXPECT_NE(log.Read().find("ERROR: CTacticalUnit: no process manager; the cast of Archer is not applied"),
              std::string::npos);
    // The one reference left is the play record's own, so the failed cast kept no hold on the
    // process.
    EXPECT_EQ(play.applyProcess->GetRefCount(), 1);
}

TEST_F(TacticalUnit, SpellCooldownsIgnoreLetterCase)
{
    TacticalUnitPtr unit(new CTacticalUnit());
    unit->SetSpellCooldown("Fireball", 3);
    unit->SetSpellCooldown("Haste", 0);
    // A negative cooldown is kept as given and not raised to 0. A null name answers 0, the same as
    // a stored cooldown of 0.
    unit->SetSpellCooldown("Doom", -1);
    EXPECT_EQ(unit->GetSpellCooldown("FIREBALL"), 3);
    EXPECT_EQ(unit->GetSpellCooldown("Haste"), 0);
    EXPECT_EQ(unit->GetSpellCooldown("doom"), -1);
    EXPECT_EQ(unit->GetSpellCooldown(nullptr), 0);
}

// Adds the object factories to the definitions world. They are shared by the whole process, so
// they are reset before and after each test to keep registrations from leaking into the next one.
class TacticalUnitManager : public CTacticalUnitTest
{
protected:
    void SetUp() override
    {
        CTacticalUnitTest::SetUp();
        ResetGameObjectFactories();
        RegisterTacticalUnitFactory();
    }
    void TearDown() override
    {
        // Objects go first, while the factories and the definitions set up by the base fixture
        // still exist.
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        CTacticalUnitTest::TearDown();
    }
};

TEST_F(TacticalUnitManager, TheManagerMakesAndDeletesTacticalUnits)
{
    UnitPtr<CUnit> world = MakeWorldUnit({});
    CMobileGameObject* made = CreateTacticalUnitObject(7, "Soldier");
    auto* unit = dynamic_cast<CTacticalUnit*>(made);
    ASSERT_NE(unit, nullptr);
    unit->SetWorldUnit(world.get());
    EXPECT_EQ(unit->GetMapLayer(), CSelectableObject::MAP_LAYER_TACTICAL);
    // Releasing the last outside reference leaves the unit to the manager.
    unit->Release();
    unit->SetDestroyed(true, true);
    // The unit may be freed here, so the plain pointer must not be used afterwards; the world unit
    // is asked instead.
    DeleteDestroyedTacticalUnits();
    EXPECT_EQ(world->GetTacticalUnit(), nullptr);
}
}
