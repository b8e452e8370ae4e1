/*
 * Fills in the settings a generation reads: the map, its type and style, the seed, the sizes, the
 * border and the default terrain. The setters only store values, and the ones taking objects go
 * through smart pointers; apart from ApplyFreshMapColors, nothing here changes the map.
 */
#include "game/MapGen/MapGenerator.h"

#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"

CMapGenerator::CMapGenerator() = default;

// Defined here because the header only forward-declares the classes its smart pointers hold, while
// this file includes them in full.
CMapGenerator::~CMapGenerator() = default;

void CMapGenerator::SetMap(CMapData* map)
{
    m_Map.Reset(map);
}

void CMapGenerator::ReadMapTypeSettings(const CMapSettings* settings)
{
    if (settings == nullptr) {
        return;
    }
    // These overwrite whatever SetMapType, SetMapStyle, SetSeed and SetKeepTerrain stored before,
    // so an override has to come after this call.
    m_MapType.Reset(settings->GetMapType());
    m_MapStyle.Reset(settings->GetMapTypeStyle());
    m_Seed = uint32_t(settings->GetSeed());
    m_KeepTerrain = settings->GetKeepTerrain();
}

void CMapGenerator::SetMapType(CMapType* mapType)
{
    m_MapType.Reset(mapType);
}

void CMapGenerator::SetMapStyle(CMapTypeStyleData* style)
{
    m_MapStyle.Reset(style);
}

void CMapGenerator::SetDimensions(int32_t tilesAcross, int32_t tilesDown, int32_t vertexResolutionAcross,
                                  int32_t vertexResolutionDown, float tileWorldWidth, float tileWorldHeight,
                                  int32_t tilesPerSectorAcross, int32_t tilesPerSectorDown)
{
    m_TilesAcross = tilesAcross;
    m_TilesDown = tilesDown;
    m_VertexResolutionAcross = vertexResolutionAcross;
    m_VertexResolutionDown = vertexResolutionDown;
    m_TileWorldWidth = tileWorldWidth;
    m_TileWorldHeight = tileWorldHeight;
    m_TilesPerSectorAcross = tilesPerSectorAcross;
    m_TilesPerSectorDown = tilesPerSectorDown;
}

void CMapGenerator::SetBorder(int32_t borderAcross, int32_t borderDown)
{
    m_BorderAcross = borderAcross;
    m_BorderDown = borderDown;
}

void CMapGenerator::SetDefaultTerrainType(CTerrainType* type)
{
    m_DefaultTerrainType.Reset(type);
}

void CMapGenerator::ApplyFreshMapColors()
{
    CMapData* map = m_Map.Get();
    if (map == nullptr) {
        return;
    }
    // Channels run from 0 to 1, so 111 becomes about 0.435.
    const float second[4] = {111.0f / 255.0f, 117.0f / 255.0f, 124.0f / 255.0f, 1.0f};
    const float first[4] = {120.0f / 255.0f, 105.0f / 255.0f, 88.0f / 255.0f, 1.0f};
    map->SetMapColor2(second);
    map->SetMapColor1(first);
}

void CMapGenerator::ResizeRegionLists(int32_t count)
{
    // Lists below the new count keep their regions; resizing from 10 to 6 drops the last four with
    // their contents.
    m_Regions.resize(count > 0 ? size_t(count) : 0);
}
