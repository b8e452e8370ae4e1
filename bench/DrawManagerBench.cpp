// The draw manager's per-frame bookkeeping: building a draw tree of pooled
// nodes from a scene-node tree (taking a node per scene node, returning the
// last frame's tree), a task pass over many queued tasks, the texture tiles
// of a large window, whole frames of N buffer-update tasks and N draws on the
// main thread and on the graphics thread (each as a ratio to an empty frame
// of its own mode), the resource cache's texture hit among 10,000 entries,
// and a device loss and restore of 10,000 cached handles. Frames run over
// the recording null device: the figures are the engine's own CPU cost,
// with no GL beneath.
#include "BenchHeapCounter.h"
#include "BenchNullDrawManager.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/DrawManagerTask.h"
#include "engine/DrawTreeBuilder.h"
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNode.h"
#include "engine/TextureStateData.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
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

// ---- Whole frames over the null device.

double Seconds(int64_t ticks)
{
    return double(ticks) / double(platform::GetPerformanceFrequency());
}

// The draw manager made global over a null device for one benchmark, with
// the adapter factory put back afterwards.
class CBenchFrames
{
public:
    CBenchFrames()
    {
        s_Adapter = new platform::CNullGfxAdapter();
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            s_Adapter->AddRef();
            return s_Adapter;
        });
        SetDrawManager(&m_DrawManager);
        bool windowed = true;
        uint32_t samples = 0;
        m_Ready = SUCCEEDED(m_DrawManager.Initialize(nullptr, 1024, 768, windowed, samples));
    }

    ~CBenchFrames()
    {
        m_DrawManager.Uninitialize();
        SetDrawManager(nullptr);
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        s_Adapter->Release();
        s_Adapter = nullptr;
    }

    bool IsReady() const { return m_Ready; }
    CDrawManager& Get() { return m_DrawManager; }

private:
    inline static platform::CNullGfxAdapter* s_Adapter = nullptr;
    CBenchNullDrawManager m_DrawManager;
    bool m_Ready = false;
};

struct SBenchVertex
{
    float position[3];
    uint32_t colour;
};

// A frame's draws: one node that draws a quad draws times, as a tree of
// that many small images would.
class CQuadsNode : public CDrawManagerNode
{
public:
    CQuadsNode(IGFXBuffer* buffer, IGFXInputLayout* layout, uint32_t draws)
        : m_Buffer(buffer), m_Layout(layout), m_Draws(draws)
    {
    }

    HRESULT Render(IRenderContext* /*context*/) override
    {
        SmartPtr<IRenderer> renderer;
        renderer.Attach(GetDrawManager()->GetRenderer());
        renderer->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
        renderer->SetInputLayout(m_Layout);
        renderer->SetVertexBuffer(0, m_Buffer, 0, sizeof(SBenchVertex));
        for (uint32_t draw = 0; draw < m_Draws; ++draw) {
            renderer->Draw(4, 0);
        }
        return S_OK;
    }

private:
    IGFXBuffer* m_Buffer;        // borrowed from the benchmark
    IGFXInputLayout* m_Layout;   // borrowed from the benchmark
    uint32_t m_Draws;
};

// A buffer update as a task: the quad's four vertices written through a
// discarding lock. The last of a frame's tasks records the frame it ran
// before, so the main thread knows when that frame is done.
class CBufferUpdateTask : public CDrawManagerTask
{
public:
    CBufferUpdateTask(IGFXBuffer* buffer, float shift, std::atomic<int64_t>* ranBefore)
        : m_Buffer(buffer), m_Shift(shift), m_RanBefore(ranBefore)
    {
    }

    bool PerformTask() override
    {
        void* data = nullptr;
        if (SUCCEEDED(m_Buffer->Map(GFXLOCK_WRITE_DISCARD, &data)) && data != nullptr) {
            const SBenchVertex quad[4] = {{{m_Shift, 0.0f, 0.5f}, 0xFFFFFFFFu},
                                          {{m_Shift, 1.0f, 0.5f}, 0xFFFFFFFFu},
                                          {{m_Shift + 1.0f, 0.0f, 0.5f}, 0xFFFFFFFFu},
                                          {{m_Shift + 1.0f, 1.0f, 0.5f}, 0xFFFFFFFFu}};
            std::memcpy(data, quad, sizeof(quad));
            m_Buffer->Unmap();
        }
        if (m_RanBefore != nullptr) {
            m_RanBefore->store(int64_t(GetDrawManager()->GetFramesRendered()));
        }
        return true;
    }

private:
    IGFXBuffer* m_Buffer;   // borrowed from the benchmark
    float m_Shift;
    std::atomic<int64_t>* m_RanBefore;
};

