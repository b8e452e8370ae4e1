// The info-card rows of lines, texts, cells and pictures over the install's
// layouts, measured with fake fonts (10 pixels a character, 5 a space, lines
// 16 high; a measured text one pixel more): how the title and label rows widen for their texts, how the
// text rows follow their lines, how a line of cells shares its width, that
// Reset leaves each row as made, and that a layout missing a control leaves
// the setters touching it doing nothing.
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardPictureRows.h"
#include "game/Screens/InfoCards/InfoCardSpacerEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardTextRows.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/StaticText.h"
#include "game/Screens/MedallionBox.h"
#include "tests/TestPaths.h"
#include "tests/engine/GUI/FakeFontObject.h"
#include "tests/engine/GUI/LayoutTestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Each test gets its own root window, fake draw manager and list. The rows take the list in their
// constructor, but m_Rows owns them, so their lifetime is decided here and not by the list.
class InfoCardRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The draw manager is a global that carries the fake fonts, so it is set before a row can
        // be made or a text measured.
        SetDrawManager(&m_DrawManager);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        // No test deletes this list: it is a child of m_Root and goes with DeleteAllChildren in
        // TearDown.
        m_List = new CCustomListBox(&m_Root, 1);
        // The unique_ptrs in m_Rows own the rows. A list that owned its entries as well would be a
        // second owner of the same objects.
        m_List->SetOwnsEntries(false);
    }

    void TearDown() override
    {
        // Rows holding cells go first: the cells outlive their grid.
        for (auto it = m_Rows.rbegin(); it != m_Rows.rend(); ++it) {
            // A vector does not promise in which order clear() destroys its elements, so the rows
            // are reset one by one from the back. The clear() after the loop then only drops null
            // pointers.
            it->reset();
        }
        m_Rows.clear();
        // The list goes after the rows that were made in it, and the deferred deletions run while
        // the draw manager is still set.
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        // The cache and the file index are global and would outlive the test. One test here fills
        // them from a folder of its own, and the next test must not find those layouts.
        ClearLayoutCache();
        ClearLayoutFileIndex();
        // The draw manager is a member of the fixture, so the global pointer would dangle once the
        // fixture is destroyed.
        SetDrawManager(nullptr);
    }

    // A row made in the test's list, deleted at the end (rows made later
    // first).
    template <class TRow, class... TArgs>
    TRow& Make(TArgs... args)
    {
        // Further arguments follow the list in the row's constructor:
        // Make<CInfoCardBigIconEntryWnd>(48, 40) builds the row from (m_List, 48, 40).
        auto row = std::make_unique<TRow>(m_List, args...);
        // The reference is taken before the move, which leaves row null. It stays valid while
        // m_Rows grows, because the vector moves the pointers and not the rows.
        TRow& made = *row;
        m_Rows.push_back(std::move(row));
        return made;
    }

    // One unbroken word of the given length, so its width is easy to work out: 3 characters
    // measure 3 x 10 + 1 = 31 pixels, 30 measure 301.
    static std::string Chars(size_t count) { return std::string(count, 'a'); }

    MWin m_Root;
    CFakeFontDrawManager m_DrawManager;
    CCustomListBox* m_List = nullptr;
    // Kept by base class, so one vector holds rows of every kind in the order they were made.
    // TearDown relies on that order.
    std::vector<std::unique_ptr<CInfoCardEntryWnd>> m_Rows;
};

// Six words of 100 pixels two to a line in the 228-pixel text controls:
// three lines.
const std::string THREE_LINES = "aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa";
} // namespace

