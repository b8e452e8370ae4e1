// The effect system's cost in a scene near the effect renderer's pool limit
// (50,000 particles): 200 indefinite emitters of 240 particles a second
// that live one second, about 48,000 particles alive, spread over the
// ground of effectview's stage (tools/effectview) in front of its camera.
// - BM_EffectUpdate, on the recording null device (CPU alone): one frame's
//   effect manager Update and effect renderer Update, timed together (µs
//   per frame); beside it the particles alive, the particles handled per ms
//   of that time, the bytes the frame's upload tasks copied and the frame's
//   draw calls (the frame is drawn after the timed part).
// - BM_EffectFrame, under a virtual display (xvfb-run -a EffectBench): the
//   whole frame (both updates, the uploads, the ground and the effects
//   drawn, presented) over an empty frame of the same stage without effects,
//   timed beside it: x_empty is the ratio.
// The stage starts as effectview's does: the game's resource folders over
// the sample data, its draw manager, the effect manager and the effect
// renderer with the game's shader file.
#include "engine/Data/GenericXMLLoader.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/EffectManager.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/IEffectRenderer.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "platform/os/Clock.h"
#include "platform/os/CrtRandom.h"
#include "tools/common/ToolGraphics.h"
#include "tools/effectview/EffectViewCounts.h"
#include "tools/effectview/EffectViewScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{
constexpr float STEP_SECONDS = 1.0f / 30.0f;
constexpr uint32_t EMITTERS = 200;
constexpr uint32_t GRID_COLUMNS = 20;
// Frames run before timing: every emitter's particles at their steady count
// (a second's worth, the particles' lifetime, and a little more).
constexpr uint32_t SETTLE_FRAMES = 45;
// Warm-up frames of the stage itself (shaders, buffers, textures made).
constexpr uint32_t WARM_UP_FRAMES = 10;
constexpr int32_t SCREEN_WIDTH = 800;
constexpr int32_t SCREEN_HEIGHT = 600;
const char* const SHADER_FILE = "gfx/fx/fxo/effectSystemShaders.fxo";

// One indefinite emitter: 240 particles a second that live a second, small
// and rising, so the particles stay over the ground in view.
const char* const SWARM_XML = R"(<EffectBlueprints>
  <EffectSequencer InternalName="Bench_Swarm">
    <RepeatIndefinitely>1</RepeatIndefinitely>
    <EmitterBlueprint InternalName="BenchSwarm">
      <TextureName>FxGlowStrip.png</TextureName>
      <ColorInterpTextureName>FxFadeGradient.png</ColorInterpTextureName>
      <TexturesInStrip>4</TexturesInStrip>
      <RenderTechnique>ParticleDefault</RenderTechnique>
      <EmitterLifetime>0.0000</EmitterLifetime>
      <IsIndefinite>1</IsIndefinite>
      <OffsetX>0,0,2</OffsetX>
      <OffsetZ>0,0,2</OffsetZ>
      <DirectionX>0,0,0.5</DirectionX>
      <DirectionY>0,1,0</DirectionY>
      <DirectionZ>0,0,0.5</DirectionZ>
      <Speed>0,8,2</Speed>
      <StartScale>0,1.5,0.5</StartScale>
      <EndScale>0,0.5,0</EndScale>
      <ParticleLifetime>0,1,0</ParticleLifetime>
      <SpawnRate>0,240,0</SpawnRate>
    </EmitterBlueprint>
    <SequenceFrame>BenchSwarm,0</SequenceFrame>
  </EffectSequencer>
</EffectBlueprints>)";

double Seconds(int64_t ticks)
{
    return double(ticks) / double(platform::GetPerformanceFrequency());
}

// effectview's stage with the effect system made as the game makes it.
class CEffectBenchStage
{
public:
    explicit CEffectBenchStage(bool display)
    {
        m_Graphics.tool = "EffectBench";
        std::error_code error;
        std::filesystem::current_path(SUNDERMOOR_DATA_DIR, error);
        const bool started =
            display ? StartToolGraphics(SUNDERMOOR_DATA_DIR, SCREEN_WIDTH, SCREEN_HEIGHT, false, m_Graphics)
                    : StartToolNullGraphics(SUNDERMOOR_DATA_DIR, SCREEN_WIDTH, SCREEN_HEIGHT, false, m_Graphics);
        if (!started) {
            m_Failure = display ? "no display (run under xvfb-run -a)" : "the null device did not start";
            return;
        }
        m_Graphics.drawManager->AddShutdownCallback([]() { ReleaseDXSASNodePoolChunks(); });
        m_Graphics.drawManager->AddShutdownCallback([]() { ReleaseNodePoolChunks(); });
        RegisterDataDefTypes();
        if (FAILED(GenericLoadXMLBuffer(SWARM_XML, std::char_traits<char>::length(SWARM_XML), "EffectBench.xml",
                                        nullptr, nullptr, 0)) ||
            !EffectSequencerExists("Bench_Swarm")) {
            m_Failure = "the bench's effect sequence did not load";
            return;
        }
        if (!BuildEffectViewScene(m_Graphics.width, m_Graphics.height, m_Scene)) {
            m_Failure = "the stage could not be built";
            return;
        }
        CreateEffectManager();
        CreateEffectRenderer(SHADER_FILE, 0.0f);
        const float half = 0.5f * EFFECT_VIEW_GROUND_EXTENT;
        GetEffectRenderer()->SetBounds(-half, -half, half, half);
        for (uint32_t frame = 0; frame < WARM_UP_FRAMES; ++frame) {
            Frame();
        }
    }

