/*
 * Checks a keyframed set on its own, without a controller: what it interpolates, how it folds a
 * position into its period, which input it refuses and how it finds callback keys. Keys are given
 * in ticks, while the queries take and return seconds, so 10 ticks a second turns tick 40 into
 * 4.0. Folding and sampling are separate steps: GetPeriodicPosition applies the playback type, and
 * GetSRT samples the position it is given.
 */
#include "engine/Renderer/Mesh/KeyFramedAnimationSet.h"

#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A quarter turn in radians, half of pi.
constexpr float KEYS_QUARTER_TURN = 1.57079632679f;

// One animation "Arm" over 4 seconds at 10 ticks a second: translation x
// from 0 at tick 0 to 8 at tick 40, a quarter turn about y, scale 1 to 3.
SmartPtr<CKeyFramedAnimationSet> MakeArmSet(uint32_t playback)
{
    // There is room for two animations, so a test can add one more at index 1 and see a third
    // refused.
    SmartPtr<CKeyFramedAnimationSet> set;
    EXPECT_EQ(CKeyFramedAnimationSet::Create("Walk", 10.0, playback, 2, 0, nullptr, set), S_OK);
    const SVectorKey scale[] = {{0, {1, 1, 1}}, {40, {3, 3, 3}}};
    // The first rotation key keeps the default quaternion, which stands for no rotation.
    const SQuaternionKey rotation[] = {{0, {}}, {40, QuaternionRotationAxis(SVector3{0, 1, 0}, KEYS_QUARTER_TURN)}};
    const SVectorKey translation[] = {{0, {0, 0, 0}}, {40, {8, 0, 0}}};
    EXPECT_EQ(set->RegisterAnimationSRTKeys("Arm", 2, scale, 2, rotation, 2, translation, nullptr), S_OK);
    return set;
}
} // namespace

TEST(KeyFramedAnimationSet, SRTAtKeysAndBetweenThem)
{
    SmartPtr<CKeyFramedAnimationSet> set = MakeArmSet(D3DXPLAY_LOOP);
    EXPECT_DOUBLE_EQ(set->GetPeriod(), 4.0);
    struct SCase { double seconds; float x; float scale; float angle; };
    // The set loops, yet 9.0 is not folded to 1.0 here: GetSRT holds the last key.
    const SCase cases[] = {
        {0.0, 0.0f, 1.0f, 0.0f},             // on the first key
        {1.0, 2.0f, 1.5f, KEYS_QUARTER_TURN / 4},      // a quarter of the way
        {3.0, 6.0f, 2.5f, KEYS_QUARTER_TURN * 0.75f},
        {4.0, 8.0f, 3.0f, KEYS_QUARTER_TURN},          // on the last key
        {9.0, 8.0f, 3.0f, KEYS_QUARTER_TURN},          // beyond it the last holds
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        SVector3 scale, translation;
        SQuaternion rotation;
        ASSERT_EQ(set->GetSRT(c.seconds, 0, scale, rotation, translation), S_OK);
        EXPECT_NEAR(translation.x, c.x, 1e-5f);
        EXPECT_NEAR(scale.y, c.scale, 1e-5f);
        // The dot product of two unit quaternions is 1 when they are equal. The tolerance is tight
        // enough to require an even turning speed: a normalised straight blend would be off by
        // about 3e-5 at one second.
        EXPECT_NEAR(QuaternionDot(rotation, QuaternionRotationAxis(SVector3{0, 1, 0}, c.angle)), 1.0f, 1e-6f);
    }
    SVector3 scale, translation;
    SQuaternion rotation;
    // Index 1 does not exist until the next animation is registered, and then the same index
    // works.
    EXPECT_EQ(set->GetSRT(0.0, 1, scale, rotation, translation), E_INVALIDARG);

    // An animation without keys gives the rest pose.
    ASSERT_EQ(set->RegisterAnimationSRTKeys("Still", 0, nullptr, 0, nullptr, 0, nullptr, nullptr), S_OK);
    ASSERT_EQ(set->GetSRT(2.0, 1, scale, rotation, translation), S_OK);
    EXPECT_FLOAT_EQ(scale.x, 1.0f);
    EXPECT_FLOAT_EQ(rotation.w, 1.0f);
    EXPECT_FLOAT_EQ(translation.x, 0.0f);
}

