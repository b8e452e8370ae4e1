#include "engine/Core/CoreRandomMT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <sstream>

namespace
{
// The state the seeding rule gives, handed to the standard library's MT19937
// through its text form with the read position at the end, so its first draw
// reloads: an independent check of the reload and the tempering.
std::mt19937 ReferenceTwisterFor(uint32_t seed)
{
    std::ostringstream text;
    uint32_t x = seed;
    for (int index = 0; index < CCoreRandomMT::STATE_WORDS; ++index) {
        text << ((x & 0xFFFF0000u) | ((x * 69069u) >> 16)) << ' ';
        x = x * 69069u + 1u;
        x = x * 69069u + 1u;
    }
    text << CCoreRandomMT::STATE_WORDS;
    std::mt19937 reference;
    std::istringstream in(text.str());
    in >> reference;
    return reference;
}
} // namespace

TEST(CoreRandomMT, SequenceOfAKnownSeedFollowsTheTwister)
{
    for (uint32_t seed : {0u, 4357u, 0xDEADBEEFu}) {
        CCoreRandomMT random;
        random.Seed(seed);
        std::mt19937 reference = ReferenceTwisterFor(seed);
        // Past two reloads.
        for (int draw = 0; draw < 1500; ++draw) {
            ASSERT_EQ(random.RandomUInt(), reference()) << "seed " << seed << " draw " << draw;
        }
    }
    // The same seed gives the same sequence; the seeding is not the later
    // published one, so seed 5489 does not give the standard first value.
    CCoreRandomMT first;
    CCoreRandomMT second;
    first.Seed(5489);
    second.Seed(5489);
    const uint32_t value = first.RandomUInt();
    EXPECT_EQ(value, second.RandomUInt());
    EXPECT_NE(value, std::mt19937(5489)());
}

TEST(CoreRandomMT, UnseededGeneratorDoesNotDrawZeros)
{
    CCoreRandomMT random;
    CCoreRandomMT seeded;
    seeded.Seed(5489);
    EXPECT_EQ(random.RandomUInt(), seeded.RandomUInt());
}

