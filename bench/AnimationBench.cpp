// The animation system's CPU cost over the recording null device:
// - loading a skinned or rigid model of 50,000 vertices from our own .hkb
//   format, merging its meshes by material, and loading a merged group of
//   10 parts (ms);
// - one animation node's update per frame (queue, sampling, palettes) for
//   10, 100 and 500 nodes of 30 and 80 bones playing 1 to 3 animations at
//   once (µs by phase);
// - a frame of K skinned characters against an empty frame (the ratio, and
//   how many characters fit a 33 ms frame);
// - a frame of 1,000 model-batch instances, hardware against shader
//   instancing (the ratio);
// - the unit animation driver: a status change of a 20-member unit and of
//   30 units at once (µs a member), and a frame of 30 units fighting over
//   one of the same 30 idle (the ratio).
// The models are written by the bench (bench/BenchAnimationModels.h) to a
// folder of its own and found through the resource index.
#include "BenchAnimationModels.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationLoopQueueEntry.h"
#include "engine/Animation/AnimationNode.h"
#include "engine/Animation/AnimationPlayAndStayQueueEntry.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Batching/SceneNodeBatch.h"
#include "engine/Camera.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Animation/IAnimationNode.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/CharacterGraphicFactory.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Objects/CharacterGfxData.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/UnitAnimationDriver.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "platform/os/Clock.h"
#include "tools/animcheck/AnimCheckModelBatch.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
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

// The bench's models, written once per run.
std::string ModelFolder()
{
    static const std::string folder = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "sundermoor_animation_bench";
        std::error_code error;
        std::filesystem::create_directories(path, error);
        std::string writeError;
        using namespace bench_anim;
        bool written = WriteBenchModel((path / "BenchSkinned50k.hkb").string(),
                                       MakeBenchCharacter(80, 50000, 1), writeError);
        written = written && WriteBenchModel((path / "BenchRigid50k.hkb").string(),
                                             MakeBenchRigidModel(10, 4, 50000, 3, "BenchRigid50k"), writeError);
        for (uint32_t part = 0; part < 10 && written; ++part) {
            const std::string name = "BenchPart" + std::to_string(part);
            written = WriteBenchModel((path / (name + ".hkb")).string(),
                                      MakeBenchRigidModel(1, 2, 2000, 3, name), writeError);
        }
        for (uint32_t bones : {30u, 80u}) {
            written = written && WriteBenchModel((path / ("BenchCharacter" + std::to_string(bones) + ".hkb")).string(),
                                                 MakeBenchCharacter(bones, 40 * bones, 3), writeError);
        }
        if (!written) {
            std::fprintf(stderr, "ERROR: AnimationBench cannot write its models: %s\n", writeError.c_str());
        }
        return path.string();
    }();
    return folder;
}

platform::CNullGfxAdapter* g_AnimationAdapter = nullptr;

// A started draw manager over the null device (the factory's renderer and
// animation core, as the game makes them; the renderer driver's adapter is
// the null one), the install's effects and pictures and the bench's models
// indexed.
class CAnimationBenchDevice
{
public:
    CAnimationBenchDevice()
    {
        const std::string models = ModelFolder();
        std::filesystem::current_path(SUNDERMOOR_DATA_DIR);
        g_AnimationAdapter = new platform::CNullGfxAdapter();
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            g_AnimationAdapter->AddRef();
            return g_AnimationAdapter;
        });
        SetDrawManager(&m_DrawManager);
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        AddResourceFilePath("Gfx", "*.hkb");
        AddResourceFilePath(models.c_str(), "*.hkb");
        bool windowed = true;
        uint32_t samples = 0;
        m_Ready = SUCCEEDED(m_DrawManager.Initialize(nullptr, 1024, 768, windowed, samples));
        m_Core.Attach(m_DrawManager.GetAnimationCore());
        m_Ready = m_Ready && m_Core.Get() != nullptr;
    }

    ~CAnimationBenchDevice()
    {
        m_Core.Reset();
        m_DrawManager.Uninitialize();
        CResourceManager::ReleaseGlobal();
        SetDrawManager(nullptr);
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        g_AnimationAdapter->Release();
        g_AnimationAdapter = nullptr;
    }

    bool IsReady() const { return m_Ready; }
    CDrawManager& DrawManager() { return m_DrawManager; }
    IAnimationCore& Core() { return *m_Core; }

    // The record with the caller's reference; null when it failed.
    SmartPtr<CAnimationHKBFileData> Load(const char* name)
    {
        SmartPtr<CAnimationHKBFileData> record;
        CAnimationHKBFileData* out = nullptr;
        if (SUCCEEDED(m_Core->LoadHKB(name, &out, nullptr, true, nullptr, true, true))) {
            record.Attach(out);
        }
        return record;
    }

