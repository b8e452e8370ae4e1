// A caravan on its trade route: the turn's check of its cities, what it
// does on reaching a city, taking up a route, its respawn and its end.
#include "game/Objects/Caravan.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/UnitType.h"
#include "game/Events/EventRoad.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Objects/Road.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <memory>
#include <new>

namespace
{
// Single machine or multiplayer host: where roads, paths and partners are
// decided.
bool IsRouteDecidingMachine()
{
    // True on a single machine and on the host, false on a multiplayer client. Callers use it to
    // keep walking and placing to one machine, while ids and rewards are updated outside the
    // check.
    const IGameContext& context = GetGameContext();
    return !context.IsMultiplayer() || context.IsHost();
}
} // namespace

void CCaravan::UpdateTurn()
{
    // The unit's turn can end with the caravan destroyed, so that is tested before anything else
    // is done with it.
    CUnit::UpdateTurn();
    if (IsDestroyed()) {
        return;
    }
    CWorld* world = GetWorld();
    SmartPtr<CCity> home;
    home.Attach(FindCity(m_HomeCityId));
    SmartPtr<CCity> target;
    target.Attach(FindCity(m_TargetCityId));
    // An unset target is not a lost one: with id -1 the caravan merely waits, while an id that
    // finds no city ends it. A missing partner is seen here only while it is the target.
    const bool targetGone = m_TargetCityId != NO_CITY && (!target || target->IsBeingRemoved());
    if (world == nullptr || !home || home->IsBeingRemoved() || targetGone) {
        // The route went with its city: nothing is left to send a new
        // caravan along.
        Destroy(1, 0);
        return;
    }
    // A caravan never sent out has no target yet and waits for its orders.
    if (!target || HasOrderOrMove() || HasDestination()) {
        return;
    }
    // The hub tile is the destination below, so a city without a live hub cannot be walked to; the
    // caravan stays and tries again next turn.
    if (!target->HasLiveHub()) {
        EchoDebugMessage("WARNING: Caravan %s can't find city with ID %ld as target city, not heading out",
                         GetName().c_str(), long(m_TargetCityId));
        return;
    }
    const IGameContext& context = GetGameContext();
    // This is not the same test as IsRouteDecidingMachine: in multiplayer the owner's own machine
    // sends out a player's caravan, and the host sends out those of AI players.
    const bool decides = !context.IsMultiplayer() || IsOwnedByLocalPlayer() ||
                         (world->IsPlayerAI(GetOwner()) != 0 && context.IsHost());
    if (decides) {
        RequestSetDestination(target->GetHubTileX(), target->GetHubTileY(), nullptr, 0);
    }
}

void CCaravan::Destroy(int32_t notify, int32_t respawn)
{
    // Must be read before the unit is destroyed below. Otherwise a second call could not be told
    // from the first, and the home city would count one caravan less twice.
    const bool wasDestroyed = IsDestroyed();
    CUnit::Destroy(notify, respawn);
    if (notify == 0 || wasDestroyed) {
        return;
    }
    SmartPtr<CCity> home;
    home.Attach(FindCity(m_HomeCityId));
    if (!home) {
        return;
    }
    home->RemoveCaravanFrom(m_TradeCityId, GetObjectID(), respawn);
    home->RemoveCaravan(1);
}

void CCaravan::Disband(int32_t /*notify*/, int32_t /*killer*/)
{
    // Both arguments are ignored: disbanding always notifies the home city and asks for a respawn.
    Destroy(1, 1);
}

void CCaravan::PostCityHit(CCity* city)
{
    if (city == nullptr) {
        return;
    }
    std::unique_ptr<CEventData_CaravanCityHit> record(new (std::nothrow) CEventData_CaravanCityHit(city));
    if (!record) {
        return;
    }
    // The hit is handled before the record is posted, so that the result, and a road planned on
    // the way, are already in it.
    if (IsRouteDecidingMachine()) {
        record->SetValue(OnCityHit(record.get()));
    }
    if (!GetGameContext().IsMultiplayer()) {
        return;
    }
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre != nullptr && GetListenerId() != 0) {
        // The record leaves the unique_ptr only here; on the other ways out it is freed with the
        // method.
        centre->PostTo(GetListenerId(), CEvent(CEventData_CaravanCityHit::EVENT_NAME, record.release()));
    }
}

