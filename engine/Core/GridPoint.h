#pragma once

#include <cstdint>

// A tile position on the map grid: x along the grid's width, y along its
// height. A coordinate of -1 means "no point"; a new point is (-1, -1).
class CGridPoint
{
public:
    CGridPoint() = default;
    CGridPoint(int32_t x, int32_t y) : m_X(x), m_Y(y) {}

    // True when either coordinate is -1.
    bool IsUnset() const { return m_X == -1 || m_Y == -1; }
    bool Equals(const CGridPoint& other) const { return m_X == other.m_X && m_Y == other.m_Y; }
    bool operator==(const CGridPoint& other) const = default;

    int32_t m_X = -1;
    int32_t m_Y = -1;
};

// Orders by x, then by y: the key order of every map of points.
inline bool GridPointLess(const CGridPoint& a, const CGridPoint& b)
{
    return a.m_X < b.m_X || (a.m_X == b.m_X && a.m_Y < b.m_Y);
}

struct SGridPointLess
{
    bool operator()(const CGridPoint& a, const CGridPoint& b) const { return GridPointLess(a, b); }
};
