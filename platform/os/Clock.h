#pragma once

#include <cstdint>

// The clocks the engine times itself with: a high-resolution counter with a
// fixed frequency (the performance counter), a millisecond tick count that
// wraps like a 32-bit value, and sleeping. All are monotonic.
namespace platform
{
// Counter readings in ticks of GetPerformanceFrequency() per second.
int64_t GetPerformanceCounter();
// Always nonzero here; callers still handle 0 as "no counter".
int64_t GetPerformanceFrequency();
// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t GetTickCount();
void SleepMs(uint32_t milliseconds);
// Gives the processor to another ready thread.
void YieldThread();
} // namespace platform
