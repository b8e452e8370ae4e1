#include "game/World/WorldSaveSections.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Map/MapData.h"
#include "game/Objects/RiverObject.h"
#include "game/World/World.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The river pieces (B13): a count, then per piece its name, tile and river
// value; the world makes each piece again from them.

namespace
{
// A record is at least a name's length, the tile and the value.
constexpr size_t RIVER_RECORD_MIN_BYTES = 16;
// Without a map there is no tile to check a piece against; no more pieces
// than this are taken then.
constexpr uint32_t MAX_RIVER_PIECES_WITHOUT_MAP = 1u << 16;

struct SRiverRecord
{
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t riverValue = -1;
};

int RefuseRivers(CSaveArchive* archive, const char* reason)
{
    EchoDebugMessage("ERROR: CWorld::LoadGameWorld: river object section refused: %s", reason);
    archive->SetError(reason);
    return 0;
}

uint64_t RiverTileKey(int32_t x, int32_t y)
{
    return (uint64_t(uint32_t(x)) << 32) | uint64_t(uint32_t(y));
}

// The live pieces by tile, borrowed: the first in list order on each tile.
// Built once per section, so that each record finds its tile's piece
// without a walk over every piece.
class CRiverPieceIndex
{
public:
    explicit CRiverPieceIndex(CWorld& world) : m_World(world)
    {
        CRecursiveLockGuard hold(world.RiverObjectLock);
        for (size_t i = 0; i < world.RiverObjects.size(); ++i) {
            Take(world.RiverObjects[i]);
        }
        m_Seen = world.RiverObjects.size();
    }

    // The live piece on the tile, or null.
    CRiverObject* Find(int32_t x, int32_t y) const
    {
        const auto found = m_Pieces.find(RiverTileKey(x, y));
        return found != m_Pieces.end() ? found->second : nullptr;
    }

    // Takes in the pieces listed since the last look.
    void Refresh()
    {
        CRecursiveLockGuard hold(m_World.RiverObjectLock);
        for (; m_Seen < m_World.RiverObjects.size(); ++m_Seen) {
            Take(m_World.RiverObjects[m_Seen]);
        }
    }

private:
    void Take(CRiverObject* piece)
    {
        if (piece != nullptr && !piece->IsDestroyed()) {
            m_Pieces.emplace(RiverTileKey(piece->GetTileX(), piece->GetTileY()), piece);
        }
    }

    CWorld& m_World;
    std::unordered_map<uint64_t, CRiverObject*> m_Pieces;
    size_t m_Seen = 0;
};
} // namespace

int SaveRiverSection(const CWorld& world, CSaveArchive* archive)
{
    CRecursiveLockGuard hold(world.RiverObjectLock);
    int32_t count = 0;
    for (const CRiverObject* piece : world.RiverObjects) {
        count += piece != nullptr && !piece->IsDestroyed() ? 1 : 0;
    }
    archive->WriteInt32(count);
    for (const CRiverObject* piece : world.RiverObjects) {
        if (piece == nullptr || piece->IsDestroyed()) {
            continue;
        }
        archive->WriteString(piece->GetName());
        archive->WriteInt32(piece->GetTileX());
        archive->WriteInt32(piece->GetTileY());
        archive->WriteInt32(piece->GetRiverValue());
    }
    return archive->HasError() ? 0 : 1;
}

int LoadRiverSection(CWorld& world, CSaveArchive* archive, bool apply)
{
    const uint32_t width = world.MapData != nullptr ? world.MapData->GetWidth() : 0;
    const uint32_t height = world.MapData != nullptr ? world.MapData->GetHeight() : 0;
    const uint64_t cap = world.MapData != nullptr ? uint64_t(width) * height : MAX_RIVER_PIECES_WITHOUT_MAP;
    const uint32_t count = archive->ReadCount(RIVER_RECORD_MIN_BYTES);
    if (archive->HasError()) {
        return RefuseRivers(archive, "count passes the end of the stream");
    }
    if (count > cap) {
        return RefuseRivers(archive, "more river pieces than map tiles");
    }
    std::vector<SRiverRecord> records;
    records.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        SRiverRecord record;
        archive->ReadString(record.name);
        record.x = archive->ReadInt32();
        record.y = archive->ReadInt32();
        record.riverValue = archive->ReadInt32();
        if (archive->HasError()) {
            return RefuseRivers(archive, "record cut short");
        }
        const bool onMap = record.x >= 0 && record.y >= 0 &&
                           (world.MapData == nullptr || (uint32_t(record.x) < width && uint32_t(record.y) < height));
        if (!onMap) {
            return RefuseRivers(archive, "river piece off the map");
        }
        records.push_back(std::move(record));
    }
    if (!apply) {
        return 1;
    }
    CRiverPieceIndex pieces(world);
    for (const SRiverRecord& record : records) {
        // The map's rivers may have made the piece already: it takes the
        // saved name and value.
        if (CRiverObject* piece = pieces.Find(record.x, record.y)) {
            if (!record.name.empty()) {
                piece->SetName(record.name);
            }
            piece->SetRiverValue(record.riverValue);
            continue;
        }
        world.CreateRiverObject(record.name.empty() ? nullptr : record.name.c_str(), record.x, record.y,
                                record.riverValue);
        pieces.Refresh();
    }
    return 1;
}
