// The objects the city kinds of quest condition point at: the hub of the
// city a unit is to enter, for the map's markers and the quest window.
#include "game/Quests/QuestConditionTrackerKinds.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

namespace
{
// The city's hub as a game object, with a reference; null without one.
CBasicGameObject* HubObjectOf(const CCity* city)
{
    CImprovement* hub = city != nullptr ? city->GetCityHub() : nullptr;
    return hub != nullptr ? hub->GetGameObject() : nullptr;
}
} // namespace

CBasicGameObject* CQuestConditionTracker_UnitEntersCapital::GetTargetObject() const
{
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(m_PlayerIndex) : nullptr;
    SmartPtr<CCity> capital;
    if (player != nullptr) {
        capital.Attach(player->GetCapitalCity());
    }
    return HubObjectOf(capital.Get());
}

CBasicGameObject* CQuestConditionTracker_UnitEntersOriginCity::GetTargetObject() const
{
    CWorld* world = GetWorld();
    SmartPtr<CCity> city;
    if (world != nullptr && m_CityID != -1) {
        city.Attach(world->GetCityByID(m_CityID));
    }
    return HubObjectOf(city.Get());
}
