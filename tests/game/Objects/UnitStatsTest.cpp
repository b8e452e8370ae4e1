/*
 * Checks how a unit turns its stored stats into computed stats, hit points, troop counts and a
 * power rating, and how army, terrain, tile and battle changes reach those values. The fixture
 * loads a small set of definitions from XML, and MakeUnit builds units of the loaded type at full
 * hit points. Ratings are compared with CountedPowerRating, a slow pair-by-pair count that stands
 * apart from the code under test. The span tests switch a rating span on for the current thread,
 * and a span number of 0 means none, so a test that enters a span by hand must leave it again.
 * Units joined into an army are separated before their pointers go out of scope.
 */
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Map/TileModGameModifier.h"
#include "game/Objects/BattleRatingSpan.h"
#include "game/Objects/PowerRatingHold.h"
#include "game/Objects/UnitLocationStatBonus.h"
#include "game/Objects/UnitPowerRating.h"
#include "game/Objects/UnitStatCalculation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Objects/UnitStatEffect.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"
#include "game/World/World.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using UnitPowerRating::SPowerRatingInputs;

// Live units of a real unit type, with the stat types they are computed by.
// Without a global record the rule constants count 0 (hit points gain
// level x 2) and the fortification multiplier keeps its default of 1.5.
class UnitStatsTest : public CGameItemTypeTest
{
protected:
    // Loads the definitions first and resolves them with FinishLoadingAllDefinitions before the
    // unit type is looked up. Tests that read more types of their own call that function again
    // before looking those up.
    void SetUp() override
    {
        CGameItemTypeTest::SetUp();
        InstallGameDefinitionSeams();
        // Attack is physical and Attack_Fire is not, while both defences are physical. This lets
        // the combined reads tell an attack total from a physical one.
        const char* physicalAttack = "<IsPhysicalStat>1</IsPhysicalStat><IsAttackStat>1</IsAttackStat>";
        const char* physicalDefense = "<IsPhysicalStat>1</IsPhysicalStat><IsDefenseStat>1</IsDefenseStat>";
        ReadXml("<UnitStatTypes>" + Stat("UnitStat_HitPoints", "") + Stat("UnitStat_Moves", "") +
                Stat("UnitStat_Sight", "") + Stat("UnitStat_Attack", physicalAttack) +
                Stat("UnitStat_Attack_Fire", "<IsAttackStat>1</IsAttackStat>") +
                Stat("UnitStat_Defense", physicalDefense) + Stat("UnitStat_Defense_Pierce", physicalDefense) +
                Stat("UnitStat_Dodge", "") + Stat("UnitStat_CombatSpeed", "") + Stat("UnitStat_Accuracy", "") +
                Stat("UnitStat_Level", "") + "</UnitStatTypes>");
        // The item exists to be passed as a preview: it adds 5 to UnitStat_Attack and leaves the
        // fire attack alone.
        ReadXml("<GameItemTypes><GameItemType InternalName='Sword'><Type>Weapon</Type>" +
                ItemStatModifierXml("UnitStat_Attack", "5") + "</GameItemType></GameItemTypes>");
        ReadXml("<UnitGroupings><UnitGroupingType InternalName='Ten'><TroopCount>10</TroopCount>"
                "</UnitGroupingType></UnitGroupings>");
        ReadXml("<UnitTypes><UnitType InternalName='Footman'><DisplayName>Footman</DisplayName></UnitType>"
                "</UnitTypes>");
        FinishLoadingAllDefinitions();
        // Attach takes over the reference that the lookup hands out, so no separate Release is
        // needed here. Tests that hold a looked-up grouping in a raw pointer release it
        // themselves.
        m_Type.Attach(FindUnitTypeByName("Footman"));
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs with a
        // null type.
        ASSERT_TRUE(m_Type);
    }

    void TearDown() override
    {
        // The type is let go while the definitions it came from are still in place; the rest is
        // undone in the reverse order of SetUp.
        m_Type = nullptr;
        UninstallGameDefinitionSeams();
        CGameItemTypeTest::TearDown();
    }

    // Builds the XML of one stat type. The flags are pasted in as ready-made elements, and an
    // empty string gives a stat that is neither attack nor defence.
    static std::string Stat(const char* name, const char* flags)
    {
        return std::string("<UnitStatType InternalName='") + name + "'><DisplayName>" + name + "</DisplayName>" +
               flags + "</UnitStatType>";
    }

    // A unit of the type at full hit points with these stored stats.
    UnitPtr<CUnit> MakeUnit(const std::vector<std::pair<const char*, float>>& stats)
    {
        // The unit gets its own type but no other objects.
        UnitPtr<CUnit> unit(new CUnit(m_Type.Get(), nullptr, nullptr));
        for (const auto& [name, value] : stats) {
            unit->SetStoredStat(name, value);
        }
        // Both values come from the computed stat and not the stored one, so a stored 10 gives 12
        // of 12 hit points at level 1. The stats must be stored before this point for that reason.
        unit->SetMaxHitPoints(unit->GetHitPointsStat());
        unit->SetHitPoints(unit->GetHitPointsStat());
        return unit;
    }

    SmartPtr<CUnitType> m_Type;
};

