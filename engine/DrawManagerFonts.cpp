// The draw manager's font steps: fonts made on the device and the rework of
// their glyphs.

#include "engine/DrawManager.h"

#include "engine/Core/ThreadChecks.h"
#include "engine/GUI/FontManager.h"
#include "engine/Renderer/Direct3D9/GFXFont9.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXFont.h"
#include "platform/gfx/GfxRecords.h"
#include "platform/gfx/IGfxResources.h"

#include <cstddef>
#include <vector>

HRESULT CDrawManager::AddFont(std::string& outKey, const char* face, int32_t height, bool bold, bool italic,
                              bool antialiased, bool create, bool immediate)
{
    if (!m_FontManager) {
        return E_FAIL;
    }
    return m_FontManager->AddFont(outKey, face, height, bold, italic, antialiased, create, immediate);
}

HRESULT CDrawManager::CreateFont(const GFXFontDesc& desc, IGFXFont** font)
{
    GFX_THREAD_ONLY();
    if (font == nullptr) {
        return E_INVALIDARG;
    }
    *font = nullptr;
    if (m_Device == nullptr) {
        return E_FAIL;
    }
    return CreateGFXFont(m_Device, desc, font);
}

uint8_t CDrawManager::FadeGlyphAlpha(uint8_t alpha)
{
    if (alpha == 255) {
        return alpha;
    }
    const double factor = alpha > 250   ? 0.9
                          : alpha > 240 ? 0.85
                          : alpha > 230 ? 0.75
                          : alpha > 220 ? 0.65
                          : alpha > 200 ? 0.55
                                        : 0.5;
    // (a / 255) x f x 255 is a x f; the small margin keeps a whole product
    // (200 x 0.5) from truncating one below through rounding.
    return uint8_t(double(alpha) * factor + 1e-6);
}

HRESULT CDrawManager::FadeFontGlyphs(IGFXFont* font)
{
    GFX_THREAD_ONLY();
    if (font == nullptr) {
        return E_INVALIDARG;
    }
    // The glyphs' boxes in code order, each with the reference to its
    // texture the font gave.
    // The first 256 rasterised in one go: each page the glyphs fill goes to
    // the device once, not once a glyph.
    font->PreloadCharacters(0, 255);
    struct SGlyphBox
    {
        platform::IGfxTexture* texture;
        GFXRect box;
    };
    std::vector<SGlyphBox> glyphs;
    glyphs.reserve(256);
    for (uint32_t code = 0; code < 256; ++code) {
        platform::IGfxTexture* texture = nullptr;
        GFXRect box;
        if (font->GetGlyphData(code, &texture, &box) != S_OK || texture == nullptr) {
            continue;
        }
        glyphs.push_back(SGlyphBox{texture, box});
    }
    // Every glyph of a texture faded under one lock of its whole level: an
    // unlock sends the whole level to the device, and an unlock a glyph made
    // each font cost hundreds of uploads of its page (the program's start
    // waited seconds on its fonts). The boxes are faded in code order.
    for (size_t first = 0; first < glyphs.size(); ++first) {
        platform::IGfxTexture* texture = glyphs[first].texture;
        bool seen = false;
        for (size_t before = 0; before < first && !seen; ++before) {
            seen = glyphs[before].texture == texture;
        }
        platform::D3DLOCKED_RECT locked;
        if (seen || FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
            continue;
        }
        for (size_t index = first; index < glyphs.size(); ++index) {
            const GFXRect& box = glyphs[index].box;
            if (glyphs[index].texture != texture || box.left < 0 || box.top < 0) {
                continue;
            }
            for (int32_t row = box.top; row < box.bottom; ++row) {
                auto* texels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) +
                                                           ptrdiff_t(row) * locked.Pitch) +
                               box.left;
                for (int32_t column = 0; column < box.right - box.left; ++column) {
                    const uint32_t alpha = texels[column] >> 24;
                    texels[column] = (texels[column] & 0x00FFFFFFu) | (uint32_t(FadeGlyphAlpha(uint8_t(alpha))) << 24);
                }
            }
        }
        texture->UnlockRect(0);
    }
    for (SGlyphBox& glyph : glyphs) {
        glyph.texture->Release();
    }
    return S_OK;
}
