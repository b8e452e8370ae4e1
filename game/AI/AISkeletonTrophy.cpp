// A computer player's trophy: its bonuses go to one of its cities.
#include "game/AI/AISkeleton.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityTrophyBonuses.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include <memory>
#include <new>

// Returns 1 once the bonus event is posted to the chosen city, and 0 when there is nothing to
// grant or no one to receive it.
int32_t CAISkeleton::GrantTrophy(const CAbilityBonusOption* trophy)
{
    const uint32_t cityCount = GetNumCities();
    CGameEventCenter* centre = GetGameEventCenter();
    if (trophy == nullptr || cityCount == 0 || centre == nullptr) {
        return 0;
    }
    SmartPtr<CCity> city;
    // The roll is used directly as the city index; the check above keeps it from being made over
    // zero cities.
    city.Attach(GetCityByIndex(uint32_t(Roll(int32_t(cityCount)))));
    if (!city) {
        return 0;
    }
    std::unique_ptr<CEventData_ApplyCityLevelBonus> record(new (std::nothrow) CEventData_ApplyCityLevelBonus());
    if (record == nullptr) {
        return 0;
    }
    AddTrophyBonuses(*record, *trophy);
    // The event takes over the record here, so the bonuses must be filled in before this line.
    centre->PostTo(city->GetListenerId(), CEvent(CEventData_ApplyCityLevelBonus::EVENT_NAME, record.release()));
    return 1;
}
