// The plain tooltip window over the install's layout with fake fonts (10
// pixels a character, a space 5, lines 16): the text it shows, the size it
// grows to, how it keeps on the screen and out from under the mouse, and
// the tooltip manager's choice of it by kind.
#include "game/Screens/InfoCards/BasicToolTipWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "platform/gfx/GfxRecords.h"
#include "tests/TestPaths.h"
#include "tests/engine/GUI/FakeFontObject.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Drives a tooltip window directly through its own calls and reads back its text, size and
// position; only the last test goes through the tooltip manager. The fixture installs a fake draw
// manager with fixed character widths, so expected sizes can be worked out by hand, and builds the
// window as a child of a root window. Show wraps a string in a tooltip record and hands it to the
// window, and Shown reads the text control back. The draw manager, layout index, layout cache and
// tooltip manager live outside the fixture, so TearDown has to undo them after each test.
constexpr int32_t BASIC_SCREEN_WIDTH = 1024;   // the tooltips' screen without a shell
constexpr int32_t BASIC_SCREEN_HEIGHT = 768;

class BasicToolTipWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fake fonts go in and the layout folder is scanned before the window is created, so
        // it loads its layout from the test data and measures with the fixed widths.
        SetDrawManager(&m_DrawManager);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        m_Window = new CBasicToolTipWnd(&m_Root, TOOLTIP_WINDOW_BASIC);
        m_Window->LoadResources();
        m_Window->Initialize();
    }

    void TearDown() override
    {
        // The manager test sets this delay to 0, and the setting outlives the fixture, so each
        // test ends by putting it at 100.
        SetToolTipsDelay(100);
        // The manager goes first, while the windows registered with it still exist; deleting the
        // root's children then takes m_Window along, which is why nothing deletes it by name.
        ReleaseToolTipManager();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        m_DrawManager.Uninitialize();
        // m_DrawManager is a member about to be destroyed, so the global pointer to it must be
        // cleared here.
        SetDrawManager(nullptr);
    }

    // The screen point comes first here, but SetToolTip takes the local point first. The record is
    // held only for this call, so later checks read what the window itself kept.
    int Show(const std::string& text, int32_t x, int32_t y, int32_t localX = 0, int32_t localY = 0)
    {
        SmartPtr<CToolTipData> tip(CToolTipData::CToolTipDataWithText(text.c_str(), TOOLTIP_WINDOW_BASIC));
        return m_Window->SetToolTip(localX, localY, x, y, nullptr, tip.Get());
    }

    std::string Shown() const
    {
        const MWin* text = m_Window->GetControl(CBasicToolTipWnd::CONTROL_TEXT);
        // The fallback text keeps a missing control from passing as an empty tooltip, which one
        // test expects.
        return text != nullptr ? text->GetText() : "(no control)";
    }

    // "word" count times, a space apart: 40 pixels a word, 45 with its space.
    static std::string Words(int32_t count)
    {
        // No space follows the last word, so n words measure 45n - 5 pixels: three make 130.
        std::string text;
        for (int32_t i = 0; i < count; ++i) {
            text += i == 0 ? "word" : " word";
        }
        return text;
    }

    MWin m_Root;
    CFakeFontDrawManager m_DrawManager;
    CBasicToolTipWnd* m_Window = nullptr;   // a child of m_Root
};
} // namespace

