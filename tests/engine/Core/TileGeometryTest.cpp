/*
 * Checks the integer tile maths against small tables worked out by hand, from plain distances up
 * to the search helpers built around them. The search tests run predicates, a nearest-point finder
 * and a sort comparator over a few known tiles and compare counts or end positions. The shuffle
 * test relies on the shared CRT random state, so it seeds the generator immediately before each
 * shuffle. The last test blends two matrices, once into separate storage and once in place.
 */
#include "engine/Core/GridPoint.h"
#include "engine/Core/GridRect.h"
#include "engine/Core/IndexSequence.h"
#include "engine/Core/MatrixLerp.h"
#include "engine/Core/TileGeometry.h"
#include "engine/Core/TileSearch.h"

#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

TEST(TileGeometry, Distances)
{
    struct SCase { int32_t x1, y1, x2, y2; int32_t euclidean; int32_t chebyshev; };
    // For (3, 4) the Euclidean distance is the root of 9 + 16, so 5, while Chebyshev takes the
    // longer axis, 4. In the last row the true difference is 4294967295, which does not fit an
    // int32_t: Chebyshev is capped at INT32_MAX, and the Euclidean result is 2147483520, the
    // largest float below 2^31.
    const SCase cases[] = {
        {0, 0, 0, 0, 0, 0},
        {0, 0, 1, 1, 1, 1},
        {0, 0, 3, 4, 5, 4},
        {0, 0, 3, -4, 5, 4},
        {5, 5, 2, 1, 5, 4},
        {0, 0, 2, 2, 2, 2},    // 2.83 truncated
        {-7, 3, -7, -9, 12, 12},
        {INT32_MIN, 0, INT32_MAX, 0, 2147483520, INT32_MAX},   // no overflow at the extremes
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
        EXPECT_EQ(TileDistance(c.x1, c.y1, c.x2, c.y2), c.euclidean);
        EXPECT_EQ(TileDistanceChebyshev(c.x1, c.y1, c.x2, c.y2), c.chebyshev);
    }
}

TEST(TileGeometry, RadiusAndEllipse)
{
    EXPECT_TRUE(IsWithinRadius(0, 0, 3, 4, 5));
    EXPECT_FALSE(IsWithinRadius(0, 0, 3, 4, 4));
    EXPECT_TRUE(IsWithinRadius(2, 2, 2, 2, 0));
    // In 32-bit arithmetic both differences would wrap to -1 and look like a neighbouring tile, so
    // this passes only with wider maths.
    EXPECT_FALSE(IsWithinRadius(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX));

    struct SCase { int32_t x, y, rx, ry; bool inside; };
    // Each axis adds its squared offset divided by its squared radius, cut to an integer, and the
    // tile is inside while the sum is at most 1. A zero radius cannot be divided by, so that axis
    // accepts only an offset of 0.
    const SCase cases[] = {
        {2, 0, 2, 2, true},    // 1 + 0
        {2, 2, 2, 2, false},   // 1 + 1
        {3, 3, 2, 2, false},   // 2 + 2
        {1, 1, 2, 2, true},    // 0 + 0
        {-3, 0, 2, 2, false},  // 9 / 4 = 2: on the rim, outside
        {0, 5, 2, 0, false},   // zero radius: off the centre line
        {1, 0, 2, 0, true},    // zero radius: on the centre line
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r " << c.rx << "," << c.ry);
        EXPECT_EQ(IsWithinEllipse(c.x, c.y, 0, 0, c.rx, c.ry), c.inside);
    }
}

