/*
 * Drives GUI draw nodes, the texture painters that fill them and the windows that own both, over a
 * null device, and counts the draws and queued texts that come out. A painter takes its images
 * from an atlas index, a queued task builds its tiles once their texture is loaded, and
 * UpdateNodeTextures puts the result into a node's pending state. That state becomes the drawn
 * state in two steps, when a tree is handed over and when it is swapped in; tests that need no
 * whole frame call the two steps by hand. The fixture keeps the global deferred text renderer for
 * one test at a time.
 */
#include "engine/GUI/MWinNode.h"

#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/Handles/SpriteWrapper.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/TextureStateData.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace
{
// Ties the two halves of the setup together: the atlas index is loaded under this name and
// painters give the same name as their image file, so that "Button.png" can be looked up as a
// piece of Atlas.png.
const char* const PACK = "Screens/NodeTest.zudedo";
// Two images of one atlas texture, a third of another.
const char* const ATLAS_INDEX = "Button.png Atlas.png 0 0 32 16 64 64 0.0 0.0 0 0.5 0.25\n"
                                "Panel.png Atlas.png 0 0 32 32 64 64 0.5 0.0 0 0.5 0.5\n"
                                "Icon.png Other.png 0 0 16 16 64 64 0.0 0.0 0 0.25 0.25\n";

// Takes edges, not a size: Rect(10, 10, 42, 26) is 32 wide and 16 high, the size Button.png has in
// the index.
GFXRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    GFXRect rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
}

// Nodes and painters over the null device, with the deferred text renderer
// and the atlas of a screen pack whose textures the test "loads" itself.
class MWinNodeTest : public GuiDrawTest
{
protected:
    // The text renderer and the resource manager are globals, so the base fixture must be up
    // before this body runs. The text pointer is only fetched after the renderer has been created.
    MWinNodeTest()
    {
        EXPECT_EQ(CreateDeferredTextRenderer(100), S_OK);
        text = GetDeferredTextRenderer();
        CResourceManager::GetGlobal()->LoadTextureAtlas(PACK, ATLAS_INDEX, std::strlen(ATLAS_INDEX));
        sprite.Reset(new CSpriteWrapper());
    }

    // Runs before the members and the base fixture are destroyed, so the text renderer goes first,
    // while the sprite and the device still exist. The text pointer must not be used after this.
    ~MWinNodeTest() override { ReleaseDeferredTextRenderer(); }

    // A painter (held by the test, as a window holds it) with one atlas state
    // over rect; its pack texture given a device texture and its tiles
    // built by the queued task.
    SmartPtr<CTexturePainter> MakeAtlasPainter(const char* image, const GFXRect& rect)
    {
        // The order matters: the state is added once name, image file and rectangle are known, and
        // the task pass comes after the texture is loaded, because tiles wait for their texture.
        // The painter returned has its tiles but still reports that it needs an update until a
        // node is filled from it.
        SmartPtr<CTexturePainter> painter(new CTexturePainter());
        painter->SetName(image);
        painter->SetImageFile(PACK);
        EXPECT_EQ(painter->SetRect(rect), S_OK);
        painter->AddState(image, 1, 0xFFFFFFFFu);
        LoadStateTexture(*painter, 1);
        drawManager.RunTaskPass();
        return painter;
    }

    void LoadStateTexture(CTexturePainter& painter, uint32_t state)
    {
        // Attach takes over the reference that the getter hands out, without adding another. A
        // texture that is already loaded is left alone, which matters when two painters share one
        // atlas texture.
        SmartPtr<CTextureWrapper> texture;
        texture.Attach(painter.GetStateTexture(state));
        ASSERT_TRUE(texture);
        if (!texture->IsLoaded()) {
            SmartPtr<CTextureWrapper> blank = MakeTexture();
            SmartPtr<IGFXTexture> object;
            object.Attach(blank->GetTexture());
            // The size first, as a load does: setting the texture marks it
            // loaded, and a drawing thread may read the size from then on.
            texture->SetImageSize(64, 64);
            texture->SetTexture(object.Get());
        }
    }

    // The node a window would get from its painter, with a text.
    SmartPtr<CMWinNode> MakeNode(CTexturePainter* painter, const GFXRect& rect)
    {
        // Expects S_OK from the painter, so its texture must be loaded by now. A null painter
        // gives a node that has a rectangle and no image.
        SmartPtr<CMWinNode> node(new CMWinNode());
        if (painter != nullptr) {
            EXPECT_EQ(painter->UpdateNodeTextures(node.Get()), S_OK);
        }
        node->SetScreenRect(&rect);
        return node;
    }