TEST_F(BasicToolTipWndTest, OneTrailingLineBreakIsLeftOut)
{
    struct SCase
    {
        const char* text;
        const char* shown;
    };
    const SCase cases[] = {
        {"Gold", "Gold"},
        {"Gold\n", "Gold"},
        {"Gold\n\n", "Gold\n"},
        {"Gold\nper turn", "Gold\nper turn"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(Show(c.text, 100, 100), 1);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(BasicToolTipWndTest, TheWindowTakesTheTextsSizeUpToTwiceItsLayoutWidth)
{
    const int32_t baseWidth = m_Window->GetBaseWidth();
    // More than 100 here means a limit above 200, so the three words below, 131 pixels, fit on one
    // line.
    ASSERT_GT(baseWidth, 100);
    EXPECT_EQ(m_Window->GetMaxWidth(), 2 * baseWidth);
    EXPECT_EQ(m_Window->GetMaxHeight(), BASIC_SCREEN_HEIGHT);
    const MWin* text = m_Window->GetControl(CBasicToolTipWnd::CONTROL_TEXT);
    ASSERT_NE(text, nullptr);
    // Taken before any text is set: the window's border around its text control. It stays the same
    // as the window grows, so each expected size is this margin plus the measured text.
    const int32_t marginX = m_Window->GetWidth() - text->GetWidth();
    const int32_t marginY = m_Window->GetHeight() - text->GetHeight();

    // Three words on one line: 130 pixels, and the measure's one over.
    ASSERT_EQ(Show(Words(3), 100, 100), 1);
    EXPECT_EQ(m_Window->GetWidth(), marginX + 131);
    EXPECT_EQ(m_Window->GetHeight(), marginY + 16);
    EXPECT_EQ(text->GetWidth(), 131) << "the text control follows the window";

    // Twenty words wrap at twice the base width: nine a line, three lines.
    ASSERT_EQ(Show(Words(20), 100, 100), 1);
    // n words fit while 45n - 5 is at most the limit, hence the 5 added before dividing. With a
    // limit of 400 that is 405 / 45 = 9 words, and the rounded-up division gives 28 / 9 = 3 lines.
    const int32_t perLine = (2 * baseWidth + 5) / 45;
    const int32_t lines = (20 + perLine - 1) / perLine;
    // The window is as wide as its longest line, not as the limit: nine words give 400 + 1 pixels.
    EXPECT_EQ(m_Window->GetWidth(), marginX + perLine * 45 - 5 + 1);
    EXPECT_EQ(m_Window->GetHeight(), marginY + lines * 16);
    EXPECT_EQ(Shown(), Words(20)) << "the control wraps the text itself";
}

TEST_F(BasicToolTipWndTest, AnEmptyTextShowsAnEmptyWindowAtTheLocalPoint)
{
    ASSERT_EQ(Show("Gold", 100, 100), 1);
    ASSERT_EQ(Show("", 300, 300, 40, 50), 1);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(m_Window->GetX(), 40);
    EXPECT_EQ(m_Window->GetY(), 50);
    // A null record takes the same path as an empty text: the call still returns 1 and the local
    // point is used, not the screen point.
    EXPECT_EQ(m_Window->SetToolTip(7, 8, 300, 300, nullptr, nullptr), 1);
    EXPECT_EQ(m_Window->GetX(), 7);
    EXPECT_EQ(m_Window->GetY(), 8);
}

TEST_F(BasicToolTipWndTest, TheSameTextAgainLeavesAShownWindowWhereItIs)
{
    ASSERT_EQ(Show("Gold", 100, 100), 1);
    ASSERT_EQ(m_Window->ShowToolTipWindow(true), 1);
    // The call reports success although the new point is ignored: an equal text on a visible
    // window counts as already placed.
    ASSERT_EQ(Show("Gold", 300, 200), 1);
    EXPECT_EQ(m_Window->GetX(), 100);
    EXPECT_EQ(m_Window->GetY(), 100);
    // Hidden, the same text only moves it.
    ASSERT_EQ(m_Window->ShowToolTipWindow(false), 0);
    ASSERT_EQ(Show("Gold", 300, 200), 1);
    EXPECT_EQ(m_Window->GetX(), 300);
    EXPECT_EQ(m_Window->GetY(), 200);
}

TEST_F(BasicToolTipWndTest, ATooltipPastTheScreensEdgeEndsOnePixelInside)
{
    struct SCase
    {
        const char* name;
        int32_t x, y;
        bool right, bottom;   // moved left, moved up
    };
    // Six words measure 265 + 1 pixels plus the margin, so from x 1000 the window would cross
    // 1024, and one 16 pixel line from y 760 would cross 768. Each axis is corrected on its own.
    const SCase cases[] = {
        {"inside", 100, 100, false, false},
        {"past the right edge", 1000, 100, true, false},
        {"past the bottom", 100, 760, false, true},
        {"past both", 1010, 765, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Hidden between cases: the same text moves the window each time.
        m_Window->ShowToolTipWindow(false);
        ASSERT_EQ(Show(Words(6), c.x, c.y), 1);
        EXPECT_EQ(m_Window->GetX(), c.right ? BASIC_SCREEN_WIDTH - m_Window->GetWidth() - 1 : c.x);
        EXPECT_EQ(m_Window->GetY(), c.bottom ? BASIC_SCREEN_HEIGHT - m_Window->GetHeight() - 1 : c.y);
    }
}

TEST_F(BasicToolTipWndTest, TheTooltipStepsAboveTheMouseTwelvePixelsClear)
{
    ASSERT_EQ(Show("Gold", 100, 300), 1);
    const int32_t height = m_Window->GetHeight();
    struct SCase
    {
        const char* name;
        int32_t top;
        int32_t mouseY;
        int32_t wantTop;
    };
    // The top edge itself counts as outside. In the last case 6 - height - 12 is negative for even
    // a single line, so the top is held at 0.
    const SCase cases[] = {
        {"inside: above the mouse", 300, 305, 305 - height - 12},
        {"above the window: stays", 300, 290, 300},
        {"on its top edge: stays", 300, 300, 300},
        {"below it: stays", 300, 300 + height + 1, 300},
        {"near the screen's top: at 0", 2, 6, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // AvoidCursor moves the window, so each case places it anew. The mouse's x of 120 lies
        // within the window, which starts at 100 and is over 40 wide, leaving the height to
        // decide.
        m_Window->SetPosition(100, c.top);
        m_Window->AvoidCursor(120, c.mouseY);
        EXPECT_EQ(m_Window->GetY(), c.wantTop);
        EXPECT_EQ(m_Window->GetX(), 100) << "never sideways";
    }
}

TEST_F(BasicToolTipWndTest, TheManagerShowsPlainTextsHereAndCardsInTheCardWindow)
{
    // Without a delay the window is up as soon as ShowToolTip returns, so the checks need no
    // waiting.
    SetToolTipsDelay(0);
    CToolTipManager* manager = CreateToolTipManager();
    // Registration order matters: the first window registered also serves kinds that have none, as
    // kind 7 below shows.
    manager->RegisterToolTipWindow(TOOLTIP_WINDOW_BASIC, m_Window);
    auto* cards = new CInfoCardWnd(&m_Root);
    cards->Initialize();
    manager->RegisterToolTipWindow(TOOLTIP_WINDOW_INFO_CARD, cards);
    struct SCase
    {
        const char* name;
        int32_t kind;
        CCustomToolTipWin* window;
    };
    const SCase cases[] = {
        {"kind 1", TOOLTIP_WINDOW_BASIC, m_Window},
        {"a kind nobody registered: the first window", 7, m_Window},
        {"kind 3 that is no card: the card window, which shows nothing", TOOLTIP_WINDOW_INFO_CARD, cards},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CToolTipData> tip(CToolTipData::CToolTipDataWithText("Gold", c.kind));
        manager->ShowToolTip(0, 0, 100, 100, nullptr, tip.Get());
        // The manager names the window it chose even when that window stayed hidden, so choice and
        // visibility are checked apart.
        EXPECT_EQ(manager->GetShownWindow(), c.window);
        EXPECT_TRUE(cards->IsHidden(false)) << "a card window without a card stays hidden";
        manager->HideToolTip();
    }
    // A plain text is moved away from the mouse point by the manager: 32
    // left and, in the upper half, 32 down.
    SmartPtr<CToolTipData> tip(CToolTipData::CToolTipDataWithText("Gold", TOOLTIP_WINDOW_BASIC));
    EXPECT_EQ(manager->ShowToolTip(0, 0, 100, 100, nullptr, tip.Get()), 1);
    // 100 - 32 across; 100 is above the screen's middle at 384, so 100 + 32 down.
    EXPECT_EQ(m_Window->GetX(), 68);
    EXPECT_EQ(m_Window->GetY(), 132);
    EXPECT_FALSE(m_Window->IsHidden(false));
    EXPECT_EQ(tip->GetRefCount(), 1) << "the window keeps no reference on a plain text";
}
