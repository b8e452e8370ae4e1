/*
 * Hands a map image's object records to the creation routine of their kind, and captures the
 * world's objects by running one capture pass per kind in a fixed order.
 */
#include "game/World/WorldMapImage.h"

#include "game/Map/MapFileRecords.h"

void CWorldMapImage::CreateMapObject(const SMapFileObject& record, int32_t x, int32_t y, bool tactical)
{
    switch (record.kind) {
    case MAP_OBJECT_SHARD:
        CreateShard(record, x, y);
        break;
    case MAP_OBJECT_DUNGEON:
        CreateDungeon(record, x, y);
        break;
    case MAP_OBJECT_RESOURCE:
        CreateHoard(record, x, y);
        break;
    case MAP_OBJECT_WORLD_PROP:
        // Of the four kinds, only the prop needs to know whether it stands on a tactical map.
        CreateProp(record, x, y, tactical);
        break;
    default:
        // Huts, lairs and camps come through CreateGoodieHut.
        break;
    }
}

void CWorldMapImage::CaptureMapObjects(CMapSaver& image) const
{
    CaptureCitiesAndImprovements(image);
    CaptureWorldProps(image);
    CaptureShards(image);
    CaptureDungeons(image);
    CaptureResourceHoards(image);
    CaptureGoodieHuts(image);
}
