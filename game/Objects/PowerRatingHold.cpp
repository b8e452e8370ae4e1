#include "game/Objects/PowerRatingHold.h"

#include <atomic>

namespace PowerRatingHold
{
namespace
{
std::atomic<uint32_t> s_LastSpan{0};
thread_local uint32_t t_Span = 0;
} // namespace

uint32_t BeginPowerRatingSpan()
{
    uint32_t span = s_LastSpan.fetch_add(1, std::memory_order_relaxed) + 1;
    // After four billion spans the count wraps: 0 stays "none".
    if (span == 0) {
        span = s_LastSpan.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    return span;
}

void EnterSpanOnThisThread(uint32_t span)
{
    t_Span = span;
}

uint32_t GetThreadSpan()
{
    return t_Span;
}
} // namespace PowerRatingHold
