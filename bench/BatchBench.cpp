// Billboard and quad batches over the recording null device: a frame's
// fill of 2,048 instances in random depth order, the far-to-near sort and
// the buffer writes (UpdateBuffers), by hardware and by shader instancing;
// and a frame of 2,048 x 6 billboards, a batch with 5 chained overflows,
// filled, written and drawn. The figures are the engine's own CPU cost,
// with no GL beneath.
#include "engine/Batching/BillboardBatch.h"
#include "engine/Batching/QuadBatch.h"
#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "platform/os/CrtRandom.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace
{
// The two values are neighbours, SHADER being HARDWARE minus one. Every benchmark here runs with
// both: Arg(1) picks HARDWARE, and any other argument picks SHADER.
constexpr uint32_t HARDWARE = 0xFFFE0300u;
constexpr uint32_t SHADER = 0xFFFE02FFu;

class CBatchBenchDrawManager : public CDrawManager
{
protected:
    // The AddRef comes before Create, so a failed Create is cleaned up by one Release, and on
    // success that same reference passes to the caller through renderer. A failure also nulls the
    // out pointer.
    HRESULT CreateRenderer(platform::SWindow* window, IRenderer** renderer) override
    {
        auto* made = new CD3D9Renderer();
        made->AddRef();
        if (FAILED(made->Create(window))) {
            made->Release();
            *renderer = nullptr;
            return E_FAIL;
        }
        *renderer = made;
        return S_OK;
    }
};

// A global because the adapter factory is a lambda without captures and can reach the adapter only
// this way. The constructor sets it and the destructor clears it, so only one CBatchBench may live
// at a time.
platform::CNullGfxAdapter* g_BatchAdapter = nullptr;

// A started draw manager over the null device, the install's effects and
// pictures indexed, and a scene whose camera looks down +z.
class CBatchBench
{
public:
    explicit CBatchBench(uint32_t vertexShaderVersion)
    {
        // Comes first because the resource folders and the effect and texture names used below are
        // relative paths.
        std::filesystem::current_path(SUNDERMOOR_DATA_DIR);
        g_BatchAdapter = new platform::CNullGfxAdapter();
        // Each call hands out a reference of its own. The one from new stays with the bench until
        // the destructor releases it.
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            g_BatchAdapter->AddRef();
            return g_BatchAdapter;
        });
        SetDrawManager(&m_DrawManager);
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        bool windowed = true;
        uint32_t samples = 0;
        // A failure does not stop the constructor; it is only kept in m_Ready, which each
        // benchmark has to check before it makes a batch.
        m_Ready = SUCCEEDED(m_DrawManager.Initialize(nullptr, 1024, 768, windowed, samples));
        CSceneNodeBatch::SetSharedVertexShaderVersion(vertexShaderVersion);
        m_Scene.reset(CreateScene());
        m_Scene->SetActiveCamera(m_Scene->AddCamera(new CCamera()));
        // Depths in no order, the same every run.
        platform::CrtSrand(7);
        // Depths run from 1.00 to 10.99 in steps of 0.01, so they are all positive: a draw of 250
        // gives 3.5. With 1,000 possible values for 2,048 slots, some depths are bound to be
        // equal, and the sort meets ties as well.
        for (float& z : m_Depths) {
            z = 1.0f + float(platform::CrtRand() % 1000) * 0.01f;
        }
    }

    // The scene goes while the draw manager is still up. The global pointer is cleared here
    // because m_DrawManager, a member, is destroyed only after this body has run. The adapter's
    // last reference held here is dropped once the factory that reads g_BatchAdapter is gone.
    ~CBatchBench()
    {
        m_Scene.reset();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        m_DrawManager.Uninitialize();
        SetDrawManager(nullptr);
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        g_BatchAdapter->Release();
        g_BatchAdapter = nullptr;
    }

    bool IsReady() const { return m_Ready; }
    CScene* Scene() { return m_Scene.get(); }
    CDrawManager& DrawManager() { return m_DrawManager; }
    // The modulo lets a fill larger than the table reuse it: index 2048 gives the depth of index 0
    // again.
    float Depth(uint32_t index) const { return m_Depths[index % 2048]; }

private:
    CBatchBenchDrawManager m_DrawManager;
    std::unique_ptr<CScene> m_Scene;
    float m_Depths[2048] = {};
    bool m_Ready = false;
};

