/*
 * Checks the map editor's tool by itself, first as plain state and then with a preview in a scene.
 * A tool takes a kind, then a definition, and builds its preview from the definition; the order
 * counts, since setting the kind drops the definition and setting a definition drops the preview.
 * Definitions are made outside the registries, so reference counts tell exactly who holds them.
 * The preview tests share a fixture that sets up a small world and scene and takes them down
 * again.
 */
#include "game/Editors/MapEditor/MapEditorTool.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/SmartPtr.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/ResourceType.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

namespace
{
// An unregistered definition of the tool's kinds; its references alone
// keep it.
template <typename T>
SmartPtr<T> MakeMapEditorToolDefinition(const char* name)
{
    T* definition = new T();
    definition->SetKeepAlive(0);
    definition->SetInternalName(name, 1);
    // The returned pointer holds the one reference the tests count from, so a count of 2 means
    // that exactly one other holder exists.
    return SmartPtr<T>(definition);
}

// Returns -1 when the node is null or has no such graphic. Expected scales are positive, so a
// missing model fails the comparison instead of crashing.
float MapEditorToolMergedScale(CSceneNode* node)
{
    IMergedTileDesignGraphic* model = nullptr;
    if (node == nullptr || !node->QueryInterface(IID_MERGED_TILE_DESIGN_GRAPHIC, reinterpret_cast<void**>(&model)) ||
        model == nullptr) {
        return -1.0f;
    }
    const float scale = model->GetMergedScale();
    // QueryInterface hands out a reference of its own, which has to be given back once the scale
    // is read.
    model->Release();
    return scale;
}
} // namespace

TEST(MapEditorTool, KeepsADefinitionOnlyForTheKindsThatPlaceOne)
{
    SmartPtr<CTileDesign> design = MakeMapEditorToolDefinition<CTileDesign>("TD_ToolKinds");
    for (int32_t kind = 0; kind <= MapEditorToolKind::RESTRICTIONS; ++kind) {
        SCOPED_TRACE(kind);
        // A new tool for each kind, so no definition can be left over from the kind before, and
        // its end gives the reference back.
        CMapEditorTool tool;
        tool.SetKind(kind);
        tool.SetDefinition(design.Get());
        // The kinds that keep a definition form two ranges, 10 to 19 and 24 to 26. Kind 20, for
        // example, ignores the definition and the count stays at 1. A new kind must be fitted in
        // here as well.
        const bool keeps = (kind >= 10 && kind <= 19) || (kind >= 24 && kind <= 26);
        EXPECT_EQ(tool.PeekDefinition() != nullptr, keeps);
        // The tool's reference is the only one besides the test's.
        EXPECT_EQ(design->GetRefCount(), keeps ? 2 : 1);
    }
    EXPECT_EQ(design->GetRefCount(), 1);
}

TEST(MapEditorTool, ChoosingTheKindAgainLetsGoOfTheDefinition)
{
    SmartPtr<CGoodieHutType> hut = MakeMapEditorToolDefinition<CGoodieHutType>("Ruins");
    SmartPtr<CGoodieHutType> other = MakeMapEditorToolDefinition<CGoodieHutType>("Den");
    CMapEditorTool tool;
    tool.SetKind(MapEditorToolKind::GOODIE_HUT);
    tool.SetDefinition(hut.Get());

    SmartPtr<CDataDefObject> held;
    held.Attach(tool.GetDefinition());
    EXPECT_EQ(held.Get(), hut.Get());
    // Three holders: the test, the tool and held. GetDefinition adds a reference for its caller,
    // which Attach takes over; PeekDefinition adds none.
    EXPECT_EQ(hut->GetRefCount(), 3);
    held.Reset();

    // A new definition replaces the old one's reference.
    tool.SetDefinition(other.Get());
    EXPECT_EQ(hut->GetRefCount(), 1);
    EXPECT_EQ(other->GetRefCount(), 2);

    // The kind does not change, yet the call is no empty one: the definition is released and the
    // kind stays set.
    tool.SetKind(MapEditorToolKind::GOODIE_HUT);
    EXPECT_EQ(tool.PeekDefinition(), nullptr);
    EXPECT_EQ(tool.GetDefinition(), nullptr);
    EXPECT_EQ(other->GetRefCount(), 1);
    EXPECT_EQ(tool.GetKind(), MapEditorToolKind::GOODIE_HUT);
}

