/*
 * Reads all times from std::chrono::steady_clock, so setting the system's date never moves them,
 * and passes sleeping and yielding on to std::this_thread.
 */
#include "platform/os/Clock.h"

#include <chrono>
#include <thread>

namespace platform
{
int64_t GetPerformanceCounter()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

int64_t GetPerformanceFrequency()
{
    // One billion, because GetPerformanceCounter counts nanoseconds; the two must change together.
    return 1000000000;
}

uint32_t GetTickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SleepMs(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void YieldThread()
{
    std::this_thread::yield();
}
} // namespace platform