int32_t CCaravan::OnCityHit(CEventData_CaravanCityHit* hitRecord)
{
    CWorld* world = GetWorld();
    if (hitRecord == nullptr || world == nullptr || world->GetPlayer(GetOwner()) == nullptr) {
        return 0;
    }
    SmartPtr<CCity> city(hitRecord->GetCity());
    if (!city) {
        return 0;
    }
    const int32_t cityId = city->GetCityID();
    // Home is tested first so that a caravan without a partner does not take its own home for one.
    // With home 3 and partner 5, city 3 turns it outward, 5 turns it back, and 8 is passed by with
    // a result of 1. Had it no partner yet, 8 would go to OnNewTradeCity.
    if (cityId == m_HomeCityId) {
        OnArrivedHome(city.Get());
    } else if (cityId == m_TradeCityId) {
        OnArrivedAtTradeCity(city.Get());
    } else if (m_TradeCityId == NO_CITY) {
        return OnNewTradeCity(city.Get(), hitRecord);
    }
    return 1;
}

void CCaravan::OnArrivedHome(CCity* homeCity)
{
    // A caravan that has not found a partner yet made no trip: nothing to
    // reward or to walk.
    if (homeCity == nullptr || m_TradeCityId == NO_CITY) {
        return;
    }
    // The target turns round on each machine that handles the hit; only the walk itself is left to
    // the deciding one.
    m_TargetCityId = m_TradeCityId;
    m_TradedResources.clear();
    RewardDiplomaticCapital();
    homeCity->OnCaravanReturned(m_TradeCityId);
    if (IsRouteDecidingMachine()) {
        std::deque<CGridPoint> tiles;
        // The path is asked of the city the caravan stands in, so its tiles run in walking order
        // from here to the partner.
        homeCity->GetTradeRoadPathTo(m_TradeCityId, tiles);
        WalkRoute(tiles);
    }
}

void CCaravan::OnArrivedAtTradeCity(CCity* tradeCity)
{
    if (tradeCity == nullptr) {
        return;
    }
    // The mirror of OnArrivedHome, but the traded resources are kept, since the trip ends only at
    // home.
    m_TargetCityId = m_HomeCityId;
    RewardDiplomaticCapital();
    if (IsRouteDecidingMachine()) {
        std::deque<CGridPoint> tiles;
        tradeCity->GetTradeRoadPathTo(m_HomeCityId, tiles);
        WalkRoute(tiles);
    }
}

int32_t CCaravan::OnNewTradeCity(CCity* city, CEventData_CaravanCityHit* hitRecord)
{
    SmartPtr<CCity> home;
    home.Attach(FindCity(m_HomeCityId));
    if (!home) {
        EchoDebugMessage("WARNING: Caravan %s hit a new trade city, but can't find home city %ld", GetName().c_str(),
                         long(m_HomeCityId));
        return 0;
    }
    if (city == nullptr || city == home.Get()) {
        return 0;
    }
    // The road comes from one of three places: the cities already have one, the record carries
    // one, or BuildRoadBetweenCities plans it now. If none can be had, the city does not become
    // the partner.
    if (!home->HasTradeRoadTo(city)) {
        SmartPtr<IEventEmbeddedObject> carried;
        if (hitRecord != nullptr) {
            carried.Attach(hitRecord->GetRoad());
        }
        // A record without a road gives null here, which makes BuildRoadBetweenCities plan one. A
        // carried road is used while the smart pointer above still holds its wrapper.
        auto* carriedRoad = dynamic_cast<CEventRoad*>(carried.Get());
        CRoad* road = carriedRoad != nullptr ? carriedRoad->PeekRoad() : nullptr;
        if (BuildRoadBetweenCities(city, home.Get(), road) == 0) {
            return 0;
        }
        // Only a road planned just now needs to go into the record; a carried one is there
        // already.
        if (road == nullptr && hitRecord != nullptr) {
            // The other machines take the same road from the record.
            SmartPtr<CRoad> built;
            built.Attach(home->GetTradeRoadTo(city->GetCityID()));
            if (built) {
                SmartPtr<IEventEmbeddedObject> kept(new (std::nothrow) CEventRoad(built.Get()));
                hitRecord->SetRoad(kept.Get());
            }
        }
    }
    // If the home city already has a route with this city, the caravan does not take it up. Its
    // partner id stays unset, so another city can still become its partner.
    if (home->GetTradeRouteWith(city->GetCityID()) == 0) {
        EstablishTradeRoute(city, home.Get(), 1);
    }
    return 1;
}

