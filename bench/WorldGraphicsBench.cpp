// The world map's ground on generated maps of 64 x 64, 128 x 80 and
// 192 x 128 tiles, the largest map grid the game accepts (a continents map
// of seed 1, two players, the local human first), drawn on the recording
// null device through the game's draw manager started as the shell starts
// it. The generated maps lack cliffs, chasms, roads and land of the
// players: before the graphics are built the bench paints cliff and chasm
// patches, lays a road grid and gives the two players land over the whole
// map (WorldBenchGround.h). The always-refresh flag stands as the process
// starts (set) but where a row says otherwise. For each map, one row of
// the first table:
//
// - set-up: the map graphic initialisation's one update, then the draw
//   tasks it queued until none waits (ms), and the heap's peak above what
//   was in use before (MiB);
// - idle update: every terrain's Update with nothing changed (us per
//   sector, the mean of 30 frames);
// - reveal: every tile revealed, then every terrain's Update and the draw
//   tasks until none waits: the fog rescan and the texture refresh (ms per
//   sector and for the map);
// - pick: the worst ray, from above one corner grazing across the map's
//   diagonal to the far corner (us, the mean of 50);
// - draw calls of one frame of the oblique view over the start tile.
//
// The second table counts what the ground holds: sectors with water, road
// tiles and pieces, cliff and chasm-edge tiles and pieces, sectors with
// borders. The third times each kind's set-up over the whole map (ms): the
// factory's creation of the water, cliff, chasm-edge and border graphics
// (which, without the graphics thread, performs the draw tasks they queue)
// and their first update with its tasks, as the first frame after the
// set-up runs it, whose share is given apart (under the flag it rebuilds
// the water, cliffs and chasm edges once more; the borders build there);
// and the roads made as the terrain's set-up makes them, a road graphic
// for every sector set up and generated with its pieces and geometry.
//
// The fourth table times changes (ms):
//
// - frame: every graphic of every sector updated, the water animated and
//   the draw tasks run until none waits, with the always-refresh flag off
//   and on (the mean of 30 frames each, after 5 that let the last change
//   run out, and on / off); the map's own update follows each, untimed;
// - border change: every owned tile given another owner; the map's
//   outlines rebuilt from the territory, then every border graphic's
//   update and its rebuild tasks, with the sectors that rebuilt;
// - road laid: a road on a road-free tile next to a road, at least two
//   tiles inside its sector; from the lay through the terrains' update to
//   the sector's road pieces and geometry, with the sectors whose roads
//   were generated again, which must be that sector alone.
//
// The fifth table puts units on each map, over the ground as the earlier
// tables left it (every tile revealed), with the "ScaleOnZoom" preference
// on and the definitions' zoom-scale curve: 500 characters made by the
// character factory as the game's scene sink makes a unit's figure, from
// the sample unit types' models and animation packs (the eight people's
// figures in turn, each with one of the three eye textures, playing its
// idle, standing on the ground with its shadow decal), one a tile in a
// block of 25 x 20 tiles round the camera's target, and 2,000 decals of
// four textures through the decal batches, one a tile in a block of
// 50 x 40. Set-up is the making of both. A frame is the scene's update
// and one drawn frame of the oblique view, the view's list filled without
// a frustum, as the first table's frame: the terrain-only frame before the
// units are made, the units' frame after, and their ratio (the mean of 30
// frames after 5), each with its draw calls and its instances (the nodes
// the view listed to draw). The sixth table then sweeps the zoom with the
// units standing: the eye moves toward its target in 8 steps to a tenth
// of its first distance, the camera's zoom range set to the sweep's so
// that the zoom fraction the characters' scale reads runs from 0 to 1;
// each step gives the camera's distance, the fraction, the curve's scale
// there, the nodes the scene's update reached (it leaves out what lies out
// of view), the camera move with the scene's update and the drawn frame
// timed apart (one frame each: the one that meets the new zoom, where the
// characters take their scale and the decals rebuild their grids), its
// draw calls and instances. The units' times are the thread's CPU time
// (ms): on the null device the frame's wall time is several times longer.
//
// The dressing's table, on the same flat map: 2,000 merged tile designs
// (the four sample designs in turn, one a tile across the map) made as the
// scene sink makes them, their set-up (ms) and the heap's peak above what
// was in use before (MiB); and the cloth map's icons: 1,000 icons of the
// forest atlas and the hill atlas set, built once, then all 1,000 given a
// new colour and the changed sets refilled (ms). Then the designs stand in
// the scene with a path line of 120 dots across the map's middle under an
// oblique view: the zoom swept in over them as the units' sweep does (each
// step's move and update, and its frame, in ms, with draw calls and the
// nodes listed), and one frame of the oblique view and one of the cloth map
// (the draw node's map-and-icons mode, its icons shown): the frame's draw
// calls and, for the leaves, the icons and the path lines, the instances
// their batches hold after the frame and the draw calls they add to it (the
// frame's less one with those batches held back).
//
// The labels' table: 200 map labels, each its own name in the labels'
// face under a group node, in a scene of their own: built (ms, from the
// first one made to the last text mesh the draw tasks built, fonts and
// glyph outlines included) and drawn (the frame's draw calls, beside the
// empty scene's), one mesh subset a label in each pass of its effect.
//
// The last line times a map view's tile highlight on a 192 x 128 map, the
// largest the game makes (the world's mapper and a flat map of that size,
// no game): a disc of radius 5
// following its centre tile by tile along the middle row and the diagonal,
// each move its tile list, geometry and upload rebuilt (us per move, the
// mean over the moves, with the tiles it held).
//
//   cmake --preset default -DSUNDERMOOR_BENCH=ON && cmake --build --preset default --target WorldGraphicsBench
//   build/default/bench/WorldGraphicsBench

#include "bench/BenchHeapCounter.h"
#include "bench/WorldBenchGround.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Animation/AnimationPlayAndStayQueueEntry.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/ICamera.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/TerritoryGrid.h"
#include "engine/TileVisibilityGrid.h"
#include "game/DrawNodeRenderModes.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "game/MainMapDrawManagerNode.h"
#include "game/TileEditorDrawManagerNode.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/ChasmEdgeGraphic.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/CliffGraphic.h"
#include "game/SceneNodes/RoadGraphic.h"
#include "game/SceneNodes/SectorGraphicsFactory.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/SceneNodes/MapTextGraphic.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "engine/ISceneSink.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "engine/Batching/BillboardBatch.h"
#include "engine/Batching/IPersistentSceneNodeBatch.h"
#include "engine/Batching/InstancedBatch.h"
#include "engine/Batching/QuadBatch.h"
#include "game/SceneNodes/AnimatedLeafBatch.h"
#include "game/SceneNodes/ForestIconBatch.h"
#include "game/SceneNodes/PathLineBatch.h"
#include "game/SceneNodes/PathLineNode.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/Shell/WorldLighting.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/SceneNodes/WaterGraphic.h"
#include "game/SceneNodes/ZOCGraphic.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/CharacterGraphicFactory.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/Shell/AlwaysRefresh.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "platform/os/Clock.h"
#include "tools/common/ToolGraphics.h"
#include "tools/gamedraw/GameDrawManagerStart.h"
#include "tools/worldcheck/WorldCheckCamera.h"
#include "tools/worldcheck/WorldCheckMap.h"
#include "tools/worldcheck/WorldCheckOptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr int32_t WORLD_BENCH_WIDTH = 1024;
constexpr int32_t WORLD_BENCH_HEIGHT = 768;
constexpr float WORLD_BENCH_FRAME_SECONDS = 1.0f / 30.0f;
constexpr int32_t WORLD_BENCH_IDLE_FRAMES = 30;
constexpr int32_t WORLD_BENCH_PICKS = 50;
constexpr uint32_t WORLD_BENCH_MAX_TASK_PASSES = 1000;
// Above the highest ground, in world units.
constexpr float WORLD_BENCH_PICK_HEIGHT = 1000.0f;
// The frames timed with the always-refresh flag off and on, each after a
// few that let what the last change left (fog fades, marks) run out.
constexpr int32_t WORLD_BENCH_REFRESH_FRAMES = 30;
constexpr int32_t WORLD_BENCH_SETTLING_FRAMES = 5;
// The road level of the bench's roads: the first grade a unit builds.
constexpr int32_t WORLD_BENCH_ROAD_LEVEL = 1;
// Frames a laid road may take to be rebuilt; without the graphics thread
// the first does it.
constexpr int32_t WORLD_BENCH_ROAD_FRAMES = 10;

// The units' table: characters one a tile in a block of tiles round the
// camera's target, decals likewise in a wider block.
constexpr int32_t WORLD_BENCH_UNITS_ACROSS = 25;
constexpr int32_t WORLD_BENCH_UNITS_DOWN = 20;
constexpr int32_t WORLD_BENCH_DECALS_ACROSS = 50;
constexpr int32_t WORLD_BENCH_DECALS_DOWN = 40;
constexpr int32_t WORLD_BENCH_UNIT_FRAMES = 30;
constexpr uint32_t WORLD_BENCH_ZOOM_STEPS = 8;
// The sweep ends with the eye at this share of its first distance.
constexpr float WORLD_BENCH_NEAREST_ZOOM = 0.1f;
// A decal covers this share of its tile's width.
constexpr float WORLD_BENCH_DECAL_SIZE = 0.8f;
constexpr int32_t WORLD_BENCH_DECAL_GRID = 4;
constexpr const char* WORLD_BENCH_CHARACTER_EFFECT = "gfx/fx/fxo/OrvaneAnimationNode.fxo";
constexpr const char* WORLD_BENCH_CHARACTER_SHADOW = "Game/Gfx/Decals/UnitShadow.png";
constexpr int32_t WORLD_BENCH_IDLE_TYPE = 0;

// The sample unit types' figures: each people's two models and its pack.
struct SWorldBenchFigure
{
    const char* model;
    const char* animationPack;
};
constexpr SWorldBenchFigure WORLD_BENCH_FIGURES[] = {
    {"Gfx/Units/Human_Male.hkb", "Anim_Human"},       {"Gfx/Units/Human_Female.hkb", "Anim_Human"},
    {"Gfx/Units/Fenling_Male.hkb", "Anim_Fenling"},   {"Gfx/Units/Fenling_Female.hkb", "Anim_Fenling"},
    {"Gfx/Units/Stonekin_Male.hkb", "Anim_Stonekin"}, {"Gfx/Units/Stonekin_Female.hkb", "Anim_Stonekin"},
    {"Gfx/Units/Ashborn_Male.hkb", "Anim_Ashborn"},   {"Gfx/Units/Ashborn_Female.hkb", "Anim_Ashborn"}};
