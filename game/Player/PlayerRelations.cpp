#include "game/Player/Player.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/World/World.h"

#include <new>

namespace
{
constexpr float RELATION_TEAM = 11.0f;
constexpr float RELATION_UNKNOWN = 0.0f;
constexpr int32_t LEVEL_NEUTRAL = 6;

CPlayerRelationsType* FindRelation(const CPlayer::RecordList& relations, int32_t index)
{
    for (CCoreRefCount* entry : relations) {
        auto* relation = dynamic_cast<CPlayerRelationsType*>(entry);
        if (relation != nullptr && relation->GetOtherPlayerIndex() == index) {
            return relation;
        }
    }
    return nullptr;
}
}

float CPlayer::GetRelationLevelWith(int32_t index) const
{
    if (index == m_PlayerIndex) {
        return RELATION_TEAM;
    }
    if (index == -1) {
        return RELATION_UNKNOWN;
    }
    const CPlayerRelationsType* relation = FindRelation(m_Relations, index);
    return relation != nullptr ? relation->GetValue() : RELATION_UNKNOWN;
}

int32_t CPlayer::HasRelationWith(int32_t index) const
{
    if (index == m_PlayerIndex) {
        return 1;
    }
    if (index == -1) {
        return 0;
    }
    return FindRelation(m_Relations, index) != nullptr ? 1 : 0;
}

float CPlayer::MeetPlayer(int32_t index, int32_t turn, int32_t showConversation)
{
    if (index == m_PlayerIndex) {
        return RELATION_TEAM;
    }
    const CWorld* world = GetWorld();
    if (index == -1 || world == nullptr || world->IsWildCreaturesPlayer(index) != 0 ||
        world->IsWildlandsPlayer(index) != 0 || world->IsChampNPCPlayer(index) != 0) {
        return RELATION_UNKNOWN;
    }
    const CPlayer* other = world->GetPlayer(index);
    if ((other != nullptr && other->IsDead() != 0) || m_IsDead != 0) {
        return RELATION_UNKNOWN;
    }
    if (const CPlayerRelationsType* relation = FindRelation(m_Relations, index)) {
        return relation->GetValue();
    }
    // Factions carry no starting relations yet: every first meeting is
    // neutral, and no first-contact conversation opens (showConversation)
    // until conversations exist.
    (void)showConversation;
    auto* relation = new (std::nothrow) CPlayerRelationsType(index, LEVEL_NEUTRAL, turn);
    if (relation == nullptr) {
        return RELATION_UNKNOWN;
    }
    relation->AddRef();
    m_Relations.push_back(relation);
    return relation->GetValue();
}

int CPlayer::RequestFirstContact(int32_t index, int32_t turn)
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr) {
        return 0;
    }
    const CWorld* world = GetWorld();
    const int32_t sender = world != nullptr ? world->LocalPlayerIndex : -1;
    CEvent event(CEventData_PlayerFirstContact::EVENT_NAME,
                 new (std::nothrow) CEventData_PlayerFirstContact(sender, index, turn));
    centre->PostTo(m_Listener != nullptr ? m_ListenerId : INVALID_LISTENER_ID, event);
    return 1;
}