// The rating by its definition: the shares counted pair by pair.
uint32_t CountedPowerRating(const SPowerRatingInputs& in)
{
    // An attack below 1 or no troops rates 0. The test on troops also keeps the division by them
    // further down from meeting a zero.
    if (in.attack < 1.0 || in.troops <= 0.0) {
        return 0;
    }
    // Negative dodge and accuracy become 0, so the loops below run at least once and the pair
    // count is never 0 when it divides.
    const double dodge = std::max(in.dodge, 0.0);
    const double accuracy = std::max(in.accuracy, 0.0);
    // Defence stretches the hit points by its square root: 22 hit points with defence 9 count as
    // 22 x (3 / 5 + 1) = 35.2.
    const double endurance = std::max(in.hitPoints, 0.0) * (std::sqrt(std::max(in.defense, 0.0)) / 5.0 + 1.0);
    double pairs = 0.0;
    double success = 0.0;
    // A fractional dodge counts only its whole steps: 3.5 lets i run from 0 to 3, which with 13
    // values of j makes 52 pairs. From i = 12 on, a step adds pairs but no success, so a high
    // dodge pushes the share towards 0.
    for (double i = 0.0; i <= dodge; i += 1.0) {
        for (int32_t j = 0; j <= 12; ++j) {
            pairs += 1.0;
            success += j > i ? 1.0 : 0.0;
        }
    }
    // The factor in brackets lies between 1 and 2 and grows with dodge. With dodge 0 it is 2 - 12
    // / 13, so an endurance of 28 and one troop give (28 + 30.15) x 0.15, about 8.72. The constant
    // is a float widened to double, which keeps the float's exact value rather than that of a
    // double 0.15.
    const double defenseShare = (endurance + (2.0 - success / pairs) * endurance) * double(0.15f) / in.troops;
    // Attack that is not physical counts double: physical 5 out of 8 weighs 5 + 2 x 3 = 11. Where
    // physical exceeds the total the sum can drop to 0 or below, as 3 out of 1 gives -1, and then
    // 1 is used.
    double weight = in.physicalAttack + 2.0 * (in.attack - in.physicalAttack);
    weight = weight <= 0.0 ? 1.0 : weight;
    const double speed = in.combatSpeed <= 0.0 ? 1.0 : in.combatSpeed;
    double value = std::sqrt(defenseShare) + std::sqrt(speed * 0.5) * weight;
    pairs = 0.0;
    success = 0.0;
    double critSuccess = 0.0;
    // Accuracy 8 gives 7 x 9 = 63 pairs, of which 35 have j above i, so the value is scaled by 5 /
    // 9. Accuracy 0 leaves only j = 0, which never succeeds, and the rating is then the defence
    // share alone.
    for (int32_t i = 0; i <= 6; ++i) {
        for (double j = 0.0; j <= accuracy; j += 1.0) {
            pairs += 1.0;
            success += j > i ? 1.0 : 0.0;
        }
        // Critical hits use the accuracy beyond 10, and the loop does not run at all below that.
        // Accuracy 12.7 lets j reach 2 and gives 3 successes, measured against the 91 pairs of the
        // ordinary count, not against a count of its own.
        for (double j = 0.0; j <= accuracy - 10.0; j += 1.0) {
            critSuccess += j > i ? 1.0 : 0.0;
        }
    }
    value = value * success / pairs;
    // The crit chance is a percentage, hence the division by 100. A negative chance or multiplier
    // counts as 0 and can't lower the value.
    value = value + value * std::max(in.critMultiplier, 0.0) *
                        (critSuccess / pairs * std::max(in.critChance, 0.0) / 100.0);
    // With more than one troop the attack side is halved. The count itself cancels out here apart
    // from rounding, so its size matters only through the defence share computed above.
    if (in.troops > 1.0) {
        value = in.troops * (value / in.troops) * 0.5;
    }
    // The fraction is cut off, not rounded. The first case of the table below ends at about 8.72
    // and rates 8.
    return uint32_t(std::trunc(value + defenseShare));
}
} // namespace

