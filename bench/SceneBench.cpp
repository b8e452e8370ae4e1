// The scene's CPU cost, with no GL beneath (the recording null device where
// a device is needed):
// - the update and cull walk of a scene of 1,000, 10,000 and 100,000 nodes
//   filed under a quad tree, still and with every node moved each frame (the
//   moved nodes' ancestors' bounds then recomputed by the walk);
// - billboard and quad batches by hardware and by shader instancing: a
//   frame's fill of 2,048 instances in random depth order, the far-to-near
//   sort and the buffer writes (UpdateBuffers), and a frame of 2,048 x 6
//   instances, a batch with 5 chained overflows, filled, written and drawn;
// - a frame of 5,000 nodes each adding a billboard to one batch against a
//   frame of 5,000 nodes each drawing its own textured quad;
// - one Execute of a two-effect DXSAS chain whose effects have 30 semantic
//   parameters between them.
#include "BenchNullDrawManager.h"

#include "engine/Batching/BillboardBatch.h"
#include "engine/Batching/QuadBatch.h"
#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/QuadTreeNode.h"
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/TextureTileVertex.h"
#include "engine/UpdateVertexBufferTask.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "platform/os/CrtRandom.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t HARDWARE = CSceneNodeBatch::VERTEX_SHADER_3_0;
constexpr uint32_t SHADER = 0xFFFE02FFu;

double Seconds(int64_t ticks)
{
    return double(ticks) / double(platform::GetPerformanceFrequency());
}

const char* MethodLabel(int64_t method)
{
    return method == 1 ? "hardware instancing" : "shader instancing";
}

// The orbit a map view's camera takes: y up, looking down at the ground
// point (x, z) from zoom away at a pitch of about 70 degrees, seeing some
// 0.5 x 0.6 zoom of the ground.
void AimCamera(ICamera& camera, float x, float z, float zoom)
{
    camera.SetYUp(true);
    camera.SetViewport(0, 0, 1024, 768, 1.0f, zoom * 2.0f);
    camera.SetRotation(1.2f, 0.6f);
    camera.SetZoom(zoom, false);
    camera.SetTarget(x, z);
}

// ---- The update and cull walk.

constexpr float TILE_SIZE = 2.0f;

constexpr uint32_t NODES_PER_TILE = 8;

// count small boxes, NODES_PER_TILE to a tile of a square of tiles, each
// filed under the quad tree's leaf of its tile as a map view files its
// objects. The camera sees about the same share of the field (some 40% of
// the tree is walked) at every size.
class CSceneField
{
public:
    explicit CSceneField(uint32_t count)
    {
        m_Scene.reset(CreateScene());
        m_Side = int32_t(std::ceil(std::sqrt(double(count) / NODES_PER_TILE)));
        auto* tree = new CQuadTreeNode(0, 0, m_Side - 1, m_Side - 1, TILE_SIZE);
        m_Scene->AddNode(tree);
        CBoundingBox box;
        box.InitFromMinMax(GFXVector3{0.0f, 0.0f, 0.0f}, GFXVector3{0.5f, 1.0f, 0.5f});
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t tile = i / NODES_PER_TILE;
            const uint32_t slot = i % NODES_PER_TILE;
            const int32_t x = int32_t(tile) % m_Side;
            const int32_t y = int32_t(tile) / m_Side;
            auto* node = new CSceneNode();
            node->SetLocalBoundingBox(&box);
            GFXMatrix place;
            place.m[12] = float(x) * TILE_SIZE + 0.2f * float(slot % 4);
            place.m[14] = float(y) * TILE_SIZE + 0.8f * float(slot / 4);
            node->SetLocalMatrix(&place);
            tree->FindLeaf(x, y)->AddChild(node);
            m_Nodes.push_back(node);
        }
        const float middle = float(m_Side) * TILE_SIZE * 0.5f;
        AimCamera(*m_Scene->GetCamera(), middle, middle, float(m_Side) * TILE_SIZE * 0.6f);
        // Every box computed once, as a scene that has been drawn before.
        m_Scene->SetCullingDisabled(1);
        m_Scene->Update(0.0f);
        m_TreeNodes = m_Scene->GetFrameCounts().updated - 1;
        m_Scene->SetCullingDisabled(0);
    }

    CScene& Scene() { return *m_Scene; }
    // The field's nodes and the quad tree's, the root left out.
    uint32_t GetTreeNodeCount() const { return m_TreeNodes; }

    // Every node one step along x, back and forth by frame; the boxes of
    // its ancestors are out of date from then on.
    void MoveAll(bool forth)
    {
        const float step = forth ? 0.25f : -0.25f;
        for (CSceneNode* node : m_Nodes) {
            GFXMatrix place;
            node->GetLocalMatrix(&place);
            place.m[12] += step;
            node->SetLocalMatrix(&place);
            // An ancestor already marked has had its own ancestors marked.
            for (CSceneNode* up = node->GetParent(); up != nullptr && !up->IsBoundsDirty(); up = up->GetParent()) {
                up->SetBoundsDirty();
            }
        }
    }

