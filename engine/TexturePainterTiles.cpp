/*
 * Turns a painter's image settings into tile mode bits, at most one layout mode with or without
 * rotation, and resets colour records.
 */
#include "engine/TexturePainterTiles.h"

#include "engine/TextureTileStrip.h"

#include <cstring>

uint32_t ChooseTextureTileFlags(const STexturePainterTileSettings& settings)
{
    uint32_t flags = 0;
    if (settings.fit) {
        flags = TILE_FIT;
    } else if (settings.stretchBorderX || settings.stretchBorderY) {
        flags = TILE_THREE_PART_STRETCH;
    } else if (settings.tileX || settings.tileY) {
        flags = TILE_THREE_PART_TILED;
    }
    if (settings.angle > 0.0f) {
        flags |= TILE_ROTATED;
    }
    return flags;
}

void ResetPainterColorRecord(SPainterColorRecord& record)
{
    std::memset(&record, 0, sizeof(record));
    const float one = 1.0f;
    for (int word = 0; word < 8; ++word) {
        // The float's bits are copied, since assigning 1.0f to an integer word would store the
        // integer 1.
        std::memcpy(&record.words[word], &one, sizeof(one));
    }
}