TEST(UnitPowerRatingTest, ClosedFormMatchesThePairCounts)
{
    struct SCase
    {
        const char* name;
        SPowerRatingInputs in;
    };
    // physicalAttack, attack, defense, hitPoints, troops, dodge, speed, accuracy, critChance, critMultiplier
    const SCase cases[] = {
        {"no dodge, no accuracy", {2, 3, 4, 20, 1, 0, 3, 0, 0, 0}},
        {"fractional dodge and accuracy", {5, 5, 9, 30, 1, 3.5, 4, 6.7, 0, 0}},
        {"accuracy below 10: no crits", {5, 8, 9, 30, 1, 2, 4, 9.9, 50, 2}},
        {"crits past 10", {5, 8, 9, 30, 1, 2, 4, 12.7, 20, 1.5}},
        {"dodge past the rolls", {5, 8, 16, 40, 1, 30, 6, 25, 10, 1}},
        {"troops split the defence", {10, 14, 25, 120, 4, 5, 5, 11, 5, 1}},
        {"no weight, no speed", {3, 1, 0, 10, 1, 0, 0, 8, 0, 0}},
        {"negative stats count as 0", {4, 6, -3, 10, 1, -4, 2, -2, -5, -1}},
        {"attack below 1", {0.5, 0.9, 4, 20, 1, 0, 3, 8, 0, 0}},
        {"no living troops", {2, 3, 4, 20, 0, 0, 3, 8, 0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnitPowerRating::ComputeCombatRating(c.in), CountedPowerRating(c.in));
    }
    // These two rows are picked by position, so a row inserted before them shifts the indexes.
    // They are checked against a plain 0 because the comparison above would also pass if both
    // computations agreed on some other number.
    EXPECT_EQ(UnitPowerRating::ComputeCombatRating(cases[8].in), 0u);
    EXPECT_EQ(UnitPowerRating::ComputeCombatRating(cases[9].in), 0u);
    // With no dodge, 12 of the 13 values of j lie above 0.
    EXPECT_DOUBLE_EQ(UnitPowerRating::GetDodgeFactor(0.0), 2.0 - 12.0 / 13.0);

    // Stats no loop could count finish at once and stay finite.
    const SPowerRatingInputs huge{5, 8, 9, 30, 1, 1.0e12, 4, 1.0e12, 50, 2};
    // The pair count is not called for this input, as its loops would run about a million million
    // times. In the limit the dodge factor is 2 and nearly every attack and crit pair succeeds,
    // which brings the formula to about 62, well inside the bounds.
    const uint32_t rating = UnitPowerRating::ComputeCombatRating(huge);
    EXPECT_GT(rating, 0u);
    EXPECT_LT(rating, 1000u);
}

TEST_F(UnitStatsTest, StatsByNameAreComputedFromTheStoredBase)
{
    UnitPtr<CUnit> unit = MakeUnit({{"UnitStat_HitPoints", 10.0f},
                                    {"UnitStat_Attack", 3.0f},
                                    {"UnitStat_Attack_Fire", 4.0f},
                                    {"UnitStat_Defense", 2.0f},
                                    {"UnitStat_Defense_Pierce", 6.0f},
                                    {"UnitStat_CombatSpeed", 2.0f},
                                    {"UnitStat_Nothing", 7.0f}});
    // The unit is wounded to show that the hit point stat stays at 12 whatever the unit currently
    // has left.
    unit->SetHitPoints(5);
    SmartPtr<CGameItemType> sword = FindItem("Sword");
    ASSERT_TRUE(sword);
    struct SCase
    {
        const char* stat;
        // An item counted for this one read as if the unit carried it. The pointer is plain, so
        // the smart pointer above has to outlive the table.
        CGameItemType* preview;
        float expected;
    };
    // Combined reads add up the stat types by their flags: 3 + 4 for attack, 3 for physical
    // attack, 2 + 6 for physical defence. The sword's 5 counts once, which turns 3 into 8 and 7
    // into 12. The combined names are also found in lower case.
    const SCase cases[] = {
        {"UnitStat_HitPoints", nullptr, 12.0f},   // stored 10 + level 1 x 2
        {"UnitStat_Level", nullptr, 1.0f},
        {"unitstat_level", nullptr, 0.0f},        // only the exact name is the level
        {"UnitStat_CombinedAttack", nullptr, 7.0f},
        {"unitstat_combinedphysicalattack", nullptr, 3.0f},
        {"UnitStat_CombinedPhysicalDefense", nullptr, 8.0f},
        {"UnitStat_DefenseDisplay", nullptr, 6.0f},
        {"UnitStat_Damage", nullptr, 7.0f},
        {"UnitStat_CombatSpeed", nullptr, 5.0f},  // never below 5
        {"UnitStat_Nothing", nullptr, 0.0f},      // no stat type of that name
        {"UnitStat_Attack", sword.Get(), 8.0f},
        {"UnitStat_CombinedAttack", sword.Get(), 12.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.stat) + (c.preview != nullptr ? " with a sword" : ""));
        EXPECT_FLOAT_EQ(unit->GetUnitStat(c.stat, c.preview), c.expected);
    }
    std::vector<SUnitStatEffect> breakdown;
    EXPECT_FLOAT_EQ(unit->GetStatBreakdown("UnitStat_HitPoints", breakdown), 12.0f);
    // Two parts make up the 12: the stored 10 and the 2 from the level.
    EXPECT_EQ(breakdown.size(), 2u);
}

TEST_F(UnitStatsTest, EncumbranceFollowsTheLoadOfEachRead)
{
    // Weight, capacity and strength are read only by this test. They join the stat types loaded in
    // SetUp, since both attack stats stay in use below.
    ReadXml("<UnitStatTypes>" + Stat("UnitStat_CurrentWeight", "") + Stat("UnitStat_WeightCapacity", "") +
            Stat("UnitStat_Strength", "") + "</UnitStatTypes>");
    ReadXml("<OrvaneDefs><EncumbranceEffect InternalName='Heavy'><Range>0.5, 0</Range>"
            "<StatEffect>UnitStat_Attack, -0.5</StatEffect><StatEffect>UnitStat_Attack_Fire, -0.5</StatEffect>"
            "</EncumbranceEffect></OrvaneDefs>");
    // Reading the definitions above creates the global record, which units in the other tests do
    // without.
    ASSERT_NE(GetGlobalDefs(), nullptr);
    UnitPtr<CUnit> unit = MakeUnit({{"UnitStat_HitPoints", 10.0f},
                                    {"UnitStat_Attack", 4.0f},
                                    {"UnitStat_Attack_Fire", 6.0f},
                                    {"UnitStat_Strength", 10.0f}, // no strength bonus on the attack
                                    {"UnitStat_CurrentWeight", 30.0f},
                                    {"UnitStat_WeightCapacity", 10.0f}});
    // Loaded over half (strength raises the capacity, not past the
    // weight): both attacks of one combined read lose half.
    EXPECT_FLOAT_EQ(unit->GetUnitStat("UnitStat_CombinedAttack", nullptr), 5.0f);
    // The next read weighs the unit again.
    unit->SetStoredStat("UnitStat_CurrentWeight", 0.0f);
    // Without a load the attacks are 4 + 6. A weight remembered from the read before would still
    // give 5.
    EXPECT_FLOAT_EQ(unit->GetUnitStat("UnitStat_CombinedAttack", nullptr), 10.0f);
    unit->SetStoredStat("UnitStat_CurrentWeight", 30.0f);
    // Loading the unit again checks the other direction, on a single stat: 6 loses half and gives
    // 3.
    EXPECT_FLOAT_EQ(unit->GetUnitStat("UnitStat_Attack_Fire", nullptr), 3.0f);
}

