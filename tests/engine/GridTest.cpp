/*
 * Checks the grid's geometry by itself, then what reaches a null device when the grid is drawn.
 * The geometry test needs no device. The drawing tests follow one order of calls: Start, SetGrid,
 * Initialize, RunTaskPass, then Render, whose draw call is read back from the device's records.
 * The lighting test calls PreRender and PostRender on a grid that was never given a size.
 */
#include "engine/Grid.h"

#include "engine/Scene.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
// The grid over the null device, with the install's effects indexed and the
// install folder as the working folder, as the game runs; the graphics
// thread is on, so the device objects wait for the task pass.
class GridTest : public NullDrawManagerTest
{
protected:
    // The old working folder is saved before the body changes it, so the destructor can put it
    // back.
    GridTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        drawManager.SetGraphicsThreadEnabled(true);
    }

    ~GridTest() override
    {
        drawManager.Uninitialize();
        std::filesystem::current_path(previousFolder);
    }

    // The grid's draw calls of one Render, and its result.
    HRESULT RenderCounting(CGrid& grid, IRenderContext* scene, uint32_t& draws)
    {
        // Clearing the records first makes the count, and the arguments a test reads afterwards,
        // belong to this Render alone.
        device->ResetCallRecords();
        const HRESULT hr = grid.Render(scene);
        draws = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count;
        return hr;
    }

    std::filesystem::path previousFolder;
};
} // namespace

TEST(Grid, TwoByThreeHasTwelvePointsAndSevenLines)
{
    CGrid grid;
    EXPECT_STREQ(grid.GetName(), "Grid");
    grid.SetGrid(2, 3, 10.0f, 20.0f, 1.0f, 0.5f, 0.0f, 1.0f);
    // 2 by 3 cells have (2 + 1) * (3 + 1) = 12 corner points and 3 + 4 = 7 lines.
    EXPECT_EQ(grid.GetVertexCount(), 12);
    EXPECT_EQ(grid.GetLineCount(), 7);
    // Points are numbered in rows of three, so the corners are 0, 2, 9 and 11. The first four
    // pairs walk the outline; then 1-10 is the inner line one way, and 3-5 and 6-8 are the two the
    // other way. With the outline in front, its lines form one unbroken run of indices.
    EXPECT_EQ(CGrid::BuildLineIndices(2, 3), (std::vector<uint32_t>{0, 9, 9, 11, 11, 2, 2, 0, 1, 10, 3, 5, 6, 8}));
    CBoundingBox box;
    grid.GetLocalBoundingBox(&box);
    // The far corner is cells times cell size: 2 * 10 = 20 along x and 3 * 20 = 60 along z.
    EXPECT_FLOAT_EQ(box.GetMax().x, 20.0f);
    EXPECT_FLOAT_EQ(box.GetMax().y, 0.0f);
    EXPECT_FLOAT_EQ(box.GetMax().z, 60.0f);
    EXPECT_FALSE(grid.UsesIndices32());

    // A grid without a cell is refused and the old one stays.
    CTestLog log;
    grid.SetGrid(0, 3, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    grid.SetGrid(4, -1, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    // 70001 * 70001 points is about 4.9 billion, more than 32 bits can count, so this size is
    // refused like the zero and negative ones.
    grid.SetGrid(70000, 70000, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(log.Count("ERROR: (CGrid) A grid of"), 3u);
    EXPECT_EQ(grid.GetVertexCount(), 12);
    EXPECT_EQ(grid.GetLineCount(), 7);
    EXPECT_TRUE(CGrid::BuildLineIndices(0, 3).empty());
}

TEST_F(GridTest, DrawsOnceLoadedByLineModeUnlessTheSceneHidesGrids)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    CGrid grid;
    {
        CTestLog log;
        EXPECT_EQ(grid.Initialize(nullptr), E_INVALIDARG);
        EXPECT_EQ(log.Count("ERROR: (CGrid) Initialize before SetGrid"), 1u);
    }
    grid.SetGrid(2, 3, 10.0f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    ASSERT_EQ(grid.Initialize(nullptr), S_OK);
    EXPECT_TRUE(grid.IsInitialized());

    // Still loading: nothing drawn, but no failure either, so siblings draw.
    uint32_t draws = 0;
    EXPECT_EQ(RenderCounting(grid, nullptr, draws), S_OK);
    EXPECT_EQ(draws, 0u);
    drawManager.RunTaskPass();
    EXPECT_EQ(drawManager.GetTaskCount(), 0u);

    ASSERT_EQ(RenderCounting(grid, nullptr, draws), S_OK);
    ASSERT_EQ(draws, 1u);
    // In DrawIndexedPrimitive's argument order, 0 is the primitive type, 3 the number of vertices
    // and 5 the number of primitives.
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
    EXPECT_EQ(draw.args[0], uint32_t(platform::D3DPT_LINELIST));
    EXPECT_EQ(draw.args[3], 12u);   // points
    EXPECT_EQ(draw.args[5], 7u);    // lines
    EXPECT_EQ(grid.GetVertexBuffer()->GetUsedCount(), 12u);

    struct SCase { const char* name; bool all; bool outline; uint32_t draws; uint32_t lines; };
    // The outline takes four lines. With both switches off Render still succeeds but draws
    // nothing.
    const SCase cases[] = {
        {"every line", true, true, 1, 7},
        {"outline only", false, true, 1, 4},
        {"neither", false, false, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetLineMode(c.all, c.outline);
        ASSERT_EQ(RenderCounting(grid, nullptr, draws), S_OK);
        EXPECT_EQ(draws, c.draws);
        if (c.draws > 0) {
            EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).args[5], c.lines);
        }
    }

    // This is the combination the table leaves out; the draw with the second set of scene flags
    // shows that the first switch is enough.
    grid.SetLineMode(true, false);
    // A scene's own flags reach the grid it draws.
    CScene scene;
    scene.SetFlags(IScene::FLAG_NO_GRIDS | IScene::FLAG_CLEAR);
    EXPECT_EQ(RenderCounting(grid, &scene, draws), S_OK);
    EXPECT_EQ(draws, 0u);
    scene.SetFlags(IScene::FLAG_CLEAR | IScene::FLAG_BEGIN_SCENE);
    EXPECT_EQ(RenderCounting(grid, &scene, draws), S_OK);
    EXPECT_EQ(draws, 1u);

    // A later SetGrid moves the box, but the draw keeps to the buffers built.
    grid.SetGrid(5, 5, 10.0f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    // Buffers built from the new size would give 36 points and 12 lines.
    ASSERT_EQ(RenderCounting(grid, nullptr, draws), S_OK);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).args[3], 12u);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).args[5], 7u);
}