// The row's new width is the measured text scaled by row over control, plus 10, in whole numbers:
// 301 x 240 / 224 gives 322, and 332 with the 10. A limit caps the result.
TEST_F(InfoCardRowsTest, TitleWidensInProportionToItsTextAndKeepsToTheLimit)
{
    // The title's layout: a 240-pixel row round a 224-pixel control.
    struct SCase
    {
        const char* name;
        size_t chars;
        // The limit passed to SetFittedText; -1 stands for no limit.
        int32_t maxWidth;
        int32_t rowWidth;
        // The 16 pixels between row and control plus the text's width, itself cut to the limit: 16
        // + 301 without one, 16 + 280 under a limit of 280. It can thus exceed the row's width.
        int16_t contentWidth;
    };
    // The fourth case gives 31 x 240 / 224 = 33, and 43 with the 10: the row shrinks although the
    // text fits, because the limit of 200 is below the control's 224. In the last, 251 pixels
    // scale to 268 + 10 = 278, which the limit cuts to 200.
    const SCase cases[] = {
        {"a text that fits, no limit: the row stays", 3, -1, 240, 16 + 31},
        {"a long text: 301 x 240 / 224 + 10", 30, -1, 332, 16 + 301},
        {"a long text under a limit: the limit", 30, 280, 280, 16 + 280},
        {"a limit below the control: the row follows even a short text", 3, 200, 31 * 240 / 224 + 10, 16 + 31},
        {"a limit the text reaches: cut to the limit", 25, 200, 200, 16 + 200},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new row for each case, since the one before may have left its row at another width
        // than the 240 the sums start from.
        CInfoCardTitleEntryWnd& row = Make<CInfoCardTitleEntryWnd>();
        // The expected numbers are worked out from these layout sizes, so a changed layout stops
        // the test here and not at a sum that is hard to read.
        ASSERT_EQ(row.GetWidth(), 240);
        const MWin* value = row.GetControl(CInfoCardTitleEntryWnd::CONTROL_VALUE);
        ASSERT_NE(value, nullptr);
        ASSERT_EQ(value->GetWidth(), 224);
        // The expected widths contain no text inset, which holds only while the control's offset
        // is 0.
        ASSERT_EQ(value->GetTextOffsetX(), 0);
        // A position away from 0,0, so that the move to the corner checked below can be seen.
        row.SetPosition(5, 7);
        const uint16_t height = row.GetHeight();
        const std::string text = Chars(c.chars);
        row.SetFittedText(text.c_str(), c.maxWidth, INFO_CARD_DEFAULT_COLOUR);
        EXPECT_EQ(row.GetWidth(), c.rowWidth);
        EXPECT_EQ(row.GetHeight(), height);
        EXPECT_EQ(row.GetContentWidth(), c.contentWidth);
        // The limit cuts widths only: the control still holds the whole text.
        EXPECT_STREQ(value->GetText(), text.c_str());
        // Position and control are checked just for rows whose width changed. For the 332-pixel
        // row the control becomes 332 - 16 = 316 wide.
        if (c.rowWidth != 240) {
            // Widened rows are put at the corner: the grid places them.
            EXPECT_EQ(row.GetX(), 0);
            EXPECT_EQ(row.GetY(), 0);
            // The text control follows the row.
            EXPECT_EQ(value->GetWidth(), c.rowWidth - 16);
        }
    }
}

TEST_F(InfoCardRowsTest, TitleAndLabelTakeTheGivenColourOrTheirOwn)
{
    CInfoCardTitleEntryWnd& title = Make<CInfoCardTitleEntryWnd>();
    CInfoCardLabelEntryWnd& label = Make<CInfoCardLabelEntryWnd>();
    // The layout's colours are read before the first setter call, as the setters overwrite them.
    const uint32_t titleOwn = title.GetControl(0)->GetTextColor();
    const uint32_t labelOwn = label.GetControl(0)->GetTextColor();
    // If the layout's colour were this green, the checks below could not tell a set colour from
    // the row's own.
    ASSERT_NE(titleOwn, 0xFF00FF00u);
    title.SetFittedText("Elk", -1, 0xFF00FF00);
    label.SetLabelText("Elk", -1, 0xFFFF0000);
    EXPECT_EQ(title.GetControl(0)->GetTextColor(), 0xFF00FF00u);
    EXPECT_EQ(label.GetControl(0)->GetTextColor(), 0xFFFF0000u);
    // The default colour must bring back the colour the row was made with; leaving the one from
    // the last call in place would fail here.
    title.SetFittedText("Elk", -1, INFO_CARD_DEFAULT_COLOUR);
    label.SetLabelText("Elk", -1, INFO_CARD_DEFAULT_COLOUR);
    EXPECT_EQ(title.GetControl(0)->GetTextColor(), titleOwn);
    EXPECT_EQ(label.GetControl(0)->GetTextColor(), labelOwn);
}

