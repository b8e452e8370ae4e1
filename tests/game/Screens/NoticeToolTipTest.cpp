// The notice tooltip over the install's layout with fake fonts (10 pixels a
// character, a space 5, lines 16): its size by the text's lines, its place
// beside the owner, what it leaves alone, and the tooltip manager's choice
// of it for kind 4.

#include "game/Screens/NoticeToolTip.h"

#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/GUI/ToolTipWin.h"
#include "engine/Core/SmartPtr.h"
#include "platform/gfx/GfxRecords.h"
#include "tests/TestPaths.h"
#include "tests/engine/GUI/FakeFontObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each test gets a fresh notice window under m_Root, with fonts of fixed size, so that expected
// heights can be worked out by hand.
class NoticeToolTipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The draw manager and the scanned layouts have to be in place before the window is
        // initialized, as it takes its controls and base size from them.
        SetDrawManager(&m_DrawManager);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        m_Window = new CEventListEntryTooltip(&m_Root);
        m_Window->Initialize();
    }

    void TearDown() override
    {
        // Takes things down in the reverse order: the windows go first, with their deferred
        // deletions run, then the layouts, and the draw manager last. This also deletes m_Window,
        // so no test may leave it deleted but still a child.
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        m_DrawManager.Uninitialize();
        SetDrawManager(nullptr);
    }

    // "word " n times: two words of nine letters fill a line of the title.
    static std::string Words(int32_t count)
    {
        std::string text;
        for (int32_t i = 0; i < count; ++i) {
            // The blank goes before each word but the first, so none trails. Two words measure 90
            // + 5 + 90 = 185 pixels.
            text += i == 0 ? "abcdefghi" : " abcdefghi";
        }
        return text;
    }

    // Shows a notice beside the owner rectangle and passes on the window's answer: 1 when it took
    // the tooltip, 0 when it left it alone.
    int Fill(const std::string& text, const char* image, const platform::RECT& owner)
    {
        SmartPtr<CEventListEntryTooltipData> tip(new CEventListEntryTooltipData(image, text.c_str()));
        return m_Window->SetToolTip(0, 0, 0, 0, &owner, tip.Get());
    }

    MWin m_Root;
    CFakeFontDrawManager m_DrawManager;
    CEventListEntryTooltip* m_Window = nullptr;   // a child of m_Root
};
} // namespace

TEST_F(NoticeToolTipTest, ALongTextGrowsTheWindowByWholeLinesAtTheLayoutsWidth)
{
    ASSERT_NE(m_Window->GetControl(CEventListEntryTooltip::CONTROL_TITLE), nullptr);
    const uint16_t width = m_Window->GetBaseWidth();
    const uint16_t height = m_Window->GetBaseHeight();
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    const platform::RECT owner{400, 300, 640, 330};
    // The title (two lines high in the layout) takes two words a line.
    ASSERT_EQ(Fill(Words(1), "Gfx/Icons/Event_Important.png", owner), 1);
    EXPECT_EQ(m_Window->GetHeight(), height) << "one line: the layout's size";
    ASSERT_EQ(Fill(Words(6), "Gfx/Icons/Event_Important.png", owner), 1);
    // Three lines are the base for the comparisons, since the layout already has room for two.
    // From here each line adds its full 16 pixels: 8 words make four lines, 16 words make eight,
    // five more than three.
    const int32_t threeLines = m_Window->GetHeight();
    ASSERT_EQ(Fill(Words(8), "Gfx/Icons/Event_Important.png", owner), 1);
    EXPECT_EQ(m_Window->GetHeight() - threeLines, 16) << "a fourth line adds one line of the font";
    ASSERT_EQ(Fill(Words(16), "Gfx/Icons/Event_Important.png", owner), 1);
    EXPECT_EQ(m_Window->GetHeight() - threeLines, 5 * 16) << "eight lines";
    EXPECT_EQ(m_Window->GetWidth(), width);
    const MWin* title = m_Window->GetControl(CEventListEntryTooltip::CONTROL_TITLE);
    // Eight lines need 128 pixels, so the title's lower edge has to lie at least that far down.
    EXPECT_GE(title->GetY() + title->GetHeight(), 8 * 16) << "the title grows with the window: no line is cut";

    // Left of the owner's right edge, one pixel above its top.
    EXPECT_EQ(m_Window->GetX(), 640 - int32_t(width));
    EXPECT_EQ(m_Window->GetY(), 299);
}

