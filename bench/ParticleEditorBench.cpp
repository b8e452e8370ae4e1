// ParticleEditorBench: what the particle editor makes its designer wait
// for, in the game program itself under a virtual display (xvfb-run -a
// ParticleEditorBench).
//
// The program runs in process as a player starts it (BenchGameProgram.h) in
// a fresh user folder, in a 1280 x 800 window with the intro skipped,
// drawing on the main thread through Mesa's llvmpipe, each frame 1/60 s of
// the program's time. Once its definitions are read and the title movie
// shows, effects of 1, 8 and 32 emitters are registered (copies of the
// first emitter of "GoodieHut_Blue", one frame each, 0.05 s apart) and the
// editor is opened on them as the tile editor's emitter panel opens it
// (popup 34 with the effect's name).
//
// - BM_EditorFrame/emitters:N (N 1, 8, 32): 120 of the program's frames
//   (a pass of the message loop: the preview's tick and effects, the window
//   tree, the task pass, the drawn and presented frame) with the editor
//   showing the effect of N emitters and its N rows (ms a frame, p99_ms);
//   then as many empty frames of the draw manager (an empty tree through
//   the task pass, the render and the present: empty_ms); x_empty is the
//   editor's frame over the empty one.
// - BM_OpenEffect: an effect of 32 frames opened as the load dialog's
//   answer opens it: the shown effect restored from its backup, the new one
//   found, copied for its backup, its blueprints collected, the preview
//   started and its 32 rows rebuilt (two such effects in turn, so that each
//   opening is a real change).
//
//   cmake --build --preset default --target ParticleEditorBench
//   xvfb-run -a build/default/bench/ParticleEditorBench

#include "BenchProgramRun.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/EffectBlueprint.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EmitterBlueprint.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"
#include "game/OrvanePopupManager.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int32_t PARTICLE_EDITOR_BENCH_WIDTH = 1280;
constexpr int32_t PARTICLE_EDITOR_BENCH_HEIGHT = 800;
constexpr float PARTICLE_EDITOR_BENCH_FRAME_SECONDS = 1.0f / 60.0f;
constexpr uint32_t PARTICLE_EDITOR_BENCH_START_PASSES = 20000;
// Frames the editor may take from its popup to its shown rows.
constexpr uint32_t PARTICLE_EDITOR_BENCH_OPEN_PASSES = 3000;
constexpr uint32_t PARTICLE_EDITOR_BENCH_SETTLE_FRAMES = 30;
constexpr int64_t PARTICLE_EDITOR_BENCH_FRAMES = 120;
constexpr int32_t PARTICLE_EDITOR_BENCH_OPEN_EMITTERS = 32;
constexpr float PARTICLE_EDITOR_BENCH_FRAME_STEP = 0.05f;
constexpr const char* PARTICLE_EDITOR_BENCH_TEMPLATE = "GoodieHut_Blue";

benchprogram::SProgramRun g_ParticleEditorRun;

std::string ParticleEditorBenchEffectName(int32_t emitters, int32_t variant)
{
    return "ParticleEditorBench_" + std::to_string(emitters) + "_" + std::to_string(variant);
}

// A registered effect of that many copies of the template's first emitter,
// one frame each; false with the reason.
bool RegisterParticleEditorBenchEffect(const std::string& name, int32_t emitters, std::string& failure)
{
    if (EffectSequencerExists(name.c_str())) {
        return true;
    }
    SmartPtr<CEffectSequencerBlueprint> source;
    source.Attach(FindEffectSequencer(PARTICLE_EDITOR_BENCH_TEMPLATE));
    const CEmitterBlueprint* emitter = source ? source->GetEmitter(0) : nullptr;
    if (emitter == nullptr) {
        failure = std::string("the data has no effect ") + PARTICLE_EDITOR_BENCH_TEMPLATE + " with an emitter";
        return false;
    }
    SmartPtr<CEffectSequencerBlueprint> effect;
    effect.Attach(FindOrCreateEffectSequencer(name.c_str()));
    if (!effect) {
        failure = "no effect could be made";
        return false;
    }
    effect->SetDisplayName(name);
    for (int32_t i = 0; i < emitters; ++i) {
        const std::string part = "Emitter" + std::to_string(i);
        SmartPtr<CDataDefObject> child;
        child.Attach(effect->CreateChild(CEmitterBlueprint::TAG, part.c_str()));
        auto* copy = dynamic_cast<CEmitterBlueprint*>(child.Get());
        if (copy == nullptr) {
            failure = "no emitter could be made";
            return false;
        }
        copy->CopyAllFrom(emitter);
        copy->SetInternalName(part.c_str(), 1);
        copy->SetDisplayName(part);
        effect->AddChild(copy);
        effect->AddFrame(part.c_str(), PARTICLE_EDITOR_BENCH_FRAME_STEP * float(i));
    }
    return true;
}

// The editor shown on the effect with one row per frame.
bool IsParticleEditorBenchShowing(const std::string& name, int32_t emitters)
{
    const CParticleEditorWnd* editor = g_pParticleEditorWnd;
    if (editor == nullptr || editor->IsHidden(true) || editor->GetEditedEffect() == nullptr ||
        editor->GetEditedEffect()->GetName() != name) {
        return false;
    }
    const CCustomListBox* list = editor->GetEmitterList();
    return list != nullptr && list->GetEntryCount() == uint32_t(emitters);
}

