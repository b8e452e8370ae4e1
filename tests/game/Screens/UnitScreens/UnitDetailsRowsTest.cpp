// The unit details list's rows over the install's layouts (fake fonts: lines
// 16 high, the backstory's text control six lines): the backstory sized
// against the list's free height, the spell grid grown into the list's room
// and shrunk to its cells, the spell cell's click, and the section header.
#include "game/Screens/UnitScreens/UnitDetailsHeaderEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsSpellEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsSpellGridEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsTextEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/SpellDef.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t DETAILS_LINE_HEIGHT = 16;
constexpr int32_t DETAILS_TEXT_LAYOUT_HEIGHT = 96;   // six lines
constexpr int32_t DETAILS_CELL_HEIGHT = 76;          // three cells a line

// n short lines of text, one per paragraph.
std::string DetailsLines(int32_t count)
{
    std::string text;
    for (int32_t line = 0; line < count; ++line) {
        text += line == 0 ? "Line" : "\nLine";
    }
    return text;
}

class UnitDetailsRowsTest : public ResourceRowTest
{
protected:
    void SetUp() override
    {
        ResourceRowTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_List = new CCustomListGrid(&m_Top, 900);
        m_List->SetSize(332, 600);
        m_List->SetOwnsEntries(false);
    }

    void TearDown() override
    {
        m_List->RemoveAllEntries();
        for (CCustomListBoxEntry* row : m_Rows) {
            row->DeleteAllChildren();
            delete row;
        }
        m_Rows.clear();
        m_List->DeleteAllChildren();
        delete m_List;
        m_List = nullptr;
        RunDeferredDeletion(1);
        ResourceRowTest::TearDown();
    }

    // A plain row of the list, 320 wide, that the test deletes.
    void AddFiller(int32_t height)
    {
        auto* filler = new CCustomListBoxEntry(m_List);
        filler->SetSize(320, uint16_t(height));
        Keep(filler);
        m_List->AddEntry(filler, 0, true);
    }

    template <typename T>
    T* Keep(T* row)
    {
        m_Rows.push_back(row);
        return row;
    }

    CCustomListGrid* m_List = nullptr;   // a child of m_Top, not owning its rows; the test deletes it
    std::vector<CCustomListBoxEntry*> m_Rows;
};

