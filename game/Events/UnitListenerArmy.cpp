#include "game/Events/UnitListener.h"

#include "game/Events/UnitMoveEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/GameObjectPlayerQueries.h"

namespace
{
// Units join an army on its tile or the next one.
constexpr uint32_t MAX_JOIN_DISTANCE = 1;

// The world's unit of that id, with a reference; null without a world.
CUnit* FindWorldUnit(int32_t id)
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetUnitByID(id) : nullptr;
}
} // namespace

void CUnitListener::OnUnitJoinArmy(CEvent& event)
{
    const CEventData_JoinArmy* record = dynamic_cast<const CEventData_JoinArmy*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // The issuing machine joined the army when it posted.
    if (record->GetIssuedHere() != 0 &&
        record->GetIssuingPlayer() == GetGameObjectPlayerQueries().GetLocalPlayerIndex()) {
        return;
    }
    CUnit* leader = FindWorldUnit(record->GetLeaderID());
    if (leader == nullptr) {
        EchoDebugMessage("WARNING: Unit %d received \"JoinArmy\" message with leader unit ID %d, but can't find this unit",
                         m_Unit->GetObjectID(), record->GetLeaderID());
        return;
    }
    // A peer may join only its own units that stand together.
    if (IsFromPeer(event) && IsDecidingMachine() &&
        (leader->GetOwner() != m_Unit->GetOwner() ||
         CWorld::GetTileDistance(leader->GetTileX(), leader->GetTileY(), m_Unit->GetTileX(), m_Unit->GetTileY()) >
             MAX_JOIN_DISTANCE)) {
        EchoDebugMessage("ERROR: CUnitListener: player %d asked unit %d to join unit %d of player %d at "
                         "(%d, %d) from (%d, %d); refused",
                         record->GetSenderPlayer(), m_Unit->GetObjectID(), leader->GetObjectID(), leader->GetOwner(),
                         leader->GetTileX(), leader->GetTileY(), m_Unit->GetTileX(), m_Unit->GetTileY());
        leader->Release();
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    m_Unit->JoinArmyWith(leader);
    leader->Release();
}

void CUnitListener::OnLeaveArmySetDestination(CEvent& event)
{
    const CEventData_LeaveArmySetDestination* record =
        dynamic_cast<const CEventData_LeaveArmySetDestination*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    m_Unit->LeaveArmy();
    for (int32_t memberId : record->GetFollowers()) {
        CUnit* member = FindWorldUnit(memberId);
        if (member == nullptr) {
            continue;
        }
        // The list comes from the poster (a peer, the unit list): a unit of
        // another owner would be pulled out of its own army before the new
        // army refused it, and one in a city would join without leaving it.
        if (member != m_Unit && (member->GetOwner() != m_Unit->GetOwner() || member->IsInCity())) {
            EchoDebugMessage("WARNING: CUnitListener: \"Event_LeaveArmySetDestination\" of unit %d names unit %d, "
                             "which is not its owner's unit on the map; left out",
                             m_Unit->GetObjectID(), memberId);
        } else if (member != m_Unit) {
            m_Unit->AddArmyMember(member, 1);
        }
        member->Release();
    }

    // The new army's leader moves for all; without members that is the unit.
    CUnit* mover = m_Unit->GetArmy() != nullptr ? m_Unit->GetArmy() : m_Unit;
    mover->AddRef();
    if (record->GetTargetID() != -1) {
        CUnit* target = FindWorldUnit(record->GetTargetID());
        if (target != nullptr) {
            mover->SetDestinationTile(target->GetTileX(), target->GetTileY());
            target->Release();
        }
    }
    else {
        mover->SetDestinationTile(record->GetDestinationTile().m_X, record->GetDestinationTile().m_Y);
    }
    mover->Release();
}

void CUnitListener::OnLeaveArmyMoveToTile(CEvent& event)
{
    const CEventData_MoveToTile* record = dynamic_cast<const CEventData_MoveToTile*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    m_Unit->LeaveArmy();
    m_Unit->MoveToTile(record->GetTileX(), record->GetTileY());
}
