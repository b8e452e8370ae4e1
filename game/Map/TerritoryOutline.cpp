/*
 * Copies a polyline into an outline, splitting long segments evenly and gathering the bounds in
 * the same pass. The bounds need only the polyline's own points, since the added ones lie between
 * them.
 */
#include "game/Map/TerritoryOutline.h"

#include <algorithm>
#include <cmath>

namespace
{
// Segments longer than this get points in between, about this far apart.
constexpr float DENSIFY_ABOVE = 40.0f;
constexpr float DENSIFY_SPACING = 25.1f;
} // namespace

void DensifyTerritoryOutline(const CPolyline& polyline, STerritoryOutline& outline)
{
    outline = STerritoryOutline();
    for (size_t i = 0; i < polyline.size(); ++i) {
        const SPolylinePoint& point = polyline[i];
        if (i == 0) {
            outline.minX = outline.maxX = point.x;
            outline.minY = outline.maxY = point.y;
            outline.points.push_back(point);
            continue;
        }
        outline.minX = std::min(outline.minX, point.x);
        outline.minY = std::min(outline.minY, point.y);
        outline.maxX = std::max(outline.maxX, point.x);
        outline.maxY = std::max(outline.maxY, point.y);
        // The last point stored is the preceding polyline point, as each pass ends by pushing its
        // own. It is a copy because push_back may move the vector's storage.
        const SPolylinePoint previous = outline.points.back();
        const float dx = point.x - previous.x;
        const float dy = point.y - previous.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance > DENSIFY_ABOVE) {
            // Distance 60 gives ceil(1.39) = 2 extra points and three pieces of 20.
            const int32_t extra = int32_t(std::ceil(distance / DENSIFY_SPACING - 1.0f));
            for (int32_t k = 1; k <= extra; ++k) {
                const float t = float(k) / float(extra + 1);
                outline.points.push_back(SPolylinePoint{previous.x + dx * t, previous.y + dy * t});
            }
        }
        outline.points.push_back(point);
    }
}