private:
    CDrawManager m_DrawManager;
    SmartPtr<IAnimationCore> m_Core;
    bool m_Ready = false;
};

// ---- Loading and merging.

// range(0) 0 the skinned model (one section, 80 bones), 1 the rigid one
// (10 meshes of 4 sections over 3 materials). The record is released and
// the core's caches emptied between loads, untimed: every load reads and
// builds the file anew.
void BM_LoadHKB50000Vertices(benchmark::State& state)
{
    CAnimationBenchDevice device;
    if (!device.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    const char* name = state.range(0) == 0 ? "BenchSkinned50k.hkb" : "BenchRigid50k.hkb";
    double loading = 0.0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        SmartPtr<CAnimationHKBFileData> record = device.Load(name);
        const double seconds = Seconds(platform::GetPerformanceCounter() - start);
        if (!record) {
            state.SkipWithError("the model did not load");
            return;
        }
        loading += seconds;
        state.SetIterationTime(seconds);
        record.Reset();
        device.Core().ReleaseUnusedObjects();
    }
    state.counters["ms"] = 1e3 * loading / double(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "skinned, 80 bones" : "rigid, 40 sections, 3 materials");
}
BENCHMARK(BM_LoadHKB50000Vertices)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The rigid model's 40 sections merged into 3; the load before each merge
// untimed.
void BM_MergeMeshesByMaterial50000Vertices(benchmark::State& state)
{
    CAnimationBenchDevice device;
    if (!device.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    double merging = 0.0;
    for (auto _ : state) {
        SmartPtr<CAnimationHKBFileData> record = device.Load("BenchRigid50k.hkb");
        if (!record) {
            state.SkipWithError("the model did not load");
            return;
        }
        const int64_t start = platform::GetPerformanceCounter();
        const HRESULT merged = record->MergeMeshesByMaterial(&device.Core());
        const double seconds = Seconds(platform::GetPerformanceCounter() - start);
        if (FAILED(merged)) {
            state.SkipWithError("the merge failed");
            return;
        }
        merging += seconds;
        state.SetIterationTime(seconds);
        record.Reset();
        device.Core().ReleaseUnusedObjects();
    }
    state.counters["ms"] = 1e3 * merging / double(state.iterations());
}
BENCHMARK(BM_MergeMeshesByMaterial50000Vertices)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ten parts of 4,000 vertices in 2 sections each, placed a metre apart and
// merged into one record of 3 materials; caches emptied between runs.
void BM_LoadMergedHKB10Parts(benchmark::State& state)
{
    CAnimationBenchDevice device;
    if (!device.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    std::vector<SMergedHKBPart> parts(10);
    for (uint32_t i = 0; i < parts.size(); ++i) {
        parts[i].fileName = "BenchPart" + std::to_string(i) + ".hkb";
        parts[i].matrix[12] = float(i);
    }
    double loading = 0.0;
    for (auto _ : state) {
        CAnimationHKBFileData* out = nullptr;
        const int64_t start = platform::GetPerformanceCounter();
        const HRESULT loaded = device.Core().LoadMergedHKB("BenchMergedGroup", &out, parts.data(),
                                                           uint32_t(parts.size()));
        const double seconds = Seconds(platform::GetPerformanceCounter() - start);
        if (FAILED(loaded) || out == nullptr) {
            state.SkipWithError("the merged group did not load");
            return;
        }
        loading += seconds;
        state.SetIterationTime(seconds);
        out->Release();
        device.Core().ReleaseUnusedObjects();
    }
    state.counters["ms"] = 1e3 * loading / double(state.iterations());
}
BENCHMARK(BM_LoadMergedHKB10Parts)->UseManualTime()->Unit(benchmark::kMillisecond);
// ---- Animation nodes.

constexpr float FRAME_SECONDS = 1.0f / 30.0f;
const char* const NODE_EFFECT = "Gfx\\fx\\fxo\\AnimationNode.fxo";

// A node of the model with every animation bound to its skeleton and
// animation i known as type 1, index i.
SmartPtr<CAnimationNode> MakeBenchNode(const std::string& model)
{
    SmartPtr<CAnimationNode> node(new CAnimationNode(model.c_str(), NODE_EFFECT, 0, 0));
    if (FAILED(node->Initialize(nullptr)) || FAILED(node->BindAllAnimations()) || node->GetAnimationCount() == 0) {
        return nullptr;
    }
    for (uint32_t i = 0; i < node->GetAnimationCount(); ++i) {
        SmartPtr<ISkeletalAnimation> animation;
        animation.Attach(node->GetFileData()->GetAnimation(i));
        animation->SetAnimationType(1);
        animation->SetTypeIndex(int32_t(i));
    }
    return node;
}

// range(0) nodes, range(1) bones (30 or 80), range(2) animations playing at
// once on each node (1 to 3, blended). Every node plays its animations
// through loops that never end in the run, so each frame the queue tests
// them, the skeletons are stepped and sampled and the palettes rebuilt.
// us_per_node is one node's update; queue_us, sampling_us and palettes_us
// its phases (what is left, other_us, is the attached nodes and the buffer
// swap).
void BM_AnimationNodeUpdate(benchmark::State& state)
{
    const uint32_t count = uint32_t(state.range(0));
    const uint32_t bones = uint32_t(state.range(1));
    const uint32_t playing = uint32_t(state.range(2));
    CAnimationBenchDevice device;
    if (!device.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    const std::string model = "BenchCharacter" + std::to_string(bones) + ".hkb";
    CAnimationNode::SUpdatePhaseTicks ticks;
    std::vector<SmartPtr<CAnimationNode>> nodes;
    for (uint32_t n = 0; n < count; ++n) {
        SmartPtr<CAnimationNode> node = MakeBenchNode(model);
        if (!node) {
            state.SkipWithError("the character did not load");
            return;
        }
        for (uint32_t a = 0; a < playing; ++a) {
            // Started at different times, so the nodes are not in step.
            node->QueueAnimation(new CAnimationLoopQueueEntry(node.Get(), 0.01f * float(n % 50), 1, int32_t(a),
                                                              1000000, 0.2f, 0.2f, 0, 1.0f));
        }
        node->SetUpdatePhaseTicks(&ticks);
        nodes.push_back(node);
    }
    // Past every start and ease.
    for (int frame = 0; frame < 30; ++frame) {
        for (const SmartPtr<CAnimationNode>& node : nodes) {
            node->Update(FRAME_SECONDS);
        }
    }
    ticks = CAnimationNode::SUpdatePhaseTicks{};
    double updating = 0.0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        for (const SmartPtr<CAnimationNode>& node : nodes) {
            node->Update(FRAME_SECONDS);
        }
        const double seconds = Seconds(platform::GetPerformanceCounter() - start);
        updating += seconds;
        state.SetIterationTime(seconds);
    }
    const double nodeFrames = double(state.iterations()) * double(count);
    const double total = 1e6 * updating / nodeFrames;
    const double queue = 1e6 * Seconds(ticks.queue) / nodeFrames;
    const double sampling = 1e6 * Seconds(ticks.sampling) / nodeFrames;
    const double palettes = 1e6 * Seconds(ticks.palettes) / nodeFrames;
    state.counters["us_per_node"] = total;
    state.counters["queue_us"] = queue;
    state.counters["sampling_us"] = sampling;
    state.counters["palettes_us"] = palettes;
    state.counters["other_us"] = total - queue - sampling - palettes;
}
BENCHMARK(BM_AnimationNodeUpdate)
    ->ArgsProduct({{10, 100, 500}, {30, 80}, {1, 2, 3}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One frame of a scene: the walk updated (the nodes' own updates), drawn,
// its tasks run. Seconds; draws gets the frame's draw calls when given.
double RunSceneFrame(CAnimationBenchDevice& device, CScene& scene, IRenderer& renderer, uint32_t* draws = nullptr)
{
    const GFXRenderStats before = renderer.GetFrameStatistics();
    const int64_t start = platform::GetPerformanceCounter();
    device.DrawManager().ResetSceneBatches();
    scene.Update(FRAME_SECONDS);
    renderer.BeginScene();
    scene.Render();
    renderer.EndScene();
    device.DrawManager().RunTaskPass();
    const double seconds = Seconds(platform::GetPerformanceCounter() - start);
    if (draws != nullptr) {
        const GFXRenderStats& after = renderer.GetFrameStatistics();
        *draws = after.drawCalls + after.indexedDrawCalls - before.drawCalls - before.indexedDrawCalls;
    }
    return seconds;
}

std::unique_ptr<CScene> MakeBenchScene()
{
    std::unique_ptr<CScene> scene(CreateScene());
    ICamera* camera = scene->GetCamera();
    camera->SetYUp(true);
    camera->SetViewport(0, 0, 1024, 768, 1.0f, 200.0f);
    camera->SetRotation(1.2f, 0.6f);
    camera->SetZoom(60.0f, false);
    camera->SetTarget(15.0f, 15.0f);
    // Every character is updated whatever the camera sees; the camera sees
    // them all, so each is drawn too.
    scene->SetCullingDisabled(1);
    return scene;
}

// range(0) K: the sample walker (15 bones, one skinned mesh) walking, K
// times on a grid, against the same scene empty. Each iteration draws one
// frame of each; the K frame's time is reported. x_empty is the K frame
// over the empty one; us_per_character the difference over K; fit_33ms how
// many characters a frame of 33 ms holds at that cost; draws the K frame's
// draw calls (one a character when all is well).
void BM_SkinnedCharactersFrame(benchmark::State& state)
{
    const uint32_t count = uint32_t(state.range(0));
    CAnimationBenchDevice device;
    if (!device.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    SmartPtr<IRenderer> renderer;
    renderer.Attach(device.DrawManager().GetRenderer());
    std::unique_ptr<CScene> empty = MakeBenchScene();
    std::unique_ptr<CScene> scene = MakeBenchScene();
    for (uint32_t n = 0; n < count; ++n) {
        SmartPtr<CAnimationNode> node = MakeBenchNode("Gfx\\Models\\Walker.hkb");
        if (!node) {
            state.SkipWithError("the walker did not load");
            return;
        }
        node->QueueAnimation(
            new CAnimationPlayAndStayQueueEntry(node.Get(), 0.01f * float(n % 50), 1, 0, 0.2f, 1.0f));
        GFXMatrix place;
        place.m[12] = float(n % 20) * 1.5f;
        place.m[14] = float(n / 20) * 1.5f;
        node->SetLocalMatrix(&place);
        scene->AddNode(node.Get());
    }
    for (int frame = 0; frame < 10; ++frame) {
        RunSceneFrame(device, *empty, *renderer);
        RunSceneFrame(device, *scene, *renderer);
    }
    double emptySeconds = 0.0;
    double fullSeconds = 0.0;
    uint32_t draws = 0;
    for (auto _ : state) {
        emptySeconds += RunSceneFrame(device, *empty, *renderer);
        const double seconds = RunSceneFrame(device, *scene, *renderer, &draws);
        fullSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double frames = double(state.iterations());
    const double perCharacter = (fullSeconds - emptySeconds) / frames / double(count);
    state.counters["empty_us"] = 1e6 * emptySeconds / frames;
    state.counters["x_empty"] = emptySeconds > 0.0 ? fullSeconds / emptySeconds : 0.0;
    state.counters["us_per_character"] = 1e6 * perCharacter;
    state.counters["fit_33ms"] = perCharacter > 0.0 ? (0.033 - emptySeconds / frames) / perCharacter : 0.0;
    state.counters["draws"] = double(draws);
    scene.reset();
    empty.reset();
}
BENCHMARK(BM_SkinnedCharactersFrame)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- Model batches.

// range(0) the method: 1 hardware instancing (32 instances a batch, every
// section once a batch), 2 shader instancing (8 copies a call). A frame:
// 1,000 trees placed on a grid, the chain's buffers written, its tasks run
// and every batch drawn. draws is the last frame's draw calls.
void BM_ModelBatchFrame1000(benchmark::State& state)
{
    const bool hardware = state.range(0) == 1;
    CAnimationBenchDevice device;
    if (!device.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    CSceneNodeBatch::SetSharedVertexShaderVersion(hardware ? HARDWARE : SHADER);
    std::unique_ptr<CScene> scene(CreateScene());
    scene->SetActiveCamera(scene->AddCamera(new CCamera()));
    SmartPtr<CAnimCheckModelBatch> batch;
    batch.Attach(CAnimCheckModelBatch::Create("Gfx\\fx\\fxo\\ModelBatch.fxo"));
    batch->SetHKBFileName("Tree.hkb");
    batch->Initialize(scene.get());
    for (int pass = 0; pass < 4; ++pass) {
        device.DrawManager().RunTaskPass();
    }
    if (batch->IsReady() == 0) {
        state.SkipWithError("the tree batch is not ready");
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        return;
    }
    SmartPtr<IRenderer> renderer;
    renderer.Attach(device.DrawManager().GetRenderer());
    uint32_t draws = 0;
    for (auto _ : state) {
        batch->EndFrame();
        batch->ClearInstances();
        for (uint32_t i = 0; i < 1000; ++i) {
            GFXMatrix world;
            world.m[12] = float(i % 40) * 3.0f;
            world.m[14] = 20.0f + float(i / 40) * 3.0f;
            batch->AddInstance(world);
        }
        batch->UpdateBuffers();
        // Overflow batches made in the first frame load their effect here,
        // and shader instancing copies its geometry.
        device.DrawManager().RunTaskPass();
        renderer->EndFrameStatistics();
        renderer->BeginScene();
        scene->RenderModelBatches();
        renderer->EndScene();
        draws = renderer->GetFrameStatistics().drawCalls + renderer->GetFrameStatistics().indexedDrawCalls;
    }
    state.counters["draws"] = double(draws);
    state.SetLabel(hardware ? "hardware instancing" : "shader instancing");
    batch.Reset();
    scene.reset();
    CSceneNodeBatch::ForgetSharedDeviceCaps();
}
BENCHMARK(BM_ModelBatchFrame1000)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// ---- The unit animation driver.

const char* const UNIT_MODEL = "Gfx\\Units\\Human_Male.hkb";
const char* const UNIT_SKELETON = "Gfx\\Units\\Unit_Skeleton.hkb";
const char* const UNIT_EFFECT = "gfx/fx/fxo/OrvaneAnimationNode.fxo";

// The clips a bench figure knows: the install's humanoid clips under the
// types the idle, battle-idle and attack statuses play.
struct SBenchUnitClip
{
    int32_t type;
    const char* file;
};
constexpr SBenchUnitClip UNIT_CLIPS[] = {
    {0, "Gfx\\Units\\Unit_Idle.hkb"},
    {3, "Gfx\\Units\\Unit_BattleIdle.hkb"},
    {17, "Gfx\\Units\\Unit_Attack.hkb"},
};

// The figure's animation node has the clips under their types (the
// figure and the clips share a skeleton): otherwise the driver would only
// fall back and warn.
bool KnowsEveryBenchClip(CSceneNode* figure)
{
    void* out = nullptr;
    if (!figure->QueryInterface(IID_ANIMATION_NODE, &out) || out == nullptr) {
        return false;
    }
    SmartPtr<IAnimationNode> node;
    node.Attach(static_cast<IAnimationNode*>(out));
    for (const SBenchUnitClip& clip : UNIT_CLIPS) {
        if (node->GetAnimationCountOfType(clip.type) == 0) {
            return false;
        }
    }
    return true;
}

// A world unit as the world frees it: keep-alive cleared, last reference
// dropped.
struct SBenchUnitFree
{
    void operator()(CUnit* unit) const
    {
        unit->SetKeepAlive(0);
        unit->AddRef();
        unit->Release();
    }
};

// The scene-node registry and the game constants the driver reads, for as
// long as the bench's units live.
class CBenchUnitServices
{
public:
    CBenchUnitServices()
    {
        InitializeSceneNodeRegistry();
        m_Defs = CreateGlobalDefs();
    }

    ~CBenchUnitServices()
    {
        if (m_Defs != nullptr) {
            m_Defs->Release();
        }
        ReleaseGlobalDefs();
        ReleaseDecalIndexBuffers();
        ShutdownSceneNodeRegistry();
        ResetCharacterGraphicSettings();
    }

private:
    COrvaneDefs* m_Defs = nullptr;
};

// A world unit of `members` humanoid figures in a group at (x, 0, z) of the
// scene, one living record a figure, as a unit shows its members.
class CBenchUnitCompany
{
public:
    CBenchUnitCompany(CScene& scene, uint32_t members, float x, float z)
        : m_Unit(new CUnit(nullptr, nullptr, nullptr))
    {
        m_Group.Attach(CreateMultiCharacterGraphic(&scene, 0));
        if (!m_Group) {
            return;
        }
        float colours[18][4];
        for (auto& colour : colours) {
            colour[0] = colour[1] = colour[2] = colour[3] = 1.0f;
        }
        for (uint32_t i = 0; i < members; ++i) {
            SmartPtr<CCharacterGraphic> figure;
            // A pack name makes the figure animated; the clips are queued here.
            figure.Attach(CreateCharacterGraphic(&scene, UNIT_MODEL, UNIT_SKELETON, "Gfx/Models/Walker_Skin.png", nullptr,
                                                 nullptr, 1.0f, "BenchUnitPack", UNIT_EFFECT, 0, colours, 18, 0,
                                                 0.0f, 0, 1, 0, nullptr, 1, "Game/Gfx/Decals/UnitShadow.png", -1,
                                                 nullptr, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0));
            if (!figure) {
                return;
            }
            for (const SBenchUnitClip& clip : UNIT_CLIPS) {
                figure->QueueAnimationFile(clip.type, 0, clip.file, 0, 100, nullptr);
            }
            if (FAILED(figure->LoadQueuedAnimationFiles()) || !KnowsEveryBenchClip(figure.Get())) {
                return;
            }
            const float offset[3] = {float(i % 5) * 0.6f, 0.0f, float(i / 5) * 0.6f};
            m_Group->AddMember(figure.Get(), offset, 0.0f, 0);
            m_Figures.push_back(figure);
            m_Records.push_back(std::make_unique<CharacterGfxData>());
            m_Records.back()->target = 0;
        }
        GFXMatrix place;
        place.m[12] = x;
        place.m[14] = z;
        m_Group->SetLocalMatrix(&place);
        scene.AddNode(m_Group.Get());
        m_Ready = true;
    }

    bool IsReady() const { return m_Ready; }

    // The types the first figure plays now.
    std::vector<int32_t> GetPlayingTypes() const
    {
        std::vector<int32_t> types;
        void* out = nullptr;
        if (m_Figures.empty() || !m_Figures[0]->QueryInterface(IID_ANIMATION_NODE, &out) || out == nullptr) {
            return types;
        }
        SmartPtr<IAnimationNode> node;
        node.Attach(static_cast<IAnimationNode*>(out));
        std::vector<ISkeletalAnimation*> playing;
        node->GetActiveAnimations(playing);
        for (ISkeletalAnimation* animation : playing) {
            types.push_back(animation->GetAnimationType());
            animation->Release();
        }
        return types;
    }

    // The status to every member, as the unit hands a status change over.
    void Dispatch(int32_t status)
    {
        UnitAnimationRequest request;
        request.unit = m_Unit.get();
        request.status = status;
        request.memberData = &m_Records;
        request.sceneNode = m_Group.Get();
        request.characters = m_Group.Get();
        for (uint32_t i = 0; i < m_Records.size(); ++i) {
            request.memberIndex = i;
            DoUnitAnimation(request);
        }
    }

private:
    std::unique_ptr<CUnit, SBenchUnitFree> m_Unit;
    SmartPtr<CMultiCharacterGraphic> m_Group;
    std::vector<SmartPtr<CCharacterGraphic>> m_Figures;
    CharacterGfxDataList m_Records;
    bool m_Ready = false;
};

// range(0) units, range(1) members each. Every iteration all the units
// change status at once, alternating an attack loop and the battle idle
// (each change clears the queues the last one filled). us_per_member is
// the driver's time over every member dispatched.
void BM_DoUnitAnimation(benchmark::State& state)
{
    const uint32_t units = uint32_t(state.range(0));
    const uint32_t members = uint32_t(state.range(1));
    CAnimationBenchDevice device;
    if (!device.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    CBenchUnitServices services;
    std::unique_ptr<CScene> scene = MakeBenchScene();
    std::vector<std::unique_ptr<CBenchUnitCompany>> companies;
    for (uint32_t u = 0; u < units; ++u) {
        companies.push_back(std::make_unique<CBenchUnitCompany>(*scene, members, float(u % 6) * 4.0f,
                                                                float(u / 6) * 4.0f));
        if (!companies.back()->IsReady()) {
            state.SkipWithError("the unit's figures did not load");
            return;
        }
    }
    const int32_t statuses[2] = {UnitAnimationStatus::AttackLoop, UnitAnimationStatus::BattleIdle};
    uint32_t turn = 0;
    double dispatching = 0.0;
    for (auto _ : state) {
        const int32_t status = statuses[turn++ % 2];
        const int64_t start = platform::GetPerformanceCounter();
        for (const std::unique_ptr<CBenchUnitCompany>& company : companies) {
            company->Dispatch(status);
        }
        const double seconds = Seconds(platform::GetPerformanceCounter() - start);
        dispatching += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["us_per_member"] = 1e6 * dispatching / (double(state.iterations()) * double(units * members));
    state.SetLabel(units == 1 ? "one unit" : "units at once");
    companies.clear();
    scene.reset();
}
BENCHMARK(BM_DoUnitAnimation)->Args({1, 20})->Args({30, 6})->UseManualTime()->Unit(benchmark::kMicrosecond);

// 30 units of 6 figures: one scene where every unit fights (attack loops),
// one where the same units stand idle. Each iteration draws one frame of
// each; the fighting frame's time is reported, x_idle is it over the idle
// one.
void BM_UnitsFightingFrame(benchmark::State& state)
{
    constexpr uint32_t UNITS = 30;
    constexpr uint32_t MEMBERS = 6;
    CAnimationBenchDevice device;
    if (!device.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    SmartPtr<IRenderer> renderer;
    renderer.Attach(device.DrawManager().GetRenderer());
    CBenchUnitServices services;
    std::unique_ptr<CScene> idle = MakeBenchScene();
    std::unique_ptr<CScene> fighting = MakeBenchScene();
    std::vector<std::unique_ptr<CBenchUnitCompany>> companies;
    for (uint32_t u = 0; u < UNITS; ++u) {
        for (CScene* scene : {idle.get(), fighting.get()}) {
            companies.push_back(std::make_unique<CBenchUnitCompany>(*scene, MEMBERS, float(u % 6) * 4.0f,
                                                                    float(u / 6) * 4.0f));
            if (!companies.back()->IsReady()) {
                state.SkipWithError("the unit's figures did not load");
                return;
            }
            companies.back()->Dispatch(scene == idle.get() ? UnitAnimationStatus::Idle
                                                            : UnitAnimationStatus::AttackLoop);
        }
    }
    // Past every start delay and blend.
    for (int frame = 0; frame < 20; ++frame) {
        RunSceneFrame(device, *idle, *renderer);
        RunSceneFrame(device, *fighting, *renderer);
    }
    // The companies alternate: idle, fighting, idle, ...
    const std::vector<int32_t> idling = companies[0]->GetPlayingTypes();
    const std::vector<int32_t> attacking = companies[1]->GetPlayingTypes();
    if (idling.size() != 1 || idling[0] != 0 || attacking.size() != 1 || attacking[0] != 17) {
        state.SkipWithError("the figures do not play what the driver queued");
        return;
    }
    double idleSeconds = 0.0;
    double fightingSeconds = 0.0;
    for (auto _ : state) {
        idleSeconds += RunSceneFrame(device, *idle, *renderer);
        const double seconds = RunSceneFrame(device, *fighting, *renderer);
        fightingSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double frames = double(state.iterations());
    state.counters["idle_us"] = 1e6 * idleSeconds / frames;
    state.counters["x_idle"] = idleSeconds > 0.0 ? fightingSeconds / idleSeconds : 0.0;
    companies.clear();
    fighting.reset();
    idle.reset();
}
BENCHMARK(BM_UnitsFightingFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
