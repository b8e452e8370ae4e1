// The draw manager's per-frame bookkeeping: building a draw tree of pooled
// nodes from a scene-node tree (taking a node per scene node, returning the
// last frame's tree), a task pass over many queued tasks, and the texture
// tiles of a large window.
#include "BenchHeapCounter.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/DrawManagerTask.h"
#include "engine/DrawTreeBuilder.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/SceneNode.h"
#include "engine/TextureStateData.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
// A scene of count nodes, ten children a node, breadth first.
SmartPtr<CSceneNode> MakeScene(int count)
{
    std::vector<CSceneNode*> nodes;
    SmartPtr<CSceneNode> root(new CSceneNode());
    nodes.push_back(root.Get());
    for (int made = 1; made < count; ++made) {
        auto* node = new CSceneNode();
        nodes[size_t((made - 1) / 10)]->AddChild(node);
        nodes.push_back(node);
    }
    return root;
}

void BM_BuildDrawTree(benchmark::State& state)
{
    const int count = int(state.range(0));
    SmartPtr<CSceneNode> scene = MakeScene(count);
    CDrawManager drawManager;
    // The first frame's tree makes the chunks and the child lists' room.
    CDrawManagerNode* warm = TakeNode();
    BuildDrawTree(scene.Get(), nullptr, warm, nullptr, nullptr);
    warm->Release();
    const uint64_t allocationsBefore = g_HeapAllocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        CDrawManagerNode* root = TakeNode();
        benchmark::DoNotOptimize(BuildDrawTree(scene.Get(), nullptr, root, nullptr, nullptr));
        // The tree goes back to the pool as the next frame's root replaces it.
        root->Release();
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        frames != 0 ? double(g_HeapAllocations.load() - allocationsBefore) / double(frames) : 0.0;
    state.counters["nodes"] = double(count);
    state.SetItemsProcessed(int64_t(frames) * count);
}
BENCHMARK(BM_BuildDrawTree)->Arg(1000)->Arg(10000);

// A task that finishes on its first performance.
class CQuickTask : public CDrawManagerTask
{
public:
    bool PerformTask() override { return true; }
};

void BM_TaskPass(benchmark::State& state)
{
    const int count = int(state.range(0));
    CDrawManager drawManager;
    drawManager.SetGraphicsThreadEnabled(true);   // queue only; the pass performs
    std::vector<SmartPtr<CQuickTask>> tasks;
    for (int i = 0; i < count; ++i) {
        tasks.emplace_back(new CQuickTask());
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (SmartPtr<CQuickTask>& task : tasks) {
            task = SmartPtr<CQuickTask>(new CQuickTask());
            drawManager.AddTask(task.Get());
        }
        state.ResumeTiming();
        drawManager.RunTaskPass();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_TaskPass)->Arg(100)->Arg(1000)->Arg(10000);

// The tiles of a full-screen 1920 x 1080 window whose 32 x 32 frame image
// has 8-pixel borders and a 16-pixel middle repeated over it: edges, the
// strip of some 8,000 quads and its painter buffer, as a window does when
// its size changes. The painter buffers are collected each time, as each
// frame does.
void BM_TextureTilesThreePartTiled(benchmark::State& state)
{
    CDrawManager drawManager;
    SmartPtr<CTextureWrapper> texture(new CTextureWrapper());
    texture->SetName("Gfx/Frame.png");
    STextureDescription description;
    description.width = 32;
    description.height = 32;
    texture->SetDescription(description);
    texture->SetImageSize(32, 32);
    SmartPtr<CTextureStateData> tiles(new CTextureStateData());
    tiles->SetName("Window");
    tiles->SetTextureWrapper(texture.Get());
    const GFXRect screen{0, 0, 1920, 1080};
    const GFXRect borders{8, 8, 8, 8};
    uint32_t primitives = 0;
    for (auto _ : state) {
        primitives = tiles->CalcPrimitives(screen, &borders, 0.0f, TILE_THREE_PART_TILED, nullptr, nullptr);
        benchmark::DoNotOptimize(primitives);
        CollectTexturePainterBuffers();
    }
    state.counters["quads"] = double((primitives + 4) / 6);
    state.counters["vertices"] = double(primitives + 3);
    tiles->Clear();
    CollectTexturePainterBuffers();
}
BENCHMARK(BM_TextureTilesThreePartTiled)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
