#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/GameOrderRecorder.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/World/IGameContext.h"

#include <cmath>
#include <new>

namespace
{
// The common path of every request: the event, named after the action, with
// its record (null: none) goes to the player's own listener; a player
// without one posts to no listener, which delivers nothing. The centre owns
// the record from here on, posted or not. 1 when there was a centre.
int PostToPlayerListener(const CPlayer& player, const char* eventName, CEventData* record)
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr) {
        delete record;
        return 0;
    }
    CEvent event(eventName, record);
    const uint32_t listenerId = player.GetListenerId();
    centre->PostTo(listenerId != 0 ? listenerId : INVALID_LISTENER_ID, event);
    return 1;
}

bool IsMultiplayerGame()
{
    return GetGameContext().IsMultiplayer();
}

bool IsMultiplayerHost()
{
    const IGameContext& context = GetGameContext();
    return context.IsMultiplayer() && context.IsHost();
}

// The end-of-turn requests of a human are the client's to make, those of a
// computer player the host's: 1 when this machine may make them.
bool MayRequestForPlayer(const CPlayer& player)
{
    if (IsMultiplayerHost() && !player.IsAI() && !player.IsLocalPlayer()) {
        // A human's requests are its own machine's (RequestNewTurn makes the
        // one exception for a lost player). The host's own player is its
        // own: refused here, the host could never end a turn.
        return false;
    }
    if (IsMultiplayerGame() && player.IsAI() && !GetGameContext().IsHost()) {
        return false;
    }
    return true;
}

// The host ends a human's turn only once that player's connection is lost
// (its units moved on as well, or the turn would wait for them for ever); a
// connected human ends its own.
bool IsLostHumanOnHost(const CPlayer& player)
{
    return IsMultiplayerHost() && !player.IsAI() && IsPlayerDisconnected(&player);
}

// A networked guest's resources change only by what the host decided and
// passed on, whose notices the host posted already: the guest's own would
// reach the host's triggers a second time.
bool IsDecidingMachine()
{
    return !IsMultiplayerGame() || GetGameContext().IsHost();
}

int32_t GetObjectIdOrNone(const CBasicGameObject* object)
{
    return object != nullptr ? object->GetObjectID() : -1;
}
}

void CPlayer::RequestSetCurrentTechResearch(const char* techName)
{
    SetCurrentTechResearch(techName);
    auto* record = new (std::nothrow) CEventData_GenericPlayerMsg(
        m_PlayerIndex, "SetCurrentTechResearch", techName != nullptr ? techName : "", 0, 0.0f, 0.0f, 0.0f, 0.0f);
    if (!IsMultiplayerGame()) {
        // Set here at once; a recorder of the local player's orders hears
        // it as the request the network carries, which its listener applies.
        if (record != nullptr && GetListenerId() != 0) {
            NotifyOrderPosted(GetListenerId(), CEvent(CEventData_GenericPlayerMsg::EVENT_NAME, record));
        }
        delete record;
        return;
    }
    PostToPlayerListener(*this, CEventData_GenericPlayerMsg::EVENT_NAME, record);
}

int CPlayer::RequestTechnologyUnlocked(const char* techName)
{
    return PostToPlayerListener(*this, CEventData_PlayerTechnologyUnlocked::EVENT_NAME,
                                new (std::nothrow) CEventData_PlayerTechnologyUnlocked(
                                    m_PlayerIndex, techName != nullptr ? techName : ""));
}

int CPlayer::RequestAddEmpireTreeNode(CBasicGameObject* unit, CCity* city, int32_t questId, CWildlandsInstance* area,
                                      const std::string& text)
{
    return PostToPlayerListener(*this, CEventData_AddEmpireTreeNode::EVENT_NAME,
                                new (std::nothrow)
                                    CEventData_AddEmpireTreeNode(unit, city, questId, area, text, m_PlayerIndex));
}

int CPlayer::RequestPowerRatingChanged()
{
    return PostToPlayerListener(*this, CEventData_PlayerPowerRatingChanged::EVENT_NAME,
                                new (std::nothrow) CEventData_PlayerPowerRatingChanged(m_PlayerIndex));
}

int CPlayer::RequestRelationsChanged()
{
    return PostToPlayerListener(*this, CEventData_PlayerRelationsChanged::EVENT_NAME,
                                new (std::nothrow) CEventData_PlayerRelationsChanged(m_PlayerIndex));
}

int CPlayer::RequestResourceLevelChanged(const char* resourceName, float newAmount, float oldAmount)
{
    // A NaN compares unequal to everything, itself included: such an amount
    // is a change the listeners must hear of, not one to drop.
    const bool changed = std::isnan(newAmount) || std::isnan(oldAmount) || newAmount != oldAmount;
    if (!changed || !IsDecidingMachine()) {
        return 0;
    }
    auto* record = new (std::nothrow) CEventData_PlayerResourceLevelChanged(m_PlayerIndex);
    if (record != nullptr) {
        record->SetResource(resourceName, newAmount, oldAmount);
    }
    return PostToPlayerListener(*this, CEventData_PlayerResourceLevelChanged::EVENT_NAME, record);
}

