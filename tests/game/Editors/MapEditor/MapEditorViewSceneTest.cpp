// The map editor view's scene: the levels of detail by the editor's zoom,
// the post effects by the cloth map and the HDR switch, the effects that
// are missing, the render-pass switch of the effect scripts and the sector
// grids, which are all there or none.

#include "tests/game/Editors/MapEditor/MapEditorViewTestFixture.h"

#include "engine/Core/Hash.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Scene.h"
#include "game/DrawNodeRenderModes.h"
#include "game/MapEditorDrawManagerNode.h"
#include "game/processes/MapGraphicInitData.h"
#include "tests/engine/Core/TestLog.h"

#include <vector>

namespace
{
std::vector<float> LevelThresholds(const CScene& scene)
{
    std::vector<float> levels;
    for (int32_t level = 0; level < scene.GetLODCalculatorCount(); ++level) {
        levels.push_back(scene.GetLODThreshold(level));
    }
    return levels;
}

int32_t g_GridsMade = 0;
int32_t g_FailingGrid = -1;

// The grid of the failing number is not had at all; the one after it lacks
// its second column.
SectorGraphicGrid MakeTestGrid(int32_t columns, int32_t rows)
{
    const int32_t number = g_GridsMade++;
    if (number == g_FailingGrid) {
        return nullptr;
    }
    SectorGraphicGrid grid = AllocateSectorGraphicGrid(columns, rows);
    if (grid != nullptr && number == g_FailingGrid + 1 && columns > 1) {
        delete[] grid[1];
        grid[1] = nullptr;
    }
    return grid;
}
} // namespace

TEST_F(MapEditorViewTest, LevelsFollowTheEditorZoomWithTheirFloors)
{
    UsePrefs("[Display]\nEditorMapZoom=80\n");
    CMapEditorViewWindow& view = MakeView();
    view.UpdateSceneLevels();
    const std::vector<float> expected = {0.8f, 0.8f, 0.8f, 0.8f, 0.85f, 0.94f, 0.98f, 0.99f, 0.7f, 0.7f};
    const std::vector<float> levels = LevelThresholds(*view.GetScene());
    ASSERT_EQ(levels.size(), expected.size());
    for (size_t level = 0; level < expected.size(); ++level) {
        EXPECT_FLOAT_EQ(levels[level], expected[level]) << "level " << level;
    }
}

// The stored zoom is read in hundredths with 255 for the half zoom;
// "ClothMapOnly" forces the whole range. The shell's reader holds a zoom
// past 1 to 1 (300 would put the cloth map at every zoom).
TEST_F(MapEditorViewTest, TheEditorZoomSetsTheClothMapLevel)
{
    struct SCase
    {
        const char* prefs;
        int32_t clothMapOnly;
        float level;
    };
    const SCase cases[] = {
        {"[Display]\nEditorMapZoom=25500\n", 0, 0.5f},
        {"[Display]\nEditorMapZoom=30000\n", 0, 1.0f},
        {"[Display]\nEditorMapZoom=40\n", 0, 0.4f},
        {"[Display]\nEditorMapZoom=40\n", 1, 1.0f},
    };
    CMapEditorViewWindow& view = MakeView();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.prefs);
        UsePrefs(c.prefs);
        UseClothMapOnly(c.clothMapOnly);
        view.UpdateSceneLevels();
        EXPECT_FLOAT_EQ(view.GetScene()->GetLODThreshold(0), c.level);
        EXPECT_FLOAT_EQ(view.GetScene()->GetLODThreshold(1), std::max(c.level, 0.6f));
    }
}

// A picture of the whole map shows everything: every level at 1 and the
// scenery's levels faded in at once.
TEST_F(MapEditorViewTest, AThumbnailShowsEveryLevel)
{
    UsePrefs("[Display]\nEditorMapZoom=40\n");
    CMapEditorViewWindow& view = MakeView();
    view.BeginMapThumbnail(false, nullptr);
    const CScene& scene = *view.GetScene();
    for (int32_t level = 0; level < 8; ++level) {
        EXPECT_FLOAT_EQ(scene.GetLODThreshold(level), 1.0f) << level;
        EXPECT_FLOAT_EQ(scene.GetLODValue(level), 0.0f) << level;
    }
    EXPECT_FLOAT_EQ(scene.GetLODThreshold(8), 0.7f);
}

