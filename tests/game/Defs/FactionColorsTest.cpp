/*
 * Checks how a faction's colour texts become packed 0xAARRGGBB values and how one faction colour
 * spreads to the others. Fields go in through SetField in a set order, because FactionColor writes
 * the derived colours at that moment and the last writer wins. The second test follows a single
 * faction through its fallbacks, its random colour and texture channels and the table of float
 * colours.
 */
#include "game/Defs/FactionConfig.h"

#include <gtest/gtest.h>

namespace
{
using C = CFactionConfig;

struct SColorCase
{
    const char* name;
    // Applied in order, as a faction element lists them.
    std::vector<std::pair<const char*, const char*>> fields;
    int32_t which;
    uint32_t expected;
};
} // namespace

TEST(FactionColorsTest, TextsParseAndTheFactionColourDerivesWithRounding)
{
    // Worked values: 300 keeps its low byte, 300 - 256 = 44 = 0x2C. Commas and blanks both
    // separate, empty items are skipped and a fourth number is ignored, so " 1,, 2  3 ,9" gives 1,
    // 2, 3. The primary building colour is the channel average, 255 / 3 = 85 = 0x55. With the
    // usual sepia weights the blue of white is 0.937 * 255 = 238.9, which must become 239 = 0xEF;
    // cutting it off would give 0xEE.
    const SColorCase cases[] = {
        {"two numbers, blue missing", {{"FactionColor", "12, 34"}}, C::COLOR_FACTION, 0xFF0C2200u},
        {"bytes wrap", {{"FactionColor", "300,0,0"}}, C::COLOR_FACTION, 0xFF2C0000u},
        {"blanks and empty items", {{"UnitSkinColor", " 1,, 2  3 ,9"}}, C::COLOR_UNIT_SKIN, 0xFF010203u},
        {"sepia of white rounds up", {{"FactionColor", "255,255,255"}}, C::COLOR_BUILDING_SECONDARY, 0xFFFFFFEFu},
        {"dark clothes lightened", {{"FactionColor", "0,0,0"}}, C::COLOR_UNIT_CLOTHING2, 0xFFFFFFFFu},
        {"black roof", {{"FactionColor", "0,0,0"}}, C::COLOR_BUILDING_ROOF, 0xFF000000u},
        {"grey primary", {{"FactionColor", "255,0,0"}}, C::COLOR_BUILDING_PRIMARY, 0xFF555555u},
        {"map colours follow", {{"FactionColor", "10,20,30"}}, C::COLOR_ZONE_OF_CONTROL, 0xFF0A141Eu},
        {"a later tag overrides", {{"FactionColor", "10,20,30"}, {"BuildingRoofColor", "1,1,1"}},
         C::COLOR_BUILDING_ROOF, 0xFF010101u},
        {"an earlier tag is overwritten", {{"BuildingRoofColor", "1,1,1"}, {"FactionColor", "10,20,30"}},
         C::COLOR_BUILDING_ROOF, 0xFF0A141Eu},
        {"skin is never derived", {{"FactionColor", "10,20,30"}}, C::COLOR_UNIT_SKIN, C::UNSET_COLOR},
    };
    for (const SColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFactionConfig faction;
        for (const auto& [tag, text] : c.fields) {
            faction.SetField(tag, text);
        }
        EXPECT_EQ(faction.GetPackedColor(c.which), c.expected);
    }
}

TEST(FactionColorsTest, ChannelsAndFallbacks)
{
    CFactionConfig faction;
    // Starting from zeros, a sum of 4.0 shows that the getters wrote white with full alpha for a
    // colour that has no value.
    float rgba[4] = {0, 0, 0, 0};
    faction.GetColor(9, rgba);
    EXPECT_EQ(rgba[0] + rgba[1] + rgba[2] + rgba[3], 4.0f);
    faction.GetRandomColor(20, rgba);
    EXPECT_EQ(rgba[0] + rgba[1] + rgba[2] + rgba[3], 4.0f);
    EXPECT_EQ(faction.GetRandomTexture(18), nullptr);
    EXPECT_FALSE(faction.GetRandomColor(rgba, 1));

    // The cloth map answers the zone-of-control colour while it is unset.
    faction.SetField("ZoneOfControlColor", "1,2,3");
    EXPECT_EQ(faction.GetClothMapColor(), 0xFF010203u);
    faction.SetField("ClothMapColor", "4,5,6");
    EXPECT_EQ(faction.GetClothMapColor(), 0xFF040506u);

    // The channel part of the tag matches in any letter case; hair is read back as channel 2 and
    // Crest as channel 14.
    faction.SetField("RandomColor_hair", "255,0,0");
    faction.SetField("RandomTexture_Crest", "crest.png");
    faction.SetField("RandomTexture_Nowhere", "x.png");
    ASSERT_TRUE(faction.GetRandomColor(rgba, 2));
    EXPECT_EQ(rgba[0], 1.0f);
    EXPECT_EQ(rgba[1], 0.0f);
    EXPECT_STREQ(faction.GetRandomTexture(14), "crest.png");
    // An unknown channel is an ability value, not a texture.
    EXPECT_EQ(faction.GetAbilityValues().count("RandomTexture_Nowhere"), 1u);

    // The table starts without values, so the zero expected in row 11 has to be written by
    // GetColorTable.
    float table[12][4];
    faction.SetField("UnitMetalColor", "0,0,255");
    faction.GetColorTable(table, 12);
    EXPECT_EQ(table[5][2], 1.0f);
    EXPECT_EQ(table[11][0], 0.0f);
}
