// The renderer back end, measured through the renderer the component factory
// makes over the OpenGL display device (run it under a virtual display:
// xvfb-run -a RendererBench):
// - frames of 1,000 and 10,000 small draws with a state change before each
//   (a render state or the stage-0 texture toggled), against an empty frame
//   (clear, begin and end of scene, present) timed beside it; and 1,000 such
//   draws through a renderer over the null device (CPU alone), for the
//   renderer's own share of a draw;
// - the render-state manager's world push and pop, and a new view and
//   projection followed by the world-view-projection (CPU alone: a manager
//   with no renderer; the push and pop also with the world sent to the
//   renderer);
// - a device loss and restore through the draw manager with 1,000 and 2,000
//   handles of mixed kinds (dynamic vertex and index buffers, textures,
//   render targets), so a step that grows faster than the handle count shows;
// - a skinned .x hierarchy of 50,000 vertices (and one of half as many), 60
//   bones and 1,000 rotation keys, written by the benchmark: load time and
//   the memory it keeps and peaks at;
// - face adjacency of a grid mesh at F and 2F faces, with their ratio
//   (goal <= 2.3: O(F log F) gives about 2.1);
// - a 2048 x 2048 PNG, written by the benchmark, loaded as a texture with its
//   whole mip chain, beside the same chain made on the CPU alone and the
//   decode alone.
// Without a display everything that goes through the display's renderer is
// skipped with the reason; the CPU-alone benchmarks still run.

#include "bench/BenchHeapCounter.h"
#include "bench/BenchRendererArt.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/Direct3D9/D3D9MeshObjects.h"
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/GraphicWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/RenderTargetSurfaceWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXAllocateHierarchy.h"
#include "engine/Renderer/IGFXAnimationController.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IGFXTransformFrame.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/Image/ImageLoader.h"
#include "engine/Renderer/RenderStateManager.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "platform/os/Clock.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr double MB = 1024.0 * 1024.0;
// An adjacency entry across an edge no other face shares.
constexpr uint32_t NO_NEIGHBOUR = 0xFFFFFFFF;
constexpr int32_t SCREEN_WIDTH = 640;
constexpr int32_t SCREEN_HEIGHT = 480;

double Seconds(int64_t counts)
{
    return double(counts) / double(platform::GetPerformanceFrequency());
}

