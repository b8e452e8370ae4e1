#include "game/Events/PlayerListener.h"

#include "engine/Core/Event.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Map/IMapTriggerManager.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

CPlayerListener::CPlayerListener(const char* name, CPlayer* player)
    : CEventListener(name)
    , m_Player(player)
    , m_FirstContactID(MakeEventTypeID(CEventData_PlayerFirstContact::EVENT_NAME))
    , m_PlayerKilledID(MakeEventTypeID(CEventData_PlayerKilled::EVENT_NAME))
{
}

void CPlayerListener::OnEvent(CEvent& event)
{
    if (m_Player == nullptr) {
        return;
    }
    if (event.GetTypeID() == m_FirstContactID) {
        const auto* record = dynamic_cast<const CEventData_PlayerFirstContact*>(event.GetPayload());
        if (record == nullptr) {
            return;
        }
        const CWorld* world = GetWorld();
        const bool local = world != nullptr && world->LocalPlayerIndex == m_Player->GetPlayerIndex();
        m_Player->MeetPlayer(record->GetOtherPlayer(), record->GetIntValue(), local ? 1 : 0);
        return;
    }
    if (event.GetTypeID() == m_PlayerKilledID) {
        const auto* record = dynamic_cast<const CEventData_PlayerKilled*>(event.GetPayload());
        if (record != nullptr) {
            GetMapTriggerManager().OnGameEvent(TRIGGER_KIND_PLAYER_KILLED, record);
        }
    }
}
