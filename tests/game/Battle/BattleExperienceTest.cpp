/*
 * Checks how much experience a victory is worth, how the award is split for a sovereign, and how
 * experience reaches a unit. The first two are plain calculations tested from tables of numbers;
 * the later tests go through real units without a world and must agree with them, so a loser worth
 * 10 gives 13 both ways.
 */
#include "game/Battle/BattleExperience.h"

#include "tests/game/Battle/BattleUnitsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A loser worth 10 yields 12 + 1 = 13 on a map 6 wide; wider maps divide by width / 6, so 60 tiles
// leave 13 / 10 = 1. A cap of -1 means no cap. With a cap of 10, a major faction and a minimum of
// 6, 13 becomes 10, is halved to 5 and is raised to 6. Sums too large for the type stop at
// INT32_MAX.
TEST(BattleExperience, WorthOfAVictory)
{
    struct SCase
    {
        const char* name;
        int32_t loserValue;
        std::vector<int32_t> army;
        int32_t divisor;
        int32_t mapWidth;
        int32_t maxExperience;
        int32_t minExperience;
        bool major;
        int32_t experience;
    };
    const SCase cases[] = {
        {"60 tiles wide: (12 + 1) / 10", 10, {}, 1, 60, -1, 0, false, 1},
        {"raised to the minimum", 10, {}, 1, 60, -1, 3, false, 3},
        {"two dividing champions", 10, {}, 2, 6, -1, 0, false, 7},
        {"army members add their share", 10, {5, 9}, 2, 6, -1, 0, false, 7 + 3 + 5},
        // A game without a map reports width 0, which divided by zero.
        {"width 0 counts as 6", 10, {}, 1, 0, -1, 0, false, 13},
        {"narrow maps do not inflate", 10, {}, 1, 2, -1, 0, false, 13},
        {"divisor 0 counts as 1", 10, {}, 0, 6, -1, 0, false, 13},
        {"capped", 10, {}, 1, 6, 10, 0, false, 10},
        {"cap before halving, minimum after", 10, {}, 1, 6, 10, 6, true, 6},
        {"major faction halves", 10, {}, 1, 6, -1, 0, true, 6},
        {"huge values do not wrap", INT32_MAX, {INT32_MAX}, 1, 6, -1, 0, false, INT32_MAX},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SVictoryExperienceInputs in;
        in.loserValue = c.loserValue;
        in.loserArmyValues = c.army;
        in.divisor = c.divisor;
        in.mapWidth = c.mapWidth;
        in.maxExperience = c.maxExperience;
        in.minExperience = c.minExperience;
        in.loserIsMajorFaction = c.major;
        EXPECT_EQ(ComputeVictoryExperience(in), c.experience);
    }
}

// The sovereign's bonus is a percentage of the award per other champion: 100 + 2 * 25 = 150. It
// comes on top, so the ordinary award stays 100. Without a sovereign that field simply repeats the
// award.
TEST(BattleExperience, AwardSplitOfTheWinningSide)
{
    struct SCase { const char* name; int32_t award; bool sovereign; float percent; int32_t champions; int32_t sov; };
    const SCase cases[] = {
        {"25 percent of two champions", 100, true, 25.0f, 2, 150},
        {"no other champion", 100, true, 25.0f, 0, 100},
        {"no sovereign", 100, false, 25.0f, 2, 100},
        {"nothing to share", 0, true, 25.0f, 2, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SVictoryAward split = SplitVictoryAward(c.award, c.sovereign, c.percent, c.champions);
        EXPECT_EQ(split.ordinary, c.award);
        EXPECT_EQ(split.sovereign, c.sov);
    }
}

using BattleExperienceUnits = CBattleUnitsTest;

TEST_F(BattleExperienceUnits, FromUnitsWithoutAWorld)
{
    UnitPtr<CUnit> winner = MakeUnit({});
    // The loser's experience stat is the value that the calculation starts from.
    UnitPtr<CUnit> loser = MakeUnit({{"UnitStat_Experience", 10.0f}});
    // No world: no map (width taken as 6), no computer players, no factions.
    EXPECT_EQ(CalcUnitExperienceForVictory(winner.get(), loser.get()), 13);
    EXPECT_EQ(CalcUnitExperienceForVictory(nullptr, loser.get()), 0);
    EXPECT_EQ(CalcUnitExperienceForVictory(winner.get(), nullptr), 0);
}

TEST_F(BattleExperienceUnits, AddingExperience)
{
    UnitPtr<CUnit> unit = MakeUnit({});
    // Compared after the refused calls, so the test does not depend on what a new unit starts
    // with.
    const int32_t before = unit->GetExperience();
    AddExperienceToUnit(unit.get(), 0, 0);
    AddExperienceToUnit(unit.get(), -5, 0);
    EXPECT_EQ(unit->GetExperience(), before) << "nothing below 1";
    unit->SetDestroyed(true, false);
    AddExperienceToUnit(unit.get(), 50, 0);
    EXPECT_EQ(unit->GetExperience(), before) << "nothing for a destroyed unit";
    // Nothing can be compared for a null unit; the call just has to return.
    AddExperienceToUnit(nullptr, 50, 1);
}
}   // namespace
