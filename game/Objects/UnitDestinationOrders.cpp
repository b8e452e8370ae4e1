// A unit's side of a move order: the order is built here and posted to the
// unit's listener, which plans the move on the machine that decides. A unit
// stationed in a city first leaves it, so its order names the destination
// tile and lets the handler choose the tile it leaves by.
#include "game/Objects/Unit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "engine/TerritoryGrid.h"
#include "game/City/City.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <set>
#include <vector>

namespace
{
// The city at the tile, with a reference for the caller; null without a
// world or city.
CCity* DestinationCityAt(int32_t x, int32_t y)
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetCityAtTile(x, y) : nullptr;
}
} // namespace

int32_t CUnit::RequestSetDestination(int32_t x, int32_t y, CBasicGameObject* target, int32_t refund)
{
    if (GetGameEventCenter() == nullptr) {
        return 0;
    }
    const CSectorMapper* mapper = GetSectorMapper();
    const SVector3 position = mapper != nullptr ? mapper->GetTilePosition(x, y, true) : SVector3();
    const int32_t targetId = target != nullptr ? target->GetObjectID() : -1;
    if (m_City == nullptr) {
        PostToOwnListener(CEventData_SetDestination::EVENT_NAME,
                          new (std::nothrow) CEventData_SetDestination(position, targetId, 0, refund));
        return 1;
    }
    CCity* city = DestinationCityAt(x, y);
    if (city != m_City) {
        // The refund belongs to plain steps; leaving a city has none.
        RequestLeaveCitySetDestination(x, y, target, 0, std::deque<CGridPoint>());
    }
    if (city != nullptr) {
        city->Release();
    }
    return 1;
}

int32_t CUnit::RequestSetDestinationToPosition(const SVector3& position, CBasicGameObject* target, int32_t refund)
{
    if (GetGameEventCenter() == nullptr) {
        return 0;
    }
    const int32_t targetId = target != nullptr ? target->GetObjectID() : -1;
    if (m_City == nullptr) {
        PostToOwnListener(CEventData_SetDestination::EVENT_NAME,
                          new (std::nothrow) CEventData_SetDestination(position, targetId, 0, refund));
        return 1;
    }
    const CSectorMapper* mapper = GetSectorMapper();
    const int32_t x = mapper != nullptr ? mapper->WorldToTileX(int32_t(position.x)) : -1;
    const int32_t y = mapper != nullptr ? mapper->WorldToTileY(int32_t(position.y)) : -1;
    CCity* city = DestinationCityAt(x, y);
    if (city != m_City) {
        RequestLeaveCitySetDestination(x, y, target, 0, std::deque<CGridPoint>());
    }
    if (city != nullptr) {
        city->Release();
    }
    return 1;
}

int32_t CUnit::RequestSetDestinationToObject(CBasicGameObject* object)
{
    if (object == nullptr) {
        return 0;
    }
    return RequestSetDestination(object->GetTileX(), object->GetTileY(), object, 0);
}

int32_t CUnit::RequestSetDestinationToCity(CCity* city)
{
    if (city == nullptr) {
        return 0;
    }
    return RequestSetDestination(city->GetHubTileX(), city->GetHubTileY(), nullptr, 0);
}

int32_t CUnit::LeaveArmyAndSetDest(int32_t x, int32_t y)
{
    // A member leaves; a leader hands its army to the member that leads
    // next; a unit in no army only logs (LeaveArmy). The order goes out in
    // every case.
    LeaveArmy();
    RequestSetDestination(x, y, nullptr, 0);
    return 1;
}

int32_t CUnit::GetMoveTargetTile(int32_t x, int32_t y, int32_t& outX, int32_t& outY)
{
    outX = -1;
    outY = -1;
    if (IsCityGuardian() || IsCasting() != 0) {
        return 0;
    }
    if (!CanEnterTile(x, y, 0) && x != -1 && y != -1) {
        return 0;
    }
    SmartPtr<CCity> atTile;
    atTile.Attach(DestinationCityAt(x, y));
    if (m_City != nullptr && atTile.Get() == m_City) {
        // Ordered onto its own city: any exit found will do.
        m_City->FindExitTile(outX, outY, this, x, y, 1);
        return outX != -1 ? 1 : 0;
    }
    // Not stationed: there is no city to leave, and the answer is 0.
    return GetCityExitTile(x, y, outX, outY);
}

bool CUnit::CanMoveToTile(int32_t x, int32_t y)
{
    // Not CanMove: an army's members and a city's units are off the map's
    // lists (unregistered), yet the unit list sends them out.
    if (IsDestroyed() || GetMovesLeft() <= 0 || IsImmobilized() != 0 || m_City != nullptr) {
        return false;
    }
    if (!CanEnterTile(x, y, 0)) {
        return false;
    }
    return (x == GetTileX() && y == GetTileY()) || CanReach(x, y);
}

