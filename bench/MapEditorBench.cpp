// MapEditorBench: what the map editor makes its designer wait for, in the
// game program itself under a virtual display (xvfb-run -a MapEditorBench).
//
// The program runs in process as a player starts it (BenchGameProgram.h) in
// a fresh user folder, in a 1280 x 800 window with the intro skipped,
// drawing on the main thread through Mesa's llvmpipe, each frame 1/60 s of
// the program's time. Once its definitions are read and the title movie
// shows, the rows run inside it. Each editor world is made as the workshop's
// Map editor and the new-map dialog make it: the game type the editor's,
// the editor's popup (23) queued, the new map's parameters (the map type
// "TinyMaps" with its sector counts set to the row's size in sectors of 16
// tiles, the style "Continents", seed 5) and the world's creation begun;
// the row waits until the view's map graphics are ready, then 30 frames.
//
// - BM_EditorFrame/tiles:N/cloth:C (N 32, 64, 128): 120 of the program's
//   frames (a pass of the message loop: the editor's update, the view's
//   tick, the window tree, the task pass, the drawn and presented frame)
//   over an editor world of N x N tiles, the camera over the map's middle:
//   C 1 drawn out to its farthest, the whole map on the cloth map, as the
//   editor first shows it; C 0 at a quarter of its range from the nearest,
//   the 3D map (ms a frame, p99_ms); then as many empty frames of the draw
//   manager (an empty tree through the task pass, the render and the
//   present: empty_ms); x_empty is the editor's frame over the empty one.
//   The 128 x 128 world stays for the rows below, which work on its 3D map.
// - BM_RectangleSelect: a Shift drag of the pointer from a quarter to three
//   quarters of the view both ways (press, one move, release: the tiles
//   under the rectangle brushed), the set emptied between, untimed
//   (tiles the set's size).
// - BM_WandSelect: a click of the wand on the middle tile: the connected
//   tiles of its kind (tiles the set's size).
// - BM_PaintStroke/brush:B (1, 5, 9): the land tool's clicks on 16 tiles
//   of a row across the map's middle, each painting the brush's footprint
//   (ms a stroke).
// - BM_HeightDrag/brush:B (1, 5, 9): the mountain tool's drag on the middle
//   tile: press, 20 moves of 2 pixels up, release (the footprint raised at
//   each move, the mountain sides painted at the end).
// - BM_ClothMapIcons: the cloth map's mountain icons built again over the
//   128 x 128 world (BuildClothMapIcons).
// - BM_SaveWithThumbnail: a save of the map as "MapEditorBench" asked for
//   as the save dialog asks (RequestMapSave), then the program's frames
//   until its thumbnail is written (ms from the request; frames the frames
//   it took).
// - BM_WindowFrame/panels:P: 120 frames over the 128 x 128 world's 3D map
//   with the whole editor window: P 1 its title bar, tool buttons, the map
//   palette open and the NPC tool's list and spawn options; P 0 the view
//   alone, the window's other controls hidden as the map's pictures hide
//   them (ms a frame, p99_ms).
// - BM_ToolListRebuild: the prop tool's list made anew, as choosing the
//   tool makes it, with tile designs registered up to 500 (ms; rows the
//   list's entries).
// - BM_ClearMap: ClearMap with terrain on the 128 x 128 world: forests,
//   swamps, objects, rivers and starts gone, every tile water at height 0.
//   Once: it leaves nothing to clear.
//
// The machine counts: llvmpipe draws on every core it finds, so a frame's
// time follows the cores other work leaves free; the edits are the main
// thread's alone.
//
//   cmake --build --preset default --target MapEditorBench
//   xvfb-run -a build/default/bench/MapEditorBench

