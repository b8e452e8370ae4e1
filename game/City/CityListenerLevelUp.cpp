#include "game/City/CityListener.h"

#include "engine/Core/Event.h"
#include "game/City/City.h"
#include "game/Events/CityEventRecords.h"

void CCityListener::OnCityLevelUp(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_CityLevelUp*>(event.GetPayload());
    if (record == nullptr || event.HasFailed()) {
        return;
    }
    // A repeat of a level-up already applied is dropped by the city.
    if (m_City->LevelUp(record->GetLevelName().c_str()) == 0) {
        event.MarkFailed();
    }
}