// Unlike the title, the label compares its text with its control alone, so a limit matters only
// once the text is too wide for the control.
TEST_F(InfoCardRowsTest, LabelWidensOnlyForATextWiderThanItsControl)
{
    // The label's layout: a 240-pixel row round a 228-pixel control; its
    // text width is the scaled width, m x 240 / 228 + 10.
    struct SCase
    {
        const char* name;
        size_t chars;
        int32_t maxWidth;
        int32_t rowWidth;
        int16_t contentWidth;
    };
    // 31 x 240 / 228 gives 32, and 42 with the 10, so a short text has a content width of 12 + 42
    // = 54. For 301 pixels it is 316 + 10 = 326, which is also the row's new width. With a limit
    // of 200 the short text keeps the row at 240, where the title would shrink.
    const SCase cases[] = {
        {"a text that fits: the row stays", 3, -1, 240, 12 + 31 * 240 / 228 + 10},
        {"a long text: 301 x 240 / 228 + 10", 30, -1, 326, 12 + 326},
        {"a long text under a limit", 30, 280, 280, 12 + 280},
        {"a limit alone does not shrink the row", 3, 200, 240, 12 + 31 * 240 / 228 + 10},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CInfoCardLabelEntryWnd& row = Make<CInfoCardLabelEntryWnd>();
        ASSERT_EQ(row.GetWidth(), 240);
        ASSERT_EQ(row.GetControl(CInfoCardLabelEntryWnd::CONTROL_VALUE)->GetWidth(), 228);
        const std::string text = Chars(c.chars);
        row.SetLabelText(text.c_str(), c.maxWidth, INFO_CARD_DEFAULT_COLOUR);
        EXPECT_EQ(row.GetWidth(), c.rowWidth);
        EXPECT_EQ(row.GetContentWidth(), c.contentWidth);
        EXPECT_STREQ(row.GetControl(0)->GetText(), text.c_str());
    }
}

TEST_F(InfoCardRowsTest, SingleLineMeasuresItsTextAndFitsTheRowToIt)
{
    CInfoCardSingleLineEntryWnd& row = Make<CInfoCardSingleLineEntryWnd>();
    ASSERT_EQ(row.GetWidth(), 240);
    row.SetText("Gold 12");   // 6 x 10 + a space of 5 + the font's pixel
    EXPECT_EQ(row.GetContentWidth(), 12 + 66);
    // The content width already holds the 12 pixels of margin, so it becomes the row's width as it
    // is: 12 + 66 = 78, well below the layout's 240.
    row.FitWidthToContent();
    EXPECT_EQ(row.GetWidth(), 78);
    EXPECT_STREQ(row.GetControl(0)->GetText(), "Gold 12");
}

TEST_F(InfoCardRowsTest, TextRowsGrowToTheirLinesAndBackToTheirBackground)
{
    // Every wrapping row: three lines of 16 pixels and the row's vertical
    // margin (its layout height less the text control's 16).
    struct SCase
    {
        const char* name;
        // A function and not a row, so that each row is made only when its case runs. It returns
        // the base class all the wrapping rows share.
        std::function<CInfoCardWrappedTextEntryWnd&()> make;
        int32_t oneLineHeight;
    };
    const SCase cases[] = {
        {"text", [&]() -> CInfoCardWrappedTextEntryWnd& { return Make<CInfoCardTextEntryWnd>(); }, 20},
        {"tactical text", [&]() -> CInfoCardWrappedTextEntryWnd& { return Make<CInfoCardTacticalTextEntryWnd>(); }, 20},
        {"divided text", [&]() -> CInfoCardWrappedTextEntryWnd& { return Make<CInfoCardDividedTextEntry>(); }, 26},
        {"wrappable line",
         [&]() -> CInfoCardWrappedTextEntryWnd& { return Make<CInfoCardSingleLineWrappableEntryWnd>(); }, 18},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CInfoCardWrappedTextEntryWnd& row = c.make();
        ASSERT_EQ(row.GetHeight(), c.oneLineHeight);
        // What the row adds above and below its text: 4 pixels for a 20-pixel row, 10 for the
        // divided text, 2 for the wrappable line.
        const int32_t margin = c.oneLineHeight - 16;
        // Growing must leave the row where it is, unlike a widened title, which goes to the
        // corner.
        row.SetPosition(3, 9);
        row.SetText(THREE_LINES.c_str());
        // Two words and their space take 205 pixels of the 228, a third would need 310. Six words
        // therefore make three lines, 48 pixels and the margin.
        EXPECT_EQ(row.GetHeight(), 3 * 16 + margin);
        EXPECT_EQ(row.GetWidth(), 240);
        EXPECT_EQ(row.GetX(), 3);
        EXPECT_EQ(row.GetY(), 9);
        EXPECT_EQ(row.GetControl(CInfoCardWrappedTextEntryWnd::CONTROL_TEXT)->GetHeight(), 3 * 16);
        // One line again: the row shrinks back.
        row.SetText("Elk");
        EXPECT_EQ(row.GetHeight(), 16 + margin);
        // A wider row wraps the text to two lines of four words.
        row.SetText(THREE_LINES.c_str());
        // The row is given its old three-line height on purpose: the relayout has to measure the
        // text again and replace it. In 468 pixels four words take 415 and five would need 520, so
        // two lines remain.
        row.SetRectAndRelayout(480, row.GetHeight(), row.GetX(), row.GetY());
        row.Relayout();
        EXPECT_EQ(row.GetControl(CInfoCardWrappedTextEntryWnd::CONTROL_TEXT)->GetWidth(), 480 - 12);
        EXPECT_EQ(row.GetHeight(), 2 * 16 + margin);
    }
}

