#include "engine/GUI/PolygonRegion.h"

bool CPolygonRegion::Contains(int32_t x, int32_t y) const
{
    if (IsEmpty()) {
        return false;
    }
    // Pixel centres lie half-way between the integer corners, so no centre
    // is ever on a vertex and the crossing count needs no special cases.
    const double px = double(x) + 0.5;
    const double py = double(y) + 0.5;
    bool inside = false;
    const size_t count = m_Points.size();
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const double xi = m_Points[i].x;
        const double yi = m_Points[i].y;
        const double xj = m_Points[j].x;
        const double yj = m_Points[j].y;
        if ((yi > py) != (yj > py)) {
            const double crossX = xi + (py - yi) * (xj - xi) / (yj - yi);
            if (px < crossX) {
                inside = !inside;
            }
        }
    }
    return inside;
}
