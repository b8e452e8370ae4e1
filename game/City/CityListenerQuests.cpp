#include "game/City/CityListener.h"

#include "engine/Core/Event.h"
#include "game/World/World.h"

// The notice goes to every player's quests.
void CCityListener::NotifyPlayerQuests(CEvent& event, int32_t /*which*/, int32_t kind)
{
    if (CWorld* world = GetWorld()) {
        world->SendQuestEvent(kind, event.GetPayload());
    }
}