// Every byte the C library has handed out and not taken back, the display
// driver's included.
size_t MallocInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A temporary folder for the generated files, removed at exit.
class CBenchFolder
{
public:
    CBenchFolder()
    {
        m_Path = std::filesystem::temp_directory_path().string() + "/sundermoor-rendererbench-" +
                 std::to_string(::getpid());
        std::filesystem::create_directories(m_Path);
    }
    ~CBenchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }
    CBenchFolder(const CBenchFolder&) = delete;
    CBenchFolder& operator=(const CBenchFolder&) = delete;

    std::string File(const char* name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

const CBenchFolder& GetFolder()
{
    static const CBenchFolder folder;
    return folder;
}

intptr_t BenchWindowProc(platform::SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// The main window and the draw manager on it, whose renderer the component
// factory made over the OpenGL device. Made on first use; main closes it
// before the program's statics go.
class CBenchDisplay
{
public:
    CBenchDisplay()
    {
        if (!platform::InitializeWindowSystem()) {
            m_Failure = "no window system (run under xvfb-run -a): " + platform::GetWindowSystemError();
            return;
        }
        m_Window = platform::CreateMainWindow("RendererBench", 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, BenchWindowProc);
        if (m_Window == nullptr) {
            m_Failure = "no window: " + platform::GetWindowSystemError();
            return;
        }
        platform::ShowMainWindow(m_Window, true);
        bool windowed = true;
        uint32_t samples = 0;
        if (FAILED(CreateDrawManager(m_Window, SCREEN_WIDTH, SCREEN_HEIGHT, windowed, samples, false))) {
            m_Failure = "the draw manager could not make its device";
            return;
        }
        m_Renderer.Attach(GetDrawManager()->GetRenderer());
        m_Device = GetDrawManager()->GetD3DDevice();
        if (!m_Renderer || m_Device == nullptr) {
            m_Failure = "the draw manager holds no renderer or device";
        }
    }

    ~CBenchDisplay()
    {
        m_Renderer.Reset();
        DestroyDrawManager();
        if (m_Window != nullptr) {
            platform::DestroyMainWindow(m_Window);
        }
        platform::ShutdownWindowSystem();
    }

    CBenchDisplay(const CBenchDisplay&) = delete;
    CBenchDisplay& operator=(const CBenchDisplay&) = delete;

    bool IsReady() const { return m_Failure.empty(); }
    const std::string& GetFailure() const { return m_Failure; }
    IRenderer* GetRenderer() const { return m_Renderer.Get(); }
    platform::IGfxDevice* GetDevice() const { return m_Device; }

private:
    std::string m_Failure;
    platform::SWindow* m_Window = nullptr;
    SmartPtr<IRenderer> m_Renderer;
    platform::IGfxDevice* m_Device = nullptr;   // borrowed from the draw manager
};

std::unique_ptr<CBenchDisplay> g_Display;

// Null after SkipWithError when there is no display.
CBenchDisplay* GetDisplay(benchmark::State& state)
{
    if (!g_Display) {
        g_Display = std::make_unique<CBenchDisplay>();
    }
    if (!g_Display->IsReady()) {
        state.SkipWithError(g_Display->GetFailure().c_str());
        return nullptr;
    }
    return g_Display.get();
}

// ---- Frames of small draws.

struct SBenchVertex
{
    float position[3];
    float uv[2];
};

// A triangle a few pixels wide, its layout, two textures to toggle between
// and the states a plain unlit draw wants.
class CDrawScene
{
public:
    explicit CDrawScene(IRenderer& renderer) : m_Renderer(renderer)
    {
        const GFXInputElement elements[] = {MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
                                            MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 12),
                                            GFXInputElementEnd()};
        IGFXInputLayout* layout = nullptr;
        IGFXBuffer* buffer = nullptr;
        if (FAILED(renderer.CreateInputLayout(&layout, elements, -1)) ||
            FAILED(renderer.CreateVertexBuffer(&buffer, 3 * sizeof(SBenchVertex), GFXBUFFERACCESS_STATIC, 0))) {
            return;
        }
        m_Layout.Attach(layout);
        m_Buffer.Attach(buffer);
        const SBenchVertex triangle[3] = {
            {{-0.01f, -0.01f, 0.5f}, {0, 0}}, {{0.0f, 0.01f, 0.5f}, {0.5f, 1}}, {{0.01f, -0.01f, 0.5f}, {1, 0}}};
        void* data = nullptr;
        if (FAILED(buffer->Map(GFXLOCK_WRITE, &data)) || data == nullptr) {
            return;
        }
        std::memcpy(data, triangle, sizeof(triangle));
        buffer->Unmap();
        for (SmartPtr<IGFXTexture>& texture : m_Textures) {
            IGFXTexture* made = nullptr;
            if (FAILED(renderer.CreateTexture(&made, 4, 4, 1, GFXFMT_A8R8G8B8, GFXACCESS_MANAGED))) {
                return;
            }
            texture.Attach(made);
        }
        m_Ready = true;
    }

    bool IsReady() const { return m_Ready; }

    void BindStates()
    {
        m_Renderer.SetRenderState(GFXRS_LIGHTING, 0);
        m_Renderer.SetRenderState(GFXRS_ZENABLE, 0);
        m_Renderer.SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
        m_Renderer.SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
        m_Renderer.SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
        m_Renderer.SetInputLayout(m_Layout.Get());
        m_Renderer.SetVertexBuffer(0, m_Buffer.Get(), 0, sizeof(SBenchVertex));
        m_Renderer.SetTexture(0, m_Textures[0].Get());
    }

    // One whole frame; its seconds.
    double Frame(uint32_t draws, bool toggleTexture)
    {
        const int64_t start = platform::GetPerformanceCounter();
        m_Renderer.BeginFrame();
        m_Renderer.BeginScene();
        m_Renderer.Clear(0.1f, 0.1f, 0.1f, 1.0f, 1.0f, 0, true, true, false);
        for (uint32_t draw = 0; draw < draws; ++draw) {
            if (toggleTexture) {
                m_Renderer.SetTexture(0, m_Textures[draw & 1].Get());
            } else {
                m_Renderer.SetRenderState(GFXRS_ALPHABLENDENABLE, draw & 1);
            }
            m_Renderer.Draw(3, 0);
        }
        m_Renderer.EndScene();
        m_Renderer.Present(nullptr, nullptr, nullptr, nullptr);
        m_Renderer.EndFrameStatistics();
        return Seconds(platform::GetPerformanceCounter() - start);
    }

private:
    IRenderer& m_Renderer;
    SmartPtr<IGFXInputLayout> m_Layout;
    SmartPtr<IGFXBuffer> m_Buffer;
    SmartPtr<IGFXTexture> m_Textures[2];
    bool m_Ready = false;
};

// range(0) draws, range(1) 0 for a render state toggled, 1 for a texture.
// Each iteration draws an empty frame and then the drawn one; the drawn
// frame is the iteration's time.
void BM_SmallDrawFrame(benchmark::State& state)
{
    CBenchDisplay* display = GetDisplay(state);
    if (display == nullptr) {
        return;
    }
    CDrawScene scene(*display->GetRenderer());
    if (!scene.IsReady()) {
        state.SkipWithError("the triangle's buffer, layout or textures could not be made");
        return;
    }
    const uint32_t draws = uint32_t(state.range(0));
    const bool toggleTexture = state.range(1) != 0;
    scene.BindStates();
    // The first frames compile the fixed-function program and fill caches.
    for (int warm = 0; warm < 3; ++warm) {
        scene.Frame(0, toggleTexture);
        scene.Frame(draws, toggleTexture);
    }
    if (display->GetRenderer()->GetLastFrameStatistics().drawCalls != draws) {
        state.SkipWithError("the frame did not count every draw");
        return;
    }
    double empty = 0.0;
    double drawn = 0.0;
    for (auto _ : state) {
        empty += scene.Frame(0, toggleTexture);
        const double frame = scene.Frame(draws, toggleTexture);
        drawn += frame;
        state.SetIterationTime(frame);
    }
    const double frames = double(state.iterations());
    state.counters["frame_ms"] = 1000.0 * drawn / frames;
    state.counters["empty_ms"] = 1000.0 * empty / frames;
    state.counters["over_empty_ms"] = 1000.0 * (drawn - empty) / frames;
    state.counters["x_empty"] = empty > 0.0 ? drawn / empty : 0.0;
    state.counters["ns_per_draw"] = 1e9 * (drawn - empty) / frames / double(draws);
    state.SetLabel(toggleTexture ? "texture toggled" : "render state toggled");
}

// The same frames through the renderer over the recording null device: the
// renderer's and the device layer's own CPU cost per draw, with no GL
// beneath (CPU alone).
class CNullDeviceRenderer
{
public:
    CNullDeviceRenderer()
    {
        // The driver takes its adapter from the factory while it is made;
        // the factory is put back at once so the real display is unaffected.
        s_Adapter = new platform::CNullGfxAdapter();
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            s_Adapter->AddRef();
            return s_Adapter;
        });
        auto* renderer = new CD3D9Renderer();
        m_Renderer.Reset(renderer);
        bool windowed = true;
        m_Ready = SUCCEEDED(renderer->Create(nullptr)) && SUCCEEDED(renderer->Enumerate(nullptr)) &&
                  SUCCEEDED(renderer->FindBestSettings(&windowed)) && SUCCEEDED(renderer->InitializeDevice(false));
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        s_Adapter->Release();
        s_Adapter = nullptr;
    }

    bool IsReady() const { return m_Ready; }
    IRenderer* GetRenderer() const { return m_Renderer.Get(); }