constexpr const char* WORLD_BENCH_EYES[] = {"Gfx/Units/Eyes_Hazel.dds", "Gfx/Units/Eyes_Slate.dds",
                                            "Gfx/Units/Eyes_Ember.dds"};
constexpr const char* WORLD_BENCH_DECAL_TEXTURES[] = {
    "gfx/decals/shadows/ShadowMask64.png", "gfx/decals/shadows/ShadowMask128.png",
    "Game/Gfx/Decals/UnitShadow.png", "Game/Gfx/Decals/UnitClothShadow.png"};

// One step of the zoom sweep.
struct SWorldBenchZoomStep
{
    float distance = 0.0f;
    float fraction = 0.0f;
    float scale = 0.0f;
    uint32_t updated = 0;
    double updateMs = 0.0;
    double drawMs = 0.0;
    uint32_t drawCalls = 0;
    uint32_t instances = 0;
};

struct SWorldBenchMap
{
    int32_t sectorsAcross;
    int32_t sectorsDown;
};
constexpr SWorldBenchMap WORLD_BENCH_MAPS[] = {{4, 4}, {8, 5}, {12, 8}};

// The ground's kinds over the terrain; the first four are the map's grids
// 1 to 4 (CWorldCheckMap).
enum EWorldBenchKind : int32_t
{
    WORLD_BENCH_WATER,
    WORLD_BENCH_CLIFFS,
    WORLD_BENCH_CHASMS,
    WORLD_BENCH_BORDERS,
    WORLD_BENCH_ROADS,
    WORLD_BENCH_KIND_COUNT
};
constexpr int32_t WORLD_BENCH_GRID_KINDS = 4;

int32_t GetWorldBenchGrid(int32_t kind)
{
    return kind + 1;
}

struct SWorldBenchRow
{
    int32_t tilesAcross = 0;
    int32_t tilesDown = 0;
    uint32_t sectors = 0;
    double setUpMs = 0.0;
    double tasksMs = 0.0;
    double peakMiB = 0.0;
    double idleUsPerSector = 0.0;
    double revealMs = 0.0;
    double pickUs = 0.0;
    uint32_t drawCalls = 0;

    // What the ground holds.
    uint32_t waterSectors = 0;
    uint32_t roadTiles = 0;
    uint32_t roadPieces = 0;
    uint32_t cliffTiles = 0;
    uint32_t cliffPieces = 0;
    uint32_t chasmEdgeTiles = 0;
    uint32_t chasmEdgePieces = 0;
    uint32_t borderSectors = 0;
    // Each kind's set-up, and the share of it its first update took.
    double kindSetUpMs[WORLD_BENCH_KIND_COUNT] = {};
    double kindFirstUpdateMs[WORLD_BENCH_KIND_COUNT] = {};

    double frameOffMs = 0.0;
    double frameOnMs = 0.0;
    double outlinesMs = 0.0;
    double bordersMs = 0.0;
    uint32_t borderRebuilds = 0;
    double roadLaidMs = 0.0;
    uint32_t roadRebuilds = 0;

    // The units over the ground.
    uint32_t characters = 0;
    uint32_t decals = 0;
    double unitsSetUpMs = 0.0;
    double terrainFrameMs = 0.0;
    uint32_t terrainDrawCalls = 0;
    uint32_t terrainInstances = 0;
    double unitsFrameMs = 0.0;
    uint32_t unitsDrawCalls = 0;
    uint32_t unitsInstances = 0;
    SWorldBenchZoomStep zoomSteps[WORLD_BENCH_ZOOM_STEPS] = {};
};

double WorldBenchMs(int64_t ticks)
{
    return 1000.0 * double(ticks) / double(platform::GetPerformanceFrequency());
}

// The game's own sector graphics, each kind's creation timed.
class CWorldBenchTimingFactory : public ISectorGraphicsFactory
{
public:
    // base is borrowed: the game's own factory lives for the program.
    explicit CWorldBenchTimingFactory(ISectorGraphicsFactory& base) : m_Base(base) {}

    CSceneNode* CreateTerrainGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                     int32_t row, float waterLevel, float tileRateX, float tileRateZ,
                                     int32_t flag) override
    {
        return m_Base.CreateTerrainGraphic(scene, mapData, mapper, column, row, waterLevel, tileRateX, tileRateZ,
                                           flag);
    }
    CSceneNode* CreateWaterGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                   int32_t row, CSceneNode* terrain, float waterLevel) override
    {
        return Time(WORLD_BENCH_WATER, [&] {
            return m_Base.CreateWaterGraphic(scene, mapData, mapper, column, row, terrain, waterLevel);
        });
    }
    CSceneNode* CreateCliffGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                   int32_t row, CSceneNode* terrain) override
    {
        return Time(WORLD_BENCH_CLIFFS,
                    [&] { return m_Base.CreateCliffGraphic(scene, mapData, mapper, column, row, terrain); });
    }
    CSceneNode* CreateChasmEdgeGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                       int32_t row, CSceneNode* terrain) override
    {
        return Time(WORLD_BENCH_CHASMS,
                    [&] { return m_Base.CreateChasmEdgeGraphic(scene, mapData, mapper, column, row, terrain); });
    }
    CSceneNode* CreateZOCGraphic(IScene* scene, int32_t column, int32_t row, const float lower[2],
                                 const float upper[2], float height, CSceneNode* terrain) override
    {
        return Time(WORLD_BENCH_BORDERS,
                    [&] { return m_Base.CreateZOCGraphic(scene, column, row, lower, upper, height, terrain); });
    }
    void MarkTacticalTerrain(CSceneNode* terrain) override { m_Base.MarkTacticalTerrain(terrain); }
    HRESULT FinishTerrainInit(CSceneNode* terrain, IScene* scene) override
    {
        return m_Base.FinishTerrainInit(terrain, scene);
    }
    HRESULT FinishGenerateRoads(ICoreUnknown* roads) override { return m_Base.FinishGenerateRoads(roads); }

    int64_t GetTicks(int32_t kind) const { return m_Ticks[kind]; }

private:
    template <typename Make>
    CSceneNode* Time(int32_t kind, Make make)
    {
        const int64_t start = platform::GetPerformanceCounter();
        CSceneNode* graphic = make();
        m_Ticks[kind] += platform::GetPerformanceCounter() - start;
        return graphic;
    }

    ISectorGraphicsFactory& m_Base;
    int64_t m_Ticks[WORLD_BENCH_GRID_KINDS] = {};
};

std::vector<CTerrainGraphic*> CollectWorldBenchTerrains(const CWorldCheckMap& map)
{
    std::vector<CTerrainGraphic*> terrains;
    for (int32_t column = 0; column < map.GetColumns(); ++column) {
        for (int32_t row = 0; row < map.GetRows(); ++row) {
            if (auto* terrain = dynamic_cast<CTerrainGraphic*>(map.GetGraphic(0, column, row))) {
                terrains.push_back(terrain);
            }
        }
    }
    return terrains;
}

bool RunWorldBenchTasks(CDrawManager& drawManager)
{
    for (uint32_t pass = 0; drawManager.GetTasksWaiting() != 0; ++pass) {
        if (pass == WORLD_BENCH_MAX_TASK_PASSES) {
            return false;
        }
        drawManager.RunTaskPass();
    }
    return true;
}

// listed, when given, takes the scene's nodes the view's fill listed to
// draw (its instances).
uint32_t DrawWorldBenchFrame(SToolGraphics& graphics, CScene& scene, uint32_t* listed = nullptr,
                             int32_t mode = RENDER_MODE_SCENE)
{
    CDrawManagerNode* root = TakeNode();
    CMainMapDrawManagerNode* view = CreateMainMapDrawManagerNode(nullptr, nullptr, mode);
    if (root == nullptr || view == nullptr) {
        return 0;
    }
    view->SetScene(&scene);
    view->SetRenderContext(&scene);
    scene.SetFlags(IScene::FLAG_CLEAR);
    const uint32_t filled = FillMainMapDrawManagerNode(view, &scene, nullptr);
    if (listed != nullptr) {
        *listed = filled;
    }
    root->AddChild(view);
    const uint32_t before = graphics.drawManager->GetFramesRendered();
    DrawToolFrame(graphics, root);
    // The frame limiter may hold the frame back: it is drawn once due.
    for (int32_t tries = 0; graphics.drawManager->GetFramesRendered() == before && tries < 100; ++tries) {
        graphics.drawManager->RenderFrame();
    }
    return graphics.drawManager->GetLastFrameDrawCalls();
}

// The cliffs, chasms, roads and land the generated map lacks; false (with
// an "ERROR: " line) when the map's fades did not settle.
bool PrepareWorldBenchGround(CWorld& world, CMapData& mapData, const COrvaneSectorMapper& mapper,
                             CTerritoryGrid& territory)
{
    PaintWorldBenchPatches(mapData, mapper);
    if (!SettleWorldBenchMap(mapData, mapper)) {
        std::fprintf(stderr, "ERROR: WorldGraphicsBench: the painted map's fades did not settle\n");
        return false;
    }
    LayWorldBenchRoadGrid(world, mapData, mapper, WORLD_BENCH_ROAD_LEVEL);
    if (LayWorldBenchTerritoryGrid(world, territory, 0) != 0) {
        mapData.RebuildTerritoryOutlines(&territory, MakeWorldBenchBorderRequest(world, mapper));
    }
    return true;
}

// Each kind's first update over the map, with its tasks, into its set-up;
// then the map's update, which lets the map-wide border mark go once the
// borders took it up, as the frame's does.
bool UpdateWorldBenchKindsOnce(const CWorldCheckMap& map, CDrawManager& drawManager, CMapData& mapData,
                               SWorldBenchRow& row)
{
    bool ok = true;
    for (int32_t kind = 0; kind < WORLD_BENCH_GRID_KINDS; ++kind) {
        const int64_t start = platform::GetPerformanceCounter();
        for (int32_t column = 0; column < map.GetColumns(); ++column) {
            for (int32_t sector = 0; sector < map.GetRows(); ++sector) {
                if (CSceneNode* graphic = map.GetGraphic(GetWorldBenchGrid(kind), column, sector)) {
                    graphic->Update(WORLD_BENCH_FRAME_SECONDS);
                }
            }
        }
        ok = RunWorldBenchTasks(drawManager) && ok;
        row.kindFirstUpdateMs[kind] = WorldBenchMs(platform::GetPerformanceCounter() - start);
        row.kindSetUpMs[kind] += row.kindFirstUpdateMs[kind];
    }
    mapData.Update(WORLD_BENCH_FRAME_SECONDS);
    return ok;
}