TEST_F(UnitDetailsRowsTest, BackstorySizesAgainstTheListsFreeHeight)
{
    struct SCase
    {
        const char* name;
        int32_t lines;
        bool inList;       // the row's list is the stats list
        int32_t filler;    // height of the rows already in the list
        int32_t height;    // the row's height after SetText
        int32_t expanded;  // after ExpandToFullHeight
    };
    const SCase cases[] = {
        {"as many lines as fit: the layout size", 6, true, 0, DETAILS_TEXT_LAYOUT_HEIGHT, 0},
        {"a shorter text: its lines", 2, false, 0, 2 * DETAILS_LINE_HEIGHT, 2 * DETAILS_LINE_HEIGHT},
        {"an empty text: unchanged", 0, true, 0, DETAILS_TEXT_LAYOUT_HEIGHT, 0},
        // 30 lines (480) in 600 free: 40 % is 240; expanded, the whole 480.
        {"long, in an empty list: 40 % of the free height", 30, true, 0, 240, 480},
        // 30 lines with 100 free: 40 and, expanded, the free 100.
        {"long, little room: the full height bounded by the free", 30, true, 500, 40, 100},
        {"rows past the list: the whole text", 30, true, 700, 480, 480},
        {"no room at all: height 0", 30, true, 600, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_List->RemoveAllEntries();
        if (c.filler > 0) {
            AddFiller(c.filler);
        }
        auto* row = Keep(new CUnitDetailsTextEntryWnd(c.inList ? m_List : nullptr, DetailsLines(c.lines).c_str()));
        ASSERT_NE(row->GetTextControl(), nullptr);
        if (c.lines > 0) {
            ASSERT_EQ(row->GetTextControl()->GetLineHeight(), DETAILS_LINE_HEIGHT);
        }
        EXPECT_EQ(row->GetHeight(), c.height);
        EXPECT_EQ(row->GetFullTextHeight(), c.expanded);
        if (c.expanded > 0) {
            row->ExpandToFullHeight();
            EXPECT_EQ(row->GetHeight(), c.expanded);
            EXPECT_EQ(row->GetTextControl()->GetHeight(), c.expanded);
        }
    }
}

// A full height of 0 (no room when the text was set) hides the scroll bar.
TEST_F(UnitDetailsRowsTest, ExpandingToNothingHidesTheScrollBar)
{
    AddFiller(600);
    auto* row = Keep(new CUnitDetailsTextEntryWnd(m_List, DetailsLines(30).c_str()));
    ASSERT_NE(row->GetControl(CUnitDetailsTextEntryWnd::CONTROL_SCROLL), nullptr);
    row->ExpandToFullHeight();
    EXPECT_EQ(row->GetHeight(), 0);
    EXPECT_TRUE(row->GetControl(CUnitDetailsTextEntryWnd::CONTROL_SCROLL)->IsHidden(false));
}

// The grid row grows into the list's room, no further than its cells need,
// and shrinks to cells that need less than its layout gives.
TEST_F(UnitDetailsRowsTest, SpellGridGrowsToTheRoomAndShrinksToItsCells)
{
    struct SCase
    {
        const char* name;
        int32_t cells;
        int32_t filler;
        bool shrink;      // ShrinkToContent, else SizeToFreeSpace
        int32_t height;
    };
    const SCase cases[] = {
        // 12 cells are four lines (304); the list has 600 - 26 - 80 + 80 = 574 for the row.
        {"more room than cells: the cells' height", 12, 26, false, 4 * DETAILS_CELL_HEIGHT},
        // 30 cells are ten lines (760), more than the room of 574.
        {"more cells than room: the room", 30, 26, false, 574},
        {"rows past the list by more than the row: 0", 12, 700, false, 0},
        {"one line of cells: the layout's line", 2, 26, true, DETAILS_CELL_HEIGHT},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_List->RemoveAllEntries();
        AddFiller(c.filler);
        auto* grid = Keep(new CUnitDetailsSpellGridEntryWnd(m_List));
        ASSERT_NE(grid->GetInnerGrid(), nullptr);
        m_List->AddEntry(grid, 0, true);
        std::vector<CCustomListBoxEntry*> cells;
        for (int32_t index = 0; index < c.cells; ++index) {
            cells.push_back(new CUnitDetailsSpellEntryWnd(nullptr, nullptr, "Cell", nullptr, nullptr));
        }
        cells.push_back(nullptr);   // skipped
        grid->AddVectorToList(cells);
        EXPECT_EQ(grid->GetInnerGrid()->GetEntryCount(), uint32_t(c.cells));
        if (c.shrink) {
            grid->ShrinkToContent();
        } else {
            grid->SizeToFreeSpace();
        }
        EXPECT_EQ(grid->GetHeight(), c.height);
        if (c.height > 0) {
            EXPECT_EQ(grid->GetInnerGrid()->GetHeight(), c.height);
        }
    }
}

// A grid row outside a list grid takes no cells; the caller keeps them.
TEST_F(UnitDetailsRowsTest, SpellGridOutsideAListTakesNoCells)
{
    CTestLog log;
    auto* grid = Keep(new CUnitDetailsSpellGridEntryWnd(nullptr));
    auto* cell = Keep(new CUnitDetailsSpellEntryWnd(nullptr, nullptr, "Cell", nullptr, nullptr));
    grid->AddVectorToList({cell});
    EXPECT_EQ(grid->GetInnerGrid()->GetEntryCount(), 0u);
    EXPECT_EQ(log.Count("Couldn't get parent pointer"), 1u);
}

// A click on a cell opens the lore book at its spell; a cell without a
// spell takes the click and opens nothing; other messages pass.
TEST_F(UnitDetailsRowsTest, SpellCellClickOpensTheLoreBook)
{
    SmartPtr<CSpellDef> spell(new CSpellDef());
    spell->SetKeepAlive(0);
    spell->SetInternalName("Spell_TestSpark", 0);
    auto* cell = Keep(new CUnitDetailsSpellEntryWnd(nullptr, spell.Get(), "Spark", nullptr, "A small spark."));
    auto* bare = Keep(new CUnitDetailsSpellEntryWnd(nullptr, nullptr, "Nothing", nullptr, nullptr));
    EXPECT_EQ(cell->GetSpellName(), "Spark");
    EXPECT_STREQ(cell->GetStaticText(CUnitDetailsSpellEntryWnd::CONTROL_NAME), "Spark");
    struct SCase
    {
        const char* name;
        CUnitDetailsSpellEntryWnd* cell;
        uint32_t code;
        intptr_t handled;
        std::vector<std::string> calls;
    };
    const SCase cases[] = {
        {"left click", cell, CUnitDetailsSpellEntryWnd::MSG_LEFT_CLICK, 1, {"OpenLoreBookForSpell Spell_TestSpark"}},
        {"activation", cell, CUnitDetailsSpellEntryWnd::MSG_ACTIVATE, 1, {"OpenLoreBookForSpell Spell_TestSpark"}},
        {"right click", cell, 0x800A, 0, {}},
        {"no spell", bare, CUnitDetailsSpellEntryWnd::MSG_LEFT_CLICK, 1, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedRecordingPresentation recording;
        EXPECT_EQ(c.cell->HandleMessage(c.cell, c.code << 16, 0, 0), c.handled);
        EXPECT_EQ(recording.m_Presentation.m_Calls, c.calls);
    }
}

TEST_F(UnitDetailsRowsTest, HeaderShowsItsTitleAtTheLayoutSize)
{
    auto* header = Keep(new CUnitDetailsHeaderEntryWnd(m_List, "Spells"));
    EXPECT_STREQ(header->GetTitle(), "Spells");
    EXPECT_EQ(header->GetWidth(), 320);
    EXPECT_EQ(header->GetHeight(), 26);
}
} // namespace