TEST_F(NoticeToolTipTest, AnEmptyTextStillShowsThePicture)
{
    ASSERT_EQ(Fill("", "Gfx/Icons/Event_Important.png", platform::RECT{0, 100, 300, 120}), 1);
    EXPECT_EQ(m_Window->GetHeight(), m_Window->GetBaseHeight());
    // The cast gives null for a missing control as well as for one of another class, so one check
    // covers both.
    auto* picture = dynamic_cast<classEFFrame*>(m_Window->GetControl(CEventListEntryTooltip::CONTROL_IMAGE));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetPictureFile(), "Gfx/Icons/Event_Important.png");
}

// A real notice first gives the window a place and a height to lose. The plain tooltip would
// change both if it were taken: its 20 words make ten lines instead of three, and its owner is
// elsewhere.
TEST_F(NoticeToolTipTest, OtherTooltipsLeaveTheWindowAsItIs)
{
    ASSERT_EQ(Fill(Words(6), "Gfx/Icons/Event_Important.png", platform::RECT{400, 300, 640, 330}), 1);
    const int32_t x = m_Window->GetX();
    const int32_t y = m_Window->GetY();
    const int32_t height = m_Window->GetHeight();
    SmartPtr<CToolTipData> plain(CToolTipData::CToolTipDataWithText(Words(20).c_str(), 4));
    const platform::RECT elsewhere{0, 0, 300, 20};
    EXPECT_EQ(m_Window->SetToolTip(0, 0, 0, 0, &elsewhere, plain.Get()), 0);
    EXPECT_EQ(m_Window->SetToolTip(0, 0, 0, 0, &elsewhere, nullptr), 0);
    EXPECT_EQ(m_Window->GetX(), x);
    EXPECT_EQ(m_Window->GetY(), y);
    EXPECT_EQ(m_Window->GetHeight(), height);
}

// The manager gets two registered windows and has to pick one by the kind of the tooltip's data.
TEST_F(NoticeToolTipTest, TheManagerShowsANoticeInTheNoticeWindowAtOnce)
{
    CToolTipManager* manager = CreateToolTipManager();
    classToolTipWin generic(nullptr, classToolTipWin::GENERIC_CONTROL_ID);
    CCustomToolTipWin* notices = GetNoticeToolTipWindow(&m_Root);
    ASSERT_NE(notices, nullptr);
    EXPECT_EQ(GetNoticeToolTipWindow(&m_Root), notices) << "one window for the run";
    EXPECT_EQ(notices->GetWindowKind(), CEventListEntryTooltipData::NOTICE_TOOLTIP_KIND);
    manager->RegisterToolTipWindow(generic.GetWindowKind(), &generic);
    manager->RegisterToolTipWindow(notices->GetWindowKind(), notices);

    // With a delay set, the answer 1 to the very first call shows that a notice does not wait for
    // it.
    SetToolTipsDelay(100);
    SmartPtr<CEventListEntryTooltipData> tip(new CEventListEntryTooltipData("", "A notice"));
    const platform::RECT owner{100, 100, 200, 140};
    EXPECT_EQ(manager->ShowToolTip(0, 0, 150, 120, &owner, tip.Get()), 1) << "no hover delay";
    EXPECT_EQ(manager->GetShownWindow(), notices);
    auto* window = dynamic_cast<CEventListEntryTooltip*>(notices);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsHidden(false));
    EXPECT_TRUE(window->IsMouseTransparent());
    manager->HideToolTip();
    EXPECT_TRUE(window->IsHidden(false));

    // Its controls first: a window deleted alone leaves its children behind.
    window->DeleteAllChildren();
    delete window;
    EXPECT_EQ(manager->GetWindows(), std::vector<CCustomToolTipWin*>{&generic}) << "a window that goes unregisters";
    // Counted after the old window is gone, so the new one adds exactly one. TearDown deletes it
    // with the other children of m_Root.
    const uint32_t children = m_Root.GetChildCount();
    ASSERT_NE(GetNoticeToolTipWindow(&m_Root), nullptr);
    EXPECT_EQ(m_Root.GetChildCount(), children + 1) << "a new one is made after the old went";
    // The manager knows the generic window by its address, and that window is a local, so the
    // manager is released while it still exists.
    ReleaseToolTipManager();
}