#include "BenchProgramRun.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Map/MapType.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/WorkshopWnd.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr int32_t MAP_EDITOR_BENCH_WIDTH = 1280;
constexpr int32_t MAP_EDITOR_BENCH_HEIGHT = 800;
constexpr float MAP_EDITOR_BENCH_FRAME_SECONDS = 1.0f / 60.0f;
constexpr uint32_t MAP_EDITOR_BENCH_START_PASSES = 20000;
// Frames an editor world may take from the request to its ready graphics.
constexpr uint32_t MAP_EDITOR_BENCH_OPEN_PASSES = 3000;
constexpr uint32_t MAP_EDITOR_BENCH_SETTLE_FRAMES = 30;
constexpr int64_t MAP_EDITOR_BENCH_FRAMES = 120;
constexpr int32_t MAP_EDITOR_BENCH_SECTOR_TILES = 16;
constexpr int32_t MAP_EDITOR_BENCH_EDIT_TILES = 128;
constexpr int32_t MAP_EDITOR_BENCH_POPUP = 23;
constexpr uint32_t MAP_EDITOR_BENCH_SEED = 5;
constexpr const char* MAP_EDITOR_BENCH_MAP_TYPE = "TinyMaps";
constexpr const char* MAP_EDITOR_BENCH_STYLE = "Continents";
constexpr const char* MAP_EDITOR_BENCH_SAVE_NAME = "MapEditorBench";
constexpr int32_t MAP_EDITOR_BENCH_STROKE_TILES = 16;
constexpr int32_t MAP_EDITOR_BENCH_DRAG_MOVES = 20;
constexpr int32_t MAP_EDITOR_BENCH_DRAG_STEP = 2;
// Frames a save may take to write its thumbnail.
constexpr uint32_t MAP_EDITOR_BENCH_SAVE_PASSES = 600;
constexpr uint32_t MAP_EDITOR_BENCH_SHIFT = 0x8000;
// The 3D view's camera distance: this share of its range from the nearest.
constexpr float MAP_EDITOR_BENCH_NEAR_SHARE = 0.25f;
constexpr uint32_t MAP_EDITOR_BENCH_LIST_DESIGNS = 500;

struct SMapEditorBenchRun : benchprogram::SProgramRun
{
    int32_t worldTiles = 0;   // the editor world shown, 0 for none
};
SMapEditorBenchRun g_MapEditorRun;

bool IsMapEditorBenchWindowShown()
{
    return g_pMapEditorWnd != nullptr && !g_pMapEditorWnd->IsHidden(true) && g_pMapEditorWnd->GetView() != nullptr;
}

bool IsMapEditorBenchMapReady()
{
    const CMapEditorViewWindow* view = CurrentMapEditorView;
    return IsMapEditorBenchWindowShown() && g_pMapEditorWnd->IsMapReady() != 0 && view != nullptr &&
           view->IsMapGfxReady() && view->GetSectorMapper() != nullptr;
}

// The map type's sector counts: the new map's size.
bool SetMapEditorBenchMapSize(int32_t typeIndex, int32_t sectors)
{
    SmartPtr<CMapType> type;
    type.Attach(GetMapTypeByIndex(size_t(typeIndex)));
    if (!type) {
        return false;
    }
    const std::string text = std::to_string(sectors);
    return type->SetField("MapSectorWidth", text.c_str()) != 0 && type->SetField("MapSectorHeight", text.c_str()) != 0;
}