TEST(TileGeometry, PointsRectanglesAndBounds)
{
    EXPECT_TRUE(CGridPoint().IsUnset());
    // One coordinate of -1 is enough to make a point unset, while (0, 0) is a real tile.
    EXPECT_TRUE(CGridPoint(-1, 4).IsUnset());
    EXPECT_TRUE(CGridPoint(4, -1).IsUnset());
    EXPECT_FALSE(CGridPoint(0, 0).IsUnset());
    EXPECT_TRUE(CGridPoint(3, 4).Equals(CGridPoint(3, 4)));
    EXPECT_FALSE(CGridPoint(3, 4).Equals(CGridPoint(4, 3)));
    // X decides first and Y only breaks ties. Equal points must compare false, since ordered
    // containers and sorts need a strict order.
    EXPECT_TRUE(GridPointLess(CGridPoint(1, 9), CGridPoint(2, 0)));
    EXPECT_TRUE(GridPointLess(CGridPoint(2, 0), CGridPoint(2, 1)));
    EXPECT_FALSE(GridPointLess(CGridPoint(2, 1), CGridPoint(2, 1)));

    const CGridRect rect(5, 1, 2, 3);   // corners in any order
    EXPECT_EQ(rect.m_MinX, 2);
    EXPECT_EQ(rect.m_MaxX, 5);
    // Both edges count as inside: the corners give x 2 to 5 and y 1 to 3.
    EXPECT_TRUE(rect.Contains(CGridPoint(2, 1)));
    EXPECT_TRUE(rect.Contains(CGridPoint(5, 3)));
    EXPECT_FALSE(rect.Contains(CGridPoint(6, 3)));
    EXPECT_FALSE(rect.Contains(CGridPoint(3, 0)));

    CGridBounds bounds;
    EXPECT_EQ(bounds.m_Empty, 1);
    EXPECT_EQ(bounds.m_MinX, -1);
    // The first point has to replace the -1 placeholders; taking a minimum with them would leave
    // the lower edges at -1.
    bounds.Add(CGridPoint(5, 5));
    bounds.Add(CGridPoint(3, 7));
    EXPECT_EQ(bounds.m_Empty, 0);
    EXPECT_EQ(bounds.m_MinX, 3);
    EXPECT_EQ(bounds.m_MinY, 5);
    EXPECT_EQ(bounds.m_MaxX, 5);
    EXPECT_EQ(bounds.m_MaxY, 7);
}

TEST(TileGeometry, SearchPredicates)
{
    // Every tile of the 7 x 7 square around (0, 0), accepted or not.
    const CDistanceBand ring(0, 0, 1, 0);
    // The lower limit is excluded and the upper one included: 25 tiles lie within 2 and 9 within
    // 1, leaving 16. An upper limit of 0, as in the ring, means no outer limit.
    const CDistanceBand band(0, 0, 1, 2);
    const CWithinDistance within(0, 0, 1);
    const CIsAdjacent straight(0, 0, false);
    const CIsAdjacent diagonal(0, 0, true);
    int ringCount = 0;
    int bandCount = 0;
    int withinCount = 0;
    int straightCount = 0;
    int diagonalCount = 0;
    for (int32_t y = -3; y <= 3; ++y) {
        for (int32_t x = -3; x <= 3; ++x) {
            const CGridPoint point(x, y);
            ringCount += ring.Test(point);
            bandCount += band.Test(point);
            withinCount += within.Test(point);
            straightCount += straight.Test(point);
            diagonalCount += diagonal.Test(point);
        }
    }
    EXPECT_EQ(ringCount, 49 - 9);   // all but the centre and its eight neighbours
    EXPECT_EQ(bandCount, 16);       // the ring at distance 2
    EXPECT_EQ(withinCount, 9);
    EXPECT_EQ(straightCount, 4);
    EXPECT_EQ(diagonalCount, 8);
    // The count of four would also fit the four diagonal neighbours, so these two checks settle
    // which tiles are meant.
    EXPECT_FALSE(straight.Test(CGridPoint(1, 1)));
    EXPECT_TRUE(straight.Test(CGridPoint(0, -1)));
}