// range(0) tasks and draws a frame, range(1) 1 for the graphics thread. A
// frame is timed on the main thread from its first task until it is
// presented: without the graphics thread AddTask performs each task at once
// and Render draws; with it AddTask only queues and the main thread waits for
// the graphics thread's pass and the frame after it (so a frame it joins
// late costs up to one more). x_empty is the frame over an empty frame of
// the same mode (one task, no draw); main_thread_us what the main thread
// spends queueing when the graphics thread draws.
void BM_Frame(benchmark::State& state)
{
    const uint32_t count = uint32_t(state.range(0));
    const bool threaded = state.range(1) != 0;
    CBenchFrames frames;
    if (!frames.IsReady()) {
        state.SkipWithError("the draw manager over the null device could not be made");
        return;
    }
    CDrawManager& drawManager = frames.Get();
    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager.GetRenderer());
    const GFXInputElement elements[] = {MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
                                        MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_D3DCOLOR, 12),
                                        GFXInputElementEnd()};
    IGFXInputLayout* layout = nullptr;
    IGFXBuffer* buffer = nullptr;
    if (FAILED(renderer->CreateInputLayout(&layout, elements, -1)) ||
        FAILED(renderer->CreateVertexBuffer(&buffer, 4 * sizeof(SBenchVertex), GFXBUFFERACCESS_DYNAMIC, 0))) {
        state.SkipWithError("the quad's buffer or layout could not be made");
        return;
    }
    SmartPtr<IGFXInputLayout> layoutHolder;
    layoutHolder.Attach(layout);
    SmartPtr<IGFXBuffer> bufferHolder;
    bufferHolder.Attach(buffer);
    // The empty frame of the same mode is timed first (one task, no draws);
    // the drawn root is held until then.
    auto* empty = new CQuadsNode(buffer, layout, 0);
    empty->AddRef();
    drawManager.SetNextRootNode(empty);
    empty->Release();
    SmartPtr<CQuadsNode> root(new CQuadsNode(buffer, layout, count));
    if (threaded && FAILED(drawManager.StartGraphicsThread())) {
        state.SkipWithError("the graphics thread could not be started");
        return;
    }
    std::atomic<int64_t> ranBefore{-1};
    double mainBusy = 0.0;
    // One frame of tasks tasks (at least one, so the threaded wait has a
    // mark); its seconds on the main thread.
    auto frame = [&](uint32_t tasks) {
        const int64_t start = platform::GetPerformanceCounter();
        ranBefore.store(-1);
        tasks = tasks == 0 ? 1 : tasks;
        for (uint32_t task = 0; task < tasks; ++task) {
            SmartPtr<CBufferUpdateTask> update(
                new CBufferUpdateTask(buffer, float(task), task + 1 == tasks ? &ranBefore : nullptr));
            drawManager.AddTask(update.Get());
        }
        if (!threaded) {
            drawManager.RunTaskPass();
            drawManager.Render(false);
        } else {
            mainBusy += Seconds(platform::GetPerformanceCounter() - start);
            // Done once the frame after the pass that ran the last task is presented.
            while (ranBefore.load() < 0 || int64_t(drawManager.GetFramesRendered()) <= ranBefore.load()) {
                std::this_thread::yield();
            }
        }
        return Seconds(platform::GetPerformanceCounter() - start);
    };
    constexpr int EMPTY_FRAMES = 200;
    frame(0);
    double emptySeconds = 0.0;
    for (int i = 0; i < EMPTY_FRAMES; ++i) {
        emptySeconds += frame(0);
    }
    emptySeconds /= EMPTY_FRAMES;
    drawManager.SetNextRootNode(root.Get());
    frame(count);
    mainBusy = 0.0;
    double drawn = 0.0;
    for (auto _ : state) {
        const double seconds = frame(count);
        drawn += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["empty_us"] = 1e6 * emptySeconds;
    state.counters["x_empty"] = drawn / double(state.iterations()) / emptySeconds;
    if (threaded) {
        drawManager.StopGraphicsThread();
        state.counters["main_thread_us"] = 1e6 * mainBusy / double(state.iterations());
    }
    state.counters["tasks_and_draws"] = double(count);
    state.SetLabel(threaded ? "graphics thread" : "main thread");
}
BENCHMARK(BM_Frame)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- The resource cache.

