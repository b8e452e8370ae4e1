/*
 * Checks which positions and sizes FillImage hands to its callback, and that the returned colours
 * reach the image. RecordFill logs each call into a vector passed as the context, so the tests can
 * index calls by order: faces in turn, larger levels before smaller ones, then slices, rows and
 * texels. Reordering the walk in FillImage would therefore break these indices even if each texel
 * still got the right colour.
 */
#include "engine/Renderer/Image/ImageFill.h"

#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageConvert.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace platform;

namespace
{
// Holds copies of the callback's arrays, not the pointers, so the record stays valid after the
// call returns.
struct SFillCall
{
    float position[3];
    float texelSize[3];
};

// Records every call and writes the position as the colour (alpha 1).
void RecordFill(float colour[4], const float position[3], const float texelSize[3], void* context)
{
    // The cast is unchecked: the context must be the address of a std::vector<SFillCall>.
    auto* calls = static_cast<std::vector<SFillCall>*>(context);
    calls->push_back({{position[0], position[1], position[2]}, {texelSize[0], texelSize[1], texelSize[2]}});
    colour[0] = position[0];
    colour[1] = position[1];
    colour[2] = position[2];
    colour[3] = 1.0f;
}
} // namespace

TEST(ImageFill, EveryTexelOfEveryLevelGetsItsCentreAndSize)
{
    CImage image;
    ASSERT_EQ(image.Create(D3DRTYPE_TEXTURE, D3DFMT_A32B32G32R32F, 4, 2, 1, 0), S_OK);
    std::vector<SFillCall> calls;
    ASSERT_EQ(FillImage(image, RecordFill, &calls), S_OK);
    ASSERT_EQ(calls.size(), 8u + 2u + 1u);   // 4x2, 2x1, 1x1
    // A centre is (index + 0.5) / size: 0.5 / 4 = 0.125 across and 0.5 / 2 = 0.25 down. Call 7 is
    // texel (3, 1), hence 3.5 / 4 = 0.875 and 1.5 / 2 = 0.75.
    EXPECT_FLOAT_EQ(calls[0].position[0], 0.125f);
    EXPECT_FLOAT_EQ(calls[0].position[1], 0.25f);
    EXPECT_FLOAT_EQ(calls[0].position[2], 0.0f);
    EXPECT_FLOAT_EQ(calls[7].position[0], 0.875f);
    EXPECT_FLOAT_EQ(calls[7].position[1], 0.75f);
    EXPECT_FLOAT_EQ(calls[0].texelSize[0], 0.25f);
    EXPECT_FLOAT_EQ(calls[0].texelSize[1], 0.5f);
    EXPECT_FLOAT_EQ(calls[10].position[0], 0.5f);   // the 1x1 level's centre
    // The colours landed in the texels: texel (3, 1) of level 0.
    const SImageLevel top = image.GetLevel(0, 0);
    float texel[4];
    // One rowPitch skips row 0, and 3 * 16 bytes skip three texels of four floats each.
    std::memcpy(texel, top.data + top.rowPitch + 3 * 16, 16);
    EXPECT_FLOAT_EQ(texel[0], 0.875f);
    EXPECT_FLOAT_EQ(texel[1], 0.75f);
}

TEST(ImageFill, CubeFacesPointOutwardAndVolumesGetDepth)
{
    CImage cube;
    ASSERT_EQ(cube.Create(D3DRTYPE_CUBETEXTURE, D3DFMT_A8R8G8B8, 2, 2, 1, 1), S_OK);
    std::vector<SFillCall> calls;
    ASSERT_EQ(FillImage(cube, RecordFill, &calls), S_OK);
    ASSERT_EQ(calls.size(), 6u * 4u);
    // The major axis of each face, in face order +X, -X, +Y, -Y, +Z, -Z.
    const int axis[6] = {0, 0, 1, 1, 2, 2};
    const float sign[6] = {1, -1, 1, -1, 1, -1};
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        for (int i = 0; i < 4; ++i) {
            const SFillCall& call = calls[face * 4 + i];
            EXPECT_FLOAT_EQ(call.position[axis[face]], sign[face]);
            for (int k = 0; k < 3; ++k) {
                if (k != axis[face]) {
                    // The two minor axes run from -1 to 1 over the face. With two texels a side
                    // the centres 0.25 and 0.75 map to -0.5 and 0.5; the sign is left to the check
                    // of the first texel below.
                    EXPECT_FLOAT_EQ(std::fabs(call.position[k]), 0.5f);
                }
            }
        }
    }
    // +X face, top-left texel: the direction (1, +0.5, +0.5) as a cube is sampled.
    EXPECT_FLOAT_EQ(calls[0].position[1], 0.5f);
    EXPECT_FLOAT_EQ(calls[0].position[2], 0.5f);

    CImage volume;
    ASSERT_EQ(volume.Create(D3DRTYPE_VOLUMETEXTURE, D3DFMT_A8R8G8B8, 2, 2, 4, 1), S_OK);
    // Without this the 24 cube calls would stay in front and shift the indices.
    calls.clear();
    ASSERT_EQ(FillImage(volume, RecordFill, &calls), S_OK);
    ASSERT_EQ(calls.size(), 16u);
    // Depth follows the same centre rule over four slices: 0.5 / 4 = 0.125 for the first and 3.5 /
    // 4 = 0.875 for the last.
    EXPECT_FLOAT_EQ(calls[0].position[2], 0.125f);
    EXPECT_FLOAT_EQ(calls[15].position[2], 0.875f);
    EXPECT_FLOAT_EQ(calls[0].texelSize[2], 0.25f);
}

TEST(ImageFill, RefusesAnEmptyImageOrNoCallback)
{
    CTestLog log;
    CImage empty;
    // The context is null, which RecordFill would dereference, so the refusal has to come before
    // any callback.
    EXPECT_EQ(FillImage(empty, RecordFill, nullptr), E_INVALIDARG);
    CImage image;
    ASSERT_EQ(image.Create(D3DRTYPE_TEXTURE, D3DFMT_L8, 2, 2, 1, 1), S_OK);
    EXPECT_EQ(FillImage(image, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(log.Count("ERROR: (FillImage)"), 2u);
}
