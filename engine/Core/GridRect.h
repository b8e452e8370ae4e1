#pragma once

#include "engine/Core/GridPoint.h"

#include <cstdint>

// A rectangle of tiles, inclusive on all four sides.
class CGridRect
{
public:
    // The corners may come in any order.
    CGridRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
        : m_MinX(x1 < x2 ? x1 : x2), m_MinY(y1 < y2 ? y1 : y2), m_MaxX(x1 < x2 ? x2 : x1),
          m_MaxY(y1 < y2 ? y2 : y1)
    {
    }

    bool Contains(const CGridPoint& point) const
    {
        return m_MinX <= point.m_X && point.m_X <= m_MaxX && m_MinY <= point.m_Y && point.m_Y <= m_MaxY;
    }

    int32_t m_MinX;
    int32_t m_MinY;
    int32_t m_MaxX;
    int32_t m_MaxY;
};

// The bounding box of the points added so far; empty, with all four values
// -1, until the first point.
class CGridBounds
{
public:
    void Add(const CGridPoint& point)
    {
        if (m_Empty) {
            m_MinX = m_MaxX = point.m_X;
            m_MinY = m_MaxY = point.m_Y;
            m_Empty = 0;
            return;
        }
        if (point.m_X < m_MinX) {
            m_MinX = point.m_X;
        } else if (point.m_X > m_MaxX) {
            m_MaxX = point.m_X;
        }
        if (point.m_Y < m_MinY) {
            m_MinY = point.m_Y;
        } else if (point.m_Y > m_MaxY) {
            m_MaxY = point.m_Y;
        }
    }

    int32_t m_MinX = -1;
    int32_t m_MinY = -1;
    int32_t m_MaxX = -1;
    int32_t m_MaxY = -1;
    int32_t m_Empty = 1;
};
