/*
 * Checks how a textured rectangle becomes tile edges, texture coordinates and at last a triangle
 * strip in vertex and index buffers. The coordinate tests work on texture handles made without a
 * device, while the CalcPrimitives tests use a fixture with the null device and the global
 * resource cache. That fixture keeps one vertex and one index buffer slot, which CalcPrimitives
 * fills, replaces or empties from call to call.
 */
#include "engine/TextureStateData.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/TextureAtlas.h"
#include "engine/TexturePainterTiles.h"
#include "engine/TextureTileVertex.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// A texture handle of a given image and level-0 size, without a device.
SmartPtr<CTextureWrapper> MakeTexture(uint32_t imageWidth, uint32_t imageHeight, uint32_t textureWidth,
                                      uint32_t textureHeight, const char* name = "Gfx/Frame.png")
{
    SmartPtr<CTextureWrapper> texture(new CTextureWrapper());
    texture->SetName(name);
    STextureDescription description;
    description.width = textureWidth;
    description.height = textureHeight;
    texture->SetDescription(description);
    texture->SetImageSize(imageWidth, imageHeight);
    return texture;
}

// A rectangle at (100, 50) of the given size, so edges show their offsets.
GFXRect At(int32_t width, int32_t height)
{
    return GFXRect{100, 50, 100 + width, 50 + height};
}
} // namespace

