#pragma once

#include <cstdint>
#include <vector>

// A closed polygon of integer points that answers whether a pixel lies
// inside it by the even-odd rule (a pixel inside an odd number of the
// polygon's windings). A pixel is tested at its centre, so two polygons
// sharing an edge never both hold a pixel along it, and a pixel is never
// lost between them.
class CPolygonRegion
{
public:
    struct SPoint
    {
        int32_t x = 0;
        int32_t y = 0;
    };

    CPolygonRegion() = default;
    explicit CPolygonRegion(std::vector<SPoint> points) : m_Points(std::move(points)) {}

    // Fewer than three points make an empty region.
    void SetPoints(std::vector<SPoint> points) { m_Points = std::move(points); }
    const std::vector<SPoint>& GetPoints() const { return m_Points; }
    bool IsEmpty() const { return m_Points.size() < 3; }
    // The pixel (x, y), tested at (x + 0.5, y + 0.5).
    bool Contains(int32_t x, int32_t y) const;

private:
    std::vector<SPoint> m_Points;
};
