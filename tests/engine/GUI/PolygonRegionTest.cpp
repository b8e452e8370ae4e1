#include "engine/GUI/PolygonRegion.h"

#include <gtest/gtest.h>

namespace
{
using SPoint = CPolygonRegion::SPoint;

TEST(PolygonRegion, PixelsAreTestedAtTheirCentres)
{
    // A 4 x 4 square from (0, 0): pixels 0..3 each way are inside.
    const CPolygonRegion square({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    struct SCase
    {
        int32_t x;
        int32_t y;
        bool inside;
    };
    const SCase cases[] = {
        {0, 0, true}, {3, 3, true}, {4, 0, false}, {0, 4, false}, {-1, 2, false}, {2, -1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(square.Contains(c.x, c.y), c.inside);
    }
    EXPECT_TRUE(CPolygonRegion({{0, 0}, {4, 0}}).IsEmpty());
    EXPECT_FALSE(CPolygonRegion({{0, 0}, {4, 0}}).Contains(1, 0));
}

TEST(PolygonRegion, NeighboursSharingAnEdgeHoldEachPixelOnce)
{
    // The square cut along its diagonal into two triangles.
    const CPolygonRegion lower({{0, 0}, {8, 8}, {0, 8}});
    const CPolygonRegion upper({{0, 0}, {8, 0}, {8, 8}});
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_NE(lower.Contains(x, y), upper.Contains(x, y));
        }
    }
}

TEST(PolygonRegion, ACrossedOutlineFollowsTheEvenOddRule)
{
    // A five-pointed star drawn in one stroke: its centre is wound twice,
    // so it is outside; a point is wound once, so inside.
    const CPolygonRegion star({{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}});
    EXPECT_FALSE(star.Contains(50, 50));
    EXPECT_TRUE(star.Contains(50, 10));
    EXPECT_FALSE(star.Contains(5, 5));
}
} // namespace