private:
    inline static platform::CNullGfxAdapter* s_Adapter = nullptr;
    SmartPtr<IRenderer> m_Renderer;
    bool m_Ready = false;
};

void BM_SmallDrawFrameNullDevice(benchmark::State& state)
{
    CNullDeviceRenderer null;
    if (!null.IsReady()) {
        state.SkipWithError("the renderer over the null device could not be made");
        return;
    }
    CDrawScene scene(*null.GetRenderer());
    if (!scene.IsReady()) {
        state.SkipWithError("the triangle's buffer, layout or textures could not be made");
        return;
    }
    const uint32_t draws = uint32_t(state.range(0));
    const bool toggleTexture = state.range(1) != 0;
    scene.BindStates();
    double drawn = 0.0;
    for (auto _ : state) {
        const double frame = scene.Frame(draws, toggleTexture);
        drawn += frame;
        state.SetIterationTime(frame);
    }
    state.counters["ns_per_draw"] = 1e9 * drawn / double(state.iterations()) / double(draws);
    state.SetLabel(toggleTexture ? "CPU alone, texture toggled" : "CPU alone, render state toggled");
}

void BM_EmptyFrame(benchmark::State& state)
{
    CBenchDisplay* display = GetDisplay(state);
    if (display == nullptr) {
        return;
    }
    CDrawScene scene(*display->GetRenderer());
    scene.BindStates();
    scene.Frame(0, false);
    for (auto _ : state) {
        state.SetIterationTime(scene.Frame(0, false));
    }
}

