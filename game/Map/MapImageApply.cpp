/*
 * Copies the contents of a map image onto a tile grid, and builds and analyses such grids without
 * a world. BuildMapGrid gets a grid from CreateEmptyMapGrid and hands it to ApplyMapImageToGrid,
 * which applies tiles, then rivers, then places, as the switches of the pass say. Tiles and rivers
 * go through an SWindow that moves image positions, while places keep the positions the image
 * gives them. For path analysis, SetUpMapperForGrid has to succeed before AnalyseMapGrid, which
 * takes its path finder from the same mapper.
 */
#include "MapImageApply.h"

#include "engine/AStarPathFinderHandle.h"
#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Map/MapRiverData.h"
#include "game/Map/MapSaver.h"

#include <cmath>
#include <cstring>
#include <map>

namespace
{
// Tile size in world units and vertices along a tile edge of a grid built
// without a world: what the grid's analysis needs is the tiles; any valid
// vertex grid serves.
constexpr float TILE_SIZE = 100.0f;
constexpr uint32_t TILE_VERTICES = 3;

// The terrain type of each terrain index (or, without a name table, of each
// category), with one reference each.
class CTerrainLookup
{
public:
    // The keys depend on the image: category numbers from 0 up when it has no name table, else the
    // terrain indices of that table.
    explicit CTerrainLookup(const CMapSaver& image)
    {
        if (image.GetTerrainNames().empty()) {
            for (int32_t category = 0; category < CMapData::NUM_CATEGORIES; ++category) {
                m_Types[category] = FindFirstTerrainTypeOfCategory(category);
            }
            m_ByCategory = true;
            return;
        }
        for (const auto& entry : image.GetTerrainNames()) {
            CTerrainType* type = FindTerrainType(entry.second.c_str());
            if (type == nullptr) {
                EchoDebugMessage("WARNING: the map names the unknown terrain type '%s' (index %d); "
                                 "its tiles have no terrain",
                                 entry.second.c_str(), entry.first);
            }
            // An unknown name is stored as null, so Find answers null for it just as for an index
            // the table does not list.
            m_Types[entry.first] = type;
        }
    }

    // Gives back the references taken by the constructor. Pointers from Find are borrowed from
    // these, so users must be done with them before the lookup goes.
    ~CTerrainLookup()
    {
        for (auto& entry : m_Types) {
            if (entry.second != nullptr) {
                entry.second->Release();
            }
        }
    }

    // A copy would hold the same pointers and release each reference a second time.
    CTerrainLookup(const CTerrainLookup&) = delete;
    CTerrainLookup& operator=(const CTerrainLookup&) = delete;

    // Borrowed; null when nothing is known for the key.
    CTerrainType* Find(int32_t key) const
    {
        const auto found = m_Types.find(key);
        return found != m_Types.end() ? found->second : nullptr;
    }

    CTerrainType* TypeOf(const SMapFileTile& tile) const
    {
        return Find(m_ByCategory ? tile.category : tile.terrainIndex);
    }

    // Null when the tile has no second terrain (-1). Also null in category mode, where the keys
    // are categories and a terrain index would find the wrong type.
    CTerrainType* SubTypeOf(const SMapFileTile& tile) const
    {
        return m_ByCategory || tile.secondTerrainIndex == -1 ? nullptr : Find(tile.secondTerrainIndex);
    }

private:
    std::map<int32_t, CTerrainType*> m_Types;
    // True when the keys of m_Types are categories instead of terrain indices.
    bool m_ByCategory = false;
};

// Takes 64-bit positions so that callers can pass the sum of two int32 values and have it compared
// before any narrowing.
bool IsInside(const CMapData& map, int64_t x, int64_t y)
{
    return x >= 0 && y >= 0 && x < int64_t(map.GetWidth()) && y < int64_t(map.GetHeight());
}

// The apply window in force for one pass.
struct SWindow
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;

    SWindow(const CMapSaver& image, const SMapImageGridPass& pass)
    {
        // For the whole image the offsets stay 0 and the size is the image's own, so ToMap leaves
        // positions unmoved.
        if (pass.wholeImage) {
            width = image.GetTileWidth();
            height = image.GetTileHeight();
        } else {
            image.GetApplyWindow(width, height, offsetX, offsetY);
        }
    }

    // The record's offset position lies below the target size (signed).
    bool Contains(int32_t x, int32_t y) const
    {
        // Only the upper bounds are tested here. With a target width of 20 and an offset of 5, x =
        // 14 gives 19 and passes, x = 15 gives 20 and fails. Negative results are left to ToMap.
        return int64_t(x) + offsetX < int64_t(width) && int64_t(y) + offsetY < int64_t(height);
    }

    // The image position moved by the offset; false when the result lies
    // off the grid (a hostile offset or position never reaches the grid's
    // storage).
    bool ToMap(const CMapData& map, int32_t x, int32_t y, uint32_t& outX, uint32_t& outY) const
    {
        // Widened before the addition: 2147483647 + 1 has to stay a large positive number that
        // IsInside refuses, not overflow.
        const int64_t mapX = int64_t(x) + offsetX;
        const int64_t mapY = int64_t(y) + offsetY;
        if (!IsInside(map, mapX, mapY)) {
            return false;
        }
        outX = uint32_t(mapX);
        outY = uint32_t(mapY);
        return true;
    }
};

