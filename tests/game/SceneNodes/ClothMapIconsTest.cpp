/*
 * Tests the icons laid on the cloth map and the tile-yield icons, which are kept in sets by
 * texture, each set with one batch that draws it. Setting or removing an icon changes the set and
 * marks it dirty; a rebuild, or a switch that changes value, then refills the batch from the set.
 * The tests therefore look at two stages, the records in the set and the instances in its batch.
 * The module's state is global, so the fixture starts it for a scene and shuts it down before that
 * scene goes.
 */
#include "game/SceneNodes/ClothMapIcons.h"

#include "engine/Batching/BillboardBatch.h"
#include "engine/Batching/QuadBatch.h"
#include "engine/Camera.h"
#include "engine/ISceneSink.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/SceneNodes/ForestIconBatch.h"
#include "game/Shell/RecordingPresentation.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/TestPaths.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
const char* const CLOTH_TEST_QUAD_EFFECT = "gfx/fx/fxo/tactical_icon_batch.fxo";
const char* const CLOTH_TEST_FOREST_EFFECT = "gfx/fx/fxo/forest_icon_batch.fxo";
const char* const CLOTH_TEST_HILLS = "gfx/TacticalIcons/WorldMap_HillTiles_1.png";
const char* const CLOTH_TEST_SWAMPS = "gfx/TacticalIcons/WorldMap_SwampTiles_1.png";
const char* const CLOTH_TEST_RIVER = "gfx/TacticalIcons/River_Straight.png";
const char* const CLOTH_TEST_YIELD_A = "TileYield_Food2.png";
const char* const CLOTH_TEST_YIELD_B = "TileYield_Gold1.png";
const float CLOTH_TEST_WHITE[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr int32_t CLOTH_TEST_MAP_WIDTH = 64;

SClothMapIconSetState ClothTestSet(const char* texture, int32_t tileYield)
{
    // The kind is set to -1 beforehand, so a texture without a set can be told from one with a
    // set: the lookup leaves the value as it is.
    SClothMapIconSetState state;
    state.kind = -1;
    GetClothMapIconSetState(texture, tileYield, state);
    return state;
}

const SBillboardInstance* ClothTestBillboard(const char* texture, uint32_t index)
{
    // Looks among the tile-yield sets, hence the 1. The answer is null when the set's batch is not
    // a billboard batch.
    auto* batch = dynamic_cast<CBillboardBatch*>(ClothTestSet(texture, 1).batch);
    return batch != nullptr ? batch->GetInstance(index) : nullptr;
}

uint32_t ClothTestBillboardCount(const char* texture)
{
    auto* batch = dynamic_cast<CBillboardBatch*>(ClothTestSet(texture, 1).batch);
    // A missing batch gives the largest 32-bit value and not 0, so it can't pass for a batch that
    // is merely empty.
    return batch != nullptr ? batch->GetInstanceCount() : 0xFFFFFFFFu;
}
} // namespace

