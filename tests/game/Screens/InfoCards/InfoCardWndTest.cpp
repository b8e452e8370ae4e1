// The info-card window over the install's layouts with fake fonts (10
// pixels a character): where each placement puts a card, when a card is
// built again and when the shown rows stay, the row cache, fitting the
// window to its rows, the title band, the deferred hide of a card that
// follows the mouse, the line factory, and what bad input leaves behind.
#include "game/Screens/InfoCards/InfoCardWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardPictureRows.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "platform/gfx/GfxRecords.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/FakeFontObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A card that writes the rows it is given: texts into text rows, titles
// into title rows. It counts its builds, and may answer one comparison
// "different" while its key stays (as cards whose values change do).
class CFrameTestCard : public CInfoCardToolTipBase
{
public:
    // Each element of lines is a row type, and a build asks the window for one row per element in
    // this order. An empty list makes a card without rows.
    CFrameTestCard(const char* key, std::vector<int32_t> lines) : CInfoCardToolTipBase(INFO_CARD_GENERIC), m_Lines(lines)
    {
        SetText(key);
    }

    void SetupInfoCard(CInfoCardWnd* window) override
    {
        // Counted before the grid is looked for, so a build in a window without a grid still
        // counts as one, though it leaves rows empty.
        ++builds;
        rows.clear();
        CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
        if (grid == nullptr) {
            return;
        }
        // The window hands out rows from its cache, and these may still be entries from the card
        // before. The grid is emptied first so that they can be added anew.
        grid->RemoveAllEntries();
        for (int32_t line : m_Lines) {
            CInfoCardEntryWnd* row = window->AcquireEntryWnd(line);
            if (row == nullptr) {
                continue;
            }
            // Only title rows are given a text, since its length decides how wide they become. The
            // other rows matter to the tests by their type, size and place.
            if (auto* title = dynamic_cast<CInfoCardTitleEntryWnd*>(row)) {
                title->SetFittedText(titleText.c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
            }
            rows.push_back(row);
            grid->AddEntry(row, 0, false);
        }
        // Laid out once, after the last row is in.
        grid->RefreshLayout(true);
    }
    bool HasTitleTint() const override { return tint; }
    bool FitWidthToRows() const override { return fit; }
    // The flag is spent by the first comparison made on this card, which answers "different" even
    // for the card itself. The comparison after that goes by the key again.
    bool IsSameToolTip(const CToolTipData* other) const override
    {
        if (refreshOnce) {
            refreshOnce = false;
            return false;
        }
        return CInfoCardToolTipBase::IsSameToolTip(other);
    }

    int32_t builds = 0;
    std::vector<CInfoCardEntryWnd*> rows;   // the last build's, borrowed from the window
    std::string titleText = "Title";
    bool tint = false;
    bool fit = false;
    // Mutable because the comparison that clears it is const.
    mutable bool refreshOnce = false;

private:
    std::vector<int32_t> m_Lines;
};

// Cards sit at the mouse unless a test says otherwise, so their expected position is the point
// handed in plus 25 both ways.
SmartPtr<CFrameTestCard> MakeFrameCard(const char* key, std::vector<int32_t> lines, int32_t placement = INFO_CARD_AT_MOUSE)
{
    SmartPtr<CFrameTestCard> card(new CFrameTestCard(key, lines));
    card->SetPlacement(placement);
    return card;
}

class InfoCardWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The draw manager and the index of layouts must stand before the window is initialized,
        // because that is when it takes up its layout and its controls.
        SetDrawManager(&m_DrawManager);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        m_Window = new CInfoCardWnd(&m_Root);
        m_Window->Initialize();
    }

    void TearDown() override
    {
        // The delay is set through a free function and outlives the fixture. Some tests change it,
        // so it is put to 100 again for whichever test comes next.
        SetToolTipsDelay(100);
        // One test registers m_Window with the manager, so the manager goes before the root
        // deletes that window.
        ReleaseToolTipManager();
        m_Root.DeleteAllChildren();
        // Runs the deletions that were put off while the layout cache and the draw manager still
        // exist.
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        m_DrawManager.Uninitialize();
        SetDrawManager(nullptr);
    }

    // Passes on SetToolTip's answer: 1 when the window took the card, even if it only moved, and 0
    // when it put the card off or was given nothing it can show. The window stays hidden until
    // ShowToolTipWindow is called.
    int Show(CToolTipData* card, int32_t x, int32_t y, const platform::RECT* owner = nullptr)
    {
        return m_Window->SetToolTip(0, 0, x, y, owner, card);
    }

    MWin m_Root;
    CFakeFontDrawManager m_DrawManager;
    CInfoCardWnd* m_Window = nullptr;   // a child of m_Root
};
} // namespace

