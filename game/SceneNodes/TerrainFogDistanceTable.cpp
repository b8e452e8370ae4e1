#include "game/SceneNodes/TerrainFogDistanceTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

const int32_t TERRAIN_FOG_NEIGHBOUR_OFFSETS[TERRAIN_FOG_NEIGHBOURS][2] = {
    {0, 0},   {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1},  {1, 1},  {1, 0},  {1, -1},
    {1, -2},  {0, -2}, {-1, -2}, {-2, -2}, {-2, -1}, {-2, 0}, {-2, 1}, {-2, 2}, {-1, 2},
    {0, 2},   {1, 2},  {2, 2},   {2, 1},  {2, 0},  {2, -1}, {2, -2},
};

namespace
{
struct STerrainFogDistanceCache
{
    std::mutex lock;
    std::map<std::pair<int32_t, int32_t>, std::shared_ptr<const STerrainFogDistanceTable>> tables;
};

STerrainFogDistanceCache& GetTerrainFogDistanceCache()
{
    static STerrainFogDistanceCache cache;
    return cache;
}

// A side of one vertex has it at the centre: there is no span to divide.
float TerrainFogVertexPosition(int32_t index, int32_t vertices)
{
    return vertices > 1 ? float(index) / float(vertices - 1) - 0.5f : 0.0f;
}

std::shared_ptr<const STerrainFogDistanceTable> MakeTerrainFogDistanceTable(int32_t verticesX, int32_t verticesZ)
{
    auto table = std::make_shared<STerrainFogDistanceTable>();
    table->verticesX = verticesX;
    table->verticesZ = verticesZ;
    table->distances.reserve(size_t(verticesX) * size_t(verticesZ) * TERRAIN_FOG_NEIGHBOURS);
    for (int32_t j = 0; j < verticesZ; ++j) {
        for (int32_t i = 0; i < verticesX; ++i) {
            const float x = TerrainFogVertexPosition(i, verticesX);
            const float z = TerrainFogVertexPosition(j, verticesZ);
            for (const auto& offset : TERRAIN_FOG_NEIGHBOUR_OFFSETS) {
                const float dx = x - float(offset[0]);
                const float dz = z - float(offset[1]);
                table->distances.push_back(std::sqrt(dx * dx + dz * dz));
            }
        }
    }
    return table;
}
} // namespace

std::shared_ptr<const STerrainFogDistanceTable> GetTerrainFogDistanceTable(int32_t verticesX, int32_t verticesZ)
{
    verticesX = std::max(verticesX, 1);
    verticesZ = std::max(verticesZ, 1);
    STerrainFogDistanceCache& cache = GetTerrainFogDistanceCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    std::shared_ptr<const STerrainFogDistanceTable>& slot = cache.tables[{verticesX, verticesZ}];
    if (!slot) {
        slot = MakeTerrainFogDistanceTable(verticesX, verticesZ);
    }
    return slot;
}

void ResetTerrainFogDistanceTable()
{
    STerrainFogDistanceCache& cache = GetTerrainFogDistanceCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    cache.tables.clear();
}
