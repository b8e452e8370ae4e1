// The game draw manager's costs, under a virtual display (xvfb-run -a
// GameDrawBench), on the game's own draw manager started as the shell
// starts it (tools/gamedraw/GameDrawManagerStart):
//
// - BM_FrameJitter/0 and /1: 10 s of frames paced by the frame limiter on
//   the main thread (0) or the graphics thread (1); the mean interval
//   between presented frames and its standard deviation (ms) and the
//   largest interval.
// - BM_FillAndPasses/N: the world map's draw node taken from its pool,
//   filled from a scene of N items of the map's kinds (terrain, water,
//   cliffs, tile designs, HUD quads, other items) and drawn in all five
//   render modes, at 1k, 10k and 50k items.
// - BM_QuadSort: 1,000 HUD quads of random sort values sorted as the map's
//   node sorts them.
// - BM_Pedestrians/G: 500 managers of a design with 4 paths updated and
//   drawn a frame, with the level-of-detail gate of index 7 open (0) or
//   closed (1: the figures are switched off at once).
//
// - BM_ShadowDecalPixels/S: the pixel work of a tile design's shadow decal
//   at an S x S render (128 as the tile design manager asks, 512 with its 16
//   passes): the blur, the mask over a full-tile footprint and the flip, from
//   a picture of a dark shape on white. The render before it and the save
//   after it are the device's.
//
// The HUD request-to-visible frames are not measured here: see the notes of
// the issue.
//
//   cmake --preset default -DSUNDERMOOR_BENCH=ON && cmake --build --preset default --target GameDrawBench
//   xvfb-run -a build/default/bench/GameDrawBench

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/IScene.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/MainMapDrawManagerNode.h"
#include "game/Tasks/ShadowDecalPixels.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/hud/HUDGraphic.h"
#include "game/hud/HUDNodeOrder.h"
#include "game/hud/PedestrianManager.h"
#include "platform/os/Clock.h"
#include "platform/os/CrtRandom.h"
#include "tools/common/ToolGraphics.h"
#include "tools/gamedraw/GameDrawManagerStart.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t SCREEN_WIDTH = 800;
constexpr int32_t SCREEN_HEIGHT = 600;
constexpr double JITTER_SECONDS = 10.0;

double Milliseconds(int64_t ticks)
{
    return 1000.0 * double(ticks) / double(platform::GetPerformanceFrequency());
}

// The display and the game's draw manager on the main thread, once for
// the benchmarks after the jitter's (which start and stop their own).
bool s_SharedStarted = false;

SToolGraphics& Graphics()
{
    static SToolGraphics graphics;
    static const bool started = [] {
        s_SharedStarted = true;
        graphics.tool = "GameDrawBench";
        graphics.startDrawManager = &StartOrvaneDrawManager;
        std::filesystem::current_path(SUNDERMOOR_DATA_DIR);
        return StartToolGraphics(SUNDERMOOR_DATA_DIR, SCREEN_WIDTH, SCREEN_HEIGHT, false, graphics);
    }();
    (void)started;
    return graphics;
}

// A scene item of one of the map's kinds.
class CBenchItem : public CSceneNode
{
public:
    explicit CBenchItem(uint32_t interfaceId) : m_InterfaceId(interfaceId) {}
    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        if (out != nullptr && m_InterfaceId != 0 && interfaceId == m_InterfaceId) {
            AddRef();
            *out = this;
            return true;
        }
        return CSceneNode::QueryInterface(interfaceId, out);
    }

private:
    uint32_t m_InterfaceId;
};

