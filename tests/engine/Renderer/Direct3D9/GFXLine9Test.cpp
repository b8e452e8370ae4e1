/*
 * Checks line drawing on two levels: the strip builder as plain arithmetic without a device, then
 * the line object on a device that records its calls. The strip cases compare vertex positions
 * with numbers worked out by hand. The device tests clear the call records first and then read how
 * many draws and state changes the line made. Draws stand between BeginScene and EndScene, and an
 * open Begin block ends either with End or with the loss of the device.
 */
#include "engine/Renderer/Direct3D9/GFXLine9.h"

#include "platform/gfx/GfxResult.h"
#include "platform/gfx/GfxTypes.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/IGFXLine.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GFXLine9, StripsKeepTheWidthAndMitreTheCorners)
{
    struct SVertex { float x, y; };
    struct SCase { const char* name; std::vector<GFXVector2> points; float width; std::vector<SVertex> strip; };
    // Each point gives two vertices, one on either side of the line. For "across", the centre y is
    // 20 + 0.5 = 20.5 and half the width is 0.5, which gives 21 and 20. At the right angle the
    // centre is (10.5, 0.5) and the mitre offset is (-1, 1), so the pair is (9.5, 1.5) and (11.5,
    // -0.5). A list without two different points gives an empty strip.
    const SCase cases[] = {
        // Pixel centres move by +0.5 onto the device's grid.
        {"across, width 1", {{10, 20}, {30, 20}}, 1.0f, {{10.5f, 21}, {10.5f, 20}, {30.5f, 21}, {30.5f, 20}}},
        {"down, width 3", {{5, 0}, {5, 10}}, 3.0f, {{4, 0.5f}, {7, 0.5f}, {4, 10.5f}, {7, 10.5f}}},
        // The corner's vertices sit on the mitre, half the width from both legs.
        {"right angle", {{0, 0}, {10, 0}, {10, 10}}, 2.0f,
         {{0.5f, 1.5f}, {0.5f, -0.5f}, {9.5f, 1.5f}, {11.5f, -0.5f}, {9.5f, 10.5f}, {11.5f, 10.5f}}},
        // A repeated point takes its neighbour's direction.
        {"repeated point", {{0, 0}, {0, 0}, {4, 0}}, 2.0f,
         {{0.5f, 1.5f}, {0.5f, -0.5f}, {0.5f, 1.5f}, {0.5f, -0.5f}, {4.5f, 1.5f}, {4.5f, -0.5f}}},
        {"a point only", {{3, 3}, {3, 3}}, 1.0f, {}},
        {"one point", {{3, 3}}, 1.0f, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SGFXLineVertex> strip;
        BuildGFXLineStrip(c.points.data(), uint32_t(c.points.size()), c.width, 0xFF00FF00, strip);
        // A wrong size has to end the test here, since the loop below indexes both lists by the
        // built strip's size.
        ASSERT_EQ(strip.size(), c.strip.size());
        for (size_t index = 0; index < strip.size(); ++index) {
            EXPECT_NEAR(strip[index].x, c.strip[index].x, 1e-4f) << index;
            EXPECT_NEAR(strip[index].y, c.strip[index].y, 1e-4f) << index;
            EXPECT_EQ(strip[index].colour, 0xFF00FF00u);
        }
    }

    // A hairpin's mitre is cut to the limit instead of reaching far off.
    const GFXVector2 hairpin[3] = {{0, 0}, {10, 0}, {0, 0.5f}};
    std::vector<SGFXLineVertex> strip;
    BuildGFXLineStrip(hairpin, 3, 2.0f, 0, strip);
    ASSERT_EQ(strip.size(), 6u);
    // Vertex 2 is the first of the pair at the hairpin's tip, whose centre is (10.5, 0.5) after
    // the half-pixel move. Half the width is 1 here, so the offset is compared with the limit
    // unscaled.
    const float dx = strip[2].x - 10.5f;
    const float dy = strip[2].y - 0.5f;
    EXPECT_LE(dx * dx + dy * dy, GFX_LINE_MITRE_LIMIT * GFX_LINE_MITRE_LIMIT + 1e-3f);
}

using GFXLine9Test = NullDrawManagerTest;

TEST_F(GFXLine9Test, DrawsOneStripAndPutsTheStatesBack)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    IGFXLine* made = nullptr;
    ASSERT_TRUE(SUCCEEDED(CreateGFXLine(drawManager.GetD3DDevice(), &made)));
    SmartPtr<IGFXLine> line;
    // Attach takes over the reference the creation handed out, so made needs no Release of its
    // own.
    line.Attach(made);
    // A refused width leaves the old one in place, here the default of 1.
    EXPECT_EQ(line->SetWidth(0.0f), E_INVALIDARG);
    EXPECT_FLOAT_EQ(line->GetWidth(), 1.0f);

    device->BeginScene();
    device->SetFVF(platform::D3DFVF_XYZ);
    // Clears the record of the SetFVF above, so the counts below hold the line's own calls.
    device->ResetCallRecords();
    const GFXVector2 points[3] = {{0, 0}, {10, 0}, {10, 10}};
    EXPECT_TRUE(SUCCEEDED(line->Draw(points, 3, 0xFFFFFFFF)));
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE_UP);
    EXPECT_EQ(draw.count, 1u);
    EXPECT_EQ(draw.args[0], uint32_t(platform::D3DPT_TRIANGLESTRIP));
    EXPECT_EQ(draw.args[1], 4u);   // 6 vertices
    EXPECT_EQ(draw.args[3], uint32_t(sizeof(SGFXLineVertex)));
    uint32_t fvf = 0;
    device->GetFVF(&fvf);
    EXPECT_EQ(fvf, platform::D3DFVF_XYZ);

    // A block holds the states for several draws; Begin twice is refused.
    EXPECT_TRUE(SUCCEEDED(line->Begin()));
    EXPECT_EQ(line->Begin(), platform::D3DERR_INVALIDCALL);
    EXPECT_TRUE(SUCCEEDED(line->Draw(points, 2, 0xFFFFFFFF)));
    EXPECT_TRUE(SUCCEEDED(line->Draw(points, 3, 0xFFFFFFFF)));
    // The first draw set and restored it; the block has set it once more.
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_FVF).count, 3u);
    EXPECT_TRUE(SUCCEEDED(line->End()));
    EXPECT_EQ(line->End(), platform::D3DERR_INVALIDCALL);
    // A single point has no direction to draw along: Draw refuses it, while the strip builder
    // answers it with an empty strip.
    EXPECT_EQ(line->Draw(points, 1, 0xFFFFFFFF), platform::D3DERR_INVALIDCALL);

    // Lost: an open block ends, nothing draws until the reset.
    EXPECT_TRUE(SUCCEEDED(line->Begin()));
    line->OnLostDevice();
    EXPECT_EQ(line->Draw(points, 2, 0xFFFFFFFF), platform::D3DERR_INVALIDCALL);
    EXPECT_EQ(line->Begin(), platform::D3DERR_INVALIDCALL);
    line->OnResetDevice();
    EXPECT_TRUE(SUCCEEDED(line->Draw(points, 2, 0xFFFFFFFF)));
    device->EndScene();
}

TEST_F(GFXLine9Test, ThreeDPointsBehindTheEyeBreakTheLine)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    IGFXLine* made = nullptr;
    ASSERT_TRUE(SUCCEEDED(CreateGFXLine(drawManager.GetD3DDevice(), &made)));
    SmartPtr<IGFXLine> line;
    line.Attach(made);
    // w = z: the middle point lies behind the eye.
    GFXMatrix perspective;
    perspective.m[11] = 1.0f;
    perspective.m[15] = 0.0f;
    // With row vectors m[11] = 1 and m[15] = 0 give w = z, so the points have w = 1, 1, -1, 2, 2.
    // The third one splits the list into two runs of two points, and each run is a draw of its
    // own.
    const GFXVector3 points[5] = {{0, 0, 1}, {1, 0, 1}, {0, 0, -1}, {0, 1, 2}, {1, 1, 2}};
    device->BeginScene();
    device->ResetCallRecords();
    EXPECT_TRUE(SUCCEEDED(line->DrawTransform(points, 5, perspective, 0xFFFFFFFF)));
    device->EndScene();
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE_UP).count, 2u);
    EXPECT_EQ(CreateGFXLine(nullptr, &made), E_INVALIDARG);
}
