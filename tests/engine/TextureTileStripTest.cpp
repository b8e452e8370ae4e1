/*
 * Checks how BuildTextureTileStrip turns lists of edges and texture coordinates into one triangle
 * strip that joins separate quads. The tests compare exact vertices for one and two quads, then
 * rotation, then the switch to 32-bit indices. A strip object is reused between calls in the first
 * test, so a call has to replace the result of the one before.
 */
#include "engine/TextureTileStrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Holds the parts of a vertex that change from corner to corner; ExpectCorners checks z and w
// against fixed values.
struct SCorner
{
    float x;
    float y;
    float u;
    float v;
};

void ExpectCorners(const STextureTileStrip& strip, const std::vector<SCorner>& corners)
{
    // The sizes must match before the loop, which indexes strip.vertices by the length of the
    // expected list.
    ASSERT_EQ(strip.vertexCount, corners.size());
    for (size_t index = 0; index < corners.size(); ++index) {
        SCOPED_TRACE(index);
        const TextureTileVertex& vertex = strip.vertices[index];
        EXPECT_FLOAT_EQ(vertex.x, corners[index].x);
        EXPECT_FLOAT_EQ(vertex.y, corners[index].y);
        EXPECT_FLOAT_EQ(vertex.u, corners[index].u);
        EXPECT_FLOAT_EQ(vertex.v, corners[index].v);
        EXPECT_EQ(vertex.z, 0.0f);
        EXPECT_EQ(vertex.w, 1.0f);
    }
}
} // namespace

TEST(TextureTileStrip, QuadsJoinIntoOneStripAtPixelCentres)
{
    STextureTileStrip strip;
    const STileColor tint{0.5f, 0.25f, 1.0f, 0.75f};
    // One quad: 5 vertices, 2 triangles; the last vertex repeated.
    EXPECT_EQ(BuildTextureTileStrip({10, 20}, {0, 8}, {0.0f, 1.0f}, {0.0f, 1.0f}, tint, 0, 0.0f, strip), 1u);
    EXPECT_EQ(GetTileStripPrimitiveCount(1), 2u);
    // The corners run left-bottom, left-top, right-bottom, right-top. Positions lie half a pixel
    // before the edges, so x 10 becomes 9.5 and y 8 becomes 7.5.
    ExpectCorners(strip, {{9.5f, 7.5f, 0, 1}, {9.5f, -0.5f, 0, 0}, {19.5f, 7.5f, 1, 1}, {19.5f, -0.5f, 1, 0},
                          {19.5f, -0.5f, 1, 0}});
    EXPECT_EQ(strip.vertices[3].r, 0.5f);
    EXPECT_EQ(strip.vertices[3].a, 0.75f);
    EXPECT_EQ(strip.indexCount, 5u);
    EXPECT_EQ(strip.indices16, (std::vector<uint16_t>{0, 1, 2, 3, 4}));

    // Two quads (the repeated edge 20 makes none): 11 vertices, 8 triangles,
    // the second led in by a copy of its first vertex; each pair of edges
    // carries its own coordinates. Mirrored: u right for left.
    EXPECT_EQ(BuildTextureTileStrip({10, 20, 20, 30}, {0, 8}, {0.0f, 0.5f, 0.25f, 1.0f}, {0.0f, 1.0f}, tint,
                                    TILE_MIRRORED, 0.0f, strip),
              2u);
    // Eleven vertices in a strip would make 9 triangles, but the count leaves out the one formed
    // by the repeated last vertex: 6 * 2 - 4 = 8.
    EXPECT_EQ(GetTileStripPrimitiveCount(2), 8u);
    // The repeated vertices between the quads form triangles without area, so nothing is drawn
    // across the join.
    ExpectCorners(strip, {{9.5f, 7.5f, 0.5f, 1}, {9.5f, -0.5f, 0.5f, 0}, {19.5f, 7.5f, 0, 1}, {19.5f, -0.5f, 0, 0},
                          {19.5f, -0.5f, 0, 0},
                          {19.5f, 7.5f, 1, 1}, {19.5f, 7.5f, 1, 1}, {19.5f, -0.5f, 1, 0}, {29.5f, 7.5f, 0.25f, 1},
                          {29.5f, -0.5f, 0.25f, 0}, {29.5f, -0.5f, 0.25f, 0}});

    // Lists that do not match their edges build nothing.
    EXPECT_EQ(BuildTextureTileStrip({10, 20}, {0, 8}, {0.0f}, {0.0f, 1.0f}, tint, 0, 0.0f, strip), 0u);
    // The strip held 11 vertices from the call before, so a refused call must also clear it.
    EXPECT_EQ(strip.vertexCount, 0u);
    EXPECT_TRUE(strip.vertices.empty());
}

