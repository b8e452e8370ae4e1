// The movie window's and the window-texture task's costs:
//
// - BM_MovieDecodeCopy: one frame of a 1280 x 720 clip (generated here at
//   start, MJPEG in Matroska as the sample movies) decoded and copied into
//   a locked 2048 x 1024 tile as the movie window's frame-copy task does,
//   without and with alpha (ms a frame).
// - BM_MoviePlayAt30: the clip played through at 30 frames a second on the
//   real clock, as the window plays it (wait, decode, skip to catch up,
//   copy, next): frames_skipped counts the frames the decode could not keep
//   up with, play_ms the whole run.
// - BM_RenderLabelsToTextures, under a virtual display (xvfb-run -a
//   MovieBench): 100 small labels (static texts of 96 x 24 under an anchor
//   window) each rendered into its own texture by a render-to-texture task,
//   frames drawn until all are done: tasks_per_frame and ms_per_task.
//
//   cmake --preset default -DSUNDERMOOR_BENCH=ON && cmake --build --preset default --target MovieBench
//   xvfb-run -a build/default/bench/MovieBench

#include "bench/BenchGameFonts.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/DesignerTags.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontsConfig.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/GUI/StaticText.h"
#include "platform/font/FontRegistry.h"
#include "platform/os/Clock.h"
#include "platform/video/Movie.h"
#include "platform/video/MovieClipWriter.h"
#include "tools/common/ToolGraphics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t CLIP_WIDTH = 1280;
constexpr uint32_t CLIP_HEIGHT = 720;
constexpr uint32_t CLIP_FRAMES = 60;
constexpr uint32_t CLIP_RATE = 30;
// The sample movies' MJPEG quality.
constexpr uint32_t CLIP_QUANTISER = 6;
// The tile the clip's frames go to: the smallest power of two not below it.
constexpr uint32_t TILE_WIDTH = 2048;
constexpr uint32_t TILE_HEIGHT = 1024;

double Seconds(int64_t ticks)
{
    return double(ticks) / double(platform::GetPerformanceFrequency());
}

// The clip, written once into a temporary folder and removed at the end.
class CBenchClip
{
public:
    CBenchClip()
    {
        char pattern[] = "/tmp/moviebench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            m_Failure = "no temporary folder";
            return;
        }
        m_Folder = pattern;
        m_Path = m_Folder + "/Clip1280.mkv";
        platform::SMovieClip description;
        description.width = CLIP_WIDTH;
        description.height = CLIP_HEIGHT;
        description.frameCount = CLIP_FRAMES;
        description.framesPerSecond = CLIP_RATE;
        description.codec = platform::EMovieClipCodec::MJPEG;
        description.quantiser = CLIP_QUANTISER;
        std::string error;
        if (!platform::WriteMovieClip(m_Path, description, error)) {
            m_Failure = "the clip could not be written: " + error;
        }
    }

    ~CBenchClip()
    {
        std::error_code error;
        if (!m_Folder.empty()) {
            std::filesystem::remove_all(m_Folder, error);
        }
    }

    CBenchClip(const CBenchClip&) = delete;
    CBenchClip& operator=(const CBenchClip&) = delete;

    const std::string& GetPath() const { return m_Path; }
    const std::string& GetFailure() const { return m_Failure; }

private:
    std::string m_Folder;
    std::string m_Path;
    std::string m_Failure;
};

const CBenchClip& GetClip()
{
    static const CBenchClip clip;
    return clip;
}

std::unique_ptr<platform::CMovie> OpenClip(benchmark::State& state)
{
    const CBenchClip& clip = GetClip();
    if (!clip.GetFailure().empty()) {
        state.SkipWithError(clip.GetFailure().c_str());
        return nullptr;
    }
    std::unique_ptr<platform::CMovie> movie = platform::CMovie::Open(clip.GetPath(), CLIP_RATE, nullptr);
    if (!movie) {
        state.SkipWithError(platform::GetMovieError());
    }
    return movie;
}

