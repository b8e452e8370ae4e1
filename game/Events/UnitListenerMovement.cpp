#include "game/Events/UnitListener.h"

#include "game/City/City.h"
#include "game/Events/EventData_OnMoveIntoTile.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/SectorMapper.h"
#include "engine/GameObjectPlayerQueries.h"

#include <algorithm>
#include <cstdint>

// The move orders carry world positions and tiles as the poster saw them;
// the deciding machine plans the move and, in a networked game, writes its
// result (a move status) back into the record for the other machines.

namespace
{
// Moves left raised by a record's count: summed in 64 bits and held at the
// 32-bit limit, as the count is whatever number a peer sent.
int32_t AddRecordMoves(int32_t moves, int32_t added)
{
    return int32_t(std::clamp<int64_t>(int64_t(moves) + added, INT32_MIN, INT32_MAX));
}
} // namespace

bool CUnitListener::ApplyMoveRefund(const CEventData_SetDestination& record, int32_t tileX, int32_t tileY)
{
    if (record.GetOptionB() == 0) {
        return true;
    }
    // Only this machine's own record of a step paid for and not made grants
    // moves back; the flag alone never does.
    if (m_Unit->GetMoveRefundDue() > 0) {
        m_Unit->GrantMoveRefund(tileX, tileY);
        return true;
    }
    if (record.GetSenderPlayer() == COrvaneEventData::LOCAL_SENDER) {
        return true;
    }
    EchoDebugMessage("ERROR: CUnitListener: player %d sent \"Event_SetDestination\" with a refund of moves for unit %d, "
                     "which is owed none; refused",
                     record.GetSenderPlayer(), m_Unit->GetObjectID());
    return false;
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
        // Truncated with a check: the record's floats may be anything.
        tileX = mapper->PositionToTileX(position.x);
        tileY = mapper->PositionToTileY(position.y);
    }

    // A client takes the host's result, moves left included.
    if (!IsDecidingMachine()) {
        if (record->GetMoveStatus() != nullptr) {
            m_Unit->ApplyMoveStatus(*record->GetMoveStatus());
        }
        return;
    }
    // Option B is the refund flag, option A the move mode.
    if (!ApplyMoveRefund(*record, tileX, tileY)) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }

    CWorld* world = GetWorld();
    CCity* city = (world != nullptr && mapper != nullptr) ? world->GetCityAtTile(tileX, tileY) : nullptr;
    if (city != nullptr) {
        // The unit remembers the city it sets out for and is stationed
        // there when it arrives.
        m_Unit->MoveIntoCity(city, position);
    }
    else {
        m_Unit->ForgetDestinationCity();
        m_Unit->CancelMove();
        if (record->GetTargetID() != -1) {
            m_Unit->FollowUnit(record->GetTargetID());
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

void CUnitListener::OnLeaveCitySetDestination(CEvent& event)
{
    auto* record = dynamic_cast<CEventData_LeaveCitySetDestination*>(event.GetPayload());
    if (record == nullptr || event.GetResult() == OUTCOME_REFUSED) {
        return;
    }
    const CGridPoint destination = record->GetDestinationTile();
    if (IsDecidingMachine()) {
        int32_t exitX = -1;
        int32_t exitY = -1;
        if (m_Unit->GetMoveTargetTile(destination.m_X, destination.m_Y, exitX, exitY) == 0 || exitX == -1) {
            SetOutcome(event, OUTCOME_REFUSED);
            return;
        }
        record->SetExitTile(exitX, exitY);
    }
    const CGridPoint exit = record->GetExitTile();
    if (exit.m_X == -1) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // Out of the city by the exit tile; the listed units leave with the unit
    // as its army. Each leaves the city's garrison too, or the city would
    // go on counting it (until a load rebuilt the garrison without it).
    SmartPtr<CCity> city(m_Unit->GetCity());
    if (city) {
        city->UnstationUnit(m_Unit);
    }
    m_Unit->SetCity(nullptr);
    m_Unit->SetTilePosition(exit.m_X, exit.m_Y, 0.0f, 0.0f, true);
    for (int32_t memberId : record->GetFollowers()) {
        CWorld* world = GetWorld();
        CUnit* member = world != nullptr ? world->GetUnitByID(memberId) : nullptr;
        if (member == nullptr) {
            continue;
        }
        // The list comes from the poster (a peer, the unit list): only the
        // unit's own companions in the same city go along; anyone else
        // would lose the city it stands in without leaving it.
        if (member != m_Unit &&
            (!city || member->GetCity() != city.Get() || member->GetOwner() != m_Unit->GetOwner())) {
            EchoDebugMessage("WARNING: CUnitListener: \"Event_LeaveCitySetDestination\" of unit %d names unit %d, "
                             "which is not its owner's unit in its city; left out",
                             m_Unit->GetObjectID(), memberId);
        } else if (member != m_Unit) {
            city->UnstationUnit(member);
            member->SetCity(nullptr);
            m_Unit->AddArmyMember(member, 0);
        }
        member->Release();
    }
    if (record->GetTargetID() != -1) {
        m_Unit->FollowUnit(record->GetTargetID());
    }
    else {
        m_Unit->SetDestinationTile(destination.m_X, destination.m_Y);
    }
    // Out of the city the unit is one of its player's movers again (a
    // stationed unit is on no order list): listed now, it walks on this
    // turn, as it would once a load had rebuilt the lists.
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(m_Unit->GetOwner()) : nullptr;
    if (owner != nullptr && m_Unit->GetMovesLeft() > 0) {
        owner->UpdateUnitAwaitingOrders(m_Unit);
    }
    SetOutcome(event, OUTCOME_APPLIED);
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
    // The first option is the stop's reset: it ends a follow order too.
    // Stopping (not only cancelling the path) also brings the unit's sight
    // and animation up to where it stands.
    m_Unit->StopMove(record->GetFirstOption() != 0 ? 1 : 0);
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
        m_Unit->SetMovesLeft(AddRecordMoves(m_Unit->GetMovesLeft(), record->GetValue()));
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
                m_Unit->SetMovesLeft(AddRecordMoves(m_Unit->GetMovesLeft(), record->GetValue()));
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
        const CPlayer* owner = m_Unit->GetOwner() != -1 ? PeekWorldPlayer(m_Unit->GetOwner()) : nullptr;
        if (owner != nullptr && owner->IsAtWarWith(enteringOwner)) {
            m_Unit->SetOrderState(0);
        }
    }
}

void CUnitListener::OnCollisionDetection(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_UnitCollisionDetection*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    const int32_t code = record->GetCollisionKind();
    const int32_t x = record->GetTileX();
    const int32_t y = record->GetTileY();
    if (IsDecidingMachine()) {
        // The owner's machine asks for a step it is about to take or tells
        // of the tile it reached: the next tile or its own. Any other tile
        // would let it meet what stands anywhere on the map. In 64 bits: the
        // record's coordinates are any 32-bit numbers a peer sends.
        const int64_t dx = int64_t(x) - m_Unit->GetTileX();
        const int64_t dy = int64_t(y) - m_Unit->GetTileY();
        const bool near = code == CMobileGameObject::COLLISION_ARRIVAL ? dx == 0 && dy == 0
                                                                       : dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
        if (!near || (code != CMobileGameObject::COLLISION_BEFORE_STEP &&
                      code != CMobileGameObject::COLLISION_ARRIVAL)) {
            EchoDebugMessage("%s: CUnitListener: collision %d at %d, %d for unit %d at %d, %d refused",
                             RefusalLevel(event), code, x, y, m_Unit->GetObjectID(), m_Unit->GetTileX(),
                             m_Unit->GetTileY());
            SetOutcome(event, OUTCOME_REFUSED);
            return;
        }
    } else {
        // Another machine replays only its own unit's request.
        const int32_t local = GetGameObjectPlayerQueries().GetLocalPlayerIndex();
        if (record->GetIssuingPlayer() != local) {
            return;
        }
    }
    const int stopped = m_Unit->ResolveCollision(code, x, y, nullptr);
    if (code == CMobileGameObject::COLLISION_ARRIVAL && m_Unit->IsAtDestination()) {
        m_Unit->CancelMove();
    }
    if (IsDecidingMachine()) {
        SetOutcome(event, stopped != 0 ? OUTCOME_REFUSED : OUTCOME_APPLIED);
    }
}

void CUnitListener::OnCrossForeignTerritory(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_UnitCrossForeignTerritory*>(event.GetPayload());
    if (record == nullptr || record->GetValue() == -1 ||
        m_Unit->GetOwner() != GetGameObjectPlayerQueries().GetLocalPlayerIndex()) {
        return;
    }
    // The territory's owner speaks to the player whose unit entered.
    GetGamePresentation().OpenConversationPopupAboutUnit("Talk_EnteringForeignTerritory", record->GetValue(),
                                                         m_Unit->GetOwner(), m_Unit);
}
