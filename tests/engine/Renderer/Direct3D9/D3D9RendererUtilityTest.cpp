/*
 * Checks the functions that translate between the engine's own numbering and Direct3D 9's, in both
 * directions where both exist. They depend only on their arguments, so no device or fixture is
 * needed; the one side effect watched is the log. Expected values are written partly as names and
 * partly as plain numbers, so that a renumbered constant on either side is noticed. Much of the
 * work lies in the fallbacks, since an unlisted value may give 0, a default or a FORCE_DWORD
 * marker, with or without a log line, and callers can depend on which.
 */
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"

#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXDeviceSettings.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/GFXTextureStages.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/GFXAnimationTypes.h"
#include "engine/Renderer/Image/ImageTypes.h"
#include "engine/Renderer/Mesh/AnimationTypes.h"
#include "platform/gfx/GfxRenderStates.h"
#include "platform/gfx/GfxTextureStates.h"
#include "platform/os/HResult.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

TEST(D3D9RendererUtility, RenderStateValuesConvertByTheirClassBothWays)
{
    struct SCase
    {
        uint32_t state;
        uint32_t engine;
        uint32_t device;
    };
    // Each row is run in both directions, so the engine and device values must be exact inverses
    // within their state's class. Vertex blend appears twice because its device values jump, with
    // tweening at 255 and no weights at 256. The fog colour stands for states whose value is plain
    // data and is passed on unchanged.
    const SCase cases[] = {
        {GFXRS_ZENABLE, GFXZB_USEW, platform::D3DZB_USEW},
        {GFXRS_FILLMODE, GFXFILL_WIREFRAME, platform::D3DFILL_WIREFRAME},
        {GFXRS_SHADEMODE, GFXSHADE_PHONG, platform::D3DSHADE_PHONG},
        {GFXRS_SRCBLEND, GFXBLEND_ZERO, platform::D3DBLEND_ZERO},
        {GFXRS_DESTBLENDALPHA, GFXBLEND_INVBLENDFACTOR, platform::D3DBLEND_INVBLENDFACTOR},
        {GFXRS_CULLMODE, GFXCULL_CCW, platform::D3DCULL_CCW},
        {GFXRS_ALPHAFUNC, GFXCMP_ALWAYS, platform::D3DCMP_ALWAYS},
        {GFXRS_CCW_STENCILFUNC, GFXCMP_NEVER, platform::D3DCMP_NEVER},
        {GFXRS_FOGVERTEXMODE, GFXFOG_NONE, platform::D3DFOG_NONE},
        {GFXRS_FOGTABLEMODE, GFXFOG_LINEAR, platform::D3DFOG_LINEAR},
        {GFXRS_CCW_STENCILPASS, GFXSTENCILOP_DECR, platform::D3DSTENCILOP_DECR},
        {GFXRS_EMISSIVEMATERIALSOURCE, GFXMCS_MATERIAL, platform::D3DMCS_MATERIAL},
        {GFXRS_VERTEXBLEND, GFXVBF_TWEENING, platform::D3DVBF_TWEENING},
        {GFXRS_VERTEXBLEND, GFXVBF_0WEIGHTS, platform::D3DVBF_0WEIGHTS},
        {GFXRS_PATCHEDGESTYLE, GFXPATCHEDGE_CONTINUOUS, platform::D3DPATCHEDGE_CONTINUOUS},
        {GFXRS_DEBUGMONITORTOKEN, GFXDMT_DISABLE, platform::D3DDMT_DISABLE},
        {GFXRS_BLENDOPALPHA, GFXBLENDOP_MAX, platform::D3DBLENDOP_MAX},
        {GFXRS_NORMALDEGREE, GFXDEGREE_QUINTIC, platform::D3DDEGREE_QUINTIC},
        {GFXRS_COLORWRITEENABLE2, GFXCOLORWRITEENABLE_RED | GFXCOLORWRITEENABLE_ALPHA,
         platform::D3DCOLORWRITEENABLE_RED | platform::D3DCOLORWRITEENABLE_ALPHA},
        {GFXRS_FOGCOLOR, 0xFF102030u, 0xFF102030u},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(GetD3DRenderStateValue(c.state, c.engine), c.device);
        EXPECT_EQ(GetGFXRenderStateValue(c.state, c.device), c.engine);
    }
    // A value of another class reads as 0: a blend operation is not a cull mode.
    EXPECT_EQ(GetD3DRenderStateValue(GFXRS_CULLMODE, GFXBLENDOP_ADD), 0u);
    // The backward direction is just as strict: 9 is not a device blend operation, so it becomes 0
    // instead of being passed through.
    EXPECT_EQ(GetGFXRenderStateValue(GFXRS_BLENDOP, 9), 0u);
    EXPECT_EQ(GetD3DRenderState(GFXRS_ZENABLE), platform::D3DRS_ZENABLE);
    EXPECT_EQ(GetD3DRenderState(GFXRS_BLENDOPALPHA), platform::D3DRS_BLENDOPALPHA);
    EXPECT_EQ(GetD3DRenderState(GFXRS_WRAP8), platform::D3DRS_WRAP8);
}

