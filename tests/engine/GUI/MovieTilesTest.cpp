#include "engine/GUI/MovieTiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct SQuad
{
    float left;
    float top;
    float right;
    float bottom;
    float u;
    float v;
};

// The quad of tile index, checked to keep the corners in the drawing order
// (left, bottom), (left, top), (right, bottom), (right, top).
SQuad QuadOf(const std::vector<TextureTileVertex>& vertices, size_t index)
{
    const TextureTileVertex* corner = &vertices[index * 4];
    EXPECT_FLOAT_EQ(corner[0].x, corner[1].x);
    EXPECT_FLOAT_EQ(corner[2].x, corner[3].x);
    EXPECT_FLOAT_EQ(corner[0].y, corner[2].y);
    EXPECT_FLOAT_EQ(corner[1].y, corner[3].y);
    EXPECT_FLOAT_EQ(corner[1].u, 0.0f);
    EXPECT_FLOAT_EQ(corner[1].v, 0.0f);
    return SQuad{corner[1].x, corner[1].y, corner[2].x, corner[2].y, corner[3].u, corner[0].v};
}
} // namespace

TEST(MovieTiles, PlansTilesOfAtMost2048Pixels)
{
    struct SCase
    {
        const char* name;
        uint32_t width;
        uint32_t height;
        uint32_t tileWidth;
        uint32_t tileHeight;
        uint32_t columns;
        uint32_t rows;
        SMovieTileRect last;
    };
    const SCase cases[] = {
        {"720p in one tile", 1280, 720, 2048, 1024, 1, 1, {0, 0, 1280, 720}},
        {"wide: two side by side", 3000, 500, 2048, 512, 2, 1, {2048, 0, 952, 500}},
        {"small", 320, 240, 512, 256, 1, 1, {0, 0, 320, 240}},
        {"one pixel: tiles are at least 2", 1, 1, 2, 2, 1, 1, {0, 0, 1, 1}},
        {"exactly 2048", 2048, 2048, 2048, 2048, 1, 1, {0, 0, 2048, 2048}},
        {"tall and wide", 5000, 4097, 2048, 2048, 3, 3, {4096, 4096, 904, 1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SMovieTilePlan plan = PlanMovieTiles(c.width, c.height);
        EXPECT_EQ(plan.tileWidth, c.tileWidth);
        EXPECT_EQ(plan.tileHeight, c.tileHeight);
        EXPECT_EQ(plan.columns, c.columns);
        EXPECT_EQ(plan.rows, c.rows);
        ASSERT_EQ(plan.tiles.size(), size_t(c.columns) * c.rows);
        const SMovieTileRect& last = plan.tiles.back();
        EXPECT_EQ(last.x, c.last.x);
        EXPECT_EQ(last.y, c.last.y);
        EXPECT_EQ(last.width, c.last.width);
        EXPECT_EQ(last.height, c.last.height);
    }
}

TEST(MovieTiles, EmptyMovieHasNoTilesAndNoQuads)
{
    for (const auto& [width, height] : {std::pair{0u, 240u}, std::pair{320u, 0u}, std::pair{0u, 0u}}) {
        const SMovieTilePlan plan = PlanMovieTiles(width, height);
        EXPECT_TRUE(plan.tiles.empty());
        SMovieScreenPlacement placement{0, 0, 640, 480, true, false};
        EXPECT_TRUE(BuildMovieTileQuads(plan, width, height, placement).empty());
    }
}

TEST(MovieTiles, QuadsStretchOrFitTheWindow)
{
    // 320 x 240 in a 640 x 600 window at (10, 20).
    struct SCase
    {
        const char* name;
        bool fullScreen;
        bool fitHeight;
        SQuad quad;
    };
    const SCase cases[] = {
        {"stretched over the window", false, false, {9.5f, 19.5f, 649.5f, 619.5f, 0.625f, 0.9375f}},
        // Scale 2: 480 high, centred in 600.
        {"fit to the width", true, false, {9.5f, 79.5f, 649.5f, 559.5f, 0.625f, 0.9375f}},
        // Scale 2.5: 800 wide, centred on 640, not clipped.
        {"fit to the height", true, true, {-70.5f, 19.5f, 729.5f, 619.5f, 0.625f, 0.9375f}},
        // Fit height only applies full screen.
        {"fit height without full screen", false, true, {9.5f, 19.5f, 649.5f, 619.5f, 0.625f, 0.9375f}},
    };
    const SMovieTilePlan plan = PlanMovieTiles(320, 240);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SMovieScreenPlacement placement{10, 20, 640, 600, c.fullScreen, c.fitHeight};
        const std::vector<TextureTileVertex> vertices = BuildMovieTileQuads(plan, 320, 240, placement);
        ASSERT_EQ(vertices.size(), 4u);
        const SQuad quad = QuadOf(vertices, 0);
        EXPECT_FLOAT_EQ(quad.left, c.quad.left);
        EXPECT_FLOAT_EQ(quad.top, c.quad.top);
        EXPECT_FLOAT_EQ(quad.right, c.quad.right);
        EXPECT_FLOAT_EQ(quad.bottom, c.quad.bottom);
        EXPECT_FLOAT_EQ(quad.u, c.quad.u);
        EXPECT_FLOAT_EQ(quad.v, c.quad.v);
        EXPECT_FLOAT_EQ(vertices[0].a, 1.0f);
    }
}

TEST(MovieTiles, TilesOfARowFollowEachOtherAndClipToTheWindow)
{
    // 3000 x 500 fitted to a 1024 x 768 screen: 699 + 325 = 1024 wide, 171
    // high, centred at 298.67.
    const SMovieTilePlan plan = PlanMovieTiles(3000, 500);
    const SMovieScreenPlacement placement{0, 0, 1024, 768, true, false};
    const std::vector<TextureTileVertex> vertices = BuildMovieTileQuads(plan, 3000, 500, placement);
    ASSERT_EQ(vertices.size(), 8u);
    const SQuad first = QuadOf(vertices, 0);
    const SQuad second = QuadOf(vertices, 1);
    const float top = float((768.0 - 500.0 * 1024.0 / 3000.0) / 2.0) - 0.5f;
    EXPECT_FLOAT_EQ(first.left, -0.5f);
    EXPECT_FLOAT_EQ(first.right, 698.5f);
    EXPECT_FLOAT_EQ(second.left, first.right);
    EXPECT_FLOAT_EQ(second.right, 1023.5f);
    EXPECT_FLOAT_EQ(first.top, top);
    EXPECT_FLOAT_EQ(second.bottom, top + 171.0f);
    EXPECT_FLOAT_EQ(first.u, 1.0f);
    EXPECT_FLOAT_EQ(second.u, 952.0f / 2048.0f);
    EXPECT_FLOAT_EQ(second.v, 500.0f / 512.0f);

    // Stretched over a window shorter than the scaled rows: the second row
    // starts below the first and stops at the window's bottom.
    const SMovieTilePlan tall = PlanMovieTiles(100, 3000);
    const SMovieScreenPlacement small{0, 0, 100, 300, false, false};
    const std::vector<TextureTileVertex> rows = BuildMovieTileQuads(tall, 100, 3000, small);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_FLOAT_EQ(QuadOf(rows, 0).bottom, 204.5f);
    EXPECT_FLOAT_EQ(QuadOf(rows, 1).top, 204.5f);
    EXPECT_FLOAT_EQ(QuadOf(rows, 1).bottom, 299.5f);
}

TEST(MovieTiles, WindowQuadCoversTheWindowInItsTint)
{
    const SMovieScreenPlacement placement{16, 400, 320, 240, false, false};
    const std::vector<TextureTileVertex> quad = BuildMovieWindowQuad(placement, 0xFF336699u);
    ASSERT_EQ(quad.size(), 4u);
    const SQuad corners = QuadOf(quad, 0);
    EXPECT_FLOAT_EQ(corners.left, 15.5f);
    EXPECT_FLOAT_EQ(corners.top, 399.5f);
    EXPECT_FLOAT_EQ(corners.right, 335.5f);
    EXPECT_FLOAT_EQ(corners.bottom, 639.5f);
    EXPECT_FLOAT_EQ(quad[0].r, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(quad[0].g, 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(quad[0].b, 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(quad[0].a, 1.0f);
}