// Visits every image tile and writes those that land on the grid. Only ToMap limits them; the
// window's target size is not consulted for tiles.
void ApplyTiles(const CMapSaver& image, CMapData& map, const SMapImageGridPass& pass)
{
    const CTerrainLookup terrain(image);
    const SWindow window(image, pass);
    SMapFileTile tile;
    for (int32_t y = 0; y < image.GetTileHeight(); ++y) {
        for (int32_t x = 0; x < image.GetTileWidth(); ++x) {
            uint32_t mapX = 0;
            uint32_t mapY = 0;
            // GetTileRecord answers 0 and leaves the record alone when the image holds no such
            // tile, so the values of the tile before must not be used.
            if (image.GetTileRecord(x, y, tile) == 0 || !window.ToMap(map, x, y, mapX, mapY)) {
                continue;
            }
            CTerrainType* type = terrain.TypeOf(tile);
            // A null type is passed on too, so a tile of unknown terrain still receives its height
            // and road.
            map.ApplyTerrainTypeToTile(mapX, mapY, type, 0, terrain.SubTypeOf(tile));
            // A negative environment is not written; the tile keeps the one it has at this point.
            if (tile.environment >= 0) {
                map.SetTileEnvironment(mapX, mapY, tile.environment);
            }
            map.SetTileHeight(mapX, mapY, tile.height);
            map.SetTileRoad(mapX, mapY, tile.road);
            // The callback runs once the tile is fully written and gets grid positions, not image
            // positions. The null test has to come before the name is read.
            if (pass.onSwampTile != nullptr && type != nullptr &&
                std::strcmp(type->GetInternalName(), "SwampTerrain") == 0) {
                pass.onSwampTile(pass.onSwampTileContext, int32_t(mapX), int32_t(mapY));
            }
        }
    }
}

// Collects the records by river id first, so that one river object receives all its tiles even
// when the records of several rivers are mixed. Within a river the tiles keep the order of the
// records.
void ApplyRivers(const CMapSaver& image, CMapData& map, const SMapImageGridPass& pass)
{
    const SWindow window(image, pass);
    std::map<int32_t, CMapRiverData*> rivers;   // one reference each
    for (const SMapFileRiverTile& record : image.GetRiverTiles()) {
        uint32_t x = 0;
        uint32_t y = 0;
        if (!window.Contains(record.x, record.y) || !window.ToMap(map, record.x, record.y, x, y)) {
            continue;
        }
        // The map inserts a null entry for an id it has not met, and the reference lets the new
        // river be stored straight into it.
        CMapRiverData*& river = rivers[record.riverId];
        if (river == nullptr) {
            river = new CMapRiverData();
            river->AddRef();
            river->SetRiverID(record.riverId);
        }
        // A repeated position adds no second point to the course, but the grid calls below run
        // again with the later record's values.
        river->AddTile(int32_t(x), int32_t(y));
        map.SetTileRiver(x, y, 1, record.riverId);
        for (int32_t side = 0; side < 4; ++side) {
            map.SetTileRiverSide(x, y, side, record.sides[side]);
        }
    }
    for (auto& entry : rivers) {
        // The grid takes the reference over; one it refuses goes.
        if (map.AddRiver(entry.second) == 0) {
            entry.second->Release();
        }
    }
}

// Positions are used as the image gives them, without the window's offset.
void ApplyPlaces(const CMapSaver& image, CMapData& map, const SMapImageGridPass& pass)
{
    if (pass.blockedTiles) {
        for (const SMapFileTileValue& blocked : image.GetBlockedTiles()) {
            if (IsInside(map, blocked.x, blocked.y)) {
                map.SetTileBlocked(uint32_t(blocked.x), uint32_t(blocked.y), 1);
            }
        }
    }
    if (pass.startLocations) {
        for (const SMapFileStartLocation& start : image.GetStartLocations()) {
            if (IsInside(map, start.x, start.y)) {
                map.AddStartLocation(uint32_t(start.x), uint32_t(start.y), start.player, 1, 0, 0);
            }
        }
        for (const SMapFilePoint& point : image.GetRandomStartPoints()) {
            // A coordinate that is negative, too large or not a number becomes -1 here and then
            // fails IsInside.
            const int32_t x = PointCoordinate(point.x);
            const int32_t y = PointCoordinate(point.y);
            if (IsInside(map, x, y)) {
                // A random start point belongs to no player, hence player -1.
                map.AddStartLocation(uint32_t(x), uint32_t(y), -1, 1, 0, 0);
            }
        }
    }
    if (pass.battleStarts) {
        for (const SMapFilePoint& point : image.GetAttackerStarts()) {
            // The last argument tells the sides apart: 1 for attackers, 0 for defenders.
            map.AddBattleStartPoint(PointCoordinate(point.x), PointCoordinate(point.y), 1);
        }
        for (const SMapFilePoint& point : image.GetDefenderStarts()) {
            map.AddBattleStartPoint(PointCoordinate(point.x), PointCoordinate(point.y), 0);
        }
    }
    if (pass.escapeTiles) {
        for (const SMapFilePoint& point : image.GetEscapePoints()) {
            map.AddEscapeTile(PointCoordinate(point.x), PointCoordinate(point.y));
        }
    }
}
} // namespace

