/*
 * Runs the tactical graphics process for one update against doubles of the graphics factory, shell
 * and presentation, then checks what it left in the grids, the scene and the doubles' counters.
 * STacticalBuild owns those doubles and the scene; the grids belong to the test, which can seed or
 * cut them before the run. The sector mapper is reached through a global, so the fixture creates
 * it before a test and destroys it afterwards together with the decal batch manager.
 */
#include "game/processes/TacticalMapGraphicInitializationProcess.h"

#include "engine/Scene.h"
#include "engine/SectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/Shell/IGamePresentation.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/processes/SectorGraphicsDouble.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace mapgfxtest;

namespace
{
// A battle map of 2 x 2 sectors of 16 tiles of 100 world units; the record
// asks for 3 x 2, so the third column has no sector node.
constexpr int32_t MAPPER_SECTORS = 2;
constexpr int32_t BATTLE_COLUMNS = 3;
constexpr int32_t BATTLE_ROWS = 2;
constexpr float BATTLE_SECTOR_WORLD_SIZE = 1600.0f;

struct STacticalBuild
{
    CDoubleSectorGraphicsFactory factory;
    // The shell is given the address of the factory's log, so the factory has to be declared
    // first: members are built in declaration order and destroyed in reverse.
    CMapGfxTestShell shell{&factory.m_Log};
    CMapViewPresentation presentation;
    CScene scene;

    // Fills a record, moves it into a new process and lets the shell update once. The returned
    // pointer keeps the process alive, so a test can still ask IsDead() after the shell has
    // finished with it.
    SmartPtr<CProcess> Run(CTestSectorGrids& grids, int32_t view = IGamePresentation::MAP_VIEW_TACTICAL)
    {
        auto record = std::make_unique<SMapGraphicInitData>();
        record->scene = &scene;
        record->sectorColumns = BATTLE_COLUMNS;
        record->sectorRows = BATTLE_ROWS;
        grids.FillRecord(*record);
        SmartPtr<CProcess> process(new CTacticalMapGraphicInitializationProcess(view, std::move(record)));
        shell.AddProcess(process.Get());
        shell.Processes().Update(16);
        return process;
    }
    // Looks at the direct children of the scene root and no deeper. rfind with position 0 matches
    // at the start of the name alone, so "TacticalWaterNode 0-" counts both rows of column 0 and
    // nothing of column 1.
    int32_t CountSceneNodes(const std::string& prefix) const
    {
        int32_t count = 0;
        CSceneNode* root = scene.GetRoot();
        for (int32_t child = 0; child < root->GetChildCount(); ++child) {
            count += std::string(root->GetChild(child)->GetName()).rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }
};

class TacticalMapGraphicInitialization : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The map is 16 * 2 = 32 tiles along both sides. A fatal failure here makes gtest skip the
        // test body, which would otherwise run without a mapper.
        ASSERT_EQ(CreateTacticalSectorMapper(100, 16, 16 * MAPPER_SECTORS, 16 * MAPPER_SECTORS), S_OK);
    }
    void TearDown() override
    {
        // Also runs after the test that has already destroyed the mapper, so a repeated destroy
        // must be accepted.
        DestroyTacticalSectorMapper();
        ReleaseDecalGraphicBatchManager();
    }
};

