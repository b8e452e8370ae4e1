#include "game/Shell/ShellMovieClock.h"

#include "platform/video/Movie.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace
{
// Summed in double seconds on the main thread; the movies read the
// milliseconds.
double g_Seconds = 0.0;
std::atomic<uint32_t> g_Milliseconds{0};

uint32_t ReadShellMovieClock()
{
    return g_Milliseconds.load();
}
} // namespace

void InstallShellMovieClock()
{
    g_Seconds = 0.0;
    g_Milliseconds.store(0);
    platform::SetMovieClock(&ReadShellMovieClock);
}

void RemoveShellMovieClock()
{
    platform::SetMovieClock(nullptr);
}

void AdvanceShellMovieClock(float seconds)
{
    if (!(seconds > 0.0f)) {
        return;
    }
    g_Seconds += double(seconds);
    // The millisecond count wraps after 49 days, as the tick count it
    // stands in for does.
    g_Milliseconds.store(uint32_t(uint64_t(std::llround(g_Seconds * 1000.0)) & 0xFFFFFFFFu));
}
