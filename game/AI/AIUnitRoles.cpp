// The computer opponent's unit roles: each unit type is sorted once into
// the role the opponent trains and orders it by, and the units are counted
// by role when the orders start.
#include "game/AI/AIOpponent.h"

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AITurnProfile.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/World/IGameContext.h"
#include "platform/os/AsciiText.h"

#include <deque>
#include <mutex>

namespace
{
// The unit types are definitions every computer player shares: the role is
// written under this lock only, and read under it.
std::mutex& UnitRoleLock()
{
    static std::mutex lock;
    return lock;
}

int32_t ClassifyLocked(CUnitType* type)
{
    if (type->GetAIUnitRole() == CAIOpponent::ROLE_NONE) {
        type->SetAIUnitRole(CAIOpponent::ClassifyUnitType(type));
    }
    return type->GetAIUnitRole();
}
} // namespace

int32_t CAIOpponent::ClassifyUnitType(const CUnitType* type)
{
    if (type == nullptr) {
        return ROLE_NONE;
    }
    if (type->IsCaravan() != 0) {
        return ROLE_TRADER;
    }
    if (type->CanBuildTown()) {
        return ROLE_FOUNDER;
    }
    if (platform::EqualsNoCase(type->GetAbilityText().c_str(), "Scout") ||
        type->HasSelectedAbilityBonusOption("Scout")) {
        return ROLE_SCOUT;
    }
    // The first bow or staff, or the first mount, in list order decides.
    for (int32_t i = 0; i < type->GetEquipmentCount(); ++i) {
        SmartPtr<CGameItemType> item;
        item.Attach(type->GetEquipmentByIndex(i));
        if (!item) {
            continue;
        }
        if (item->IsRangedWeapon()) {
            return ROLE_RANGED;
        }
        if (item->IsMount()) {
            return ROLE_MOUNTED;
        }
    }
    return ROLE_FIGHTER;
}

void CAIOpponent::ClassifyUnitTypes()
{
    std::lock_guard<std::mutex> hold(UnitRoleLock());
    const int32_t count = GetUnitTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(i));
        if (type) {
            ClassifyLocked(type.Get());
        }
    }
}

int32_t CAIOpponent::GetUnitTypeRole(CUnitType* type)
{
    if (type == nullptr) {
        return ROLE_NONE;
    }
    std::lock_guard<std::mutex> hold(UnitRoleLock());
    return ClassifyLocked(type);
}

void CAIOpponent::OrderUnits()
{
    CAITurnPhaseTimer phaseTimer(EAITurnPhase::UnitOrders);
    if (GetGameContext().IsCampaign()) {
        {
            CAITurnPhaseTimer behaviorsTimer(EAITurnPhase::OrdersBehaviors);
            RunUnitBehaviors();
        }
        CAITurnPhaseTimer sovereignTimer(EAITurnPhase::OrdersSovereign);
        OrderSovereign();
        return;
    }
    m_DefenceLeft.clear();
    m_WarSovereignPower = -1;
    {
        CAITurnPhaseTimer groupsTimer(EAITurnPhase::OrdersArmyGroups);
        OrganizeArmyGroups();
    }
    {
        CAITurnPhaseTimer behaviorsTimer(EAITurnPhase::OrdersBehaviors);
        RunUnitBehaviors();
    }
    // Every role starts again from 0: a count carried over from the last
    // turn would only grow.
    std::array<int32_t, ROLE_COUNT> counts{};
    ForEachUnit([&](CUnit* unit) {
        if (unit == nullptr) {
            return;
        }
        const bool caravan = GetUnitTypeRole(unit->GetUnitType()) == ROLE_TRADER;
        if (unit->IsDestroyed() || caravan) {
            if (unit->IsInArmyGroup()) {
                LeaveArmyGroup(unit);
            }
            if (caravan && unit->IsInArmy() && !unit->IsDestroyed()) {
                unit->RequestLeaveArmySetDestination(unit->GetTileX(), unit->GetTileY(), nullptr,
                                                     std::deque<CGridPoint>());
            }
        }
        if (unit->IsDestroyed() || unit->GetOwner() != GetPlayerIndex() || unit->GetAIUnitBehavior() != nullptr) {
            return;
        }
        OrderOwnUnit(unit, counts);
    });
    for (size_t role = 0; role < counts.size(); ++role) {
        m_RoleCounts[role].store(counts[role]);
    }
}

void CAIOpponent::CountUnitRoles()
{
    // Every role starts again from 0: a count carried over from the last
    // turn would only grow.
    std::array<int32_t, ROLE_COUNT> counts{};
    ForEachUnit([&](CUnit* unit) {
        if (unit == nullptr || unit->IsDestroyed() || unit->GetOwner() != GetPlayerIndex() ||
            unit->GetAIUnitBehavior() != nullptr) {
            return;
        }
        const int32_t role = GetUnitTypeRole(unit->GetUnitType());
        if (role > ROLE_NONE && role < ROLE_COUNT) {
            ++counts[size_t(role)];
        }
    });
    for (size_t role = 0; role < counts.size(); ++role) {
        m_RoleCounts[role].store(counts[role]);
    }
}

int32_t CAIOpponent::GetUnitRoleCount(int32_t role) const
{
    return role > ROLE_NONE && role < ROLE_COUNT ? m_RoleCounts[size_t(role)].load() : 0;
}
