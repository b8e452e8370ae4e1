/*
 * Turns a 624-word state into random numbers: Seed fills it, Reload renews all words in place, and
 * RandomUInt hands them out one by one, tempered. Every other draw is built on RandomUInt, so the
 * order of calls shapes the sequence. The kept bits and the kept normal value belong to the
 * process rather than to a generator, so one generator's RandomBool or RandomGaussian can return
 * what another one drew.
 */
#include "engine/Core/CoreRandomMT.h"

#include <cmath>
#include <ctime>
#include <mutex>

namespace
{
constexpr int MIDDLE_DISTANCE = 397;
constexpr uint32_t MATRIX_WORD = 0x9908B0DFu;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;
constexpr uint32_t DEFAULT_SEED = 5489u;
// 1 / (2^32 + 1), so Unit never reaches 0 or 1.
constexpr double UNIT_SCALE = 2.3283064359965952e-10;

// Not recursive: code that holds it may call RandomUInt, which takes no lock, but none of the
// functions here that lock it.
std::mutex g_SharedLock;
uint32_t g_SeedCounter = 0;
uint32_t g_BoolBits = 0;
int g_BoolBitsLeft = 0;
double g_SpareNormal = 0.0;
bool g_HasSpareNormal = false;

uint32_t Temper(uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

uint32_t Twist(uint32_t upper, uint32_t lower, uint32_t far)
{
    const uint32_t y = (upper & UPPER_MASK) | (lower & LOWER_MASK);
    return far ^ (y >> 1) ^ ((y & 1u) != 0 ? MATRIX_WORD : 0u);
}

// Least significant byte first, each step t * 257 + byte.
template <typename TValue>
uint32_t FoldBytes(TValue value)
{
    uint32_t folded = 0;
    for (size_t index = 0; index < sizeof(TValue); ++index) {
        folded = folded * 257u + uint32_t((uint64_t(value) >> (8 * index)) & 0xFFu);
    }
    return folded;
}
} // namespace

void CCoreRandomMT::Seed(uint32_t seed)
{
    // The two steps multiply out to 69069 * 69069 x + 69070, and 4770526761 modulo 2^32 is the
    // 475559465 used below.
    uint32_t x = seed;
    for (uint32_t& word : m_State) {
        // The lower half takes the product itself, not the product + 1.
        word = (x & 0xFFFF0000u) | ((x * 69069u) >> 16);
        // Two steps of x -> 69069 x + 1.
        x = x * 475559465u + 69070u;
    }
    m_Seeded = true;
    Reload();
}

uint32_t CCoreRandomMT::MakeSeed()
{
    const uint64_t calendar = uint64_t(int64_t(std::time(nullptr)));
    const uint32_t processor = uint32_t(std::clock());
    std::lock_guard<std::mutex> hold(g_SharedLock);
    const uint32_t seed = (FoldBytes(calendar) + g_SeedCounter) ^ FoldBytes(processor);
    ++g_SeedCounter;
    return seed;
}

uint32_t CCoreRandomMT::RandomUInt()
{
    if (!m_Seeded) {
        Seed(DEFAULT_SEED);
    }
    if (m_Left <= 0) {
        Reload();
    }
    --m_Left;
    return Temper(m_State[m_Next++]);
}

uint32_t CCoreRandomMT::RandomBelow(uint32_t n)
{
    if (n == 0) {
        return RandomUInt();
    }
    uint32_t mask = 0;
    // Builds the smallest run of one bits that covers n - 1: n = 6 gives 5, so the mask is 7 and
    // draws of 6 or 7 are thrown away. Taking a remainder instead would favour low values for such
    // an n.
    for (uint32_t rest = n - 1; rest != 0; rest >>= 1) {
        mask = (mask << 1) | 1u;
    }
    uint32_t value = RandomUInt() & mask;
    while (value >= n) {
        value = RandomUInt() & mask;
    }
    return value;
}

int32_t CCoreRandomMT::RandomIntRange(int32_t low, int32_t high)
{
    if (high < low) {
        return 0;
    }
    // The span of the whole int32 range wraps to 0, which draws a full word.
    const uint32_t span = uint32_t(int64_t(high) - int64_t(low) + 1);
    // Unsigned addition wraps back into range: for -3..2 the span is 6, and a draw of 5 gives 2.
    return int32_t(uint32_t(low) + RandomBelow(span));
}

bool CCoreRandomMT::RandomBool()
{
    std::lock_guard<std::mutex> hold(g_SharedLock);
    if (g_BoolBitsLeft == 0) {
        g_BoolBits = RandomUInt();
        g_BoolBitsLeft = 32;
    }
    const bool bit = (g_BoolBits & 1u) != 0;
    g_BoolBits >>= 1;
    --g_BoolBitsLeft;
    return bit;
}

double CCoreRandomMT::RandomUnit()
{
    return (double(RandomUInt()) + 1.0) * UNIT_SCALE;
}

double CCoreRandomMT::RandomFloatScaled(double x)
{
    return x <= 0.0 ? 0.0 : RandomUnit() * x;
}

double CCoreRandomMT::RandomFloatRange(double low, double high)
{
    return low >= high ? 0.0 : low + RandomUnit() * (high - low);
}

double CCoreRandomMT::RandomGaussian(double mean, double deviation)
{
    std::lock_guard<std::mutex> hold(g_SharedLock);
    if (g_HasSpareNormal) {
        g_HasSpareNormal = false;
        return g_SpareNormal * deviation + mean;
    }
    double u = 0.0;
    double v = 0.0;
    double s = 0.0;
    // Keeps points inside the unit circle; the lower bound keeps log(s) / s away from s = 0.
    do {
        u = RandomFloatRange(-1.0, 1.0);
        v = RandomFloatRange(-1.0, 1.0);
        s = v * v + u * u;
    } while (s >= 1.0 || s < 1e-14);
    const double factor = std::sqrt(-2.0 * std::log(s) / s);
    g_SpareNormal = u * factor;
    g_HasSpareNormal = true;
    return v * factor * deviation + mean;
}

// Seed leaves these shared values alone, so a repeatable RandomBool or RandomGaussian needs this
// call as well. The seed counter runs on.
void CCoreRandomMT::ClearSharedDraws()
{
    std::lock_guard<std::mutex> hold(g_SharedLock);
    g_BoolBits = 0;
    g_BoolBitsLeft = 0;
    g_SpareNormal = 0.0;
    g_HasSpareNormal = false;
}

void CCoreRandomMT::Reload()
{
    int index = 0;
    // The order matters, as words are replaced in place: up to index 226 the far word is still an
    // old one, while from 227 on it is word index - 227, already renewed in this pass.
    for (; index < STATE_WORDS - MIDDLE_DISTANCE; ++index) {
        m_State[index] = Twist(m_State[index], m_State[index + 1], m_State[index + MIDDLE_DISTANCE]);
    }
    for (; index < STATE_WORDS - 1; ++index) {
        m_State[index] = Twist(m_State[index], m_State[index + 1],
                               m_State[index + MIDDLE_DISTANCE - STATE_WORDS]);
    }
    m_State[STATE_WORDS - 1] = Twist(m_State[STATE_WORDS - 1], m_State[0], m_State[MIDDLE_DISTANCE - 1]);
    m_Next = 0;
    m_Left = STATE_WORDS;
}
