// The help window's row windows over the install's layouts (fake fonts:
// lines 16 high): a stat row built with only a title, a grid section's
// line count and its cap, a text row cut to the room its grid leaves, the
// byte-wise order of the list rows and their internal-name match.
#include "game/Screens/LoreBook/HelpAbilityEntryWnd.h"
#include "game/Screens/LoreBook/HelpGridListEntryWnd.h"
#include "game/Screens/LoreBook/HelpListEntryWnd.h"
#include "game/Screens/LoreBook/HelpStatEntryWnd.h"
#include "game/Screens/LoreBook/HelpTextEntryWnd.h"
#include "game/Screens/LoreBook/HelpWnd.h"

#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/ImprovementType.h"
#include "game/Triggers/TutorialDef.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Line breaks go only between the lines, so the text has exactly count lines: 3 gives
// "Line\nLine\nLine". A count of 0 or less gives an empty text.
std::string HelpRowsLines(int32_t count)
{
    std::string text;
    for (int32_t line = 0; line < count; ++line) {
        text += line == 0 ? "Line" : "\nLine";
    }
    return text;
}

// Puts a grid 360 wide and 400 high under the base fixture's top window. The text row's expected
// heights are worked out from that 400.
class HelpRowsTest : public ResourceRowTest
{
protected:
    void SetUp() override
    {
        ResourceRowTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is looked for
        // here before m_Top is used.
        ASSERT_FALSE(HasFatalFailure());
        m_Grid = new CCustomListGrid(&m_Top, 900);
        m_Grid->SetSize(360, 400);
        m_Grid->SetRowSize(0, 0);
    }

    // Takes things down in the order of use: the rows while their tutorials still exist, then the
    // grid, then the tutorials, and the base fixture last, after the put-off deletions have run.
    void TearDown() override
    {
        m_Grid->RemoveAllEntries();
        m_Grid->DeleteAllChildren();
        delete m_Grid;
        m_Grid = nullptr;
        for (CTutorialDef* tutorial : m_Tutorials) {
            // Gives back the reference MakeTutorial took. Keep-alive is switched off first because
            // the object may be gone once Release returns.
            tutorial->SetKeepAlive(0);
            tutorial->Release();
        }
        m_Tutorials.clear();
        RunDeferredDeletion(1);
        ResourceRowTest::TearDown();
    }

    // The pointer returned is borrowed. The fixture holds a reference until TearDown, so a row may
    // show the tutorial for the whole test and the caller must not release it.
    CTutorialDef* MakeTutorial(const char* name, const char* title)
    {
        auto* tutorial = new CTutorialDef();
        tutorial->AddRef();
        tutorial->SetInternalName(name, 1);
        tutorial->SetField("Title", title);
        m_Tutorials.push_back(tutorial);
        return tutorial;
    }

    CCustomListGrid* m_Grid = nullptr;   // a child of m_Top owning its rows
    std::vector<CTutorialDef*> m_Tutorials;
};

TEST_F(HelpRowsTest, StatRowWithOnlyATitleShowsNoPictureNorValue)
{
    auto* row = new CHelpStatEntryWnd(m_Grid, nullptr, "Hit Points", nullptr, nullptr);
    m_Grid->AddEntry(row, 0, false);
    ASSERT_NE(row->GetControl(CHelpStatEntryWnd::CONTROL_TITLE), nullptr);
    EXPECT_STREQ(row->GetStaticText(CHelpStatEntryWnd::CONTROL_TITLE), "Hit Points");
    // A missing value reads as an empty text, not as null; EXPECT_STREQ would tell the two apart.
    EXPECT_STREQ(row->GetStaticText(CHelpStatEntryWnd::CONTROL_VALUE), "");
    EXPECT_GT(row->GetHeight(), 0);
    // A click on a plain stat row is taken and opens nothing.
    EXPECT_EQ(row->HandleMessage(row, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0), 1);
    // A result of 1 means the row took the message, 0 that it left it alone.
    EXPECT_EQ(row->HandleMessage(row, MakeMWinMessage(MWIN_MOUSE_MOVE, 0), 0, 0), 0);
}

