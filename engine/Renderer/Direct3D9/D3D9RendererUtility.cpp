/*
 * Translates the renderer's numbers, flag words and records between the engine's and Direct3D 9's,
 * with GetD3D functions going to the device and GetGFX functions coming back. Enumerations go
 * through pair tables, through a shift where both sides run in the same order, or through a range
 * check where the numbers agree. Flag words are rebuilt bit by bit or masked. The record functions
 * at the end apply these conversions field by field. Nothing here keeps state between calls, and
 * several conversions lose detail, so a value sent there and back need not return unchanged.
 */
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/GFXAdapterInfo.h"
#include "engine/Renderer/GFXAnimationTypes.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXDeviceSettings.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXTextureStages.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Image/ImageTypes.h"
#include "engine/Renderer/Mesh/AnimationTypes.h"
#include "engine/Renderer/Mesh/MeshOptions.h"
#include "platform/gfx/GfxRenderStates.h"
#include "platform/gfx/GfxTextureStates.h"
#include "platform/os/HResult.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// Stands on the device side both for the closing value of some engine enumerations and for a
// number that could not be converted. The way back takes it as the closing value and does not log
// it.
constexpr uint32_t CONVERSION_END_VALUE = 0x7FFFFFFF;

// An engine bit (or value) and the device's value it stands for.
struct SConversionPair
{
    // In a flag table this may hold more than one bit, as in PARAMETER_FLAGS; CombineEngine then
    // sets them together.
    uint32_t engine;
    uint32_t device;
};

// Exact match on the engine column, for enumerations and not for flag words. The array is taken by
// reference so that its length is known. The fallback should be a number the caller can tell from
// a real result, or a harmless default.
template <size_t N>
uint32_t FindDevice(const SConversionPair (&table)[N], uint32_t engine, uint32_t fallback)
{
    for (const SConversionPair& pair : table) {
        if (pair.engine == engine) {
            return pair.device;
        }
    }
    return fallback;
}

// The reverse lookup. If several rows share a device value, the first one wins, so row order
// matters in such a table.
template <size_t N>
uint32_t FindEngine(const SConversionPair (&table)[N], uint32_t device, uint32_t fallback)
{
    for (const SConversionPair& pair : table) {
        if (pair.device == device) {
            return pair.engine;
        }
    }
    return fallback;
}

// Flag words: each set engine bit contributes its device value, and back.
template <size_t N>
uint32_t CombineDevice(const SConversionPair (&table)[N], uint32_t engineBits)
{
    // Zero in gives zero out, and engine bits without a row disappear without a log.
    uint32_t result = 0;
    for (const SConversionPair& pair : table) {
        if ((engineBits & pair.engine) != 0) {
            result |= pair.device;
        }
    }
    return result;
}

// Any overlap with a row's device value counts as set, so the tables used here need device values
// of one bit each. Where two rows share a device bit, both engine bits come back.
template <size_t N>
uint32_t CombineEngine(const SConversionPair (&table)[N], uint32_t deviceBits)
{
    uint32_t result = 0;
    for (const SConversionPair& pair : table) {
        if ((deviceBits & pair.device) != 0) {
            result |= pair.engine;
        }
    }
    return result;
}

// A run of engine values first..first+count-1 standing for device values
// deviceFirst.. in the same order.
bool IsInValueRun(uint32_t value, uint32_t first, uint32_t count)
{
    // The end is exclusive: first 1 and count 15 accept 1 to 15. Callers that shift rely on this
    // test before subtracting, since the numbers are unsigned and would wrap below first.
    return value >= first && value < first + count;
}

// The formats both directions pass unchanged. D32_LOCKABLE and S8_LOCKABLE
// are not among them: the engine has no use for either, and they give 0 like
// any number outside the list.
bool IsDeviceFormat(uint32_t format)
{
    using namespace platform;
    // D3DFMT_UNKNOWN is in the list, so it counts as a known format and passes as itself.
    static const uint32_t FORMATS[] = {
        D3DFMT_UNKNOWN, D3DFMT_R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
        D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_R3G3B2, D3DFMT_A8, D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4,
        D3DFMT_A2B10G10R10, D3DFMT_A8B8G8R8, D3DFMT_X8B8G8R8, D3DFMT_G16R16, D3DFMT_A2R10G10B10,
        D3DFMT_A16B16G16R16, D3DFMT_A8P8, D3DFMT_P8, D3DFMT_L8, D3DFMT_A8L8, D3DFMT_A4L4, D3DFMT_V8U8,
        D3DFMT_L6V5U5, D3DFMT_X8L8V8U8, D3DFMT_Q8W8V8U8, D3DFMT_V16U16, D3DFMT_A2W10V10U10, D3DFMT_UYVY,
        D3DFMT_R8G8_B8G8, D3DFMT_YUY2, D3DFMT_G8R8_G8B8, D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4,
        D3DFMT_DXT5, D3DFMT_D16_LOCKABLE, D3DFMT_D32, D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D24X4S4,
        D3DFMT_D16, D3DFMT_L16, D3DFMT_D32F_LOCKABLE, D3DFMT_D24FS8,
        D3DFMT_VERTEXDATA, D3DFMT_INDEX16, D3DFMT_INDEX32, D3DFMT_Q16W16V16U16, D3DFMT_MULTI2_ARGB8,
        D3DFMT_R16F, D3DFMT_G16R16F, D3DFMT_A16B16G16R16F, D3DFMT_R32F, D3DFMT_G32R32F, D3DFMT_A32B32G32R32F,
        D3DFMT_CxV8U8,
    };
    return std::find(std::begin(FORMATS), std::end(FORMATS), format) != std::end(FORMATS);
}

// Render-state value classes: engine values and the device values they
// stand for, one table a class.
const SConversionPair FILL_MODES[] = {{GFXFILL_POINT, platform::D3DFILL_POINT},
                            {GFXFILL_WIREFRAME, platform::D3DFILL_WIREFRAME},
                            {GFXFILL_SOLID, platform::D3DFILL_SOLID}};
const SConversionPair SHADE_MODES[] = {{GFXSHADE_FLAT, platform::D3DSHADE_FLAT},
                             {GFXSHADE_GOURAUD, platform::D3DSHADE_GOURAUD},
                             {GFXSHADE_PHONG, platform::D3DSHADE_PHONG}};
const SConversionPair CULL_MODES[] = {{GFXCULL_NONE, platform::D3DCULL_NONE},
                            {GFXCULL_CW, platform::D3DCULL_CW},
                            {GFXCULL_CCW, platform::D3DCULL_CCW}};
const SConversionPair FOG_MODES[] = {{GFXFOG_NONE, platform::D3DFOG_NONE},
                           {GFXFOG_EXP, platform::D3DFOG_EXP},
                           {GFXFOG_EXP2, platform::D3DFOG_EXP2},
                           {GFXFOG_LINEAR, platform::D3DFOG_LINEAR}};
const SConversionPair MATERIAL_SOURCES[] = {{GFXMCS_MATERIAL, platform::D3DMCS_MATERIAL},
                                  {GFXMCS_COLOR1, platform::D3DMCS_COLOR1},
                                  {GFXMCS_COLOR2, platform::D3DMCS_COLOR2}};
// A table and not a shift, because the device numbers have gaps: tweening is 255 and zero weights
// 256.
const SConversionPair VERTEX_BLENDS[] = {{GFXVBF_DISABLE, platform::D3DVBF_DISABLE},
                               {GFXVBF_1WEIGHTS, platform::D3DVBF_1WEIGHTS},
                               {GFXVBF_2WEIGHTS, platform::D3DVBF_2WEIGHTS},
                               {GFXVBF_3WEIGHTS, platform::D3DVBF_3WEIGHTS},
                               {GFXVBF_TWEENING, platform::D3DVBF_TWEENING},
                               {GFXVBF_0WEIGHTS, platform::D3DVBF_0WEIGHTS}};
const SConversionPair PATCH_EDGES[] = {{GFXPATCHEDGE_DISCRETE, platform::D3DPATCHEDGE_DISCRETE},
                             {GFXPATCHEDGE_CONTINUOUS, platform::D3DPATCHEDGE_CONTINUOUS}};
// Read only on the way back from the device; the forward direction decides by a single comparison
// in GetD3DDebugMonitorToken.
const SConversionPair MONITOR_TOKENS[] = {{GFXDMT_ENABLE, platform::D3DDMT_ENABLE}, {GFXDMT_DISABLE, platform::D3DDMT_DISABLE}};
const SConversionPair BLEND_OPS[] = {{GFXBLENDOP_ADD, platform::D3DBLENDOP_ADD},
                           {GFXBLENDOP_SUBTRACT, platform::D3DBLENDOP_SUBTRACT},
                           {GFXBLENDOP_REVSUBTRACT, platform::D3DBLENDOP_REVSUBTRACT},
                           {GFXBLENDOP_MIN, platform::D3DBLENDOP_MIN},
                           {GFXBLENDOP_MAX, platform::D3DBLENDOP_MAX}};
// The device numbers are 1, 2, 3 and 5, so the quintic degree would be wrong under a plain shift.
const SConversionPair DEGREES[] = {{GFXDEGREE_LINEAR, platform::D3DDEGREE_LINEAR},
                         {GFXDEGREE_QUADRATIC, platform::D3DDEGREE_QUADRATIC},
                         {GFXDEGREE_CUBIC, platform::D3DDEGREE_CUBIC},
                         {GFXDEGREE_QUINTIC, platform::D3DDEGREE_QUINTIC}};
// These are channel bits that may be set together, so the table is used with CombineDevice and
// CombineEngine and not with the single-value lookups.
const SConversionPair COLOUR_WRITES[] = {{GFXCOLORWRITEENABLE_ALPHA, platform::D3DCOLORWRITEENABLE_ALPHA},
                               {GFXCOLORWRITEENABLE_BLUE, platform::D3DCOLORWRITEENABLE_BLUE},
                               {GFXCOLORWRITEENABLE_GREEN, platform::D3DCOLORWRITEENABLE_GREEN},
                               {GFXCOLORWRITEENABLE_RED, platform::D3DCOLORWRITEENABLE_RED}};

// Tells how the value of a render state is to be read. The same number means different things for
// different states, so a value cannot be converted without its state. A new class needs a case in
// both GetD3DRenderStateValue and GetGFXRenderStateValue.
enum EValueClass
{
    VALUE_PLAIN,
    VALUE_ZBUFFER,
    VALUE_FILL,
    VALUE_SHADE,
    VALUE_BLEND,
    VALUE_CULL,
    VALUE_CMP,
    VALUE_FOG,
    VALUE_STENCILOP,
    VALUE_MATERIAL_SOURCE,
    VALUE_VERTEX_BLEND,
    VALUE_PATCH_EDGE,
    VALUE_MONITOR_TOKEN,
    VALUE_COLOUR_WRITE,
    VALUE_BLEND_OP,
    VALUE_DEGREE,
};