// The roads' set-up over the map: for every sector a road graphic made,
// set up and generated as the terrain's set-up makes its own, and its
// geometry tasks until none waits; let go afterwards.
bool TimeWorldBenchRoadSetUp(const CWorldCheckMap& map, CDrawManager& drawManager, CMapData& mapData,
                             const COrvaneSectorMapper& mapper, IScene* scene, SWorldBenchRow& row)
{
    std::vector<SmartPtr<CRoadGraphic>> roads;
    const int64_t start = platform::GetPerformanceCounter();
    for (int32_t column = 0; column < map.GetColumns(); ++column) {
        for (int32_t sector = 0; sector < map.GetRows(); ++sector) {
            SmartPtr<CRoadGraphic> graphic(new (std::nothrow) CRoadGraphic());
            if (!graphic) {
                return false;
            }
            graphic->SetMapData(&mapData, mapper.GetSectorWidth(), mapper.GetSectorHeight(), mapper.GetTileWidth(),
                                mapper.GetTileHeight(), column, sector);
            graphic->Initialize(scene);
            graphic->GenerateRoads();
            roads.push_back(graphic);
        }
    }
    const bool ok = RunWorldBenchTasks(drawManager);
    row.kindSetUpMs[WORLD_BENCH_ROADS] = WorldBenchMs(platform::GetPerformanceCounter() - start);
    return ok;
}

void CountWorldBenchGround(const CWorldCheckMap& map, const CWorld& world, const CMapData& mapData,
                           SWorldBenchRow& row)
{
    row.roadTiles = CountWorldBenchRoadTiles(world);
    row.cliffTiles = CountWorldBenchTiles(mapData, TERRAIN_CATEGORY_CLIFF);
    row.chasmEdgeTiles = CountWorldBenchTiles(mapData, TERRAIN_CATEGORY_CHASM_EDGE);
    for (int32_t column = 0; column < map.GetColumns(); ++column) {
        for (int32_t sector = 0; sector < map.GetRows(); ++sector) {
            const auto* terrain = dynamic_cast<const CTerrainGraphic*>(map.GetGraphic(0, column, sector));
            if (terrain != nullptr && terrain->GetRoadGraphic() != nullptr) {
                row.roadPieces += uint32_t(terrain->GetRoadGraphic()->GetPlacementCount());
            }
            const auto* water = dynamic_cast<const CWaterGraphic*>(map.GetGraphic(1, column, sector));
            row.waterSectors += water != nullptr && water->HasWater() != 0 ? 1 : 0;
            if (const auto* cliffs = dynamic_cast<const CCliffGraphic*>(map.GetGraphic(2, column, sector))) {
                for (const auto& pieces : cliffs->GetPlacements()) {
                    row.cliffPieces += uint32_t(pieces.size());
                }
            }
            if (const auto* rims = dynamic_cast<const CChasmEdgeGraphic*>(map.GetGraphic(3, column, sector))) {
                for (const auto& pieces : rims->GetPlacements()) {
                    row.chasmEdgePieces += uint32_t(pieces.size());
                }
            }
            if (const auto* borders = dynamic_cast<const CZOCGraphic*>(map.GetGraphic(4, column, sector))) {
                bool drawn = false;
                for (const SZOCPlayerBuffers& player : borders->GetPlayerRecords()) {
                    drawn = drawn || player.line.vertexCount != 0;
                }
                row.borderSectors += drawn ? 1 : 0;
            }
        }
    }
}

// The mean time of one frame of every sector's graphics (ms): each updated
// in the scene's order, the water animated, generated roads laid and the
// draw tasks run until none waits. The map's own update follows each
// frame, untimed. Negative when tasks were left waiting.
double TimeWorldBenchFrames(CWorldCheckMap& map, CDrawManager& drawManager, CMapData& mapData, int32_t frames,
                            int32_t settling)
{
    int64_t ticks = 0;
    for (int32_t frame = -settling; frame < frames; ++frame) {
        const int64_t start = platform::GetPerformanceCounter();
        for (int32_t column = 0; column < map.GetColumns(); ++column) {
            for (int32_t sector = 0; sector < map.GetRows(); ++sector) {
                for (int32_t grid = 0; grid < CWorldCheckMap::GRID_COUNT; ++grid) {
                    if (CSceneNode* graphic = map.GetGraphic(grid, column, sector)) {
                        graphic->Update(WORLD_BENCH_FRAME_SECONDS);
                    }
                }
            }
        }
        AdvanceWaterAnimation(WORLD_BENCH_FRAME_SECONDS);
        map.LayGeneratedRoads();
        if (!RunWorldBenchTasks(drawManager)) {
            return -1.0;
        }
        if (frame >= 0) {
            ticks += platform::GetPerformanceCounter() - start;
        }
        mapData.Update(WORLD_BENCH_FRAME_SECONDS);
    }
    return WorldBenchMs(ticks) / double(frames);
}

// Every owned tile to another owner: the outlines from the territory, then
// the borders' update and rebuild tasks.
bool TimeWorldBenchBorderChange(const CWorldCheckMap& map, CDrawManager& drawManager, CWorld& world,
                                CMapData& mapData, const COrvaneSectorMapper& mapper, CTerritoryGrid& territory,
                                SWorldBenchRow& row)
{
    if (LayWorldBenchTerritoryGrid(world, territory, 1) < 2) {
        std::fprintf(stderr, "ERROR: WorldGraphicsBench: fewer than two players to trade land\n");
        return false;
    }
    const STerritoryBorderRequest request = MakeWorldBenchBorderRequest(world, mapper);
    const int64_t start = platform::GetPerformanceCounter();
    mapData.RebuildTerritoryOutlines(&territory, request);
    const int64_t outlined = platform::GetPerformanceCounter();
    for (int32_t column = 0; column < map.GetColumns(); ++column) {
        for (int32_t sector = 0; sector < map.GetRows(); ++sector) {
            CSceneNode* borders = map.GetGraphic(4, column, sector);
            if (borders == nullptr) {
                continue;
            }
            row.borderRebuilds +=
                world.IsSectorZOCChanged(column, sector) != 0 || world.IsZOCChangedEverywhere() != 0 ? 1 : 0;
            borders->Update(WORLD_BENCH_FRAME_SECONDS);
        }
    }
    const bool ok = RunWorldBenchTasks(drawManager);
    const int64_t rebuilt = platform::GetPerformanceCounter();
    mapData.Update(WORLD_BENCH_FRAME_SECONDS);
    row.outlinesMs = WorldBenchMs(outlined - start);
    row.bordersMs = WorldBenchMs(rebuilt - outlined);
    return ok;
}

// Each sector's road generations, column by column; 0 without roads.
std::vector<uint32_t> CountWorldBenchRoadGenerations(const std::vector<CTerrainGraphic*>& terrains)
{
    std::vector<uint32_t> counts;
    for (const CTerrainGraphic* terrain : terrains) {
        const CRoadGraphic* roads = terrain->GetRoadGraphic();
        counts.push_back(roads != nullptr ? roads->GetGenerationCount() : 0);
    }
    return counts;
}

// A road laid as a unit's road order ends (the tile gets its road, then
// its level, and the map marks the sector), then the terrains' updates,
// the road pieces laid and the tasks until the sector's roads are rebuilt.
// False (logged) without a tile to lay it on, when it was not rebuilt or
// when another sector's roads were generated again.
bool TimeWorldBenchRoadLaid(CWorldCheckMap& map, CDrawManager& drawManager, CWorld& world, CMapData& mapData,
                            const COrvaneSectorMapper& mapper, SWorldBenchRow& row)
{
    int32_t x = 0;
    int32_t y = 0;
    if (!FindWorldBenchRoadTile(world, mapData, mapper, x, y)) {
        std::fprintf(stderr, "ERROR: WorldGraphicsBench: no road-free tile next to a road\n");
        return false;
    }
    const std::vector<CTerrainGraphic*> terrains = CollectWorldBenchTerrains(map);
    if (terrains.size() != size_t(map.GetColumns()) * size_t(map.GetRows())) {
        std::fprintf(stderr, "ERROR: WorldGraphicsBench: a sector has no terrain to lay a road in\n");
        return false;
    }
    // Column by column, as the terrains were collected.
    const size_t target = size_t(mapper.GetSectorX(x)) * size_t(map.GetRows()) + size_t(mapper.GetSectorY(y));
    const CRoadGraphic* roads = target < terrains.size() ? terrains[target]->GetRoadGraphic() : nullptr;
    if (roads == nullptr) {
        std::fprintf(stderr, "ERROR: WorldGraphicsBench: the sector of tile %d,%d has no roads\n", x, y);
        return false;
    }
    const std::vector<uint32_t> before = CountWorldBenchRoadGenerations(terrains);
    const int64_t start = platform::GetPerformanceCounter();
    world.SetTileRoad(x, y, 1);
    world.SetTileRoadLevel(x, y, WORLD_BENCH_ROAD_LEVEL);
    bool rebuilt = false;
    for (int32_t frame = 0; !rebuilt && frame < WORLD_BENCH_ROAD_FRAMES; ++frame) {
        for (CTerrainGraphic* terrain : terrains) {
            terrain->Update(WORLD_BENCH_FRAME_SECONDS);
        }
        map.LayGeneratedRoads();
        rebuilt = RunWorldBenchTasks(drawManager) && roads->ArePiecesLaid() &&
                  roads->GetGenerationCount() != before[target];
    }
    row.roadLaidMs = WorldBenchMs(platform::GetPerformanceCounter() - start);
    const std::vector<uint32_t> after = CountWorldBenchRoadGenerations(terrains);
    for (size_t index = 0; index < after.size(); ++index) {
        row.roadRebuilds += after[index] != before[index] ? 1 : 0;
    }
    if (!rebuilt || row.roadRebuilds != 1) {
        std::fprintf(stderr, "ERROR: WorldGraphicsBench: the road laid on tile %d,%d: its sector %s, %u in all\n",
                     x, y, rebuilt ? "rebuilt" : "not rebuilt", row.roadRebuilds);
        return false;
    }
    return true;
}

// The calling thread's processor time in ticks of a nanosecond: the
// frames' CPU time, whatever else the machine runs.
int64_t GetWorldBenchCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1000000000 + int64_t(now.tv_nsec);
}

double WorldBenchCpuMs(int64_t nanoseconds)
{
    return double(nanoseconds) / 1.0e6;
}

