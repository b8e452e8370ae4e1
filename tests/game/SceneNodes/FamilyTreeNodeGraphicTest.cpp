/*
 * Checks the family-tree node: its connector line, its picture, its node quad and the factory that
 * sets it up. Nodes are made through Make or straight from the factory, drawn into a scene, and
 * judged by their matrices, the quads in their batches and the log. The fixture works from the
 * test data folder, because the resource paths are relative, and puts the old working folder back
 * at the end.
 */
#include "game/SceneNodes/FamilyTreeNodeGraphic.h"

#include "engine/Batching/QuadBatch.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace
{
// Family-tree nodes in a scene on the null device with the install's
// effects and textures indexed.
class FamilyTreeNodeGraphicTest : public SceneNodeGraphicsTest
{
protected:
    // previousFolder is declared before scene and read in the initialiser list, so it is saved
    // before the body changes the working folder, which the whole process shares.
    FamilyTreeNodeGraphicTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
    }
    // Runs before the members are destroyed, so the scene outlives the registry's shutdown.
    ~FamilyTreeNodeGraphicTest() override
    {
        ShutdownSceneNodeRegistry();
        std::filesystem::current_path(previousFolder);
    }

    SmartPtr<CFamilyTreeNodeGraphic> Make(const char* picture)
    {
        SmartPtr<CFamilyTreeNodeGraphic> node;
        // The tests rely on these numbers: tag 7, width 60 and height 80. Attach takes over the
        // reference the factory hands out.
        node.Attach(CreateFamilyTreeNodeGraphic(scene.get(), "Aldric", "Aldric the Elder", nullptr, nullptr, picture, 7,
                                                60.0f, 80.0f));
        return node;
    }

    // The cast is unchecked, so the batch has to be a CQuadBatch. A missing batch counts as 0
    // quads.
    static uint32_t QuadsIn(ISceneNodeBatch* batch)
    {
        return batch != nullptr ? static_cast<CQuadBatch*>(batch)->GetInstanceCount() : 0u;
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
};

TEST_F(FamilyTreeNodeGraphicTest, ConnectorLinesTurnTowardTheirEnd)
{
    struct SCase
    {
        const char* name;
        float end[3];
        float angle;
        float length;
    };
    // The angle is atan2(x, z) of the way from start to end, measured from +z: (10, 0) gives a
    // quarter turn, (-10, 0) the same the other way, and (0, -4) half a turn. The length stays
    // positive in every direction.
    const SCase cases[] = {
        {"along +z", {0.0f, 0.0f, 10.0f}, 0.0f, 10.0f},
        {"toward -x", {-10.0f, 0.0f, 0.0f}, -1.5707964f, 10.0f},
        {"toward +x", {10.0f, 0.0f, 0.0f}, 1.5707964f, 10.0f},
        {"back along -z", {0.0f, 0.0f, -4.0f}, 3.1415927f, 4.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CFamilyTreeNodeGraphic> node = Make("Medallions/Medallion_Frame_17.png");
        ASSERT_TRUE(node);
        node->SetConnectorLineStart(0.0f, 0.0f, 0.0f);
        node->SetConnectorLineEnd(c.end[0], c.end[1], c.end[2]);
        node->UpdateConnectorLine();
        EXPECT_NEAR(node->GetLineAngle(), c.angle, 1e-5f);
        EXPECT_FLOAT_EQ(node->GetLineLength(), c.length);
        // The line lies a little under its start (its quarter turn of 1.57
        // leaves its middle a hair above the ground).
        EXPECT_NEAR(node->GetLineMatrix()[13], -0.7f, 0.01f);
    }
}

TEST_F(FamilyTreeNodeGraphicTest, OnlyALineWithTwoEndsIsDrawn)
{
    SmartPtr<CFamilyTreeNodeGraphic> node = Make("Medallions/Medallion_Frame_17.png");
    ASSERT_TRUE(node);
    ISceneNodeBatch* lines = node->GetLineBatch();
    ASSERT_NE(lines, nullptr);
    // Neither end has been set yet, so drawing succeeds and adds no line.
    EXPECT_EQ(node->Render(scene.get()), S_OK);
    EXPECT_EQ(QuadsIn(lines), 0u);
    // One call is enough: the start keeps its initial value, and the end now lies 25 units from
    // it.
    node->SetConnectorLineEnd(0.0f, 0.0f, 25.0f);
    EXPECT_EQ(node->Render(scene.get()), S_OK);
    // Quads pile up in a batch over the draws. The line has 1 because it joined at the second
    // draw; the picture was there for both and has 2.
    EXPECT_EQ(QuadsIn(lines), 1u);
    // The picture goes on the node's quad at each draw, line or not.
    EXPECT_EQ(QuadsIn(node->GetPictureBatch()), 2u);
    // An empty picture name means no picture batch at all, and drawing has to cope with the null.
    SmartPtr<CFamilyTreeNodeGraphic> bare = Make("");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->GetPictureBatch(), nullptr);
    EXPECT_EQ(bare->Render(scene.get()), S_OK);
}

TEST_F(FamilyTreeNodeGraphicTest, AMissingLineTextureOrPictureIsToldAndItsQuadLeftOut)
{
    // Opened before the node is made, since both warnings come while the factory sets it up.
    CTestLog log;
    SmartPtr<CFamilyTreeNodeGraphic> node;
    node.Attach(CreateFamilyTreeNodeGraphic(scene.get(), "Aldric", "", "gfx/NoSuchLine.png", nullptr,
                                            "gfx/NoSuchPicture.png", 0, 10.0f, 10.0f));
    ASSERT_TRUE(node);
    EXPECT_EQ(log.Count("WARNING: CFamilyTreeNodeGraphic - no line texture gfx/NoSuchLine.png: the connector "
                        "line is left out"),
              1u)
        << log.Read();
    EXPECT_EQ(log.Count("WARNING: CFamilyTreeNodeGraphic - no picture gfx/NoSuchPicture.png: the node's picture "
                        "is left out"),
              1u);
    EXPECT_EQ(node->GetPictureBatch(), nullptr);
    // Gives the line a real length, so that the missing texture is the one reason left for it not
    // to be drawn.
    node->SetConnectorLineEnd(0.0f, 0.0f, 25.0f);
    EXPECT_EQ(node->Render(scene.get()), S_OK);
    EXPECT_EQ(QuadsIn(node->GetLineBatch()), 0u);

    // Files the install has are taken without a word.
    CTestLog quiet;
    SmartPtr<CFamilyTreeNodeGraphic> found = Make("Medallions/Medallion_Frame_17.png");
    ASSERT_TRUE(found);
    EXPECT_EQ(quiet.Count("WARNING: "), 0u) << quiet.Read();
}

TEST_F(FamilyTreeNodeGraphicTest, TheNodeQuadAndTheFactorysSetUp)
{
    // The name has no extension on purpose; the check of the unmanaged texture below depends on
    // it.
    SmartPtr<CFamilyTreeNodeGraphic> node = Make("Medallions/Medallion_Frame_17");
    ASSERT_TRUE(node);
    EXPECT_STREQ(node->GetFamilyTreeNodeName(), "Aldric");
    EXPECT_STREQ(node->GetFamilyTreeNodeText(), "Aldric the Elder");
    // Null names keep the shared line texture and effect.
    EXPECT_STREQ(node->GetEffectName(), "gfx/fx/fxo/QuadNodeBatch.fxo");
    EXPECT_STREQ(node->GetLineTexture(), "gfx\\Screens\\Line.png");
    EXPECT_EQ(node->GetFamilyTreeNodeTag(), 7u);
    // A picture without an extension is a texture made in memory.
    ASSERT_NE(node->GetPictureBatch(), nullptr);
    EXPECT_EQ(static_cast<CQuadBatch*>(node->GetPictureBatch())->GetUseUnmanagedTexture(), 1);
    SmartPtr<CFamilyTreeNodeGraphic> framed = Make("Medallions/Medallion_Frame_17.png");
    EXPECT_EQ(static_cast<CQuadBatch*>(framed->GetPictureBatch())->GetUseUnmanagedTexture(), 0);

    // Set in degrees but kept in radians: 90 becomes pi / 2.
    node->SetFamilyTreeNodeRotationDegrees(90.0f);
    EXPECT_FLOAT_EQ(node->GetFamilyTreeNodeRotation(), 1.5707963f);
    node->SetFamilyTreeNodeScale(2.0f);
    node->SetFamilyTreeNodePosition(5.0f, 6.0f, 7.0f);
    node->UpdateNodeTransform();
    const float* m = node->GetNodeMatrix();
    // Width 60 times scale 2. The height entry below is 80 times 2 in the same way.
    EXPECT_FLOAT_EQ(m[0], 120.0f);
    // Height turned a quarter round x: onto z.
    EXPECT_NEAR(m[6], 160.0f, 1e-3f);
    // Entries 12 and 14 carry the x and z of the position.
    EXPECT_FLOAT_EQ(m[12], 5.0f);
    EXPECT_FLOAT_EQ(m[14], 7.0f);

    // Initialising again lets the first linked object go.
    SmartPtr<CSceneNode> window(new CSceneNode());
    // The same object goes into both slots, so any difference after Initialize comes from the slot
    // and not from the object.
    node->SetFamilyTreeLinkedObject(0, window.Get());
    node->SetFamilyTreeLinkedObject(1, window.Get());
    EXPECT_EQ(node->Initialize(scene.get()), S_OK);
    EXPECT_EQ(node->GetFamilyTreeLinkedObject(0), nullptr);
    EXPECT_EQ(node->GetFamilyTreeLinkedObject(1), window.Get());

    CTestLog log;
    // A null scene and a null name are each refused with a null result and the same log line,
    // hence the count of 2.
    EXPECT_EQ(CreateFamilyTreeNodeGraphic(nullptr, "A", "", nullptr, nullptr, "", 0, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(CreateFamilyTreeNodeGraphic(scene.get(), nullptr, "", nullptr, nullptr, "", 0, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(log.Count("CreateFamilyTreeNodeGraphic - invalid parameters"), 2u);
}
} // namespace
