/*
 * Answers city code's questions about map tiles, resource types and object kinds, turning a
 * missing world, map or definition into -1 or null. The name look-up goes through the type
 * look-up, which hands out a borrowed pointer.
 */
#include "game/City/CityWorldAccess.h"

#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

int32_t GetCityTileTerrainCategory(int32_t x, int32_t y)
{
    const CWorld* world = GetWorld();
    const CMapData* map = world != nullptr ? world->MapData : nullptr;
    // Negative coordinates are refused before the cast, which would turn -1 into 4294967295.
    if (map == nullptr || x < 0 || y < 0 || !map->IsValidTile(uint32_t(x), uint32_t(y))) {
        return -1;
    }
    return map->GetTileTerrainCategory(x, y);
}

CResourceType* PeekCityResourceType(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    // The look-up returns a counted reference, which is dropped below so that callers have nothing
    // to release.
    CResourceType* type = FindResourceTypeTimed(name);
    if (type != nullptr) {
        // The list holds its own reference for as long as definitions are
        // loaded, which outlasts every city.
        type->Release();
    }
    return type;
}

const char* FindCityResourceTypeName(const char* name)
{
    const CResourceType* type = PeekCityResourceType(name);
    return type != nullptr ? type->GetInternalName() : nullptr;
}

CUnit* AsCityUnit(CBasicGameObject* object)
{
    return dynamic_cast<CUnit*>(object);
}

const CUnit* AsCityUnit(const CBasicGameObject* object)
{
    return dynamic_cast<const CUnit*>(object);
}
