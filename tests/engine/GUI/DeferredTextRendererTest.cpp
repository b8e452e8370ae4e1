/*
 * Checks how queued texts are sorted into lists, drawn and released, using a sprite and a font
 * that record calls instead of drawing. Texts go in through AddText and AddClippedText between
 * BeginFrame and RenderText, which closes the frame. Texts queued while the window is in 3D go to
 * a separate list together with the transform of that moment. Queued entries hold a reference to
 * their sprite wrapper, so its reference count shows whether they were let go. The draw manager is
 * set program-wide by the fixture and taken back at its end.
 */
#include "engine/GUI/DeferredTextRenderer.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/FontManager.h"
#include "engine/Renderer/Handles/SpriteWrapper.h"
#include "engine/Renderer/IGFXSprite.h"
#include "engine/Renderer/RenderStateManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/FakeFontObject.h"

#include <gtest/gtest.h>

namespace
{
// A sprite without a device that counts its batches.
class CFakeSprite final : public CCoreUnknownImpl<IGFXSprite>
{
public:
    // No other interface is offered; the out pointer is set to null so that a caller is not left
    // with an uninitialised one.
    bool QueryInterface(uint32_t, void** out) override
    {
        *out = nullptr;
        return false;
    }
    HRESULT Begin(uint32_t flags) override
    {
        ++begins;
        lastFlags = flags;
        inBatch = true;
        return S_OK;
    }
    HRESULT Draw(platform::IGfxTexture*, const GFXRect*, float, float, uint32_t) override { return S_OK; }
    HRESULT SetTransform(const GFXMatrix* worldViewProjection) override
    {
        // A null matrix is recorded as a default one, so the size of the list is the number of
        // SetTransform calls, whatever was passed.
        transforms.push_back(worldViewProjection != nullptr ? *worldViewProjection : GFXMatrix());
        return S_OK;
    }
    HRESULT Flush() override { return S_OK; }
    HRESULT End() override
    {
        ++ends;
        inBatch = false;
        return S_OK;
    }
    bool IsInBatch() const override { return inBatch; }
    HRESULT OnLostDevice() override { return S_OK; }
    HRESULT OnResetDevice() override { return S_OK; }
    uint32_t GetDrawCallCount() const override { return 0; }

    int begins = 0;
    int ends = 0;
    uint32_t lastFlags = 0;
    bool inBatch = false;
    std::vector<GFXMatrix> transforms;
};

class DeferredTextRendererTest : public ::testing::Test
{
protected:
    DeferredTextRendererTest()
    {
        // The program-wide pointer refers to a member of this fixture, so the destructor has to
        // set it back to null before that member is gone.
        SetDrawManager(&drawManager);
        EXPECT_EQ(drawManager.GetFontManager()->AddFont(key, "Sans", -13, false, false, true, true, true), S_OK);
        // The list of made font objects has a last element only after AddFont has succeeded, so
        // this must follow it.
        object = drawManager.made.back();
        sprite = SmartPtr<CFakeSprite>(new CFakeSprite());
        spriteWrapper = SmartPtr<CSpriteWrapper>(new CSpriteWrapper());
        spriteWrapper->SetSprite(sprite.Get());
    }
    ~DeferredTextRendererTest() override
    {
        // Uninitialize runs while the manager is still the program's draw manager; the pointer is
        // cleared after it.
        drawManager.Uninitialize();
        SetDrawManager(nullptr);
    }

    // Queues a text in the rectangle 10, 20 .. 110, 40 with the fixture's font. Pass 2 is the text
    // itself, passes 0 and 1 are its glow. A null wrapper stands for the fixture's own, so a test
    // that wants no sprite object must pass an empty wrapper instead.
    HRESULT Add(CDeferredTextRenderer& renderer, const std::string& text, uint32_t pass = 2, uint32_t depth = 0,
                bool antialiased = false, CSpriteWrapper* wrapper = nullptr)
    {
        return renderer.AddText(depth, key, text, GFXRect{10, 20, 110, 40}, 0, 0xFFFFFFFF,
                                wrapper != nullptr ? wrapper : spriteWrapper.Get(), 0, false, 0, false, 0,
                                antialiased, pass);
    }

    // Gives the texts in the order in which the font object was asked to draw them, which is what
    // the tests on ordering compare.
    std::vector<std::string> DrawnTexts() const
    {
        std::vector<std::string> texts;
        for (const CFakeFontObject::SDraw& draw : object->draws) {
            texts.push_back(draw.text);
        }
        return texts;
    }