// The cloth-map icons over the null device and the install's effects, on a
// map 64 tiles wide with the default tiles of 100 world units; draw tasks run
// as they are added, so every refill happens at once.
class ClothMapIconsTest : public SceneNodeGraphicsTest
{
protected:
    // The working folder and search paths are set first because the effect and texture names are
    // relative to the test data. The icons are initialised last, as they need the scene.
    ClothMapIconsTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
        CSceneNodeBatch::SetSharedVertexShaderVersion(0xFFFE0300u);
        scene.reset(CreateScene());
        auto* camera = new CCamera();
        camera->SetView({0.0f, 2000.0f, -500.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        // AddCamera's result is what SetActiveCamera takes, so the camera is added and made active
        // in one step.
        scene->SetActiveCamera(scene->AddCamera(camera));
        InitializeClothMapIcons(scene.get(), CLOTH_TEST_QUAD_EFFECT, CLOTH_TEST_FOREST_EFFECT, CLOTH_TEST_MAP_WIDTH,
                                40);
    }

    // The icons are shut down while the scene and the registry still exist. The switches and the
    // presentation are global and are put back here as well, because a failed ASSERT can leave a
    // test before its own reset, and the presentation would then point at a destroyed local.
    ~ClothMapIconsTest() override
    {
        ShutdownClothMapIcons();
        SetForceTileYieldIcons(0);
        SetClothMapShown(0);
        SetGamePresentation(nullptr);
        scene->RemoveAllModelBatches();
        ReleaseSceneNodeRegistry();
        scene.reset();
        ShutdownSceneNodeRegistry();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        std::filesystem::current_path(previousFolder);
    }

    static int32_t SetIcon(const char* texture, int32_t column, int32_t row, int32_t atlasColumn = -1,
                           int32_t atlasRow = -1, float width = 145.0f, float offsetX = 0.0f, float offsetZ = 0.0f,
                           const float* colour = CLOTH_TEST_WHITE)
    {
        // The one width serves as height too, so these icons are square. An atlas cell of -1, -1
        // means none. 17 is also the render priority a test expects from a set made with
        // CLOTH_MAP_OBJECT_DRAW_ORDER.
        return SetClothMapIcon(texture, column, row, width, width, colour, atlasColumn, atlasRow, offsetX, offsetZ,
                               17);
    }

    uint32_t DrawIconLayer()
    {
        platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
        // Selects the batch pass in which the icons are expected to draw.
        scene->SetBatchPass(1);
        device->BeginScene();
        device->ResetCallRecords();
        scene->RenderModelBatches();
        // Read before the scene ends; as the records were reset after BeginScene, the number
        // covers this one pass over the batches.
        const uint32_t draws = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count;
        device->EndScene();
        return draws;
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
};

TEST_F(ClothMapIconsTest, ASetTakesItsKindFromItsFirstIconAndKeepsOneIconATile)
{
    // An atlas cell on the first icon makes the set a forest batch; the river's first icon has
    // none and gets a quad batch.
    ASSERT_EQ(SetIcon(CLOTH_TEST_HILLS, 2, 1, 3, 2), S_OK);
    ASSERT_EQ(SetIcon(CLOTH_TEST_RIVER, 2, 1), S_OK);
    // Later icons keep the set's kind whatever their cell.
    ASSERT_EQ(SetIcon(CLOTH_TEST_HILLS, 5, 1), S_OK);
    // Again at a tile: the icon is replaced.
    ASSERT_EQ(SetIcon(CLOTH_TEST_HILLS, 2, 1, 0, 1, 90.0f), S_OK);

    const SClothMapIconSetState hills = ClothTestSet(CLOTH_TEST_HILLS, 0);
    EXPECT_EQ(hills.kind, ICON_BATCH_FOREST);
    EXPECT_NE(dynamic_cast<CForestIconBatch*>(hills.batch), nullptr);
    // Three calls, two icons: the second call for tile (2, 1) overwrote the first one's record in
    // place, so it is still at index 0 with the new width and cell.
    ASSERT_EQ(hills.icons.size(), 2u);
    EXPECT_EQ(hills.icons[0].column, 2);
    EXPECT_FLOAT_EQ(hills.icons[0].width, 90.0f);
    EXPECT_EQ(hills.icons[0].atlasRow, 1);
    EXPECT_EQ(hills.icons[1].atlasColumn, -1);
    EXPECT_EQ(hills.dirty, 1);
    // The same tile holds the river's icon too.
    const SClothMapIconSetState river = ClothTestSet(CLOTH_TEST_RIVER, 0);
    EXPECT_EQ(river.kind, ICON_BATCH_QUAD);
    EXPECT_NE(dynamic_cast<CQuadBatch*>(river.batch), nullptr);
    EXPECT_EQ(river.icons.size(), 1u);

    // Removal: a texture without a set fails; a tile without an icon is
    // still a change.
    EXPECT_EQ(RemoveClothMapIcon(CLOTH_TEST_SWAMPS, 2, 1), E_FAIL);
    // Rebuilding clears the dirty flag, so the 1 seen after the next removal can only come from
    // that removal.
    ASSERT_EQ(RebuildClothMapIconTexture(CLOTH_TEST_RIVER), S_OK);
    EXPECT_EQ(ClothTestSet(CLOTH_TEST_RIVER, 0).dirty, 0);
    EXPECT_EQ(RemoveClothMapIcon(CLOTH_TEST_RIVER, 9, 9), S_OK);
    EXPECT_EQ(ClothTestSet(CLOTH_TEST_RIVER, 0).dirty, 1);
    EXPECT_EQ(ClothTestSet(CLOTH_TEST_RIVER, 0).icons.size(), 1u);
    // A set is created once for a texture: a second try fails, and a null texture gets a different
    // error code.
    EXPECT_EQ(CreateClothMapIconSet(CLOTH_TEST_RIVER, 0, 17), E_FAIL);
    EXPECT_EQ(CreateClothMapIconSet(nullptr, 0, 17), E_INVALIDARG);

    // The scene sink's icon: its packed colour, red in the top byte.
    SClothMapIcon hut;
    hut.texture = CLOTH_TEST_SWAMPS;
    hut.tileX = 7;
    hut.tileY = 3;
    // Read from the top byte down: FF is red 1.0, 80 is green 128/255, 00 is blue 0, and 33 is
    // alpha 51/255 = 0.2.
    hut.colour = 0xFF800033u;
    hut.offsetY = 12.0f;
    ASSERT_EQ(SetClothMapIcon(hut, CLOTH_MAP_OBJECT_DRAW_ORDER), S_OK);
    const SClothMapIconSetState swamps = ClothTestSet(CLOTH_TEST_SWAMPS, 0);
    ASSERT_EQ(swamps.icons.size(), 1u);
    EXPECT_EQ(swamps.kind, ICON_BATCH_QUAD);
    EXPECT_EQ(swamps.batch->GetRenderPriority(), 17);
    const float packed[4] = {1.0f, 128.0f / 255.0f, 0.0f, 0.2f};
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_FLOAT_EQ(swamps.icons[0].colour[channel], packed[channel]);
    }
    // The sink's icon is described in map axes, so its offsetY becomes the z offset of the record.
    EXPECT_FLOAT_EQ(swamps.icons[0].offsetZ, 12.0f);
}

TEST_F(ClothMapIconsTest, ARefillLaysTheIconsFlatOnTheClothMapAndTheyStayDrawn)
{
    const float tint[4] = {0.2f, 0.4f, 0.6f, 0.5f};
    ASSERT_EQ(SetIcon(CLOTH_TEST_HILLS, 2, 1, 3, 2, 145.0f, 10.0f, -5.0f, tint), S_OK);
    ASSERT_EQ(SetIcon(CLOTH_TEST_RIVER, 3, 0, -1, -1, 100.0f, 0.0f, 0.0f, tint), S_OK);
    ASSERT_EQ(RebuildClothMapIconBatches(1), S_OK);

    auto* forest = dynamic_cast<CForestIconBatch*>(ClothTestSet(CLOTH_TEST_HILLS, 0).batch);
    ASSERT_NE(forest, nullptr);
    ASSERT_EQ(forest->GetIconCount(), 1u);
    EXPECT_EQ(forest->IsPersistent(), 1);
    const SForestIconRecord& icon = *forest->GetIcon(0);
    // Width along x, height along z, lifted to the cloth map's height at the
    // tile centre plus the offsets.
    const float placed[16] = {145.0f, 0.0f, 0.0f,  0.0f, 0.0f, 0.0f, 145.0f, 0.0f,
                              0.0f,   -1.0f, 0.0f, 0.0f, 260.0f, 30.0f, 145.0f, 1.0f};
    for (int at = 0; at < 16; ++at) {
        SCOPED_TRACE(at);
        EXPECT_FLOAT_EQ(icon.matrix[at], placed[at]);
    }
    // The forest record takes its alpha from the fourth component of the tint.
    EXPECT_FLOAT_EQ(icon.alpha, 0.5f);
    EXPECT_EQ(icon.atlasColumn, 3);

    auto* quads = dynamic_cast<CQuadBatch*>(ClothTestSet(CLOTH_TEST_RIVER, 0).batch);
    ASSERT_NE(quads, nullptr);
    ASSERT_EQ(quads->GetInstanceCount(), 1u);
    // No offsets here, so the position is the centre of tile (3, 0): x = 350, z = 50.
    EXPECT_FLOAT_EQ(quads->GetInstance(0)->matrix[12], 350.0f);
    EXPECT_FLOAT_EQ(quads->GetInstance(0)->matrix[14], 50.0f);
    EXPECT_FLOAT_EQ(quads->GetInstance(0)->colour[1], 0.4f);

    // Frames go by without a refill: the forest icons draw every time.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_GE(DrawIconLayer(), 1u);
        EXPECT_EQ(forest->GetLastDrawCalls().size(), 1u);
        // Resetting the scene's batches must not empty this one, since it is persistent and
        // nothing refills it between frames.
        scene->ResetBatches();
        EXPECT_EQ(forest->GetIconCount(), 1u);
    }

