/*
 * Checks a set of keyframes, each holding a time, a value and a random range, through its queries,
 * its insertion order and its archive form. Values are read between, at and beyond the keyframes,
 * with the random spread switched off, at its maximum or drawn from the project's generator. That
 * generator is global state, so a test that depends on its draws seeds it first. The stream test
 * saves a set to bytes, loads it back, then damages the stored count and expects the load to fail
 * without touching the target.
 */
#include "engine/EffectKeyframeSet.h"

#include "engine/Core/SaveArchive.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Keyframes go in one at a time through AddKeyframe, so the list may be in any order of time; its
// order decides only between equal times.
CEffectKeyframeSet MakeKeyframeSet(const std::vector<SEffectKeyframe>& keyframes)
{
    CEffectKeyframeSet set;
    for (const SEffectKeyframe& keyframe : keyframes) {
        set.AddKeyframe(keyframe);
    }
    return set;
}
} // namespace

TEST(EffectKeyframeSet, InterpolatesSpreadsAndBoundsBetweenKeyframes)
{
    // The fixed seed makes the 500 draws below repeatable, so the checks on how near they come to
    // the edges cannot fail by chance.
    platform::CrtSrand(7);
    const CEffectKeyframeSet set = MakeKeyframeSet({{0.0f, 10.0f, 0.0f}, {2.0f, 20.0f, 4.0f}});
    EXPECT_FLOAT_EQ(set.GetValue(1.0f, false, false), 15.0f);
    // Halfway the range is interpolated to 2, as the half range shows: the
    // maximum is value + range, 17, and the spread 15 +- 1, inside 13..17.
    EXPECT_FLOAT_EQ(set.GetValue(1.0f, true, true), 17.0f);
    EXPECT_FLOAT_EQ(set.GetHalfRandomRange(1.0f), 1.0f);
    float lowest = 100.0f;
    float highest = -100.0f;
    // The upper and lower limits catch a spread that is too wide, the two strict checks one that
    // is too narrow. A range applied as 15 +- 2 would pass 16, and one left out would stay at 15.
    for (int i = 0; i < 500; ++i) {
        const float value = set.GetValue(1.0f, true, false);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_GE(lowest, 14.0f);
    EXPECT_LE(highest, 16.0f);
    EXPECT_LT(lowest, 14.2f);
    EXPECT_GT(highest, 15.8f);
    // Outside the keyframes the edge keyframes hold; at the last time too.
    EXPECT_FLOAT_EQ(set.GetValue(-1.0f, false, false), 10.0f);
    EXPECT_FLOAT_EQ(set.GetValue(2.0f, false, false), 20.0f);
    EXPECT_FLOAT_EQ(set.GetValue(9.0f, false, false), 20.0f);
    // Past the last keyframe its range of 4 holds as well, so half of it is 2.
    EXPECT_FLOAT_EQ(set.GetHalfRandomRange(9.0f), 2.0f);
    EXPECT_FLOAT_EQ(set.GetMinimum().value, 10.0f);
    EXPECT_FLOAT_EQ(set.GetMaximum().time, 2.0f);
    EXPECT_FLOAT_EQ(set.GetMaximum().randomRange, 4.0f);
}

TEST(EffectKeyframeSet, SpreadFollowsTheSeededFifteenBitGenerator)
{
    // a 15-bit draw / 32767 - 0.5 from the project's generator: the same seed gives
    // the same spread, and the spread stays inside value +- range/2.
    const CEffectKeyframeSet set = MakeKeyframeSet({{0.0f, 10.0f, 0.0f}, {2.0f, 20.0f, 4.0f}});
    platform::CrtSrand(1);
    // This call uses up the first draw, so the generator is seeded again below; otherwise GetValue
    // would take the second draw and the two results would differ.
    const int first = platform::CrtRand();
    platform::CrtSrand(1);
    const float value = set.GetValue(1.0f, true, false);
    // The factor 2 is the range interpolated at time 1, halfway from 0 to 4. A draw of 0 gives 15
    // - 1 = 14 and a draw of 32767 gives 15 + 1 = 16.
    EXPECT_FLOAT_EQ(value, 15.0f + (float(first) / 32767.0f - 0.5f) * 2.0f);
    EXPECT_GE(value, 13.0f);
    EXPECT_LE(value, 17.0f);
}

TEST(EffectKeyframeSet, ConstantAndEmptySetsDrawNoNumber)
{
    const CEffectKeyframeSet empty;
    const CEffectKeyframeSet constant = MakeKeyframeSet({{0.0f, 5.0f, 0.0f}});
    const CEffectKeyframeSet spread = MakeKeyframeSet({{0.0f, 5.0f, 2.0f}});
    platform::CrtSrand(3);
    // Comparing the generator's state before and after shows whether a draw was made, which the
    // returned value alone could not. A needless draw would shift the numbers of everything that
    // draws later.
    const uint32_t state = platform::CrtRandState();
    EXPECT_FLOAT_EQ(empty.GetValue(1.0f, true, false), 0.0f);
    EXPECT_FLOAT_EQ(constant.GetValue(3.0f, true, false), 5.0f);
    EXPECT_EQ(platform::CrtRandState(), state);
    // One keyframe is constant only when its range is 0: the same value 5 with a range of 2 is
    // not.
    EXPECT_TRUE(constant.IsConstant());
    EXPECT_FALSE(spread.IsConstant());
    const float value = spread.GetValue(0.0f, true, false);
    EXPECT_NE(platform::CrtRandState(), state);
    EXPECT_GE(value, 4.0f);
    EXPECT_LE(value, 6.0f);
    // An empty set answers zeroed bounds, so they can be read without checking the count first.
    EXPECT_FLOAT_EQ(empty.GetMinimum().value, 0.0f);
    EXPECT_FLOAT_EQ(empty.GetMaximum().time, 0.0f);
}

TEST(EffectKeyframeSet, InsertsInTimeOrderAfterEqualTimes)
{
    CEffectKeyframeSet set = MakeKeyframeSet({{0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 0.0f}});
    // Both keyframes at time 1 go between 0 and 2, the later insertion after the earlier, and the
    // one at -1 goes to the front. The values then read 12, 0, 10, 11, 2.
    set.AddKeyframe({1.0f, 10.0f, 0.0f});
    set.AddKeyframe({1.0f, 11.0f, 0.0f});
    set.AddKeyframe({-1.0f, 12.0f, 0.0f});
    std::vector<float> values;
    for (const SEffectKeyframe& keyframe : set.GetKeyframes()) {
        values.push_back(keyframe.value);
    }
    EXPECT_EQ(values, (std::vector<float>{12.0f, 0.0f, 10.0f, 11.0f, 2.0f}));
    EXPECT_FLOAT_EQ(set.GetMinimum().time, -1.0f);
    // The largest value belongs to the first keyframe in time, so the maximum cannot be read off
    // the last one, whose value is 2.
    EXPECT_FLOAT_EQ(set.GetMaximum().value, 12.0f);
    EXPECT_EQ(CEffectKeyframeSet::FormatKeyframe({0.5f, 1.0f, 0.0f}), "0.500000,1.000000,0.000000");
}

TEST(EffectKeyframeSet, StreamRoundTripsAndRefusesACountPastTheEnd)
{
    CEffectKeyframeSet set = MakeKeyframeSet({{0.0f, 1.0f, 0.5f}, {1.0f, 3.0f, 0.0f}});
    const std::vector<uint8_t> bytes = SaveToBytes(set, TEST_ARCHIVE_VERSION);
    CEffectKeyframeSet read;
    ASSERT_EQ(LoadFromBytes(read, bytes), 1);
    // Stops the test on a wrong count, since the next line indexes the second keyframe.
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_FLOAT_EQ(read.GetKeyframes()[1].value, 3.0f);
    EXPECT_FLOAT_EQ(read.GetMaximum().value, 3.0f);

    // The count sits after the word and the two bound keyframes.
    std::vector<uint8_t> hostile = bytes;
    // Counted from the end: two keyframes of three 4-byte floats make 24 bytes, and the 4-byte
    // count stands just before them.
    const size_t countAt = bytes.size() - 2 * 12 - 4;
    // Sets the highest byte of the little-endian count, turning 2 into 0x10000002 keyframes, far
    // more than the 24 bytes that follow can hold.
    hostile[countAt + 3] = 0x10;
    CEffectKeyframeSet refused;
    // A keyframe already in the set shows that a refused load leaves the old content, count and
    // bounds alike.
    refused.AddKeyframe({0.0f, 7.0f, 0.0f});
    EXPECT_EQ(LoadFromBytes(refused, hostile), 0);
    ASSERT_EQ(refused.GetCount(), 1u);
    EXPECT_FLOAT_EQ(refused.GetMinimum().value, 7.0f);
}