TEST_F(InfoCardRowsTest, TextRowWithoutAutoHeightReturnsToItsBackgroundsHeight)
{
    CInfoCardTextEntryWnd& row = Make<CInfoCardTextEntryWnd>();
    row.SetText(THREE_LINES.c_str());
    // 3 x 16 + 4: the row has to be grown first, or turning the automatic height off would have
    // nothing to undo.
    ASSERT_EQ(row.GetHeight(), 52);
    // Turning it off takes effect at once, without a new text: both the row and its text control
    // return to one line's height.
    row.SetAutoHeight(false);
    EXPECT_EQ(row.GetHeight(), 20);
    EXPECT_EQ(row.GetControl(CInfoCardTextEntryWnd::CONTROL_TEXT)->GetHeight(), 16);
    // Off, a new text leaves the height alone.
    row.SetText(THREE_LINES.c_str());
    EXPECT_EQ(row.GetHeight(), 20);
    // Reset turns it on again and forgets the text.
    row.Reset();
    // The flag is part of what Reset restores, so a reused row does not keep the fixed height of
    // its last use. The text set below shows that it grows again.
    EXPECT_TRUE(row.IsAutoHeight());
    EXPECT_TRUE(row.GetStoredText().empty());
    EXPECT_STREQ(row.GetControl(CInfoCardTextEntryWnd::CONTROL_TEXT)->GetText(), "");
    row.SetText(THREE_LINES.c_str());
    EXPECT_EQ(row.GetHeight(), 52);
}

TEST_F(InfoCardRowsTest, TheStretchCellTakesExactlyTheWidthTheOthersLeave)
{
    CInfoCardTitleEntryWnd& title = Make<CInfoCardTitleEntryWnd>();
    CInfoCardSpacerEntryWnd& spacer = Make<CInfoCardSpacerEntryWnd>();
    CInfoCardIconEntryWnd& icon = Make<CInfoCardIconEntryWnd>();
    // The line is made after its cells. TearDown goes backwards through m_Rows, so the line and
    // its grid are destroyed before the cells they point to.
    CInfoCardListGridEntryWnd& line = Make<CInfoCardListGridEntryWnd>();
    ASSERT_NE(line.GetInnerGrid(), nullptr);
    ASSERT_EQ(line.GetWidth(), 240);
    title.SetFittedText("Elk", -1, INFO_CARD_DEFAULT_COLOUR);   // content 16 + 31
    // Without this the title would still be 240 wide and leave the stretch cell nothing; fitted,
    // it takes 16 + 31 = 47.
    title.FitWidthToContent();
    // The arguments are the cell, its filter key, whether it goes to the top and whether it
    // stretches. An ordinary cell returns the new number of cells, a stretch cell its own index.
    EXPECT_EQ(line.AddCell(&title, 0, false, false), 1u);
    EXPECT_EQ(line.AddCell(&spacer, 0, false, true), 1u);       // the stretch cell's index
    EXPECT_EQ(line.AddCell(&icon, 0, false, false), 3u);
    EXPECT_EQ(line.GetStretchIndex(), 1);
    line.Relayout();
    // 165 pixels: the line's 240 less the title's 47 and the icon's 28. It is set by Relayout, not
    // when the cell is added.
    EXPECT_EQ(spacer.GetWidth(), 240 - 47 - 28);
    EXPECT_EQ(line.GetContentWidth(), 240);
    EXPECT_EQ(line.GetFreeWidth(), 0);
    // The grid lays them out on one line, the icon at the right edge.
    EXPECT_EQ(icon.GetX() + icon.GetWidth(), 240);
    // The row is as high as its tallest cell.
    EXPECT_EQ(line.GetHeight(), std::max(title.GetHeight(), icon.GetHeight()));
}