private:
    std::unique_ptr<CScene> m_Scene;
    std::vector<CSceneNode*> m_Nodes;   // borrowed: the tree holds them
    int32_t m_Side = 0;
    uint32_t m_TreeNodes = 0;
};

// range(0) nodes; range(1) 1 moves every node before each walk (the move
// itself untimed, move_ns_per_node apart). ns_per_node is the walk's time
// over the nodes filed (the quad tree's own nodes, tree_nodes less the
// nodes filed, not counted); updated and culled are the last walk's counts.
void BM_SceneUpdateAndCull(benchmark::State& state)
{
    const uint32_t count = uint32_t(state.range(0));
    const bool moving = state.range(1) != 0;
    CSceneField field(count);
    CScene& scene = field.Scene();
    double walking = 0.0;
    double moves = 0.0;
    bool forth = true;
    for (auto _ : state) {
        if (moving) {
            const int64_t before = platform::GetPerformanceCounter();
            field.MoveAll(forth);
            moves += Seconds(platform::GetPerformanceCounter() - before);
            forth = !forth;
        }
        const int64_t start = platform::GetPerformanceCounter();
        scene.Update(1.0f / 60.0f);
        const double seconds = Seconds(platform::GetPerformanceCounter() - start);
        walking += seconds;
        state.SetIterationTime(seconds);
    }
    const double frames = double(state.iterations());
    state.counters["ns_per_node"] = 1e9 * walking / frames / double(count);
    if (moving) {
        state.counters["move_ns_per_node"] = 1e9 * moves / frames / double(count);
    }
    state.counters["tree_nodes"] = double(field.GetTreeNodeCount());
    state.counters["updated"] = double(scene.GetFrameCounts().updated);
    state.counters["culled"] = double(scene.GetFrameCounts().updateCulled);
    state.SetLabel(moving ? "moved, bounds recomputed" : "still");
}
BENCHMARK(BM_SceneUpdateAndCull)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- Batches and frames over the null device.

platform::CNullGfxAdapter* g_Adapter = nullptr;