TEST_F(InfoCardWndTest, EachPlacementPutsTheCardBesideItsControl)
{
    ASSERT_NE(m_Window->GetListGrid(), nullptr);
    // W and H: the window's size with the card's one text row.
    SmartPtr<CFrameTestCard> probe = MakeFrameCard("probe", {Text});
    ASSERT_EQ(Show(probe.Get(), 0, 0), 1);
    // The size comes from the install's layout, so it is measured with a probe card and the
    // expected positions are written in terms of W and H.
    const int32_t W = m_Window->GetWidth();
    const int32_t H = m_Window->GetHeight();
    ASSERT_GT(W, 100);
    // With a height of 0 the places above and below a point would coincide, as 400 - H would be
    // 400, and the cases could not tell them apart.
    ASSERT_GT(H, 0);
    struct SCase
    {
        const char* name;
        int32_t placement;
        platform::RECT owner;
        bool hasOwner;
        int32_t x, y;   // the point handed in
        // A pair of -1 leaves the card to its placement rule. A real point wins over the rule: the
        // card with placement 2 goes to 50, 60 although it has a control to sit below.
        int32_t explicitX, explicitY;
        // Right of a control that ends at 200, the 8 pixels of clearance give 208. At the mouse,
        // 100, 200 becomes 125, 225. A flip drops the offset on its own axis only: at x 1000 the
        // card ends at the mouse, with x at 1000 - W, while y is still 225. Where 2 * W appears,
        // one W brings the card back from the screen's edge and the second takes it off the
        // control.
        int32_t wantX, wantY;
    };
    const SCase cases[] = {
        {"0 above, from the right edge", 0, {300, 400, 400, 430}, true, 0, 0, -1, -1, 400, 400 - H},
        {"0 with no room above: top 0, then off the control", 0, {850, 10, 1000, 40}, true, 0, 0, -1, -1,
         1000 - 2 * W, 0},
        {"1 below, ending at the right edge", 1, {300, 100, 400, 130}, true, 0, 0, -1, -1, 400 - W, 130},
        {"2 below, from the right edge", 2, {300, 100, 400, 130}, true, 0, 0, -1, -1, 400, 130},
        {"3 right, 8 pixels clear", 3, {100, 100, 200, 130}, true, 0, 0, -1, -1, 208, 100},
        {"3 without room: A.right - W, then A.right - 2W - 8", 3, {900, 100, 1000, 130}, true, 0, 0, -1, -1,
         1000 - 2 * W - 8, 100},
        {"4 at the mouse, 25 right and down", 4, {0, 0, 0, 0}, false, 100, 200, -1, -1, 125, 225},
        {"4 at the right edge flips left", 4, {0, 0, 0, 0}, false, 1000, 200, -1, -1, 1000 - W, 225},
        {"4 at the bottom flips up", 4, {0, 0, 0, 0}, false, 100, 760, -1, -1, 125, 760 - H},
        {"2 at an explicit point", 2, {300, 100, 400, 130}, true, 0, 0, 50, 60, 50, 60},
        {"5 at the corner, off the screen too", 5, {1000, 700, 1100, 760}, true, 0, 0, -1, -1, 1000, 700},
        {"5 without a control is kept on the screen", 5, {0, 0, 0, 0}, false, 2000, 10, -1, -1, 2000 - W, 10},
    };
    int32_t serial = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case a new key: the card is built and placed afresh.
        SmartPtr<CFrameTestCard> card = MakeFrameCard(("card" + std::to_string(++serial)).c_str(), {Text}, c.placement);
        card->SetExplicitPosition(int16_t(c.explicitX), int16_t(c.explicitY));
        // This placement takes its height from the card and not from the rows, so it needs a fixed
        // size. The other placements are measured by their one row.
        if (c.placement == INFO_CARD_AT_CONTROL) {
            card->SetFixedSize(int16_t(W - 12), int16_t(H - 12));
        }
        // Without a control the window gets null and not an empty rectangle, and then has only the
        // point to go by.
        ASSERT_EQ(Show(card.Get(), c.x, c.y, c.hasOwner ? &c.owner : nullptr), 1);
        EXPECT_EQ(m_Window->GetX(), c.wantX);
        EXPECT_EQ(m_Window->GetY(), c.wantY);
    }
}

