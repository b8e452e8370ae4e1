/*
 * Checks the quads that mark tiles in the editor, from the tile records added to the vertices,
 * bounds and triangles they end up as. The fixture makes one graphic through its factory; adding
 * and removing change its records, Update turns them into geometry and Render draws it. Frame runs
 * those last two in order and reports the triangles that reached the null device, two for each
 * tile. Tests that read vertices or bounds call Update themselves first.
 */
#include "game/SceneNodes/EditorTileGraphic.h"

#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/GameInterfaceIds.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
const char* const EDITOR_TILE_TEST_TEXTURE = "gfx/TileSelectionTexture.png";

// Editor marks of 100 x 100 tiles on the null device with the install's
// effects and textures indexed; draw tasks run as they are added.
class EditorTileGraphicTest : public SceneNodeGraphicsTest
{
protected:
    EditorTileGraphicTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        // The registry is up before the factory runs, and the destructor shuts it down only after
        // releasing the graphic.
        InitializeSceneNodeRegistry();
        device = drawManager.m_Made->NullDevice();
        graphic.Attach(CreateEditorTileGraphic(scene.get(), 100.0f, 100.0f, EDITOR_TILE_TEST_TEXTURE));
    }
    ~EditorTileGraphicTest() override
    {
        graphic.Reset();
        ShutdownSceneNodeRegistry();
        std::filesystem::current_path(previousFolder);
    }

    bool Add(int32_t column, int32_t row, float height = 10.0f)
    {
        // A tile's centre is half a tile past its corner: column 2, row 3 gives (250, 350). One
        // height for all four corners makes a level mark.
        return graphic->AddTile(100.0f * float(column) + 50.0f, 100.0f * float(row) + 50.0f, height, height,
                                height, height, column, row, nullptr);
    }

    // One frame as the view runs it: the update, then the draw; the
    // triangles drawn (0 for no draw).
    uint32_t Frame()
    {
        graphic->Update(0.016f);
        // The records are cleared after Update so that the count covers Render alone.
        device->ResetCallRecords();
        device->BeginScene();
        EXPECT_EQ(graphic->Render(scene.get()), S_OK);
        device->EndScene();
        const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
        // Argument 5 of Direct3D 9's DrawIndexedPrimitive is the primitive count; it is read only
        // if a call was recorded.
        return draw.count > 0 ? draw.args[5] : 0u;
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
    platform::CNullGfxDevice* device = nullptr;
    SmartPtr<CEditorTileGraphic> graphic;
};

TEST_F(EditorTileGraphicTest, QuadsFollowTheCornersInTheirOrder)
{
    ASSERT_TRUE(graphic);
    ASSERT_TRUE(graphic->AddTile(250.0f, 350.0f, 1.0f, 2.0f, 3.0f, 4.0f, 2, 3, nullptr));
    graphic->Update(0.0f);
    const auto& v = graphic->GetVertices();
    ASSERT_EQ(v.size(), 4u);
    // (-x,-z), (-x,+z), (+x,-z), (+x,+z) with the heights given for (-x,-z),
    // (+x,-z), (+x,+z), (-x,+z).
    const float expected[4][5] = {{200.0f, 1.0f, 300.0f, 0.0f, 1.0f},
                                  {200.0f, 4.0f, 400.0f, 0.0f, 0.0f},
                                  {300.0f, 2.0f, 300.0f, 1.0f, 1.0f},
                                  {300.0f, 3.0f, 400.0f, 1.0f, 0.0f}};
    // Each expected row is x, y, z, u, v. Half a tile of 50 around (250, 350) spans x from 200 to
    // 300 and z from 300 to 400. The heights are given going round the tile but the vertices are
    // not stored that way, so vertex 1 takes the fourth height, 4, and vertex 3 the third.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]);
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]);
        EXPECT_FLOAT_EQ(v[i].z, expected[i][2]);
        EXPECT_FLOAT_EQ(v[i].u, expected[i][3]);
        EXPECT_FLOAT_EQ(v[i].v, expected[i][4]);
    }
    float minimum[3];
    float maximum[3];
    graphic->GetBounds(minimum, maximum);
    EXPECT_FLOAT_EQ(minimum[0], 200.0f);
    // The lowest corner is at 1, yet the minimum is 0: the height range is kept wide enough to
    // include 0.
    EXPECT_FLOAT_EQ(minimum[1], 0.0f);
    EXPECT_FLOAT_EQ(maximum[1], 4.0f);
    EXPECT_FLOAT_EQ(maximum[2], 400.0f);

    // Corners all below 0 still reach up to 0; no tiles leave the box empty.
    graphic->RemoveAllTiles();
    ASSERT_TRUE(Add(0, 0, -20.0f));
    graphic->Update(0.0f);
    graphic->GetBounds(minimum, maximum);
    EXPECT_FLOAT_EQ(maximum[1], 0.0f);
    graphic->RemoveAllTiles();
    graphic->Update(0.0f);
    graphic->GetBounds(minimum, maximum);
    // A minimum above the maximum is how the empty box shows itself.
    EXPECT_GT(minimum[0], maximum[0]);
    EXPECT_EQ(Frame(), 0u);
}