// Lays the billboards on a grid 64 wide and 32 high, which 2,048 instances fill exactly once.
// Index 130 lands at x 2, y 2; index 2048 starts again at 0, 0 with the same depth, so larger
// counts repeat the same layer.
void FillBillboards(CBillboardBatch& batch, const CBatchBench& bench, uint32_t count)
{
    const float size = 1.0f;
    for (uint32_t i = 0; i < count; ++i) {
        const float position[3] = {float(i % 64), float(i / 64 % 32), bench.Depth(i)};
        batch.AddBillboard(&size, &size, nullptr, nullptr, position);
    }
}

void BM_BillboardFillAndSort2048(benchmark::State& state)
{
    CBatchBench bench(state.range(0) == 1 ? HARDWARE : SHADER);
    if (!bench.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    // Declared after bench, so it is released before the bench's destructor takes down the scene
    // and the draw manager.
    SmartPtr<CBillboardBatch> batch;
    batch.Attach(CreateBillboardBatch("Gfx\\fx\\fxo\\BillboardBatch.fxo"));
    batch->SetTextureName("Gfx\\Scene\\BillboardIcon.png");
    batch->Initialize(bench.Scene());
    for (auto _ : state) {
        // Each iteration stands for one frame: the last one is closed and its instances cleared
        // before the refill, so that every pass works on 2,048 instances and not on a growing
        // list.
        batch->EndFrame();
        batch->ClearInstances();
        FillBillboards(*batch, bench, 2048);
        batch->UpdateBuffers();
    }
    state.SetLabel(state.range(0) == 1 ? "hardware instancing" : "shader instancing");
}
BENCHMARK(BM_BillboardFillAndSort2048)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_QuadFillAndSort2048(benchmark::State& state)
{
    CBatchBench bench(state.range(0) == 1 ? HARDWARE : SHADER);
    if (!bench.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    SmartPtr<CQuadBatch> batch;
    batch.Attach(CreateQuadBatch("Gfx\\fx\\fxo\\QuadBatch.fxo", "Gfx\\Scene\\QuadTexture.png", 0));
    batch->Initialize(bench.Scene());
    // An identity matrix reused for all quads. The loop rewrites only elements 12 and 14, the x
    // and z of the translation, so y stays 0 and the quads share 64 columns that differ in depth.
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (auto _ : state) {
        batch->EndFrame();
        batch->ClearInstances();
        for (uint32_t i = 0; i < 2048; ++i) {
            matrix[12] = float(i % 64);
            matrix[14] = bench.Depth(i);
            batch->AddQuad(matrix, colour, 1.0f);
        }
        batch->UpdateBuffers();
    }
    state.SetLabel(state.range(0) == 1 ? "hardware instancing" : "shader instancing");
}
BENCHMARK(BM_QuadFillAndSort2048)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A frame of 12,288 billboards: the batch and 5 overflow batches, filled,
// written and drawn in the scene's billboard pass.
void BM_BillboardFrameWithFiveOverflows(benchmark::State& state)
{
    CBatchBench bench(state.range(0) == 1 ? HARDWARE : SHADER);
    if (!bench.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    SmartPtr<CBillboardBatch> batch;
    batch.Attach(CreateBillboardBatch("Gfx\\fx\\fxo\\BillboardBatch.fxo"));
    batch->SetTextureName("Gfx\\Scene\\BillboardIcon.png");
    batch->Initialize(bench.Scene());
    bench.Scene()->SetBatchPass(1);
    IRenderer* renderer = bench.DrawManager().GetRenderer();
    for (auto _ : state) {
        // Stands in for the EndFrame and ClearInstances calls of the other two benchmarks, as here
        // the frame is run through the draw manager and not on the batch alone.
        bench.DrawManager().ResetSceneBatches();
        FillBillboards(*batch, bench, 2048 * 6);
        // Overflow batches made in the first frame load their effect here.
        bench.DrawManager().RunTaskPass();
        renderer->BeginScene();
        bench.Scene()->RenderModelBatches();
        renderer->EndScene();
    }
    // Six fills of 2,048 should leave one full batch and five overflows. Any other count means
    // that the timing was of a different load, so the run is reported as an error.
    if (batch->GetOverflowCount() != 5) {
        state.SkipWithError("the chain is not 5 overflow batches long");
    }
    // Gives back the reference taken by GetRenderer. The error above does not return, so this line
    // is reached either way.
    renderer->Release();
    state.SetLabel(state.range(0) == 1 ? "hardware instancing" : "shader instancing");
}
BENCHMARK(BM_BillboardFrameWithFiveOverflows)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
