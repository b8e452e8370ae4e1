#include "game/Objects/UnitActionText.h"

#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <string>

// Each code reads its own entry; the kingdom flag picks the founding text,
// code 12 names the improvement, code 15 needs no table, and a code without
// a text leaves the caller's text alone.
TEST(UnitActionText, EachCodeReadsItsEntry)
{
    CTestTextTables tables("[TABLEALIAS UnitActions]\n[BuildTown] Town\n[FoundKingdom] Kingdom\n"
                           "[FoundEmpire] Empire\n[BuildImprovement] Build the %s\n[Disband] Go home\n"
                           "[TABLEEND]\n[TABLEALIAS General]\n[Negotiate] Talk\n[TABLEEND]\n");
    struct SCase
    {
        int32_t code;
        const char* argument;
        int32_t kingdom;
        const char* text;
    };
    const SCase cases[] = {
        {1, nullptr, 0, "Town"},
        {2, nullptr, 1, "Kingdom"},
        {2, nullptr, 0, "Empire"},
        {10, nullptr, 0, "Talk"},
        {12, "Mill", 0, "Build the Mill"},
        {15, nullptr, 0, "AI"},
        {27, nullptr, 0, "Go home"},
        {8, nullptr, 0, "unchanged"},
        {28, nullptr, 0, "unchanged"},
        {3, nullptr, 0, "unchanged"},   // the table lacks "BuildRoad"
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.code);
        std::string text = "unchanged";
        GetUnitActionText(c.code, text, c.argument, c.kingdom);
        EXPECT_EQ(text, c.text);
    }
    tables.Clear();
    std::string text = "unchanged";
    GetUnitActionText(1, text, nullptr, 0);
    EXPECT_EQ(text, "unchanged") << "tables not loaded";
}
