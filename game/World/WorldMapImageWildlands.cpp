/*
 * Places wildlands areas, stamp objects and world props, and captures the props into an image. An
 * area's stamp can itself ask for a wildlands area, so a flag shared by the file is up during the
 * build and turns such nested requests away. A prop's record names its tile design in the object
 * name, and its match flag travels in the owner value in both directions.
 */
#include "game/World/WorldMapImage.h"

// Wildlands, the objects map stamps carry, and world props.

#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/GameObjectKind.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "game/Defs/WildlandsType.h"
#include "game/Map/MapFileRecords.h"
#include "game/Map/MapSaver.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace
{
// Set while an area puts its stamp on the map: a wildlands object of that
// stamp would make the area again, and again.
bool g_BuildingWildlands = false;

// A map file's world prop takes its match flag from the record's owner
// value; 9 is the files' "not set".
constexpr int32_t MAP_FILE_OWNER_NOT_SET = 9;
} // namespace

int32_t CWorldMapImage::CreateWildlands(const std::string& typeName, int32_t x, int32_t y, float rotationRadians)
{
    // Checked before the type lookup, so a refused request holds no reference that would need
    // releasing.
    if (g_BuildingWildlands) {
        EchoDebugMessage("WARNING: Wildlands %s at %d,%d: its stamp names a wildlands area itself; skipped",
                         typeName.c_str(), int(x), int(y));
        return 0;
    }
    CWildlandsType* type = FindWildlandsTypeByName(typeName.c_str());
    if (type == nullptr) {
        EchoDebugMessage("WARNING: Wildlands placement at %d,%d: unknown wildlands type '%s'; skipped", int(x), int(y),
                         typeName.c_str());
        return 0;
    }
    g_BuildingWildlands = true;
    const CWildlandsInstance* area = m_World.CreateWildlandsInstance(type, x, y, 0, rotationRadians, true);
    // The flag is lowered by hand. A return added between raising and lowering it would leave it
    // up, and every later area would be refused.
    g_BuildingWildlands = false;
    type->Release();
    return area != nullptr ? 1 : 0;
}

void CWorldMapImage::CreateObjectFromParams(const CGameObjectCreationParams& params, float x, float y, float z,
                                            float rotationRadians)
{
    const float position[3] = {x, y, z};
    m_World.PlaceObjectFromCreationParams(&params, position, rotationRadians);
}

void CWorldMapImage::CreateProp(const SMapFileObject& record, int32_t x, int32_t y, bool tactical)
{
    // The design is looked up by the object name; the record's type name is not read for props.
    if (!IsTileDesignRegistered(record.objectName.c_str())) {
        EchoDebugMessage("WARNING: Map world prop at %d,%d: unknown tile design '%s'; skipped", int(x), int(y),
                         record.objectName.c_str());
        return;
    }
    // Owner values 1 or 3 give a match flag of 1, while 0, -1 and 9 give 0.
    const int32_t match = record.owner != MAP_FILE_OWNER_NOT_SET && record.owner > 0 ? 1 : 0;
    m_World.CreateWorldProp(nullptr, x, y, record.objectName.c_str(), 0, match, tactical ? 1 : 0, nullptr, -1, 0,
                            record.floatValue, record.value12);
}

void CWorldMapImage::CaptureWorldProps(CMapSaver& image) const
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    // Without the mapper there are no sectors to sort by, so no props are captured.
    if (mapper == nullptr) {
        return;
    }
    std::vector<CWorldProp*> props;
    {
        CRecursiveLockGuard hold(m_World.WorldPropLock);
        for (CWorldProp* prop : m_World.WorldProps) {
            if (prop != nullptr && !prop->IsDestroyed()) {
                // The reference keeps the prop alive after the lock is dropped, since sorting and
                // writing happen outside it.
                prop->AddRef();
                props.push_back(prop);
            }
        }
    }
    // In position order: sector column, sector row, then tile column and row.
    const auto key = [mapper](const CWorldProp* prop) {
        // Props in one sector are ordered by tile; props on the same tile keep the order of the
        // world's list, as the sort is stable.
        return std::make_tuple(mapper->GetSectorX(prop->GetTileX()), mapper->GetSectorY(prop->GetTileY()),
                               prop->GetTileX(), prop->GetTileY());
    };
    std::stable_sort(props.begin(), props.end(),
                     [&key](const CWorldProp* a, const CWorldProp* b) { return key(a) < key(b); });
    for (CWorldProp* prop : props) {
        SMapFileObject record;
        record.x = prop->GetTileX();
        record.y = prop->GetTileY();
        record.kind = MAP_OBJECT_WORLD_PROP;
        record.objectName = prop->GetTileDesignName();
        record.typeName = "WorldProp";
        // The reverse of the reading in CreateProp: a set flag is written as 1 and read as 1, a
        // clear flag is written as 9 and read as 0.
        record.owner = prop->GetMatchTerrainProps() != 0 ? 1 : MAP_FILE_OWNER_NOT_SET;
        record.floatValue = prop->GetScale();
        record.value12 = prop->IsCentred();
        image.AddMapObject(record);
        // Balances the AddRef made while collecting. An early exit from this loop would leak the
        // remaining props.
        prop->Release();
    }
}
