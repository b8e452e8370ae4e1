#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "game/World/IGameContext.h"

namespace
{
void ReleaseOrders(CPlayer::ObjectList& list)
{
    for (CBasicGameObject* object : list) {
        if (object != nullptr) {
            object->Release();
        }
    }
    list.clear();
}
}

int32_t CPlayer::TakeTurn()
{
    if (IsAI()) {
        SetWantsToEndTurn(1);
    }
    return 0;
}

void CPlayer::Update(float frameSeconds)
{
    (void)frameSeconds;
    if (m_IsDead != 0) {
        return;
    }
    if (IsAI()) {
        UpdateAI();
        // A computer player moves no unit of its own yet: whatever turn it
        // is in is over at once, whether or not it is the local player.
        if (m_TurnEnded == 0) {
            SetWantsToEndTurn(1);
            RequestNewTurn();
        }
    }
    if (m_UnitsAutoMoved != 0) {
        CheckDoneMoving();
    }
}

void CPlayer::ClearUnitMoveLists()
{
    m_UnitsAutoMoved = 0;
    m_UnitsMoving = 0;
    m_DoneMoving = 0;
    CRecursiveLockGuard hold(m_OrderLock);
    if (!m_AwaitingOrders.empty()) {
        m_RescanAwaitingOrders = 1;
    }
    ReleaseOrders(m_AwaitingOrders);
    ReleaseOrders(m_StandingOrders);
    ReleaseOrders(m_MovingUnits);
    ReleaseOrders(m_DeferredAwaitingOrders);
}

void CPlayer::BuildUnitMoveLists()
{
    // TODO: units that still have moves and no standing orders are listed
    // as awaiting orders once units keep orders; an empty list lets the
    // player be done moving at once.
}

void CPlayer::UpdateTreaties(uint32_t turn)
{
    (void)turn;
    // TODO: expiry and the bonus and tribute figures once treaties exist.
}

void CPlayer::FlushDeferredAwaitingOrders()
{
    CRecursiveLockGuard hold(m_OrderLock);
    for (CBasicGameObject* unit : m_DeferredAwaitingOrders) {
        if (unit == nullptr) {
            continue;
        }
        bool listed = false;
        for (CBasicGameObject* waiting : m_AwaitingOrders) {
            listed = listed || waiting == unit;
        }
        if (listed) {
            unit->Release();
        } else {
            // The deferred list's reference passes to the awaiting list.
            m_AwaitingOrders.push_back(unit);
            m_RescanAwaitingOrders = 1;
        }
    }
    m_DeferredAwaitingOrders.clear();
}

int32_t CPlayer::RequestAutoMoveUnits()
{
    if (m_TurnEnded != 0 || m_UnitsAutoMoved != 0 || m_IsDead != 0) {
        return 0;
    }
    const IGameContext& context = GetGameContext();
    if (context.IsMultiplayer() && context.IsHost() && !IsAI()) {
        return 0;
    }
    if (GetGameContext().IsMultiplayer() && IsAI() && !context.IsHost()) {
        return 0;
    }
    // TODO: "Event_PlayerRequestAutoMoveUnits" is posted to the player's
    // listener once players have one; the flag is set either way.
    SetUnitsAutoMoved(1);
    return 1;
}

int32_t CPlayer::RequestNewTurn()
{
    const IGameContext& context = GetGameContext();
    if (context.IsMultiplayer() && context.IsHost() && !IsAI()) {
        // Only a disconnected human's turn is ended by the host; no
        // connection is known to be lost before multiplayer exists.
        return 0;
    }
    if (GetGameContext().IsMultiplayer() && IsAI() && !context.IsHost()) {
        return 0;
    }
    if (m_UnitsAutoMoved == 0) {
        return RequestAutoMoveUnits();
    }
    if (m_TurnEnded != 0 || m_IsDead != 0 || m_DoneMoving == 0) {
        return 0;
    }
    // TODO: "Event_PlayerRequestNewTurn" goes to the player's listener once
    // players have one; the turn is marked ended here all the same.
    MarkTurnEnded();
    m_WantsToEndTurn = 0;
    return 1;
}

int32_t CPlayer::CheckDoneMoving()
{
    if (m_DoneMoving != 0) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_OrderLock);
        if (!m_AwaitingOrders.empty() || !m_StandingOrders.empty()) {
            return 0;
        }
    }
    m_DoneMoving = 1;
    if (m_UnitsAutoMoved != 0) {
        RequestNewTurn();
    }
    return 1;
}

int32_t CPlayer::HasCityAwaitingOrders() const
{
    return 0;
}
