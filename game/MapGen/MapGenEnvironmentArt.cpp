/*
 * Copies the look of environments and terrain types from their definitions into the map.
 * RegisterEnvironmentArt hands over snow levels and textures, while ApplyEnvironmentWaterColors
 * sets one colour per environment code and then goes over the tiles, matching each to its
 * environment. A definition that is not found is skipped, which leaves the map's entry for it as
 * it was.
 */
#include "game/MapGen/MapGenerator.h"

#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/TerrainSubTypeData.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"

namespace
{
// The three environment codes the map keeps art for.
constexpr int32_t MAP_GEN_ART_ENVIRONMENTS = 3;
// The water colour's alpha: the definitions carry no tag for it, so the
// colour handed to the map is taken as opaque.
constexpr float MAP_GEN_WATER_ALPHA = 1.0f;
} // namespace

// Snow levels are looked up for the fixed codes 0 to 2, whereas the snowcap textures go through
// the listed definitions and are filed under each one's own code, which need not equal its place
// in the list.
void CMapGenerator::RegisterEnvironmentArt()
{
    CMapData* map = m_Map.Get();
    if (map == nullptr) {
        return;
    }
    for (int32_t code = 0; code < MAP_GEN_ART_ENVIRONMENTS; ++code) {
        SmartPtr<CEnvironmentType> environment;
        environment.Attach(FindEnvironmentForCode(code));
        if (environment.Get() != nullptr) {
            map->SetEnvironmentSnowLevel(code, environment->GetSnowLevel());
        }
    }
    const int32_t environmentCount = GetEnvironmentTypeCount();
    for (int32_t i = 0; i < environmentCount; ++i) {
        SmartPtr<CEnvironmentType> environment;
        environment.Attach(GetEnvironmentTypeByIndex(i));
        if (environment.Get() != nullptr) {
            map->SetEnvironmentSnowcapTexture(environment->GetEnvironmentCode(),
                                              environment->GetSnowcapTexture().c_str());
        }
    }

    const int32_t terrainCount = GetTerrainTypeCount();
    for (int32_t index = 0; index < terrainCount; ++index) {
        SmartPtr<CTerrainType> type;
        type.Attach(GetTerrainTypeByIndex(index));
        if (type.Get() == nullptr) {
            continue;
        }
        for (int32_t e = 0; e < type->GetNumEnvironmentData(); ++e) {
            SmartPtr<CTerrainTypeEnvironmentData> entry;
            entry.Attach(type->GetEnvironmentDataAt(e));
            if (entry.Get() != nullptr) {
                map->SetTerrainEnvironmentTexture(entry->GetEnvironment(), index, entry->GetTexture().c_str(),
                                                  entry->GetTextureWeight());
            }
        }
        // Each terrain type is tried as a sub-terrain of this one, so 10 types mean 100 lookups;
        // pairs without an entry are passed over. The sub type's index goes first in the call, the
        // owning type's second.
        for (int32_t sub = 0; sub < terrainCount; ++sub) {
            SmartPtr<CTerrainSubTypeData> entry;
            entry.Attach(type->GetSubTerrainEntry(sub));
            if (entry.Get() != nullptr) {
                map->SetTerrainSubTerrainTexture(sub, index, entry->GetTexture().c_str(), entry->GetTextureWeight());
            }
        }
    }
}

void CMapGenerator::ApplyEnvironmentWaterColors()
{
    CMapData* map = m_Map.Get();
    if (map == nullptr) {
        return;
    }
    for (int32_t code = 0; code < MAP_GEN_ART_ENVIRONMENTS; ++code) {
        SmartPtr<CEnvironmentType> environment;
        environment.Attach(FindEnvironmentForCode(code));
        if (environment.Get() == nullptr) {
            continue;
        }
        // Only three components are read from the definition; the fourth is the constant.
        const float* source = environment->GetWaterColor();
        const float colour[4] = {source[0], source[1], source[2], MAP_GEN_WATER_ALPHA};
        map->SetWaterColor(code, colour);
    }
    // The colours per code are set before this loop, since the tiles refer to them by environment.
    for (uint32_t y = 0; y < map->GetHeight(); ++y) {
        for (uint32_t x = 0; x < map->GetWidth(); ++x) {
            map->SetTileWaterColor(x, y, map->GetTileEnvironment(x, y));
        }
    }
}
