#include "game/Objects/UnitStatCalculation.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitStatCalcInfo_UnitType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/UnitStatEffect.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using UnitStatCalcHelpers::CalculateStat;
using UnitStatCalcHelpers::CalculateStatWithBreakdown;

// A design subject whose base values, own modifier instances, stance and
// living troops a case sets.
class CStatCalcTestSubject : public UnitStatCalcHelpers::CUnitStatCalcInfo_UnitType
{
public:
    // The item pointers are raw, so whoever builds a subject keeps the items alive while it is in
    // use. A null grouping stands for a unit without troops to multiply by.
    CStatCalcTestSubject(CUnitType* type, std::vector<CGameItemType*> items, int32_t level,
                         CUnitGroupingType* grouping)
        : CUnitStatCalcInfo_UnitType(type, -1, items, level, grouping)
    {
    }

    float GetBaseValue(const char* statName) override
    {
        // A base entered as 0 still counts as set; only a stat absent from the map falls back to
        // the unit type's value. The lookup is case-sensitive, so a key must be spelled exactly as
        // the calculation asks for it.
        const auto found = bases.find(statName);
        return found != bases.end() ? found->second : CUnitStatCalcInfo_UnitType::GetBaseValue(statName);
    }
    void GetModifierInstances(std::vector<COrvaneGameModifierInstance*>& out) override
    {
        for (const SmartPtr<COrvaneGameModifierInstance>& instance : instances) {
            // Each pointer goes out with a reference of its own for the receiver to release, while
            // the list's SmartPtr keeps the one it holds.
            instance->AddRef();
            out.push_back(instance.Get());
        }
    }
    void GetInstanceModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out) override
    {
        for (const SmartPtr<COrvaneGameModifierInstance>& instance : instances) {
            // Matching by stat is the sole filter here; vsLower is not looked at, so a conditional
            // modifier of the unit's own is handed on as well.
            if (instance->IsUnitStatModifierFor(statName)) {
                out.push_back(instance->GetModifier());
            }
        }
    }
    // 0 is a real count, a unit with nobody left, so only a negative value falls back to the unit
    // type's answer.
    int32_t GetTroopCount() override { return livingTroops >= 0 ? livingTroops : CUnitStatCalcInfo_UnitType::GetTroopCount(); }
    bool IsProne() override { return prone; }
    int32_t GetCurrentHitPoints() override { return hitPoints; }
    int32_t GetMaxHitPoints() override { return maxHitPoints; }

    std::map<std::string, float> bases;
    std::vector<SmartPtr<COrvaneGameModifierInstance>> instances;
    int32_t livingTroops = -1;
    bool prone = false;
    // With both hit point values left at 0 there is no share to compare, and a modifier tied to a
    // hit point threshold adds nothing.
    int32_t hitPoints = 0;
    int32_t maxHitPoints = 0;
};

