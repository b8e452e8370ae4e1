/*
 * Fills device capability structures by hand, runs them through ReportD3D9DeviceCaps and counts
 * pieces of text in the captured log. The second argument picks the short or the verbose report;
 * the short one is pinned down to its number of line breaks, the verbose one by chosen lines. No
 * device is created here, so the expected lines depend on the fields a test fills in or leaves
 * alone.
 */
#include "engine/Renderer/Direct3D9/D3D9CapsReport.h"

#include "platform/gfx/GfxCaps.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

namespace
{
// The closing text has "Done" between the stars and "Checking", so counting this header never
// picks up the closing line as well.
const char* const CAPS_REPORT_HEADER = "** Checking Direct3D 9 Device Capabilities ************************************";
const char* const CAPS_REPORT_CLOSING = "** Done Checking Direct3D 9 Device Capabilities ************************************";
} // namespace

TEST(D3D9CapsReport, ShortReportIsHeaderCursorAndBumpMapping)
{
    struct SCase
    {
        uint32_t cursorCaps;
        uint32_t textureOpCaps;
        const char* cursorLine;   // null: none
        const char* bumpLine;
    };
    // The first two rows each set a different single texture operation bit and expect the same
    // bump line, so either bit alone must be enough; 0x8 must not count as one.
    const SCase cases[] = {
        {0x3, 0x400000, "A full-color cursor is supported in hardware at high and low resolution modes.",
         "Bump mapping is supported."},
        {0x1, 0x200000, "A full-color cursor is supported in hardware at high resolution modes.",
         "Bump mapping is supported."},
        {0x0, 0x8, nullptr, "Bump mapping is not supported."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.cursorCaps);
        CTestLog log;
        platform::D3DCAPS9 caps;
        caps.CursorCaps = c.cursorCaps;
        caps.TextureOpCaps = c.textureOpCaps;
        ReportD3D9DeviceCaps(caps, false);
        EXPECT_EQ(log.Count(CAPS_REPORT_HEADER), 1u);
        // This prefix is common to both cursor wordings, so the count also fails when both lines
        // appear for one device.
        EXPECT_EQ(log.Count("A full-color cursor"), c.cursorLine != nullptr ? 1u : 0u);
        if (c.cursorLine != nullptr) {
            EXPECT_EQ(log.Count(c.cursorLine), 1u);
        }
        EXPECT_EQ(log.Count(c.bumpLine), 1u);
        EXPECT_EQ(log.Count(CAPS_REPORT_CLOSING), 0u);
        // Header and bump line make two breaks and a cursor line a third; a stray verbose line
        // would raise the count.
        EXPECT_EQ(log.Count("\n"), c.cursorLine != nullptr ? 3u : 2u);
    }
}

TEST(D3D9CapsReport, VerboseReportNamesWhatIsMissingAndWhatStandsOut)
{
    CTestLog log;
    platform::D3DCAPS9 caps;
    caps.PrimitiveMiscCaps = platform::D3DPMISCCAPS_NULLREFERENCE | platform::D3DPMISCCAPS_CULLNONE;
    caps.ZCmpCaps = 0x80 | 0x1;
    // A lone 0x80 in the alpha comparison is expected to read as no alpha test at all.
    caps.AlphaCmpCaps = 0x80;
    caps.TextureCaps = platform::D3DPTEXTURECAPS_CUBEMAP | platform::D3DPTEXTURECAPS_CUBEMAP_POW2 |
                       platform::D3DPTEXTURECAPS_POW2 | platform::D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
    caps.StencilCaps = platform::D3DSTENCILCAPS_KEEP | platform::D3DSTENCILCAPS_TWOSIDED;
    caps.MaxTextureWidth = 8192;
    caps.MaxTextureHeight = 4096;
    caps.VS20Caps.Caps = 1;
    caps.VS20Caps.NumTemps = 32;
    ReportD3D9DeviceCaps(caps, true);
    EXPECT_EQ(log.Count("This is a reference device that does not render."), 1u);
    EXPECT_EQ(log.Count("The driver does not perform triangle culling."), 1u);
    // The text would also match inside "counterclockwise", so this rules out both culling
    // directions.
    EXPECT_EQ(log.Count("clockwise triangle culling"), 0u);
    // More than one bit: neither z-test line.
    EXPECT_EQ(log.Count("pass z test."), 0u);
    EXPECT_EQ(log.Count("Device does not support alpha tests."), 1u);
    EXPECT_EQ(log.Count("Device requires that cube texture maps have dimensions specified as powers of two."), 1u);
    EXPECT_EQ(log.Count("All textures must have widths and heights specified as powers of two."), 1u);
    EXPECT_EQ(log.Count("Conditionally supports"), 0u);
    EXPECT_EQ(log.Count("Device does not support volume textures."), 1u);
    // The line break belongs to the expected text: a further flag name after these two would break
    // the match.
    EXPECT_EQ(log.Count("Supported Stencil operations: D3DSTENCILCAPS_KEEP D3DSTENCILCAPS_TWOSIDED \n"), 1u);
    EXPECT_EQ(log.Count("Max Texture Dimensions: 8192 x 4096"), 1u);
    EXPECT_EQ(log.Count("Instruction predication is supported."), 1u);
    EXPECT_EQ(log.Count("Number of temporary registers supported: 32"), 1u);
    EXPECT_EQ(log.Count("Device does not support per-stage point-sample filtering for vertex texture mipmaps."), 1u);
    EXPECT_EQ(log.Count("Device cannot auto generate mip maps."), 1u);
    EXPECT_EQ(log.Count(CAPS_REPORT_CLOSING), 1u);
}

TEST(D3D9CapsReport, SingleComparisonBitsNameTheZTest)
{
    for (const auto& [bits, line] : {std::pair<uint32_t, const char*>{0x80, "Always pass z test."},
                                     {0x1, "Never pass z test."}}) {
        CTestLog log;
        platform::D3DCAPS9 caps;
        caps.ZCmpCaps = bits;
        ReportD3D9DeviceCaps(caps, true);
        EXPECT_EQ(log.Count(line), 1u);
    }
}