    // Emptied and pruned, the set goes and lets its batch go.
    const int32_t held = forest->GetRefCount();
    ASSERT_EQ(RemoveClothMapIcon(CLOTH_TEST_HILLS, 2, 1), S_OK);
    // Removing the last icon leaves an empty set in place; pruning is what drops it.
    PruneClothMapIconSets();
    EXPECT_EQ(ClothTestSet(CLOTH_TEST_HILLS, 0).kind, -1);
    EXPECT_EQ(forest->GetRefCount(), held - 1);
    EXPECT_EQ(GetClothMapIconSetCount(0), 1u);
}

TEST_F(ClothMapIconsTest, TileYieldIconsAreSizedByTheirTextureAndOneATile)
{
    struct SCase { const char* name; float textureHeight; float size; float width; float height; size_t icons; };
    // The width is the size asked for, or 40 when that is 0, and the height keeps the texture's
    // proportions: 50 * 32 / 64 = 25 and 40 * 32 / 64 = 20. A texture height of 0 still succeeds
    // but adds no icon.
    const SCase cases[] = {
        {"size 50", 32.0f, 50.0f, 50.0f, 25.0f, 1},
        {"size 0", 32.0f, 0.0f, 40.0f, 20.0f, 1},
        {"no height, no icon", 0.0f, 50.0f, 0.0f, 0.0f, 0},
    };
    int32_t column = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SetTileYieldIcon(CLOTH_TEST_YIELD_A, column, 4, 64.0f, c.textureHeight, CLOTH_TEST_WHITE, 12.0f,
                                   c.size),
                  S_OK);
        SClothMapIconSetState state = ClothTestSet(CLOTH_TEST_YIELD_A, 1);
        size_t found = 0;
        for (const SClothMapIconRecord& icon : state.icons) {
            if (icon.column == column) {
                ++found;
                EXPECT_FLOAT_EQ(icon.width, c.width);
                EXPECT_FLOAT_EQ(icon.height, c.height);
                EXPECT_FLOAT_EQ(icon.groundHeight, 12.0f);
            }
        }
        EXPECT_EQ(found, c.icons);
        // Each case gets a column of its own, as a second icon of the same texture on one tile
        // would be ignored.
        ++column;
    }

    // The same texture again leaves the first icon; another texture takes
    // the tile from it.
    ASSERT_EQ(SetTileYieldIcon(CLOTH_TEST_YIELD_A, 0, 4, 64.0f, 32.0f, CLOTH_TEST_WHITE, 99.0f, 0.0f), S_OK);
    // Still 50 and not 40, the width the second call with size 0 would have given.
    EXPECT_FLOAT_EQ(ClothTestSet(CLOTH_TEST_YIELD_A, 1).icons[0].width, 50.0f);
    ASSERT_EQ(SetTileYieldIcon(CLOTH_TEST_YIELD_B, 0, 4, 64.0f, 32.0f, CLOTH_TEST_WHITE, 12.0f, 50.0f), S_OK);
    // Texture A had icons in columns 0 and 1; column 0 has gone over to B, so one is left.
    EXPECT_EQ(ClothTestSet(CLOTH_TEST_YIELD_A, 1).icons.size(), 1u);
    EXPECT_EQ(ClothTestSet(CLOTH_TEST_YIELD_B, 1).icons.size(), 1u);
    EXPECT_EQ(ClothTestSet(CLOTH_TEST_YIELD_A, 1).kind, ICON_BATCH_BILLBOARD);

    // No texture is named, since a tile has at most one yield icon. A second removal fails, unlike
    // RemoveClothMapIcon, which succeeds on a tile without an icon.
    EXPECT_EQ(RemoveTileYieldIcon(0, 4), S_OK);
    EXPECT_EQ(ClothTestSet(CLOTH_TEST_YIELD_B, 1).icons.size(), 0u);
    EXPECT_EQ(RemoveTileYieldIcon(0, 4), E_FAIL);
}

