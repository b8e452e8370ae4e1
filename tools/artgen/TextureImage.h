#pragma once

#include "tools/artgen/TexturePaint.h"

#include <cstdint>
#include <string>

class CImage;

// The grey of a colour for L8 art: (77 R + 150 G + 29 B) / 256, rounded.
uint8_t ArtGrey(uint32_t colour);

// The painted faces as an engine image of the description's kind and
// format ("A8R8G8B8", "X8R8G8B8" with X = 255, "L8", "DXT1"), for the
// engine's TGA, BMP and DDS writers. False, with 'error', when the image
// cannot be made.
bool BuildArtImage(const ArtFaces& faces, const STextureSource& source, CImage& out, std::string& error);