// Shared by both directions, so a state cannot be converted as one class on the way out and as
// another on the way back.
EValueClass GetValueClass(uint32_t state)
{
    switch (state) {
    case GFXRS_ZENABLE:
        return VALUE_ZBUFFER;
    case GFXRS_FILLMODE:
        return VALUE_FILL;
    case GFXRS_SHADEMODE:
        return VALUE_SHADE;
    // Colour and alpha blend factors draw on the same set of values.
    case GFXRS_SRCBLEND:
    case GFXRS_DESTBLEND:
    case GFXRS_SRCBLENDALPHA:
    case GFXRS_DESTBLENDALPHA:
        return VALUE_BLEND;
    case GFXRS_CULLMODE:
        return VALUE_CULL;
    case GFXRS_ZFUNC:
    case GFXRS_ALPHAFUNC:
    case GFXRS_STENCILFUNC:
    case GFXRS_CCW_STENCILFUNC:
        return VALUE_CMP;
    case GFXRS_FOGTABLEMODE:
    case GFXRS_FOGVERTEXMODE:
        return VALUE_FOG;
    // The clockwise and counter-clockwise stencil states share one set of operations.
    case GFXRS_STENCILFAIL:
    case GFXRS_STENCILZFAIL:
    case GFXRS_STENCILPASS:
    case GFXRS_CCW_STENCILFAIL:
    case GFXRS_CCW_STENCILZFAIL:
    case GFXRS_CCW_STENCILPASS:
        return VALUE_STENCILOP;
    case GFXRS_DIFFUSEMATERIALSOURCE:
    case GFXRS_SPECULARMATERIALSOURCE:
    case GFXRS_AMBIENTMATERIALSOURCE:
    case GFXRS_EMISSIVEMATERIALSOURCE:
        return VALUE_MATERIAL_SOURCE;
    case GFXRS_VERTEXBLEND:
        return VALUE_VERTEX_BLEND;
    case GFXRS_PATCHEDGESTYLE:
        return VALUE_PATCH_EDGE;
    case GFXRS_DEBUGMONITORTOKEN:
        return VALUE_MONITOR_TOKEN;
    case GFXRS_COLORWRITEENABLE:
    case GFXRS_COLORWRITEENABLE1:
    case GFXRS_COLORWRITEENABLE2:
    case GFXRS_COLORWRITEENABLE3:
        return VALUE_COLOUR_WRITE;
    case GFXRS_BLENDOP:
    case GFXRS_BLENDOPALPHA:
        return VALUE_BLEND_OP;
    case GFXRS_POSITIONDEGREE:
    case GFXRS_NORMALDEGREE:
        return VALUE_DEGREE;
    // States not named above carry a value that passes unchanged. A state with its own enumeration
    // must be listed, or its engine number would reach the device untranslated.
    default:
        return VALUE_PLAIN;
    }
}

// Texture arguments: the engine's one bit a selector and the device's
// selector value.
const SConversionPair TEXTURE_ARG_SELECTORS[] = {
    {0x1, platform::D3DTA_CONSTANT}, {0x2, platform::D3DTA_CURRENT}, {0x4, platform::D3DTA_DIFFUSE},
    {0x8, platform::D3DTA_SELECTMASK}, {0x10, platform::D3DTA_SPECULAR}, {0x20, platform::D3DTA_TEMP},
    {0x40, platform::D3DTA_TEXTURE}, {0x80, platform::D3DTA_TFACTOR},
};
// Kept apart from the selectors because modifiers are true bits on the device side and are added
// to a selector, while the selectors are plain numbers.
const SConversionPair TEXTURE_ARG_MODIFIERS[] = {{0x100, platform::D3DTA_ALPHAREPLICATE}, {0x200, platform::D3DTA_COMPLEMENT}};

// The engine gives each filter a bit, but the device numbers them, and with a gap after
// anisotropic, which is 3 while the pyramidal filter is 6.
const SConversionPair TEXTURE_FILTERS[] = {
    {0x1, platform::D3DTEXF_NONE},          {0x2, platform::D3DTEXF_POINT},
    {0x4, platform::D3DTEXF_LINEAR},        {0x8, platform::D3DTEXF_ANISOTROPIC},
    {0x10, platform::D3DTEXF_PYRAMIDALQUAD}, {0x20, platform::D3DTEXF_GAUSSIANQUAD},
    {0x40, platform::D3DTEXF_CONVOLUTIONMONO},
};

// Here a base filter may be combined with mirror, dither and sRGB bits, so a word may match
// several rows.
const SConversionPair IMAGE_FILTERS[] = {
    {0x1, IMAGE_FILTER_NONE},        {0x2, IMAGE_FILTER_POINT},       {0x4, IMAGE_FILTER_LINEAR},
    {0x8, IMAGE_FILTER_TRIANGLE},    {0x10, IMAGE_FILTER_BOX},        {0x20, IMAGE_FILTER_MIRROR_U},
    {0x40, IMAGE_FILTER_MIRROR_V},   {0x80, IMAGE_FILTER_MIRROR_W},   {0x100, IMAGE_FILTER_MIRROR},
    {0x200, IMAGE_FILTER_DITHER},    {0x400, IMAGE_FILTER_SRGB_IN},   {0x800, IMAGE_FILTER_SRGB_OUT},
    {0x1000, IMAGE_FILTER_SRGB},
};

// Only the operations that the two shifts in GetD3DTextureOp and GetGFXTextureOp leave out. The
// last row ties the engine's closing value to the device's.
const SConversionPair TEXTURE_OPS[] = {
    {14, platform::D3DTOP_BLENDCURRENTALPHA}, {21, platform::D3DTOP_DOTPRODUCT3},
    {22, platform::D3DTOP_MULTIPLYADD},       {23, platform::D3DTOP_LERP},
    {24, CONVERSION_END_VALUE},
};

// Types 0 to 10 are shifted by one and need no row. From 11 on the device numbers have gaps, for
// example between 24 for the transform flags and 26 for the first colour argument.
const SConversionPair TEXTURE_STAGE_STATES[] = {
    {11, platform::D3DTSS_BUMPENVLSCALE}, {12, platform::D3DTSS_BUMPENVLOFFSET},
    {13, platform::D3DTSS_TEXTURETRANSFORMFLAGS}, {14, platform::D3DTSS_COLORARG0},
    {15, platform::D3DTSS_ALPHAARG0}, {16, platform::D3DTSS_RESULTARG},
    {17, platform::D3DTSS_CONSTANT}, {18, CONVERSION_END_VALUE},
};

// Zero means unused to the engine but FLOAT1 to the device, whose unused type is 17. Both lookups
// therefore pass an explicit unused fallback; a plain 0 would turn an unknown type into a FLOAT1
// on the device side.
const SConversionPair DECL_TYPES[] = {
    {1, platform::D3DDECLTYPE_FLOAT1},     {2, platform::D3DDECLTYPE_FLOAT2},
    {3, platform::D3DDECLTYPE_FLOAT3},     {4, platform::D3DDECLTYPE_FLOAT4},
    {5, platform::D3DDECLTYPE_D3DCOLOR},   {6, platform::D3DDECLTYPE_FLOAT16_2},
    {7, platform::D3DDECLTYPE_FLOAT16_4},  {8, platform::D3DDECLTYPE_SHORT2},
    {9, platform::D3DDECLTYPE_SHORT2N},    {10, platform::D3DDECLTYPE_SHORT4},
    {11, platform::D3DDECLTYPE_SHORT4N},   {12, platform::D3DDECLTYPE_USHORT2N},
    {13, platform::D3DDECLTYPE_USHORT4N},  {14, platform::D3DDECLTYPE_UDEC3},
    {15, platform::D3DDECLTYPE_DEC3N},     {16, platform::D3DDECLTYPE_UBYTE4},
    {17, platform::D3DDECLTYPE_UBYTE4N},   {0, platform::D3DDECLTYPE_UNUSED},
};

// The usage bits that have the same meaning and number on both sides. N-patches are left out:
// GetD3DUsage adds that bit, so it can go to the device but is dropped on the way back.
const uint32_t USAGE_BITS = platform::D3DUSAGE_RENDERTARGET | platform::D3DUSAGE_DEPTHSTENCIL |
                            platform::D3DUSAGE_WRITEONLY | platform::D3DUSAGE_SOFTWAREPROCESSING |
                            platform::D3DUSAGE_DONOTCLIP | platform::D3DUSAGE_POINTS | platform::D3DUSAGE_RTPATCHES |
                            platform::D3DUSAGE_DYNAMIC | platform::D3DUSAGE_AUTOGENMIPMAP | platform::D3DUSAGE_DMAP;

const uint32_t PRESENT_FLAG_BITS = platform::D3DPRESENTFLAG_LOCKABLE_BACKBUFFER |
                                   platform::D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL |
                                   platform::D3DPRESENTFLAG_DEVICECLIP | platform::D3DPRESENTFLAG_VIDEO;

// The mesh module's option flags, in the engine's bit order from 0x1 up.
const uint32_t MESH_OPTIONS[] = {
    D3DXMESH_32BIT,        D3DXMESH_DONOTCLIP,    D3DXMESH_POINTS,       D3DXMESH_RTPATCHES,
    D3DXMESH_NPATCHES,     D3DXMESH_VB_SYSTEMMEM, D3DXMESH_VB_MANAGED,   D3DXMESH_VB_WRITEONLY,
    D3DXMESH_VB_DYNAMIC,   D3DXMESH_VB_SOFTWAREPROCESSING,               D3DXMESH_IB_SYSTEMMEM,
    D3DXMESH_IB_MANAGED,   D3DXMESH_IB_WRITEONLY, D3DXMESH_IB_DYNAMIC,   D3DXMESH_IB_SOFTWAREPROCESSING,
    D3DXMESH_VB_SHARE,     D3DXMESH_USEHWONLY,    D3DXMESH_SYSTEMMEM,    D3DXMESH_MANAGED,
    D3DXMESH_WRITEONLY,    D3DXMESH_DYNAMIC,      D3DXMESH_SOFTWAREPROCESSING,
};

