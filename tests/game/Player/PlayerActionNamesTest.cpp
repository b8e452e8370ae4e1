/*
 * Checks the lookups that turn an action number into a name, hotkey text or icon file, and a saved
 * name back into its number. The fixture loads a small set of text tables that lack some entries,
 * so that numbers with a text, numbers with a missing entry and numbers outside the range all
 * occur. The tests walk tables of cases through the lookups, and the last one also gathers whole
 * lists of numbers.
 */
#include "game/Player/PlayerActionNames.h"

#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
class PlayerActionNamesTest : public ::testing::Test
{
protected:
    // Lets a null text be compared by content and keeps it apart from an empty one; the unit icons
    // use the empty text for no icon.
    static std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

    CTestTextTables m_Texts{"[TABLEALIAS CityActions]\n"
                            "[BuildMode] Build\n[BuildMode_Hotkey] Build (B)\n"
                            "[RazeCity] Raze\n[RazeCity_Hotkey] Raze (R)\n"
                            "[RushProduction] Rush\n"
                            "[TABLEALIAS General]\n[Negotiate] Negotiate\n"
                            "[TABLEALIAS UnitActions]\n"
                            "[Fortify_Hotkey] Fortify (F)\n[CancelSpellChanneling_Tooltip] Stop\n"};
};
} // namespace

TEST_F(PlayerActionNamesTest, CityActionColumns)
{
    struct SCase
    {
        int32_t action;
        const char* name;
        const char* hotkey;
        const char* icon;
        const char* disabledIcon;
    };
    // The text keys differ from the saved names: action 9 reads RazeCity here but is parsed from
    // Raze. Action 5 finds its name under General, not CityActions, and the AI of action 7 comes
    // from none of the tables.
    const SCase cases[] = {
        {1, "Build", "Build (B)", "Action_BuildMode.png", "Action_BuildMode_Invalid.png"},
        {3, "Rush", "(null)", "(null)", "(null)"},
        {4, "(null)", "(null)", "Action_Scroll.png", "Action_Scroll.png"},   // entries missing from the tables
        {5, "Negotiate", "(null)", "Action_Negotiate.png", "Action_Negotiate_Invalid.png"},
        {7, "AI", "(null)", "Action_Scroll-ai.png", "(null)"},
        {9, "Raze", "Raze (R)", "Action_Raze.png", "Action_Raze_Invalid.png"},
        {0, "(null)", "(null)", "(null)", "(null)"},
        {10, "(null)", "(null)", "(null)", "(null)"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Text(GetCityActionName(c.action)), c.name) << c.action;
        EXPECT_EQ(Text(GetCityActionHotkey(c.action)), c.hotkey) << c.action;
        EXPECT_EQ(Text(GetCityActionIcon(c.action)), c.icon) << c.action;
        EXPECT_EQ(Text(GetCityActionDisabledIcon(c.action)), c.disabledIcon) << c.action;
    }
    // Without tables every text is null.
    m_Texts.Clear();
    // Both numbers had these texts before the clear, so the null comes from the empty tables.
    EXPECT_EQ(GetCityActionName(1), nullptr);
    EXPECT_EQ(GetCityActionHotkey(9), nullptr);
}

TEST_F(PlayerActionNamesTest, SavedNamesMapBackToNumbers)
{
    const std::pair<const char*, int32_t> city[] = {
        {"Raze", 9}, {"raze", 9}, {"RUSHPRODUCTION", 3}, {"RazeCity", 0}, {"BuildMode", 0}, {"", 0}, {nullptr, 0},
    };
    for (const auto& [name, action] : city) {
        EXPECT_EQ(ParseCityActionName(name), action) << Text(name);
    }
    for (int32_t action = 0; action <= 10; ++action) {
        // A city action without a saved name gives an empty text rather than null, so its first
        // character can be read. Unit actions differ: number 18 below gives null.
        const char* saved = GetCityActionSaveName(action);
        ASSERT_NE(saved, nullptr);
        // Every saved name reads back as its number; the rest save nothing.
        EXPECT_EQ(saved[0] != '\0' ? ParseCityActionName(saved) : 0, (action == 3 || action == 9) ? action : 0);
    }
    EXPECT_EQ(IsRushProductionAction(3), 1);
    EXPECT_EQ(IsRushProductionAction(9), 0);

    const std::pair<const char*, int32_t> unit[] = {
        {"Fortify", 16}, {"laysiege", 14}, {"BuildTown", 1}, {"BUILDROAD", 3}, {"BuildImprovement", 12},
        {"Guard", 0},    {"", 0},          {nullptr, 0},
    };
    for (const auto& [name, action] : unit) {
        EXPECT_EQ(ParseUnitActionName(name), action) << Text(name);
        if (action != 0) {
            // The round trip compares numbers, not spelling, because the case table holds names in
            // mixed case.
            EXPECT_EQ(ParseUnitActionName(GetUnitActionSaveName(action)), action);
        }
    }
    EXPECT_EQ(GetUnitActionSaveName(18), nullptr);
}

TEST_F(PlayerActionNamesTest, UnitActionColumnsAndListRules)
{
    struct SCase
    {
        int32_t action;
        int32_t kingdom;
        const char* hotkey;
        const char* icon;
        const char* disabledIcon;
    };
    // Action 2 picks its icon by the kingdom flag. A number that is not listed gets an empty icon,
    // yet its disabled icon is still a file name. Action 21 takes its text from a _Tooltip entry,
    // where action 16 uses _Hotkey.
    const SCase cases[] = {
        {2, 1, "(null)", "Action_FoundKingdom.png", "Action_FoundKingdom_Invalid.png"},
        {2, 0, "(null)", "Action_FoundEmpire.png", "Action_FoundEmpire_Invalid.png"},
        {16, 0, "Fortify (F)", "Action_Fortify.png", "Action_Fortify.png"},
        {21, 0, "Stop", "", "Action_BuildCity_Green.png"},
        {13, 0, "(null)", "Action_Scroll.png", "Action_BuildCity_Green.png"},
        {8, 0, "(null)", "", "Action_BuildCity_Green.png"},     // not listed
        {26, 1, "(null)", "", "Action_BuildCity_Green.png"},
        {-1, 0, "(null)", "", "Action_BuildCity_Green.png"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Text(GetUnitActionHotkey(c.action)), c.hotkey) << c.action;
        EXPECT_EQ(Text(GetUnitActionIcon(c.action, c.kingdom)), c.icon) << c.action;
        EXPECT_EQ(Text(GetUnitActionDisabledIcon(c.action, c.kingdom)), c.disabledIcon) << c.action;
    }

    // Collecting the numbers into one text per rule makes an extra number fail as surely as a
    // missing one.
    std::string onState;
    std::string playerCheck;
    std::string first;
    for (int32_t action = 0; action <= 28; ++action) {
        onState += UnitActionHasOnState(action) != 0 ? std::to_string(action) + " " : "";
        playerCheck += UnitActionNeedsPlayerCheck(action) != 0 ? std::to_string(action) + " " : "";
        first += IsUnitActionListedFirst(action) != 0 ? std::to_string(action) + " " : "";
    }
    EXPECT_EQ(onState, "6 14 16 18 ");
    EXPECT_EQ(playerCheck, "14 16 ");
    EXPECT_EQ(first, "1 2 3 12 20 ");
}
