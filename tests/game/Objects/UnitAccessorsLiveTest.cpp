// The unit's plain accessors on the live sample game: the type's texts, the
// current attack's effect record, the movement speed, and the stop of an
// automatic explorer.
#include "game/Objects/Unit.h"

#include "game/Defs/UnitType.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using UnitAccessorsLiveTest = CArmyTestWorld;

TEST_F(UnitAccessorsLiveTest, TypeTextsAndTheAttackRecordAnswer)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(0, x, y);
    ASSERT_TRUE(unit);
    const CUnitType* type = unit->GetUnitType();
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(unit->GetTypeText(), type->GetDescription().c_str());
    EXPECT_STREQ(unit->GetTypeNameText(), "Militia");
    EXPECT_STREQ(unit->GetTypeHeaderText(), "Infantry");
    EXPECT_EQ(unit->GetGenderValue(), 0);
    EXPECT_EQ(unit->FormatUnitStat("UnitStat_Moves", nullptr),
              CUnit::FormatWholeNumberRoundedUp(unit->GetUnitStat("UnitStat_Moves")));
    // Without characters on the map the mobile object's speed stands.
    EXPECT_FLOAT_EQ(unit->GetMovementSpeed(), unit->GetMoveSpeed());

    const float at[3] = {12.0f, 34.0f, 5.0f};
    unit->SetPendingEffect("Arrow_Volley", 2.0f, 1, 40.0f, 3, 4, at);
    EXPECT_EQ(unit->GetAttackAnimationName(), "Arrow_Volley");
    EXPECT_FLOAT_EQ(unit->GetPendingEffectPosition()[1], 34.0f);
    unit->SetPendingEffect(nullptr, 1.0f, 0, 50.0f, -1, -1, nullptr);
    EXPECT_EQ(unit->GetAttackAnimationName(), "");
    EXPECT_FLOAT_EQ(unit->GetPendingEffectPosition()[0], 0.0f);
}

// Toggling automatic exploring off begins a plain move: the explore mode,
// its order flag and the destination it had go.
TEST_F(UnitAccessorsLiveTest, StoppingAnExplorerEndsItsOrderAndItsDestination)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(0, x, y);
    ASSERT_TRUE(unit);
    unit->SetMovesLeft(1000);
    unit->ToggleAutoExplore();
    EXPECT_EQ(unit->GetMoveModeCode(), CMobileGameObject::MOVE_MODE_EXPLORE);
    EXPECT_EQ(unit->GetOrderFlag(6), 1);
    unit->ToggleAutoExplore();
    EXPECT_EQ(unit->GetMoveModeCode(), CMobileGameObject::MOVE_MODE_NONE);
    EXPECT_EQ(unit->GetOrderFlag(6), 0);
    EXPECT_FALSE(unit->HasDestination());
}
} // namespace
