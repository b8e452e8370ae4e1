/*
 * Builds a map grid from a map image and runs the terrain analysis on it. BuildMapGrid creates the
 * grid and fills it in three passes for tiles, rivers and places, and the caller then owns one
 * reference to release. SetUpMapperForGrid has to succeed on a mapper before AnalyseMapGrid uses
 * it, because the analysis takes a path finder from that mapper. Coordinates in the image's river,
 * blocked tile and start location records are checked against the grid before use.
 */
#include "MapImageGrid.h"

#include "engine/AStarPathFinderHandle.h"
#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Map/MapRiverData.h"
#include "game/Map/MapSaver.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace
{
// Tile size in world units and vertices along a tile edge: what the grid's
// analysis needs is the tiles; any valid vertex grid serves.
constexpr float TILE_SIZE = 100.0f;
constexpr uint32_t TILE_VERTICES = 3;

// The terrain type of each terrain index (or, without a name table, of each
// category), with one reference each.
class CTerrainLookup
{
public:
    // An image without a name table is served by category instead, and m_ByCategory records which
    // kind of key the map holds.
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
                std::fprintf(stderr, "WARNING: mapcheck: the map names the unknown terrain type '%s' (index %d); "
                                     "its tiles have no terrain\n",
                             entry.second.c_str(), entry.first);
                EchoDebugMessage("WARNING: mapcheck: the map names the unknown terrain type '%s' (index %d); "
                                 "its tiles have no terrain",
                                 entry.second.c_str(), entry.first);
            }
            // An unknown name is stored as null, so Find gives the same answer for it as for an
            // index that the table lacks.
            m_Types[entry.first] = type;
        }
    }

    // Gives back the references taken in the constructor, so pointers from Find are borrowed only
    // for as long as the lookup lives.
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

    CTerrainType* SubTypeOf(const SMapFileTile& tile) const
    {
        // The second index points into the name table, so it means nothing in category mode; -1
        // marks a tile without a second terrain.
        return m_ByCategory || tile.secondTerrainIndex == -1 ? nullptr : Find(tile.secondTerrainIndex);
    }

private:
    std::map<int32_t, CTerrainType*> m_Types;
    bool m_ByCategory = false;
};

// The sign is tested before the casts, as a negative number would turn into a huge unsigned one.
// The -1 from PointCoordinate fails here too.
bool IsInside(const CMapData& map, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && uint32_t(x) < map.GetWidth() && uint32_t(y) < map.GetHeight();
}

// The whole part of a point's coordinate, as the game takes it; -1 for a
// value no tile has.
int32_t PointCoordinate(float value)
{
    // As a float the limit is 2147483648, so whatever passes fits an int32_t. The test on negative
    // values comes before the cut: 12.9 gives 12, but -0.5 gives -1, where a plain cast would give
    // tile 0.
    if (!std::isfinite(value) || value < 0.0f || value >= 2147483647.0f) {
        return -1;
    }
    return int32_t(value);
}

// Needs no bounds check, because the grid was created with this image's width and height.
void ApplyTiles(const CMapSaver& image, CMapData& map)
{
    const CTerrainLookup terrain(image);
    SMapFileTile tile;
    for (int32_t y = 0; y < image.GetTileHeight(); ++y) {
        for (int32_t x = 0; x < image.GetTileWidth(); ++x) {
            if (image.GetTileRecord(x, y, tile) == 0) {
                // The record variable is shared by all tiles, so going on after a failed read
                // could apply values left from an earlier tile.
                continue;
            }
            map.ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), terrain.TypeOf(tile), 0, terrain.SubTypeOf(tile));
            // A negative environment means the image sets none, and the tile keeps what it has
            // after the terrain step.
            if (tile.environment >= 0) {
                map.SetTileEnvironment(uint32_t(x), uint32_t(y), tile.environment);
            }
            map.SetTileHeight(uint32_t(x), uint32_t(y), tile.height);
            map.SetTileRoad(uint32_t(x), uint32_t(y), tile.road);
        }
    }
}

// Collects the records into one river per id, wherever they stand in the list, and marks each tile
// on the way. The rivers are added to the grid only once all their tiles are known.
void ApplyRivers(const CMapSaver& image, CMapData& map)
{
    std::map<int32_t, CMapRiverData*> rivers;   // one reference each
    for (const SMapFileRiverTile& record : image.GetRiverTiles()) {
        if (!IsInside(map, record.x, record.y)) {
            // Skipping before the lookup below means that an id with no tile inside the grid
            // creates no river.
            continue;
        }
        // A reference to the map's slot, null on the first use of an id, so the assignment below
        // stores the new river for later records.
        CMapRiverData*& river = rivers[record.riverId];
        if (river == nullptr) {
            river = new CMapRiverData();
            river->AddRef();
            river->SetRiverID(record.riverId);
        }
        river->AddTile(record.x, record.y);
        map.SetTileRiver(uint32_t(record.x), uint32_t(record.y), 1, record.riverId);
        for (int32_t side = 0; side < 4; ++side) {
            map.SetTileRiverSide(uint32_t(record.x), uint32_t(record.y), side, record.sides[side]);
        }
    }
    for (auto& entry : rivers) {
        // The grid takes the reference over; one it refuses goes.
        if (map.AddRiver(entry.second) == 0) {
            entry.second->Release();
        }
    }
}

