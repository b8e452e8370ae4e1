// The fullscreen popup background: the open-popup count kept by the base's
// own show and hide, the capture of the game view into the shared texture
// with the HUD as it was found, the background control, and the world
// map's transition fading from the capture only while no popup is up.

#include "game/Screens/FullscreenBackgroundWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/WorldMapViewServices.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr uint32_t BACKGROUND_INDEX = 0;
constexpr uint32_t NAMED_BUT_ABSENT_INDEX = 1;

// A fullscreen screen of one picture frame, "Back", hidden by the layout's
// author until the capture shows it.
class CTestFullscreenWnd : public COrvaneFullscreenBackgroundWnd
{
public:
    CTestFullscreenWnd(const char* backgroundName, int32_t hideHUD)
        : COrvaneFullscreenBackgroundWnd(nullptr, backgroundName, hideHUD)
    {
        SLayoutRecord record;
        record.SetType(LAYOUT_TYPE_PICTURE_FRAME, "PictureFrame");
        record.name = "Back";
        record.width = 200;
        record.height = 100;
        m_Records = {record};
        SetControlName("Back", BACKGROUND_INDEX);
        SetControlName("Absent", NAMED_BUT_ABSENT_INDEX);
        SetLayout(&m_Records);
        SetControlsReady(true);
        CreateControlsFromLayout();
        HideControl(BACKGROUND_INDEX, true, false);
    }
    ~CTestFullscreenWnd() override { DeleteAllChildren(); }

    classEFFrame* Frame() const { return dynamic_cast<classEFFrame*>(GetControl(BACKGROUND_INDEX)); }

private:
    std::vector<SLayoutRecord> m_Records;
};

TEST(FullscreenPopupCount, FollowsRealVisibilityChangesAndNeverGoesBelowZero)
{
    ASSERT_EQ(GetOpenFullscreenPopupCount(), 0u);
    {
        CTestFullscreenWnd first("Back", 1);
        CTestFullscreenWnd second("Back", 0);
        first.Show();
        second.Show();
        EXPECT_EQ(GetOpenFullscreenPopupCount(), 2u);
        // Shown again: the same popup, not one more.
        first.Show();
        EXPECT_EQ(GetOpenFullscreenPopupCount(), 2u);
        first.Hide();
        EXPECT_EQ(GetOpenFullscreenPopupCount(), 1u);
        // Hidden again: nothing more leaves the count.
        first.Hide();
        EXPECT_EQ(GetOpenFullscreenPopupCount(), 1u);
        second.Hide();
        EXPECT_EQ(GetOpenFullscreenPopupCount(), 0u);
        DecrementOpenFullscreenPopups();
        EXPECT_EQ(GetOpenFullscreenPopupCount(), 0u);
        // A popup deleted while up leaves the count too.
        second.Show();
        EXPECT_EQ(GetOpenFullscreenPopupCount(), 1u);
    }
    EXPECT_EQ(GetOpenFullscreenPopupCount(), 0u);
}

TEST(FullscreenPopupCount, AWindowTheBaseCannotShowIsNotCounted)
{
    COrvaneFullscreenBackgroundWnd bare(nullptr, "Back", 1);   // no layout
    bare.Show();
    EXPECT_TRUE(bare.IsHidden(false));
    EXPECT_EQ(GetOpenFullscreenPopupCount(), 0u);
}

// The null device as the game starts it, no scene begun (the capture begins
// its own), and the main game window (no layout: its HUD flag still works).
class FullscreenBackgroundCaptureTest : public GuiDrawTest
{
protected:
    FullscreenBackgroundCaptureTest() { renderer->EndScene(); }
    ~FullscreenBackgroundCaptureTest() override
    {
        m_Screen.reset();
        ReleaseFullscreenBackgroundTexture();
        renderer->BeginScene();
    }

    void MakeMainGameWnd() { m_Screen = std::make_unique<CMainGameWnd>(nullptr); }

    bool HasTexture() const
    {
        SmartPtr<CTextureWrapper> texture;
        texture.Attach(GetFullscreenBackgroundTexture());
        return texture && texture->IsLoaded();
    }

    std::unique_ptr<CMainGameWnd> m_Screen;
};

TEST_F(FullscreenBackgroundCaptureTest, WithoutTheMainGameWindowNothingIsQueuedAndShowStillCounts)
{
    const uint32_t added = drawManager.GetTasksAdded();
    CTestFullscreenWnd popup("Back", 1);
    popup.Show();
    EXPECT_EQ(drawManager.GetTasksAdded(), added);
    EXPECT_FALSE(HasTexture());
    EXPECT_EQ(GetOpenFullscreenPopupCount(), 1u);
    EXPECT_FALSE(popup.IsHidden(false));
}

