/*
 * Holds one device's capabilities as plain values, with the masks that test them. Limits are
 * compared directly; a flag word is ANDed with the constants listed under its name further down.
 * Those masks follow the engine's numbering, so they fit a word only after the renderer has
 * converted it, and Direct3D's own constants do not fit at all. GFXDeviceInfo holds one such
 * record per device, and ConfirmDeviceCallback reads one to accept or refuse a vertex processing
 * type.
 */
#pragma once

#include <cstdint>

// What the device can do, as the renderer reports it. The fields keep the
// order of the device's own capability record; counts and sizes are copied,
// flag words keep only the bits the engine knows, renumbered densely in the
// order of the device's list (the renderer's conversion holds the table).
// The bits engine code tests are named below.
struct GFXVertexShaderCaps20
{
    uint32_t caps = 0;
    int32_t dynamicFlowControlDepth = 0;
    int32_t numTemps = 0;
    int32_t staticFlowControlDepth = 0;
};

// Adds a slot count to what the vertex record has, because 2.x pixel shader devices differ in how
// long a program they accept.
struct GFXPixelShaderCaps20
{
    uint32_t caps = 0;
    int32_t dynamicFlowControlDepth = 0;
    int32_t numTemps = 0;
    int32_t staticFlowControlDepth = 0;
    int32_t numInstructionSlots = 0;
};

// Every member starts at zero, so a record not yet filled shows no abilities and limits of 0. It
// also shows no restrictions, since some bits, such as GFXPTEXTURECAPS_POW2, state a limit when
// set.
struct GFXCaps
{
    // 4 is also GFXDEVTYPE_NULLREF, so the two cases cannot be told apart here. The initial 0
    // matches no GFXDEVTYPE constant.
    uint32_t deviceType = 0;   // GFXDEVTYPE; anything unknown reads 4
    uint32_t adapterOrdinal = 0;
    uint32_t caps = 0;
    uint32_t caps2 = 0;
    uint32_t caps3 = 0;
    uint32_t presentationIntervals = 0;
    uint32_t cursorCaps = 0;
    uint32_t devCaps = 0;
    // From here to shadeCaps the words have no named bits below. A new test needs its constant
    // taken from the renderer's table, not from the Direct3D headers.
    uint32_t primitiveMiscCaps = 0;
    uint32_t rasterCaps = 0;
    uint32_t zCmpCaps = 0;
    uint32_t srcBlendCaps = 0;
    uint32_t destBlendCaps = 0;
    uint32_t alphaCmpCaps = 0;
    uint32_t shadeCaps = 0;
    uint32_t textureCaps = 0;
    uint32_t textureFilterCaps = 0;
    uint32_t cubeTextureFilterCaps = 0;
    uint32_t volumeTextureFilterCaps = 0;
    uint32_t textureAddressCaps = 0;
    uint32_t volumeTextureAddressCaps = 0;
    uint32_t lineCaps = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    // One limit for width, height and depth of a volume texture alike.
    uint32_t maxVolumeExtent = 0;
    uint32_t maxTextureRepeat = 0;
    uint32_t maxTextureAspectRatio = 0;
    uint32_t maxAnisotropy = 0;
    float maxVertexW = 0.0f;
    float guardBandLeft = 0.0f;
    float guardBandTop = 0.0f;
    float guardBandRight = 0.0f;
    float guardBandBottom = 0.0f;
    float extentsAdjust = 0.0f;
    uint32_t stencilCaps = 0;
    uint32_t fvfCaps = 0;
    uint32_t textureOpCaps = 0;
    uint32_t maxTextureBlendStages = 0;
    uint32_t maxSimultaneousTextures = 0;
    uint32_t vertexProcessingCaps = 0;
    uint32_t maxActiveLights = 0;
    uint32_t maxUserClipPlanes = 0;
    uint32_t maxVertexBlendMatrices = 0;
    uint32_t maxVertexBlendMatrixIndex = 0;
    float maxPointSize = 0.0f;
    uint32_t maxPrimitiveCount = 0;
    // In Direct3D a value above 0xFFFF means 32-bit indices work; exactly 0xFFFF means 16-bit
    // only.
    uint32_t maxVertexIndex = 0;
    uint32_t maxStreams = 0;
    uint32_t maxStreamStride = 0;
    uint32_t vertexShaderVersion = 0;
    uint32_t maxVertexShaderConst = 0;
    uint32_t pixelShaderVersion = 0;
    float pixelShader1xMaxValue = 0.0f;
    uint32_t devCaps2 = 0;
    // Tells nothing about N-patch support; GFXDEVCAPS_NPATCHES in devCaps is the bit for that.
    float maxNpatchTessellationLevel = 0.0f;   // always 0
    uint32_t masterAdapterOrdinal = 0;
    uint32_t adapterOrdinalInGroup = 0;
    uint32_t numberOfAdaptersInGroup = 0;
    uint32_t declTypes = 0;
    uint32_t numSimultaneousRTs = 0;
    uint32_t stretchRectFilterCaps = 0;
    GFXVertexShaderCaps20 vs20Caps;
    GFXPixelShaderCaps20 ps20Caps;
    uint32_t vertexTextureFilterCaps = 0;
    uint32_t maxVShaderInstructionsExecuted = 0;
    uint32_t maxPShaderInstructionsExecuted = 0;
    uint32_t maxVertexShader30InstructionSlots = 0;
    uint32_t maxPixelShader30InstructionSlots = 0;
};