TEST(D3D9RendererUtility, FormatsMapToThemselvesExceptTheNewerOnes)
{
    CTestLog log;
    EXPECT_EQ(GetD3DFormat(GFXFMT_DXT5), platform::D3DFMT_DXT5);
    // X8B8G8R8 is swapped for X8R8G8B8 in both directions, so this pair does not round-trip: the
    // engine format goes out as 22, and the device's 33 also comes back as 22.
    EXPECT_EQ(GetD3DFormat(GFXFMT_X8B8G8R8), platform::D3DFMT_X8R8G8B8);
    EXPECT_EQ(GetGFXFormat(platform::D3DFMT_X8B8G8R8), GFXFMT_X8R8G8B8);
    // Codes from 118 up exist only on the engine's side and are replaced by the nearest device
    // format, or by 0 where there is none, as for 122 and 135.
    EXPECT_EQ(GetD3DFormat(118), platform::D3DFMT_A32B32G32R32F);
    EXPECT_EQ(GetD3DFormat(120), platform::D3DFMT_A16B16G16R16);
    EXPECT_EQ(GetD3DFormat(122), 0u);
    EXPECT_EQ(GetD3DFormat(128), platform::D3DFMT_A16B16G16R16F);
    EXPECT_EQ(GetD3DFormat(132), platform::D3DFMT_D24FS8);
    EXPECT_EQ(GetD3DFormat(133), platform::D3DFMT_D32F_LOCKABLE);
    EXPECT_EQ(GetD3DFormat(134), platform::D3DFMT_D24S8);
    EXPECT_EQ(GetD3DFormat(135), 0u);
    // The engine-only codes are never produced from a device value, so going back with 118 gives
    // 0.
    EXPECT_EQ(GetGFXFormat(118), 0u);
    EXPECT_EQ(log.Count("WARNING: (CD3D9Renderer) 128-bit short/int formats not supported in Direct3D 9."), 1u);
    EXPECT_EQ(log.Count("WARNING: (CD3D9Renderer) 96-bit color formats not supported by Direct3D 9."), 1u);
    EXPECT_EQ(log.Count("WARNING: (CD3D9Renderer) 64-bit normalized fixed-point formats"), 1u);
    // The total guards against extra warnings: the three texts counted above, plus one each for
    // 132 and 133, whose texts are checked in ConversionTableFigures.
    EXPECT_EQ(log.Count("WARNING"), 5u);
}

// Every engine render state lands on its device state: the runs of the
// device's ascending list that the engine numbers 0..102.
TEST(D3D9RendererUtility, EngineRenderStatesFollowTheDeviceListInRuns)
{
    struct SRun { uint32_t engine; uint32_t device; uint32_t count; };
    // Each run holds the first engine id, the first device id and a length. {3, 14, 3} says that
    // engine ids 3, 4 and 5 are device states 14, 15 and 16; a new run starts where the device's
    // numbers skip.
    const SRun runs[] = {
        {0, 7, 3},    {3, 14, 3},   {6, 19, 2},   {8, 22, 8},   {16, 34, 5},  {21, 48, 1},
        {22, 52, 9},  {31, 128, 10}, {41, 139, 5}, {46, 145, 4}, {50, 151, 2}, {52, 154, 10},
        {62, 165, 4}, {66, 170, 7}, {73, 178, 18}, {91, 198, 12},
    };
    uint32_t covered = 0;
    for (const SRun& run : runs) {
        for (uint32_t i = 0; i < run.count; ++i) {
            SCOPED_TRACE(run.engine + i);
            EXPECT_EQ(GetD3DRenderState(run.engine + i), run.device + i);
        }
        covered += run.count;
    }
    // The lengths add up to 103. As each run begins where the previous one ended, this shows that
    // no engine id was left out of the table.
    EXPECT_EQ(covered, uint32_t(GFXRS_COUNT));

    CTestLog log;
    // An id outside the list is returned as it came, with an error logged each time. A caller
    // therefore can't detect the failure from the result and has to check the range first, as
    // SetRenderState does for 103.
    EXPECT_EQ(GetD3DRenderState(103), 103u);
    EXPECT_EQ(GetD3DRenderState(uint32_t(-1)), uint32_t(-1));
    EXPECT_EQ(log.Count("ERROR: Invalid parameter passed to ::GetD3DRenderState."), 2u);
}

