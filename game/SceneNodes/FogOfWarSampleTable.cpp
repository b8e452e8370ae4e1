/*
 * Builds and shares the tables of distances from a tile's texels to the nine tile centres around
 * it. A request clamps both counts to at least 1, then looks them up under the cache's lock. A
 * table some holder still keeps is handed out again; otherwise a new one is computed and
 * remembered.
 */
#include "game/SceneNodes/FogOfWarSampleTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

const int32_t FOG_OF_WAR_NEIGHBOUR_OFFSETS[FOG_OF_WAR_NEIGHBOURS][2] = {
    {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, 0},
};

namespace
{
struct SFogSampleTableCache
{
    std::mutex lock;
    // Weak references, so the cache keeps no table alive. An expired entry stays under its key and
    // is refilled at the next request.
    std::map<std::pair<int32_t, int32_t>, std::weak_ptr<const SFogOfWarSampleTable>> tables;
};

SFogSampleTableCache& GetFogSampleTableCache()
{
    static SFogSampleTableCache cache;
    return cache;
}

// A side of one sample has it at the centre: there is no span to divide.
float FogSamplePosition(int32_t index, int32_t samples)
{
    return samples > 1 ? float(index) / float(samples - 1) - 0.5f : 0.0f;
}

std::shared_ptr<const SFogOfWarSampleTable> MakeFogSampleTable(int32_t samplesX, int32_t samplesY)
{
    auto table = std::make_shared<SFogOfWarSampleTable>();
    table->samplesX = samplesX;
    table->samplesY = samplesY;
    // A corner texel of the tile itself lies exactly this far out: for 2 x 2 samples the first is
    // at (-0.5, -0.5), and sqrt(0.25 + 0.25) is the same float.
    table->reach = std::sqrt(0.5f);
    table->distances.reserve(size_t(samplesX) * size_t(samplesY) * FOG_OF_WAR_NEIGHBOURS);
    for (int32_t i = 0; i < samplesY; ++i) {
        for (int32_t j = 0; j < samplesX; ++j) {
            const float x = FogSamplePosition(j, samplesX);
            const float y = FogSamplePosition(i, samplesY);
            for (const auto& offset : FOG_OF_WAR_NEIGHBOUR_OFFSETS) {
                const float dx = x - float(offset[0]);
                const float dy = y - float(offset[1]);
                table->distances.push_back(std::sqrt(dx * dx + dy * dy));
            }
        }
    }
    return table;
}
} // namespace

std::shared_ptr<const SFogOfWarSampleTable> GetFogOfWarSampleTable(int32_t samplesX, int32_t samplesY)
{
    samplesX = std::max(samplesX, 1);
    samplesY = std::max(samplesY, 1);
    SFogSampleTableCache& cache = GetFogSampleTableCache();
    // Held through the build as well, so two threads asking for the same new counts end up with
    // one table.
    std::lock_guard<std::mutex> hold(cache.lock);
    std::weak_ptr<const SFogOfWarSampleTable>& slot = cache.tables[{samplesX, samplesY}];
    std::shared_ptr<const SFogOfWarSampleTable> table = slot.lock();
    if (!table) {
        table = MakeFogSampleTable(samplesX, samplesY);
        slot = table;
    }
    return table;
}
