#include "game/Defs/Terrain/TerrainSubTypeData.h"

#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// A terrain's data with entries "M0".."M<count-1>" in the list.
void FillList(CTerrainSubTypeData& data, int32_t list, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = "M" + std::to_string(i);
        data.SetField(list != 0 ? "TacticalMapFortify" : "TacticalMap", name.c_str());
    }
}

int32_t IndexOf(const char* name)
{
    return name != nullptr ? std::stoi(name + 1) : -1;
}
}

// Every draw over many seeds lands on one of the allowed entries: the
// aimed-at entry moves by one at most and never leaves the list.
TEST(TacticalMapChoice, BattleSizeAimsIntoTheList)
{
    const struct
    {
        const char* name;
        int32_t count;
        uint32_t battleSize;
        std::set<int32_t> allowed;
    } cases[] = {
        {"one entry", 1, 7, {0}},
        {"any entry for size 0", 3, 0, {0, 1, 2}},
        {"four units of ten entries", 10, 4, {0, 1}},
        {"small battle on a long list", 20, 1, {0}},
        {"past the end", 5, 100, {4}},
        {"middle", 10, 12, {4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t list = 0; list < 2; ++list) {
            CTerrainSubTypeData data;
            FillList(data, list, c.count);
            std::set<int32_t> seen;
            for (uint32_t seed = 1; seed <= 60; ++seed) {
                platform::CrtSrand(seed);
                seen.insert(IndexOf(data.ChooseTacticalMap(list, c.battleSize)));
            }
            for (int32_t index : seen) {
                EXPECT_EQ(c.allowed.count(index), 1u) << "index " << index;
            }
        }
    }
    CTerrainSubTypeData empty;
    EXPECT_EQ(empty.ChooseTacticalMap(0, 5), nullptr);
    EXPECT_EQ(empty.ChooseTacticalMapForGroup(1, 1, 5), nullptr);
}

// Groups of three per city level: sizes 0-2, 3-5 and 6 and more; an index
// outside the list is entry 0.
TEST(TacticalMapChoice, GroupsOfThreeStayInTheirGroup)
{
    const struct
    {
        int32_t count;
        int32_t group;
        uint32_t battleSize;
        int32_t expected;
    } cases[] = {
        {6, 1, 0, 0},  {6, 1, 3, 1},   {6, 1, 9, 2}, {6, 1, 12, 2}, {6, 1, 1000, 2},
        {6, 2, 3, 4},  {4, 2, 9, 0},   {6, 0, 5, 0}, {6, -4, 9, 0}, {1, 3, 9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " entries, group " << c.group << ", size " << c.battleSize);
        CTerrainSubTypeData data;
        FillList(data, 1, c.count);
        EXPECT_EQ(IndexOf(data.ChooseTacticalMapForGroup(1, c.group, c.battleSize)), c.expected);
    }
}

// Weights of 0 or below are never drawn and take no share from the others:
// with 5 and 15 around them, r = CrtRand() % 20 picks the first for 0..4.
TEST(TerrainPropChoice, IgnoresWeightsOfZeroAndBelow)
{
    CTerrainSubTypeData data;
    data.SetField("TerrainPropData", "Prop_Boulder,5");
    data.SetField("TerrainPropData", "Prop_Hole,-30");
    data.SetField("TerrainPropData", "Prop_Nothing,0");
    data.SetField("TerrainPropData", "Prop_Shrub,15");
    data.SetField("TerrainPropData", "Prop_Unweighted");
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        platform::CrtSrand(seed);
        const int roll = platform::CrtRand() % 20;
        platform::CrtSrand(seed);
        const char* prop = data.ChooseRandomProp();
        ASSERT_NE(prop, nullptr);
        EXPECT_STREQ(prop, roll < 5 ? "Prop_Boulder" : "Prop_Shrub") << roll;
    }
    EXPECT_TRUE(data.HasProp("prop_hole"));   // listed all the same

    CTerrainSubTypeData negativeOnly;
    negativeOnly.SetField("TerrainPropData", "Prop_Hole,-1");
    negativeOnly.SetField("TerrainPropData", "Prop_Nothing,0");
    EXPECT_EQ(negativeOnly.ChooseRandomProp(), nullptr);
    EXPECT_EQ(CTerrainSubTypeData().ChooseRandomProp(), nullptr);
}

// A prop text is "name,weight" cut to its first 255 characters; the cut
// applies to the weight as well as to the name.
TEST(TerrainPropChoice, PropTextsSplitAtTheFirstCommaWithinTheCut)
{
    const std::string longName(252, 'p');
    const struct
    {
        const char* name;
        std::string text;
        std::string propName;
        int32_t weight;
    } cases[] = {
        {"name and weight", "Prop_Shrub,15", "Prop_Shrub", 15},
        {"no comma", "Prop_Unweighted", "Prop_Unweighted", 0},
        {"second comma ends the number", "Prop_Rock,7,9", "Prop_Rock", 7},
        {"empty name", ",4", "", 4},
        {"weight cut after two digits", longName + ",123", longName, 12},
        {"comma cut off", longName + "ppp,5", longName + "ppp", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTerrainSubTypeData data;
        EXPECT_EQ(data.SetField("TerrainPropData", c.text.c_str()), 1);
        ASSERT_EQ(data.GetProps().size(), 1u);
        EXPECT_EQ(data.GetProps()[0].m_PropModelName, c.propName);
        EXPECT_EQ(data.GetProps()[0].m_Weight, c.weight);
    }
}
