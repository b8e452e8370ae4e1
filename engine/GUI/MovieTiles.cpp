/*
 * Cuts a movie picture into texture-sized tiles and builds the screen quads that show them.
 * PlanMovieTiles lists the tiles row by row, and BuildMovieTileQuads relies on that order to walk
 * across and down the window. Both return empty results for a movie without width or height.
 */
#include "engine/GUI/MovieTiles.h"

#include "engine/Core/NumericFunctions.h"

#include <algorithm>

namespace
{
void AddQuad(std::vector<TextureTileVertex>& vertices, float left, float top, float right, float bottom, float u,
             float v, float r, float g, float b, float a)
{
    // The corners zigzag from left to right, bottom before top, so vertices 0-1-2 and 1-2-3 form
    // the quad's two triangles.
    TextureTileVertex corner;
    SetTextureTileVertex(corner, left, bottom, 0.0f, 1.0f, r, g, b, a, 0.0f, v);
    vertices.push_back(corner);
    SetTextureTileVertex(corner, left, top, 0.0f, 1.0f, r, g, b, a, 0.0f, 0.0f);
    vertices.push_back(corner);
    SetTextureTileVertex(corner, right, bottom, 0.0f, 1.0f, r, g, b, a, u, v);
    vertices.push_back(corner);
    SetTextureTileVertex(corner, right, top, 0.0f, 1.0f, r, g, b, a, u, 0.0f);
    vertices.push_back(corner);
}
} // namespace

uint32_t MovieTileSide(uint32_t side)
{
    // Doubles from 2 until the side fits or the cap is reached: 100 gives 128 if the cap allows
    // it, and 0 or 1 gives 2.
    uint32_t tile = 2;
    while (tile < side && tile < MAX_MOVIE_TILE_SIDE) {
        tile *= 2;
    }
    return tile;
}

SMovieTilePlan PlanMovieTiles(uint32_t movieWidth, uint32_t movieHeight)
{
    SMovieTilePlan plan;
    if (movieWidth == 0 || movieHeight == 0) {
        return plan;
    }
    plan.tileWidth = MovieTileSide(movieWidth);
    plan.tileHeight = MovieTileSide(movieHeight);
    // Rounded up so a remainder gets its own tile: a width of 640 with 256-wide tiles gives 3
    // columns, the last one 128 wide.
    plan.columns = (movieWidth + plan.tileWidth - 1) / plan.tileWidth;
    plan.rows = (movieHeight + plan.tileHeight - 1) / plan.tileHeight;
    plan.tiles.reserve(size_t(plan.columns) * plan.rows);
    for (uint32_t row = 0; row < plan.rows; ++row) {
        for (uint32_t column = 0; column < plan.columns; ++column) {
            SMovieTileRect tile;
            tile.x = column * plan.tileWidth;
            tile.y = row * plan.tileHeight;
            tile.width = std::min(plan.tileWidth, movieWidth - tile.x);
            tile.height = std::min(plan.tileHeight, movieHeight - tile.y);
            plan.tiles.push_back(tile);
        }
    }
    return plan;
}

std::vector<TextureTileVertex> BuildMovieTileQuads(const SMovieTilePlan& plan, uint32_t movieWidth,
                                                   uint32_t movieHeight, const SMovieScreenPlacement& placement)
{
    std::vector<TextureTileVertex> vertices;
    if (plan.tiles.empty() || movieWidth == 0 || movieHeight == 0 || plan.tileWidth == 0 ||
        plan.tileHeight == 0) {
        return vertices;
    }
    const double windowWidth = double(placement.width);
    const double windowHeight = double(placement.height);
    double scaleX = windowWidth / double(movieWidth);
    double scaleY = windowHeight / double(movieHeight);
    double offsetX = 0.0;
    double offsetY = 0.0;
    // Three layouts: windowed stretches each axis on its own, full screen keeps the proportions by
    // width, or by height with fitHeight. For an 800x400 movie on a 1000x800 screen, fitHeight
    // scales by 2 and starts at x -300, cutting both sides; fitting the width scales by 1.25 and
    // leaves 150 above and below.
    const bool fitHeight = placement.fullScreen && placement.fitHeight;
    if (fitHeight) {
        scaleX = scaleY;
        offsetX = -(scaleX * double(movieWidth) - windowWidth) / 2.0;
    } else if (placement.fullScreen) {
        scaleY = scaleX;
        offsetY = std::max(0.0, (windowHeight - scaleY * double(movieHeight)) / 2.0);
    }
    // The same half-pixel shift as in BuildMovieWindowQuad, so the picture and the window quad
    // line up.
    const float moveX = float(double(placement.left) + offsetX) - 0.5f;
    const float moveY = float(double(placement.top) + offsetY) - 0.5f;

    vertices.reserve(plan.tiles.size() * 4);
    int32_t x = 0;
    int32_t y = 0;
    for (size_t index = 0; index < plan.tiles.size(); ++index) {
        const SMovieTileRect& tile = plan.tiles[index];
        // Each tile starts at the rounded edge of the one before, so neighbours share an edge and
        // rounding opens no gap between them.
        int32_t right = x + RoundHalfAway(double(tile.width) * scaleX);
        int32_t bottom = y + RoundHalfAway(double(tile.height) * scaleY);
        // Not applied with fitHeight, where the picture may reach past the window's sides.
        if (!fitHeight) {
            right = std::min(right, placement.width);
            bottom = std::min(bottom, placement.height);
        }
        // A partly filled edge tile shows only its used part: 128 of 256 pixels gives 0.5.
        const float u = std::min(float(tile.width) / float(plan.tileWidth), 1.0f);
        const float v = std::min(float(tile.height) / float(plan.tileHeight), 1.0f);
        AddQuad(vertices, float(x) + moveX, float(y) + moveY, float(right) + moveX, float(bottom) + moveY, u, v,
                1.0f, 1.0f, 1.0f, 1.0f);
        // The first test also keeps the modulo from dividing by zero.
        const bool lastInRow = plan.columns == 0 || (index + 1) % plan.columns == 0;
        if (lastInRow) {
            x = 0;
            y = bottom;
        } else {
            x = right;
        }
    }
    return vertices;
}

std::vector<TextureTileVertex> BuildMovieWindowQuad(const SMovieScreenPlacement& placement, uint32_t argb)
{
    std::vector<TextureTileVertex> vertices;
    // Splits the colour from the top byte down: 0x80FF0000 gives alpha 128/255, about 0.5, with
    // full red and no green or blue.
    const float a = float((argb >> 24) & 0xFF) / 255.0f;
    const float r = float((argb >> 16) & 0xFF) / 255.0f;
    const float g = float((argb >> 8) & 0xFF) / 255.0f;
    const float b = float(argb & 0xFF) / 255.0f;
    const float left = float(placement.left) - 0.5f;
    const float top = float(placement.top) - 0.5f;
    AddQuad(vertices, left, top, left + float(placement.width), top + float(placement.height), 1.0f, 1.0f, r, g, b,
            a);
    return vertices;
}
