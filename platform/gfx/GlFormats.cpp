#include "platform/gfx/GlFormats.h"

#include <epoxy/gl.h>

namespace platform
{
namespace
{
SGlFormat Make(GLenum internalFormat, GLenum format, GLenum type, GLint r = 0, GLint g = 0, GLint b = 0,
               GLint a = 0)
{
    SGlFormat gl;
    gl.internalFormat = internalFormat;
    gl.format = format;
    gl.type = type;
    gl.swizzle[0] = r;
    gl.swizzle[1] = g;
    gl.swizzle[2] = b;
    gl.swizzle[3] = a;
    return gl;
}

SGlFormat Compressed(GLenum internalFormat)
{
    SGlFormat gl;
    gl.internalFormat = internalFormat;
    gl.compressed = true;
    return gl;
}

SGlFormat Depth(GLenum internalFormat, GLenum format, GLenum type, bool stencil)
{
    SGlFormat gl = Make(internalFormat, format, type);
    gl.depth = true;
    gl.stencil = stencil;
    return gl;
}
} // namespace

bool GetGlFormat(D3DFORMAT format, SGlFormat& gl)
{
    // Memory layouts are little-endian words: A8R8G8B8 is the bytes
    // blue, green, red, alpha, which GL reads as BGRA.
    switch (format) {
    case D3DFMT_A8R8G8B8: gl = Make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE); return true;
    case D3DFMT_X8R8G8B8: gl = Make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, GL_RED, GL_GREEN, GL_BLUE, GL_ONE); return true;
    case D3DFMT_A8B8G8R8: gl = Make(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE); return true;
    case D3DFMT_X8B8G8R8: gl = Make(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_RED, GL_GREEN, GL_BLUE, GL_ONE); return true;
    case D3DFMT_R8G8B8: gl = Make(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE); return true;
    case D3DFMT_R5G6B5: gl = Make(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5); return true;
    case D3DFMT_A1R5G5B5: gl = Make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV); return true;
    case D3DFMT_X1R5G5B5:
        gl = Make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        return true;
    case D3DFMT_A4R4G4B4: gl = Make(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV); return true;
    case D3DFMT_X4R4G4B4:
        gl = Make(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        return true;
    case D3DFMT_A8: gl = Make(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_ZERO, GL_ZERO, GL_ZERO, GL_RED); return true;
    case D3DFMT_L8: gl = Make(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_ONE); return true;
    case D3DFMT_A8L8: gl = Make(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_GREEN); return true;
    case D3DFMT_L16: gl = Make(GL_R16, GL_RED, GL_UNSIGNED_SHORT, GL_RED, GL_RED, GL_RED, GL_ONE); return true;
    case D3DFMT_A2R10G10B10: gl = Make(GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV); return true;
    case D3DFMT_A2B10G10R10: gl = Make(GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV); return true;
    case D3DFMT_G16R16: gl = Make(GL_RG16, GL_RG, GL_UNSIGNED_SHORT, GL_RED, GL_GREEN, GL_ONE, GL_ONE); return true;
    case D3DFMT_A16B16G16R16: gl = Make(GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT); return true;
    case D3DFMT_V8U8: gl = Make(GL_RG8_SNORM, GL_RG, GL_BYTE, GL_RED, GL_GREEN, GL_ONE, GL_ONE); return true;
    case D3DFMT_Q8W8V8U8: gl = Make(GL_RGBA8_SNORM, GL_RGBA, GL_BYTE); return true;
    case D3DFMT_R16F: gl = Make(GL_R16F, GL_RED, GL_HALF_FLOAT, GL_RED, GL_ONE, GL_ONE, GL_ONE); return true;
    case D3DFMT_G16R16F: gl = Make(GL_RG16F, GL_RG, GL_HALF_FLOAT, GL_RED, GL_GREEN, GL_ONE, GL_ONE); return true;
    case D3DFMT_A16B16G16R16F: gl = Make(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT); return true;
    case D3DFMT_R32F: gl = Make(GL_R32F, GL_RED, GL_FLOAT, GL_RED, GL_ONE, GL_ONE, GL_ONE); return true;
    case D3DFMT_G32R32F: gl = Make(GL_RG32F, GL_RG, GL_FLOAT, GL_RED, GL_GREEN, GL_ONE, GL_ONE); return true;
    case D3DFMT_A32B32G32R32F: gl = Make(GL_RGBA32F, GL_RGBA, GL_FLOAT); return true;
    case D3DFMT_DXT1: gl = Compressed(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT); return true;
    // Premultiplied DXT2 and DXT4 hold the same blocks as DXT3 and DXT5.
    case D3DFMT_DXT2:
    case D3DFMT_DXT3: gl = Compressed(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT); return true;
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: gl = Compressed(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT); return true;
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE: gl = Depth(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false); return true;
    case D3DFMT_D24X8: gl = Depth(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false); return true;
    case D3DFMT_D24S8:
    case D3DFMT_D24FS8: gl = Depth(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true); return true;
    case D3DFMT_D32: gl = Depth(GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false); return true;
    case D3DFMT_D32F_LOCKABLE: gl = Depth(GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, false); return true;
    default: return false;
    }
}
} // namespace platform
