/*
 * Tile tests, a running nearest-point search and a distance ordering, each holding its own origin
 * and settings and handed points by its caller. Distances come from one helper that picks the
 * Euclidean or the Chebyshev metric; the acceptance tests that use it pass false, so their areas
 * are squares rather than circles. Only the nearest-point finder changes its own state as points
 * come in.
 */
#include "engine/Core/TileSearch.h"

#include "engine/Core/TileGeometry.h"

namespace
{
int32_t Distance(int32_t x1, int32_t y1, const CGridPoint& point, bool euclidean)
{
    return euclidean ? TileDistance(x1, y1, point.m_X, point.m_Y)
                     : TileDistanceChebyshev(x1, y1, point.m_X, point.m_Y);
}
} // namespace

CNearestPointFinder::CNearestPointFinder(int32_t originX, int32_t originY, int32_t bestX, int32_t bestY,
                                         int32_t bestDistance, bool euclidean)
    : m_OriginX(originX), m_OriginY(originY), m_BestX(bestX), m_BestY(bestY), m_BestDistance(bestDistance),
      m_Euclidean(euclidean)
{
}

void CNearestPointFinder::Visit(const CGridPoint& point)
{
    const int32_t distance = Distance(m_OriginX, m_OriginY, point, m_Euclidean);
    // A point exactly at the starting best distance is not taken either; if none is nearer, the
    // constructor's best point stays.
    if (distance < m_BestDistance) {
        m_BestDistance = distance;
        m_BestX = point.m_X;
        m_BestY = point.m_Y;
    }
}

CWithinDistance::CWithinDistance(int32_t centreX, int32_t centreY, int32_t largestDistance)
    : m_CentreX(centreX), m_CentreY(centreY), m_LargestDistance(largestDistance)
{
}

bool CWithinDistance::Test(const CGridPoint& point) const
{
    return Distance(m_CentreX, m_CentreY, point, false) <= m_LargestDistance;
}

CDistanceBand::CDistanceBand(int32_t centreX, int32_t centreY, int32_t smallestDistance, int32_t largestDistance)
    : m_CentreX(centreX), m_CentreY(centreY), m_SmallestDistance(smallestDistance),
      m_LargestDistance(largestDistance)
{
}

bool CDistanceBand::Test(const CGridPoint& point) const
{
    const int32_t distance = Distance(m_CentreX, m_CentreY, point, false);
    // Exclusive below, inclusive above: a band of 2 to 5 accepts 3, 4 and 5. With a smallest
    // distance of 0 the centre itself is left out.
    return distance > m_SmallestDistance && (m_LargestDistance == 0 || distance <= m_LargestDistance);
}

CIsAdjacent::CIsAdjacent(int32_t centreX, int32_t centreY, bool diagonal)
    : m_CentreX(centreX), m_CentreY(centreY), m_Diagonal(diagonal)
{
}

bool CIsAdjacent::Test(const CGridPoint& point) const
{
    if (m_Diagonal) {
        return Distance(m_CentreX, m_CentreY, point, false) == 1;
    }
    // Widened before subtracting, since the difference of two int32 coordinates may not fit in
    // int32.
    const int64_t dx = int64_t(point.m_X) - m_CentreX;
    const int64_t dy = int64_t(point.m_Y) - m_CentreY;
    return ((dx == 1 || dx == -1) && dy == 0) || (dx == 0 && (dy == 1 || dy == -1));
}

CTileDistanceCompare::CTileDistanceCompare(int32_t originX, int32_t originY, bool descending, bool euclidean)
    : m_OriginX(originX), m_OriginY(originY), m_Descending(descending), m_Euclidean(euclidean)
{
}

bool CTileDistanceCompare::Compare(const CGridPoint& a, const CGridPoint& b) const
{
    const int32_t distanceA = Distance(m_OriginX, m_OriginY, a, m_Euclidean);
    const int32_t distanceB = Distance(m_OriginX, m_OriginY, b, m_Euclidean);
    // Descending swaps the operands instead of negating the result, so equal distances compare
    // false both ways, as sorts require.
    return m_Descending ? distanceB < distanceA : distanceA < distanceB;
}

CTileSearchEntry::CTileSearchEntry(int32_t x, int32_t y, int32_t value)
    : m_X(x), m_Y(y), m_Work{-1, -1, -1}, m_Value(value)
{
}
