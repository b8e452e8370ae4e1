/*
 * Checks that monster class names parse in any letter case, and that class numbers turn back into
 * names.
 */
#include "game/Defs/MonsterClass.h"

#include <gtest/gtest.h>

TEST(MonsterClass, NamesAndNumbers)
{
    struct SCase
    {
        const char* name;
        int32_t monsterClass;
    };
    // Null and "goblin" both parse to 4, whereas the number -1 is named "Men", as 6 is.
    const SCase parses[] = {{"dragon", 2}, {"BEAST", 0}, {"Twisted", 5}, {"Bandit", 7}, {"goblin", 4}, {nullptr, 4}};
    for (const SCase& c : parses) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "null");
        EXPECT_EQ(ParseMonsterClass(c.name), c.monsterClass);
    }
    EXPECT_STREQ(GetMonsterClassName(3), "Orvane");
    EXPECT_STREQ(GetMonsterClassName(5), "Twisted");
    EXPECT_STREQ(GetMonsterClassName(6), "Men");
    EXPECT_STREQ(GetMonsterClassName(-1), "Men");
}
