/*
 * Applies events that alter things already in the world: quest locations, names, forests and units
 * that must leave a tile. Each handler casts the payload to the record it expects and changes
 * nothing if the cast fails. It then finds its target by id or position, since the target may be
 * gone by the time the event is handled. None of them asks which machine decides, so every machine
 * that handles the event works from the same record.
 */
#include "game/Events/WorldListener.h"

#include "engine/Core/Event.h"
#include "engine/Core/RecursiveLock.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Events/SpawnUnitPlacement.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Player/Dynasty.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

namespace
{
// The animation status of a unit pushed off its tile.
constexpr int32_t DISPLACED_ANIMATION_STATUS = 18;
}   // namespace

void CWorldListener::OnDestroyQuestLocation(CWorld& world, CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_DestroyQuestLocation*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // Held from the bounds check to the end of the function, so code that takes the same lock
    // cannot resize the list between the check and the use of the slot.
    CRecursiveLockGuard hold(world.QuestLocationLock);
    const int32_t position = record->GetPosition();
    if (position < 0 || size_t(position) >= world.QuestLocations.size()) {
        return;
    }
    // The location is marked destroyed and unregistered, but this handler does not erase its slot,
    // because events name locations by their position in the list.
    CQuestLocation* location = world.QuestLocations[size_t(position)];
    if (location != nullptr) {
        location->SetDestroyed(true, true);
        location->SetRegistered(false);
    }
}

void CWorldListener::OnRenameObject(CWorld& world, CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_RenameObject*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    if (record->GetKind() == CEventData_RenameObject::KIND_IMPROVEMENT) {
        CImprovement* improvement = world.GetImprovementByID(record->GetObjectID());
        if (improvement == nullptr) {
            return;
        }
        if (!improvement->IsDestroyed()) {
            improvement->SetName(record->GetName());
        }
        // The improvement lookup gives a counted reference, so it is released whether or not the
        // name was changed. The unit branch leaves this to its smart pointer.
        improvement->Release();
    }
    else if (record->GetKind() == CEventData_RenameObject::KIND_UNIT) {
        SmartPtr<CUnit> unit = FindWorldUnitByID(world, record->GetObjectID());
        if (unit.Get() == nullptr || unit->IsDestroyed()) {
            return;
        }
        unit->SetName(record->GetName());
        // A member of its owner's family carries the new name too.
        CPlayer* owner = world.GetPlayer(unit->GetOwner());
        // The dynasty is asked by unit rather than by name, and an owner without a dynasty simply
        // skips this step.
        if (owner != nullptr && owner->GetDynasty() != nullptr) {
            owner->GetDynasty()->RenameMemberOfUnit(unit.Get(), record->GetName().c_str());
        }
    }
    else {
        // An unknown kind changes nothing and so skips the refreshes below.
        return;
    }
    RefreshMainScreen(EVENT_RENAME_OBJECT);
    GetGamePresentation().RefreshLoreBook();
}

void CWorldListener::OnRenameCity(CWorld& world, CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_RenameCity*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    CCity* city = world.GetCityByID(record->GetCityID());
    if (city == nullptr) {
        return;
    }
    city->SetCityName(record->GetName().c_str());
    city->Release();
    RefreshMainScreen(EVENT_RENAME_CITY);
    GetGamePresentation().RefreshLoreBook();
}

void CWorldListener::OnDestroyForest(CWorld& world, CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_DestroyForest*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // The forest goes and its world-map tile becomes plain land; a battle
    // map's tile keeps its terrain.
    const bool tactical = record->GetTacticalFlag() != 0;
    world.DestroyForestAtTile(record->GetColumn(), record->GetRow(),
                              tactical ? -1 : GetTerrainTypeIndexByName("Land"), tactical ? 1 : 0);
    const COrvaneDefs* defs = GetGlobalDefs();
    // A paying player of -1 means that nobody pays; the forest has already been removed by then,
    // with or without a payer.
    CPlayer* payer = record->GetPayingPlayer() != -1 ? world.GetPlayer(record->GetPayingPlayer()) : nullptr;
    // Gold is charged by negating the constant, so a cost of 25 changes Gold by -25, while the
    // materials constant is added as it stands.
    if (payer != nullptr && defs != nullptr) {
        // The price comes from this machine's own constants, never from the
        // record: the sender check above has made sure the payer asked.
        payer->AdjustResource("Gold", -defs->CostToClearForest, 0, 0.0f, 1);
        payer->AdjustResource("Materials", defs->MaterialsForClearingForest, 0, 0.0f, 1);
        // The argument is 1 only on the machine whose local player is the payer.
        payer->MarkResourcesDirty(record->GetPayingPlayer() == world.LocalPlayerIndex ? 1 : 0);
    }
    RefreshMainScreen(EVENT_DESTROY_FOREST);
}

void CWorldListener::OnDisperseUnitsAtTile(CWorld& world, CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_DisperseUnitsAtTile*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < record->GetEntryCount(); ++i) {
        int32_t unitId = -1;
        int32_t column = -1;
        int32_t row = -1;
        // An entry that cannot be read, or whose unit is not found below, is skipped without
        // stopping the rest.
        if (record->GetEntry(i, unitId, column, row) == 0) {
            continue;
        }
        SmartPtr<CUnit> unit = FindWorldUnitByID(world, unitId);
        if (unit.Get() == nullptr) {
            continue;
        }
        // Army ties are cut before the move, so that a unit sent to its own target tile is no
        // longer bound to an army whose units may go elsewhere.
        if (unit->IsInArmy()) {
            unit->LeaveArmy();
        }
        else if (unit->IsArmy()) {
            // A leader leaves by letting its members go: each is dispersed
            // by its own entry.
            for (const SmartPtr<CUnit>& other : CollectWorldUnitsAtTile(world, unit->GetTileX(), unit->GetTileY())) {
                // The tile may also hold units outside this army, and those are left alone.
                // Members are searched for on the leader's present tile, so this loop has to run
                // before the leader is moved.
                if (other->GetArmy() == unit.Get()) {
                    other->LeaveArmy();
                }
            }
        }
        // Units slide to the target tile once they have a displacement
        // animation; until then they are placed there at once.
        unit->SetTilePosition(column, row, 0.0f, 0.0f, true);
        unit->SetAnimationStatus(DISPLACED_ANIMATION_STATUS);
        // A move still under way was planned from the tile the unit has just left.
        unit->CancelMove();
    }
}
