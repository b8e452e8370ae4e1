#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// Counts of the costly kinds of work a turn is made of, for the benchmarks
// and the developer programs: the path searches and their expansions, the
// walks over every unit of the world, the threat assessments, the city-site
// searches and the waits for a lock another thread held. Always on: a count
// is one relaxed atomic add where the work is done once (a search, a walk,
// a wait), never in an inner loop, and nothing reads them back but the
// callers of GetWorkCount, so they cannot change a choice of the game.
//
// Threads: any; the counts are atomics.

enum class EWorkCount : int32_t
{
    PathSearches,          // A* searches and distance-field floods run
    PathExpansions,        // nodes those searches expanded
    WorldUnitWalks,        // walks over every unit of the world to find some (CWorld::HoldUnits,
                           // CollectUnitsMatching, the strongest-unit look-ups): the enemy and
                           // nearest-unit searches and AssessThreat among them
    WorldUnitsWalked,      // units those walks went over
    ThreatAssessments,     // the computer opponents' AssessThreat calls
    ThreatUnitsRead,       // units AssessThreat weighed (those within its radius, each call)
    CitySiteSearches,      // FindBestCitySite calls
    LockWaits,             // a CRecursiveLock found held by another thread
    EndTurnWaitFrames,     // frames in which a computer player's end-of-turn wait found its units
                           // still moving (one per waiting player and frame)
    Count
};

namespace workcounts
{
constexpr size_t COUNT = size_t(EWorkCount::Count);
inline std::array<std::atomic<uint64_t>, COUNT> s_Counts{};
} // namespace workcounts

inline void AddWorkCount(EWorkCount which, uint64_t amount = 1)
{
    if (size_t(which) < workcounts::COUNT) {
        workcounts::s_Counts[size_t(which)].fetch_add(amount, std::memory_order_relaxed);
    }
}

// The sum since the last reset; 0 for Count.
inline uint64_t GetWorkCount(EWorkCount which)
{
    return size_t(which) < workcounts::COUNT ? workcounts::s_Counts[size_t(which)].load(std::memory_order_relaxed)
                                             : 0;
}

inline void ResetWorkCounts()
{
    for (std::atomic<uint64_t>& count : workcounts::s_Counts) {
        count.store(0, std::memory_order_relaxed);
    }
}

// "path_searches", "path_expansions", "world_unit_walks",
// "world_units_walked", "threat_assessments", "threat_units_read",
// "city_site_searches", "lock_waits", "end_turn_wait_frames"; empty for Count.
inline const char* GetWorkCountName(EWorkCount which)
{
    switch (which) {
    case EWorkCount::PathSearches:
        return "path_searches";
    case EWorkCount::PathExpansions:
        return "path_expansions";
    case EWorkCount::WorldUnitWalks:
        return "world_unit_walks";
    case EWorkCount::WorldUnitsWalked:
        return "world_units_walked";
    case EWorkCount::ThreatAssessments:
        return "threat_assessments";
    case EWorkCount::ThreatUnitsRead:
        return "threat_units_read";
    case EWorkCount::CitySiteSearches:
        return "city_site_searches";
    case EWorkCount::LockWaits:
        return "lock_waits";
    case EWorkCount::EndTurnWaitFrames:
        return "end_turn_wait_frames";
    case EWorkCount::Count:
        break;
    }
    return "";
}