// ---- The render-state manager.

GFXMatrix Translation(float x, float y, float z)
{
    GFXMatrix matrix;
    matrix.m[12] = x;
    matrix.m[13] = y;
    matrix.m[14] = z;
    return matrix;
}

// A left-handed perspective of 60 degrees, 4:3, depth 1 .. 1000.
GFXMatrix Perspective()
{
    GFXMatrix matrix;
    const float yScale = 1.7320508f;
    const float zFar = 1000.0f;
    const float zNear = 1.0f;
    matrix.m[0] = yScale * 0.75f;
    matrix.m[5] = yScale;
    matrix.m[10] = zFar / (zFar - zNear);
    matrix.m[11] = 1.0f;
    matrix.m[14] = -zNear * zFar / (zFar - zNear);
    matrix.m[15] = 0.0f;
    return matrix;
}

// One push and one pop a pass (the time is the pair's). range(0): 1 sends each new world to the
// renderer (the real one), 0 keeps it in the manager (CPU alone).
void BM_PushPopWorldMatrix(benchmark::State& state)
{
    const bool apply = state.range(0) != 0;
    IRenderer* renderer = nullptr;
    if (apply) {
        CBenchDisplay* display = GetDisplay(state);
        if (display == nullptr) {
            return;
        }
        renderer = display->GetRenderer();
    }
    CRenderStateManager manager(renderer);
    const GFXMatrix step = Translation(1.0f, 2.0f, 3.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.PushWorldMatrix(&step, apply));
        benchmark::DoNotOptimize(manager.PopWorldMatrix(apply));
    }
    state.SetLabel(apply ? "world sent to the renderer" : "CPU alone");
}

// A new view and projection, then the world-view-projection asked for, the
// view alternating so nothing is left from the pass before; the time is the
// pair's. CPU alone.
void BM_SetViewProjectionThenWorldViewProjection(benchmark::State& state)
{
    CRenderStateManager manager(nullptr);
    const GFXMatrix world = Translation(4.0f, 0.0f, 1.0f);
    manager.PushWorldMatrix(&world, false);
    const GFXMatrix views[2] = {Translation(0.0f, -5.0f, 20.0f), Translation(1.0f, -5.0f, 21.0f)};
    const GFXMatrix projection = Perspective();
    uint32_t pass = 0;
    for (auto _ : state) {
        manager.SetViewProjection(views[pass++ & 1], projection);
        benchmark::DoNotOptimize(manager.GetWorldViewProjection());
    }
    state.SetLabel("CPU alone");
}

