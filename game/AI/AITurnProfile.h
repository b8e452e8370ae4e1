#pragma once

#include "platform/os/Clock.h"

#include <array>
#include <atomic>
#include <cstdint>

// The time the computer players spend in each phase of their decisions,
// summed over players and turns, for the benchmarks and the developer
// programs. Off unless asked for: a timed scope then reads one flag and
// never the clock, so a game that does not ask pays nothing measurable.
//
// A phase timed inside another counts only for the inner one while it runs
// (the outer phase's clock pauses), so the phases never count a millisecond
// twice on one thread. Phases timed on several turn threads at once each add
// their own time: with threaded turns the sums can pass the turn's wall time.
//
// Threads: any; the sums are atomics, the nesting is per thread.

enum class EAITurnPhase : int32_t
{
    Relations,        // relations, talks, treaties, surrender
    UnitOrders,       // the units' orders and behaviours
    CityManagement,   // economy status, taxes, cities, resource sites
    Research,         // the choice of the next technology
    Tactical,         // the decisions of units on the tactical map
    Count
};

class CAITurnPhaseTimer;

namespace aiturnprofile
{
constexpr size_t PHASE_COUNT = size_t(EAITurnPhase::Count);
inline std::atomic<bool> s_Enabled{false};
inline std::array<std::atomic<int64_t>, PHASE_COUNT> s_Ticks{};
// The innermost running timer of this thread, paused by the next one in.
inline thread_local CAITurnPhaseTimer* t_Active = nullptr;

inline void AddTicks(EAITurnPhase phase, int64_t ticks)
{
    if (ticks > 0 && size_t(phase) < PHASE_COUNT) {
        s_Ticks[size_t(phase)].fetch_add(ticks, std::memory_order_relaxed);
    }
}
} // namespace aiturnprofile

// The sums go on from where they stand; ResetAITurnProfile zeroes them.
inline void EnableAITurnProfile(bool enabled)
{
    aiturnprofile::s_Enabled.store(enabled);
}

inline bool IsAITurnProfileEnabled()
{
    return aiturnprofile::s_Enabled.load(std::memory_order_relaxed);
}

inline void ResetAITurnProfile()
{
    for (std::atomic<int64_t>& ticks : aiturnprofile::s_Ticks) {
        ticks.store(0);
    }
}

// Milliseconds summed since the last reset; 0 for Count.
inline double GetAITurnPhaseMs(EAITurnPhase phase)
{
    const int64_t frequency = platform::GetPerformanceFrequency();
    if (size_t(phase) >= aiturnprofile::PHASE_COUNT || frequency <= 0) {
        return 0.0;
    }
    return double(aiturnprofile::s_Ticks[size_t(phase)].load()) * 1000.0 / double(frequency);
}

// "relations", "unit_orders", "city_management", "research", "tactical";
// empty for Count.
inline const char* GetAITurnPhaseName(EAITurnPhase phase)
{
    switch (phase) {
    case EAITurnPhase::Relations:
        return "relations";
    case EAITurnPhase::UnitOrders:
        return "unit_orders";
    case EAITurnPhase::CityManagement:
        return "city_management";
    case EAITurnPhase::Research:
        return "research";
    case EAITurnPhase::Tactical:
        return "tactical";
    case EAITurnPhase::Count:
        break;
    }
    return "";
}

// Times its scope as the phase while the profile is on (read at the start).
class CAITurnPhaseTimer
{
public:
    explicit CAITurnPhaseTimer(EAITurnPhase phase) : m_Phase(phase)
    {
        if (!IsAITurnProfileEnabled()) {
            return;
        }
        m_Running = true;
        m_Start = platform::GetPerformanceCounter();
        m_Outer = aiturnprofile::t_Active;
        if (m_Outer != nullptr) {
            // The outer phase has run until now; it resumes when this one ends.
            aiturnprofile::AddTicks(m_Outer->m_Phase, m_Start - m_Outer->m_Start);
        }
        aiturnprofile::t_Active = this;
    }

    ~CAITurnPhaseTimer()
    {
        if (!m_Running) {
            return;
        }
        const int64_t now = platform::GetPerformanceCounter();
        aiturnprofile::AddTicks(m_Phase, now - m_Start);
        if (m_Outer != nullptr) {
            m_Outer->m_Start = now;
        }
        aiturnprofile::t_Active = m_Outer;
    }

    CAITurnPhaseTimer(const CAITurnPhaseTimer&) = delete;
    CAITurnPhaseTimer& operator=(const CAITurnPhaseTimer&) = delete;

private:
    EAITurnPhase m_Phase;
    bool m_Running = false;                   // the profile was on at the start
    int64_t m_Start = 0;                      // counter reading the running time counts from
    CAITurnPhaseTimer* m_Outer = nullptr;     // the phase this one interrupts on this thread
};
