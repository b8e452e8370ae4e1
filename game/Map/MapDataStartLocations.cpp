// Start locations: the places players start from, handed out at game set-up.
#include "engine/Core/TileGeometry.h"
#include "game/Map/MapData.h"

#include "engine/Core/DebugLog.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>


// Appends a location owned by the list, or returns 0 and leaves the list as it was.
int32_t CMapData::AddStartLocation(uint32_t x, uint32_t y, int32_t player, int32_t rejectSameTile,
                                   int32_t enforceSpacing, int32_t generated)
{
    if (x >= m_Width || y >= m_Height) {
        return 0;
    }
    const int32_t minDistance = enforceSpacing != 0 ? GetMinDistanceBetweenStartingPoints() : 0;
    for (const std::unique_ptr<SStartLocation>& location : m_StartLocations) {
        if (location == nullptr) {
            continue;
        }
        if (rejectSameTile != 0 && location->m_X == int32_t(x) && location->m_Y == int32_t(y)) {
            return 0;
        }
        // With a minimum of 10 and a location at (5, 5), the tile (12, 14) is 9 away by the larger
        // axis and is refused, while (15, 5) is exactly 10 away and passes.
        if (enforceSpacing != 0 &&
            TileDistanceChebyshev(location->m_X, location->m_Y, int32_t(x), int32_t(y)) < minDistance) {
            return 0;
        }
    }
    auto location = std::make_unique<SStartLocation>();
    location->m_X = int32_t(x);
    location->m_Y = int32_t(y);
    location->m_Player = player;
    location->m_Taken = 0;
    location->m_Generated = generated != 0 ? 1 : 0;
    m_StartLocations.push_back(std::move(location));
    return 1;
}

int32_t CMapData::GetStartLocation(uint32_t index, int32_t& x, int32_t& y, int32_t* player, int32_t* taken) const
{
    // The outputs are reset before any test, so a failed call leaves no old position behind.
    x = -1;
    y = -1;
    if (player != nullptr) {
        *player = -1;
    }
    if (taken != nullptr) {
        *taken = 0;
    }
    if (index >= m_StartLocations.size()) {
        EchoDebugMessage("ERROR: CMapData::GetStartLocation: index %u is beyond the %u start locations", index,
                         uint32_t(m_StartLocations.size()));
        return 0;
    }
    const SStartLocation* location = m_StartLocations[index].get();
    // An empty slot fails without a message, unlike an index beyond the list.
    if (location == nullptr) {
        return 0;
    }
    x = location->m_X;
    y = location->m_Y;
    if (player != nullptr) {
        *player = location->m_Player;
    }
    if (taken != nullptr) {
        *taken = location->m_Taken;
    }
    return 1;
}

// Takes the player's first untaken location in list order; player -1 finds the free ones. On
// failure x and y keep the caller's values.
int32_t CMapData::TakeStartLocationOfPlayer(int32_t& x, int32_t& y, int32_t player, int32_t takenValue)
{
    for (const std::unique_ptr<SStartLocation>& location : m_StartLocations) {
        if (location != nullptr && location->m_Player == player && location->m_Taken == 0) {
            x = location->m_X;
            y = location->m_Y;
            // Only the low byte is kept, so 0 or 256 leaves the location untaken and the next call
            // finds it again.
            location->m_Taken = uint8_t(takenValue & 0xFF);
            return 1;
        }
    }
    return 0;
}

// Removes only the first match, so a second location on the same tile survives. Later entries move
// down one index in GetStartLocation.
void CMapData::RemoveStartLocation(int32_t x, int32_t y)
{
    const auto found = std::find_if(m_StartLocations.begin(), m_StartLocations.end(),
                                    [x, y](const std::unique_ptr<SStartLocation>& location) {
                                        return location != nullptr && location->m_X == x && location->m_Y == y;
                                    });
    if (found != m_StartLocations.end()) {
        m_StartLocations.erase(found);
    }
}

// Picks among the untaken locations that pass the filters: by chance while none is taken,
// otherwise the one farthest from the taken ones. On failure x and y are not written.
int32_t CMapData::TakeRandomStartLocation(int32_t& x, int32_t& y, int32_t markTaken, int32_t onlyFree,
                                          int32_t skipGenerated)
{
    if (m_StartLocations.empty()) {
        return 0;
    }
    std::vector<SStartLocation*> taken;
    std::vector<SStartLocation*> candidates;
    for (const std::unique_ptr<SStartLocation>& location : m_StartLocations) {
        if (location == nullptr) {
            continue;
        }
        // Taken locations are collected whatever their player or origin, so the filters limit the
        // choice but not the distances kept from others.
        if (location->m_Taken != 0) {
            taken.push_back(location.get());
        } else if (!(onlyFree != 0 && location->m_Player != -1) && !(skipGenerated != 0 && location->m_Generated != 0)) {
            candidates.push_back(location.get());
        }
    }
    // Must return before the draw, which divides by the number of candidates.
    if (candidates.empty()) {
        EchoDebugMessage("WARNING: Out of random starting points");
        return 0;
    }
    // Drawn on every call that gets here, so the generator's sequence does
    // not depend on how many locations were taken.
    const size_t draw = size_t(platform::CrtRand()) % candidates.size();
    SStartLocation* chosen = candidates[draw];
    // With a single candidate the draw has already settled the choice. The nearest-distance search
    // below also relies on taken not being empty.
    if (!taken.empty() && candidates.size() >= 2) {
        auto distanceToTaken = [&taken](const SStartLocation* candidate) {
            int32_t nearest = INT32_MAX;
            for (const SStartLocation* other : taken) {
                nearest = std::min(nearest, TileDistanceChebyshev(candidate->m_X, candidate->m_Y, other->m_X, other->m_Y));
            }
            return nearest;
        };
        // The farthest from every taken one; among equally far candidates
        // the last in list order wins on every machine. Each distance is
        // found once: a map of many locations would otherwise spend a sort's
        // worth of comparisons, each walking the taken ones, on every call.
        int32_t farthest = INT32_MIN;
        // With (0, 0) and (10, 0) taken, the candidate (5, 0) is 5 from its nearest, while (20, 0)
        // and (0, 10) are both 10 away; if (0, 10) comes later in the list, it is chosen.
        for (SStartLocation* candidate : candidates) {
            const int32_t distance = distanceToTaken(candidate);
            if (distance >= farthest) {
                farthest = distance;
                chosen = candidate;
            }
        }
    }
    x = chosen->m_X;
    y = chosen->m_Y;
    // Without markTaken the location stays available and can be handed out again by the next call.
    chosen->m_Taken = markTaken != 0 ? 1 : 0;
    return 1;
}