TEST_F(UnitStatsTest, AdjustingAStoredStatRefreshesHitPointsAndTheRating)
{
    UnitPtr<CUnit> unit = MakeUnit({{"UnitStat_HitPoints", 10.0f},
                                    {"UnitStat_Attack", 3.0f},
                                    {"UnitStat_Accuracy", 8.0f},
                                    {"UnitStat_CombatSpeed", 6.0f}});
    // Reading the rating computes it if stale and clears the mark.
    const int32_t before = unit->GetPowerRating();
    EXPECT_GT(before, 0);
    EXPECT_FALSE(unit->IsPowerRatingDirty());

    // The stored value becomes 15 and the level adds 2, so the maximum is 17.
    unit->AdjustUnitStat("UnitStat_HitPoints", 5.0f);
    EXPECT_EQ(unit->GetMaxHitPoints(), 17);
    EXPECT_EQ(unit->GetHitPoints(), 17) << "a unit at full hit points stays full";
    EXPECT_TRUE(unit->IsPowerRatingDirty());
    EXPECT_GT(unit->GetPowerRating(), before) << "the rating is recomputed once stale";
    EXPECT_FALSE(unit->IsPowerRatingDirty());

    unit->SetHitPoints(4);
    // The lower-case name reaches the same stored entry, 15 + 1 = 16, rather than making a second
    // one.
    unit->AdjustUnitStat("unitstat_hitpoints", 1.0f);
    EXPECT_FLOAT_EQ(unit->GetStoredStat("UnitStat_HitPoints"), 16.0f);
    EXPECT_EQ(unit->GetMaxHitPoints(), 18);
    EXPECT_EQ(unit->GetHitPoints(), 4) << "a wounded unit keeps its wounds";

    // 3 - 5 would be -2, and the stored value stops at 0.
    unit->AdjustUnitStat("UnitStat_Attack", -5.0f);
    EXPECT_FLOAT_EQ(unit->GetStoredStat("UnitStat_Attack"), 0.0f) << "raised to 0";
    unit->AdjustUnitStat("UnitStat_Nothing", 3.0f);
    EXPECT_EQ(unit->GetStoredStats().count("UnitStat_Nothing"), 0u) << "not a stat";
    EXPECT_EQ(unit->GetPowerRating(), 0) << "no attack left";

    // 16 - 40 also stops at 0. The current 4 hit points now lie above the maximum of 2 and are
    // brought down to it.
    unit->AdjustUnitStat("UnitStat_HitPoints", -40.0f);
    EXPECT_FLOAT_EQ(unit->GetStoredStat("UnitStat_HitPoints"), 0.0f);
    EXPECT_EQ(unit->GetMaxHitPoints(), 2) << "what the level gives";
    EXPECT_EQ(unit->GetHitPoints(), 2);

    // A unit without a type stores only what it is given.
    UnitPtr<CUnit> bare(new CUnit(nullptr, nullptr, nullptr));
    // Here there is no entry yet, so a negative amount creates none, where an existing entry is
    // set to 0 instead.
    bare->AdjustUnitStat("UnitStat_Dodge", -1.0f);
    EXPECT_EQ(bare->GetStoredStats().count("UnitStat_Dodge"), 0u) << "a negative start is refused";
    bare->AdjustUnitStat("UnitStat_Dodge", 2.0f);
    EXPECT_FLOAT_EQ(bare->GetStoredStat("unitstat_dodge"), 2.0f);
}

TEST_F(UnitStatsTest, PowerRatingOfAUnitAndItsArmy)
{
    UnitPtr<CUnit> leader = MakeUnit({{"UnitStat_HitPoints", 20.0f},
                                      {"UnitStat_Attack", 4.0f},
                                      {"UnitStat_Attack_Fire", 2.0f},
                                      {"UnitStat_Defense", 9.0f},
                                      {"UnitStat_Dodge", 3.0f},
                                      {"UnitStat_Accuracy", 11.0f},
                                      {"UnitStat_CombatSpeed", 6.0f}});
    UnitPtr<CUnit> member = MakeUnit({{"UnitStat_HitPoints", 8.0f}, {"UnitStat_Attack", 2.0f},
                                      {"UnitStat_Accuracy", 7.0f}});
    // The inputs hold computed values: attack is 4 + 2 and hit points are 20 + 2. Fields not set
    // here keep the defaults of the struct. With one troop and no crits the formula gives about
    // 23.08, so 23.
    SPowerRatingInputs in;
    in.physicalAttack = 4.0;
    in.attack = 6.0;
    in.defense = 9.0;
    in.hitPoints = 22.0;
    in.dodge = 3.0;
    in.combatSpeed = 6.0;
    in.accuracy = 11.0;
    const uint32_t own = CountedPowerRating(in);
    EXPECT_EQ(leader->CalculatePowerRating(0), own);

    ASSERT_EQ(leader->AddArmyMember(member.get(), 0), 1);
    const uint32_t memberRating = member->CalculatePowerRating(0);
    EXPECT_GT(memberRating, 0u);
    // An argument of 1 adds the ratings of the army's members, while 0 rates the unit alone. In
    // GetPowerRating the second argument makes the same choice.
    EXPECT_EQ(leader->CalculatePowerRating(1), own + memberRating);
    EXPECT_EQ(leader->GetPowerRating(0, 1), own + memberRating);
    // Parts the two units while both still exist, since the pointers destroy them one after the
    // other at the end of the test.
    member->LeaveArmy();
}

