/*
 * Carries a mini-map picture from the thread that makes it into a texture. The slot hands out
 * shared pointers under its lock, so a reader's picture stays alive after a newer one replaces it.
 * CopyMiniMapPixels clips to the smaller size instead of refusing a mismatch, so a wrong texture
 * is caught only by calling a size check first.
 */
#include "game/Tasks/MiniMapPixels.h"

#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXTexture.h"

#include <algorithm>

void CMiniMapPixelSlot::SetCurrent(MiniMapPixelsPtr pixels)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Current = std::move(pixels);
}

MiniMapPixelsPtr CMiniMapPixelSlot::GetCurrent() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Current;
}

std::shared_ptr<SMiniMapPixels> SMiniMapPixels::Make(int32_t mapWidth, int32_t mapHeight, uint32_t width,
                                                     uint32_t height)
{
    auto pixels = std::make_shared<SMiniMapPixels>();
    pixels->mapWidth = mapWidth;
    pixels->mapHeight = mapHeight;
    pixels->columns.assign(width, std::vector<uint8_t>(size_t(height) * 4, uint8_t(255)));
    return pixels;
}

bool IsPictureTextureSizeFor(uint32_t textureWidth, uint32_t textureHeight, const SMiniMapPixels& pixels)
{
    // An empty picture matches nothing, not even a 0 x 0 texture.
    return pixels.GetWidth() > 0 && pixels.GetHeight() > 0 && textureWidth == pixels.GetWidth() &&
           textureHeight == pixels.GetHeight();
}

bool IsMiniMapTextureSizeFor(uint32_t textureWidth, uint32_t textureHeight, const SMiniMapPixels& pixels)
{
    // Tested for sign before the casts, which would wrap a negative size to a huge one; a 100 x 80
    // map needs 200 x 160.
    return pixels.mapWidth > 0 && pixels.mapHeight > 0 && textureWidth == 2u * uint32_t(pixels.mapWidth) &&
           textureHeight == 2u * uint32_t(pixels.mapHeight);
}

HRESULT CopyMiniMapPixels(IGFXTexture& texture, const SMiniMapPixels& pixels)
{
    GFXSurfaceDesc desc;
    HRESULT hr = texture.GetLevelDesc(0, &desc);
    if (FAILED(hr)) {
        return hr;
    }
    GFXLockedRect locked;
    hr = texture.LockRect(GFXLOCK_WRITE_DISCARD, 0, &locked, nullptr);
    if (FAILED(hr) || locked.bits == nullptr) {
        // A lock that succeeds without bits becomes E_FAIL, so its success code never passes for a
        // finished copy.
        return FAILED(hr) ? hr : E_FAIL;
    }
    auto* bits = static_cast<uint8_t*>(locked.bits);
    const size_t columns = std::min<size_t>(desc.width, pixels.columns.size());
    for (size_t c = 0; c < columns; ++c) {
        const std::vector<uint8_t>& column = pixels.columns[c];
        const size_t rows = std::min<size_t>(desc.height, column.size() / 4);
        for (size_t r = 0; r < rows; ++r) {
            const uint8_t* source = &column[4 * r];
            // Rows step by the pitch, which may exceed 4 * width: at pitch 512, column 3 of row 2
            // starts at byte 1036.
            uint8_t* destination = bits + r * size_t(locked.pitch) + 4 * c;
            destination[0] = source[2];
            destination[1] = source[1];
            destination[2] = source[0];
            destination[3] = source[3];
        }
    }
    return texture.UnlockRect(0);
}