void ApplyPlaces(const CMapSaver& image, CMapData& map)
{
    for (const SMapFileTileValue& blocked : image.GetBlockedTiles()) {
        if (IsInside(map, blocked.x, blocked.y)) {
            map.SetTileBlocked(uint32_t(blocked.x), uint32_t(blocked.y), 1);
        }
    }
    for (const SMapFileStartLocation& start : image.GetStartLocations()) {
        if (IsInside(map, start.x, start.y)) {
            map.AddStartLocation(uint32_t(start.x), uint32_t(start.y), start.player, 1, 0, 0);
        }
    }
    // Random starts have no player of their own and are added with -1 in its place.
    for (const SMapFilePoint& point : image.GetRandomStartPoints()) {
        const int32_t x = PointCoordinate(point.x);
        const int32_t y = PointCoordinate(point.y);
        if (IsInside(map, x, y)) {
            map.AddStartLocation(uint32_t(x), uint32_t(y), -1, 1, 0, 0);
        }
    }
    // The last argument tells the sides apart: 1 for attackers, 0 for defenders in the next loop.
    for (const SMapFilePoint& point : image.GetAttackerStarts()) {
        map.AddBattleStartPoint(PointCoordinate(point.x), PointCoordinate(point.y), 1);
    }
    for (const SMapFilePoint& point : image.GetDefenderStarts()) {
        map.AddBattleStartPoint(PointCoordinate(point.x), PointCoordinate(point.y), 0);
    }
    for (const SMapFilePoint& point : image.GetEscapePoints()) {
        map.AddEscapeTile(PointCoordinate(point.x), PointCoordinate(point.y));
    }
}
} // namespace

CMapData* BuildMapGrid(const CMapSaver& image)
{
    const int32_t width = image.GetTileWidth();
    const int32_t height = image.GetTileHeight();
    // Checked first, because the sizes are cast to unsigned below.
    if (!CMapSaver::IsValidSize(width, height)) {
        EchoDebugMessage("ERROR: mapcheck: a map of %d x %d tiles fits no map grid", width, height);
        return nullptr;
    }
    // Sections of the image's sectors when they fit the map, else one.
    int32_t perSectionX = image.GetSectorTileWidth();
    int32_t perSectionY = image.GetSectorTileHeight();
    // A sector size from 1 up to the map's own is kept, even if it doesn't divide the map evenly.
    // On a map 100 tiles wide, 32 stays 32, while 0 or 128 becomes 100.
    if (perSectionX < 1 || perSectionX > width) {
        perSectionX = width;
    }
    if (perSectionY < 1 || perSectionY > height) {
        perSectionY = height;
    }
    CMapData* map = new CMapData();
    // This reference is the one the caller receives; when Initialize fails, it is released and
    // null is returned.
    map->AddRef();
    if (map->Initialize(uint32_t(width), uint32_t(height), TILE_VERTICES, TILE_VERTICES, TILE_SIZE, TILE_SIZE,
                        uint32_t(perSectionX), uint32_t(perSectionY), TILE_SIZE * float(perSectionX),
                        TILE_SIZE * float(perSectionY)) == 0) {
        map->Release();
        return nullptr;
    }
    map->SetTactical(image.IsTactical());
    // One pass over every tile: the change marks are for the graphics.
    map->SetBulkEdit(1);
    ApplyTiles(image, *map);
    ApplyRivers(image, *map);
    ApplyPlaces(image, *map);
    map->SetBulkEdit(0);
    return map;
}

// Only the grid's width and height are read here, so the mapper can be set up before or after the
// analysis changes tiles. The first failing step ends the setup and its result is returned.
HRESULT SetUpMapperForGrid(CSectorMapper& mapper, const CMapData& map)
{
    // The marks and estimate factors the game gives its mappers.
    HRESULT hr = mapper.SetMarkers(0xFFFF, 0xFFFE);
    if (FAILED(hr)) {
        return hr;
    }
    mapper.SetLayout(10, 10, 8, 8, 8);
    // Uses the same tile size as BuildMapGrid, cast to whole units, so TILE_SIZE should stay a
    // whole number.
    hr = mapper.Setup(int32_t(TILE_SIZE), int32_t(TILE_SIZE), int32_t(map.GetWidth()), int32_t(map.GetHeight()), 1, 1);
    if (FAILED(hr)) {
        return hr;
    }
    return mapper.CreatePathFinders(1);
}

// The ids and group flags are reset before they are generated, so results of an earlier run don't
// mix with the new ones. The tile groups have to exist before the connections between them are
// worked out.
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
        // The inner block limits the handle's life to the one step that needs a path finder.
        // SetUpMapperForGrid creates just one.
        CAStarPathFinderHandle finder(&mapper);
        map.CalculateChokePointsBetweenTileGroups(finder.Get());
    }
    map.PrepareRandomTileLists(0);
}