// A started draw manager over the null device, the install's effects and
// pictures indexed, the batches' method forced by the vertex shader
// version, and a scene whose camera looks down on the ground.
class CDeviceBench
{
public:
    explicit CDeviceBench(uint32_t vertexShaderVersion)
    {
        std::filesystem::current_path(SUNDERMOOR_DATA_DIR);
        g_Adapter = new platform::CNullGfxAdapter();
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            g_Adapter->AddRef();
            return g_Adapter;
        });
        SetDrawManager(&m_DrawManager);
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        bool windowed = true;
        uint32_t samples = 0;
        m_Ready = SUCCEEDED(m_DrawManager.Initialize(nullptr, 1024, 768, windowed, samples));
        CSceneNodeBatch::SetSharedVertexShaderVersion(vertexShaderVersion);
        m_Scene.reset(CreateScene());
        AimCamera(*m_Scene->GetCamera(), 32.0f, 16.0f, 60.0f);
        // Depths in no order, the same every run.
        platform::CrtSrand(7);
        for (float& z : m_Depths) {
            z = 1.0f + float(platform::CrtRand() % 1000) * 0.01f;
        }
    }

    ~CDeviceBench()
    {
        m_Scene.reset();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        m_DrawManager.Uninitialize();
        SetDrawManager(nullptr);
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        g_Adapter->Release();
        g_Adapter = nullptr;
    }

    bool IsReady() const { return m_Ready; }
    CScene* Scene() { return m_Scene.get(); }
    CDrawManager& DrawManager() { return m_DrawManager; }
    float Depth(uint32_t index) const { return m_Depths[index % 2048]; }

private:
    CBenchNullDrawManager m_DrawManager;
    std::unique_ptr<CScene> m_Scene;
    float m_Depths[2048] = {};
    bool m_Ready = false;
};

void FillBillboards(CBillboardBatch& batch, const CDeviceBench& bench, uint32_t count)
{
    const float size = 1.0f;
    for (uint32_t i = 0; i < count; ++i) {
        const float position[3] = {float(i % 64), bench.Depth(i), float(i / 64 % 32)};
        batch.AddBillboard(&size, &size, nullptr, nullptr, position);
    }
}

void FillQuads(CQuadBatch& batch, const CDeviceBench& bench, uint32_t count)
{
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (uint32_t i = 0; i < count; ++i) {
        matrix[12] = float(i % 64);
        matrix[13] = bench.Depth(i);
        matrix[14] = float(i / 64 % 32);
        batch.AddQuad(matrix, colour, 1.0f);
    }
}

CBillboardBatch* MakeBillboardBatch(CDeviceBench& bench)
{
    CBillboardBatch* batch = CreateBillboardBatch("Gfx\\fx\\fxo\\BillboardBatch.fxo");
    batch->SetTextureName("Gfx\\Scene\\BillboardIcon.png");
    batch->Initialize(bench.Scene());
    return batch;
}

CQuadBatch* MakeQuadBatch(CDeviceBench& bench)
{
    CQuadBatch* batch = CreateQuadBatch("Gfx\\fx\\fxo\\QuadBatch.fxo", "Gfx\\Scene\\QuadTexture.png", 0);
    batch->Initialize(bench.Scene());
    return batch;
}