    // One frame of the draw manager over a root holding the nodes in order.
    void DrawFrame(std::initializer_list<CMWinNode*> nodes)
    {
        // The root is given to the draw manager and not released here, unlike in the tests that
        // only build a tree and release it themselves. The reference taken on each draw node spans
        // AddChild and is dropped once the root has the child.
        CDrawManagerNode* root = TakeNode();
        for (CMWinNode* node : nodes) {
            CDrawManagerNode* drawNode = CreateForMWinNode(node);
            drawNode->AddRef();
            root->AddChild(drawNode);
            drawNode->Release();
        }
        // Reset after the tree is built and just before drawing, so the counts that follow belong
        // to this one frame.
        device->ResetCallRecords();
        drawManager.SetNextRootNode(root);
        RenderFrame();
    }

    // The frame begins a scene of its own.
    void RenderFrame()
    {
        // The fixture keeps a scene open between frames. It has to be closed before Render begins
        // its own, and is opened again so that later steps find the state they started with.
        renderer->EndScene();
        drawManager.Render();
        renderer->BeginScene();
    }

    CDeferredTextRenderer* text = nullptr;   // borrowed: the global
    SmartPtr<CSpriteWrapper> sprite;
};
} // namespace

// Counts two kinds of draw: strip draws for batches of atlas tiles, and indexed draws for images
// with a texture of their own. Whatever cannot join the open batch forces it out. So a, c, b takes
// three strip draws, as the texture changes twice, and a, p, b takes two strip draws with one
// indexed draw between them.
TEST_F(MWinNodeTest, AtlasImagesOfOneTextureShareABatchThatASingleImageBreaks)
{
    SmartPtr<CTexturePainter> button = MakeAtlasPainter("Button.png", Rect(10, 10, 42, 26));
    SmartPtr<CTexturePainter> panel = MakeAtlasPainter("Panel.png", Rect(50, 10, 82, 42));
    SmartPtr<CTexturePainter> icon = MakeAtlasPainter("Icon.png", Rect(90, 10, 106, 26));
    EXPECT_FALSE(button->AreTilesRequested());
    // Built, but not yet in a node.
    EXPECT_EQ(button->NeedsUpdate(), 1);

    // A single image of its own: drawn by one indexed draw.
    SmartPtr<CTexturePainter> picture(new CTexturePainter());
    picture->SetName("Picture");
    EXPECT_EQ(picture->SetRect(Rect(0, 50, 64, 114)), S_OK);
    SmartPtr<CTextureWrapper> pictureTexture = MakeTexture("Gfx/Picture.png");
    EXPECT_EQ(picture->AddStateTexture(pictureTexture.Get(), 1, 0), 2u);

    // Filling the nodes is what clears the painters' need for an update, which was 1 after the
    // tiles were built and is 0 below.
    SmartPtr<CMWinNode> a = MakeNode(button.Get(), Rect(10, 10, 42, 26));
    SmartPtr<CMWinNode> b = MakeNode(panel.Get(), Rect(50, 10, 82, 42));
    SmartPtr<CMWinNode> c = MakeNode(icon.Get(), Rect(90, 10, 106, 26));
    SmartPtr<CMWinNode> p = MakeNode(picture.Get(), Rect(0, 50, 64, 114));
    EXPECT_EQ(button->NeedsUpdate(), 0);

    struct SCase
    {
        const char* name;
        // The list does not own its pointers' array. The array lives as long as the cases table
        // because the table is initialized directly from the braces; a list assigned later from a
        // temporary would dangle.
        std::initializer_list<CMWinNode*> nodes;
        uint32_t stripDraws;
        uint32_t imageDraws;
    };
    const SCase cases[] = {
        {"one texture, one batch", {a.Get(), b.Get()}, 1, 0},
        {"another texture flushes", {a.Get(), c.Get(), b.Get()}, 3, 0},
        {"a single image flushes", {a.Get(), p.Get(), b.Get()}, 2, 1},
        {"nothing to draw", {}, 0, 0},
    };
    // A texture not loaded (yet, or any more) draws no image.
    SmartPtr<CTexturePainter> waiting(new CTexturePainter());
    waiting->SetName("Waiting");
    EXPECT_EQ(waiting->SetRect(Rect(0, 120, 64, 184)), S_OK);
    SmartPtr<CTextureWrapper> unloaded = MakeTexture("Gfx/Unloaded.png");
    EXPECT_EQ(waiting->AddStateTexture(unloaded.Get(), 1, 0), 2u);
    unloaded->SetLoaded(false);
    SmartPtr<CMWinNode> w(new CMWinNode());
    // E_FAIL is the expected answer for a texture that is not loaded, so this node is made by hand
    // and not by MakeNode, which expects S_OK. The node is still put into a frame, to show that it
    // draws nothing.
    EXPECT_EQ(waiting->UpdateNodeTextures(w.Get()), E_FAIL);
    DrawFrame({w.Get()});
    EXPECT_EQ(IndexedDrawCalls(), 0u);
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        DrawFrame(test.nodes);
        EXPECT_EQ(DrawCalls(), test.stripDraws);
        EXPECT_EQ(IndexedDrawCalls(), test.imageDraws);
    }
    // Each atlas quad joins the batch as one strip of its tiles.
    EXPECT_GT(strips->GetMaxUsed(), 0u);
}

