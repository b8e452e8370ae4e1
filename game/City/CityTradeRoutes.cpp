// The city's trade routes: one record per partner city, the roads between
// the owner's cities, the gold multiplier of foreign routes served by a
// caravan, and the building room that route roads add.
#include "game/City/City.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/CityTradeInfo.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/Road.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <new>
#include <vector>

namespace
{
// The hub panels' section of the building and training queues.
constexpr int32_t TRADE_HUB_PANEL_SECTION = 7;

CPlayer* FindRouteOwner(const CCity& city)
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetPlayer(city.GetOwnerPlayerId()) : nullptr;
}

// No owner counts as an ability of 0, which the callers read as no right to build roads.
float GetRoadLevelAbility(const CCity& city)
{
    const CPlayer* owner = FindRouteOwner(city);
    return owner != nullptr ? owner->GetAbilityValue("A_RoadLevel") : 0.0f;
}
} // namespace

// Finds the route or makes it, and returns 1 in both cases. The pointer in out is borrowed: the
// map keeps ownership. The record is one-sided, so the partner needs a call of its own for the way
// back.
int32_t CCity::CreateTradeRoute(CCity* partner, CCityTradeInfo** out)
{
    if (out != nullptr) {
        *out = nullptr;
    }
    if (partner == nullptr || partner == this) {
        return 0;
    }
    CCityTradeInfo* route = nullptr;
    // Remembers whether the route is new, so that asking again for an existing route does not
    // request its road a second time.
    bool created = false;
    {
        CRecursiveLockGuard hold(m_TradeLock);
        auto found = m_TradeRoutes.find(partner->GetCityID());
        if (found != m_TradeRoutes.end()) {
            route = found->second;
        } else {
            // A failed allocation returns 0 with the map unchanged, as the entry is made only
            // after the route exists.
            route = new (std::nothrow) CCityTradeInfo(this, partner);
            if (route == nullptr) {
                return 0;
            }
            m_TradeRoutes[partner->GetCityID()] = route;
            created = true;
        }
    }
    // The request goes out after the lock's scope has ended, because handling it can lead back
    // into this city's routes. Foreign partners get no road from here.
    if (created && GetOwnerPlayerId() == partner->GetOwnerPlayerId() && GetRoadLevelAbility(*this) > 0.0f) {
        if (CWorld* world = GetWorld()) {
            world->PostCreateTradeRouteForTreaty(this, partner);
        }
    }
    if (out != nullptr) {
        *out = route;
    }
    return 1;
}

// Makes the records in both directions, as each city keeps its own map. For an owner with three
// cities, a call on one makes up to four records: two here and one in each of the others.
void CCity::CreateRoutesToOwnCities()
{
    CPlayer* owner = FindRouteOwner(*this);
    if (owner == nullptr) {
        return;
    }
    std::vector<CCity*> cities;
    owner->GetCities(cities);
    for (CCity* other : cities) {
        if (other != nullptr && other != this) {
            CreateTradeRoute(other, nullptr);
            other->CreateTradeRoute(this, nullptr);
        }
        // The list comes with a reference on each city, this one included, so the release stands
        // outside the test that skips this city.
        if (other != nullptr) {
            other->Release();
        }
    }
}

void CCity::SetTradeRoad(CCity* partner, CRoad* road)
{
    CCityTradeInfo* route = nullptr;
    // The route is made on demand, so a road can be set before anyone has asked for the route.
    // Only this city's record gets it.
    if (partner == nullptr || CreateTradeRoute(partner, &route) == 0 || route == nullptr) {
        EchoDebugMessage("WARNING: Couldn't find or create trade info for city %s to make a trade route with city %s",
                         m_Name.c_str(), partner != nullptr ? partner->GetCityName().c_str() : "");
        return;
    }
    // A refused road leaves the bonus as it was, so the building room needs no new count.
    if (route->SetRoad(road) != 0) {
        RecalculateBuildableTiles();
    }
}

// Removes only this city's record; the partner's record of the way back stays.
void CCity::RemoveTradeRoute(CCity* partner)
{
    if (partner == nullptr) {
        return;
    }
    CCityTradeInfo* route = nullptr;
    {
        CRecursiveLockGuard hold(m_TradeLock);
        auto found = m_TradeRoutes.find(partner->GetCityID());
        if (found == m_TradeRoutes.end()) {
            return;
        }
        route = found->second;
        m_TradeRoutes.erase(found);
        // The caravan is told to disband only when the partner is leaving the game. In other cases
        // the route goes without touching the unit.
        if (partner->IsBeingRemoved()) {
            route->DisbandCaravan();
        }
    }
    // Read before the delete, since the road decides whether the building room changes.
    const bool hadRoad = route->HasRoad();
    delete route;
    if (hadRoad) {
        RecalculateBuildableTiles();
    }
}

