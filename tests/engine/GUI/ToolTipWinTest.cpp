#include "engine/GUI/ToolTipWin.h"

#include "engine/GUI/FontManager.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "tests/engine/GUI/FakeFontObject.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
// Fake fonts (10 pixels a character, a space 5, lines 16) and no shell:
// the screen is 1024 x 768.
class ToolTipWinTest : public ::testing::Test
{
protected:
    ToolTipWinTest()
    {
        SetDrawManager(&drawManager);
        EXPECT_EQ(drawManager.GetFontManager()->AddFont(font, "Sans", -13, false, false, true, true, false), S_OK);
        tip.SetFontName(font.c_str());
    }
    ~ToolTipWinTest() override
    {
        drawManager.Uninitialize();
        SetDrawManager(nullptr);
    }

    CFakeFontDrawManager drawManager;
    std::string font;
    MWin top;
    classToolTipWin tip{&top, classToolTipWin::GENERIC_CONTROL_ID};
};
} // namespace

TEST(ToolTipWrapWidth, AboutThreeLinesAndAQuarterOfTheScreenAtMost)
{
    struct SCase
    {
        int32_t word;
        int32_t total;
        int32_t maxWidth;
        int32_t width;
    };
    const SCase cases[] = {
        {50, 500, 0, 200},      // 10 W: 4 W holds a third
        {50, 450, 0, 150},      // 9 W: 3 W exactly
        {50, 60, 0, 50},        // one word at least
        {50, 30000, 256, 256},  // a long text: a quarter of 1024
        {0, 300, 0, 300},       // no word measured: the whole width
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(ToolTipWrapWidth(c.word, c.total, c.maxWidth), c.width) << c.word << " " << c.total;
    }
}

TEST_F(ToolTipWinTest, StartsHiddenAndShowsTextSizedToIt)
{
    EXPECT_TRUE(tip.IsHidden(false));
    EXPECT_TRUE(tip.IsMouseTransparent());
    EXPECT_EQ(tip.GetName(), "GenericToolTipWin");
    EXPECT_EQ(tip.GetWindowKind(), 0);
    EXPECT_EQ(tip.GetBorderWidth(), 3);
    EXPECT_EQ(tip.GetTextFormatFlags(), 0x110);

    // Widest word "welcome" + two spaces = 80; the whole text 140: one
    // word's width holds a third of it. Two lines, "welcome" the wider
    // (70, and the measure's extra pixel), offsets 2 around.
    EXPECT_EQ(tip.ShowText("A warm welcome", 40, 50, 256), 1);
    EXPECT_FALSE(tip.IsHidden(false));
    EXPECT_EQ(tip.GetX(), 40);
    EXPECT_EQ(tip.GetWidth(), 75);
    EXPECT_EQ(tip.GetHeight(), 36);
    // Shown as wrapped: every line fits inside the offsets.
    EXPECT_STREQ(tip.GetText(), "A warm\nwelcome");
    EXPECT_EQ(top.GetChildAt(top.GetChildCount() - 1), &tip);
    // A very long text wraps at the width given.
    std::string longText;
    for (int i = 0; i < 200; ++i) {
        longText += "word ";
    }
    tip.ShowText(longText.c_str(), 0, 0, 256);
    EXPECT_LE(tip.GetWidth(), 256 + 4);
    EXPECT_GT(tip.GetHeight(), 16 * 10);
    EXPECT_EQ(tip.ShowText(nullptr, 0, 0, 0), 1);
    EXPECT_TRUE(tip.IsHidden(false));
    EXPECT_EQ(tip.GetTextLength(), 0u);
}

TEST_F(ToolTipWinTest, PlacedBesideItsOwnerInsideTheScreen)
{
    struct SCase
    {
        const char* name;
        platform::RECT owner;
        int32_t x;
        int32_t y;
    };
    // The window is 100 x 40 at (500, 300) before it is placed.
    const SCase cases[] = {
        {"above and right of the owner", {200, 200, 300, 230}, 300, 160},
        {"owner at the top: below it", {200, 20, 300, 50}, 300, 50},
        {"owner at the right edge: left of it", {900, 200, 1000, 230}, 800, 160},
        {"owner filling the screen: left in place", {0, 0, 1024, 768}, 500, 300},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        tip.SetPosition(500, 300);
        tip.SetSize(100, 40);
        tip.PlaceOnScreen(&c.owner, 1024, 768);
        EXPECT_EQ(tip.GetX(), c.x);
        EXPECT_EQ(tip.GetY(), c.y);
    }
    // Without an owner only the screen's edge counts.
    tip.SetPosition(1000, 750);
    tip.PlaceOnScreen(nullptr, 1024, 768);
    EXPECT_EQ(tip.GetX(), 924);
    EXPECT_EQ(tip.GetY(), 728);
}

TEST_F(ToolTipWinTest, MovesUpOffTheCursor)
{
    struct SCase
    {
        int32_t mouseY;
        int32_t y;
    };
    // 60 high at y 100: the cursor over its upper 28 pixels moves it up.
    const SCase cases[] = {{100, 72}, {128, 72}, {129, 100}, {99, 100}};
    for (const SCase& c : cases) {
        tip.SetSize(100, 60);
        tip.SetPosition(10, 100);
        tip.AvoidCursor(0, c.mouseY);
        EXPECT_EQ(tip.GetY(), c.y) << c.mouseY;
    }
    // Never above the screen.
    tip.SetSize(100, 20);
    tip.SetPosition(10, 0);
    tip.AvoidCursor(0, 0);
    EXPECT_EQ(tip.GetY(), 0);
}

