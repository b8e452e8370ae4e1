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
struct SMiniMapPixels
{
    int32_t mapWidth = 0;    // in tiles
    int32_t mapHeight = 0;   // in tiles
    std::vector<std::vector<uint8_t>> columns;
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

// Copies the picture into level 0 of the texture, locked with discard: the
// pixel at column c and row r becomes the texture's pixel (c, r) in the
// texture's blue, green, red, alpha order, over the texture's width and
// height. Pixels the picture does not have (a short column, too few
// columns) are left as they were, never read past the end. S_OK, or the
// lock's failure with nothing copied.
HRESULT CopyMiniMapPixels(IGFXTexture& texture, const SMiniMapPixels& pixels);