// Ends the routes on both sides. The map is emptied under the lock and worked through outside it,
// so a call that comes back to this city finds no routes, and this city's lock is not held while a
// partner takes its own.
void CCity::RemoveAllTradeRoutes()
{
    std::map<int32_t, CCityTradeInfo*> routes;
    {
        CRecursiveLockGuard hold(m_TradeLock);
        routes.swap(m_TradeRoutes);
    }
    for (auto& [partnerId, route] : routes) {
        (void)partnerId;
        // The pointer is borrowed from the route, whose reference keeps the partner alive, so the
        // route must be deleted after this call and not before.
        if (CCity* partner = route->PeekTradeCity()) {
            partner->RemoveTradeRoute(this);
        }
        // A caravan still walking the road goes with the route.
        if (route->HasRoad()) {
            route->DestroyCaravan();
        }
        delete route;
    }
}

// Unlike RemoveAllTradeRoutes, this leaves the partners' records and the caravans alone. Deleting
// a route gives back its reference on the partner, which undoes the hold two cities have on each
// other once both have done so.
void CCity::DeleteTradeRoutes()
{
    std::map<int32_t, CCityTradeInfo*> routes;
    {
        CRecursiveLockGuard hold(m_TradeLock);
        routes.swap(m_TradeRoutes);
    }
    for (auto& [partnerId, route] : routes) {
        (void)partnerId;
        delete route;
    }
}

// The lock covers the lookup only. The result is borrowed and good just until the route is
// removed, so callers must not keep it.
CCityTradeInfo* CCity::FindTradeRouteTo(int32_t partnerCityId) const
{
    CRecursiveLockGuard hold(m_TradeLock);
    auto found = m_TradeRoutes.find(partnerCityId);
    return found != m_TradeRoutes.end() ? found->second : nullptr;
}

int32_t CCity::GetTradeRouteCount() const
{
    CRecursiveLockGuard hold(m_TradeLock);
    return int32_t(m_TradeRoutes.size());
}

