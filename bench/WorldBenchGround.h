#pragma once

#include "engine/SectorMapper.h"
#include "engine/TerritoryGrid.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"
#include "game/Map/TerritoryOutline.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The world graphics bench's ground, made whole on a generated map before
// its graphics are built. The generator's data make neither cliffs nor
// chasms and a new game has no roads and its players hold little land, so
// the bench paints cliff and chasm patches where the land allows (unless
// the map has that kind), lays a road grid (unless the map has roads) and
// gives the major players land over the whole map.
//
// Threads: the game thread, before the map's graphics exist (the road lay
// and the border change also later, as the game's turns would).

// A patch is 6 x 6 tiles with a tile of open land all round, inside one
// sector, as near the sector's middle as the land allows; the road grid
// runs along row and column 4 of every sector.
constexpr int32_t WORLD_BENCH_PATCH_SIZE = 6;
constexpr int32_t WORLD_BENCH_ROAD_LINE = 4;
// The map data's per-frame update has settled the painted tiles' fades
// within this many steps of a fifth of a second.
constexpr int32_t WORLD_BENCH_SETTLE_STEPS = 100;
constexpr float WORLD_BENCH_SETTLE_SECONDS = 0.2f;
// The territory: a seat every 8 tiles with a reach of 5, so that every
// tile is owned; the seats go to the players in blocks of 2 x 2 that
// straddle the sectors' middles, so that every sector has borders in it.
constexpr int32_t WORLD_BENCH_SEAT_SPACING = 8;
constexpr float WORLD_BENCH_SEAT_RADIUS = 5.0f;

inline bool IsWorldBenchOpenLand(const CMapData& map, int32_t x, int32_t y)
{
    const int32_t category = map.GetTileTerrainCategory(x, y);
    return category == TERRAIN_CATEGORY_LAND || category == TERRAIN_CATEGORY_FOREST;
}

// Where a unit could build a road: open land, beaches and coasts.
inline bool IsWorldBenchRoadLand(const CMapData& map, int32_t x, int32_t y)
{
    const int32_t category = map.GetTileTerrainCategory(x, y);
    return IsWorldBenchOpenLand(map, x, y) || category == TERRAIN_CATEGORY_BEACH ||
           category == TERRAIN_CATEGORY_COASTAL;
}

inline uint32_t CountWorldBenchTiles(const CMapData& map, int32_t category)
{
    uint32_t count = 0;
    for (uint32_t y = 0; y < map.GetHeight(); ++y) {
        for (uint32_t x = 0; x < map.GetWidth(); ++x) {
            count += map.GetTileTerrainCategory(int32_t(x), int32_t(y)) == category ? 1 : 0;
        }
    }
    return count;
}

inline uint32_t CountWorldBenchRoadTiles(const CWorld& world)
{
    uint32_t count = 0;
    for (int32_t y = 0; y < world.GetMapHeight(); ++y) {
        for (int32_t x = 0; x < world.GetMapWidth(); ++x) {
            count += world.GetTileRoadLevel(x, y) >= 0 ? 1 : 0;
        }
    }
    return count;
}