// The flags are combined, so several optimisations can be asked for in one word.
const SConversionPair MESH_OPTIMIZE_FLAGS[] = {
    {GFXMESHOPT_COMPACT, D3DXMESHOPT_COMPACT},           {GFXMESHOPT_ATTRSORT, D3DXMESHOPT_ATTRSORT},
    {GFXMESHOPT_VERTEXCACHE, D3DXMESHOPT_VERTEXCACHE},   {GFXMESHOPT_STRIPREORDER, D3DXMESHOPT_STRIPREORDER},
    {GFXMESHOPT_IGNOREVERTS, D3DXMESHOPT_IGNOREVERTS},   {GFXMESHOPT_DONOTSPLIT, D3DXMESHOPT_DONOTSPLIT},
    {GFXMESHOPT_DEVICEINDEPENDENT, D3DXMESHOPT_DEVICEINDEPENDENT},
};

// The effect module's compile flags. Optimisation level 1 is the default
// and has no flag of its own.
const SConversionPair SHADER_FLAGS[] = {
    {0x1, 0x1},     {0x2, 0x2},     {0x4, 0x4},       {0x8, 0x8},       {0x10, 0x10},    {0x20, 0x20},
    {0x40, 0x40},   {0x80, 0x80},   {0x100, 0x100},   {0x200, 0x200},   {0x400, 0x400},
    {0x800, 0x1000},   /* ENABLE_BACKWARDS_COMPATIBILITY */
    {0x1000, 0x2000},  /* IEEE_STRICTNESS */
    {0x2000, 0x4000},  /* OPTIMIZATION_LEVEL0 */
    {0x8000, 0xC000},  /* OPTIMIZATION_LEVEL2 */
    {0x10000, 0x8000}, /* OPTIMIZATION_LEVEL3 */
};

// The effect module's state-saving flags.
constexpr uint32_t FX_DONOTSAVESTATE = 0x1;
constexpr uint32_t FX_DONOTSAVESHADERSTATE = 0x2;
constexpr uint32_t FX_DONOTSAVESAMPLERSTATE = 0x4;
constexpr uint32_t FX_NOT_CLONEABLE = 0x800;
constexpr uint32_t FX_LARGEADDRESSAWARE = 0x20000;
// Each of the three state-saving flags can be asked for by two engine bits: 0x4 and 0x20 both give
// FX_DONOTSAVESTATE. Coming back, device bit 0x1 sets both, so engine 0x4 returns as 0x24.
const SConversionPair EFFECT_FLAGS[] = {
    {0x1, FX_DONOTSAVESAMPLERSTATE}, {0x2, FX_DONOTSAVESHADERSTATE}, {0x4, FX_DONOTSAVESTATE},
    {0x8, FX_NOT_CLONEABLE},         {0x10, FX_LARGEADDRESSAWARE},   {0x20, FX_DONOTSAVESTATE},
    {0x40, FX_DONOTSAVESAMPLERSTATE}, {0x80, FX_DONOTSAVESHADERSTATE},
};
// A parameter's description flags: shared, literal, annotation.
const SConversionPair PARAMETER_FLAGS[] = {{0x4 | 0x20, 0x1}, {0x2 | 0x80, 0x2}, {0x1 | 0x40, 0x4}};

// The capability record's flag words: device bit, engine bit.
struct SCapsBitPair
{
    // The device bit comes first here, the reverse of SConversionPair. Mixing the two orders up
    // would compile and give wrong capabilities, which is what the separate type guards against.
    uint32_t device;
    uint32_t engine;
};

// Moves capability bits to the engine's numbering, in one direction only. For example DEV_BITS
// turns 0x10 | 0x80000 into 0x1 | 0x4000 = 0x4001. Device bits without a row are dropped, so the
// engine never sees a bit it has no number for.
template <size_t N>
uint32_t RenumberCaps(const SCapsBitPair (&table)[N], uint32_t deviceBits)
{
    uint32_t result = 0;
    for (const SCapsBitPair& pair : table) {
        if ((deviceBits & pair.device) != 0) {
            result |= pair.engine;
        }
    }
    return result;
}

const SCapsBitPair CAPS_BITS[] = {{0x20000, 0x1}};
const SCapsBitPair CAPS2_BITS[] = {
    {0x20000, 0x2}, {0x100000, 0x4}, {0x10000000, 0x10}, {0x20000000, 0x20}, {0x40000000, 0x40}};
const SCapsBitPair CAPS3_BITS[] = {{0x20, 0x100}, {0x80, 0x200}, {0x100, 0x400}, {0x200, 0x800}};
// The low four intervals move up by one bit while the top bit stays: 0x80000001 becomes
// 0x80000002.
const SCapsBitPair PRESENT_INTERVAL_BITS[] = {
    {0x1, 0x2}, {0x2, 0x4}, {0x4, 0x8}, {0x8, 0x10}, {0x80000000u, 0x80000000u}};
const SCapsBitPair CURSOR_BITS[] = {{0x1, 0x1}, {0x2, 0x2}};
// The engine's numbers are packed without gaps. Device bit 0x40000 has no row, so 0x20000 maps to
// 0x2000 and the next device bit listed, 0x80000, to 0x4000.
const SCapsBitPair DEV_BITS[] = {
    {0x10, 0x1},         {0x20, 0x2},        {0x40, 0x4},        {0x80, 0x8},        {0x100, 0x10},
    {0x200, 0x20},       {0x400, 0x40},      {0x800, 0x80},      {0x1000, 0x100},    {0x2000, 0x200},
    {0x4000, 0x400},     {0x8000, 0x800},    {0x10000, 0x1000},  {0x20000, 0x2000},  {0x80000, 0x4000},
    {0x100000, 0x8000},  {0x200000, 0x10000}, {0x400000, 0x20000}, {0x800000, 0x40000}, {0x1000000, 0x80000},
};
const SCapsBitPair PRIMITIVE_MISC_BITS[] = {
    {0x2, 0x1},      {0x10, 0x2},     {0x20, 0x4},      {0x40, 0x8},      {0x80, 0x10},    {0x100, 0x20},
    {0x200, 0x40},   {0x400, 0x80},   {0x800, 0x100},   {0x1000, 0x200},  {0x4000, 0x400}, {0x8000, 0x800},
    {0x10000, 0x1000}, {0x20000, 0x2000}, {0x40000, 0x4000}, {0x100000, 0x8000},
};
// The order is kept but the gaps are closed, so a device mask cannot be tested against an engine
// bit without going through this table.
const SCapsBitPair RASTER_BITS[] = {
    {0x1, 0x1},        {0x10, 0x2},       {0x80, 0x4},        {0x100, 0x8},       {0x2000, 0x10},
    {0x8000, 0x20},    {0x10000, 0x40},   {0x20000, 0x80},    {0x40000, 0x100},   {0x100000, 0x200},
    {0x200000, 0x400}, {0x400000, 0x800}, {0x1000000, 0x1000}, {0x2000000, 0x2000}, {0x4000000, 0x4000},
    {0x8000000, 0x8000},
};
const SCapsBitPair SHADE_BITS[] = {{0x8, 0x1}, {0x200, 0x2}, {0x4000, 0x4}, {0x80000, 0x8}};
const SCapsBitPair TEXTURE_BITS[] = {
    {0x1, 0x1},       {0x2, 0x2},       {0x4, 0x4},       {0x20, 0x8},       {0x40, 0x10},     {0x80, 0x20},
    {0x100, 0x40},    {0x400, 0x80},    {0x800, 0x100},   {0x2000, 0x200},   {0x4000, 0x400},  {0x8000, 0x800},
    {0x10000, 0x1000}, {0x20000, 0x2000}, {0x40000, 0x4000}, {0x200000, 0x8000},
};
// The magnification bits come first in the engine's word and the minification bits after them:
// device 0x1000000 becomes 0x1 and device 0x100 becomes 0x20. The mip bits follow from 0x400.
const SCapsBitPair FILTER_BITS[] = {
    {0x1000000, 0x1}, {0x2000000, 0x2}, {0x4000000, 0x4}, {0x8000000, 0x8}, {0x10000000, 0x10}, {0x100, 0x20},
    {0x200, 0x40},    {0x400, 0x80},    {0x800, 0x100},   {0x1000, 0x200},  {0x10000, 0x400},   {0x20000, 0x800},
};
// A subset of FILTER_BITS with the same engine numbers, so code testing engine filter bits can
// treat both words alike.
const SCapsBitPair STRETCH_FILTER_BITS[] = {{0x1000000, 0x1}, {0x2000000, 0x2}, {0x100, 0x20}, {0x200, 0x40}};
// The order changes here as well as the numbering: device 0x1 | 0x2 becomes 0x20 | 0x8 = 0x28.
const SCapsBitPair ADDRESS_BITS[] = {{0x8, 0x1}, {0x4, 0x2}, {0x10, 0x4}, {0x2, 0x8}, {0x20, 0x10}, {0x1, 0x20}};
// Reordered like the address bits: device 0x1 | 0x2 becomes 0x10 | 0x20 = 0x30.
const SCapsBitPair LINE_BITS[] = {{0x8, 0x1}, {0x20, 0x2}, {0x4, 0x4}, {0x10, 0x8}, {0x1, 0x10}, {0x2, 0x20}};
const SCapsBitPair VERTEX_PROCESSING_BITS[] = {
    {0x1, 0x1}, {0x2, 0x2}, {0x8, 0x4}, {0x10, 0x8}, {0x20, 0x10}, {0x40, 0x20}, {0x100, 0x40}, {0x200, 0x80}};

// The output size must be at least 1, since the terminator is written even for an empty text. A
// longer text is cut: with room for 4, "abcdef" becomes "abc". Bytes after the terminator are left
// as they were.
void CopyIdentifierText(char* out, size_t outSize, const char* in, size_t inSize)
{
    // The device's fields need not hold a terminator: copy at most what both
    // sides hold and always end the text.
    size_t length = 0;
    // The size tests stand before the read of in[length], so a field filled to its last byte is
    // not read past its end. The + 1 keeps room for the terminator.
    while (length < inSize && length + 1 < outSize && in[length] != '\0') {
        ++length;
    }
    std::memcpy(out, in, length);
    out[length] = '\0';
}
} // namespace