// The editor opened on the effect as the tile editor's emitter panel opens
// it; false with the reason.
bool OpenParticleEditorBench(const std::string& name, int32_t emitters, std::string& failure)
{
    if (!RegisterParticleEditorBenchEffect(name, emitters, failure)) {
        return false;
    }
    if (IsParticleEditorBenchShowing(name, emitters)) {
        return true;
    }
    OpenParticleEditor(CParticleEditorWnd::RETURN_TO_WORKSHOP, name.c_str());
    uint32_t settled = 0;
    for (uint32_t pass = 0;
         pass < PARTICLE_EDITOR_BENCH_OPEN_PASSES && settled < PARTICLE_EDITOR_BENCH_SETTLE_FRAMES; ++pass) {
        if (!benchprogram::RunFrames(g_ParticleEditorRun, 1)) {
            failure = "the program quit";
            return false;
        }
        settled = IsParticleEditorBenchShowing(name, emitters) ? settled + 1 : 0;
    }
    if (settled < PARTICLE_EDITOR_BENCH_SETTLE_FRAMES) {
        failure = g_pParticleEditorWnd == nullptr ? "there is no particle editor window"
                                                  : "the particle editor did not show the effect";
        return false;
    }
    return true;
}

void BM_EditorFrame(benchmark::State& state)
{
    const int32_t emitters = int32_t(state.range(0));
    std::string failure;
    CDrawManager* drawManager = GetDrawManager();
    if (g_ParticleEditorRun.shell == nullptr || drawManager == nullptr ||
        !OpenParticleEditorBench(ParticleEditorBenchEffectName(emitters, 0), emitters, failure)) {
        state.SkipWithError(failure.empty() ? "the program is not running" : failure.c_str());
        return;
    }
    std::vector<double> shown;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        benchprogram::RunFrames(g_ParticleEditorRun, 1);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(double(ticks) / double(platform::GetPerformanceFrequency()));
        shown.push_back(benchfrontend::TicksToMs(ticks));
    }
    const std::vector<double> empty = benchprogram::TimeEmptyFrames(*drawManager, shown.size());
    benchprogram::RunFrames(g_ParticleEditorRun, PARTICLE_EDITOR_BENCH_SETTLE_FRAMES);
    const double shownMs = benchfrontend::MeanOf(shown);
    const double emptyMs = benchfrontend::MeanOf(empty);
    state.counters["p99_ms"] = benchfrontend::P99Of(shown);
    state.counters["empty_ms"] = emptyMs;
    state.counters["x_empty"] = emptyMs > 0.0 ? shownMs / emptyMs : 0.0;
    state.SetLabel(std::to_string(emitters) + " emitters");
}

void BM_OpenEffect(benchmark::State& state)
{
    const int32_t emitters = PARTICLE_EDITOR_BENCH_OPEN_EMITTERS;
    const std::string names[2] = {ParticleEditorBenchEffectName(emitters, 0),
                                  ParticleEditorBenchEffectName(emitters, 1)};
    std::string failure;
    if (g_ParticleEditorRun.shell == nullptr || !RegisterParticleEditorBenchEffect(names[1], emitters, failure) ||
        !OpenParticleEditorBench(names[0], emitters, failure)) {
        state.SkipWithError(failure.empty() ? "the program is not running" : failure.c_str());
        return;
    }
    CParticleEditorWnd& editor = *g_pParticleEditorWnd;
    size_t next = 1;
    bool opened = true;
    for (auto _ : state) {
        opened = editor.SelectEffectByName(names[next].c_str()) != 0 && opened;
        next = 1 - next;
    }
    benchprogram::RunFrames(g_ParticleEditorRun, 1);
    const CCustomListBox* list = editor.GetEmitterList();
    if (!opened || list == nullptr || list->GetEntryCount() != uint32_t(emitters)) {
        state.SkipWithError("the effect's rows were not rebuilt");
        return;
    }
    state.SetLabel(std::to_string(emitters) + " frames");
}

void RegisterParticleEditorBenchRows()
{
    benchmark::RegisterBenchmark("BM_EditorFrame", &BM_EditorFrame)
        ->ArgName("emitters")
        ->Arg(1)
        ->Arg(8)
        ->Arg(32)
        ->Iterations(PARTICLE_EDITOR_BENCH_FRAMES)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OpenEffect", &BM_OpenEffect)->Iterations(20)->Unit(benchmark::kMillisecond);
}

// The editor left as its designer leaves it, before the program's end.
void LeaveParticleEditorBench()
{
    if (g_pParticleEditorWnd != nullptr && !g_pParticleEditorWnd->IsHidden(true)) {
        g_pParticleEditorWnd->CancelEditor();
        benchprogram::RunFrames(g_ParticleEditorRun, PARTICLE_EDITOR_BENCH_SETTLE_FRAMES);
    }
}

constexpr benchprogram::STitleBench PARTICLE_EDITOR_BENCH = {
    .name = "ParticleEditorBench",
    .skippedRow = "BM_ParticleEditor",
    .rowDescription = "the editor's rows",
    .width = PARTICLE_EDITOR_BENCH_WIDTH,
    .height = PARTICLE_EDITOR_BENCH_HEIGHT,
    .frameSeconds = PARTICLE_EDITOR_BENCH_FRAME_SECONDS,
    .startPasses = PARTICLE_EDITOR_BENCH_START_PASSES,
    .registerRows = &RegisterParticleEditorBenchRows,
    .leave = &LeaveParticleEditorBench,
};
} // namespace

int main(int argc, char** argv)
{
    return benchprogram::RunTitleBenchMain(argc, argv, g_ParticleEditorRun, PARTICLE_EDITOR_BENCH);
}