// The mean CPU time of a frame as the map view's (ms): the scene's update
// and one drawn frame, with the last one's draw calls and instances;
// negative when a frame drew nothing.
double TimeWorldBenchSceneFrames(SToolGraphics& graphics, CScene& scene, uint32_t& drawCalls,
                                 uint32_t& instances)
{
    int64_t ticks = 0;
    for (int32_t frame = -WORLD_BENCH_SETTLING_FRAMES; frame < WORLD_BENCH_UNIT_FRAMES; ++frame) {
        const int64_t start = GetWorldBenchCpuNs();
        scene.Update(WORLD_BENCH_FRAME_SECONDS);
        RunWorldBenchTasks(*graphics.drawManager);
        drawCalls = DrawWorldBenchFrame(graphics, scene, &instances);
        if (frame >= 0) {
            ticks += GetWorldBenchCpuNs() - start;
        }
        if (drawCalls == 0) {
            return -1.0;
        }
    }
    return WorldBenchCpuMs(ticks) / double(WORLD_BENCH_UNIT_FRAMES);
}

// Each tile of a block of across x down centred on the target tile and
// kept inside the map, in rows; visit takes the tile's centre on the
// ground and the tile's number in the block.
template <typename Visit>
void ForEachWorldBenchBlockTile(const CMapData& mapData, const COrvaneSectorMapper& mapper,
                                const SWorldCheckCameraPose& pose, int32_t across, int32_t down, Visit visit)
{
    const int32_t left = std::clamp(pose.targetTileX - across / 2, 0, std::max(mapper.GetMapWidth() - across, 0));
    const int32_t top = std::clamp(pose.targetTileY - down / 2, 0, std::max(mapper.GetMapHeight() - down, 0));
    int32_t index = 0;
    for (int32_t y = top; y < std::min(top + down, mapper.GetMapHeight()); ++y) {
        for (int32_t x = left; x < std::min(left + across, mapper.GetMapWidth()); ++x, ++index) {
            const float centreX = (float(x) + 0.5f) * float(mapper.GetTileWidth());
            const float centreZ = (float(y) + 0.5f) * float(mapper.GetTileHeight());
            visit(centreX, mapData.GetTerrainHeightAt(centreX, centreZ, 0), centreZ, index);
        }
    }
}

// The characters and decals hung in the scene (one reference each in
// nodes), their making timed; false (logged) when one could not be made.
bool MakeWorldBenchUnits(SToolGraphics& graphics, CScene& scene, const CMapData& mapData,
                         const COrvaneSectorMapper& mapper, const SWorldCheckCameraPose& pose,
                         std::vector<SmartPtr<CSceneNode>>& nodes, SWorldBenchRow& row)
{
    // The map's set-up made the batches; a second call only says so.
    if (GetDecalGraphicBatchManager() == nullptr) {
        InitializeDecalGraphicBatchManager();
    }
    bool ok = true;
    const int64_t start = GetWorldBenchCpuNs();
    ForEachWorldBenchBlockTile(mapData, mapper, pose, WORLD_BENCH_UNITS_ACROSS, WORLD_BENCH_UNITS_DOWN,
                               [&](float x, float y, float z, int32_t index) {
        const SWorldBenchFigure& figure = WORLD_BENCH_FIGURES[size_t(index) % std::size(WORLD_BENCH_FIGURES)];
        const char* eyes = WORLD_BENCH_EYES[size_t(index) % std::size(WORLD_BENCH_EYES)];
        // As the game's scene sink makes a unit's figure: no colours, scaled
        // on zoom, with its shadow, blinking, no spin.
        CCharacterGraphic* made = CreateCharacterGraphic(
            &scene, figure.model, nullptr, eyes, nullptr, nullptr, 1.0f, figure.animationPack,
            WORLD_BENCH_CHARACTER_EFFECT, 0, nullptr, 0, 0, 0.0f, 1, 1, 0, nullptr, 1,
            WORLD_BENCH_CHARACTER_SHADOW, -1, nullptr, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0);
        SmartPtr<CSceneNode> character;
        character.Attach(made);
        if (made == nullptr) {
            ok = false;
            return;
        }
        GFXMatrix place;
        place.m[12] = x;
        place.m[13] = y;
        place.m[14] = z;
        character->SetLocalMatrix(&place);
        SmartPtr<CAnimationQueueEntry> idle(
            new CAnimationPlayAndStayQueueEntry(made, 0.0f, WORLD_BENCH_IDLE_TYPE, 0, 0.0f, 1.0f));
        made->QueueAnimation(idle.Get());
        scene.AddNode(character.Get());
        nodes.push_back(character);
        ++row.characters;
    });
    const float decalSize = WORLD_BENCH_DECAL_SIZE * float(mapper.GetTileWidth());
    ForEachWorldBenchBlockTile(mapData, mapper, pose, WORLD_BENCH_DECALS_ACROSS, WORLD_BENCH_DECALS_DOWN,
                               [&](float x, float y, float z, int32_t index) {
        const char* texture = WORLD_BENCH_DECAL_TEXTURES[size_t(index) % std::size(WORLD_BENCH_DECAL_TEXTURES)];
        SmartPtr<CSceneNode> decal;
        decal.Attach(CreateDecalGraphic(&scene, x, y, z, decalSize, decalSize, 0, texture, WORLD_BENCH_DECAL_GRID,
                                        0.1f * float(index % 31), false, true));
        if (!decal) {
            ok = false;
            return;
        }
        scene.AddNode(decal.Get());
        nodes.push_back(decal);
        ++row.decals;
    });
    ok = RunWorldBenchTasks(*graphics.drawManager) && ok;
    row.unitsSetUpMs = WorldBenchCpuMs(GetWorldBenchCpuNs() - start);
    if (!ok) {
        std::fprintf(stderr, "ERROR: WorldGraphicsBench: %u characters and %u decals made, not all\n",
                     row.characters, row.decals);
    }
    return ok;
}

// The eye toward its target in the sweep's steps, as the characters' zoom
// scale reads the camera: its zoom range is set to the sweep's, so that
// the zoom fraction runs from 0 at the first pose to 1 at the nearest.
// Each step's move and update, and its frame, timed apart (CPU).
void SweepWorldBenchZoom(SToolGraphics& graphics, CScene& scene, SWorldBenchZoomStep (&steps)[WORLD_BENCH_ZOOM_STEPS])
{
    ICamera* camera = scene.GetCamera();
    if (camera == nullptr) {
        return;
    }
    GFXVector3 eye;
    GFXVector3 direction;
    camera->GetFreePose(&eye, &direction);
    // The free pose's direction runs the whole way to the target.
    const GFXVector3 aim{eye.x + direction.x, eye.y + direction.y, eye.z + direction.z};
    const auto pose = [&](float share) {
        const GFXVector3 way{direction.x * share, direction.y * share, direction.z * share};
        camera->SetFreePose(GFXVector3{aim.x - way.x, aim.y - way.y, aim.z - way.z}, way);
        camera->Update(0.0f);
    };
    // The camera's own zoom distance at both ends, read through a range
    // of 0 to 1, where the fraction is 1 less the distance.
    camera->SetZoomRange(0.0f, 1.0f);
    pose(WORLD_BENCH_NEAREST_ZOOM);
    const float nearest = 1.0f - camera->GetZoomFraction();
    pose(1.0f);
    const float farthest = 1.0f - camera->GetZoomFraction();
    camera->SetZoomRange(nearest, farthest);
    for (uint32_t step = 0; step < WORLD_BENCH_ZOOM_STEPS; ++step) {
        SWorldBenchZoomStep& out = steps[step];
        const float share =
            1.0f - (1.0f - WORLD_BENCH_NEAREST_ZOOM) * float(step + 1) / float(WORLD_BENCH_ZOOM_STEPS);
        const int64_t start = GetWorldBenchCpuNs();
        pose(share);
        scene.Update(WORLD_BENCH_FRAME_SECONDS);
        RunWorldBenchTasks(*graphics.drawManager);
        const int64_t updated = GetWorldBenchCpuNs();
        out.drawCalls = DrawWorldBenchFrame(graphics, scene, &out.instances);
        const int64_t drawn = GetWorldBenchCpuNs();
        out.updateMs = WorldBenchCpuMs(updated - start);
        out.drawMs = WorldBenchCpuMs(drawn - updated);
        out.distance = nearest + (farthest - nearest) * (1.0f - camera->GetZoomFraction());
        out.fraction = camera->GetZoomFraction();
        out.scale = ScaleByDistance(out.fraction);
        out.updated = scene.GetFrameCounts().updated;
    }
}

// The units' table and the sweep over the map as the earlier tables left
// it; the camera is not put back. The units are let go afterwards.
bool MeasureWorldBenchUnits(SToolGraphics& graphics, CScene& scene, const CMapData& mapData,
                            const COrvaneSectorMapper& mapper, const SWorldCheckCameraPose& pose,
                            SWorldBenchRow& row)
{
    // As the shell and the definitions set them up: the preference on and
    // the definitions' scale curve.
    const bool scaleOnZoom = SetScaleOnZoom(true);
    if (const COrvaneDefs* defs = GetGlobalDefs()) {
        const std::array<float, 10> points = defs->GetGraphicScalePoints();
        SetGFXScaleCurve(points[0], points[1], points[2], points[3], points[4], points[5], points[6], points[7],
                         points[8], points[9]);
    }
    row.terrainFrameMs = TimeWorldBenchSceneFrames(graphics, scene, row.terrainDrawCalls, row.terrainInstances);
    std::vector<SmartPtr<CSceneNode>> nodes;
    bool ok = row.terrainFrameMs >= 0.0 && MakeWorldBenchUnits(graphics, scene, mapData, mapper, pose, nodes, row);
    if (ok) {
        row.unitsFrameMs = TimeWorldBenchSceneFrames(graphics, scene, row.unitsDrawCalls, row.unitsInstances);
        ok = row.unitsFrameMs >= 0.0;
        SweepWorldBenchZoom(graphics, scene, row.zoomSteps);
    }
    for (SmartPtr<CSceneNode>& node : nodes) {
        if (CSceneNode* parent = node->GetParent()) {
            parent->RemoveChild(node.Get());
        }
    }
    nodes.clear();
    ClearDecalBatches();
    SetScaleOnZoom(scaleOnZoom);
    return ok;
}