TEST(MapEditorTool, RandomRotationStoresOneOfTheEightDirections)
{
    // A fixed seed makes the draws the same on each run. With 64 draws for eight directions each
    // should come up about eight times, so seeing them all is a steady check.
    platform::CrtSrand(7);
    CMapEditorTool tool;
    std::set<int32_t> seen;
    for (int32_t draw = 0; draw < 64; ++draw) {
        // The request for a random direction is resolved when it is set: the getter returns the
        // drawn direction from 0 to 7, and repeated reads do not draw again.
        tool.SetRotation(CMapEditorTool::RANDOM_ROTATION);
        ASSERT_GE(tool.GetRotation(), 0);
        ASSERT_LE(tool.GetRotation(), 7);
        seen.insert(tool.GetRotation());
    }
    EXPECT_EQ(seen.size(), 8u);
    tool.SetRotation(5);
    EXPECT_EQ(tool.GetRotation(), 5);
}

TEST(MapEditorTool, ObjectsAreScaledByTheBrush)
{
    struct SCase
    {
        int32_t brushSize;
        bool shift;
        float scale;
    };
    // Without shift the scale is the brush's full width in tiles, twice the size less one: size 5
    // gives 9 and size 9 gives 17. With shift it is the size itself, so 5 gives 5. Size 1 gives 1
    // either way.
    const SCase cases[] = {
        {1, false, 1.0f}, {5, false, 9.0f}, {1, true, 1.0f}, {5, true, 5.0f}, {3, true, 3.0f}, {9, false, 17.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.brushSize << " shift " << c.shift);
        EXPECT_FLOAT_EQ(CMapEditorTool::GetBrushScale(c.brushSize, c.shift), c.scale);
    }
}

TEST(MapEditorTool, OnlyADesignObjectHasAScale)
{
    SmartPtr<CTileDesignObject> object = MakeMapEditorToolDefinition<CTileDesignObject>("obj");
    SmartPtr<CTileDesign> design = MakeMapEditorToolDefinition<CTileDesign>("TD_ToolScale");
    CMapEditorTool tool;
    tool.SetKind(MapEditorToolKind::PROP);
    EXPECT_FLOAT_EQ(tool.GetObjectScale(), 1.0f);

    tool.SetDefinition(design.Get());
    // A plain design has no scale to store, so the value is dropped and the getter goes on
    // answering 1.
    tool.SetObjectScale(2.5f);
    EXPECT_FLOAT_EQ(tool.GetObjectScale(), 1.0f);

    tool.SetDefinition(object.Get());
    tool.SetObjectScale(2.5f);
    EXPECT_FLOAT_EQ(tool.GetObjectScale(), 2.5f);
    // The scale is written into the definition itself, so whoever else holds the same object sees
    // it too.
    EXPECT_FLOAT_EQ(object->GetScale(), 2.5f);
}

TEST(MapEditorTool, TheProgramHasOneToolUntilItIsReleased)
{
    // An earlier test may have left a tool behind; releasing it first makes sure the one below is
    // new.
    ReleaseMapEditorTool();
    CMapEditorTool* tool = GetMapEditorTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(GetMapEditorTool(), tool);
    tool->SetKind(MapEditorToolKind::PROP);
    tool->SetSize(4);
    ReleaseMapEditorTool();

    // A new one starts as the first did.
    tool = GetMapEditorTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetKind(), 0);
    EXPECT_EQ(tool->GetSize(), 1);
    EXPECT_FLOAT_EQ(tool->GetStrength(), 1.0f);
    EXPECT_FLOAT_EQ(tool->GetFalloff(), 0.5f);
    EXPECT_EQ(tool->GetRotation(), 0);
    EXPECT_EQ(tool->GetRatingOverride(), -1);
    for (int32_t index = 0; index < CMapEditorTool::TINT_COUNT; ++index) {
        EXPECT_FLOAT_EQ(tool->GetTint(index)[0], 1.0f);
        EXPECT_FLOAT_EQ(tool->GetTint(index)[3], 1.0f);
    }
    ReleaseMapEditorTool();
}