TEST_F(MapEditorViewTest, TheClothMapTakesBloomAndHdrAway)
{
    struct SCase
    {
        int32_t cloth;
        int32_t hdr;
        int32_t bloomOn;
        int32_t hdrOn;
        int32_t inkOn;
    };
    const SCase cases[] = {
        {0, 0, 1, 0, 0},
        {0, 1, 0, 1, 0},
        {1, 0, 0, 0, 1},
        {1, 1, 0, 0, 1},
        {2, 1, 0, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cloth " << c.cloth << " hdr " << c.hdr);
        const CMapEditorViewWindow::SPostEffectSwitches switches =
            CMapEditorViewWindow::ChoosePostEffects(c.cloth, c.hdr);
        EXPECT_EQ(switches.bloom, c.bloomOn);
        EXPECT_EQ(switches.hdr, c.hdrOn);
        EXPECT_EQ(switches.cloth, c.inkOn);
    }
}

// The tests' resources hold no effect files: bloom and HDR lighting are
// warned of, the ink is left out without a word.
TEST_F(MapEditorViewTest, AMissingBloomWarnsAMissingInkDoesNot)
{
    CMapEditorViewWindow& view = MakeView();
    CTestLog log;
    view.InitDXSASEffects();
    EXPECT_EQ(log.Count("WARNING: InitDXSASEffects failed to load gfx/fx/fxo/post_bloom.fxo"), 1u) << log.Read();
    EXPECT_EQ(log.Count("WARNING: InitDXSASEffects failed to load gfx/fx/fxo/post_hdr.fxo"), 1u) << log.Read();
    EXPECT_EQ(log.Count("InitDXSASEffects failed to load gfx/fx/fxo/QuillaneMap_EdgeDetect.fxo"), 0u) << log.Read();
    EXPECT_EQ(view.GetClothMapMode(), 0);
}

TEST_F(MapEditorViewTest, TheRenderPassSwitchSetsTheEditorNodesMode)
{
    CMapEditorViewWindow& view = MakeView();
    view.Initialize();
    SmartPtr<CMapEditorDrawManagerNode> node;
    node.Attach(CreateMapEditorDrawManagerNode(nullptr, nullptr, RENDER_MODE_SCENE));
    ASSERT_TRUE(node);
    struct SCase
    {
        const char* pass;
        int32_t mode;
    };
    const SCase cases[] = {
        {"map_and_icons", RENDER_MODE_MAP_AND_ICONS},
        {"terrain_edgedetect", RENDER_MODE_TERRAIN_EDGEDETECT},
        {"render_outline", RENDER_MODE_RENDER_OUTLINE},
        {"render_text_and_units", RENDER_MODE_RENDER_TEXT_AND_UNITS},
        {"no_such_pass", RENDER_MODE_RENDER_TEXT_AND_UNITS},
        {"scene", RENDER_MODE_SCENE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pass);
        EXPECT_EQ(CMapEditorViewWindow::SetRenderModeCallback(nullptr, HashName(c.pass), nullptr, node.Get()), 1);
        EXPECT_EQ(node->GetRenderMode(), c.mode);
    }
    // Another kind of node is left as it is.
    EXPECT_EQ(CMapEditorViewWindow::SetRenderModeCallback(nullptr, HashName("render_outline"), nullptr, nullptr), 1);
}

TEST_F(MapEditorViewTest, SectorGridsAreAllThereOrNone)
{
    MakeMapper(3, 2);
    CMapEditorViewWindow& view = MakeView();
    view.InitMapGfx();
    for (int32_t grid = 0; grid < 5; ++grid) {
        ASSERT_NE(view.GetSectorGrid(grid), nullptr) << grid;
        for (int32_t column = 0; column < 3; ++column) {
            EXPECT_TRUE(HasGridColumn(view.GetSectorGrid(grid), column));
        }
    }
    // A grid that cannot be had, and one short of a column.
    for (int32_t failing : {0, 2, 4, 3, -1}) {
        SCOPED_TRACE(testing::Message() << "grid " << failing << " fails");
        g_GridsMade = 0;
        g_FailingGrid = failing;
        CMapEditorViewWindow::SetSectorGridAllocator(&MakeTestGrid);
        CTestLog log;
        view.AllocateSectorGrids();
        for (int32_t grid = 0; grid < 5; ++grid) {
            EXPECT_EQ(view.GetSectorGrid(grid), nullptr) << grid;
        }
        EXPECT_EQ(log.Count("WARNING: the map editor view could not allocate its 3 x 2 sector grids"), 1u)
            << log.Read();
    }
    CMapEditorViewWindow::SetSectorGridAllocator(nullptr);
    view.AllocateSectorGrids();
    EXPECT_NE(view.GetSectorGrid(4), nullptr);
}