// Device formats pass through unchanged; the engine's own numbers from 118 to 134 become the
// nearest format Direct3D 9 has, with a warning for some of the lossy choices. A number that is
// neither gives D3DFMT_UNKNOWN without a log.
uint32_t GetD3DFormat(uint32_t format)
{
    using namespace platform;
    // Must come before the pass-through, because X8B8G8R8 is also in the known list and would
    // otherwise be returned as it is. Red and blue change places in memory, so pixels written for
    // the requested layout need the other order.
    if (format == D3DFMT_X8B8G8R8) {
        return D3DFMT_X8R8G8B8;
    }
    if (IsDeviceFormat(format)) {
        return format;
    }
    switch (format) {
    case 118:
    case 119:
        return D3DFMT_A32B32G32R32F;
    case 120:
    case 121:
        EchoDebugMessage("WARNING: (CD3D9Renderer) 128-bit short/int formats not supported in Direct3D 9. "
                         "Converting to a 64-bit integer format.");
        return D3DFMT_A16B16G16R16;
    case 122:
    case 123:
    case 124:
    // These formats have no replacement. The caller gets D3DFMT_UNKNOWN, the same result as for an
    // unknown number, and only the log tells them apart.
    case 125:
        EchoDebugMessage("WARNING: (CD3D9Renderer) 96-bit color formats not supported by Direct3D 9. No "
                         "conversions made.");
        return D3DFMT_UNKNOWN;
    case 126:
    case 127:
        return D3DFMT_A16B16G16R16F;
    // Formats 128 and 130 turn into floating point with a warning, while 129 and 131 below become
    // the 16-bit integer format without one.
    case 128:
    case 130:
        EchoDebugMessage("WARNING: (CD3D9Renderer) 64-bit normalized fixed-point formats not supported by "
                         "Direct3D 9. Converting to 64-bit floating-point format.");
        return D3DFMT_A16B16G16R16F;
    case 129:
    case 131:
        return D3DFMT_A16B16G16R16;
    case 132:
        EchoDebugMessage("WARNING: (CD3D9Renderer) 64-bit depth stencil formats (D32_FLOAT_S8X24) not "
                         "supported by Direct3D 9. Converting to D24F_S8");
        return D3DFMT_D24FS8;
    case 133:
        EchoDebugMessage("WARNING: (CD3D9Renderer) Direct3D 9 only supports a 32-bit floating-point depth "
                         "buffer in a _LOCKABLE format. Conversion made.");
        return D3DFMT_D32F_LOCKABLE;
    case 134:
        return D3DFMT_D24S8;
    default:
        return D3DFMT_UNKNOWN;
    }
}

// Not an inverse of GetD3DFormat: engine format 134 goes out as D24S8 and comes back as D24S8, not
// as 134. Formats the engine does not know give 0 without a log.
uint32_t GetGFXFormat(uint32_t format)
{
    if (format == platform::D3DFMT_X8B8G8R8) {
        return platform::D3DFMT_X8R8G8B8;
    }
    return IsDeviceFormat(format) ? format : 0;
}

// Meant for choosing display formats, so it covers only those with alpha that matter there. A
// texture format such as A8 also gives 0.
uint32_t GetD3DFormatAlphaBits(uint32_t format)
{
    using namespace platform;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A8R3G3B2:
        return 8;
    case D3DFMT_A4R4G4B4:
        return 4;
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A2R10G10B10:
        return 2;
    case D3DFMT_A1R5G5B5:
        return 1;
    default:
        // A8B8G8R8 included: the settings never offer it as a display format.
        return 0;
    }
}

// Gives the width of the narrowest colour channel, so a minimum compared against it holds for red,
// green and blue alike. R5G6B5 gives 5 and not 6, and R3G3B2 gives 2.
uint32_t GetD3DFormatColorChannelBits(uint32_t format)
{
    using namespace platform;
    switch (format) {
    case D3DFMT_R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 8;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        return 5;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        return 4;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8R3G3B2:
        return 2;
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A2R10G10B10:
        return 10;
    default:
        return 0;
    }
}

// Counts only the depth part: D24X4S4 gives 24, and its 4 stencil bits come from
// GetD3DFormatStencilBits. A format that is not a depth format gives 0.
uint32_t GetD3DFormatDepthBits(uint32_t format)
{
    using namespace platform;
    switch (format) {
    case D3DFMT_D32:
        return 32;
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
        return 24;
    case D3DFMT_D16:
        return 16;
    case D3DFMT_D15S1:
        return 15;
    default:
        // The lockable and floating-point depths are never offered as a
        // device's depth buffer: 0 keeps them below every minimum.
        return 0;
    }
}

// D24FS8 falls to the default and gives 0, in line with its depth, which is reported as 0 too.
uint32_t GetD3DFormatStencilBits(uint32_t format)
{
    using namespace platform;
    switch (format) {
    case D3DFMT_D24S8:
        return 8;
    case D3DFMT_D24X4S4:
        return 4;
    case D3DFMT_D15S1:
        return 1;
    default:
        return 0;
    }
}

// The engine numbers its states from 0 without gaps and uses them as indices into the id table, so
// that table must stay in the engine's order. The range check also protects the array read.
uint32_t GetD3DRenderState(uint32_t state)
{
    if (state >= GFXRS_COUNT) {
        EchoDebugMessage("ERROR: Invalid parameter passed to ::GetD3DRenderState.");
        // Handed back as it came: the caller's own range check then refuses it.
        return state;
    }
    return platform::RENDER_STATE_IDS[state];
}

// Serves both directions, and GetGFXRenderStateValue calls it too. A value that is none of the
// three turns depth testing off.
uint32_t GetD3DZBufferType(uint32_t value)
{
    // Off, on and w-buffer have the same numbers on both sides.
    return value == GFXZB_TRUE || value == GFXZB_USEW ? value : GFXZB_FALSE;
}

// An unknown mode gives 0, which is not a Direct3D 9 fill mode: they start at 1. The shade and
// cull conversions below behave the same way.
uint32_t GetD3DFillMode(uint32_t value)
{
    return FindDevice(FILL_MODES, value, 0);
}

uint32_t GetD3DShadeMode(uint32_t value)
{
    return FindDevice(SHADE_MODES, value, 0);
}

// Both sides list the same 15 factors in the same order, so only the start of the run differs: the
// third engine factor becomes D3DBLEND_ZERO + 2. Outside the run the result is 0, which is no
// valid factor. Inserting a factor on one side only would shift those after it.
uint32_t GetD3DBlend(uint32_t value)
{
    return IsInValueRun(value, GFXBLEND_ZERO, 15) ? value - GFXBLEND_ZERO + platform::D3DBLEND_ZERO : 0;
}

uint32_t GetD3DCull(uint32_t value)
{
    return FindDevice(CULL_MODES, value, 0);
}

// Eight comparisons, from never to always, in the same order on both sides. Unknown gives 0, which
// is below the device's first one.
uint32_t GetD3DCmpFunc(uint32_t value)
{
    return IsInValueRun(value, GFXCMP_NEVER, 8) ? value - GFXCMP_NEVER + platform::D3DCMP_NEVER : 0;
}

// Here the fallback 0 is itself a real value, D3DFOG_NONE, so an unknown mode means no table or
// vertex fog and cannot be told from a deliberate none.
uint32_t GetD3DFogMode(uint32_t value)
{
    return FindDevice(FOG_MODES, value, 0);
}

// The same shift as for comparisons, over the eight stencil operations starting with keep.
uint32_t GetD3DStencilOp(uint32_t value)
{
    return IsInValueRun(value, GFXSTENCILOP_KEEP, 8) ? value - GFXSTENCILOP_KEEP + platform::D3DSTENCILOP_KEEP : 0;
}

// An unknown source falls back to 0, which the device reads as the material's own colour.
uint32_t GetD3DMaterialColorSource(uint32_t value)
{
    return FindDevice(MATERIAL_SOURCES, value, 0);
}

// The fallback 0 equals D3DVBF_DISABLE, so an unknown value switches vertex blending off.
uint32_t GetD3DVertexBlendFlags(uint32_t value)
{
    return FindDevice(VERTEX_BLENDS, value, 0);
}

uint32_t GetD3DPatchEdgeStyle(uint32_t value)
{
    return FindDevice(PATCH_EDGES, value, 0);
}

uint32_t GetD3DDebugMonitorToken(uint32_t value)
{
    // Only an explicit enable turns the monitor on.
    return value == GFXDMT_ENABLE ? platform::D3DDMT_ENABLE : platform::D3DDMT_DISABLE;
}

uint32_t GetD3DBlendOp(uint32_t value)
{
    return FindDevice(BLEND_OPS, value, 0);
}

uint32_t GetD3DColorWriteMask(uint32_t mask)
{
    // The table holds the four channel bits only: higher bits fall away.
    return CombineDevice(COLOUR_WRITES, mask);
}

uint32_t GetD3DDegreeType(uint32_t value)
{
    return FindDevice(DEGREES, value, 0);
}

uint32_t GetGFXFillMode(uint32_t value)
{
    return FindEngine(FILL_MODES, value, 0);
}

uint32_t GetGFXShadeMode(uint32_t value)
{
    return FindEngine(SHADE_MODES, value, 0);
}

// The mirror of GetD3DBlend, with the same count of 15. Both counts have to change together.
uint32_t GetGFXBlend(uint32_t value)
{
    return IsInValueRun(value, platform::D3DBLEND_ZERO, 15) ? value - platform::D3DBLEND_ZERO + GFXBLEND_ZERO : 0;
}

uint32_t GetGFXCull(uint32_t value)
{
    return FindEngine(CULL_MODES, value, 0);
}

uint32_t GetGFXCmpFunc(uint32_t value)
{
    return IsInValueRun(value, platform::D3DCMP_NEVER, 8) ? value - platform::D3DCMP_NEVER + GFXCMP_NEVER : 0;
}

// Pair it with GetD3DRenderState, which converts the state's number; this one takes the engine's
// state and not the device's. For GFXRS_ZFUNC the value is shifted as a comparison, for
// GFXRS_COLORWRITEENABLE it is rebuilt bit by bit, and a state without a class keeps its value.
uint32_t GetD3DRenderStateValue(uint32_t state, uint32_t value)
{
    switch (GetValueClass(state)) {
    case VALUE_PLAIN:
        return value;
    case VALUE_ZBUFFER:
        return GetD3DZBufferType(value);
    case VALUE_FILL:
        return GetD3DFillMode(value);
    case VALUE_SHADE:
        return GetD3DShadeMode(value);
    case VALUE_BLEND:
        return GetD3DBlend(value);
    case VALUE_CULL:
        return GetD3DCull(value);
    case VALUE_CMP:
        return GetD3DCmpFunc(value);
    case VALUE_FOG:
        return GetD3DFogMode(value);
    case VALUE_STENCILOP:
        return GetD3DStencilOp(value);
    case VALUE_MATERIAL_SOURCE:
        return GetD3DMaterialColorSource(value);
    case VALUE_VERTEX_BLEND:
        return GetD3DVertexBlendFlags(value);
    case VALUE_PATCH_EDGE:
        return GetD3DPatchEdgeStyle(value);
    case VALUE_MONITOR_TOKEN:
        return GetD3DDebugMonitorToken(value);
    case VALUE_COLOUR_WRITE:
        return GetD3DColorWriteMask(value);
    case VALUE_BLEND_OP:
        return GetD3DBlendOp(value);
    case VALUE_DEGREE:
        return GetD3DDegreeType(value);
    }
    // The switch returns for each class, so this is reached only if a class has no case; the value
    // then passes as plain.
    return value;
}

