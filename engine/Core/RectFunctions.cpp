/*
 * Converts, moves and tests rectangles without keeping any state. Float values reach integers
 * through one saturating helper, and both tests count the edges as inside.
 */
#include "engine/Core/RectFunctions.h"

#include <algorithm>
#include <cmath>

namespace
{
int32_t TruncateRectValue(float value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // The limits are checked before the cast, because converting an out-of-range float is
    // undefined. They are compared as doubles, since INT32_MAX has no exact float. Infinities
    // saturate too, and -2.7 becomes -2.
    if (double(value) >= double(INT32_MAX)) {
        return INT32_MAX;
    }
    if (double(value) <= double(INT32_MIN)) {
        return INT32_MIN;
    }
    return int32_t(value);
}
} // namespace

SFloat4& SetFloat4(SFloat4& out, float a, float b, float c, float d)
{
    out.x = a;
    out.y = b;
    out.z = c;
    out.w = d;
    return out;
}

SFloatRect& RectToFloatRect(SFloatRect& out, const platform::RECT& rect)
{
    // A float holds whole numbers exactly only up to 16777216; larger coordinates may be rounded.
    out.left = float(rect.left);
    out.top = float(rect.top);
    out.right = float(rect.right);
    out.bottom = float(rect.bottom);
    return out;
}

SFloatRect& CopyFloatRect(SFloatRect& out, const SFloatRect& rect)
{
    out = rect;
    return out;
}

platform::RECT& FloatRectToRect(platform::RECT& out, const SFloatRect& rect)
{
    out.left = TruncateRectValue(rect.left);
    out.top = TruncateRectValue(rect.top);
    out.right = TruncateRectValue(rect.right);
    out.bottom = TruncateRectValue(rect.bottom);
    return out;
}

SFloatRect& OffsetFloatRect(SFloatRect& rect, float deltaX, float deltaY)
{
    rect.left += deltaX;
    rect.right += deltaX;
    rect.top += deltaY;
    rect.bottom += deltaY;
    return rect;
}

bool IntersectRects(const platform::RECT& a, const platform::RECT& b, platform::RECT* out)
{
    // Interval overlap on each axis. Testing only whether an edge of a lies
    // inside b would miss an a that spans b completely.
    const bool acrossX = a.left <= b.right && b.left <= a.right;
    const bool acrossY = a.top <= b.bottom && b.top <= a.bottom;
    if (!acrossX || !acrossY) {
        return false;
    }
    if (out != nullptr) {
        // Rectangles from 0 to 10 and from 10 to 20 share left 10 and right 10, a common part of
        // zero width. Each line reads only the field it writes, so out may point to a or b.
        out->left = std::max(a.left, b.left);
        out->top = std::max(a.top, b.top);
        out->right = std::min(a.right, b.right);
        out->bottom = std::min(a.bottom, b.bottom);
    }
    return true;
}

bool PointInRect(const platform::RECT& rect, int32_t x, int32_t y)
{
    // A point on an edge shared by two neighbours is in both, so a caller that needs a single hit
    // must choose. A rectangle whose left exceeds its right contains no point.
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}