// range(0) the method: 1 hardware, 2 shader instancing.
void BM_BillboardFillAndSort2048(benchmark::State& state)
{
    CDeviceBench bench(state.range(0) == 1 ? HARDWARE : SHADER);
    if (!bench.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    SmartPtr<CBillboardBatch> batch;
    batch.Attach(MakeBillboardBatch(bench));
    for (auto _ : state) {
        batch->EndFrame();
        batch->ClearInstances();
        FillBillboards(*batch, bench, 2048);
        batch->UpdateBuffers();
    }
    state.SetLabel(MethodLabel(state.range(0)));
}
BENCHMARK(BM_BillboardFillAndSort2048)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_QuadFillAndSort2048(benchmark::State& state)
{
    CDeviceBench bench(state.range(0) == 1 ? HARDWARE : SHADER);
    if (!bench.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    SmartPtr<CQuadBatch> batch;
    batch.Attach(MakeQuadBatch(bench));
    for (auto _ : state) {
        batch->EndFrame();
        batch->ClearInstances();
        FillQuads(*batch, bench, 2048);
        batch->UpdateBuffers();
    }
    state.SetLabel(MethodLabel(state.range(0)));
}
BENCHMARK(BM_QuadFillAndSort2048)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A frame of 12,288 instances: the batch and 5 overflow batches, filled,
// written and drawn in the scene's pass of the kind. range(0) the method,
// range(1) 0 billboards, 1 quads.
void BM_FrameWithFiveOverflows(benchmark::State& state)
{
    const bool quads = state.range(1) != 0;
    CDeviceBench bench(state.range(0) == 1 ? HARDWARE : SHADER);
    if (!bench.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    SmartPtr<CBillboardBatch> billboards;
    SmartPtr<CQuadBatch> quadBatch;
    if (quads) {
        quadBatch.Attach(MakeQuadBatch(bench));
    } else {
        billboards.Attach(MakeBillboardBatch(bench));
    }
    bench.Scene()->SetBatchPass(quads ? 0 : 1);
    SmartPtr<IRenderer> renderer;
    renderer.Attach(bench.DrawManager().GetRenderer());
    uint32_t draws = 0;
    for (auto _ : state) {
        bench.DrawManager().ResetSceneBatches();
        if (quads) {
            FillQuads(*quadBatch, bench, 2048 * 6);
        } else {
            FillBillboards(*billboards, bench, 2048 * 6);
        }
        // Overflow batches made in the first frame load their effect here.
        bench.DrawManager().RunTaskPass();
        const GFXRenderStats before = renderer->GetFrameStatistics();
        renderer->BeginScene();
        bench.Scene()->RenderModelBatches();
        renderer->EndScene();
        const GFXRenderStats& after = renderer->GetFrameStatistics();
        draws = after.drawCalls + after.indexedDrawCalls - before.drawCalls - before.indexedDrawCalls;
    }
    const int32_t overflows = quads ? quadBatch->GetOverflowCount() : billboards->GetOverflowCount();
    if (overflows != 5) {
        state.SkipWithError("the chain is not 5 overflow batches long");
    }
    state.counters["draw_calls"] = double(draws);
    state.SetLabel(std::string(quads ? "quads, " : "billboards, ") + MethodLabel(state.range(0)));
}
BENCHMARK(BM_FrameWithFiveOverflows)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// ---- 5,000 billboards batched against 5,000 nodes drawing a quad each.

constexpr uint32_t FRAME_NODES = 5000;

// A node whose picture is one billboard of the batch, at its world place:
// the stack follows the tree, the device's transform is left alone. It
// holds the batch, as a game node does: a batch held by the scene and one
// other owner only leaves the scene at the next Update.
class CBillboardNode : public CSceneNode
{
public:
    explicit CBillboardNode(CBillboardBatch* batch) : m_Batch(batch) {}

    HRESULT PreRender(IRenderContext* /*context*/) override { return PushLocalMatrixOnStackOnly(); }
    HRESULT PostRender(IRenderContext* /*context*/) override { return PopLocalMatrixOnStackOnly(); }
    HRESULT Render(IRenderContext* /*context*/) override
    {
        const GFXMatrix* world = GetRenderStateManager()->GetWorld();
        const float size = 1.0f;
        m_Batch->AddBillboard(&size, &size, nullptr, nullptr, &world->m[12]);
        return S_OK;
    }

private:
    SmartPtr<CBillboardBatch> m_Batch;
};

// The device objects every quad node draws with, held by the benchmark.
struct SQuadResources
{
    SmartPtr<CInputLayoutWrapper> layout;
    SmartPtr<CVertexBufferWrapper> vertices;
    SmartPtr<CTextureWrapper> texture;
};

// A node drawing its own textured unit quad through the draw manager's 3D
// screen-space path: the base PreRender puts its world matrix on the device.
class CQuadNode : public CSceneNode
{
public:
    explicit CQuadNode(const SQuadResources* resources) : m_Resources(resources) {}

    HRESULT Render(IRenderContext* /*context*/) override
    {
        CDrawManager* drawManager = GetDrawManager();
        drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
        drawManager->SetInputLayout(m_Resources->layout.Get());
        drawManager->SetVertexBuffer(0, m_Resources->vertices.Get(), 0, TEXTURE_TILE_VERTEX_BYTES);
        return drawManager->DrawScreenSpace3D(2, 0, m_Resources->texture.Get(), nullptr);
    }

private:
    const SQuadResources* m_Resources;   // borrowed from the benchmark
};

// FRAME_NODES nodes on a 100 x 50 field in view of the scene's camera.
template <typename MakeNode>
void FillField(CScene& scene, MakeNode make)
{
    CBoundingBox box;
    box.InitFromMinMax(GFXVector3{-0.5f, 0.0f, -0.5f}, GFXVector3{0.5f, 1.0f, 0.5f});
    for (uint32_t i = 0; i < FRAME_NODES; ++i) {
        CSceneNode* node = make();
        node->SetLocalBoundingBox(&box);
        GFXMatrix place;
        place.m[12] = float(i % 100) * 0.64f;
        place.m[14] = float(i / 100) * 0.64f;
        node->SetLocalMatrix(&place);
        scene.AddNode(node);
    }
}

struct SFrameResult
{
    double seconds = 0.0;
    uint32_t draws = 0;
    uint32_t drawn = 0;
};

// One frame of a scene: the batches reset, the walk updated, drawn and its
// batches drawn, its tasks run (the first frames load what they asked for).
SFrameResult RunFrame(CDeviceBench& bench, CScene& scene, IRenderer& renderer)
{
    SFrameResult result;
    const int64_t start = platform::GetPerformanceCounter();
    bench.DrawManager().ResetSceneBatches();
    scene.Update(1.0f / 60.0f);
    const GFXRenderStats before = renderer.GetFrameStatistics();
    renderer.BeginScene();
    scene.Render();
    renderer.EndScene();
    bench.DrawManager().RunTaskPass();
    result.seconds = Seconds(platform::GetPerformanceCounter() - start);
    const GFXRenderStats& after = renderer.GetFrameStatistics();
    result.draws = after.drawCalls + after.indexedDrawCalls - before.drawCalls - before.indexedDrawCalls;
    result.drawn = scene.GetFrameCounts().drawn;
    return result;
}

// Each iteration a frame of the batched scene (the time reported) and one
// of the quad nodes' scene. x_single is the quad nodes' frame over the
// batched one.
void BM_BatchedAgainstSingleQuads(benchmark::State& state)
{
    CDeviceBench bench(state.range(0) == 1 ? HARDWARE : SHADER);
    if (!bench.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    CScene& batched = *bench.Scene();
    SmartPtr<CBillboardBatch> batch;
    batch.Attach(MakeBillboardBatch(bench));
    batched.SetBatchPass(1);
    FillField(batched, [&]() -> CSceneNode* { return new CBillboardNode(batch.Get()); });

    std::unique_ptr<CScene> single(CreateScene());
    AimCamera(*single->GetCamera(), 32.0f, 16.0f, 60.0f);
    SQuadResources resources;
    {
        CResourceManagerRef guard;
        resources.layout.Attach(GetTextureTileInputLayout());
        resources.vertices.Attach(guard.Get()->GetVertexBuffer("SceneBenchQuad", 4 * TEXTURE_TILE_VERTEX_BYTES, 0, 0,
                                                               true, true));
        resources.texture.Attach(guard.Get()->GetTexture("Gfx\\Scene\\QuadTexture.png", true, true));
    }
    if (!resources.layout || !resources.vertices || !resources.texture) {
        state.SkipWithError("the quad's device objects could not be had");
        return;
    }
    TextureTileVertex quad[4];
    const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};
    for (int corner = 0; corner < 4; ++corner) {
        SetTextureTileVertex(quad[corner], corners[corner][0], 0.5f, corners[corner][1], 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                             corners[corner][0] + 0.5f, corners[corner][1] + 0.5f);
    }
    SmartPtr<CUpdateVertexBufferTask> upload(
        new CUpdateVertexBufferTask(quad, sizeof(quad), nullptr, 4, resources.vertices.Get(), 0, 0));
    bench.DrawManager().AddTask(upload.Get());
    FillField(*single, [&]() -> CSceneNode* { return new CQuadNode(&resources); });

    SmartPtr<IRenderer> renderer;
    renderer.Attach(bench.DrawManager().GetRenderer());
    // The first frames load the effects, textures and buffers.
    for (int warm = 0; warm < 3; ++warm) {
        RunFrame(bench, batched, *renderer);
        RunFrame(bench, *single, *renderer);
    }
    double batchedSeconds = 0.0;
    double singleSeconds = 0.0;
    SFrameResult batchedFrame;
    SFrameResult singleFrame;
    for (auto _ : state) {
        batchedFrame = RunFrame(bench, batched, *renderer);
        singleFrame = RunFrame(bench, *single, *renderer);
        batchedSeconds += batchedFrame.seconds;
        singleSeconds += singleFrame.seconds;
        state.SetIterationTime(batchedFrame.seconds);
    }
    const double frames = double(state.iterations());
    state.counters["single_us"] = 1e6 * singleSeconds / frames;
    state.counters["x_single"] = singleSeconds / batchedSeconds;
    state.counters["draw_calls"] = double(batchedFrame.draws);
    state.counters["single_draw_calls"] = double(singleFrame.draws);
    state.counters["drawn"] = double(batchedFrame.drawn);
    state.counters["single_drawn"] = double(singleFrame.drawn);
    state.SetLabel(MethodLabel(state.range(0)));
    single.reset();
}
BENCHMARK(BM_BatchedAgainstSingleQuads)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- A DXSAS chain.

// Fifteen parameters an effect's semantics fill before its scripts run:
// ten render-state matrices and five values of the view and the scene.
const char* const CHAIN_SEMANTIC_PARAMETERS = R"(
  <Parameter name="World" type="float" rows="4" columns="4" semantic="World"/>
  <Parameter name="View" type="float" rows="4" columns="4" semantic="View"/>
  <Parameter name="Projection" type="float" rows="4" columns="4" semantic="Projection"/>
  <Parameter name="WorldView" type="float" rows="4" columns="4" semantic="WorldView"/>
  <Parameter name="WorldViewProjection" type="float" rows="4" columns="4" semantic="WorldViewProjection"/>
  <Parameter name="ViewProjection" type="float" rows="4" columns="4" semantic="ViewProjection"/>
  <Parameter name="WorldInverse" type="float" rows="4" columns="4" semantic="WorldInverse"/>
  <Parameter name="ViewInverse" type="float" rows="4" columns="4" semantic="ViewInverse"/>
  <Parameter name="ProjectionInverse" type="float" rows="4" columns="4" semantic="ProjectionInverse"/>
  <Parameter name="ViewProjectionInverse" type="float" rows="4" columns="4" semantic="ViewProjectionInverse"/>
  <Parameter name="Time" type="float" value="0" semantic="Time"/>
  <Parameter name="ElapsedTime" type="float" value="0" semantic="ElapsedTime"/>
  <Parameter name="ViewportSize" type="float" columns="2" value="1 1" semantic="ViewportPixelSize"/>
  <Parameter name="CameraPosition" type="float" columns="3" value="0 0 0" semantic="CameraPosition"/>
  <Parameter name="Clipping" type="float" columns="4" value="0 0 0 0" semantic="ViewportClipping"/>
)";

// A scene post-process in the way of the sample Blur: its global script
// takes a full-size target, clears it and (when below is set) has what lies
// below it in the chain drawn there; its technique clears a half-size
// target, adds Taps passes into it by a counted loop and stretches it back
// over the target the chain gives it. The bottom effect draws no scene:
// a plain draw-manager node has none to give.
std::string ChainEffectText(bool below)
{
    const std::string external = below ? "ScriptExternal=;" : "";
    return R"(<?xml version="1.0" encoding="utf-8"?>
<Effect creator="Sundermoor scene benchmark">
  <Parameter name="Global" type="float" semantic="STANDARDSGLOBAL" value="0.8">
    <Annotation name="ScriptClass" type="string" value="scene"/>
    <Annotation name="ScriptOrder" type="string" value="postprocess"/>
    <Annotation name="ScriptOutput" type="string" value="color"/>
    <Annotation name="Script" type="string"
                value="RenderColorTarget0=SceneTexture;RenderDepthStencilTarget=SceneDepth;ClearSetColor=ClearColor;ClearSetDepth=ClearDepth;Clear=Color;Clear=Depth;)" +
           external + R"(Technique=Main;"/>
  </Parameter>
  <Parameter name="ClearColor" type="float" columns="4" value="0 0 0 0"/>
  <Parameter name="ClearDepth" type="float" value="1"/>
  <Parameter name="Taps" type="int" value="3"/>
  <Parameter name="TapIndex" type="int" value="1"/>
)" + CHAIN_SEMANTIC_PARAMETERS +
           R"(
  <Parameter name="SceneTexture" type="texture2D" semantic="RenderColorTarget">
    <Annotation name="ViewportRatio" type="float" value="1"/>
    <Annotation name="Format" type="string" value="A8R8G8B8"/>
  </Parameter>
  <Parameter name="SceneDepth" type="texture2D" semantic="RenderDepthStencilTarget">
    <Annotation name="ViewportRatio" type="float" value="1"/>
    <Annotation name="Format" type="string" value="D24S8"/>
  </Parameter>
  <Parameter name="HalfTexture" type="texture2D" semantic="RenderColorTarget">
    <Annotation name="ViewportRatio" type="float" value="0.5"/>
    <Annotation name="Format" type="string" value="A8R8G8B8"/>
  </Parameter>
  <Shader name="QuadVertex" stage="vertex"><![CDATA[#version 450 core
in vec4 a_Position;
in vec4 a_TexCoord0;
out vec2 v_TexCoord;
void main()
{
    gl_Position = vec4(a_Position.xyz, 1.0);
    v_TexCoord = a_TexCoord0.xy;
}
]]></Shader>
  <Shader name="RingFragment" stage="fragment"><![CDATA[#version 450 core
uniform sampler2D SceneTexture;
uniform vec2 ViewportSize;
uniform int TapIndex;
in vec2 v_TexCoord;
out vec4 o_Colour;
void main()
{
    vec2 step = float(TapIndex) / max(ViewportSize, vec2(1.0));
    o_Colour = 0.5 * (texture(SceneTexture, v_TexCoord + step) + texture(SceneTexture, v_TexCoord - step));
}
]]></Shader>
  <Shader name="ComposeFragment" stage="fragment"><![CDATA[#version 450 core
uniform sampler2D HalfTexture;
in vec2 v_TexCoord;
out vec4 o_Colour;
void main()
{
    o_Colour = texture(HalfTexture, v_TexCoord);
}
]]></Shader>
  <Technique name="Main">
    <Annotation name="Script" type="string"
                value="RenderColorTarget0=HalfTexture;Clear=Color;LoopByCount=Taps;LoopGetIndex=TapIndex;Pass=p0;LoopEnd=;Pass=Compose;"/>
    <Pass name="p0">
      <Annotation name="Script" type="string" value="Draw=Buffer;"/>
      <Program vertex="QuadVertex" fragment="RingFragment"/>
      <RenderState name="ZENABLE" value="0"/>
      <RenderState name="ALPHABLENDENABLE" value="true"/>
      <Sampler stage="0" texture="SceneTexture"/>
    </Pass>
    <Pass name="Compose">
      <Annotation name="Script" type="string" value="RenderColorTarget0=;Draw=Buffer;"/>
      <Program vertex="QuadVertex" fragment="ComposeFragment"/>
      <RenderState name="ZENABLE" value="0"/>
      <Sampler stage="0" texture="HalfTexture"/>
    </Pass>
  </Technique>
</Effect>
)";
}