// Follows one text through its stages. Setting it changes only the pending state, SetNextRootNode
// fixes what the tree will show, and Render makes that the drawn state. "Later" is set between the
// last two, so the first frame still shows "Hello" and the change waits for a second tree.
TEST_F(MWinNodeTest, WhatTheWindowSetsReachesTheDrawingSideOnlyAtTheRootSwap)
{
    SmartPtr<CMWinNode> node(new CMWinNode());
    node->SetText("Hello");
    node->SetDrawProperties("Default12", nullptr, 0x25, 0xFFFFFFFFu, 2, 0xFF000000u, 0, 0, 0, -1, 0);
    EXPECT_EQ(node->GetDrawnState().text, "");

    CDrawManagerNode* root = TakeNode();
    CDrawManagerNode* drawNode = CreateForMWinNode(node.Get());
    drawNode->AddRef();
    root->AddChild(drawNode);
    drawNode->Release();
    drawManager.SetNextRootNode(root);
    // Handed over, not yet drawn: later changes go to the next tree.
    node->SetText("Later");
    EXPECT_EQ(node->GetDrawnState().text, "");
    RenderFrame();
    EXPECT_EQ(node->GetDrawnState().text, "Hello");
    EXPECT_EQ(node->GetDrawnState().formatFlags, 0x25u);
    EXPECT_EQ(node->GetPendingState().text, "Later");
    // The next tree carries the change.
    DrawFrame({node.Get()});
    EXPECT_EQ(node->GetDrawnState().text, "Later");
}

