#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The readable description of one generated texture, as a text file of
// lines "keyword arguments..." ('#' starts a comment):
//
//   output Samples/SampleChecker.png   the file, below the output folder; its
//                                      extension picks the file format
//                                      (png, tga, bmp, dds)
//   kind 2d | cube | volume
//   size W H [D]                       in texels; D only for a volume
//   format A8R8G8B8 | X8R8G8B8 | L8 | DXT1
//   levels N | full                    mip levels, each a box filter of the
//                                      one above (full: down to 1 x 1)
//   face N                             the paint lines below apply to cube
//                                      face N only (0..5: +X -X +Y -Y +Z -Z)
//   key C AARRGGBB                     a pixel-grid character and its colour
//   paint PATTERN ARGUMENTS... [mix M | over]
//                                      one layer over the layers before it,
//                                      at M/256 (default 256: it covers
//                                      them); over: at each texel's alpha,
//                                      keeping the alpha below (refused
//                                      while all below is clear: it would
//                                      paint nothing)
//
// Patterns (colours are AARRGGBB in hexadecimal, sizes in texels):
//   solid C
//   checker CELL C1 C2                 C1 in the corner cell
//   gradient x|y|z C1 C2               C1 at the first texel, C2 at the last
//   rings CX CY PERIOD C1 C2           bands around (CX, CY) (texel corners;
//                                      a volume's centre slice is the ring
//                                      centre in depth), C1 on the centre
//   noise SEED CELL C1 C2              value noise of the project's random
//                                      generator on a lattice of CELL texels
//                                      that wraps, so the texture tiles
//   circle CX CY RADIUS C1 C2          C1 inside the circle, C2 outside, a
//                                      crisp edge anti-aliased by the share
//                                      of 16 x 16 points of each texel inside
//                                      (centre at texel corners, may lie off
//                                      the texture)
//   polygon C1 C2 X1 Y1 X2 Y2 X3 Y3 ...
//                                      C1 inside the polygon of 3 to 64
//                                      corners (texel corners, -4096..4096),
//                                      C2 outside, anti-aliased as circle;
//                                      inside by the even-odd rule, so a
//                                      polygon that crosses itself leaves
//                                      holes
//   pixels W H                         the next H lines are the grid's rows
//                                      of W key characters, tiled
//
// Everything is integer arithmetic, so a description gives the same texels
// on every machine.

constexpr uint32_t MAX_ART_SIDE = 256;
constexpr uint32_t MAX_ART_DEPTH = 64;
constexpr uint64_t MAX_ART_TEXELS = 65536;   // per face, all slices together

enum class EArtKind
{
    Flat,
    Cube,
    Volume,
};

enum class EArtPattern
{
    Solid,
    Checker,
    Gradient,
    Rings,
    Disc,
    Noise,
    Pixels,
    Circle,
    Polygon,
};

// One paint line. Which numbers a pattern uses is in the list above; the
// colours are 0xAARRGGBB.
struct SArtLayer
{
    EArtPattern pattern = EArtPattern::Solid;
    int32_t face = -1;                 // -1: every face
    uint32_t mix = 256;                // out of 256
    bool over = false;                 // mixed by the layer's alpha instead
    int64_t numbers[3] = {0, 0, 0};   // CELL; axis (0 x, 1 y, 2 z); CX CY PERIOD; CX CY RADIUS; SEED CELL
    uint32_t colours[2] = {0, 0};
    std::vector<int64_t> corners;      // a polygon's X1 Y1 X2 Y2 ..., in texels
    uint32_t gridWidth = 0;
    uint32_t gridHeight = 0;
    std::vector<uint32_t> grid;        // gridWidth x gridHeight colours, row by row
};

struct STextureSource
{
    std::string path;     // the description's file, for messages
    std::string output;   // relative to the output folder, '/' separated
    std::string fileFormat;   // "png", "tga", "bmp" or "dds"
    EArtKind kind = EArtKind::Flat;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    std::string format;   // "A8R8G8B8", "X8R8G8B8", "L8" or "DXT1"
    uint32_t levels = 1;
    std::vector<SArtLayer> layers;
};

// Reads and checks a description. On failure: false, with 'error' holding
// "<path>:<line>: <reason>"; 'source' is then unspecified.
bool ReadTextureSource(const std::string& path, STextureSource& source, std::string& error);
