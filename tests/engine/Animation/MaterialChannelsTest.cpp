/*
 * Checks that registering the standard channel names discards earlier entries and that lookups
 * ignore case, with null, empty and unknown names falling back to 11.
 */
#include "engine/Animation/MaterialChannels.h"

#include <gtest/gtest.h>

TEST(MaterialChannels, TheStandardNamesReplaceTheTableAndUnknownNamesAreSeeThrough)
{
    RegisterMaterialChannelName("LEFTOVER", 40);
    RegisterStandardMaterialChannels();
    struct SCase
    {
        const char* name;
        int32_t id;
    };
    const SCase cases[] = {
        {"FACTION", 0},  {"skin", 1},     {"Clothing2", 4}, {"TERRAINONLY", 10}, {"TRANS", 11},
        {"EYES", 13},    {"CLIFFSIDE", 17}, {"LEFTOVER", 11}, {"NOSUCHNAME", 11}, {"", 11},
        {nullptr, 11},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(GetMaterialID(c.name), c.id);
    }
    // Had LEFTOVER survived the registration, its 40 would be the maximum.
    EXPECT_EQ(GetMaxMaterialID(), 17);
    ClearMaterialChannelNames();
}