    CFakeFontDrawManager drawManager;
    std::string key;
    CFakeFontObject* object = nullptr;   // borrowed from drawManager
    SmartPtr<CFakeSprite> sprite;
    // The fixture's own reference is the 1 that the tests expect once no entry is queued; one
    // queued text makes it 2.
    SmartPtr<CSpriteWrapper> spriteWrapper;
};
} // namespace

TEST_F(DeferredTextRendererTest, DrawsNothingOutsideAFrame)
{
    CDeferredTextRenderer renderer(100);
    // No frame has been opened yet, so there is nothing to close and the call fails.
    EXPECT_EQ(renderer.RenderText(), E_FAIL);
    EXPECT_EQ(renderer.BeginFrame(), S_OK);
    Add(renderer, "queued");
    EXPECT_EQ(renderer.RenderText(), S_OK);
    // The first RenderText closed the frame. The second one fails and must not draw the text
    // again, which the single entry in the list of drawn texts confirms.
    EXPECT_EQ(renderer.RenderText(), E_FAIL);
    EXPECT_EQ(DrawnTexts(), std::vector<std::string>{"queued"});
}

TEST_F(DeferredTextRendererTest, TheEntryPastCapacityDrawsTheListFirst)
{
    CTestLog log;
    CDeferredTextRenderer renderer(100);
    renderer.BeginFrame();
    for (int index = 0; index < 100; ++index) {
        Add(renderer, "line " + std::to_string(index));
    }
    // Exactly 100 entries still fit: reaching the capacity draws nothing, only going past it does.
    EXPECT_TRUE(object->draws.empty());
    EXPECT_EQ(Add(renderer, "the 101st"), S_OK);
    EXPECT_EQ(log.Count("WARNING: AddText - max text data count reached: 100 - attempting to render text and "
                        "clear the data..."),
              1u);
    // The full list was drawn and emptied before the new text was queued: 100 draws, 1 entry
    // waiting. The frame has to stay open, or the RenderText below would fail and the last text
    // would be lost.
    EXPECT_EQ(object->draws.size(), 100u);
    EXPECT_EQ(renderer.GetTextCount(), 1u);
    EXPECT_TRUE(renderer.IsFrameOpen());
    renderer.RenderText();
    EXPECT_EQ(object->draws.back().text, "the 101st");
}

TEST_F(DeferredTextRendererTest, GlowPassesOfOneSpriteComeBeforeItsTexts)
{
    CDeferredTextRenderer renderer(100);
    renderer.BeginFrame();
    // Two windows on one sprite; the second glows (passes 0 and 1).
    Add(renderer, "plain", 2);
    // Both glow passes are queued after "plain" and still have to be drawn before it, because the
    // pass counts before the order of queueing within one sprite.
    Add(renderer, "glow 0", 0);
    Add(renderer, "glow 1", 1);
    Add(renderer, "glowing", 2);
    renderer.RenderText();
    const std::vector<std::string> drawn = DrawnTexts();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0], "glow 0");
    EXPECT_EQ(drawn[1], "glow 1");
    // The order of two pass 2 texts on the same sprite is not fixed, so both orders are accepted.
    EXPECT_TRUE((drawn[2] == "plain" && drawn[3] == "glowing") || (drawn[2] == "glowing" && drawn[3] == "plain"));
    // One batch for the sprite, begun with the text renderer's flags.
    EXPECT_EQ(sprite->begins, 1);
    EXPECT_EQ(sprite->ends, 1);
    EXPECT_EQ(sprite->lastFlags, 0x131u);
    for (const CFakeFontObject::SDraw& draw : object->draws) {
        EXPECT_EQ(draw.sprite, static_cast<IGFXSprite*>(sprite.Get()));
    }
    // The entries let their sprite go once drawn.
    EXPECT_EQ(spriteWrapper->GetRefCount(), 1);
}

TEST_F(DeferredTextRendererTest, AntialiasedListsAreDrawnFirstAndRectanglesMoveByOnePixel)
{
    CDeferredTextRenderer renderer(100);
    renderer.BeginFrame();
    Add(renderer, "plain", 2, 0, false);
    // Clipped texts take the same arguments but wait in lists of their own; the null wrapper here
    // means that the text is drawn without a sprite.
    renderer.AddClippedText(0, key, "fitted", GFXRect{0, 0, 100, 20}, 0, 0xFFFFFFFF, nullptr, 0, false, 0, false, 0,
                            false, 2);
    Add(renderer, "smooth", 2, 0, true);
    renderer.AddClippedText(0, key, "smooth fitted", GFXRect{0, 0, 100, 20}, 0, 0xFFFFFFFF, nullptr, 0, false, 0,
                            false, 0, true, 2);
    renderer.RenderText();
    // The order comes from the lists and not from the order of the calls: antialiased texts before
    // the others, and within each kind the clipped ones first.
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"smooth fitted", "smooth", "fitted", "plain"}));
    // "plain" was drawn last, so this is its rectangle: 10, 20, 110, 40 moved right and down by
    // one pixel.
    EXPECT_EQ(object->draws.back().rect.left, 11);
    EXPECT_EQ(object->draws.back().rect.top, 21);
    EXPECT_EQ(object->draws.back().rect.right, 111);
    EXPECT_EQ(object->draws.back().rect.bottom, 41);
}