bool CUnit::CanLeaveCityTo(int32_t x, int32_t y)
{
    if (m_City == nullptr || IsDestroyed() || GetMovesLeft() <= 0 || IsImmobilized() != 0) {
        return false;
    }
    // The same test the leave order's handler makes on the deciding machine.
    int32_t exitX = -1;
    int32_t exitY = -1;
    return GetMoveTargetTile(x, y, exitX, exitY) != 0 && exitX != -1;
}

bool CUnit::HasOrganizedAbility() const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifierInstance* instance : m_ModifierInstances) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier != nullptr && platform::EqualsNoCase(modifier->Attribute.c_str(), "UnlockUnitAbility") &&
            platform::EqualsNoCase(modifier->StrVal.c_str(), "Organized")) {
            return true;
        }
    }
    return false;
}

int32_t CUnit::GrantMoveRefund(int32_t x, int32_t y)
{
    if (m_MoveRefundDue <= 0) {
        return 0;
    }
    int32_t refund = GetWorldTileMovementCost(x, y);
    if (refund > m_MoveRefundDue) {
        refund = m_MoveRefundDue;
    }
    if (refund < 0) {
        refund = 0;
    }
    m_MoveRefundDue -= refund;
    SetMovesLeft(GetMovesLeft() + refund);
    return refund;
}

void CUnit::UpdateSight()
{
    UpdateSightAndFirstContact();
}

void CUnit::UpdateSightAndFirstContact()
{
    CMobileGameObject::UpdateSight();
    CWorld* world = GetWorld();
    if (world == nullptr || GetOwner() == -1 || GetOwner() != world->LocalPlayerIndex) {
        return;
    }
    CPlayer* local = world->GetLocalPlayer();
    if (local == nullptr || !world->HasUnmetPlayer(world->LocalPlayerIndex)) {
        return;
    }
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr || mapper->GetTerritoryGrid() == nullptr) {
        return;
    }
    // The square may reach past the map's edge; the grid keeps to its own.
    const int32_t radius = GetSightRadius();
    std::set<int32_t> owners;
    mapper->GetTerritoryGrid()->CollectOwnersInRect(owners, GetTileX() - radius, GetTileY() - radius,
                                                    GetTileX() + radius, GetTileY() + radius);
    for (int32_t owner : owners) {
        if (owner == -1 || owner == world->LocalPlayerIndex || local->GetRelationLevelWith(owner) != 0.0f) {
            continue;
        }
        local->RequestFirstContact(owner, world->TurnNumber);
        if (CPlayer* other = world->GetPlayer(owner)) {
            other->RequestFirstContact(world->LocalPlayerIndex, world->TurnNumber);
        }
    }
}

void CUnit::RemoveDeadArmyMembers()
{
    std::vector<CUnit*> dead;
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        for (uint32_t index = 0; index < GetArmyMemberCount(); ++index) {
            CUnit* member = GetArmyMember(index);
            if (member == nullptr) {
                continue;
            }
            if (member->IsDestroyed() || member->GetHitPoints() < 1) {
                dead.push_back(member);
            }
            else {
                member->Release();
            }
        }
    }
    for (CUnit* member : dead) {
        member->LeaveArmy();
        if (!member->IsDestroyed() && member->HasDeathWard() == 0) {
            member->Destroy(1, 1);
        }
        member->Release();
    }
    m_PowerRatingDirty = 1;
}

CUnit* CUnit::FindNearestKnownForeignUnit(uint32_t& distance, int32_t atWarOnly) const
{
    distance = UINT32_MAX;
    CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    if (owner == nullptr) {
        return nullptr;
    }
    CPlayer::ObjectList known;
    owner->CollectKnownObjects(OBJECT_KIND_UNIT, known);
    CUnit* nearest = nullptr;
    for (CBasicGameObject* object : known) {
        CUnit* unit = dynamic_cast<CUnit*>(object);
        const CPlayer* other = unit != nullptr ? world->GetPlayer(unit->GetOwner()) : nullptr;
        if (unit == nullptr || unit->GetOwner() == GetOwner() || other == nullptr || other->IsDead() != 0 ||
            (atWarOnly != 0 && !owner->IsAtWarWith(unit->GetOwner()))) {
            continue;
        }
        const uint32_t away = CWorld::GetTileDistance(GetTileX(), GetTileY(), unit->GetTileX(), unit->GetTileY());
        if (away < distance) {
            distance = away;
            if (nearest != nullptr) {
                nearest->Release();
            }
            nearest = unit;
            nearest->AddRef();
        }
    }
    for (CBasicGameObject* object : known) {
        object->Release();
    }
    return nearest;
}