TEST_F(ClothMapIconsTest, TheTileYieldSwitchesFillOrEmptyTheBillboards)
{
    ASSERT_EQ(SetTileYieldIcon(CLOTH_TEST_YIELD_A, 3, 2, 64.0f, 32.0f, CLOTH_TEST_WHITE, 12.0f, 50.0f), S_OK);
    ASSERT_EQ(RebuildClothMapIconBatches(0), S_OK);
    // The set holds an icon, but its batch stays empty while neither switch is on.
    EXPECT_EQ(ClothTestBillboardCount(CLOTH_TEST_YIELD_A), 0u);

    // Changing the switch refills the batch at once, without a separate rebuild call.
    ASSERT_EQ(SetShowTileYieldIcons(1), S_OK);
    ASSERT_EQ(ClothTestBillboardCount(CLOTH_TEST_YIELD_A), 1u);
    const SBillboardInstance* shown = ClothTestBillboard(CLOTH_TEST_YIELD_A, 0);
    EXPECT_FLOAT_EQ(shown->position[0], 350.0f);
    // With the cloth map hidden, the billboard stands at the ground height passed in, 12.
    EXPECT_FLOAT_EQ(shown->position[1], 12.0f);
    EXPECT_FLOAT_EQ(shown->position[2], 250.0f);
    EXPECT_FLOAT_EQ(shown->height, 25.0f);

    // On the cloth map they stand at its height.
    ASSERT_EQ(SetClothMapShown(1), S_OK);
    EXPECT_FLOAT_EQ(ClothTestBillboard(CLOTH_TEST_YIELD_A, 0)->position[1], 30.0f);

    // A switch set to the value it has refills nothing.
    ASSERT_EQ(SetTileYieldIcon(CLOTH_TEST_YIELD_A, 4, 2, 64.0f, 32.0f, CLOTH_TEST_WHITE, 12.0f, 50.0f), S_OK);
    ASSERT_EQ(SetShowTileYieldIcons(1), S_OK);
    EXPECT_EQ(ClothTestBillboardCount(CLOTH_TEST_YIELD_A), 1u);

    ASSERT_EQ(SetShowTileYieldIcons(0), S_OK);
    EXPECT_EQ(ClothTestBillboardCount(CLOTH_TEST_YIELD_A), 0u);
    // Forcing works although the normal switch is off, and its refill picks up both icons,
    // including the one added without a refill.
    ASSERT_EQ(SetForceTileYieldIcons(1), S_OK);
    EXPECT_EQ(ClothTestBillboardCount(CLOTH_TEST_YIELD_A), 2u);
}

