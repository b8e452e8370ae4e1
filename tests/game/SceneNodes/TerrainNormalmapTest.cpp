/*
 * Checks the terrain normal map, from a flat map of vertices down to the bytes of single texels.
 * The fixture builds the map, a test initializes a CTerrainNormalmap over a window of its vertices
 * and fills it, and ReadTexels copies the locked texture back for comparison. Initialize has to
 * come before Fill, because the texture is made from the size it sets, and ReadTexels loops over
 * that same size. The byte encoder is also tested alone, with neither map nor device.
 */
#include "game/SceneNodes/TerrainNormalmap.h"

#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataRecords.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
// A map of 16 x 16 tiles of five vertices a side: 65 x 65 map vertices,
// flat, its normals worked out.
class TerrainNormalmapTest : public SceneNodeGraphicsTest
{
protected:
    TerrainNormalmapTest() : map(new CMapData())
    {
        // Neighbouring tiles share their border vertices, so a side has 16 * (5 - 1) + 1 = 65 of
        // them, not 80.
        map->Initialize(16, 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
        map->RefreshSection(0, 0, 0);
    }

    // The texel's blue, green, red bytes; empty when the texture cannot be read.
    static std::vector<std::array<uint8_t, 3>> ReadTexels(const CTerrainNormalmap& normalmap)
    {
        std::vector<std::array<uint8_t, 3>> texels;
        SmartPtr<CTextureWrapper> texture;
        // Attach takes over the reference the getter hands out, so the wrapper is released when
        // this function returns.
        texture.Attach(normalmap.GetTexture());
        if (!texture) {
            return texels;
        }
        const int32_t bytes = texture->GetDescription().format == GFXFMT_R8G8B8 ? 3 : 4;
        SmartPtr<IGFXTexture> device;
        device.Attach(texture->GetTexture());
        GFXLockedRect locked;
        // A failed lock gives an empty list, which the callers catch by asserting the size before
        // they index into it.
        if (!device || FAILED(device->LockRect(GFXLOCK_READ, 0, &locked, nullptr))) {
            return texels;
        }
        for (int32_t r = 0; r < normalmap.GetTextureHeight(); ++r) {
            for (int32_t c = 0; c < normalmap.GetTextureWidth(); ++c) {
                // Rows start pitch bytes apart, which can be more than width * bytes, so the row
                // offset must come from the pitch. At 24 bits, the texel in row 1, column 2 starts
                // at pitch + 6.
                const uint8_t* texel = static_cast<const uint8_t*>(locked.bits) + r * locked.pitch + c * bytes;
                texels.push_back({texel[0], texel[1], texel[2]});
            }
        }
        device->UnlockRect(0);
        return texels;
    }

    // gtest makes a new fixture for each test, so a test may overwrite the map's normals without
    // touching another's.
    SmartPtr<CMapData> map;
};

using STexel = std::array<uint8_t, 3>;
} // namespace

TEST_F(TerrainNormalmapTest, FlatGroundIsStraightUpInEveryTexel)
{
    SmartPtr<CTerrainNormalmap> normalmap(new CTerrainNormalmap());
    ASSERT_EQ(normalmap->Initialize(0, 0, 0, 0, 65, 65, 65, 65, 0, 4.0f, 1), 0);
    ASSERT_EQ(normalmap->Fill(map.Get()), S_OK);
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(normalmap->GetTexture());
    ASSERT_TRUE(texture);
    // The null device takes dynamic R8G8B8, as GL does.
    EXPECT_EQ(texture->GetDescription().format, GFXFMT_R8G8B8);
    EXPECT_EQ(CTerrainNormalmap::Is24BitAvailable(), 1);
    const std::vector<STexel> texels = ReadTexels(*normalmap);
    ASSERT_EQ(texels.size(), 65u * 65u);
    // 127.5 is cut to 127.
    const STexel up = {127, 255, 127};
    EXPECT_EQ(std::count(texels.begin(), texels.end(), up), 65 * 65);
    // 65 texels have 64 steps between them, and the tile rate of 4 divides the result: 64 / 65 / 4
    // is about 0.2462, with an offset of 1 / 260, about 0.0038.
    EXPECT_FLOAT_EQ(normalmap->GetCoordScale(), (64.0f / 65.0f) / 4.0f);
    EXPECT_FLOAT_EQ(normalmap->GetCoordOffset(), 1.0f / (4.0f * 65.0f));

    // Every fill makes a texture of its own, for the fade between the two.
    ASSERT_EQ(normalmap->Fill(map.Get()), S_OK);
    SmartPtr<CTextureWrapper> refilled;
    refilled.Attach(normalmap->GetTexture());
    // The first wrapper is still held here, so the second cannot have been given its address again
    // and the comparison means something.
    EXPECT_NE(refilled.Get(), texture.Get());
}