// Holds the definitions the tests share. Each test gets a fresh load through SetUp, so XML read
// within one test does not have to be undone by hand.
class UnitStatCalculationTest : public CGameItemTypeTest
{
protected:
    // The order matters: the base fixture first, then the XML, then the finishing pass over all
    // definitions, and only then the lookups by name.
    void SetUp() override
    {
        CGameItemTypeTest::SetUp();
        ReadXml("<UnitStatTypes>" + Stat("UnitStat_HitPoints", "") + Stat("UnitStat_Moves", "") +
                Stat("UnitStat_Attack", "<IsPhysicalStat>1</IsPhysicalStat><IsAttackStat>1</IsAttackStat>") +
                Stat("UnitStat_Defense", "<IsPhysicalStat>1</IsPhysicalStat><IsDefenseStat>1</IsDefenseStat>") +
                Stat("UnitStat_Dodge", "<IsPhysicalStat>1</IsPhysicalStat><IsDefenseStat>1</IsDefenseStat>") +
                Stat("UnitStat_CombatSpeed", "") + Stat("UnitStat_Level", "") + "</UnitStatTypes>");
        ReadXml("<UnitGroupings><UnitGroupingType InternalName='Ten'><DisplayName>Company</DisplayName>"
                "<TroopCount>10</TroopCount></UnitGroupingType></UnitGroupings>");
        // Charm and Talisman carry the same factor so that a case can tell adding multipliers from
        // compounding them. Taunt is marked vsLower, which makes it the conditional item that must
        // not count.
        ReadXml("<GameItemTypes>" + Item("Minus5", ItemStatModifierXml("UnitStat_Attack", "-5")) +
                Item("Charm", Multiplier("1.5")) + Item("Talisman", Multiplier("1.5")) +
                Item("Taunt", "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                              "<StrVal>UnitStat_Moves</StrVal><Value>5</Value><vsLower>1</vsLower></GameModifier>") +
                "</GameItemTypes>");
        // Drill gives 2 moves per level, so expected move totals include level x 2: 2 at level 1
        // and 8 at level 4.
        ReadXml("<UnitTypes><UnitType InternalName='Drill'><DisplayName>Drill</DisplayName><GameModifier>"
                "<ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute><StrVal>UnitStat_Moves</StrVal>"
                "<Value>2</Value><PerLevel>1</PerLevel></GameModifier></UnitType></UnitTypes>");
        FinishLoadingAllDefinitions();
        m_Type.Attach(FindUnitTypeByName("Drill"));
        m_Ten.Attach(FindUnitGroupingType("Ten"));
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use both
        // pointers without checking them again.
        ASSERT_TRUE(m_Type);
        ASSERT_TRUE(m_Ten);
    }

    void TearDown() override
    {
        // Both references are dropped before the base fixture tears down, so none of them outlives
        // it.
        m_Type = nullptr;
        m_Ten = nullptr;
        CGameItemTypeTest::TearDown();
    }

    // The flags are pasted in as raw XML child elements, so they must be well formed; an empty
    // string leaves the stat without flags.
    static std::string Stat(const char* name, const char* flags)
    {
        return std::string("<UnitStatType InternalName='") + name + "'><DisplayName>" + name + "</DisplayName>" +
               flags + "</UnitStatType>";
    }
    // The display name equals the internal name, which is why breakdown entries can be expected
    // under names such as "Charm".
    static std::string Item(const char* name, const std::string& body)
    {
        return std::string("<GameItemType InternalName='") + name + "'><Type>Head</Type><DisplayName>" + name +
               "</DisplayName>" + body + "</GameItemType>";
    }
    // The factor is the whole multiplier, not the gain: "1.5" shows up in the breakdown as a
    // percent of 0.5.
    static std::string Multiplier(const char* factor)
    {
        return std::string("<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                           "<StrVal>UnitStat_Moves</StrVal><Multiplier>") +
               factor + "</Multiplier></GameModifier>";
    }
    // Builds a modifier in code rather than from XML and wraps it in an instance, as if it had
    // been placed on the unit itself.
    static SmartPtr<COrvaneGameModifierInstance> Instance(const char* attribute, const char* stat, const char* value,
                                                          bool conditional)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "Unit");
        modifier->SetField("Attribute", attribute);
        modifier->SetField("StrVal", stat);
        modifier->SetField("Value", value);
        modifier->vsLower = conditional ? 1 : 0;
        // Has to follow the assignments above, since it works from the fields, and comes before
        // the instance is made from the modifier.
        modifier->UpdateDerivedFields();
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        // The source name becomes the description of the breakdown entry, so these modifiers are
        // listed as "Blessing".
        instance->SetSourceName("Blessing");
        return instance;
    }

    SmartPtr<CUnitType> m_Type;
    SmartPtr<CUnitGroupingType> m_Ten;
};

// Rows are filled by position, so a field added or moved here shifts the values of every row in
// the table.
struct SStatCalcCase
{
    const char* name;
    const char* stat;
    std::vector<const char*> items;
    int32_t level;
    bool grouped;
    // -1 leaves the count to the unit type; 0 or more replaces it.
    int32_t livingTroops;
    bool prone;
    std::map<std::string, float> bases;
    // Expected from CalculateStat. It differs from the breakdown's total in one row, combat speed,
    // where 2 is raised to 5 here but stays 2 there.
    float plain;
    float shown;
    std::vector<std::string> entries;   // "description value/percent/multiplier"
};

// Packs an entry into one string so that a whole breakdown can be compared at once. %g drops
// trailing zeros but keeps the sign of a negative zero, so "-0" and "0" are different results. A
// text over 127 characters would be cut off.
std::string DescribeStatEffect(const SUnitStatEffect& entry)
{
    char text[128];
    std::snprintf(text, sizeof(text), "%s %g/%g/%g", entry.description.c_str(), double(entry.value),
                  double(entry.percent), double(entry.multiplier));
    return text;
}
} // namespace