namespace
{
// The preview over the null device: the install's effects indexed, the
// registry running, a world of 8 x 8 tiles of 100 units with its sector
// mapper (no map: the ground is at height 0).
class MapEditorToolPreview : public SceneNodeGraphicsTest
{
protected:
    // The working folder is saved in the initializer list, before the body changes it. The
    // relative resource folders below are then looked up under the test data.
    MapEditorToolPreview() : m_PreviousFolder(std::filesystem::current_path()), m_Scene(CreateScene())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
        CreateWorldObject();
        // Tiles of 100 units, 4 to a sector and 2 sectors each way, make the 8 x 8 tiles, 800
        // units along a side.
        m_Mapper = CreateWorldSectorMapper(100, 4, 2, 2);
        m_Design = MakeMapEditorToolDefinition<CTileDesign>("TD_ToolPreview");
    }
    // The design and the world go before the scene node registry is shut down, and the scene is
    // reset by hand so that it is gone before the working folder is put back.
    ~MapEditorToolPreview() override
    {
        m_Design.Reset();
        DestroyWorldSectorMapper();
        DestroyWorldObject();
        ShutdownSceneNodeRegistry();
        m_Scene.reset();
        std::filesystem::current_path(m_PreviousFolder);
    }

    // Tests compare this with a count taken at their start, so it does not matter how many nodes
    // the scene has to begin with.
    int32_t RootChildren() const { return m_Scene->GetRoot()->GetChildCount(); }

    std::filesystem::path m_PreviousFolder;
    std::unique_ptr<CScene> m_Scene;
    COrvaneSectorMapper* m_Mapper = nullptr;
    SmartPtr<CTileDesign> m_Design;
};
} // namespace

TEST_F(MapEditorToolPreview, APropPreviewJoinsTheSceneUntilItIsReleased)
{
    ASSERT_NE(m_Mapper, nullptr);
    const int32_t before = RootChildren();
    {
        CMapEditorTool tool;
        tool.SetKind(MapEditorToolKind::PROP);
        tool.SetDefinition(m_Design.Get());
        ASSERT_TRUE(tool.CreatePropPreview(m_Scene.get()));
        ASSERT_NE(tool.GetPreview(), nullptr);
        EXPECT_EQ(tool.GetPreview()->GetParent(), m_Scene->GetRoot());
        EXPECT_FALSE(tool.GetPreview()->IsHidden());
        // Without a view the brush is one tile.
        EXPECT_FLOAT_EQ(MapEditorToolMergedScale(tool.GetPreview()), 1.0f);
        EXPECT_EQ(RootChildren(), before + 1);

        // A second preview takes the first one's place.
        ASSERT_TRUE(tool.CreatePropPreview(m_Scene.get()));
        EXPECT_EQ(RootChildren(), before + 1);

        tool.ReleasePreview();
        EXPECT_EQ(tool.GetPreview(), nullptr);
        EXPECT_EQ(RootChildren(), before);

        // A new definition takes the preview away too; so does the tool's end.
        ASSERT_TRUE(tool.CreatePropPreview(m_Scene.get()));
        // It is the same design as before, and the preview still goes: setting a definition drops
        // the preview without comparing the two.
        tool.SetDefinition(m_Design.Get());
        EXPECT_EQ(tool.GetPreview(), nullptr);
        EXPECT_EQ(RootChildren(), before);
        // Built once more so that the tool still has a preview when the block ends; the count
        // after it shows that the destructor takes the node out of the scene.
        ASSERT_TRUE(tool.CreatePropPreview(m_Scene.get()));
    }
    EXPECT_EQ(RootChildren(), before);
}