// ---- Loss and restore of the handles.

// range(0) handles, a quarter each of dynamic vertex buffers (4 KB), dynamic
// index buffers (2 KB), 64 x 64 textures and 64 x 64 render targets, all of
// which a loss drops and the reset makes again. Each iteration loses the
// device and has the draw manager restore it; that restore is timed.
void BM_LoseAndRestoreHandles(benchmark::State& state)
{
    CBenchDisplay* display = GetDisplay(state);
    if (display == nullptr) {
        return;
    }
    CDrawManager* drawManager = GetDrawManager();
    const uint32_t count = uint32_t(state.range(0));
    const size_t before = CGraphicWrapper::GetLiveCount();
    std::vector<SmartPtr<CGraphicWrapper>> handles;
    handles.reserve(count);
    for (uint32_t index = 0; index < count; ++index) {
        const std::string name = "Bench/Handle" + std::to_string(index);
        HRESULT hr = S_OK;
        switch (index % 4) {
        case 0: {
            CVertexBufferWrapper* made = nullptr;
            hr = drawManager->CreateVertexBuffer(name.c_str(), &made, 4096, GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0,
                                                 false);
            SmartPtr<CGraphicWrapper> held;
            held.Attach(made);
            handles.push_back(held);
            break;
        }
        case 1: {
            CIndexBufferWrapper* made = nullptr;
            hr = drawManager->CreateIndexBuffer(name.c_str(), &made, 2048, false, GFXBUFFERACCESS_DYNAMIC_WRITEONLY,
                                                0, false);
            SmartPtr<CGraphicWrapper> held;
            held.Attach(made);
            handles.push_back(held);
            break;
        }
        case 2: {
            SmartPtr<CTextureWrapper> texture(new CTextureWrapper());
            texture->SetName(name + ".tex");
            STextureDescription description;
            description.width = 64;
            description.height = 64;
            description.levels = 1;
            description.format = GFXFMT_A8R8G8B8;
            description.access = GFXACCESS_MANAGED;
            texture->SetDescription(description);
            hr = drawManager->CreateTexture(texture.Get());
            handles.push_back(texture);
            break;
        }
        default: {
            SmartPtr<CRenderTargetSurfaceWrapper> target(new CRenderTargetSurfaceWrapper());
            target->SetName(name + ".rt");
            target->SetSize(64, 64);
            target->SetFormat(GFXFMT_A8R8G8B8);
            hr = drawManager->CreateRenderTarget(target.Get());
            handles.push_back(target);
            break;
        }
        }
        if (FAILED(hr)) {
            state.SkipWithError("a handle's resource could not be made");
            return;
        }
    }
    platform::IGfxDevice* device = display->GetDevice();
    uint32_t notRestored = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        device->SimulateDeviceLoss(true);
        device->SimulateDeviceLoss(false);
        const int64_t start = platform::GetPerformanceCounter();
        const HRESULT hr = drawManager->ValidateDevice();
        const double restore = Seconds(platform::GetPerformanceCounter() - start);
        seconds += restore;
        state.SetIterationTime(restore);
        if (FAILED(hr)) {
            state.SkipWithError("the device was not restored");
            break;
        }
        for (const SmartPtr<CGraphicWrapper>& handle : handles) {
            notRestored += handle->IsLoaded() ? 0 : 1;
        }
    }
    const double restores = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["handles"] = double(CGraphicWrapper::GetLiveCount() - before);
    state.counters["restore_ms"] = 1000.0 * seconds / restores;
    state.counters["us_per_handle"] = 1e6 * seconds / restores / double(count);
    state.counters["not_restored"] = double(notRestored);
    state.SetLabel("per handle flat from 1,000 to 2,000 when linear");
}

// ---- The skinned .x hierarchy.