TEST_F(InfoCardWndTest, PlacementFiveTakesTheFixedSizeWhateverTheRows)
{
    CCustomListGrid* grid = m_Window->GetListGrid();
    // What the window adds around its list, measured before any card is shown. Every window size
    // expected below is the list's size plus these margins.
    const int32_t marginX = m_Window->GetWidth() - grid->GetWidth();
    const int32_t marginY = m_Window->GetHeight() - grid->GetHeight();
    // The window's top left corner lands on the control's, which is where the 40 and 50 checked
    // below come from.
    const platform::RECT owner{40, 50, 140, 70};
    struct SCase
    {
        const char* name;
        int16_t fixedWidth, fixedHeight;
        bool fit;
        // The fixed width counts only for a card that fits its width. So 300 is passed over in the
        // first case, 320 is taken in the second, and -1 falls back to the base width even though
        // that card fits.
        int32_t wantWidth;   // the list's
    };
    // The table is filled before any card is shown, so grid->GetWidth() in it is the base width.
    // The third case relies on this, as it runs after the second has widened the list to 320.
    const SCase cases[] = {
        {"not fitting: the fixed height at the grid's base width", 300, 200, false, grid->GetWidth()},
        {"fitting: the fixed size", 320, 120, true, 320},
        {"width -1: the grid's base width", -1, 90, true, grid->GetWidth()},
    };
    int32_t serial = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CFrameTestCard> card =
            MakeFrameCard(("help" + std::to_string(++serial)).c_str(), {Text, Text, Text}, INFO_CARD_AT_CONTROL);
        card->SetFixedSize(c.fixedWidth, c.fixedHeight);
        card->fit = c.fit;
        ASSERT_EQ(Show(card.Get(), 0, 0, &owner), 1);
        EXPECT_EQ(grid->GetWidth(), c.wantWidth);
        // The same three rows stand in each case, yet the list is 200, 120 and then 90 high, so
        // the height cannot come from the rows.
        EXPECT_EQ(grid->GetHeight(), c.fixedHeight);
        EXPECT_EQ(m_Window->GetWidth(), c.wantWidth + marginX);
        EXPECT_EQ(m_Window->GetHeight(), c.fixedHeight + marginY);
        EXPECT_EQ(m_Window->GetX(), 40);
        EXPECT_EQ(m_Window->GetY(), 50);
    }
}

TEST_F(InfoCardWndTest, EqualKeysWhileHiddenOnlyMoveTheWindow)
{
    SmartPtr<CFrameTestCard> first = MakeFrameCard("Unit_7", {Text});
    ASSERT_EQ(Show(first.Get(), 100, 100), 1);
    ASSERT_EQ(first->builds, 1);
    ASSERT_EQ(m_Window->GetHeldCard(), first.Get());

    // The same key in other letters, while hidden: the rows stay, the
    // window moves to the new point.
    SmartPtr<CFrameTestCard> again = MakeFrameCard("UNIT_7", {Text, Text});
    ASSERT_EQ(Show(again.Get(), 300, 200), 1);
    // This card has two rows where the first has one, so a build would have changed the content as
    // well as the count.
    EXPECT_EQ(again->builds, 0);
    EXPECT_EQ(m_Window->GetHeldCard(), first.Get()) << "the card shown stays";
    // The new point plus 25: 300 gives 325, and 200 gives 225 below.
    EXPECT_EQ(m_Window->GetX(), 325);
    EXPECT_EQ(m_Window->GetY(), 225);

    // Another key: built.
    SmartPtr<CFrameTestCard> other = MakeFrameCard("Unit_8", {Text});
    ASSERT_EQ(Show(other.Get(), 300, 200), 1);
    EXPECT_EQ(other->builds, 1);
    EXPECT_EQ(m_Window->GetHeldCard(), other.Get());

    // The rebuild-always flag builds even an equal card.
    SmartPtr<CFrameTestCard> always = MakeFrameCard("Unit_8", {Text});
    // The flag sits on the incoming card, whose key equals that of the card held. Without the flag
    // the window would only move, as with the upper-case key above.
    always->SetRefresh(1);
    ASSERT_EQ(Show(always.Get(), 300, 200), 1);
    EXPECT_EQ(always->builds, 1);
}