void ApplyMapImageToGrid(const CMapSaver& image, CMapData& map, const SMapImageGridPass& pass)
{
    if (pass.tiles) {
        ApplyTiles(image, map, pass);
    }
    if (pass.rivers) {
        ApplyRivers(image, map, pass);
    }
    // Called without a test because it checks its own switches, one for each kind of place.
    ApplyPlaces(image, map, pass);
}

CMapData* CreateEmptyMapGrid(int32_t tileWidth, int32_t tileHeight, int32_t tilesPerSectionX,
                             int32_t tilesPerSectionY, int32_t tactical)
{
    // Must come first: the clamping and the unsigned casts below rely on both sides being at least
    // 1.
    if (!CMapSaver::IsValidSize(tileWidth, tileHeight)) {
        EchoDebugMessage("ERROR: a map of %d x %d tiles fits no map grid", tileWidth, tileHeight);
        return nullptr;
    }
    // Sections of the given size when they fit the map, else one.
    if (tilesPerSectionX < 1 || tilesPerSectionX > tileWidth) {
        // On a map 32 tiles wide, a request of 0 or 40 becomes 32, while 16 stays 16.
        tilesPerSectionX = tileWidth;
    }
    if (tilesPerSectionY < 1 || tilesPerSectionY > tileHeight) {
        tilesPerSectionY = tileHeight;
    }
    CMapData* map = new CMapData();
    map->AddRef();
    // Section sizes go in twice, in tiles and in world units: 16 tiles make 1600 units.
    if (map->Initialize(uint32_t(tileWidth), uint32_t(tileHeight), TILE_VERTICES, TILE_VERTICES, TILE_SIZE,
                        TILE_SIZE, uint32_t(tilesPerSectionX), uint32_t(tilesPerSectionY),
                        TILE_SIZE * float(tilesPerSectionX), TILE_SIZE * float(tilesPerSectionY)) == 0) {
        map->Release();
        return nullptr;
    }
    map->SetTactical(tactical);
    return map;
}

CMapData* BuildMapGrid(const CMapSaver& image)
{
    CMapData* map = CreateEmptyMapGrid(image.GetTileWidth(), image.GetTileHeight(), image.GetSectorTileWidth(),
                                       image.GetSectorTileHeight(), image.IsTactical());
    if (map == nullptr) {
        return nullptr;
    }
    // One pass over every tile: the change marks are for the graphics.
    map->SetBulkEdit(1);
    SMapImageGridPass pass;
    // The grid has just been made in the image's size, so an apply window meant for another map
    // would shift or cut the content.
    pass.wholeImage = true;
    ApplyMapImageToGrid(image, *map, pass);
    map->SetBulkEdit(0);
    return map;
}

// Runs the mapper's steps in order and stops at the first failure, so path finders are created
// only for a mapper that was set up.
HRESULT SetUpMapperForGrid(CSectorMapper& mapper, const CMapData& map)
{
    // The marks and estimate factors the game gives its mappers.
    HRESULT hr = mapper.SetMarkers(0xFFFF, 0xFFFE);
    if (FAILED(hr)) {
        return hr;
    }
    mapper.SetLayout(10, 10, 8, 8, 8);
    hr = mapper.Setup(int32_t(TILE_SIZE), int32_t(TILE_SIZE), int32_t(map.GetWidth()), int32_t(map.GetHeight()), 1, 1);
    if (FAILED(hr)) {
        return hr;
    }
    return mapper.CreatePathFinders(1);
}

// Each set of ids or flags is reset before it is computed, so the analysis can be repeated on a
// grid that already has results. The tile groups must be known before the choke points between
// them.
void AnalyseMapGrid(CMapData& map, CSectorMapper& mapper)
{
    map.ComputeChokePointStatus(0);
    map.ResetContinentIDs();
    map.GenerateContinentIDs();
    map.ResetWaterBodyIDs();
    map.GenerateWaterBodyIDs();
    map.ResetTileGroupFlags();
    map.CalculateTileGroupFlags();
    {
        // The inner scope ends the handle as soon as the choke points are done, before the random
        // lists are prepared.
        CAStarPathFinderHandle finder(&mapper);
        map.CalculateChokePointsBetweenTileGroups(finder.Get());
    }
    map.PrepareRandomTileLists(0);
}

int32_t PointCoordinate(float value)
{
    // Converting such values to int32 is undefined, so they are caught first. 12.9 gives 12, but
    // -0.5 gives -1, where truncation would give tile 0. The upper limit is rounded to 2147483648
    // as a float, and every float below it fits.
    if (!std::isfinite(value) || value < 0.0f || value >= 2147483647.0f) {
        return -1;
    }
    return int32_t(value);
}