// The grid of the given rows written once; its path and size.
std::string GetSkinnedGridFile(const SSkinnedGridSpec& spec, size_t* bytes)
{
    const std::string file = GetFolder().File(("SkinnedGrid" + std::to_string(spec.rows) + ".x").c_str());
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        std::ofstream(file, std::ios::binary) << MakeSkinnedGridX(spec);
    }
    *bytes = size_t(std::filesystem::file_size(file, error));
    return file;
}

struct SLoadedHierarchy
{
    SmartPtr<IGFXAllocateHierarchy> allocator;
    SmartPtr<IGFXWorkingPalette> palette;
    SmartPtr<IGFXTransformFrame> root;
    SmartPtr<IGFXAnimationController> controller;
};

HRESULT LoadHierarchy(IRenderer& renderer, const std::string& path, SLoadedHierarchy& out)
{
    IGFXAllocateHierarchy* allocator = nullptr;
    IGFXWorkingPalette* palette = nullptr;
    if (FAILED(renderer.CreateAllocateHierarchy(&allocator)) || FAILED(D3D9CreateWorkingPalette(&palette))) {
        return E_FAIL;
    }
    out.allocator.Attach(allocator);
    out.palette.Attach(palette);
    allocator->SetWorkingPalette(palette);
    IGFXTransformFrame* root = nullptr;
    IGFXAnimationController* controller = nullptr;
    const HRESULT hr = renderer.LoadMeshHierarchyFromX(path.c_str(), GFXMESH_MANAGED, allocator, &root, &controller);
    out.root.Attach(root);
    out.controller.Attach(controller);
    return hr;
}

// range(0) vertex rows of 250 vertices: 200 gives the 50,000-vertex grid,
// 100 half of it, so that the load's growth shows. Load time; "kept_MB" what the C library still hands out while the
// hierarchy is held (over what it held before), "peak_MB" the operator-new
// peak during the load.
void BM_LoadSkinnedMeshHierarchy(benchmark::State& state)
{
    CBenchDisplay* display = GetDisplay(state);
    if (display == nullptr) {
        return;
    }
    SSkinnedGridSpec spec;
    spec.rows = uint32_t(state.range(0));
    size_t fileBytes = 0;
    const std::string path = GetSkinnedGridFile(spec, &fileBytes);
    double kept = 0.0;
    double peak = 0.0;
    double seconds = 0.0;
    // The previous load is let go outside the timed part.
    std::unique_ptr<SLoadedHierarchy> loaded;
    for (auto _ : state) {
        state.PauseTiming();
        loaded.reset();
        const size_t mallocBefore = MallocInUse();
        const size_t heapBefore = g_HeapBytes.load();
        g_HeapPeak.store(heapBefore);
        loaded = std::make_unique<SLoadedHierarchy>();
        state.ResumeTiming();
        const int64_t start = platform::GetPerformanceCounter();
        const HRESULT hr = LoadHierarchy(*display->GetRenderer(), path, *loaded);
        seconds += Seconds(platform::GetPerformanceCounter() - start);
        state.PauseTiming();
        if (FAILED(hr) || !loaded->root || !loaded->controller) {
            state.SkipWithError("the skinned hierarchy did not load");
            break;
        }
        kept += double(MallocInUse() - mallocBefore) / MB;
        peak += double(g_HeapPeak.load() - heapBefore) / MB;
        state.ResumeTiming();
    }
    loaded.reset();
    const double loads = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["vertices"] = double(SkinnedGridVertexCount(spec));
    state.counters["bones"] = double(spec.bones);
    state.counters["keys"] = double(spec.animatedBones * spec.keysPerBone);
    state.counters["file_MB"] = double(fileBytes) / MB;
    state.counters["kept_MB"] = kept / loads;
    state.counters["peak_MB"] = peak / loads;
    state.counters["us_per_vertex"] = 1e6 * seconds / loads / double(SkinnedGridVertexCount(spec));
    state.SetLabel("CPU work through the renderer");
}

