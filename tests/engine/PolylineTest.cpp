#include "engine/Polyline.h"

#include <gtest/gtest.h>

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

TEST(Polyline, OrientRunsEveryRingTheSameWay)
{
    // The centroid lies on the negative side of the first segment: kept.
    CPolyline kept = Line({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    OrientPolyline(kept);
    ExpectPoints(kept, Line({{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    // The same square the other way round is turned over.
    CPolyline turned = Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    OrientPolyline(turned);
    ExpectPoints(turned, Line({{0, 10}, {10, 10}, {10, 0}, {0, 0}}));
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