// The highlight on its own map: the world object, its mapper and a flat map
// of 192 x 128 tiles. False when any of them cannot be made.
bool TimeWorldBenchHighlight(SToolGraphics& graphics, double& usPerMove, size_t& tiles)
{
    constexpr int32_t across = 192;
    constexpr int32_t down = 128;
    constexpr int32_t sectorTiles = 16;
    CreateWorldObject();
    CWorld* world = GetWorld();
    COrvaneSectorMapper* mapper =
        CreateWorldSectorMapper(100, sectorTiles, across / sectorTiles, down / sectorTiles);
    auto* flat = new CMapData();
    bool ok = world != nullptr && mapper != nullptr &&
              flat->Initialize(across, down, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f) == 1;
    flat->AddRef();
    if (world != nullptr) {
        world->MapData = flat;
    } else {
        flat->Release();
    }
    if (!ok) {
        std::fprintf(stderr, "ERROR: WorldGraphicsBench: no world, mapper or flat map for the highlight\n");
    }
    std::unique_ptr<CScene> scene(CreateScene());
    SmartPtr<CTileHighlightGraphic> highlight;
    if (ok) {
        highlight.Attach(CreateTileHighlightGraphic(scene.get(), "gfx/TileSelectionTexture.png", 0, mapper));
        ok = highlight.Get() != nullptr;
        if (!ok) {
            std::fprintf(stderr, "ERROR: WorldGraphicsBench: no tile highlight\n");
        }
    }
    if (ok) {
        highlight->SetRadius(5, 1);
        highlight->SetShown(1);
        int32_t moves = 0;
        const int64_t start = platform::GetPerformanceCounter();
        for (int32_t column = 0; column < across; ++column, ++moves) {
            highlight->SetCenter(column, down / 2);
            highlight->RefreshHighlight(0.0f, 0);
            RunWorldBenchTasks(*graphics.drawManager);
        }
        for (int32_t step = 0; step < down; ++step, ++moves) {
            highlight->SetCenter(step * across / down, step);
            highlight->RefreshHighlight(0.0f, 0);
            RunWorldBenchTasks(*graphics.drawManager);
        }
        usPerMove = 1000.0 * WorldBenchMs(platform::GetPerformanceCounter() - start) / double(moves);
        tiles = highlight->GetTileRecords().size();
    }
    highlight.Reset();
    scene.reset();
    CollectUnusedSceneNodes(1);
    if (world != nullptr) {
        world->ReleaseMapData();
    }
    DestroyWorldSectorMapper();
    DestroyWorldObject();
    return ok;
}

// The dressing's batches by what they draw, and one frame's share of them.
enum EWorldBenchDressingKind
{
    WORLD_BENCH_LEAVES,
    WORLD_BENCH_ICONS,
    WORLD_BENCH_PATH_LINES,
    WORLD_BENCH_DRESSING_KINDS
};
constexpr const char* WORLD_BENCH_DRESSING_KIND_NAMES[WORLD_BENCH_DRESSING_KINDS] = {"leaves", "icons", "paths"};
// The views the dressing's frames are drawn in: the oblique view, then the
// cloth map (its icons shown).
constexpr uint32_t WORLD_BENCH_DRESSING_VIEWS = 2;
constexpr const char* WORLD_BENCH_DRESSING_VIEW_NAMES[WORLD_BENCH_DRESSING_VIEWS] = {"oblique", "cloth"};
// The path line drawn over the designs: dots along the map's middle row.
constexpr uint32_t WORLD_BENCH_PATH_DOTS = 120;
constexpr float WORLD_BENCH_PATH_DOT_SPACING = 25.0f;

struct SWorldBenchDressingShare
{
    uint32_t instances = 0;
    uint32_t drawCalls = 0;
};

struct SWorldBenchDressing
{
    uint32_t designs = 0;
    double designSetUpMs = 0.0;
    double designPeakMiB = 0.0;
    uint32_t icons = 0;
    double iconBuildMs = 0.0;
    double iconChangeMs = 0.0;
    SWorldBenchZoomStep zoomSteps[WORLD_BENCH_ZOOM_STEPS] = {};
    uint32_t viewDrawCalls[WORLD_BENCH_DRESSING_VIEWS] = {};
    SWorldBenchDressingShare shares[WORLD_BENCH_DRESSING_VIEWS][WORLD_BENCH_DRESSING_KINDS] = {};
};

// The kind of a dressing batch; the kind count for any other batch.
int32_t GetWorldBenchDressingKind(ISceneNodeBatch* batch)
{
    if (dynamic_cast<CAnimatedLeafBatch*>(batch) != nullptr) {
        return WORLD_BENCH_LEAVES;
    }
    if (dynamic_cast<CPathLineBatch*>(batch) != nullptr) {
        return WORLD_BENCH_PATH_LINES;
    }
    if (dynamic_cast<CForestIconBatch*>(batch) != nullptr || dynamic_cast<CQuadBatch*>(batch) != nullptr) {
        return WORLD_BENCH_ICONS;
    }
    return WORLD_BENCH_DRESSING_KINDS;
}

// Instances in the batch, a billboard chain's overflow batches with it.
uint32_t CountWorldBenchInstances(ISceneNodeBatch* batch)
{
    uint32_t instances = 0;
    if (auto* billboards = dynamic_cast<CBillboardBatch*>(batch)) {
        for (CBillboardBatch* at = billboards; at != nullptr; at = at->GetOverflowBatch()) {
            instances += at->GetInstanceCount();
        }
    } else if (const auto* instanced = dynamic_cast<const CInstancedBatch*>(batch)) {
        instances += instanced->GetInstanceCount();
    } else if (const auto* icons = dynamic_cast<const CForestIconBatch*>(batch)) {
        instances += icons->GetIconCount();
    }
    return instances;
}

// Calls f(batch, kind) for every batch of the scene.
template <class TCall>
void ForEachWorldBenchBatch(CScene& scene, TCall call)
{
    for (int32_t index = 0; index < scene.GetModelBatchCount(); ++index) {
        SmartPtr<ISceneNodeBatch> batch;
        batch.Attach(scene.GetModelBatch(index));
        if (batch) {
            call(batch.Get(), GetWorldBenchDressingKind(batch.Get()));
        }
    }
}

// Keeps a kind's batches from drawing in the next frame, or lets them draw
// again. The view's draw node switches batches on and off by its mode, so
// the billboards (leaves, path lines) are held back by their own switch and
// the persistent icon batches emptied, to be refilled by the cloth map.
void HoldWorldBenchDressingKind(CScene& scene, int32_t held, bool hold)
{
    ForEachWorldBenchBatch(scene, [&](ISceneNodeBatch* batch, int32_t kind) {
        if (kind != held) {
            return;
        }
        if (auto* billboards = dynamic_cast<CBillboardBatch*>(batch)) {
            billboards->SetRenderDisabled(hold ? 1 : 0);
            return;
        }
        void* face = nullptr;
        if (hold && batch->QueryInterface(IID_PERSISTENT_SCENE_NODE_BATCH, &face) && face != nullptr) {
            SmartPtr<IPersistentSceneNodeBatch> persistent;
            persistent.Attach(static_cast<IPersistentSceneNodeBatch*>(face));
            persistent->SetPersistent(0);
            batch->ClearInstances();
        }
    });
    if (!hold && held == WORLD_BENCH_ICONS) {
        RebuildClothMapIconBatches(0);
    }
}

// One frame of the view in the draw node's mode after the scene's update:
// its draw calls, each kind's instances as the frame left them, and each
// kind's draw calls (the frame's less a frame drawn with that kind held).
void MeasureWorldBenchDressingView(SToolGraphics& graphics, CScene& scene, int32_t mode, uint32_t& drawCalls,
                                   SWorldBenchDressingShare (&shares)[WORLD_BENCH_DRESSING_KINDS])
{
    // The kind held back in this frame; -1 none.
    const auto drawFrame = [&](int32_t held) {
        scene.Update(WORLD_BENCH_FRAME_SECONDS);
        RunWorldBenchTasks(*graphics.drawManager);
        HoldWorldBenchDressingKind(scene, held, true);
        const uint32_t calls = DrawWorldBenchFrame(graphics, scene, nullptr, mode);
        HoldWorldBenchDressingKind(scene, held, false);
        return calls;
    };
    drawFrame(-1);
    drawCalls = drawFrame(-1);
    ForEachWorldBenchBatch(scene, [&](ISceneNodeBatch* batch, int32_t kind) {
        if (kind < WORLD_BENCH_DRESSING_KINDS) {
            shares[kind].instances += CountWorldBenchInstances(batch);
        }
    });
    for (int32_t kind = 0; kind < WORLD_BENCH_DRESSING_KINDS; ++kind) {
        const uint32_t without = drawFrame(kind);
        shares[kind].drawCalls = drawCalls > without ? drawCalls - without : 0;
    }
}

// 200 map labels as the world map view makes them, in a scene of their
// own (no map): each made with its own name in the labels' face under a
// group node of its own, then its font and mesh built by the draw tasks
// (ms, from the first label made to the last mesh built); then one frame
// of the scene drawn with every label, its draw calls against the empty
// scene's. False when a label or its mesh was not made.
struct SWorldBenchLabels
{
    uint32_t labels = 0;
    uint32_t meshes = 0;
    double buildMs = 0.0;
    uint32_t emptyDrawCalls = 0;
    uint32_t drawCalls = 0;
};