TEST(TextureStateData, TileEdgesAndCoordinatesFollowTheMode)
{
    // The image size and the texture size are separate inputs because the texture can be larger
    // than the picture in it. Cropping 32 pixels out of a 128-wide texture ends at u = 32 / 128 =
    // 0.25, although the image is 64 wide.
    struct SCase
    {
        const char* name;
        uint32_t image[2];
        uint32_t texture[2];
        GFXRect rect;
        GFXRect borders;
        uint32_t flags;
        // x pairs with u and y with v, entry by entry. Tiled lists repeat an inner edge, because
        // the two tiles that meet there need different coordinates at the same pixel.
        std::vector<int32_t> x;
        std::vector<float> u;
        std::vector<int32_t> y;
        std::vector<float> v;
    };
    const GFXRect eight{8, 8, 8, 8};
    const GFXRect none{};
    // The tiled case works out like this: borders of 8 leave 64 - 16 = 48 of the image and 200 -
    // 16 = 184 of the rectangle, which is 3 * 48 + 40, so the last tile stops at u = 0.125 + 40 /
    // 64 = 0.75. Its height equals the image's and stays one stretched piece. Fitting 100x50 into
    // 200x200 scales by 2 to 200x100 and centres it, 50 pixels down. Borders of 40 + 40 exceed a
    // 64-wide image, so the right one shrinks to 24 and starts at 300 - 24 = 276.
    const SCase cases[] = {
        {"stretch 64x32 over 200x100", {64, 32}, {64, 32}, At(200, 100), none, TILE_STRETCH,
         {100, 300}, {0, 1}, {50, 150}, {0, 1}},
        {"crop width only", {64, 32}, {128, 32}, At(32, 100), none, TILE_CROP_WIDTH,
         {100, 132}, {0, 0.25f}, {50, 150}, {0, 1}},
        {"the image's own size is stretched", {64, 64}, {64, 64}, At(64, 64), eight, TILE_THREE_PART_TILED,
         {100, 164}, {0, 1}, {50, 114}, {0, 1}},
        {"three-part stretch", {64, 64}, {64, 64}, At(200, 100), eight, TILE_THREE_PART_STRETCH,
         {100, 108, 292, 300}, {0, 0.125f, 0.875f, 1}, {50, 58, 142, 150}, {0, 0.125f, 0.875f, 1}},
        {"three-part narrower than the image crops", {64, 64}, {64, 64}, At(32, 100), eight,
         TILE_THREE_PART_STRETCH, {100, 132}, {0, 0.5f}, {50, 58, 142, 150}, {0, 0.125f, 0.875f, 1}},
        {"tiled: three of 48 and one of 40", {64, 64}, {64, 64}, At(200, 64), eight, TILE_THREE_PART_TILED,
         {100, 108, 108, 156, 156, 204, 204, 252, 252, 292, 292, 300},
         {0, 0.125f, 0.125f, 0.875f, 0.125f, 0.875f, 0.125f, 0.875f, 0.125f, 0.75f, 0.875f, 1},
         {50, 114}, {0, 1}},
        {"fit 100x50 into 200x200", {100, 50}, {128, 64}, At(200, 200), none, TILE_FIT,
         {100, 300}, {0, 1}, {100, 200}, {0, 1}},
        {"fit 50x100 into 400x100", {50, 100}, {64, 128}, At(400, 100), none, TILE_FIT,
         {275, 325}, {0, 1}, {50, 150}, {0, 1}},
        // Mends: the image stays inside; borders are clamped into the image;
        // no middle or no image size draws stretched.
        {"fit 100x50 into 100x20 stays inside", {100, 50}, {128, 64}, At(100, 20), none, TILE_FIT,
         {130, 170}, {0, 1}, {50, 70}, {0, 1}},
        {"borders wider than the image", {64, 64}, {64, 64}, At(200, 100), GFXRect{40, 8, 40, 8},
         TILE_THREE_PART_STRETCH, {100, 140, 276, 300}, {0, 0.625f, 0.625f, 1}, {50, 58, 142, 150},
         {0, 0.125f, 0.875f, 1}},
        {"tiled without a middle", {16, 16}, {16, 16}, At(200, 100), eight, TILE_THREE_PART_TILED,
         {100, 300}, {0, 1}, {50, 150}, {0, 1}},
        {"image of width 0", {0, 16}, {16, 16}, At(200, 100), eight, TILE_THREE_PART_TILED,
         {100, 300}, {0, 1}, {50, 150}, {0, 1}},
        {"tiled over an inverted rectangle", {64, 64}, {64, 64}, GFXRect{300, 50, 100, 150}, eight,
         TILE_THREE_PART_TILED, {300, 100}, {0, 1}, {50, 58, 58, 106, 106, 142, 142, 150},
         {0, 0.125f, 0.125f, 0.875f, 0.125f, 0.6875f, 0.875f, 1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTextureWrapper> texture = MakeTexture(c.image[0], c.image[1], c.texture[0], c.texture[1]);
        std::vector<int32_t> x;
        std::vector<int32_t> y;
        std::vector<float> u;
        std::vector<float> v;
        // A null first argument means no atlas record, so the coordinates refer to the texture
        // itself.
        CTextureStateData::CalcCoordinates(nullptr, texture.Get(), c.rect, c.borders, c.flags, x, y, u, v);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        // The lengths must agree before the loop, which indexes the expected list by the length of
        // the actual one.
        ASSERT_EQ(u.size(), c.u.size());
        for (size_t i = 0; i < u.size(); ++i) {
            EXPECT_FLOAT_EQ(u[i], c.u[i]) << "u " << i;
        }
        ASSERT_EQ(v.size(), c.v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_FLOAT_EQ(v[i], c.v[i]) << "v " << i;
        }
    }
}

TEST(TextureStateData, AtlasImagesMapIntoTheAtlasAndUnknownModesBuildNothing)
{
    SmartPtr<CTextureWrapper> atlas = MakeTexture(256, 256, 256, 256, "Atlas.png");
    SAtlasImage coin;
    coin.imageWidth = 64;
    coin.imageHeight = 64;
    coin.textureWidth = 256;
    coin.textureHeight = 256;
    coin.uOffset = 0.5f;
    coin.vOffset = 0.25f;
    coin.uScale = 0.25f;
    coin.vScale = 0.25f;
    std::vector<int32_t> x;
    std::vector<int32_t> y;
    std::vector<float> u;
    std::vector<float> v;
    // Borders divide by the atlas record's texture size: 8 / 256.
    CTextureStateData::CalcCoordinates(&coin, atlas.Get(), At(200, 100), GFXRect{8, 8, 8, 8},
                                       TILE_THREE_PART_STRETCH, x, y, u, v);
    ASSERT_EQ(u.size(), 4u);
    EXPECT_FLOAT_EQ(u[0], 0.5f);
    // A coordinate t inside the image becomes uOffset + uScale * t. The border gives t = 0.03125
    // and so u = 0.5078125, and the far edge t = 1 gives 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(u[1], 0.5f + 0.25f * (8.0f / 256.0f));
    EXPECT_FLOAT_EQ(u[3], 0.75f);
    EXPECT_FLOAT_EQ(v[3], 0.5f);

    CTestLog log;
    CTextureStateData::CalcCoordinates(nullptr, atlas.Get(), At(200, 100), GFXRect{}, TILE_MIRRORED, x, y, u, v);
    // The lists still held the four entries of the call before, so finding them empty shows that
    // an unhandled mode clears its outputs.
    EXPECT_TRUE(x.empty() && y.empty() && u.empty() && v.empty());
    EXPECT_EQ(log.Count("CTextureStateData::CalcCoordinates - Unhandled type!"), 1u);
    CTextureStateData::CalcCoordinates(nullptr, nullptr, At(200, 100), GFXRect{}, TILE_STRETCH, x, y, u, v);
    EXPECT_TRUE(x.empty());
}

TEST(TextureStateData, StateKeepsItsTextureNameColourAndOffset)
{
    CTextureStateData first;
    CTextureStateData second;
    EXPECT_EQ(second.GetSerialNumber(), first.GetSerialNumber() + 1);
    first.SetName("Panel");
    // The serial number is part of the name, so two states both called Panel still have different
    // names, and so do the buffers named after them.
    EXPECT_EQ(first.GetName(), "Panel_" + std::to_string(first.GetSerialNumber()));

    struct SCase { const char* name; float r, g, b, a; uint32_t argb; };
    // Channels are clamped to 0..1 and rounded to the nearest step of 255. In the last row 0.5
    // gives 127.5 and becomes 0x80, 0.1 gives 25.5 and becomes 0x1A, 0.002 gives 0.51 and becomes
    // 0x01, and 0.25 gives 63.75 and becomes 0x40. Cutting off the fraction would give 0x3F7F1900.
    const SCase colours[] = {
        {"white",         1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
        {"clamped",       2.0f, -1.0f, 0.0f, 1.5f, 0xFFFF0000u},
        {"rounded half",  0.5f, 0.1f, 0.002f, 0.25f, 0x40801A01u},
    };
    for (const SCase& c : colours) {
        SCOPED_TRACE(c.name);
        first.SetColor(c.r, c.g, c.b, c.a);
        EXPECT_EQ(first.GetColorARGB(), c.argb);
    }

    SmartPtr<CTextureWrapper> texture = MakeTexture(8, 8, 8, 8, "Gfx/Panel.png");
    first.SetTextureWrapper(texture.Get());
    // One reference is the local pointer's and one is the state's.
    EXPECT_EQ(texture->GetRefCount(), 2);
    EXPECT_EQ(first.HasTextureName("GFX/panel.PNG"), 1);
    // The same name in any case changes nothing, even without a manager.
    first.SetTexture("gfx/PANEL.png", nullptr, false);
    EXPECT_EQ(first.GetTexture(), texture.Get());

    int32_t dx = 0;
    int32_t dy = 0;
    // No offset has been set yet, so there is nothing to take and the call says so by returning
    // false.
    EXPECT_FALSE(first.TakePendingOffset(&dx, &dy));
    first.SetPendingOffset(3, -2);
    EXPECT_TRUE(first.TakePendingOffset(&dx, &dy));
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(dy, -2);

    // Clear lets the texture go and forgets its name: setting it again loads it.
    first.Clear();
    EXPECT_EQ(texture->GetRefCount(), 1);
    EXPECT_EQ(first.HasTextureName("Gfx/Panel.png"), 0);
    // The colour was 0x40801A01 after the last table row, so Clear also puts it back to opaque
    // white.
    EXPECT_EQ(first.GetColorARGB(), 0xFFFFFFFFu);
}

TEST(TexturePainterTiles, SettingsChooseTheModeAndTheColourRecordResets)
{
    struct SCase { const char* name; STexturePainterTileSettings settings; uint32_t flags; };
    // The rows fix an order of precedence: fit wins over the other settings turned on with it, and
    // stretched borders win over tiling. An angle of 0.5 alone gives TILE_ROTATED, while the row
    // with -0.5 gives the tiled mode without it. CalcPrimitives differs here and takes an angle of
    // -0.3 as a rotation.
    const SCase cases[] = {
        {"nothing",                {},                                        0},
        {"fit over everything",    {true, true, false, true, false, 0.0f},    TILE_FIT},
        {"stretched borders",      {false, false, true, true, true, 0.0f},    TILE_THREE_PART_STRETCH},
        {"tiled",                  {false, false, false, false, true, 0.0f},  TILE_THREE_PART_TILED},
        {"rotated",                {false, false, false, false, false, 0.5f}, TILE_ROTATED},
        {"negative angle",         {false, false, false, true, false, -0.5f}, TILE_THREE_PART_TILED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseTextureTileFlags(c.settings), c.flags);
    }

    SPainterColorRecord record;
    // The record is filled with a pattern first, so a word the reset skipped would show up instead
    // of passing by chance as zero.
    std::memset(&record, 0xAB, sizeof(record));
    ResetPainterColorRecord(record);
    for (int word = 0; word < 17; ++word) {
        float value = 0.0f;
        // Copying the bytes reads the word as a float whatever its declared type. The first eight
        // words must be 1 and the other nine 0.
        std::memcpy(&value, &record.words[word], sizeof(value));
        EXPECT_EQ(value, word < 8 ? 1.0f : 0.0f) << word;
    }
}

// CalcPrimitives over the null device, with the global cache for the buffers.
class TextureStatePrimitivesTest : public NullDrawManagerTest
{
protected:
    TextureStatePrimitivesTest()
    {
        // The ASSERT macros return from the function they stand in and cannot be used in a
        // constructor, so set-up failures are reported with EXPECT.
        EXPECT_TRUE(SUCCEEDED(Start()));
        EXPECT_EQ(CResourceManager::CreateGlobal(), S_OK);
        texture = MakeTexture(64, 64, 64, 64);
        state.SetName("Window");
        state.SetTextureWrapper(texture.Get());
    }

    ~TextureStatePrimitivesTest() override
    {
        // The slots are raw pointers and do not release themselves. A test may leave them null, as
        // the layout test does, so both are checked.
        if (vertices != nullptr) {
            vertices->Release();
        }
        if (indices != nullptr) {
            indices->Release();
        }
        // This body runs before the base fixture's destructor, so the buffers and the state's
        // texture reference are given up while the base fixture still exists.
        state.Clear();
    }

    SmartPtr<CTextureWrapper> texture;
    CTextureStateData state;
    CVertexBufferWrapper* vertices = nullptr;   // the slots: one reference each
    CIndexBufferWrapper* indices = nullptr;
};

TEST_F(TextureStatePrimitivesTest, FlagsAndAnglePickTheModeAndTheStripFillsNamedBuffers)
{
    const float fullTurn = 6.2831855f;
    // stored is what GetFlags must report afterwards, and it can differ from the flags passed in:
    // rotation without a mode gains TILE_STRETCH, a full turn loses TILE_ROTATED, and a three-part
    // mode without borders falls back to TILE_STRETCH.
    struct SCase { const char* name; uint32_t flags; bool borders; float angle; uint32_t stored; uint32_t primitives; };
    const GFXRect eight{8, 8, 8, 8};
    const SCase cases[] = {
        {"0 is stretch",                 0,                        true,  0.0f,     TILE_STRETCH, 2},
        {"no borders is stretch",        TILE_THREE_PART_STRETCH,  false, 0.0f,     TILE_STRETCH, 2},
        {"three-part: nine quads",       TILE_THREE_PART_STRETCH,  true,  0.0f,     TILE_THREE_PART_STRETCH, 50},
        {"a full turn is unrotated",     TILE_STRETCH | TILE_ROTATED, true, fullTurn, TILE_STRETCH, 2},
        {"rotation alone draws stretched", TILE_ROTATED,           true,  0.3f,     TILE_STRETCH | TILE_ROTATED, 2},
        {"an angle sets rotation",       TILE_STRETCH,             true,  -0.3f,    TILE_STRETCH | TILE_ROTATED, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same two slots go into each pass, so a call also has to replace the buffers the
        // previous case left there.
        const uint32_t primitives =
            state.CalcPrimitives(GFXRect{10, 20, 210, 120}, c.borders ? &eight : nullptr, c.angle, c.flags,
                                 &vertices, &indices);
        EXPECT_EQ(primitives, c.primitives);
        EXPECT_EQ(state.GetFlags(), c.stored);
        SmartPtr<CTexturePainterBuffer> painterBuffer;
        // The painter buffer comes with a reference for the caller, which Attach takes over and
        // drops at the end of the pass.
        painterBuffer.Attach(state.GetPainterBuffer());
        ASSERT_TRUE(painterBuffer);
        EXPECT_EQ(painterBuffer->GetName(), state.GetName() + "_Buffer");
        const uint32_t vertexCount = painterBuffer->GetVertexCount();
        // A strip of n quads has 6n - 1 vertices and draws 6n - 4 triangles, a difference of 3.
        // One quad gives 5 and 2, and the nine quads of a three-part image give 53 and 50.
        EXPECT_EQ(vertexCount, primitives + 3);
        // Named after the state, texture, rectangle (top, bottom, left,
        // right) and flags, sized for the strip, 16-bit indices.
        ASSERT_TRUE(vertices != nullptr && indices != nullptr);
        // Frame is the texture name Gfx/Frame.png without its folder and extension. The flags in
        // the name are the stored ones, not those passed in.
        EXPECT_EQ(vertices->GetName(), state.GetName() + "__Frame_20_120_10_210_" + std::to_string(c.stored));
        // A vertex takes 40 bytes: 16 for the position, 16 for the colour and 8 for the texture
        // coordinates. The strip has one index per vertex, at 2 bytes each.
        EXPECT_EQ(vertices->GetSize(), vertexCount * 40);
        EXPECT_EQ(indices->GetSize(), vertexCount * 2);
        EXPECT_FALSE(indices->Is32Bit());
    }
}

TEST_F(TextureStatePrimitivesTest, LargeStripsTakeThirtyTwoBitIndexBuffersAndAtlasImagesNone)
{
    // A 4-pixel middle over 2000 x 400: 501 columns of 101 rows.
    SmartPtr<CTextureWrapper> small = MakeTexture(8, 8, 8, 8, "Gfx/Small.png");
    state.SetTextureWrapper(small.Get());
    const GFXRect borders{2, 2, 2, 2};
    const uint32_t primitives =
        state.CalcPrimitives(GFXRect{0, 0, 2000, 400}, &borders, 0.0f, TILE_THREE_PART_TILED, &vertices, &indices);
    // Borders of 2 leave a middle of 1996 x 396, which is 499 x 99 tiles of 4 pixels, and the
    // borders add 2 to each count. The 50601 quads need 303605 vertices, more than 16-bit indices
    // can address.
    EXPECT_EQ(primitives, 6u * 501 * 101 - 4);
    ASSERT_TRUE(indices != nullptr);
    EXPECT_TRUE(indices->Is32Bit());
    EXPECT_EQ(indices->GetSize(), (6u * 501 * 101 - 1) * 4);

    SAtlasImage image;
    image.imageWidth = 8;
    image.imageHeight = 8;
    image.textureWidth = 8;
    image.textureHeight = 8;
    image.uScale = 1.0f;
    image.vScale = 1.0f;
    state.SetAtlasImage(&image);
    // Only the address is compared later. The slot still owns the reference, so kept must not be
    // released.
    CVertexBufferWrapper* kept = vertices;
    EXPECT_EQ(state.CalcPrimitives(GFXRect{0, 0, 16, 16}, &borders, 0.0f, TILE_THREE_PART_STRETCH, &vertices,
                                   &indices),
              50u);
    // Atlas images are drawn from the painter buffer: the slots are left alone.
    EXPECT_EQ(vertices, kept);

    // An empty rectangle builds no quad, and the slots let the old strip go.
    state.SetAtlasImage(nullptr);
    // The rectangle is 16 high but 0 wide, and one side without extent is enough to leave no quad.
    EXPECT_EQ(state.CalcPrimitives(GFXRect{0, 0, 0, 16}, nullptr, 0.0f, 0, &vertices, &indices), 0u);
    EXPECT_EQ(vertices, nullptr);
    EXPECT_EQ(indices, nullptr);

    // No texture: nothing.
    CTextureStateData empty;
    EXPECT_EQ(empty.CalcPrimitives(GFXRect{0, 0, 16, 16}, nullptr, 0.0f, 0, &vertices, &indices), 0u);
}

TEST_F(TextureStatePrimitivesTest, TheTileLayoutIsSharedUntilShutdown)
{
    // The call gives its caller a reference of its own, beside the one kept for sharing, so each
    // caller has to release what it got.
    CInputLayoutWrapper* layout = GetTextureTileInputLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetName(), "TextureTileVertexInputLayout");
    ASSERT_EQ(layout->GetElementCount(), 3);
    const GFXInputElement* elements = layout->GetElements();
    EXPECT_EQ(elements[0].usage, GFXDECLUSAGE_POSITION);
    EXPECT_EQ(elements[0].type, GFXDECLTYPE_FLOAT4);
    EXPECT_EQ(elements[1].usage, GFXDECLUSAGE_COLOR);
    EXPECT_EQ(elements[1].offset, 16u);
    EXPECT_EQ(elements[2].usage, GFXDECLUSAGE_TEXCOORD);
    EXPECT_EQ(elements[2].type, GFXDECLTYPE_FLOAT2);
    EXPECT_EQ(elements[2].offset, 32u);
    EXPECT_EQ(GetInputLayoutVertexSize(elements, 0), 40u);
    CInputLayoutWrapper* again = GetTextureTileInputLayout();
    EXPECT_EQ(again, layout);
    // Of the references counted here, again->Release() drops one and
    // ReleaseTextureTileInputLayout() drops the shared one, hence held - 2. The reference in
    // layout keeps the object alive for that last check and is released after it.
    const int32_t held = layout->GetRefCount();
    again->Release();
    ReleaseTextureTileInputLayout();
    EXPECT_EQ(layout->GetRefCount(), held - 2);
    layout->Release();
}

TEST_F(TextureStatePrimitivesTest, ALongerStripUnderACachedNameTakesBuffersOfItsOwnSize)
{
    // The buffer name holds the rectangle and flags, not the borders: a
    // narrower middle under the same name needs more room than is cached.
    const GFXRect wide{8, 8, 8, 8};
    // Borders of 8 cut the 200 pixels into 6 pieces a side, so 36 quads. Borders of 30 leave an
    // image middle of 4, and 140 / 4 = 35 tiles plus 2 borders make 37 a side, so 1369 quads with
    // 8213 vertices.
    const GFXRect narrow{30, 30, 30, 30};
    const GFXRect rect{0, 0, 200, 200};
    ASSERT_GT(state.CalcPrimitives(rect, &wide, 0.0f, TILE_THREE_PART_TILED, &vertices, &indices), 0u);
    // The name is copied now because the next call replaces the buffer in the slot.
    const std::string cachedName = vertices->GetName();
    const uint32_t longer = state.CalcPrimitives(rect, &narrow, 0.0f, TILE_THREE_PART_TILED, &vertices, &indices);
    ASSERT_GT(longer, 0u);
    // When the cached buffer is too small, the size in bytes is appended to the name, here 8213 *
    // 40 = 328520. The smaller buffer can then stay cached under the plain name.
    EXPECT_EQ(vertices->GetName(), cachedName + "_" + std::to_string((longer + 3) * 40));
    EXPECT_EQ(vertices->GetSize(), (longer + 3) * 40);
    EXPECT_GE(indices->GetSize(), (longer + 3) * 2);
}