void BM_MovieDecodeCopy(benchmark::State& state)
{
    const auto format = state.range(0) != 0 ? platform::EMovieCopyFormat::BGRA32 : platform::EMovieCopyFormat::BGRX32;
    std::unique_ptr<platform::CMovie> movie = OpenClip(state);
    if (!movie) {
        return;
    }
    std::vector<uint32_t> tile(size_t(TILE_WIDTH) * TILE_HEIGHT);
    uint32_t failures = 0;
    for (auto _ : state) {
        if (!movie->Decode() ||
            !movie->CopyRect(tile.data(), TILE_WIDTH * 4, TILE_HEIGHT, 0, 0, 0, 0, CLIP_WIDTH, CLIP_HEIGHT, format)) {
            ++failures;
        }
        benchmark::DoNotOptimize(tile.data());
        if (movie->GetCurrentFrame() >= movie->GetFrameCount()) {
            movie->GoToFirstFrame();
        } else {
            movie->Next();
        }
    }
    if (failures > 0) {
        state.SkipWithError("a frame could not be decoded or copied");
    }
}
BENCHMARK(BM_MovieDecodeCopy)->ArgName("alpha")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MoviePlayAt30(benchmark::State& state)
{
    std::unique_ptr<platform::CMovie> movie = OpenClip(state);
    if (!movie) {
        return;
    }
    std::vector<uint32_t> tile(size_t(TILE_WIDTH) * TILE_HEIGHT);
    uint64_t skipped = 0;
    uint64_t shown = 0;
    for (auto _ : state) {
        movie->GoToFirstFrame();
        for (;;) {
            if (movie->Wait()) {
                // As a frame loop would: the next pass comes later.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            movie->Decode();
            // The catch-up stops at the last frame, as the window's does.
            while (movie->ShouldSkip() && movie->GetCurrentFrame() < movie->GetFrameCount()) {
                movie->Next();
                movie->Decode();
                ++skipped;
            }
            movie->CopyRect(tile.data(), TILE_WIDTH * 4, TILE_HEIGHT, 0, 0, 0, 0, CLIP_WIDTH, CLIP_HEIGHT,
                            platform::EMovieCopyFormat::BGRX32);
            ++shown;
            if (movie->GetCurrentFrame() >= movie->GetFrameCount()) {
                break;
            }
            movie->Next();
        }
    }
    const double runs = double(state.iterations());
    state.counters["frames_skipped"] = double(skipped) / runs;
    state.counters["frames_shown"] = double(shown) / runs;
}
BENCHMARK(BM_MoviePlayAt30)->Iterations(2)->Unit(benchmark::kMillisecond);

// The draw manager on the display, the strip engine and the deferred text
// as the shell's first frame makes them, and 100 labels under an anchor.
class CLabelStage
{
public:
    static constexpr uint32_t LABELS = 100;
    static constexpr uint16_t LABEL_WIDTH = 96;
    static constexpr uint16_t LABEL_HEIGHT = 24;

    CLabelStage()
    {
        m_Graphics.tool = "MovieBench";
        std::error_code error;
        m_PreviousFolder = std::filesystem::current_path(error);
        std::filesystem::current_path(SUNDERMOOR_DATA_DIR, error);
        if (!StartToolGraphics(SUNDERMOOR_DATA_DIR, 1024, 768, false, m_Graphics)) {
            m_Failure = "no display (run under xvfb-run -a)";
            return;
        }
        RegisterDesignerTags();
        LoadGameFonts(m_Graphics);
        CreateStripEngine(STRIP_CAPACITY);
        CreateDeferredTextRenderer(TEXT_CAPACITY);
        m_Anchor = std::make_unique<MWin>();
        m_Anchor->SetName("mwinAnchor");
        m_Anchor->SetSize(uint16_t(m_Graphics.width), uint16_t(m_Graphics.height));
        m_Anchor->CreateFontSprite();
        CFontManager* fonts = m_Graphics.drawManager->GetFontManager();
        const std::string font = fonts != nullptr ? fonts->GetDefaultFontKey() : std::string();
        for (uint32_t i = 0; i < LABELS; ++i) {
            StaticText* label = new StaticText(m_Anchor.get(), nullptr, uint16_t(i + 1), 0);
            label->SetFontName(font.c_str());
            label->SetName(("BenchLabel" + std::to_string(i)).c_str());
            label->SetPosition(int32_t(i % 10) * LABEL_WIDTH, int32_t(i / 10) * LABEL_HEIGHT);
            label->SetSize(LABEL_WIDTH, LABEL_HEIGHT);
            label->SetText(("Label " + std::to_string(i)).c_str());
            m_Labels.push_back(label);
        }
        for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) {
            DrawFrame();
        }
    }

    ~CLabelStage()
    {
        if (m_Graphics.drawManager != nullptr && m_Graphics.drawManager->IsDeviceReady()) {
            DrawFrame();
        }
        m_Anchor.reset();
        ReleaseDeferredTextRenderer();
        ReleaseMWinStripEngine();
        ShutdownToolGraphics(m_Graphics);
        std::error_code error;
        std::filesystem::current_path(m_PreviousFolder, error);
    }

    CLabelStage(const CLabelStage&) = delete;
    CLabelStage& operator=(const CLabelStage&) = delete;

    const std::string& GetFailure() const { return m_Failure; }
    CDrawManager& GetDrawManager() { return *m_Graphics.drawManager; }
    const std::vector<MWin*>& GetLabels() const { return m_Labels; }

    // The shell's frame: the tree walked into a new root and drawn (the
    // task pass runs the queued tasks first).
    void DrawFrame()
    {
        CDrawManagerNode* root = TakeNode();
        root->SetName("DrawManagerRoot");
        m_Anchor->UpdateNodeTree(root, false);
        DrawToolFrame(m_Graphics, root);
    }

private:
    static constexpr uint32_t STRIP_CAPACITY = 3000;
    static constexpr uint32_t TEXT_CAPACITY = 100;
    static constexpr int WARM_UP_FRAMES = 10;

    std::string m_Failure;
    SToolGraphics m_Graphics;
    std::filesystem::path m_PreviousFolder;
    std::unique_ptr<MWin> m_Anchor;
    std::vector<MWin*> m_Labels;   // owned by the anchor as its children
};