// A missing part (text, font key or sprite) makes QueueText fail, while text switched off in the
// draw manager is a success that queues nothing. The glow adds two entries to the one for the text
// itself, in whichever list the text belongs to.
TEST_F(MWinNodeTest, TextQueuesOneEntryThreeWithTheGlowAndNoneWithoutItsParts)
{
    struct SCase
    {
        const char* name;
        const char* text;
        const char* fontKey;
        bool withSprite;
        bool glow;
        uint32_t fitted;
        uint32_t antialiased;
        bool textOn;
        HRESULT result;
        // Expected entries in three separate lists. A case fills at most one of them: fitted text
        // goes to the clipped list and leaves the plain one at 0, and antialiased text with a glow
        // puts all 3 entries in the antialiased list.
        uint32_t plain;
        uint32_t clipped;
        uint32_t plainAntialiased;
    };
    const SCase cases[] = {
        {"plain", "Hi", "Default12", true, false, 0, 0, true, S_OK, 1, 0, 0},
        {"glow adds two passes", "Hi", "Default12", true, true, 0, 0, true, S_OK, 3, 0, 0},
        {"fitted", "Hi", "Default12", true, false, 1, 0, true, S_OK, 0, 1, 0},
        {"antialiased list", "Hi", "Default12", true, true, 0, 1, true, S_OK, 0, 0, 3},
        {"empty text", "", "Default12", true, false, 0, 0, true, E_FAIL, 0, 0, 0},
        {"empty font key", "Hi", "", true, false, 0, 0, true, E_FAIL, 0, 0, 0},
        {"no sprite", "Hi", "Default12", false, false, 0, 0, true, E_FAIL, 0, 0, 0},
        {"text switched off", "Hi", "Default12", true, true, 0, 0, false, S_OK, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CMWinNode> node(new CMWinNode());
        node->SetText(c.text);
        node->SetTextSprite(c.withSprite ? sprite.Get() : nullptr);
        const GFXRect rect = Rect(0, 0, 100, 20);
        node->SetDrawProperties(c.fontKey, &rect, 0x111, 0xFFFFFFFFu, 0, 0xFF000000u, 0, c.antialiased, 0, -1,
                                c.fitted);
        node->EnableTextGlow(c.glow);
        // QueueText works for the drawing side, so the values set above must first pass through
        // both steps. Until then the drawn state would still hold an empty text.
        node->OnDrawTreeHandedOver();
        node->OnDrawTreeSwappedIn();
        drawManager.SetTextEnabled(c.textOn);
        text->BeginFrame();
        EXPECT_EQ(node->QueueText(), c.result);
        EXPECT_EQ(text->GetTextCount(), c.plain);
        EXPECT_EQ(text->GetClippedTextCount(), c.clipped);
        EXPECT_EQ(text->GetAntialiasedTextCount(), c.plainAntialiased);
        // Ends the frame begun for this case, also when nothing was queued, so that each case
        // counts from an empty renderer.
        text->RenderText();
    }
    // The last case leaves text switched off in the draw manager.
    drawManager.SetTextEnabled(true);
}

// An image at depth 2 has to push out queued text that lies deeper and under it, or that text
// would later be drawn on top of the image. Both conditions count: the text at (0, 0, 20, 20)
// overlaps the image between 10 and 20 on both axes, while the one at (200, 200) does not touch it
// and may stay queued.
TEST_F(MWinNodeTest, DeeperTextUnderAnImageIsDrawnBeforeIt)
{
    // An atlas image, and a single image of its own (a popup's panel drawn
    // over the labels of the screen below).
    SmartPtr<CTexturePainter> button = MakeAtlasPainter("Button.png", Rect(10, 10, 42, 26));
    SmartPtr<CMWinNode> atlasNode = MakeNode(button.Get(), Rect(10, 10, 42, 26));
    SmartPtr<CTexturePainter> panel(new CTexturePainter());
    panel->SetName("Panel");
    EXPECT_EQ(panel->SetRect(Rect(10, 10, 42, 26)), S_OK);
    SmartPtr<CTextureWrapper> panelTexture = MakeTexture("Gfx/PopupPanel.png");
    EXPECT_EQ(panel->AddStateTexture(panelTexture.Get(), 1, 0), 2u);
    SmartPtr<CMWinNode> imageNode = MakeNode(panel.Get(), Rect(10, 10, 42, 26));
    struct SCase
    {
        const char* name;
        uint32_t textDepth;
        GFXRect textRect;
        uint32_t left;
    };
    const SCase cases[] = {
        {"deeper and overlapping: drawn first", 3, Rect(0, 0, 20, 20), 0},
        {"same depth: stays queued", 2, Rect(0, 0, 20, 20), 1},
        {"deeper, elsewhere: stays queued", 3, Rect(200, 200, 220, 220), 1},
    };
    // Both ways of drawing an image are tried, joining the tile batch and drawing alone, since
    // each must look at the queued text before it draws.
    for (CMWinNode* node : {atlasNode.Get(), imageNode.Get()}) {
        SCOPED_TRACE(node == atlasNode.Get() ? "atlas image" : "single image");
        node->OnDrawTreeHandedOver();
        node->OnDrawTreeSwappedIn();
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.name);
            text->BeginFrame();
            text->AddText(c.textDepth, "Default12", "Under", c.textRect, 0x111, 0xFFFFFFFFu, sprite.Get(), 0,
                          false, 0xFF000000u, false, -1, false, 2);
            strips->SetDepth(2);
            node->Render(nullptr);
            EXPECT_EQ(text->GetTextCount(), c.left);
            // An atlas image may leave its batch open. Flushing it and drawing the remaining text
            // gives the next case a fresh start.
            strips->Flush(false);
            text->RenderText();
        }
    }
    EXPECT_GT(IndexedDrawCalls(), 0u);
}

