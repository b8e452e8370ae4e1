#pragma once

#include <cstdint>

// What a texture painter asks of the tile code for one image state: its
// image settings turned into tile mode bits, and the reset of its colour
// record.

// A painter's image settings. Fit wins over the stretched borders, which
// win over the tiled ones; none of them gives the plain stretch.
struct STexturePainterTileSettings
{
    bool fit = false;
    bool stretchBorderX = false;
    bool stretchBorderY = false;
    bool tileX = false;
    bool tileY = false;
    float angle = 0.0f;   // radians; above 0 adds the rotated bit
};

// The mode bits CTextureStateData::CalcPrimitives is given (TextureTileStrip.h).
uint32_t ChooseTextureTileFlags(const STexturePainterTileSettings& settings);

// The painter's colour record: 68 bytes whose first eight words are the
// floats of its two colours.
struct SPainterColorRecord
{
    uint32_t words[17];
};
static_assert(sizeof(SPainterColorRecord) == 68);

// Zeroes the record, then sets its first eight words to the float 1.0.
void ResetPainterColorRecord(SPainterColorRecord& record);
