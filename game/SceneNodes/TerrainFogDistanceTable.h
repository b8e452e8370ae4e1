#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// How far each vertex position inside a tile lies from the centres of the
// tile and the 24 tiles around it, for the terrain's fog morph. A tile of V
// vertices a side has V x V positions, numbered row x V + column; position
// (column i, row j) lies at (i / (V - 1) - 0.5, j / (V - 1) - 0.5) in tile
// units from the tile's centre (a side of one vertex has it at the centre).
//
// Threads: any thread. A table never changes once made; the cache of them
// has a lock of its own.

// The neighbour offsets (dx, dz) in tiles, in the order the distances are
// kept and the fog morph asks them: the tile itself, the ring of 8, the ring
// of 16.
constexpr int32_t TERRAIN_FOG_NEIGHBOURS = 25;
extern const int32_t TERRAIN_FOG_NEIGHBOUR_OFFSETS[TERRAIN_FOG_NEIGHBOURS][2];

struct STerrainFogDistanceTable
{
    int32_t verticesX = 0;
    int32_t verticesZ = 0;
    // TERRAIN_FOG_NEIGHBOURS a position.
    std::vector<float> distances;

    float GetDistance(int32_t position, int32_t neighbour) const
    {
        return distances[size_t(position) * TERRAIN_FOG_NEIGHBOURS + size_t(neighbour)];
    }
};

// The table of that many vertices a tile side (each taken as at least 1),
// made on first request and kept for every later one of the same counts, so
// that the maps of different vertices per tile each read their own.
std::shared_ptr<const STerrainFogDistanceTable> GetTerrainFogDistanceTable(int32_t verticesX, int32_t verticesZ);
// Forgets the kept tables: the next request makes its table again. Holders
// of a table keep theirs.
void ResetTerrainFogDistanceTable();
