// Land grown from the shores of the stamp land until the map's water share
// is the one the style drew.

#include "game/MapGen/MapGenerator.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// The largest disc a growth step paints, in tiles of radius: small enough
// that a coast grows in bays and capes rather than in round blobs.
constexpr int32_t LAND_GROWTH_MAX_RADIUS = 2;

// The four neighbours a shore tile is found by; diagonal contact alone
// would let land grow along a line of single tiles.
constexpr int32_t LAND_GROWTH_STEPS[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// The width in tiles, inside the sea kept along the edge, over which growth
// slows towards the edge.
constexpr int32_t LAND_GROWTH_FADE = 6;

// Grown land is of the kind it grows from (grassland, dead land, ...): the
// first land tile beside (x, y), in a fixed order, lends its environment;
// -1 when none is beside (the map's default then stays). Left at the
// default, new land would yield nothing to a city.
int32_t FindLandEnvironmentBeside(const CMapData& map, int32_t x, int32_t y, int32_t width, int32_t height)
{
    for (const auto& step : LAND_GROWTH_STEPS) {
        const int32_t nx = x + step[0];
        const int32_t ny = y + step[1];
        if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
            !CMapGenerator::IsWaterCategory(map.GetTileTerrainCategory(nx, ny))) {
            return map.GetTileEnvironment(uint32_t(nx), uint32_t(ny));
        }
    }
    return -1;
}

// Enclosed water of fewer tiles is filled: the growth leaves such pockets
// between its discs, and a map dotted with one-tile ponds reads as noise.
constexpr size_t LAND_GROWTH_POND_TILES = 4;
} // namespace

bool CMapGenerator::IsWaterCategory(int32_t category)
{
    return category == TERRAIN_CATEGORY_WATER || category == TERRAIN_CATEGORY_COASTAL;
}

int32_t CMapGenerator::CountWaterTiles(const CMapData& map)
{
    int32_t water = 0;
    for (uint32_t y = 0; y < map.GetHeight(); ++y) {
        for (uint32_t x = 0; x < map.GetWidth(); ++x) {
            water += IsWaterCategory(map.GetTileTerrainCategory(int32_t(x), int32_t(y))) ? 1 : 0;
        }
    }
    return water;
}

int32_t CMapGenerator::GetWaterTileTarget() const
{
    const int64_t tiles = int64_t(std::max(m_TilesAcross, 0)) * int64_t(std::max(m_TilesDown, 0));
    const float percentage = std::clamp(m_WaterPercentage, 0.0f, 100.0f);
    return int32_t(std::floor(double(tiles) * double(percentage) / 100.0));
}