// Positions at and around the edges of the 4-second period.
TEST(KeyFramedAnimationSet, PlaybackTypesAtThePeriodsEdges)
{
    struct SCase { const char* name; uint32_t playback; double position; double periodic; };
    const SCase cases[] = {
        {"loop inside", D3DXPLAY_LOOP, 3.0, 3.0},
        {"loop at the period: back to 0", D3DXPLAY_LOOP, 4.0, 0.0},
        {"loop past it", D3DXPLAY_LOOP, 9.0, 1.0},
        {"loop before 0", D3DXPLAY_LOOP, -1.0, 3.0},
        {"once at the period: holds", D3DXPLAY_ONCE, 4.0, 4.0},
        {"once past it", D3DXPLAY_ONCE, 100.0, 4.0},
        {"once before 0", D3DXPLAY_ONCE, -2.0, 0.0},
        {"ping-pong at the period", D3DXPLAY_PINGPONG, 4.0, 4.0},
        {"ping-pong coming back", D3DXPLAY_PINGPONG, 5.0, 3.0},
        {"ping-pong at two periods", D3DXPLAY_PINGPONG, 8.0, 0.0},
        {"ping-pong forward again", D3DXPLAY_PINGPONG, 9.5, 1.5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Going back, ping-pong mirrors the position about the period: 5.0 becomes 8 - 5 = 3.0.
        // After two periods it starts again, so 9.5 becomes 1.5.
        EXPECT_NEAR(MakeArmSet(c.playback)->GetPeriodicPosition(c.position), c.periodic, 1e-12);
    }
}

TEST(KeyFramedAnimationSet, BadInputIsRefusedAndUnsortedKeysAreSorted)
{
    CTestLog log;
    SmartPtr<CKeyFramedAnimationSet> set;
    // The three refusals are a tick rate of 0, an unknown playback type and three callback keys
    // with a null array. The pointer stays empty after them.
    EXPECT_EQ(CKeyFramedAnimationSet::Create("Bad", 0.0, D3DXPLAY_LOOP, 1, 0, nullptr, set), E_INVALIDARG);
    EXPECT_EQ(CKeyFramedAnimationSet::Create("Bad", 30.0, 7, 1, 0, nullptr, set), E_INVALIDARG);
    EXPECT_EQ(CKeyFramedAnimationSet::Create("Bad", 30.0, D3DXPLAY_LOOP, 1, 3, nullptr, set), E_INVALIDARG);
    EXPECT_FALSE(set);

    set = MakeArmSet(D3DXPLAY_LOOP);
    // A NaN time has no place in an order, so the key is refused and not sorted. The two calls
    // after it fail on a null key array and on a name already taken.
    const SVectorKey nan[] = {{std::nanf(""), {}}};
    EXPECT_EQ(set->RegisterAnimationSRTKeys("Leg", 1, nan, 0, nullptr, 0, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(set->RegisterAnimationSRTKeys("Leg", 4, nullptr, 0, nullptr, 0, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(set->RegisterAnimationSRTKeys("Arm", 0, nullptr, 0, nullptr, 0, nullptr, nullptr), E_INVALIDARG);
    const SVectorKey unsorted[] = {{50, {5, 0, 0}}, {10, {1, 0, 0}}};
    uint32_t index = 0;
    ASSERT_EQ(set->RegisterAnimationSRTKeys("Leg", 0, nullptr, 0, nullptr, 2, unsorted, &index), S_OK);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(log.Count("WARNING: (CKeyFramedAnimationSet) Walk: translation keys out of time order"), 1u);
    // The period follows the latest key of the whole set: tick 50 of the new animation replaces
    // tick 40.
    EXPECT_DOUBLE_EQ(set->GetPeriod(), 5.0);
    EXPECT_EQ(set->RegisterAnimationSRTKeys("Full", 0, nullptr, 0, nullptr, 0, nullptr, nullptr), E_FAIL);
    // Three failed creations, three refused registrations and the full set make seven. The key
    // lookup below comes after the count and is not part of it.
    EXPECT_EQ(log.Count("ERROR: "), 7u);
    SVectorKey key;
    EXPECT_EQ(set->GetTranslationKey(1, 2, key), E_INVALIDARG);
    // After sorting, key 0 is the one at tick 10, which was passed second.
    ASSERT_EQ(set->GetTranslationKey(1, 0, key), S_OK);
    EXPECT_FLOAT_EQ(key.Value.x, 1.0f);
}

TEST(KeyFramedAnimationSet, CallbackSearchWrapsALoop)
{
    int first = 1;
    int second = 2;
    const SCallbackKey keys[] = {{10, &first}, {30, &second}};
    SmartPtr<CKeyFramedAnimationSet> set;
    ASSERT_EQ(CKeyFramedAnimationSet::Create("Swing", 10.0, D3DXPLAY_LOOP, 0, 2, keys, set), S_OK);
    EXPECT_DOUBLE_EQ(set->GetPeriod(), 3.0);
    double at = 0.0;
    void* data = nullptr;
    // Without flags, a key exactly at the starting position counts as found.
    ASSERT_EQ(set->GetCallback(1.0, 0, &at, &data), S_OK);
    EXPECT_DOUBLE_EQ(at, 1.0);
    ASSERT_EQ(set->GetCallback(1.0, D3DXCALLBACK_SEARCH_EXCLUDING_INITIAL_POSITION, &at, &data), S_OK);
    EXPECT_DOUBLE_EQ(at, 3.0);
    EXPECT_EQ(data, &second);
    // From 3.0 (0.0 of the next period, at the second key's tick 30)
    // strictly ahead: the first key of the next period, at 4.0.
    ASSERT_EQ(set->GetCallback(3.0, D3DXCALLBACK_SEARCH_EXCLUDING_INITIAL_POSITION, &at, &data), S_OK);
    EXPECT_DOUBLE_EQ(at, 4.0);
    EXPECT_EQ(data, &first);
    // Times come back on the running clock, not folded into the period: 3.5 is 0.5 into the second
    // period, and the nearest key behind it is at 3.0.
    ASSERT_EQ(set->GetCallback(3.5, D3DXCALLBACK_SEARCH_BEHIND_INITIAL_POSITION, &at, &data), S_OK);
    EXPECT_DOUBLE_EQ(at, 3.0);
}
