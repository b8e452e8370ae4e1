#pragma once

#include "platform/os/HResult.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class IGFXTexture;

// The mini-map's picture as the mini-map window draws it for the tasks that
// copy it into a texture: one byte array per pixel column, 4 bytes a pixel
// (red, green, blue, alpha) from the top row down, and the size in tiles of
// the map it was drawn from. A picture is never changed once handed to a
// task: the window makes a new one instead, which is what lets a task tell
// that its picture went stale.
struct SMiniMapPixel
{
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    bool operator==(const SMiniMapPixel& other) const = default;
};

struct SMiniMapPixels
{
    int32_t mapWidth = 0;    // in tiles
    int32_t mapHeight = 0;   // in tiles
    std::vector<std::vector<uint8_t>> columns;

    // width columns of height pixels, each (255, 255, 255, 255).
    static std::shared_ptr<SMiniMapPixels> Make(int32_t mapWidth, int32_t mapHeight, uint32_t width,
                                                uint32_t height);
    uint32_t GetWidth() const { return uint32_t(columns.size()); }
    uint32_t GetHeight() const { return columns.empty() ? 0u : uint32_t(columns[0].size() / 4); }
    bool Contains(int64_t x, int64_t y) const
    {
        return x >= 0 && y >= 0 && x < int64_t(GetWidth()) && y < int64_t(GetHeight());
    }
    // Inside the picture only (Contains).
    SMiniMapPixel Get(uint32_t x, uint32_t y) const
    {
        const uint8_t* p = &columns[x][4 * size_t(y)];
        return SMiniMapPixel{p[0], p[1], p[2], p[3]};
    }
    void Set(uint32_t x, uint32_t y, const SMiniMapPixel& pixel)
    {
        uint8_t* p = &columns[x][4 * size_t(y)];
        p[0] = pixel.r;
        p[1] = pixel.g;
        p[2] = pixel.b;
        p[3] = pixel.a;
    }
};

using MiniMapPixelsPtr = std::shared_ptr<const SMiniMapPixels>;

// The mini-map window's current picture, read by the tasks on the drawing
// thread while the window replaces it on the main thread.
//
// Threads: any thread; m_Lock guards m_Current.
class CMiniMapPixelSlot
{
public:
    void SetCurrent(MiniMapPixelsPtr pixels);
    MiniMapPixelsPtr GetCurrent() const;

private:
    mutable std::mutex m_Lock;
    MiniMapPixelsPtr m_Current;
};

// True when the texture is twice the picture's map in both directions: a
// texture made for another map is never written.
bool IsMiniMapTextureSizeFor(uint32_t textureWidth, uint32_t textureHeight, const SMiniMapPixels& pixels);

// True when the texture has the picture's own size: the frustum overlay,
// whose size is the mini-map window's and not the map's.
bool IsPictureTextureSizeFor(uint32_t textureWidth, uint32_t textureHeight, const SMiniMapPixels& pixels);

// Copies the picture into level 0 of the texture, locked with discard: the
// pixel at column c and row r becomes the texture's pixel (c, r) in the
// texture's blue, green, red, alpha order, over the texture's width and
// height. Pixels the picture does not have (a short column, too few
// columns) are left as they were, never read past the end. S_OK, or the
// lock's failure with nothing copied.
HRESULT CopyMiniMapPixels(IGFXTexture& texture, const SMiniMapPixels& pixels);