TEST_F(TerrainNormalmapTest, TexelsPastTheMapsVerticesPointUp)
{
    for (uint32_t y = 0; y < 65; ++y) {
        for (uint32_t x = 0; x < 65; ++x) {
            // Written over the normals the fixture worked out; Fill must take them as stored,
            // without working them out afresh from the flat heights.
            float* normal = map->GetVertex(x, y)->m_Normal;
            normal[0] = 0.5f;
            normal[1] = 0.8f;
            normal[2] = 0.0f;
        }
    }
    // Columns 63 and 64 lie on the map, 65 and 66 past its east edge.
    SmartPtr<CTerrainNormalmap> normalmap(new CTerrainNormalmap());
    normalmap->Initialize(3, 0, 63, 0, 65, 65, 4, 2, 0, 4.0f, 1);
    ASSERT_EQ(normalmap->Fill(map.Get()), S_OK);
    const std::vector<STexel> texels = ReadTexels(*normalmap);
    ASSERT_EQ(texels.size(), 8u);
    // Blue holds z, green y and red x, each as (n + 1) * 127.5 cut to a whole number: 0 gives 127,
    // 0.8 gives 229.5 and so 229, 0.5 gives 191.25 and so 191.
    const STexel tilted = {127, 229, 191};
    const STexel up = {127, 255, 127};
    for (size_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        EXPECT_EQ(texels[row * 4 + 0], tilted);
        EXPECT_EQ(texels[row * 4 + 1], tilted);
        EXPECT_EQ(texels[row * 4 + 2], up);
        EXPECT_EQ(texels[row * 4 + 3], up);
    }
}

TEST(TerrainNormalmap, ChannelsAreCutAndClampedInBlueGreenRedOrder)
{
    // The last case shows why the clamp is needed: 1.5 gives 318.75, which would wrap to 62 in a
    // byte instead of stopping at 255, and -1.5 gives -63.75, which must stop at 0.
    struct SCase { const char* name; float normal[3]; int32_t bytes; uint8_t texel[4]; };
    const SCase cases[] = {
        {"up, 24 bits", {0.0f, 1.0f, 0.0f}, 3, {127, 255, 127, 0}},
        {"up, 32 bits with opaque alpha", {0.0f, 1.0f, 0.0f}, 4, {127, 255, 127, 255}},
        {"x and z", {1.0f, 0.0f, -1.0f}, 4, {0, 127, 255, 255}},
        {"longer than 1 clamps, not wraps", {1.5f, 0.0f, -1.5f}, 3, {0, 127, 255, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Zeroed first, so that in the 24-bit cases an alpha of 255 written past the third byte
        // would show up.
        uint8_t texel[4] = {0, 0, 0, 0};
        EncodeTerrainNormalTexel(c.normal, c.bytes, texel);
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(texel[i], c.texel[i]) << "byte " << i;
        }
    }
}

TEST_F(TerrainNormalmapTest, WithoutATextureTheFillFailsAndTheScaleStands)
{
    CTestLog log;
    SmartPtr<CTerrainNormalmap> normalmap(new CTerrainNormalmap());
    // Fill is called before Initialize, so there is no size to make a texture with; it must fail
    // with one logged error and leave scale and offset at 0.
    EXPECT_EQ(normalmap->Fill(map.Get()), E_FAIL);
    EXPECT_EQ(log.Count("ERROR: CTerrainNormalmap::CreateTexture"), 1u);
    EXPECT_EQ(normalmap->GetTexture(), nullptr);
    EXPECT_FLOAT_EQ(normalmap->GetCoordScale(), 0.0f);
    EXPECT_FLOAT_EQ(normalmap->GetCoordOffset(), 0.0f);

    // Each upsampling doubles the texture less one texel; a bad tile rate
    // falls back to 1.
    normalmap->Initialize(0, 0, 0, 0, 65, 65, 3, 2, 2, 0.0f, 1);
    // Two upsamplings, each turning n into 2n - 1: the width goes 3, 5, 9 and the height 2, 3, 5.
    EXPECT_EQ(normalmap->GetTextureWidth(), 9);
    EXPECT_EQ(normalmap->GetTextureHeight(), 5);
    EXPECT_EQ(log.Count("WARNING: CTerrainNormalmap::Initialize - tile rate"), 1u);
}