// The state is still the engine's number; only the value comes from the device. Numbers the tables
// do not know give 0 in the table and run classes.
uint32_t GetGFXRenderStateValue(uint32_t state, uint32_t value)
{
    switch (GetValueClass(state)) {
    case VALUE_PLAIN:
        return value;
    case VALUE_ZBUFFER:
        // The depth buffer types have the same numbers on both sides, so the forward function is
        // correct here too.
        return GetD3DZBufferType(value);
    case VALUE_FILL:
        return GetGFXFillMode(value);
    case VALUE_SHADE:
        return GetGFXShadeMode(value);
    case VALUE_BLEND:
        return GetGFXBlend(value);
    case VALUE_CULL:
        return GetGFXCull(value);
    case VALUE_CMP:
        return GetGFXCmpFunc(value);
    case VALUE_FOG:
        return FindEngine(FOG_MODES, value, 0);
    case VALUE_STENCILOP:
        return IsInValueRun(value, platform::D3DSTENCILOP_KEEP, 8)
                   ? value - platform::D3DSTENCILOP_KEEP + GFXSTENCILOP_KEEP
                   : 0;
    case VALUE_MATERIAL_SOURCE:
        return FindEngine(MATERIAL_SOURCES, value, 0);
    case VALUE_VERTEX_BLEND:
        return FindEngine(VERTEX_BLENDS, value, 0);
    case VALUE_PATCH_EDGE:
        return FindEngine(PATCH_EDGES, value, 0);
    case VALUE_MONITOR_TOKEN:
        // An unknown token gives 0 here, while the forward direction turns anything but enable
        // into disable.
        return FindEngine(MONITOR_TOKENS, value, 0);
    case VALUE_COLOUR_WRITE:
        return CombineEngine(COLOUR_WRITES, value);
    case VALUE_BLEND_OP:
        return FindEngine(BLEND_OPS, value, 0);
    case VALUE_DEGREE:
        return FindEngine(DEGREES, value, 0);
    }
    return value;
}

// A usage above FOG is logged but still returned unchanged, so the log line is the only sign of it
// and the caller has to act on its own checks.
uint32_t GetD3DDeclUsage(uint32_t usage)
{
    if (usage > platform::D3DDECLUSAGE_FOG) {
        EchoDebugMessage("ERROR: D3D9RendererUtility::GetD3DDeclUsage called with an invalid parameter.");
    }
    return usage;
}

// Only the low byte holds the usage: 0x105 is read as 5. The range test is made on that byte, so
// higher bits do not cause a log line.
uint32_t GetGFXDeclUsage(uint32_t usage)
{
    const uint32_t low = usage & 0xFF;
    if (low > platform::D3DDECLUSAGE_FOG) {
        EchoDebugMessage("ERROR: D3D9RendererUtility::GetGFXDeclUsage called with an invalid parameter.");
    }
    return low;
}

// Methods 1 to 6 have the same number on both sides; 0 and anything above 6 become the default
// method without a log.
uint32_t GetD3DDeclMethod(uint32_t method)
{
    return IsInValueRun(method, 1, 6) ? method : platform::D3DDECLMETHOD_DEFAULT;
}

uint32_t GetGFXDeclMethod(uint32_t method)
{
    return IsInValueRun(method, 1, 6) ? method : GFXDECLMETHOD_DEFAULT;
}

// Engine type 3 gives D3DDECLTYPE_FLOAT3, which the device numbers 2, so passing the engine's
// number straight on would pick the next larger type. Unknown types become unused.
uint32_t GetD3DDeclType(uint32_t type)
{
    return FindDevice(DECL_TYPES, type, platform::D3DDECLTYPE_UNUSED);
}

// Reads only the low byte, as the device's element stores the type in one byte.
uint32_t GetGFXDeclType(uint32_t type)
{
    return FindEngine(DECL_TYPES, type & 0xFF, GFXDECLTYPE_UNUSED);
}

// The listed topologies have the same numbers on both sides. The triangle list itself goes through
// the default, together with any unknown value, so a bad topology draws as a triangle list and is
// not refused.
uint32_t GetD3DPrimitiveType(uint32_t topology)
{
    switch (topology) {
    case GFXTOPOLOGY_POINTLIST:
    case GFXTOPOLOGY_LINELIST:
    case GFXTOPOLOGY_LINESTRIP:
    case GFXTOPOLOGY_TRIANGLESTRIP:
    case GFXTOPOLOGY_TRIANGLEFAN:
        return topology;
    default:
        return platform::D3DPT_TRIANGLELIST;
    }
}

// Works for the way back because the numbers are shared.
uint32_t GetGFXPrimitiveType(uint32_t primitiveType)
{
    return GetD3DPrimitiveType(primitiveType);
}

// Types 1 to 7, from surface to index buffer, are the same on both sides. Anything else is logged
// and still returned, so do not use the result as an index unchecked.
uint32_t GetD3DResourceType(uint32_t type)
{
    if (!IsInValueRun(type, 1, 7)) {
        EchoDebugMessage("ERROR: (D3D9RendererUtility) Invalid argument passed to ::GetD3DResourceType.");
    }
    return type;
}

uint32_t GetGFXResourceType(uint32_t type)
{
    if (!IsInValueRun(type, 1, 7)) {
        EchoDebugMessage("ERROR: (D3D9RendererUtility) Invalid argument passed to ::GetGFXResourceType.");
    }
    return type;
}

// Accepts resource types 3 to 5, the texture, volume texture and cube texture. A surface or a
// buffer is logged and returned as it came.
uint32_t GetGFXTextureType(uint32_t resourceType)
{
    if (!IsInValueRun(resourceType, 3, 3)) {
        EchoDebugMessage("ERROR: (D3D9RendererUtility) Invalid argument passed to ::GetGFXTextureType.");
    }
    return resourceType;
}

uint32_t GetGFXImageFileFormat(uint32_t imageFileFormat)
{
    if (imageFileFormat > 8) {
        EchoDebugMessage("ERROR: (D3D9RendererUtility) Invalid argument passed to ::GetGFXImageFileFormat.");
    }
    return imageFileFormat;
}

// The six faces are 0 to 5 on both sides. A larger number is logged but not corrected.
uint32_t GetD3DCubeMapFace(uint32_t face)
{
    if (face > 5) {
        EchoDebugMessage("ERROR: (D3D9RendererUtility) Invalid argument passed to ::GetD3DCubeMapFace.");
    }
    return face;
}

// Accepts 1 to 16, where 1 is the non-maskable type and the others are sample counts. A count such
// as 32 becomes none and not the nearest one below.
uint32_t GetD3DMultisampleType(uint32_t type)
{
    return IsInValueRun(type, 1, 16) ? type : platform::D3DMULTISAMPLE_NONE;
}

uint32_t GetGFXMultisampleType(uint32_t type)
{
    return IsInValueRun(type, 1, 16) ? type : GFXMULTISAMPLE_NONE;
}

// Types 2 to 4 pass unchanged. HAL is 1 and needs no test, since it is also the result for unknown
// values.
uint32_t GetD3DDeviceType(uint32_t type)
{
    return IsInValueRun(type, 2, 3) ? type : platform::D3DDEVTYPE_HAL;
}

uint32_t GetGFXDeviceType(uint32_t type)
{
    return IsInValueRun(type, 2, 3) ? type : GFXDEVTYPE_HAL;
}

// Bits outside the shared set are removed without a log, so a creation call does not see
// engine-only flags.
uint32_t GetD3DUsage(uint32_t usage)
{
    return usage & (USAGE_BITS | platform::D3DUSAGE_NPATCHES);
}

uint32_t GetGFXUsage(uint32_t usage)
{
    return usage & USAGE_BITS;
}

// Pools 1 to 3 pass unchanged; the default pool is 0 and also what an unknown number becomes. The
// caller then gets a resource that is lost on a device reset, as default-pool resources are in
// Direct3D 9.
uint32_t GetD3DPool(uint32_t pool)
{
    return IsInValueRun(pool, 1, 3) ? pool : platform::D3DPOOL_DEFAULT;
}

uint32_t GetGFXPool(uint32_t pool)
{
    return IsInValueRun(pool, 1, 3) ? pool : 0;
}

// The intervals look like flags, but only one at a time is accepted: ONE | TWO is 3, matches no
// case and gives the default interval.
uint32_t GetD3DPresentInterval(uint32_t interval)
{
    switch (interval) {
    case platform::D3DPRESENT_INTERVAL_ONE:
    case platform::D3DPRESENT_INTERVAL_TWO:
    case platform::D3DPRESENT_INTERVAL_THREE:
    case platform::D3DPRESENT_INTERVAL_FOUR:
    case platform::D3DPRESENT_INTERVAL_IMMEDIATE:
        return interval;
    default:
        return platform::D3DPRESENT_INTERVAL_DEFAULT;
    }
}

uint32_t GetGFXPresentInterval(uint32_t interval)
{
    return GetD3DPresentInterval(interval);
}

uint32_t GetD3DPresentFlags(uint32_t flags)
{
    return flags & PRESENT_FLAG_BITS;
}

uint32_t GetGFXPresentFlags(uint32_t flags)
{
    return flags & PRESENT_FLAG_BITS;
}

// Flip and copy are converted by name; anything else, discard included, becomes discard, the mode
// in which the back buffer's contents are undefined after a present.
uint32_t GetD3DSwapEffect(uint32_t swapEffect)
{
    switch (swapEffect) {
    case GFXSWAPEFFECT_FLIP:
        return platform::D3DSWAPEFFECT_FLIP;
    case GFXSWAPEFFECT_COPY:
        return platform::D3DSWAPEFFECT_COPY;
    default:
        return platform::D3DSWAPEFFECT_DISCARD;
    }
}

uint32_t GetGFXSwapEffect(uint32_t swapEffect)
{
    switch (swapEffect) {
    case platform::D3DSWAPEFFECT_FLIP:
        return GFXSWAPEFFECT_FLIP;
    case platform::D3DSWAPEFFECT_COPY:
        return GFXSWAPEFFECT_COPY;
    default:
        return GFXSWAPEFFECT_DISCARD;
    }
}

