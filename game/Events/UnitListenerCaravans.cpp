// The unit listener's caravan and road-work events.
#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

namespace
{
// The unit action of building a road.
constexpr int32_t ACTION_BUILD_ROAD = 3;
} // namespace

void CUnitListener::OnCaravanEvent(CEvent& event, int32_t which)
{
    if (which == EVENT_CARAVAN_REJECTED_CITY_AT_WAR) {
        ShowCaravanRejectedAtWar(event);
        return;
    }
    if (which != EVENT_CARAVAN_CITY_HIT) {
        // The existing-route and at-home notices are posted by no operation
        // of the game.
        return;
    }
    // The deciding machine handled the hit when it posted it; the others
    // replay its outcome, with the road it built.
    auto* record = dynamic_cast<CEventData_CaravanCityHit*>(event.GetPayload());
    auto* caravan = dynamic_cast<CCaravan*>(m_Unit);
    if (IsDecidingMachine() || record == nullptr || caravan == nullptr || record->GetValue() == 0) {
        return;
    }
    caravan->OnCityHit(record);
}

void CUnitListener::ShowCaravanRejectedAtWar(CEvent& event)
{
    // Only the caravan's owner hears of it, on its own machine.
    const CWorld* world = GetWorld();
    const auto* record = dynamic_cast<const CEventData_CaravanCityRejectedAtWar*>(event.GetPayload());
    if (world == nullptr || record == nullptr || m_Unit->GetOwner() != world->LocalPlayerIndex) {
        return;
    }
    GetGamePresentation().ShowCaravanRejectedAtWar(record->GetCity());
}

void CUnitListener::OnBuildRoad(CEvent& event)
{
    if (!m_Unit->HasUnlockedAction(ACTION_BUILD_ROAD)) {
        EchoDebugMessage("ERROR: CUnitListener: unit %d cannot build roads; \"Event_BuildRoad\" refused",
                         m_Unit->GetObjectID());
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    m_Unit->StartRoadWork();
}