bool TimeWorldBenchLabels(SToolGraphics& graphics, SWorldBenchLabels& out)
{
    constexpr uint32_t labelCount = 200;
    constexpr uint32_t labelsAcross = 20;
    constexpr float spacing = 300.0f;
    constexpr float em = 60.0f;
    std::unique_ptr<CScene> scene(CreateScene());
    ICamera* camera = scene->GetCamera();
    camera->SetYUp(true);
    camera->SetViewport(0, 0, WORLD_BENCH_WIDTH, WORLD_BENCH_HEIGHT, 1.0f, 20000.0f);
    camera->SetPerspective(0.785398f, float(WORLD_BENCH_WIDTH) / float(WORLD_BENCH_HEIGHT), 1.0f, 20000.0f);
    camera->SetFreeMode(true);
    camera->SetFreePose(GFXVector3{3000.0f, 2500.0f, -2000.0f}, GFXVector3{0.0f, -2500.0f, 3500.0f});
    camera->Update(0.0f);
    RunWorldBenchTasks(*graphics.drawManager);
    out.emptyDrawCalls = DrawWorldBenchFrame(graphics, *scene);
    std::vector<SmartPtr<CSceneNode>> groups;
    std::vector<CMapTextGraphic*> labels;
    const int64_t start = platform::GetPerformanceCounter();
    for (uint32_t index = 0; index < labelCount; ++index) {
        char name[32];
        std::snprintf(name, sizeof(name), "Settlement %03u", index);
        CMapTextGraphic* label = CreateMapTextGraphic(scene.get(), "Trajan Pro", 24, 1, 0, name, 0.0001f, 0.005f, 1.0f);
        if (label == nullptr) {
            continue;
        }
        GFXMatrix place;
        place.m[0] = em;
        place.m[5] = em;
        place.m[10] = em;
        place.m[12] = float(index % labelsAcross) * spacing;
        place.m[14] = float(index / labelsAcross) * spacing;
        SmartPtr<CSceneNode> group;
        group.Attach(new CSceneNode());
        group->AddRef();
        group->Initialize(scene.get());
        group->SetLocalMatrix(&place);
        group->AddChild(label);
        label->Release();
        scene->GetRoot()->AddChild(group.Get());
        groups.push_back(group);
        labels.push_back(label);
    }
    const bool tasksRan = RunWorldBenchTasks(*graphics.drawManager);
    out.buildMs = WorldBenchMs(platform::GetPerformanceCounter() - start);
    out.labels = uint32_t(labels.size());
    for (const CMapTextGraphic* label : labels) {
        out.meshes += label->GetTextMesh() != nullptr ? 1 : 0;
    }
    // The map view's draw node runs only the labels' Render: their
    // PreRender, which fetches the shared effect's handles, runs first.
    for (CMapTextGraphic* label : labels) {
        label->PreRender(scene.get());
    }
    scene->Update(WORLD_BENCH_FRAME_SECONDS);
    out.drawCalls = DrawWorldBenchFrame(graphics, *scene);
    if (CDrawManagerNode* empty = TakeNode()) {
        DrawToolFrame(graphics, empty);
    }
    for (SmartPtr<CSceneNode>& group : groups) {
        scene->GetRoot()->RemoveChild(group.Get());
    }
    labels.clear();
    groups.clear();
    scene.reset();
    CollectUnusedSceneNodes(1);
    if (!tasksRan || out.labels != labelCount || out.meshes != labelCount) {
        std::fprintf(stderr, "ERROR: WorldGraphicsBench: %u of %u labels made, %u meshes built\n", out.labels,
                     labelCount, out.meshes);
        return false;
    }
    return true;
}

// The dressing on its own 192 x 128 flat map, as TimeWorldBenchHighlight
// makes it. False when the map, a design or the icons cannot be had.
bool TimeWorldBenchDressing(SToolGraphics& graphics, SWorldBenchDressing& out)
{
    constexpr int32_t across = 192;
    constexpr int32_t down = 128;
    constexpr int32_t sectorTiles = 16;
    constexpr uint32_t designCount = 2000;
    constexpr uint32_t iconCount = 1000;
    CreateWorldObject();
    CWorld* world = GetWorld();
    COrvaneSectorMapper* mapper =
        CreateWorldSectorMapper(100, sectorTiles, across / sectorTiles, down / sectorTiles);
    auto* flat = new CMapData();
    bool ok = world != nullptr && mapper != nullptr &&
              flat->Initialize(across, down, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f) == 1;
    flat->AddRef();
    if (world != nullptr) {
        world->MapData = flat;
    } else {
        flat->Release();
    }
    std::unique_ptr<CScene> scene(CreateScene());
    std::vector<SmartPtr<CTileDesign>> designs;
    for (const char* name : {"TD_Hamlet", "TD_Wayside_Shrine", "TD_Corner_Cairn", "TD_Supply_Cache"}) {
        SmartPtr<CTileDesign> design;
        design.Attach(FindTileDesign(name));
        if (design) {
            designs.push_back(design);
        }
    }
    ok = ok && !designs.empty();
    if (!ok) {
        std::fprintf(stderr, "ERROR: WorldGraphicsBench: no flat map or no sample tile design for the dressing\n");
    }
    std::vector<SmartPtr<CMergedTileDesignGraphic>> placed;
    if (ok) {
        SDefColor white[CTileDesign::COLOR_SLOT_COUNT];
        for (SDefColor& colour : white) {
            colour = SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
        }
        SDefColor ambient;
        SDefColor diffuse;
        GetDefaultWorldLightAmbient(ambient);
        GetDefaultWorldLightDiffuse(diffuse);
        placed.reserve(designCount);
        const size_t heapBefore = g_HeapBytes.load();
        g_HeapPeak.store(heapBefore);
        const int64_t start = platform::GetPerformanceCounter();
        for (uint32_t i = 0; i < designCount; ++i) {
            SmartPtr<CMergedTileDesignGraphic> graphic;
            graphic.Attach(CreateMergedTileDesignGraphic(
                scene.get(), SCENE_TILE_DESIGN_EFFECT, designs[i % designs.size()].Get(), white,
                CTileDesign::COLOR_SLOT_COUNT, nullptr, 0, ambient, diffuse, GetDefaultWorldRimLightColor0(),
                GetDefaultWorldRimLightColor1(), 1, 0, 0.0f, 0));
            if (!graphic) {
                continue;
            }
            const int32_t tile = int32_t(i) * (across * down / int32_t(designCount));
            GFXMatrix place;
            place.m[12] = float(mapper->TileXToWorld(tile % across, true));
            place.m[14] = float(mapper->TileYToWorld(tile / across, true));
            graphic->SetWorldMatrix(place.m);
            placed.push_back(graphic);
        }
        ok = RunWorldBenchTasks(*graphics.drawManager);
        out.designSetUpMs = WorldBenchMs(platform::GetPerformanceCounter() - start);
        out.designPeakMiB = double(g_HeapPeak.load() - heapBefore) / (1024.0 * 1024.0);
        out.designs = uint32_t(placed.size());
    }
    // The designs in the scene under an oblique view of the map's middle,
    // with a unit's path line across it; the zoom swept in, then one frame
    // of the oblique view measured from the first pose.
    SmartPtr<CPathLineNode> line;
    if (ok) {
        for (const SmartPtr<CMergedTileDesignGraphic>& graphic : placed) {
            scene->AddNode(graphic.Get());
        }
        const GFXVector3 target{float(across) * 50.0f, 0.0f, float(down) * 50.0f};
        const GFXVector3 toTarget{0.0f, -2500.0f, 3500.0f};
        ICamera* camera = scene->GetCamera();
        camera->SetYUp(true);
        camera->SetViewport(0, 0, WORLD_BENCH_WIDTH, WORLD_BENCH_HEIGHT, 1.0f, 20000.0f);
        camera->SetPerspective(0.785398f, float(WORLD_BENCH_WIDTH) / float(WORLD_BENCH_HEIGHT), 1.0f, 20000.0f);
        camera->SetFreeMode(true);
        const GFXVector3 eye{target.x - toTarget.x, target.y - toTarget.y, target.z - toTarget.z};
        camera->SetFreePose(eye, toTarget);
        camera->Update(0.0f);
        line.Attach(new CPathLineNode("Gfx//Path_Dot.png", "Gfx//fx//fxo//pathline_batch.fxo"));
        line->AddRef();
        line->Initialize(scene.get());
        std::vector<float> dots;
        for (uint32_t dot = 0; dot < WORLD_BENCH_PATH_DOTS; ++dot) {
            const float offset = (float(dot) - 0.5f * float(WORLD_BENCH_PATH_DOTS)) * WORLD_BENCH_PATH_DOT_SPACING;
            dots.insert(dots.end(), {target.x + offset, 40.0f, target.z});
        }
        line->SetDots(dots.data(), int32_t(WORLD_BENCH_PATH_DOTS), 0xFFFFFFFFu);
        scene->AddNode(line.Get());
        RunWorldBenchTasks(*graphics.drawManager);
        SweepWorldBenchZoom(graphics, *scene, out.zoomSteps);
        camera->SetFreePose(eye, toTarget);
        camera->Update(0.0f);
        MeasureWorldBenchDressingView(graphics, *scene, RENDER_MODE_SCENE, out.viewDrawCalls[0], out.shares[0]);
    }
    if (ok && InitializeClothMapIcons(scene.get(), "gfx/fx/fxo/tactical_icon_batch.fxo",
                                      "gfx/fx/fxo/forest_icon_batch.fxo", across, down) == S_OK) {
        SetClothMapShown(1);
        const char* const atlases[] = {"gfx/TacticalIcons/WorldMap_HillTiles_1.png",
                                       "gfx/TacticalIcons/WorldMap_SwampTiles_1.png"};
        const auto setIcons = [&](const float* colour) {
            for (uint32_t i = 0; i < iconCount; ++i) {
                const int32_t tile = int32_t(i) * (across * down / int32_t(iconCount));
                SetClothMapIcon(atlases[i % 2], tile % across, tile / across, 100.0f, 100.0f, colour, int32_t(i % 4),
                                int32_t((i / 4) % 4), 0.0f, 0.0f, CLOTH_MAP_OBJECT_DRAW_ORDER);
            }
        };
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        const float tinted[4] = {0.8f, 0.7f, 0.5f, 1.0f};
        int64_t start = platform::GetPerformanceCounter();
        setIcons(white);
        RebuildClothMapIconBatches(0);
        ok = RunWorldBenchTasks(*graphics.drawManager);
        out.iconBuildMs = WorldBenchMs(platform::GetPerformanceCounter() - start);
        start = platform::GetPerformanceCounter();
        setIcons(tinted);
        RebuildClothMapIconBatches(1);
        ok = RunWorldBenchTasks(*graphics.drawManager) && ok;
        out.iconChangeMs = WorldBenchMs(platform::GetPerformanceCounter() - start);
        out.icons = iconCount;
        MeasureWorldBenchDressingView(graphics, *scene, RENDER_MODE_MAP_AND_ICONS, out.viewDrawCalls[1],
                                      out.shares[1]);
        SetClothMapShown(0);
        ShutdownClothMapIcons();
    } else if (ok) {
        std::fprintf(stderr, "ERROR: WorldGraphicsBench: the cloth map's icons could not be set up\n");
        ok = false;
    }
    if (line) {
        scene->GetRoot()->RemoveChild(line.Get());
    }
    for (const SmartPtr<CMergedTileDesignGraphic>& graphic : placed) {
        scene->GetRoot()->RemoveChild(graphic.Get());
    }
    line.Reset();
    placed.clear();
    designs.clear();
    scene.reset();
    CollectUnusedSceneNodes(1);
    if (world != nullptr) {
        world->ReleaseMapData();
    }
    DestroyWorldSectorMapper();
    DestroyWorldObject();
    return ok;
}