// One frame's chain: "Tint" on top (the last name runs first) over "Bloom",
// inside the device's scene, with the scene as the context: the semantics
// filled, two global and two technique scripts run, targets set and
// cleared, 3 + 1 quads an effect; every 30th run also the collection of
// the objects only the factory's registries hold, as the draw manager's
// frame does. draw_calls is one run's.
void BM_DXSASExecuteTwoEffectChain(benchmark::State& state)
{
    CDeviceBench bench(HARDWARE);
    if (!bench.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error) / "sundermoor_scenebench_fx";
    std::filesystem::create_directories(folder, error);
    std::ofstream(folder / "SceneBenchTint.fxo") << ChainEffectText(true);
    std::ofstream(folder / "SceneBenchBloom.fxo") << ChainEffectText(false);
    AddResourceFilePath(folder.string().c_str(), "*.fxo");
    {
        SmartPtr<CDXSASEngine> engine;
        engine.Attach(CreateDXSASEngine());
        GFXViewport viewport;
        viewport.width = 1024;
        viewport.height = 768;
        CDrawManagerNode* node = TakeNode();
        bool ready = engine && node != nullptr && SUCCEEDED(engine->Init(viewport));
        const char* const effects[2][2] = {{"SceneBenchTint.fxo", "Tint"}, {"SceneBenchBloom.fxo", "Bloom"}};
        for (const auto& effect : effects) {
            CResourceManagerRef guard;
            SmartPtr<CEffectWrapper> wrapper;
            wrapper.Attach(guard.Get()->GetEffect(effect[0], true, false));
            ready = ready && wrapper && wrapper->IsLoaded() && SUCCEEDED(engine->AddEffectNow(wrapper.Get(), effect[1], 1));
        }
        SmartPtr<IRenderer> renderer;
        renderer.Attach(bench.DrawManager().GetRenderer());
        CScene& scene = *bench.Scene();
        scene.Update(1.0f / 60.0f);
        int result = 0;
        uint32_t draws = 0;
        // The first run makes the targets.
        if (ready) {
            renderer->BeginScene();
            result = engine->Execute(node, &scene);
            renderer->EndScene();
        }
        if (!ready || result != 1 || engine->GetEffectCount() != 2) {
            state.SkipWithError("the chain could not be made or did not run");
        } else {
            uint32_t runs = 0;
            for (auto _ : state) {
                const GFXRenderStats before = renderer->GetFrameStatistics();
                renderer->BeginScene();
                result = engine->Execute(node, &scene);
                renderer->EndScene();
                // Each run makes its instruction pointers anew; the draw
                // manager's frame lets them go every 30th frame.
                if (++runs % 30 == 0) {
                    ReleaseUnusedDXSASObjects();
                }
                const GFXRenderStats& after = renderer->GetFrameStatistics();
                draws = after.drawCalls + after.indexedDrawCalls - before.drawCalls - before.indexedDrawCalls;
                benchmark::DoNotOptimize(result);
            }
            if (result != 1) {
                state.SkipWithError("a run failed");
            }
        }
        state.counters["draw_calls"] = double(draws);
        state.counters["semantic_parameters"] = 30.0;
        // What the view's shutdown does: the engine lets go of its effects
        // before the objects are collected.
        if (engine) {
            engine->Clear(0);
        }
        engine.Reset();
        ReleaseAllDXSASObjects();
        if (node != nullptr) {
            node->Release();
        }
    }
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_DXSASExecuteTwoEffectChain)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
