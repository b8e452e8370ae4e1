#pragma once

#include <cstdint>

// The engine's pixel, depth and index formats. The numbers are the ones
// stored in effect states, texture packs and logs for as long as the engine
// has existed; 118..134 name formats of newer hardware that the device may
// only approximate (the renderer logs each approximation it makes).
using GFXFORMAT = uint32_t;

constexpr GFXFORMAT GFXMakeFourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

constexpr GFXFORMAT GFXFMT_UNKNOWN = 0;

constexpr GFXFORMAT GFXFMT_R8G8B8 = 20;
constexpr GFXFORMAT GFXFMT_A8R8G8B8 = 21;
constexpr GFXFORMAT GFXFMT_X8R8G8B8 = 22;
constexpr GFXFORMAT GFXFMT_R5G6B5 = 23;
constexpr GFXFORMAT GFXFMT_X1R5G5B5 = 24;
constexpr GFXFORMAT GFXFMT_A1R5G5B5 = 25;
constexpr GFXFORMAT GFXFMT_A4R4G4B4 = 26;
constexpr GFXFORMAT GFXFMT_R3G3B2 = 27;
constexpr GFXFORMAT GFXFMT_A8 = 28;
constexpr GFXFORMAT GFXFMT_A8R3G3B2 = 29;
constexpr GFXFORMAT GFXFMT_X4R4G4B4 = 30;
constexpr GFXFORMAT GFXFMT_A2B10G10R10 = 31;
constexpr GFXFORMAT GFXFMT_A8B8G8R8 = 32;
constexpr GFXFORMAT GFXFMT_X8B8G8R8 = 33;
constexpr GFXFORMAT GFXFMT_G16R16 = 34;
constexpr GFXFORMAT GFXFMT_A2R10G10B10 = 35;
constexpr GFXFORMAT GFXFMT_A16B16G16R16 = 36;
constexpr GFXFORMAT GFXFMT_A8P8 = 40;
constexpr GFXFORMAT GFXFMT_P8 = 41;
constexpr GFXFORMAT GFXFMT_L8 = 50;
constexpr GFXFORMAT GFXFMT_A8L8 = 51;
constexpr GFXFORMAT GFXFMT_A4L4 = 52;
constexpr GFXFORMAT GFXFMT_V8U8 = 60;
constexpr GFXFORMAT GFXFMT_L6V5U5 = 61;
constexpr GFXFORMAT GFXFMT_X8L8V8U8 = 62;
constexpr GFXFORMAT GFXFMT_Q8W8V8U8 = 63;
constexpr GFXFORMAT GFXFMT_V16U16 = 64;
constexpr GFXFORMAT GFXFMT_A2W10V10U10 = 67;
constexpr GFXFORMAT GFXFMT_UYVY = GFXMakeFourCC('U', 'Y', 'V', 'Y');
constexpr GFXFORMAT GFXFMT_R8G8_B8G8 = GFXMakeFourCC('R', 'G', 'B', 'G');
constexpr GFXFORMAT GFXFMT_YUY2 = GFXMakeFourCC('Y', 'U', 'Y', '2');
constexpr GFXFORMAT GFXFMT_G8R8_G8B8 = GFXMakeFourCC('G', 'R', 'G', 'B');
constexpr GFXFORMAT GFXFMT_DXT1 = GFXMakeFourCC('D', 'X', 'T', '1');
constexpr GFXFORMAT GFXFMT_DXT2 = GFXMakeFourCC('D', 'X', 'T', '2');
constexpr GFXFORMAT GFXFMT_DXT3 = GFXMakeFourCC('D', 'X', 'T', '3');
constexpr GFXFORMAT GFXFMT_DXT4 = GFXMakeFourCC('D', 'X', 'T', '4');
constexpr GFXFORMAT GFXFMT_DXT5 = GFXMakeFourCC('D', 'X', 'T', '5');
constexpr GFXFORMAT GFXFMT_D16_LOCKABLE = 70;
constexpr GFXFORMAT GFXFMT_D32 = 71;
constexpr GFXFORMAT GFXFMT_D15S1 = 73;
constexpr GFXFORMAT GFXFMT_D24S8 = 75;
constexpr GFXFORMAT GFXFMT_D24X8 = 77;
constexpr GFXFORMAT GFXFMT_D24X4S4 = 79;
constexpr GFXFORMAT GFXFMT_D16 = 80;
constexpr GFXFORMAT GFXFMT_L16 = 81;
constexpr GFXFORMAT GFXFMT_D32F_LOCKABLE = 82;
constexpr GFXFORMAT GFXFMT_D24FS8 = 83;
constexpr GFXFORMAT GFXFMT_D32_LOCKABLE = 84;
constexpr GFXFORMAT GFXFMT_S8_LOCKABLE = 85;
constexpr GFXFORMAT GFXFMT_VERTEXDATA = 100;
constexpr GFXFORMAT GFXFMT_INDEX16 = 101;
constexpr GFXFORMAT GFXFMT_INDEX32 = 102;
constexpr GFXFORMAT GFXFMT_Q16W16V16U16 = 110;
constexpr GFXFORMAT GFXFMT_MULTI2_ARGB8 = GFXMakeFourCC('M', 'E', 'T', '1');
constexpr GFXFORMAT GFXFMT_R16F = 111;
constexpr GFXFORMAT GFXFMT_G16R16F = 112;
constexpr GFXFORMAT GFXFMT_A16B16G16R16F = 113;
constexpr GFXFORMAT GFXFMT_R32F = 114;
constexpr GFXFORMAT GFXFMT_G32R32F = 115;
constexpr GFXFORMAT GFXFMT_A32B32G32R32F = 116;
constexpr GFXFORMAT GFXFMT_CxV8U8 = 117;

// Formats of newer hardware. Where the device lacks one it takes the nearest
// it has: 128-bit float for 118, 119; 64-bit integer for 120, 121 (with a
// warning), 129 and 131; no format at all for the 96-bit ones 122..125 (with
// a warning); 64-bit float for 126, 127 and, with a warning, 128 and 130;
// depth formats for 132..134.
constexpr GFXFORMAT GFXFMT_R32G32B32A32_TYPELESS = 118;
constexpr GFXFORMAT GFXFMT_R32G32B32A32_FLOAT = 119;
constexpr GFXFORMAT GFXFMT_R32G32B32A32_UINT = 120;
constexpr GFXFORMAT GFXFMT_R32G32B32A32_SINT = 121;
constexpr GFXFORMAT GFXFMT_R32G32B32_TYPELESS = 122;
constexpr GFXFORMAT GFXFMT_R32G32B32_FLOAT = 123;
constexpr GFXFORMAT GFXFMT_R32G32B32_UINT = 124;
constexpr GFXFORMAT GFXFMT_R32G32B32_SINT = 125;
constexpr GFXFORMAT GFXFMT_R16G16B16A16_TYPELESS = 126;
constexpr GFXFORMAT GFXFMT_R16G16B16A16_FLOAT = 127;
constexpr GFXFORMAT GFXFMT_R16G16B16A16_UNORM = 128;
constexpr GFXFORMAT GFXFMT_R16G16B16A16_UINT = 129;
constexpr GFXFORMAT GFXFMT_R16G16B16A16_SNORM = 130;
constexpr GFXFORMAT GFXFMT_R16G16B16A16_SINT = 131;
constexpr GFXFORMAT GFXFMT_D32_FLOAT_S8X24_UINT = 132;
constexpr GFXFORMAT GFXFMT_D32_FLOAT = 133;
constexpr GFXFORMAT GFXFMT_D24_UNORM_S8_UINT = 134;
