#pragma once

#include "platform/gfx/GfxRecords.h"

// Integer and float rectangles for the GUI's tiling and crawling and the
// game's screen tests. Integer rectangles are platform::RECT; the tests
// here take both bounds as inside.

struct SFloatRect
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// Four floats: a colour (r, g, b, a) or a rectangle.
struct SFloat4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// Each returns its out argument.
SFloat4& SetFloat4(SFloat4& out, float a, float b, float c, float d);
SFloatRect& RectToFloatRect(SFloatRect& out, const platform::RECT& rect);
SFloatRect& CopyFloatRect(SFloatRect& out, const SFloatRect& rect);
// Each value truncated towards zero (saturating at the 32-bit range).
platform::RECT& FloatRectToRect(platform::RECT& out, const SFloatRect& rect);
// Moves left and right by deltaX, top and bottom by deltaY.
SFloatRect& OffsetFloatRect(SFloatRect& rect, float deltaX, float deltaY);

// True when the two overlap on both axes, bounds included (touching edges
// overlap); one containing the other overlaps. out (when given) then gets
// the common part: the larger left and top, the smaller right and bottom.
// On false out is left as it was.
bool IntersectRects(const platform::RECT& a, const platform::RECT& b, platform::RECT* out);

// left <= x <= right and top <= y <= bottom.
bool PointInRect(const platform::RECT& rect, int32_t x, int32_t y);