// Takes one painter through a missing state, an alpha change, a move, a resize and a reset. The
// steps build on each other, so their order cannot be changed freely.
TEST_F(MWinNodeTest, ThePainterFillsTheNodeFromItsCurrentState)
{
    SmartPtr<CTexturePainter> painter = MakeAtlasPainter("Button.png", Rect(10, 10, 42, 26));
    SmartPtr<CMWinNode> node(new CMWinNode());

    // No state for the current state: a node without texture and geometry.
    EXPECT_EQ(painter->SetState(3), 0u);
    // A current state that was never added is no failure: the update succeeds and leaves the node
    // empty. A state whose texture is not loaded gives E_FAIL instead.
    EXPECT_EQ(painter->UpdateNodeTextures(node.Get()), S_OK);
    EXPECT_FALSE(node->GetPendingState().texture);
    EXPECT_FALSE(node->GetPendingState().stateData);
    EXPECT_EQ(painter->SetState(1), 0xFFFFFFFFu);

    // Greying without a disabled image: alpha 102 of 255, shown through the tile task.
    EXPECT_EQ(painter->SetAlpha(102), 1);
    EXPECT_EQ(painter->NeedsUpdate(), 1);
    const uint32_t tasksBefore = drawManager.GetTasksAdded();
    EXPECT_EQ(painter->UpdateNodeTextures(node.Get()), S_OK);
    EXPECT_EQ(drawManager.GetTasksAdded(), tasksBefore + 1);
    EXPECT_EQ(painter->GetTint() >> 24, 102u);
    // Holding this reference keeps the first strip alive through the rest of the test. Its address
    // can therefore not be reused, and the pointer comparisons below really tell the same buffer
    // from a new one.
    SmartPtr<CTexturePainterBuffer> tiles;
    node->OnDrawTreeHandedOver();
    node->OnDrawTreeSwappedIn();
    tiles = node->GetDrawnState().tileStrip;
    ASSERT_TRUE(tiles);
    EXPECT_FLOAT_EQ(tiles->GetStrip()->vertices[0].a, 102.0f / 255.0f);

    // A move only shifts the tiles in place; a new size builds new ones.
    const float x0 = tiles->GetStrip()->vertices[0].x;
    // From 10..42 to 15..47 the size stays 32 x 16, so the same buffer has its vertices moved by
    // 5. That is why x0 is read before this call: afterwards the old position is gone. The next
    // rectangle, 15..79, is 64 wide and gets a new buffer.
    EXPECT_EQ(painter->SetRect(Rect(15, 10, 47, 26)), S_OK);
    EXPECT_EQ(painter->UpdateNodeTextures(node.Get()), S_OK);
    SmartPtr<CTextureStateData> state;
    state.Attach(painter->GetStateData(1));
    SmartPtr<CTexturePainterBuffer> moved;
    moved.Attach(state->GetPainterBuffer());
    EXPECT_EQ(moved.Get(), tiles.Get());
    EXPECT_FLOAT_EQ(moved->GetStrip()->vertices[0].x, x0 + 5.0f);
    EXPECT_EQ(painter->SetRect(Rect(15, 10, 79, 26)), S_OK);
    SmartPtr<CTexturePainterBuffer> rebuilt;
    rebuilt.Attach(state->GetPainterBuffer());
    EXPECT_NE(rebuilt.Get(), tiles.Get());
    EXPECT_EQ(state->GetRect().right, 79);

    // Clear and Reset: nothing left to update, the defaults back.
    painter->SetTint(0x80102030u, false);
    // Drops the update that the new tint would have asked for, and puts the current state back to
    // 1 and the tint back to opaque white.
    painter->Reset();
    EXPECT_EQ(painter->NeedsUpdate(), 0);
    EXPECT_EQ(painter->GetTint(), 0xFFFFFFFFu);
    EXPECT_EQ(painter->GetState(), 1u);
    // With a node, an absent state gave S_OK above; a null node is refused.
    EXPECT_EQ(painter->UpdateNodeTextures(nullptr), E_FAIL);
}

// The first walk comes before the texture is loaded, so the painter cannot fill the node. The node
// still gets its place in the tree, and the window stays dirty so that the next walk tries again.
// Only the walk after the load and the task pass clears both flags.
TEST_F(MWinNodeTest, AWindowStaysDirtyUntilItsPainterCanFillItsNode)
{
    MWin window;
    window.SetName("Waiting");
    window.SetSize(32, 16);
    SmartPtr<CTexturePainter> painter(new CTexturePainter());
    painter->SetName("Waiting");
    painter->SetImageFile(PACK);
    window.SetPainter(painter.Get());
    window.RecalculateRects();
    painter->AddState("Button.png", 1, 0xFFFFFFFFu);

    CDrawManagerNode* root = TakeNode();
    window.UpdateNodeTree(root, false);
    EXPECT_TRUE(window.IsNodeDirty());
    EXPECT_TRUE(window.HasPendingPainterWork());
    EXPECT_EQ(root->GetChildCount(), 1u);
    // This tree was built to look at and is not given to the draw manager, so the test drops the
    // root itself.
    root->Release();

    LoadStateTexture(*painter, 1);
    drawManager.RunTaskPass();
    root = TakeNode();
    window.UpdateNodeTree(root, false);
    EXPECT_FALSE(window.IsNodeDirty());
    EXPECT_FALSE(window.HasPendingPainterWork());
    SmartPtr<CMWinNode> node;
    node.Attach(window.GetNode());
    ASSERT_TRUE(node);
    EXPECT_STREQ(node->GetName(), "Waiting");
    EXPECT_TRUE(node->GetPendingState().stateData);
    root->Release();
}