int CPlayer::RequestResourceLevelsChanged(const std::map<std::string, std::pair<float, float>>& levels)
{
    if (!IsDecidingMachine()) {
        return 0;
    }
    auto* record = new (std::nothrow) CEventData_PlayerResourceLevelChanged(m_PlayerIndex);
    if (record != nullptr) {
        for (const auto& [name, amounts] : levels) {
            record->SetResource(name.c_str(), amounts.first, amounts.second);
        }
    }
    return PostToPlayerListener(*this, CEventData_PlayerResourceLevelChanged::EVENT_NAME, record);
}

int CPlayer::RequestDestroyPioneerImprovement(CImprovement* improvement, CUnit* unit, int32_t keepLinked)
{
    const int32_t improvementId = GetObjectIdOrNone(improvement);
    const int32_t unitId = GetObjectIdOrNone(unit);
    return PostToPlayerListener(*this, CEventData_DestroyPioneerImprovement::EVENT_NAME,
                                new (std::nothrow)
                                    CEventData_DestroyPioneerImprovement(improvementId, unitId, keepLinked));
}

int CPlayer::RequestFlipPioneerImprovement(CImprovement* improvement, int32_t currentOwner,
                                           int32_t updateTerritory)
{
    return PostToPlayerListener(*this, CEventData_FlipPioneerImprovement::EVENT_NAME,
                                new (std::nothrow) CEventData_FlipPioneerImprovement(
                                    improvement, currentOwner, updateTerritory));
}

int32_t CPlayer::RequestReadyForAutoTurn(int32_t value)
{
    if (!IsMultiplayerGame() || (GetGameContext().IsHost() && IsAI())) {
        m_ReadyForAutoTurn = value;
        return value;
    }
    return PostToPlayerListener(*this, CEventData_ReadyForAutoTurn::EVENT_NAME,
                                new (std::nothrow) CEventData_ReadyForAutoTurn(value));
}

int CPlayer::RequestSelectNextUnit(int32_t unitId)
{
    if (!IsMultiplayerGame()) {
        return 0;
    }
    return PostToPlayerListener(*this, CEventData_SelectNextUnit::EVENT_NAME,
                                new (std::nothrow) CEventData_SelectNextUnit(unitId));
}

int CPlayer::RequestSetTaxRate(const CTaxRateDef* rate)
{
    if (rate == nullptr) {
        return 0;
    }
    const int32_t count = GetTaxRateDefCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CTaxRateDef> listed;
        listed.Attach(GetTaxRateDefByIndex(index));
        if (listed.Get() == rate) {
            return PostToPlayerListener(*this, CEventData_PlayerRequestTaxRate::EVENT_NAME,
                                        new (std::nothrow) CEventData_PlayerRequestTaxRate(index));
        }
    }
    return 0;
}

int CPlayer::RequestCancelEnchantment(const CActiveEnchantment* enchantment)
{
    if (enchantment == nullptr) {
        return 0;
    }
    for (size_t position = 0; position < m_ActiveEnchantments.size(); ++position) {
        if (m_ActiveEnchantments[position] == enchantment) {
            return PostToPlayerListener(*this, CEventData_CancelEnchantment::EVENT_NAME,
                                        new (std::nothrow) CEventData_CancelEnchantment(int32_t(position)));
        }
    }
    return 0;
}

int32_t CPlayer::RequestAutoMoveUnits()
{
    if (m_TurnEnded != 0 || m_UnitsAutoMoved != 0 || m_IsDead != 0) {
        return 0;
    }
    if (!IsLostHumanOnHost(*this) && !MayRequestForPlayer(*this)) {
        return 0;
    }
    PostToPlayerListener(*this, "Event_PlayerRequestAutoMoveUnits", nullptr);
    SetUnitsAutoMoved(1);
    return 1;
}

int32_t CPlayer::RequestNewTurn()
{
    if (!IsLostHumanOnHost(*this) && !MayRequestForPlayer(*this)) {
        return 0;
    }
    if (m_UnitsAutoMoved == 0) {
        return RequestAutoMoveUnits();
    }
    if (m_TurnEnded != 0 || m_IsDead != 0 || m_DoneMoving == 0) {
        return 0;
    }
    PostToPlayerListener(*this, CEventData_PlayerRequestNewTurn::EVENT_NAME,
                         new (std::nothrow) CEventData_PlayerRequestNewTurn(m_PlayerIndex));
    MarkTurnEnded();
    m_WantsToEndTurn = 0;
    return 1;
}

int32_t CPlayer::RequestAutoTurn()
{
    if (m_AutoTurnRequested != 0) {
        return 0;
    }
    m_AutoTurnRequested = 1;
    if (!IsMultiplayerGame()) {
        return RequestNewTurn();
    }
    return PostToPlayerListener(*this, "Event_PlayerRequestAutoTurn", nullptr);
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
    if (IsMultiplayerHost()) {
        PostToPlayerListener(*this, "Event_PlayerDoneMoving", nullptr);
    }
    if (m_UnitsAutoMoved != 0) {
        RequestNewTurn();
    }
    return 1;
}