TEST_F(UnitStatsTest, RatingKeptForASpanUntilTheUnitItselfChanges)
{
    UnitPtr<CUnit> unit = MakeUnit({{"UnitStat_HitPoints", 20.0f},
                                    {"UnitStat_Attack", 4.0f},
                                    {"UnitStat_Accuracy", 8.0f},
                                    {"UnitStat_CombatSpeed", 6.0f}});
    const uint32_t fresh = unit->CalculatePowerRating(0);
    ASSERT_GT(fresh, 0u);

    // Starting a span yields its number, and entering it applies that number to the calling thread
    // only.
    PowerRatingHold::EnterSpanOnThisThread(PowerRatingHold::BeginPowerRatingSpan());
    // This first read inside the span is the one whose result is kept.
    EXPECT_EQ(unit->CalculatePowerRating(0), fresh);
    // A change that leaves no stale mark (as the tile's and the timed
    // modifiers' do): in a span no other thread makes one, so the kept rating
    // is what every read of the span sees.
    unit->SetStoredStat("UnitStat_Attack", 9.0f);
    // The 0 clears the mark, so nothing on the unit tells the next read that its attack went from
    // 4 to 9.
    unit->MarkPowerRatingDirty(0);
    EXPECT_EQ(unit->CalculatePowerRating(0), fresh) << "kept for the span";
    EXPECT_EQ(unit->GetPowerRating(), int32_t(fresh)) << "the other reading path keeps it too";

    // Out of a span every read computes: the stronger attack counts.
    PowerRatingHold::EnterSpanOnThisThread(0);
    const uint32_t armed = unit->CalculatePowerRating(0);
    EXPECT_GT(armed, fresh);

    // What the unit's own thread may change directly is seen within a span.
    PowerRatingHold::EnterSpanOnThisThread(PowerRatingHold::BeginPowerRatingSpan());
    // A new span does not take over what the last one kept: the result is the rating with attack
    // 9, not the earlier one.
    EXPECT_EQ(unit->CalculatePowerRating(0), armed);
    unit->SetHitPoints(10);
    const uint32_t wounded = unit->CalculatePowerRating(0);
    EXPECT_LT(wounded, armed) << "hit points lost";
    unit->AdjustUnitStat("UnitStat_Attack", 3.0f);
    const uint32_t stronger = unit->CalculatePowerRating(0);
    EXPECT_GT(stronger, wounded) << "a stale mark recomputes";
    EXPECT_EQ(unit->GetPowerRating(0, 0), stronger) << "the stored rating follows";
    // The span belongs to the thread and not to the unit, so a test run later on this thread would
    // still be inside it.
    PowerRatingHold::EnterSpanOnThisThread(0);
}

// Inside a battle's span every read gives what a computation outside it
// gives, whatever the battle changed: the unit's own hit points and troops,
// and the timed army bonus of a fellow army unit, which marks only that unit
// stale. A read after no change computes nothing.
TEST_F(UnitStatsTest, BattleSpanReadsFollowWhatTheBattleChanges)
{
    UnitPtr<CUnit> leader = MakeUnit({{"UnitStat_HitPoints", 20.0f},
                                      {"UnitStat_Attack", 4.0f},
                                      {"UnitStat_Accuracy", 8.0f},
                                      {"UnitStat_CombatSpeed", 6.0f}});
    UnitPtr<CUnit> member = MakeUnit({{"UnitStat_HitPoints", 12.0f},
                                      {"UnitStat_Attack", 3.0f},
                                      {"UnitStat_Accuracy", 8.0f}});
    ASSERT_EQ(leader->AddArmyMember(member.get(), 0), 1);
    SmartPtr<COrvaneGameModifier> rally(new COrvaneGameModifier());
    for (const auto& [tag, text] : std::vector<std::pair<const char*, const char*>>{
             {"ModType", "Unit"}, {"Attribute", "AdjustArmyStat"}, {"StrVal", "UnitStat_Attack"},
             {"Value", "6"}, {"Duration", "2"}}) {
        rally->SetField(tag, text);
    }
    // The derived values depend on the fields, so this runs once they are all set and before an
    // instance is made from the modifier.
    rally->UpdateDerivedFields();
    SmartPtr<COrvaneGameModifierInstance> rallying;
    rallying.Attach(CreateGameModifierInstance(rally.Get()));
    CUnitGroupingType* ten = FindUnitGroupingType("Ten");
    ASSERT_NE(ten, nullptr);

    struct SStep
    {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on each other and must keep their order: the rally can only end after it
    // began, and the second idle step shows that the recomputed rating is kept again. The
    // functions capture by reference, so units, instance and grouping have to outlive the table. A
    // failed ASSERT inside one leaves only that function, and the loop goes on.
    const SStep steps[] = {
        {"nothing", [] {}},
        {"the member rallies the army", [&] { ASSERT_EQ(member->AddTemporaryModifier(rallying.Get()), 1); }},
        {"nothing again", [] {}},
        {"the rally ends", [&] { member->RemoveTemporaryModifier(rallying.Get()); }},
        {"the leader is wounded", [&] { leader->SetHitPoints(9); }},
        {"the member gains troops", [&] { member->SetGroupingType(ten); }},
    };
    // This object holds the span open for as long as it lives. It is declared after the units and
    // so is destroyed before them.
    const CBattleRatingSpan battle;
    const uint32_t span = PowerRatingHold::GetThreadSpan();
    ASSERT_NE(span, 0u);
    // Fills the kept ratings before the loop, otherwise the first idle step would have something
    // to compute.
    const uint32_t first = leader->CalculatePowerRating(1);
    ASSERT_GT(first, 0u);
    uint32_t last = first;
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The counter is read after the change, because the change itself may compute stats, as a
        // new grouping does when it refreshes the hit points.
        const uint64_t computed = UnitStatCalcHelpers::GetStatCalculationCount();
        const uint32_t inside = leader->CalculatePowerRating(1);
        // Compared before the span is left, since the computation outside it would raise the
        // counter as well.
        const bool computedNothing = UnitStatCalcHelpers::GetStatCalculationCount() == computed;
        PowerRatingHold::EnterSpanOnThisThread(0);
        const uint32_t fresh = leader->CalculatePowerRating(1);
        // Goes back to the same span number rather than a new one, so that the next step finds the
        // ratings kept so far.
        PowerRatingHold::EnterSpanOnThisThread(span);
        EXPECT_EQ(inside, fresh);
        // Searching backwards from position 0 tests for a prefix, so this takes in both "nothing"
        // and "nothing again".
        if (std::string(step.name).rfind("nothing", 0) == 0) {
            EXPECT_TRUE(computedNothing);
            EXPECT_EQ(inside, last);
        } else {
            EXPECT_NE(inside, last) << "the change counts";
        }
        last = fresh;
    }
    // Gives back the reference from the lookup; no step runs after this point.
    ten->Release();
    member->LeaveArmy();
}