// An editor world of tiles x tiles shown, made as the workshop and the new
// map dialog make it; false with the reason when it did not come.
bool OpenMapEditorBenchWorld(int32_t tiles, std::string& failure)
{
    if (g_MapEditorRun.worldTiles == tiles && IsMapEditorBenchMapReady()) {
        return true;
    }
    g_MapEditorRun.worldTiles = 0;
    const int32_t typeIndex = CMapEditorWnd::FindMapTypeIndex(MAP_EDITOR_BENCH_MAP_TYPE);
    const int32_t styleIndex = typeIndex >= 0 ? CMapEditorWnd::FindMapStyleIndex(typeIndex, MAP_EDITOR_BENCH_STYLE) : -1;
    if (typeIndex < 0 || styleIndex < 0 || !SetMapEditorBenchMapSize(typeIndex, tiles / MAP_EDITOR_BENCH_SECTOR_TILES)) {
        failure = std::string("the data has no map type ") + MAP_EDITOR_BENCH_MAP_TYPE + " with the style " +
                  MAP_EDITOR_BENCH_STYLE;
        return false;
    }
    if (IsMapEditorBenchWindowShown()) {
        // The last world goes with the window, as Close makes it go.
        g_pMapEditorWnd->Close();
        benchprogram::RunFrames(g_MapEditorRun, MAP_EDITOR_BENCH_SETTLE_FRAMES);
        // Back at the workshop, as its Map editor button leaves it.
        if (CWorkshopWnd* workshop = GetWorkshopWnd(); workshop != nullptr && !workshop->IsHidden(true)) {
            workshop->Hide(true);
            benchprogram::RunFrames(g_MapEditorRun, 1);
        }
    }
    CGameContext& context = GetShellGameContext();
    context.SetGameType(IGameContext::GAME_EDITOR);
    context.Reset(0, 0);
    QueueGamePopup(MAP_EDITOR_BENCH_POPUP, nullptr, false);
    bool asked = false;
    uint32_t settled = 0;
    for (uint32_t pass = 0; pass < MAP_EDITOR_BENCH_OPEN_PASSES && settled < MAP_EDITOR_BENCH_SETTLE_FRAMES; ++pass) {
        if (!benchprogram::RunFrames(g_MapEditorRun, 1)) {
            failure = "the program quit";
            return false;
        }
        if (!asked && IsMapEditorBenchWindowShown()) {
            asked = true;
            g_pMapEditorWnd->SetNewMapParameters(typeIndex, styleIndex, 0, 0);
            g_pMapEditorWnd->SetSeed(MAP_EDITOR_BENCH_SEED);
            // Keeping the seed begins the world's creation.
            g_pMapEditorWnd->SetKeepSeed(1);
        }
        settled = IsMapEditorBenchMapReady() ? settled + 1 : 0;
    }
    if (settled < MAP_EDITOR_BENCH_SETTLE_FRAMES) {
        failure = asked ? "the editor world's graphics were not ready in time" : "the map editor did not show";
        return false;
    }
    const CSectorMapper* mapper = CurrentMapEditorView->GetSectorMapper();
    if (mapper->GetMapWidth() != tiles || mapper->GetMapHeight() != tiles) {
        failure = "the editor world is " + std::to_string(mapper->GetMapWidth()) + " x " +
                  std::to_string(mapper->GetMapHeight()) + " tiles, not " + std::to_string(tiles);
        return false;
    }
    g_MapEditorRun.worldTiles = tiles;
    return true;
}

int32_t SetMapEditorBenchCamera(CMapEditorViewWindow& view, bool far);

// The view with the 128 x 128 world, else null with the row skipped.
CMapEditorViewWindow* PrepareMapEditorBenchEdit(benchmark::State& state)
{
    std::string failure;
    if (g_MapEditorRun.shell == nullptr || !OpenMapEditorBenchWorld(MAP_EDITOR_BENCH_EDIT_TILES, failure)) {
        state.SkipWithError(failure.empty() ? "the program is not running" : failure.c_str());
        return nullptr;
    }
    // The tools work on the 3D map; the height drag does nothing on the
    // cloth map.
    if (CurrentMapEditorView->GetClothMapMode() != 0 && SetMapEditorBenchCamera(*CurrentMapEditorView, false) != 0) {
        state.SkipWithError("the near view shows the cloth map");
        return nullptr;
    }
    return CurrentMapEditorView;
}

// The tile's centre on the screen, in the view's message coordinates.
bool GetMapEditorBenchTilePoint(CMapEditorViewWindow& view, int32_t column, int32_t row, int32_t& x, int32_t& y)
{
    const CSectorMapper* mapper = view.GetSectorMapper();
    const CWorld* world = GetWorld();
    if (mapper == nullptr || world == nullptr) {
        return false;
    }
    const GFXVector3 centre{float(mapper->TileXToWorld(column, true)), world->GetTileHeight(column, row),
                            float(mapper->TileYToWorld(row, true))};
    float screenX = 0.0f;
    float screenY = 0.0f;
    view.WorldToScreen(centre, &screenX, &screenY);
    x = int32_t(std::lround(screenX));
    y = int32_t(std::lround(screenY));
    return true;
}

void SendMapEditorBenchMouse(CMapEditorViewWindow& view, uint32_t code, int32_t x, int32_t y, uint32_t modifiers)
{
    view.HandleMessage(&view, MakeMWinMessage(code, 0), uintptr_t(modifiers), PackGuiPoint(x, y));
}

// The selections of the last row emptied: the objects a selection holds
// go with the editor's world, not after it.
void ClearMapEditorBenchSelection(CMapEditorViewWindow& view)
{
    view.ClearBrushedTiles();
    view.ClearObjectSelection(0);
}

void ChooseMapEditorBenchTool(CMapEditorViewWindow& view, int32_t kind, int32_t brush)
{
    ClearMapEditorBenchSelection(view);
    view.SetBrushSize(brush);
    view.SetToolKind(kind);
    view.ApplyBrushSettings();
}

