#include "game/City/CityListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "game/City/City.h"
#include "game/Events/CityEventRecords.h"
#include "game/World/World.h"

#include <string>

// The city listener's steps whose city operations are not part of the game
// yet. Each refuses its event (marked failed) with a "WARNING: " line naming
// the missing operation, so that nothing is reported done that was not. A
// step without its record does nothing, as every handler.

void CCityListener::RefusePending(CEvent& event, int32_t which, const char* operation)
{
    EchoDebugMessage("WARNING: CCityListener: \"%s\" for city %d (%s) refused: %s is not part of the game yet",
                     GetHandledEventName(which), m_City->GetCityID(), m_City->GetCityName().c_str(), operation);
    event.MarkFailed();
}

void CCityListener::OnUpgradeImprovement(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_UpgradeImprovement*>(event.GetPayload());
    // An unknown improvement or type leaves nothing to upgrade.
    if (record != nullptr && record->GetImprovement() != nullptr && record->GetType() != nullptr) {
        RefusePending(event, EVENT_UPGRADE_IMPROVEMENT, "CImprovement::ApplyOneTimeModifier");
    }
}

// The notice goes to every player's quests.
void CCityListener::NotifyPlayerQuests(CEvent& event, int32_t /*which*/, int32_t kind)
{
    if (CWorld* world = GetWorld()) {
        world->SendQuestEvent(kind, event.GetPayload());
    }
}
