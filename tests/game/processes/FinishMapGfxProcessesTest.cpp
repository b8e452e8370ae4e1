#include "game/processes/FinishInitMapGfxProcesses.h"

#include "engine/Scene.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/IGamePresentation.h"
#include "game/processes/FinishGenerateRoadsProcess.h"
#include "game/processes/FinishTerrainInitProcess.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/processes/MapGraphicInitializationProcess.h"
#include "game/processes/ProcessTypes.h"
#include "tests/game/processes/SectorGraphicsDouble.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace mapgfxtest;

namespace
{
// Dead processes stay listed until the next pass, so the matches are filtered by IsDead; a plain
// count would still include those that ended in this frame.
int32_t LiveProcessesOfType(CProcessManager& processes, uint32_t type)
{
    std::vector<SmartPtr<CProcess>> found;
    processes.FindProcessesOfType(type, found, 1, 0);
    int32_t live = 0;
    for (const SmartPtr<CProcess>& process : found) {
        live += process->IsDead() ? 0 : 1;
    }
    return live;
}

TEST(FinishMapGfxProcesses, TheWorldMapFinishesOnlyAfterItsLastTerrain)
{
    ASSERT_NE(CreateWorldSectorMapper(100, 16, 3, 2), nullptr);
    CDoubleSectorGraphicsFactory factory;
    CMapGfxTestShell shell(&factory.m_Log);
    CMapViewPresentation presentation;
    CScene scene;
    CTestSectorGrids grids(3, 2);
    // Terrains of column c fail 2 + c tries: those of the last column finish last.
    factory.MakeTerrainsUnready(2);
    // An empty grid cell counts as unfinished, so the answer is also right before the build has
    // filled the grid.
    auto allTerrainsFinished = [&] {
        for (int32_t column = 0; column < 3; ++column) {
            for (int32_t row = 0; row < 2; ++row) {
                if (grids.At(GRID_TERRAIN, column, row) == nullptr ||
                    !grids.At(GRID_TERRAIN, column, row)->m_Finished) {
                    return false;
                }
            }
        }
        return true;
    };
    presentation.m_Views = {IGamePresentation::MAP_VIEW_WORLD};
    // The finisher takes -1 as a request to ask again and 0 as done. The grid is read at the
    // moment of asking, so a terrain that finishes later in the same pass is not seen until the
    // next one.
    presentation.m_FinishRule = [&](int32_t) { return allTerrainsFinished() ? 0 : -1; };

    // As the world map view's InitMapGfx adds them.
    auto record = std::make_unique<SMapGraphicInitData>();
    record->scene = &scene;
    grids.FillRecord(*record);
    shell.AddProcess(
        new CMapGraphicInitializationProcess(IGamePresentation::MAP_VIEW_WORLD, std::move(record)));
    // Kept in a pointer of the test's own, so IsDead can still be read whatever the manager does
    // with its reference.
    SmartPtr<CProcess> finishing(new CFinishInitMapGfxProcess());
    // Added before the first pass, and thus ahead of the terrain processes that the build brings
    // in. This order causes the one-frame gap checked at the end.
    shell.AddProcess(finishing.Get());
    EXPECT_EQ(finishing->GetType(), ProcessType::START_UP);
    EXPECT_EQ(finishing->GetName(), "CFinishInitMapGfxProcess");

    int32_t terrainsDoneFrame = -1;
    int32_t finishedFrame = -1;
    // The limit of 20 frames turns a finisher that never succeeds into a failed check instead of
    // an endless loop. Column 2 fails four tries and finishes on its fifth, well within the limit.
    for (int32_t frame = 1; frame <= 20 && finishedFrame < 0; ++frame) {
        shell.Processes().Update(16);
        if (frame == 1) {
            // One live process for each terrain: 3 columns by 2 rows.
            EXPECT_EQ(LiveProcessesOfType(shell.Processes(), ProcessType::WORLD_ANIMATION), 6);
        }
        if (terrainsDoneFrame < 0 && allTerrainsFinished()) {
            terrainsDoneFrame = frame;
            EXPECT_EQ(LiveProcessesOfType(shell.Processes(), ProcessType::WORLD_ANIMATION), 0);
        }
        if (finishing->IsDead()) {
            finishedFrame = frame;
        }
    }
    // Also catches -1, the value left when the terrains never finish. A result of 1 would mean
    // that there had been nothing to wait for.
    ASSERT_GT(terrainsDoneFrame, 1);
    // It asked in the frame the last terrain finished, before that terrain's
    // process ran, and succeeded in the next.
    EXPECT_EQ(finishedFrame, terrainsDoneFrame + 1);
    DestroyWorldSectorMapper();
    // The build made the process's decal batch manager.
    ReleaseDecalGraphicBatchManager();
}

TEST(FinishMapGfxProcesses, EachViewIsAskedUntilItFinishesAndAMissingViewEndsAtOnce)
{
    struct SCase
    {
        const char* name;
        // A factory rather than a process, because each case needs two fresh ones: one without its
        // view and one with it.
        std::function<CProcess*()> make;
        int32_t view;
    };
    const SCase cases[] = {
        {"world", [] { return new CFinishInitMapGfxProcess(); }, IGamePresentation::MAP_VIEW_WORLD},
        {"tactical", [] { return new CFinishInitTacticalMapGfxProcess(); },
         IGamePresentation::MAP_VIEW_TACTICAL},
        {"editor", [] { return new CFinishMapEditorInitMapGfxProcess(); },
         IGamePresentation::MAP_VIEW_EDITOR},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMapGfxTestShell shell(nullptr);
        CMapViewPresentation presentation;
        int32_t asked = 0;
        // Answers -1, -1 and then 0, so a process that asks once per update ends in its third.
        presentation.m_FinishRule = [&](int32_t view) {
            EXPECT_EQ(view, c.view);
            return ++asked < 3 ? -1 : 0;
        };

        // No view is registered yet. The process must end in its first update without reaching the
        // rule, which leaves the count at 0 for the second half.
        SmartPtr<CProcess> missing(c.make());
        shell.AddProcess(missing.Get());
        shell.Processes().Update(16);
        EXPECT_TRUE(missing->IsDead());
        EXPECT_EQ(asked, 0);

        presentation.m_Views = {c.view};
        SmartPtr<CProcess> process(c.make());
        EXPECT_EQ(process->GetType(), ProcessType::START_UP);
        shell.AddProcess(process.Get());
        shell.Processes().Update(16);
        shell.Processes().Update(16);
        EXPECT_FALSE(process->IsDead());
        shell.Processes().Update(16);
        EXPECT_TRUE(process->IsDead());
        EXPECT_EQ(asked, 3);
    }
}

TEST(FinishMapGfxProcesses, TerrainAndRoadFinishersRetryThenLetTheirGraphicGo)
{
    CDoubleSectorGraphicsFactory factory;
    CMapGfxTestShell shell(nullptr);
    CScene scene;
    SmartPtr<CDoubleSectorGraphic> terrain(new CDoubleSectorGraphic("Terrain", 0, 0, nullptr));
    // Two failed tries put the terrain's end in the third pass, and the single one below puts the
    // road's end in the second. The different numbers show that each process follows its own
    // graphic.
    terrain->m_TriesLeft = 2;
    SmartPtr<CDoubleSectorGraphic> roads(new CDoubleSectorGraphic("Road", 0, 0, nullptr));
    roads->m_TriesLeft = 1;

    SmartPtr<CProcess> terrainProcess(new CFinishTerrainInitProcess(terrain.Get(), &scene));
    SmartPtr<CProcess> roadProcess(
        new CFinishGenerateRoadsProcess(static_cast<ITerrainGraphic*>(roads.Get())));
    // Without a graphic there is nothing to retry, so these two end in the first pass.
    SmartPtr<CProcess> withoutTerrain(new CFinishTerrainInitProcess(nullptr, &scene));
    SmartPtr<CProcess> withoutRoads(new CFinishGenerateRoadsProcess(nullptr));
    for (CProcess* process :
         {terrainProcess.Get(), roadProcess.Get(), withoutTerrain.Get(), withoutRoads.Get()}) {
        EXPECT_EQ(process->GetType(), ProcessType::WORLD_ANIMATION);
        shell.AddProcess(process);
    }
    // One reference is the test's and the other is the process's, which keeps the graphic alive
    // while it retries.
    EXPECT_EQ(terrain->GetRefCount(), 2);
    EXPECT_EQ(terrainProcess->GetName(), "CFinishTerrainInitProcess");
    EXPECT_EQ(roadProcess->GetName(), "CFinishGenerateRoadsProcess");

    shell.Processes().Update(16);
    EXPECT_TRUE(withoutTerrain->IsDead());
    EXPECT_TRUE(withoutRoads->IsDead());
    EXPECT_FALSE(roadProcess->IsDead());
    shell.Processes().Update(16);
    EXPECT_TRUE(roadProcess->IsDead());
    EXPECT_FALSE(terrainProcess->IsDead());
    shell.Processes().Update(16);
    EXPECT_TRUE(terrainProcess->IsDead());
    // Removed at the next pass; the processes let their graphics go with them.
    shell.Processes().Update(16);
    // The manager has already dropped the processes, so these resets release the last references.
    // Their destruction gives the graphics back, and the counts fall from 2 to 1.
    terrainProcess.Reset();
    roadProcess.Reset();
    EXPECT_EQ(terrain->GetRefCount(), 1);
    EXPECT_EQ(roads->GetRefCount(), 1);
}
} // namespace
