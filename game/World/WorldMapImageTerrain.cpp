#include "game/World/WorldMapImage.h"

#include "game/Map/MapFileRecords.h"
#include "game/World/World.h"

#include <string>

// Forests, swamps, mountains, rivers and tile clearing.

namespace
{
// A record's name, or null for the world's default name.
const char* RecordName(const SMapFileForest& record)
{
    return record.objectName.empty() ? nullptr : record.objectName.c_str();
}
} // namespace

void CWorldMapImage::ClearWorldTile(int32_t x, int32_t y, bool terrainOnly)
{
    m_World.DestroyForestAtTile(x, y, -1, 0);
    m_World.DestroySwampAtTile(x, y, -1, 0);
    if (!terrainOnly) {
        // Every kind but the river: the image brings its own rivers.
        m_World.ClearTileObjects(x, y, true, true, true, false, true, true, true, true, true, true);
    }
}

void CWorldMapImage::RebuildTerrainObjects(int32_t x, int32_t y)
{
    m_World.RebuildTileObjects(x, y);
}

void CWorldMapImage::CreateForest(int32_t x, int32_t y, CForestType* type, const SMapFileForest& record, bool tactical)
{
    m_World.CreateForest(RecordName(record), x, y, type, record.floatValue, record.value, 0, tactical ? 1 : 0);
}

void CWorldMapImage::CreateSwamp(int32_t x, int32_t y, CForestType* type, const SMapFileForest& record)
{
    // The swamp terrain pass may have made a plain swamp here already: the
    // record's swamp takes its place.
    m_World.DestroySwampAtTile(x, y, -1, 0);
    m_World.CreateSwamp(RecordName(record), x, y, type, record.floatValue, record.value, 0, 0);
}

int32_t CWorldMapImage::GetTerrainObjectAt(int32_t x, int32_t y, SMapFileForest& record) const
{
    record.x = x;
    record.y = y;
    if (m_World.GetForestInfoAtTile(x, y, record.objectName, record.forestTypeName, record.value,
                                    record.floatValue) != 0) {
        return 1;
    }
    if (m_World.GetSwampInfoAtTile(x, y, record.objectName, record.forestTypeName, record.value,
                                   record.floatValue) != 0) {
        return 2;
    }
    return 0;
}
