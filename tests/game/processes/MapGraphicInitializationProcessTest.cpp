/*
 * Runs the map graphic process against a double factory over a small sector mapper and checks what
 * it builds, in what order and under which nodes. The fixture creates the global mapper before
 * each test and destroys it afterwards, while a build object holds the factory, shell,
 * presentation and scene for one run. A run hands the process a record that points at the scene
 * and the test's grids, then steps the process manager once. The tests then read the factory's
 * log, the grid entries and the children of the sector nodes. Because the process looks up the
 * mapper itself, the mapper must exist before the run.
 */
#include "game/processes/MapGraphicInitializationProcess.h"

#include "engine/Scene.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/Shell/IGamePresentation.h"
#include "tests/engine/RecordingEffectRenderer.h"
#include "tests/game/processes/SectorGraphicsDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace mapgfxtest;

namespace
{
// The world map of 3 x 2 sectors of 16 tiles of 100 world units.
constexpr int32_t COLUMNS = 3;
constexpr int32_t ROWS = 2;
constexpr float SECTOR_WORLD_SIZE = 1600.0f;

// One build of the world map's graphics: the double factory, the shell
// whose pumps join the factory's log, the views and the scene.
struct SWorldBuild
{
    // Must stay declared before the shell, which takes the address of this factory's log in its
    // initializer. Members are destroyed in reverse order, so the log also outlives the shell that
    // writes pumps to it.
    CDoubleSectorGraphicsFactory factory;
    CMapGfxTestShell shell{&factory.m_Log};
    CMapViewPresentation presentation;
    CScene scene;

    // Adds the process and runs one pass, after which it must be dead.
    void Run(CTestSectorGrids* grids, int32_t view = IGamePresentation::MAP_VIEW_WORLD)
    {
        auto record = std::make_unique<SMapGraphicInitData>();
        record->scene = &scene;
        if (grids != nullptr) {
            grids->FillRecord(*record);
        }
        // The record moves into the process, so it can't be read after this. The smart pointer
        // keeps a reference of the test's own, so the process can still be asked whether it is
        // dead once the manager has let it go.
        SmartPtr<CProcess> process(new CMapGraphicInitializationProcess(view, std::move(record)));
        shell.AddProcess(process.Get());
        shell.Processes().Update(16);
        EXPECT_TRUE(process->IsDead());
    }
    // The calls made for one sector, with the pump among them.
    std::vector<std::string> SectorCalls(int32_t column, int32_t row) const
    {
        // The leading space makes the suffix match a whole sector name: " 1-0" matches "Cliff 1-0"
        // but would not match "Cliff 11-0".
        const std::string sector = " " + std::to_string(column) + "-" + std::to_string(row);
        std::vector<std::string> calls;
        bool inSector = false;
        for (const std::string& call : factory.m_Log) {
            const bool ofSector = call.size() > sector.size() &&
                                  call.compare(call.size() - sector.size(), sector.size(), sector) == 0;
            // A pump names no sector, so it is credited to the sector whose call stands directly
            // before it in the log. After "Cliff 1-1", "pump" the flag drops, so a second pump in
            // a row would be left out. The closing pump counts for whichever sector was built
            // last.
            if (ofSector || (inSector && call == "pump")) {
                calls.push_back(call);
            }
            inSector = ofSector;
        }
        return calls;
    }
};

class MapGraphicInitialization : public ::testing::Test
{
protected:
    // The assertion is fatal, so no test body runs without a mapper.
    void SetUp() override { ASSERT_NE(CreateWorldSectorMapper(100, 16, COLUMNS, ROWS), nullptr); }
    void TearDown() override
    {
        // The mapper and the decal batch manager are global. Releasing both keeps one test from
        // finding what another left, which would make the check that a run creates the batch
        // manager meaningless. One test destroys the mapper itself, so this call also runs when
        // there is none.
        DestroyWorldSectorMapper();
        ReleaseDecalGraphicBatchManager();
    }