TEST_F(ClothMapIconsTest, WhileInactiveOrInABattleEveryCallFailsAndNothingChanges)
{
    ASSERT_EQ(SetIcon(CLOTH_TEST_HILLS, 1, 1, 0, 0), S_OK);
    ASSERT_EQ(SetTileYieldIcon(CLOTH_TEST_YIELD_A, 1, 1, 64.0f, 32.0f, CLOTH_TEST_WHITE, 0.0f, 50.0f), S_OK);

    CRecordingPresentation presentation;
    // With the tactical screen shown, each call is refused before it changes anything: the swamp
    // set isn't created, the second yield texture doesn't take the tile, and the hills stay dirty.
    presentation.m_TacticalScreenShown = true;
    SetGamePresentation(&presentation);
    EXPECT_EQ(SetIcon(CLOTH_TEST_HILLS, 2, 1, 0, 0), E_FAIL);
    EXPECT_EQ(SetIcon(CLOTH_TEST_SWAMPS, 2, 1, 0, 0), E_FAIL);
    EXPECT_EQ(RemoveClothMapIcon(CLOTH_TEST_HILLS, 1, 1), E_FAIL);
    EXPECT_EQ(SetTileYieldIcon(CLOTH_TEST_YIELD_B, 1, 1, 64.0f, 32.0f, CLOTH_TEST_WHITE, 0.0f, 50.0f), E_FAIL);
    EXPECT_EQ(RebuildClothMapIconBatches(0), E_FAIL);
    EXPECT_EQ(ClothTestSet(CLOTH_TEST_HILLS, 0).icons.size(), 1u);
    EXPECT_EQ(ClothTestSet(CLOTH_TEST_HILLS, 0).dirty, 1);
    EXPECT_EQ(GetClothMapIconSetCount(0), 1u);
    EXPECT_EQ(GetClothMapIconSetCount(1), 1u);
    // Cleared before the shutdown, so the failures that follow come from the inactive state and
    // not from the tactical screen.
    SetGamePresentation(nullptr);

    ASSERT_EQ(ShutdownClothMapIcons(), S_OK);
    EXPECT_EQ(GetClothMapIconSetCount(0), 0u);
    EXPECT_EQ(GetClothMapIconSetCount(1), 0u);
    EXPECT_EQ(SetIcon(CLOTH_TEST_HILLS, 1, 1, 0, 0), E_FAIL);
    EXPECT_EQ(RebuildClothMapIconTexture(CLOTH_TEST_HILLS), E_FAIL);
    EXPECT_EQ(RemoveTileYieldIcon(1, 1), E_FAIL);
}

