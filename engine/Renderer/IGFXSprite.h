#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>

namespace platform
{
class IGfxTexture;
} // namespace platform

struct GFXMatrix;
struct GFXRect;

// Batches textured screen quads (text glyphs above all) between Begin and
// End: quads of one texture are drawn in one call, on End or when the
// texture changes. Positions are pixels of the target, top-left origin; a
// quad placed at whole pixels puts each texel on one pixel.
//
// Made by CreateGFXSprite (Direct3D9/GFXSprite9.h) on a device and cached
// by name in the resource manager (CSpriteWrapper holds it). A device loss
// ends an open batch without drawing it (OnLostDevice); Begin is refused
// until OnResetDevice.
//
// Threads: the graphics thread.
class IGFXSprite : public ICoreUnknown
{
public:
    // Begin's flags; the text renderer passes all four (0x131).
    static constexpr uint32_t BEGIN_DONOTSAVESTATE = 0x1;
    static constexpr uint32_t BEGIN_ALPHABLEND = 0x10;
    static constexpr uint32_t BEGIN_SORT_TEXTURE = 0x20;
    static constexpr uint32_t BEGIN_DO_NOT_ADDREF_TEXTURE = 0x100;

    // D3DERR_INVALIDCALL inside a batch or while lost.
    virtual HRESULT Begin(uint32_t flags) = 0;
    // A quad of source (texels of texture; null: all of it) at (x, y),
    // its texels modulated by colour (packed ARGB). D3DERR_INVALIDCALL
    // outside a batch or without a texture.
    virtual HRESULT Draw(platform::IGfxTexture* texture, const GFXRect* source, float x, float y,
                         uint32_t colour) = 0;
    // Where the quads drawn from now on are placed. Null (the start, and
    // again after End) draws at target pixels as given. A matrix takes each
    // corner (x, y, 0) through it as the window pictures drawn into a 3D
    // scene are (row vector times matrix, to clip space), so text lies on
    // its window's quad: depth-tested against the scene without writing
    // depth, filtered linearly; a quad with a corner behind the eye is
    // left out. Switching between the two draws what is queued first.
    // D3DERR_INVALIDCALL outside a batch.
    virtual HRESULT SetTransform(const GFXMatrix* worldViewProjection) = 0;
    // Draws what is queued; the batch stays open.
    virtual HRESULT Flush() = 0;
    // Draws what is queued and closes the batch. D3DERR_INVALIDCALL outside one.
    virtual HRESULT End() = 0;
    virtual bool IsInBatch() const = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
    // Draw calls made since the sprite was made (for tests and benchmarks).
    virtual uint32_t GetDrawCallCount() const = 0;
};
