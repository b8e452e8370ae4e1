/*
 * Creates shards and resource hoards from map records and hands the live ones back to the map
 * saver. Both kinds are CResourceHoard objects, so one creation helper and one capture template
 * serve them, told apart by a flag or by the list, lock and kind passed in. Creation skips a
 * record whose type is unknown; capture filters, sorts and writes under the lock of the list it
 * reads.
 */
#include "game/World/WorldMapImage.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapFileRecords.h"
#include "game/Map/MapSaver.h"
#include "game/World/World.h"

#include <algorithm>
#include <string>
#include <vector>

// Shards, resource hoards and the resource types a map draws from.

namespace
{
// A record's owner value doubles as the facing (9: open, so random).
void MakeHoardFromRecord(CWorld& world, const SMapFileObject& record, int32_t x, int32_t y, bool shard)
{
    const char* typeName = record.typeName.c_str();
    // Shard types and resource types have separate lookups. Either one returns a reference that
    // has to be released below.
    CResourceType* type = shard ? FindResourceShardType(typeName) : FindResourceTypeTimed(typeName);
    if (type == nullptr) {
        EchoDebugMessage("WARNING: map object at %d,%d names the unknown %s type '%s'", x, y,
                         shard ? "shard" : "resource", typeName);
        return;
    }
    const char* name = record.objectName.empty() ? nullptr : record.objectName.c_str();
    CResourceHoard* hoard = shard ? world.CreateShard(name, x, y, type, record.owner, -1)
                                  : world.CreateResourceHoard(name, x, y, type, record.owner, CWorld::NO_ID);
    // The type is needed until the hoard has been made, so its reference is given back only now.
    // The reference that came with the new hoard goes right after it.
    type->Release();
    if (hoard != nullptr) {
        hoard->Release();
    }
}

// The live ones, in the order of their type's internal name (plain byte
// order; equal names keep the list's order).
template <class Lock>
void CaptureHoardList(const std::vector<CResourceHoard*>& list, Lock& lock, int32_t kind,
                      CMapSaver& image)
{
    // These are bare pointers with no reference taken, so they may be used only while the lock is
    // held. That is why sorting and writing happen inside the locked block.
    std::vector<const CResourceHoard*> live;
    {
        CRecursiveLockGuard hold(lock);
        for (const CResourceHoard* hoard : list) {
            if (hoard != nullptr && !hoard->IsDestroyed()) {
                live.push_back(hoard);
            }
        }
        std::stable_sort(live.begin(), live.end(), [](const CResourceHoard* a, const CResourceHoard* b) {
            return a->GetResourceTypeName() < b->GetResourceTypeName();
        });
        for (const CResourceHoard* hoard : live) {
            image.AddMapObject(hoard->GetTileX(), hoard->GetTileY(), kind, hoard->GetFacing(), hoard->GetName(),
                               hoard->GetResourceTypeName(), 0, -1, -1, 1, 1.0f, 1);
        }
    }
}
} // namespace

void CWorldMapImage::CreateShard(const SMapFileObject& record, int32_t x, int32_t y)
{
    MakeHoardFromRecord(m_World, record, x, y, true);
}

void CWorldMapImage::CreateHoard(const SMapFileObject& record, int32_t x, int32_t y)
{
    MakeHoardFromRecord(m_World, record, x, y, false);
}

void CWorldMapImage::CreateResourceHoard(const std::string& typeName, int32_t x, int32_t y, int32_t owner)
{
    // Wraps the arguments in a record to share the creation helper. The object name is not set,
    // and the tile travels as arguments, not in the record.
    SMapFileObject record;
    record.kind = MAP_OBJECT_RESOURCE;
    record.typeName = typeName;
    record.owner = owner;
    MakeHoardFromRecord(m_World, record, x, y, false);
}

void CWorldMapImage::GetResourceTypes(std::vector<std::string>& names, std::vector<float>& rarities)
{
    const int32_t count = GetResourceTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        CResourceType* type = GetResourceTypeByIndex(i);
        if (type == nullptr) {
            // A missing type is skipped for both vectors, so names and rarities stay paired by
            // index. Neither vector is cleared first: the results are appended.
            continue;
        }
        names.emplace_back(type->GetInternalName());
        rarities.push_back(type->GetRarity());
        type->Release();
    }
}

void CWorldMapImage::CaptureShards(CMapSaver& image) const
{
    CaptureHoardList(m_World.Shards, m_World.ShardLock, MAP_OBJECT_SHARD, image);
}

void CWorldMapImage::CaptureResourceHoards(CMapSaver& image) const
{
    CaptureHoardList(m_World.ResourceHoards, m_World.ResourceHoardLock, MAP_OBJECT_RESOURCE, image);
}