TEST_F(FullscreenBackgroundCaptureTest, TheHUDIsLeftAsTheCaptureFoundIt)
{
    MakeMainGameWnd();
    struct SCase { const char* name; int32_t hiddenBefore; int32_t hideHUD; };
    const SCase cases[] = {
        {"shown, hidden for the capture", 0, 1},
        {"shown, captured with it",       0, 0},
        {"hidden before, asked to hide",  1, 1},
        {"hidden before, not asked",      1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Screen->SetHUDHidden(c.hiddenBefore);
        const uint32_t added = drawManager.GetTasksAdded();
        StartFullscreenBackgroundUpdate(c.hideHUD);
        EXPECT_GT(drawManager.GetTasksAdded(), added);
        // Without the graphics thread the capture ran at once.
        EXPECT_EQ(drawManager.GetTaskCount(), 0u);
        EXPECT_EQ(GetFullscreenBackgroundHUDHolds(), 0u);
        EXPECT_EQ(m_Screen->IsHUDHidden(), c.hiddenBefore != 0);
        EXPECT_TRUE(HasTexture());
    }
}

TEST_F(FullscreenBackgroundCaptureTest, ACaptureThatWaitsForItsSurfacesKeepsTheHUDHiddenUntilItIsOver)
{
    MakeMainGameWnd();
    StartFullscreenBackgroundUpdate(1);
    ASSERT_TRUE(HasTexture());
    // A screen wider than the device can make surfaces for: the capture
    // waits with the HUD out of the picture.
    drawManager.SetScreenSize(1 << 20, 768);
    StartFullscreenBackgroundUpdate(1);
    EXPECT_TRUE(m_Screen->IsHUDHidden());
    EXPECT_EQ(GetFullscreenBackgroundHUDHolds(), 1u);
    drawManager.RunTaskPass();
    EXPECT_TRUE(m_Screen->IsHUDHidden());
    EXPECT_EQ(GetFullscreenBackgroundHUDHolds(), 1u);

    // Back to a size it can make: the next pass captures, and the HUD
    // comes back once.
    drawManager.SetScreenSize(1024, 768);
    drawManager.RunTaskPass();
    EXPECT_FALSE(m_Screen->IsHUDHidden());
    EXPECT_EQ(GetFullscreenBackgroundHUDHolds(), 0u);
    EXPECT_TRUE(HasTexture());
}

TEST_F(FullscreenBackgroundCaptureTest, TheBackgroundControlShowsTheCapture)
{
    MakeMainGameWnd();
    CTestFullscreenWnd popup("Back", 1);
    popup.Show();
    ASSERT_NE(popup.Frame(), nullptr);
    EXPECT_FALSE(popup.IsControlHidden(BACKGROUND_INDEX));
    EXPECT_EQ(popup.Frame()->GetPictureFile(), "OrvaneFullscreenBackgroundTexture");
    EXPECT_FALSE(m_Screen->IsHUDHidden());
}

TEST_F(FullscreenBackgroundCaptureTest, ABackgroundTheLayoutLacksLeavesNoPictureAndLogsNothing)
{
    MakeMainGameWnd();
    for (const char* name : {"Nowhere", "Absent"}) {
        SCOPED_TRACE(name);
        CTestLog log;
        CTestFullscreenWnd popup(name, 1);
        popup.Show();
        EXPECT_FALSE(popup.IsHidden(false));
        EXPECT_TRUE(popup.IsControlHidden(BACKGROUND_INDEX));
        EXPECT_EQ(popup.Frame()->GetPictureFile(), "");
        EXPECT_EQ(log.Count("WARNING"), 0u);
        EXPECT_EQ(log.Count("ERROR"), 0u);
    }
}

TEST_F(FullscreenBackgroundCaptureTest, TheWorldMapTransitionCapturesOnlyWhileNoPopupIsUp)
{
    MakeMainGameWnd();
    CMainMapViewWindow view(nullptr);
    view.MWin::Initialize();
    view.MWin::Show();

    CTestFullscreenWnd popup("Back", 1);
    popup.Show();
    ASSERT_EQ(GetOpenFullscreenPopupCount(), 1u);
    uint32_t added = drawManager.GetTasksAdded();
    StartWorldMapTransitionFade(0.2f, 0.08f);
    EXPECT_EQ(drawManager.GetTasksAdded(), added);
    EXPECT_EQ(view.GetCrossFadeTexture(), nullptr);

    popup.Hide();
    ASSERT_EQ(GetOpenFullscreenPopupCount(), 0u);
    added = drawManager.GetTasksAdded();
    StartWorldMapTransitionFade(0.2f, 0.08f);
    EXPECT_GT(drawManager.GetTasksAdded(), added);
    SmartPtr<CTextureWrapper> shared;
    shared.Attach(GetFullscreenBackgroundTexture());
    ASSERT_TRUE(shared);
    EXPECT_EQ(view.GetCrossFadeTexture(), shared.Get());
    EXPECT_FALSE(m_Screen->IsHUDHidden());
}
} // namespace