TEST_F(InfoCardWndTest, AShownCardFollowsTheMouseOnlyWithPlacementFour)
{
    // With no hover delay the window does not put cards off, so only the placement decides what
    // happens here.
    SetToolTipsDelay(0);
    const platform::RECT owner{300, 100, 400, 130};
    for (int32_t placement : {INFO_CARD_AT_MOUSE, INFO_CARD_BELOW_RIGHT}) {
        SCOPED_TRACE(placement);
        SmartPtr<CFrameTestCard> card = MakeFrameCard(placement == INFO_CARD_AT_MOUSE ? "mouse" : "below", {Text}, placement);
        ASSERT_EQ(Show(card.Get(), 100, 100, &owner), 1);
        ASSERT_EQ(m_Window->ShowToolTipWindow(true), 1);
        // Taken while the card is shown, as the place that a card beside its control has to keep.
        const int32_t x = m_Window->GetX();
        const int32_t y = m_Window->GetY();
        ASSERT_EQ(Show(card.Get(), 150, 160, &owner), 1);
        EXPECT_EQ(card->builds, 1) << "shown again, not built again";
        if (placement == INFO_CARD_AT_MOUSE) {
            // The second point plus 25: 150 gives 175 and 160 gives 185.
            EXPECT_EQ(m_Window->GetX(), 175);
            EXPECT_EQ(m_Window->GetY(), 185);
        } else {
            EXPECT_EQ(m_Window->GetX(), x);
            EXPECT_EQ(m_Window->GetY(), y);
        }
        // The next placement must start from a hidden window, because a card already shown changes
        // how the next one is received.
        m_Window->ShowToolTipWindow(false);
    }
}

TEST_F(InfoCardWndTest, ARefreshOnceCardIsBuiltAgainOnce)
{
    SmartPtr<CFrameTestCard> card = MakeFrameCard("Tax", {Text});
    ASSERT_EQ(Show(card.Get(), 0, 0), 1);
    ASSERT_EQ(card->builds, 1);
    // The window already holds this very card, so only the "different" answer can bring about a
    // second build. That comparison uses up the flag, and the third call finds the card equal
    // again.
    card->refreshOnce = true;
    ASSERT_EQ(Show(card.Get(), 0, 0), 1);
    EXPECT_EQ(card->builds, 2) << "its values changed under the same key";
    ASSERT_EQ(Show(card.Get(), 0, 0), 1);
    EXPECT_EQ(card->builds, 2) << "once only";
}

TEST_F(InfoCardWndTest, TheRowCacheReusesFreeRowsAndOnlyGrows)
{
    SmartPtr<CFrameTestCard> two = MakeFrameCard("two", {Text, Text});
    ASSERT_EQ(Show(two.Get(), 0, 0), 1);
    ASSERT_EQ(two->rows.size(), 2u);
    EXPECT_NE(two->rows[0], two->rows[1]) << "two text rows are two windows";
    // Both rows come from one build. The first is already in use when the second is asked for, so
    // it cannot be handed out twice.
    EXPECT_EQ(m_Window->GetRowsMadeLastBuild(), 2u);
    EXPECT_EQ(m_Window->GetListGrid()->GetEntryCount(), 2u);

    SmartPtr<CFrameTestCard> one = MakeFrameCard("one", {Text});
    ASSERT_EQ(Show(one.Get(), 0, 0), 1);
    // One text row is needed and two are free, so nothing is made and the cache stays at two.
    EXPECT_EQ(m_Window->GetRowsMadeLastBuild(), 0u);
    EXPECT_EQ(m_Window->GetRowsReusedLastBuild(), 1u);
    const std::vector<CInfoCardEntryWnd*>& cache = m_Window->GetRowCache();
    ASSERT_EQ(cache.size(), 2u);
    EXPECT_EQ(one->rows[0], cache[0]) << "the first free row of the type";
    EXPECT_TRUE(cache[0]->IsInUse());
    EXPECT_FALSE(cache[1]->IsInUse()) << "one text row left free";
    EXPECT_EQ(m_Window->GetListGrid()->GetEntryCount(), 1u);

    // A row widened by its last card comes back at its default size.
    SmartPtr<CFrameTestCard> wide = MakeFrameCard("wide", {Title});
    // Sixty characters at 10 pixels need 600 pixels, enough to push the title past its default
    // width, as the assertion below makes certain.
    wide->titleText = std::string(60, 'w');
    ASSERT_EQ(Show(wide.Get(), 0, 0), 1);
    CInfoCardEntryWnd* title = wide->rows.at(0);
    ASSERT_GT(title->GetWidth(), title->GetDefaultWidth());
    SmartPtr<CFrameTestCard> narrow = MakeFrameCard("narrow", {Title});
    narrow->titleText = "t";
    ASSERT_EQ(Show(narrow.Get(), 0, 0), 1);
    // It must be the same window, or the width check after it would look at a new row that was
    // never widened.
    ASSERT_EQ(narrow->rows.at(0), title);
    EXPECT_EQ(title->GetWidth(), title->GetDefaultWidth());
}