// Turns a layout record into painter states. Four images give the four states 1, 3, 6 and 7 but
// only three bits in present, so the mask cannot be read as one bit per state; ask HasState for a
// single state. State 2 has no image in the record and is not made.
TEST_F(MWinNodeTest, ALayoutRecordGivesTheStatesItHasImagesFor)
{
    SLayoutRecord record;
    record.SetStateImage("Button.png", LAYOUT_STATE_NORMAL, false);
    // 191 is 0xBF and ends up as the top byte of the state's colour, giving 0xBFFFFFFF below.
    record.SetStateAlpha(191, LAYOUT_STATE_NORMAL);
    record.SetStateImage("Panel.png", LAYOUT_STATE_MOUSE_OVER, false);
    record.SetStateAlpha(255, LAYOUT_STATE_MOUSE_OVER);
    record.SetStateImage("Icon.png", LAYOUT_STATE_EXTRA_FIRST, true);
    record.SetStateAlpha(255, LAYOUT_STATE_EXTRA_FIRST);
    record.SetStateImage("Icon.png", LAYOUT_STATE_EXTRA_FIRST + 1, true);
    // An alpha of 0 does not drop the state: it is still found as state 7.
    record.SetStateAlpha(0, LAYOUT_STATE_EXTRA_FIRST + 1);
    record.slicedX = 1;
    record.tileEndX = 4;

    SmartPtr<CTexturePainter> painter(new CTexturePainter());
    painter->SetName("Recorded");
    painter->SetImageFile(PACK);
    uint32_t present = 0;
    painter->SetFromLayoutRecord(record, present);
    EXPECT_EQ(present, 0x1u | 0x4u | 0x10u);
    EXPECT_EQ(painter->GetStatesPresent(), present);
    for (uint32_t state : {1u, 3u, 6u, 7u}) {
        EXPECT_TRUE(painter->HasState(state)) << state;
    }
    EXPECT_FALSE(painter->HasState(2));
    // No texture is loaded in this test. The atlas texture's name and the atlas entry are known as
    // soon as the state exists.
    SmartPtr<CTextureStateData> normal;
    normal.Attach(painter->GetStateData(1));
    EXPECT_EQ(normal->GetColorARGB(), 0xBFFFFFFFu);
    // Atlas entries of the pack: the state's texture is the atlas texture.
    EXPECT_EQ(normal->GetTextureName(), "Atlas.png");
    EXPECT_NE(normal->GetAtlasImage(), nullptr);
}

// The mask 0x1 tells the window that it has the normal image only, so greying has no disabled
// image to switch to. It lowers the normal state's alpha to 102, or 0.4 of 255, and ungreying
// brings back 255. The state object is fetched once and shows both changes, as it is altered in
// place.
TEST_F(MWinNodeTest, GreyingWithoutADisabledImageFadesTheImage)
{
    MWin window;
    window.SetSize(32, 16);
    SmartPtr<CTexturePainter> painter = MakeAtlasPainter("Button.png", Rect(0, 0, 32, 16));
    window.SetPainter(painter.Get());
    window.SetImageStates(0x1);
    SmartPtr<CTextureStateData> normal;
    normal.Attach(painter->GetStateData(1));
    window.SetGreyed(true);
    EXPECT_EQ(normal->GetColorARGB() >> 24, 102u);
    window.SetGreyed(false);
    EXPECT_EQ(normal->GetColorARGB() >> 24, 255u);
    // A pressed look the layout did not give leaves the state as it was.
    window.SetImageState(2);
    EXPECT_EQ(painter->GetState(), 1u);
}