TEST_F(InfoCardRowsTest, CellsPutAtTheTopKeepTheStretchCellAndFreeWidthCountsTheCells)
{
    CInfoCardIconEntryWnd& icon = Make<CInfoCardIconEntryWnd>();
    CInfoCardNumberEntryWnd& number = Make<CInfoCardNumberEntryWnd>();
    CInfoCardSpacerEntryWnd& spacer = Make<CInfoCardSpacerEntryWnd>();
    CInfoCardListGridEntryWnd& line = Make<CInfoCardListGridEntryWnd>();
    EXPECT_EQ(line.GetFreeWidth(), 240);
    // The first cell, so its index is 0. Two cells are then put in front of it to see whether the
    // line keeps track of it.
    EXPECT_EQ(line.AddCell(&spacer, 0, false, true), 0u);
    EXPECT_EQ(line.AddCell(&icon, 0, true, false), 2u);
    EXPECT_EQ(line.AddCell(&number, 7, true, false), 3u);
    // Both insertions at the top pushed the spacer down, so the stored index has to move from 0 to
    // 2. Left at 0 it would make the number row stretch.
    EXPECT_EQ(line.GetStretchIndex(), 2);
    EXPECT_EQ(line.GetInnerGrid()->GetEntry(0), &number);
    EXPECT_EQ(number.GetFilterKey(), 7u);
    // Before the relayout the spacer counts with its own 8 pixels, which leaves 164. The relayout
    // gives it those as well, 8 + 164 = 172.
    EXPECT_EQ(line.GetFreeWidth(), 240 - 28 - 40 - 8);
    line.Relayout();
    EXPECT_EQ(spacer.GetWidth(), 240 - 28 - 40);
    // Out of use, the line lets its cells go and forgets the stretch cell.
    line.SetInUse(false);
    // Only the grid lets go of the cells. The rows themselves live on in m_Rows and could be added
    // to a line again.
    EXPECT_EQ(line.GetInnerGrid()->GetEntryCount(), 0u);
    EXPECT_EQ(line.GetStretchIndex(), -1);
    EXPECT_EQ(line.GetContentWidth(), 0);
    // A null cell is turned away with 0, even when it is meant to be the stretch cell.
    EXPECT_EQ(line.AddCell(nullptr, 0, false, true), 0u);
}