TEST_F(InfoCardWndTest, TheWindowFitsItsHeightAndWhenAskedItsWidthToTheRows)
{
    CCustomListGrid* grid = m_Window->GetListGrid();
    ASSERT_NE(grid, nullptr);
    // The base width and both margins are read before any card is shown, as later cards change the
    // window's size.
    const int32_t baseWidth = grid->GetWidth();
    const int32_t marginX = m_Window->GetWidth() - grid->GetWidth();
    const int32_t marginY = m_Window->GetHeight() - grid->GetHeight();

    SmartPtr<CFrameTestCard> card = MakeFrameCard("rows", {Title, Text, Text});
    // Forty characters at 10 pixels make 400, meant to be wider than the grid. The assertion on
    // widest guards that assumption, as without it the fitted and the unfitted card would look
    // alike.
    card->titleText = std::string(40, 'w');
    ASSERT_EQ(Show(card.Get(), 0, 0), 1);
    ASSERT_EQ(card->rows.size(), 3u);
    int32_t heights = 0;
    int32_t widest = 0;
    // The rows are measured after the build, since the title gets its width only when its text is
    // set.
    for (const CInfoCardEntryWnd* row : card->rows) {
        heights += row->GetHeight();
        widest = std::max<int32_t>(widest, row->GetWidth());
    }
    ASSERT_GT(widest, baseWidth) << "the title row widened past the grid";
    EXPECT_EQ(grid->GetHeight(), heights);
    EXPECT_EQ(m_Window->GetHeight(), heights + marginY);
    EXPECT_EQ(grid->GetWidth(), baseWidth) << "not fitted: the grid's base width";
    EXPECT_EQ(m_Window->GetWidth(), baseWidth + marginX);

    SmartPtr<CFrameTestCard> fitted = MakeFrameCard("fitted", {Title, Text, Text});
    // The same rows and text under another key: the new key forces a build, and the equal text
    // keeps widest valid as the width to expect.
    fitted->titleText = card->titleText;
    fitted->fit = true;
    ASSERT_EQ(Show(fitted.Get(), 0, 0), 1);
    EXPECT_EQ(grid->GetWidth(), widest);
    EXPECT_EQ(m_Window->GetWidth(), widest + marginX);
    for (const CInfoCardEntryWnd* row : fitted->rows) {
        EXPECT_FALSE(row->IsHidden(false)) << "every row laid out in the grown grid";
    }

    // No rows: the base width, the margins alone high.
    SmartPtr<CFrameTestCard> empty = MakeFrameCard("empty", {});
    // Asks for fitting although there is no row to fit to. The window must fall back to the base
    // width and not shrink to its margins.
    empty->fit = true;
    ASSERT_EQ(Show(empty.Get(), 0, 0), 1);
    EXPECT_EQ(m_Window->GetWidth(), baseWidth + marginX);
}

TEST_F(InfoCardWndTest, TheTitleBandLiesBehindTheFirstRowAndAddsNoHeight)
{
    SmartPtr<CFrameTestCard> plain = MakeFrameCard("plain", {Title, Text});
    ASSERT_EQ(Show(plain.Get(), 0, 0), 1);
    // The height of the same rows without a band, which the tinted card has to match exactly.
    const int32_t height = m_Window->GetHeight();

    SmartPtr<CFrameTestCard> tinted = MakeFrameCard("tinted", {Title, Text});
    tinted->tint = true;
    ASSERT_EQ(Show(tinted.Get(), 0, 0), 1);
    EXPECT_EQ(m_Window->GetHeight(), height);
    CCustomListGrid* grid = m_Window->GetListGrid();
    // The card added only two entries, so the band and the spacer come from the window. That is
    // why the title is looked up in the card's own rows and not by its index in the grid.
    ASSERT_EQ(grid->GetEntryCount(), 4u) << "band, spacer, title, text";
    const CCustomListBoxEntry* band = grid->GetEntry(0);
    ASSERT_NE(dynamic_cast<const CInfoCardTitleTintEntryWnd*>(band), nullptr);
    EXPECT_EQ(band->GetWidth(), grid->GetWidth());
    const CInfoCardEntryWnd* title = tinted->rows.at(0);
    EXPECT_EQ(title->GetX(), band->GetX());
    EXPECT_EQ(title->GetY(), band->GetY()) << "the title over the band, on its line";
    EXPECT_FALSE(title->IsHidden(false));
    // The text follows directly below the title, so neither the band nor the spacer takes up a
    // line of its own.
    EXPECT_EQ(tinted->rows.at(1)->GetY(), title->GetY() + title->GetHeight());
}