TEST_F(ToolTipWinTest, HidingLeavesFocusAndHoverAlone)
{
    tip.Show();
    MWin inside(&tip);
    ASSERT_EQ(MWin::SetKeyboardFocus(&inside), nullptr);
    tip.Hide(true);
    EXPECT_TRUE(tip.IsHidden(false));
    EXPECT_NE(tip.GetStateFlags() & MWin::STATE_HIDDEN_SINCE_SHOWN, 0u);
    EXPECT_EQ(MWin::GetKeyboardFocus(), &inside);
    MWin::ClearKeyboardFocus();
}

TEST_F(ToolTipWinTest, SetToolTipShowsTheTextAtAQuarterOfTheScreen)
{
    SmartPtr<CToolTipData> data(CToolTipData::CToolTipDataWithText("Gold", 0));
    const platform::RECT owner{200, 200, 300, 230};
    EXPECT_EQ(tip.SetToolTip(0, 0, 250, 215, &owner, data.Get()), 1);
    EXPECT_STREQ(tip.GetText(), "Gold");
    EXPECT_EQ(tip.GetX(), 300);
    EXPECT_EQ(tip.GetY(), 200 - tip.GetHeight());
    EXPECT_EQ(tip.SetToolTip(0, 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(tip.ShowToolTipWindow(false), 0);
    EXPECT_TRUE(tip.IsHidden(false));
}

// The generic window made as the shell makes it, drawn on the null device:
// its border quad, then its background.
class ToolTipWinDrawTest : public GuiDrawTest
{
};

TEST_F(ToolTipWinDrawTest, TheGenericWindowDrawsItsBorderAndBackground)
{
    if (MWin::GetAnchorWindow() != nullptr) {
        GTEST_SKIP() << "another test left an anchor window";
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sundermoor_tips_test";
    std::filesystem::create_directories(folder);
    std::ofstream((folder / "PanelWnd.tips").string()) << "[TABLEALIAS PanelWnd]\n[Ok] Accept the offer\n";

    MWin anchor;
    std::unique_ptr<classToolTipWin> generic(
        CreateGenericToolTipWindow((folder.string() + "/*.tips").c_str(), "NoSuchFont"));
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(GetGenericToolTipWindow(), generic.get());
    EXPECT_EQ(generic->GetParent(), &anchor);
    EXPECT_EQ(generic->GetId(), 9999);
    ASSERT_NE(GetToolTipTextStore(), nullptr);
    EXPECT_STREQ(GetToolTipTextStore()->GetString("PanelWnd", "Ok", 1, 0), "Accept the offer");
    ASSERT_NE(generic->GetBorderBuffer(), nullptr);
    // Named by the window's serial: a second window of the same name and id
    // draws from buffers of its own.
    const std::string serial = std::to_string(generic->GetSerial());
    EXPECT_EQ(generic->GetBorderBuffer()->GetName(), "GenericToolTipWin_" + serial + "_Border");
    EXPECT_EQ(generic->GetQuadBuffer()->GetName(), "GenericToolTipWin_" + serial + "_Quad");
    {
        classToolTipWin twin(&anchor, generic->GetId());
        ASSERT_NE(twin.GetBorderBuffer(), nullptr);
        EXPECT_NE(twin.GetBorderBuffer(), generic->GetBorderBuffer());
        EXPECT_NE(twin.GetQuadBuffer()->GetName(), generic->GetQuadBuffer()->GetName());
    }

    generic->SetPosition(100, 100);
    generic->SetSize(80, 30);
    generic->Show();
    generic->RecalculateRects();
    EXPECT_EQ(generic->GetQuadBuffer()->GetUsedCount(), 4u);
    generic->UpdateNodeTree(nullptr, true);
    SmartPtr<CMWinNode> node;
    node.Attach(generic->GetNode());
    ASSERT_NE(dynamic_cast<CToolTipWinNode*>(node.Get()), nullptr);
    node->OnDrawTreeHandedOver();
    node->OnDrawTreeSwappedIn();
    const uint32_t before = DrawCalls();
    EXPECT_EQ(node->Render(nullptr), S_OK);
    EXPECT_EQ(DrawCalls() - before, 2u);

    // No border: only the background.
    generic->SetBorderWidth(0);
    generic->SetNodeDirty();
    generic->UpdateNodeTree(nullptr, true);
    node.Attach(generic->GetNode());
    node->OnDrawTreeHandedOver();
    node->OnDrawTreeSwappedIn();
    const uint32_t withoutBorder = DrawCalls();
    EXPECT_EQ(node->Render(nullptr), S_OK);
    EXPECT_EQ(DrawCalls() - withoutBorder, 1u);

    generic.reset();
    EXPECT_EQ(GetGenericToolTipWindow(), nullptr);
    std::filesystem::remove_all(folder);
}