TEST_F(EditorTileGraphicTest, RemovingTakesOneRecordOfTheTile)
{
    EXPECT_FALSE(graphic->RemoveTile(4, 4));
    EXPECT_EQ(graphic->GetActiveCount(), 0u);
    ASSERT_TRUE(Add(4, 4));
    // Equal tiles are not merged: this is a second record, and (4, 4) has to be removed twice.
    ASSERT_TRUE(Add(4, 4));
    ASSERT_TRUE(Add(5, 4));
    EXPECT_EQ(graphic->GetActiveCount(), 3u);
    EXPECT_TRUE(graphic->RemoveTile(4, 4));
    EXPECT_EQ(graphic->GetActiveCount(), 2u);
    EXPECT_TRUE(graphic->RemoveTile(4, 4));
    EXPECT_FALSE(graphic->RemoveTile(4, 4));
    EXPECT_EQ(graphic->GetActiveCount(), 1u);
    EXPECT_EQ(Frame(), 2u);
}

TEST_F(EditorTileGraphicTest, TheFullPoolGrowsAndDrawsAgainAFrameLater)
{
    for (int32_t i = 0; i < 500; ++i) {
        ASSERT_TRUE(Add(i % 50, i / 50));
    }
    EXPECT_EQ(Frame(), 1000u);
    const CVertexBufferWrapper* first = graphic->GetVertexBuffer();
    ASSERT_TRUE(Add(0, 20));
    // The 501st tile finds all 500 places taken, and the pool grows by 100.
    EXPECT_EQ(graphic->GetCapacity(), 600u);
    // The buffers of the old pool are gone: this frame makes them again.
    EXPECT_EQ(Frame(), 0u);
    EXPECT_NE(graphic->GetVertexBuffer(), nullptr);
    EXPECT_NE(graphic->GetVertexBuffer(), first);
    // 501 tiles of two triangles give 1002, so the earlier tiles survived the growth.
    EXPECT_EQ(Frame(), 1002u);
}

TEST_F(EditorTileGraphicTest, TheFactoryAndTheTextureKeepWhatTheyHave)
{
    CTestLog log;
    EXPECT_EQ(CreateEditorTileGraphic(nullptr, 100.0f, 100.0f, EDITOR_TILE_TEST_TEXTURE), nullptr);
    EXPECT_EQ(log.Count("WARNING: CreateEditorTileGraphic - invalid parameters"), 1u);
    ASSERT_TRUE(graphic);
    EXPECT_FLOAT_EQ(graphic->GetTileWidth(), 100.0f);
    const CTextureWrapper* texture = graphic->GetTexture();
    ASSERT_NE(texture, nullptr);
    // Without a scene the change is refused as a whole: both the texture and its name stay.
    graphic->SetTexture(nullptr, "gfx/Other.png");
    EXPECT_EQ(graphic->GetTexture(), texture);
    EXPECT_STREQ(graphic->GetTextureName(), EDITOR_TILE_TEST_TEXTURE);
    void* face = nullptr;
    ASSERT_TRUE(graphic->QueryInterface(IID_EDITOR_TILE_GRAPHIC, &face));
    static_cast<IEditorTileGraphic*>(face)->Release();
}

TEST_F(EditorTileGraphicTest, AMissingTextureIsToldAndTheMarksAreLeftOut)
{
    ASSERT_TRUE(Add(2, 3));
    Frame();
    EXPECT_EQ(Frame(), 2u);
    CTestLog log;
    graphic->SetTexture(scene.get(), "gfx/NoSuchMark.png");
    EXPECT_EQ(log.Count("WARNING: CEditorTileGraphic - no texture gfx/NoSuchMark.png: the marks are left out"), 1u)
        << log.Read();
    EXPECT_EQ(graphic->GetTexture(), nullptr);
    EXPECT_EQ(Frame(), 0u);
    // The tile's record outlives the missing texture, so a texture that can be found brings the
    // mark back without adding the tile again.
    graphic->SetTexture(scene.get(), EDITOR_TILE_TEST_TEXTURE);
    EXPECT_EQ(Frame(), 2u);
}
} // namespace