TEST_F(DeferredTextRendererTest, OnlyDeeperTextOverlappingAWindowCounts)
{
    CDeferredTextRenderer renderer(100);
    renderer.BeginFrame();
    Add(renderer, "deep", 2, 3);   // its rectangle: 11, 21 .. 111, 41
    const GFXRect window{50, 30, 150, 80};
    // The text at depth 3 is deeper than 2 and shares the area 50..111 by 30..41 with the window.
    // Asked for depth 3 it no longer counts, since equal depth is not deeper.
    EXPECT_TRUE(renderer.HasDeeperOverlap(window, 2));
    EXPECT_FALSE(renderer.HasDeeperOverlap(window, 3));
    // This window starts at x 200, to the right of the text's edge at 111.
    EXPECT_FALSE(renderer.HasDeeperOverlap(GFXRect{200, 30, 250, 80}, 2));
    // Touching edges: right >= left counts, left < right must hold.
    EXPECT_TRUE(renderer.HasDeeperOverlap(GFXRect{0, 0, 11, 21}, 2));
    // The text's left edge 11 may equal the right edge of the window above, as 11 >= 11 holds.
    // Here the window's left edge 111 meets the text's right edge 111, and 111 < 111 does not
    // hold.
    EXPECT_FALSE(renderer.HasDeeperOverlap(GFXRect{111, 0, 200, 21}, 2));
}

TEST_F(DeferredTextRendererTest, TextQueuedInTheWindowIn3DModeCarriesTheSceneTransform)
{
    CRenderStateManager* states = GetRenderStateManager();
    ASSERT_NE(states, nullptr);
    GFXMatrix view;
    view.m[14] = 50.0f;
    GFXMatrix projection;
    projection.m[0] = 2.0f;
    projection.m[11] = 1.0f;
    projection.m[15] = 0.0f;
    ASSERT_EQ(states->SetViewProjection(view, projection), S_OK);
    GFXMatrix world;
    world.m[12] = 3.0f;
    ASSERT_EQ(states->PushWorldMatrix(&world, false), S_OK);
    // The product is copied, because the state manager's own matrix changes when the world matrix
    // is popped below.
    const GFXMatrix expected = *states->GetWorldViewProjection();
    // The fake sprite records a default matrix for null, so the comparisons below prove something
    // only if the expected matrix differs from the default.
    ASSERT_FALSE(expected == GFXMatrix());

    CDeferredTextRenderer renderer(100);
    renderer.BeginFrame();
    Add(renderer, "flat");
    // The mode at the moment of queueing decides the list: "flat" was queued before the switch and
    // stays an ordinary text.
    drawManager.SetWindowIn3D(true);
    Add(renderer, "on the quad", 2, 5);
    renderer.AddClippedText(5, key, "fitted", GFXRect{0, 0, 100, 20}, 0, 0xFFFFFFFF,
                            spriteWrapper.Get(), 0, false, 0, false, 0, true, 2);
    drawManager.SetWindowIn3D(false);
    // The scene's transform is taken away before anything is drawn, so a renderer that read it
    // only at drawing time would be caught. It also leaves the shared state manager with default
    // matrices for later tests.
    states->PopWorldMatrix(false);
    states->SetViewProjection(GFXMatrix(), GFXMatrix());

    EXPECT_EQ(renderer.GetTextCount(), 1u);
    // The fitted text asked for the antialiased clipped list, but the 3D mode takes precedence and
    // it waits among the 3D texts, which therefore number 2.
    EXPECT_EQ(renderer.GetAntialiasedClippedTextCount(), 0u);
    ASSERT_EQ(renderer.Get3DTextCount(), 2u);
    // Valid indices are 0 and 1; one past the end gives null.
    EXPECT_EQ(renderer.Get3DText(2), nullptr);
    for (uint32_t index = 0; index < 2; ++index) {
        EXPECT_TRUE(renderer.Get3DText(index)->in3D);
        EXPECT_TRUE(renderer.Get3DText(index)->worldViewProjection == expected);
    }
    // Its pixels are not the screen's: a window there is not covered by it.
    EXPECT_FALSE(renderer.HasDeeperOverlap(GFXRect{0, 0, 200, 200}, 2));

    // The window graphic draws them at the end of its draw, after the scene's
    // transform is gone, through the matrix each was queued with.
    EXPECT_EQ(renderer.Render3DText(), S_OK);
    // The 3D list keeps the order of queueing, even though its second text is a clipped and
    // antialiased one.
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"on the quad", "fitted"}));
    // The transform is set once for each of the two texts, as each carries its own matrix.
    ASSERT_EQ(sprite->transforms.size(), 2u);
    EXPECT_TRUE(sprite->transforms[0] == expected);
    EXPECT_TRUE(sprite->transforms[1] == expected);
    EXPECT_EQ(renderer.Get3DTextCount(), 0u);
    EXPECT_EQ(spriteWrapper->GetRefCount(), 2);   // the flat text's entry still holds it

    // The frame's pass draws the flat text flat.
    renderer.RenderText();
    EXPECT_EQ(DrawnTexts().back(), "flat");
    // The count stays at 2 because the flat text is drawn without setting a transform.
    EXPECT_EQ(sprite->transforms.size(), 2u);
    EXPECT_EQ(spriteWrapper->GetRefCount(), 1);
}

