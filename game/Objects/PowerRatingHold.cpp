/*
 * Numbers rating spans from one counter for the process and keeps the current span per thread. A
 * CBattleRatingSpan puts its thread into a new span and restores the former one when destroyed, so
 * they nest.
 */
#include "game/Objects/PowerRatingHold.h"
#include "game/Objects/BattleRatingSpan.h"

#include <atomic>

namespace PowerRatingHold
{
namespace
{
// Relaxed order is enough: the numbers need to differ, and no other data is published through
// them.
std::atomic<uint32_t> s_LastSpan{0};
thread_local uint32_t t_Span = 0;
thread_local bool t_InBattle = false;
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

bool IsThreadSpanInBattle()
{
    return t_InBattle;
}
} // namespace PowerRatingHold

CBattleRatingSpan::CBattleRatingSpan()
    : m_PreviousSpan(PowerRatingHold::t_Span), m_PreviousInBattle(PowerRatingHold::t_InBattle)
{
    PowerRatingHold::t_Span = PowerRatingHold::BeginPowerRatingSpan();
    PowerRatingHold::t_InBattle = true;
}

CBattleRatingSpan::~CBattleRatingSpan()
{
    PowerRatingHold::t_Span = m_PreviousSpan;
    PowerRatingHold::t_InBattle = m_PreviousInBattle;
}
