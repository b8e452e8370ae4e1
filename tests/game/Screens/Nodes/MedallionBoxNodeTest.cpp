/*
 * Draws medallion boxes and a tooltip node and reads back what reached the device: draw calls,
 * effect parameters and bound textures. A test sets up its boxes, calls DrawFrame and then checks
 * the frame just drawn, since the draw count starts afresh with each frame. The render state and
 * the draw manager outlast a frame, so a test that pushes a matrix or switches the window to 3D
 * has to undo it.
 */
#include "game/Screens/Nodes/MedallionBoxNode.h"

#include "engine/GUI/MWinStripEngine.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/Handles/SpriteWrapper.h"
#include "engine/Renderer/RenderStateManager.h"
#include "game/Screens/Nodes/ToolTipWndNode.h"
#include "tests/game/Screens/MedallionBoxFixture.h"

#include <gtest/gtest.h>

namespace
{
// Returns a copy, so a value read before one frame can be compared with the value after the next.
// A null parameter gives a default matrix.
GFXMatrix MatrixOf(IGFXEffectParameter* parameter)
{
    GFXMatrix matrix;
    if (parameter != nullptr) {
        parameter->GetMatrix(&matrix);
    }
    return matrix;
}
} // namespace

using MedallionBoxNodeTest = MedallionBoxTest;

// One box goes from greyed to not greyed and back, so an alpha left over from the frame before
// would fail the next row.
TEST_F(MedallionBoxNodeTest, AGreyedBoxDrawsAtAlphaThreeTenthsAndAnyOtherOpaque)
{
    struct SCase { const char* name; bool greyed; float alpha; };
    const SCase cases[] = {
        {"greyed", true, 0.3f},
        {"not greyed", false, 1.0f},
        {"greyed again", true, 0.3f},
    };
    CMedallionBox* box = MakeBox();
    box->SetImageAndFrame(PICTURE, CMedallionBox::STANDARD_FRAME);
    ASSERT_TRUE(box->IsEffectReady());
    for (const SCase& c : cases) {
        box->SetGreyed(c.greyed);
        DrawFrame();
        EXPECT_EQ(DrawCalls(), 1u) << c.name;
        EXPECT_FLOAT_EQ(FloatParameter("fAlpha"), c.alpha) << c.name;
    }
    // Half of a viewport of 1024 by 768.
    EXPECT_FLOAT_EQ(FloatParameter("fHalfViewportWidth"), 512.0f);
    EXPECT_FLOAT_EQ(FloatParameter("fHalfViewportHeight"), 384.0f);
}

TEST_F(MedallionBoxNodeTest, InsideTheSceneTheBoxDrawsThroughTheWorldViewProjection)
{
    CMedallionBox* box = MakeBox();
    box->SetImageAndFrame(PICTURE, CMedallionBox::STANDARD_FRAME);
    CRenderStateManager* states = GetRenderStateManager();
    ASSERT_NE(states, nullptr);
    GFXMatrix moved;
    // The offset makes the world matrix differ from the default, so a box that used it on the
    // screen would be noticed.
    moved.m[12] = 7.0f;
    moved.m[13] = -3.0f;
    ASSERT_EQ(states->PushWorldMatrix(&moved, false), S_OK);

    // On the screen the matrix is left as the effect has it.
    SmartPtr<IGFXEffectParameter> matrix = Parameter("matWorldViewProj");
    ASSERT_TRUE(matrix);
    const GFXMatrix before = MatrixOf(matrix.Get());
    DrawFrame();
    EXPECT_EQ(DrawCalls(), 1u);
    EXPECT_TRUE(MatrixOf(matrix.Get()) == before);

    drawManager.SetWindowIn3D(true);
    // Only the window's mode has changed, not the box, so the node is marked dirty by hand to be
    // drawn anew.
    box->SetNodeDirty();
    DrawFrame();
    drawManager.SetWindowIn3D(false);
    EXPECT_EQ(DrawCalls(), 1u);
    EXPECT_TRUE(MatrixOf(matrix.Get()) == *states->GetWorldViewProjection());
    EXPECT_FALSE(MatrixOf(matrix.Get()) == before);
    // Popped only after the comparison above, because the states' product has to contain the
    // pushed matrix while it is read.
    states->PopWorldMatrix(false);
}

