// The saved record of a wildlands area.
#include "game/Objects/WildlandsInstance.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/WildlandsType.h"
#include "game/Objects/WildlandsTileObject.h"

#include <new>
#include <vector>

// Fields go out in exactly the order ReadRecord takes them back, so a change here needs the same
// change there. The results of the single writes are not looked at: the HasError check at the end
// answers for them.
int CWildlandsInstance::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_AreaID);
    archive->WriteInt32(m_Conquered);
    archive->WriteInt32(m_OriginX);
    archive->WriteInt32(m_OriginY);
    archive->WriteInt32(m_MinX);
    archive->WriteInt32(m_MaxX);
    archive->WriteInt32(m_MinY);
    archive->WriteInt32(m_MaxY);
    // An area without a type is stored under an empty name, which Adopt later takes as "no type"
    // without a warning.
    archive->WriteString(m_Type != nullptr ? m_Type->GetInternalName() : "");
    archive->WriteUInt32(uint32_t(m_Visitors.size()));
    for (int32_t visitor : m_Visitors) {
        archive->WriteInt32(visitor);
    }
    // The count of tile records that follow: stamp tiles that fell off the
    // map have none.
    archive->WriteInt32(int32_t(m_Tiles.size()));
    archive->WriteInt32(m_Rows);
    archive->WriteInt32(m_Columns);
    for (CWildlandsTileObject* tile : m_Tiles) {
        if (tile->Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

// Fills only the record and touches no field of the area, so a refused archive leaves the area as
// it was. Counts and sizes are checked before anything is sized or indexed by them.
int CWildlandsInstance::ReadRecord(CSaveArchive* archive, SWildlandsRecord& record)
{
    if (archive == nullptr) {
        return 0;
    }
    record.areaID = archive->ReadInt32();
    record.conquered = archive->ReadInt32();
    record.originX = archive->ReadInt32();
    record.originY = archive->ReadInt32();
    record.minX = archive->ReadInt32();
    record.maxX = archive->ReadInt32();
    record.minY = archive->ReadInt32();
    record.maxY = archive->ReadInt32();
    archive->ReadString(record.typeName);
    const uint32_t visitors = archive->ReadCount(sizeof(int32_t));
    // The error test ends the loop at the first failed read, so a broken archive cannot go on
    // filling the list.
    for (uint32_t i = 0; i < visitors && !archive->HasError(); ++i) {
        record.visitors.push_back(archive->ReadInt32());
    }
    // Each tile record holds at least its game object's id and its cell.
    const uint32_t tileCount = archive->ReadCount(3 * sizeof(int32_t));
    record.tileCount = int32_t(tileCount);
    record.rows = archive->ReadInt32();
    record.columns = archive->ReadInt32();
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: Wildlands area record cut short or with a hostile count; refused");
        return 0;
    }
    // Must come before the cell table is made, since a negative side cast to size_t would ask for
    // an enormous one. The product is taken in 64 bits. A 3 x 4 grid passes with up to 12 tiles
    // and is refused with 13; 0 x 0 passes with none.
    if (record.rows < 0 || record.columns < 0 || record.rows > MAX_GRID_SIDE || record.columns > MAX_GRID_SIDE ||
        int64_t(tileCount) > int64_t(record.rows) * record.columns) {
        EchoDebugMessage("ERROR: Wildlands area %d: a grid of %d x %d for %u tiles; refused", int(record.areaID),
                         int(record.rows), int(record.columns), tileCount);
        archive->SetError("hostile wildlands grid size");
        return 0;
    }
    // One flag for each cell, row by row: in a 3 x 4 grid, row 2 and column 1 give 2 * 4 + 1 = 9.
    std::vector<bool> taken(size_t(record.rows) * size_t(record.columns), false);
    for (uint32_t i = 0; i < tileCount; ++i) {
        auto* tile = new (std::nothrow) CWildlandsTileObject();
        if (tile == nullptr) {
            archive->SetError("out of memory for a wildlands tile");
            return 0;
        }
        // Referenced and listed before it is read, so a tile whose record fails is still held by
        // the record and not lost on the early return.
        tile->AddRef();
        record.tiles.push_back(tile);
        if (tile->Load(archive) == 0 || archive->HasError()) {
            EchoDebugMessage("ERROR: Wildlands area %d: tile record %u cut short; refused", int(record.areaID), i);
            archive->SetError("wildlands tile record cut short");
            return 0;
        }
        const int32_t row = tile->GetGridX();
        const int32_t column = tile->GetGridY();
        // The range tests stand before the table lookup because || stops at the first true one;
        // moved behind it, a bad cell would index outside the table.
        if (row < 0 || column < 0 || row >= record.rows || column >= record.columns ||
            taken[size_t(row) * size_t(record.columns) + size_t(column)]) {
            EchoDebugMessage("ERROR: Wildlands area %d: tile at grid cell %d,%d outside its %d x %d grid or twice; "
                             "refused",
                             int(record.areaID), int(row), int(column), int(record.rows), int(record.columns));
            archive->SetError("hostile wildlands grid index");
            return 0;
        }
        taken[size_t(row) * size_t(record.columns) + size_t(column)] = true;
    }
    return 1;
}

// Relies on ReadRecord having passed the record: sizes and cells are not checked again, and there
// is no result to report a failure with.
void CWildlandsInstance::Adopt(SWildlandsRecord& record)
{
    ReleaseTiles();
    ReleaseObjects();
    m_AreaID = record.areaID;
    // Any non-zero value becomes 1, so a stored 5 is written back as 1 by the next Save.
    m_Conquered = record.conquered != 0 ? 1 : 0;
    m_OriginX = record.originX;
    m_OriginY = record.originY;
    m_MinX = record.minX;
    m_MaxX = record.maxX;
    m_MinY = record.minY;
    m_MaxY = record.maxY;
    CWildlandsType* type = FindWildlandsTypeByName(record.typeName.c_str());
    if (type == nullptr && !record.typeName.empty()) {
        EchoDebugMessage("WARNING: Wildlands area %d: no wildlands type '%s'; it can never be conquered",
                         int(m_AreaID), record.typeName.c_str());
    }
    SetType(type);
    // The lookup's reference is let go only after SetType has been given the type.
    if (type != nullptr) {
        type->Release();
    }
    m_Visitors = record.visitors;
    m_TileCount = record.tileCount;
    AllocateGrid(record.rows, record.columns);
    m_TerritoryClaims = 0;
    std::vector<CWildlandsTileObject*> tiles;
    // The pointers move out together with their references, so the record no longer lists tiles
    // that now belong to the area.
    tiles.swap(record.tiles);
    for (CWildlandsTileObject* tile : tiles) {
        FileTile(tile);
    }
    // The list follows the order of the grid's cells, whatever order the records came in, and
    // skips empty cells. Save takes its tile count and its tile records from this list.
    for (CWildlandsTileObject* tile : m_Grid) {
        if (tile != nullptr) {
            m_Tiles.push_back(tile);
        }
    }
}

// Works in two stages, so the old tiles and fields are given up only once the whole new record has
// been read and checked.
int CWildlandsInstance::Load(CSaveArchive* archive)
{
    SWildlandsRecord record;
    if (ReadRecord(archive, record) == 0) {
        return 0;
    }
    Adopt(record);
    return 1;
}
