/*
 * Fills a capability record in one pass from three limits and fixed values, touching no GL state,
 * so it can run before a context exists. The limits set the texture sizes and, through the
 * anisotropy, which filter bits appear; the rest is the same for every caller. CGfxAdapter starts
 * from this record and its CreateDevice replaces it with the device's own. A bit set here is a
 * promise that callers of GetDeviceCaps may act on, so it must be matched by what the device can
 * do.
 */
#include "platform/gfx/GfxCaps.h"

namespace platform
{
// Fields not assigned here keep the zero of their initializer: MaxNpatchTessellationLevel and
// Reserved5. Pass 1, not 0, as maxAnisotropy when there is none, because the value is also
// reported unchanged.
D3DCAPS9 MakeGl45Caps(uint32_t maxTextureSize, uint32_t max3DTextureSize, uint32_t maxAnisotropy)
{
    D3DCAPS9 caps;
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = 0;
    // GL has no scan-line query and no hardware gamma ramp of its own.
    caps.Caps = 0;
    caps.Caps2 = D3DCAPS2_CANMANAGERESOURCE | D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_CANAUTOGENMIPMAP;
    caps.Caps3 = D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD | D3DCAPS3_COPY_TO_VIDMEM | D3DCAPS3_COPY_TO_SYSTEMMEM;
    // The swap interval takes 0 and 1 everywhere; longer waits are a driver's
    // choice, so they are not promised.
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    // The cursor is the window system's, in colour at every resolution.
    caps.CursorCaps = D3DCURSORCAPS_COLOR | D3DCURSORCAPS_LOWRES;
    // The patch bits are left out, in step with the zero tessellation level. PUREDEVICE belongs
    // with HWTRANSFORMANDLIGHT, as a pure device does its vertex processing in hardware.
    caps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_EXECUTEVIDEOMEMORY |
                   D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_TLVERTEXVIDEOMEMORY |
                   D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX |
                   D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_TEXTURENONLOCALVIDMEM | D3DDEVCAPS_DRAWPRIMITIVES2 |
                   D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_CANBLTSYSTONONLOCAL |
                   D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_PUREDEVICE;
    caps.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                             D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE |
                             D3DPMISCCAPS_CLIPPLANESCALEDPOINTS | D3DPMISCCAPS_CLIPTLVERTS | D3DPMISCCAPS_TSSARGTEMP |
                             D3DPMISCCAPS_BLENDOP | D3DPMISCCAPS_INDEPENDENTWRITEMASKS |
                             D3DPMISCCAPS_PERSTAGECONSTANT | D3DPMISCCAPS_FOGANDSPECULARALPHA |
                             D3DPMISCCAPS_SEPARATEALPHABLEND | D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS |
                             D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING | D3DPMISCCAPS_FOGVERTEXCLAMPED;
    // Fog and depth are offered by z only: the w-buffer and w-fog bits stay clear.
    caps.RasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX |
                      D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_MIPMAPLODBIAS | D3DPRASTERCAPS_FOGRANGE |
                      D3DPRASTERCAPS_ZFOG | D3DPRASTERCAPS_COLORPERSPECTIVE | D3DPRASTERCAPS_SCISSORTEST |
                      D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS | D3DPRASTERCAPS_DEPTHBIAS |
                      D3DPRASTERCAPS_MULTISAMPLE_TOGGLE;
    // An anisotropy of 1 is ordinary filtering, so the test is for more than 1. This bit and the
    // filter bits below must follow the same test, or the record would contradict itself: 16 sets
    // them all, 1 sets none.
    if (maxAnisotropy > 1) {
        caps.RasterCaps |= D3DPRASTERCAPS_ANISOTROPY;
    }
    caps.ZCmpCaps = D3DPCMPCAPS_ALL;
    caps.AlphaCmpCaps = D3DPCMPCAPS_ALL;
    caps.SrcBlendCaps = D3DPBLENDCAPS_ALL;
    caps.DestBlendCaps = D3DPBLENDCAPS_ALL;
    caps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB |
                     D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_FOGGOURAUD;
    // The POW2, SQUAREONLY and NONPOW2CONDITIONAL bits are restrictions, so leaving them out is
    // what permits, for example, a 640x480 texture.
    caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_PROJECTED |
                       D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_VOLUMEMAP | D3DPTEXTURECAPS_MIPMAP |
                       D3DPTEXTURECAPS_MIPVOLUMEMAP | D3DPTEXTURECAPS_MIPCUBEMAP;
    const uint32_t filters = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                             D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    const uint32_t anisotropic =
        maxAnisotropy > 1 ? D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC : 0;
    caps.TextureFilterCaps = filters | anisotropic;
    caps.CubeTextureFilterCaps = filters | anisotropic;
    // Volume and vertex textures get the plain filters only, whatever the anisotropy.
    caps.VolumeTextureFilterCaps = filters;
    caps.VertexTextureFilterCaps = filters;
    const uint32_t addresses = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                               D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV |
                               D3DPTADDRESSCAPS_MIRRORONCE;
    caps.TextureAddressCaps = addresses;
    caps.VolumeTextureAddressCaps = addresses;
    caps.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP |
                    D3DLINECAPS_FOG | D3DLINECAPS_ANTIALIAS;
    caps.MaxTextureWidth = maxTextureSize;
    caps.MaxTextureHeight = maxTextureSize;
    caps.MaxVolumeExtent = max3DTextureSize;
    caps.MaxTextureRepeat = 8192;
    // A ratio equal to the largest size restricts nothing further: with 16384, even a 16384x1
    // texture is within it.
    caps.MaxTextureAspectRatio = maxTextureSize;
    caps.MaxAnisotropy = maxAnisotropy;
    caps.MaxVertexW = 1e10f;
    caps.GuardBandLeft = -32768.0f;
    caps.GuardBandTop = -32768.0f;
    caps.GuardBandRight = 32768.0f;
    caps.GuardBandBottom = 32768.0f;
    caps.ExtentsAdjust = 0.0f;
    // 0xFF for the eight stencil operations plus 0x100 for D3DSTENCILCAPS_TWOSIDED.
    caps.StencilCaps = 0x1FF;
    // The low 16 bits are a number, not flags: 8 texture coordinate sets. With the point size flag
    // the field reads 0x100008.
    caps.FVFCaps = 8 | D3DFVFCAPS_PSIZE;
    // The built-in program draws every operation but the bump-mapping ones.
    caps.TextureOpCaps = D3DTEXOPCAPS_ALL & ~(D3DTEXOPCAPS_BUMPENVMAP | D3DTEXOPCAPS_BUMPENVMAPLUMINANCE);
    // Taken from the shared constant, as are the light, stream and render target counts below, so
    // the report follows when a constant changes.
    caps.MaxTextureBlendStages = MAX_TEXTURE_STAGES;
    caps.MaxSimultaneousTextures = MAX_TEXTURE_STAGES;
    caps.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                                D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER |
                                D3DVTXPCAPS_TEXGEN_SPHEREMAP;
    caps.MaxActiveLights = MAX_ACTIVE_LIGHTS;
    caps.MaxUserClipPlanes = 8;
    caps.MaxVertexBlendMatrices = 4;
    // Zero means no indexed vertex blending; the four matrices above are for blending by weight
    // alone.
    caps.MaxVertexBlendMatrixIndex = 0;
    caps.MaxPointSize = 64.0f;
    caps.MaxPrimitiveCount = 0xFFFFFF;
    // A value above 0xFFFF tells callers that 32-bit indices may be used.
    caps.MaxVertexIndex = 0xFFFFFF;
    caps.MaxStreams = MAX_STREAMS;
    caps.MaxStreamStride = 2048;
    // Effects run as GLSL; the versions say what the renderer may assume.
    caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
    caps.MaxVertexShaderConst = 256;
    caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps.PixelShader1xMaxValue = 3.4e38f;
    caps.DevCaps2 = D3DDEVCAPS2_STREAMOFFSET | D3DDEVCAPS2_CAN_STRETCHRECT_FROM_TEXTURES |
                    D3DDEVCAPS2_VERTEXELEMENTSCANSHARESTREAMOFFSET;
    // Defaults for a single adapter. CGfxAdapterChecker::GetDeviceCaps overwrites both ordinals in
    // the copy it hands out and leaves the group fields, so each adapter appears as a group of
    // one.
    caps.MasterAdapterOrdinal = 0;
    caps.AdapterOrdinalInGroup = 0;
    caps.NumberOfAdaptersInGroup = 1;
    caps.DeclTypes = D3DDTCAPS_UBYTE4 | D3DDTCAPS_UBYTE4N | D3DDTCAPS_SHORT2N | D3DDTCAPS_SHORT4N |
                     D3DDTCAPS_USHORT2N | D3DDTCAPS_USHORT4N | D3DDTCAPS_UDEC3 | D3DDTCAPS_DEC3N |
                     D3DDTCAPS_FLOAT16_2 | D3DDTCAPS_FLOAT16_4;
    caps.NumSimultaneousRTs = MAX_RENDER_TARGETS;
    // No mip bits, as a stretch copies between single surfaces.
    caps.StretchRectFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MAGFPOINT |
                                 D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MAGFLINEAR;
    // The depths and register counts of both blocks are the highest Direct3D 9 defines for the 2.x
    // profiles, which fits the 3.0 versions reported above.
    caps.VS20Caps.Caps = D3DVS20CAPS_PREDICATION;
    caps.VS20Caps.DynamicFlowControlDepth = 24;
    caps.VS20Caps.NumTemps = 32;
    caps.VS20Caps.StaticFlowControlDepth = 4;
    caps.PS20Caps.Caps = D3DPS20CAPS_ARBITRARYSWIZZLE | D3DPS20CAPS_GRADIENTINSTRUCTIONS |
                         D3DPS20CAPS_PREDICATION | D3DPS20CAPS_NODEPENDENTREADLIMIT |
                         D3DPS20CAPS_NOTEXINSTRUCTIONLIMIT;
    caps.PS20Caps.DynamicFlowControlDepth = 24;
    caps.PS20Caps.NumTemps = 32;
    caps.PS20Caps.StaticFlowControlDepth = 4;
    caps.PS20Caps.NumInstructionSlots = 512;
    caps.MaxVShaderInstructionsExecuted = 65535;
    caps.MaxPShaderInstructionsExecuted = 65535;
    caps.MaxVertexShader30InstructionSlots = 32768;
    caps.MaxPixelShader30InstructionSlots = 32768;
    return caps;
}
} // namespace platform
