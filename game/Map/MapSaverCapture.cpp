/*
 * Copies the live world into the map image and supplies the adders that append single records to
 * its lists. CaptureFromWorld sizes the image first, then notes the terrain names, walks the
 * tiles, and finishes with rivers and, on request, map objects. The forest adders serve that walk
 * as well as outside callers, and they test a position against the image size, so the size has to
 * be set before they are called. The spawn and faction adders store their arguments without that
 * test.
 */
#include "MapSaver.h"

#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/World/World.h"
#include "game/World/WorldMapImage.h"

#include <vector>

// Capturing the live world into the image (the map editor's save) and the
// editor's adders.

namespace
{
// The upper bounds are exclusive: in a 10 x 8 image (9, 7) is inside, while (10, 7) and (9, 8) are
// not.
bool IsInsideImage(const CMapSaver& image, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < image.GetTileWidth() && y < image.GetTileHeight();
}
} // namespace

// Returns 0 when the mapper, the grid or the world is absent. That test comes before anything is
// cleared, so a refused capture leaves the image as it was.
int CMapSaver::CaptureFromWorld(CSectorMapper* mapper, CMapData* grid, int terrainOnly)
{
    CWorld* world = GetWorld();
    if (mapper == nullptr || grid == nullptr || world == nullptr) {
        return 0;
    }
    // A fresh tile list of starting records.
    m_Tiles.clear();
    // Has to precede the tile walk: the loop limits below read m_TileWidth and m_TileHeight, and
    // AddForest drops positions outside the image.
    SetDimensions(mapper->GetMapWidth(), mapper->GetMapHeight(), mapper->GetSectorsAcross(),
                  mapper->GetSectorsDown(), mapper->GetSectorWidth(), mapper->GetSectorHeight());

    // Keyed by the terrain index the tile records carry.
    m_TerrainNames.clear();
    std::vector<CTerrainType*> types;
    GetListedTerrainTypes(types);
    for (const CTerrainType* type : types) {
        // Assignment by index means that two types sharing an index leave one entry, the name of
        // the later one.
        m_TerrainNames[type->GetTerrainIndex()] = type->GetInternalName();
    }

    const CWorldMapImage objects(*world);
    // The walk covers the overlap of grid and image. With a grid 100 wide and an image 120 wide it
    // visits x 0 to 99, so no read goes past the grid.
    const int32_t width = int32_t(grid->GetWidth()) < m_TileWidth ? int32_t(grid->GetWidth()) : m_TileWidth;
    const int32_t height = int32_t(grid->GetHeight()) < m_TileHeight ? int32_t(grid->GetHeight()) : m_TileHeight;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t ux = uint32_t(x);
            const uint32_t uy = uint32_t(y);
            SMapFileTile tile;
            tile.category = grid->GetTileTerrainCategory(x, y);
            tile.environment = grid->GetTileEnvironment(ux, uy);
            tile.terrainIndex = grid->GetTileTerrainTypeIndex(ux, uy);
            tile.secondTerrainIndex = grid->GetTileTerrainSubTypeIndex(ux, uy);
            tile.height = grid->GetTileHeight(ux, uy);
            // Any nonzero answer is stored as 1, so the record holds just 0 or 1.
            tile.road = grid->TileHasRoad(ux, uy) != 0 ? 1 : 0;
            SetTileRecord(x, y, tile);

            SMapFileForest forest;
            // The result picks the list: 1 is a forest, 2 a swamp forest, and with anything else
            // the tile adds no forest record.
            const int32_t kind = objects.GetTerrainObjectAt(x, y, forest);
            if (kind == 1) {
                AddForest(x, y, forest.objectName, forest.forestTypeName, forest.value, forest.floatValue);
            } else if (kind == 2) {
                AddSwampForest(x, y, forest.objectName, forest.forestTypeName, forest.value, forest.floatValue);
            }
        }
    }

    AddRiversFromMap(*grid);
    // Forests and rivers are already recorded by now, so terrainOnly leaves out just the map
    // objects.
    if (terrainOnly == 0) {
        objects.CaptureMapObjects(*this);
    }
    return 1;
}