int32_t CCity::DropRoutesToGoneCities()
{
    std::vector<CCityTradeInfo*> gone;
    {
        CRecursiveLockGuard hold(m_TradeLock);
        for (auto it = m_TradeRoutes.begin(); it != m_TradeRoutes.end();) {
            if (it->second->IsTradeCityGone()) {
                gone.push_back(it->second);
                // Erase returns the next entry, which is why only the other branch steps the
                // iterator.
                it = m_TradeRoutes.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Deleting releases the partner, perhaps for the last time, so it waits until the lock is let
    // go. The building room is then counted once for all dropped routes.
    for (CCityTradeInfo* route : gone) {
        delete route;
    }
    if (!gone.empty()) {
        RecalculateBuildableTiles();
    }
    return int32_t(gone.size());
}

// The hub type's base value is raised by the sum of the road bonuses and cut to a whole number. A
// base of 10 with bonuses of 0.1 and 0.15 gives 10 x 1.25 = 12.5, so 12. Foreign roads count as
// well.
int32_t CCity::ComputeBuildableTiles() const
{
    if (m_Hub == nullptr) {
        return 0;
    }
    float roadBonus = 0.0f;
    {
        CRecursiveLockGuard hold(m_TradeLock);
        for (const auto& [partnerId, route] : m_TradeRoutes) {
            (void)partnerId;
            roadBonus += route->GetRoadTileBonus();
        }
    }
    const float perType = float(m_Hub->GetTypeValue("BuildableTiles", 0.0));
    return int32_t(perType * (1.0f + roadBonus));
}

void CCity::RecalculateBuildableTiles()
{
    const int32_t buildable = ComputeBuildableTiles();
    // Free tiles move by the change in the total, so tiles in use stay counted: a total going from
    // 10 to 12 takes 4 free tiles to 6. The old total is needed here, so it must be replaced
    // afterwards. A shrinking total can take the free count below zero.
    m_FreeBuildableTiles += buildable - m_BuildableTiles;
    m_BuildableTiles = buildable;
    if (m_Hub != nullptr) {
        GetGamePresentation().RequestObjectPanelRefresh(m_Hub->GetGameObject(), TRADE_HUB_PANEL_SECTION);
    }
}

void CCity::UpdateTradeRoads()
{
    // Without the road ability, existing roads keep their level too, since the clamp below is not
    // reached.
    if (GetRoadLevelAbility(*this) <= 0.0f) {
        return;
    }
    std::vector<SmartPtr<CCity>> roadless;
    {
        CRecursiveLockGuard hold(m_TradeLock);
        for (const auto& [partnerId, route] : m_TradeRoutes) {
            (void)partnerId;
            if (route->IsForeign() || route->PeekTradeCity() == nullptr) {
                continue;
            }
            if (route->HasRoad()) {
                route->ClampRoadLevel();
            } else {
                // The partners are held by smart pointers because the list is used after the lock
                // is gone, when a route and its reference may already have been removed.
                roadless.emplace_back(route->PeekTradeCity());
            }
        }
    }
    // Asked outside the lock: a listener that builds the road at once adds
    // it to these very routes.
    if (CWorld* world = GetWorld()) {
        for (const SmartPtr<CCity>& partner : roadless) {
            world->PostCreateTradeRouteForTreaty(this, partner.Get());
        }
    }
}

void CCity::UpdateRouteConnections()
{
    CRecursiveLockGuard hold(m_TradeLock);
    for (const auto& [partnerId, route] : m_TradeRoutes) {
        (void)partnerId;
        route->UpdateConnected();
    }
}

void CCity::ResolveTradeRoutesAfterLoad()
{
    // Resolved outside the trade lock: finding a partner takes the world's
    // city lock, which comes before any city's own.
    std::map<int32_t, CCityTradeInfo*> routes;
    {
        CRecursiveLockGuard hold(m_TradeLock);
        routes.swap(m_TradeRoutes);
    }
    std::vector<CCityTradeInfo*> orphans;
    for (auto it = routes.begin(); it != routes.end();) {
        it->second->ResolveAfterLoad();
        // A partner the saved game does not hold leaves a route no
        // operation can serve: it is dropped rather than kept half made.
        if (it->second->PeekTradeCity() == nullptr) {
            EchoDebugMessage("WARNING: Couldn't create CCityTradeInfo for city %ld with trade city %ld",
                             static_cast<long>(m_CityID), static_cast<long>(it->first));
            orphans.push_back(it->second);
            // Only routes with a known partner stay in this map and go back to the city below.
            it = routes.erase(it);
        } else {
            ++it;
        }
    }
    {
        CRecursiveLockGuard hold(m_TradeLock);
        for (auto& [partnerId, route] : routes) {
            // A route made meanwhile for the same partner stays; the loaded
            // one goes.
            if (!m_TradeRoutes.emplace(partnerId, route).second) {
                orphans.push_back(route);
            }
        }
    }
    for (CCityTradeInfo* route : orphans) {
        delete route;
    }
}

// Each call takes one turn off every pending countdown, so it has to run once per turn of the
// city; a second call would halve the wait.
void CCity::TickCaravanRespawns()
{
    CRecursiveLockGuard hold(m_TradeLock);
    for (const auto& [partnerId, route] : m_TradeRoutes) {
        (void)partnerId;
        route->TickRespawn();
    }
}

void CCity::DestroyCaravansToOwner(int32_t ownerIndex)
{
    std::vector<CCityTradeInfo*> routes;
    {
        CRecursiveLockGuard hold(m_TradeLock);
        for (const auto& [partnerId, route] : m_TradeRoutes) {
            (void)partnerId;
            // Routes without a trade city report -1, so an index of -1 would select those.
            if (route->GetTradeCityOwnerIndex() == ownerIndex) {
                routes.push_back(route);
            }
        }
    }
    // The caravans are destroyed outside the lock, and the routes themselves stay in the map.
    for (CCityTradeInfo* route : routes) {
        route->DestroyCaravan();
    }
}

float CCity::GetTradeMultiplierWith(const CCity* city, const char* resourceName) const
{
    const CCityTradeInfo* route = city != nullptr ? FindTradeRouteTo(city->GetCityID()) : nullptr;
    // The map is keyed by id, so the city object is compared as well. An id that leads to another
    // object gives the neutral 1.
    return route != nullptr && route->IsTradeCity(city) ? route->GetTradeMultiplier(resourceName) : 1.0f;
}

float CCity::GetTradeRouteMultiplierBonus(const char* resourceName) const
{
    // The routes are copied under the trade lock and asked outside it: a
    // route's multiplier asks whether the owners are at war, under the
    // player's lock, which comes before the city's locks. The routes
    // themselves go only on the game thread, as for FindTradeRouteTo.
    std::vector<const CCityTradeInfo*> routes;
    {
        CRecursiveLockGuard hold(m_TradeLock);
        routes.reserve(m_TradeRoutes.size());
        for (const auto& [partnerId, route] : m_TradeRoutes) {
            (void)partnerId;
            routes.push_back(route);
        }
    }
    float sum = 0.0f;
    for (const CCityTradeInfo* route : routes) {
        // Only the part above 1 is summed. Routes at 1.35 and 1.2 give 0.55 together, and an idle
        // route at 1 gives nothing.
        sum += route->GetTradeMultiplier(resourceName) - 1.0f;
    }
    return sum;
}

bool CCity::HasTradeRoadTo(const CCity* city) const
{
    const CCityTradeInfo* route = city != nullptr ? FindTradeRouteTo(city->GetCityID()) : nullptr;
    return route != nullptr && route->HasRoad();
}

bool CCity::HasActiveForeignRouteWith(const CCity* city) const
{
    const CCityTradeInfo* route = city != nullptr ? FindTradeRouteTo(city->GetCityID()) : nullptr;
    return route != nullptr && route->IsActiveForeignRoute();
}

// Turns the route's borrowed road into one with a reference, which the caller must release. Null
// without a route or a road.
CRoad* CCity::GetTradeRoadTo(int32_t cityId) const
{
    const CCityTradeInfo* route = FindTradeRouteTo(cityId);
    CRoad* road = route != nullptr ? route->PeekRoad() : nullptr;
    if (road != nullptr) {
        road->AddRef();
    }
    return road;
}

int32_t CCity::GetRoadCyclesTo(int32_t cityId) const
{
    const CCityTradeInfo* route = FindTradeRouteTo(cityId);
    return route != nullptr ? route->GetRoadCycles() : 0;
}

// Without a route, tiles is left as the caller passed it.
void CCity::GetTradeRoadPathTo(int32_t cityId, std::deque<CGridPoint>& tiles) const
{
    if (const CCityTradeInfo* route = FindTradeRouteTo(cityId)) {
        route->GetRoadPath(tiles);
    }
}

// Without a route, out is not written, so the caller has to look at the result before using it.
int32_t CCity::GetRespawnTurnsTo(int32_t cityId, int32_t& out) const
{
    const CCityTradeInfo* route = FindTradeRouteTo(cityId);
    return route != nullptr ? route->GetRespawnTurns(out) : 0;
}

// The answer is the caravan flag and not the mere presence of a route. It stays set while a lost
// caravan's respawn is pending.
int32_t CCity::GetTradeRouteWith(int32_t cityId) const
{
    const CCityTradeInfo* route = FindTradeRouteTo(cityId);
    return route != nullptr ? route->HasCaravan() : 0;
}

void CCity::AssignCaravanTo(int32_t cityId, int32_t flag, int32_t caravanId)
{
    if (CCityTradeInfo* route = FindTradeRouteTo(cityId)) {
        route->AssignCaravan(flag, caravanId);
    }
}

void CCity::RemoveCaravanFrom(int32_t cityId, int32_t caravanId, int32_t respawn)
{
    if (CCityTradeInfo* route = FindTradeRouteTo(cityId)) {
        route->OnCaravanLost(caravanId, respawn);
    }
}

void CCity::OnCaravanReturned(int32_t cityId)
{
    CCityTradeInfo* route = FindTradeRouteTo(cityId);
    // Most of the work hangs on a level gain: progress alone does not change the tile bonus, so
    // the building room is left alone until then.
    if (route == nullptr || route->GrowRoad() == 0) {
        return;
    }
    RecalculateBuildableTiles();
    CWorld* world = GetWorld();
    SmartPtr<CCity> partner;
    // The partner's route may hold the same road, whose new level then changes the room of that
    // city too. Attach takes over the lookup's reference.
    partner.Attach(world != nullptr ? world->GetCityByID(cityId) : nullptr);
    if (partner) {
        partner->RecalculateBuildableTiles();
    }
}

// Returns the caravan with a reference, or null. The id alone is not trusted: the unit must be a
// caravan that names this city as its home or its trade city, or its reference is given back.
CUnit* CCity::GetCaravanTo(const CCity* city) const
{
    const CCityTradeInfo* route = city != nullptr ? FindTradeRouteTo(city->GetCityID()) : nullptr;
    CWorld* world = GetWorld();
    if (route == nullptr || world == nullptr || !route->IsTradeCity(city) || route->HasCaravan() == 0) {
        return nullptr;
    }
    CUnit* unit = world->GetUnitByID(route->GetCaravanId());
    if (unit == nullptr) {
        return nullptr;
    }
    const auto* caravan = dynamic_cast<const CCaravan*>(unit);
    if (caravan != nullptr &&
        (caravan->GetHomeCityId() == m_CityID || caravan->GetTradeCityId() == m_CityID)) {
        return unit;
    }
    unit->Release();
    return nullptr;
}

// Adds to the list without clearing it. Each city comes with a reference that the caller must
// release, and none is null, since an active foreign route has both its cities.
void CCity::CollectActiveForeignPartners(std::vector<CCity*>& out) const
{
    CRecursiveLockGuard hold(m_TradeLock);
    for (const auto& [partnerId, route] : m_TradeRoutes) {
        (void)partnerId;
        if (route->IsActiveForeignRoute()) {
            out.push_back(route->GetTradeCity());
        }
    }
}

// A hub object can still be held after its destruction, so the flag is checked as well as the
// pointer. Partners' routes use this to tell that the city is gone.
bool CCity::HasLiveHub() const
{
    return m_Hub != nullptr && !m_Hub->GetGameObject()->IsDestroyed();
}
