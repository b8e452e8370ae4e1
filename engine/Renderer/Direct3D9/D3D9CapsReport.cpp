/*
 * Turns the capability words of a Direct3D 9 device into readable log lines, written through
 * DebugMessage. Most of the knowledge sits in constant tables that pair a bit mask with a text:
 * ReportBits logs a line for each matching entry, while ReportList joins the matching texts into a
 * single line. ReportD3D9DeviceCaps is the entry point; it logs a short summary and passes the
 * same caps on to ReportVerbose when detail is wanted. Nothing is stored or returned, so the order
 * of calls and of table entries matters only as the order of lines in the log.
 */
#include "engine/Renderer/Direct3D9/D3D9CapsReport.h"

#include "engine/Core/DebugLog.h"
#include "platform/gfx/GfxCaps.h"

#include <cstdint>
#include <string>

namespace
{
// One line written when a bit is clear (the feature is missing) or, for the
// few notable ones, when it is set.
struct SBitLine
{
    // One bit in each table here. With several bits the test in ReportBits would change its
    // meaning: a "missing" line would need all of them clear, a whenSet line just one of them set.
    uint32_t mask;
    // False suits a bit that grants a feature; true suits a bit that states a restriction or a
    // trait, such as 0x20 in TEXTURE_LINES_REST, which allows square textures only.
    bool whenSet;
    const char* text;
};

// The table comes in as a reference to an array, so N is deduced and no count or end marker has to
// be kept in step when an entry is added. A plain pointer would not compile here.
template <size_t N>
void ReportBits(uint32_t field, const SBitLine (&lines)[N])
{
    for (const SBitLine& line : lines) {
        // The masked value is made a bool first, since it would otherwise be the bit itself and
        // not 1. With the entry {0x20000, false}, a field of 0x20000 gives true == false and logs
        // nothing; a field of 0 gives false == false and logs the line.
        if (((field & line.mask) != 0) == line.whenSet) {
            // The text is passed as an argument, not as the format, so a percent sign in it would
            // do no harm.
            DebugMessage("%s", line.text);
        }
    }
}

// Entry of a table for ReportList. It needs no whenSet flag, because a list names just the bits
// that are present.
struct SNamedBit
{
    uint32_t mask;
    // ReportList puts nothing between the texts, so a separator has to be part of the text itself.
    const char* text;
};

// A list line: the prefix, then the text of every set bit, written once.
template <size_t N>
void ReportList(const char* prefix, uint32_t field, const SNamedBit (&bits)[N])
{
    // With none of the named bits set the prefix is still logged on its own, which shows that the
    // word was examined.
    std::string line = prefix;
    for (const SNamedBit& bit : bits) {
        if ((field & bit.mask) != 0) {
            line += bit.text;
        }
    }
    DebugMessage("%s", line.c_str());
}

// For the Caps word. A table of one entry works like the longer ones, with N deduced as 1.
const SBitLine CAPS_LINES[] = {
    {0x20000, false, "Display hardware is not capable of returning the current scan line."},
};
// For Caps2. The entries are not in bit order; the log follows the table, so moving an entry moves
// its line.
const SBitLine CAPS2_LINES[] = {
    {0x40000000, false, "Device cannot auto generate mip maps."},
    {0x100000, false, "Device cannot automatically adjust the gamma ramp."},
    {0x10000000, false, "Driver not capable of managing resources."},
    {0x20000000, false, "Device does not support dynamic textures."},
    {0x20000, false, "The driver does not support dynamic gamma ramp adjustment in full-screen mode."},
};
// For Caps3. The same mask means something else in another word, so a table must be passed with
// the field it was written for. The compiler cannot check this: ReportBits accepts any pairing of
// a field and a table.
const SBitLine CAPS3_LINES[] = {
    {0x20, false,
     "D3DRS_ALPHABLENDENABLE render state is not available in full-screen mode while using the FLIP or DISCARD "
     "swap effect."},
    {0x100, false,
     "Device cannot accelerate a memory copy from system memory to local video memory. Copies will succeed, but "
     "be slower."},
    {0x200, false,
     "Device cannot accelerate a memory copy from local video memory to system memory. Copies will succeed, but "
     "be slower."},
    {0x80, false,
     "Device cannot perform gamma correction from a windowed back buffer (containing linear content) to an sRGB "
     "desktop."},
};
// For PresentationIntervals. The immediate interval uses the top bit, 0x80000000, which is why
// masks and fields are handled as unsigned 32-bit values throughout.
const SBitLine PRESENT_LINES[] = {
    {0x80000000u, false, "The driver does not support an immediate presentation swap interval."},
    {0x1, false, "The driver does not support a presentation swap interval of every screen refresh."},
    {0x2, false, "The driver does not support a presentation swap interval of every second screen refresh."},
    {0x4, false, "The driver does not support a presentation swap interval of every third screen refresh."},
    {0x8, false, "The driver does not support a presentation swap interval of every fourth screen refresh."},
};
// For DevCaps. The bytes C3 A9 in the N-patch and curve texts are the UTF-8 form of an accented e.
// A hex escape runs on as long as hex digits follow; here the letter z ends it, but before a
// letter from a to f the literal would have to be split.
const SBitLine DEV_LINES[] = {
    {0x20000, false, "Device does not support blits from system-memory textures to nonlocal video-memory textures."},
    {0x800, false, "Device cannot queue rendering commands after a page flip."},
    {0x400, false,
     "Device does not export an IDirect3DDevice9::DrawPrimitive-aware hardware abstraction layer (HAL). "},
    {0x10, false, "Device cannot use execute buffers from system memory."},
    {0x20, false, "Device cannot use execute buffers from video memory. "},
    {0x80000, false, "Device does not hardware acceleration for scene rasterization."},
    {0x10000, false, "Device cannot support transformation and lighting in hardware. (TNL)"},
    {0x1000000, false, "Device does not support N patches."},
    {0x100000, false,
     "No pure hardware device support. Device cannot support rasterization, transform, lighting, and shading in "
     "hardware."},
    {0x200000, false, "Device does not support quintic B\xC3\xA9zier curves and B-splines."},
    {0x400000, false, "Device does not support rectangular and triangular patches."},
    {0x800000, false,
     "D3DDEVCAPS_RTPATCHHANDLEZERO not set. When this device capability is set, the hardware architecture does "
     "not require caching of any information and uncached patches (handle zero) will be drawn as efficiently as "
     "cached ones. Note that setting D3DDEVCAPS_RTPATCHHANDLEZERO does not mean that a patch with handle zero "
     "can be drawn. A handle-zero patch can always be drawn whether this cap is set or not."},
    {0x4000, true, "Device is texturing from separate memory pools. "},
    {0x1000, false, "Device cannot retrieve textures from non-local video memory."},
    {0x100, false, "Device cannot retrieve textures from system memory."},
    {0x200, false, "Device cannot retrieve textures from device memory."},
    {0x40, false, "Device cannot use buffers from system memory for transformed and lit vertices."},
    {0x80, false, "Device cannot use buffers from video memory for transformed and lit vertices."},
};
// PrimitiveMiscCaps is split over two tables so that the culling lines, which depend on several
// bits together, can be logged between them by hand in ReportVerbose.
const SBitLine MISC_LINES_BEFORE_CULLING[] = {
    {0x2, false, "Device cannot enable and disable modification of the depth buffer on pixel operations."},
};
// The second half of PrimitiveMiscCaps. Entry 0x1000 is the exception that is logged when set, as
// it describes the kind of device and not an ability that is lacking.
const SBitLine MISC_LINES_AFTER_CULLING[] = {
    {0x80, false,
     "Device does not support per-channel writes for the render-target color buffer through the "
     "D3DRS_COLORWRITEENABLE state."},
    {0x100, false,
     "Device does not correctly clips scaled points of size greater than 1.0 to user-defined clipping planes."},
    {0x200, false, "Device does not clips post-transformed vertex primitives."},
    {0x400, false, "Device does not support D3DTA for temporary register."},
    {0x800, false, "Device does not support alpha-blending operations other than D3DBLENDOP_ADD."},
    {0x1000, true, "This is a reference device that does not render."},
    {0x4000, false,
     "Device does not support independent write masks for multiple element textures or multiple render targets."},
    {0x8000, false, "Device does not supports per-stage constants. See D3DTSS_CONSTANT in D3DTEXTURESTAGESTATETYPE. "},
    {0x10000, false,
     "Device does not support separate fog and specular alpha. Many devices use the specular alpha channel to "
     "store the fog factor."},
    {0x20000, false, "Device does not support separate blend settings for the alpha channel."},
    {0x40000, false, "Device does not support different bit depths for multiple render targets."},
    {0x80000, false, "Device does not support post-pixel shader operations for multiple render targets."},
    {0x100000, false, "Device does not clamp fog blend factor per vertex."},
};
// For RasterCaps. The two whenSet entries tell how fog is computed, 0x100 from a table by pixel
// depth and 0x80 during lighting; they are independent bits, so a device with both logs both
// lines.
const SBitLine RASTER_LINES[] = {
    {0x20000, false, "Device does not support anisotropic filtering. "},
    {0x400000, false, "Device does not iterate colors perspective correctly."},
    {0x1, false, "Device cannot dither to improve color resolution."},
    {0x4000000, false,
     "Device does not support legacy depth bias. For TRUE depth bias, see D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS"},
    {0x10000, false, "Device does not support range-based fog."},
    {0x100, true,
     "Device calculates the fog value by referring to a lookup table containing fog values that are indexed to "
     "the depth of a given pixel."},
    {0x80, true,
     "Device calculates the fog value during the lighting operation and interpolates the fog value during "
     "rasterization."},
    {0x2000, false,
     "Device does not support level of detail (LOD) bias adjustments. These bias adjustments enable an "
     "application to make a mipmap appear crisper or less sharp than it normally would. For more information "
     "about LOD bias in mipmaps, see D3DSAMP_MIPMAPLODBIAS."},
    {0x8000000, false,
     "Device does not support toggling multisampling on and off between IDirect3DDevice9::BeginScene and "
     "IDirect3DDevice9::EndScene (using D3DRS_MULTISAMPLEANTIALIAS)."},
    {0x1000000, false, "Device does not support scissor test."},
    {0x2000000, false, "Device does not perform TRUE slope-scale based depth bias."},
    {0x40000, false, "Device does not support depth buffering using w."},
    {0x100000, false, "Device does not support w-based fog."},
    {0x8000, false,
     "Device cannot perform hidden-surface removal (HSR) without requiring the application to sort polygons and "
     "without requiring the allocation of a depth-buffer.  This will require more video memory that could "
     "otherwise be used by textures."},
    {0x200000, false, "Device does not support z-based fog."},
    {0x10, false, "Device cannot perform z-test operations."},
};
// The source and destination blend words use the same bits, but the text for 0x1000 differs, so
// each word has a table of its own.
const SBitLine SRC_BLEND_LINES[] = {
    {0x2000, false, "The driver does not support both D3DBLEND_BLENDFACTOR and D3DBLEND_INVBLENDFACTOR."},
    {0x1000, true,
     "Source blend factor is (1-As,1-As,1-As,1-As) and destination blend factor is (As,As,As,As); the "
     "destination blend selection is overridden."},
};
const SBitLine DEST_BLEND_LINES[] = {
    {0x2000, false, "The driver does not support both D3DBLEND_BLENDFACTOR and D3DBLEND_INVBLENDFACTOR."},
    {0x1000, true,
     "Destination blend factor is (1-As,1-As,1-As,1-As) and destination blend factor is (As,As,As,As); the "
     "destination blend selection is overridden."},
};
// For ShadeCaps. Each entry reports something missing, so a device with all four bits, 0x84208
// together, logs nothing from this table.
const SBitLine SHADE_LINES[] = {
    {0x4000, false, "Device cannot support an alpha component for Gouraud-blended transparency."},
    {0x8, false, "Device cannot support colored Gouraud shading in the RGB color model."},
    {0x80000, false, "Device cannot support fog in the Gouraud shading mode. "},
    {0x200, false, "Device does not support Gouraud shading of specular highlights."},
};
// TextureCaps is reported from three tables. The cube and power-of-two lines that come between
// them depend on two bits each, while an entry for ReportBits can test only one.
const SBitLine TEXTURE_LINES_ALPHA[] = {
    {0x4, false, "Alpha in texture pixels is  not supported."},
    {0x80, false, "Device cannot draw alpha from texture palettes."},
};
// These bits are judged apart from the ones for cube and volume support. A device that has neither
// 0x800 nor 0x10000 logs the line about cube textures and the one about mipmapped cube textures as
// well.
const SBitLine TEXTURE_LINES_MIPS[] = {
    {0x10000, false, "Device does not support mipmapped cube textures."},
    {0x4000, false, "Device does not support mipmapped textures."},
    {0x8000, false, "Device does not support mipmapped volume textures."},
};
// Both kinds of entry are mixed here: 0x20, 0x200000 and 0x40 state limits or traits and are
// logged when set, while 0x1 and 0x400 are abilities and are logged when clear. A wrong flag would
// turn the meaning of its line round.
const SBitLine TEXTURE_LINES_REST[] = {
    {0x20, true, "All textures must be square."},
    {0x200000, true,
     "Device does not support a projected bump-environment loopkup operation in programmable and fixed function "
     "shaders."},
    {0x1, false, "Perspective correction texturing is not supported."},
    {0x400, false, "Does not supports the D3DTTFF_PROJECTED texture transformation flag."},
    {0x40, true, "Texture indices are not scaled by the texture size prior to interpolation."},
};

// Holds the wording that differs between the kinds of texture ReportFilters is called for: plain,
// cube, volume and vertex. Callers fill it by position, and as all five members have the same
// type, two texts in the wrong order would compile and come out in the wrong place.
struct SFilterTexts
{
    const char* magnifyPrefix;
    const char* minifyPrefix;
    const char* bilinearMagnify;   // the 0x2000000 text
    const char* noPointMip;
    const char* noLinearMip;
};

// A filter word holds three groups: minifying from 0x100 up, mipmaps from 0x10000 and magnifying
// from 0x1000000. The first and last become one list line each, logged even when empty; the mipmap
// group gets a line only for each filter that is missing. A call therefore logs two to four lines.
// For example, 0x03030300 lists point and bilinear filtering for both directions and adds no
// mipmap line.
void ReportFilters(uint32_t field, const SFilterTexts& texts)
{
    // Built anew on each call, not kept as a file constant, because one of its texts comes from
    // the caller.
    const SNamedBit magnify[] = {
        {0x1000000, "Per-stage point-sample filtering; "},
        {0x2000000, texts.bilinearMagnify},
        {0x4000000, "Per-stage anisotropic filtering; "},
        {0x8000000, "Per-stage pyramidal sample filtering; "},
        {0x10000000, "Per-stage Gaussian quad filtering"},
    };
    // The same five filters in the same order, 16 bits lower: 0x100 here answers to 0x1000000 in
    // the table above, and 0x1000 to 0x10000000.
    const SNamedBit minify[] = {
        {0x100, "Per-stage point-sample filtering; "},
        {0x200, "Per-stage bilinear interpolation filtering for minifying mipmaps; "},
        {0x400, "Per-stage anisotropic filtering; "},
        {0x800, "Per-stage pyramidal sample filtering; "},
        {0x1000, "Per-stage Gaussian quad filtering"},
    };
    ReportList(texts.magnifyPrefix, field, magnify);
    ReportList(texts.minifyPrefix, field, minify);
    if ((field & 0x10000) == 0) {
        DebugMessage("%s", texts.noPointMip);
    }
    if ((field & 0x20000) == 0) {
        DebugMessage("%s", texts.noLinearMip);
    }
}

// Serves both the plain and the volume address word. Its lines do not say which of the two they
// belong to, so the caller has to log a heading before each call.
void ReportAddressCaps(uint32_t field)
{
    const SBitLine lines[] = {
        {0x8, false, "Device does not support setting coordinates outside the range [0.0, 1.0] to the border color."},
        {0x4, false, "Device cannot clamp textures to addresses."},
        {0x10, false, "Device cannot separate the texture-addressing modes of the u and v coordinates of the texture."},
        {0x2, false, "Device cannot mirror textures to addresses."},
        {0x20, false,
         "Device cannot take the absolute value of the texture coordinate (thus, mirroring around 0) and then "
         "clamp to the maximum value."},
        {0x1, false, "Device cannot wrap textures to addresses."},
    };
    ReportBits(field, lines);
}

// Takes loose values, not a struct, so that the vertex and the pixel shader caps can share it. The
// last three parameters have the same type, and their order is dynamic depth, temporaries, static
// depth; swapped arguments would compile and be logged under the wrong label.
void ReportShader20Caps(const char* header, uint32_t caps, int32_t dynamicDepth, int32_t temps, int32_t staticDepth)
{
    DebugMessage("%s", header);
    DebugMessage("%s", caps != 0 ? "Instruction predication is supported." : "Instruction predication is not supported.");
    DebugMessage("Dynamic Flow Control Depth: %d", dynamicDepth);
    DebugMessage("Number of temporary registers supported: %d", temps);
    DebugMessage("Static Flow Control Depth: %d", staticDepth);
}

// Goes through the caps one word after another and logs them in a fixed order, ending with the
// closing banner. It only reads caps and keeps no state, so a second call with the same caps logs
// the same lines again.
void ReportVerbose(const platform::D3DCAPS9& caps)
{
    ReportBits(caps.Caps, CAPS_LINES);
    ReportBits(caps.Caps2, CAPS2_LINES);
    ReportBits(caps.Caps3, CAPS3_LINES);
    ReportBits(caps.PresentationIntervals, PRESENT_LINES);
    ReportBits(caps.DevCaps, DEV_LINES);

    ReportBits(caps.PrimitiveMiscCaps, MISC_LINES_BEFORE_CULLING);
    if ((caps.PrimitiveMiscCaps & 0x10) != 0) {
        DebugMessage("The driver does not perform triangle culling.");
    } else {
        if ((caps.PrimitiveMiscCaps & 0x20) == 0) {
            DebugMessage("The driver does not support clockwise triangle culling.");
        }
        if ((caps.PrimitiveMiscCaps & 0x40) == 0) {
            DebugMessage("The driver does not support counter clockwise triangle culling.");
        }
    }
    ReportBits(caps.PrimitiveMiscCaps, MISC_LINES_AFTER_CULLING);
    ReportBits(caps.RasterCaps, RASTER_LINES);

    // The word is compared as a whole and not masked: the lines are for a device that offers this
    // one comparison and no other. A device with all eight comparison bits, 0xFF, contains both
    // 0x80 and 0x1 and still logs nothing here.
    if (caps.ZCmpCaps == 0x80) {
        DebugMessage("Always pass z test.");
    } else if (caps.ZCmpCaps == 0x1) {
        DebugMessage("Never pass z test.");
    }
    ReportBits(caps.SrcBlendCaps, SRC_BLEND_LINES);
    ReportBits(caps.DestBlendCaps, DEST_BLEND_LINES);
    // Again an exact comparison. A device whose only alpha comparison is "always" or "never"
    // cannot tell pixels apart by alpha, so it counts as having no alpha test.
    if (caps.AlphaCmpCaps == 0x80 || caps.AlphaCmpCaps == 0x1) {
        DebugMessage("Device does not support alpha tests.");
    }
    ReportBits(caps.ShadeCaps, SHADE_LINES);

    const uint32_t texture = caps.TextureCaps;
    ReportBits(texture, TEXTURE_LINES_ALPHA);
    // The size rule for cube textures is looked at only when cube textures exist at all. So
    // 0x20800 logs the power-of-two line, 0x800 logs nothing, and 0x20000 without 0x800 logs just
    // that cube textures are not supported.
    if ((texture & 0x800) == 0) {
        DebugMessage("Does not support cube textures.");
    } else if ((texture & 0x20000) != 0) {
        DebugMessage("Device requires that cube texture maps have dimensions specified as powers of two.");
    }
    ReportBits(texture, TEXTURE_LINES_MIPS);
    if ((texture & 0x2) != 0) {
        DebugMessage("All textures must have widths and heights specified as powers of two. This requirement does "
                     "not apply to either cube textures or volume textures.");
    } else if ((texture & 0x100) != 0) {
        DebugMessage("Conditionally supports the use of 2-D textures with dimensions that are not powers of two.");
    }
    ReportBits(texture, TEXTURE_LINES_REST);
    // Follows the pattern of the cube textures: 0x2000 grants volume textures, and 0x40000
    // restricts their sizes only if they are supported.
    if ((texture & 0x2000) == 0) {
        DebugMessage("Device does not support volume textures.");
    } else if ((texture & 0x40000) != 0) {
        DebugMessage("Device requires that volume texture maps have dimensions specified as powers of two. ");
    }

    // The texts are matched to SFilterTexts by position: magnify prefix, minify prefix, bilinear
    // magnify text, then the two lines for missing mipmap filters.
    ReportFilters(caps.TextureFilterCaps,
                  {"Supported filter caps for magnifying textures: ", "Supported filter caps for minifying textures: ",
                   "Per-stage bilinear interpolation filtering for magnifying mipmaps; ",
                   "Device does not support per-stage point-sample filtering for mipmaps.",
                   "Device does not support per-stage bilinear interpolation filtering for mipmaps."});
    ReportFilters(caps.CubeTextureFilterCaps,
                  {"Supported filter caps for magnifying cube textures: ",
                   "Supported filter caps for minifying cube textures: ",
                   "Per-stage bilinear interpolation filtering for magnifying mipmaps; ",
                   "Device does not support per-stage point-sample filtering for cube texture mipmaps.",
                   "Device does not support per-stage bilinear interpolation filtering for cube texture mipmaps."});
    // Volume textures also get their own bilinear text, which is the reason that this text is a
    // member of SFilterTexts.
    ReportFilters(caps.VolumeTextureFilterCaps,
                  {"Supported filter caps for magnifying volume textures: ",
                   "VolumeTextureFilterCaps filter caps for minifying volume textures: ",
                   "Per-stage bilinear interpolation filtering for magnifying volume mipmaps; ",
                   "Device does not support per-stage point-sample filtering for volume texture mipmaps.",
                   "Device does not support per-stage bilinear interpolation filtering for volume texture mipmaps."});

    // This heading and the next one are what tells the two sets of address lines apart in the log.
    DebugMessage("Checking Texture address caps.");
    ReportAddressCaps(caps.TextureAddressCaps);
    DebugMessage("Checking Volume Texture address caps.");
    ReportAddressCaps(caps.VolumeTextureAddressCaps);
    // No heading is logged for this group, so each text names it with its own "Line Caps:" prefix.
    const SBitLine lineCaps[] = {
        {0x8, false, "Line Caps: does not support alpha-test comparisons. "},
        {0x20, false, "Line Caps: Antialiased lines are not supported."},
        {0x4, false, "Line Caps: Does not support source-blending."},
        {0x10, false, "Line Caps: Does not support fog."},
        {0x1, false, "Line Caps: Does not support texture-mapping."},
        {0x2, false, "Line Caps: Does not support z-buffer comparisons."},
    };
    ReportBits(caps.LineCaps, lineCaps);

    // The casts make the arguments match %lu exactly. A variable argument list does not convert
    // them, and unsigned long is wider than 32 bits on some platforms.
    DebugMessage("Max Texture Dimensions: %lu x %lu", (unsigned long)caps.MaxTextureWidth,
                 (unsigned long)caps.MaxTextureHeight);
    DebugMessage("Maximum value for any of the three dimensions (width, height, and depth) of a volume texture: %lu ",
                 (unsigned long)caps.MaxVolumeExtent);
    DebugMessage("Max Texture Repeat: %lu", (unsigned long)caps.MaxTextureRepeat);
    DebugMessage("Max Texture Aspect Ratio: %lu", (unsigned long)caps.MaxTextureAspectRatio);
    DebugMessage("Max Anisotropy: %lu", (unsigned long)caps.MaxAnisotropy);
    // %f prints the whole number with six decimals and never switches to an exponent, so a limit
    // of 1e10 appears as 10000000000.000000.
    DebugMessage("Max Vertex W: %f", double(caps.MaxVertexW));
    // The four guard band values are screen-space coordinates of one clipping region, so negative
    // values for left and top are nothing unusual.
    DebugMessage("Guard Band Left: %f", double(caps.GuardBandLeft));
    DebugMessage("Guard Band Top: %f", double(caps.GuardBandTop));
    DebugMessage("Guard Band Right: %f", double(caps.GuardBandRight));
    DebugMessage("Guard Band Bottom: %f", double(caps.GuardBandBottom));
    DebugMessage("Extents Adjust: %f", double(caps.ExtentsAdjust));

    // The texts are the names of the Direct3D constants. A word of 0x5 is logged as
    // "D3DSTENCILCAPS_KEEP D3DSTENCILCAPS_REPLACE " after the prefix.
    const SNamedBit stencil[] = {
        {0x1, "D3DSTENCILCAPS_KEEP "},    {0x2, "D3DSTENCILCAPS_ZERO "},   {0x4, "D3DSTENCILCAPS_REPLACE "},
        {0x8, "D3DSTENCILCAPS_INCRSAT "}, {0x10, "D3DSTENCILCAPS_DECRSAT "}, {0x20, "D3DSTENCILCAPS_INVERT "},
        {0x40, "D3DSTENCILCAPS_INCR "},   {0x80, "D3DSTENCILCAPS_DECR "},  {0x100, "D3DSTENCILCAPS_TWOSIDED "},
    };
    ReportList("Supported Stencil operations: ", caps.StencilCaps, stencil);

    DebugMessage("Flexible vertex format capabilities.");
    if ((caps.FVFCaps & 0x80000) != 0) {
        DebugMessage("FVF: It is preferable that vertex elements not be stripped.");
    }
    // Unlike an SBitLine entry, this logs a line either way, with one text for each state of the
    // bit.
    DebugMessage("%s", (caps.FVFCaps & 0x100000) != 0
                           ? "FVF: Point size is determined by either the render state or the vertex data."
                           : "FVF: Per-vertex point size is not supported.");
    if ((caps.FVFCaps & 0xFFFF) != 0) {
        DebugMessage("FVF: Masks the low WORD of FVFCaps.");
    }

    // Sorted by name and not by bit value, so that the list in the log is alphabetical. A new
    // entry has to go in its alphabetical place to keep it so.
    const SNamedBit textureOps[] = {
        {0x40, "ADD "},
        {0x80, "ADDSIGNED "},
        {0x100, "ADDSIGNED2X "},
        {0x400, "ADDSMOOTH "},
        {0x8000, "BLENDCURRENTALPHA "},
        {0x800, "BLENDDIFFUSEALPHA "},
        {0x2000, "BLENDFACTORALPHA "},
        {0x1000, "BLENDTEXTUREALPHA "},
        {0x4000, "BLENDTEXTUREALPHAPM "},
        {0x200000, "BUMPENVMAP "},
        {0x400000, "BUMPENVMAPLUMINANCE "},
        {0x1, "DISABLE "},
        {0x800000, "DOTPRODUCT3 "},
        {0x2000000, "LERP "},
        {0x8, "MODULATE "},
        {0x10, "MODULATE2X "},
        {0x20, "MODULATE4X "},
        {0x20000, "MODULATEALPHA_ADDCOLOR "},
        {0x40000, "MODULATECOLOR_ADDALPHA "},
        {0x80000, "MODULATEINVALPHA_ADDCOLOR "},
        {0x100000, "MODULATEINVCOLOR_ADDALPHA "},
        {0x1000000, "MULTIPLYADD "},
        {0x10000, "PREMODULATE "},
        {0x2, "SELECTARG1 "},
        {0x4, "SELECTARG2 "},
        {0x200, "SUBTRACT "},
    };
    ReportList("Supported Texture operations: ", caps.TextureOpCaps, textureOps);
    DebugMessage("Max Texture Blend Stages: %lu", (unsigned long)caps.MaxTextureBlendStages);
    DebugMessage("Max Simultaneous Textures: %lu", (unsigned long)caps.MaxSimultaneousTextures);

    // Joined by hand and not through ReportList, because one of the tests below works the other
    // way round and SNamedBit has no flag for that.
    std::string vertexProcessing = "Supported vertex processing: ";
    const uint32_t vp = caps.VertexProcessingCaps;
    vertexProcessing += (vp & 0x8) != 0 ? "DIRECTIONALLIGHTS " : "";
    vertexProcessing += (vp & 0x20) != 0 ? "LOCALVIEWER " : "";
    vertexProcessing += (vp & 0x2) != 0 ? "MATERIALSOURCE7 " : "";
    // The Direct3D bit 0x200 says that this mode is not supported, so the name is added when the
    // bit is clear. A word of 0x101 gives "TEXGEN_NONLOCALVIEWER TEXGEN TEXGEN_SPHEREMAP ", and
    // even a word of 0 lists TEXGEN_NONLOCALVIEWER.
    vertexProcessing += (vp & 0x200) == 0 ? "TEXGEN_NONLOCALVIEWER " : "";
    vertexProcessing += (vp & 0x10) != 0 ? "POSITIONALLIGHTS " : "";
    vertexProcessing += (vp & 0x1) != 0 ? "TEXGEN " : "";
    vertexProcessing += (vp & 0x100) != 0 ? "TEXGEN_SPHEREMAP " : "";
    vertexProcessing += (vp & 0x40) != 0 ? "TWEENING " : "";
    DebugMessage("%s", vertexProcessing.c_str());

    DebugMessage("Max Active Lights: %lu", (unsigned long)caps.MaxActiveLights);
    DebugMessage("Max User Clip Planes: %lu", (unsigned long)caps.MaxUserClipPlanes);
    DebugMessage("Max Vertex Blend Matrices: %lu", (unsigned long)caps.MaxVertexBlendMatrices);
    DebugMessage("Max Vertex Blend Matrix Index: %lu", (unsigned long)caps.MaxVertexBlendMatrixIndex);
    DebugMessage("Max Point Size: %f", double(caps.MaxPointSize));
    DebugMessage("Max Primitive Count: %lu", (unsigned long)caps.MaxPrimitiveCount);
    // A limit of 65535 means that the device does not take 32-bit indices.
    DebugMessage("Max Vertex Index: %lu", (unsigned long)caps.MaxVertexIndex);
    DebugMessage("Max Streams: %lu", (unsigned long)caps.MaxStreams);
    DebugMessage("Max Stream Stride: %lu", (unsigned long)caps.MaxStreamStride);
    // Logged as the raw number, not as major and minor. Direct3D packs a vertex shader version as
    // 0xFFFE0000 plus the major number times 256 plus the minor, so version 3.0 is 0xFFFE0300 and
    // appears as 4294836992.
    DebugMessage("Vertex Shader Version: %lu", (unsigned long)caps.VertexShaderVersion);
    DebugMessage("Max Vertex Shader Const: %lu", (unsigned long)caps.MaxVertexShaderConst);
    // Packed in the same way on a base of 0xFFFF0000, so pixel shader version 3.0 appears as
    // 4294902528.
    DebugMessage("Pixel Shader Version: %lu", (unsigned long)caps.PixelShaderVersion);
    DebugMessage("Pixel Shader 1x Max Value: %f", double(caps.PixelShader1xMaxValue));

    // DevCaps2 is a word separate from DevCaps, with bits of its own. Each entry is an ability,
    // logged when its bit is clear.
    const SBitLine devCaps2[] = {
        {0x4, false, "Device does not support adaptive tessellation of RT-patches"},
        {0x8, false, "Device does not support adaptive tessellation of N-patches."},
        {0x10, false, "Device does not support IDirect3DDevice9::StretchRect using a texture as the source."},
        {0x2, false, "Device does not support displacement maps for N-patches."},
        {0x20, false, "Device does not support presampled displacement maps for N-patches."},
        {0x1, false, "Device does not support stream offsets."},
        {0x40, false, "Multiple vertex elements cannot share the same offset in a stream."},
    };
    ReportBits(caps.DevCaps2, devCaps2);

    // These are the vertex data types a device may lack. Types such as FLOAT1 to FLOAT4 have no
    // bit in this word, so their absence from the list does not mean that they are unsupported.
    const SNamedBit declTypes[] = {
        {0x1, "UBYTE 4"},    {0x2, "UBYTE4N "},  {0x4, "SHORT2N "},  {0x8, "SHORT4N "},    {0x10, "USHORT2N "},
        {0x20, "USHORT4N "}, {0x40, "UDEC3 "},   {0x80, "DEC3N "},   {0x100, "FLOAT16_2 "}, {0x200, "FLOAT16_4 "},
    };
    ReportList("Supported Vertex Data types: ", caps.DeclTypes, declTypes);
    DebugMessage("Num Simultaneous RTs: %lu", (unsigned long)caps.NumSimultaneousRTs);
    // The bits have the same positions as in the words given to ReportFilters, but only point and
    // linear filtering are looked at, and both directions go into one list.
    const SNamedBit stretchFilters[] = {
        {0x100, "MINFPOINT "}, {0x1000000, "MAGFPOINT "}, {0x200, "MINFLINEAR "}, {0x2000000, "MAGFLINEAR "}};
    ReportList("Supported Stretch Rect Filters: ", caps.StretchRectFilterCaps, stretchFilters);

    // The header text is the only thing that tells this block from the pixel shader block after
    // it, as the lines below it are worded alike.
    ReportShader20Caps("Version 2.0 Vertex Shader caps: ", caps.VS20Caps.Caps, caps.VS20Caps.DynamicFlowControlDepth,
                       caps.VS20Caps.NumTemps, caps.VS20Caps.StaticFlowControlDepth);
    ReportShader20Caps("Version 2.0 Pixel Shader caps: ", caps.PS20Caps.Caps, caps.PS20Caps.DynamicFlowControlDepth,
                       caps.PS20Caps.NumTemps, caps.PS20Caps.StaticFlowControlDepth);

    ReportFilters(caps.VertexTextureFilterCaps,
                  {"Supported filter caps for magnifying vertex textures: ",
                   "Supported filter caps for minifying vertex textures: ",
                   "Per-stage bilinear interpolation filtering for magnifying mipmaps; ",
                   "Device does not support per-stage point-sample filtering for vertex texture mipmaps.",
                   "Device does not support per-stage bilinear interpolation filtering for vertex texture mipmaps."});

    DebugMessage("Max Vertex Shader Instructions Executed: %lu", (unsigned long)caps.MaxVShaderInstructionsExecuted);
    DebugMessage("Max Pixel Shader Instructions Executed: %lu", (unsigned long)caps.MaxPShaderInstructionsExecuted);
    DebugMessage("Max Vertex Shader 3.0 Instruction Slots: %lu", (unsigned long)caps.MaxVertexShader30InstructionSlots);
    DebugMessage("Max Pixel Shader 3.0 Instruction Slots: %lu", (unsigned long)caps.MaxPixelShader30InstructionSlots);
    // Logged here and not by the entry point, so a report without detail has an opening banner but
    // no closing one.
    DebugMessage("** Done Checking Direct3D 9 Device Capabilities ************************************");
}
} // namespace

// Without verbose the log gets two or three lines: the banner, a cursor line if the device has a
// colour cursor in hardware, and the bump mapping line. With verbose the full report follows.
void ReportD3D9DeviceCaps(const platform::D3DCAPS9& caps, bool verbose)
{
    DebugMessage("** Checking Direct3D 9 Device Capabilities ************************************");
    // 0x2 is tested first because it stands for the wider support, low resolution modes included.
    // A device with both bits, 0x3, gets that line alone; one with neither gets no cursor line.
    if ((caps.CursorCaps & 0x2) != 0) {
        DebugMessage("A full-color cursor is supported in hardware at high and low resolution modes.");
    } else if ((caps.CursorCaps & 0x1) != 0) {
        DebugMessage("A full-color cursor is supported in hardware at high resolution modes.");
    }
    // Either operation is enough. These are the bits that ReportVerbose lists as BUMPENVMAP and
    // BUMPENVMAPLUMINANCE.
    DebugMessage("%s", (caps.TextureOpCaps & (0x200000 | 0x400000)) != 0 ? "Bump mapping is supported."
                                                                          : "Bump mapping is not supported.");
    if (verbose) {
        ReportVerbose(caps);
    }
}
