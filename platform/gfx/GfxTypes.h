#pragma once

#include <cstdint>

// The display device's vocabulary: formats, pools, usages, resource kinds,
// lock flags, primitive types, multisample counts and vertex declarations,
// numbered as the renderer has always numbered them, so values stored in
// files, effect states and logs keep their meaning.
namespace platform
{
constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

using D3DFORMAT = uint32_t;
constexpr D3DFORMAT D3DFMT_UNKNOWN = 0;
constexpr D3DFORMAT D3DFMT_R8G8B8 = 20;
constexpr D3DFORMAT D3DFMT_A8R8G8B8 = 21;
constexpr D3DFORMAT D3DFMT_X8R8G8B8 = 22;
constexpr D3DFORMAT D3DFMT_R5G6B5 = 23;
constexpr D3DFORMAT D3DFMT_X1R5G5B5 = 24;
constexpr D3DFORMAT D3DFMT_A1R5G5B5 = 25;
constexpr D3DFORMAT D3DFMT_A4R4G4B4 = 26;
constexpr D3DFORMAT D3DFMT_R3G3B2 = 27;
constexpr D3DFORMAT D3DFMT_A8 = 28;
constexpr D3DFORMAT D3DFMT_A8R3G3B2 = 29;
constexpr D3DFORMAT D3DFMT_X4R4G4B4 = 30;
constexpr D3DFORMAT D3DFMT_A2B10G10R10 = 31;
constexpr D3DFORMAT D3DFMT_A8B8G8R8 = 32;
constexpr D3DFORMAT D3DFMT_X8B8G8R8 = 33;
constexpr D3DFORMAT D3DFMT_G16R16 = 34;
constexpr D3DFORMAT D3DFMT_A2R10G10B10 = 35;
constexpr D3DFORMAT D3DFMT_A16B16G16R16 = 36;
constexpr D3DFORMAT D3DFMT_A8P8 = 40;
constexpr D3DFORMAT D3DFMT_P8 = 41;
constexpr D3DFORMAT D3DFMT_L8 = 50;
constexpr D3DFORMAT D3DFMT_A8L8 = 51;
constexpr D3DFORMAT D3DFMT_A4L4 = 52;
constexpr D3DFORMAT D3DFMT_V8U8 = 60;
constexpr D3DFORMAT D3DFMT_L6V5U5 = 61;
constexpr D3DFORMAT D3DFMT_X8L8V8U8 = 62;
constexpr D3DFORMAT D3DFMT_Q8W8V8U8 = 63;
constexpr D3DFORMAT D3DFMT_V16U16 = 64;
constexpr D3DFORMAT D3DFMT_A2W10V10U10 = 67;
constexpr D3DFORMAT D3DFMT_UYVY = MakeFourCC('U', 'Y', 'V', 'Y');
constexpr D3DFORMAT D3DFMT_R8G8_B8G8 = MakeFourCC('R', 'G', 'B', 'G');
constexpr D3DFORMAT D3DFMT_YUY2 = MakeFourCC('Y', 'U', 'Y', '2');
constexpr D3DFORMAT D3DFMT_G8R8_G8B8 = MakeFourCC('G', 'R', 'G', 'B');
constexpr D3DFORMAT D3DFMT_DXT1 = MakeFourCC('D', 'X', 'T', '1');
constexpr D3DFORMAT D3DFMT_DXT2 = MakeFourCC('D', 'X', 'T', '2');
constexpr D3DFORMAT D3DFMT_DXT3 = MakeFourCC('D', 'X', 'T', '3');
constexpr D3DFORMAT D3DFMT_DXT4 = MakeFourCC('D', 'X', 'T', '4');
constexpr D3DFORMAT D3DFMT_DXT5 = MakeFourCC('D', 'X', 'T', '5');
constexpr D3DFORMAT D3DFMT_D16_LOCKABLE = 70;
constexpr D3DFORMAT D3DFMT_D32 = 71;
constexpr D3DFORMAT D3DFMT_D15S1 = 73;
constexpr D3DFORMAT D3DFMT_D24S8 = 75;
constexpr D3DFORMAT D3DFMT_D24X8 = 77;
constexpr D3DFORMAT D3DFMT_D24X4S4 = 79;
constexpr D3DFORMAT D3DFMT_D16 = 80;
constexpr D3DFORMAT D3DFMT_L16 = 81;
constexpr D3DFORMAT D3DFMT_D32F_LOCKABLE = 82;
constexpr D3DFORMAT D3DFMT_D24FS8 = 83;
constexpr D3DFORMAT D3DFMT_D32_LOCKABLE = 84;
constexpr D3DFORMAT D3DFMT_S8_LOCKABLE = 85;
constexpr D3DFORMAT D3DFMT_VERTEXDATA = 100;
constexpr D3DFORMAT D3DFMT_INDEX16 = 101;
constexpr D3DFORMAT D3DFMT_INDEX32 = 102;
constexpr D3DFORMAT D3DFMT_Q16W16V16U16 = 110;
constexpr D3DFORMAT D3DFMT_MULTI2_ARGB8 = MakeFourCC('M', 'E', 'T', '1');
constexpr D3DFORMAT D3DFMT_R16F = 111;
constexpr D3DFORMAT D3DFMT_G16R16F = 112;
constexpr D3DFORMAT D3DFMT_A16B16G16R16F = 113;
constexpr D3DFORMAT D3DFMT_R32F = 114;
constexpr D3DFORMAT D3DFMT_G32R32F = 115;
constexpr D3DFORMAT D3DFMT_A32B32G32R32F = 116;
constexpr D3DFORMAT D3DFMT_CxV8U8 = 117;

// Where a resource lives. A default-pool resource is lost with the device;
// a managed one keeps a copy in memory and comes back by itself.
using D3DPOOL = uint32_t;
constexpr D3DPOOL D3DPOOL_DEFAULT = 0;
constexpr D3DPOOL D3DPOOL_MANAGED = 1;
constexpr D3DPOOL D3DPOOL_SYSTEMMEM = 2;
constexpr D3DPOOL D3DPOOL_SCRATCH = 3;

// Usage bits of buffers, textures and surfaces.
constexpr uint32_t D3DUSAGE_RENDERTARGET = 0x1;
constexpr uint32_t D3DUSAGE_DEPTHSTENCIL = 0x2;
constexpr uint32_t D3DUSAGE_WRITEONLY = 0x8;
constexpr uint32_t D3DUSAGE_SOFTWAREPROCESSING = 0x10;
constexpr uint32_t D3DUSAGE_DONOTCLIP = 0x20;
constexpr uint32_t D3DUSAGE_POINTS = 0x40;
constexpr uint32_t D3DUSAGE_RTPATCHES = 0x80;
constexpr uint32_t D3DUSAGE_NPATCHES = 0x100;
constexpr uint32_t D3DUSAGE_DYNAMIC = 0x200;
constexpr uint32_t D3DUSAGE_AUTOGENMIPMAP = 0x400;
constexpr uint32_t D3DUSAGE_DMAP = 0x4000;
// Bits that only ask CheckDeviceFormat a question.
constexpr uint32_t D3DUSAGE_QUERY_LEGACYBUMPMAP = 0x8000;
constexpr uint32_t D3DUSAGE_QUERY_SRGBREAD = 0x10000;
constexpr uint32_t D3DUSAGE_QUERY_FILTER = 0x20000;
constexpr uint32_t D3DUSAGE_QUERY_SRGBWRITE = 0x40000;
constexpr uint32_t D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING = 0x80000;
constexpr uint32_t D3DUSAGE_QUERY_VERTEXTEXTURE = 0x100000;
constexpr uint32_t D3DUSAGE_QUERY_WRAPANDMIP = 0x200000;

using D3DRESOURCETYPE = uint32_t;
constexpr D3DRESOURCETYPE D3DRTYPE_SURFACE = 1;
constexpr D3DRESOURCETYPE D3DRTYPE_VOLUME = 2;
constexpr D3DRESOURCETYPE D3DRTYPE_TEXTURE = 3;
constexpr D3DRESOURCETYPE D3DRTYPE_VOLUMETEXTURE = 4;
constexpr D3DRESOURCETYPE D3DRTYPE_CUBETEXTURE = 5;
constexpr D3DRESOURCETYPE D3DRTYPE_VERTEXBUFFER = 6;
constexpr D3DRESOURCETYPE D3DRTYPE_INDEXBUFFER = 7;

using D3DCUBEMAP_FACES = uint32_t;
constexpr D3DCUBEMAP_FACES D3DCUBEMAP_FACE_POSITIVE_X = 0;
constexpr D3DCUBEMAP_FACES D3DCUBEMAP_FACE_NEGATIVE_X = 1;
constexpr D3DCUBEMAP_FACES D3DCUBEMAP_FACE_POSITIVE_Y = 2;
constexpr D3DCUBEMAP_FACES D3DCUBEMAP_FACE_NEGATIVE_Y = 3;
constexpr D3DCUBEMAP_FACES D3DCUBEMAP_FACE_POSITIVE_Z = 4;
constexpr D3DCUBEMAP_FACES D3DCUBEMAP_FACE_NEGATIVE_Z = 5;

// Lock flags of buffers, textures and surfaces.
constexpr uint32_t D3DLOCK_READONLY = 0x10;
constexpr uint32_t D3DLOCK_DISCARD = 0x2000;
constexpr uint32_t D3DLOCK_NOOVERWRITE = 0x1000;
constexpr uint32_t D3DLOCK_NOSYSLOCK = 0x800;
constexpr uint32_t D3DLOCK_DONOTWAIT = 0x4000;
constexpr uint32_t D3DLOCK_NO_DIRTY_UPDATE = 0x8000;

using D3DPRIMITIVETYPE = uint32_t;
constexpr D3DPRIMITIVETYPE D3DPT_POINTLIST = 1;
constexpr D3DPRIMITIVETYPE D3DPT_LINELIST = 2;
constexpr D3DPRIMITIVETYPE D3DPT_LINESTRIP = 3;
constexpr D3DPRIMITIVETYPE D3DPT_TRIANGLELIST = 4;
constexpr D3DPRIMITIVETYPE D3DPT_TRIANGLESTRIP = 5;
constexpr D3DPRIMITIVETYPE D3DPT_TRIANGLEFAN = 6;

// 0 none, 1 non-maskable, 2..16 that many samples.
using D3DMULTISAMPLE_TYPE = uint32_t;
constexpr D3DMULTISAMPLE_TYPE D3DMULTISAMPLE_NONE = 0;
constexpr D3DMULTISAMPLE_TYPE D3DMULTISAMPLE_NONMASKABLE = 1;
constexpr D3DMULTISAMPLE_TYPE D3DMULTISAMPLE_16_SAMPLES = 16;

// Vertex declarations: one element a vertex attribute, ended by an element
// of stream 0xFF and type D3DDECLTYPE_UNUSED.
using D3DDECLTYPE = uint8_t;
constexpr D3DDECLTYPE D3DDECLTYPE_FLOAT1 = 0;
constexpr D3DDECLTYPE D3DDECLTYPE_FLOAT2 = 1;
constexpr D3DDECLTYPE D3DDECLTYPE_FLOAT3 = 2;
constexpr D3DDECLTYPE D3DDECLTYPE_FLOAT4 = 3;
constexpr D3DDECLTYPE D3DDECLTYPE_D3DCOLOR = 4;
constexpr D3DDECLTYPE D3DDECLTYPE_UBYTE4 = 5;
constexpr D3DDECLTYPE D3DDECLTYPE_SHORT2 = 6;
constexpr D3DDECLTYPE D3DDECLTYPE_SHORT4 = 7;
constexpr D3DDECLTYPE D3DDECLTYPE_UBYTE4N = 8;
constexpr D3DDECLTYPE D3DDECLTYPE_SHORT2N = 9;
constexpr D3DDECLTYPE D3DDECLTYPE_SHORT4N = 10;
constexpr D3DDECLTYPE D3DDECLTYPE_USHORT2N = 11;
constexpr D3DDECLTYPE D3DDECLTYPE_USHORT4N = 12;
constexpr D3DDECLTYPE D3DDECLTYPE_UDEC3 = 13;
constexpr D3DDECLTYPE D3DDECLTYPE_DEC3N = 14;
constexpr D3DDECLTYPE D3DDECLTYPE_FLOAT16_2 = 15;
constexpr D3DDECLTYPE D3DDECLTYPE_FLOAT16_4 = 16;
constexpr D3DDECLTYPE D3DDECLTYPE_UNUSED = 17;

using D3DDECLMETHOD = uint8_t;
constexpr D3DDECLMETHOD D3DDECLMETHOD_DEFAULT = 0;
constexpr D3DDECLMETHOD D3DDECLMETHOD_PARTIALU = 1;
constexpr D3DDECLMETHOD D3DDECLMETHOD_PARTIALV = 2;
constexpr D3DDECLMETHOD D3DDECLMETHOD_CROSSUV = 3;
constexpr D3DDECLMETHOD D3DDECLMETHOD_UV = 4;
constexpr D3DDECLMETHOD D3DDECLMETHOD_LOOKUP = 5;
constexpr D3DDECLMETHOD D3DDECLMETHOD_LOOKUPPRESAMPLED = 6;

using D3DDECLUSAGE = uint8_t;
constexpr D3DDECLUSAGE D3DDECLUSAGE_POSITION = 0;
constexpr D3DDECLUSAGE D3DDECLUSAGE_BLENDWEIGHT = 1;
constexpr D3DDECLUSAGE D3DDECLUSAGE_BLENDINDICES = 2;
constexpr D3DDECLUSAGE D3DDECLUSAGE_NORMAL = 3;
constexpr D3DDECLUSAGE D3DDECLUSAGE_PSIZE = 4;
constexpr D3DDECLUSAGE D3DDECLUSAGE_TEXCOORD = 5;
constexpr D3DDECLUSAGE D3DDECLUSAGE_TANGENT = 6;
constexpr D3DDECLUSAGE D3DDECLUSAGE_BINORMAL = 7;
constexpr D3DDECLUSAGE D3DDECLUSAGE_TESSFACTOR = 8;
constexpr D3DDECLUSAGE D3DDECLUSAGE_POSITIONT = 9;
constexpr D3DDECLUSAGE D3DDECLUSAGE_COLOR = 10;
constexpr D3DDECLUSAGE D3DDECLUSAGE_FOG = 11;
constexpr D3DDECLUSAGE D3DDECLUSAGE_DEPTH = 12;
constexpr D3DDECLUSAGE D3DDECLUSAGE_SAMPLE = 13;

// Eight bytes, as vertex declarations are stored and compared.
struct D3DVERTEXELEMENT9
{
    uint16_t Stream = 0;
    uint16_t Offset = 0;
    D3DDECLTYPE Type = D3DDECLTYPE_UNUSED;
    D3DDECLMETHOD Method = D3DDECLMETHOD_DEFAULT;
    D3DDECLUSAGE Usage = D3DDECLUSAGE_POSITION;
    uint8_t UsageIndex = 0;
};
static_assert(sizeof(D3DVERTEXELEMENT9) == 8);

constexpr D3DVERTEXELEMENT9 D3DDECL_END() { return D3DVERTEXELEMENT9{0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}; }
constexpr uint32_t MAXD3DDECLLENGTH = 64;

// Flexible vertex format bits: the older way of naming a vertex layout,
// still used by meshes and the .x reader.
constexpr uint32_t D3DFVF_XYZ = 0x002;
constexpr uint32_t D3DFVF_XYZRHW = 0x004;
constexpr uint32_t D3DFVF_XYZB1 = 0x006;
constexpr uint32_t D3DFVF_XYZB2 = 0x008;
constexpr uint32_t D3DFVF_XYZB3 = 0x00A;
constexpr uint32_t D3DFVF_XYZB4 = 0x00C;
constexpr uint32_t D3DFVF_XYZB5 = 0x00E;
constexpr uint32_t D3DFVF_XYZW = 0x4002;
constexpr uint32_t D3DFVF_POSITION_MASK = 0x400E;
constexpr uint32_t D3DFVF_NORMAL = 0x010;
constexpr uint32_t D3DFVF_PSIZE = 0x020;
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_SPECULAR = 0x080;
constexpr uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
constexpr uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
constexpr uint32_t D3DFVF_LASTBETA_UBYTE4 = 0x1000;
constexpr uint32_t D3DFVF_LASTBETA_D3DCOLOR = 0x8000;
constexpr uint32_t D3DFVF_TEX1 = 0x100;
constexpr uint32_t D3DFVF_TEX0 = 0x000;
constexpr uint32_t D3DFVF_TEX2 = 0x200;
constexpr uint32_t D3DFVF_TEX3 = 0x300;
constexpr uint32_t D3DFVF_TEX4 = 0x400;
constexpr uint32_t D3DFVF_TEX5 = 0x500;
constexpr uint32_t D3DFVF_TEX6 = 0x600;
constexpr uint32_t D3DFVF_TEX7 = 0x700;
constexpr uint32_t D3DFVF_TEX8 = 0x800;
// Texture coordinate set i of 1, 2, 3 or 4 floats.
constexpr uint32_t D3DFVF_TEXCOORDSIZE1(uint32_t i) { return 3u << (i * 2 + 16); }
constexpr uint32_t D3DFVF_TEXCOORDSIZE2(uint32_t /*i*/) { return 0; }
constexpr uint32_t D3DFVF_TEXCOORDSIZE3(uint32_t i) { return 1u << (i * 2 + 16); }
constexpr uint32_t D3DFVF_TEXCOORDSIZE4(uint32_t i) { return 2u << (i * 2 + 16); }

// Packed colour: alpha, red, green, blue from the high byte down.
using D3DCOLOR = uint32_t;
constexpr D3DCOLOR D3DCOLOR_ARGB(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}
constexpr D3DCOLOR D3DCOLOR_XRGB(uint32_t r, uint32_t g, uint32_t b) { return D3DCOLOR_ARGB(0xFF, r, g, b); }

// Device kinds. Only the hardware kind exists here; the others are named so
// that settings and logs can speak of them, and asking for them is refused.
using D3DDEVTYPE = uint32_t;
constexpr D3DDEVTYPE D3DDEVTYPE_HAL = 1;
constexpr D3DDEVTYPE D3DDEVTYPE_REF = 2;
constexpr D3DDEVTYPE D3DDEVTYPE_SW = 3;
constexpr D3DDEVTYPE D3DDEVTYPE_NULLREF = 4;

using D3DSWAPEFFECT = uint32_t;
constexpr D3DSWAPEFFECT D3DSWAPEFFECT_DISCARD = 1;
constexpr D3DSWAPEFFECT D3DSWAPEFFECT_FLIP = 2;
constexpr D3DSWAPEFFECT D3DSWAPEFFECT_COPY = 3;

// Present intervals; also the bits of the capability record's list of them.
constexpr uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0x0;
constexpr uint32_t D3DPRESENT_INTERVAL_ONE = 0x1;
constexpr uint32_t D3DPRESENT_INTERVAL_TWO = 0x2;
constexpr uint32_t D3DPRESENT_INTERVAL_THREE = 0x4;
constexpr uint32_t D3DPRESENT_INTERVAL_FOUR = 0x8;
constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// Present parameter flags.
constexpr uint32_t D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;
constexpr uint32_t D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL = 0x2;
constexpr uint32_t D3DPRESENTFLAG_DEVICECLIP = 0x4;
constexpr uint32_t D3DPRESENTFLAG_VIDEO = 0x10;

// Device creation flags. Vertex processing always runs in the GL pipeline;
// the flags are kept so that the device reports back what it was asked.
constexpr uint32_t D3DCREATE_FPU_PRESERVE = 0x2;
constexpr uint32_t D3DCREATE_MULTITHREADED = 0x4;
constexpr uint32_t D3DCREATE_PUREDEVICE = 0x10;
constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;
constexpr uint32_t D3DCREATE_DISABLE_DRIVER_MANAGEMENT = 0x100;
constexpr uint32_t D3DCREATE_ADAPTERGROUP_DEVICE = 0x200;
constexpr uint32_t D3DCREATE_DISABLE_DRIVER_MANAGEMENT_EX = 0x400;
constexpr uint32_t D3DCREATE_NOWINDOWCHANGES = 0x800;

// What Clear clears.
constexpr uint32_t D3DCLEAR_TARGET = 0x1;
constexpr uint32_t D3DCLEAR_ZBUFFER = 0x2;
constexpr uint32_t D3DCLEAR_STENCIL = 0x4;

using D3DBACKBUFFER_TYPE = uint32_t;
constexpr D3DBACKBUFFER_TYPE D3DBACKBUFFER_TYPE_MONO = 0;

// Transform slots: view, projection, eight texture transforms and the world
// matrices from 256 on (only the first is used without vertex blending).
using D3DTRANSFORMSTATETYPE = uint32_t;
constexpr D3DTRANSFORMSTATETYPE D3DTS_VIEW = 2;
constexpr D3DTRANSFORMSTATETYPE D3DTS_PROJECTION = 3;
constexpr D3DTRANSFORMSTATETYPE D3DTS_TEXTURE0 = 16;
constexpr D3DTRANSFORMSTATETYPE D3DTS_TEXTURE7 = 23;
constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLD = 256;
constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLDMATRIX(uint32_t index) { return 256 + index; }
constexpr uint32_t MAX_WORLD_MATRICES = 256;

// Set on the second argument of SetStreamSourceFreq: stream 0 repeats its
// geometry, the others step once an instance.
constexpr uint32_t D3DSTREAMSOURCE_INDEXEDDATA = 1u << 30;
constexpr uint32_t D3DSTREAMSOURCE_INSTANCEDATA = 2u << 30;

// Hardware cursor placement.
constexpr uint32_t D3DCURSOR_IMMEDIATE_UPDATE = 0x1;
// Gamma ramp flags.
constexpr uint32_t D3DSGR_NO_CALIBRATION = 0x0;
constexpr uint32_t D3DSGR_CALIBRATE = 0x1;

// How many texture stages, samplers, streams and lights the device offers
// to the fixed pipeline.
constexpr uint32_t MAX_TEXTURE_STAGES = 8;
constexpr uint32_t MAX_SAMPLERS = 16;
constexpr uint32_t MAX_STREAMS = 16;
constexpr uint32_t MAX_ACTIVE_LIGHTS = 8;
constexpr uint32_t MAX_RENDER_TARGETS = 4;
} // namespace platform
