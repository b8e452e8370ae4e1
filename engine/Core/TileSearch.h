#pragma once

#include "engine/Core/GridPoint.h"

#include <cstdint>

// The small predicate and ordering objects the map code builds its tile
// searches from. Distances are Chebyshev (the larger axis difference) unless
// an object's Euclidean flag asks for TileDistance.

// Keeps the visited point nearest the origin. The caller starts the best
// distance high; a tie keeps the earlier point.
class CNearestPointFinder
{
public:
    CNearestPointFinder(int32_t originX, int32_t originY, int32_t bestX, int32_t bestY, int32_t bestDistance,
                        bool euclidean);

    void Visit(const CGridPoint& point);

    int32_t m_OriginX;
    int32_t m_OriginY;
    int32_t m_BestX;
    int32_t m_BestY;
    int32_t m_BestDistance;
    bool m_Euclidean;
};

// Accepts tiles at most largestDistance from the centre.
class CWithinDistance
{
public:
    CWithinDistance(int32_t centreX, int32_t centreY, int32_t largestDistance);

    bool Test(const CGridPoint& point) const;

    int32_t m_CentreX;
    int32_t m_CentreY;
    int32_t m_LargestDistance;
};

// Accepts tiles farther than smallestDistance and, unless largestDistance is
// 0 (no limit), at most largestDistance from the centre.
class CDistanceBand
{
public:
    CDistanceBand(int32_t centreX, int32_t centreY, int32_t smallestDistance, int32_t largestDistance);

    bool Test(const CGridPoint& point) const;

    int32_t m_CentreX;
    int32_t m_CentreY;
    int32_t m_SmallestDistance;
    int32_t m_LargestDistance;
};

// Accepts the centre's neighbours: the eight around it with the diagonal
// flag, else only the four along the axes.
class CIsAdjacent
{
public:
    CIsAdjacent(int32_t centreX, int32_t centreY, bool diagonal);

    bool Test(const CGridPoint& point) const;

    int32_t m_CentreX;
    int32_t m_CentreY;
    bool m_Diagonal;
};

// Strict weak order by distance from the origin, nearest first (farthest
// first with the descending flag), for the sorts and heaps of candidate tiles.
class CTileDistanceCompare
{
public:
    CTileDistanceCompare(int32_t originX, int32_t originY, bool descending, bool euclidean);

    bool Compare(const CGridPoint& a, const CGridPoint& b) const;
    bool operator()(const CGridPoint& a, const CGridPoint& b) const { return Compare(a, b); }

    int32_t m_OriginX;
    int32_t m_OriginY;
    bool m_Descending;
    bool m_Euclidean;
};

// A tile of a search with its value; the three working values start at -1.
class CTileSearchEntry
{
public:
    CTileSearchEntry(int32_t x, int32_t y, int32_t value);

    int32_t m_X;
    int32_t m_Y;
    int32_t m_Work[3];
    int32_t m_Value;
};

// An object found by a search with two values the search keeps beside it.
// Borrows the object; the search's owner keeps it alive.
struct SSearchTriple
{
    SSearchTriple(void* searchObject, int32_t firstValue, int32_t secondValue)
        : object(searchObject), first(firstValue), second(secondValue)
    {
    }

    void* object;
    int32_t first;
    int32_t second;
};