    ~CEffectBenchStage()
    {
        if (m_Graphics.drawManager != nullptr && m_Graphics.drawManager->IsDeviceReady()) {
            if (CDrawManagerNode* empty = TakeNode()) {
                DrawToolFrame(m_Graphics, empty);
            }
        }
        DestroyEffectManager();
        DestroyEffectRenderer();
        ReleaseEffectViewScene(m_Scene);
        CollectUnusedSceneNodes(1);
        UnloadAllDefinitions();
        ClearEffectSequencers();
        ShutdownToolGraphics(m_Graphics);
    }

    CEffectBenchStage(const CEffectBenchStage&) = delete;
    CEffectBenchStage& operator=(const CEffectBenchStage&) = delete;

    const std::string& GetFailure() const { return m_Failure; }

    // The emitters on a grid in front of the camera, then the frames that
    // bring their particles to the steady count.
    void StartSwarm()
    {
        platform::CrtSrand(1);
        IEffectManager* manager = GetEffectManager();
        for (uint32_t index = 0; index < EMITTERS; ++index) {
            const float position[3] = {-50.0f + 5.5f * float(index % GRID_COLUMNS), 0.0f,
                                       -20.0f + 6.0f * float(index / GRID_COLUMNS)};
            const float rotation[3] = {0.0f, 0.0f, 0.0f};
            manager->StartEffect(position, position, rotation, "Bench_Swarm", m_Scene.scene.get(), 1.0f, 0.0f, 0,
                                 0, EFFECT_HANDLE_NONE, 0);
        }
        for (uint32_t frame = 0; frame < SETTLE_FRAMES; ++frame) {
            Frame();
        }
    }

    // Both updates, as the shell's frame runs them; seconds taken.
    double Update()
    {
        const int64_t start = platform::GetPerformanceCounter();
        GetEffectManager()->Update(STEP_SECONDS);
        m_RenderSets = GetEffectRenderer()->Update(STEP_SECONDS);
        return Seconds(platform::GetPerformanceCounter() - start);
    }

    // The drawing of the frame after the updates; seconds taken.
    double Draw()
    {
        const int64_t start = platform::GetPerformanceCounter();
        m_Scene.scene->Update(STEP_SECONDS);
        DrawEffectViewFrame(m_Graphics, m_Scene);
        return Seconds(platform::GetPerformanceCounter() - start);
    }

    double Frame() { return Update() + Draw(); }

    // The counts of the frame drawn last; bytes since the last call.
    SEffectViewCounts ReadCounts()
    {
        SEffectViewCounts counts;
        ReadEffectViewCounts(m_RenderSets, m_UploadTotal, counts);
        return counts;
    }

private:
    std::string m_Failure;
    SToolGraphics m_Graphics;
    SEffectViewScene m_Scene;
    uint32_t m_RenderSets = 0;
    uint64_t m_UploadTotal = 0;
};

void BM_EffectUpdate(benchmark::State& state)
{
    CEffectBenchStage stage(false);
    if (!stage.GetFailure().empty()) {
        state.SkipWithError(stage.GetFailure().c_str());
        return;
    }
    stage.StartSwarm();
    double updating = 0.0;
    double particles = 0.0;
    double bytes = 0.0;
    double draws = 0.0;
    double buffers = 0.0;
    stage.ReadCounts();
    for (auto _ : state) {
        const double seconds = stage.Update();
        state.SetIterationTime(seconds);
        updating += seconds;
        stage.Draw();
        const SEffectViewCounts counts = stage.ReadCounts();
        particles += double(counts.particles);
        bytes += double(counts.bytesUploaded);
        draws += double(counts.drawCalls);
        buffers += double(counts.tinyBuffers + counts.smallBuffers + counts.largeBuffers);
    }
    const double frames = double(state.iterations());
    state.counters["us_per_frame"] = 1e6 * updating / frames;
    state.counters["particles"] = particles / frames;
    state.counters["particles_per_ms"] = updating > 0.0 ? particles / (1e3 * updating) : 0.0;
    state.counters["bytes_uploaded"] = bytes / frames;
    state.counters["draw_calls"] = draws / frames;
    // Of the 490 particle buffers of the pools.
    state.counters["buffers_in_use"] = buffers / frames;
    state.SetLabel("200 emitters, null device");
}

void BM_EffectFrame(benchmark::State& state)
{
    CEffectBenchStage stage(true);
    if (!stage.GetFailure().empty()) {
        state.SkipWithError(stage.GetFailure().c_str());
        return;
    }
    // The empty frame first: the same stage before any effect starts.
    double empty = 0.0;
    constexpr uint32_t EMPTY_FRAMES = 60;
    for (uint32_t frame = 0; frame < EMPTY_FRAMES; ++frame) {
        empty += stage.Frame();
    }
    empty /= double(EMPTY_FRAMES);
    stage.StartSwarm();
    double drawn = 0.0;
    double particles = 0.0;
    for (auto _ : state) {
        const double seconds = stage.Frame();
        state.SetIterationTime(seconds);
        drawn += seconds;
        particles += double(stage.ReadCounts().particles);
    }
    const double frames = double(state.iterations());
    state.counters["ms_per_frame"] = 1e3 * drawn / frames;
    state.counters["empty_ms"] = 1e3 * empty;
    state.counters["x_empty"] = empty > 0.0 ? drawn / frames / empty : 0.0;
    state.counters["particles"] = particles / frames;
    state.SetLabel("200 emitters over an empty frame, display");
}
} // namespace

BENCHMARK(BM_EffectUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_EffectFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK_MAIN();
