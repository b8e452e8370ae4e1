#include "game/World/WorldSaveSections.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/World/World.h"

#include <new>

namespace
{
// The smallest area record: eight ints, the type name's length, the
// visitor count and three sizes.
constexpr size_t WILDLANDS_RECORD_MIN_BYTES = 13 * sizeof(int32_t);
// More areas than any map holds; a larger count is hostile.
constexpr uint32_t MAX_WILDLANDS_AREAS = 4096;
} // namespace

int SaveWildlandsSection(const CWorld& world, CSaveArchive* archive)
{
    CRecursiveLockGuard hold(world.WildlandsLock);
    archive->WriteInt32(int32_t(world.WildlandsInstances.size()));
    for (const CWildlandsInstance* area : world.WildlandsInstances) {
        if (area->Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

int LoadWildlandsSection(CWorld& world, CSaveArchive* archive, bool apply)
{
    const uint32_t count = archive->ReadCount(WILDLANDS_RECORD_MIN_BYTES);
    if (archive->HasError() || count > MAX_WILDLANDS_AREAS) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: the wildlands section's count is damaged or above %u",
                         MAX_WILDLANDS_AREAS);
        archive->SetError("hostile wildlands count");
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        SWildlandsRecord record;
        if (CWildlandsInstance::ReadRecord(archive, record) == 0) {
            // The record read the error itself; the whole section is refused.
            archive->SetError("wildlands record refused");
            return 0;
        }
        if (!apply) {
            continue;
        }
        auto* area = new (std::nothrow) CWildlandsInstance();
        if (area == nullptr) {
            EchoDebugMessage("WARNING: CWorld::LoadGameWorld: out of memory for wildlands area %d", record.areaID);
            continue;
        }
        area->AddRef();
        area->Adopt(record);
        {
            CRecursiveLockGuard hold(world.WildlandsLock);
            world.WildlandsInstances.push_back(area);
        }
        area->ApplyTerritory(0);
    }
    return archive->HasError() ? 0 : 1;
}
