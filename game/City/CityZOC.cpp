// Whether the owner's territory joins a city to its capital or a beacon city.
#include "game/City/City.h"

#include "engine/AStarPathFinderHandle.h"
#include "engine/Core/GridPoint.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <deque>
#include <vector>

namespace
{
constexpr uint32_t ZOC_SEARCH_FLAGS = 137;
constexpr uint32_t ZOC_IMPASSABLE_COST = 31;
constexpr int32_t ZOC_SEARCH_BUDGET = 5000;

// Adapts the path finder's callback to ZOCPathCost. The context is the searching city, handed over
// as FindPath's first argument, and only the tile being entered affects the cost.
uint32_t ZOCStepCost(void* context, CAStarPathFinder* /*finder*/, int32_t /*fromX*/, int32_t /*fromY*/, int32_t toX,
                     int32_t toY, int32_t /*direction*/, uint32_t /*flags*/, const SAStarNode* /*node*/)
{
    return uint32_t(CCity::ZOCPathCost(static_cast<const CCity*>(context), toX, toY));
}
} // namespace

// A tile of the city's owner costs 1; every other tile costs the impassable 31. A negative owner
// matches no tile, so a city without an owner finds no way through unowned land.
int32_t CCity::ZOCPathCost(const CCity* searchingCity, int32_t x, int32_t y)
{
    const CWorld* world = GetWorld();
    if (searchingCity == nullptr || world == nullptr) {
        return int32_t(ZOC_IMPASSABLE_COST);
    }
    const int32_t owner = searchingCity->GetOwnerPlayerId();
    return owner >= 0 && world->GetTileOwner(x, y) == owner ? 1 : int32_t(ZOC_IMPASSABLE_COST);
}

void CCity::UpdateZOCContiguity()
{
    if (m_IsCapital != 0 || m_IsZOCBeacon != 0) {
        m_IsContiguousWithCapitalZOC = 1;
        return;
    }
    // Cleared first, so each return below leaves the city unconnected.
    m_IsContiguousWithCapitalZOC = 0;
    CPlayer* owner = GetOwnerPlayer();
    if (GetWorld() == nullptr || owner == nullptr || m_Hub == nullptr || m_Hub->GetSectorMapper() == nullptr) {
        return;
    }
    std::vector<CCity*> cities;
    owner->GetCities(cities);
    {
        CAStarPathFinderHandle finder(m_Hub->GetSectorMapper());
        for (CCity* other : cities) {
            // Only the owner's other capital or beacon cities that are not being removed are worth
            // a search.
            if (other == this || other->IsBeingRemoved() || (!other->IsCapital() && !other->IsZOCBeacon())) {
                continue;
            }
            std::deque<CGridPoint> path;
            const HRESULT hr = finder->FindPath(this, m_HubTileX, m_HubTileY, &ZOCStepCost, other->GetHubTileX(),
                                                other->GetHubTileY(), ZOC_SEARCH_FLAGS, nullptr, ZOC_IMPASSABLE_COST,
                                                ZOC_SEARCH_BUDGET, path, nullptr);
            // One connected city is enough. The path itself is not used, only the result.
            if (hr == S_OK) {
                m_IsContiguousWithCapitalZOC = 1;
                break;
            }
        }
    }
    // GetCities gave a reference for each city; the loop above leaves by break, not return, so all
    // are released.
    for (CCity* other : cities) {
        other->Release();
    }
}