void BM_FrameJitter(benchmark::State& state)
{
    SToolGraphics graphics;
    graphics.tool = "GameDrawBench";
    graphics.startDrawManager = &StartOrvaneDrawManager;
    const bool threaded = state.range(0) != 0;
    // Each thread mode on a display of its own, before the shared one.
    std::filesystem::current_path(SUNDERMOOR_DATA_DIR);
    if (s_SharedStarted ||
        !StartToolGraphics(SUNDERMOOR_DATA_DIR, SCREEN_WIDTH, SCREEN_HEIGHT, threaded, graphics)) {
        state.SkipWithError("the display or the draw manager did not start (or one runs already)");
        return;
    }
    CDrawManager* drawManager = graphics.drawManager;
    std::vector<double> intervals;
    for (auto _ : state) {
        intervals.clear();
        const int64_t start = platform::GetPerformanceCounter();
        int64_t last = 0;
        uint32_t frames = drawManager->GetFramesRendered();
        if (threaded) {
            drawManager->SetNextRootNode(TakeNode());
        }
        while (Milliseconds(platform::GetPerformanceCounter() - start) < 1000.0 * JITTER_SECONDS) {
            if (!threaded) {
                drawManager->SetNextRootNode(TakeNode());
                drawManager->RunTaskPass();
                drawManager->RenderFrame();
            } else {
                platform::SleepMs(0);
            }
            const uint32_t now = drawManager->GetFramesRendered();
            if (now != frames) {
                const int64_t at = platform::GetPerformanceCounter();
                if (last != 0) {
                    intervals.push_back(Milliseconds(at - last));
                }
                last = at;
                frames = now;
            }
        }
    }
    double mean = 0.0;
    double largest = 0.0;
    for (double interval : intervals) {
        mean += interval;
        largest = std::max(largest, interval);
    }
    mean /= intervals.empty() ? 1.0 : double(intervals.size());
    double variance = 0.0;
    for (double interval : intervals) {
        variance += (interval - mean) * (interval - mean);
    }
    variance /= intervals.empty() ? 1.0 : double(intervals.size());
    state.counters["frames"] = double(intervals.size() + 1);
    state.counters["mean_ms"] = mean;
    state.counters["stddev_ms"] = std::sqrt(variance);
    state.counters["max_ms"] = largest;
    StopToolGraphicsThread(graphics);
    ShutdownToolGraphics(graphics);
}
BENCHMARK(BM_FrameJitter)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// The kinds of the map, in the proportion a world map has them: mostly
// terrain tiles and other items, some water, cliffs and HUD quads.
constexpr uint32_t BENCH_KINDS[] = {5, 5, 5, 5, 7, 10, 0, 0, 0, 11};

