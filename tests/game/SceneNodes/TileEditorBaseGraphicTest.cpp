/*
 * Checks the tile editor's ground plate on a null graphics device, where vertices, rebuild counts
 * and recorded draw calls can be read back without a display. The fixture moves the process into
 * the test data folder, indexes the effects and textures there, starts the scene node registry and
 * only then creates the plate the tests work on. Teardown runs the other way round. Rendering goes
 * through the shared device, so its call records are cleared before a draw is counted.
 */
#include "game/SceneNodes/TileEditorBaseGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Tasks/MapViewEffectTasks.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
const char* const PLATE_TEST_TEXTURE = "Gfx/Models/Tree_Bark.png";

// Plates of 100 x 100 tiles on the null device with the install's effects
// and textures indexed; draw tasks run as they are added.
class TileEditorBaseGraphicTest : public SceneNodeGraphicsTest
{
protected:
    // The old working folder is read in the initialiser list, before the body changes it; the
    // destructor needs it to go back. The "Gfx" patterns are relative, so the folder change comes
    // before they are added.
    TileEditorBaseGraphicTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
        plate.Attach(CreateTileEditorBaseGraphic(scene.get(), 100.0f, 100.0f, PLATE_TEST_TEXTURE));
    }
    ~TileEditorBaseGraphicTest() override
    {
        // Released by hand: members are destroyed only after this body has run, which would be
        // after the registry's shutdown.
        plate.Reset();
        ShutdownSceneNodeRegistry();
        std::filesystem::current_path(previousFolder);
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
    SmartPtr<CTileEditorBaseGraphic> plate;
};

TEST_F(TileEditorBaseGraphicTest, ThePlateSpansSixTilesInSixteenCellsWithTheTextureRepeating)
{
    ASSERT_TRUE(plate);
    const auto& vertices = plate->GetVertices();
    // Sixteen cells with four vertices and six indices of their own: 16 x 4 = 64 and 16 x 6 = 96.
    // Neighbouring cells share no vertices.
    ASSERT_EQ(vertices.size(), 64u);
    ASSERT_EQ(plate->GetIndices().size(), 96u);
    float low = 0.0f;
    float high = 0.0f;
    for (const STileEditorPlateVertex& vertex : vertices) {
        low = std::min({low, vertex.x, vertex.z});
        high = std::max({high, vertex.x, vertex.z});
        EXPECT_FLOAT_EQ(vertex.y, 0.0f);
    }
    EXPECT_FLOAT_EQ(low, -300.0f);
    EXPECT_FLOAT_EQ(high, 300.0f);
    // The first cell: 150 x 150 from the corner, its texture 1.5 texels on.
    EXPECT_FLOAT_EQ(vertices[1].x - vertices[0].x, 150.0f);
    EXPECT_FLOAT_EQ(vertices[2].z - vertices[0].z, 150.0f);
    EXPECT_FLOAT_EQ(vertices[0].u, 0.0f);
    EXPECT_FLOAT_EQ(vertices[3].u, 1.5f);
    // Vertex 63 is the far corner of the last cell. The texture repeats once per tile, so 600
    // units over 100 give 6.
    EXPECT_FLOAT_EQ(vertices[63].u, 6.0f);
    EXPECT_FLOAT_EQ(vertices[63].v, 6.0f);
    // The second cell: its indices start at 6 and its vertices at 4. Its two triangles share the
    // edge from 5 to 6.
    const uint16_t cell[6] = {4, 5, 6, 5, 6, 7};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(plate->GetIndices()[6 + i], cell[i]);
    }
    // The box is one tile's.
    CBoundingBox box;
    plate->GetLocalBoundingBox(&box);
    EXPECT_FLOAT_EQ(box.GetMin().x, -50.0f);
    EXPECT_FLOAT_EQ(box.GetMax().z, 50.0f);
    EXPECT_FLOAT_EQ(box.GetMax().y, 10.0f);
}

TEST_F(TileEditorBaseGraphicTest, OnlyANewSubTileMaskBuildsThePlateAgain)
{
    // Compared with the count at this point, as creating the plate may already have raised it. A
    // new plate starts with mask 15, so setting 15 is no change.
    const uint32_t builds = plate->GetBuildCount();
    plate->SetSubTileMask(15);
    EXPECT_EQ(plate->GetBuildCount(), builds);
    plate->SetSubTileMask(6);
    EXPECT_EQ(plate->GetBuildCount(), builds + 1);
    EXPECT_EQ(plate->GetSubTileMask(), 6u);
}

TEST_F(TileEditorBaseGraphicTest, DrawsTexturedOrInTheTint)
{
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    EXPECT_EQ(plate->Render(nullptr), E_FAIL);
    for (int32_t untextured : {0, 1}) {
        SCOPED_TRACE(untextured);
        plate->SetUntextured(untextured);
        plate->SetTintColor(0.2f, 0.4f, 0.6f, 1.0f);
        device->ResetCallRecords();
        device->BeginScene();
        EXPECT_EQ(plate->Render(scene.get()), S_OK);
        device->EndScene();
        const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
        ASSERT_EQ(draw.count, 1u);
        // Argument 5 is the number of triangles: 96 indices / 3 = 32, the same with and without
        // the texture.
        EXPECT_EQ(draw.args[5], 32u);
    }
    float tint[4];
    plate->GetTintColor(tint);
    EXPECT_FLOAT_EQ(tint[1], 0.4f);
    // A null context keeps the texture.
    const CTextureWrapper* texture = plate->GetTexture();
    ASSERT_NE(texture, nullptr);
    plate->SetTexture(nullptr, "Gfx/Other.png");
    EXPECT_EQ(plate->GetTexture(), texture);
}

TEST_F(TileEditorBaseGraphicTest, TheFactoryRefusesANullContextAndTheEffectsTaskWaitsForItsEditor)
{
    CTestLog log;
    EXPECT_EQ(CreateTileEditorBaseGraphic(nullptr, 100.0f, 100.0f, PLATE_TEST_TEXTURE), nullptr);
    EXPECT_EQ(log.Count("WARNING: CreateTileEditorBaseGraphic - invalid parameters"), 1u);
    CTileEditorInitDXSASEffectsTask task;
    EXPECT_STREQ(task.GetTaskName(), "TileEditorInitDXSASEffectsTask");
    EXPECT_FALSE(task.PerformTask());
}
} // namespace
