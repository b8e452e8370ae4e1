#include "engine/GUI/SliderNode.h"

#include "engine/DrawManagerNode.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/TextureStateData.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

namespace
{
// A 200 x 20 slider under a screen, its track and fill single images (one
// indexed draw each) and, when asked, a thumb.
class SliderNodeTest : public GuiDrawTest
{
protected:
    SliderNodeTest() : slider(&screen, NextControlId())
    {
        screen.SetSize(400, 300);
        slider.SetSize(200, 20);
        slider.SetRange(100, 0);
        slider.RecalculateRects();
        painter.Reset(new CTexturePainter());
        painter->SetName("Track");
        EXPECT_EQ(painter->SetRect(GFXRect{0, 0, 200, 20}), S_OK);
        track = MakeTexture("Gfx/Track.png");
        fill = MakeTexture("Gfx/Fill.png");
        painter->AddStateTexture(track.Get(), 1, 0);
        painter->AddStateTexture(fill.Get(), 2, 0);
        slider.SetPainter(painter.Get());
        slider.SetImageStates(MWin::HAS_IMAGE_NORMAL | MWin::HAS_IMAGE_PRESSED);
    }

    // One frame: the window tree walked into a new root and drawn.
    void DrawFrame()
    {
        CDrawManagerNode* root = TakeNode();
        screen.UpdateNodeTree(root, false);
        device->ResetCallRecords();
        drawManager.SetNextRootNode(root);
        renderer->EndScene();
        drawManager.Render();
        renderer->BeginScene();
    }

    MWin screen;
    Slider slider;
    SmartPtr<CTexturePainter> painter;
    SmartPtr<CTextureWrapper> track;
    SmartPtr<CTextureWrapper> fill;
};
} // namespace

TEST_F(SliderNodeTest, FillCoversTheTrackUpToTheThumb)
{
    DrawFrame();
    EXPECT_EQ(IndexedDrawCalls(), 1u);   // the track; no fill at 0

    slider.SetValue(50);
    DrawFrame();
    EXPECT_EQ(IndexedDrawCalls(), 2u);
    SmartPtr<CTextureStateData> fillState;
    fillState.Attach(painter->GetStateData(2));
    ASSERT_TRUE(fillState);
    EXPECT_EQ(fillState->GetRect().right, 100);
    EXPECT_EQ(fillState->GetRect().bottom, 20);

    // A frame without a change draws the fill built before.
    DrawFrame();
    EXPECT_EQ(IndexedDrawCalls(), 2u);

    slider.SetValue(100);
    DrawFrame();
    EXPECT_EQ(fillState->GetRect().right, 200);

    // Without the layout's fill image the slider draws its track alone.
    slider.SetImageStates(MWin::HAS_IMAGE_NORMAL);
    slider.SetNodeDirty();
    DrawFrame();
    EXPECT_EQ(IndexedDrawCalls(), 1u);
}

TEST_F(SliderNodeTest, ThumbDrawsAtItsOffsetPosition)
{
    SmartPtr<CTexturePainter> thumb(new CTexturePainter());
    thumb->SetName("Thumb");
    EXPECT_EQ(thumb->SetRect(GFXRect{0, 0, 20, 20}), S_OK);
    SmartPtr<CTextureWrapper> thumbTexture = MakeTexture("Gfx/Thumb.png");
    thumb->AddStateTexture(thumbTexture.Get(), 1, 0);
    slider.SetThumbPainter(thumb.Get());
    slider.SetThumbRect(platform::RECT{0, 0, 20, 20});
    slider.SetThumbSize(20, 0);
    slider.SetValue(50);
    DrawFrame();
    EXPECT_EQ(IndexedDrawCalls(), 3u);   // track, fill, thumb
    EXPECT_EQ(thumb->GetRect().left, 90);
    EXPECT_EQ(thumb->GetRect().right, 110);

    slider.SetThumbShown(false);
    DrawFrame();
    EXPECT_EQ(IndexedDrawCalls(), 2u);
    EXPECT_FALSE(slider.IsNodeDirty());
}
