#include "engine/GUI/MultiLayerPictureFrame.h"

#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MaskedPictureFrame.h"
#include "engine/GUI/MWinMessages.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
const char* const FRAME_PACK = "Screens/FrameTest.zudedo";
const char* const FRAME_ATLAS_INDEX = "Round.png Atlas.png 0 0 32 32 64 64 0.5 0.25 0 0.5 0.5\n";

// The crop arithmetic, open to the test.
class CCropProbe : public CMultiLayerPictureFrameNode
{
public:
    static void TexCoord(const SDrawnLayer& layer, float cornerU, float cornerV, float& u, float& v)
    {
        TextureTileVertex corner;
        corner.u = cornerU;
        corner.v = cornerV;
        LayerTexCoord(layer, corner, u, v);
    }
};

class MultiLayerPictureFrameTest : public GuiDrawTest
{
protected:
    MultiLayerPictureFrameTest()
    {
        screen.SetSize(800, 600);
        frame = new CMultiLayerPictureFrame(&screen);
        frame->SetId(NextControlId());
        frame->SetPosition(10, 10);
        frame->SetSize(64, 64);
        frame->RecalculateRects();
    }
    ~MultiLayerPictureFrameTest() override { screen.DeleteAllChildren(); }

    // A loaded texture with an image size.
    SmartPtr<CTextureWrapper> Texture(const char* name, uint32_t width, uint32_t height)
    {
        SmartPtr<CTextureWrapper> texture = MakeTexture(name);
        texture->SetImageSize(width, height);
        return texture;
    }

    SmartPtr<CMWinNode> FrameNode(MWin* window)
    {
        window->UpdateNodeTree(nullptr, true);
        SmartPtr<CMWinNode> node;
        node.Attach(window->GetNode());
        node->OnDrawTreeHandedOver();
        node->OnDrawTreeSwappedIn();
        return node;
    }

    MWin screen;
    CMultiLayerPictureFrame* frame = nullptr;   // a child of screen
};

TEST_F(MultiLayerPictureFrameTest, LayersHoldTheirTexturesAndRefuseIndexesPastTheCount)
{
    CTestLog log;
    SmartPtr<CTextureWrapper> texture = Texture("Gfx/Face.png", 128, 128);
    frame->SetNumLayers(2);
    frame->SetTexture(1, texture.Get());
    EXPECT_EQ(frame->GetLayerTexture(1), texture.Get());
    EXPECT_EQ(texture->GetRefCount(), 2);

    // No layers: every texture let go, and a later set is reported.
    frame->SetNumLayers(0);
    EXPECT_EQ(texture->GetRefCount(), 1);
    frame->SetTexture(0, texture.Get());
    EXPECT_EQ(texture->GetRefCount(), 1);
    EXPECT_EQ(log.Count("CMultiLayerPictureFrame::SetTexture is trying to set texture for layer index '0' but "
                        "there are only 0 layer(s)"),
              1u);
    frame->SetTintColor(3, 0xFFFFFFFFu);
    EXPECT_EQ(log.Count("for layer index '3' but there are only 0 layer(s)"), 1u);
    frame->SetCropRect(5, nullptr);   // ignored, without a line
    EXPECT_EQ(log.Count("WARNING: "), 2u);

    // Tints are bytes / 255; a new layer is white.
    frame->SetNumLayers(2);
    frame->SetTintColor(1, 0x80FF0000u);
    const SLayerTint tint = frame->GetLayerTint(1);
    EXPECT_FLOAT_EQ(tint.r, 1.0f);
    EXPECT_FLOAT_EQ(tint.g, 0.0f);
    EXPECT_FLOAT_EQ(tint.b, 0.0f);
    EXPECT_NEAR(tint.a, 0.502f, 0.001f);
    EXPECT_FLOAT_EQ(frame->GetLayerTint(0).g, 1.0f);
}