// The camera over the map's middle: drawn out to its farthest (the whole
// map, the cloth map past the threshold) or at a quarter of its range from
// the nearest (the 3D map); then the frames that take the change up. The
// view's cloth-map mode afterwards.
int32_t SetMapEditorBenchCamera(CMapEditorViewWindow& view, bool far)
{
    ICamera* camera = view.GetCamera();
    const CSectorMapper* mapper = view.GetSectorMapper();
    if (camera != nullptr && mapper != nullptr) {
        camera->SetTarget(float(mapper->TileXToWorld(mapper->GetMapWidth() / 2, true)),
                          float(mapper->TileYToWorld(mapper->GetMapHeight() / 2, true)));
        const float nearest = camera->GetZoomMin();
        const float farthest = camera->GetZoomMax();
        camera->SetZoom(far ? farthest : nearest + MAP_EDITOR_BENCH_NEAR_SHARE * (farthest - nearest), true);
    }
    benchprogram::RunFrames(g_MapEditorRun, MAP_EDITOR_BENCH_SETTLE_FRAMES);
    return view.GetClothMapMode();
}

void BM_EditorFrame(benchmark::State& state)
{
    const int32_t tiles = int32_t(state.range(0));
    std::string failure;
    CDrawManager* drawManager = GetDrawManager();
    if (g_MapEditorRun.shell == nullptr || drawManager == nullptr || !OpenMapEditorBenchWorld(tiles, failure)) {
        state.SkipWithError(failure.empty() ? "the program is not running" : failure.c_str());
        return;
    }
    const bool cloth = state.range(1) != 0;
    const int32_t mode = SetMapEditorBenchCamera(*CurrentMapEditorView, cloth);
    if ((mode != 0) != cloth) {
        state.SkipWithError(cloth ? "the whole map does not show as the cloth map" : "the near view shows the cloth map");
        return;
    }
    std::vector<double> shown;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        benchprogram::RunFrames(g_MapEditorRun, 1);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(double(ticks) / double(platform::GetPerformanceFrequency()));
        shown.push_back(benchfrontend::TicksToMs(ticks));
    }
    const std::vector<double> empty = benchprogram::TimeEmptyFrames(*drawManager, shown.size());
    benchprogram::RunFrames(g_MapEditorRun, MAP_EDITOR_BENCH_SETTLE_FRAMES);
    const double shownMs = benchfrontend::MeanOf(shown);
    const double emptyMs = benchfrontend::MeanOf(empty);
    state.counters["p99_ms"] = benchfrontend::P99Of(shown);
    state.counters["empty_ms"] = emptyMs;
    state.counters["x_empty"] = emptyMs > 0.0 ? shownMs / emptyMs : 0.0;
    state.SetLabel(std::to_string(tiles) + " x " + std::to_string(tiles) + " tiles, " +
                   (cloth ? "the whole map's cloth map" : "3D over the middle"));
}

void BM_RectangleSelect(benchmark::State& state)
{
    CMapEditorViewWindow* view = PrepareMapEditorBenchEdit(state);
    if (view == nullptr) {
        return;
    }
    ChooseMapEditorBenchTool(*view, MapEditorToolKind::POINTER, 1);
    const GFXRect rect = view->GetWindowRect();
    const int32_t width = int32_t(rect.right) - int32_t(rect.left);
    const int32_t height = int32_t(rect.bottom) - int32_t(rect.top);
    const int32_t left = int32_t(rect.left) + width / 4;
    const int32_t top = int32_t(rect.top) + height / 4;
    const int32_t right = int32_t(rect.left) + width * 3 / 4;
    const int32_t bottom = int32_t(rect.top) + height * 3 / 4;
    size_t brushed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearMapEditorBenchSelection(*view);
        state.ResumeTiming();
        SendMapEditorBenchMouse(*view, MWIN_LEFT_DOWN, left, top, MAP_EDITOR_BENCH_SHIFT);
        SendMapEditorBenchMouse(*view, MWIN_MOUSE_MOVE, right, bottom, MAP_EDITOR_BENCH_SHIFT);
        SendMapEditorBenchMouse(*view, MWIN_LEFT_UP, right, bottom, MAP_EDITOR_BENCH_SHIFT);
        state.PauseTiming();
        brushed = view->GetBrushedTileCount();
        state.ResumeTiming();
    }
    ClearMapEditorBenchSelection(*view);
    benchprogram::RunFrames(g_MapEditorRun, 1);
    if (brushed == 0) {
        state.SkipWithError("the rectangle selected no tile");
        return;
    }
    state.counters["tiles"] = double(brushed);
}