// caps
constexpr uint32_t GFXCAPS_READ_SCANLINE = 0x1;

// caps2
constexpr uint32_t GFXCAPS2_FULLSCREENGAMMA = 0x2;
constexpr uint32_t GFXCAPS2_CANCALIBRATEGAMMA = 0x4;
// The step from 0x4 to 0x10 must stay: closing the gap would make the masks disagree with the
// converted word.
constexpr uint32_t GFXCAPS2_CANMANAGERESOURCE = 0x10;
constexpr uint32_t GFXCAPS2_DYNAMICTEXTURES = 0x20;
// Textures may ask for their mip chain to be generated; without it the file
// loaders load one level.
constexpr uint32_t GFXCAPS2_CANAUTOGENMIPMAP = 0x40;

// caps3
constexpr uint32_t GFXCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD = 0x100;
constexpr uint32_t GFXCAPS3_LINEAR_TO_SRGB_PRESENTATION = 0x200;
constexpr uint32_t GFXCAPS3_COPY_TO_VIDMEM = 0x400;
constexpr uint32_t GFXCAPS3_COPY_TO_SYSTEMMEM = 0x800;

// presentationIntervals
constexpr uint32_t GFXPRESENTCAPS_INTERVAL_ONE = 0x2;
// These bits sit one place above the GFXPRESENT_INTERVAL values used in present parameters: two
// blanks is 0x4 here but 2 there. Testing this word with GFXPRESENT_INTERVAL_TWO would hit the bit
// for ONE, so map between the sets.
constexpr uint32_t GFXPRESENTCAPS_INTERVAL_TWO = 0x4;
constexpr uint32_t GFXPRESENTCAPS_INTERVAL_THREE = 0x8;
constexpr uint32_t GFXPRESENTCAPS_INTERVAL_FOUR = 0x10;
// The one interval whose value is the same in both sets. GFXPRESENT_INTERVAL_DEFAULT is 0 and has
// no bit to test.
constexpr uint32_t GFXPRESENTCAPS_INTERVAL_IMMEDIATE = 0x80000000u;

// cursorCaps
constexpr uint32_t GFXCURSORCAPS_COLOR = 0x1;
constexpr uint32_t GFXCURSORCAPS_LOWRES = 0x2;

