#pragma once

#include "engine/TextureTileVertex.h"

#include <cstdint>
#include <vector>

// How a movie frame is laid over textures and onto the screen: textures of
// at most 2048 x 2048 pixels (powers of two), as many as the frame needs in
// rows and columns, and one quad per tile scaled to the movie window.

// One tile's part of the frame, in movie pixels.
struct SMovieTileRect
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct SMovieTilePlan
{
    uint32_t tileWidth = 0;    // of each tile texture; a power of two, 2 .. 2048
    uint32_t tileHeight = 0;
    uint32_t columns = 0;
    uint32_t rows = 0;
    std::vector<SMovieTileRect> tiles;   // row-major
};

constexpr uint32_t MAX_MOVIE_TILE_SIDE = 2048;

// The smallest power of two, at least 2, not below side; at most 2048.
uint32_t MovieTileSide(uint32_t side);

// The tiles of a movie of that size; an empty plan (no tiles) for a width or
// height of 0, which the movie window refuses before it gets here.
SMovieTilePlan PlanMovieTiles(uint32_t movieWidth, uint32_t movieHeight);

// Where the window shows the movie: its screen corner and size in pixels,
// and the full-screen fit (full screen keeps the movie's aspect, scaled to
// the width and centred vertically, or with fitHeight to the height and
// centred horizontally; otherwise the movie is stretched over the window).
struct SMovieScreenPlacement
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool fullScreen = false;
    bool fitHeight = false;
};

// Four vertices a tile in the plan's order, (left, bottom), (left, top),
// (right, bottom), (right, top), opaque white, with the half-pixel offset
// of screen-space drawing; empty for an empty plan.
std::vector<TextureTileVertex> BuildMovieTileQuads(const SMovieTilePlan& plan, uint32_t movieWidth,
                                                   uint32_t movieHeight, const SMovieScreenPlacement& placement);

// The window's own quad (in the same vertex order) over its screen
// rectangle in its tint colour (ARGB), texture coordinates 0 .. 1: the
// letterbox behind a full-screen movie and what a movie that ended shows.
std::vector<TextureTileVertex> BuildMovieWindowQuad(const SMovieScreenPlacement& placement, uint32_t argb);