TEST(D3D9RendererUtility, ConversionTableFigures)
{
    using Conversion = uint32_t (*)(uint32_t);
    // A null text means that the conversion must not warn at all; otherwise the text is a part of
    // the one warning expected.
    struct SCase { const char* name; Conversion convert; uint32_t in; uint32_t out; const char* logged; };
    // Figures are given as plain numbers on purpose, so a change to a constant can't move both
    // sides of a check together. Colour write masks show why a copy is not enough: engine bit 1 is
    // alpha, which the device has at 8, while 16 lies above the four channels and is dropped, so
    // 17 gives 8 as well.
    const SCase cases[] = {
        {"X8B8G8R8 to X8R8G8B8", GetD3DFormat, 33, 22, nullptr},
        {"X8B8G8R8 back", GetGFXFormat, 33, 22, nullptr},
        {"A8B8G8R8 kept", GetD3DFormat, 32, 32, nullptr},
        {"128-bit unsigned", GetD3DFormat, 120, 36, "128-bit short/int formats"},
        {"96-bit", GetD3DFormat, 122, 0, "96-bit color formats"},
        {"64-bit typeless", GetD3DFormat, 126, 113, nullptr},
        {"64-bit unsigned", GetD3DFormat, 129, 36, nullptr},
        {"64-bit signed normalised", GetD3DFormat, 130, 113, "64-bit normalized fixed-point"},
        {"depth 32 float stencil 8", GetD3DFormat, 132, 83, "(D32_FLOAT_S8X24)"},
        {"depth 32 float", GetD3DFormat, 133, 82, "_LOCKABLE format. Conversion made."},
        {"depth 24 stencil 8", GetD3DFormat, 134, 75, nullptr},
        {"D32_LOCKABLE", GetD3DFormat, 84, 0, nullptr},
        {"S8_LOCKABLE back", GetGFXFormat, 85, 0, nullptr},
        {"no format", GetD3DFormat, 0, 0, nullptr},
        {"DXT5", GetD3DFormat, platform::D3DFMT_DXT5, platform::D3DFMT_DXT5, nullptr},
        {"unlisted four-character code", GetD3DFormat, 0x44434241 /* "ABCD" */, 0, nullptr},
        {"engine-only code never back", GetGFXFormat, 118, 0, nullptr},
        {"blend zero", GetD3DBlend, 9, 1, nullptr},
        {"blend op add", GetD3DBlendOp, 9, 1, nullptr},
        {"degree quintic", GetD3DDegreeType, 17, 5, nullptr},
        {"vertex blend tweening", GetD3DVertexBlendFlags, 54, 255, nullptr},
        {"vertex blend no weights", GetD3DVertexBlendFlags, 55, 256, nullptr},
        {"vertex blend disabled", GetD3DVertexBlendFlags, 50, 0, nullptr},
        {"monitor enable", GetD3DDebugMonitorToken, 58, 0, nullptr},
        {"monitor disable", GetD3DDebugMonitorToken, 59, 1, nullptr},
        {"monitor other", GetD3DDebugMonitorToken, 0, 1, nullptr},
        {"colour write alpha", GetD3DColorWriteMask, 1, 8, nullptr},
        {"colour write all", GetD3DColorWriteMask, 15, 15, nullptr},
        {"colour write high bit only", GetD3DColorWriteMask, 16, 0, nullptr},
        {"colour write high bit ignored", GetD3DColorWriteMask, 17, 8, nullptr},
        {"blend back out of range", GetGFXBlend, 16, 0, nullptr},
        {"blend back", GetGFXBlend, 15, 23, nullptr},
        {"z-buffer type 3", GetD3DZBufferType, 3, 0, nullptr},
        {"z-buffer w", GetD3DZBufferType, 2, 2, nullptr},
        {"fill back", GetGFXFillMode, 3, 5, nullptr},
        {"shade back", GetGFXShadeMode, 1, 6, nullptr},
        {"cull back", GetGFXCull, 3, 26, nullptr},
        {"comparison back", GetGFXCmpFunc, 8, 34, nullptr},
        {"fog linear", GetD3DFogMode, 38, 3, nullptr},
        {"stencil decrement and wrap", GetD3DStencilOp, 46, 8, nullptr},
        {"material colour 2", GetD3DMaterialColorSource, 49, 2, nullptr},
        {"patch continuous", GetD3DPatchEdgeStyle, 57, 1, nullptr},
        {"value of another kind", GetD3DCull, 9, 0, nullptr},
        {"depth bits D16_LOCKABLE", GetD3DFormatDepthBits, 70, 0, nullptr},
        {"depth bits D24X4S4", GetD3DFormatDepthBits, 79, 24, nullptr},
        {"depth bits D24FS8", GetD3DFormatDepthBits, 83, 0, nullptr},
        {"stencil bits D15S1", GetD3DFormatStencilBits, 73, 1, nullptr},
        {"stencil bits D24FS8", GetD3DFormatStencilBits, 83, 0, nullptr},
        {"colour bits R5G6B5", GetD3DFormatColorChannelBits, 23, 5, nullptr},
        {"colour bits A2R10G10B10", GetD3DFormatColorChannelBits, 35, 10, nullptr},
        {"alpha bits A8R8G8B8", GetD3DFormatAlphaBits, 21, 8, nullptr},
        {"alpha bits A8B8G8R8", GetD3DFormatAlphaBits, 32, 0, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each row keeps the counts apart, so a warning from one conversion can't
        // satisfy the check of the next.
        CTestLog log;
        EXPECT_EQ(c.convert(c.in), c.out);
        if (c.logged != nullptr) {
            EXPECT_EQ(log.Count(c.logged), 1u);
            // Counting the common prefix as well shows that the expected warning was the only one
            // from the renderer.
            EXPECT_EQ(log.Count("WARNING: (CD3D9Renderer)"), 1u);
        } else {
            EXPECT_EQ(log.Count("WARNING"), 0u);
        }
    }
}

TEST(D3D9RendererUtility, TextureStageVocabularyConvertsBothWays)
{
    CTestLog log;
    // Operations: the runs and the two device operations without an engine value.
    EXPECT_EQ(GetD3DTextureOp(GFXTOP_DISABLE), platform::D3DTOP_DISABLE);
    EXPECT_EQ(GetD3DTextureOp(GFXTOP_BLENDFACTORALPHA), platform::D3DTOP_BLENDFACTORALPHA);
    EXPECT_EQ(GetD3DTextureOp(GFXTOP_BLENDCURRENTALPHA), platform::D3DTOP_BLENDCURRENTALPHA);
    EXPECT_EQ(GetD3DTextureOp(GFXTOP_BUMPENVMAP), platform::D3DTOP_BUMPENVMAP);
    EXPECT_EQ(GetD3DTextureOp(GFXTOP_DOTPRODUCT3), platform::D3DTOP_DOTPRODUCT3);
    EXPECT_EQ(GetD3DTextureOp(GFXTOP_LERP), platform::D3DTOP_LERP);
    // The engine's operations are consecutive, so the loop covers the full range. The checks above
    // pin single values on the device's side, which a round trip alone would not prove.
    for (uint32_t op = GFXTOP_DISABLE; op <= GFXTOP_LERP; ++op) {
        EXPECT_EQ(GetGFXTextureOp(GetD3DTextureOp(op)), op) << op;
    }
    // These two device operations have no engine counterpart. They return the FORCE_DWORD marker,
    // and each logs an error, hence the count of 2.
    EXPECT_EQ(GetGFXTextureOp(platform::D3DTOP_BLENDTEXTUREALPHAPM), GFXTOP_FORCE_DWORD);
    EXPECT_EQ(GetGFXTextureOp(platform::D3DTOP_BUMPENVMAPLUMINANCE), GFXTOP_FORCE_DWORD);
    EXPECT_EQ(log.Count("ERROR: GetGFXTextureOp - UNKNOWN texture operation"), 2u);

    // Stage types.
    EXPECT_EQ(GetD3DTextureStageState(GFXTSS_TEXCOORDINDEX), platform::D3DTSS_TEXCOORDINDEX);
    EXPECT_EQ(GetD3DTextureStageState(GFXTSS_BUMPENVLSCALE), platform::D3DTSS_BUMPENVLSCALE);
    EXPECT_EQ(GetD3DTextureStageState(GFXTSS_CONSTANT), platform::D3DTSS_CONSTANT);
    // The marker and the unknown type 19 both give 0x7FFFFFFF, but only 19 is logged. That is how
    // a deliberate marker is told from a mistake, and why the count is 1.
    EXPECT_EQ(GetD3DTextureStageState(GFXTSS_FORCE_DWORD), 0x7FFFFFFFu);
    EXPECT_EQ(GetD3DTextureStageState(19), 0x7FFFFFFFu);
    EXPECT_EQ(log.Count("GetD3DTextureStageState: UNKNOWN Texture Stage"), 1u);

    // Arguments: selector bits give the selector, modifiers their bits.
    EXPECT_EQ(GetD3DTextureArg(GFXTA_DIFFUSE), platform::D3DTA_DIFFUSE);
    // The selector is converted as one number and the modifiers bit by bit, then the two are
    // joined.
    EXPECT_EQ(GetD3DTextureArg(GFXTA_TFACTOR | GFXTA_ALPHAREPLICATE),
              platform::D3DTA_TFACTOR | platform::D3DTA_ALPHAREPLICATE);
    EXPECT_EQ(GetGFXTextureArg(platform::D3DTA_CONSTANT | platform::D3DTA_COMPLEMENT),
              GFXTA_CONSTANT | GFXTA_COMPLEMENT);
    // Diffuse is selector 0 on the device, so a word with no bits set still has to convert to a
    // real argument and not count as missing.
    EXPECT_EQ(GetGFXTextureArg(platform::D3DTA_DIFFUSE), GFXTA_DIFFUSE);

    // Transform flags: COUNT3 with PROJECTED is no listed value.
    EXPECT_EQ(GetD3DTextureTransformFlags(GFXTTFF_PROJECTED), platform::D3DTTFF_PROJECTED);
    EXPECT_EQ(GetGFXTextureTransformFlags(platform::D3DTTFF_COUNT3), GFXTTFF_COUNT3);
    // Flags are matched as a whole value here, not bit by bit. COUNT3 converts alone, but together
    // with PROJECTED it gives the marker and a log line.
    EXPECT_EQ(GetGFXTextureTransformFlags(platform::D3DTTFF_COUNT3 | platform::D3DTTFF_PROJECTED),
              GFXTTFF_FORCE_DWORD);
    EXPECT_EQ(log.Count("GetGFXTextureTransformFlags: UKNOWN texture transform flags"), 1u);
}

TEST(D3D9RendererUtility, SamplerVocabularyConvertsBothWays)
{
    CTestLog log;
    EXPECT_EQ(GetD3DSamplerState(GFXSAMP_ADDRESSU), platform::D3DSAMP_ADDRESSU);
    EXPECT_EQ(GetD3DSamplerState(GFXSAMP_DMAPOFFSET), platform::D3DSAMP_DMAPOFFSET);
    // Sampler states follow the stage types: the marker converts silently, while 14, one past the
    // last state, gives the same number and a log line.
    EXPECT_EQ(GetD3DSamplerState(GFXSAMP_FORCE_DWORD), 0x7FFFFFFFu);
    EXPECT_EQ(GetD3DSamplerState(14), 0x7FFFFFFFu);
    EXPECT_EQ(log.Count("GetD3DSamplerState: UNKNOWN sampler state"), 1u);

    EXPECT_EQ(GetD3DTextureAddress(GFXTADDRESS_MIRRORONCE), platform::D3DTADDRESS_MIRRORONCE);
    EXPECT_EQ(GetGFXTextureAddress(platform::D3DTADDRESS_WRAP), GFXTADDRESS_WRAP);
    // Device address modes start at 1, so 0 is unknown, and the marker is returned with one log
    // line.
    EXPECT_EQ(GetGFXTextureAddress(0), GFXTADDRESS_FORCE_DWORD);
    EXPECT_EQ(log.Count("GetGFXTextureAddress: UNKNOWN texture address"), 1u);

    EXPECT_EQ(GetGFXTextureFilter(platform::D3DTEXF_POINT), GFXTEXF_POINT);
    // No filtering is a legal device value but has no engine filter of its own, so 0 is returned
    // and not the marker.
    EXPECT_EQ(GetGFXTextureFilter(platform::D3DTEXF_NONE), 0u);
    EXPECT_EQ(GetGFXTextureFilter(platform::D3DTEXF_GAUSSIANQUAD), GFXTEXF_GAUSSIANQUAD);
    EXPECT_EQ(GetD3DTextureFilter(GFXTEXF_LINEAR), platform::D3DTEXF_LINEAR);
    EXPECT_EQ(GetD3DTextureFilter(GFXTEXF_CONVOLUTIONMONO), platform::D3DTEXF_CONVOLUTIONMONO);

    // One base filter is combined with independent modifier bits, and both parts must arrive.
    EXPECT_EQ(GetD3DXFilter(GFXFILTER_TRIANGLE | GFXFILTER_DITHER), IMAGE_FILTER_TRIANGLE | IMAGE_FILTER_DITHER);
    EXPECT_EQ(GetD3DXFilter(GFXFILTER_BOX | GFXFILTER_MIRROR_V), IMAGE_FILTER_BOX | IMAGE_FILTER_MIRROR_V);
}

TEST(D3D9RendererUtility, SmallEnumerationsAndTheirFallbacks)
{
    CTestLog log;
    EXPECT_EQ(GetD3DLightType(GFXLIGHT_DIRECTIONAL), platform::D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(GetGFXLightType(platform::D3DLIGHT_POINT), GFXLIGHT_POINT);
    EXPECT_EQ(GetD3DLightType(7), 0x7FFFFFFFu);
    EXPECT_EQ(GetGFXLightType(0), GFXLIGHT_FORCE_DWORD);
    // Both directions log under the same text, so the unknown engine type 7 and the unknown device
    // type 0 add up to 2.
    EXPECT_EQ(log.Count("GetD3DLightType: UNKNOWN light type"), 2u);

    EXPECT_EQ(GetD3DPrimitiveType(GFXTOPOLOGY_TRIANGLEFAN), platform::D3DPT_TRIANGLEFAN);
    // From here on, unknown values mostly fall back to a usable default instead of a marker. The
    // triangle list is the fallback that lets the renderer draw with topology 99.
    EXPECT_EQ(GetD3DPrimitiveType(0), platform::D3DPT_TRIANGLELIST);
    EXPECT_EQ(GetD3DSwapEffect(GFXSWAPEFFECT_COPY), platform::D3DSWAPEFFECT_COPY);
    EXPECT_EQ(GetD3DSwapEffect(9), platform::D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(GetGFXSwapEffect(platform::D3DSWAPEFFECT_FLIP), GFXSWAPEFFECT_FLIP);
    // Pure hardware is two device flags together, hardware vertex processing 0x40 and pure device
    // 0x10. The unknown 7 falls back to 0x40 alone, without the pure flag.
    EXPECT_EQ(GetD3DVertexProcessingFlags(GFXVP_PURE_HARDWARE), 0x50u);
    EXPECT_EQ(GetD3DVertexProcessingFlags(GFXVP_MIXED), 0x80u);
    EXPECT_EQ(GetD3DVertexProcessingFlags(7), 0x40u);
    EXPECT_EQ(GetD3DLockFlags(GFXLOCK_READ), platform::D3DLOCK_READONLY);
    EXPECT_EQ(GetD3DLockFlags(GFXLOCK_WRITE_DISCARD), platform::D3DLOCK_DISCARD);
    // Reading and writing needs no device flag, so 0 is the right answer here and not a failure.
    EXPECT_EQ(GetD3DLockFlags(GFXLOCK_READWRITE), 0u);
    EXPECT_EQ(GetD3DResourcePriority(GFXPRIORITY_NORMAL), 0x78000000u);
    EXPECT_EQ(GetD3DResourcePriority(GFXPRIORITY_HIGHEST), 0xC8000000u);
    // Direct3D 9 stops at 16 samples, so 17 becomes 0, meaning no multisampling.
    EXPECT_EQ(GetD3DMultisampleType(17), 0u);
    EXPECT_EQ(GetD3DDeviceType(0), platform::D3DDEVTYPE_HAL);
    // Only usage bits known to the engine are kept. The N-patch bit and 0x10000 disappear without
    // spoiling the dynamic bit beside them.
    EXPECT_EQ(GetGFXUsage(platform::D3DUSAGE_DYNAMIC | platform::D3DUSAGE_NPATCHES | 0x10000), GFXUSAGE_DYNAMIC);
    EXPECT_EQ(GetD3DPool(7), platform::D3DPOOL_DEFAULT);
    EXPECT_EQ(GetD3DPresentInterval(3), platform::D3DPRESENT_INTERVAL_DEFAULT);
    // The two parameter conversions have different fallbacks from what one might expect: type 0
    // maps to 1, while 19 is out of range and gives 0. Class 6 is also out of range, gives 0 and
    // is logged as becoming a scalar.
    EXPECT_EQ(GetGFXParameterType(0), 1u);
    EXPECT_EQ(GetGFXParameterType(19), 0u);
    EXPECT_EQ(GetGFXParameterClass(6), 0u);
    EXPECT_EQ(log.Count("Invalid argument passed to ::GetGFXParameterClass. Setting to a scalar."), 1u);
    EXPECT_EQ(GetD3DDeclType(GFXDECLTYPE_UBYTE4N), platform::D3DDECLTYPE_UBYTE4N);
    EXPECT_EQ(GetGFXDeclType(platform::D3DDECLTYPE_FLOAT16_2), GFXDECLTYPE_FLOAT16_2);
    // Bit 0x100 lies above the byte in which Direct3D stores a declaration type, and it must not
    // keep FLOAT3 from being recognised.
    EXPECT_EQ(GetGFXDeclType(0x100 | platform::D3DDECLTYPE_FLOAT3), GFXDECLTYPE_FLOAT3);
    EXPECT_EQ(GetD3DDeclType(99), platform::D3DDECLTYPE_UNUSED);
}

TEST(D3D9RendererUtility, MeshAndEffectFlagsConvertBitForBit)
{
    // One engine flag can stand for several device bits: managed is 0x220, the vertex and index
    // buffer bits together, to which 32-bit indices add 0x001.
    EXPECT_EQ(GetD3DXMeshOptions(GFXMESH_32BIT | GFXMESH_MANAGED), 0x001u | 0x220u);
    EXPECT_EQ(GetD3DXMeshOptions(GFXMESH_NPATCHES), 0x4000u);
    // Back: every engine bit whose value shares a bit is set.
    EXPECT_EQ(GetGFXMeshOptions(0x080), GFXMESH_VB_DYNAMIC | GFXMESH_DYNAMIC);
    EXPECT_EQ(GetD3DXMeshOptimizeFlags(GFXMESHOPT_ATTRSORT | GFXMESHOPT_DEVICEINDEPENDENT), 0x02400000u);
    EXPECT_EQ(GetD3DXCleanType(GFXCLEAN_SIMPLIFICATION), 3u);
    // An unknown cleaning type falls back to 1.
    EXPECT_EQ(GetD3DXCleanType(0), 1u);
    // Three engine bits go in and only two device bits come out, so the set can't be recovered
    // from the result.
    EXPECT_EQ(GetD3DXShaderFlags(0x800 | 0x4000 | 0x10000), 0x1000u | 0x8000u);
    // Engine flags 0x1 and 0x40 share device bit 0x4. Going back can't tell which was meant and
    // sets both, giving 0x41.
    EXPECT_EQ(GetD3DXEffectFlags(0x1 | 0x40), 0x4u);
    EXPECT_EQ(GetGFXEffectFlags(0x4), 0x41u);
    // The same rule applied to parameter flags: device bit 0x1 sets the two engine bits 0x4 and
    // 0x20.
    EXPECT_EQ(GetGFXParameterFlags(0x1), 0x24u);
    EXPECT_EQ(GetGFXTrackPriority(1), 1u);
    // An unlisted priority falls back to 0.
    EXPECT_EQ(GetD3DXTrackPriority(5), 0u);

    // Takes a track description to the mesh library's form and back. The priority is translated
    // while the other fields are carried over; 2.0 and 1.25 are exact in binary, so plain equality
    // is a fair check.
    GFXTrackDesc track;
    track.priority = GFXPRIORITY_TRACK_HIGH;
    track.speed = 2.0f;
    track.position = 1.25;
    track.enable = 1;
    STrackDesc meshTrack;
    GetD3DXTrackDesc(&meshTrack, track);
    EXPECT_EQ(meshTrack.Priority, D3DXPRIORITY_HIGH);
    EXPECT_EQ(meshTrack.Position, 1.25);
    EXPECT_TRUE(meshTrack.Enable);
    GFXTrackDesc back;
    GetGFXTrackDesc(&back, meshTrack);
    EXPECT_EQ(back.priority, GFXPRIORITY_TRACK_HIGH);
    EXPECT_EQ(back.speed, 2.0f);
    EXPECT_EQ(back.enable, 1);
}

TEST(D3D9RendererUtility, InputLayoutsConvertAndRefuseAListWithoutEnd)
{
    const GFXInputElement elements[] = {
        MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
        MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT2, 12, 1),
        GFXInputElementEnd(),
    };
    std::vector<platform::D3DVERTEXELEMENT9> device;
    // A count of -1 means that the list is read up to its end marker. The returned 2 leaves the
    // marker out, while the vector holds 3 entries because the device needs the marker too.
    ASSERT_EQ(GetD3DInputLayout(&device, elements, -1), 2);
    ASSERT_EQ(device.size(), 3u);
    EXPECT_EQ(device[1].Stream, 1u);
    EXPECT_EQ(device[1].Offset, 12u);
    EXPECT_EQ(device[1].Type, platform::D3DDECLTYPE_FLOAT2);
    EXPECT_EQ(device[1].UsageIndex, 1u);
    // Stream 0xFF is how Direct3D marks the end of a declaration.
    EXPECT_EQ(device[2].Stream, 0xFFu);
    // A count of 0 and a null list are both refused with -1, which is negative like the E_FAIL of
    // the opposite direction, so testing the sign covers both.
    EXPECT_EQ(GetD3DInputLayout(&device, elements, 0), -1);
    EXPECT_EQ(GetD3DInputLayout(&device, nullptr, 2), -1);

    std::vector<GFXInputElement> back;
    // In this direction the size passed includes the end marker, 3 entries for 2 elements, and the
    // result again leaves it out.
    ASSERT_EQ(GetGFXInputLayout(&back, device.data(), uint32_t(device.size())), 2);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].type, GFXDECLTYPE_FLOAT2);
    // Direct3D 9 elements have no slot class or step rate, so these two fields are filled in by
    // the conversion and not read from the device's list.
    EXPECT_EQ(back[1].slotClass, 1u);
    EXPECT_EQ(back[1].instanceStepRate, 0u);
    EXPECT_TRUE(IsInputElementEnd(back[2]));

    // Sets the limit from both sides. With 65 entries and no marker among them the list is
    // refused; with the marker in the last place the same length holds 64 elements and is
    // accepted. The search must stop at the given size, or it would read past the vector.
    std::vector<platform::D3DVERTEXELEMENT9> noEnd(65);
    EXPECT_EQ(GetGFXInputLayout(&back, noEnd.data(), uint32_t(noEnd.size())), E_FAIL);
    std::vector<platform::D3DVERTEXELEMENT9> longest(65);
    longest[64] = platform::D3DDECL_END();
    EXPECT_EQ(GetGFXInputLayout(&back, longest.data(), uint32_t(longest.size())), 64);
}

