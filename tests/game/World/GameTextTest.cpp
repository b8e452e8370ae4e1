#include "game/World/GameText.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

// The model's texts are the program's tables' entries: a missing one is
// null to a caller with its own fallback, and "String Not Found", logged
// once per lookup, to one that shows it.
TEST(GameText, EntriesComeFromTheProgramsTables)
{
    CTestLog log;
    CTestTextTables texts("[TABLEALIAS General]\n[Title] Tidings\n");
    EXPECT_STREQ(GetGameText("General", "Title"), "Tidings");
    EXPECT_STREQ(FindGameText("General", "Title"), "Tidings");
    EXPECT_EQ(FindGameText("General", "Missing"), nullptr);
    EXPECT_EQ(FindGameText(nullptr, nullptr), nullptr);
    EXPECT_STREQ(GetGameText("General", "Missing"), "String Not Found");
    texts.Clear();
    EXPECT_EQ(FindGameText("General", "Title"), nullptr);
    EXPECT_STREQ(GetGameText("General", "Title"), "String Not Found");
    EXPECT_STREQ(GetGameText(nullptr, nullptr), "String Not Found");
    EXPECT_EQ(log.Count("Error. String Not Found. Table: General String Name: Missing"), 1u);
    EXPECT_EQ(log.Count("Error. String Not Found."), 3u) << "a quiet lookup logs nothing";
}
