// The world listener's treaty trade routes: a trade-route treaty (or a
// city of an owner able to build roads) asks for a road between two cities,
// which both cities then keep on their routes with each other; or a road
// from a city to an outpost, laid by a helper caravan.
#include "game/Events/WorldListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/UnitType.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Road.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <new>

namespace
{
// The road of the record: the one the deciding machine built and wrote into
// it, read back on the other machines (it lists itself with the world), or
// on the deciding machine a new road planned from home to the partner and
// kept in the record for the others. With a reference; null when none can
// be had (logged).
CRoad* MakeTreatyRoad(CEventData_CreateTradeRouteForTreaty& record, CCity& home, CCity& partner)
{
    CRoad* road = new (std::nothrow) CRoad();
    if (road == nullptr) {
        EchoDebugMessage("Failed to allocate new road");
        return nullptr;
    }
    road->AddRef();   // the caller's
    if (record.GetRoad().IsPresent()) {
        if (road->Load(record.GetRoad().GetArchive()) == 0) {
            EchoDebugMessage("ERROR: Event_CreateTradeRouteForTreaty: the road between %s and %s is unreadable",
                             home.GetCityName().c_str(), partner.GetCityName().c_str());
            road->Release();
            return nullptr;
        }
        return road;
    }
    if (!CWorldListener::IsDecidingMachine()) {
        // Only the host plans roads: a record that reached a client without
        // the host's road builds nothing here.
        EchoDebugMessage("ERROR: Event_CreateTradeRouteForTreaty: no road from the host between %s and %s",
                         home.GetCityName().c_str(), partner.GetCityName().c_str());
        road->Release();
        return nullptr;
    }
    if (road->ConnectCities(&home, &partner, nullptr) == 0) {
        EchoDebugMessage("Failed to create new road between %s and %s", home.GetCityName().c_str(),
                         partner.GetCityName().c_str());
        road->Release();
        return nullptr;
    }
    // Listed with the world, which joins the two cities' road networks.
    road->RequestGeometryUpdate(0);
    if (CWorldListener::IsMultiplayerGame()) {
        CSaveArchive* block = record.CreateRoadBlock();
        if (block == nullptr || road->Save(block) == 0) {
            EchoDebugMessage("WARNING: Event_CreateTradeRouteForTreaty: the road between %s and %s could not be "
                             "kept in the record",
                             home.GetCityName().c_str(), partner.GetCityName().c_str());
        }
    }
    return road;
}
// The road form: a helper caravan lays the road from the city to the
// outpost, the one the record carries or, on the deciding machine, one it
// plans and writes into the record for the others. true when a road was
// laid.
bool BuildOutpostRoad(CWorld& world, CEventData_CreateTradeRouteForTreaty& record, CCity& home, CPlayer& owner,
                      CUnitType& trader)
{
    // A record read from the wire names its outpost (an improvement) by id.
    SmartPtr<CBasicGameObject> outpost(record.GetObject());
    if (!outpost && record.GetObjectID() != -1) {
        outpost.Attach(world.GetImprovementByID(record.GetObjectID()));
    }
    if (!outpost) {
        EchoDebugMessage("WARNING: Event_CreateTradeRouteForTreaty: the outpost %d of city %d is gone",
                         int(record.GetObjectID()), int(home.GetCityID()));
        return false;
    }
    SmartPtr<CRoad> carried;
    if (!record.GetRoad().IsPresent() &&
        world.HasRoadFromCityToTile(home.GetCityID(), outpost->GetTileX(), outpost->GetTileY())) {
        // Asked again (the road level reached once more, a second
        // placement request): the outpost has its road already.
        return false;
    }
    if (record.GetRoad().IsPresent()) {
        carried = SmartPtr<CRoad>(new (std::nothrow) CRoad());
        if (!carried || carried->Load(record.GetRoad().GetArchive()) == 0) {
            EchoDebugMessage("ERROR: Event_CreateTradeRouteForTreaty: the road of city %d to its outpost is "
                             "unreadable",
                             int(home.GetCityID()));
            return false;
        }
    } else if (!CWorldListener::IsDecidingMachine()) {
        EchoDebugMessage("ERROR: Event_CreateTradeRouteForTreaty: no road from the host for city %d's outpost",
                         int(home.GetCityID()));
        return false;
    }
    SmartPtr<CMobileGameObject> made;
    made.Attach(CreateCaravanObject(-1, "OutpostRoadHelper", &trader, nullptr, nullptr, 1));
    auto* helper = dynamic_cast<CCaravan*>(made.Get());
    if (helper == nullptr) {
        return false;
    }
    helper->SetOwnerWithArmy(owner.GetPlayerIndex(), 1);
    helper->SetRegistered(false);
    SmartPtr<CRoad> built;
    built.Attach(helper->BuildRoadToOutpost(&home, outpost.Get(), carried.Get()));
    helper->Destroy(1, 1);
    if (built && CWorldListener::IsMultiplayerGame()) {
        CSaveArchive* block = record.CreateRoadBlock();
        if (block == nullptr || built->Save(block) == 0) {
            EchoDebugMessage("WARNING: Event_CreateTradeRouteForTreaty: the road of city %d to its outpost could "
                             "not be kept in the record",
                             int(home.GetCityID()));
        }
    }
    return carried || built;
}
} // namespace