TEST_F(MultiLayerPictureFrameTest, CropRectanglesBecomeTextureCoordinates)
{
    SmartPtr<CTextureWrapper> face = Texture("Gfx/Face.png", 128, 128);
    SmartPtr<CTextureWrapper> unsized = Texture("Gfx/Unsized.png", 0, 0);
    frame->SetNumLayers(3);
    frame->SetTexture(0, face.Get());
    frame->SetTexture(1, face.Get());
    frame->SetTexture(2, unsized.Get());
    const platform::RECT crop{0, 0, 64, 32};
    frame->SetCropRect(0, &crop);
    const platform::RECT wide{-10, 64, 400, 128};
    frame->SetCropRect(1, &wide);
    frame->SetCropRect(2, &crop);
    SmartPtr<CMWinNode> node = FrameNode(frame);
    auto* frameNode = dynamic_cast<CMultiLayerPictureFrameNode*>(node.Get());
    ASSERT_NE(frameNode, nullptr);
    const std::vector<SDrawnLayer>& layers = frameNode->GetPendingLayers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_FLOAT_EQ(layers[0].cropRight, 0.5f);
    EXPECT_FLOAT_EQ(layers[0].cropBottom, 0.25f);
    EXPECT_EQ(layers[0].cropEnabled, 1u);
    // Limited to the texture.
    EXPECT_FLOAT_EQ(layers[1].cropLeft, 0.0f);
    EXPECT_FLOAT_EQ(layers[1].cropTop, 0.5f);
    EXPECT_FLOAT_EQ(layers[1].cropRight, 1.0f);
    // No image size, no division: the layer shows whole.
    EXPECT_EQ(layers[2].cropEnabled, 0u);

    // The quad's far corner shows the crop's far corner.
    float u = 0.0f;
    float v = 0.0f;
    CCropProbe::TexCoord(layers[0], 1.0f, 1.0f, u, v);
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    CCropProbe::TexCoord(layers[2], 1.0f, 1.0f, u, v);
    EXPECT_FLOAT_EQ(u, 1.0f);

    // The quad covers the window's rectangle at pixel centres.
    const TextureTileVertex* quad = frameNode->GetPendingQuad();
    EXPECT_FLOAT_EQ(quad[0].x, 9.5f);
    EXPECT_FLOAT_EQ(quad[3].x, 73.5f);
    EXPECT_FLOAT_EQ(quad[3].y, 73.5f);
}

TEST_F(MultiLayerPictureFrameTest, EachLayerWithATextureIsOneDraw)
{
    SmartPtr<CTextureWrapper> face = Texture("Gfx/Face.png", 64, 64);
    SmartPtr<CTextureWrapper> badge = Texture("Gfx/Badge.png", 64, 64);
    frame->SetNumLayers(3);
    frame->SetTexture(0, face.Get());
    frame->SetTexture(2, badge.Get());   // layer 1 stays empty
    SmartPtr<CMWinNode> node = FrameNode(frame);
    device->ResetCallRecords();
    EXPECT_EQ(node->Render(nullptr), S_OK);
    EXPECT_EQ(DrawCalls(), 2u);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_STREAM_SOURCE).args[3], 24u);
}

TEST_F(MultiLayerPictureFrameTest, TheMaskedFrameDrawsThroughItsAtlasMask)
{
    CResourceManager::GetGlobal()->LoadTextureAtlas(FRAME_PACK, FRAME_ATLAS_INDEX, std::strlen(FRAME_ATLAS_INDEX));
    auto* masked = new CMaskedPictureFrame(&screen);
    masked->SetSize(32, 32);
    masked->RecalculateRects();
    SmartPtr<CTexturePainter> painter(new CTexturePainter());
    painter->SetImageFile(FRAME_PACK);
    masked->SetPainter(painter.Get());
    masked->SetMaskImage("Round.png");
    SmartPtr<CTextureWrapper> face = Texture("Gfx/Face.png", 64, 64);
    masked->SetNumLayers(1);
    masked->SetTexture(0, face.Get());

    SmartPtr<CMWinNode> node = FrameNode(masked);
    auto* maskedNode = dynamic_cast<CMaskedPictureFrameNode*>(node.Get());
    ASSERT_NE(maskedNode, nullptr);
    ASSERT_TRUE(maskedNode->HasMask());
    EXPECT_FLOAT_EQ(maskedNode->GetMaskUOffset(), 0.5f);
    EXPECT_FLOAT_EQ(maskedNode->GetMaskVOffset(), 0.25f);
    EXPECT_FLOAT_EQ(maskedNode->GetMaskUScale(), 0.5f);

    // Give the atlas texture a device texture, as its pack load would.
    SmartPtr<CTextureWrapper> atlas;
    atlas.Attach(CResourceManager::GetGlobal()->GetPackTexture("Atlas.png", FRAME_PACK, true, true));
    SmartPtr<CTextureWrapper> blank = MakeTexture();
    SmartPtr<IGFXTexture> object;
    object.Attach(blank->GetTexture());
    atlas->SetTexture(object.Get());
    device->ResetCallRecords();
    EXPECT_EQ(node->Render(nullptr), S_OK);
    EXPECT_EQ(DrawCalls(), 1u);
    // The masked vertices.
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_STREAM_SOURCE).args[3], 32u);

    // An image the atlas does not know leaves the node without a mask.
    masked->SetMaskImage("Missing.png");
    node = FrameNode(masked);
    EXPECT_FALSE(dynamic_cast<CMaskedPictureFrameNode*>(node.Get())->HasMask());
}