bool MeasureWorldBenchMap(SToolGraphics& graphics, const SWorldBenchMap& size, SWorldBenchRow& row)
{
    SHeadlessGameSetup setup;
    setup.mapType = "TinyMaps";
    setup.mapStyle = "Continents";
    setup.sectorsAcross = size.sectorsAcross;
    setup.sectorsDown = size.sectorsDown;
    setup.computerPlayers = 2;
    setup.humanFirstPlayer = true;
    if (StartHeadlessGame(setup) == 0) {
        std::fprintf(stderr, "ERROR: WorldGraphicsBench: no game on a generated %dx%d-sector map\n",
                     size.sectorsAcross, size.sectorsDown);
        return false;
    }
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    CWorld* world = GetWorld();
    CMapData* mapData = world != nullptr ? world->PeekMapData() : nullptr;
    row.tilesAcross = mapper->GetMapWidth();
    row.tilesDown = mapper->GetMapHeight();
    CTerritoryGrid territory(float(mapper->GetTileWidth()));
    bool ok = mapData != nullptr && PrepareWorldBenchGround(*world, *mapData, *mapper, territory);
    std::unique_ptr<CScene> scene(CreateScene());
    SWorldCheckOptions view;
    SWorldCheckCameraPose pose;
    PlaceWorldCheckCamera(view, WORLD_BENCH_WIDTH, WORLD_BENCH_HEIGHT, *scene->GetCamera(), pose);
    CWorldBenchTimingFactory factory(GetSectorGraphicsFactory());
    SetSectorGraphicsFactory(&factory);
    {
        CWorldCheckMap map;
        const size_t heapBefore = g_HeapBytes.load();
        g_HeapPeak.store(heapBefore);
        const int64_t start = platform::GetPerformanceCounter();
        ok = ok && map.Build(scene.get());
        const int64_t built = platform::GetPerformanceCounter();
        for (uint32_t pass = 0; ok && !map.FinishTerrains(scene.get()); ++pass) {
            ok = pass < WORLD_BENCH_MAX_TASK_PASSES;
            graphics.drawManager->RunTaskPass();
        }
        ok = ok && RunWorldBenchTasks(*graphics.drawManager);
        const int64_t finished = platform::GetPerformanceCounter();
        row.peakMiB = double(g_HeapPeak.load() - heapBefore) / (1024.0 * 1024.0);
        row.setUpMs = WorldBenchMs(built - start);
        row.tasksMs = WorldBenchMs(finished - built);
        for (int32_t kind = 0; kind < WORLD_BENCH_GRID_KINDS; ++kind) {
            row.kindSetUpMs[kind] = WorldBenchMs(factory.GetTicks(kind));
        }
        ok = ok && UpdateWorldBenchKindsOnce(map, *graphics.drawManager, *mapData, row);
        ok = ok && TimeWorldBenchRoadSetUp(map, *graphics.drawManager, *mapData, *mapper, scene.get(), row);
        if (ok) {
            CountWorldBenchGround(map, *world, *mapData, row);
        }

        const std::vector<CTerrainGraphic*> terrains = CollectWorldBenchTerrains(map);
        row.sectors = uint32_t(terrains.size());
        if (ok && !terrains.empty()) {
            // Once, so that the first update's own work is not counted as idle.
            for (CTerrainGraphic* terrain : terrains) {
                terrain->Update(WORLD_BENCH_FRAME_SECONDS);
            }
            RunWorldBenchTasks(*graphics.drawManager);
            const int64_t idleStart = platform::GetPerformanceCounter();
            for (int32_t frame = 0; frame < WORLD_BENCH_IDLE_FRAMES; ++frame) {
                for (CTerrainGraphic* terrain : terrains) {
                    terrain->Update(WORLD_BENCH_FRAME_SECONDS);
                }
            }
            row.idleUsPerSector = 1000.0 * WorldBenchMs(platform::GetPerformanceCounter() - idleStart) /
                                  double(WORLD_BENCH_IDLE_FRAMES) / double(terrains.size());

            row.drawCalls = DrawWorldBenchFrame(graphics, *scene);

            mapper->GetVisibilityGrid()->SetRevealAll(true);
            const int64_t revealStart = platform::GetPerformanceCounter();
            for (CTerrainGraphic* terrain : terrains) {
                terrain->Update(WORLD_BENCH_FRAME_SECONDS);
            }
            ok = RunWorldBenchTasks(*graphics.drawManager);
            row.revealMs = WorldBenchMs(platform::GetPerformanceCounter() - revealStart);

            // From above the corner (0, 0), falling to the ground only at
            // the far corner: the ray walks every cell of the diagonal.
            const float far[3] = {float(row.tilesAcross * mapper->GetTileWidth()), 0.0f,
                                  float(row.tilesDown * mapper->GetTileHeight())};
            const float origin[3] = {0.0f, WORLD_BENCH_PICK_HEIGHT, 0.0f};
            const float direction[3] = {far[0], -WORLD_BENCH_PICK_HEIGHT, far[2]};
            float hit[3] = {};
            const int64_t pickStart = platform::GetPerformanceCounter();
            for (int32_t pick = 0; pick < WORLD_BENCH_PICKS; ++pick) {
                terrains.front()->IntersectRay(origin, direction, hit);
            }
            row.pickUs =
                1000.0 * WorldBenchMs(platform::GetPerformanceCounter() - pickStart) / double(WORLD_BENCH_PICKS);

            const int32_t refresh = GetAlwaysRefreshFlag();
            SetAlwaysRefreshFlag(0);
            row.frameOffMs = TimeWorldBenchFrames(map, *graphics.drawManager, *mapData, WORLD_BENCH_REFRESH_FRAMES,
                                                  WORLD_BENCH_SETTLING_FRAMES);
            SetAlwaysRefreshFlag(1);
            row.frameOnMs = TimeWorldBenchFrames(map, *graphics.drawManager, *mapData, WORLD_BENCH_REFRESH_FRAMES,
                                                 WORLD_BENCH_SETTLING_FRAMES);
            SetAlwaysRefreshFlag(refresh);
            ok = ok && row.frameOffMs >= 0.0 && row.frameOnMs >= 0.0;
            // The borders and the terrains the changes update do not read the flag.
            ok = ok && TimeWorldBenchBorderChange(map, *graphics.drawManager, *world, *mapData, *mapper, territory,
                                                  row);
            ok = ok && TimeWorldBenchRoadLaid(map, *graphics.drawManager, *world, *mapData, *mapper, row);
            ok = ok && MeasureWorldBenchUnits(graphics, *scene, *mapData, *mapper, pose, row);
        }
        // An empty tree lets go of the map's draw node before the map goes.
        if (CDrawManagerNode* empty = TakeNode()) {
            DrawToolFrame(graphics, empty);
        }
        map.Release();
    }
    SetSectorGraphicsFactory(nullptr);
    scene.reset();
    CollectUnusedSceneNodes(1);
    EndHeadlessGame();
    return ok;
}
} // namespace

// 500 tile design instances as the tile editor makes them (the instance
// factory over the sample shrine) on the highlight's flat map: every
// instance's placement rebuilt (its objects' terrain heights and decals)
// and every instance drawn through the tile editor's draw node, in µs an
// instance. False when the map or an instance cannot be had.
bool TimeWorldBenchInstances(SToolGraphics& graphics, double& rebuildUs, double& drawUs, uint32_t& made)
{
    constexpr int32_t across = 192;
    constexpr int32_t down = 128;
    constexpr int32_t sectorTiles = 16;
    constexpr uint32_t instanceCount = 500;
    CreateWorldObject();
    CWorld* world = GetWorld();
    COrvaneSectorMapper* mapper =
        CreateWorldSectorMapper(100, sectorTiles, across / sectorTiles, down / sectorTiles);
    auto* flat = new CMapData();
    bool ok = world != nullptr && mapper != nullptr &&
              flat->Initialize(across, down, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f) == 1;
    flat->AddRef();
    if (world != nullptr) {
        world->MapData = flat;
    } else {
        flat->Release();
    }
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign("TD_Wayside_Shrine"));
    ok = ok && design;
    if (GetDecalGraphicBatchManager() == nullptr) {
        InitializeDecalGraphicBatchManager();
    }
    std::unique_ptr<CScene> scene(CreateScene());
    std::vector<SmartPtr<CTileDesignGraphicInstance>> placed;
    if (ok) {
        SDefColor white[CTileDesign::COLOR_SLOT_COUNT];
        for (SDefColor& colour : white) {
            colour = SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
        }
        SDefColor ambient;
        SDefColor diffuse;
        GetDefaultWorldLightAmbient(ambient);
        GetDefaultWorldLightDiffuse(diffuse);
        for (uint32_t i = 0; i < instanceCount; ++i) {
            SmartPtr<CTileDesignGraphicInstance> instance;
            instance.Attach(CreateTileDesignGraphicInstance(scene.get(), design.Get(), white,
                                                            CTileDesign::COLOR_SLOT_COUNT, nullptr, 0, ambient,
                                                            diffuse, GetDefaultWorldRimLightColor0(),
                                                            GetDefaultWorldRimLightColor1(), 1, 0, 0.2f));
            if (!instance) {
                continue;
            }
            const int32_t tile = int32_t(i) * (across * down / int32_t(instanceCount));
            GFXMatrix place;
            place.m[12] = float(mapper->TileXToWorld(tile % across, true));
            place.m[14] = float(mapper->TileYToWorld(tile / across, true));
            instance->SetLocalMatrix(&place);
            scene->AddNode(instance.Get());
            placed.push_back(instance);
        }
        made = uint32_t(placed.size());
        ok = !placed.empty();
    }
    if (ok) {
        scene->SetCullingDisabled(1);
        scene->Update(0.0f);
        RunWorldBenchTasks(*graphics.drawManager);
        int64_t start = platform::GetPerformanceCounter();
        for (const SmartPtr<CTileDesignGraphicInstance>& instance : placed) {
            instance->MarkObjectsChanged();
            instance->RebuildPlacement();
        }
        rebuildUs = WorldBenchMs(platform::GetPerformanceCounter() - start) * 1000.0 / double(placed.size());
        const auto drawFrame = [&]() {
            CDrawManagerNode* root = TakeNode();
            CTileEditorDrawManagerNode* view = CreateTileEditorDrawManagerNode(nullptr, nullptr, RENDER_MODE_SCENE);
            if (root == nullptr || view == nullptr) {
                return;
            }
            view->SetScene(scene.get());
            view->SetRenderContext(scene.get());
            FillTileEditorDrawManagerNode(view, scene.get(), nullptr);
            root->AddChild(view);
            const uint32_t before = graphics.drawManager->GetFramesRendered();
            DrawToolFrame(graphics, root);
            for (int32_t tries = 0; graphics.drawManager->GetFramesRendered() == before && tries < 100; ++tries) {
                graphics.drawManager->RenderFrame();
            }
        };
        drawFrame();
        constexpr int32_t frames = 5;
        start = platform::GetPerformanceCounter();
        for (int32_t frame = 0; frame < frames; ++frame) {
            drawFrame();
        }
        drawUs = WorldBenchMs(platform::GetPerformanceCounter() - start) * 1000.0 / double(frames) /
                 double(placed.size());
    }
    if (CDrawManagerNode* empty = TakeNode()) {
        DrawToolFrame(graphics, empty);
    }
    placed.clear();
    ReleaseSceneNodeRegistry();
    if (design) {
        design->ClearAllGraphics();
    }
    scene.reset();
    ClearDecalBatches();
    DestroyWorldSectorMapper();
    DestroyWorldObject();
    return ok;
}

