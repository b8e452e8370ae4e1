#include "game/Terrain/StripClipping.h"

#include "game/Terrain/PolylineRounding.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
const SClipRect STRIP_UNIT_RECT{0.0f, 0.0f, 1.0f, 1.0f};

// Pairs along x at z = 0 (left) and z = 1 (right); attribute a0 carries x.
void MakeStripRows(const std::vector<float>& xs, std::vector<SStripVertex>& left, std::vector<SStripVertex>& right)
{
    for (float x : xs) {
        left.push_back(SStripVertex{x, 0.0f, 0.0f, x, 0.0f, 0.0f});
        right.push_back(SStripVertex{x, 1.0f, 1.0f, x, 1.0f, 0.0f});
    }
}
} // namespace

TEST(StripClipping, BuildsInsideQuadsSharedCutQuadsFannedOutsideQuadsNot)
{
    struct SCase
    {
        const char* name;
        std::vector<float> xs;
        size_t vertices;
        std::vector<uint16_t> indices;
        int32_t triangles;
    };
    const SCase cases[] = {
        // Four vertices for the first quad, two for each further one.
        {"wholly inside", {0.0f, 0.5f, 1.0f}, 6, {0, 1, 3, 0, 2, 3, 2, 3, 5, 2, 4, 5}, 4},
        {"wholly outside", {2.0f, 3.0f, 4.0f}, 0, {}, 0},
        // The quads across x = 1 are cut to rectangles and fanned; the
        // inside quad after them starts a new run of four vertices.
        {"crossing out and back",
         {0.5f, 1.5f, 0.75f, 0.25f},
         12,
         {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 11, 8, 10, 11},
         6},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SStripVertex> left;
        std::vector<SStripVertex> right;
        MakeStripRows(c.xs, left, right);
        std::vector<SStripVertex> vertices;
        std::vector<uint16_t> indices;
        int32_t triangles = 0;
        EXPECT_EQ(BuildClippedStripMesh(left, right, vertices, indices, triangles, STRIP_UNIT_RECT), 1);
        EXPECT_EQ(vertices.size(), c.vertices);
        EXPECT_EQ(indices, c.indices);
        EXPECT_EQ(triangles, c.triangles);
        for (const SStripVertex& v : vertices) {
            EXPECT_TRUE(v.x >= 0.0f && v.x <= 1.0f && v.z >= 0.0f && v.z <= 1.0f);
        }
    }
}

TEST(StripClipping, QuadWithOneCornerInsideBecomesATriangleWithInterpolatedAttributes)
{
    // Corner (0.5, 0.5) inside; the others beyond x = 1 or z = 1.
    const SStripVertex quad[4] = {
        {0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f},
        {0.5f, 2.0f, 1.5f, 2.0f, 0.0f, 0.0f},
        {1.5f, 2.0f, 1.5f, 2.0f, 0.0f, 0.0f},
        {1.5f, 0.0f, 0.5f, 4.0f, 0.0f, 0.0f},
    };
    EXPECT_EQ(ClassifyQuadInRect(quad, STRIP_UNIT_RECT), 2);
    std::vector<SStripVertex> out;
    ASSERT_EQ(ClipQuadToRect(quad, out, STRIP_UNIT_RECT), 4);
    // The cut polygon of a corner square is the square (0.5..1, 0.5..1):
    // the crossing on the edge towards (1.5, 0.5) is halfway in y and a0.
    bool foundCrossing = false;
    for (const SStripVertex& v : out) {
        EXPECT_TRUE(v.x >= 0.5f && v.x <= 1.0f && v.z >= 0.5f && v.z <= 1.0f);
        if (v.x == 1.0f && v.z == 0.5f) {
            foundCrossing = true;
            EXPECT_FLOAT_EQ(v.y, 0.0f);
            EXPECT_FLOAT_EQ(v.a0, 2.0f);
        }
    }
    EXPECT_TRUE(foundCrossing);

    // A corner poking across one side only: a triangle.
    const std::vector<SStripVertex> left = {{0.9f, 0.0f, 0.5f}, {1.5f, 0.0f, 0.6f}};
    const std::vector<SStripVertex> right = {{1.5f, 0.0f, 0.4f}, {2.0f, 0.0f, 0.5f}};
    std::vector<SStripVertex> vertices;
    std::vector<uint16_t> indices;
    int32_t triangles = 0;
    EXPECT_EQ(BuildClippedStripMesh(left, right, vertices, indices, triangles, STRIP_UNIT_RECT), 1);
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(triangles, 1);
}