// devCaps
constexpr uint32_t GFXDEVCAPS_EXECUTESYSTEMMEMORY = 0x1;
constexpr uint32_t GFXDEVCAPS_EXECUTEVIDEOMEMORY = 0x2;
constexpr uint32_t GFXDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x4;
constexpr uint32_t GFXDEVCAPS_TLVERTEXVIDEOMEMORY = 0x8;
constexpr uint32_t GFXDEVCAPS_TEXTURESYSTEMMEMORY = 0x10;
constexpr uint32_t GFXDEVCAPS_TEXTUREVIDEOMEMORY = 0x20;
constexpr uint32_t GFXDEVCAPS_DRAWPRIMTLVERTEX = 0x40;
constexpr uint32_t GFXDEVCAPS_CANRENDERAFTERFLIP = 0x80;
constexpr uint32_t GFXDEVCAPS_TEXTURENONLOCALVIDMEM = 0x100;
constexpr uint32_t GFXDEVCAPS_DRAWPRIMITIVES2 = 0x200;
constexpr uint32_t GFXDEVCAPS_SEPARATETEXTUREMEMORIES = 0x400;
constexpr uint32_t GFXDEVCAPS_DRAWPRIMITIVES2EX = 0x800;
constexpr uint32_t GFXDEVCAPS_HWTRANSFORMANDLIGHT = 0x1000;
constexpr uint32_t GFXDEVCAPS_CANBLTSYSTONONLOCAL = 0x2000;
constexpr uint32_t GFXDEVCAPS_HWRASTERIZATION = 0x4000;
// Goes with GFXVP_PURE_HARDWARE, as GFXDEVCAPS_HWTRANSFORMANDLIGHT does with GFXVP_HARDWARE.
constexpr uint32_t GFXDEVCAPS_PUREDEVICE = 0x8000;
constexpr uint32_t GFXDEVCAPS_QUINTICRTPATCHES = 0x10000;
constexpr uint32_t GFXDEVCAPS_RTPATCHES = 0x20000;
constexpr uint32_t GFXDEVCAPS_RTPATCHHANDLEZERO = 0x40000;
constexpr uint32_t GFXDEVCAPS_NPATCHES = 0x80000;

// textureCaps
constexpr uint32_t GFXPTEXTURECAPS_PERSPECTIVE = 0x1;
// A restriction, not an ability: set, it demands power-of-two sizes. GFXPTEXTURECAPS_SQUAREONLY
// works the same way.
constexpr uint32_t GFXPTEXTURECAPS_POW2 = 0x2;
constexpr uint32_t GFXPTEXTURECAPS_ALPHA = 0x4;
constexpr uint32_t GFXPTEXTURECAPS_SQUAREONLY = 0x8;
constexpr uint32_t GFXPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE = 0x10;
constexpr uint32_t GFXPTEXTURECAPS_ALPHAPALETTE = 0x20;
// Read together with POW2. Both set (0x42) allows other sizes under conditions such as clamped
// addressing and no mip chain; POW2 alone (0x2) forbids them; neither leaves sizes free.
constexpr uint32_t GFXPTEXTURECAPS_NONPOW2CONDITIONAL = 0x40;
constexpr uint32_t GFXPTEXTURECAPS_PROJECTED = 0x80;
constexpr uint32_t GFXPTEXTURECAPS_CUBEMAP = 0x100;
constexpr uint32_t GFXPTEXTURECAPS_VOLUMEMAP = 0x200;
constexpr uint32_t GFXPTEXTURECAPS_MIPMAP = 0x400;
constexpr uint32_t GFXPTEXTURECAPS_MIPVOLUMEMAP = 0x800;
constexpr uint32_t GFXPTEXTURECAPS_MIPCUBEMAP = 0x1000;
// Cube and volume textures have their own power-of-two bits, so testing GFXPTEXTURECAPS_POW2 does
// not cover them.
constexpr uint32_t GFXPTEXTURECAPS_CUBEMAP_POW2 = 0x2000;
constexpr uint32_t GFXPTEXTURECAPS_VOLUMEMAP_POW2 = 0x4000;
constexpr uint32_t GFXPTEXTURECAPS_NOPROJECTEDBUMPENV = 0x8000;

// vertexProcessingCaps
constexpr uint32_t GFXVTXPCAPS_TEXGEN = 0x1;
constexpr uint32_t GFXVTXPCAPS_MATERIALSOURCE7 = 0x2;
constexpr uint32_t GFXVTXPCAPS_DIRECTIONALLIGHTS = 0x4;
constexpr uint32_t GFXVTXPCAPS_POSITIONALLIGHTS = 0x8;
constexpr uint32_t GFXVTXPCAPS_LOCALVIEWER = 0x10;
constexpr uint32_t GFXVTXPCAPS_TWEENING = 0x20;
constexpr uint32_t GFXVTXPCAPS_TEXGEN_SPHEREMAP = 0x40;
// Set means something is missing: texture coordinate generation does not work with a non-local
// viewer.
constexpr uint32_t GFXVTXPCAPS_NO_TEXGEN_NONLOCALVIEWER = 0x80;

// fvfCaps
constexpr uint32_t GFXFVFCAPS_TEXCOORDCOUNT = 0x1;   // any texture coordinates at all
constexpr uint32_t GFXFVFCAPS_DONOTSTRIPELEMENTS = 0x2;
constexpr uint32_t GFXFVFCAPS_PSIZE = 0x4;