// ---- Adjacency.

// A grid mesh of columns x rows quads (two faces each), 32-bit indices.
SmartPtr<IGFXMesh> MakeGridMesh(IRenderer& renderer, uint32_t columns, uint32_t rows)
{
    const uint32_t vertices = (columns + 1) * (rows + 1);
    const uint32_t faces = 2 * columns * rows;
    const GFXInputElement elements[] = {MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
                                        GFXInputElementEnd()};
    IGFXMesh* made = nullptr;
    if (FAILED(renderer.CreateMesh(faces, vertices, GFXMESH_MANAGED | GFXMESH_32BIT, elements, &made))) {
        return nullptr;
    }
    SmartPtr<IGFXMesh> mesh;
    mesh.Attach(made);
    void* data = nullptr;
    if (FAILED(mesh->LockVertexBuffer(GFXLOCK_WRITE, &data)) || data == nullptr) {
        return nullptr;
    }
    auto* positions = static_cast<float*>(data);
    for (uint32_t row = 0; row <= rows; ++row) {
        for (uint32_t column = 0; column <= columns; ++column) {
            float* position = positions + 3 * (size_t(row) * (columns + 1) + column);
            position[0] = float(column);
            position[1] = float(row);
            position[2] = float((column * 7 + row * 3) % 5) * 0.1f;
        }
    }
    mesh->UnlockVertexBuffer();
    if (FAILED(mesh->LockIndexBuffer(GFXLOCK_WRITE, &data)) || data == nullptr) {
        return nullptr;
    }
    auto* indices = static_cast<uint32_t*>(data);
    for (uint32_t row = 0; row < rows; ++row) {
        for (uint32_t column = 0; column < columns; ++column) {
            const uint32_t a = row * (columns + 1) + column;
            const uint32_t c = a + columns + 1;
            const uint32_t corners[6] = {a, c, a + 1, a + 1, c, c + 1};
            std::memcpy(indices, corners, sizeof(corners));
            indices += 6;
        }
    }
    mesh->UnlockIndexBuffer();
    return mesh;
}

// F = 2 x 250 x 200 = 100,000 faces and 2F on a grid twice as tall; each
// pass generates both. range(0): the epsilon in thousandths (0 joins equal
// positions only; above 0 the neighbouring cells are searched too).
void BM_MeshAdjacency(benchmark::State& state)
{
    CBenchDisplay* display = GetDisplay(state);
    if (display == nullptr) {
        return;
    }
    const float epsilon = float(state.range(0)) / 1000.0f;
    const SmartPtr<IGFXMesh> meshes[2] = {MakeGridMesh(*display->GetRenderer(), 250, 200),
                                          MakeGridMesh(*display->GetRenderer(), 250, 400)};
    if (!meshes[0] || !meshes[1]) {
        state.SkipWithError("the grid meshes could not be made");
        return;
    }
    std::vector<uint32_t> adjacency[2];
    double seconds[2] = {0.0, 0.0};
    for (auto _ : state) {
        for (int size = 0; size < 2; ++size) {
            adjacency[size].assign(size_t(meshes[size]->GetNumFaces()) * 3, 0);
            const int64_t start = platform::GetPerformanceCounter();
            const HRESULT hr = meshes[size]->GenerateAdjacency(epsilon, adjacency[size].data());
            seconds[size] += Seconds(platform::GetPerformanceCounter() - start);
            if (FAILED(hr)) {
                state.SkipWithError("adjacency failed");
                return;
            }
        }
    }
    // Every inner edge has its neighbour: a grid of c x r quads has
    // 3cr - c - r of them, two entries each.
    size_t paired = 0;
    for (uint32_t entry : adjacency[0]) {
        paired += entry != NO_NEIGHBOUR ? 1 : 0;
    }
    if (paired != size_t(2) * (3 * 250 * 200 - 250 - 200)) {
        state.SkipWithError("the adjacency missed neighbours");
        return;
    }
    const double passes = double(state.iterations());
    state.counters["faces_F"] = double(meshes[0]->GetNumFaces());
    state.counters["F_ms"] = 1000.0 * seconds[0] / passes;
    state.counters["2F_ms"] = 1000.0 * seconds[1] / passes;
    state.counters["ratio"] = seconds[0] > 0.0 ? seconds[1] / seconds[0] : 0.0;
    state.SetLabel("CPU work; goal ratio <= 2.3");
}