void BM_WandSelect(benchmark::State& state)
{
    CMapEditorViewWindow* view = PrepareMapEditorBenchEdit(state);
    if (view == nullptr) {
        return;
    }
    ChooseMapEditorBenchTool(*view, MapEditorToolKind::WAND, 1);
    int32_t x = 0;
    int32_t y = 0;
    const int32_t middle = MAP_EDITOR_BENCH_EDIT_TILES / 2;
    if (!GetMapEditorBenchTilePoint(*view, middle, middle, x, y)) {
        state.SkipWithError("the middle tile has no screen point");
        return;
    }
    size_t brushed = 0;
    for (auto _ : state) {
        // The click empties the last selection itself.
        SendMapEditorBenchMouse(*view, MWIN_LEFT_CLICK, x, y, 0);
        state.PauseTiming();
        brushed = view->GetBrushedTileCount();
        state.ResumeTiming();
    }
    ClearMapEditorBenchSelection(*view);
    benchprogram::RunFrames(g_MapEditorRun, 1);
    if (brushed == 0) {
        state.SkipWithError("the wand selected no tile");
        return;
    }
    state.counters["tiles"] = double(brushed);
}

void BM_PaintStroke(benchmark::State& state)
{
    CMapEditorViewWindow* view = PrepareMapEditorBenchEdit(state);
    if (view == nullptr) {
        return;
    }
    const int32_t brush = int32_t(state.range(0));
    ChooseMapEditorBenchTool(*view, MapEditorToolKind::LAND, brush);
    const int32_t row = MAP_EDITOR_BENCH_EDIT_TILES / 2;
    const int32_t first = (MAP_EDITOR_BENCH_EDIT_TILES - MAP_EDITOR_BENCH_STROKE_TILES) / 2;
    std::vector<std::pair<int32_t, int32_t>> points;
    for (int32_t column = first; column < first + MAP_EDITOR_BENCH_STROKE_TILES; ++column) {
        int32_t x = 0;
        int32_t y = 0;
        if (GetMapEditorBenchTilePoint(*view, column, row, x, y)) {
            points.emplace_back(x, y);
        }
    }
    if (points.empty()) {
        state.SkipWithError("the stroke's tiles have no screen points");
        return;
    }
    for (auto _ : state) {
        for (const std::pair<int32_t, int32_t>& point : points) {
            SendMapEditorBenchMouse(*view, MWIN_MOUSE_MOVE, point.first, point.second, 0);
            SendMapEditorBenchMouse(*view, MWIN_RIGHT_CLICK, point.first, point.second, 0);
        }
        // The frame's pending terrain work is the stroke's too.
        view->ApplyPendingTerrainUpdates();
    }
    ClearMapEditorBenchSelection(*view);
    benchprogram::RunFrames(g_MapEditorRun, 1);
    state.counters["clicks"] = double(points.size());
    state.SetLabel("brush " + std::to_string(brush));
}

void BM_HeightDrag(benchmark::State& state)
{
    CMapEditorViewWindow* view = PrepareMapEditorBenchEdit(state);
    if (view == nullptr) {
        return;
    }
    const int32_t brush = int32_t(state.range(0));
    ChooseMapEditorBenchTool(*view, MapEditorToolKind::MOUNTAIN, brush);
    int32_t x = 0;
    int32_t y = 0;
    const int32_t middle = MAP_EDITOR_BENCH_EDIT_TILES / 2;
    if (!GetMapEditorBenchTilePoint(*view, middle, middle, x, y)) {
        state.SkipWithError("the middle tile has no screen point");
        return;
    }
    size_t raised = 0;
    for (auto _ : state) {
        SendMapEditorBenchMouse(*view, MWIN_MOUSE_MOVE, x, y, 0);
        SendMapEditorBenchMouse(*view, MWIN_RIGHT_DOWN, x, y, 0);
        state.PauseTiming();
        raised = view->GetBrushedTileCount();
        state.ResumeTiming();
        for (int32_t move = 1; move <= MAP_EDITOR_BENCH_DRAG_MOVES; ++move) {
            SendMapEditorBenchMouse(*view, MWIN_MOUSE_MOVE, x, y - move * MAP_EDITOR_BENCH_DRAG_STEP, 0);
        }
        SendMapEditorBenchMouse(*view, MWIN_RIGHT_UP, x, y - MAP_EDITOR_BENCH_DRAG_MOVES * MAP_EDITOR_BENCH_DRAG_STEP,
                                0);
        view->ApplyPendingTerrainUpdates();
    }
    ClearMapEditorBenchSelection(*view);
    benchprogram::RunFrames(g_MapEditorRun, 1);
    if (raised == 0) {
        state.SkipWithError("the drag raised no tile");
        return;
    }
    state.counters["tiles"] = double(raised);
    state.SetLabel("brush " + std::to_string(brush));
}