int32_t CMapGenerator::GrowLandToWaterShare(CTerrainType* landType)
{
    CMapData* map = m_Map.Get();
    // Without a style no share was drawn, and a tactical map is all land.
    if (map == nullptr || landType == nullptr || m_MapStyle.Get() == nullptr || m_Tactical != 0) {
        return 0;
    }
    const int32_t width = m_TilesAcross;
    const int32_t height = m_TilesDown;
    const int32_t edge = LAND_GROWTH_EDGE;
    if (width <= 2 * edge || height <= 2 * edge) {
        return 0;
    }
    const int32_t target = GetWaterTileTarget();
    int32_t water = CountWaterTiles(*map);
    if (water <= target) {
        return 0;
    }

    const auto inside = [&](int32_t x, int32_t y) {
        return x >= edge && y >= edge && x < width - edge && y < height - edge;
    };
    const auto isWater = [&](int32_t x, int32_t y) { return IsWaterCategory(map->GetTileTerrainCategory(x, y)); };
    const auto isGrowable = [&](int32_t x, int32_t y) { return inside(x, y) && isWater(x, y) && IsTilePaintable(x, y); };

    // The shore: growable water tiles beside land, each listed once. Painted
    // tiles add their water neighbours, so the list is built in full once.
    std::vector<CGridPoint> shore;
    std::vector<uint8_t> listed(size_t(width) * size_t(height), 0);
    const auto listTile = [&](int32_t x, int32_t y) {
        uint8_t& flag = listed[size_t(y) * size_t(width) + size_t(x)];
        if (flag == 0 && isGrowable(x, y)) {
            flag = 1;
            shore.emplace_back(x, y);
        }
    };
    bool anyLand = false;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (isWater(x, y)) {
                continue;
            }
            anyLand = true;
            for (const auto& step : LAND_GROWTH_STEPS) {
                if (inside(x + step[0], y + step[1])) {
                    listTile(x + step[0], y + step[1]);
                }
            }
        }
    }
    // A map the stamps left without land grows from its middle.
    if (!anyLand) {
        listTile(width / 2, height / 2);
    }

    int32_t painted = 0;
    while (water > target && !shore.empty()) {
        const size_t pick = size_t(platform::CrtRand()) % shore.size();
        const CGridPoint centre = shore[pick];
        if (!isGrowable(centre.m_X, centre.m_Y)) {
            shore[pick] = shore.back();
            shore.pop_back();
            continue;
        }
        // Near the sea kept along the edge a shore tile is taken less often
        // (1 in LAND_GROWTH_FADE at the edge): the coast frays there instead
        // of running along it in a straight line. A refused tile stays listed.
        const int32_t fromEdge =
            std::min({centre.m_X, centre.m_Y, width - 1 - centre.m_X, height - 1 - centre.m_Y}) - edge;
        if (fromEdge < LAND_GROWTH_FADE && platform::CrtRand() % LAND_GROWTH_FADE > fromEdge) {
            continue;
        }
        shore[pick] = shore.back();
        shore.pop_back();
        const int32_t radius = platform::CrtRand() % LAND_GROWTH_MAX_RADIUS + 1;
        // The whole disc takes the environment of the land its shore tile lies beside.
        const int32_t environment = FindLandEnvironmentBeside(*map, centre.m_X, centre.m_Y, width, height);
        for (int32_t dy = -radius; dy <= radius && water > target; ++dy) {
            for (int32_t dx = -radius; dx <= radius && water > target; ++dx) {
                const int32_t x = centre.m_X + dx;
                const int32_t y = centre.m_Y + dy;
                if (dx * dx + dy * dy > radius * radius || !isGrowable(x, y)) {
                    continue;
                }
                // Not reserved: grown land takes coasts, starts and objects
                // as the stamps' land does.
                if (PaintTile(landType, x, y, 8, 0.0f, 0, -1, -1) == 0) {
                    continue;
                }
                if (environment >= 0) {
                    map->SetTileEnvironment(uint32_t(x), uint32_t(y), environment);
                }
                --water;
                ++painted;
                for (const auto& step : LAND_GROWTH_STEPS) {
                    if (inside(x + step[0], y + step[1])) {
                        listTile(x + step[0], y + step[1]);
                    }
                }
            }
        }
    }
    painted += FillSmallPonds(landType);
    water = CountWaterTiles(*map);
    DebugMessage("Land grown to the water share: %ld tiles, water %ld of %ld (%.1f%% wanted)", long(painted),
                 long(water), long(int64_t(width) * height), double(m_WaterPercentage));
    return painted;
}

int32_t CMapGenerator::FillSmallPonds(CTerrainType* landType)
{
    CMapData* map = m_Map.Get();
    if (map == nullptr || landType == nullptr) {
        return 0;
    }
    const int32_t width = m_TilesAcross;
    const int32_t height = m_TilesDown;
    std::vector<uint8_t> seen(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0);
    int32_t painted = 0;
    std::vector<CGridPoint> pond;
    std::vector<CGridPoint> open;
    for (int32_t startY = 0; startY < height; ++startY) {
        for (int32_t startX = 0; startX < width; ++startX) {
            const size_t startIndex = size_t(startY) * size_t(width) + size_t(startX);
            if (seen[startIndex] != 0 || !IsWaterCategory(map->GetTileTerrainCategory(startX, startY))) {
                continue;
            }
            // One body of water, 4-connected; one that reaches the map's
            // edge is the sea.
            pond.clear();
            open.assign(1, CGridPoint(startX, startY));
            seen[startIndex] = 1;
            bool sea = false;
            while (!open.empty()) {
                const CGridPoint tile = open.back();
                open.pop_back();
                pond.push_back(tile);
                sea = sea || tile.m_X == 0 || tile.m_Y == 0 || tile.m_X == width - 1 || tile.m_Y == height - 1;
                for (const auto& step : LAND_GROWTH_STEPS) {
                    const int32_t x = tile.m_X + step[0];
                    const int32_t y = tile.m_Y + step[1];
                    if (x < 0 || y < 0 || x >= width || y >= height) {
                        continue;
                    }
                    uint8_t& flag = seen[size_t(y) * size_t(width) + size_t(x)];
                    if (flag == 0 && IsWaterCategory(map->GetTileTerrainCategory(x, y))) {
                        flag = 1;
                        open.emplace_back(x, y);
                    }
                }
            }
            if (sea || pond.size() >= LAND_GROWTH_POND_TILES) {
                continue;
            }
            for (const CGridPoint& tile : pond) {
                const int32_t environment = FindLandEnvironmentBeside(*map, tile.m_X, tile.m_Y, width, height);
                if (PaintTile(landType, tile.m_X, tile.m_Y, 8, 0.0f, 0, -1, -1) == 0) {
                    continue;
                }
                ++painted;
                if (environment >= 0) {
                    map->SetTileEnvironment(uint32_t(tile.m_X), uint32_t(tile.m_Y), environment);
                }
            }
        }
    }
    return painted;
}
