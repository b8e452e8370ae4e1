// Spatial queries of the sector mapper on the largest world map (192 x 128
// tiles, 12 x 8 sectors of 16 tiles) with a few thousand filed objects of
// mixed kinds and owners: random radius and rectangle queries, in objects
// visited (collected) per second, and the cost of refiling a moving object.
// Placement and query points come from a fixed seed, so every run measures
// the same work.

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "platform/os/CrtRandom.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t MAP_WIDTH = 192;
constexpr int32_t MAP_HEIGHT = 128;
constexpr int32_t SECTOR_TILES = 16;
constexpr int32_t OBJECT_COUNT = 4000;
constexpr int32_t QUERY_COUNT = 256;

int32_t RandomBelow(int32_t limit)
{
    return platform::CrtRand() % limit;
}

class CCountingFunctor : public IBasicGameObjectBaseFunctor
{
public:
    void Visit(CBasicGameObject* object) override { ++m_Visits; }
    int64_t m_Visits = 0;
};

// A mapper with OBJECT_COUNT objects of kinds 2 to 6 and owners -1 to 3;
// the fixture keeps one reference on each.
class CFilledMapper
{
public:
    CFilledMapper()
    {
        m_Mapper.Initialize(100, 100, SECTOR_TILES, SECTOR_TILES, MAP_WIDTH / SECTOR_TILES, MAP_HEIGHT / SECTOR_TILES);
        platform::CrtSrand(12345);
        for (int32_t i = 0; i < OBJECT_COUNT; ++i) {
            SmartPtr<CBasicGameObject> object(new CBasicGameObject());
            object->SetKind(2 + RandomBelow(5));
            object->SetOwner(RandomBelow(5) - 1);
            object->SetSectorMapper(&m_Mapper);
            object->SetTilePosition(RandomBelow(MAP_WIDTH), RandomBelow(MAP_HEIGHT), 0.0f, 0.0f, false);
            m_Objects.push_back(object);
        }
        for (int32_t i = 0; i < QUERY_COUNT; ++i) {
            m_Points.push_back({RandomBelow(MAP_WIDTH), RandomBelow(MAP_HEIGHT), RandomBelow(12)});
        }
    }
    ~CFilledMapper()
    {
        for (SmartPtr<CBasicGameObject>& object : m_Objects) {
            m_Mapper.RemoveObject(object.Get());
        }
    }

    struct SPoint { int32_t x; int32_t y; int32_t extent; };
    CSectorMapper m_Mapper;
    std::vector<SmartPtr<CBasicGameObject>> m_Objects;
    std::vector<SPoint> m_Points;
};

CFilledMapper& GetFilledMapper()
{
    static CFilledMapper filled;
    return filled;
}

void BM_CollectObjectsInRadius(benchmark::State& state)
{
    CFilledMapper& filled = GetFilledMapper();
    const int32_t kind = int32_t(state.range(0));
    std::vector<CBasicGameObject*> found;
    int64_t items = 0;
    size_t next = 0;
    for (auto _ : state) {
        const CFilledMapper::SPoint& p = filled.m_Points[next++ % filled.m_Points.size()];
        filled.m_Mapper.CollectObjectsInRadius(p.x, p.y, p.extent, kind, found, -1, true);
        items += int64_t(found.size());
        for (CBasicGameObject* object : found) {
            object->Release();
        }
        found.clear();
    }
    state.SetItemsProcessed(items);
}
BENCHMARK(BM_CollectObjectsInRadius)->Arg(0)->Arg(3);

void BM_ForEachObjectInRect(benchmark::State& state)
{
    CFilledMapper& filled = GetFilledMapper();
    const int32_t side = int32_t(state.range(0));
    CCountingFunctor counter;
    counter.m_RegisteredOnly = true;
    counter.m_SkipDestroyed = true;
    size_t next = 0;
    for (auto _ : state) {
        const CFilledMapper::SPoint& p = filled.m_Points[next++ % filled.m_Points.size()];
        filled.m_Mapper.ForEachObjectInRect(p.x, p.y, p.x + side, p.y + side, &counter);
    }
    state.SetItemsProcessed(counter.m_Visits);
}
BENCHMARK(BM_ForEachObjectInRect)->Arg(8)->Arg(32)->Arg(128);

void BM_RefileAcrossSectors(benchmark::State& state)
{
    CFilledMapper& filled = GetFilledMapper();
    CBasicGameObject* object = filled.m_Objects[0].Get();
    const SVector3 start = object->GetPosition();
    float x = 50.0f;
    for (auto _ : state) {
        object->SetPosition(x, 850.0f, 0.0f);
        x = x < 15000.0f ? x + 800.0f : 50.0f;   // every other step crosses a sector border
    }
    object->SetPosition(start);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RefileAcrossSectors);
} // namespace

BENCHMARK_MAIN();
