#include "engine/Polyline.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
CPolyline Line(std::initializer_list<SPolylinePoint> points)
{
    return CPolyline(points);
}

void ExpectPoints(const CPolyline& actual, const CPolyline& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << "point " << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << "point " << i;
    }
}
} // namespace

TEST(Polyline, SimplifyKeepsCornersAndDropsStraightRuns)
{
    struct SCase { const char* name; CPolyline in; CPolyline out; };
    const SCase cases[] = {
        {"two points stay", Line({{0, 0}, {50, 0}}), Line({{0, 0}, {50, 0}})},
        {"straight run keeps its ends", Line({{0, 0}, {10, 1}, {20, 0}, {30, 0}}), Line({{0, 0}, {30, 0}})},
        {"corner kept", Line({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}}), Line({{0, 0}, {20, 0}, {20, 20}})},
        // A ring that ends beside its start drops the end point.
        {"closing point near the start", Line({{0, 0}, {100, 0}, {100, 100}, {2, 1}}),
         Line({{0, 0}, {100, 0}, {100, 100}})},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPolyline line = c.in;
        SimplifyPolyline(line, 5.0f);
        ExpectPoints(line, c.out);
    }
}

TEST(Polyline, OrientMakesEveryRingCounterClockwise)
{
    // Counter-clockwise (x right, y up): the mean lies left of the first segment.
    CPolyline kept = Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    OrientPolyline(kept);
    ExpectPoints(kept, Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    // The same square clockwise is turned over.
    CPolyline turned = Line({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    OrientPolyline(turned);
    ExpectPoints(turned, Line({{10, 0}, {10, 10}, {0, 10}, {0, 0}}));
}

TEST(Polyline, CutCornersHalvesTheShorterSide)
{
    CPolyline square = Line({{0, 0}, {10, 0}, {10, 20}, {0, 20}});
    CutPolylineCorners(square);
    ASSERT_EQ(square.size(), 8u);
    // The corner (10, 0) between sides of 10 and 20 is cut back by 5.
    EXPECT_FLOAT_EQ(square[2].x, 5.0f);
    EXPECT_FLOAT_EQ(square[2].y, 0.0f);
    EXPECT_FLOAT_EQ(square[3].x, 10.0f);
    EXPECT_FLOAT_EQ(square[3].y, 5.0f);
    CPolyline shortLine = Line({{0, 0}, {1, 1}});
    CutPolylineCorners(shortLine);
    EXPECT_EQ(shortLine.size(), 2u);
}

TEST(Polyline, SimplifyKeepsTheFourCornersOfARing)
{
    CPolyline ring = Line({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}});
    SimplifyPolyline(ring, 0.1f);
    ExpectPoints(ring, Line({{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

TEST(Polyline, PointToSegmentDistance)
{
    struct SCase { const char* name; SPolylinePoint p, a, b; float distance; };
    const SCase cases[] = {
        {"foot inside", {1, 2}, {0, 0}, {4, 0}, 2.0f},
        {"on an end", {4, 3}, {0, 0}, {4, 0}, 3.0f},
        {"foot before the start", {-1, 1}, {0, 0}, {4, 0}, -1.0f},
        {"foot past the end", {5, 1}, {0, 0}, {4, 0}, -1.0f},
        {"segment of no length", {3, 4}, {0, 0}, {0, 0}, 5.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(PointToSegmentDistance2D(c.p, c.a, c.b), c.distance);
    }
}

TEST(Polyline, RoundCornersCurvesFromSideMiddleToSideMiddle)
{
    CPolyline square = Line({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    RoundPolygonCorners(square);
    ASSERT_EQ(square.size(), 40u);
    // The corner (0, 0): from the middle of the side coming in to the
    // middle of the side going out, pulled towards the corner half-way.
    EXPECT_FLOAT_EQ(square[0].x, 0.0f);
    EXPECT_FLOAT_EQ(square[0].y, 1.0f);
    EXPECT_NEAR(square[5].x, 0.125f, 1e-5f);
    EXPECT_NEAR(square[5].y, 0.125f, 1e-5f);
    EXPECT_FLOAT_EQ(square[9].x, 1.0f);
    EXPECT_FLOAT_EQ(square[9].y, 0.0f);
    // The next corner starts where the side's middle is.
    EXPECT_FLOAT_EQ(square[10].x, 1.0f);
    EXPECT_FLOAT_EQ(square[10].y, 0.0f);

    // A point on top of its neighbour: its corner collapses, nothing divides by 0.
    CPolyline doubled = Line({{0, 0}, {0, 0}, {4, 0}});
    RoundPolygonCorners(doubled);
    ASSERT_EQ(doubled.size(), 30u);
    for (const SPolylinePoint& point : doubled) {
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    }
}

TEST(Polyline, OffsetClosedRingAlongRightNormals)
{
    const CPolyline square = Line({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    CPolyline out = Line({{9, 9}});   // appended to
    OffsetPolyline(square, out, 1.0f, false, 0.0f);
    ExpectPoints(out, Line({{9, 9}, {0, -1}, {3, 0}, {2, 3}, {-1, 2}}));

    // Joined: a corner takes the mean of its two sides' normals.
    CPolyline joined;
    OffsetPolyline(square, joined, 1.0f, true, 0.0f);
    ASSERT_EQ(joined.size(), 4u);
    EXPECT_NEAR(joined[1].x, 2.0f + std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(joined[1].y, -std::sqrt(0.5f), 1e-5f);

    // A minimum of 2 looks past the neighbour one unit away, round the corner.
    const CPolyline dense = Line({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}});
    CPolyline ahead;
    OffsetPolyline(dense, ahead, 1.0f, false, 2.0f);
    ASSERT_EQ(ahead.size(), 5u);
    EXPECT_NEAR(ahead[1].x, 1.0f + std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(ahead[1].y, -std::sqrt(0.5f), 1e-5f);

    // Fewer than two points: a copy.
    CPolyline single = Line({{5, 5}});
    OffsetPolyline(Line({{1, 2}}), single, 1.0f, false, 0.0f);
    ExpectPoints(single, Line({{1, 2}}));
}

TEST(Polyline, OffsetOfIdenticalPointsWarnsOncePerPoint)
{
    CTestLog log;
    CPolyline out;
    OffsetPolyline(Line({{3, 3}, {3, 3}, {3, 3}}), out, 1.0f, false, 2.0f);
    // Nowhere to look: the points stay where they are.
    ExpectPoints(out, Line({{3, 3}, {3, 3}, {3, 3}}));
    EXPECT_EQ(log.Count("OffsetPolyline: WARNING: Looped through entire list of points while looking for a segment "
                        "with length greater than zero."),
              3u);
}

TEST(Polyline, OffsetOpenPolylineUsesOneSegmentAtTheEnds)
{
    CPolyline out;
    OffsetOpenPolyline(Line({{0, 0}, {2, 0}, {2, 2}}), out, 1.0f);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_FLOAT_EQ(out[0].x, 0.0f);
    EXPECT_FLOAT_EQ(out[0].y, -1.0f);
    EXPECT_NEAR(out[1].x, 2.0f + std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(out[1].y, -std::sqrt(0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(out[2].x, 3.0f);
    EXPECT_FLOAT_EQ(out[2].y, 2.0f);
}
