#include "game/City/CityListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/Events/CityEventRecords.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <string>

// "Event_TrainUnit" and generic command 0 queue a unit: the design name and
// the grouping (by troop count) come from the record. A unit the city may
// not train now (or a design that is gone) leaves the queue as it was.
void CCityListener::OnTrainUnit(CEvent& event, int32_t which)
{
    std::string designName;
    int32_t groupingId = 0;
    if (const auto* train = dynamic_cast<const CEventData_TrainUnitMsg*>(event.GetPayload())) {
        designName = train->GetDesignName();
        groupingId = train->GetGroupingId();
    } else if (const auto* command = dynamic_cast<const CEventData_GenericCityMsg*>(event.GetPayload())) {
        designName = command->GetText();
        groupingId = command->GetArgument();
    } else {
        return;
    }
    if (m_City->TrainUnit(designName.c_str(), groupingId) == 0) {
        RefuseUnchanged(event, which);
    }
}

void CCityListener::OnCancelTraining(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_GenericCityMsg*>(event.GetPayload());
    if (record != nullptr && m_City->CancelUnitTraining(record->GetArgument()) == 0) {
        RefuseUnchanged(event, EVENT_GENERIC_CITY_MSG);
    }
}

void CCityListener::OnMoveQueueEntry(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_GenericCityMsg*>(event.GetPayload());
    CCityBuildingManager* queue = m_City->GetBuildingManager();
    // The queue may have changed since the request (an entry finished).
    if (record != nullptr &&
        (queue == nullptr || queue->ReorderQueueEntry(record->GetArgument(), record->GetExtra(0)) == 0)) {
        RefuseUnchanged(event, EVENT_GENERIC_CITY_MSG);
    }
}

void CCityListener::OnCompleteAllProduction(CEvent& event)
{
    if (m_City->ClearBuildingQueue() == 0) {
        RefuseUnchanged(event, EVENT_GENERIC_CITY_MSG);
    }
}

void CCityListener::OnRushProduction(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_RushProduction*>(event.GetPayload());
    if (event.HasFailed() || record == nullptr) {
        return;
    }
    // Once a turn, whoever asks: a second request of the same turn would be
    // charged for nothing the action allows.
    if (m_City->WasRushedThisTurn() != 0 || m_City->RushProduction() == 0) {
        RefuseUnchanged(event, EVENT_RUSH_PRODUCTION);
        return;
    }
    m_City->MarkRushedThisTurn();
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(m_City->GetOwnerPlayerId()) : nullptr;
    if (owner != nullptr) {
        owner->AddGold(-record->GetCost());
        if (m_City->GetOwnerPlayerId() == world->LocalPlayerIndex) {
            owner->MarkResourcesDirty(1);
        }
    }
}
