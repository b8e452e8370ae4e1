#pragma once

#include <cstdint>

// The engine's own generator, for graphics that want a time-seeded value of
// their own (the water's starting wave phase): the 32-bit Mersenne Twister
// with the published reload and output tempering, seeded by two steps of the
// 69069 generator per word. The game's rules never draw from it: they keep
// the CRT-compatible generator of platform/os/CrtRandom.h.
//
// Made where needed and seeded before drawing: Seed(MakeSeed()). A
// generator drawn from unseeded starts from the published default seed 5489
// rather than reloading an all-zero state, which would give zeros forever.
//
// Threads: one object belongs to one thread. The seed counter, RandomBool's
// bit store and RandomGaussian's spare value are shared by all generators and
// guarded by one lock.
class CCoreRandomMT
{
public:
    static constexpr int STATE_WORDS = 624;

    void Seed(uint32_t seed);
    // The calendar time and the processor clock folded together, plus a
    // counter shared by all generators, so two seeds of one clock tick differ.
    uint32_t MakeSeed();

    uint32_t RandomUInt();
    // 0..n-1 without bias; n 0 gives a full 32-bit value.
    uint32_t RandomBelow(uint32_t n);
    // low..high inclusive; 0 when high < low.
    int32_t RandomIntRange(int32_t low, int32_t high);
    // One bit of a word drawn 32 bits at a time.
    bool RandomBool();
    // (r + 1) / (2^32 + 1): strictly between 0 and 1.
    double RandomUnit();
    // RandomUnit() x; 0 for x <= 0, and then nothing is drawn.
    double RandomFloatScaled(double x);
    // low + RandomUnit() (high - low); 0 when low >= high (even for low == high).
    double RandomFloatRange(double low, double high);
    // The polar method: one pair of uniform values gives two results; the
    // second is kept (for every generator) and returned by the next call,
    // scaled by that call's own mean and deviation.
    double RandomGaussian(double mean, double deviation);
    // The same as RandomBelow: an index into n items.
    uint32_t RandomIndex(uint32_t n) { return RandomBelow(n); }

    // Forgets the shared bit store and the kept normal value, so a test starts
    // from a known state.
    static void ClearSharedDraws();

private:
    void Reload();

    uint32_t m_State[STATE_WORDS] = {};
    int m_Next = 0;      // the state word the next draw tempers
    int m_Left = 0;      // words left before the next reload
    bool m_Seeded = false;
};