// Both boxes are drawn in one frame, the framed one first. The textures still bound afterwards are
// therefore those of the bare box, which the check of its picture confirms.
TEST_F(MedallionBoxNodeTest, ABoxWithoutAFrameDrawsAClearOneNotTheFrameDrawnBefore)
{
    CMedallionBox* framed = MakeBox(100, 50);
    framed->SetImageAndFrame(PICTURE, CMedallionBox::STANDARD_FRAME);
    CMedallionBox* bare = MakeBox(300, 50);
    // A frame that is no file is left out without a line, like none at all.
    bare->SetImageAndFrame(OTHER_PICTURE, "gfx/Medallions/NoSuchFrame.png");
    EXPECT_EQ(bare->GetFrameTexture(), nullptr);
    DrawFrame();
    EXPECT_EQ(DrawCalls(), 2u);
    SmartPtr<IGFXTexture> frame = FileTexture(CMedallionBox::STANDARD_FRAME);
    ASSERT_TRUE(frame);
    SmartPtr<IGFXTexture> bound = BoundTexture("texBorder");
    ASSERT_TRUE(bound) << "a frame is always bound";
    EXPECT_NE(bound.Get(), frame.Get()) << "the framed box drew first; the bare one must not show its frame";
    EXPECT_EQ(BoundTexture("texImage").Get(), FileTexture(OTHER_PICTURE).Get());
}

// The rows reuse one box, so each sets both picture and visibility. A null or unknown picture has
// to replace the good one of an earlier row, or the box would still be drawn.
TEST_F(MedallionBoxNodeTest, NothingIsDrawnHiddenOrWithoutAPicture)
{
    struct SCase { const char* name; bool hidden; const char* picture; uint32_t draws; };
    const SCase cases[] = {
        {"shown with a picture", false, PICTURE, 1},
        {"hidden", true, PICTURE, 0},
        {"frame only", false, nullptr, 0},
        {"a picture that is no file", false, "gfx/Medallions/Nothing.png", 0},
    };
    CMedallionBox* box = MakeBox();
    for (const SCase& c : cases) {
        box->SetImageAndFrame(c.picture, CMedallionBox::STANDARD_FRAME);
        if (c.hidden) {
            box->Hide();
        } else {
            box->Show();
        }
        DrawFrame();
        EXPECT_EQ(DrawCalls(), c.draws) << c.name;
    }
}

// A strip and a text are left waiting, then the tooltip's PreRender has to send both out so that
// the tip lies over them.
TEST_F(MedallionBoxNodeTest, ATooltipDrawsTheBatchedStripsAndTextsBeforeItself)
{
    SmartPtr<CTextureWrapper> texture = MakeTexture();
    ASSERT_EQ(strips->Begin(texture.Get(), nullptr, false), 1);
    // The low bit of the corner gives x and the high bit y: 0 to 3 become (0,0), (10,0), (0,10)
    // and (10,10). The last argument is true for the first vertex only.
    for (int corner = 0; corner < 4; ++corner) {
        strips->AddVertex(float(corner & 1) * 10.0f, float(corner >> 1) * 10.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f,
                          1.0f, corner == 0);
    }
    CDeferredTextRenderer* text = GetDeferredTextRenderer();
    text->BeginFrame();
    SmartPtr<CSpriteWrapper> sprite(new CSpriteWrapper());
    GFXRect rect;
    rect.right = 50;
    rect.bottom = 20;
    text->AddText(1, "Default12", "Under the tip", rect, 0x111, 0xFFFFFFFFu, sprite.Get(), 0, false, 0xFF000000u,
                  false, -1, false, 2);
    // Clears what the setup recorded, so the draw call counted below comes from PreRender.
    device->ResetCallRecords();

    SmartPtr<CToolTipWndNode> tip(new CToolTipWndNode());
    EXPECT_EQ(tip->PreRender(nullptr), S_OK);
    EXPECT_FALSE(strips->IsBegun());
    EXPECT_EQ(DrawCalls(), 1u) << "the batched strip is drawn";
    EXPECT_EQ(text->GetTextCount(), 0u);
    // The waiting texts are gone, but the frame stays open for texts added after the tooltip.
    EXPECT_TRUE(text->IsFrameOpen());
}
