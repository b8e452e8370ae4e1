/*
 * Carries out the spawning and razing of resource hoards on the world and reports whether anything
 * was applied. A spawn runs on the deciding machine as a chain of checks, then creates the hoard
 * and stores it in the event's own record, so the save has to follow the creation. Razing has no
 * such restriction and passes the record's tile and player straight to the world.
 */
#include "game/Events/WorldListenerHoards.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SaveArchive.h"
#include "engine/SectorMapper.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Events/HoardEventRecords.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Events/WorldListener.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/HoardSaveRecords.h"
#include "game/World/World.h"

int ApplySpawnResourceHoard(CWorld& world, CEvent& event)
{
    auto* record = dynamic_cast<CEventData_SpawnResourceHoard*>(event.GetPayload());
    if (record == nullptr || !CWorldListener::IsDecidingMachine()) {
        return 0;
    }
    const int32_t x = record->GetColumn();
    const int32_t y = record->GetRow();
    if (!world.IsTileOnMap(x, y)) {
        EchoDebugMessage("WARNING: Event_SpawnResourceHoard: tile %d,%d lies off the map", x, y);
        return 0;
    }
    // This comes before the test for a hoard already in the record, so the prop is removed in that
    // case too. The lookup hands over a reference, which is released once the prop is marked
    // destroyed and unregistered.
    if (record->GetFirstFlag() != 0) {
        if (CWorldProp* prop = world.GetWorldPropAtTile(x, y, false)) {
            prop->SetDestroyed(true, true);
            prop->SetRegistered(false);
            prop->Release();
        }
    }
    if (record->GetHoard().IsPresent()) {
        // Made already (the host's record read back): nothing to make twice.
        return 1;
    }
    // The same flag picks the type lookup here and the create call below; the two must agree, or a
    // shard type would reach the resource path.
    const bool shard = record->GetSpecialFlag() != 0;
    const char* typeName = record->GetResourceTypeName().c_str();
    CResourceType* type = shard ? FindResourceShardType(typeName) : FindResourceTypeTimed(typeName);
    if (type == nullptr) {
        EchoDebugMessage("WARNING: Event_SpawnResourceHoard: no %s type '%s'", shard ? "shard" : "resource",
                         typeName);
        return 0;
    }
    const char* name = record->GetHoardName().empty() ? nullptr : record->GetHoardName().c_str();
    CResourceHoard* hoard = shard ? world.CreateShard(name, x, y, type, 9, -1)
                                  : world.CreateResourceHoard(name, x, y, type, 9, CWorld::NO_ID);
    // Released before the null check, so the failure return needs no cleanup of its own.
    type->Release();
    if (hoard == nullptr) {
        return 0;
    }
    // The record keeps the hoard as its archive: the other machines make
    // this very hoard, id and facing included, instead of drawing their own.
    CSaveArchive* block = record->CreateHoardBlock();
    // A failed save is only logged: the hoard already stands in this world, so the function goes
    // on and still answers 1.
    if (block == nullptr || SaveResourceHoardRecord(block, hoard) == 0) {
        EchoDebugMessage("WARNING: Event_SpawnResourceHoard: the hoard at %d,%d could not be kept in the record",
                         x, y);
    }
    if (record->GetSecondFlag() != 0) {
        if (CSectorMapper* mapper = GetWorldSectorMapper()) {
            mapper->ReserveTiles(x, y, 0);
        }
    }
    // The local reference is needed until the record has been written, so this release stays last.
    hoard->Release();
    return 1;
}

int ApplyRazeResourceHoard(CWorld& world, CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_RazeResourceHoard*>(event.GetPayload());
    if (record == nullptr) {
        return 0;
    }
    return world.RazeResourceHoardsAtTile(record->GetColumn(), record->GetRow(), record->GetPlayer());
}