TEST_F(InfoCardWndTest, ACardFollowingTheMouseHidesBeforeAnotherCardWaitsItsDelay)
{
    // The hide is deferred only when there is a delay to wait for, so this part needs a value
    // above 0.
    SetToolTipsDelay(100);
    SmartPtr<CFrameTestCard> follow = MakeFrameCard("follow", {Text}, INFO_CARD_AT_MOUSE);
    EXPECT_TRUE(m_Window->UsesDelay()) << "nothing shown: the hover delay first";
    ASSERT_EQ(Show(follow.Get(), 10, 10), 1);
    ASSERT_EQ(m_Window->ShowToolTipWindow(true), 1);
    EXPECT_FALSE(m_Window->UsesDelay()) << "a shown card at the mouse moves at once";

    SmartPtr<CFrameTestCard> next = MakeFrameCard("next", {Text}, INFO_CARD_AT_MOUSE);
    // The 0 means put off, not refused. The window keeps the old card and builds nothing, but
    // remembers to hide at the next call to show.
    EXPECT_EQ(Show(next.Get(), 40, 40), 0);
    EXPECT_EQ(next->builds, 0);
    EXPECT_EQ(m_Window->GetHeldCard(), follow.Get());
    EXPECT_EQ(m_Window->ShowToolTipWindow(true), 0) << "the show that follows hides";
    EXPECT_TRUE(m_Window->IsHidden(false));
    EXPECT_TRUE(m_Window->UsesDelay());
    // The same card is offered a second time. The window is hidden now, so it is taken and built.
    ASSERT_EQ(Show(next.Get(), 40, 40), 1);
    EXPECT_EQ(next->builds, 1);
    EXPECT_EQ(m_Window->ShowToolTipWindow(true), 1) << "the flag went with the hide";

    // Without a hover delay there is nothing to wait for: built at once.
    SetToolTipsDelay(0);
    SmartPtr<CFrameTestCard> third = MakeFrameCard("third", {Text}, INFO_CARD_AT_MOUSE);
    // The card named "next" is still shown at the mouse, the same position in which a card was put
    // off above. Only the delay of 0 makes the difference.
    EXPECT_EQ(Show(third.Get(), 40, 40), 1);
    EXPECT_EQ(third->builds, 1);

    // A card beside its control never defers.
    SetToolTipsDelay(100);
    m_Window->ShowToolTipWindow(false);
    SmartPtr<CFrameTestCard> beside = MakeFrameCard("beside", {Text}, INFO_CARD_BELOW_RIGHT);
    ASSERT_EQ(Show(beside.Get(), 0, 0), 1);
    ASSERT_EQ(m_Window->ShowToolTipWindow(true), 1);
    EXPECT_TRUE(m_Window->UsesDelay());
    SmartPtr<CFrameTestCard> after = MakeFrameCard("after", {Text}, INFO_CARD_AT_MOUSE);
    // The incoming card is one that follows the mouse, but the card shown is not. It is the
    // placement of the shown card that decides whether a change is put off.
    EXPECT_EQ(Show(after.Get(), 0, 0), 1);
    EXPECT_EQ(after->builds, 1);
}

TEST_F(InfoCardWndTest, TheLineFactoryMakesEachTypesRowAndNothingElse)
{
    // Every type below the count must have a row, so a type added without a case in the factory
    // fails here.
    for (int32_t type = 0; type < InfoCardLineTypeCount; ++type) {
        SCOPED_TRACE(type);
        CInfoCardEntryWnd* row = m_Window->AcquireEntryWnd(type);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetLineType(), type);
        EXPECT_TRUE(row->IsInUse());
        // The default size is the one a row has when it is made, and a reused row goes back to it.
        EXPECT_EQ(row->GetDefaultWidth(), row->GetWidth());
        EXPECT_EQ(row->GetDefaultHeight(), row->GetHeight());
    }
    const size_t made = m_Window->GetRowCache().size();
    // Each type was asked for once and no row can serve for another type, so the cache holds one
    // row per type.
    EXPECT_EQ(made, size_t(InfoCardLineTypeCount));
    for (int32_t type : {-1, 30, 31, 1000}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(m_Window->AcquireEntryWnd(type), nullptr);
        // The factory is asked directly as well, since the window could have turned the type away
        // before reaching it.
        EXPECT_EQ(MakeInfoCardEntryWnd(type, m_Window->GetListGrid()), nullptr);
    }
    EXPECT_EQ(m_Window->GetRowCache().size(), made) << "nothing cached for them";
}

