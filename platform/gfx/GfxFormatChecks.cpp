/*
 * Decides whether a format can serve a given usage and resource kind, from fixed lists plus one
 * flag for DXT support. CheckGfxDeviceFormat settles vertex and index buffers first, then lets the
 * usage flags pick one of the three private lists, and last applies the narrower query flags. The
 * answer is an HRESULT, and one of its values is a qualified success. No state is kept, so equal
 * arguments give equal answers.
 */
#include "platform/gfx/GfxAdapter.h"

#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"

// Which formats the devices hold, for the adapters' checks and the devices'
// creation calls alike, so that a format the check accepts is one creation
// accepts.
namespace platform
{
namespace
{
// hasS3TC decides only the DXT formats. Depth formats fall to the default and are refused here, so
// the caller has to admit them separately.
bool IsTextureFormat(D3DFORMAT format, bool hasS3TC)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_A8L8:
    case D3DFMT_L16:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_G16R16:
    case D3DFMT_A16B16G16R16:
    case D3DFMT_V8U8:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_R16F:
    case D3DFMT_G16R16F:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_R32F:
    case D3DFMT_G32R32F:
    case D3DFMT_A32B32G32R32F: return true;
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: return hasS3TC;
    default: return false;
    }
}

bool IsRenderTargetFormat(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_G16R16:
    case D3DFMT_A16B16G16R16:
    case D3DFMT_R16F:
    case D3DFMT_G16R16F:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_R32F:
    case D3DFMT_G32R32F:
    case D3DFMT_A32B32G32R32F: return true;
    default: return false;
    }
}

// Narrower than IsDepthStencilFormat: D15S1, D24X4S4, D32_LOCKABLE and S8_LOCKABLE are depth
// formats there but are refused here.
bool IsUsableDepthFormat(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D24X8:
    case D3DFMT_D24S8:
    case D3DFMT_D24FS8:
    case D3DFMT_D32:
    case D3DFMT_D32F_LOCKABLE: return true;
    default: return false;
    }
}

} // namespace

bool IsGfxBackBufferFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_R5G6B5 ||
           format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5 || format == D3DFMT_A2R10G10B10;
}

// The back buffer list without its two alpha formats, A8R8G8B8 and A1R5G5B5.
bool IsGfxDisplayFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 ||
           format == D3DFMT_A2R10G10B10;
}

HRESULT CheckGfxDeviceFormat(uint32_t usage, D3DRESOURCETYPE resourceType, D3DFORMAT format, bool hasS3TC)
{
    if (resourceType == D3DRTYPE_VERTEXBUFFER) {
        return format == D3DFMT_VERTEXDATA ? S_OK : D3DERR_NOTAVAILABLE;
    }
    if (resourceType == D3DRTYPE_INDEXBUFFER) {
        return format == D3DFMT_INDEX16 || format == D3DFMT_INDEX32 ? S_OK : D3DERR_NOTAVAILABLE;
    }
    if (resourceType != D3DRTYPE_SURFACE && resourceType != D3DRTYPE_TEXTURE &&
        resourceType != D3DRTYPE_CUBETEXTURE && resourceType != D3DRTYPE_VOLUMETEXTURE &&
        resourceType != D3DRTYPE_VOLUME) {
        // An unknown resource kind is a bad argument rather than an unsupported format, hence the
        // different code.
        return D3DERR_INVALIDCALL;
    }
    const bool volume = resourceType == D3DRTYPE_VOLUMETEXTURE || resourceType == D3DRTYPE_VOLUME;
    // Depth-stencil is tested first, so with both flags set only the depth list counts. Volumes
    // are refused under either flag.
    if ((usage & D3DUSAGE_DEPTHSTENCIL) != 0) {
        if (!IsUsableDepthFormat(format) || volume) {
            return D3DERR_NOTAVAILABLE;
        }
    } else if ((usage & D3DUSAGE_RENDERTARGET) != 0) {
        if (!IsRenderTargetFormat(format) || volume) {
            return D3DERR_NOTAVAILABLE;
        }
    } else if (!IsTextureFormat(format, hasS3TC) && !(resourceType == D3DRTYPE_SURFACE && IsUsableDepthFormat(format))) {
        // A plain surface may have a depth format without the depth-stencil flag; a D24S8 texture
        // without that flag ends here.
        return D3DERR_NOTAVAILABLE;
    }
    if ((usage & (D3DUSAGE_DMAP | D3DUSAGE_QUERY_LEGACYBUMPMAP)) != 0) {
        return D3DERR_NOTAVAILABLE;
    }
    // R8G8B8 is a texture format but not in this set, so an sRGB query on it fails.
    const bool eightBit = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8B8G8R8 ||
                          format == D3DFMT_X8B8G8R8 || IsBlockCompressedFormat(format);
    if ((usage & (D3DUSAGE_QUERY_SRGBREAD | D3DUSAGE_QUERY_SRGBWRITE)) != 0 && !eightBit) {
        return D3DERR_NOTAVAILABLE;
    }
    if ((usage & D3DUSAGE_AUTOGENMIPMAP) != 0 &&
        (IsBlockCompressedFormat(format) || IsDepthStencilFormat(format) || resourceType == D3DRTYPE_SURFACE)) {
        // This is a success code: FAILED() is false for it, yet it differs from S_OK. A caller
        // that needs generated mips has to compare the value itself.
        return D3DOK_NOAUTOGEN;
    }
    // Filtering 32-bit floats is an extension in GL 4.5 core terms of what
    // every driver may lack; it is not promised.
    if ((usage & D3DUSAGE_QUERY_FILTER) != 0 &&
        (format == D3DFMT_R32F || format == D3DFMT_G32R32F || format == D3DFMT_A32B32G32R32F)) {
        return D3DERR_NOTAVAILABLE;
    }
    return S_OK;
}
} // namespace platform
