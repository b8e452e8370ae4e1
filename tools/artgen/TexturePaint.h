#pragma once

#include <cstdint>
#include <vector>

struct STextureSource;

// One level of one face: width x height x depth colours 0xAARRGGBB, row by
// row, slice by slice.
struct SArtLevel
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    std::vector<uint32_t> texels;
};

// Every face's chain of levels, face by face (six for a cube, else one).
using ArtFaces = std::vector<std::vector<SArtLevel>>;

// Paints a checked description's layers on level 0 of each face and makes
// the levels below it, each texel the rounded mean of the 2 x 2 (2 x 2 x 2
// in a volume) texels above it. Integers only: the same description gives
// the same texels everywhere.
ArtFaces PaintTexture(const STextureSource& source);