// Percentages are added together and then applied to base plus flat bonuses: (8 + 2) x (1 + 0.5 +
// 0.5) = 20, where compounding would give 22.5, and each charm is credited with 5. Hit points use
// the grouping's full troop count, (10 + 2) x 10 = 120 despite 3 living, whereas attack uses the
// living ones, 4 x 0 = 0.
TEST_F(UnitStatCalculationTest, SourcesAddUpAsTheBreakdownShows)
{
    // Without a global record the rule constants count 0: hit points gain
    // level x 2, physical attacks nothing from strength.
    const SStatCalcCase cases[] = {
        {"base 0 gets no entry", "UnitStat_Moves", {}, 1, false, -1, false, {}, 2.0f, 2.0f, {"Drill 2/0/1"}},
        {"physical defence shows its base 0", "UnitStat_Defense", {}, 1, false, -1, false, {}, 0.0f, 0.0f,
         {"Base 0/0/1"}},
        {"two x1.5 multipliers give +100 %", "UnitStat_Moves", {"Charm", "Talisman"}, 1, false, -1, false,
         {{"UnitStat_Moves", 8.0f}}, 20.0f, 20.0f,
         {"Base 8/0/1", "Charm 5/0.5/1", "Talisman 5/0.5/1", "Drill 2/0/1"}},
        {"per level 2 at level 4 adds 8", "UnitStat_Moves", {}, 4, false, -1, false, {}, 8.0f, 8.0f,
         {"Drill 8/0/1"}},
        {"a conditional item modifier is ignored", "UnitStat_Moves", {"Taunt"}, 1, false, -1, false, {}, 2.0f, 2.0f,
         {"Drill 2/0/1"}},
        {"ten troops multiply hit points", "UnitStat_HitPoints", {}, 1, true, 3, false, {{"UnitStat_HitPoints", 10.0f}},
         120.0f, 120.0f, {"Base 10/0/1", "UnitStat_Level bonus 2/0/1", "Company 0/0/10"}},
        {"attack by living troops, none left", "UnitStat_Attack", {}, 1, true, 0, false, {{"UnitStat_Attack", 4.0f}},
         0.0f, 0.0f, {"Base 4/0/1", " bonus -0/0/1", " 0/0/1"}},
        {"hit points round up", "UnitStat_HitPoints", {}, 1, false, -1, false, {{"UnitStat_HitPoints", 10.2f}}, 13.0f,
         13.0f, {"Base 10.2/0/1", "UnitStat_Level bonus 2/0/1"}},
        {"physical attack never below 0", "UnitStat_Attack", {"Minus5"}, 1, false, -1, false,
         {{"UnitStat_Attack", 2.0f}}, 0.0f, 0.0f,
         {"Base 2/0/1", "Minus5 -5/0/1", " bonus -0/0/1", " 0/0/1"}},
        {"combat speed floor only in the plain value", "UnitStat_CombatSpeed", {}, 1, false, -1, false,
         {{"UnitStat_CombatSpeed", 2.0f}}, 5.0f, 2.0f, {"Base 2/0/1"}},
        {"prone: no dodge", "UnitStat_Dodge", {}, 1, false, -1, true, {{"UnitStat_Dodge", 4.0f}}, 0.0f, 0.0f,
         {"Base 4/0/1", "Prone 0/0/0"}},
        {"prone: half defence", "UnitStat_Defense", {}, 1, false, -1, true, {{"UnitStat_Defense", 6.0f}}, 3.0f, 3.0f,
         {"Base 6/0/1", "Prone 0/0/0.5"}},
        {"prone: moves unchanged", "UnitStat_Moves", {}, 1, false, -1, true, {}, 2.0f, 2.0f, {"Drill 2/0/1"}},
        {"unknown stat", "UnitStat_Nothing", {}, 1, false, -1, false, {}, 0.0f, 0.0f, {}},
    };
    // Limits apply to the finished sum: 10.2 + 2 = 12.2 hit points round up to 13 with no entry
    // for the rounding, and an attack of 2 - 5 = -3 ends at 0.
    for (const SStatCalcCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared ahead of the subject so that the references are released after it; the subject
        // is given raw pointers.
        std::vector<SmartPtr<CGameItemType>> held;
        std::vector<CGameItemType*> items;
        for (const char* name : c.items) {
            held.push_back(FindItem(name));
            ASSERT_TRUE(held.back());
            items.push_back(held.back().Get());
        }
        CStatCalcTestSubject subject(m_Type.Get(), items, c.level, c.grouped ? m_Ten.Get() : nullptr);
        subject.bases = c.bases;
        subject.livingTroops = c.livingTroops;
        subject.prone = c.prone;
        EXPECT_FLOAT_EQ(CalculateStat(c.stat, &subject), c.plain);
        std::vector<SUnitStatEffect> breakdown;
        int32_t noValue = 1;
        EXPECT_FLOAT_EQ(CalculateStatWithBreakdown(c.stat, &subject, &breakdown, &noValue), c.shown);
        std::vector<std::string> entries;
        for (const SUnitStatEffect& entry : breakdown) {
            entries.push_back(DescribeStatEffect(entry));
        }
        // Compares order as well as content: base first, then items, then the unit type.
        EXPECT_EQ(entries, c.entries);
    }
}

