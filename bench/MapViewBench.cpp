// The world map view's costs in the game program itself, under a virtual
// display (xvfb-run -a MapViewBench). The program runs in process as a
// player starts it (RunGameProgram with "-W -QUICKSTART") in a fresh user
// folder: the default preferences, with the quick start's map set to the
// sample map Marchlands (64 x 64; else the quick start draws one at random)
// and the random numbers seeded with 1 once the quick start is set up. It
// draws on the main thread through Mesa's llvmpipe, each frame 1/60 s of the
// program's time and drawn at once (the frame limiter's pacing left out, as
// shellplay's fixed time step leaves it out). The benchmarks run from the
// message loop's pass hook, 30 frames after the quick start's view has its
// map graphics and effects. Each iteration is timed by hand (the Time column
// is the mean of those times); what runs between two iterations is not.
//
// - BM_QuickStartFrame: 300 of the program's frames (a pass of the message
//   loop: the game's update, the view's tick, the window tree and its draw
//   nodes, the task pass, the drawn and presented frame) over the quick
//   start's world map as it first shows (ms a frame, p99_ms; draw_calls a
//   frame); then 300 such frames with the map hidden (no_map_ms: the
//   program's own frame with nothing to draw) and 300 empty frames of the
//   draw manager (an empty tree through the task pass, the render and the
//   present: empty_ms). x_empty is the map's frame over the empty one. It
//   must run first: the rows after it leave the quick start's game.
// - BM_Hover/map:M/units:N/grid:G: the hover of a pixel, on generated
//   continents maps of 32 x 32 (M 0), 128 x 128 (1) and 192 x 128 tiles (2).
//   256 x 256 is refused ("a map of 256 x 256 tiles fits no map grid"): the
//   largest grid the game takes, 192 x 128, stands in for it. Each map is a
//   new game begun through the game's own restart (RestartGame, the
//   world-creation process, the view's map graphics built in their
//   processes), the quick start's local player and first opponent on it.
//   The bench gives the local player N units, the eight sample peoples'
//   single figures in turn (the world's CreateUnit; their figures built
//   through the game's scene sink by the view's update), one a tile on the
//   tiles nearest the map's middle, whatever their ground. The camera looks
//   at the middle at camera preset 3's pitch and heading, its distance grown
//   by a tenth from 1,000 until every figure lies inside the window (in_view
//   the figures inside it; the label gives the distance), with the cloth
//   map's threshold (the player's "TacticalMapZoom") lowered to 10 so that
//   the view stays 3D. A hover is GetGroundPoint (the terrain's ray test),
//   then PickObjectAt without the ground's fall-back (the scene's pickable
//   nodes through PickSelectableNode), at one pixel: G 0 the middle of each
//   figure in turn, G 1 the 32 x 24 pixels of a grid over the window; 2,000
//   hovers a row. us a hover (Time the mean, p99_us the 99th percentile),
//   its two parts (ground_us, pick_us; pick_p99_us), hits the share of
//   hovers that picked an object, aimed_hits (G 0) the share that picked the
//   very unit aimed at, on_terrain the share whose ground point lay on the
//   terrain (the others fell beyond the map's edge).
// - BM_UpdateTick/units:N/walking:W: the view's update tick, OnUpdateTick(16)
//   (its Update(float): every object's sight and graphic requests; the
//   scene's update; the camera and what follows it), over N units on the
//   192 x 128 map in a game of its own: one a lane of two walkable tiles
//   (x even and x + 1, nothing on them, no other player's land), the lanes
//   nearest the middle first; the camera at preset 3's pitch 5,000 from the
//   middle (in_view the figures inside the window). W 0: they stand. W 1: each
//   walks its lane to and fro as an order sends it (SetDestinationTile, the
//   owner's list of units to walk), sent back at each end while it is on
//   screen; off screen a unit steps at once (the game's rule), so those
//   stand at their lane's other end after the first frame; walking is the
//   units in the middle of a step, a frame's mean. 300 ticks (ms a tick,
//   p99_ms), each followed, untimed, by one of the program's frames with the
//   map hidden, so that nothing ticks the view twice or draws it
//   (frame_rest_ms: the game's update that walks the units, the task pass,
//   an empty drawn frame); then 60 frames more with the view's Update and
//   the scene's update timed apart (update_ms, scene_ms).
// - BM_SelectionRingRebuild: 20 selection rings of a tile over the middle
//   of the map shown last, each moved and updated every frame, which
//   builds its mesh on the ground again (us a rebuild, p99_us); 300 frames.
//
// Once the program has gone, the mini-map's rows run over worlds of their
// own on the null device, as the mini-map's tests build theirs: maps of
// 64 x 64, 128 x 128, 192 x 128 and 256 x 256 tiles (width:W/height:H),
// every tile known, most owned, a unit every 8 x 8 tiles, the install's
// layout with a 256 x 256 overlay; 100 calls a row, ms a call. The map data
// takes no grid over 192 x 128 tiles, so the 256 x 256 world has none: its
// tiles have no terrain and take the default colour.
// - BM_MiniMapRedraw: RedrawMiniMap, the whole map painted into a new
//   picture; between calls, untimed, the window's update and the copies.
// - BM_MiniMapFrustum: UpdateViewFrustum, the world camera's outline on the
//   overlay, the camera a tile further east each call (outline_px).
// - BM_MiniMapCopy: a run of CMiniMapTask and CDrawViewFrustumTask, the
//   pictures into their textures (map_ms, overlay_ms).
//
// The machine counts: llvmpipe draws on every core it finds, so a frame's
// time follows the cores other work leaves free; a hover and a tick are the
// main thread's alone. The recorded run's figures and machine are in
// docs/tools.md.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUNDERMOOR_BENCH=ON
//   cmake --build build/bench --target MapViewBench
//   xvfb-run -a build/bench/bench/MapViewBench

#include "BenchNullDrawManager.h"

#include "engine/BasicGameObject.h"
#include "engine/BoundingBox.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWin.h"
#include "engine/ICamera.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/Shell/EntryPoint.h"
#include "engine/TerritoryGrid.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvaneDrawManager.h"
#include "game/OrvaneShell.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/SelectionGraphic.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MiniMapWnd.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/PlayerSettings.h"
#include "game/Tasks/DrawViewFrustumTask.h"
#include "game/Tasks/MiniMapPixels.h"
#include "game/Tasks/MiniMapTask.h"
#include "game/World/World.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "platform/os/Clock.h"
#include "platform/os/CrtRandom.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "tools/common/ToolFrameLimiter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
constexpr float MAP_VIEW_BENCH_FRAME_SECONDS = 1.0f / 60.0f;
constexpr uint32_t MAP_VIEW_BENCH_FRAME_MS = 16;
// The quick start and each new game may take this many frames to show.
constexpr uint32_t MAP_VIEW_BENCH_START_PASSES = 20000;
// Frames after the view is ready: its first focus and fade run out.
constexpr uint32_t MAP_VIEW_BENCH_SETTLE_FRAMES = 30;
constexpr uint32_t MAP_VIEW_BENCH_SEED = 1;
// The quick start's map, as the set-up screens leave it chosen.
constexpr const char* MAP_VIEW_BENCH_QUICK_START_MAP = "Marchlands";
// The generated maps: continents of the small map type, sized in sectors
// of 16 tiles; 12 x 8 (192 x 128) is the largest grid the game takes.
constexpr const char* MAP_VIEW_BENCH_MAP_TYPE = "TinyMaps";
constexpr const char* MAP_VIEW_BENCH_MAP_STYLE = "TinyMaps_Continents";
struct SMapViewBenchMap
{
    int32_t sectorsAcross;
    int32_t sectorsDown;
};
constexpr SMapViewBenchMap MAP_VIEW_BENCH_MAPS[] = {{2, 2}, {8, 8}, {12, 8}};
constexpr int32_t MAP_VIEW_BENCH_LARGEST_MAP = 2;
constexpr int32_t MAP_VIEW_BENCH_SECTOR_TILES = 16;
static_assert(uint32_t(MAP_VIEW_BENCH_MAPS[MAP_VIEW_BENCH_LARGEST_MAP].sectorsAcross * MAP_VIEW_BENCH_SECTOR_TILES *
                       MAP_VIEW_BENCH_MAPS[MAP_VIEW_BENCH_LARGEST_MAP].sectorsDown * MAP_VIEW_BENCH_SECTOR_TILES) ==
                  CMapData::MAX_TILES,
              "the largest map is the largest grid the game takes");