void CMapSaver::AddForest(int32_t x, int32_t y, const std::string& name, const std::string& typeName, int32_t value,
                          float floatValue)
{
    if (!IsInsideImage(*this, x, y)) {
        return;
    }
    m_Forests.push_back({x, y, name, typeName, value, floatValue});
}

void CMapSaver::AddSwampForest(int32_t x, int32_t y, const std::string& name, const std::string& typeName,
                               int32_t value, float floatValue)
{
    if (!IsInsideImage(*this, x, y)) {
        return;
    }
    m_SwampForests.push_back({x, y, name, typeName, value, floatValue});
}

// The integer arguments are easy to swap unnoticed: extra1 becomes value7, extra2 becomes level,
// extra3 and extra4 become value9 and value10, and extra6 becomes value12. A position outside the
// image adds nothing.
void CMapSaver::AddMapObject(int32_t x, int32_t y, int32_t kind, int32_t owner, const std::string& name,
                             const std::string& typeName, int32_t extra1, int32_t extra2, int32_t extra3,
                             int32_t extra4, float floatValue, int32_t extra6)
{
    if (!IsInsideImage(*this, x, y)) {
        return;
    }
    SMapFileObject object;
    object.x = x;
    object.y = y;
    object.kind = kind;
    object.objectName = name;
    object.typeName = typeName;
    object.owner = owner;
    object.value7 = extra1;
    object.level = extra2;
    object.value9 = extra3;
    object.value10 = extra4;
    object.floatValue = floatValue;
    object.value12 = extra6;
    m_MapObjects.push_back(object);
}

void CMapSaver::AddQuestSpawn(int32_t x, int32_t y, const std::string& questName, int32_t flag, int32_t level)
{
    SMapFileQuestSpawn spawn;
    spawn.x = x;
    spawn.y = y;
    spawn.questName = questName;
    spawn.flag = flag;
    spawn.level = level;
    m_QuestSpawns.push_back(spawn);
}

void CMapSaver::AddMinorFaction(int32_t x, int32_t y, const std::string& name)
{
    SMapFileMinorFaction faction;
    faction.x = x;
    faction.y = y;
    faction.name = name;
    m_MinorFactions.push_back(faction);
}

void CMapSaver::AddNPCSpawn(int32_t x, int32_t y, const std::string& name, int32_t flag, int32_t spawnRating,
                            int32_t value6, int32_t value7, int32_t value8)
{
    SMapFileNPCSpawn spawn;
    spawn.x = x;
    spawn.y = y;
    spawn.name = name;
    // Only 0 and 1 are kept, and another value such as 5 is stored as 0. AddCreatureSpawn stores
    // its flag unchanged.
    spawn.flag = flag == 0 || flag == 1 ? flag : 0;
    spawn.spawnRating = spawnRating;
    spawn.value6 = value6;
    spawn.value7 = value7;
    spawn.value8 = value8;
    m_NPCSpawns.push_back(spawn);
}

void CMapSaver::AddCreatureSpawn(int32_t x, int32_t y, const std::string& name, int32_t flag, int32_t spawnRating,
                                 int32_t value6, int32_t value7, int32_t value8, int32_t value9,
                                 const std::string& secondName)
{
    SMapFileCreatureSpawn spawn;
    spawn.x = x;
    spawn.y = y;
    spawn.name = name;
    spawn.flag = flag;
    spawn.spawnRating = spawnRating;
    spawn.value6 = value6;
    spawn.value7 = value7;
    spawn.value8 = value8;
    spawn.value9 = value9;
    spawn.secondName = secondName;
    m_CreatureSpawns.push_back(spawn);
}