TEST_F(TacticalMapGraphicInitialization, BuildsIntoTheSceneWithoutZonesOfControlOrPumps)
{
    STacticalBuild build;
    CTestSectorGrids grids(BATTLE_COLUMNS, BATTLE_ROWS);
    // A sector without a node keeps what its grid held.
    auto* old = new CDoubleSectorGraphic("Terrain", 2, 0, nullptr);
    grids.Seed(GRID_TERRAIN, 2, 0, old);
    // With the terrain of sector 1-1 refused, the test can tell whether the process goes on to
    // that sector's remaining graphics.
    build.factory.Refuse("Terrain", 1, 1);
    SmartPtr<CProcess> process = build.Run(grids);

    EXPECT_TRUE(process->IsDead());
    EXPECT_EQ(build.shell.m_Pumps, 0);
    EXPECT_EQ(build.factory.CountCalls("ZOC"), 0u);
    // Column 2 lies outside the mapper's two columns, so the factory is not even asked for it and
    // the seeded graphic stays in the grid.
    EXPECT_EQ(build.factory.CountCalls("Terrain 2-"), 0u);
    EXPECT_EQ(grids.At(GRID_TERRAIN, 2, 0), old);

    CDoubleSectorGraphic* terrain = grids.At(GRID_TERRAIN, 0, 1);
    ASSERT_NE(terrain, nullptr);
    EXPECT_STREQ(terrain->GetName(), "TacticalTerrainNode 0-1");
    EXPECT_TRUE(terrain->m_Tactical);
    EXPECT_EQ(terrain->GetParent(), build.scene.GetRoot());
    GFXMatrix world;
    terrain->GetWorldMatrix(&world);
    // Sector 0-1 is column 0, row 1: x is 0 * 1600 = 0 and z is 1 * 1600 = 1600. Swapping column
    // and row would swap the two values.
    EXPECT_FLOAT_EQ(world.m[12], 0.0f);
    EXPECT_FLOAT_EQ(world.m[14], BATTLE_SECTOR_WORLD_SIZE);
    EXPECT_STREQ(grids.At(GRID_CHASM_EDGE, 0, 1)->GetName(), "TacticalChasmEdgeNode 0-1");
    EXPECT_EQ(grids.At(GRID_WATER, 0, 1)->m_Terrain, terrain);
    // No terrain: the sector's other graphics are made all the same, without one.
    EXPECT_EQ(grids.At(GRID_TERRAIN, 1, 1), nullptr);
    ASSERT_NE(grids.At(GRID_CLIFF, 1, 1), nullptr);
    EXPECT_EQ(grids.At(GRID_CLIFF, 1, 1)->m_Terrain, nullptr);
    // Two columns by two rows that have sector nodes, including 1-1, whose water is made although
    // its terrain was refused.
    EXPECT_EQ(build.CountSceneNodes("TacticalWaterNode"), 4);

    // The tactical quad tree joins the scene, and the view gets its grids back.
    CSceneNode* root = GetTacticalSectorMapper()->GetQuadTreeRoot();
    EXPECT_EQ(root->GetParent(), build.scene.GetRoot());
    // Gives back the reference taken from the getter, once the parent has been compared.
    root->Release();
    EXPECT_EQ(build.presentation.m_TacticalHandBacks, 1);
    EXPECT_EQ(build.presentation.m_HandedTerrainGrid, grids.Grid(GRID_TERRAIN));
    EXPECT_EQ(build.presentation.m_HandedFifth, grids.Grid(GRID_FIFTH));
    EXPECT_NE(GetDecalGraphicBatchManager(), nullptr);
}

TEST_F(TacticalMapGraphicInitialization, AGraphicWithoutItsGridColumnIsLetGoAtOnce)
{
    STacticalBuild build;
    CTestSectorGrids grids(BATTLE_COLUMNS, BATTLE_ROWS);
    grids.DropColumn(GRID_WATER, 0);
    grids.DropColumn(GRID_TERRAIN, 1);
    // Live graphics are compared with this starting count, because the doubles the grids may
    // already hold must not enter the result.
    const int32_t liveBefore = LiveGraphics();
    // The view passed here changes the hand-back checked at the end; the sectors are still built.
    build.Run(grids, IGamePresentation::MAP_VIEW_WORLD);

    // Four waters made, the two of column 0 deleted and never shown.
    EXPECT_EQ(build.factory.CountCalls("Water"), 4u);
    EXPECT_EQ(build.CountSceneNodes("TacticalWaterNode 0-"), 0);
    EXPECT_EQ(build.CountSceneNodes("TacticalWaterNode 1-"), 2);
    // The terrain of column 1 counts as not made: nothing over it has one.
    EXPECT_EQ(build.CountSceneNodes("TacticalTerrainNode 1-"), 0);
    EXPECT_EQ(grids.At(GRID_WATER, 1, 0)->m_Terrain, nullptr);
    // Kept: 2 terrains, 2 waters, 4 cliffs, 4 chasm edges.
    EXPECT_EQ(LiveGraphics() - liveBefore, 12);
    // Not the tactical view: nothing handed back.
    EXPECT_EQ(build.presentation.m_TacticalHandBacks, 0);
}

TEST_F(TacticalMapGraphicInitialization, WithoutTheTacticalMapperItWarnsAndEnds)
{
    DestroyTacticalSectorMapper();
    // The log has to exist before the run to catch the warning.
    CTestLog log;
    STacticalBuild build;
    CTestSectorGrids grids(BATTLE_COLUMNS, BATTLE_ROWS);
    SmartPtr<CProcess> process = build.Run(grids);
    EXPECT_TRUE(process->IsDead());
    // The shell writes to this same log, so an empty one shows that the process stopped before it
    // asked the factory for anything.
    EXPECT_TRUE(build.factory.m_Log.empty());
    EXPECT_EQ(log.Count("WARNING: CTacticalMapGraphicInitializationProcess"), 1u);
}
} // namespace