TEST_F(HelpRowsTest, GridSectionCountsTwoRowsALineUpToItsCap)
{
    struct SCase
    {
        const char* name;
        int32_t rows;
        int32_t cap;
        int32_t lines;
    };
    // Two rows share a line and an odd one has a line to itself: five rows need (5 + 1) / 2 = 3
    // lines, which a cap of 2 cuts to 2.
    const SCase cases[] = {
        {"five rows: three lines", 5, 3, 3},
        {"five rows capped at two", 5, 2, 2},
        {"one row: one line", 1, 3, 1},
        {"four rows: two lines", 4, 3, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CCustomListBoxEntry*> rows;
        for (int32_t index = 0; index < c.rows; ++index) {
            rows.push_back(new CHelpAbilityEntryWnd(m_Grid, "Perk", nullptr, nullptr));
        }
        // Measured before the rows are handed to the section, whose height is expected to be this
        // value times its lines.
        const int32_t rowHeight = rows.front()->GetHeight();
        auto* section = new CHelpGridListEntryWnd(m_Grid, rows, c.cap);
        m_Grid->AddEntry(section, 0, false);
        ASSERT_NE(section->GetInnerGrid(), nullptr);
        EXPECT_EQ(section->GetLineCount(), c.lines);
        EXPECT_EQ(section->GetHeight(), rowHeight * c.lines);
        // The cap limits the height and not the content: five rows capped at two lines are still
        // five entries in the inner grid.
        EXPECT_EQ(section->GetInnerGrid()->GetEntryCount(), uint32_t(c.rows));
        m_Grid->RemoveAllEntries();
    }
}

TEST_F(HelpRowsTest, SectionWithoutRowsChangesNothingAndANullFirstRowTakesTheDefaultLine)
{
    auto* section = new CHelpGridListEntryWnd(m_Grid, {}, 3);
    m_Grid->AddEntry(section, 0, false);
    EXPECT_EQ(section->GetLineCount(), 0);
    EXPECT_GT(section->GetHeight(), 0);   // the layout's
    // Rows at 0 (null) and 2 make one line of the default height.
    std::vector<CCustomListBoxEntry*> rows = {nullptr, new CHelpAbilityEntryWnd(m_Grid, "Perk", nullptr, nullptr),
                                              new CHelpAbilityEntryWnd(m_Grid, "Perk", nullptr, nullptr)};
    // The null is left out of the inner grid, so three elements give two entries. With no first
    // row to measure, the line takes the default height. The section started empty, so this also
    // shows that it can be filled later.
    section->SetEntries(rows, 3);
    EXPECT_EQ(section->GetLineCount(), 1);
    EXPECT_EQ(section->GetHeight(), CHelpGridListEntryWnd::DEFAULT_LINE_HEIGHT);
    EXPECT_EQ(section->GetInnerGrid()->GetEntryCount(), 2u);
}

TEST_F(HelpRowsTest, TextRowIsCutToTheRoomItsGridLeaves)
{
    struct SCase
    {
        const char* name;
        int32_t filler;   // the rows already in the grid (the text row's own 20 count too)
        int32_t lines;
        int32_t height;
    };
    // The room is 400 less the filler less the row's own 20, and the height is the smaller of that
    // and 16 a line. Filler 350 leaves 30 of the 160 wanted, 380 leaves 0, and 450 would leave
    // -70, which counts as 0.
    const SCase cases[] = {
        {"an empty grid: all its lines", 0, 10, 160},
        {"a nearly full grid: the room left", 350, 10, 30},
        {"a full grid: height 0", 380, 10, 0},
        {"rows past the grid: height 0", 450, 10, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Grid->RemoveAllEntries();
        if (c.filler > 0) {
            auto* filler = new CCustomListBoxEntry(m_Grid);
            filler->SetSize(360, uint16_t(c.filler));
            m_Grid->AddEntry(filler, 0, true);
        }
        auto* row = new CHelpTextEntryWnd(m_Grid);
        m_Grid->AddEntry(row, 0, false);
        ASSERT_NE(row->GetTextControl(), nullptr);
        // The text is set only once the row is in the grid, since the cut depends on the rows
        // already there, this one included.
        row->SetText(HelpRowsLines(c.lines).c_str());
        // The expected 160 is ten lines of 16, so another font height has to stop the test here.
        ASSERT_EQ(row->GetTextControl()->GetLineHeight(), 16);
        EXPECT_EQ(row->GetHeight(), c.height);
    }
}

TEST_F(HelpRowsTest, ListRowsSortByteWiseAndMatchTheirInternalName)
{
    auto* zebra = new CHelpListEntryWnd(m_Grid);
    auto* apple = new CHelpListEntryWnd(m_Grid);
    auto* empty = new CHelpListEntryWnd(m_Grid);
    for (CHelpListEntryWnd* row : {zebra, apple, empty}) {
        m_Grid->AddEntry(row, 0, false);
    }
    zebra->SetTitledDef(MakeTutorial("Tut_Zebra", "Zebra"));
    apple->SetTitledDef(MakeTutorial("Tut_Apple", "apple"));
    // The cast gives the null a type, so the call is settled as the one for tutorials.
    empty->SetTitledDef(static_cast<CTutorialDef*>(nullptr));
    EXPECT_EQ(zebra->GetDisplayName(), "Zebra");
    EXPECT_STREQ(zebra->GetStaticText(CHelpListEntryWnd::CONTROL_TITLE), "Zebra");
    // Capitals before small letters.
    EXPECT_TRUE(CompareHelpListEntriesByName(zebra, apple));
    // 'Z' is 90 and 'a' is 97, so "Zebra" comes before "apple", the reverse of a dictionary's
    // order.
    EXPECT_FALSE(CompareHelpListEntriesByName(apple, zebra));
    // The match ignores letter case. An empty or null name matches no row, and a row without a
    // subject matches no name.
    EXPECT_TRUE(apple->MatchesInternalName("TUT_APPLE"));
    EXPECT_FALSE(apple->MatchesInternalName(""));
    EXPECT_FALSE(apple->MatchesInternalName(nullptr));
    EXPECT_FALSE(empty->MatchesInternalName("Tut_Apple"));
    EXPECT_EQ(empty->GetDefinition(), nullptr);
    // A second subject lets the first go.
    zebra->SetTitledDef(MakeTutorial("Tut_Yak", "Yak"));
    EXPECT_EQ(zebra->GetInternalName(), "Tut_Yak");
}
// The walk asks a callback for each next stage and ends at a null or at a stage already in the
// seen list. It returns true only in the second case, and the repeated stage is not added to the
// result.
TEST(HelpUpgradeChainTest, WalkStopsAtAStageMetBefore)
{
    std::map<std::string, SmartPtr<CImprovementType>> types;
    for (const char* name : {"Hut", "Hall", "Keep"}) {
        SmartPtr<CImprovementType> type(new CImprovementType());
        type->SetInternalName(name, 1);
        // With keep-alive off, the smart pointers alone decide how long the type lives.
        type->SetKeepAlive(0);
        types[name] = type;
    }
    struct SCase
    {
        const char* name;
        std::map<std::string, std::string> links;   // each stage's next
        std::vector<std::string> walked;
        bool circle;
    };
    const SCase cases[] = {
        {"a plain chain", {{"Hut", "Hall"}, {"Hall", "Keep"}}, {"Hall", "Keep"}, false},
        {"no upgrade", {}, {}, false},
        {"three in a circle", {{"Hut", "Hall"}, {"Hall", "Keep"}, {"Keep", "Hut"}}, {"Hall", "Keep"}, true},
        {"a stage upgrading to itself", {{"Hut", "Hut"}}, {}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto step = [&](const CImprovementType& stage) -> CImprovementType* {
            const auto link = c.links.find(stage.GetInternalName());
            if (link == c.links.end()) {
                return nullptr;
            }
            // A name missing from types would be inserted here as an empty pointer and then
            // dereferenced, so the links may only name the three stages made above.
            CImprovementType* next = types[link->second].Get();
            // The walk receives a reference of its own with each stage, beside the one the map
            // keeps.
            next->AddRef();
            return next;
        };
        // The start is listed as seen from the outset. Hut, Hall, Keep, Hut therefore stops at the
        // second Hut and leaves Hall and Keep, and Hut leading to itself leaves nothing.
        std::vector<const CImprovementType*> seen = {types["Hut"].Get()};
        std::vector<SmartPtr<CImprovementType>> walked;
        EXPECT_EQ(WalkHelpUpgrades(types["Hut"].Get(), step, seen, walked), c.circle);
        std::vector<std::string> names;
        for (const SmartPtr<CImprovementType>& stage : walked) {
            names.push_back(stage->GetInternalName());
        }
        EXPECT_EQ(names, c.walked);
    }
}
} // namespace
