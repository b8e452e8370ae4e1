// The world listener's goodie-hut events: a unit's visit and a new hut.
#include "game/Events/WorldListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"
#include "game/World/WorldSaveSections.h"

// There is no deciding-machine test here, so each machine that handles the event runs the hut's
// own entry step. Hut and unit are looked up by id at this moment, and the visit is dropped
// quietly if either one is not found.
void CWorldListener::OnGoodieHutIntersect(CWorld& world, CEvent& event)
{
    CEventData_GoodieHutIntersect* record = dynamic_cast<CEventData_GoodieHutIntersect*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    SmartPtr<CGoodieHut> hut;
    hut.Attach(world.GetGoodieHutByID(record->GetHutID(), false));
    SmartPtr<CUnit> unit;
    unit.Attach(world.GetUnitByID(record->GetUnitID()));
    if (hut.Get() != nullptr && unit.Get() != nullptr) {
        hut->OnEnter(unit.Get(), record);
    }
}

// The hut comes from one of two sources: the archive in the record, or else the type name, tile
// and creation value. Both paths meet at the null check below, which marks the event consumed when
// no hut came out.
void CWorldListener::OnSpawnGoodieHut(CWorld& world, CEvent& event)
{
    CEventData_SpawnGoodieHut* record = dynamic_cast<CEventData_SpawnGoodieHut*>(event.GetPayload());
    if (record == nullptr || !IsDecidingMachine()) {
        return;
    }
    SmartPtr<CGoodieHut> hut;
    CSaveArchive* archive = record->GetHut().GetArchive();
    // A present archive settles the path: if it does not load, the hut stays null and is not built
    // from the type name instead.
    if (record->GetHut().IsPresent() && archive != nullptr) {
        CGoodieHut* loaded = nullptr;
        if (LoadGoodieHutRecord(world, archive, true, &loaded) != 0) {
            hut.Attach(loaded);
        }
    } else {
        SmartPtr<CGoodieHutType> type;
        type.Attach(FindGoodieHutType(record->GetHutTypeName().c_str()));
        if (type.Get() == nullptr) {
            EchoDebugMessage("WARNING: Event_SpawnGoodieHut: no goodie hut type '%s'",
                             record->GetHutTypeName().c_str());
            SetOutcome(event, OUTCOME_CONSUMED);
            return;
        }
        CGoodieHut* made = nullptr;
        const char* name = record->GetHutName().empty() ? nullptr : record->GetHutName().c_str();
        world.CreateGoodieHut(name, record->GetColumn(), record->GetRow(), type.Get(), record->GetCreationValue(),
                              nullptr, false, &made, false);
        hut.Attach(made);
        // Only a hut made from a type takes the record's level, and a level of 0 or less leaves it
        // without an override. The override is in place before any guardians are spawned below.
        if (hut.Get() != nullptr && record->GetLevel() > 0) {
            hut->SetLevelOverride(record->GetLevel());
        }
    }
    if (hut.Get() == nullptr) {
        SetOutcome(event, OUTCOME_CONSUMED);
        return;
    }
    // Huts of the map get their guardians at turn zero; a hut made later
    // gets them now.
    if (world.HasGameStarted != 0) {
        hut->SpawnGuardians();
    }
}
