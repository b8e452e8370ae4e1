#include "game/Events/UnitListener.h"

#include "game/City/City.h"
#include "game/Events/EventData_OnMoveIntoTile.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Objects/IMobileObjectWorld.h"
#include "game/Objects/IUnitWorld.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"

#include "engine/Core/Event.h"
#include "engine/SectorMapper.h"
#include "engine/GameObjectPlayerQueries.h"

// The move orders carry world positions and tiles as the poster saw them;
// the deciding machine plans the move and, in a networked game, writes its
// result (a move status) back into the record for the other machines.

void CUnitListener::SetDestinationUnit(int32_t targetId)
{
    CUnit* target = GetUnitWorld().FindUnitByID(targetId);
    if (target == nullptr) {
        return;
    }
    // Chasing a moving target follows when the unit layer learns to track
    // it; until then the unit heads for the tile the target stands on.
    m_Unit->SetDestinationTile(target->GetTileX(), target->GetTileY());
    target->Release();
}

void CUnitListener::OnSetDestination(CEvent& event)
{
    CEventData_SetDestination* record = dynamic_cast<CEventData_SetDestination*>(event.GetPayload());
    if (event.GetResult() == OUTCOME_REFUSED) {
        m_Unit->CancelMove();
        return;
    }
    if (record == nullptr) {
        return;
    }

    const SVector3& position = record->GetPosition();
    // The unit's own map first: a tactical unit lives on another grid.
    const CSectorMapper* mapper = m_Unit->GetSectorMapper();
    if (mapper == nullptr) {
        mapper = GetWorldSectorMapper();
    }
    int32_t tileX = -1;
    int32_t tileY = -1;
    if (mapper != nullptr) {
        tileX = mapper->WorldToTileX(static_cast<int32_t>(position.x));
        tileY = mapper->WorldToTileY(static_cast<int32_t>(position.y));
    }

    // Option B is the refund flag, option A the move mode.
    if (record->GetOptionB() != 0 && mapper != nullptr) {
        m_Unit->SetMovesLeft(m_Unit->GetMovesLeft() + m_Unit->GetWorldTileMovementCost(tileX, tileY));
    }

    if (!IsDecidingMachine()) {
        if (record->GetMoveStatus() != nullptr) {
            m_Unit->ApplyMoveStatus(*record->GetMoveStatus());
        }
        return;
    }

    CWorld* world = GetWorld();
    CCity* city = (world != nullptr && mapper != nullptr) ? world->GetCityAtTile(tileX, tileY) : nullptr;
    if (city != nullptr) {
        // The unit walks onto the city's tile; stationing it on arrival is
        // the unit layer's part once it enters cities.
        m_Unit->SetDestinationPosition(position, record->GetOptionA());
    }
    else {
        m_Unit->CancelMove();
        if (record->GetTargetID() != -1) {
            SetDestinationUnit(record->GetTargetID());
        }
        else {
            m_Unit->SetDestinationPosition(position, record->GetOptionA());
        }
    }

    if (m_Unit->HasDestination() || m_Unit->HasTargetPosition()) {
        SetOutcome(event, OUTCOME_APPLIED);
        if (IsMultiplayerGame()) {
            record->SetMoveStatus(CObjectMoveStatus(*m_Unit));
        }
    }
    else {
        SetOutcome(event, OUTCOME_REFUSED);
    }
    if (city != nullptr) {
        city->Release();
    }
}

void CUnitListener::OnSetDestinationWithinTile(CEvent& event)
{
    const CEventData_SetDestinationWithinTile* record =
        dynamic_cast<const CEventData_SetDestinationWithinTile*>(event.GetPayload());
    if (record == nullptr || !IsDecidingMachine()) {
        return;
    }
    m_Unit->SetTargetPosition(record->GetPosition());
    SetOutcome(event, m_Unit->HasTargetPosition() ? OUTCOME_APPLIED : OUTCOME_REFUSED);
}

void CUnitListener::OnCancelDestination(CEvent& event)
{
    const CEventData_CancelDestination* record = dynamic_cast<const CEventData_CancelDestination*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // The sender cancelled on its own machine already.
    if (record->GetAppliedHere() != 0 &&
        record->GetIssuingPlayer() == GetGameObjectPlayerQueries().GetLocalPlayerIndex()) {
        return;
    }
    m_Unit->CancelMove();
    if (record->GetSecondOption() != 0) {
        m_Unit->ClearOrder();
    }
    if (record->GetThirdOption() != 0) {
        m_Unit->SetMovesLeft(0);
    }
}

