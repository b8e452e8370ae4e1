/*
 * Keeps a process-wide table from filter number to the tiles claimed under it. Constructing an
 * object adds its entry, claiming and releasing change the set inside, and destruction removes it.
 * Lookups need only the number, so they never touch an object that may be gone.
 */
#include "game/SceneNodes/TileMaskExclusion.h"

#include <limits>
#include <map>
#include <mutex>
#include <set>

namespace
{
struct STileMaskExclusions
{
    std::mutex lock;
    std::map<int32_t, std::set<int64_t>> claims;   // by filter number
    int32_t lastFilter = 0;
};

STileMaskExclusions& TileMaskExclusions()
{
    static STileMaskExclusions exclusions;
    return exclusions;
}

int64_t TileMaskKey(int32_t x, int32_t y)
{
    // The uint32_t cast stops a negative y from sign-extending over x: (1, -1) gives
    // 0x00000001FFFFFFFF, not -1.
    return (int64_t(x) << 32) | int64_t(uint32_t(y));
}
} // namespace

CTileMaskExclusion::CTileMaskExclusion()
{
    STileMaskExclusions& exclusions = TileMaskExclusions();
    std::lock_guard<std::mutex> hold(exclusions.lock);
    // Numbers are not used twice: a graphic may outlive its object and
    // must not take a later object's claims for its own.
    exclusions.lastFilter =
        exclusions.lastFilter == std::numeric_limits<int32_t>::max() ? 1 : exclusions.lastFilter + 1;
    m_Filter = exclusions.lastFilter;
    // Creates the empty set at once, so TestTile answers 0 for every tile until one is claimed; a
    // missing entry would answer 1.
    exclusions.claims[m_Filter];
}

CTileMaskExclusion::~CTileMaskExclusion()
{
    STileMaskExclusions& exclusions = TileMaskExclusions();
    std::lock_guard<std::mutex> hold(exclusions.lock);
    exclusions.claims.erase(m_Filter);
}

void CTileMaskExclusion::ClaimTile(int32_t x, int32_t y)
{
    STileMaskExclusions& exclusions = TileMaskExclusions();
    std::lock_guard<std::mutex> hold(exclusions.lock);
    exclusions.claims[m_Filter].insert(TileMaskKey(x, y));
}

void CTileMaskExclusion::ReleaseTiles()
{
    STileMaskExclusions& exclusions = TileMaskExclusions();
    std::lock_guard<std::mutex> hold(exclusions.lock);
    // Empties the set but keeps the entry: erasing it would let every tile pass.
    exclusions.claims[m_Filter].clear();
}

int32_t CTileMaskExclusion::TestTile(int32_t filter, int32_t x, int32_t y)
{
    if (filter == 0) {
        return 1;
    }
    STileMaskExclusions& exclusions = TileMaskExclusions();
    std::lock_guard<std::mutex> hold(exclusions.lock);
    const auto found = exclusions.claims.find(filter);
    if (found == exclusions.claims.end()) {
        return 1;
    }
    return found->second.count(TileMaskKey(x, y)) != 0 ? 1 : 0;
}