// Whether the patch at (x0, y0) and its rim are open land.
inline bool IsWorldBenchPatchOpen(const CMapData& map, int32_t x0, int32_t y0)
{
    for (int32_t y = y0 - 1; y <= y0 + WORLD_BENCH_PATCH_SIZE; ++y) {
        for (int32_t x = x0 - 1; x <= x0 + WORLD_BENCH_PATCH_SIZE; ++x) {
            if (!IsWorldBenchOpenLand(map, x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Paints a patch into every sector that has room for one, as the map
// editor paints a category: cliffs and chasms in turn, so that both appear,
// unless the map has that kind already. A chasm is rimmed by its edge
// tiles. The tile heights follow in the map's next update
// (SettleWorldBenchMap). The patches painted.
inline uint32_t PaintWorldBenchPatches(CMapData& map, const CSectorMapper& mapper)
{
    const bool wantCliffs = CountWorldBenchTiles(map, TERRAIN_CATEGORY_CLIFF) == 0;
    const bool wantChasms = CountWorldBenchTiles(map, TERRAIN_CATEGORY_CHASM_EDGE) == 0;
    const int32_t width = mapper.GetSectorWidth();
    const int32_t height = mapper.GetSectorHeight();
    // The patch's first tile lies in 1 .. last, so that its rim stays inside the sector.
    const int32_t lastX = width - WORLD_BENCH_PATCH_SIZE - 1;
    const int32_t lastY = height - WORLD_BENCH_PATCH_SIZE - 1;
    uint32_t painted = 0;
    if ((!wantCliffs && !wantChasms) || lastX < 1 || lastY < 1) {
        return painted;
    }
    for (int32_t column = 0; column < mapper.GetSectorsAcross(); ++column) {
        for (int32_t row = 0; row < mapper.GetSectorsDown(); ++row) {
            const bool cliff = wantCliffs && (!wantChasms || painted % 2 == 0);
            bool found = false;
            int32_t bestX = 0;
            int32_t bestY = 0;
            int32_t best = 0;
            for (int32_t inY = 1; inY <= lastY; ++inY) {
                for (int32_t inX = 1; inX <= lastX; ++inX) {
                    const int32_t distance = std::abs(2 * inX - lastX - 1) + std::abs(2 * inY - lastY - 1);
                    if ((!found || distance < best) &&
                        IsWorldBenchPatchOpen(map, column * width + inX, row * height + inY)) {
                        found = true;
                        best = distance;
                        bestX = column * width + inX;
                        bestY = row * height + inY;
                    }
                }
            }
            if (!found) {
                continue;
            }
            for (int32_t y = bestY; y < bestY + WORLD_BENCH_PATCH_SIZE; ++y) {
                for (int32_t x = bestX; x < bestX + WORLD_BENCH_PATCH_SIZE; ++x) {
                    const bool rim = x == bestX || y == bestY || x == bestX + WORLD_BENCH_PATCH_SIZE - 1 ||
                                     y == bestY + WORLD_BENCH_PATCH_SIZE - 1;
                    const int32_t chasm = rim ? TERRAIN_CATEGORY_CHASM_EDGE : TERRAIN_CATEGORY_CHASM;
                    const int32_t category = cliff ? TERRAIN_CATEGORY_CLIFF : chasm;
                    map.SetTileTerrainCategory(uint32_t(x), uint32_t(y), category);
                }
            }
            ++painted;
        }
    }
    return painted;
}

// The painted map as a loaded one would stand before its graphics are
// built: the map's update gives the changed tiles their heights and runs
// the sections' fades out, and the sections' change marks go (the
// graphics are built from the map as it is). False when a fade still runs.
inline bool SettleWorldBenchMap(CMapData& map, const CSectorMapper& mapper)
{
    bool fading = true;
    for (int32_t step = 0; fading && step < WORLD_BENCH_SETTLE_STEPS; ++step) {
        map.Update(WORLD_BENCH_SETTLE_SECONDS);
        fading = false;
        for (int32_t column = 0; column < mapper.GetSectorsAcross(); ++column) {
            for (int32_t row = 0; row < mapper.GetSectorsDown(); ++row) {
                fading = fading || map.IsSectionTimerActive(uint32_t(column), uint32_t(row)) != 0;
            }
        }
    }
    for (int32_t column = 0; column < mapper.GetSectorsAcross(); ++column) {
        for (int32_t row = 0; row < mapper.GetSectorsDown(); ++row) {
            map.ClearTerrainSectionChanged(uint32_t(column), uint32_t(row));
            map.ClearWaterSectionChanged(uint32_t(column), uint32_t(row));
            map.ClearEnvironmentSectionChanged(uint32_t(column), uint32_t(row));
        }
    }
    return !fading;
}

// A road of the level along the road lines of every sector, on the tiles a
// unit could build one, unless the map has roads: laid in one bulk edit, as
// a map comes with its roads, so no sector is marked. The tiles laid.
inline uint32_t LayWorldBenchRoadGrid(CWorld& world, CMapData& map, const CSectorMapper& mapper, int32_t level)
{
    if (CountWorldBenchRoadTiles(world) != 0 || mapper.GetSectorWidth() <= 0 || mapper.GetSectorHeight() <= 0) {
        return 0;
    }
    uint32_t laid = 0;
    map.SetBulkEdit(1);
    for (int32_t y = 0; y < world.GetMapHeight(); ++y) {
        for (int32_t x = 0; x < world.GetMapWidth(); ++x) {
            const bool onLine = x % mapper.GetSectorWidth() == WORLD_BENCH_ROAD_LINE ||
                                y % mapper.GetSectorHeight() == WORLD_BENCH_ROAD_LINE;
            if (onLine && IsWorldBenchRoadLand(map, x, y)) {
                world.SetTileRoad(x, y, 1);
                world.SetTileRoadLevel(x, y, level);
                ++laid;
            }
        }
    }
    map.SetBulkEdit(0);
    return laid;
}

// The tile nearest the map's middle where a unit would carry a road on: a
// road-free tile of road land next to a road, at least two tiles inside
// its sector, so that laying it marks that sector alone. False without one.
inline bool FindWorldBenchRoadTile(const CWorld& world, const CMapData& map, const CSectorMapper& mapper,
                                   int32_t& outX, int32_t& outY)
{
    const int32_t width = mapper.GetSectorWidth();
    const int32_t height = mapper.GetSectorHeight();
    const int32_t middleX = world.GetMapWidth() / 2;
    const int32_t middleY = world.GetMapHeight() / 2;
    bool found = false;
    int32_t best = 0;
    for (int32_t y = 0; y < world.GetMapHeight(); ++y) {
        for (int32_t x = 0; x < world.GetMapWidth(); ++x) {
            const int32_t inX = width > 0 ? x % width : 0;
            const int32_t inY = height > 0 ? y % height : 0;
            if (inX < 2 || inY < 2 || inX + 2 >= width || inY + 2 >= height || world.GetTileRoadLevel(x, y) >= 0 ||
                !IsWorldBenchRoadLand(map, x, y)) {
                continue;
            }
            const bool nextToRoad =
                world.GetTileRoadLevel(x - 1, y) >= 0 || world.GetTileRoadLevel(x + 1, y) >= 0 ||
                world.GetTileRoadLevel(x, y - 1) >= 0 || world.GetTileRoadLevel(x, y + 1) >= 0;
            const int32_t distance = std::abs(x - middleX) + std::abs(y - middleY);
            if (nextToRoad && (!found || distance < best)) {
                found = true;
                best = distance;
                outX = x;
                outY = y;
            }
        }
    }
    return found;
}

// The living major players, whose land the bench lays.
inline std::vector<int32_t> GetWorldBenchOwners(const CWorld& world)
{
    std::vector<int32_t> owners;
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        if (IsLivingPlayer(world.GetPlayer(index)) && world.IsMajorPlayer(index) != 0) {
            owners.push_back(index);
        }
    }
    return owners;
}

// The major players' land over the whole map: a seat every 8 tiles, the
// blocks of seats going to the players in turn, shifted on by shift, so
// that a shift of one gives every tile another owner (with two players or
// more). The grid's border edges follow. The owners laid; 0 leaves the
// grid empty.
inline size_t LayWorldBenchTerritoryGrid(const CWorld& world, CTerritoryGrid& grid, int32_t shift)
{
    const std::vector<int32_t> owners = GetWorldBenchOwners(world);
    grid.Resize(world.GetMapWidth(), world.GetMapHeight());
    if (owners.empty()) {
        return 0;
    }
    for (int32_t y = WORLD_BENCH_SEAT_SPACING / 2; y < world.GetMapHeight(); y += WORLD_BENCH_SEAT_SPACING) {
        for (int32_t x = WORLD_BENCH_SEAT_SPACING / 2; x < world.GetMapWidth(); x += WORLD_BENCH_SEAT_SPACING) {
            // Blocks of seats 0, 1-2, 3-4, ... a side.
            const int32_t block = (x / WORLD_BENCH_SEAT_SPACING + 1) / 2 + (y / WORLD_BENCH_SEAT_SPACING + 1) / 2;
            const int32_t seat = block + shift;
            grid.AddInfluence(x, y, owners[size_t(seat) % owners.size()], -1, 1.0f, WORLD_BENCH_SEAT_RADIUS);
        }
    }
    if (grid.HasChanges()) {
        grid.RebuildBorderEdges();
    }
    grid.ClearChangedCells();
    return owners.size();
}

// What the world hands the map when every sector's tiles changed owner:
// every sector, and the living players with their display colours.
inline STerritoryBorderRequest MakeWorldBenchBorderRequest(const CWorld& world, const CSectorMapper& mapper)
{
    STerritoryBorderRequest request;
    // A sector's index counts rows in map widths, as the world counts them.
    request.indexStride = mapper.GetMapWidth();
    request.sectorTilesX = mapper.GetSectorWidth();
    request.sectorTilesY = mapper.GetSectorHeight();
    for (int32_t row = 0; row < mapper.GetSectorsDown(); ++row) {
        for (int32_t column = 0; column < mapper.GetSectorsAcross(); ++column) {
            request.sectorIndices.push_back(row * request.indexStride + column);
        }
    }
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        if (!IsLivingPlayer(world.GetPlayer(index))) {
            continue;
        }
        STerritoryBorderPlayer player;
        player.index = index;
        world.GetPlayerDisplayColor(index, player.colour);
        request.players.push_back(player);
    }
    return request;
}