void BM_ClothMapIcons(benchmark::State& state)
{
    CMapEditorViewWindow* view = PrepareMapEditorBenchEdit(state);
    if (view == nullptr) {
        return;
    }
    for (auto _ : state) {
        view->BuildClothMapIcons();
    }
    benchprogram::RunFrames(g_MapEditorRun, 1);
}

void BM_SaveWithThumbnail(benchmark::State& state)
{
    CMapEditorViewWindow* view = PrepareMapEditorBenchEdit(state);
    if (view == nullptr) {
        return;
    }
    std::vector<double> frames;
    bool written = true;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        view->RequestMapSave(MAP_EDITOR_BENCH_SAVE_NAME);
        uint32_t pass = 0;
        // The save runs at the next timer message, its thumbnail a few
        // frames later.
        bool began = false;
        for (; pass < MAP_EDITOR_BENCH_SAVE_PASSES; ++pass) {
            benchprogram::RunFrames(g_MapEditorRun, 1);
            began = began || view->IsThumbnailPending();
            if (began && !view->IsThumbnailPending()) {
                break;
            }
        }
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(double(ticks) / double(platform::GetPerformanceFrequency()));
        frames.push_back(double(pass + 1));
        written = written && began && pass < MAP_EDITOR_BENCH_SAVE_PASSES && !view->GetLastSavedMapPath().empty();
    }
    if (!written) {
        state.SkipWithError("the map or its thumbnail was not written");
        return;
    }
    state.counters["frames"] = benchfrontend::MeanOf(frames);
    state.SetLabel(view->GetLastSavedMapPath());
}

// The frames of the editor's window as they run, timed one by one.
std::vector<double> TimeMapEditorBenchFrames(benchmark::State& state)
{
    std::vector<double> frames;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        benchprogram::RunFrames(g_MapEditorRun, 1);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(double(ticks) / double(platform::GetPerformanceFrequency()));
        frames.push_back(benchfrontend::TicksToMs(ticks));
    }
    return frames;
}

void PressMapEditorBenchButton(CMapEditorWnd& editor, uint32_t control)
{
    editor.HandleMessage(&editor, MakeMWinMessage(MWIN_BUTTON_CLICKED, control), 0, 0);
}

void BM_WindowFrame(benchmark::State& state)
{
    CMapEditorViewWindow* view = PrepareMapEditorBenchEdit(state);
    if (view == nullptr) {
        return;
    }
    CMapEditorWnd& editor = *g_pMapEditorWnd;
    const bool panels = state.range(0) != 0;
    if (panels) {
        // The spawn options show for the NPC tool's kind each frame.
        editor.SelectToolKind(MapEditorToolKind::NPC);
        PressMapEditorBenchButton(editor, CMapEditorWnd::CONTROL_MAP_TOOLBAR_TOGGLE);
    } else {
        editor.SelectToolKind(MapEditorToolKind::POINTER);
        editor.HidePanelsForScreenshot(true);
    }
    benchprogram::RunFrames(g_MapEditorRun, MAP_EDITOR_BENCH_SETTLE_FRAMES);
    const std::vector<double> frames = TimeMapEditorBenchFrames(state);
    if (panels) {
        PressMapEditorBenchButton(editor, CMapEditorWnd::CONTROL_MAP_TOOLBAR_TOGGLE);
    } else {
        editor.HidePanelsForScreenshot(false);
    }
    editor.SelectToolKind(MapEditorToolKind::POINTER);
    benchprogram::RunFrames(g_MapEditorRun, MAP_EDITOR_BENCH_SETTLE_FRAMES);
    state.counters["p99_ms"] = benchfrontend::P99Of(frames);
    state.SetLabel(panels ? "the whole window over the 3D map" : "the view alone");
}