// The units the bench adds, in turn: the sample peoples' single figures.
constexpr const char* MAP_VIEW_BENCH_UNIT_TYPES[] = {"Human_Male",    "Human_Female",    "Fenling_Male",
                                                     "Fenling_Female", "Stonekin_Male",  "Stonekin_Female",
                                                     "Ashborn_Male",   "Ashborn_Female"};
// The cloth map's threshold while the bench's units stand (the player's
// "TacticalMapZoom", in hundredths of the zoom range): low enough that a
// thousand units fit in the 3D view.
constexpr int32_t MAP_VIEW_BENCH_CLOTH_ZOOM = 10;
// The camera over the units: preset 3's pitch and heading, the distance
// grown until every unit lies inside the window.
constexpr float MAP_VIEW_BENCH_PITCH = 1.25f;
constexpr float MAP_VIEW_BENCH_HEADING = 4.713f;
constexpr float MAP_VIEW_BENCH_FIRST_DISTANCE = 1000.0f;
constexpr float MAP_VIEW_BENCH_DISTANCE_STEP = 1.1f;
constexpr float MAP_VIEW_BENCH_UPDATE_DISTANCE = 5000.0f;
// A unit's moves while it walks: never spent within a run.
constexpr int32_t MAP_VIEW_BENCH_MOVES = 1000000;

enum class EMapViewBenchLayout
{
    None,
    EveryTile,   // one a tile, the tiles nearest the map's middle, whatever their ground
    Lanes,       // one a lane of two walkable tiles (x even, x + 1), the nearest lanes first
};

// A unit the bench made, the tile it stands on and the other end of its
// lane (the same tile outside the lanes' layout).
struct SMapViewBenchUnit
{
    SmartPtr<CUnit> unit;   // let go before the world that lists it is rebuilt
    int32_t homeX = 0;
    int32_t homeY = 0;
    int32_t otherX = 0;
    int32_t otherY = 0;
    bool towardOther = false;
    bool sent = false;   // ordered since the walks began
};

// What the program shows now.
struct SMapViewBenchScene
{
    int32_t map = -1;   // an index of MAP_VIEW_BENCH_MAPS; -1 the quick start's
    EMapViewBenchLayout layout = EMapViewBenchLayout::None;
    std::vector<SMapViewBenchUnit> units;
    std::vector<uint8_t> taken;   // a tile a byte, row by row: a bench unit's or its lane's
    int32_t centreX = 0;
    int32_t centreY = 0;
};

struct SMapViewBenchRun
{
    CBasicGameShell* shell = nullptr;
    uint32_t passes = 0;
    uint32_t readyPasses = 0;
    bool seeded = false;
    bool paced = false;
    bool started = false;
    bool finished = false;
    bool quit = false;
    SMapViewBenchScene scene;
};
SMapViewBenchRun g_Run;

double MapViewBenchMs(int64_t ticks)
{
    return 1000.0 * double(ticks) / double(platform::GetPerformanceFrequency());
}

double MapViewBenchSeconds(int64_t ticks)
{
    return double(ticks) / double(platform::GetPerformanceFrequency());
}

// The share of the samples at or below the value: the 99th percentile of
// 2,000 hovers is the 20th slowest.
double MapViewBenchPercentile(std::vector<double> samples, double share)
{
    if (samples.empty()) {
        return 0.0;
    }
    std::sort(samples.begin(), samples.end());
    const size_t index = std::min(samples.size() - 1, size_t(std::ceil(share * double(samples.size()))) - 1);
    return samples[index];
}

double MapViewBenchMean(const std::vector<double>& samples)
{
    double sum = 0.0;
    for (double sample : samples) {
        sum += sample;
    }
    return samples.empty() ? 0.0 : sum / double(samples.size());
}

bool IsMapViewBenchReady()
{
    const CMainMapViewWindow* view = CurrentMainMapView;
    return GetWorld() != nullptr && GetShellGameContext().IsWorldRunning() && !IsCreateWorldProcessRunning() &&
           view != nullptr && view->IsMapGfxInitialized() && view->AreEffectsSetUp() && !view->IsHidden(true);
}

// The program's frames from inside a benchmark; false once the quit came.
bool RunMapViewBenchFrames(uint32_t frames)
{
    for (uint32_t frame = 0; frame < frames && !g_Run.quit; ++frame) {
        if (!RunMessageLoopPass(*g_Run.shell)) {
            g_Run.quit = true;
        }
    }
    return !g_Run.quit;
}

// Frames of the program with the map hidden, the view's update tick given
// by hand before each: the scene takes up what changed (new figures, a
// camera move) and the draw tasks load their models, without the seconds a
// drawn frame of a thousand figures takes on the software renderer.
bool SettleMapViewBenchScene(uint32_t frames)
{
    CMainMapViewWindow* view = CurrentMainMapView;
    view->Hide();
    for (uint32_t frame = 0; frame < frames && !g_Run.quit; ++frame) {
        view->OnUpdateTick(MAP_VIEW_BENCH_FRAME_MS);
        RunMapViewBenchFrames(1);
    }
    view->Show();
    return !g_Run.quit;
}

// A new game on the generated map through the game's restart: the quick
// start's local player and its first opponent, the rest of its settings.
bool StartMapViewBenchMap(int32_t map, std::string& failure)
{
    const SMapViewBenchMap& size = MAP_VIEW_BENCH_MAPS[map];
    CGameContext& context = GetShellGameContext();
    SmartPtr<CMapType> type;
    type.Attach(FindMapTypeByName(MAP_VIEW_BENCH_MAP_TYPE));
    SmartPtr<CMapTypeStyleData> style;
    if (type) {
        style.Attach(type->GetStyleByName(MAP_VIEW_BENCH_MAP_STYLE));
    }
    CGameSettings* game = context.GetGameSettings();
    if (!style || game == nullptr) {
        failure = "no map type, map style or game settings for a generated map";
        return false;
    }
    SmartPtr<CMapSettings> settings(new CMapSettings());
    settings->PrepareForGeneration(type.Get(), style.Get(), int32_t(MAP_VIEW_BENCH_SEED));
    settings->SetSectorSize(size.sectorsAcross, size.sectorsDown);
    context.SetMapSettings(settings.Get());
    // A small map has start places for few players.
    SmartPtr<CPlayerSettings> opponent;
    if (game->GetComputerPlayerCount() > 0) {
        opponent.Attach(game->GetComputerPlayerSettings(0));
    }
    game->ClearComputerPlayers();
    if (opponent) {
        game->AddComputerPlayerSettings(opponent.Get());
    }
    g_Run.scene = SMapViewBenchScene();
    g_Run.scene.map = map;
    RestartGame();
    const int32_t tilesAcross = size.sectorsAcross * MAP_VIEW_BENCH_SECTOR_TILES;
    const int32_t tilesDown = size.sectorsDown * MAP_VIEW_BENCH_SECTOR_TILES;
    uint32_t ready = 0;
    for (uint32_t pass = 0; pass < MAP_VIEW_BENCH_START_PASSES && ready < MAP_VIEW_BENCH_SETTLE_FRAMES; ++pass) {
        if (!RunMapViewBenchFrames(1)) {
            failure = "the program quit";
            return false;
        }
        const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        const bool shown = IsMapViewBenchReady() && mapper != nullptr && mapper->GetMapWidth() == tilesAcross &&
                           mapper->GetMapHeight() == tilesDown;
        ready = shown ? ready + 1 : 0;
    }
    if (ready < MAP_VIEW_BENCH_SETTLE_FRAMES) {
        failure = "the generated map was not shown within the frames allowed";
        return false;
    }
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    g_Run.scene.taken.assign(size_t(mapper->GetMapWidth() * mapper->GetMapHeight()), 0);
    g_Run.scene.centreX = mapper->GetMapWidth() / 2;
    g_Run.scene.centreY = mapper->GetMapHeight() / 2;
    // The player's option, as the display settings change it in game.
    if (CPrefs* prefs = GetPrefs()) {
        prefs->SetInt("Display", "TacticalMapZoom", MAP_VIEW_BENCH_CLOTH_ZOOM);
    }
    CurrentMainMapView->ApplySceneLODThresholds();
    return true;
}

