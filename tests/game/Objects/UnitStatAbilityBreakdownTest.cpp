// The owner's player ability "A_<stat>" in a unit's stat breakdown on the
// live sample game: its percentage line names the ability type and shows its
// icon.
#include "engine/Core/SmartPtr.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitStatCalcInfo_Unit.h"
#include "game/Objects/UnitStatCalculation.h"
#include "game/Objects/UnitStatEffect.h"
#include "game/Player/Player.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <string>
#include <vector>

namespace
{
using UnitStatAbilityBreakdownTest = CArmyTestWorld;

// The breakdown line whose percentage is the fraction; null without one.
const SUnitStatEffect* FindPercentLine(const std::vector<SUnitStatEffect>& breakdown, float percent)
{
    for (const SUnitStatEffect& line : breakdown) {
        if (line.percent == percent) {
            return &line;
        }
    }
    return nullptr;
}

TEST_F(UnitStatAbilityBreakdownTest, TheOwnersStatAbilityLineNamesItsAbilityType)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(0, x, y);
    ASSERT_TRUE(unit);
    CPlayer* owner = m_World->GetPlayer(0);
    ASSERT_NE(owner, nullptr);

    const char* stat = "UnitStat_Attack";
    SmartPtr<CPlayerAbilityType> type;
    type.Attach(FindOrCreatePlayerAbilityType("A_UnitStat_Attack"));
    ASSERT_TRUE(type);
    type->SetField("DisplayName", "Drilled Ranks");
    type->SetField("Icon", "Ability_Drill.png");
    ASSERT_EQ(owner->AdjustAbility("A_UnitStat_Attack", 25.0f), 1);

    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(unit.Get(), nullptr);
    std::vector<SUnitStatEffect> breakdown;
    UnitStatCalcHelpers::CalculateStatWithBreakdown(stat, &subject, &breakdown, nullptr);
    const SUnitStatEffect* line = FindPercentLine(breakdown, 0.25f);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->description, "Drilled Ranks");
    EXPECT_EQ(line->icon, "Ability_Drill.png");
}
} // namespace
