/*
 * Saves the map's unit order as a count and object ids, and puts it back after a load. Reading
 * only yields ids; applying matches them to the world's units, so it must run once those units
 * exist.
 */
#include "game/World/MapFilingOrder.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"

#include <unordered_map>

namespace
{
constexpr size_t ID_BYTES = 4;
} // namespace

void WriteMapFilingOrder(CSaveArchive* archive)
{
    std::vector<CBasicGameObject*> units;
    if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        mapper->CollectFilingOrder(GAME_OBJECT_KIND_UNIT, units);
    }
    // Without a mapper a count of 0 is still written, so the reader finds a complete list.
    archive->WriteInt32(int32_t(units.size()));
    for (CBasicGameObject* unit : units) {
        archive->WriteInt32(unit->GetObjectID());
        // The collected units arrive with a reference each, given back once the id is written.
        unit->Release();
    }
}

int32_t ReadMapFilingOrder(CSaveArchive* archive, std::vector<int32_t>& unitIds)
{
    const uint32_t count = archive->ReadCount(ID_BYTES);
    std::vector<int32_t> ids;
    ids.reserve(count);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        ids.push_back(archive->ReadInt32());
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: ReadMapFilingOrder: the order of the map's units cannot be read");
        return 0;
    }
    // The caller's list changes only after a full read.
    unitIds.swap(ids);
    return 1;
}

void ApplyMapFilingOrder(const CWorld& world, const std::vector<int32_t>& unitIds)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || unitIds.empty()) {
        return;
    }
    // Held copies: the mapper's locks are taken outside the world's unit lock.
    std::vector<CBasicGameObject*> ordered;
    ordered.reserve(unitIds.size());
    {
        CRecursiveLockGuard hold(world.UnitLock);
        std::unordered_map<int32_t, CBasicGameObject*> byId;
        for (CWorldUnit* unit : world.Units) {
            if (unit != nullptr) {
                byId.emplace(unit->GetObjectID(), unit);
            }
        }
        // Saved ids 7, 3, 9 with no unit 9 give the order 7, 3.
        for (int32_t id : unitIds) {
            const auto found = byId.find(id);
            if (found != byId.end()) {
                // This reference keeps the unit alive between leaving the unit lock and the end of
                // the refiling.
                found->second->AddRef();
                ordered.push_back(found->second);
            }
        }
    }
    mapper->RestoreFilingOrder(ordered);
    for (CBasicGameObject* unit : ordered) {
        unit->Release();
    }
}