TEST_F(UnitStatsTest, ThreadsOfOneSpanShareTheKeptRatings)
{
    std::vector<UnitPtr<CUnit>> units;
    std::vector<uint32_t> fresh;
    for (int32_t i = 0; i < 8; ++i) {
        units.push_back(MakeUnit({{"UnitStat_HitPoints", 10.0f + float(i)},
                                  {"UnitStat_Attack", 2.0f + float(i)},
                                  {"UnitStat_Accuracy", 8.0f}}));
        // Computed on this thread outside any span, as the value each reader has to match.
        fresh.push_back(units.back()->CalculatePowerRating(0));
    }
    const uint32_t span = PowerRatingHold::BeginPowerRatingSpan();
    // The outer vector gets its full size here and is not resized later, so the references given
    // to the threads stay valid. Each thread writes to its own inner vector and needs no lock for
    // it.
    std::vector<std::vector<uint32_t>> seen(4);
    std::vector<std::thread> readers;
    for (std::vector<uint32_t>& ratings : seen) {
        readers.emplace_back([&units, &ratings, span] {
            // The main thread only starts the span; each reader has to enter it for itself.
            PowerRatingHold::EnterSpanOnThisThread(span);
            // In the first pass the threads may meet on units without a kept rating, and the later
            // passes read what has been kept.
            for (int32_t pass = 0; pass < 3; ++pass) {
                for (const UnitPtr<CUnit>& unit : units) {
                    ratings.push_back(unit->CalculatePowerRating(0));
                }
            }
        });
    }
    for (std::thread& reader : readers) {
        // Joining makes the results visible to this thread, and no reader can touch the units
        // after they are destroyed.
        reader.join();
    }
    for (const std::vector<uint32_t>& ratings : seen) {
        // Three passes over 8 units give 24 ratings. This is a fatal check because the loop below
        // relies on the order: entry 10 belongs to unit 10 % 8 = 2.
        ASSERT_EQ(ratings.size(), 3 * units.size());
        for (size_t i = 0; i < ratings.size(); ++i) {
            EXPECT_EQ(ratings[i], fresh[i % units.size()]);
        }
    }
}

