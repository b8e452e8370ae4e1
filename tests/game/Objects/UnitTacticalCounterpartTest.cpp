/*
 * Checks how a world unit and the tactical unit standing in for it in battle stay in step. Figures
 * flow from the counterpart to the world unit while it exists, and destruction and modifiers flow
 * the other way. The tests run on the shared tactical fixture through an alias, which gives them
 * their own suite name. MakeInstance supplies the modifiers that the last test adds and removes.
 */
#include "game/Objects/Unit.h"

#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/UnitStatCalcInfo_Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/game/Battle/TacticalUnitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using UnitTacticalCounterpart = CTacticalUnitTest;

SmartPtr<COrvaneGameModifierInstance> MakeInstance(const char* attribute, const char* stat, const char* effect)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetField("ModType", "Unit");
    modifier->SetField("Attribute", attribute);
    modifier->SetField("StrVal", stat);
    modifier->SetField("Value", "2");
    modifier->SetField("Duration", "3");
    if (effect != nullptr) {
        modifier->SetField("Effect", effect);
    }
    SmartPtr<COrvaneGameModifierInstance> instance;
    // Attach takes over the reference the call returns, so the caller's handle is the one that
    // frees the instance.
    instance.Attach(CreateGameModifierInstance(modifier.Get()));
    return instance;
}

// While the unit fights, what the value expressions, the stat subject and
// the army totals read is the counterpart's wounds and losses; once the
// counterpart is gone, the world unit's own figures again.
TEST_F(UnitTacticalCounterpart, LiveFiguresComeFromTheCounterpartWhileItFights)
{
    UnitPtr<CUnit> unit = MakeWorldUnit({}, "Six");
    const int32_t full = unit->GetHitPoints();
    // Guards the numbers below: with 25 or fewer hit points in full, setting 25 would leave no
    // wound and the expected damage of full - 25 would not be positive.
    ASSERT_GT(full, 25);
    TacticalUnitPtr tactical = MakeTacticalUnit(unit.get());
    tactical->SetHitPoints(25);
    tactical->SetLivingTroops(3);
    tactical->SetKnockedProne(1);

    EXPECT_DOUBLE_EQ(unit->GetFloatValue("Unit_GetHPCurrent", -1.0), 25.0);
    EXPECT_DOUBLE_EQ(unit->GetFloatValue("Unit_GetCurrentDamage", -1.0), double(full - 25));
    EXPECT_DOUBLE_EQ(unit->GetFloatValue("Unit_GetTroopCount", -1.0), 3.0);
    // Argument 1 reads the battle's figure and 0 the world's, so the wound shows in the first
    // while the unit's own hit points are still full.
    EXPECT_EQ(unit->GetArmyHitPoints(1), 25);
    EXPECT_EQ(unit->GetArmyHitPoints(0), full);
    EXPECT_EQ(unit->GetArmyMaxHitPoints(1), full);
    {
        // The inner block ends this subject before the counterpart goes; a second one is built
        // afterwards to read the unit's own figures.
        UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(unit.get(), nullptr);
        EXPECT_EQ(subject.GetCurrentHitPoints(), 25);
        EXPECT_EQ(subject.GetTroopCount(), 3);
        EXPECT_TRUE(subject.IsProne());
    }

    tactical.reset();
    EXPECT_DOUBLE_EQ(unit->GetFloatValue("Unit_GetHPCurrent", -1.0), double(full));
    EXPECT_DOUBLE_EQ(unit->GetFloatValue("Unit_GetCurrentDamage", -1.0), 0.0);
    EXPECT_DOUBLE_EQ(unit->GetFloatValue("Unit_GetTroopCount", -1.0), 6.0);
    EXPECT_EQ(unit->GetArmyHitPoints(1), 0) << "a unit without a counterpart adds nothing in a battle";
    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(unit.get(), nullptr);
    EXPECT_EQ(subject.GetTroopCount(), 6);
    EXPECT_FALSE(subject.IsProne());
}

TEST_F(UnitTacticalCounterpart, DestroyingTheUnitTakesItsCounterpartOutOfTheBattle)
{
    UnitPtr<CUnit> unit = MakeWorldUnit({});
    TacticalUnitPtr tactical = MakeTacticalUnit(unit.get());
    unit->Destroy(1, 1);
    // The qualified name calls the base class's version directly, without virtual dispatch.
    EXPECT_TRUE(tactical->CBasicGameObject::IsDestroyed());
    EXPECT_EQ(tactical->GetActionState(), CTacticalUnit::STATE_DYING);
}

// The modifiers on the world unit reach what the battle shows: an effect
// coming or going refreshes the counterpart's look and replays its state,
// a tactical scale change redraws its troops. Other stat changes leave the
// counterpart's look alone.
TEST_F(UnitTacticalCounterpart, ModifiersReachTheCounterpartsLook)
{
    struct SCase
    {
        const char* name;
        const char* attribute;
        const char* stat;
        const char* effect;
        bool refreshed;
    };
    // The first and last rows differ in the effect alone, so the refresh in the first comes from
    // "Glow" and not from the change of moves.
    const SCase cases[] = {
        {"visual effect", "AdjustUnitStat", "UnitStat_Moves", "Glow", true},
        {"tactical scale", "SetUnitStat", "UnitStat_TacticalScaleMultiplier", nullptr, true},
        {"plain stat change", "AdjustUnitStat", "UnitStat_Moves", nullptr, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> unit = MakeWorldUnit({});
        TacticalUnitPtr tactical = MakeTacticalUnit(unit.get());
        // Clears any request left over from making the counterpart, so that one seen afterwards
        // comes from the modifier.
        tactical->RequestLookUpdate(false);
        SmartPtr<COrvaneGameModifierInstance> instance = MakeInstance(c.attribute, c.stat, c.effect);
        ASSERT_EQ(unit->AddTemporaryModifier(instance.Get()), 1);
        EXPECT_EQ(tactical->IsLookUpdateRequested(), c.refreshed);

        tactical->RequestLookUpdate(false);
        unit->RemoveTemporaryModifier(instance.Get());
        EXPECT_EQ(tactical->IsLookUpdateRequested(), c.refreshed) << "on removal";
    }
}
} // namespace