constexpr int CACHE_ENTRIES = 10000;

// A file texture hit among 10,000 cached ones: the index's hash lookup,
// the table's and the reference handed out and dropped again. range(0) 0
// asks for one name again and again (its entries stay in the caches),
// 1 for names spread over all 10,000 (a cache miss a lookup step). The
// files need not exist: the textures are deferred and marked loaded by hand.
void BM_GetTextureHit(benchmark::State& state)
{
    CDrawManager drawManager;
    // Queue only: the deferred loads never run.
    drawManager.SetGraphicsThreadEnabled(true);
    SetDrawManager(&drawManager);
    {
        SmartPtr<CResourceManager> manager(new CResourceManager());
        manager->SetKeepDirectories(0);
        std::vector<std::string> names;
        for (int i = 0; i < CACHE_ENTRIES; ++i) {
            names.push_back("Tile_" + std::to_string(i) + ".png");
            manager->AddFile(("/bench/Gfx/Tiles/" + names.back()).c_str(), true);
        }
        for (const std::string& name : names) {
            SmartPtr<CTextureWrapper> texture;
            texture.Attach(manager->GetTexture(name.c_str(), true, true));
            if (texture) {
                texture->SetLoaded(true);
            }
        }
        drawManager.ReleaseAllTasks();
        if (manager->GetResourceCount(EResourceKind::Texture) != size_t(CACHE_ENTRIES)) {
            state.SkipWithError("the cache did not take every texture");
        }
        const size_t stride = state.range(0) != 0 ? 7919 : 0;
        size_t next = 0;
        for (auto _ : state) {
            CTextureWrapper* texture = manager->GetTexture(names[next].c_str(), true, true);
            benchmark::DoNotOptimize(texture);
            texture->Release();
            next = (next + stride) % names.size();
        }
        state.counters["entries"] = double(CACHE_ENTRIES);
        state.SetLabel(stride != 0 ? "names spread" : "one name");
    }
    SetDrawManager(nullptr);
}
BENCHMARK(BM_GetTextureHit)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// Invalidate, then restore, of 10,000 cached handles of the null device:
// 5,000 small dynamic textures and 5,000 vertex buffers, which a loss drops
// and the restore makes again. Each iteration times both passes apart.
void BM_InvalidateRestore(benchmark::State& state)
{
    CBenchFrames frames;
    if (!frames.IsReady()) {
        state.SkipWithError("the draw manager over the null device could not be made");
        return;
    }
    {
        SmartPtr<CResourceManager> manager(new CResourceManager());
        for (int i = 0; i < CACHE_ENTRIES / 2; ++i) {
            const std::string name = "Generated_" + std::to_string(i);
            SmartPtr<CTextureWrapper> texture;
            texture.Attach(manager->GetUnmanagedTexture(name.c_str(), 4, 4, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC,
                                                        true, false));
            SmartPtr<CVertexBufferWrapper> buffer;
            buffer.Attach(manager->GetVertexBuffer(name.c_str(), 64, GFXBUFFERACCESS_DYNAMIC, 0, true, false));
        }
        const size_t handles = manager->GetResourceCount(EResourceKind::GeneratedTexture) +
                               manager->GetResourceCount(EResourceKind::VertexBuffer);
        if (handles != size_t(CACHE_ENTRIES)) {
            state.SkipWithError("the cache did not take every handle");
        }
        double invalidate = 0.0;
        double restore = 0.0;
        for (auto _ : state) {
            const int64_t start = platform::GetPerformanceCounter();
            manager->Invalidate();
            const int64_t middle = platform::GetPerformanceCounter();
            manager->Restore();
            const int64_t end = platform::GetPerformanceCounter();
            invalidate += Seconds(middle - start);
            restore += Seconds(end - middle);
            state.SetIterationTime(Seconds(end - start));
        }
        state.counters["invalidate_us"] = 1e6 * invalidate / double(state.iterations());
        state.counters["restore_us"] = 1e6 * restore / double(state.iterations());
        state.counters["handles"] = double(handles);
    }
}
BENCHMARK(BM_InvalidateRestore)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
