/*
 * Checks rectangle helpers for integer and float rectangles, plus two small float helpers. Bounds
 * are inclusive throughout: a point on the right or bottom edge is inside, and two rectangles
 * sharing just a corner intersect. Conversions from float to integer are tested with fractions, a
 * value too large for an integer and a NaN.
 */
#include "engine/Core/RectFunctions.h"

#include "engine/Core/FloatCompare.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
platform::RECT MakeTestRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    platform::RECT rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
}
} // namespace

TEST(RectFunctions, IntersectRectsFindsTheCommonPart)
{
    // The field named common is the expected output. For a miss it holds -1 in all four places,
    // the values the output is filled with before the call, so those rows check that a miss writes
    // nothing.
    struct SCase { const char* name; platform::RECT a; platform::RECT b; bool hit; platform::RECT common; };
    const SCase cases[] = {
        // A rectangle spanning the other on both axes has no edge inside it:
        // the overlap still counts, both ways round.
        {"a contains b",     MakeTestRect(0, 0, 100, 100), MakeTestRect(10, 10, 20, 20), true, MakeTestRect(10, 10, 20, 20)},
        {"b contains a",     MakeTestRect(10, 10, 20, 20), MakeTestRect(0, 0, 100, 100), true, MakeTestRect(10, 10, 20, 20)},
        {"a spans b in x",   MakeTestRect(0, 15, 100, 30), MakeTestRect(10, 10, 20, 20), true, MakeTestRect(10, 15, 20, 20)},
        {"partial",          MakeTestRect(0, 0, 15, 15),   MakeTestRect(10, 10, 20, 20), true, MakeTestRect(10, 10, 15, 15)},
        {"touching edges",   MakeTestRect(0, 0, 10, 10),   MakeTestRect(10, 10, 20, 20), true, MakeTestRect(10, 10, 10, 10)},
        {"apart in x",       MakeTestRect(0, 0, 9, 100),   MakeTestRect(10, 10, 20, 20), false, MakeTestRect(-1, -1, -1, -1)},
        {"apart in y",       MakeTestRect(10, 21, 20, 30), MakeTestRect(10, 10, 20, 20), false, MakeTestRect(-1, -1, -1, -1)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RECT out = MakeTestRect(-1, -1, -1, -1);
        EXPECT_EQ(IntersectRects(c.a, c.b, &out), c.hit);
        EXPECT_EQ(out.left, c.common.left);
        EXPECT_EQ(out.top, c.common.top);
        EXPECT_EQ(out.right, c.common.right);
        EXPECT_EQ(out.bottom, c.common.bottom);
        // The output pointer is optional, and the answer must be the same without it.
        EXPECT_EQ(IntersectRects(c.a, c.b, nullptr), c.hit);
    }
}

TEST(RectFunctions, PointInRectIncludesBothBounds)
{
    // Both corners of the rectangle count as inside; one step past the left or the bottom edge
    // does not.
    const platform::RECT rect = MakeTestRect(10, 20, 30, 40);
    EXPECT_TRUE(PointInRect(rect, 10, 20));
    EXPECT_TRUE(PointInRect(rect, 30, 40));
    EXPECT_FALSE(PointInRect(rect, 9, 30));
    EXPECT_FALSE(PointInRect(rect, 20, 41));
}

TEST(RectFunctions, FloatRectConversions)
{
    SFloatRect floats;
    RectToFloatRect(floats, MakeTestRect(-3, 4, 50, 60));
    EXPECT_FLOAT_EQ(floats.left, -3.0f);
    EXPECT_FLOAT_EQ(floats.bottom, 60.0f);

    // The x offset moves left and right, the y offset top and bottom: -3 + 0.75 = -2.25 and 4 -
    // 0.5 = 3.5.
    OffsetFloatRect(floats, 0.75f, -0.5f);
    SFloatRect copy;
    CopyFloatRect(copy, floats);
    EXPECT_FLOAT_EQ(copy.left, -2.25f);
    EXPECT_FLOAT_EQ(copy.right, 50.75f);
    EXPECT_FLOAT_EQ(copy.top, 3.5f);
    EXPECT_FLOAT_EQ(copy.bottom, 59.5f);

    // Towards zero on both sides; out-of-range and NaN values do not wrap.
    copy.top = 1e20f;
    // Top and bottom are overwritten just for the conversion below; left and right keep the
    // fractions from the offset.
    copy.bottom = std::nanf("");
    platform::RECT rect;
    FloatRectToRect(rect, copy);
    // Cutting towards zero turns -2.25 into -2, where rounding down would give -3. On the right,
    // 50.75 becomes 50.
    EXPECT_EQ(rect.left, -2);
    EXPECT_EQ(rect.right, 50);
    EXPECT_EQ(rect.top, INT32_MAX);
    EXPECT_EQ(rect.bottom, 0);

    SFloat4 four;
    // The function returns a reference to the object it filled, not a copy, so the addresses must
    // match.
    const SFloat4& same = SetFloat4(four, 1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(&same, &four);
    EXPECT_FLOAT_EQ(four.w, 4.0f);
}

// The result is an int, 1 or 0. A difference of 0.00009 counts as equal and 0.0002 does not, so
// the tolerance must lie between them.
TEST(RectFunctions, FloatsNearlyEqualTolerance)
{
    EXPECT_EQ(FloatsNearlyEqual(0.5f, 0.50009f), 1);
    EXPECT_EQ(FloatsNearlyEqual(0.5f, 0.5002f), 0);
}