TEST_F(DeferredTextRendererTest, TextIn3DWithoutASpriteObjectIsLeftOutNotDrawnFlat)
{
    // The wrapper exists but was never given a sprite, which is a different case from passing no
    // wrapper.
    SmartPtr<CSpriteWrapper> empty(new CSpriteWrapper());
    CDeferredTextRenderer renderer(100);
    renderer.BeginFrame();
    drawManager.SetWindowIn3D(true);
    Add(renderer, "nowhere to go", 2, 0, false, empty.Get());
    drawManager.SetWindowIn3D(false);
    // The text is accepted into the list all the same; whether it can be drawn is decided when the
    // list is drawn.
    EXPECT_EQ(renderer.Get3DTextCount(), 1u);
    // Left over to the frame's pass, which draws 3D text only through a sprite.
    renderer.RenderText();
    EXPECT_TRUE(object->draws.empty());
    // A text that is left out still leaves the list and gives up its wrapper, or it would be kept
    // into the next frame.
    EXPECT_EQ(renderer.Get3DTextCount(), 0u);
    EXPECT_EQ(empty->GetRefCount(), 1);
}

TEST_F(DeferredTextRendererTest, ListsThatCouldNotBeAllocatedDropTheirEntries)
{
    CTestLog log;
    // One above the largest capacity, 65537, is refused for each of the five lists, which gives
    // five warnings. The renderer itself is still made and has to cope without lists.
    CDeferredTextRenderer renderer(CDeferredTextRenderer::MAX_CAPACITY + 1);
    EXPECT_EQ(log.Count("WARNING: Deferred Text renderer failed to allocate"), 5u);
    EXPECT_EQ(log.Count("failed to allocate antialiased clipped text data of size: 65537 (OUT OF MEMORY)"), 1u);
    renderer.BeginFrame();
    EXPECT_EQ(Add(renderer, "dropped"), E_FAIL);
    EXPECT_EQ(log.Count("ERROR: CDeferredTextRenderer: no text list"), 1u);
    EXPECT_EQ(renderer.GetTextCount(), 0u);
    // The frame was open, so closing it succeeds even though there is no list to draw.
    EXPECT_EQ(renderer.RenderText(), S_OK);
    EXPECT_TRUE(object->draws.empty());
    // The refused entry has not kept a reference to the wrapper.
    EXPECT_EQ(spriteWrapper->GetRefCount(), 1);
}

TEST_F(DeferredTextRendererTest, TheProgramWideRendererIsMadeAndReleased)
{
    // The program-wide renderer does not exist until it is created, and the tests before this one
    // use local renderers.
    EXPECT_EQ(GetDeferredTextRenderer(), nullptr);
    ASSERT_EQ(CreateDeferredTextRenderer(100), S_OK);
    ASSERT_NE(GetDeferredTextRenderer(), nullptr);
    EXPECT_EQ(GetDeferredTextRenderer()->GetCapacity(), 100u);
    // The pointer is fetched anew for each use and not kept, as it is no longer valid after the
    // release below.
    GetDeferredTextRenderer()->BeginFrame();
    Add(*GetDeferredTextRenderer(), "held");
    EXPECT_EQ(spriteWrapper->GetRefCount(), 2);
    // Releasing with entries still queued lets their sprites go.
    ReleaseDeferredTextRenderer();
    EXPECT_EQ(GetDeferredTextRenderer(), nullptr);
    EXPECT_EQ(spriteWrapper->GetRefCount(), 1);
}
