#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Where the fog-of-war texels of a tile lie and how far each is from the
// centres of the 3 x 3 tiles around it, for the texture rebuild of every
// fog-of-war map. A tile of n samples a side has sample positions
// (j / (n - 1) - 0.5, i / (n - 1) - 0.5) in tile units around its centre;
// a tile of one sample has its one at the centre.
//
// Threads: any thread. The tables are made once per sample count and never
// change; the cache of them has a lock of its own.

// The neighbour offsets (dx, dy) in the order the distances are kept and
// the rebuild asks them: the tile itself last.
constexpr int32_t FOG_OF_WAR_NEIGHBOURS = 9;
extern const int32_t FOG_OF_WAR_NEIGHBOUR_OFFSETS[FOG_OF_WAR_NEIGHBOURS][2];

struct SFogOfWarSampleTable
{
    int32_t samplesX = 0;
    int32_t samplesY = 0;
    // The farthest a sample may lie from a tile's centre and still take its
    // level, in tiles: sqrt(0.5), a corner of the tile itself.
    float reach = 0.0f;
    // FOG_OF_WAR_NEIGHBOURS a position, position j + i * samplesX.
    std::vector<float> distances;

    float GetDistance(int32_t position, int32_t neighbour) const
    {
        return distances[size_t(position) * FOG_OF_WAR_NEIGHBOURS + size_t(neighbour)];
    }
};

// The table of that many samples a tile side (each taken as at least 1):
// one table for every map asking the same counts, kept while one holds it,
// so maps of different vertices per tile each read their own.
std::shared_ptr<const SFogOfWarSampleTable> GetFogOfWarSampleTable(int32_t samplesX, int32_t samplesY);