TEST_F(InfoCardRowsTest, ResetLeavesEachRowAsItWasMade)
{
    struct SCase
    {
        const char* name;
        // Makes the row and gives it contents that Reset has to undo. The row comes back as its
        // base class, so the check casts where it needs more.
        std::function<CInfoCardEntryWnd&()> makeAndFill;
        std::function<void(CInfoCardEntryWnd&)> check;
    };
    const auto textOf = [](CInfoCardEntryWnd& row, uint32_t control) {
        return std::string(row.GetControl(control)->GetText());
    };
    const SCase cases[] = {
        {"single line",
         [&]() -> CInfoCardEntryWnd& {
             auto& row = Make<CInfoCardSingleLineEntryWnd>();
             row.SetTextColor(0xFF102030);
             row.SetTextFormatFlags(0x25);
             row.SetText("Gold 12");
             return row;
         },
         [&](CInfoCardEntryWnd& row) {
             EXPECT_EQ(textOf(row, 0), "");
             // Only the margin is left: an empty text measures 0, without the extra pixel a text
             // gets.
             EXPECT_EQ(row.GetContentWidth(), 12);
             EXPECT_NE(row.GetControl(0)->GetTextColor(), 0xFF102030u);
             EXPECT_NE(row.GetControl(0)->GetTextFormatFlags(), 0x25);
         }},
        {"header",
         [&]() -> CInfoCardEntryWnd& {
             auto& row = Make<CInfoCardSingleLineHeaderEntryWnd>();
             row.SetText("Spells");
             return row;
         },
         [&](CInfoCardEntryWnd& row) { EXPECT_EQ(textOf(row, 0), ""); }},
        {"title",
         [&]() -> CInfoCardEntryWnd& {
             auto& row = Make<CInfoCardTitleEntryWnd>();
             row.SetFittedText("Elk", -1, 0xFF00FF00);
             return row;
         },
         [&](CInfoCardEntryWnd& row) {
             EXPECT_EQ(textOf(row, 0), "");
             EXPECT_EQ(row.GetContentWidth(), 16);
             EXPECT_NE(row.GetControl(0)->GetTextColor(), 0xFF00FF00u);
         }},
        {"label",
         [&]() -> CInfoCardEntryWnd& {
             auto& row = Make<CInfoCardLabelEntryWnd>();
             row.SetLabelText("Elk", -1, INFO_CARD_DEFAULT_COLOUR);
             return row;
         },
         [&](CInfoCardEntryWnd& row) {
             EXPECT_EQ(textOf(row, 0), "");
             // The scaled width's extra 10 goes with the text too; only the 12 pixels of margin
             // remain.
             EXPECT_EQ(row.GetContentWidth(), 12);
         }},
        {"number",
         [&]() -> CInfoCardEntryWnd& {
             auto& row = Make<CInfoCardNumberEntryWnd>();
             row.SetStaticText(0, "12");
             return row;
         },
         [&](CInfoCardEntryWnd& row) { EXPECT_EQ(textOf(row, 0), ""); }},
        {"spell effect header",
         [&]() -> CInfoCardEntryWnd& {
             auto& row = Make<CInfoCardSpellEffectHeaderEntryWnd>();
             row.SetText("Under spells");
             return row;
         },
         [&](CInfoCardEntryWnd& row) { EXPECT_EQ(textOf(row, 0), ""); }},
        {"tactical text",
         [&]() -> CInfoCardEntryWnd& {
             auto& row = Make<CInfoCardTacticalTextEntryWnd>();
             row.SetText("Stunned");
             return row;
         },
         [&](CInfoCardEntryWnd& row) {
             EXPECT_EQ(textOf(row, 1), "");
             EXPECT_TRUE(static_cast<CInfoCardWrappedTextEntryWnd&>(row).GetStoredText().empty());
         }},
        {"icon",
         [&]() -> CInfoCardEntryWnd& {
             auto& row = Make<CInfoCardIconEntryWnd>();
             row.SetPictureFrame(1, "Icon_Gold.png", true);
             return row;
         },
         [&](CInfoCardEntryWnd& row) {
             EXPECT_EQ(dynamic_cast<classEFFrame*>(row.GetControl(1))->GetPictureFile(), "");
         }},
        {"big icon",
         [&]() -> CInfoCardEntryWnd& {
             auto& row = Make<CInfoCardBigIconEntryWnd>();
             row.SetPictureFrame(1, "Icon_Gold.png", true);
             return row;
         },
         [&](CInfoCardEntryWnd& row) {
             EXPECT_EQ(dynamic_cast<classEFFrame*>(row.GetControl(1))->GetPictureFile(), "");
         }},
        {"title tint",
         [&]() -> CInfoCardEntryWnd& {
             auto& row = Make<CInfoCardTitleTintEntryWnd>();
             row.SetTintColor(0.5f, 1.0f, 0.0f, 1.0f);
             // The parts come as red, green, blue, alpha and are stored with alpha on top: 0.5 x
             // 255 rounds to 128, or 80 in hex, giving FF 80 FF 00. This is EXPECT because ASSERT
             // cannot be used in a function that returns a value.
             EXPECT_EQ(row.GetControl(1)->GetTintColor(), 0xFF80FF00u);
             return row;
         },
         [&](CInfoCardEntryWnd& row) { EXPECT_EQ(row.GetControl(1)->GetTintColor(), 0xFF000000u); }},
        {"medallion",
         [&]() -> CInfoCardEntryWnd& {
             auto& row = Make<CInfoCardMedallionEntryWnd>();
             EXPECT_NE(row.GetMedallionBox(), nullptr);
             row.GetMedallionBox()->SetImage("gfx/Medallions/Academy_Medallion.png");
             return row;
         },
         [&](CInfoCardEntryWnd& row) {
             EXPECT_EQ(static_cast<CInfoCardMedallionEntryWnd&>(row).GetMedallionBox()->GetImageName(), "");
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CInfoCardEntryWnd& row = c.makeAndFill();
        // The checks use the controls without testing them for null, so a layout that failed to
        // load stops the test here.
        ASSERT_NE(row.GetControl(0), nullptr);
        row.Reset();
        c.check(row);
    }
}

TEST_F(InfoCardRowsTest, RowsTakeTheirLayoutSizesAndABigIconTheGivenOne)
{
    struct SCase
    {
        const char* name;
        std::function<CInfoCardEntryWnd&()> make;
        int32_t lineType;
        int32_t width;
        int32_t height;
        // 0 for rows that must not make a card wider. The plain text row reports its control's 228
        // pixels instead, as its text wraps.
        int16_t contentWidth;
    };
    const SCase cases[] = {
        {"icon", [&]() -> CInfoCardEntryWnd& { return Make<CInfoCardIconEntryWnd>(); }, InfoCardLineType::Icon, 28, 28, 28},
        {"big icon", [&]() -> CInfoCardEntryWnd& { return Make<CInfoCardBigIconEntryWnd>(); }, InfoCardLineType::BigIcon, 64, 64, 64},
        {"big icon of a size", [&]() -> CInfoCardEntryWnd& { return Make<CInfoCardBigIconEntryWnd>(48, 40); },
         InfoCardLineType::BigIcon, 48, 40, 48},
        {"medallion", [&]() -> CInfoCardEntryWnd& { return Make<CInfoCardMedallionEntryWnd>(); },
         InfoCardLineType::Medallion, 72, 72, 72},
        {"title tint adds no width", [&]() -> CInfoCardEntryWnd& { return Make<CInfoCardTitleTintEntryWnd>(); },
         InfoCardLineType::TitleTint, 240, 26, 0},
        {"divider adds no width", [&]() -> CInfoCardEntryWnd& { return Make<CInfoCardDividerLineEntryWnd>(); },
         InfoCardLineType::DividerLine, 240, 8, 0},
        {"tactical text adds no width", [&]() -> CInfoCardEntryWnd& { return Make<CInfoCardTacticalTextEntryWnd>(); },
         InfoCardLineType::TacticalText, 240, 20, 0},
        {"text: its control's width", [&]() -> CInfoCardEntryWnd& { return Make<CInfoCardTextEntryWnd>(); },
         InfoCardLineType::Text, 240, 20, 228},
        {"spacer", [&]() -> CInfoCardEntryWnd& { return Make<CInfoCardSpacerEntryWnd>(); }, InfoCardLineType::Spacer, 8, 8, 8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CInfoCardEntryWnd& row = c.make();
        EXPECT_EQ(row.GetLineType(), c.lineType);
        EXPECT_EQ(row.GetWidth(), c.width);
        EXPECT_EQ(row.GetHeight(), c.height);
        EXPECT_EQ(row.GetContentWidth(), c.contentWidth);
        EXPECT_FALSE(row.IsInUse());
        // -1 means that no default size has been stored yet; making a row does not store one.
        EXPECT_EQ(row.GetDefaultWidth(), -1);
    }
}

TEST_F(InfoCardRowsTest, ALayoutMissingAControlLeavesItsSettersDoingNothing)
{
    // Each layout holds only its row's back: the control the setters touch
    // is missing.
    CLayoutTestFolder folder;
    // Builds a layout with a single frame of the given name and size. The 200-pixel widths differ
    // from the 240 of the usual layouts, so the widths checked below also show that these files
    // were read.
    const auto backOnly = [](const char* name, int32_t width, int32_t height) {
        return std::string("OBJECT\nOBJID ") + name + "\nTAG Frame\nEXPANDEDW " + std::to_string(width) +
               "\nEXPANDEDH " + std::to_string(height) + "\n!OBJECT\n";
    };
    folder.WritePack("InfoCardTitleEntryWnd.zudedo", backOnly("InfoCard_Title_Entry_Back", 200, 26));
    folder.WritePack("InfoCardDescriptionEntryWnd.zudedo", backOnly("InfoCard_Description_Entry_Back", 200, 18));
    folder.WritePack("InfoCardSingleLineEntryWnd.zudedo", backOnly("InfoCard_SingleLine_Entry_Back", 200, 18));
    folder.WritePack("InfoCardTextEntryWnd.zudedo", backOnly("InfoCard_Text_Entry_Back", 200, 20));
    folder.WritePack("InfoCardStatGridEntryWnd.zudedo", backOnly("InfoCard_Stat_Grid_Back", 200, 24));
    folder.WritePack("InfoCardTitleTintEntryWnd.zudedo", backOnly("Info_Card_Hedder_Entry_Back", 200, 26));
    folder.WritePack("InfoMedallionEntryWnd.zudedo", backOnly("InfoCard_Stat_Medallion_Entry", 72, 72));
    folder.WritePack("InfoCardIconEntryWnd.zudedo", backOnly("InfoCard_Grid_Image_Back", 28, 28));
    // SetUp has already indexed the usual layouts. Both stores must be emptied before the new
    // folder is scanned, or the rows could still be built from the complete layouts.
    ClearLayoutCache();
    ClearLayoutFileIndex();
    ScanLayoutFolder(folder.Path().c_str(), 0);

    CInfoCardTitleEntryWnd& title = Make<CInfoCardTitleEntryWnd>();
    title.SetFittedText(Chars(40).c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
    // 40 characters measure 401 pixels and would widen a complete row; without the text control
    // the layout's 200 stays.
    EXPECT_EQ(title.GetWidth(), 200);
    CInfoCardLabelEntryWnd& label = Make<CInfoCardLabelEntryWnd>();
    label.SetLabelText(Chars(40).c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
    EXPECT_EQ(label.GetWidth(), 200);
    CInfoCardSingleLineEntryWnd& line = Make<CInfoCardSingleLineEntryWnd>();
    line.SetText("Gold");
    EXPECT_EQ(line.GetContentWidth(), 0);
    CInfoCardTextEntryWnd& text = Make<CInfoCardTextEntryWnd>();
    text.SetText(THREE_LINES.c_str());
    EXPECT_EQ(text.GetHeight(), 20);
    text.Relayout();
    text.SetAutoHeight(false);
    EXPECT_EQ(text.GetHeight(), 20);
    CInfoCardIconEntryWnd& icon = Make<CInfoCardIconEntryWnd>();
    icon.Reset();
    CInfoCardListGridEntryWnd& grid = Make<CInfoCardListGridEntryWnd>();
    EXPECT_EQ(grid.GetInnerGrid(), nullptr);
    // With no inner grid there is nowhere to put a cell, so the result is 0 and no width counts as
    // free.
    EXPECT_EQ(grid.AddCell(&icon, 0, false, true), 0u);
    EXPECT_EQ(grid.GetFreeWidth(), 0);
    grid.Relayout();
    grid.RefreshGrid();
    EXPECT_EQ(grid.GetContentWidth(), 0);
    CInfoCardTitleTintEntryWnd& tint = Make<CInfoCardTitleTintEntryWnd>();
    tint.SetTintColor(1.0f, 0.0f, 0.0f, 1.0f);
    CInfoCardMedallionEntryWnd& medallion = Make<CInfoCardMedallionEntryWnd>();
    EXPECT_EQ(medallion.GetMedallionBox(), nullptr);
    // Reset also has to cope with the missing controls. The icon was reset on its own above. The
    // list's type is spelled out because the addresses are of different row classes.
    for (CInfoCardEntryWnd* row : std::initializer_list<CInfoCardEntryWnd*>{&title, &label, &line, &text, &grid, &tint, &medallion}) {
        row->Reset();
    }
    EXPECT_EQ(medallion.GetWidth(), 72);
}

TEST_F(InfoCardRowsTest, PictureBandsSpanTheWidthTheRowIsGiven)
{
    // The card makes every row as wide as the widest: the divider's line and
    // the title band stretch with their row.
    CInfoCardDividerLineEntryWnd& divider = Make<CInfoCardDividerLineEntryWnd>();
    CInfoCardTitleTintEntryWnd& tint = Make<CInfoCardTitleTintEntryWnd>();
    divider.SetRectAndRelayout(300, divider.GetHeight(), 0, 40);
    tint.SetRectAndRelayout(300, tint.GetHeight(), 0, 0);
    const MWin* line = divider.GetControl(CInfoCardDividerLineEntryWnd::CONTROL_LINE);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetX(), 4);
    // The line keeps 4 pixels clear at either end, so it is 292 wide in a 300-pixel row. The title
    // band below has no such gap and covers its row.
    EXPECT_EQ(line->GetWidth(), 300 - 8);
    const MWin* band = tint.GetControl(CInfoCardTitleTintEntryWnd::CONTROL_TINT);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetWidth(), 300);
    EXPECT_EQ(band->GetHeight(), tint.GetHeight());
}