// Two node types that must not let earlier drawing run on past them. An atlas image stays in an
// open batch until something flushes it, and text stays queued until it is rendered, so each node
// settles what came before in its PreRender.
TEST_F(MWinNodeTest, DialogAndViewNodesStartANewBatchAndKeepWhatWasDrawnUnderThem)
{
    SmartPtr<CTexturePainter> button = MakeAtlasPainter("Button.png", Rect(10, 10, 42, 26));
    SmartPtr<CMWinNode> image = MakeNode(button.Get(), Rect(10, 10, 42, 26));
    image->OnDrawTreeHandedOver();
    image->OnDrawTreeSwappedIn();

    // A dialog's node draws the batch open before it.
    SmartPtr<CEditFieldWinNode> dialog(new CEditFieldWinNode());
    // Cleared before the image renders. Rendering it only opens the batch, so the single draw
    // counted below is the flush made by the dialog's PreRender.
    device->ResetCallRecords();
    image->Render(nullptr);
    EXPECT_TRUE(strips->IsBegun());
    dialog->PreRender(nullptr);
    EXPECT_FALSE(strips->IsBegun());
    EXPECT_EQ(DrawCalls(), 1u);

    // A view draws the queued text first and holds its viewport while its
    // subtree draws.
    SmartPtr<CModelViewWindowNode> view(new CModelViewWindowNode());
    GFXViewport own;
    own.x = 100;
    own.y = 50;
    own.width = 320;
    own.height = 200;
    // The viewport takes the same route as text and images, so it needs the two steps below before
    // PreRender can apply it.
    view->SetViewport(own);
    view->OnDrawTreeHandedOver();
    view->OnDrawTreeSwappedIn();
    GFXViewport before;
    ASSERT_EQ(drawManager.GetViewport(&before), S_OK);
    text->BeginFrame();
    text->AddText(1, "Default12", "Behind", Rect(0, 0, 50, 20), 0x111, 0xFFFFFFFFu, sprite.Get(), 0, false,
                  0xFF000000u, false, -1, false, 2);
    // Draws the queued text while the full viewport is still set, then switches to the view's own.
    // The text frame stays open, so nodes after the view can go on queueing. PostRender must
    // follow to put the old viewport back.
    view->PreRender(nullptr);
    EXPECT_EQ(text->GetTextCount(), 0u);
    EXPECT_TRUE(text->IsFrameOpen());
    GFXViewport during;
    drawManager.GetViewport(&during);
    EXPECT_EQ(during.x, 100u);
    EXPECT_EQ(during.width, 320u);
    EXPECT_EQ(view->Render(nullptr), S_OK);
    view->PostRender(nullptr);
    GFXViewport after;
    drawManager.GetViewport(&after);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.width, before.width);
    text->RenderText();
}

// The tiles must be built from the rectangle the painter has when the task runs, not from the one
// it had when they were asked for. Otherwise this painter would end up with 32 x 16 tiles at the
// origin instead of 64 x 16 ones at (10, 40).
TEST_F(MWinNodeTest, APainterMovedWhileItsTilesWaitForTheirTextureBuildsThemWhereItWasMoved)
{
    // A row made from a layout is sized and placed by its list before the
    // graphics thread has loaded its images.
    SmartPtr<CTexturePainter> painter(new CTexturePainter());
    painter->SetName("Row");
    painter->SetImageFile(PACK);
    EXPECT_EQ(painter->SetRect(Rect(0, 0, 32, 16)), S_OK);
    painter->AddState("Icon.png", 1, 0xFFFFFFFFu);
    // This pass finds no loaded texture, so it builds nothing and the request stays open for the
    // pass after the load.
    drawManager.RunTaskPass();
    ASSERT_TRUE(painter->AreTilesRequested());

    EXPECT_EQ(painter->SetRect(Rect(10, 40, 74, 56)), S_OK);
    LoadStateTexture(*painter, 1);
    drawManager.RunTaskPass();
    EXPECT_FALSE(painter->AreTilesRequested());
    SmartPtr<CTextureStateData> data;
    data.Attach(painter->GetStateData(1));
    ASSERT_TRUE(data);
    const GFXRect& built = data->GetRect();
    EXPECT_EQ(built.left, 10);
    EXPECT_EQ(built.top, 40);
    EXPECT_EQ(built.right, 74);
    EXPECT_EQ(built.bottom, 56);
}