TEST(TextureTileStrip, RotationTurnsEachQuadAboutItsOwnCentre)
{
    const float quarter = 1.5707964f;
    STextureTileStrip strip;
    ASSERT_EQ(BuildTextureTileStrip({0, 10, 40}, {0, 20}, {0, 0.5f, 1}, {0, 1}, STileColor{}, TILE_ROTATED, quarter,
                                    strip),
              2u);
    // Quad 1 (0..10 x 0..20) keeps its centre (5, 10); its left-bottom
    // corner (0, 20) turns to (-5, 5). Quad 2 (10..40) keeps (25, 10).
    const TextureTileVertex& corner = strip.vertices[0];
    // The corner lies (-5, 10) from the centre, and a quarter turn takes (dx, dy) to (-dy, dx), so
    // (-10, -5). Adding 0.5 undoes the half-pixel shift of the stored vertex.
    EXPECT_NEAR(corner.x + 0.5f, -5.0f, 1e-4f);
    EXPECT_NEAR(corner.y + 0.5f, 5.0f, 1e-4f);
    // Turning a quad about its centre leaves the average of its four corners where it was, so that
    // average finds the centre at any angle.
    const auto centre = [&strip](size_t first) {
        float x = 0.0f;
        float y = 0.0f;
        for (size_t index = first; index < first + 4; ++index) {
            x += strip.vertices[index].x + 0.5f;
            y += strip.vertices[index].y + 0.5f;
        }
        return std::pair<float, float>(x / 4.0f, y / 4.0f);
    };
    EXPECT_NEAR(centre(0).first, 5.0f, 1e-4f);
    EXPECT_NEAR(centre(0).second, 10.0f, 1e-4f);
    // The second quad's corners start at 6: the first quad takes vertices 0 to 4, and 5 is the
    // copy that leads in.
    EXPECT_NEAR(centre(6).first, 25.0f, 1e-4f);
    EXPECT_NEAR(centre(6).second, 10.0f, 1e-4f);
    // Turned a quarter, the 30-wide quad stands 30 high.
    EXPECT_NEAR(std::fabs(strip.vertices[7].y - strip.vertices[8].y), 30.0f, 1e-3f);
}

TEST(TextureTileStrip, StripsBeyond65535VerticesTakeThirtyTwoBitIndices)
{
    struct SCase { const char* name; int32_t quads; bool indices32; };
    const SCase cases[] = {
        {"65531 vertices", 10922, false},
        {"65537 vertices", 10923, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> x;
        std::vector<float> u;
        // A row of n quads needs n + 1 edges, and u needs one entry per edge or nothing would be
        // built.
        for (int32_t edge = 0; edge <= c.quads; ++edge) {
            x.push_back(edge);
            u.push_back(0.0f);
        }
        STextureTileStrip strip;
        ASSERT_EQ(BuildTextureTileStrip(x, {0, 1}, u, {0, 1}, STileColor{}, 0, 0.0f, strip), uint32_t(c.quads));
        const uint32_t vertices = uint32_t(6 * c.quads - 1);
        EXPECT_EQ(strip.vertexCount, vertices);
        EXPECT_EQ(strip.indexCount, vertices);
        EXPECT_EQ(strip.Uses32BitIndices(), c.indices32);
        EXPECT_EQ(strip.GetIndexSize(), c.indices32 ? 4u : 2u);
        if (c.indices32) {
            // Just one of the two index lists is filled. With 65537 vertices the last index is
            // 65536, one more than 16 bits can hold.
            EXPECT_TRUE(strip.indices16.empty());
            EXPECT_EQ(strip.indices32.back(), vertices - 1);
        } else {
            EXPECT_EQ(strip.indices16.back(), vertices - 1);
        }
    }
}
