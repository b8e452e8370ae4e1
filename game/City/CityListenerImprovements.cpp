#include "game/City/CityListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "game/City/City.h"
#include "game/Events/CityEventRecords.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"

#include <cstdint>

// The listener's steps that change the city's improvements, its walls and
// its stationed units. Each hands the record's values to the city operation
// as they stand (the host checks have already run); an operation that
// changes nothing marks the event failed with a "WARNING: " line, so that a
// build or removal that did not happen is never reported done.

void CCityListener::RefuseUnchanged(CEvent& event, int32_t which)
{
    EchoDebugMessage("WARNING: CCityListener: \"%s\" for city %d (%s) changed nothing", GetHandledEventName(which),
                     m_City->GetCityID(), m_City->GetCityName().c_str());
    event.MarkFailed();
}

void CCityListener::OnQueueImprovement(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_QueueImprovement*>(event.GetPayload());
    if (event.HasFailed() || record == nullptr || !record->HasBuildInfo()) {
        return;
    }
    // The city keeps what it builds from its own copy of the request; a
    // delivered event is never a load, and the first caller int asks for
    // the placement sound.
    CImprovementBuildInfo request(record->GetBuildInfo());
    if (m_City->BuildImprovement(&request, record->GetFirstInt(), 0) == 0) {
        RefuseUnchanged(event, EVENT_QUEUE_IMPROVEMENT);
        return;
    }
    // The tutorial's step "build an improvement" ends with the local
    // player's first placed improvement.
    CWorld* world = GetWorld();
    if (world != nullptr && m_City->GetOwnerPlayerId() == world->LocalPlayerIndex) {
        world->OnTutorialPhase("TutorialPhase_BuildImprovement", 0);
    }
    if (CPlayer* owner = m_City->GetOwnerPlayer()) {
        owner->OnCityChanged(m_City);
    }
}

void CCityListener::OnDestroyImprovement(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_DestroyImprovement*>(event.GetPayload());
    if (event.HasFailed() || record == nullptr) {
        return;
    }
    if (m_City->RemoveImprovement(record->GetField(0), record->GetField(1), record->GetField(2), record->GetField(3),
                                  record->GetField(4)) == 0) {
        RefuseUnchanged(event, EVENT_DESTROY_IMPROVEMENT);
    }
}

void CCityListener::OnMultipleImprovements(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_DestroyMultipleImprovements*>(event.GetPayload());
    if (event.HasFailed() || record == nullptr) {
        return;
    }
    // The first two ints: refresh the owner's build list, charge the fee.
    if (m_City->DestroyImprovements(record->GetImprovementIds(), record->GetQueuedIds(), record->GetInt(0),
                                    record->GetInt(1)) == 0) {
        RefuseUnchanged(event, EVENT_MULTIPLE_IMPROVEMENTS);
    }
}

void CCityListener::OnAddImprovement(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_CityAddImprovement*>(event.GetPayload());
    if (event.HasFailed() || record == nullptr || record->GetImprovement() == nullptr) {
        return;
    }
    // The ints: queued, rebuild the walls, apply the modifiers.
    if (m_City->AddImprovement(record->GetImprovement(), record->GetInt(0), record->GetInt(1), record->GetInt(2),
                               0) == 0) {
        RefuseUnchanged(event, EVENT_ADD_IMPROVEMENT);
    }
}

void CCityListener::OnEjectStationedUnits(CEvent& event)
{
    if (!event.HasFailed() && dynamic_cast<const CEventData_CityEjectAllStationedUnits*>(event.GetPayload()) != nullptr) {
        // No stationed unit to send out is not a failure.
        m_City->EjectStationedUnits();
    }
}

void CCityListener::OnUpdateCityWalls(CEvent& event)
{
    if (!event.HasFailed()) {
        m_City->UpdateCityWalls();
    }
}

// An upgrade turns the improvement into the record's type: the old type's
// modifiers leave the city and the owner, the new type's arrive (the type
// change is the improvement's one-time modifier). An unknown improvement or
// type leaves nothing to upgrade; a type the improvement has already
// changes nothing and is marked failed with a "WARNING: " line.
void CCityListener::OnUpgradeImprovement(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_UpgradeImprovement*>(event.GetPayload());
    if (event.HasFailed() || record == nullptr || record->GetImprovement() == nullptr ||
        record->GetType() == nullptr) {
        return;
    }
    if (record->GetImprovement()->SetImprovementType(record->GetType()) == 0) {
        RefuseUnchanged(event, EVENT_UPGRADE_IMPROVEMENT);
    }
}