int main()
{
    std::error_code error;
    std::filesystem::current_path(SUNDERMOOR_DATA_DIR, error);
    const std::string user = (std::filesystem::temp_directory_path(error) / "WorldGraphicsBench").string();
    std::filesystem::create_directories(user, error);
    setenv("SUNDERMOOR_USER_DIR", user.c_str(), 1);
    RecordGraphicsThread();
    SToolGraphics graphics;
    graphics.tool = "WorldGraphicsBench";
    graphics.startDrawManager = &StartOrvaneDrawManager;
    if (!StartToolNullGraphics(SUNDERMOOR_DATA_DIR, WORLD_BENCH_WIDTH, WORLD_BENCH_HEIGHT, false, graphics) ||
        LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) == 0) {
        std::fprintf(stderr, "ERROR: WorldGraphicsBench: no draw manager or no definitions\n");
        return 1;
    }
    std::vector<SWorldBenchRow> rows;
    bool ok = true;
    for (const SWorldBenchMap& size : WORLD_BENCH_MAPS) {
        SWorldBenchRow row;
        ok = MeasureWorldBenchMap(graphics, size, row) && ok;
        rows.push_back(row);
    }
    std::vector<std::string> tiles;
    for (const SWorldBenchRow& row : rows) {
        tiles.push_back(std::to_string(row.tilesAcross) + "x" + std::to_string(row.tilesDown));
    }
    std::printf("%-9s %7s %9s %9s %8s %11s %10s %10s %9s %10s\n", "tiles", "sectors", "setup_ms", "tasks_ms",
                "peak_MiB", "idle_us/sec", "reveal_ms", "reveal/sec", "pick_us", "draw_calls");
    for (size_t index = 0; index < rows.size(); ++index) {
        const SWorldBenchRow& row = rows[index];
        std::printf("%-9s %7u %9.2f %9.2f %8.2f %11.3f %10.2f %10.3f %9.2f %10u\n", tiles[index].c_str(),
                    row.sectors, row.setUpMs, row.tasksMs, row.peakMiB, row.idleUsPerSector, row.revealMs,
                    row.sectors > 0 ? row.revealMs / double(row.sectors) : 0.0, row.pickUs, row.drawCalls);
    }
    std::printf("\n%-9s %7s %8s %10s %11s %11s %12s %10s %11s %8s\n", "tiles", "sectors", "water", "road_tiles",
                "road_pieces", "cliff_tiles", "cliff_pieces", "rim_tiles", "rim_pieces", "borders");
    for (size_t index = 0; index < rows.size(); ++index) {
        const SWorldBenchRow& row = rows[index];
        std::printf("%-9s %7u %8u %10u %11u %11u %12u %10u %11u %8u\n", tiles[index].c_str(), row.sectors,
                    row.waterSectors, row.roadTiles, row.roadPieces, row.cliffTiles, row.cliffPieces,
                    row.chasmEdgeTiles, row.chasmEdgePieces, row.borderSectors);
    }
    // Set-up per kind (ms), each with the share its first update took.
    const int32_t kindOrder[] = {WORLD_BENCH_WATER, WORLD_BENCH_ROADS, WORLD_BENCH_CLIFFS, WORLD_BENCH_CHASMS,
                                 WORLD_BENCH_BORDERS};
    std::printf("\n%-9s %11s %11s %11s %11s %11s %11s %11s %11s %11s\n", "tiles", "water_ms", "water_1st",
                "roads_ms", "cliffs_ms", "cliffs_1st", "chasms_ms", "chasms_1st", "borders_ms", "borders_1st");
    for (size_t index = 0; index < rows.size(); ++index) {
        const SWorldBenchRow& row = rows[index];
        std::printf("%-9s", tiles[index].c_str());
        for (const int32_t kind : kindOrder) {
            std::printf(" %11.2f", row.kindSetUpMs[kind]);
            if (kind != WORLD_BENCH_ROADS) {
                std::printf(" %11.2f", row.kindFirstUpdateMs[kind]);
            }
        }
        std::printf("\n");
    }
    std::printf("\n%-9s %12s %11s %8s | %11s %10s %9s | %12s %10s\n", "tiles", "frame_off_ms", "frame_on_ms",
                "on/off", "outlines_ms", "borders_ms", "rebuilt", "road_laid_ms", "rebuilt");
    for (size_t index = 0; index < rows.size(); ++index) {
        const SWorldBenchRow& row = rows[index];
        std::printf("%-9s %12.4f %11.3f %8.1f | %11.2f %10.2f %9u | %12.3f %10u\n", tiles[index].c_str(),
                    row.frameOffMs, row.frameOnMs,
                    row.frameOffMs > 0.0 ? row.frameOnMs / row.frameOffMs : 0.0, row.outlinesMs, row.bordersMs,
                    row.borderRebuilds, row.roadLaidMs, row.roadRebuilds);
    }
    std::printf("\n%-9s %5s %6s %9s | %10s %7s %9s | %10s %7s %9s | %7s\n", "tiles", "units", "decals",
                "setup_ms", "terrain_ms", "calls", "instances", "units_ms", "calls", "instances", "ratio");
    for (size_t index = 0; index < rows.size(); ++index) {
        const SWorldBenchRow& row = rows[index];
        std::printf("%-9s %5u %6u %9.2f | %10.3f %7u %9u | %10.3f %7u %9u | %7.2f\n", tiles[index].c_str(),
                    row.characters, row.decals, row.unitsSetUpMs, row.terrainFrameMs, row.terrainDrawCalls,
                    row.terrainInstances, row.unitsFrameMs, row.unitsDrawCalls, row.unitsInstances,
                    row.terrainFrameMs > 0.0 ? row.unitsFrameMs / row.terrainFrameMs : 0.0);
    }
    std::printf("\n%-9s %4s %9s %8s %6s %7s %9s %8s %7s %9s\n", "tiles", "step", "distance", "fraction", "scale",
                "updated", "update_ms", "draw_ms", "calls", "instances");
    for (size_t index = 0; index < rows.size(); ++index) {
        for (uint32_t step = 0; step < WORLD_BENCH_ZOOM_STEPS; ++step) {
            const SWorldBenchZoomStep& zoom = rows[index].zoomSteps[step];
            std::printf("%-9s %4u %9.1f %8.4f %6.3f %7u %9.3f %8.3f %7u %9u\n", tiles[index].c_str(), step + 1,
                        double(zoom.distance), double(zoom.fraction), double(zoom.scale), zoom.updated,
                        zoom.updateMs, zoom.drawMs, zoom.drawCalls, zoom.instances);
        }
    }
    SWorldBenchDressing dressing;
    ok = TimeWorldBenchDressing(graphics, dressing) && ok;
    std::printf("\n%-9s %8s %13s %11s | %6s %14s %15s\n", "tiles", "designs", "designs_ms", "peak_MiB", "icons",
                "icons_build_ms", "icons_change_ms");
    std::printf("%-9s %8u %13.2f %11.2f | %6u %14.2f %15.2f\n", "192x128", dressing.designs, dressing.designSetUpMs,
                dressing.designPeakMiB, dressing.icons, dressing.iconBuildMs, dressing.iconChangeMs);
    std::printf("\n%-9s %4s %9s %8s %7s %9s %8s %7s %9s\n", "designs", "step", "distance", "fraction", "updated",
                "update_ms", "draw_ms", "calls", "instances");
    for (uint32_t step = 0; step < WORLD_BENCH_ZOOM_STEPS; ++step) {
        const SWorldBenchZoomStep& zoom = dressing.zoomSteps[step];
        std::printf("%-9u %4u %9.1f %8.4f %7u %9.3f %8.3f %7u %9u\n", dressing.designs, step + 1,
                    double(zoom.distance), double(zoom.fraction), zoom.updated, zoom.updateMs, zoom.drawMs,
                    zoom.drawCalls, zoom.instances);
    }
    std::printf("\n%-9s %7s", "view", "calls");
    for (const char* kind : WORLD_BENCH_DRESSING_KIND_NAMES) {
        std::printf(" %9s_n %7s_c", kind, kind);
    }
    std::printf("\n");
    for (uint32_t view = 0; view < WORLD_BENCH_DRESSING_VIEWS; ++view) {
        std::printf("%-9s %7u", WORLD_BENCH_DRESSING_VIEW_NAMES[view], dressing.viewDrawCalls[view]);
        for (const SWorldBenchDressingShare& share : dressing.shares[view]) {
            std::printf(" %11u %9u", share.instances, share.drawCalls);
        }
        std::printf("\n");
    }
    SWorldBenchLabels labels;
    ok = TimeWorldBenchLabels(graphics, labels) && ok;
    std::printf("\n%-9s %8s %8s %10s %11s %10s\n", "scene", "labels", "meshes", "build_ms", "empty_calls",
                "draw_calls");
    std::printf("%-9s %8u %8u %10.2f %11u %10u\n", "no map", labels.labels, labels.meshes, labels.buildMs,
                labels.emptyDrawCalls, labels.drawCalls);
    double highlightUs = 0.0;
    size_t highlightTiles = 0;
    ok = TimeWorldBenchHighlight(graphics, highlightUs, highlightTiles) && ok;
    std::printf("\n%-9s %10s %17s %14s\n", "tiles", "radius", "highlight_us/move", "tiles_at_end");
    std::printf("%-9s %10d %17.2f %14zu\n", "192x128", 5, highlightUs, highlightTiles);
    double rebuildUs = 0.0;
    double drawUs = 0.0;
    uint32_t instances = 0;
    ok = TimeWorldBenchInstances(graphics, rebuildUs, drawUs, instances) && ok;
    std::printf("\n%-9s %10s %19s %16s\n", "tiles", "instances", "rebuild_us/instance", "draw_us/instance");
    std::printf("%-9s %10u %19.2f %16.2f\n", "192x128", instances, rebuildUs, drawUs);
    UnloadHeadlessDefinitions();
    ShutdownToolGraphics(graphics);
    return ok ? 0 : 1;
}