// What the masked frame's parent heard.
struct SFrameHeard
{
    uint32_t message = 0;
    uintptr_t param = 0;
};
SFrameHeard g_FrameHeard;

intptr_t RecordFrameParent(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t /*data*/)
{
    g_FrameHeard.message = message;
    g_FrameHeard.param = param;
    return 7;
}

TEST(MaskedPictureFrame, ClicksGoToTheParentAsItsOwnCodes)
{
    MWin parent;
    parent.SetMessageCallback(&RecordFrameParent);
    auto* frame = new CMaskedPictureFrame(&parent);
    frame->SetId(77);
    struct SCase
    {
        uint32_t incoming;
        uint32_t sent;   // 0: nothing reaches the parent
        intptr_t result;
    };
    const SCase cases[] = {
        {MWIN_LEFT_CLICK, 0x8059, 0},       {MWIN_LEFT_DOUBLE_CLICK, 0x805B, 0},
        {MWIN_RIGHT_CLICK, 0x805A, 0},      {MWIN_RIGHT_DOUBLE_CLICK, 0x805C, 0},
        {MWIN_HOVER, MWIN_HOVER, 1},        {MWIN_LEFT_DOWN, 0, 0},
        {MWIN_DRAG_START, 0, 0},            // not draggable
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.incoming);
        g_FrameHeard = SFrameHeard();
        EXPECT_EQ(frame->CallMessageCallback(MakeMWinMessage(c.incoming, 77), 5, 0), c.result);
        EXPECT_EQ(GetMWinCode(g_FrameHeard.message), c.sent);
        if (c.sent != 0) {
            EXPECT_EQ(g_FrameHeard.message & 0xFFFF, 77u);
            EXPECT_EQ(g_FrameHeard.param, 5u);
        }
    }
    // Tooltips off: the hover stops at the frame.
    SetGuiToolTipsEnabled(false);
    g_FrameHeard = SFrameHeard();
    EXPECT_EQ(frame->CallMessageCallback(MakeMWinMessage(MWIN_HOVER, 77), 0, 0), 1);
    EXPECT_EQ(g_FrameHeard.message, 0u);
    SetGuiToolTipsEnabled(true);
    // Disabled: mouse input is swallowed.
    frame->SetDisabled(true, false);
    g_FrameHeard = SFrameHeard();
    EXPECT_EQ(frame->CallMessageCallback(MakeMWinMessage(MWIN_LEFT_CLICK, 77), 0, 0), 1);
    EXPECT_EQ(g_FrameHeard.message, 0u);
    parent.DeleteAllChildren();
}

TEST(MultiLayerPictureFrame, TheFactoryMakesBothFramesOpaqueWithoutAnAlpha)
{
    MWin owner;
    owner.SetSize(800, 600);
    SLayoutRecord record;
    record.SetType(LAYOUT_TYPE_MULTI_LAYER_PICTURE_FRAME, "MultiLayerPictureFrame");
    record.name = "Portrait";
    record.width = 32;
    record.height = 32;
    auto* layered = dynamic_cast<CMultiLayerPictureFrame*>(CreateControlFromLayout(&owner, nullptr, record, 0));
    ASSERT_NE(layered, nullptr);
    EXPECT_EQ(layered->GetLayoutAlpha(), 255);
    EXPECT_EQ(dynamic_cast<CMaskedPictureFrame*>(layered), nullptr);
    record.SetType(LAYOUT_TYPE_MASKED_PICTURE_FRAME, "MaskedPictureFrame");
    auto* masked = dynamic_cast<CMaskedPictureFrame*>(CreateControlFromLayout(&owner, nullptr, record, 0));
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->GetLayoutAlpha(), 255);
    EXPECT_EQ(masked->GetName(), "Portrait");
    owner.DeleteAllChildren();
}
} // namespace