// A lane's tile: ground a unit walks on, with nothing on it to meet (a
// hut, a camp, a city) and no other player's land to be refused.
bool IsMapViewBenchLaneTile(const CMapData& mapData, CSectorMapper& mapper, int32_t x, int32_t y, int32_t local)
{
    const int32_t category = mapData.GetTileTerrainCategory(x, y);
    if (category != TERRAIN_CATEGORY_LAND && category != TERRAIN_CATEGORY_FOREST &&
        category != TERRAIN_CATEGORY_BEACH && category != TERRAIN_CATEGORY_COASTAL) {
        return false;
    }
    const int32_t owner = mapper.GetTileOwner(x, y);
    if (owner != -1 && owner != local) {
        return false;
    }
    std::vector<CBasicGameObject*> objects;
    mapper.CollectObjectsAtTile(x, y, 0, objects);
    for (CBasicGameObject* object : objects) {
        object->Release();
    }
    return objects.empty();
}

// The tiles nearest the map's middle first (by distance, then row, then
// column, so that every run places alike).
std::vector<std::pair<int32_t, int32_t>> ListMapViewBenchTiles(int32_t width, int32_t height, int32_t centreX,
                                                               int32_t centreY)
{
    std::vector<std::pair<int32_t, int32_t>> tiles;
    tiles.reserve(size_t(width * height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            tiles.emplace_back(x, y);
        }
    }
    const auto distance = [centreX, centreY](const std::pair<int32_t, int32_t>& tile) {
        const int32_t dx = tile.first - centreX;
        const int32_t dy = tile.second - centreY;
        return dx * dx + dy * dy;
    };
    std::stable_sort(tiles.begin(), tiles.end(), [&distance](const auto& a, const auto& b) {
        return distance(a) < distance(b);
    });
    return tiles;
}

// Units of the local player up to the count, in the scene's layout; their
// figures are built by the frames that follow.
bool AddMapViewBenchUnits(EMapViewBenchLayout layout, size_t count, std::string& failure)
{
    SMapViewBenchScene& scene = g_Run.scene;
    if (scene.layout != EMapViewBenchLayout::None && scene.layout != layout) {
        failure = "the map holds units of another layout";
        return false;
    }
    scene.layout = layout;
    CWorld* world = GetWorld();
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    const CMapData* mapData = world != nullptr ? world->PeekMapData() : nullptr;
    std::vector<SmartPtr<CUnitType>> types;
    for (const char* name : MAP_VIEW_BENCH_UNIT_TYPES) {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name));
        if (!type) {
            failure = "no unit type " + std::string(name);
            return false;
        }
        types.push_back(type);
    }
    if (mapData == nullptr || mapper == nullptr || world->GetLocalPlayer() == nullptr) {
        failure = "no map or no local player";
        return false;
    }
    const int32_t width = mapper->GetMapWidth();
    const int32_t height = mapper->GetMapHeight();
    const auto taken = [&scene, width](int32_t x, int32_t y) -> uint8_t& { return scene.taken[size_t(y * width + x)]; };
    for (const auto& [x, y] : ListMapViewBenchTiles(width, height, scene.centreX, scene.centreY)) {
        if (scene.units.size() >= count) {
            break;
        }
        SMapViewBenchUnit unit;
        unit.homeX = x;
        unit.homeY = y;
        unit.otherX = x;
        unit.otherY = y;
        if (taken(x, y) != 0) {
            continue;
        }
        if (layout == EMapViewBenchLayout::Lanes) {
            if (x % 2 != 0 || x + 1 >= width || taken(x + 1, y) != 0 ||
                !IsMapViewBenchLaneTile(*mapData, *mapper, x, y, world->LocalPlayerIndex) ||
                !IsMapViewBenchLaneTile(*mapData, *mapper, x + 1, y, world->LocalPlayerIndex)) {
                continue;
            }
            unit.otherX = x + 1;
        }
        SmartPtr<CWorldUnit> made;
        CUnitType* type = types[scene.units.size() % types.size()].Get();
        made.Attach(world->CreateUnit(world->LocalPlayerIndex, "", x, y, type, 1, -1, -1));
        if (!made) {
            failure = "the world made no unit";
            return false;
        }
        unit.unit = dynamic_cast<CUnit*>(made.Get());
        if (!unit.unit) {
            failure = "the world made a unit of another class";
            return false;
        }
        taken(unit.homeX, unit.homeY) = 1;
        taken(unit.otherX, unit.otherY) = 1;
        scene.units.push_back(unit);
    }
    if (scene.units.size() < count) {
        failure = "the map has room for " + std::to_string(scene.units.size()) + " units only";
        return false;
    }
    // The figures are made in the view's update and their models by draw tasks.
    return SettleMapViewBenchScene(MAP_VIEW_BENCH_SETTLE_FRAMES);
}

// The middle of a unit's figure in the scene (height second): a ray through
// the figure's feet may pass beside its legs.
bool GetMapViewBenchFigureCentre(const CBasicGameObject& unit, GFXVector3& out)
{
    SmartPtr<CSceneNode> figure;
    figure.Attach(unit.GetGraphic());
    if (!figure) {
        return false;
    }
    CBoundingBox box;
    GFXMatrix world;
    figure->GetLocalBoundingBox(&box);
    figure->GetWorldMatrix(&world);
    out = TransformCoord(box.GetCenter(), world);
    return true;
}

bool IsInsideMapViewBenchWindow(const CMainMapViewWindow& view, float x, float y)
{
    const GFXViewport& viewport = view.GetViewport();
    return x >= float(viewport.x) && y >= float(viewport.y) && x < float(viewport.x + viewport.width) &&
           y < float(viewport.y + viewport.height);
}

// The window pixels of the bench units' figures (those inside the window).
std::vector<std::pair<int16_t, int16_t>> ListMapViewBenchUnitPixels(const CMainMapViewWindow& view,
                                                                     std::vector<const CUnit*>* aimed = nullptr)
{
    std::vector<std::pair<int16_t, int16_t>> pixels;
    for (const SMapViewBenchUnit& unit : g_Run.scene.units) {
        GFXVector3 centre;
        float x = 0.0f;
        float y = 0.0f;
        if (!GetMapViewBenchFigureCentre(*unit.unit, centre)) {
            continue;
        }
        view.WorldToScreen(centre, &x, &y);
        if (IsInsideMapViewBenchWindow(view, x, y)) {
            pixels.emplace_back(int16_t(std::lround(x)), int16_t(std::lround(y)));
            if (aimed != nullptr) {
                aimed->push_back(unit.unit.Get());
            }
        }
    }
    return pixels;
}

// The camera over the map's middle at the bench's pitch and heading; at the
// distance given, or (0) the nearest at which every bench unit lies inside
// the window.
void PlaceMapViewBenchCamera(float distance)
{
    CMainMapViewWindow* view = CurrentMainMapView;
    ICamera* camera = view->GetCamera();
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    const float targetX = (float(g_Run.scene.centreX) + 0.5f) * float(mapper->GetTileWidth());
    const float targetY = (float(g_Run.scene.centreY) + 0.5f) * float(mapper->GetTileHeight());
    camera->StopMotion();
    camera->SetFreeMode(false);
    camera->SetRotation(MAP_VIEW_BENCH_PITCH, MAP_VIEW_BENCH_HEADING);
    camera->MoveTargetTo(targetX, targetY, true);
    const auto place = [view, camera](float at) {
        camera->SetZoom(at, true);
        camera->Update(0.0f);
        view->UpdateView();
    };
    if (distance > 0.0f) {
        place(distance);
    } else {
        const size_t wanted = g_Run.scene.units.size();
        for (float at = MAP_VIEW_BENCH_FIRST_DISTANCE; at <= CMainMapViewWindow::MAX_ZOOM_DISTANCE;
             at *= MAP_VIEW_BENCH_DISTANCE_STEP) {
            place(at);
            if (ListMapViewBenchUnitPixels(*view).size() >= wanted) {
                break;
            }
        }
    }
    view->UpdateClothMapMode(1);
}

