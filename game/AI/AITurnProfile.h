#pragma once

#include "platform/os/Clock.h"

#include <array>
#include <atomic>
#include <cstdint>

// The time the computer players spend in each phase of their decisions,
// summed over players and turns, and the game thread's application of the
// events they post, for the benchmarks and the developer programs. Off unless
// asked for: a timed scope then reads one flag and never the clock, so a
// game that does not ask pays nothing measurable.
//
// A phase timed inside another counts only for the inner one while it runs
// (the outer phase's clock pauses), so the phases never count a millisecond
// twice on one thread. A timer of Count times nothing but still pauses the
// phase around it: for work inside a phase that is accounted elsewhere (the
// world's steps between turns, run inside an event's application inline).
// Phases timed on several turn threads at once each add their own time:
// with threaded turns the sums can pass the turn's wall time.
//
// Threads: any; the sums are atomics, the nesting is per thread.

enum class EAITurnPhase : int32_t
{
    Diplomacy,          // relations, talks, treaties, surrender
    Economy,            // economy status, taxes, resource sites
    CitiesTraining,     // the cities' builds, training and hurrying
    Research,           // the choice of the next technology
    UnitOrders,         // the units' orders outside the kinds below (gifts, upgrades, recruits, counts)
    OrdersBehaviors,    // the units that follow a behaviour
    OrdersArmyGroups,   // forming the army groups and ordering their members
    OrdersArmies,       // armies outside a group
    OrdersSingleUnits,  // lone fighting units outside a group
    OrdersFounders,     // units that found cities
    OrdersTraders,      // caravans
    OrdersScouts,       // scouts while scouting lasts
    OrdersSovereign,    // the sovereign
    OrdersChampions,    // champions on their own
    Spells,             // strategic spells: the sovereign's and the casters'
    Monsters,           // the monsters' turns (the creature players)
    Tactical,           // the decisions of units on the tactical map
    Wait,               // a turn thread's sleep until the units' moves end (threaded turns only)
    Events,             // the game thread applying the posted events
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

// The phase's name in lower case with underscores ("diplomacy",
// "cities_training", "orders_army_groups", ...); empty for Count.
inline const char* GetAITurnPhaseName(EAITurnPhase phase)
{
    switch (phase) {
    case EAITurnPhase::Diplomacy:
        return "diplomacy";
    case EAITurnPhase::Economy:
        return "economy";
    case EAITurnPhase::CitiesTraining:
        return "cities_training";
    case EAITurnPhase::Research:
        return "research";
    case EAITurnPhase::UnitOrders:
        return "unit_orders";
    case EAITurnPhase::OrdersBehaviors:
        return "orders_behaviors";
    case EAITurnPhase::OrdersArmyGroups:
        return "orders_army_groups";
    case EAITurnPhase::OrdersArmies:
        return "orders_armies";
    case EAITurnPhase::OrdersSingleUnits:
        return "orders_single_units";
    case EAITurnPhase::OrdersFounders:
        return "orders_founders";
    case EAITurnPhase::OrdersTraders:
        return "orders_traders";
    case EAITurnPhase::OrdersScouts:
        return "orders_scouts";
    case EAITurnPhase::OrdersSovereign:
        return "orders_sovereign";
    case EAITurnPhase::OrdersChampions:
        return "orders_champions";
    case EAITurnPhase::Spells:
        return "spells";
    case EAITurnPhase::Monsters:
        return "monsters";
    case EAITurnPhase::Tactical:
        return "tactical";
    case EAITurnPhase::Wait:
        return "wait";
    case EAITurnPhase::Events:
        return "events";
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