TEST_F(GridTest, LightingIsOffAroundTheGrid)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    CRenderStateManager* states = GetRenderStateManager();
    ASSERT_NE(states, nullptr);
    ASSERT_EQ(drawManager.SetRenderState(GFXRS_LIGHTING, 1), S_OK);
    CGrid grid;
    // 7 is neither expected value, so a read that left the variable alone would fail the check.
    uint32_t lighting = 7;
    ASSERT_EQ(grid.PreRender(nullptr), S_OK);
    ASSERT_EQ(drawManager.GetRenderState(GFXRS_LIGHTING, &lighting), S_OK);
    EXPECT_EQ(lighting, 0u);
    ASSERT_EQ(grid.PostRender(nullptr), S_OK);
    ASSERT_EQ(drawManager.GetRenderState(GFXRS_LIGHTING, &lighting), S_OK);
    EXPECT_EQ(lighting, 1u);
}

TEST_F(GridTest, AGridPastSixteenBitPointsIndexesWithThirtyTwoBits)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    CGrid grid;
    // 301 points a side, while a 16-bit index reaches no further than 65,535.
    grid.SetGrid(300, 300, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);   // 90,601 points
    EXPECT_TRUE(grid.UsesIndices32());
    ASSERT_EQ(grid.Initialize(nullptr), S_OK);
    drawManager.RunTaskPass();
    ASSERT_NE(grid.GetIndexBuffer(), nullptr);
    EXPECT_TRUE(grid.GetIndexBuffer()->Is32Bit());
    // 301 + 301 = 602 lines, with two indices a line.
    EXPECT_EQ(grid.GetIndexBuffer()->GetIndexCount(), 2u * 602u);
    uint32_t draws = 0;
    ASSERT_EQ(RenderCounting(grid, nullptr, draws), S_OK);
    ASSERT_EQ(draws, 1u);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).args[3], 90601u);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).args[5], 602u);
}
