#include "game/World/WorldSaveSections.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Objects/Road.h"
#include "game/World/World.h"

#include <algorithm>
#include <new>

namespace
{
// More roads than any map holds: a larger count is a damaged save.
constexpr uint32_t MAX_SAVED_ROADS = 65536;
} // namespace

// B16: the road count, then each road's record.
int SaveRoadSection(const CWorld& world, CSaveArchive* archive)
{
    CRecursiveLockGuard hold(world.RoadLock);
    int32_t count = 0;
    for (const CRoad* road : world.Roads) {
        count += road != nullptr ? 1 : 0;
    }
    archive->WriteInt32(count);
    for (const CRoad* road : world.Roads) {
        if (road != nullptr && road->Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

int LoadRoadSection(CWorld& world, CSaveArchive* archive, bool apply)
{
    const uint32_t count = archive->ReadCount(CRoad::MIN_RECORD_BYTES);
    if (archive->HasError() || count > MAX_SAVED_ROADS) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: road section damaged (%u roads)", count);
        archive->SetError("road section damaged");
        return 0;
    }
    if (!apply) {
        for (uint32_t i = 0; i < count; ++i) {
            SRoadRecord record;
            if (CRoad::ReadRecord(archive, record) == 0) {
                archive->SetError("road record damaged");
                return 0;
            }
        }
        return 1;
    }
    // Making a road takes an id from the counter; the loaded roads keep
    // their own ids, and the counter ends above the highest of them.
    const int32_t nextId = CRoad::GetNextRoadID();
    for (uint32_t i = 0; i < count; ++i) {
        CRoad* road = new (std::nothrow) CRoad();
        if (road == nullptr) {
            EchoDebugMessage("WARNING: CWorld::LoadGameWorld: no memory for a road");
            return 0;
        }
        road->AddRef();
        const int loaded = road->Load(archive);
        road->Release();
        if (loaded == 0) {
            EchoDebugMessage("WARNING: CWorld::LoadGameWorld: road %u not restored", i);
            return 0;
        }
    }
    CRoad::SetNextRoadID(nextId);
    world.FixUpLoadedRoads();
    return 1;
}