std::string DescribeMapViewBenchScene()
{
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    const CMainMapViewWindow* view = CurrentMainMapView;
    char text[256] = "";
    if (mapper != nullptr && view != nullptr && view->GetCamera() != nullptr) {
        const GFXViewport& viewport = view->GetViewport();
        std::snprintf(text, sizeof(text), "%dx%d tiles, %ux%u view, eye %.0f away", mapper->GetMapWidth(),
                      mapper->GetMapHeight(), unsigned(viewport.width), unsigned(viewport.height),
                      double(view->GetCamera()->GetZoom()));
    }
    return text;
}

// The scene the benchmark asks for, made from what stands now.
bool PrepareMapViewBenchScene(int32_t map, EMapViewBenchLayout layout, size_t count, std::string& failure)
{
    SMapViewBenchScene& scene = g_Run.scene;
    const bool sameMap = scene.map == map && (scene.layout == EMapViewBenchLayout::None || scene.layout == layout) &&
                         scene.units.size() <= count;
    if (!sameMap && !StartMapViewBenchMap(map, failure)) {
        return false;
    }
    return AddMapViewBenchUnits(layout, count, failure);
}

constexpr int64_t MAP_VIEW_BENCH_QUICK_START_FRAMES = 300;

// The quick start's frame: the program's pass with the map shown, against
// the same pass with the map hidden and against the draw manager's empty
// frame.
void BM_QuickStartFrame(benchmark::State& state)
{
    CMainMapViewWindow* view = CurrentMainMapView;
    CDrawManager* drawManager = GetDrawManager();
    if (g_Run.scene.map != -1 || view == nullptr || drawManager == nullptr) {
        state.SkipWithError("the quick start's game no longer runs (run this benchmark first)");
        return;
    }
    std::vector<double> shown;
    uint64_t drawCalls = 0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        RunMapViewBenchFrames(1);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(MapViewBenchSeconds(ticks));
        shown.push_back(MapViewBenchMs(ticks));
        drawCalls += drawManager->GetLastFrameDrawCalls();
    }
    const size_t frames = shown.size();
    view->Hide();
    RunMapViewBenchFrames(MAP_VIEW_BENCH_SETTLE_FRAMES);
    std::vector<double> hidden;
    for (size_t frame = 0; frame < frames; ++frame) {
        const int64_t start = platform::GetPerformanceCounter();
        RunMapViewBenchFrames(1);
        hidden.push_back(MapViewBenchMs(platform::GetPerformanceCounter() - start));
    }
    std::vector<double> empty;
    for (size_t frame = 0; frame < frames; ++frame) {
        const int64_t start = platform::GetPerformanceCounter();
        drawManager->SetNextRootNode(TakeNode());
        drawManager->RunTaskPass();
        drawManager->RenderFrame();
        drawManager->ReleaseQueuedObjects();
        empty.push_back(MapViewBenchMs(platform::GetPerformanceCounter() - start));
    }
    view->Show();
    RunMapViewBenchFrames(MAP_VIEW_BENCH_SETTLE_FRAMES);
    const double shownMs = MapViewBenchMean(shown);
    const double emptyMs = MapViewBenchMean(empty);
    state.counters["p99_ms"] = MapViewBenchPercentile(shown, 0.99);
    state.counters["no_map_ms"] = MapViewBenchMean(hidden);
    state.counters["empty_ms"] = emptyMs;
    state.counters["x_empty"] = emptyMs > 0.0 ? shownMs / emptyMs : 0.0;
    state.counters["draw_calls"] = frames > 0 ? double(drawCalls) / double(frames) : 0.0;
    state.SetLabel(DescribeMapViewBenchScene());
}
BENCHMARK(BM_QuickStartFrame)
    ->Iterations(MAP_VIEW_BENCH_QUICK_START_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Hovers over the units (aim 0, each unit's figure in turn) or over a grid
// of the window's pixels (aim 1): the ground point, then the node pick.
constexpr int32_t MAP_VIEW_BENCH_GRID_ACROSS = 32;
constexpr int32_t MAP_VIEW_BENCH_GRID_DOWN = 24;
constexpr int64_t MAP_VIEW_BENCH_HOVERS = 2000;

void BM_Hover(benchmark::State& state)
{
    const int32_t map = int32_t(state.range(0));
    const size_t count = size_t(state.range(1));
    const bool grid = state.range(2) != 0;
    std::string failure;
    if (!PrepareMapViewBenchScene(map, EMapViewBenchLayout::EveryTile, count, failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    PlaceMapViewBenchCamera(0.0f);
    SettleMapViewBenchScene(MAP_VIEW_BENCH_SETTLE_FRAMES);
    CMainMapViewWindow* view = CurrentMainMapView;
    std::vector<const CUnit*> aimed;
    const std::vector<std::pair<int16_t, int16_t>> unitPixels = ListMapViewBenchUnitPixels(*view, &aimed);
    std::vector<std::pair<int16_t, int16_t>> pixels = unitPixels;
    if (grid) {
        pixels.clear();
        aimed.clear();
        const GFXViewport& viewport = view->GetViewport();
        for (int32_t row = 0; row < MAP_VIEW_BENCH_GRID_DOWN; ++row) {
            for (int32_t column = 0; column < MAP_VIEW_BENCH_GRID_ACROSS; ++column) {
                pixels.emplace_back(
                    int16_t(viewport.x + (2 * column + 1) * viewport.width / (2 * MAP_VIEW_BENCH_GRID_ACROSS)),
                    int16_t(viewport.y + (2 * row + 1) * viewport.height / (2 * MAP_VIEW_BENCH_GRID_DOWN)));
            }
        }
    }
    if (pixels.empty()) {
        state.SkipWithError("no unit lies inside the window");
        return;
    }
    std::vector<double> hovers;
    std::vector<double> grounds;
    std::vector<double> picks;
    hovers.reserve(size_t(state.max_iterations));
    size_t next = 0;
    int64_t hits = 0;
    int64_t groundHits = 0;
    int64_t aimedHits = 0;
    for (auto _ : state) {
        const auto [x, y] = pixels[next];
        const CUnit* target = next < aimed.size() ? aimed[next] : nullptr;
        next = (next + 1) % pixels.size();
        float ground[3] = {0.0f, 0.0f, 0.0f};
        const int64_t start = platform::GetPerformanceCounter();
        view->GetGroundPoint(ground, x, y);
        const int64_t grounded = platform::GetPerformanceCounter();
        CBasicGameObject* picked = view->PickObjectAt(x, y, 0);
        const int64_t end = platform::GetPerformanceCounter();
        if (picked != nullptr) {
            ++hits;
            aimedHits += picked == target ? 1 : 0;
            picked->Release();
        }
        if (ground[2] != 0.0f) {
            ++groundHits;
        }
        state.SetIterationTime(MapViewBenchSeconds(end - start));
        hovers.push_back(1000.0 * MapViewBenchMs(end - start));
        grounds.push_back(1000.0 * MapViewBenchMs(grounded - start));
        picks.push_back(1000.0 * MapViewBenchMs(end - grounded));
    }
    const double done = double(std::max<size_t>(hovers.size(), 1));
    state.counters["p99_us"] = MapViewBenchPercentile(hovers, 0.99);
    state.counters["ground_us"] = MapViewBenchMean(grounds);
    state.counters["pick_us"] = MapViewBenchMean(picks);
    state.counters["pick_p99_us"] = MapViewBenchPercentile(picks, 0.99);
    state.counters["hits"] = double(hits) / done;
    if (!grid) {
        state.counters["aimed_hits"] = double(aimedHits) / done;
    }
    state.counters["on_terrain"] = double(groundHits) / done;
    state.counters["in_view"] = double(unitPixels.size());
    state.SetLabel(DescribeMapViewBenchScene());
}

void AddMapViewBenchHoverArgs(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"map", "units", "grid"});
    for (int32_t map = 0; map < int32_t(std::size(MAP_VIEW_BENCH_MAPS)); ++map) {
        for (int64_t units : {100, 1000}) {
            for (int64_t grid : {0, 1}) {
                bench->Args({map, units, grid});
            }
        }
    }
}
BENCHMARK(BM_Hover)
    ->Apply(AddMapViewBenchHoverArgs)
    ->Iterations(MAP_VIEW_BENCH_HOVERS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The view's update tick over the bench's units standing (0) or walking
// their lanes (1), with the map hidden so that the program's frame between
// two ticks neither ticks the view again nor draws it.
constexpr int64_t MAP_VIEW_BENCH_UPDATE_FRAMES = 300;
constexpr int64_t MAP_VIEW_BENCH_SPLIT_FRAMES = 60;

// Standing: every walk cancelled. Walking: a unit in view that reached one
// end of its lane is sent to the other, its moves topped up. Off screen a
// unit steps at once (the game's rule for what no one sees): sent once, it
// stands at the other end from the next frame on, as a unit off screen
// would between its orders. walking counts the units in the middle of a
// step.
void SendMapViewBenchUnits(bool walk, int64_t& walking)
{
    CWorld* world = GetWorld();
    walking = 0;
    for (SMapViewBenchUnit& unit : g_Run.scene.units) {
        CUnit& made = *unit.unit;
        if (!walk) {
            if (made.HasDestination() || made.IsMovingAlongPath()) {
                made.CancelMove();
            }
            unit.sent = false;
            continue;
        }
        if (made.IsMovingAlongPath()) {
            ++walking;
        }
        if (made.HasDestination() || (unit.sent && !made.IsOnScreen())) {
            continue;
        }
        unit.sent = true;
        unit.towardOther = !unit.towardOther;
        made.SetMovesLeft(MAP_VIEW_BENCH_MOVES);
        if (unit.towardOther) {
            made.SetDestinationTile(unit.otherX, unit.otherY);
        } else {
            made.SetDestinationTile(unit.homeX, unit.homeY);
        }
        // Listed with its owner's units to walk, as a unit ordered out of
        // a city is: the lists were made at the turn's start.
        if (CPlayer* owner = world->GetPlayer(made.GetOwner())) {
            owner->UpdateUnitAwaitingOrders(&made);
        }
    }
}

void BM_UpdateTick(benchmark::State& state)
{
    const size_t count = size_t(state.range(0));
    const bool walk = state.range(1) != 0;
    std::string failure;
    if (!PrepareMapViewBenchScene(MAP_VIEW_BENCH_LARGEST_MAP, EMapViewBenchLayout::Lanes, count, failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    PlaceMapViewBenchCamera(MAP_VIEW_BENCH_UPDATE_DISTANCE);
    CMainMapViewWindow* view = CurrentMainMapView;
    const size_t inView = ListMapViewBenchUnitPixels(*view).size();
    int64_t walking = 0;
    SendMapViewBenchUnits(walk, walking);
    SettleMapViewBenchScene(MAP_VIEW_BENCH_SETTLE_FRAMES);
    view->Hide();
    std::vector<double> ticks;
    std::vector<double> rest;
    int64_t walkers = 0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        view->OnUpdateTick(MAP_VIEW_BENCH_FRAME_MS);
        const int64_t ticked = platform::GetPerformanceCounter();
        RunMapViewBenchFrames(1);
        const int64_t framed = platform::GetPerformanceCounter();
        SendMapViewBenchUnits(walk, walking);
        walkers += walking;
        state.SetIterationTime(MapViewBenchSeconds(ticked - start));
        ticks.push_back(MapViewBenchMs(ticked - start));
        rest.push_back(MapViewBenchMs(framed - ticked));
    }
    // The tick's two large parts apart, over frames of their own: the view's
    // Update (every object's sight and graphic requests) and the scene's.
    std::vector<double> updates;
    std::vector<double> scenes;
    for (int64_t frame = 0; frame < MAP_VIEW_BENCH_SPLIT_FRAMES; ++frame) {
        const int64_t start = platform::GetPerformanceCounter();
        view->Update(MAP_VIEW_BENCH_FRAME_SECONDS);
        const int64_t updated = platform::GetPerformanceCounter();
        view->GetScene()->Update(MAP_VIEW_BENCH_FRAME_SECONDS);
        const int64_t scened = platform::GetPerformanceCounter();
        updates.push_back(MapViewBenchMs(updated - start));
        scenes.push_back(MapViewBenchMs(scened - updated));
        RunMapViewBenchFrames(1);
        SendMapViewBenchUnits(walk, walking);
    }
    view->Show();
    SendMapViewBenchUnits(false, walking);
    SettleMapViewBenchScene(MAP_VIEW_BENCH_SETTLE_FRAMES);
    state.counters["p99_ms"] = MapViewBenchPercentile(ticks, 0.99);
    state.counters["frame_rest_ms"] = MapViewBenchMean(rest);
    state.counters["update_ms"] = MapViewBenchMean(updates);
    state.counters["scene_ms"] = MapViewBenchMean(scenes);
    state.counters["walking"] = ticks.empty() ? 0.0 : double(walkers) / double(ticks.size());
    state.counters["in_view"] = double(inView);
    state.SetLabel(DescribeMapViewBenchScene());
}
BENCHMARK(BM_UpdateTick)
    ->ArgNames({"units", "walking"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Iterations(MAP_VIEW_BENCH_UPDATE_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Selection rings moving every frame, as the rings of 20 walking units do:
// each frame every ring is placed a little further east (its SetWorldMatrix
// marks its mesh dirty) and updated, which builds its 1,024 vertices on the
// ground again (a height sample each) and queues their upload. us a
// rebuild (Time the mean of a frame's 20 updates, p99_us the 99th
// percentile of single rebuilds); between frames, untimed, one of the
// program's frames with the map hidden runs the uploads.
constexpr size_t MAP_VIEW_BENCH_RINGS = 20;
constexpr int64_t MAP_VIEW_BENCH_RING_FRAMES = 300;
constexpr float MAP_VIEW_BENCH_RING_STEP = 2.0f;

void BM_SelectionRingRebuild(benchmark::State& state)
{
    CMainMapViewWindow* view = CurrentMainMapView;
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (!IsMapViewBenchReady() || mapper == nullptr || view->GetScene() == nullptr) {
        state.SkipWithError("no world map is shown");
        return;
    }
    const float tile = float(mapper->GetTileWidth());
    const float middleX = tile * float(mapper->GetMapWidth() / 2);
    const float middleZ = tile * float(mapper->GetMapHeight() / 2);
    std::vector<SmartPtr<CSelectionGraphic>> rings;
    for (size_t i = 0; i < MAP_VIEW_BENCH_RINGS; ++i) {
        SmartPtr<CSelectionGraphic> ring;
        ring.Attach(CreateSelectionGraphic(view->GetScene(), tile, tile, "gfx/cursor_select_owner.png",
                                           "gfx/cursor_select_tintable.png", "gfx/cursor_select_owner_anim.png", 5,
                                           0));
        if (!ring) {
            state.SkipWithError("no selection ring could be made");
            return;
        }
        view->GetScene()->AddNode(ring.Get());
        rings.push_back(ring);
    }
    view->Hide();
    std::vector<double> rebuilds;
    float offset = 0.0f;
    for (auto _ : state) {
        offset += MAP_VIEW_BENCH_RING_STEP;
        int64_t frameTicks = 0;
        for (size_t i = 0; i < rings.size(); ++i) {
            const float matrix[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                      middleX + offset + tile * float(i % 5), 0.0f,
                                      middleZ + tile * float(i / 5), 1.0f};
            const int64_t start = platform::GetPerformanceCounter();
            rings[i]->SetWorldMatrix(matrix);
            rings[i]->Update(MAP_VIEW_BENCH_FRAME_SECONDS);
            const int64_t ticks = platform::GetPerformanceCounter() - start;
            frameTicks += ticks;
            rebuilds.push_back(1000.0 * MapViewBenchMs(ticks));
        }
        state.SetIterationTime(MapViewBenchSeconds(frameTicks) / double(rings.size()));
        RunMapViewBenchFrames(1);
    }
    for (SmartPtr<CSelectionGraphic>& ring : rings) {
        if (CSceneNode* parent = ring->GetParent()) {
            parent->RemoveChild(ring.Get());
        }
    }
    view->Show();
    RunMapViewBenchFrames(MAP_VIEW_BENCH_SETTLE_FRAMES);
    state.counters["p99_us"] = MapViewBenchPercentile(rebuilds, 0.99);
    state.counters["rings"] = double(rings.size());
    state.SetLabel(DescribeMapViewBenchScene());
}
BENCHMARK(BM_SelectionRingRebuild)
    ->Iterations(MAP_VIEW_BENCH_RING_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void ApplyMapViewBenchPacing(CBasicGameShell& shell)
{
    shell.SetFixedFrameTime(MAP_VIEW_BENCH_FRAME_SECONDS);
    if (g_Run.paced) {
        return;
    }
    auto* drawManager = dynamic_cast<COrvaneDrawManager*>(GetDrawManager());
    if (drawManager == nullptr) {
        return;
    }
    g_Run.paced = true;
    if (!drawManager->IsGraphicsThreadEnabled()) {
        drawManager->SetFrameLimiter(std::make_unique<CToolFrameLimiter>());
    }
}

void CloseMapViewBenchProgram(CBasicGameShell& shell)
{
    g_Run.finished = true;
    // The bench's units go with the world, not after it.
    g_Run.scene = SMapViewBenchScene();
    if (platform::SWindow* window = shell.GetWindow()) {
        platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
    } else {
        platform::PostQuitMessage(0);
    }
}

void RunMapViewBenchPass(CBasicGameShell& shell)
{
    if (g_Run.finished) {
        return;
    }
    ++g_Run.passes;
    if (!g_Run.seeded) {
        // The first frame set the quick start up and seeded from the time;
        // its world is built on a later frame, from this seed.
        g_Run.seeded = true;
        platform::CrtSrand(MAP_VIEW_BENCH_SEED);
        if (CMapSettings* settings = GetShellGameContext().GetMapSettings()) {
            settings->SetSeed(int32_t(MAP_VIEW_BENCH_SEED));
        }
    }
    ApplyMapViewBenchPacing(shell);
    if (!IsMapViewBenchReady()) {
        if (g_Run.passes > MAP_VIEW_BENCH_START_PASSES) {
            std::fprintf(stderr, "ERROR: MapViewBench: the quick start's map was not shown within %u frames\n",
                         MAP_VIEW_BENCH_START_PASSES);
            CloseMapViewBenchProgram(shell);
        }
        return;
    }
    if (++g_Run.readyPasses < MAP_VIEW_BENCH_SETTLE_FRAMES) {
        return;
    }
    g_Run.shell = &shell;
    g_Run.started = true;
    benchmark::RunSpecifiedBenchmarks();
    CloseMapViewBenchProgram(shell);
}

// ---- The mini-map over worlds of its own ----
// The mini-map paints the whole map, and the game takes no grid over
// 192 x 128, so its rows build their worlds as the mini-map's tests do,
// on the null device, once the program has gone (its world would clash
// with theirs): a world sector mapper of the size in sectors of 16 tiles
// of 100 units, and the map data beside it where the game's grid allows
// (256 x 256 has none: its tiles have no terrain and take the default
// colour). The map's terrain: blocks of Terrain_Sea, their land edges
// Terrain_Strand (coasts), a fifth of the rest Terrain_Woodland (the
// install's textured colour), else Terrain_Grassland; every tile known to
// the local player (reveal-all), the land round a seat every 8 tiles
// (reach 5) owned by one of two players, a unit every 8 x 8 tiles. The
// game constants and terrain types are the install's, and so is the
// window's layout, its dialogue and picture frame made 256 x 256 (the
// overlay's size). The world camera: a main map view over the map's middle
// at preset 3's pitch and heading, 5,000 away.
constexpr int32_t MAP_VIEW_BENCH_MINI_SECTOR_TILES = 16;
constexpr int32_t MAP_VIEW_BENCH_MINI_TILE_SIZE = 100;
constexpr int32_t MAP_VIEW_BENCH_MINI_OVERLAY_SIDE = 256;
constexpr int32_t MAP_VIEW_BENCH_MINI_LOCAL = 0;
constexpr int32_t MAP_VIEW_BENCH_MINI_PLAYERS = 2;
constexpr int32_t MAP_VIEW_BENCH_MINI_SEA_BLOCK = 16;
constexpr int32_t MAP_VIEW_BENCH_MINI_SPACING = 8;
constexpr float MAP_VIEW_BENCH_MINI_SEAT_RADIUS = 5.0f;
constexpr int64_t MAP_VIEW_BENCH_MINI_CALLS = 100;
constexpr int64_t MAP_VIEW_BENCH_MINI_SIZES[][2] = {{64, 64}, {128, 128}, {192, 128}, {256, 256}};

bool IsMapViewBenchMiniSea(int32_t x, int32_t y)
{
    return (x / MAP_VIEW_BENCH_MINI_SEA_BLOCK + y / MAP_VIEW_BENCH_MINI_SEA_BLOCK) % 3 == 0;
}

const char* GetMapViewBenchMiniTerrain(int32_t x, int32_t y)
{
    if (IsMapViewBenchMiniSea(x, y)) {
        return "Terrain_Sea";
    }
    if (IsMapViewBenchMiniSea(x - 1, y) || IsMapViewBenchMiniSea(x + 1, y) || IsMapViewBenchMiniSea(x, y - 1) ||
        IsMapViewBenchMiniSea(x, y + 1)) {
        return "Terrain_Strand";
    }
    return (x * 7 + y * 13) % 5 == 0 ? "Terrain_Woodland" : "Terrain_Grassland";
}

bool LoadMapViewBenchMiniDefinitions(const char* file)
{
    std::ifstream stream(std::filesystem::path(SUNDERMOOR_DATA_DIR) / "Data" / file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    const std::string xml = text.str();
    return !xml.empty() && GenericLoadXMLBuffer(xml.data(), xml.size(), file, nullptr, nullptr, 0) == S_OK;
}

// One mini-map world for one benchmark, taken down again in the order the
// tests take theirs down.
class CMapViewBenchMiniWorld
{
public:
    CMapViewBenchMiniWorld(int32_t width, int32_t height)
    {
        s_Adapter = new platform::CNullGfxAdapter();
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            s_Adapter->AddRef();
            return s_Adapter;
        });
        SetDrawManager(&m_DrawManager);
        bool windowed = true;
        uint32_t samples = 0;
        if (FAILED(m_DrawManager.Initialize(nullptr, 1024, 768, windowed, samples))) {
            m_Failure = "the null device did not start";
            return;
        }
        m_MadeResources = CResourceManager::GetGlobal() == nullptr;
        if (m_MadeResources && FAILED(CResourceManager::CreateGlobal())) {
            m_MadeResources = false;
            m_Failure = "no resource manager";
            return;
        }
        // The mini-map's pictures, found by file name as the game finds them.
        if (m_MadeResources) {
            SetResourceBaseDirectory(nullptr);
            AddResourceFilePath((std::filesystem::path(SUNDERMOOR_DATA_DIR) / "Gfx" / "gfx").c_str(), "*.png");
        }
        CreateWorldObject();
        m_World = GetWorld();
        m_World->LocalPlayerIndex = MAP_VIEW_BENCH_MINI_LOCAL;
        for (int32_t player = 0; player < MAP_VIEW_BENCH_MINI_PLAYERS; ++player) {
            m_World->AddPlayer(new CPlayer());
        }
        m_PreviousFactory = GetDataDefFactory();
        m_FactorySet = true;
        RegisterDataDefTypes();
        if (!LoadMapViewBenchMiniDefinitions("TerrainTypes.xml") || !LoadMapViewBenchMiniDefinitions("OrvaneDefs.xml")) {
            m_Failure = "the install's terrain types or game constants could not be read";
            return;
        }
        FinishLoadingAllDefinitions();
        ScanLayoutFolder((std::filesystem::path(SUNDERMOOR_DATA_DIR) / "Screens").c_str(), 0);
        const CSectorMapper* mapper =
            CreateWorldSectorMapper(MAP_VIEW_BENCH_MINI_TILE_SIZE, MAP_VIEW_BENCH_MINI_SECTOR_TILES,
                                    width / MAP_VIEW_BENCH_MINI_SECTOR_TILES, height / MAP_VIEW_BENCH_MINI_SECTOR_TILES);
        if (mapper == nullptr || mapper->GetMapWidth() != width || mapper->GetMapHeight() != height) {
            m_Failure = "no world sector mapper of the size";
            return;
        }
        if (!BuildGround(width, height)) {
            return;
        }
        AddUnits(width, height);
        PlaceCamera(width, height);
        MakeWindow();
    }

    ~CMapViewBenchMiniWorld()
    {
        m_Root.DeleteAllChildren();
        m_Window = nullptr;
        m_View.reset();
        if (m_World != nullptr) {
            m_World->Clear();
        }
        DestroyAllGameObjects();
        DestroyWorldSectorMapper();
        ReleaseGlobalDefs();
        UnloadAllDefinitions();
        if (m_FactorySet) {
            SetDataDefFactory(m_PreviousFactory);
        }
        if (m_World != nullptr) {
            DestroyWorldObject();
        }
        ClearLayoutCache();
        ClearLayoutFileIndex();
        GetShellGameContext().ClearCurrentGame();
        m_DrawManager.ReleaseAllTasks();
        if (m_MadeResources) {
            CResourceManager::ReleaseGlobal();
        }
        m_DrawManager.Uninitialize();
        SetDrawManager(nullptr);
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        s_Adapter->Release();
        s_Adapter = nullptr;
    }

    CMapViewBenchMiniWorld(const CMapViewBenchMiniWorld&) = delete;
    CMapViewBenchMiniWorld& operator=(const CMapViewBenchMiniWorld&) = delete;

    // Empty when the world and its mini-map stand.
    const std::string& GetFailure() const { return m_Failure; }
    CMiniMapWnd& GetWindow() { return *m_Window; }
    ICamera& GetCamera() { return *m_View->GetCamera(); }
    CDrawManager& GetDrawManager() { return m_DrawManager; }
    size_t GetUnitCount() const { return m_Units; }

    // The world's size, whether its tiles have terrain, the overlay's size.
    std::string Describe() const
    {
        const CSectorMapper* mapper = GetWorldSectorMapper();
        char text[128] = "";
        if (mapper != nullptr && m_Window != nullptr) {
            std::snprintf(text, sizeof(text), "%dx%d tiles%s, %ux%u overlay", mapper->GetMapWidth(),
                          mapper->GetMapHeight(), m_World->MapData != nullptr ? "" : " without terrain",
                          m_Window->GetOverlayWidth(), m_Window->GetOverlayHeight());
        }
        return text;
    }

private:
    bool BuildGround(int32_t width, int32_t height)
    {
        CSectorMapper* mapper = GetWorldSectorMapper();
        // The largest grid the game takes; a larger map has no map data.
        if (uint32_t(width) <= CMapData::MAX_SIDE_TILES && uint32_t(height) <= CMapData::MAX_SIDE_TILES &&
            uint32_t(width * height) <= CMapData::MAX_TILES) {
            auto* map = new CMapData();
            if (map->Initialize(uint32_t(width), uint32_t(height), 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f) != 1) {
                delete map;
                m_Failure = "the map data refused the size";
                return false;
            }
            map->AddRef();
            m_World->MapData = map;
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x) {
                    SmartPtr<CTerrainType> type;
                    type.Attach(FindTerrainType(GetMapViewBenchMiniTerrain(x, y)));
                    if (!type) {
                        m_Failure = "no terrain type " + std::string(GetMapViewBenchMiniTerrain(x, y));
                        return false;
                    }
                    map->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), type.Get(), 0, nullptr);
                }
            }
        }
        mapper->GetVisibilityGrid()->SetRevealAll(true);
        CTerritoryGrid* territory = mapper->GetTerritoryGrid();
        for (int32_t y = MAP_VIEW_BENCH_MINI_SPACING / 2; y < height; y += MAP_VIEW_BENCH_MINI_SPACING) {
            for (int32_t x = MAP_VIEW_BENCH_MINI_SPACING / 2; x < width; x += MAP_VIEW_BENCH_MINI_SPACING) {
                const int32_t owner = (x / MAP_VIEW_BENCH_MINI_SPACING + y / MAP_VIEW_BENCH_MINI_SPACING) %
                                      MAP_VIEW_BENCH_MINI_PLAYERS;
                territory->AddInfluence(x, y, owner, -1, 1.0f, MAP_VIEW_BENCH_MINI_SEAT_RADIUS);
            }
        }
        return true;
    }

    void AddUnits(int32_t width, int32_t height)
    {
        CSectorMapper* mapper = GetWorldSectorMapper();
        int32_t id = 1;
        for (int32_t y = 0; y < height; y += MAP_VIEW_BENCH_MINI_SPACING) {
            for (int32_t x = 0; x < width; x += MAP_VIEW_BENCH_MINI_SPACING) {
                auto* unit = new CUnit(nullptr, nullptr, nullptr);
                unit->SetKeepAlive(0);
                unit->SetObjectID(id++);
                unit->SetOwner((x + y) / MAP_VIEW_BENCH_MINI_SPACING % MAP_VIEW_BENCH_MINI_PLAYERS);
                unit->SetSectorMapper(mapper);
                unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
                unit->SetRegistered(true);
                m_World->AddUnit(unit);
                ++m_Units;
            }
        }
    }

    void PlaceCamera(int32_t width, int32_t height)
    {
        m_View = std::make_unique<CMainMapViewWindow>(nullptr);
        GetShellGameContext().BeginGame();
        ICamera* camera = m_View->GetCamera();
        camera->SetZoomRange(CMainMapViewWindow::MIN_ZOOM_DISTANCE, CMainMapViewWindow::MAX_ZOOM_DISTANCE);
        camera->SetRotation(MAP_VIEW_BENCH_PITCH, MAP_VIEW_BENCH_HEADING);
        camera->MoveTargetTo(float(width * MAP_VIEW_BENCH_MINI_TILE_SIZE) / 2.0f,
                             float(height * MAP_VIEW_BENCH_MINI_TILE_SIZE) / 2.0f, true);
        camera->SetZoom(MAP_VIEW_BENCH_UPDATE_DISTANCE, true);
        camera->Update(0.0f);
    }

    // The install's layout, its dialogue and picture frame at the
    // overlay's size, as the window's own records.
    void MakeWindow()
    {
        m_Window = new CMiniMapWnd(&m_Root);
        const std::vector<SLayoutRecord>* records = LoadCachedLayout(m_Window->GetLayoutPath().c_str());
        if (records == nullptr || records->empty()) {
            m_Failure = "no layout " + m_Window->GetLayoutPath();
            return;
        }
        std::vector<SLayoutRecord> sized = *records;
        for (SLayoutRecord& record : sized) {
            if (record.name == "MiniMap_Diologue" || record.name == "MiniMap_Window") {
                record.width = MAP_VIEW_BENCH_MINI_OVERLAY_SIDE;
                record.height = MAP_VIEW_BENCH_MINI_OVERLAY_SIDE;
            }
        }
        m_Window->SetOwnsLayout(true);
        m_Window->SetLayout(&sized);
        m_Window->Initialize();
        m_Window->Show();
        if (m_Window->GetOverlayWidth() != uint32_t(MAP_VIEW_BENCH_MINI_OVERLAY_SIDE) ||
            m_Window->GetOverlayHeight() != uint32_t(MAP_VIEW_BENCH_MINI_OVERLAY_SIDE)) {
            m_Failure = "the overlay is not 256 x 256";
            return;
        }
        // The first request makes the textures and asks for the install's
        // pictures; the task pass reads them in; the second paints.
        m_Window->RequestUpdate();
        m_DrawManager.RunTasks();
        m_Window->RequestUpdate();
        m_DrawManager.RunTasks();
        if (!m_Window->GetMapTexture() || !m_Window->GetFrustumTexture()) {
            m_Failure = "the mini-map made no textures";
            return;
        }
        // A tile of grassland (or the default colour) is never the white
        // of a picture nothing painted.
        if (m_Window->GetMapImagePixel(1, 1) == SMiniMapPixel{}) {
            m_Failure = "the mini-map painted nothing (its fog or background picture was not read)";
        }
    }

    inline static platform::CNullGfxAdapter* s_Adapter = nullptr;
    CBenchNullDrawManager m_DrawManager;
    MWin m_Root;
    CMiniMapWnd* m_Window = nullptr;   // a child of m_Root
    std::unique_ptr<CMainMapViewWindow> m_View;
    CWorld* m_World = nullptr;
    DataDefFactoryFn m_PreviousFactory = nullptr;
    bool m_FactorySet = false;
    bool m_MadeResources = false;
    size_t m_Units = 0;
    std::string m_Failure;
};

// RedrawMiniMap: the whole map painted into a new picture (the window's
// slot holds the one before, as it does between the game's updates). Each
// call, untimed, is followed by the window's full update request and the
// task pass that copies it, as a turn's update would.
void BM_MiniMapRedraw(benchmark::State& state)
{
    CMapViewBenchMiniWorld world(int32_t(state.range(0)), int32_t(state.range(1)));
    if (!world.GetFailure().empty()) {
        state.SkipWithError(world.GetFailure().c_str());
        return;
    }
    CMiniMapWnd& window = world.GetWindow();
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        window.RedrawMiniMap();
        state.SetIterationTime(MapViewBenchSeconds(platform::GetPerformanceCounter() - start));
        window.RequestUpdate();
        world.GetDrawManager().RunTasks();
    }
    state.counters["units"] = double(world.GetUnitCount());
    state.SetLabel(world.Describe());
}

// UpdateViewFrustum: the camera's outline on the cleared overlay, the
// camera moved a tile east before each call (untimed), as a pan's frames
// move it. The overlay is painted in place: the game's task pass has
// copied it before the next update.
void BM_MiniMapFrustum(benchmark::State& state)
{
    CMapViewBenchMiniWorld world(int32_t(state.range(0)), int32_t(state.range(1)));
    if (!world.GetFailure().empty()) {
        state.SkipWithError(world.GetFailure().c_str());
        return;
    }
    CMiniMapWnd& window = world.GetWindow();
    ICamera& camera = world.GetCamera();
    const float startX = camera.GetTargetX();
    float step = 0.0f;
    for (auto _ : state) {
        step = step >= float(state.range(0) / 4) ? 0.0f : step + 1.0f;
        camera.MoveTargetTo(startX + step * float(MAP_VIEW_BENCH_MINI_TILE_SIZE), camera.GetTargetY(), true);
        camera.Update(0.0f);
        const int64_t start = platform::GetPerformanceCounter();
        window.UpdateViewFrustum();
        state.SetIterationTime(MapViewBenchSeconds(platform::GetPerformanceCounter() - start));
    }
    // The outline's pixels on the last overlay: a few hundred when the
    // camera's view lies on the map.
    double lit = 0.0;
    for (uint32_t x = 0; x < window.GetOverlayImageWidth(); ++x) {
        for (uint32_t y = 0; y < window.GetOverlayImageHeight(); ++y) {
            lit += window.GetOverlayImagePixel(x, y).a != 0 ? 1.0 : 0.0;
        }
    }
    state.counters["outline_px"] = lit;
    state.SetLabel(world.Describe());
}

// The copy tasks, run as the task pass runs them: CMiniMapTask (the map's
// picture, 2 x 2 pixels a tile, into its texture) and CDrawViewFrustumTask
// (the overlay into its own); ms a run of both (map_ms, overlay_ms apart).
// The pictures are copies of the window's last ones, made once.
void BM_MiniMapCopy(benchmark::State& state)
{
    CMapViewBenchMiniWorld world(int32_t(state.range(0)), int32_t(state.range(1)));
    if (!world.GetFailure().empty()) {
        state.SkipWithError(world.GetFailure().c_str());
        return;
    }
    CMiniMapWnd& window = world.GetWindow();
    const CSectorMapper* mapper = GetWorldSectorMapper();
    std::shared_ptr<SMiniMapPixels> map = SMiniMapPixels::Make(mapper->GetMapWidth(), mapper->GetMapHeight(),
                                                               window.GetMapImageWidth(), window.GetMapImageHeight());
    for (uint32_t x = 0; x < map->GetWidth(); ++x) {
        for (uint32_t y = 0; y < map->GetHeight(); ++y) {
            map->Set(x, y, window.GetMapImagePixel(x, y));
        }
    }
    std::shared_ptr<SMiniMapPixels> overlay =
        SMiniMapPixels::Make(mapper->GetMapWidth(), mapper->GetMapHeight(), window.GetOverlayImageWidth(),
                             window.GetOverlayImageHeight());
    for (uint32_t x = 0; x < overlay->GetWidth(); ++x) {
        for (uint32_t y = 0; y < overlay->GetHeight(); ++y) {
            overlay->Set(x, y, window.GetOverlayImagePixel(x, y));
        }
    }
    auto slot = std::make_shared<CMiniMapPixelSlot>();
    slot->SetCurrent(map);
    std::vector<double> maps;
    std::vector<double> overlays;
    for (auto _ : state) {
        SmartPtr<CMiniMapTask> mapTask(new CMiniMapTask(map, window.GetMapTexture(), slot));
        SmartPtr<CDrawViewFrustumTask> overlayTask(new CDrawViewFrustumTask(overlay, window.GetFrustumTexture()));
        const int64_t start = platform::GetPerformanceCounter();
        mapTask->PerformTask();
        const int64_t copied = platform::GetPerformanceCounter();
        overlayTask->PerformTask();
        const int64_t end = platform::GetPerformanceCounter();
        if (!mapTask->HasCopied() || !overlayTask->HasCopied()) {
            state.SkipWithError("a copy task wrote no texture");
            break;
        }
        state.SetIterationTime(MapViewBenchSeconds(end - start));
        maps.push_back(MapViewBenchMs(copied - start));
        overlays.push_back(MapViewBenchMs(end - copied));
    }
    state.counters["map_ms"] = MapViewBenchMean(maps);
    state.counters["overlay_ms"] = MapViewBenchMean(overlays);
    state.SetLabel(world.Describe());
}

// Registered once the program's rows have run and been cleared.
void RegisterMapViewBenchMiniMapRows()
{
    using SMapViewBenchMiniRow = std::pair<const char*, void (*)(benchmark::State&)>;
    for (const auto& [name, row] : {SMapViewBenchMiniRow{"BM_MiniMapRedraw", &BM_MiniMapRedraw},
                                    SMapViewBenchMiniRow{"BM_MiniMapFrustum", &BM_MiniMapFrustum},
                                    SMapViewBenchMiniRow{"BM_MiniMapCopy", &BM_MiniMapCopy}}) {
        benchmark::internal::Benchmark* bench = benchmark::RegisterBenchmark(name, row);
        bench->ArgNames({"width", "height"});
        for (const auto& size : MAP_VIEW_BENCH_MINI_SIZES) {
            bench->Args({size[0], size[1]});
        }
        bench->Iterations(MAP_VIEW_BENCH_MINI_CALLS)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::error_code error;
    const std::filesystem::path user = std::filesystem::temp_directory_path(error) / "MapViewBench";
    std::filesystem::remove_all(user, error);
    std::filesystem::create_directories(user, error);
    // A player of its own: preferences, registry and log in the scratch folder.
    setenv("SUNDERMOOR_USER_DIR", user.c_str(), 1);
    setenv("SUNDERMOOR_REGISTRY_DIR", user.c_str(), 1);
    // The preferences a first start writes, with the quick start's map
    // pinned: otherwise it is drawn at random among the sample maps.
    const std::filesystem::path prefsPath = user / "Prefs.ini";
    std::filesystem::copy_file(std::filesystem::path(SUNDERMOOR_DATA_DIR) / "Data" / "Default.ini", prefsPath, error);
    const bool copied = !error;
    std::filesystem::permissions(prefsPath, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                 error);
    {
        CPrefs prefs(prefsPath.string(), 1);
        if (!copied || !prefs.SetString("WorldSetup", "LastLoadedMap", MAP_VIEW_BENCH_QUICK_START_MAP)) {
            std::fprintf(stderr, "ERROR: MapViewBench: the preferences %s could not be written\n",
                         prefsPath.c_str());
            return 1;
        }
    }
    // The software renderer's warning box would wait for a click under Xvfb.
    setenv("SUNDERMOOR_HEADLESS", "1", 0);
    std::filesystem::current_path(SUNDERMOOR_DATA_DIR, error);
    SetMessageLoopPassHook(&RunMapViewBenchPass);
    const int status = RunGameProgram(&CreateGameShell, "-W -QUICKSTART", 1);
    SetMessageLoopPassHook(nullptr);
    if (!g_Run.started) {
        benchmark::Shutdown();
        std::fprintf(stderr, "ERROR: MapViewBench: the benchmarks never ran (the program's status %d, its log %s)\n",
                     status, (user / "debug.err").c_str());
        return 1;
    }
    // The mini-map's worlds of their own, once the program's world is gone.
    // A second run needs a reporter of its own: the library's default one
    // does not survive the first run.
    benchmark::ClearRegisteredBenchmarks();
    RegisterMapViewBenchMiniMapRows();
    benchmark::ConsoleReporter reporter(isatty(fileno(stdout)) != 0 ? benchmark::ConsoleReporter::OO_Color
                                                                     : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return status;
}
