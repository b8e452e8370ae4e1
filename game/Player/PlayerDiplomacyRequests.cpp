// The diplomacy screen's requests: what the screen wants of the model goes
// out as an event to the acting player's listener, so that the host judges
// the sender and every machine applies it once, in turn with the others.
#include "game/Player/Player.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "game/Events/DiplomacyEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/World/World.h"

#include <new>

namespace
{
bool IsDiplomacyRequestTarget(const CPlayer& player, int32_t index)
{
    const CWorld* world = GetWorld();
    return world != nullptr && index >= 0 && index != player.GetPlayerIndex() && world->GetPlayer(index) != nullptr;
}
} // namespace

int CPlayer::RequestEnsureRelationWith(int32_t index)
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr || !IsDiplomacyRequestTarget(*this, index)) {
        return 0;
    }
    const CWorld* world = GetWorld();
    CEvent event(CEventData_PlayerEnsureRelation::EVENT_NAME,
                 new (std::nothrow) CEventData_PlayerEnsureRelation(m_PlayerIndex, index, world->TurnNumber));
    centre->PostTo(m_Listener != nullptr ? m_ListenerId : INVALID_LISTENER_ID, event);
    return 1;
}

int CPlayer::RequestRecordContactTurn(int32_t index)
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr || !IsDiplomacyRequestTarget(*this, index)) {
        return 0;
    }
    CEvent event(CEventData_PlayerRecordContactTurn::EVENT_NAME,
                 new (std::nothrow) CEventData_PlayerRecordContactTurn(m_PlayerIndex, index));
    centre->PostTo(m_Listener != nullptr ? m_ListenerId : INVALID_LISTENER_ID, event);
    return 1;
}

int CPlayer::RequestWithdrawUnitsOf(int32_t index)
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr || !IsDiplomacyRequestTarget(*this, index)) {
        return 0;
    }
    CEvent event(CEventData_PlayerRequestWithdrawUnits::EVENT_NAME,
                 new (std::nothrow) CEventData_PlayerRequestWithdrawUnits(m_PlayerIndex, index));
    centre->PostTo(m_Listener != nullptr ? m_ListenerId : INVALID_LISTENER_ID, event);
    return 1;
}
