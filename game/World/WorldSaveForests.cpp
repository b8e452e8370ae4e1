#include "game/World/WorldSaveSections.h"

#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Map/MapData.h"
#include "game/Objects/Forest.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"

#include <cstdint>
#include <string>
#include <vector>

// The forests and swamps of the world map: a count, then per object its
// kind (forest or swamp), name, forest type name, tile, id, terrain id and
// scale. The terrain alone cannot make them again: a forest may stand on
// land whose environment grows none (a player's territory), the map file may
// place one on any tile, and one cut down leaves its forest terrain behind.

namespace
{
constexpr int32_t RECORD_FOREST = 0;
constexpr int32_t RECORD_SWAMP = 1;
// Two string lengths and six four-byte fields.
constexpr size_t FOREST_RECORD_MIN_BYTES = 32;

struct SForestRecord
{
    int32_t kind = RECORD_FOREST;
    std::string name;
    std::string typeName;
    int32_t x = 0;
    int32_t y = 0;
    int32_t id = 0;
    int32_t terrainTypeId = CForest::FOREST_TERRAIN_ID;
    float scale = 0.0f;
};

int RefuseForests(CSaveArchive* archive, const char* reason)
{
    EchoDebugMessage("ERROR: CWorld::LoadGameWorld: forest section refused: %s", reason);
    archive->SetError(reason);
    return 0;
}

// The live swamps the world's mapper files, with a reference each.
class CSwampCollector : public IBasicGameObjectBaseFunctor
{
public:
    void Visit(CBasicGameObject* object) override
    {
        CForest* swamp = dynamic_cast<CForest*>(object);
        if (swamp != nullptr && !swamp->IsDestroyed() && swamp->IsRegistered()) {
            swamp->AddRef();
            m_Swamps.push_back(swamp);
        }
    }

    std::vector<CForest*> m_Swamps;
};

// The world's live forests, a reference held on each.
std::vector<CForest*> HoldForests(const CWorld& world)
{
    std::vector<CForest*> forests;
    CRecursiveLockGuard hold(world.ForestLock);
    for (CForest* forest : world.Forests) {
        if (forest != nullptr && !forest->IsDestroyed()) {
            forest->AddRef();
            forests.push_back(forest);
        }
    }
    return forests;
}

std::vector<CForest*> HoldSwamps()
{
    CSwampCollector collector;
    if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        mapper->ForEachObjectOfKind(GAME_OBJECT_KIND_SWAMP, &collector);
    }
    return collector.m_Swamps;
}

void WriteRecord(CSaveArchive* archive, int32_t kind, const CForest& forest)
{
    archive->WriteInt32(kind);
    archive->WriteString(forest.GetName());
    const CForestType* type = forest.PeekForestType();
    archive->WriteString(type != nullptr ? type->GetInternalName() : "");
    archive->WriteInt32(forest.GetTileX());
    archive->WriteInt32(forest.GetTileY());
    archive->WriteInt32(forest.GetCreationCounter());
    archive->WriteInt32(forest.GetTerrainTypeId());
    archive->WriteFloat(forest.GetScale());
}

// Every live forest and swamp of the world map goes; the saved ones take
// their places.
void ClearForestsAndSwamps(CWorld& world)
{
    std::vector<CForest*> forests = HoldForests(world);
    for (CForest* swamp : HoldSwamps()) {
        forests.push_back(swamp);
    }
    for (CForest* forest : forests) {
        forest->SetDestroyed(true, true);
        forest->SetRegistered(false);
        forest->Release();
    }
}
} // namespace

int SaveForestSection(const CWorld& world, CSaveArchive* archive)
{
    std::vector<CForest*> forests = HoldForests(world);
    const std::vector<CForest*> swamps = HoldSwamps();
    archive->WriteInt32(int32_t(forests.size() + swamps.size()));
    for (CForest* forest : forests) {
        WriteRecord(archive, RECORD_FOREST, *forest);
        forest->Release();
    }
    for (CForest* swamp : swamps) {
        WriteRecord(archive, RECORD_SWAMP, *swamp);
        swamp->Release();
    }
    return archive->HasError() ? 0 : 1;
}

int LoadForestSection(CWorld& world, CSaveArchive* archive, bool apply)
{
    const uint32_t width = world.MapData != nullptr ? world.MapData->GetWidth() : 0;
    const uint32_t height = world.MapData != nullptr ? world.MapData->GetHeight() : 0;
    const uint32_t count = archive->ReadCount(FOREST_RECORD_MIN_BYTES);
    if (archive->HasError()) {
        return RefuseForests(archive, "count passes the end of the stream");
    }
    // A tile holds a forest and a swamp at most as the map file makes them;
    // a damaged count is refused before anything is kept.
    if (uint64_t(count) > 2 * uint64_t(width) * uint64_t(height)) {
        return RefuseForests(archive, "more forests than the map holds");
    }
    std::vector<SForestRecord> records;
    records.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        SForestRecord record;
        record.kind = archive->ReadInt32();
        archive->ReadString(record.name);
        archive->ReadString(record.typeName);
        record.x = archive->ReadInt32();
        record.y = archive->ReadInt32();
        record.id = archive->ReadInt32();
        record.terrainTypeId = archive->ReadInt32();
        record.scale = archive->ReadFloat();
        if (archive->HasError()) {
            return RefuseForests(archive, "record cut short");
        }
        if (record.kind != RECORD_FOREST && record.kind != RECORD_SWAMP) {
            return RefuseForests(archive, "record of an unknown kind");
        }
        if (record.x < 0 || record.y < 0 || uint32_t(record.x) >= width || uint32_t(record.y) >= height) {
            return RefuseForests(archive, "forest off the map");
        }
        records.push_back(std::move(record));
    }
    if (!apply) {
        return 1;
    }
    ClearForestsAndSwamps(world);
    // The objects keep their saved ids; the counters stay as the save left them.
    const int32_t nextForest = world.NextForestID;
    const int32_t nextSwamp = world.NextSwampID;
    for (const SForestRecord& record : records) {
        CForestType* type = FindForestType(record.typeName.c_str());
        if (type == nullptr) {
            EchoDebugMessage("WARNING: CWorld::LoadGameWorld: forest '%s' at %d,%d has an unknown type '%s'",
                             record.name.c_str(), record.x, record.y, record.typeName.c_str());
            continue;
        }
        const char* name = record.name.empty() ? nullptr : record.name.c_str();
        if (record.kind == RECORD_SWAMP) {
            world.NextSwampID = record.id;
            world.CreateSwamp(name, record.x, record.y, type, record.scale, record.terrainTypeId, 0, 0);
        } else {
            world.NextForestID = record.id;
            world.CreateForest(name, record.x, record.y, type, record.scale, record.terrainTypeId, 0, 0);
        }
        type->Release();
    }
    world.NextForestID = nextForest;
    world.NextSwampID = nextSwamp;
    return 1;
}