// Changes a window's text on this thread for 40 frames while another thread draws the trees, which
// works because each side has its own copy of the node's state. It also checks that the drawing
// thread builds the tiles this thread asked for.
TEST_F(MWinNodeTest, WithTheGraphicsThreadWindowsChangeWhileTheirNodesAreDrawn)
{
    MWin anchor;
    anchor.SetSize(200, 100);
    auto* label = new MWin(&anchor);
    label->SetSize(32, 16);
    label->SetFontName("Default12");
    label->CreateFontSprite();
    SmartPtr<CTexturePainter> painter(new CTexturePainter());
    painter->SetName("Label");
    painter->SetImageFile(PACK);
    label->SetPainter(painter.Get());
    anchor.RecalculateRects();

    // Frames begin a scene of their own, so the fixture's scene is closed before the thread starts
    // and opened again only after it has stopped.
    renderer->EndScene();
    RecordGraphicsThread();
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    // Added while the thread draws: the tiles are left to it.
    painter->AddState("Button.png", 1, 0xFFFFFFFFu);
    {
        // The test makes the state's texture itself, on this thread.
        const CGraphicsThreadFaultsAllowed allowed;
        LoadStateTexture(*painter, 1);
    }
    for (int frame = 0; frame < 40; ++frame) {
        label->SetText(std::to_string(frame).c_str());
        label->SetNodeDirty();
        CDrawManagerNode* root = TakeNode();
        anchor.UpdateNodeTree(root, false);
        // Read before the tree is handed over. Read afterwards, it could already include the new
        // frame, and the loop below would wait for a further one.
        const uint32_t drawn = drawManager.GetFramesRendered();
        drawManager.SetNextRootNode(root);
        // Waits for the frame count to move, for at most 2000 sleeps of a millisecond, so a
        // stalled thread cannot hang the test. Running out of waits is not a failure in itself.
        for (int wait = 0; wait < 2000 && drawManager.GetFramesRendered() == drawn; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    drawManager.StopGraphicsThread();
    RecordGraphicsThread();
    renderer->BeginScene();

    CMWinNode* lastNode = label->GetNode();
    ASSERT_NE(lastNode, nullptr);
    // The last tree may not have been swapped in yet: its node is the
    // last one made and holds the last text either drawn or pending.
    EXPECT_EQ(lastNode->GetPendingState().text, "39");
    EXPECT_FALSE(painter->AreTilesRequested());
    // GetNode handed out a reference that no smart pointer took over, so it is given back by hand.
    lastNode->Release();
    delete label;
}

// A window's position is relative to its parent, while a node needs screen coordinates, so the
// offsets of all ancestors add up. Left is 200 + 30 + 5 = 235 and top is 100 + 40 + 6 = 146; the
// size of 120 x 20 then gives 355 and 166. Once the screen window is at (10, 20), the same sums
// give 45 and 66.
TEST_F(MWinNodeTest, ANestedWindowsTextIsPlacedInScreenCoordinates)
{
    MWin anchor;
    anchor.SetSize(800, 600);
    auto* screen = new MWin(&anchor);
    screen->SetPosition(200, 100);
    screen->SetSize(400, 300);
    auto* frame = new MWin(screen);
    frame->SetPosition(30, 40);
    frame->SetSize(200, 100);
    auto* label = new MWin(frame);
    label->SetPosition(5, 6);
    label->SetSize(120, 20);
    label->SetText("Inside");
    anchor.RecalculateRects();

    // Builds a tree only to refresh the label's node and drops it at once. The node returned stays
    // valid because the caller gets its own reference. Rectangles must be recalculated before each
    // walk, as is done after every change of position here.
    const auto walk = [&]() {
        CDrawManagerNode* root = TakeNode();
        anchor.UpdateNodeTree(root, false);
        root->Release();
        SmartPtr<CMWinNode> node;
        node.Attach(label->GetNode());
        return node;
    };
    SmartPtr<CMWinNode> node = walk();
    ASSERT_TRUE(node);
    const GFXRect expected = Rect(235, 146, 355, 166);
    for (const GFXRect* rect : {&node->GetPendingState().screenRect, &node->GetPendingState().drawRect}) {
        EXPECT_EQ(rect->left, expected.left);
        EXPECT_EQ(rect->top, expected.top);
        EXPECT_EQ(rect->right, expected.right);
        EXPECT_EQ(rect->bottom, expected.bottom);
    }
    // The screen moves: the next walk places the text with it.
    screen->SetPosition(10, 20);
    anchor.RecalculateRects();
    node = walk();
    EXPECT_EQ(node->GetPendingState().drawRect.left, 45);
    EXPECT_EQ(node->GetPendingState().drawRect.top, 66);
    EXPECT_EQ(node->GetPendingState().screenRect.left, 45);
    // Children go before their parents, and the anchor on the stack goes last.
    delete label;
    delete frame;
    delete screen;
}