TEST_F(InfoCardWndTest, ARecordThatIsNoCardKeepsThePreviousRows)
{
    SmartPtr<CFrameTestCard> card = MakeFrameCard("card", {Text, Text});
    ASSERT_EQ(Show(card.Get(), 100, 100), 1);
    const int32_t x = m_Window->GetX();
    const int32_t y = m_Window->GetY();
    // Made before the call whose warning it is to catch.
    CTestLog log;
    // Carries the kind of the card window but is no card by class, so the kind alone must not be
    // enough for the window to build from it.
    SmartPtr<CToolTipData> plain(CToolTipData::CToolTipDataWithText("plain text", TOOLTIP_WINDOW_INFO_CARD));
    EXPECT_EQ(Show(plain.Get(), 500, 500), 0);
    EXPECT_NE(log.Read().find("WARNING: InfoCardWnd: tooltip 'plain text' of kind 3 is no info card"),
              std::string::npos);
    EXPECT_EQ(m_Window->GetHeldCard(), nullptr) << "the card held is let go";
    // The two rows are those of the card before. The record is turned down before the grid is
    // touched, and the window does not move to 500, 500 either.
    EXPECT_EQ(m_Window->GetListGrid()->GetEntryCount(), 2u);
    EXPECT_EQ(m_Window->GetX(), x);
    EXPECT_EQ(m_Window->GetY(), y);
    // Null is turned down with the same answer.
    EXPECT_EQ(Show(nullptr, 0, 0), 0);
    // The card is built again when it comes back: nothing is held to compare.
    ASSERT_EQ(Show(card.Get(), 100, 100), 1);
    // The key has not changed since the first build. The second build happens because the window
    // let go of the card when it met the plain record.
    EXPECT_EQ(card->builds, 2);
}

TEST_F(InfoCardWndTest, ALayoutWithoutTheGridShowsNoRowsAndStaysAtItsSize)
{
    const std::vector<SLayoutRecord>* records = LoadCachedLayout(m_Window->GetLayoutPath().c_str());
    ASSERT_NE(records, nullptr);
    // The records are copied one by one, so the cached layout itself keeps its grid for other
    // windows.
    std::vector<SLayoutRecord> withoutGrid;
    for (const SLayoutRecord& record : *records) {
        if (record.name != "Info_Card_Gridlist_Back") {
            withoutGrid.push_back(record);
        }
    }
    // Exactly one record must be gone. If the control had another name in the layout, nothing
    // would be dropped and the test would run with a whole layout.
    ASSERT_EQ(withoutGrid.size() + 1, records->size());
    CTestLog log;
    auto* window = new CInfoCardWnd(&m_Root);
    // The layout has to be set before Initialize, which looks for the grid and writes the warning.
    // The window is given a pointer, and withoutGrid lives until the end of the test, after the
    // window is deleted.
    window->SetLayout(&withoutGrid);
    window->Initialize();
    EXPECT_NE(log.Read().find("WARNING: InfoCardWnd: the layout has no control 'Info_Card_Gridlist_Back'"),
              std::string::npos);
    EXPECT_EQ(window->GetListGrid(), nullptr);
    const int32_t width = window->GetWidth();
    const int32_t height = window->GetHeight();
    SmartPtr<CFrameTestCard> card = MakeFrameCard("card", {Text, Title}, INFO_CARD_AT_MOUSE);
    // Fitting and tinting both work on the grid, so with both switched on the window has to cope
    // with its absence on each path.
    card->fit = true;
    card->tint = true;
    EXPECT_EQ(window->SetToolTip(0, 0, 10, 20, nullptr, card.Get()), 1);
    EXPECT_EQ(card->builds, 1);
    EXPECT_TRUE(card->rows.empty());
    EXPECT_EQ(window->GetWidth(), width);
    EXPECT_EQ(window->GetHeight(), height);
    // 10 plus the usual 25: the card is placed even though it has no rows.
    EXPECT_EQ(window->GetX(), 35) << "placed all the same";
    // This second window is not the fixture's, so the test deletes its children and then the
    // window itself.
    window->DeleteAllChildren();
    delete window;
}

TEST_F(InfoCardWndTest, ReleasingResourcesLetsTheCardGoAndKeepsTheRows)
{
    SmartPtr<CFrameTestCard> card = MakeFrameCard("card", {Text});
    ASSERT_EQ(Show(card.Get(), 0, 0), 1);
    // Two holders at this point, so the 1 expected later shows that the window gave back its
    // reference and not ours.
    ASSERT_EQ(card->GetRefCount(), 2) << "ours and the window's";
    m_Window->ReleaseResources();
    EXPECT_EQ(m_Window->GetHeldCard(), nullptr);
    EXPECT_EQ(card->GetRefCount(), 1);
    // Only the card is let go. The row stays in the cache and can serve the next card.
    EXPECT_EQ(m_Window->GetRowCache().size(), 1u);
}

