// Units stationed in a city: they leave the map and join the group of the
// city's hub, one by one (an army's members before their leader), and come
// back onto the map on the hub's tile when they leave.
#include "game/City/City.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/Unit.h"

#include <vector>

CSelectableObject* CCity::PeekHubGroup() const
{
    if (m_Hub == nullptr) {
        return nullptr;
    }
    // The city holds its own reference on the hub while it stands.
    return dynamic_cast<CSelectableObject*>(m_Hub->GetGameObject());
}

int32_t CCity::StationUnit(CUnit* unit)
{
    CSelectableObject* hub = PeekHubGroup();
    if (hub == nullptr || unit == nullptr) {
        return 0;
    }
    SmartPtr<CUnit> held(unit);
    const uint32_t countBefore = hub->GetGroupedObjectCount();

    // The members come first, last to first, each stationed on its own.
    while (unit->GetArmyMemberCount() != 0) {
        const uint32_t last = unit->GetArmyMemberCount() - 1;
        CUnit* member = nullptr;
        unit->RemoveArmyMemberAt(last, &member, 1, 1);
        if (member == nullptr) {
            break;
        }
        StationUnit(member);
        member->Release();
    }

    int32_t joined = 0;
    {
        CRecursiveLockGuard hold(m_StateLock);
        joined = hub->AddToGroup(unit);
    }
    if (joined != 0) {
        // Outside the state lock: placing the unit on the city's tile updates
        // its sight, which asks the players' relations (their lock comes
        // first in the lock order).
        unit->SetCity(this);
        unit->RemoveSightSource();
        ApplyObjectModifiers(unit, 0);
        unit->RequestEnterCity(this);
    }
    if (joined != 0 && countBefore == 0) {
        // An occupied city is worth defending again.
        UpdateDefenseStrength();
    }
    return joined;
}

CUnit* CCity::UnstationUnitAt(int32_t index)
{
    CSelectableObject* hub = PeekHubGroup();
    if (hub == nullptr || index < 0 || uint32_t(index) >= hub->GetGroupedObjectCount()) {
        return nullptr;
    }
    CBasicGameObject* object = hub->GetGroupedObject(uint32_t(index));
    hub->RemoveGroupedObject(uint32_t(index));
    CUnit* unit = dynamic_cast<CUnit*>(object);
    if (unit == nullptr) {
        if (object != nullptr) {
            object->Release();
        }
        return nullptr;
    }
    ApplyObjectModifiers(unit, 1);
    unit->ClearCity();
    if (unit->IsDestroyed()) {
        return unit;
    }
    unit->SetRegistered(true);
    unit->UpdateSightSource(false);
    unit->SetAnimationStatus(0);
    if (hub->GetGroupedObjectCount() == 0) {
        UpdateDefenseStrength();
    }
    return unit;
}

void CCity::UnstationUnit(CUnit* unit)
{
    CSelectableObject* hub = PeekHubGroup();
    if (hub != nullptr && unit != nullptr) {
        for (uint32_t index = 0; index < hub->GetGroupedObjectCount(); ++index) {
            SmartPtr<CBasicGameObject> member;
            member.Attach(hub->GetGroupedObject(index));
            if (member.Get() == unit) {
                SmartPtr<CUnit> out;
                out.Attach(UnstationUnitAt(int32_t(index)));
                UpdateDefenseStrength();
                return;
            }
        }
    }
    UpdateDefenseStrength();
}

bool CCity::HasRoomToStation(const CUnit& unit) const
{
    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t limit = defs != nullptr ? defs->MaxStationedUnitCount : SOrvaneRuleValues{}.MaxStationedUnitCount;
    return limit >= CountStationedObjects(ANY_OWNER, true) + int32_t(unit.GetArmyMemberCount()) + 1;
}


void CCity::RefitGuardians()
{
    // Collected first: taking new equipment recomputes a unit's stats, which
    // must not run while the hub's group is being walked.
    std::vector<SmartPtr<CUnit>> guardians;
    CSelectableObject* hub = PeekHubGroup();
    for (uint32_t i = 0; hub != nullptr && i < hub->GetGroupedObjectCount(); ++i) {
        SmartPtr<CBasicGameObject> object;
        object.Attach(hub->GetGroupedObject(i));
        CUnit* unit = dynamic_cast<CUnit*>(object.Get());
        if (unit != nullptr && !unit->IsDestroyed() && unit->IsCityGuardian()) {
            guardians.emplace_back(unit);
        }
    }
    for (const SmartPtr<CUnit>& guardian : guardians) {
        const CUnitType* type = guardian->GetUnitType();
        // Only a type with upgrade rules has anything new to hand out.
        if (type == nullptr || !type->HasEquipmentUpgrades()) {
            continue;
        }
        std::vector<CGameItemType*> equipment;
        type->GetEquipmentForPlayer(equipment, guardian->GetOwner(), nullptr);
        guardian->SetEquipment(equipment);
        ReleaseAllAndClear(equipment);
    }
}