TEST(CoreRandomMT, RangesKeepTheirBounds)
{
    CCoreRandomMT random;
    random.Seed(11);
    EXPECT_EQ(random.RandomIntRange(5, 5), 5);
    EXPECT_EQ(random.RandomIntRange(6, 5), 0);
    EXPECT_EQ(random.RandomFloatRange(3.0, 3.0), 0.0);
    EXPECT_EQ(random.RandomFloatScaled(-2.0), 0.0);
    bool sawLow = false;
    bool sawHigh = false;
    for (int draw = 0; draw < 4000; ++draw) {
        ASSERT_EQ(random.RandomBelow(1), 0u);
        const uint32_t below = random.RandomBelow(10);
        ASSERT_LT(below, 10u);
        const int32_t ranged = random.RandomIntRange(-3, 4);
        ASSERT_GE(ranged, -3);
        ASSERT_LE(ranged, 4);
        sawLow = sawLow || ranged == -3;
        sawHigh = sawHigh || ranged == 4;
        const double unit = random.RandomUnit();
        ASSERT_GT(unit, 0.0);
        ASSERT_LT(unit, 1.0);
        const double between = random.RandomFloatRange(2.0, 2.5);
        ASSERT_GE(between, 2.0);
        ASSERT_LT(between, 2.5);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_GE(random.RandomIntRange(INT32_MIN, INT32_MAX), INT32_MIN);

    // RandomBelow(0) is a whole word: the next draw as it stands.
    CCoreRandomMT copy = random;
    EXPECT_EQ(random.RandomBelow(0), copy.RandomUInt());
}

TEST(CoreRandomMT, NormalKeepsTheSecondValueOfThePair)
{
    CCoreRandomMT::ClearSharedDraws();
    CCoreRandomMT random;
    random.Seed(7);
    CCoreRandomMT replay = random;
    const double first = random.RandomGaussian(10.0, 2.0);
    const double second = random.RandomGaussian(10.0, 2.0);
    // The same pair computed by hand from the same uniform draws.
    double u = 0.0;
    double v = 0.0;
    double s = 0.0;
    do {
        u = replay.RandomFloatRange(-1.0, 1.0);
        v = replay.RandomFloatRange(-1.0, 1.0);
        s = u * u + v * v;
    } while (s >= 1.0 || s < 1e-14);
    const double factor = std::sqrt(-2.0 * std::log(s) / s);
    EXPECT_DOUBLE_EQ(first, v * factor * 2.0 + 10.0);
    EXPECT_DOUBLE_EQ(second, u * factor * 2.0 + 10.0);
    // The second call drew nothing.
    EXPECT_EQ(random.RandomUInt(), replay.RandomUInt());
    CCoreRandomMT::ClearSharedDraws();
}

TEST(CoreRandomMT, KeptNormalValueTakesTheSecondCallsMeanAndDeviation)
{
    CCoreRandomMT::ClearSharedDraws();
    CCoreRandomMT random;
    random.Seed(19);
    CCoreRandomMT replay = random;
    // The unit pair's two values, from mean 0 and deviation 1.
    const double first = replay.RandomGaussian(0.0, 1.0);
    const double kept = replay.RandomGaussian(0.0, 1.0);
    EXPECT_DOUBLE_EQ(random.RandomGaussian(5.0, 3.0), first * 3.0 + 5.0);
    EXPECT_DOUBLE_EQ(random.RandomGaussian(-100.0, 0.5), kept * 0.5 - 100.0);
    // Both drew the one pair: their next words agree.
    EXPECT_EQ(random.RandomUInt(), replay.RandomUInt());
    CCoreRandomMT::ClearSharedDraws();
}

TEST(CoreRandomMT, EmptyScalesDrawNothingAndIndexIsBelow)
{
    struct SCase { const char* name; double (*draw)(CCoreRandomMT&); bool draws; };
    const SCase cases[] = {
        {"scaled by 0",        [](CCoreRandomMT& r) { return r.RandomFloatScaled(0.0); },        false},
        {"scaled by -4",       [](CCoreRandomMT& r) { return r.RandomFloatScaled(-4.0); },       false},
        {"range 3 to 3",       [](CCoreRandomMT& r) { return r.RandomFloatRange(3.0, 3.0); },    false},
        {"range 10 to 0",      [](CCoreRandomMT& r) { return r.RandomFloatRange(10.0, 0.0); },   false},
        {"scaled by 10",       [](CCoreRandomMT& r) { return r.RandomFloatScaled(10.0); },       true},
        {"range 0 to 10",      [](CCoreRandomMT& r) { return r.RandomFloatRange(0.0, 10.0); },   true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCoreRandomMT random;
        random.Seed(23);
        CCoreRandomMT replay = random;
        const double value = c.draw(random);
        if (c.draws) {
            replay.RandomUInt();
            EXPECT_GT(value, 0.0);
            EXPECT_LT(value, 10.0);
        } else {
            EXPECT_EQ(value, 0.0);
        }
        // The next word shows whether the call took one.
        EXPECT_EQ(random.RandomUInt(), replay.RandomUInt());
    }
    CCoreRandomMT byIndex;
    CCoreRandomMT byBelow;
    byIndex.Seed(29);
    byBelow.Seed(29);
    for (uint32_t n : {0u, 1u, 2u, 7u, 1000u, 0x80000001u}) {
        EXPECT_EQ(byIndex.RandomIndex(n), byBelow.RandomBelow(n)) << "n " << n;
    }
}

TEST(CoreRandomMT, BoolsComeOneBitAtATimeFromOneWord)
{
    CCoreRandomMT::ClearSharedDraws();
    CCoreRandomMT random;
    random.Seed(3);
    CCoreRandomMT replay = random;
    const uint32_t word = replay.RandomUInt();
    for (int bit = 0; bit < 32; ++bit) {
        ASSERT_EQ(random.RandomBool(), ((word >> bit) & 1u) != 0) << "bit " << bit;
    }
    // The 33rd bit comes from a new word.
    const uint32_t nextWord = replay.RandomUInt();
    EXPECT_EQ(random.RandomBool(), (nextWord & 1u) != 0);
    CCoreRandomMT::ClearSharedDraws();
}

TEST(CoreRandomMT, TimeSeedsOfOneTickDiffer)
{
    // The shared counter tells apart seeds made within one clock reading.
    CCoreRandomMT random;
    std::set<uint32_t> seeds;
    for (int index = 0; index < 8; ++index) {
        seeds.insert(random.MakeSeed());
    }
    EXPECT_GE(seeds.size(), 7u);
}
