#pragma once

#include "engine/AStarPathFinder.h"
#include "engine/Core/GridPoint.h"
#include "engine/SectorMapper.h"

#include "platform/os/CrtRandom.h"

#include <cstdint>
#include <vector>

// The generated world map the A* benchmark measures and the recorded-path
// test replays: 192 x 128 tiles (12 x 8 sectors of 16), entry costs plain 8,
// forest 16, road 2, and mountain ranges, lakes and long walls with a few
// gaps that refuse entry, so that many searches must go around. Made from a
// fixed seed, so every run sees the same map and the same queries; the
// queries start and end on tiles that may be entered.
struct SAStarBenchMap
{
    static constexpr int32_t WIDTH = 192;
    static constexpr int32_t HEIGHT = 128;
    static constexpr int32_t QUERY_COUNT = 256;
    static constexpr uint32_t PLAIN_COST = 8;
    static constexpr uint32_t FOREST_COST = 16;
    static constexpr uint32_t ROAD_COST = 2;

    std::vector<uint32_t> costs;   // [x * HEIGHT + y]
    std::vector<CGridPoint> starts;
    std::vector<CGridPoint> goals;

    uint32_t At(int32_t x, int32_t y) const { return costs[size_t(x) * HEIGHT + size_t(y)]; }
    void Set(int32_t x, int32_t y, uint32_t cost)
    {
        if (x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT) {
            costs[size_t(x) * HEIGHT + size_t(y)] = cost;
        }
    }
};

// Reseeds this thread's C runtime generator.
inline SAStarBenchMap MakeAStarBenchMap()
{
    auto below = [](int32_t limit) { return platform::CrtRand() % limit; };
    SAStarBenchMap map;
    map.costs.assign(size_t(SAStarBenchMap::WIDTH) * SAStarBenchMap::HEIGHT, SAStarBenchMap::PLAIN_COST);
    platform::CrtSrand(1983);
    // Blobs of forest and of impassable ground.
    for (int32_t blob = 0; blob < 260; ++blob) {
        const int32_t cx = below(SAStarBenchMap::WIDTH);
        const int32_t cy = below(SAStarBenchMap::HEIGHT);
        const int32_t radius = 1 + below(4);
        const uint32_t cost = blob % 3 == 0 ? SAStarBenchMap::FOREST_COST : CAStarPathFinder::STEP_IMPOSSIBLE;
        for (int32_t dx = -radius; dx <= radius; ++dx) {
            for (int32_t dy = -radius; dy <= radius; ++dy) {
                if (dx * dx + dy * dy <= radius * radius) {
                    map.Set(cx + dx, cy + dy, cost);
                }
            }
        }
    }
    for (int32_t wall = 0; wall < 12; ++wall) {
        const int32_t x = 8 + below(SAStarBenchMap::WIDTH - 16);
        const int32_t y0 = below(SAStarBenchMap::HEIGHT / 2);
        for (int32_t y = y0; y < y0 + SAStarBenchMap::HEIGHT / 2; ++y) {
            if (below(12) != 0) {
                map.Set(x, y, CAStarPathFinder::STEP_IMPOSSIBLE);
            }
        }
    }
    for (int32_t road = 0; road < 4; ++road) {
        const int32_t y = below(SAStarBenchMap::HEIGHT);
        for (int32_t x = 0; x < SAStarBenchMap::WIDTH; ++x) {
            map.Set(x, y, SAStarBenchMap::ROAD_COST);
        }
    }
    while (int32_t(map.starts.size()) < SAStarBenchMap::QUERY_COUNT) {
        const CGridPoint start(below(SAStarBenchMap::WIDTH), below(SAStarBenchMap::HEIGHT));
        const CGridPoint goal(below(SAStarBenchMap::WIDTH), below(SAStarBenchMap::HEIGHT));
        if (map.At(start.m_X, start.m_Y) != CAStarPathFinder::STEP_IMPOSSIBLE &&
            map.At(goal.m_X, goal.m_Y) != CAStarPathFinder::STEP_IMPOSSIBLE) {
            map.starts.push_back(start);
            map.goals.push_back(goal);
        }
    }
    return map;
}

// The entry cost of the tile stepped onto; context is the SAStarBenchMap.
inline uint32_t AStarBenchStepCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY,
                                   int32_t toX, int32_t toY, int32_t direction, uint32_t flags,
                                   const SAStarNode* node)
{
    return static_cast<const SAStarBenchMap*>(context)->At(toX, toY);
}

// A mapper of the benchmark map's size with the world map's factors and
// marks, and poolSize finders.
inline HRESULT SetUpAStarBenchMapper(CSectorMapper& mapper, int32_t poolSize)
{
    mapper.SetPathCostFactors(10, 10, 8, 8, 8);
    HRESULT hr = mapper.SetPathMarks(0xFFFF, 0xFFFE);
    if (SUCCEEDED(hr)) {
        hr = mapper.Initialize(100, 100, 16, 16, SAStarBenchMap::WIDTH / 16, SAStarBenchMap::HEIGHT / 16);
    }
    if (SUCCEEDED(hr)) {
        hr = mapper.CreatePathFinders(poolSize);
    }
    return hr;
}
