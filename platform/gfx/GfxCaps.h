/*
 * Defines a plain capability record, the bit constants its flag fields are tested with, and one
 * function that builds a realistic record. A constant has meaning only together with its field,
 * because values repeat between fields: 0x20000 is the scan-line bit in Caps, the gamma bit in
 * Caps2 and the anisotropy bit in RasterCaps. Some bits grant a feature and others state a
 * restriction, so a clear bit is not always a refusal. A default record offers nothing but the
 * hardware device type, and MakeGl45Caps or a device fills it in.
 */
#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>

// The capability record of a device and the bits of its flag fields, laid
// out field by field as the renderer's capability report and settings read
// it. The OpenGL device fills it from GL queries and what GL 4.5 core
// guarantees; the null device from a record its test sets.
namespace platform
{
// The optional parts of the 2.x vertex shader profile. Caps takes D3DVS20CAPS bits, which are
// numbered differently from the pixel shader's.
struct D3DVSHADERCAPS2_0
{
    uint32_t Caps = 0;
    int32_t DynamicFlowControlDepth = 0;
    int32_t NumTemps = 0;
    int32_t StaticFlowControlDepth = 0;
};

// As the vertex block, but Caps takes D3DPS20CAPS bits and the instruction slots are counted too.
struct D3DPSHADERCAPS2_0
{
    uint32_t Caps = 0;
    int32_t DynamicFlowControlDepth = 0;
    int32_t NumTemps = 0;
    int32_t StaticFlowControlDepth = 0;
    int32_t NumInstructionSlots = 0;
};

// Every field has an initializer, so a fresh record is fully defined and can be copied as a value.
// Zero reads as absent for the flag fields and as a limit of nothing for the counts. Keep the
// order of the fields: code that fills them by name does not depend on it, but anything that reads
// the record by layout does.
struct D3DCAPS9
{
    D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
    // Set for the asked adapter by CGfxAdapterChecker::GetDeviceCaps, together with
    // MasterAdapterOrdinal; the value in a shared record is only a default.
    uint32_t AdapterOrdinal = 0;
    uint32_t Caps = 0;
    uint32_t Caps2 = 0;
    uint32_t Caps3 = 0;
    uint32_t PresentationIntervals = 0;
    uint32_t CursorCaps = 0;
    uint32_t DevCaps = 0;
    uint32_t PrimitiveMiscCaps = 0;
    uint32_t RasterCaps = 0;
    uint32_t ZCmpCaps = 0;
    uint32_t SrcBlendCaps = 0;
    uint32_t DestBlendCaps = 0;
    uint32_t AlphaCmpCaps = 0;
    uint32_t ShadeCaps = 0;
    uint32_t TextureCaps = 0;
    uint32_t TextureFilterCaps = 0;
    uint32_t CubeTextureFilterCaps = 0;
    uint32_t VolumeTextureFilterCaps = 0;
    uint32_t TextureAddressCaps = 0;
    uint32_t VolumeTextureAddressCaps = 0;
    uint32_t LineCaps = 0;
    uint32_t MaxTextureWidth = 0;
    uint32_t MaxTextureHeight = 0;
    uint32_t MaxVolumeExtent = 0;
    uint32_t MaxTextureRepeat = 0;
    uint32_t MaxTextureAspectRatio = 0;
    // 1 means no anisotropic filtering. A value above 1 must go with D3DPRASTERCAPS_ANISOTROPY and
    // the anisotropic filter bits.
    uint32_t MaxAnisotropy = 0;
    float MaxVertexW = 0.0f;
    float GuardBandLeft = 0.0f;
    float GuardBandTop = 0.0f;
    float GuardBandRight = 0.0f;
    float GuardBandBottom = 0.0f;
    float ExtentsAdjust = 0.0f;
    uint32_t StencilCaps = 0;
    // Two things in one field: a count in the low 16 bits and flags above them.
    uint32_t FVFCaps = 0;
    uint32_t TextureOpCaps = 0;
    uint32_t MaxTextureBlendStages = 0;
    uint32_t MaxSimultaneousTextures = 0;
    uint32_t VertexProcessingCaps = 0;
    uint32_t MaxActiveLights = 0;
    uint32_t MaxUserClipPlanes = 0;
    uint32_t MaxVertexBlendMatrices = 0;
    uint32_t MaxVertexBlendMatrixIndex = 0;
    float MaxPointSize = 0.0f;
    uint32_t MaxPrimitiveCount = 0;
    uint32_t MaxVertexIndex = 0;
    uint32_t MaxStreams = 0;
    uint32_t MaxStreamStride = 0;
    // Encoded by D3DVS_VERSION, and PixelShaderVersion by D3DPS_VERSION. The default 0 is lower
    // than any encoded version, so a test for a minimum version fails on an unfilled record.
    uint32_t VertexShaderVersion = 0;
    uint32_t MaxVertexShaderConst = 0;
    uint32_t PixelShaderVersion = 0;
    float PixelShader1xMaxValue = 0.0f;
    uint32_t DevCaps2 = 0;
    // Stays 0 in the record of MakeGl45Caps, which leaves the patch bits of DevCaps clear as well.
    float MaxNpatchTessellationLevel = 0.0f;
    uint32_t Reserved5 = 0;
    uint32_t MasterAdapterOrdinal = 0;
    uint32_t AdapterOrdinalInGroup = 0;
    uint32_t NumberOfAdaptersInGroup = 0;
    uint32_t DeclTypes = 0;
    uint32_t NumSimultaneousRTs = 0;
    uint32_t StretchRectFilterCaps = 0;
    D3DVSHADERCAPS2_0 VS20Caps;
    D3DPSHADERCAPS2_0 PS20Caps;
    uint32_t VertexTextureFilterCaps = 0;
    uint32_t MaxVShaderInstructionsExecuted = 0;
    uint32_t MaxPShaderInstructionsExecuted = 0;
    uint32_t MaxVertexShader30InstructionSlots = 0;
    uint32_t MaxPixelShader30InstructionSlots = 0;
};

// The high word marks the shader kind, the next byte is the major and the low byte the minor
// version: (3, 0) gives 0xFFFE0300. Versions of one kind can be compared as plain numbers,
// 0xFFFE0200 being below 0xFFFE0300. Both parts must stay below 256, or they run into the
// neighbouring part.
constexpr uint32_t D3DVS_VERSION(uint32_t major, uint32_t minor) { return 0xFFFE0000u | (major << 8) | minor; }
// (3, 0) gives 0xFFFF0300. Any pixel version is greater than any vertex version, so never compare
// one kind with the other.
constexpr uint32_t D3DPS_VERSION(uint32_t major, uint32_t minor) { return 0xFFFF0000u | (major << 8) | minor; }

constexpr uint32_t D3DCAPS_READ_SCANLINE = 0x20000;

// The two gamma bits stay clear in the record of MakeGl45Caps, so a caller must not count on a
// hardware gamma ramp.
constexpr uint32_t D3DCAPS2_FULLSCREENGAMMA = 0x20000;
constexpr uint32_t D3DCAPS2_CANCALIBRATEGAMMA = 0x100000;
constexpr uint32_t D3DCAPS2_CANMANAGERESOURCE = 0x10000000;
constexpr uint32_t D3DCAPS2_DYNAMICTEXTURES = 0x20000000;
constexpr uint32_t D3DCAPS2_CANAUTOGENMIPMAP = 0x40000000;

constexpr uint32_t D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD = 0x20;
// Not offered by MakeGl45Caps, unlike the other three bits of this field.
constexpr uint32_t D3DCAPS3_LINEAR_TO_SRGB_PRESENTATION = 0x80;
constexpr uint32_t D3DCAPS3_COPY_TO_VIDMEM = 0x100;
constexpr uint32_t D3DCAPS3_COPY_TO_SYSTEMMEM = 0x200;

constexpr uint32_t D3DCURSORCAPS_COLOR = 0x1;
constexpr uint32_t D3DCURSORCAPS_LOWRES = 0x2;

constexpr uint32_t D3DDEVCAPS_EXECUTESYSTEMMEMORY = 0x10;
constexpr uint32_t D3DDEVCAPS_EXECUTEVIDEOMEMORY = 0x20;
constexpr uint32_t D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x40;
constexpr uint32_t D3DDEVCAPS_TLVERTEXVIDEOMEMORY = 0x80;
constexpr uint32_t D3DDEVCAPS_TEXTURESYSTEMMEMORY = 0x100;
constexpr uint32_t D3DDEVCAPS_TEXTUREVIDEOMEMORY = 0x200;
constexpr uint32_t D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x400;
constexpr uint32_t D3DDEVCAPS_CANRENDERAFTERFLIP = 0x800;
constexpr uint32_t D3DDEVCAPS_TEXTURENONLOCALVIDMEM = 0x1000;
constexpr uint32_t D3DDEVCAPS_DRAWPRIMITIVES2 = 0x2000;
// Tells callers that textures are spread over separate memories; clear in the record of
// MakeGl45Caps.
constexpr uint32_t D3DDEVCAPS_SEPARATETEXTUREMEMORIES = 0x4000;
constexpr uint32_t D3DDEVCAPS_DRAWPRIMITIVES2EX = 0x8000;
constexpr uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
constexpr uint32_t D3DDEVCAPS_CANBLTSYSTONONLOCAL = 0x20000;
constexpr uint32_t D3DDEVCAPS_HWRASTERIZATION = 0x80000;
constexpr uint32_t D3DDEVCAPS_PUREDEVICE = 0x100000;
// These last four bits concern higher-order patches. MakeGl45Caps sets none of them.
constexpr uint32_t D3DDEVCAPS_QUINTICRTPATCHES = 0x200000;
constexpr uint32_t D3DDEVCAPS_RTPATCHES = 0x400000;
constexpr uint32_t D3DDEVCAPS_RTPATCHHANDLEZERO = 0x800000;
constexpr uint32_t D3DDEVCAPS_NPATCHES = 0x1000000;

constexpr uint32_t D3DPMISCCAPS_MASKZ = 0x2;
constexpr uint32_t D3DPMISCCAPS_CULLNONE = 0x10;
constexpr uint32_t D3DPMISCCAPS_CULLCW = 0x20;
constexpr uint32_t D3DPMISCCAPS_CULLCCW = 0x40;
constexpr uint32_t D3DPMISCCAPS_COLORWRITEENABLE = 0x80;
constexpr uint32_t D3DPMISCCAPS_CLIPPLANESCALEDPOINTS = 0x100;
constexpr uint32_t D3DPMISCCAPS_CLIPTLVERTS = 0x200;
constexpr uint32_t D3DPMISCCAPS_TSSARGTEMP = 0x400;
constexpr uint32_t D3DPMISCCAPS_BLENDOP = 0x800;
// Marks a device that draws nothing, so a record for real drawing leaves it clear.
constexpr uint32_t D3DPMISCCAPS_NULLREFERENCE = 0x1000;
constexpr uint32_t D3DPMISCCAPS_INDEPENDENTWRITEMASKS = 0x4000;
constexpr uint32_t D3DPMISCCAPS_PERSTAGECONSTANT = 0x8000;
constexpr uint32_t D3DPMISCCAPS_FOGANDSPECULARALPHA = 0x10000;
constexpr uint32_t D3DPMISCCAPS_SEPARATEALPHABLEND = 0x20000;
constexpr uint32_t D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS = 0x40000;
constexpr uint32_t D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING = 0x80000;
constexpr uint32_t D3DPMISCCAPS_FOGVERTEXCLAMPED = 0x100000;

constexpr uint32_t D3DPRASTERCAPS_DITHER = 0x1;
constexpr uint32_t D3DPRASTERCAPS_ZTEST = 0x10;
constexpr uint32_t D3DPRASTERCAPS_FOGVERTEX = 0x80;
constexpr uint32_t D3DPRASTERCAPS_FOGTABLE = 0x100;
constexpr uint32_t D3DPRASTERCAPS_MIPMAPLODBIAS = 0x2000;
constexpr uint32_t D3DPRASTERCAPS_ZBUFFERLESSHSR = 0x8000;
constexpr uint32_t D3DPRASTERCAPS_FOGRANGE = 0x10000;
// The one raster bit that depends on an argument of MakeGl45Caps: set when maxAnisotropy is above
// 1.
constexpr uint32_t D3DPRASTERCAPS_ANISOTROPY = 0x20000;
// W-buffering and, below, fog by w go together; MakeGl45Caps offers only fog by z.
constexpr uint32_t D3DPRASTERCAPS_WBUFFER = 0x40000;
constexpr uint32_t D3DPRASTERCAPS_WFOG = 0x100000;
constexpr uint32_t D3DPRASTERCAPS_ZFOG = 0x200000;
constexpr uint32_t D3DPRASTERCAPS_COLORPERSPECTIVE = 0x400000;
constexpr uint32_t D3DPRASTERCAPS_SCISSORTEST = 0x1000000;
constexpr uint32_t D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS = 0x2000000;
constexpr uint32_t D3DPRASTERCAPS_DEPTHBIAS = 0x4000000;
constexpr uint32_t D3DPRASTERCAPS_MULTISAMPLE_TOGGLE = 0x8000000;

// ZCmpCaps and AlphaCmpCaps: bit (n - 1) for comparison n.
constexpr uint32_t D3DPCMPCAPS_NEVER = 0x1;
// Comparison 8, so bit 7: 1 << 7 is 0x80.
constexpr uint32_t D3DPCMPCAPS_ALWAYS = 0x80;
// The bits of all eight comparisons, 0x1 to 0x80.
constexpr uint32_t D3DPCMPCAPS_ALL = 0xFF;

// SrcBlendCaps and DestBlendCaps: bit (n - 1) for blend factor n.
constexpr uint32_t D3DPBLENDCAPS_BOTHINVSRCALPHA = 0x1000;
// Factor 14, so bit 13. In Direct3D this single bit stands for the constant blend factor and its
// inverse.
constexpr uint32_t D3DPBLENDCAPS_BLENDFACTOR = 0x2000;
// Fourteen bits, for factors 1 to 14.
constexpr uint32_t D3DPBLENDCAPS_ALL = 0x3FFF;

constexpr uint32_t D3DPSHADECAPS_COLORGOURAUDRGB = 0x8;
constexpr uint32_t D3DPSHADECAPS_SPECULARGOURAUDRGB = 0x200;
constexpr uint32_t D3DPSHADECAPS_ALPHAGOURAUDBLEND = 0x4000;
constexpr uint32_t D3DPSHADECAPS_FOGGOURAUD = 0x80000;

constexpr uint32_t D3DPTEXTURECAPS_PERSPECTIVE = 0x1;
// A restriction, not a feature: when set, texture sizes must be powers of two. The same reading
// holds for SQUAREONLY, NONPOW2CONDITIONAL, the two other POW2 bits and NOPROJECTEDBUMPENV, so
// adding one of them to a record takes something away from callers.
constexpr uint32_t D3DPTEXTURECAPS_POW2 = 0x2;
constexpr uint32_t D3DPTEXTURECAPS_ALPHA = 0x4;
constexpr uint32_t D3DPTEXTURECAPS_SQUAREONLY = 0x20;
constexpr uint32_t D3DPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE = 0x40;
constexpr uint32_t D3DPTEXTURECAPS_ALPHAPALETTE = 0x80;
constexpr uint32_t D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x100;
constexpr uint32_t D3DPTEXTURECAPS_PROJECTED = 0x400;
constexpr uint32_t D3DPTEXTURECAPS_CUBEMAP = 0x800;
constexpr uint32_t D3DPTEXTURECAPS_VOLUMEMAP = 0x2000;
constexpr uint32_t D3DPTEXTURECAPS_MIPMAP = 0x4000;
constexpr uint32_t D3DPTEXTURECAPS_MIPVOLUMEMAP = 0x8000;
constexpr uint32_t D3DPTEXTURECAPS_MIPCUBEMAP = 0x10000;
constexpr uint32_t D3DPTEXTURECAPS_CUBEMAP_POW2 = 0x20000;
constexpr uint32_t D3DPTEXTURECAPS_VOLUMEMAP_POW2 = 0x40000;
constexpr uint32_t D3DPTEXTURECAPS_NOPROJECTEDBUMPENV = 0x200000;

// The four filter-cap fields and StretchRectFilterCaps.
constexpr uint32_t D3DPTFILTERCAPS_MINFPOINT = 0x100;
// Minification bits sit 16 places below their magnification partners: 0x200 shifted left by 16 is
// 0x2000000, D3DPTFILTERCAPS_MAGFLINEAR. The mip bits for point and linear lie between them, 8
// places up.
constexpr uint32_t D3DPTFILTERCAPS_MINFLINEAR = 0x200;
constexpr uint32_t D3DPTFILTERCAPS_MINFANISOTROPIC = 0x400;
constexpr uint32_t D3DPTFILTERCAPS_MINFPYRAMIDALQUAD = 0x800;
constexpr uint32_t D3DPTFILTERCAPS_MINFGAUSSIANQUAD = 0x1000;
constexpr uint32_t D3DPTFILTERCAPS_MIPFPOINT = 0x10000;
constexpr uint32_t D3DPTFILTERCAPS_MIPFLINEAR = 0x20000;
constexpr uint32_t D3DPTFILTERCAPS_CONVOLUTIONMONO = 0x40000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFPOINT = 0x1000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFLINEAR = 0x2000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFANISOTROPIC = 0x4000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFPYRAMIDALQUAD = 0x8000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFGAUSSIANQUAD = 0x10000000;

constexpr uint32_t D3DPTADDRESSCAPS_WRAP = 0x1;
constexpr uint32_t D3DPTADDRESSCAPS_MIRROR = 0x2;
constexpr uint32_t D3DPTADDRESSCAPS_CLAMP = 0x4;
constexpr uint32_t D3DPTADDRESSCAPS_BORDER = 0x8;
// Not an address mode: it says that u and v may use different modes.
constexpr uint32_t D3DPTADDRESSCAPS_INDEPENDENTUV = 0x10;
constexpr uint32_t D3DPTADDRESSCAPS_MIRRORONCE = 0x20;

constexpr uint32_t D3DLINECAPS_TEXTURE = 0x1;
constexpr uint32_t D3DLINECAPS_ZTEST = 0x2;
constexpr uint32_t D3DLINECAPS_BLEND = 0x4;
constexpr uint32_t D3DLINECAPS_ALPHACMP = 0x8;
constexpr uint32_t D3DLINECAPS_FOG = 0x10;
constexpr uint32_t D3DLINECAPS_ANTIALIAS = 0x20;

// StencilCaps: bit (n - 1) for stencil operation n, and two-sided stencil.
constexpr uint32_t D3DSTENCILCAPS_KEEP = 0x1;
constexpr uint32_t D3DSTENCILCAPS_ZERO = 0x2;
constexpr uint32_t D3DSTENCILCAPS_REPLACE = 0x4;
constexpr uint32_t D3DSTENCILCAPS_INCRSAT = 0x8;
constexpr uint32_t D3DSTENCILCAPS_DECRSAT = 0x10;
constexpr uint32_t D3DSTENCILCAPS_INVERT = 0x20;
constexpr uint32_t D3DSTENCILCAPS_INCR = 0x40;
constexpr uint32_t D3DSTENCILCAPS_DECR = 0x80;
// The ninth bit is not an operation, so the rule of bit (n - 1) ends at D3DSTENCILCAPS_DECR. All
// nine together are 0x1FF.
constexpr uint32_t D3DSTENCILCAPS_TWOSIDED = 0x100;

// Mask this off before using the count: 0x100008 & 0xFFFF is 8 coordinate sets.
constexpr uint32_t D3DFVFCAPS_TEXCOORDCOUNTMASK = 0xFFFF;
constexpr uint32_t D3DFVFCAPS_DONOTSTRIPELEMENTS = 0x80000;
constexpr uint32_t D3DFVFCAPS_PSIZE = 0x100000;

// TextureOpCaps: bit (n - 1) for texture operation n.
constexpr uint32_t D3DTEXOPCAPS_BUMPENVMAP = 0x200000;
// Operation 23, so bit 22; the plain bump mapping above is operation 22 at bit 21.
constexpr uint32_t D3DTEXOPCAPS_BUMPENVMAPLUMINANCE = 0x400000;
// Twenty-six bits, for operations 1 to 26. Without the two bump-mapping bits, 0x600000,
// MakeGl45Caps reports 0x39FFFFF.
constexpr uint32_t D3DTEXOPCAPS_ALL = 0x3FFFFFF;

constexpr uint32_t D3DVTXPCAPS_TEXGEN = 0x1;
constexpr uint32_t D3DVTXPCAPS_MATERIALSOURCE7 = 0x2;
constexpr uint32_t D3DVTXPCAPS_DIRECTIONALLIGHTS = 0x8;
constexpr uint32_t D3DVTXPCAPS_POSITIONALLIGHTS = 0x10;
constexpr uint32_t D3DVTXPCAPS_LOCALVIEWER = 0x20;
constexpr uint32_t D3DVTXPCAPS_TWEENING = 0x40;
constexpr uint32_t D3DVTXPCAPS_TEXGEN_SPHEREMAP = 0x100;
// Another restriction: when set, texture coordinate generation needs the local viewer.
// MakeGl45Caps leaves it and tweening clear.
constexpr uint32_t D3DVTXPCAPS_NO_TEXGEN_NONLOCALVIEWER = 0x200;

constexpr uint32_t D3DDEVCAPS2_STREAMOFFSET = 0x1;
// This bit, the two after it and PRESAMPLEDDMAPNPATCH concern displacement maps and adaptive
// tessellation, and stay clear in the record of MakeGl45Caps.
constexpr uint32_t D3DDEVCAPS2_DMAPNPATCH = 0x2;
constexpr uint32_t D3DDEVCAPS2_ADAPTIVETESSRTPATCH = 0x4;
constexpr uint32_t D3DDEVCAPS2_ADAPTIVETESSNPATCH = 0x8;
constexpr uint32_t D3DDEVCAPS2_CAN_STRETCHRECT_FROM_TEXTURES = 0x10;
constexpr uint32_t D3DDEVCAPS2_PRESAMPLEDDMAPNPATCH = 0x20;
constexpr uint32_t D3DDEVCAPS2_VERTEXELEMENTSCANSHARESTREAMOFFSET = 0x40;

// One bit for each optional vertex element type. MakeGl45Caps sets all ten, 0x3FF, so a caller
// that checks before choosing a packed type finds each of them.
constexpr uint32_t D3DDTCAPS_UBYTE4 = 0x1;
constexpr uint32_t D3DDTCAPS_UBYTE4N = 0x2;
constexpr uint32_t D3DDTCAPS_SHORT2N = 0x4;
constexpr uint32_t D3DDTCAPS_SHORT4N = 0x8;
constexpr uint32_t D3DDTCAPS_USHORT2N = 0x10;
constexpr uint32_t D3DDTCAPS_USHORT4N = 0x20;
constexpr uint32_t D3DDTCAPS_UDEC3 = 0x40;
constexpr uint32_t D3DDTCAPS_DEC3N = 0x80;
constexpr uint32_t D3DDTCAPS_FLOAT16_2 = 0x100;
constexpr uint32_t D3DDTCAPS_FLOAT16_4 = 0x200;

// Predication is 0x1 for vertex shaders but 0x4 for pixel shaders. Testing a block with the other
// kind's constant would read a different feature: 0x1 in the pixel block is the arbitrary swizzle.
constexpr uint32_t D3DVS20CAPS_PREDICATION = 0x1;
constexpr uint32_t D3DPS20CAPS_ARBITRARYSWIZZLE = 0x1;
constexpr uint32_t D3DPS20CAPS_GRADIENTINSTRUCTIONS = 0x2;
constexpr uint32_t D3DPS20CAPS_PREDICATION = 0x4;
constexpr uint32_t D3DPS20CAPS_NODEPENDENTREADLIMIT = 0x8;
// With the four bits above it makes 0x1F, the value MakeGl45Caps puts in PS20Caps.Caps.
constexpr uint32_t D3DPS20CAPS_NOTEXINSTRUCTIONLIMIT = 0x10;

// A record of what GL 4.5 core guarantees everywhere, with the given limits
// (maximum texture size, 3D texture size, anisotropy, samples), for the GL
// device to start from and for tests that need a realistic record.
D3DCAPS9 MakeGl45Caps(uint32_t maxTextureSize, uint32_t max3DTextureSize, uint32_t maxAnisotropy);
} // namespace platform