void CWorldListener::OnCreateTradeRouteForTreaty(CWorld& world, CEvent& event)
{
    auto* record = dynamic_cast<CEventData_CreateTradeRouteForTreaty*>(event.GetPayload());
    CCity* home = record != nullptr ? record->GetCity() : nullptr;
    CCity* partner = record != nullptr ? record->GetPartnerCity() : nullptr;
    const bool toOutpost = record != nullptr && (record->GetObject() != nullptr || record->GetObjectID() != -1);
    if (home == nullptr || (partner == nullptr && !toOutpost)) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    CPlayer* owner = world.GetPlayer(home->GetOwnerPlayerId());
    SmartPtr<CUnitType> trader;
    trader.Attach(FindPlayerTraderUnitType(owner));
    if (!trader) {
        EchoDebugMessage("WARNING: Event_CreateTradeRouteForTreaty: city %d's owner has no trader unit type",
                         int(home->GetCityID()));
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    if (partner == nullptr) {
        if (BuildOutpostRoad(world, *record, *home, *owner, *trader)) {
            GetGamePresentation().RequestMainScreenRefresh();
            SetOutcome(event, OUTCOME_APPLIED);
        } else {
            SetOutcome(event, OUTCOME_REFUSED);
        }
        return;
    }
    // Two cities joined by a road trade already: a second request builds
    // nothing.
    if (partner == home || home->HasTradeRoadTo(partner)) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    SmartPtr<CRoad> road;
    road.Attach(MakeTreatyRoad(*record, *home, *partner));
    if (!road) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    road->SetRoadLevel(0);
    home->SetTradeRoad(partner, road.Get());
    partner->SetTradeRoad(home, road.Get());
    // A helper caravan of the trader type takes up the route, so that the
    // route counts as served; the helper has no home city of its own, so its
    // end asks for no respawn.
    SmartPtr<CMobileGameObject> made;
    made.Attach(CreateCaravanObject(-1, "TradeRouteTreatyHelper", trader.Get(), nullptr, nullptr, 1));
    if (auto* helper = dynamic_cast<CCaravan*>(made.Get())) {
        helper->SetOwnerWithArmy(home->GetOwnerPlayerId(), 1);
        helper->SetRegistered(false);
        helper->EstablishTradeRoute(partner, home, 1);
        helper->Destroy(1, 1);
    }
    GetGamePresentation().RequestMainScreenRefresh();
    SetOutcome(event, OUTCOME_APPLIED);
}