    static CSceneNode* SectorNode(int32_t column, int32_t row)
    {
        // The call returns the node with a reference added, which is given back below. Callers
        // therefore get a borrowed pointer, valid only while the mapper lives, and must not
        // release it.
        CSceneNode* node = GetWorldSectorMapper()->GetSectorNode(column, row);
        if (node != nullptr) {
            node->Release(); // the mapper's tree keeps it
        }
        return node;
    }
};

TEST_F(MapGraphicInitialization, BuildsEverySectorUnderItsNodeAndPumpsBetweenCliffsAndChasmEdges)
{
    SWorldBuild build;
    CTestSectorGrids grids(COLUMNS, ROWS);
    build.Run(&grids);

    EXPECT_EQ(build.SectorCalls(1, 1), (std::vector<std::string>{"Terrain 1-1", "Water 1-1", "Cliff 1-1",
                                                                 "pump", "ChasmEdge 1-1", "ZOC 1-1"}));
    EXPECT_EQ(build.factory.m_Log.front(), "pump");
    EXPECT_EQ(build.factory.m_Log.back(), "pump");
    // Once before the sectors, once each, once after.
    EXPECT_EQ(build.shell.m_Pumps, 1 + COLUMNS * ROWS + 1);
    EXPECT_TRUE(build.factory.m_TerrainArgumentsSeen);
    EXPECT_FLOAT_EQ(build.factory.m_ZOCHeightSeen, 57.0f);
    // The map's decals have their batch manager before any graphic is made.
    EXPECT_NE(GetDecalGraphicBatchManager(), nullptr);

    struct SKind
    {
        int32_t grid;
        const char* name;
    };
    const SKind kinds[] = {{GRID_TERRAIN, "TerrainNode 2-1"},
                           {GRID_WATER, "WaterNode 2-1"},
                           {GRID_CLIFF, "CliffNode 2-1"},
                           {GRID_CHASM_EDGE, "ChasmEdgeNode 2-1"},
                           {GRID_FIFTH, "ZOCNode 2-1"}};
    for (const SKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CDoubleSectorGraphic* graphic = grids.At(kind.grid, 2, 1);
        ASSERT_NE(graphic, nullptr);
        EXPECT_STREQ(graphic->GetName(), kind.name);
        EXPECT_EQ(graphic->GetParent(), SectorNode(2, 1));
        GFXMatrix world;
        graphic->GetWorldMatrix(&world);
        // Elements 12 to 14 hold the translation. Columns run along x and rows along z, so sector
        // 2-1 stands at x 3200, y 0, z 1600.
        EXPECT_FLOAT_EQ(world.m[12], 2 * SECTOR_WORLD_SIZE);
        EXPECT_FLOAT_EQ(world.m[13], 0.0f);
        EXPECT_FLOAT_EQ(world.m[14], SECTOR_WORLD_SIZE);
        // The grid's reference and the sector node's; the creation one is gone.
        EXPECT_EQ(graphic->GetRefCount(), 2);
        // The terrain is made first and handed to the sector's other graphics, so each of those
        // must point at the very terrain the grid now holds.
        if (kind.grid != GRID_TERRAIN) {
            EXPECT_EQ(graphic->m_Terrain, grids.At(GRID_TERRAIN, 2, 1));
        }
    }
    // The rectangle is minimum x, minimum z, maximum x, maximum z in world units: 3200, 1600,
    // 4800, 3200 for sector 2-1.
    const float* rect = grids.At(GRID_FIFTH, 2, 1)->m_ZOCRect;
    EXPECT_EQ(std::vector<float>(rect, rect + 4),
              (std::vector<float>{2 * SECTOR_WORLD_SIZE, SECTOR_WORLD_SIZE, 3 * SECTOR_WORLD_SIZE,
                                  2 * SECTOR_WORLD_SIZE}));
    // The sector quad tree hangs in the scene; the world view is not the editor's.
    ASSERT_EQ(build.scene.GetRoot()->GetChildCount(), 1);
    // The root has a single child, so finding this name shows that the search went down through
    // the tree to a sector node.
    EXPECT_NE(build.scene.GetRoot()->FindNodeByName("TerrainNode 0-0"), nullptr);
    EXPECT_TRUE(build.presentation.m_EditorReady.empty());
}

namespace
{
// Keeps the bounds of each call as a separate entry, so a test can check the number of calls as
// well as the values.
class CBoundsRecordingRenderer : public CRecordingEffectRenderer
{
public:
    void SetBounds(float minX, float minZ, float maxX, float maxZ) override
    {
        m_Bounds.push_back({minX, minZ, maxX, maxZ});
    }
    std::vector<std::vector<float>> m_Bounds;
};
} // namespace

TEST_F(MapGraphicInitialization, TheEffectRendererIsGivenTheMapsExtent)
{
    // Nothing passes this renderer to the build, so its existence alone must let the process find
    // it. It has to be created before the run.
    CBoundsRecordingRenderer effects;
    SWorldBuild build;
    CTestSectorGrids grids(COLUMNS, ROWS);
    build.Run(&grids);
    // One inner list means exactly one call, with the extent 0, 0 to 4800, 3200.
    EXPECT_EQ(effects.m_Bounds, (std::vector<std::vector<float>>{
                                    {0.0f, 0.0f, COLUMNS * SECTOR_WORLD_SIZE, ROWS * SECTOR_WORLD_SIZE}}));
}

TEST_F(MapGraphicInitialization, MissingGridsAndGraphicsLeaveTheirSectorWithoutThem)
{
    struct SCase
    {
        const char* name;
        std::vector<int32_t> droppedGrids;
        bool dropTerrainColumn;  // the terrain grid lacks column 1
        const char* refusedKind; // not made at sector 1-0; null: all made
        // At sector 1-0: the graphics named under the sector node, and the
        // grids then holding one.
        std::vector<std::string> nodes;
        std::vector<int32_t> filled;
    };
    const std::vector<std::string> allNodes = {"TerrainNode 1-0", "WaterNode 1-0", "CliffNode 1-0",
                                               "ChasmEdgeNode 1-0", "ZOCNode 1-0"};
    // The terrain decides how far a sector gets. If its grid or column is missing, the terrain is
    // still shown but nothing else is made; if the terrain itself is refused, the sector stays
    // empty. A missing grid or a refusal of another kind costs only that kind its entry or its
    // graphic. The node lists are in child order, because they are compared as whole vectors.
    const SCase cases[] = {
        {"no grids: bare terrain",
         {GRID_TERRAIN, GRID_WATER, GRID_CLIFF, GRID_CHASM_EDGE, GRID_FIFTH},
         false,
         nullptr,
         {"TerrainNode 1-0"},
         {}},
        {"terrain column missing: bare terrain", {}, true, nullptr, {"TerrainNode 1-0"}, {}},
        {"water grid missing: water shown, not kept",
         {GRID_WATER},
         false,
         nullptr,
         allNodes,
         {GRID_TERRAIN, GRID_CLIFF, GRID_CHASM_EDGE, GRID_FIFTH}},
        {"terrain refused: nothing", {}, false, "Terrain", {}, {}},
        {"water refused",
         {},
         false,
         "Water",
         {"TerrainNode 1-0", "CliffNode 1-0", "ChasmEdgeNode 1-0", "ZOCNode 1-0"},
         {GRID_TERRAIN, GRID_CLIFF, GRID_CHASM_EDGE, GRID_FIFTH}},
        {"zone of control refused",
         {},
         false,
         "ZOC",
         {"TerrainNode 1-0", "WaterNode 1-0", "CliffNode 1-0", "ChasmEdgeNode 1-0"},
         {GRID_TERRAIN, GRID_WATER, GRID_CLIFF, GRID_CHASM_EDGE}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SWorldBuild build;
        if (c.refusedKind != nullptr) {
            // Only sector 1-0 is refused, which is the sector all the checks below look at.
            build.factory.Refuse(c.refusedKind, 1, 0);
        }
        CTestSectorGrids grids(COLUMNS, ROWS);
        for (int32_t grid : c.droppedGrids) {
            grids.DropGrid(grid);
        }
        if (c.dropTerrainColumn) {
            grids.DropColumn(GRID_TERRAIN, 1);
        }
        // An old terrain entry gives way to the new terrain, or to null when
        // none is made; without the grid's column it stays, shown nowhere.
        grids.Seed(GRID_TERRAIN, 1, 0, new CDoubleSectorGraphic("Terrain", 1, 0, nullptr));
        build.Run(&grids);

        std::vector<std::string> nodes;
        CSceneNode* sectorNode = SectorNode(1, 0);
        ASSERT_NE(sectorNode, nullptr);
        for (int32_t child = 0; child < sectorNode->GetChildCount(); ++child) {
            nodes.push_back(sectorNode->GetChild(child)->GetName());
        }
        EXPECT_EQ(nodes, c.nodes);
        for (int32_t grid = 0; grid < CTestSectorGrids::GRID_COUNT; ++grid) {
            const bool filled = std::find(c.filled.begin(), c.filled.end(), grid) != c.filled.end();
            const CDoubleSectorGraphic* entry = grids.At(grid, 1, 0);
            // Being non-null is not enough: the seeded terrain can survive in a dropped column,
            // but it never hangs under the sector node. The parent check counts such an entry as
            // not filled.
            EXPECT_EQ(entry != nullptr && entry->GetParent() == sectorNode, filled) << "grid " << grid;
        }
        // The check above passes for a stale entry as well as for null, so this one makes sure
        // that the seeded terrain was really replaced by null.
        if (c.refusedKind != nullptr && std::string(c.refusedKind) == "Terrain") {
            EXPECT_EQ(grids.At(GRID_TERRAIN, 1, 0), nullptr);
        }
    }
}

TEST_F(MapGraphicInitialization, BorderTerrainsGetNullNeighboursInTheFixedOrder)
{
    SWorldBuild build;
    CTestSectorGrids grids(COLUMNS, ROWS);
    build.Run(&grids);

    // Reads the grid at the time of the call, so the table below must be built after the run. The
    // cast gives the interface pointer that the terrains store, and null stays null.
    auto neighbour = [&](int32_t column, int32_t row) -> ITerrainGraphic* {
        return static_cast<ITerrainGraphic*>(grids.At(GRID_TERRAIN, column, row));
    };
    struct SCase
    {
        int32_t column;
        int32_t row;
        // Directions 0 to 2 are the row before, 3 and 4 the same row, 5 to 7 the row after, each
        // by rising column. For sector 1-0, direction 3 is 0-0, 4 is 2-0 and 7 is 2-1.
        std::vector<ITerrainGraphic*> expected; // by direction 0..7
    };
    const SCase cases[] = {
        {0,
         0,
         {nullptr, nullptr, nullptr, nullptr, neighbour(1, 0), nullptr, neighbour(0, 1), neighbour(1, 1)}},
        {1,
         0,
         {nullptr, nullptr, nullptr, neighbour(0, 0), neighbour(2, 0), neighbour(0, 1), neighbour(1, 1),
          neighbour(2, 1)}},
        {2,
         1,
         {neighbour(1, 0), neighbour(2, 0), nullptr, neighbour(1, 1), nullptr, nullptr, nullptr, nullptr}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "-" << c.row);
        const CDoubleSectorGraphic* terrain = grids.At(GRID_TERRAIN, c.column, c.row);
        EXPECT_EQ(std::vector<ITerrainGraphic*>(terrain->m_Neighbours, terrain->m_Neighbours + 8),
                  c.expected);
        // Each of the eight directions is set once, null ones included, and direction 4 comes
        // before 3.
        EXPECT_EQ(terrain->m_SetOrder, (std::vector<uint32_t>{0, 1, 2, 4, 3, 5, 6, 7}));
    }
}

TEST_F(MapGraphicInitialization, ATerrainColumnMissingFromTheGridIsNoNeighbour)
{
    SWorldBuild build;
    CTestSectorGrids grids(COLUMNS, ROWS);
    grids.DropColumn(GRID_TERRAIN, 1);
    build.Run(&grids);
    const CDoubleSectorGraphic* terrain = grids.At(GRID_TERRAIN, 0, 0);
    // From sector 0-0, directions 4 and 7 lead to 1-0 and 1-1 in the dropped column, while 6 leads
    // to 0-1, whose column is still there.
    EXPECT_EQ(terrain->m_Neighbours[4], nullptr);
    EXPECT_EQ(terrain->m_Neighbours[7], nullptr);
    EXPECT_NE(terrain->m_Neighbours[6], nullptr);
}

TEST_F(MapGraphicInitialization, TheEditorViewIsToldItsGraphicsAreReady)
{
    SWorldBuild build;
    CTestSectorGrids grids(COLUMNS, ROWS);
    build.Run(&grids, IGamePresentation::MAP_VIEW_EDITOR);
    // A single element means the view was told exactly once.
    EXPECT_EQ(build.presentation.m_EditorReady, std::vector<int32_t>{1});
}

TEST_F(MapGraphicInitialization, WithoutRecordOrWorldMapperItEndsMakingNothing)
{
    {
        // The inner scope ends this build before the next one is created, so two shells never
        // exist at the same time.
        SWorldBuild build;
        SmartPtr<CProcess> process(
            new CMapGraphicInitializationProcess(IGamePresentation::MAP_VIEW_WORLD, nullptr));
        build.shell.AddProcess(process.Get());
        build.shell.Processes().Update(16);
        EXPECT_TRUE(process->IsDead());
        // Pumps go to the same log, so an empty log means that not even the opening pump ran.
        EXPECT_TRUE(build.factory.m_Log.empty());
    }
    // Now the record is complete and only the mapper is gone, which separates this cause from the
    // one above.
    DestroyWorldSectorMapper();
    SWorldBuild build;
    CTestSectorGrids grids(COLUMNS, ROWS);
    build.Run(&grids);
    EXPECT_TRUE(build.factory.m_Log.empty());
    EXPECT_EQ(build.scene.GetRoot()->GetChildCount(), 0);
}

TEST_F(MapGraphicInitialization, TheDefaultFactoryLeavesEveryGridEntryNull)
{
    // No double factory is created in this test, so the process uses the default one, and the
    // shell gets no log to write its pumps to.
    CMapGfxTestShell shell(nullptr);
    CScene scene;
    CTestSectorGrids grids(COLUMNS, ROWS);
    auto record = std::make_unique<SMapGraphicInitData>();
    record->scene = &scene;
    grids.FillRecord(*record);
    SmartPtr<CProcess> process(
        new CMapGraphicInitializationProcess(IGamePresentation::MAP_VIEW_WORLD, std::move(record)));
    shell.AddProcess(process.Get());
    shell.Processes().Update(16);
    EXPECT_TRUE(process->IsDead());
    for (int32_t grid = 0; grid < CTestSectorGrids::GRID_COUNT; ++grid) {
        for (int32_t column = 0; column < COLUMNS; ++column) {
            for (int32_t row = 0; row < ROWS; ++row) {
                EXPECT_EQ(grids.At(grid, column, row), nullptr);
            }
        }
    }
    // With no terrain made, the sector nodes exist but stay without children.
    EXPECT_EQ(SectorNode(0, 0)->GetChildCount(), 0);
}
} // namespace