TEST(TileGeometry, NearestPointAndDistanceOrder)
{
    const CGridPoint points[] = {{4, 0}, {3, 3}, {-2, 2}, {0, 5}};
    // A starting distance of INT32_MAX lets the first visited point win. The final flag selects
    // Euclidean distance.
    CNearestPointFinder chebyshev(0, 0, -1, -1, INT32_MAX, false);
    CNearestPointFinder euclidean(0, 0, -1, -1, INT32_MAX, true);
    for (const CGridPoint& point : points) {
        chebyshev.Visit(point);
        euclidean.Visit(point);
    }
    // Chebyshev: (-2, 2) at 2. Euclidean: (-2, 2) at 2 (2.83 truncated).
    EXPECT_EQ(chebyshev.m_BestX, -2);
    EXPECT_EQ(chebyshev.m_BestDistance, 2);
    EXPECT_EQ(euclidean.m_BestX, -2);
    EXPECT_EQ(euclidean.m_BestDistance, 2);

    std::vector<CGridPoint> sorted(std::begin(points), std::end(points));
    // From the origin the points lie at 4, 3, 2 and 5 by Chebyshev and at 4, 4, 2 and 5 by
    // truncated Euclidean distance, so both metrics agree on the two ends. This sort puts the
    // nearest first, the next one the farthest.
    std::stable_sort(sorted.begin(), sorted.end(), CTileDistanceCompare(0, 0, false, true));
    EXPECT_EQ(sorted.front(), CGridPoint(-2, 2));
    EXPECT_EQ(sorted.back(), CGridPoint(0, 5));
    std::stable_sort(sorted.begin(), sorted.end(), CTileDistanceCompare(0, 0, true, false));
    EXPECT_EQ(sorted.front(), CGridPoint(0, 5));   // Chebyshev 5 is the farthest
    EXPECT_EQ(sorted.back(), CGridPoint(-2, 2));

    const CTileSearchEntry entry(3, 4, 17);
    EXPECT_EQ(entry.m_Work[0], -1);
    EXPECT_EQ(entry.m_Work[2], -1);
    EXPECT_EQ(entry.m_Value, 17);
}

TEST(TileGeometry, IndexSequences)
{
    std::vector<int32_t> sequence = {9, 9};
    // The old contents are replaced, not extended, and a count of zero or less leaves the list
    // empty.
    FillIndexSequence(sequence, 5);
    EXPECT_EQ(sequence, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    FillIndexSequence(sequence, 0);
    EXPECT_TRUE(sequence.empty());
    FillIndexSequence(sequence, -3);
    EXPECT_TRUE(sequence.empty());

    // With seed 1 the draws are 41, 18467, 6334, 26500: positions 1..4 swap
    // with 41 % 2 = 1, 18467 % 3 = 2, 6334 % 4 = 2, 26500 % 5 = 0.
    platform::CrtSrand(1);
    // The first two swaps hit their own position. Position 3 then swaps with 2, giving 0, 1, 3, 2,
    // 4, and position 4 with 0, giving 4, 1, 3, 2, 0.
    FillShuffledIndexSequence(sequence, 5);
    EXPECT_EQ(sequence, (std::vector<int32_t>{4, 1, 3, 2, 0}));

    // A long list still holds each index once, and the same seed repeats it.
    platform::CrtSrand(77);
    // The length is well above 32767, the largest value of one CRT draw.
    FillShuffledIndexSequence(sequence, 70000);
    std::vector<int32_t> again;
    platform::CrtSrand(77);
    FillShuffledIndexSequence(again, 70000);
    EXPECT_EQ(sequence, again);
    std::vector<int32_t> sortedCopy = sequence;
    std::sort(sortedCopy.begin(), sortedCopy.end());
    std::vector<int32_t> identity;
    FillIndexSequence(identity, 70000);
    EXPECT_EQ(sortedCopy, identity);
    // Without this, a shuffle that moved nothing would pass the checks above.
    EXPECT_NE(sequence, identity);
}

TEST(TileGeometry, LerpMatrix)
{
    float a[16];
    float b[16];
    for (int i = 0; i < 16; ++i) {
        a[i] = float(i);
        b[i] = float(i) * 3.0f + 2.0f;
    }
    float result[16];
    EXPECT_EQ(LerpMatrix(result, a, b, 0.5f), result);
    for (int i = 0; i < 16; ++i) {
        // Halfway between i and 3i + 2 is 2i + 1.
        EXPECT_FLOAT_EQ(result[i], float(i) * 2.0f + 1.0f);
    }
    // The output overlaps an input, so an element must not be overwritten before it is read. At
    // 1.0 the result is b, and 15 * 3 + 2 = 47.
    LerpMatrix(a, a, b, 1.0f);   // in place
    EXPECT_FLOAT_EQ(a[15], 47.0f);
}