// A texture's icons all go at once; the other textures keep theirs, and a
// texture without a set is refused.
TEST_F(ClothMapIconsTest, ClearingATextureEmptiesOnlyItsSet)
{
    ASSERT_EQ(SetClothMapIcon(CLOTH_TEST_HILLS, 1, 1, 145.0f, 145.0f, CLOTH_TEST_WHITE, 0, 0, 0.0f, 0.0f, 17), S_OK);
    ASSERT_EQ(SetClothMapIcon(CLOTH_TEST_HILLS, 2, 3, 145.0f, 145.0f, CLOTH_TEST_WHITE, 0, 0, 0.0f, 0.0f, 17), S_OK);
    ASSERT_EQ(SetClothMapIcon(CLOTH_TEST_RIVER, 2, 3, 100.0f, 100.0f, CLOTH_TEST_WHITE, -1, -1, 0.0f, 0.0f, 17),
              S_OK);
    // Refills first, so that the dirty flag found below is the clear's doing and not left over
    // from adding the icons.
    ASSERT_EQ(RebuildClothMapIconBatches(0), S_OK);
    EXPECT_EQ(ClearClothMapIconTexture(CLOTH_TEST_HILLS), S_OK);
    const SClothMapIconSetState hills = ClothTestSet(CLOTH_TEST_HILLS, 0);
    // The set itself remains, empty and dirty, until it is pruned.
    EXPECT_TRUE(hills.icons.empty());
    EXPECT_EQ(hills.dirty, 1);
    EXPECT_EQ(ClothTestSet(CLOTH_TEST_RIVER, 0).icons.size(), 1u);
    EXPECT_EQ(ClearClothMapIconTexture(CLOTH_TEST_SWAMPS), E_FAIL);
    // A null texture is answered like one without a set, with E_FAIL, whereas
    // CreateClothMapIconSet answers E_INVALIDARG.
    EXPECT_EQ(ClearClothMapIconTexture(nullptr), E_FAIL);
}
