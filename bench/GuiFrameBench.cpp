// The GUI controls' costs, on the control gallery (data/Screens/
// ControlGalleryWnd.zudedo, one of every ordinary control on 1024 x 768):
//
// - BM_GalleryLayoutCold / BM_GalleryLayoutWarm: the gallery's layout
//   converted from its pack with the cache dropped (ms), and handed out
//   from the cache (µs).
// - BM_GalleryFrame, under a virtual display (xvfb-run -a GuiFrameBench):
//   the gallery screen made as a game screen is made (its controls through
//   the control factory, its pack's textures, the game's fonts) and drawn
//   full screen, every window dirty (each refreshes its node) or clean (the
//   walk only links the nodes it keeps), beside an empty frame timed the
//   same way: x_empty is the ratio. With it the frame's draw calls, the
//   strip engine's flushes and drawn batches, and the text batches drawn
//   with the texts in them.
// - The lists and the formatted text on their own: GuiFrameBenchControls.h.
//
//   cmake --preset default -DSUNDERMOOR_BENCH=ON && cmake --build --preset default --target GuiFrameBench
//   xvfb-run -a build/default/bench/GuiFrameBench

#include "bench/GuiFrameBenchControls.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/DesignerTags.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/GUI/StringTableManager.h"
#include "platform/os/Clock.h"
#include "tools/common/ToolGraphics.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char GALLERY_LAYOUT[] = "ControlGalleryWnd";
constexpr int32_t SCREEN_WIDTH = 1024;
constexpr int32_t SCREEN_HEIGHT = 768;
// Frames the screen may take to get its textures, and frames drawn once it
// shows before timing.
constexpr int MAX_LOAD_FRAMES = 600;
constexpr int WARM_UP_FRAMES = 10;

double Seconds(int64_t ticks)
{
    return double(ticks) / double(platform::GetPerformanceFrequency());
}

void IndexScreens()
{
    static const bool scanned = [] {
        ScanLayoutFolder((std::string(SUNDERMOOR_DATA_DIR) + "/Screens").c_str(), 0);
        return true;
    }();
    (void)scanned;
}

void BM_GalleryLayoutCold(benchmark::State& state)
{
    IndexScreens();
    size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearLayoutCache();
        state.ResumeTiming();
        const std::vector<SLayoutRecord>* list = LoadCachedLayout(GALLERY_LAYOUT);
        records = list != nullptr ? list->size() : 0;
        benchmark::DoNotOptimize(list);
    }
    ClearLayoutCache();
    if (records == 0) {
        state.SkipWithError("the gallery layout gave no record");
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_GalleryLayoutCold)->Unit(benchmark::kMillisecond);

void BM_GalleryLayoutWarm(benchmark::State& state)
{
    IndexScreens();
    LoadCachedLayout(GALLERY_LAYOUT);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadCachedLayout(GALLERY_LAYOUT));
    }
    ClearLayoutCache();
}
BENCHMARK(BM_GalleryLayoutWarm)->Unit(benchmark::kMicrosecond);

// The gallery as a game screen: the control names in the layout's order,
// the layout, the controls, the texture pack.
class CGalleryBenchScreen : public classEditFieldWin
{
public:
    explicit CGalleryBenchScreen(MWin* parent) : classEditFieldWin(parent)
    {
        SetName(GALLERY_LAYOUT);
        const std::vector<SLayoutRecord>* records = LoadCachedLayout(GALLERY_LAYOUT);
        uint32_t next = 0;
        if (records != nullptr) {
            for (const SLayoutRecord& record : *records) {
                if (m_ControlNames.find(record.name) == m_ControlNames.end()) {
                    SetControlName(record.name.c_str(), next++);
                }
            }
        }
        SetLayoutFile(GALLERY_LAYOUT);
        LoadCachedLayout(GALLERY_LAYOUT, this);
        SetControlsReady(true);
        CreateControlsFromLayout();
        // Each control's text from the screen's string table, by its name.
        for (const auto& [name, index] : m_ControlNames) {
            MWin* control = GetControl(index);
            const char* text = control != nullptr ? GetString(name.c_str(), 1, 0) : nullptr;
            if (text != nullptr) {
                control->SetText(text);
            }
        }
        LoadResources();
    }
};

