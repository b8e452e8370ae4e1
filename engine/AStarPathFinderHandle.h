#pragma once

#include "engine/AStarPathFinder.h"

#include <cstdint>
#include <optional>

class CSectorMapper;

// A path finder for the life of a scope: the first free finder of the
// mapper's pool, given back by the destructor. Every search runs inside one.
//
// Never empty: when every finder of the pool stays taken for waitMs, or the
// mapper has no pool, the handle searches on a temporary finder of its own
// (made for the mapper's map, a "WARNING: " line); without a mapper that
// finder has no tiles and every search on it fails (an "ERROR: " line).
//
// Threads: the handle belongs to the thread that made it; handles of one
// mapper may be made on many threads at once. The mapper must outlive it.
class CAStarPathFinderHandle
{
public:
    static constexpr uint32_t DEFAULT_WAIT_MS = 100;

    explicit CAStarPathFinderHandle(CSectorMapper* mapper, uint32_t waitMs = DEFAULT_WAIT_MS);
    ~CAStarPathFinderHandle();
    CAStarPathFinderHandle(const CAStarPathFinderHandle&) = delete;
    CAStarPathFinderHandle& operator=(const CAStarPathFinderHandle&) = delete;

    // Never null.
    CAStarPathFinder* Get() const { return m_Finder; }
    CAStarPathFinder* operator->() const { return m_Finder; }
    CAStarPathFinder& operator*() const { return *m_Finder; }
    // The finder is the handle's own, not one of the pool.
    bool IsTemporary() const { return m_Temporary.has_value(); }

private:
    CSectorMapper* m_Mapper;
    CAStarPathFinder* m_Finder = nullptr;
    std::optional<CAStarPathFinder> m_Temporary;
};
