#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>

namespace platform
{
class IGfxTexture;
} // namespace platform

class IGFXSprite;
struct GFXRect;

// What a font is made from, as the font manager describes it: height
// negative for the character height, positive for the cell height (pixels);
// weight 400 regular, 700 bold; quality 5 antialiased, else 0 (two-level
// glyphs); the face is a family name registered with the platform's font
// registry (platform/font/FontRegistry.h).
struct GFXFontDesc
{
    int32_t Height = 0;
    uint32_t Width = 0;
    uint32_t Weight = 400;
    uint32_t MipLevels = 1;
    bool Italic = false;
    uint8_t CharSet = 1;
    uint8_t OutputPrecision = 0;
    uint8_t Quality = 0;
    uint8_t PitchAndFamily = 2;
    char FaceName[32] = {};
};

// A font on the device: lays text out by the DrawText format flags
// (platform/font/TextLayout.h), keeps the glyphs it draws in atlas textures
// of its own and draws them as quads through a sprite. Text is UTF-8.
//
// Made by CreateGFXFont (Direct3D9/GFXFont9.h). The atlases are managed
// textures: a device loss keeps them; the loss ends a batch of the font's
// own sprite and the reset lets it draw again.
//
// Threads: the graphics thread, except DrawText with DT_CALCRECT (0x400)
// and GetDesc, which touch no device object and may run on any one thread
// at a time.
class IGFXFont : public ICoreUnknown
{
public:
    // Draws (or with DT_CALCRECT only measures, setting rect's right and
    // bottom) count bytes of text (-1: up to the terminator) in rect;
    // colour packed ARGB. With a sprite in a batch the glyphs join its
    // batch; without one the font draws through a sprite of its own at once.
    // The text's height in pixels (see STextLayout::height); 0 when nothing
    // could be laid out or drawn.
    virtual int32_t DrawText(IGFXSprite* sprite, const char* text, int32_t count, GFXRect* rect, uint32_t format,
                             uint32_t colour) = 0;
    virtual HRESULT GetDesc(GFXFontDesc* desc) const = 0;
    // Rasterises the glyphs of the code points first..last into the atlas.
    virtual HRESULT PreloadCharacters(uint32_t first, uint32_t last) = 0;
    // The atlas texture holding the code point's glyph (a reference for the
    // caller) and the glyph's box in it; S_FALSE and null for a glyph with
    // no pixels (a space); E_FAIL when it cannot be rasterised.
    virtual HRESULT GetGlyphData(uint32_t codePoint, platform::IGfxTexture** texture, GFXRect* blackBox) = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};
