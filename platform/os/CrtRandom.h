#pragma once

#include <cstdint>

// The game's formulas were tuned against the classic C runtime generator:
// 15-bit results (0..32767), state per thread, seed 1 until seeded. This is
// that generator; the C library's own rand() is never used.
namespace platform
{
constexpr int CRT_RAND_MAX = 0x7FFF;

// 0..CRT_RAND_MAX; advances this thread's state.
int CrtRand();
// Seeds this thread's generator.
void CrtSrand(uint32_t seed);
// This thread's generator as it stands: CrtSrand of it continues the
// sequence where it was taken, so a saved game can keep its place.
uint32_t CrtRandState();

// This thread's generator put back, at the end of the scope, as it was at
// its start: for work only for the eye (a unit made to be shown, its
// figure) that goes through code which also serves the rules and draws.
class CCrtRandStateScope
{
public:
    CCrtRandStateScope() : m_State(CrtRandState()) {}
    ~CCrtRandStateScope() { CrtSrand(m_State); }
    CCrtRandStateScope(const CCrtRandStateScope&) = delete;
    CCrtRandStateScope& operator=(const CCrtRandStateScope&) = delete;

private:
    uint32_t m_State;
};

// The same generator with a state of its own, for draws that must not move
// the thread's stream: what the player only hears (the map music, the
// ambient loops) would otherwise change the game's numbers, and a game
// continued from a save would not repeat the game played through.
class CCrtRandomStream
{
public:
    explicit CCrtRandomStream(uint32_t seed = 1) : m_Seed(seed) {}
    // 0..CRT_RAND_MAX, the sequence CrtRand gives after CrtSrand(seed).
    int Next();
    void Seed(uint32_t seed) { m_Seed = seed; }
    // Seed of it continues the sequence where it was taken.
    uint32_t GetState() const { return m_Seed; }

private:
    uint32_t m_Seed;
};
} // namespace platform