TEST_F(MapEditorToolPreview, NoPreviewWithoutADefinitionOrADesignToShow)
{
    const int32_t before = RootChildren();
    // The kinds that keep no definition: destroy, start point, blocked and
    // escape tiles.
    for (int32_t kind : {MapEditorToolKind::DESTROY, MapEditorToolKind::START_POINT,
                         MapEditorToolKind::BLOCKED_TILE, MapEditorToolKind::ESCAPE_TILE}) {
        SCOPED_TRACE(kind);
        CMapEditorTool tool;
        tool.SetKind(kind);
        tool.SetDefinition(m_Design.Get());
        EXPECT_FALSE(tool.CreatePropPreview(m_Scene.get()));
        EXPECT_EQ(tool.GetPreview(), nullptr);
    }
    CMapEditorTool tool;
    tool.SetKind(MapEditorToolKind::PROP);
    tool.SetDefinition(m_Design.Get());
    EXPECT_FALSE(tool.CreatePropPreview(nullptr));
    // A definition of another shape than the preview's.
    EXPECT_FALSE(tool.CreateResourcePreview(m_Scene.get()));
    EXPECT_FALSE(tool.CreateGoodieHutPreview(m_Scene.get()));

    // Types whose tile designs are not registered.
    SmartPtr<CResourceType> resource = MakeMapEditorToolDefinition<CResourceType>("Iron");
    // The type names a design that nobody registered, so the lookup finds nothing to show. The hut
    // further down is given no design name at all.
    resource->AddTileDesign("TD_NotRegistered");
    tool.SetKind(MapEditorToolKind::RESOURCE);
    tool.SetDefinition(resource.Get());
    EXPECT_FALSE(tool.CreateResourcePreview(m_Scene.get()));
    SmartPtr<CGoodieHutType> hut = MakeMapEditorToolDefinition<CGoodieHutType>("Ruins");
    tool.SetKind(MapEditorToolKind::GOODIE_HUT);
    tool.SetDefinition(hut.Get());
    EXPECT_FALSE(tool.CreateGoodieHutPreview(m_Scene.get()));
    // Counted once after all the refusals: none of them may leave a half-built node in the scene.
    EXPECT_EQ(RootChildren(), before);
}

TEST_F(MapEditorToolPreview, ThePreviewStandsOnTheTileCentreTurnedByTheRotation)
{
    ASSERT_NE(m_Mapper, nullptr);
    CMapEditorTool tool;
    tool.SetKind(MapEditorToolKind::PROP);
    tool.SetDefinition(m_Design.Get());
    ASSERT_TRUE(tool.CreatePropPreview(m_Scene.get()));
    tool.SetRotation(2);
    // The offset is added before the tile is found. Without it 263 would lie in column 2 with its
    // centre at 250; with it 303 lies in column 3, centre 350. Row 3 has its centre at 350 as
    // well, and the point's height of 12 gives way to the ground's 0.
    tool.SetPreviewOffset(40.0f, 0.0f, 0.0f);

    // (x, height, map y): 263 + 40 lies in column 3, 370 in row 3.
    const float point[3] = {263.0f, 12.0f, 370.0f};
    tool.UpdatePreview(point);
    GFXMatrix world;
    ASSERT_NE(tool.GetPreview()->GetWorldMatrix(&world), nullptr);
    EXPECT_FLOAT_EQ(world.m[12], 350.0f);
    EXPECT_FLOAT_EQ(world.m[13], 0.0f);
    EXPECT_FLOAT_EQ(world.m[14], 350.0f);
    // West: a quarter turn about the vertical axis.
    EXPECT_NEAR(world.m[0], 0.0f, 1e-5f);
    // Eight directions make 45 degrees each, so rotation 2 is 90: the cosine in m[0] is 0 and the
    // sine in m[2] is 1 in size. The sign, which depends on the turning sense, is left open.
    EXPECT_NEAR(std::fabs(world.m[2]), 1.0f, 1e-5f);
    // The point is kept without the offset, for the wheel's turn.
    EXPECT_FLOAT_EQ(tool.GetLastPreviewPosition()[0], 263.0f);
    EXPECT_FLOAT_EQ(tool.GetLastPreviewPosition()[2], 370.0f);
    EXPECT_FLOAT_EQ(MapEditorToolMergedScale(tool.GetPreview()), 1.0f);
}

TEST_F(MapEditorToolPreview, WithoutAPreviewNothingMoves)
{
    CMapEditorTool tool;
    tool.SetKind(MapEditorToolKind::PROP);
    tool.SetDefinition(m_Design.Get());
    const float point[3] = {263.0f, 12.0f, 370.0f};
    // With no preview the call leaves before it keeps the point, so the last position stays at its
    // starting zeros and not at 263 and 370.
    tool.UpdatePreview(point);
    EXPECT_FLOAT_EQ(tool.GetLastPreviewPosition()[0], 0.0f);
    EXPECT_FLOAT_EQ(tool.GetLastPreviewPosition()[2], 0.0f);
}