TEST(StripClipping, ClassifiesCornersOnTheEdgeAsInside)
{
    const SStripVertex onEdges[4] = {{0.0f, 0, 0.0f}, {1.0f, 0, 0.0f}, {1.0f, 0, 1.0f}, {0.0f, 0, 1.0f}};
    EXPECT_EQ(ClassifyQuadInRect(onEdges, STRIP_UNIT_RECT), 1);
    const SStripVertex justOut[4] = {{-0.01f, 0, 0.0f}, {1.01f, 0, 0.0f}, {1.01f, 0, 1.01f}, {-0.01f, 0, 1.01f}};
    EXPECT_EQ(ClassifyQuadInRect(justOut, STRIP_UNIT_RECT), 0);
    EXPECT_EQ(ClassifyQuadInRect(nullptr, STRIP_UNIT_RECT), 0);
    std::vector<SStripVertex> out;
    EXPECT_EQ(ClipQuadToRect(nullptr, out, STRIP_UNIT_RECT), 0);
}

TEST(StripClipping, StopsBeforeIndicesWouldPass16Bits)
{
    std::vector<SStripVertex> left;
    std::vector<SStripVertex> right;
    MakeStripRows({0.0f, 0.5f, 1.0f}, left, right);
    std::vector<SStripVertex> vertices(CLIPPED_STRIP_MAX_VERTICES - 3);
    std::vector<uint16_t> indices;
    int32_t triangles = 0;
    CTestLog log;
    EXPECT_EQ(BuildClippedStripMesh(left, right, vertices, indices, triangles, STRIP_UNIT_RECT), 0);
    EXPECT_EQ(vertices.size(), CLIPPED_STRIP_MAX_VERTICES - 3);
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(log.Count("ERROR: BuildClippedStripMesh: the strip would pass 65536 vertices"), 1u);

    // Rows of different lengths: the shorter one sets the quads.
    left.pop_back();
    vertices.clear();
    EXPECT_EQ(BuildClippedStripMesh(left, right, vertices, indices, triangles, STRIP_UNIT_RECT), 1);
    EXPECT_EQ(vertices.size(), 4u);
    EXPECT_EQ(log.Count("WARNING: BuildClippedStripMesh: rows of 2 and 3 vertices"), 1u);
}

TEST(PolylineRounding, RoundsCornersAndDropsRepeatedPoints)
{
    // Three points on a line with one segment: five points on the same line.
    CPolyline line = {{0.0f, 0.0f}, {2.0f, 0.0f}, {6.0f, 0.0f}};
    RoundPolylineCorners(line, 1);
    ASSERT_EQ(line.size(), 5u);
    const float expectedX[5] = {0.0f, 1.0f, 2.0f, 3.0f, 6.0f};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(line[i].x, expectedX[i]);
        EXPECT_FLOAT_EQ(line[i].y, 0.0f);
    }

    // A right angle with repeated points: the repeats go, the corner is cut
    // back by half the shorter leg and bridged by a curve inside the corner.
    CPolyline corner = {{0.0f, 0.0f}, {0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}};
    RoundPolylineCorners(corner, 3);
    ASSERT_EQ(corner.size(), 2u + 2u + 3u);
    EXPECT_FLOAT_EQ(corner[1].x, 2.0f);
    EXPECT_FLOAT_EQ(corner[5].y, 2.0f);
    for (const SPolylinePoint& p : corner) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_LE(p.x, 4.0f);
        EXPECT_GE(p.y, 0.0f);
    }

    struct SCase { const char* name; CPolyline in; int segments; size_t size; };
    const SCase cases[] = {
        {"one point repeated", {{1, 1}, {1, 1}, {1, 1}}, 2, 1},
        {"two distinct points", {{0, 0}, {1, 0}, {1, 0}}, 2, 2},
        {"negative segments act as none", {{0, 0}, {1, 0}, {1, 1}}, -4, 4},
        {"empty", {}, 2, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPolyline points = c.in;
        RoundPolylineCorners(points, c.segments);
        EXPECT_EQ(points.size(), c.size);
        for (const SPolylinePoint& p : points) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
    }
}