// A pure device is only allowed together with hardware vertex processing, so that choice sets two
// creation bits. An unknown mode asks for hardware processing and not for the slower software
// path.
uint32_t GetD3DVertexProcessingFlags(uint32_t vertexProcessing)
{
    switch (vertexProcessing) {
    case GFXVP_SOFTWARE:
        return platform::D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    case GFXVP_MIXED:
        return platform::D3DCREATE_MIXED_VERTEXPROCESSING;
    case GFXVP_PURE_HARDWARE:
        return platform::D3DCREATE_HARDWARE_VERTEXPROCESSING | platform::D3DCREATE_PUREDEVICE;
    default:
        return platform::D3DCREATE_HARDWARE_VERTEXPROCESSING;
    }
}

// Engine states count from 0 and the device's from 1, so 0 to 12 become 1 to 13. The engine's
// closing value 13 gives the end value without a log; larger numbers give the same value but are
// logged.
uint32_t GetD3DSamplerState(uint32_t type)
{
    if (type <= 12) {
        return type + 1;
    }
    if (type != 13) {
        EchoDebugMessage("GetD3DSamplerState: UNKNOWN sampler state");
    }
    return CONVERSION_END_VALUE;
}

// Modes 0 to 4 become 1 to 5 in the same way, with 5 as the engine's closing value.
uint32_t GetD3DTextureAddress(uint32_t address)
{
    if (address <= 4) {
        return address + 1;
    }
    if (address != 5) {
        EchoDebugMessage("GetD3DTextureAddress: UNKNOWN texture address");
    }
    return CONVERSION_END_VALUE;
}

// Unknown device modes are logged and become 5, the closing value, so the result is the same for
// the end value and for an error.
uint32_t GetGFXTextureAddress(uint32_t address)
{
    if (IsInValueRun(address, 1, 5)) {
        return address - 1;
    }
    if (address != CONVERSION_END_VALUE) {
        EchoDebugMessage("GetGFXTextureAddress: UNKNOWN texture address");
    }
    return 5;
}

// Pass one filter bit at a time. The device's filters are numbers and not flags, so engine 0x2 |
// 0x4 would give 1 | 2 = 3, which is the anisotropic filter. No bits at all give 0, the same as no
// filter.
uint32_t GetD3DTextureFilter(uint32_t filter)
{
    return CombineDevice(TEXTURE_FILTERS, filter);
}

uint32_t GetGFXTextureFilter(uint32_t filter)
{
    // Comes before the table, whose row for none would give 0x1. An engine filter of 0x1 therefore
    // comes back as 0.
    if (filter == platform::D3DTEXF_NONE) {
        return 0;
    }
    return FindEngine(TEXTURE_FILTERS, filter, 0);
}

uint32_t GetD3DXFilter(uint32_t filter)
{
    return CombineDevice(IMAGE_FILTERS, filter);
}

// Types 0 to 10 are shifted by one and 11 to 18 come from the table. No row has 0 as its device
// value, so 0 can mark a miss. The closing value 18 has a row and thus returns the end value
// without the log line.
uint32_t GetD3DTextureStageState(uint32_t type)
{
    if (type <= 10) {
        return type + 1;
    }
    const uint32_t converted = FindDevice(TEXTURE_STAGE_STATES, type, 0);
    if (converted == 0) {
        EchoDebugMessage("GetD3DTextureStageState: UNKNOWN Texture Stage");
        return CONVERSION_END_VALUE;
    }
    return converted;
}

// Operations 0 to 13 move up by one and 15 to 20 by two, because the device has one more number in
// between; 14 and those from 21 on come from the table. So 3 becomes 4, 16 becomes 18, and 24
// gives the end value.
uint32_t GetD3DTextureOp(uint32_t op)
{
    if (op <= 13) {
        return op + 1;
    }
    if (IsInValueRun(op, 15, 6)) {
        return op + 2;
    }
    const uint32_t converted = FindDevice(TEXTURE_OPS, op, 0);
    if (converted == 0) {
        EchoDebugMessage("ERROR: GetD3DTextureOp - UNKNOWN texture operation");
        return CONVERSION_END_VALUE;
    }
    return converted;
}

// Undoes the two shifts with the bounds moved accordingly: device 1 to 14 lose one, 17 to 22 lose
// two, so 18 becomes 16 again. The table's engine numbers start at 14, which leaves 0 free to mark
// a miss.
uint32_t GetGFXTextureOp(uint32_t op)
{
    if (IsInValueRun(op, 1, 14)) {
        return op - 1;
    }
    if (IsInValueRun(op, 17, 6)) {
        return op - 2;
    }
    const uint32_t converted = FindEngine(TEXTURE_OPS, op, 0);
    if (converted == 0) {
        EchoDebugMessage("ERROR: GetGFXTextureOp - UNKNOWN texture operation");
        return GFXTOP_FORCE_DWORD;
    }
    return converted;
}

// Use one selector bit with any modifiers. Engine 0x40 | 0x200 gives texture, 2, with complement,
// 0x10, together 0x12. Two selector bits would be merged into the number of another selector.
uint32_t GetD3DTextureArg(uint32_t argument)
{
    return CombineDevice(TEXTURE_ARG_SELECTORS, argument) | CombineDevice(TEXTURE_ARG_MODIFIERS, argument);
}

// The selector is cut out first and compared as a whole number, since selector numbers share bits:
// 3, the texture factor, is not 1 and 2 together. The modifiers are real bits and are tested one
// by one. Device 0x12 gives 0x40 | 0x200 = 0x240.
uint32_t GetGFXTextureArg(uint32_t argument)
{
    return FindEngine(TEXTURE_ARG_SELECTORS, argument & platform::D3DTA_SELECTMASK, 0) |
           CombineEngine(TEXTURE_ARG_MODIFIERS, argument);
}

// Disabled and the counts 1 to 4 have the same numbers on both sides. Projected is 5 to the engine
// but a high bit to the device, and 6 is the engine's closing value.
uint32_t GetD3DTextureTransformFlags(uint32_t flags)
{
    if (flags <= 4) {
        return flags;
    }
    if (flags == 5) {
        return platform::D3DTTFF_PROJECTED;
    }
    if (flags != 6) {
        EchoDebugMessage("GetD3DTextureTransformFlags: UKNOWN texture transform flags");
    }
    return CONVERSION_END_VALUE;
}

// The projected flag is recognised only when it stands alone. Combined with a count, it matches
// nothing here, is logged and gives 6.
uint32_t GetGFXTextureTransformFlags(uint32_t flags)
{
    if (flags <= 4) {
        return flags;
    }
    if (flags == platform::D3DTTFF_PROJECTED) {
        return 5;
    }
    if (flags != CONVERSION_END_VALUE) {
        EchoDebugMessage("GetGFXTextureTransformFlags: UKNOWN texture transform flags");
    }
    return 6;
}

// Point, spot and directional are 1 to 3 on the device and 0 to 2 in the engine, whose closing
// value is 3.
uint32_t GetD3DLightType(uint32_t type)
{
    if (type <= 2) {
        return type + 1;
    }
    if (type != 3) {
        EchoDebugMessage("GetD3DLightType: UNKNOWN light type");
    }
    return CONVERSION_END_VALUE;
}

// Both the end value and an unknown type give the engine's forced value; only the unknown one is
// logged.
uint32_t GetGFXLightType(uint32_t type)
{
    if (IsInValueRun(type, 1, 3)) {
        return type - 1;
    }
    if (type != CONVERSION_END_VALUE) {
        EchoDebugMessage("GetD3DLightType: UNKNOWN light type");
    }
    return GFXLIGHT_FORCE_DWORD;
}

// Lock types without a case give 0, an ordinary lock for reading and writing with no promise to
// the driver. Discard and no-overwrite are valid in Direct3D 9 only on dynamic resources, which
// the caller has to ensure.
uint32_t GetD3DLockFlags(uint32_t lockType)
{
    switch (lockType) {
    case 0:
        return platform::D3DLOCK_READONLY;
    case 3:
        return platform::D3DLOCK_DISCARD;
    case 4:
        return platform::D3DLOCK_NOOVERWRITE;
    default:
        return 0;
    }
}

// The priorities are evenly spaced: level n gives (n + 1) * 0x28000000, so level 3 gives
// 0xA0000000. Level 2 and any unknown level share the middle one, 0x78000000.
uint32_t GetD3DResourcePriority(uint32_t level)
{
    switch (level) {
    case 0:
        return 0x28000000u;
    case 1:
        return 0x50000000u;
    case 3:
        return 0xA0000000u;
    case 4:
        return 0xC8000000u;
    default:
        return 0x78000000u;
    }
}

// The position in MESH_OPTIONS is the engine's bit number, so options 0x5 pick entries 0 and 2,
// 32-bit indices and points. Reordering that array changes the meaning of engine options. It must
// stay at 32 entries or fewer for the shift to be defined.
uint32_t GetD3DXMeshOptions(uint32_t options)
{
    uint32_t result = 0;
    for (size_t bit = 0; bit < std::size(MESH_OPTIONS); ++bit) {
        if ((options & (1u << bit)) != 0) {
            result |= MESH_OPTIONS[bit];
        }
    }
    return result;
}

uint32_t GetGFXMeshOptions(uint32_t options)
{
    uint32_t result = 0;
    for (size_t bit = 0; bit < std::size(MESH_OPTIONS); ++bit) {
        if ((options & MESH_OPTIONS[bit]) != 0) {
            result |= 1u << bit;
        }
    }
    return result;
}

uint32_t GetD3DXMeshOptimizeFlags(uint32_t flags)
{
    return CombineDevice(MESH_OPTIMIZE_FLAGS, flags);
}

// Anything other than bow ties or simplification asks for back-facing cleaning.
uint32_t GetD3DXCleanType(uint32_t cleanType)
{
    switch (cleanType) {
    case GFXCLEAN_BOWTIES:
        return D3DXCLEAN_BOWTIES;
    case GFXCLEAN_SIMPLIFICATION:
        return D3DXCLEAN_SIMPLIFICATION;
    default:
        return D3DXCLEAN_BACKFACING;
    }
}

// Low bits pass unchanged and the higher ones move: 0x1 | 0x8000 becomes 0x1 | 0xC000 = 0xC001.
// Level 2 needs two device bits, the ones that levels 0 and 3 use singly, so give one optimisation
// level only. Engine bit 0x4000, the default level, adds nothing.
uint32_t GetD3DXShaderFlags(uint32_t flags)
{
    return CombineDevice(SHADER_FLAGS, flags);
}

uint32_t GetD3DXEffectFlags(uint32_t flags)
{
    return CombineDevice(EFFECT_FLAGS, flags);
}