TEST(D3D9RendererUtility, CapsFlagWordsAreRenumbered)
{
    platform::D3DCAPS9 caps;
    // Values are chosen so that each word holds at least one bit whose place differs or that the
    // engine does not know. Device type 7 is unlisted and comes out as 4.
    caps.DeviceType = 7;
    // The extra bit 0x1 has no engine flag and must be dropped, leaving just the mipmap
    // capability.
    caps.Caps2 = platform::D3DCAPS2_CANAUTOGENMIPMAP | 0x1;
    caps.DevCaps = platform::D3DDEVCAPS_HWTRANSFORMANDLIGHT | platform::D3DDEVCAPS_PUREDEVICE;
    // The engine numbers its flags without the device's gaps, so 0x2, 0x1000 and 0x100000 move
    // down to 0x1, 0x200 and 0x8000. Copying the word would set the wrong capabilities.
    caps.PrimitiveMiscCaps = 0x2 | 0x1000 | 0x100000;
    caps.TextureCaps = platform::D3DPTEXTURECAPS_CUBEMAP | platform::D3DPTEXTURECAPS_NOPROJECTEDBUMPENV;
    caps.TextureFilterCaps = platform::D3DPTFILTERCAPS_MAGFPOINT | platform::D3DPTFILTERCAPS_MIPFLINEAR;
    caps.PresentationIntervals = platform::D3DPRESENT_INTERVAL_IMMEDIATE | platform::D3DPRESENT_INTERVAL_ONE;
    // The low 16 bits of this word are a number, here 8 texture coordinate sets, and not flags.
    // The engine keeps only the fact that there is a count, as a single flag next to the point
    // size flag.
    caps.FVFCaps = 8 | platform::D3DFVFCAPS_PSIZE;
    caps.MaxTextureWidth = 4096;
    caps.MaxNpatchTessellationLevel = 3.0f;
    GFXCaps out;
    GetGFXCaps(&out, caps);
    EXPECT_EQ(out.deviceType, 4u);
    EXPECT_EQ(out.caps2, GFXCAPS2_CANAUTOGENMIPMAP);
    EXPECT_EQ(out.devCaps, GFXDEVCAPS_HWTRANSFORMANDLIGHT | GFXDEVCAPS_PUREDEVICE);
    EXPECT_EQ(out.primitiveMiscCaps, 0x1u | 0x200u | 0x8000u);
    EXPECT_EQ(out.textureCaps, GFXPTEXTURECAPS_CUBEMAP | GFXPTEXTURECAPS_NOPROJECTEDBUMPENV);
    EXPECT_EQ(out.textureFilterCaps, 0x1u | 0x800u);
    EXPECT_EQ(out.presentationIntervals, GFXPRESENTCAPS_INTERVAL_IMMEDIATE | GFXPRESENTCAPS_INTERVAL_ONE);
    EXPECT_EQ(out.fvfCaps, GFXFVFCAPS_TEXCOORDCOUNT | GFXFVFCAPS_PSIZE);
    // Plain limits such as the texture width are copied unchanged. The tessellation level reads 0
    // although the device reports 3, so callers can't take the device's figure from this field.
    EXPECT_EQ(out.maxTextureWidth, 4096u);
    EXPECT_EQ(out.maxNpatchTessellationLevel, 0.0f);
}
