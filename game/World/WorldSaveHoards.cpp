// The saved world's shard (B10) and resource hoard (B11) sections and the
// record of one hoard that they and the spawn event share.
#include "game/World/WorldSaveSections.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Improvement.h"
#include "game/Map/MapData.h"
#include "game/World/HoardSaveRecords.h"
#include "game/World/SavedRecordFrame.h"
#include "game/World/World.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// A record takes at least its name's length, four values and the first
// fields of its object record.
constexpr size_t HOARD_RECORD_MIN_BYTES = 4 + 4 * 4 + 16;
// More deposits than a map of the largest size has tiles is a damaged count.
constexpr uint32_t MAX_SAVED_HOARDS = 1024 * 1024;

int RefuseHoardRecord(CSaveArchive* archive, const char* reason)
{
    archive->SetError(reason);
    return 0;
}

uint64_t HoardTileKey(int32_t x, int32_t y)
{
    return (uint64_t(uint32_t(x)) << 32) | uint64_t(uint32_t(y));
}

// The improvements saved over a hoard that have none yet, by tile in list
// order: what CWorld::RelinkImprovementToHoard finds by a walk over every
// improvement, found here once per section so that a section of many
// hoards on a map of many improvements is not read in the product of both.
class CHoardRelinkIndex
{
public:
    explicit CHoardRelinkIndex(CWorld& world)
    {
        CRecursiveLockGuard hold(world.ImprovementLock);
        for (CWorldMapObject* object : world.Improvements) {
            CImprovement* improvement = dynamic_cast<CImprovement*>(object);
            if (Waits(improvement)) {
                m_Waiting[HoardTileKey(improvement->GetTileX(), improvement->GetTileY())].push_back(improvement);
            }
        }
    }

    // The first improvement on the hoard's tile that still waits takes it.
    void Relink(CResourceHoard* hoard)
    {
        const auto found = m_Waiting.find(HoardTileKey(hoard->GetTileX(), hoard->GetTileY()));
        if (found == m_Waiting.end()) {
            return;
        }
        for (CImprovement* improvement : found->second) {
            if (Waits(improvement)) {
                improvement->SetResourceHoard(hoard);
                return;
            }
        }
    }

private:
    static bool Waits(const CImprovement* improvement)
    {
        return improvement != nullptr && !improvement->IsDestroyed() && improvement->PeekResourceHoard() == nullptr &&
               !improvement->GetResourceHoardName().empty();
    }

    std::unordered_map<uint64_t, std::vector<CImprovement*>> m_Waiting;   // borrowed: the list holds them
};

int LoadHoardRecord(CWorld& world, CSaveArchive* archive, bool shard, bool apply, CResourceHoard** out,
                    CHoardRelinkIndex* relink);

template <class Lock>
int SaveHoardList(const std::vector<CResourceHoard*>& hoards, Lock& lock, CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(lock);
    int32_t count = 0;
    for (const CResourceHoard* hoard : hoards) {
        count += hoard != nullptr && !hoard->IsDestroyed() ? 1 : 0;
    }
    archive->WriteInt32(count);
    int saved = 1;
    for (CResourceHoard* hoard : hoards) {
        if (hoard != nullptr && !hoard->IsDestroyed()) {
            saved &= SaveResourceHoardRecord(archive, hoard);
        }
    }
    return saved != 0 && !archive->HasError() ? 1 : 0;
}

