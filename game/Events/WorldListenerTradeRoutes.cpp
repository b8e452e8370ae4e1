// The world listener's treaty trade routes: a trade-route treaty asks for a
// route between two capitals, or a road from a city to an outpost.
#include "game/Events/WorldListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

void CWorldListener::OnCreateTradeRouteForTreaty(CWorld& world, CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_CreateTradeRouteForTreaty*>(event.GetPayload());
    CCity* home = record != nullptr ? record->GetCity() : nullptr;
    const bool toPartner = record != nullptr && record->GetPartnerCity() != nullptr;
    const bool toOutpost = record != nullptr && (record->GetObject() != nullptr || record->GetObjectID() != -1);
    if (home == nullptr || (!toPartner && !toOutpost)) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    CPlayer* owner = world.GetPlayer(home->GetOwnerPlayerId());
    const char* traderName = owner != nullptr ? owner->GetTraderUnitType() : nullptr;
    SmartPtr<CUnitType> trader;
    trader.Attach(traderName != nullptr && traderName[0] != '\0' ? FindUnitTypeByName(traderName) : nullptr);
    if (!trader) {
        EchoDebugMessage("WARNING: Event_CreateTradeRouteForTreaty: city %d's owner has no trader unit type",
                         int(home->GetCityID()));
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // TODO: a helper caravan establishes the route (or builds the outpost's
    // road) once cities keep trade routes and caravans find them; until then
    // no route can be made and the request is refused.
    EchoDebugMessage("WARNING: Event_CreateTradeRouteForTreaty: no %s from city %d can be built yet",
                     toPartner ? "trade route" : "outpost road", int(home->GetCityID()));
    SetOutcome(event, OUTCOME_REFUSED);
}
