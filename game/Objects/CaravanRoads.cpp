// The roads a caravan builds: between its home city and a new partner, to
// an outpost, and the planning check the treaties ask before offering a
// trade route.
#include "game/Objects/Caravan.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Road.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerDefinitionLookups.h"

#include <new>

namespace
{
// The road joins the world (listed, its tiles drawn) at level 0.
void PlaceRoadInWorld(CRoad& road)
{
    road.RequestGeometryUpdate(0);
    road.SetRoadLevel(0);
}
} // namespace

int32_t CCaravan::CanPathfindTradeRouteBetweenCities(CPlayer* player, CCity* cityA, CCity* cityB)
{
    if (player == nullptr || cityA == nullptr || cityB == nullptr) {
        return 0;
    }
    if (cityA->HasTradeRoadTo(cityB)) {
        return 1;
    }
    SmartPtr<CUnitType> trader;
    trader.Attach(FindPlayerTraderUnitType(player));
    if (!trader) {
        // Without a trader type no walker can test the way: the check lets
        // the offer stand, and the route's own road planning decides later.
        return 1;
    }
    SmartPtr<CMobileGameObject> made;
    made.Attach(CreateCaravanObject(-1, "CCaravan::CanPathfindTradeRouteBetweenCities", trader.Get(), nullptr,
                                    nullptr, 1));
    auto* walker = dynamic_cast<CCaravan*>(made.Get());
    if (walker == nullptr) {
        return 0;
    }
    walker->SetRegistered(false);
    walker->SetOwnerWithArmy(player->GetPlayerIndex(), 1);
    SmartPtr<CRoad> road(new (std::nothrow) CRoad());
    const int32_t found = road ? road->ConnectCities(cityA, cityB, walker) : 0;
    walker->Destroy(1, 1);
    return found;
}

int32_t CCaravan::BuildRoadBetweenCities(CCity* partnerCity, CCity* homeCity, CRoad* road)
{
    if (partnerCity == nullptr || homeCity == nullptr) {
        return 0;
    }
    SmartPtr<CRoad> held(road);
    if (!held) {
        held = SmartPtr<CRoad>(new (std::nothrow) CRoad());
        if (!held) {
            EchoDebugMessage("Failed to allocate new road");
            return 0;
        }
        if (held->ConnectCities(homeCity, partnerCity, this) == 0) {
            EchoDebugMessage("Failed to create new road between %s and %s", homeCity->GetCityName().c_str(),
                             partnerCity->GetCityName().c_str());
            return 0;
        }
    }
    PlaceRoadInWorld(*held);
    homeCity->SetTradeRoad(partnerCity, held.Get());
    partnerCity->SetTradeRoad(homeCity, held.Get());
    return 1;
}

CRoad* CCaravan::BuildRoadToOutpost(CCity* city, CBasicGameObject* outpost, CRoad* road)
{
    if (road != nullptr) {
        PlaceRoadInWorld(*road);
        return nullptr;
    }
    if (city == nullptr || outpost == nullptr) {
        return nullptr;
    }
    SmartPtr<CRoad> made(new (std::nothrow) CRoad());
    if (!made) {
        EchoDebugMessage("Failed to allocate new road");
        return nullptr;
    }
    if (made->ConnectCityToObject(city, outpost, this) == 0) {
        EchoDebugMessage("Failed to create new road between %s and outpost %s", city->GetCityName().c_str(),
                         outpost->GetName().c_str());
        return nullptr;
    }
    PlaceRoadInWorld(*made);
    CRoad* result = made.Get();
    result->AddRef();
    return result;
}