void CUnitListener::OnUnitMove(CEvent& event)
{
    const CEventData_MoveUnit* record = dynamic_cast<const CEventData_MoveUnit*>(event.GetPayload());
    if (record == nullptr) {
        SetOutcome(event, OUTCOME_CONSUMED);
        return;
    }
    if (IsMultiplayerGame() &&
        record->GetIssuingPlayer() != GetGameObjectPlayerQueries().GetLocalPlayerIndex()) {
        m_Unit->SetPosition(record->GetPosition());
        m_Unit->UpdateSightSource(false);
    }
    NotifyTriggers(0, event);
}

void CUnitListener::OnUnitMoveToTile(CEvent& event)
{
    const CEventData_MoveToTile* record = dynamic_cast<const CEventData_MoveToTile*>(event.GetPayload());
    if (record == nullptr || event.GetResult() == OUTCOME_REFUSED) {
        return;
    }
    const int accepted = m_Unit->MoveToTile(record->GetTileX(), record->GetTileY());
    SetOutcome(event, accepted != 0 ? OUTCOME_APPLIED : OUTCOME_REFUSED);
}

void CUnitListener::OnUnitUpdateMoveStatus(CEvent& event)
{
    const CEventData_UnitUpdateMoveStatus* record =
        dynamic_cast<const CEventData_UnitUpdateMoveStatus*>(event.GetPayload());
    if (record == nullptr) {
        SetOutcome(event, OUTCOME_CONSUMED);
        return;
    }
    if (record->GetValue() > 0) {
        m_Unit->SetMovesLeft(m_Unit->GetMovesLeft() + record->GetValue());
    }
    if (!IsMultiplayerGame() || record->GetMoveStatus() == nullptr) {
        return;
    }
    // The sender already stands where its status says.
    const int32_t self = IsMultiplayerClient() ? GetGameObjectPlayerQueries().GetLocalPlayerIndex() : -1;
    if (record->GetIssuingPlayer() != self) {
        m_Unit->ApplyMoveStatus(*record->GetMoveStatus());
    }
}

void CUnitListener::OnUnitFindPath(CEvent& event)
{
    const CEventData_UnitUpdateMoveStatus* record =
        dynamic_cast<const CEventData_UnitUpdateMoveStatus*>(event.GetPayload());
    if (IsMultiplayerGame() && !IsMultiplayerClient()) {
        if (record != nullptr) {
            if (record->GetValue() > 0) {
                m_Unit->SetMovesLeft(m_Unit->GetMovesLeft() + record->GetValue());
            }
            if (record->GetMoveStatus() != nullptr) {
                m_Unit->ApplyMoveStatus(*record->GetMoveStatus());
            }
        }
        SetOutcome(event, m_Unit->ContinueToDestination() != 0 ? OUTCOME_CONSUMED : OUTCOME_REFUSED);
        return;
    }
    if (event.GetResult() == OUTCOME_REFUSED) {
        m_Unit->CancelMove();
        m_Unit->ClearOrder();
        m_Unit->SetMovesLeft(0);
    }
}

void CUnitListener::OnOnSetPositionTile(CEvent& event)
{
    const CEventData_OnSetPositionTile* record = dynamic_cast<const CEventData_OnSetPositionTile*>(event.GetPayload());
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (record == nullptr || mapper == nullptr || m_Unit->IsInArmy()) {
        return;
    }
    if (record->GetOldTileX() == record->GetNewTileX() && record->GetOldTileY() == record->GetNewTileY()) {
        return;
    }
    mapper->QueueTileForStackUpdate(record->GetOldTileX(), record->GetOldTileY());
    mapper->QueueTileForStackUpdate(record->GetNewTileX(), record->GetNewTileY());
}

void CUnitListener::OnMoveIntoTile(CEvent& event)
{
    const CEventData_OnMoveIntoTile* record = dynamic_cast<const CEventData_OnMoveIntoTile*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    const int32_t enteringOwner = record->GetObject() != nullptr ? record->GetObject()->GetOwner() : -1;
    // Order state 1 watches for anyone else, state 2 for enemies only.
    if (m_Unit->GetOrderState() == 1) {
        if (enteringOwner != m_Unit->GetOwner()) {
            m_Unit->SetOrderState(0);
        }
    }
    else if (m_Unit->GetOrderState() == 2) {
        const IMobileObjectWorld* world = GetMobileObjectWorld();
        if (world != nullptr && m_Unit->GetOwner() != -1 && world->ArePlayersAtWar(m_Unit->GetOwner(), enteringOwner)) {
            m_Unit->SetOrderState(0);
        }
    }
}