// ---- The 2048 x 2048 PNG.

const std::string& GetPngFile()
{
    static const std::string path = [] {
        const std::string file = GetFolder().File("Noise2048.png");
        return SUCCEEDED(WriteNoisyPng(file, 2048)) ? file : std::string();
    }();
    return path;
}

// Loaded as a texture with the full chain (levels 0).
void BM_LoadPngTextureWithMips(benchmark::State& state)
{
    CBenchDisplay* display = GetDisplay(state);
    if (display == nullptr) {
        return;
    }
    const std::string& path = GetPngFile();
    if (path.empty()) {
        state.SkipWithError("the PNG could not be written");
        return;
    }
    uint32_t levels = 0;
    for (auto _ : state) {
        IGFXTexture* made = nullptr;
        GFXImageInfo info;
        const HRESULT hr = display->GetRenderer()->CreateTextureFromFile(&made, path.c_str(), 0, GFXACCESS_MANAGED,
                                                                         &info, GFXTEXTURE_2D);
        if (FAILED(hr) || made == nullptr) {
            state.SkipWithError("the PNG did not load as a texture");
            break;
        }
        levels = made->GetLevelCount();
        made->Release();
    }
    state.counters["levels"] = double(levels);
    state.counters["file_MB"] = double(std::filesystem::file_size(path)) / MB;
}

// The file read and decoded alone, no device (CPU alone).
void BM_DecodePng(benchmark::State& state)
{
    const std::string& path = GetPngFile();
    if (path.empty()) {
        state.SkipWithError("the PNG could not be written");
        return;
    }
    for (auto _ : state) {
        CImage image;
        if (FAILED(ReadImageFromFile(path.c_str(), image))) {
            state.SkipWithError("the PNG did not decode");
            break;
        }
        benchmark::DoNotOptimize(image.GetBytes().data());
    }
    state.SetLabel("CPU alone");
}
// Decoded and given its whole mip chain on the CPU, as the texture load does
// before the upload, without a device (CPU alone).
void BM_LoadPngImageWithMips(benchmark::State& state)
{
    const std::string& path = GetPngFile();
    if (path.empty()) {
        state.SkipWithError("the PNG could not be written");
        return;
    }
    SImageLoadRequest request;
    request.levels = 0;
    uint32_t levels = 0;
    for (auto _ : state) {
        CImage image;
        if (FAILED(LoadImageFileForTexture(path.c_str(), request, image, nullptr))) {
            state.SkipWithError("the PNG did not load with its mips");
            break;
        }
        levels = image.GetLevelCount();
    }
    state.counters["levels"] = double(levels);
    state.SetLabel("CPU alone");
}
} // namespace

BENCHMARK(BM_EmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallDrawFrame)
    ->ArgNames({"draws", "texture"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallDrawFrameNullDevice)
    ->ArgNames({"draws", "texture"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PushPopWorldMatrix)->ArgName("apply")->Arg(0)->Arg(1);
BENCHMARK(BM_SetViewProjectionThenWorldViewProjection);
BENCHMARK(BM_LoseAndRestoreHandles)
    ->ArgName("handles")
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSkinnedMeshHierarchy)->ArgName("rows")->Arg(100)->Arg(200)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshAdjacency)->ArgName("epsilon_milli")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPngTextureWithMips)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPngImageWithMips)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng)->Iterations(5)->Unit(benchmark::kMillisecond);

// BENCHMARK_MAIN's steps, with the display closed before exit: the window
// system and the GL context must go while the program still runs.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_Display.reset();
    return 0;
}