// Sets both engine bits of a state-saving flag, so test the result with a bit test and do not
// compare it with the word that was sent.
uint32_t GetGFXEffectFlags(uint32_t flags)
{
    return CombineEngine(EFFECT_FLAGS, flags);
}

// One device bit sets two engine bits: a shared parameter, 0x1, comes back as 0x24.
uint32_t GetGFXParameterFlags(uint32_t flags)
{
    return CombineEngine(PARAMETER_FLAGS, flags);
}

// Classes 0 to 5 are numbered alike. A larger one is replaced by 0, a scalar, so the caller always
// gets a class it knows.
uint32_t GetGFXParameterClass(uint32_t parameterClass)
{
    if (parameterClass > 5) {
        EchoDebugMessage("ERROR: (D3D9RendererUtility) Invalid argument passed to ::GetGFXParameterClass. "
                         "Setting to a scalar.");
        return 0;
    }
    return parameterClass;
}

// The engine's numbers are one higher, which frees 0 for a type it does not support: device type 3
// becomes 4. Type 19 is known to be unsupported and gives 0 without a log, while anything beyond
// it is logged.
uint32_t GetGFXParameterType(uint32_t parameterType)
{
    constexpr uint32_t LAST_KNOWN = 18;   // VERTEXFRAGMENT
    constexpr uint32_t UNSUPPORTED = 19;
    if (parameterType <= LAST_KNOWN) {
        return parameterType + 1;
    }
    if (parameterType != UNSUPPORTED) {
        EchoDebugMessage("ERROR: (D3D9RendererUtility) Invalid argument passed to ::GetGFXParameterType.");
    }
    return 0;
}

// There are just two priorities, and a value that is not high counts as low.
uint32_t GetD3DXTrackPriority(uint32_t priority)
{
    return priority == GFXPRIORITY_TRACK_HIGH ? D3DXPRIORITY_HIGH : D3DXPRIORITY_LOW;
}

uint32_t GetGFXTrackPriority(uint32_t priority)
{
    return priority == D3DXPRIORITY_HIGH ? GFXPRIORITY_TRACK_HIGH : GFXPRIORITY_TRACK_LOW;
}

// Only the priority and the enable flag need converting; the engine's flag is a number, and any
// non-zero value enables the track. The output must not be null, here and in the record functions
// below.
void GetD3DXTrackDesc(STrackDesc* out, const GFXTrackDesc& in)
{
    out->Priority = GetD3DXTrackPriority(in.priority);
    out->Weight = in.weight;
    out->Speed = in.speed;
    out->Position = in.position;
    out->Enable = in.enable != 0;
}

void GetGFXTrackDesc(GFXTrackDesc* out, const STrackDesc& in)
{
    out->priority = GetGFXTrackPriority(in.Priority);
    out->weight = in.Weight;
    out->speed = in.Speed;
    out->position = in.Position;
    out->enable = in.Enable ? 1 : 0;
}

// The format can change on the way, so a mode in X8B8G8R8 is requested as X8R8G8B8. Compare modes
// only after converting both.
void GetD3DDisplayMode(platform::D3DDISPLAYMODE* out, const GFXDisplayMode& in)
{
    out->Width = in.width;
    out->Height = in.height;
    out->RefreshRate = in.refreshRate;
    out->Format = GetD3DFormat(in.format);
}

void GetGFXDisplayMode(GFXDisplayMode* out, const platform::D3DDISPLAYMODE& in)
{
    out->width = in.Width;
    out->height = in.Height;
    out->refreshRate = in.RefreshRate;
    out->format = GetGFXFormat(in.Format);
}

// Describes what the device really made. A format the engine does not know appears as 0, and the
// usage loses bits outside the shared set, so this is not a full copy of the device's record.
void GetGFXSurfaceDesc(GFXSurfaceDesc* out, const platform::D3DSURFACE_DESC& in)
{
    out->format = GetGFXFormat(in.Format);
    out->type = GetGFXResourceType(in.Type);
    out->usage = GetGFXUsage(in.Usage);
    out->pool = GetGFXPool(in.Pool);
    out->multisampleType = GetGFXMultisampleType(in.MultiSampleType);
    out->multisampleQuality = in.MultiSampleQuality;
    out->width = in.Width;
    out->height = in.Height;
}

void GetGFXVolumeDesc(GFXVolumeDesc* out, const platform::D3DVOLUME_DESC& in)
{
    out->format = GetGFXFormat(in.Format);
    out->type = GetGFXResourceType(in.Type);
    out->usage = GetGFXUsage(in.Usage);
    out->pool = GetGFXPool(in.Pool);
    out->width = in.Width;
    out->height = in.Height;
    out->depth = in.Depth;
}

// Both sides use pixels and the same depth range, so the values are copied without checks; a
// viewport outside the render target is for the device to refuse.
void GetD3DViewport(platform::D3DVIEWPORT9* out, const GFXViewport& in)
{
    out->X = in.x;
    out->Y = in.y;
    out->Width = in.width;
    out->Height = in.height;
    out->MinZ = in.minZ;
    out->MaxZ = in.maxZ;
}

void GetGFXViewport(GFXViewport* out, const platform::D3DVIEWPORT9& in)
{
    out->x = in.X;
    out->y = in.Y;
    out->width = in.Width;
    out->height = in.Height;
    out->minZ = in.MinZ;
    out->maxZ = in.MaxZ;
}

// The two sides have their own colour and vector types, so these are rebuilt component by
// component in the order r, g, b, a and x, y, z. Only the type is renumbered; an unknown one
// reaches the device as the end value.
void GetD3DLight(platform::D3DLIGHT9* out, const GFXLight& in)
{
    out->Type = GetD3DLightType(in.type);
    out->Diffuse = {in.diffuse.r, in.diffuse.g, in.diffuse.b, in.diffuse.a};
    out->Specular = {in.specular.r, in.specular.g, in.specular.b, in.specular.a};
    out->Ambient = {in.ambient.r, in.ambient.g, in.ambient.b, in.ambient.a};
    out->Position = {in.position.x, in.position.y, in.position.z};
    out->Direction = {in.direction.x, in.direction.y, in.direction.z};
    out->Range = in.range;
    out->Falloff = in.falloff;
    out->Attenuation0 = in.attenuation0;
    out->Attenuation1 = in.attenuation1;
    out->Attenuation2 = in.attenuation2;
    out->Theta = in.theta;
    out->Phi = in.phi;
}

void GetGFXLight(GFXLight* out, const platform::D3DLIGHT9& in)
{
    out->type = GetGFXLightType(in.Type);
    out->diffuse = {in.Diffuse.r, in.Diffuse.g, in.Diffuse.b, in.Diffuse.a};
    out->specular = {in.Specular.r, in.Specular.g, in.Specular.b, in.Specular.a};
    out->ambient = {in.Ambient.r, in.Ambient.g, in.Ambient.b, in.Ambient.a};
    out->position = GFXVector3{in.Position.x, in.Position.y, in.Position.z};
    out->direction = GFXVector3{in.Direction.x, in.Direction.y, in.Direction.z};
    out->range = in.Range;
    out->falloff = in.Falloff;
    out->attenuation0 = in.Attenuation0;
    out->attenuation1 = in.Attenuation1;
    out->attenuation2 = in.Attenuation2;
    out->theta = in.Theta;
    out->phi = in.Phi;
}

// The text fields may differ in length between the two records, so both sizes are passed for each.
// The names are cut if the engine's field is shorter.
void GetGFXAdapterIdentifier(GFXAdapterIdentifier* out, const platform::D3DADAPTER_IDENTIFIER9& in)
{
    CopyIdentifierText(out->driver, sizeof(out->driver), in.Driver, sizeof(in.Driver));
    CopyIdentifierText(out->description, sizeof(out->description), in.Description, sizeof(in.Description));
    CopyIdentifierText(out->deviceName, sizeof(out->deviceName), in.DeviceName, sizeof(in.DeviceName));
    out->driverVersion = in.DriverVersion;
    out->vendorId = in.VendorId;
    out->deviceId = in.DeviceId;
    out->subSysId = in.SubSysId;
    out->revision = in.Revision;
    // The length is that of the engine's field, so the device's identifier must be at least as
    // long.
    std::memcpy(out->deviceIdentifier, in.DeviceIdentifier.bytes, sizeof(out->deviceIdentifier));
    out->whqlLevel = in.WHQLLevel;
}

// Writes each member of the device's structure, so the caller need not clear it first. Values are
// translated but not checked against each other: Direct3D 9 wants a refresh rate of 0 for a
// windowed device, for example, and the caller has to supply that.
void GetD3DPresentParameters(platform::D3DPRESENT_PARAMETERS* out, const GFXPresentParameters& in)
{
    out->BackBufferWidth = in.backBufferWidth;
    out->BackBufferHeight = in.backBufferHeight;
    out->BackBufferFormat = GetD3DFormat(in.backBufferFormat);
    out->BackBufferCount = in.backBufferCount;
    // The two records state the opposite: the engine says full screen, the device says windowed.
    // Any non-zero engine value counts as full screen.
    out->Windowed = in.fullScreen != 0 ? 0 : 1;
    out->SwapEffect = GetD3DSwapEffect(in.swapEffect);
    out->MultiSampleType = GetD3DMultisampleType(in.multisampleType);
    out->MultiSampleQuality = in.multisampleQuality;
    out->EnableAutoDepthStencil = in.enableAutoDepthStencil;
    out->AutoDepthStencilFormat = GetD3DFormat(in.autoDepthStencilFormat);
    out->Flags = GetD3DPresentFlags(in.flags);
    out->FullScreen_RefreshRateInHz = in.fullScreenRefreshRate;
    out->PresentationInterval = GetD3DPresentInterval(in.presentationInterval);
    out->hDeviceWindow = in.deviceWindow;
}