TEST_F(UnitStatsTest, ArmyStatsAndFortificationFollowTheArmy)
{
    UnitPtr<CUnit> leader = MakeUnit({{"UnitStat_HitPoints", 10.0f},
                                      {"UnitStat_Moves", 3.0f},
                                      {"UnitStat_Sight", 2.0f},
                                      {"UnitStat_Defense", 10.0f}});
    UnitPtr<CUnit> slow = MakeUnit({{"UnitStat_HitPoints", 4.0f}, {"UnitStat_Moves", 1.0f}, {"UnitStat_Sight", 4.0f}});
    slow->SetName("Slow");
    leader->SetName("Leader");
    ASSERT_EQ(leader->AddArmyMember(slow.get(), 0), 1);

    std::vector<SArmyStatEffect> list;
    // An army moves as fast as its slowest unit, the smaller of 3 and 1, and the list names the
    // unit that sets the limit.
    EXPECT_FLOAT_EQ(leader->GetArmyStat("UnitStat_Moves", &list), 1.0f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NE(list[0].name.find("Slow"), std::string::npos);
    // Emptied between reads so that the sizes and positions checked next belong to a single read.
    list.clear();
    // Sight works the other way round: the best of 2 and 4 counts.
    EXPECT_FLOAT_EQ(leader->GetArmyStat("UnitStat_Sight", &list), 4.0f);
    list.clear();
    // Hit points are summed, each unit with its level bonus: 4 + 2 and 10 + 2 make 18. Members are
    // listed before the leader.
    EXPECT_FLOAT_EQ(leader->GetArmyStat("UnitStat_HitPoints", &list), 18.0f);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Slow");
    EXPECT_EQ(list[0].hitPoints, 6);
    EXPECT_EQ(list[1].name, "Leader");
    EXPECT_EQ(list[1].hitPoints, 12);

    // Fortifying the leader raises its members' physical defences too.
    EXPECT_FLOAT_EQ(slow->GetUnitStat("UnitStat_Defense"), 0.0f);
    // Only the leader gets the order. The member has none of its own and finds it by way of its
    // leader.
    leader->SetOrderState(CUnit::ORDER_FORTIFIED);
    EXPECT_TRUE(slow->IsInOrderState3Chain());
    EXPECT_FALSE(slow->IsInOrderState2Chain());
    // The default multiplier applies: 10 x 1.5 = 15.
    EXPECT_FLOAT_EQ(leader->GetUnitStat("UnitStat_Defense"), 15.0f);
    EXPECT_FLOAT_EQ(leader->GetUnitStat("UnitStat_Moves"), 3.0f) << "only physical defences";
    slow->SetStoredStat("UnitStat_Defense", 2.0f);
    // The member's own defence is multiplied through its leader's order: 2 x 1.5 = 3.
    EXPECT_FLOAT_EQ(slow->GetUnitStat("UnitStat_Defense"), 3.0f);
    slow->LeaveArmy();
}

TEST_F(UnitStatsTest, MovesReachingOrLeavingZeroMarkTheUnitListsForRefresh)
{
    // The refresh flag lives on the world object, so one must exist before moves are set.
    CreateWorldObject();
    UnitPtr<CUnit> unit = MakeUnit({});
    struct SCase
    {
        int32_t before;
        int32_t after;
        int32_t flag;
    };
    // The flag is raised when either value is 0, even from 0 to 0 where nothing changes. Going
    // from 16 to 8 touches no zero and leaves it down.
    const SCase cases[] = {{8, 0, 1}, {0, 8, 1}, {0, 0, 1}, {16, 8, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " to " + std::to_string(c.after));
        unit->SetMovesLeftAs(c.before, 1);
        // Lowered after the starting moves are set, so that only the call under test can raise it.
        GetWorld()->UnitListRefreshFlag.store(0);
        unit->SetMovesLeft(c.after);
        EXPECT_EQ(unit->GetMovesLeft(), c.after);
        EXPECT_EQ(GetWorld()->UnitListRefreshFlag.load(), c.flag);
    }
    // The unit goes before the world is destroyed, instead of at the end of the scope as in the
    // other tests.
    unit.reset();
    DestroyWorldObject();
}

TEST_F(UnitStatsTest, GroupingTroopsAndTheirArmy)
{
    UnitPtr<CUnit> unit = MakeUnit({{"UnitStat_HitPoints", 10.0f}});
    EXPECT_EQ(unit->IsSingleTroop(), 1);
    // Without a grouping the unit counts as a single troop, yet the grouping's count is 0 and not
    // 1.
    EXPECT_EQ(unit->GetGroupingTroopCount(), 0);
    unit->SetGroupingType(nullptr);
    EXPECT_EQ(unit->GetGroupingType(), nullptr);

    CUnitGroupingType* ten = FindUnitGroupingType("Ten");
    ASSERT_NE(ten, nullptr);
    unit->SetGroupingType(ten);
    // The test returns its own reference at once; the unit goes on using the grouping in the
    // checks below.
    ten->Release();
    EXPECT_EQ(unit->IsSingleTroop(), 0);
    EXPECT_EQ(unit->GetGroupingTroopCount(), 10);
    // Each troop has the stored 10 plus 2 from the level, and ten of them make 120.
    EXPECT_EQ(unit->GetMaxHitPoints(), 120) << "hit points of ten troops, refreshed";
    EXPECT_EQ(unit->GetTroopCount(0), 10) << "at full hit points the whole grouping stands";
    unit->SetTroopCount(11);
    EXPECT_EQ(unit->GetTroopCount(0), 10) << "more troops than the grouping holds are refused";
    unit->SetTroopCount(7);
    EXPECT_EQ(unit->GetTroopCount(0), 7);

    UnitPtr<CUnit> member = MakeUnit({});
    member->SetTroopCount(3);
    ASSERT_EQ(unit->AddArmyMember(member.get(), 0), 1);
    // An argument of 1 counts the army, 7 + 3, and 0 counts the unit alone.
    EXPECT_EQ(unit->GetTroopCount(1), 10);
    EXPECT_EQ(unit->GetTroopCount(0), 7);
    member->LeaveArmy();
}

TEST(UnitAccessorsTest, WholeNumbersRoundAwayFromZero)
{
    // Fractions move away from zero on both sides, so -0.5 becomes -1, while whole numbers and 0
    // stay as they are.
    const std::pair<float, const char*> cases[] = {{2.1f, "3"}, {-2.1f, "-3"}, {4.0f, "4"}, {0.0f, "0"}, {-0.5f, "-1"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(CUnit::FormatWholeNumberRoundedUp(value), text) << value;
    }
}

TEST_F(UnitStatsTest, TerrainAndTileBonusesAddMultiplyAndRaiseByTheirOperator)
{
    // Builds one terrain modifier for defending units. The operator "*" gives a factor, "%" a
    // percentage, and an empty one a plain amount.
    auto modifier = [](const char* stat, const char* op, const char* value) {
        return std::string("<GameModifier><ModType>City</ModType><Attribute>AdjustDefendingUnit</Attribute><StrVal>") +
               stat + "</StrVal><Operator>" + op + "</Operator><Value>" + value + "</Value></GameModifier>";
    };
    // Six modifiers are read and three count for defence, one of them with its stat name in lower
    // case. Value 0, the dodge stat and the modifier of another kind are passed over.
    ReadXml("<TerrainTypes><TerrainType InternalName='Bastion'><DisplayName>Bastion</DisplayName>" +
            modifier("UnitStat_Defense", "*", "1.5") + modifier("UnitStat_Defense", "%", "20") +
            modifier("unitstat_defense", "", "2") + modifier("UnitStat_Defense", "", "0") +
            modifier("UnitStat_Dodge", "", "9") +
            "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute><StrVal>UnitStat_Defense"
            "</StrVal><Value>4</Value></GameModifier></TerrainType></TerrainTypes>");
    FinishLoadingAllDefinitions();
    SmartPtr<CTerrainType> bastion;
    bastion.Attach(FindTerrainType("Bastion"));
    ASSERT_TRUE(bastion);

    // The running totals are handed in and added to. Starting additive at 1 shows this, as 1 + 2
    // gives 3 where an overwrite would give 2. The percentage is collected as a fraction, 20 /
    // 100.
    float additive = 1.0f;
    float multiplier = 1.0f;
    float percent = 0.0f;
    std::vector<SUnitStatEffect> breakdown;
    EXPECT_EQ(UnitStatCalcHelpers::ApplyTerrainStatBonus(bastion.Get(), "UnitStat_Defense", additive, multiplier,
                                                         percent, &breakdown, false),
              3);
    EXPECT_FLOAT_EQ(additive, 3.0f) << "the plain modifier adds; value 0 and other stats are left out";
    EXPECT_FLOAT_EQ(multiplier, 1.5f);
    EXPECT_FLOAT_EQ(percent, 0.2f);
    ASSERT_EQ(breakdown.size(), 3u);
    // The entries come as plain amount, factor, percentage, although the XML lists the plain
    // amount last.
    EXPECT_FLOAT_EQ(breakdown[0].value, 2.0f);
    EXPECT_FLOAT_EQ(breakdown[1].multiplier, 1.5f);
    EXPECT_FLOAT_EQ(breakdown[2].percent, 0.2f);
    EXPECT_EQ(breakdown[0].description, "Bastion");
    EXPECT_EQ(UnitStatCalcHelpers::ApplyTerrainStatBonus(nullptr, "UnitStat_Defense", additive, multiplier, percent,
                                                         &breakdown, true),
              0);

    // A tile's modifier raises the last physical defence by a quarter.
    SmartPtr<CMapData> map(new CMapData());
    ASSERT_EQ(map->Initialize(6, 6, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
    SmartPtr<COrvaneGameModifier> raise;
    raise.Attach(CreateTileModGameModifier(0));
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(raise.Get()));
    map->PeekTile(2, 3)->AddModifier(instance.Get());
    breakdown.clear();
    // Set back to 0 so that the 0.25 below comes from the tile alone and not on top of the
    // terrain's 0.2.
    percent = 0.0f;
    EXPECT_EQ(UnitStatCalcHelpers::ApplyMapTileStatBonus(map.Get(), 2, 3, "UnitStat_Defense_Pierce", additive,
                                                         multiplier, percent, &breakdown),
              1);
    EXPECT_FLOAT_EQ(percent, 0.25f);
    ASSERT_EQ(breakdown.size(), 1u);
    EXPECT_EQ(breakdown[0].description, "Tile 2, 3");
    // The running totals are passed in again without a reset, so any wrongly added bonus would
    // move percent away from 0.25.
    UnitStatCalcHelpers::ApplyMapTileStatBonus(map.Get(), 2, 3, "UnitStat_Defense", additive, multiplier, percent,
                                               &breakdown);
    UnitStatCalcHelpers::ApplyMapTileStatBonus(map.Get(), -1, 3, "UnitStat_Defense_Pierce", additive, multiplier,
                                               percent, &breakdown);
    EXPECT_FLOAT_EQ(percent, 0.25f) << "another stat and a tile off the map add nothing";
    EXPECT_EQ(breakdown.size(), 1u);
    // Takes the instance off the tile while the test still holds both it and its modifier.
    map->PeekTile(2, 3)->ClearModifiers();
    raise->SetKeepAlive(0);
}

TEST_F(UnitStatsTest, BattleAutoCastSpellsComeFromTheUnitsModifiersDuplicatesKept)
{
    const std::string autoCast = "<GameModifier><ModType>Unit</ModType><Attribute>BattleAutoCastSpell</Attribute>"
                                 "<StrVal>Spell_Ward</StrVal></GameModifier>";
    ReadXml("<UnitTypes><UnitType InternalName='Adept'><DisplayName>Adept</DisplayName>" + autoCast +
            "</UnitType></UnitTypes>");
    FinishLoadingAllDefinitions();
    SmartPtr<CUnitType> adept;
    adept.Attach(FindUnitTypeByName("Adept"));
    ASSERT_TRUE(adept);
    UnitPtr<CUnit> unit(new CUnit(adept.Get(), nullptr, nullptr));

    SmartPtr<COrvaneGameModifier> blessing(new COrvaneGameModifier());
    for (const auto& [tag, text] : std::vector<std::pair<const char*, const char*>>{
             {"ModType", "Unit"}, {"Attribute", "BattleAutoCastSpell"}, {"StrVal", "Spell_Haste"},
             {"AttackStat", "Blessing"}, {"Duration", "2"}}) {
        blessing->SetField(tag, text);
    }
    // As with any modifier filled by hand, this follows the last field and comes before the
    // instance is made.
    blessing->UpdateDerivedFields();
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(blessing.Get()));
    ASSERT_EQ(unit->AddTemporaryModifier(instance.Get()), 1);

    // The list starts with an entry to show that the call appends and does not clear. The result
    // is that entry, then the same spell from the unit type, then the one from the temporary
    // modifier.
    std::vector<std::string> names{"Spell_Ward"};
    unit->GetBattleAutoCastSpells(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Spell_Ward", "Spell_Ward", "Spell_Haste"}));
    unit->RemoveTemporaryModifier(instance.Get());
}