void CCaravan::EstablishTradeRoute(CCity* tradeCity, CCity* homeCity, int32_t fromTradeCity)
{
    if (tradeCity == nullptr || homeCity == nullptr) {
        return;
    }
    // Set before the calls below, which use it to name the route and to ask for the path.
    m_TradeCityId = tradeCity->GetCityID();
    homeCity->AssignCaravanTo(m_TradeCityId, 1, GetObjectID());
    m_TargetCityId = m_HomeCityId;
    std::deque<CGridPoint> tiles;
    // The path must begin where the caravan stands: at the partner after a first visit, at home
    // after a respawn.
    if (fromTradeCity != 0) {
        tradeCity->GetTradeRoadPathTo(homeCity->GetCityID(), tiles);
    } else {
        homeCity->GetTradeRoadPathTo(m_TradeCityId, tiles);
    }
    if (IsRouteDecidingMachine()) {
        WalkRoute(tiles);
    }

    CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    SmartPtr<CUnitType> trader;
    trader.Attach(FindPlayerTraderUnitType(owner));
    // From here on the caravan takes the player's trader type. Without one it keeps its present
    // type and still serves the route.
    if (!trader) {
        EchoDebugMessage("Couldn't find on-foot trader for player %ld, will stay a caravan", long(GetOwner()));
    } else if (trader.Get() != GetUnitType()) {
        SetUnitType(trader.Get());
    }
    SetMobileMark(1);
    SetGraphicStateFlagA(true);
    for (int32_t action : ROUTE_ACTIONS) {
        AddAvailableAction(action);
    }
    if (IsOwnedByLocalPlayer()) {
        GetGamePresentation().RequestObjectPanelRefresh(this, 0);
    }
}

void CCaravan::OnRespawn(CCity* tradeCity)
{
    if (tradeCity == nullptr) {
        return;
    }
    SmartPtr<CCity> home;
    home.Attach(FindCity(m_HomeCityId));
    if (!home) {
        EchoDebugMessage("WARNING: CCaravan::OnRespawn couldn't find a home city for caravan being sent to trade city "
                         "%s",
                         tradeCity->GetCityName().c_str());
        return;
    }
    // No road is planned here, unlike on a first visit. Without one the caravan is left as it was,
    // with no route taken up.
    if (!home->HasTradeRoadTo(tradeCity)) {
        EchoDebugMessage("WARNING: CCaravan::OnRespawn couldn't find a trade route between home city %s and trade "
                         "city %s",
                         home->GetCityName().c_str(), tradeCity->GetCityName().c_str());
        return;
    }
    EstablishTradeRoute(tradeCity, home.Get(), 0);
}

void CCaravan::PlaceBackOnRoute(const std::deque<CGridPoint>& tiles)
{
    CWorld* world = GetWorld();
    if (world == nullptr || tiles.empty()) {
        return;
    }
    SmartPtr<CCity> city;
    // Only a caravan inside a city is moved; on open ground it stays where it is.
    city.Attach(world->GetCityAtTile(GetTileX(), GetTileY()));
    if (!city) {
        return;
    }
    CGridPoint place(GetTileX(), GetTileY());
    // Follows the route from its start and stops at the first tile outside the city. With (4,4)
    // and (5,4) inside and (6,4) outside, a caravan on (4,4) is put on (5,4). If the first tile is
    // already outside, it does not move.
    for (const CGridPoint& tile : tiles) {
        if (!city->HasTileObjectAt(tile.m_X, tile.m_Y)) {
            break;
        }
        place = tile;
    }
    if (place.m_X != GetTileX() || place.m_Y != GetTileY()) {
        SetTilePosition(place.m_X, place.m_Y, 0.0f, 0.0f, true);
        EchoDebugMessage("Caravan placed back on trade route path");
    }
}

void CCaravan::WalkRoute(const std::deque<CGridPoint>& tiles)
{
    // The caravan is placed first, so that the route is set from its final position.
    PlaceBackOnRoute(tiles);
    SetRoute(tiles);
}

void CCaravan::RewardDiplomaticCapital()
{
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    if (owner == nullptr) {
        return;
    }
    const float reward = owner->GetAbilityValue("A_Caravan_DiplomaticCapital");
    // Without the ability's value there is nothing to pay. Both arrival methods call this, so a
    // full round trip pays twice.
    if (reward != 0.0f) {
        owner->AdjustResource("DiplomaticCapital", reward, 0, 0.0f, 1);
    }
}