void BM_ToolListRebuild(benchmark::State& state)
{
    if (PrepareMapEditorBenchEdit(state) == nullptr) {
        return;
    }
    // Designs enough for a large mod's list, registered as the tile
    // editor registers a new one.
    for (uint32_t made = 0; CTileDesignManager::GetTileDesignCount() < MAP_EDITOR_BENCH_LIST_DESIGNS; ++made) {
        const std::string name = "TD_MapEditorBench_" + std::to_string(made);
        SmartPtr<CTileDesign> design;
        design.Attach(CTileDesignManager::CreateTileDesign(name.c_str(), name.c_str(), 1));
        if (!design) {
            state.SkipWithError("no tile design could be registered");
            return;
        }
    }
    CMapEditorWnd& editor = *g_pMapEditorWnd;
    editor.SelectToolKind(MapEditorToolKind::PROP);
    for (auto _ : state) {
        editor.RebuildToolList(-1);
    }
    state.counters["rows"] = double(editor.GetListEntries().size());
    editor.SelectToolKind(MapEditorToolKind::POINTER);
    benchprogram::RunFrames(g_MapEditorRun, MAP_EDITOR_BENCH_SETTLE_FRAMES);
    state.SetLabel(std::to_string(CTileDesignManager::GetTileDesignCount()) + " tile designs");
}

void BM_ClearMap(benchmark::State& state)
{
    CMapEditorViewWindow* view = PrepareMapEditorBenchEdit(state);
    if (view == nullptr) {
        return;
    }
    for (auto _ : state) {
        view->ClearMap(true);
        view->ApplyPendingTerrainUpdates();
    }
    benchprogram::RunFrames(g_MapEditorRun, 1);
    // Nothing is left of the world the rows above used.
    g_MapEditorRun.worldTiles = 0;
}

void RegisterMapEditorBenchRows()
{
    benchmark::RegisterBenchmark("BM_EditorFrame", &BM_EditorFrame)
        ->ArgNames({"tiles", "cloth"})
        ->Args({32, 0})
        ->Args({32, 1})
        ->Args({64, 0})
        ->Args({64, 1})
        ->Args({128, 0})
        ->Args({128, 1})
        ->Iterations(MAP_EDITOR_BENCH_FRAMES)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RectangleSelect", &BM_RectangleSelect)->Iterations(50)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WandSelect", &BM_WandSelect)->Iterations(50)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PaintStroke", &BM_PaintStroke)
        ->ArgName("brush")
        ->Arg(1)
        ->Arg(5)
        ->Arg(9)
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HeightDrag", &BM_HeightDrag)
        ->ArgName("brush")
        ->Arg(1)
        ->Arg(5)
        ->Arg(9)
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ClothMapIcons", &BM_ClothMapIcons)->Iterations(20)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SaveWithThumbnail", &BM_SaveWithThumbnail)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WindowFrame", &BM_WindowFrame)
        ->ArgName("panels")
        ->Arg(1)
        ->Arg(0)
        ->Iterations(MAP_EDITOR_BENCH_FRAMES)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ToolListRebuild", &BM_ToolListRebuild)->Iterations(20)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ClearMap", &BM_ClearMap)->Iterations(1)->Unit(benchmark::kMillisecond);
}

// The editor closed as its designer closes it: its world and map graphics
// go before the program's end.
void LeaveMapEditorBench()
{
    if (IsMapEditorBenchWindowShown()) {
        g_pMapEditorWnd->Close();
        benchprogram::RunFrames(g_MapEditorRun, MAP_EDITOR_BENCH_SETTLE_FRAMES);
    }
}

constexpr benchprogram::STitleBench MAP_EDITOR_BENCH = {
    .name = "MapEditorBench",
    .skippedRow = "BM_MapEditor",
    .rowDescription = "the editor's rows",
    .width = MAP_EDITOR_BENCH_WIDTH,
    .height = MAP_EDITOR_BENCH_HEIGHT,
    .frameSeconds = MAP_EDITOR_BENCH_FRAME_SECONDS,
    .startPasses = MAP_EDITOR_BENCH_START_PASSES,
    .registerRows = &RegisterMapEditorBenchRows,
    .leave = &LeaveMapEditorBench,
};
} // namespace

int main(int argc, char** argv)
{
    return benchprogram::RunTitleBenchMain(argc, argv, g_MapEditorRun, MAP_EDITOR_BENCH);
}