TEST_F(InfoCardWndTest, AGameThatGoesTakesTheCardAndTheRowsContentWithIt)
{
    SmartPtr<CFrameTestCard> card = MakeFrameCard("card", {Title, Text});
    ASSERT_EQ(Show(card.Get(), 0, 0), 1);
    ASSERT_EQ(m_Window->ShowToolTipWindow(true), 1);
    // Goes further than ReleaseResources: it also hides the window, empties the grid, frees the
    // rows and clears their texts, so that nothing of the old game stays in the cached rows.
    m_Window->ReleaseCard();
    EXPECT_TRUE(m_Window->IsHidden(false));
    EXPECT_EQ(m_Window->GetHeldCard(), nullptr);
    EXPECT_EQ(card->GetRefCount(), 1);
    EXPECT_EQ(m_Window->GetListGrid()->GetEntryCount(), 0u);
    // Freed is not deleted: both rows are still in the cache, ready for the next card.
    ASSERT_EQ(m_Window->GetRowCache().size(), 2u);
    for (const CInfoCardEntryWnd* row : m_Window->GetRowCache()) {
        EXPECT_FALSE(row->IsInUse());
    }
    // The card asks for its title first, so the title is the first row in the cache. Its text was
    // "Title" before the release.
    EXPECT_STREQ(m_Window->GetRowCache()[0]->GetControl(CInfoCardTitleEntryWnd::CONTROL_VALUE)->GetText(), "")
        << "the title emptied";
    // The window has no card now, so a request to show it is answered with 0.
    EXPECT_EQ(m_Window->ShowToolTipWindow(true), 0) << "nothing to show until the next card";
}

TEST_F(InfoCardWndTest, TheManagerShowsCardsInTheCardWindow)
{
    SetToolTipsDelay(0);
    CToolTipManager* manager = CreateToolTipManager();
    // Registered under the window's own kind, which is the kind the cards report. That match is
    // how the manager finds the window for a card.
    manager->RegisterToolTipWindow(m_Window->GetWindowKind(), m_Window);
    SmartPtr<CFrameTestCard> card = MakeFrameCard("card", {Text});
    // Self-placing: the point reaches the window unmoved by the manager's offsets.
    EXPECT_EQ(manager->ShowToolTip(0, 0, 200, 100, nullptr, card.Get()), 1);
    EXPECT_EQ(manager->GetShownWindow(), m_Window);
    // 200 and 100 plus the window's own 25. An offset added by the manager as well would show up
    // here.
    EXPECT_EQ(m_Window->GetX(), 225);
    EXPECT_EQ(m_Window->GetY(), 125);
    EXPECT_FALSE(m_Window->IsHidden(false));
    // Hiding through the manager must reach the window too, and not just the manager's own record
    // of what is shown.
    manager->HideToolTip();
    EXPECT_TRUE(m_Window->IsHidden(false));
}

// The card beside a tile: corners projected to the screen, the card right
// of the tile's lower right edge, flipped where it would leave the screen.
TEST(InfoCardTilePlacement, TheCardGoesBesideTheTileOrFlips)
{
    struct SCase
    {
        const char* name;
        float corners[4][2];
        int32_t screenWidth, screenHeight;
        // The card is 100 by 50 in every case. At 128 it ends at 228, which passes on a screen
        // 1024 wide but not on one 200 wide, so x flips to -19. Downwards it ends at 178, too far
        // for a height of 150, so y flips to 31. When both edges are too near, the result is a
        // place of its own, -4 and 63, and not the two single flips combined. A flipped x may be
        // negative: it is not pulled back to 0.
        int32_t wantX, wantY;
    };
    const SCase cases[] = {
        {"a diamond, room everywhere", {{100, 100}, {80, 110}, {120, 110}, {100, 120}}, 1024, 768, 128, 128},
        {"a diamond near the right edge", {{100, 100}, {80, 110}, {120, 110}, {100, 120}}, 200, 768, -19, 128},
        {"a diamond near the bottom", {{100, 100}, {80, 110}, {120, 110}, {100, 120}}, 1024, 150, 128, 31},
        {"a diamond in the corner", {{100, 100}, {80, 110}, {120, 110}, {100, 120}}, 200, 150, -4, 63},
        {"a square tile", {{100, 100}, {100, 140}, {140, 100}, {140, 140}}, 1024, 768, 155, 155},
        {"a square tile near the right edge", {{100, 100}, {100, 140}, {140, 100}, {140, 140}}, 200, 768, -15, 155},
        // Cut to 16 bits, 40000 would wrap to -25536 and the tile's right
        // corner would seem its leftmost.
        {"a corner far off the screen is clamped", {{100, 100}, {80, 110}, {40000, 110}, {100, 120}}, 1024, 768,
         -16, 125},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -1, so an output that was never written cannot pass for a result.
        int32_t x = -1;
        int32_t y = -1;
        PlaceInfoCardBesideTile(c.corners, 100, 50, c.screenWidth, c.screenHeight, x, y);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
    }
}