// A fixed value replaces the whole sum. Base 20 plus 4 levels x 2 would make 28 hit points, yet
// the result is 7.5 and the breakdown holds that one entry.
TEST_F(UnitStatCalculationTest, OwnModifiersFixOrAdjustTheStatAndPerLevelValuesAreKept)
{
    CStatCalcTestSubject subject(m_Type.Get(), {}, 4, nullptr);
    subject.bases["UnitStat_HitPoints"] = 20.0f;
    subject.instances.push_back(Instance("SetUnitStat", "UnitStat_HitPoints", "7.5", false));
    // A conditional modifier of the unit's own counts.
    subject.instances.push_back(Instance("AdjustUnitStat", "UnitStat_Moves", "3", true));

    float fixed = -1.0f;
    // The lower-case name shows that modifiers are matched to a stat regardless of case. The call
    // needs no namespace because the subject's base class lives in UnitStatCalcHelpers and
    // argument-dependent lookup finds it.
    EXPECT_EQ(GetUnitStatFixedValue(&subject, "unitstat_hitpoints", fixed), 1);
    EXPECT_FLOAT_EQ(fixed, 7.5f);
    EXPECT_EQ(GetUnitStatFixedValue(&subject, "UnitStat_Moves", fixed), 0) << "only adjusted, not fixed";
    // A bare nullptr brings no namespace for the lookup, so the name must be qualified here. A
    // null subject is accepted and fixes nothing.
    EXPECT_EQ(UnitStatCalcHelpers::GetUnitStatFixedValue(nullptr, "UnitStat_HitPoints", fixed), 0);
    EXPECT_FLOAT_EQ(fixed, 7.5f) << "left alone when nothing fixes the stat";
    EXPECT_FLOAT_EQ(CalculateStat("UnitStat_HitPoints", &subject), 7.5f) << "a fixed value is not rounded up";
    std::vector<SUnitStatEffect> breakdown;
    EXPECT_FLOAT_EQ(CalculateStatWithBreakdown("UnitStat_HitPoints", &subject, &breakdown, nullptr), 7.5f);
    ASSERT_EQ(breakdown.size(), 1u);
    EXPECT_EQ(DescribeStatEffect(breakdown[0]), "Blessing 7.5/0/1");

    // 3 from the unit's own conditional modifier plus Drill's 2 x level 4 = 11.
    EXPECT_FLOAT_EQ(CalculateStat("UnitStat_Moves", &subject), 11.0f);
    breakdown.clear();
    // Starts at 1 so that the 0 checked below must have been written by the call.
    int32_t noValue = 1;
    EXPECT_FLOAT_EQ(CalculateStatWithBreakdown("UnitStat_Moves", &subject, &breakdown, &noValue), 11.0f);
    ASSERT_EQ(breakdown.size(), 2u);
    EXPECT_EQ(DescribeStatEffect(breakdown[0]), "Blessing 3/0/1");
    EXPECT_EQ(DescribeStatEffect(breakdown[1]), "Drill 8/0/1");
    // The entry's value is the total for the level, 8, while the amount for a single level is kept
    // beside it.
    EXPECT_FLOAT_EQ(breakdown[1].perLevelValue, 2.0f);
    EXPECT_EQ(noValue, 0);

    // Without a list to fill, the breakdown variant returns 0 even for a stat that has just come
    // to 11.
    EXPECT_FLOAT_EQ(CalculateStatWithBreakdown("UnitStat_Moves", &subject, nullptr, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(CalculateStat("UnitStat_Level", &subject), 4.0f);
}

// The limit is inclusive: 5 of 10 is exactly 50 % and counts, 6 of 10 does not. A unit at 0 hit
// points or with a maximum of 0 gets nothing. For the hit point stat itself the threshold is not
// applied, so 6 of 10 still adds 3.
TEST_F(UnitStatCalculationTest, HitPointThresholdCountsAtOrBelowItsShare)
{
    SmartPtr<COrvaneGameModifier> desperate(new COrvaneGameModifier());
    desperate->SetField("ModType", "Unit");
    desperate->SetField("Attribute", "AdjustUnitStat");
    desperate->Value = 3.0f;
    desperate->WhenUnderPercentHitPoints = 50.0f;
    desperate->UpdateDerivedFields();
    // The null entry checks that gaps in the list are skipped; it must neither crash nor count as
    // an entry.
    const std::vector<COrvaneGameModifier*> modifiers{desperate.Get(), nullptr};
    struct SCase
    {
        const char* stat;
        int32_t hitPoints;
        int32_t maxHitPoints;
        float added;
    };
    const SCase cases[] = {
        {"UnitStat_Moves", 5, 10, 3.0f},
        {"UnitStat_Moves", 6, 10, 0.0f},
        {"UnitStat_Moves", 0, 10, 0.0f},
        {"UnitStat_Moves", 5, 0, 0.0f},
        {"UnitStat_HitPoints", 6, 10, 3.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.stat) + " " + std::to_string(c.hitPoints) + "/" + std::to_string(c.maxHitPoints));
        CStatCalcTestSubject subject(m_Type.Get(), {}, 1, nullptr);
        subject.hitPoints = c.hitPoints;
        subject.maxHitPoints = c.maxHitPoints;
        float additive = 0.0f;
        float percent = 0.0f;
        std::vector<SUnitStatEffect> breakdown;
        const int32_t entries =
            UnitStatCalcHelpers::ApplyModifierValues(additive, percent, modifiers, c.stat, subject, false, &breakdown);
        EXPECT_FLOAT_EQ(additive, c.added);
        // The return value is the number of entries written, so a modifier that fails its
        // threshold leaves no line showing 0.
        EXPECT_EQ(entries, c.added != 0.0f ? 1 : 0);
        EXPECT_EQ(breakdown.size(), size_t(entries));
    }
}

// The total is the sum of the group's stats, 5 + 3 = 8, and the icon is that of the highest one.
// At 4 against 4 the physical attack's icon wins, and when none is above 0 the combined stat shows
// its own.
TEST_F(UnitStatCalculationTest, CombinedStatsSumTheirGroupAndShowTheDominantIcon)
{
    // Read on top of the definitions from SetUp: UnitStat_Attack is already known and gets its
    // icon here, while the fire and combined attacks are new.
    ReadXml("<UnitStatTypes><UnitStatType InternalName='UnitStat_Attack_Fire'><IsAttackStat>1</IsAttackStat>"
            "<Icon>fire.png</Icon></UnitStatType><UnitStatType InternalName='UnitStat_Attack'><Icon>blade.png</Icon>"
            "</UnitStatType><UnitStatType InternalName='UnitStat_CombinedAttack'><Icon>any.png</Icon>"
            "</UnitStatType></UnitStatTypes>");
    struct SCase
    {
        const char* name;
        float fire;
        float blade;
        float total;
        const char* icon;
    };
    const SCase cases[] = {
        {"the higher attack", 5.0f, 3.0f, 8.0f, "fire.png"},
        {"a tie goes to the physical attack", 4.0f, 4.0f, 8.0f, "blade.png"},
        {"no attack above 0", 0.0f, 0.0f, 0.0f, "any.png"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStatCalcTestSubject subject(m_Type.Get(), {}, 1, nullptr);
        subject.bases = {{"UnitStat_Attack_Fire", c.fire}, {"UnitStat_Attack", c.blade}};
        std::string icon;
        EXPECT_FLOAT_EQ(UnitStatCalcHelpers::CalculateCombinedStat("UnitStat_CombinedAttack", &subject, &icon),
                        c.total);
        EXPECT_EQ(icon, c.icon);
    }
    CStatCalcTestSubject subject(m_Type.Get(), {}, 1, nullptr);
    // A non-empty start value makes it visible that a stat with no sum to build returns 0 and
    // leaves the caller's icon untouched.
    std::string icon = "kept";
    EXPECT_FLOAT_EQ(UnitStatCalcHelpers::CalculateCombinedStat("UnitStat_Damage", &subject, &icon), 0.0f);
    EXPECT_EQ(icon, "kept");
}
