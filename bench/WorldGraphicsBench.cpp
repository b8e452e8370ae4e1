// The world map's terrain on generated maps of 64 x 64, 128 x 80 and
// 192 x 128 tiles, the largest map grid the game accepts (a continents map
// of seed 1, two players, the local human first), drawn on the recording
// null device through the game's draw manager started as the shell starts
// it. For each map, one row of a table:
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
//   cmake --preset default -DSUNDERMOOR_BENCH=ON && cmake --build --preset default --target WorldGraphicsBench
//   build/default/bench/WorldGraphicsBench

#include "bench/BenchHeapCounter.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/TileVisibilityGrid.h"
#include "game/DrawNodeRenderModes.h"
#include "game/MainMapDrawManagerNode.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/Shell/HeadlessGame.h"
#include "platform/os/Clock.h"
#include "tools/common/ToolGraphics.h"
#include "tools/gamedraw/GameDrawManagerStart.h"
#include "tools/worldcheck/WorldCheckCamera.h"
#include "tools/worldcheck/WorldCheckMap.h"
#include "tools/worldcheck/WorldCheckOptions.h"

#include <cstdio>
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

struct SWorldBenchMap
{
    int32_t sectorsAcross;
    int32_t sectorsDown;
};
constexpr SWorldBenchMap WORLD_BENCH_MAPS[] = {{4, 4}, {8, 5}, {12, 8}};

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
};

double WorldBenchMs(int64_t ticks)
{
    return 1000.0 * double(ticks) / double(platform::GetPerformanceFrequency());
}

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

uint32_t DrawWorldBenchFrame(SToolGraphics& graphics, CScene& scene)
{
    CDrawManagerNode* root = TakeNode();
    CMainMapDrawManagerNode* view = CreateMainMapDrawManagerNode(nullptr, nullptr, RENDER_MODE_SCENE);
    if (root == nullptr || view == nullptr) {
        return 0;
    }
    view->SetScene(&scene);
    view->SetRenderContext(&scene);
    scene.SetFlags(IScene::FLAG_CLEAR);
    FillMainMapDrawManagerNode(view, &scene, nullptr);
    root->AddChild(view);
    const uint32_t before = graphics.drawManager->GetFramesRendered();
    DrawToolFrame(graphics, root);
    // The frame limiter may hold the frame back: it is drawn once due.
    for (int32_t tries = 0; graphics.drawManager->GetFramesRendered() == before && tries < 100; ++tries) {
        graphics.drawManager->RenderFrame();
    }
    return graphics.drawManager->GetLastFrameDrawCalls();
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
    row.tilesAcross = mapper->GetMapWidth();
    row.tilesDown = mapper->GetMapHeight();
    std::unique_ptr<CScene> scene(CreateScene());
    SWorldCheckOptions view;
    SWorldCheckCameraPose pose;
    PlaceWorldCheckCamera(view, WORLD_BENCH_WIDTH, WORLD_BENCH_HEIGHT, *scene->GetCamera(), pose);
    bool ok = true;
    {
        CWorldCheckMap map;
        const size_t heapBefore = g_HeapBytes.load();
        g_HeapPeak.store(heapBefore);
        const int64_t start = platform::GetPerformanceCounter();
        ok = map.Build(scene.get());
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
        }
        // An empty tree lets go of the map's draw node before the map goes.
        if (CDrawManagerNode* empty = TakeNode()) {
            DrawToolFrame(graphics, empty);
        }
        map.Release();
    }
    scene.reset();
    CollectUnusedSceneNodes(1);
    EndHeadlessGame();
    return ok;
}
} // namespace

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
    std::printf("%-9s %7s %9s %9s %8s %11s %10s %10s %9s %10s\n", "tiles", "sectors", "setup_ms", "tasks_ms",
                "peak_MiB", "idle_us/sec", "reveal_ms", "reveal/sec", "pick_us", "draw_calls");
    for (const SWorldBenchRow& row : rows) {
        const std::string tiles = std::to_string(row.tilesAcross) + "x" + std::to_string(row.tilesDown);
        std::printf("%-9s %7u %9.2f %9.2f %8.2f %11.3f %10.2f %10.3f %9.2f %10u\n", tiles.c_str(), row.sectors,
                    row.setUpMs, row.tasksMs, row.peakMiB, row.idleUsPerSector, row.revealMs,
                    row.sectors > 0 ? row.revealMs / double(row.sectors) : 0.0, row.pickUs, row.drawCalls);
    }
    UnloadHeadlessDefinitions();
    ShutdownToolGraphics(graphics);
    return ok ? 0 : 1;
}