void BM_RenderLabelsToTextures(benchmark::State& state)
{
    constexpr int MAX_FRAMES = 600;
    CLabelStage stage;
    if (!stage.GetFailure().empty()) {
        state.SkipWithError(stage.GetFailure().c_str());
        return;
    }
    CDrawManager& drawManager = stage.GetDrawManager();
    uint64_t frames = 0;
    uint64_t tasks = 0;
    int64_t ticks = 0;
    bool late = false;
    for (auto _ : state) {
        std::vector<SmartPtr<CRenderMWinTextureTask>> queued;
        const int64_t start = platform::GetPerformanceCounter();
        for (MWin* label : stage.GetLabels()) {
            SmartPtr<CRenderMWinTextureTask> task(new CRenderMWinTextureTask(label, "", 0));
            drawManager.AddTask(task.Get());
            queued.push_back(task);
        }
        uint32_t done = 0;
        int frame = 0;
        for (; frame < MAX_FRAMES && done < queued.size(); ++frame) {
            stage.DrawFrame();
            done = 0;
            for (const auto& task : queued) {
                done += task->IsCompleted() ? 1 : 0;
            }
        }
        ticks += platform::GetPerformanceCounter() - start;
        late = late || done < queued.size();
        frames += uint64_t(frame);
        tasks += done;
    }
    if (late) {
        state.SkipWithError("the tasks did not all complete in time");
        return;
    }
    state.counters["tasks_per_frame"] = frames > 0 ? double(tasks) / double(frames) : 0.0;
    state.counters["ms_per_task"] = tasks > 0 ? 1e3 * Seconds(ticks) / double(tasks) : 0.0;
}
BENCHMARK(BM_RenderLabelsToTextures)->Iterations(5)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
