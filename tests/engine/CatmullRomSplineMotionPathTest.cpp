/*
 * Checks the spline motion path through its interface: the position and direction it reports for a
 * time, inside and outside the curve, and the interfaces it answers. The helpers add the keys in
 * list order and hand over the sole reference, so a path is freed when its holder leaves scope.
 * The first and last keys just shape the curve and give the end directions; movement runs from the
 * second key to the one before the last. Results are compared within small tolerances because
 * evaluation works in floats.
 */
#include "engine/ICatmullRomSplineMotionPath.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct SCatmullRomKey
{
    GFXVector3 point;
    float time;
};

SmartPtr<ICatmullRomSplineMotionPath> MakeCatmullRomPath(std::initializer_list<SCatmullRomKey> keys)
{
    SmartPtr<ICatmullRomSplineMotionPath> path;
    // The created object already carries a reference for its caller, so Attach takes that one
    // over. Constructing the holder from the raw pointer would count a second one, and the object
    // would never be freed.
    path.Attach(CreateCatmullRomSplineMotionPath());
    for (const SCatmullRomKey& key : keys) {
        path->AddPoint(key.point, key.time);
    }
    return path;
}

// Lead-in at -1, start at 0 (time 0), end at 1 (time 2), lead-out at 2.
SmartPtr<ICatmullRomSplineMotionPath> MakeCatmullRomLine()
{
    return MakeCatmullRomPath({{{-1, 0, 0}, 0}, {{0, 0, 0}, 0}, {{1, 0, 0}, 2}, {{2, 0, 0}, 2}});
}

void ExpectPathVector(const GFXVector3& actual, const GFXVector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}
} // namespace

TEST(CatmullRomSplineMotionPath, RunsFromTheSecondKeyToTheOneBeforeTheLast)
{
    SmartPtr<ICatmullRomSplineMotionPath> path = MakeCatmullRomLine();
    EXPECT_FLOAT_EQ(path->GetDuration(), 2.0f);
    struct SCase { const char* name; float time; float x; };
    // The keys lie evenly along x, so x equals the local t: time 1 of 2 gives t 0.5 and x 0.5.
    const SCase cases[] = {
        {"half-way", 1.0f, 0.5f},
        {"at the duration", 2.0f, 1.0f},
        // Time 0 is evaluated at 0.00001: local t 0.000005.
        {"at 0", 0.0f, 0.000005f},
        {"before 0", -3.0f, 0.000005f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 9 is no expected result, so a position left unwritten fails.
        GFXVector3 position{9, 9, 9};
        path->Evaluate(c.time, &position, nullptr);
        // The tolerance is a fifth of 0.000005, tight enough to tell the shifted start from
        // exactly 0.
        EXPECT_NEAR(position.x, c.x, 1e-6f);
        EXPECT_FLOAT_EQ(position.y, 0.0f);
    }
}

TEST(CatmullRomSplineMotionPath, OutsideTheCurveGivesTheOrigin)
{
    // Past the last key: the origin, the direction left alone.
    GFXVector3 position{9, 9, 9};
    GFXVector3 direction{7, 7, 7};
    MakeCatmullRomLine()->Evaluate(2.5f, &position, &direction);
    ExpectPathVector(position, {0, 0, 0});
    ExpectPathVector(direction, {7, 7, 7});

    // Fewer than four points: the origin and no direction.
    SmartPtr<ICatmullRomSplineMotionPath> shortPath = MakeCatmullRomPath({{{1, 1, 1}, 0}, {{2, 2, 2}, 1}, {{3, 3, 3}, 2}});
    position = {9, 9, 9};
    // The direction still holds 7, 7, 7 from the call above, so the zeros below show that this
    // case does write it.
    shortPath->Evaluate(1.0f, &position, &direction);
    ExpectPathVector(position, {0, 0, 0});
    ExpectPathVector(direction, {0, 0, 0});
}

TEST(CatmullRomSplineMotionPath, DirectionFollowsTheCurveOrBlendsTheEnds)
{
    // Leaves upwards, arrives going along x.
    SmartPtr<ICatmullRomSplineMotionPath> path =
        MakeCatmullRomPath({{{0, -1, 0}, 0}, {{0, 0, 0}, 0}, {{4, 4, 0}, 1}, {{5, 6, 0}, 2}, {{6, 6, 0}, 2}});
    GFXVector3 position;
    // The lead-in from (0, -1, 0) to (0, 0, 0) gives (0, 1, 0), the lead-out from (5, 6, 0) to (6,
    // 6, 0) gives (1, 0, 0). They differ, so mixing up the ends shows.
    GFXVector3 direction;
    // At exactly the duration: the lead-out direction.
    path->Evaluate(2.0f, &position, &direction);
    ExpectPathVector(direction, {1, 0, 0});
    // Within the first thousandth of any segment: the lead-in direction.
    path->Evaluate(1.0005f, &position, &direction);
    ExpectPathVector(direction, {0, 1, 0});
    // Elsewhere the chord over the last thousandth: here along the segment.
    path->Evaluate(0.5f, &position, &direction);
    GFXVector3 before;
    path->Evaluate(0.4995f, &before, nullptr);
    const float dx = position.x - before.x;
    const float dy = position.y - before.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(direction.x, dx / length, 1e-3f);
    EXPECT_NEAR(direction.y, dy / length, 1e-3f);

    path->SetBlendEndDirections(1);
    path->Evaluate(0.0f, &position, &direction);
    ExpectPathVector(direction, {0, 1, 0});
    // Half of the duration mixes both end directions equally: (0.5, 0.5, 0), which scaled to
    // length 1 gives the square root of 0.5 twice.
    path->Evaluate(1.0f, &position, &direction);
    ExpectPathVector(direction, {std::sqrt(0.5f), std::sqrt(0.5f), 0});
    path->Evaluate(2.0f, &position, &direction);
    ExpectPathVector(direction, {1, 0, 0});
}

TEST(CatmullRomSplineMotionPath, SegmentWithoutLengthInTimeIsAtItsEnd)
{
    // The first segment starts and ends at time 5: nothing to divide by.
    SmartPtr<ICatmullRomSplineMotionPath> path =
        MakeCatmullRomPath({{{-1, 0, 0}, 0}, {{0, 0, 0}, 5}, {{1, 0, 0}, 5}, {{2, 0, 0}, 6}});
    GFXVector3 position;
    GFXVector3 direction;
    path->Evaluate(1.0f, &position, &direction);
    ExpectPathVector(position, {1, 0, 0});
    // Just finiteness is required of the direction; its value is left open here.
    EXPECT_TRUE(std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z));
}

TEST(CatmullRomSplineMotionPath, AnswersItsInterfaces)
{
    SmartPtr<ICatmullRomSplineMotionPath> path = MakeCatmullRomLine();
    struct SCase { uint32_t id; bool answered; };
    const SCase cases[] = {{58, true}, {57, true}, {56, false}, {71, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        // Starts as a non-null value that is never dereferenced, so a refused id must set it to
        // null itself.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(path->QueryInterface(c.id, &out), c.answered);
        EXPECT_EQ(out != nullptr, c.answered);
        if (c.answered) {
            // An answered query adds a reference that the caller has to give back; the final count
            // of 1 shows that refused ids add none.
            EXPECT_EQ(path->GetRefCount(), 2);
            path->Release();
        }
    }
    EXPECT_EQ(path->GetRefCount(), 1);
}
