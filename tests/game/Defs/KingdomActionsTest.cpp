/*
 * Checks the lookups that turn the number of a kingdom action into a title key, a picture, a
 * picture for the invalid state and an availability flag. The title itself takes a second step,
 * from the key to a text in the loaded string tables, and is null if either step finds nothing.
 */
#include "game/Defs/KingdomActions.h"

#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

TEST(KingdomActions, KindsOneToSevenHaveTitlesAndPictures)
{
    struct SCase
    {
        uint32_t kind;
        const char* titleKey;
        const char* image;
        const char* invalidImage;
        bool available;
    };
    // Kinds 0 and 8 lie just outside the range and have no strings, yet 8 still counts as
    // available: the flag does not follow from having a title. Kind 7 uses one picture for both
    // states.
    const SCase cases[] = {
        {0, nullptr, nullptr, nullptr, false},
        {1, "ResearchTitle", "Action_ResearchTechnology.png", "Action_ResearchTechnology_Invalid.png", true},
        {3, "SpellsTitle", "Action_StudySpells.png", "Action_StudySpells_Disabled.png", true},
        {7, "LedgerTitle", "Action_Treaty.png", "Action_Treaty.png", true},
        {8, nullptr, nullptr, nullptr, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        if (c.titleKey != nullptr) {
            EXPECT_STREQ(GetKingdomActionTitleKey(c.kind), c.titleKey);
            EXPECT_STREQ(GetKingdomActionImage(c.kind), c.image);
            EXPECT_STREQ(GetKingdomActionInvalidImage(c.kind), c.invalidImage);
        } else {
            EXPECT_EQ(GetKingdomActionTitleKey(c.kind), nullptr);
            EXPECT_EQ(GetKingdomActionImage(c.kind), nullptr);
            EXPECT_EQ(GetKingdomActionInvalidImage(c.kind), nullptr);
        }
        EXPECT_EQ(IsKingdomActionAvailable(c.kind), c.available);
    }
}

TEST(KingdomActions, TitlesComeFromTheGamesStringTables)
{
    CTestTextTables tables;
    EXPECT_EQ(GetKingdomActionTitle(7), nullptr) << "tables not loaded";
    tables.Read("[TABLEALIAS KingdomActions]\n[LedgerTitle] Ledger\n[TABLEEND]\n");
    EXPECT_STREQ(GetKingdomActionTitle(7), "Ledger");
    EXPECT_EQ(GetKingdomActionTitle(0), nullptr);
    // Kind 1 has the key ResearchTitle, but the table read above holds only LedgerTitle.
    EXPECT_EQ(GetKingdomActionTitle(1), nullptr) << "a key the table lacks";
}
