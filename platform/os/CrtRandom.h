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
} // namespace platform