// The draw manager on the display, the GUI's strip engine, deferred text
// and fonts as the shell's first frame makes them, and the gallery under
// an anchor window of the screen's size.
class CGalleryBenchStage
{
public:
    CGalleryBenchStage()
    {
        m_Graphics.tool = "GuiFrameBench";
        std::error_code error;
        m_PreviousFolder = std::filesystem::current_path(error);
        std::filesystem::current_path(SUNDERMOOR_DATA_DIR, error);
        if (!StartToolGraphics(SUNDERMOOR_DATA_DIR, SCREEN_WIDTH, SCREEN_HEIGHT, false, m_Graphics)) {
            m_Failure = "no display (run under xvfb-run -a)";
            return;
        }
        RegisterDesignerTags();
        IndexScreens();
        GetStringTableManager().LoadDirectory((std::string(SUNDERMOOR_DATA_DIR) + "/Data/English/*.str").c_str());
        LoadGameFonts(m_Graphics);
        CreateStripEngine(STRIP_CAPACITY);
        CreateDeferredTextRenderer(TEXT_CAPACITY);
        m_Anchor = std::make_unique<MWin>();
        m_Anchor->SetName("mwinAnchor");
        m_Anchor->SetSize(uint16_t(m_Graphics.width), uint16_t(m_Graphics.height));
        m_Anchor->CreateFontSprite();
        m_Screen = new CGalleryBenchScreen(m_Anchor.get());
        for (int frame = 0; frame < MAX_LOAD_FRAMES && !IsShown(); ++frame) {
            DrawEmpty();
        }
        if (!IsShown()) {
            m_Failure = "the gallery's textures did not come";
            return;
        }
        for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) {
            MarkAllDirty();
            DrawGallery();
        }

    }

    ~CGalleryBenchStage()
    {
        if (m_Graphics.drawManager != nullptr && m_Graphics.drawManager->IsDeviceReady()) {
            DrawEmpty();
        }
        // The anchor's children go with it, the screen first.
        m_Anchor.reset();
        ReleaseDeferredTextRenderer();
        ReleaseMWinStripEngine();
        ClearLayoutCache();
        GetStringTableManager().Clear();
        ShutdownToolGraphics(m_Graphics);
        std::error_code error;
        std::filesystem::current_path(m_PreviousFolder, error);
    }

    CGalleryBenchStage(const CGalleryBenchStage&) = delete;
    CGalleryBenchStage& operator=(const CGalleryBenchStage&) = delete;

    const std::string& GetFailure() const { return m_Failure; }
    CDrawManager& GetDrawManager() { return *m_Graphics.drawManager; }

    void MarkAllDirty() { MarkDirty(m_Anchor.get()); }

    // The shell's frame: the tree walked into a new root and drawn.
    void DrawGallery()
    {
        CDrawManagerNode* root = TakeNode();
        root->SetName("DrawManagerRoot");
        m_Anchor->UpdateNodeTree(root, false);
        DrawToolFrame(m_Graphics, root);
    }

    // The same frame with nothing in the tree.
    void DrawEmpty()
    {
        CDrawManagerNode* root = TakeNode();
        root->SetName("DrawManagerRoot");
        DrawToolFrame(m_Graphics, root);
    }

private:
    static constexpr uint32_t STRIP_CAPACITY = 3000;
    static constexpr uint32_t TEXT_CAPACITY = 100;

    bool IsShown()
    {
        if (!m_Screen->IsHidden(false)) {
            return true;
        }
        if (m_Screen->AreResourcesLoaded() && m_Screen->PollResources() != 0) {
            m_Screen->Show();
        }
        return !m_Screen->IsHidden(false);
    }

    static void MarkDirty(MWin* window)
    {
        window->SetNodeDirty();
        for (uint32_t i = 0; i < window->GetChildCount(); ++i) {
            MarkDirty(window->GetChildAt(i));
        }
    }

    std::string m_Failure;
    SToolGraphics m_Graphics;
    std::filesystem::path m_PreviousFolder;
    std::unique_ptr<MWin> m_Anchor;
    CGalleryBenchScreen* m_Screen = nullptr;   // owned by the anchor as its child
};

void BM_GalleryFrame(benchmark::State& state)
{
    const bool dirty = state.range(0) != 0;
    CGalleryBenchStage stage;
    if (!stage.GetFailure().empty()) {
        state.SkipWithError(stage.GetFailure().c_str());
        return;
    }
    CDrawManager& drawManager = stage.GetDrawManager();
    CMWinStripEngine* strips = GetMWinStripEngine();
    CDeferredTextRenderer* texts = GetDeferredTextRenderer();
    int64_t galleryTicks = 0;
    int64_t emptyTicks = 0;
    uint64_t drawCalls = 0;
    uint64_t flushes = 0;
    uint64_t batches = 0;
    uint64_t textBatches = 0;
    uint64_t textCount = 0;
    for (auto _ : state) {
        if (dirty) {
            stage.MarkAllDirty();
        }
        const uint32_t flushesBefore = strips->GetFlushCount();
        const uint32_t batchesBefore = strips->GetDrawCount();
        const uint64_t textBatchesBefore = texts != nullptr ? texts->GetRenderedBatchCount() : 0;
        const uint64_t textsBefore = texts != nullptr ? texts->GetRenderedTextCount() : 0;
        const int64_t start = platform::GetPerformanceCounter();
        stage.DrawGallery();
        galleryTicks += platform::GetPerformanceCounter() - start;
        state.PauseTiming();
        drawCalls += drawManager.GetLastFrameDrawCalls();
        flushes += strips->GetFlushCount() - flushesBefore;
        batches += strips->GetDrawCount() - batchesBefore;
        if (texts != nullptr) {
            textBatches += texts->GetRenderedBatchCount() - textBatchesBefore;
            textCount += texts->GetRenderedTextCount() - textsBefore;
        }
        const int64_t emptyStart = platform::GetPerformanceCounter();
        stage.DrawEmpty();
        emptyTicks += platform::GetPerformanceCounter() - emptyStart;
        state.ResumeTiming();
    }
    const double frames = double(state.iterations());
    state.counters["frame_us"] = 1e6 * Seconds(galleryTicks) / frames;
    state.counters["empty_us"] = 1e6 * Seconds(emptyTicks) / frames;
    state.counters["x_empty"] = emptyTicks > 0 ? double(galleryTicks) / double(emptyTicks) : 0.0;
    state.counters["draw_calls"] = double(drawCalls) / frames;
    state.counters["flushes"] = double(flushes) / frames;
    state.counters["batches"] = double(batches) / frames;
    state.counters["text_batches"] = double(textBatches) / frames;
    state.counters["texts"] = double(textCount) / frames;
}
BENCHMARK(BM_GalleryFrame)->ArgName("dirty")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