int LoadHoardList(CWorld& world, CSaveArchive* archive, bool shard, bool apply)
{
    const char* name = shard ? "shard" : "resource hoard";
    const int32_t stored = archive->ReadInt32();
    if (archive->HasError()) {
        return 0;
    }
    if (stored < 0 || uint32_t(stored) > MAX_SAVED_HOARDS ||
        size_t(stored) * HOARD_RECORD_MIN_BYTES > archive->GetRemaining()) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: %d %s records cannot be in the saved game", stored, name);
        return RefuseHoardRecord(archive, "hoard count out of range");
    }
    // The objects keep their saved ids; the counter stays as the save left it.
    int32_t& counter = shard ? world.NextShardID : world.NextResourceHoardID;
    const int32_t nextId = counter;
    int ok = 1;
    std::unique_ptr<CHoardRelinkIndex> relink;
    if (apply) {
        relink = std::make_unique<CHoardRelinkIndex>(world);
    }
    for (int32_t i = 0; i < stored && ok != 0; ++i) {
        ok = LoadHoardRecord(world, archive, shard, apply, nullptr, relink.get());
    }
    if (apply) {
        counter = nextId;
    }
    return ok != 0 && !archive->HasError() ? 1 : 0;
}
int LoadHoardRecord(CWorld& world, CSaveArchive* archive, bool shard, bool apply, CResourceHoard** out,
                    CHoardRelinkIndex* relink)
{
    if (out != nullptr) {
        *out = nullptr;
    }
    if (archive == nullptr) {
        return 0;
    }
    CSavedRecordLengthReader length(archive, shard ? "shard" : "resource hoard");
    std::string typeName;
    archive->ReadString(typeName);
    const int32_t x = archive->ReadInt32();
    const int32_t y = archive->ReadInt32();
    const int32_t id = archive->ReadInt32();
    archive->ReadInt32();   // the amount: always 0
    if (archive->HasError()) {
        return 0;
    }
    if (!world.IsTileOnMap(x, y)) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: %s '%s' at %d,%d lies off the map",
                         shard ? "shard" : "resource hoard", typeName.c_str(), x, y);
        return RefuseHoardRecord(archive, "hoard off the map");
    }
    const size_t recordStart = archive->GetPosition();
    CResourceType* type = nullptr;
    if (apply) {
        type = shard ? FindResourceShardType(typeName.c_str()) : FindResourceTypeTimed(typeName.c_str());
    }
    CResourceHoard* made = nullptr;
    if (type != nullptr) {
        made = shard ? world.CreateShard(nullptr, x, y, type, -1, -1)
                     : world.CreateResourceHoard(nullptr, x, y, type, -1, id);
        type->Release();
    } else if (apply) {
        EchoDebugMessage("WARNING: CWorld::LoadGameWorld: no resource type '%s', %s at %d,%d not loaded",
                         typeName.c_str(), shard ? "shard" : "resource hoard", x, y);
    }
    if (made == nullptr) {
        // Passed all the same, so the stream stays in step.
        if (apply && length.IsFramed()) {
            return length.SkipRest() != 0 ? 1 : RefuseHoardRecord(archive, "hoard record damaged");
        }
        CResourceHoard scratch(nullptr, shard ? GAME_OBJECT_KIND_ORVANE_SHARD : GAME_OBJECT_KIND_RESOURCE_HOARD);
        const int read = scratch.Load(archive);
        if (read == 0 || length.Finish() == 0) {
            EchoDebugMessage("ERROR: CWorld::LoadGameWorld: the record of %s '%s' is damaged",
                             shard ? "shard" : "resource hoard", typeName.c_str());
            return RefuseHoardRecord(archive, "hoard record damaged");
        }
        return 1;
    }
    if (made->Load(archive) == 0 || length.Finish() == 0) {
        EchoDebugMessage("WARNING: CWorld::LoadGameWorld: %s '%s' not restored (record from %zu)",
                         shard ? "shard" : "resource hoard", typeName.c_str(), recordStart);
        made->SetDestroyed(true, true);
        made->Release();
        return RefuseHoardRecord(archive, "hoard record damaged");
    }
    // The record names no sector: the object is filed again at its tile.
    made->NotifyMapperMoved();
    if (relink != nullptr) {
        relink->Relink(made);
    } else {
        world.RelinkImprovementToHoard(made);
    }
    if (out != nullptr) {
        *out = made;
    } else {
        made->Release();
    }
    return 1;
}
} // namespace

int SaveResourceHoardRecord(CSaveArchive* archive, CResourceHoard* hoard)
{
    if (archive == nullptr || hoard == nullptr) {
        return 0;
    }
    CSavedRecordLengthWriter length(archive);
    archive->WriteString(hoard->GetResourceTypeName());
    archive->WriteInt32(hoard->GetTileX());
    archive->WriteInt32(hoard->GetTileY());
    archive->WriteInt32(hoard->GetObjectID());
    archive->WriteInt32(0);
    const int saved = hoard->Save(archive);
    return length.Finish() != 0 && saved != 0 ? 1 : 0;
}

int LoadResourceHoardRecord(CWorld& world, CSaveArchive* archive, bool shard, bool apply, CResourceHoard** out)
{
    return LoadHoardRecord(world, archive, shard, apply, out, nullptr);
}

int SaveShardSection(const CWorld& world, CSaveArchive* archive)
{
    return SaveHoardList(world.Shards, world.ShardLock, archive);
}

int LoadShardSection(CWorld& world, CSaveArchive* archive, bool apply)
{
    return LoadHoardList(world, archive, true, apply);
}

int SaveResourceHoardSection(const CWorld& world, CSaveArchive* archive)
{
    return SaveHoardList(world.ResourceHoards, world.ResourceHoardLock, archive);
}

int LoadResourceHoardSection(CWorld& world, CSaveArchive* archive, bool apply)
{
    return LoadHoardList(world, archive, false, apply);
}