void BM_FillAndPasses(benchmark::State& state)
{
    if (Graphics().drawManager == nullptr) {
        state.SkipWithError("the display or the draw manager did not start");
        return;
    }
    std::unique_ptr<CScene> scene(CreateScene());
    const int64_t count = state.range(0);
    for (int64_t index = 0; index < count; ++index) {
        SmartPtr<CSceneNode> item(new CBenchItem(BENCH_KINDS[index % 10]));
        scene->AddNode(item.Get());
    }
    for (auto _ : state) {
        CMainMapDrawManagerNode* node = CreateMainMapDrawManagerNode(nullptr, nullptr, 0);
        node->SetScene(scene.get());
        benchmark::DoNotOptimize(FillMainMapDrawManagerNode(node, scene.get(), nullptr));
        for (int32_t mode = 0; mode < 5; ++mode) {
            node->SetRenderMode(mode);
            node->RenderPasses(scene.get());
        }
        node->Release();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FillAndPasses)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_QuadSort(benchmark::State& state)
{
    std::unique_ptr<CScene> scene(CreateScene());
    platform::CCrtRandomStream random(1);
    std::vector<SmartPtr<CHUDGraphic>> quads;
    std::vector<CSceneNode*> shuffled;
    for (int index = 0; index < 1000; ++index) {
        SmartPtr<CHUDGraphic> quad;
        quad.Attach(CreateHUDGraphic(scene.get(), nullptr, -1, uint32_t(random.Next() % 8), nullptr));
        if (quad) {
            shuffled.push_back(quad.Get());
            quads.push_back(quad);
        }
    }
    std::vector<CSceneNode*> sorted;
    for (auto _ : state) {
        sorted = shuffled;
        CHUDManager::SortHUDNodes(sorted);
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(shuffled.size()));
}
BENCHMARK(BM_QuadSort)->Unit(benchmark::kMicrosecond);

// A design of four square walks, made in code so the benchmark needs no
// definitions.
CTileDesign* MakeBenchDesign()
{
    CTileDesign* design = FindOrCreateTileDesign("Bench_FourPaths");
    for (int32_t path = 0; path < 4; ++path) {
        const std::string name = "_path" + std::to_string(path);
        if (design->AddPath(name.c_str()) == nullptr) {
            continue;
        }
        const float offset = -30.0f + 20.0f * float(path);
        design->AddWaypointToPath(path, {offset, 0.0f, -30.0f}, {0.0f, 0.0f, 1.0f}, 0.0f, -1);
        design->AddWaypointToPath(path, {offset, 0.0f, 30.0f}, {0.0f, 0.0f, 1.0f}, 3.0f, -1);
        design->AddWaypointToPath(path, {offset + 10.0f, 0.0f, 30.0f}, {1.0f, 0.0f, 0.0f}, 1.0f, -1);
        design->AddWaypointToPath(path, {offset + 10.0f, 0.0f, -30.0f}, {0.0f, 0.0f, -1.0f}, 3.0f, -1);
    }
    return design;
}

void BM_Pedestrians(benchmark::State& state)
{
    if (Graphics().drawManager == nullptr) {
        state.SkipWithError("the display or the draw manager did not start");
        return;
    }
    std::unique_ptr<CScene> scene(CreateScene());
    scene->SetLODCalculatorCount(8);
    // Gate closed: the pedestrians' factor 0, so the managers skip their figures.
    scene->SetLODValue(7, state.range(0) != 0 ? 0.0f : 1.0f);
    SmartPtr<CTileDesign> design;
    design.Attach(MakeBenchDesign());
    std::vector<CPedestrianManager*> managers;
    for (int index = 0; index < 500; ++index) {
        CPedestrianManager* manager = CreatePedestrianManager();
        manager->SetTileDesign(design.Get());
        manager->SetScale(0.075f);
        manager->SetLODIndex(7);
        manager->Populate(1.0f, scene.get());
        managers.push_back(manager);
    }
    GFXMatrix world;
    for (auto _ : state) {
        for (CPedestrianManager* manager : managers) {
            manager->Update(1.0f / 30.0f, world, 0.0f);
            manager->Render(scene.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(managers.size()));
    for (CPedestrianManager* manager : managers) {
        manager->Release();
    }
}
BENCHMARK(BM_Pedestrians)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A dark disc on white, as the design's render from above gives it.
std::vector<uint8_t> MakeDesignPicture(uint32_t size)
{
    std::vector<uint8_t> picture(size_t(size) * size * 4, 255);
    const float centre = float(size) / 2.0f;
    const float radius = float(size) / 3.0f;
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = float(x) - centre;
            const float dy = float(y) - centre;
            if (dx * dx + dy * dy < radius * radius) {
                uint8_t* pixel = &picture[(size_t(y) * size + x) * 4];
                pixel[0] = pixel[1] = pixel[2] = 0;
            }
        }
    }
    return picture;
}

void BM_ShadowDecalPixels(benchmark::State& state)
{
    const int32_t size = int32_t(state.range(0));
    const std::vector<uint8_t> picture = MakeDesignPicture(uint32_t(size));
    // Every quarter of the tile: the footprint is the whole render, the mask
    // the 128 one (stretched over it at 512).
    const SShadowFootprint footprint = GetShadowFootprint(15, size);
    const std::vector<uint8_t> mask(size_t(128) * 128 * 4, 255);
    std::vector<uint8_t> image;
    for (auto _ : state) {
        image = picture;
        BlurShadowImage(image, uint32_t(size), uint32_t(size), GetShadowBlurPassCount(size));
        ApplyShadowMask(image, uint32_t(size), uint32_t(size), size, footprint, mask, 128, 128);
        FlipShadowImage(image, uint32_t(size), uint32_t(size));
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_ShadowDecalPixels)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