// Clears the record first, so a member not set below reads as zero. Flag words are either
// renumbered through the tables or masked where the bits agree; limits are copied as they are.
void GetGFXCaps(GFXCaps* out, const platform::D3DCAPS9& in)
{
    *out = GFXCaps{};
    // Types 1 to 3 pass; anything else is reported as the null reference device, not as HAL as in
    // GetGFXDeviceType.
    out->deviceType = IsInValueRun(in.DeviceType, 1, 3) ? in.DeviceType : GFXDEVTYPE_NULLREF;
    out->adapterOrdinal = in.AdapterOrdinal;
    out->caps = RenumberCaps(CAPS_BITS, in.Caps);
    out->caps2 = RenumberCaps(CAPS2_BITS, in.Caps2);
    out->caps3 = RenumberCaps(CAPS3_BITS, in.Caps3);
    out->presentationIntervals = RenumberCaps(PRESENT_INTERVAL_BITS, in.PresentationIntervals);
    out->cursorCaps = RenumberCaps(CURSOR_BITS, in.CursorCaps);
    out->devCaps = RenumberCaps(DEV_BITS, in.DevCaps);
    out->primitiveMiscCaps = RenumberCaps(PRIMITIVE_MISC_BITS, in.PrimitiveMiscCaps);
    out->rasterCaps = RenumberCaps(RASTER_BITS, in.RasterCaps);
    // Eight bits for the eight comparison functions, which have the same positions on both sides.
    // The blend factor words below keep fourteen bits.
    out->zCmpCaps = in.ZCmpCaps & 0xFF;
    out->srcBlendCaps = in.SrcBlendCaps & 0x3FFF;
    out->destBlendCaps = in.DestBlendCaps & 0x3FFF;
    out->alphaCmpCaps = in.AlphaCmpCaps & 0xFF;
    out->shadeCaps = RenumberCaps(SHADE_BITS, in.ShadeCaps);
    out->textureCaps = RenumberCaps(TEXTURE_BITS, in.TextureCaps);
    out->textureFilterCaps = RenumberCaps(FILTER_BITS, in.TextureFilterCaps);
    out->cubeTextureFilterCaps = RenumberCaps(FILTER_BITS, in.CubeTextureFilterCaps);
    out->volumeTextureFilterCaps = RenumberCaps(FILTER_BITS, in.VolumeTextureFilterCaps);
    out->textureAddressCaps = RenumberCaps(ADDRESS_BITS, in.TextureAddressCaps);
    out->volumeTextureAddressCaps = RenumberCaps(ADDRESS_BITS, in.VolumeTextureAddressCaps);
    out->lineCaps = RenumberCaps(LINE_BITS, in.LineCaps);
    out->maxTextureWidth = in.MaxTextureWidth;
    out->maxTextureHeight = in.MaxTextureHeight;
    out->maxVolumeExtent = in.MaxVolumeExtent;
    out->maxTextureRepeat = in.MaxTextureRepeat;
    out->maxTextureAspectRatio = in.MaxTextureAspectRatio;
    out->maxAnisotropy = in.MaxAnisotropy;
    out->maxVertexW = in.MaxVertexW;
    out->guardBandLeft = in.GuardBandLeft;
    out->guardBandTop = in.GuardBandTop;
    out->guardBandRight = in.GuardBandRight;
    out->guardBandBottom = in.GuardBandBottom;
    out->extentsAdjust = in.ExtentsAdjust;
    // Keeps nine bits; higher ones do not reach the engine.
    out->stencilCaps = in.StencilCaps & 0x1FF;
    // Three separate facts are packed into bits 0x1, 0x2 and 0x4. The low 16 bits of the device
    // word are a count of texture coordinate sets, of which only zero or not zero survives:
    // 0x80008 becomes 0x1 | 0x2 = 0x3.
    out->fvfCaps = ((in.FVFCaps & 0xFFFF) != 0 ? 0x1u : 0u) | ((in.FVFCaps & 0x80000) != 0 ? 0x2u : 0u) |
                   ((in.FVFCaps & 0x100000) != 0 ? 0x4u : 0u);
    out->textureOpCaps = in.TextureOpCaps & 0x3FFFFFF;
    out->maxTextureBlendStages = in.MaxTextureBlendStages;
    out->maxSimultaneousTextures = in.MaxSimultaneousTextures;
    out->vertexProcessingCaps = RenumberCaps(VERTEX_PROCESSING_BITS, in.VertexProcessingCaps);
    out->maxActiveLights = in.MaxActiveLights;
    out->maxUserClipPlanes = in.MaxUserClipPlanes;
    out->maxVertexBlendMatrices = in.MaxVertexBlendMatrices;
    out->maxVertexBlendMatrixIndex = in.MaxVertexBlendMatrixIndex;
    out->maxPointSize = in.MaxPointSize;
    out->maxPrimitiveCount = in.MaxPrimitiveCount;
    out->maxVertexIndex = in.MaxVertexIndex;
    out->maxStreams = in.MaxStreams;
    out->maxStreamStride = in.MaxStreamStride;
    // Shader versions stay in the device's packed form, so compare them with numbers packed the
    // same way.
    out->vertexShaderVersion = in.VertexShaderVersion;
    out->maxVertexShaderConst = in.MaxVertexShaderConst;
    out->pixelShaderVersion = in.PixelShaderVersion;
    out->pixelShader1xMaxValue = in.PixelShader1xMaxValue;
    out->devCaps2 = in.DevCaps2 & 0x7F;
    // Always reported as zero, whatever the device says, so the engine sees no N-patch
    // tessellation.
    out->maxNpatchTessellationLevel = 0.0f;
    out->masterAdapterOrdinal = in.MasterAdapterOrdinal;
    out->adapterOrdinalInGroup = in.AdapterOrdinalInGroup;
    out->numberOfAdaptersInGroup = in.NumberOfAdaptersInGroup;
    out->declTypes = in.DeclTypes & 0x3FF;
    out->numSimultaneousRTs = in.NumSimultaneousRTs;
    // Uses the short table, so only point and linear filters for shrinking and enlarging can be
    // reported for stretching.
    out->stretchRectFilterCaps = RenumberCaps(STRETCH_FILTER_BITS, in.StretchRectFilterCaps);
    out->vs20Caps.caps = in.VS20Caps.Caps;
    out->vs20Caps.dynamicFlowControlDepth = in.VS20Caps.DynamicFlowControlDepth;
    out->vs20Caps.numTemps = in.VS20Caps.NumTemps;
    out->vs20Caps.staticFlowControlDepth = in.VS20Caps.StaticFlowControlDepth;
    // The pixel shader word is limited to five bits, while the vertex shader word above is copied
    // whole.
    out->ps20Caps.caps = in.PS20Caps.Caps & 0x1F;
    out->ps20Caps.dynamicFlowControlDepth = in.PS20Caps.DynamicFlowControlDepth;
    out->ps20Caps.numTemps = in.PS20Caps.NumTemps;
    out->ps20Caps.staticFlowControlDepth = in.PS20Caps.StaticFlowControlDepth;
    out->ps20Caps.numInstructionSlots = in.PS20Caps.NumInstructionSlots;
    out->vertexTextureFilterCaps = RenumberCaps(FILTER_BITS, in.VertexTextureFilterCaps);
    out->maxVShaderInstructionsExecuted = in.MaxVShaderInstructionsExecuted;
    out->maxPShaderInstructionsExecuted = in.MaxPShaderInstructionsExecuted;
    out->maxVertexShader30InstructionSlots = in.MaxVertexShader30InstructionSlots;
    out->maxPixelShader30InstructionSlots = in.MaxPixelShader30InstructionSlots;
}

// Returns the number of elements without the end marker, or -1 for a null pointer, a count of 0 or
// a layout whose length cannot be found. On -1 the output vector is left as it was. Three elements
// give a return value of 3 and a vector of 4.
int32_t GetD3DInputLayout(std::vector<platform::D3DVERTEXELEMENT9>* out, const GFXInputElement* elements,
                          int32_t elementCount)
{
    if (out == nullptr || elements == nullptr || elementCount == 0) {
        return -1;
    }
    int32_t count = elementCount;
    // A negative count means the caller does not know the length and the array ends with a marker.
    // CountInputElements then supplies it, and its negative answer counts as failure.
    if (count < 0) {
        count = CountInputElements(elements);
        if (count < 0) {
            return -1;
        }
    }
    // Cleared only after the checks have passed; the extra place reserved is for the end marker.
    out->clear();
    out->reserve(size_t(count) + 1);
    for (int32_t index = 0; index < count; ++index) {
        const GFXInputElement& element = elements[index];
        platform::D3DVERTEXELEMENT9 converted;
        // The device's element is packed into 16-bit and 8-bit fields, so larger engine values
        // lose their high bits here without notice. Offsets must stay below 65536 and usage
        // indices below 256.
        converted.Stream = uint16_t(element.stream);
        converted.Offset = uint16_t(element.offset);
        converted.Type = uint8_t(GetD3DDeclType(element.type));
        converted.Method = uint8_t(GetD3DDeclMethod(element.method));
        converted.Usage = uint8_t(GetD3DDeclUsage(element.usage));
        converted.UsageIndex = uint8_t(element.usageIndex);
        out->push_back(converted);
    }
    // Direct3D 9 is given no element count and finds the end by this marker, so the vector's data
    // can be passed on as it is.
    out->push_back(platform::D3DDECL_END());
    return count;
}

// Returns the element count without the marker, or E_FAIL, which is negative, so a test for less
// than zero finds a failure. A declaration with only the marker is valid and gives 0. On failure
// the output vector is not changed.
int32_t GetGFXInputLayout(std::vector<GFXInputElement>* out, const platform::D3DVERTEXELEMENT9* elements,
                          uint32_t available)
{
    if (out == nullptr || elements == nullptr) {
        return E_FAIL;
    }
    // Two bounds on the search: what the caller says can be read, and the longest declaration
    // Direct3D 9 allows plus its marker. Without them a missing marker would run the loop off the
    // array.
    const uint32_t limit = std::min<uint32_t>(available, platform::MAXD3DDECLLENGTH + 1);
    int32_t count = -1;
    for (uint32_t index = 0; index < limit; ++index) {
        // Both fields are tested, as in D3DDECL_END: stream 0xFF with an unused type.
        if (elements[index].Stream == 0xFF && elements[index].Type == platform::D3DDECLTYPE_UNUSED) {
            count = int32_t(index);
            break;
        }
    }
    // No marker was found within the limit, so the length is unknown and nothing is converted.
    if (count < 0) {
        return E_FAIL;
    }
    out->clear();
    out->reserve(size_t(count) + 1);
    for (int32_t index = 0; index < count; ++index) {
        const platform::D3DVERTEXELEMENT9& element = elements[index];
        GFXInputElement converted;
        converted.usage = GetGFXDeclUsage(element.Usage);
        converted.usageIndex = element.UsageIndex;
        converted.type = GetGFXDeclType(element.Type);
        converted.stream = element.Stream;
        converted.offset = element.Offset;
        converted.method = GetGFXDeclMethod(element.Method);
        // The device's element has no fields for these two, so every converted element gets the
        // same constants. Instancing set in an engine layout is therefore not recovered by going
        // there and back.
        converted.slotClass = 1;
        converted.instanceStepRate = 0;
        out->push_back(converted);
    }
    // Keeps the result usable where an engine layout is given without a count, such as a negative
    // count to GetD3DInputLayout.
    out->push_back(GFXInputElementEnd());
    return count;
}
