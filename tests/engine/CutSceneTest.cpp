#include "engine/CutScene.h"
#include "engine/ISceneSink.h"
#include "tests/engine/RecordingSceneSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
SCutSceneObject MakeCutSceneTestObject(int32_t type, const char* resource, SVector3 position)
{
    SCutSceneObject object;
    object.type = type;
    object.resource = resource;
    object.effect = "Unit.fxo";
    object.position = position;
    object.scale = SVector3{1.0f, 1.0f, 1.0f};
    return object;
}
} // namespace

TEST(CutScene, ObjectMatrixScalesTheDiagonalAndTranslates)
{
    SCutSceneObject object;
    object.position = SVector3{1.0f, 0.0f, 0.0f};
    object.scale = SVector3{2.0f, 2.0f, 2.0f};
    float matrix[16];
    CCutScene::BuildObjectMatrix(object, matrix);
    const float expected[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(matrix[i], expected[i]) << i;
    }

    // A quarter turn about y takes x onto -z (row vectors, left-handed), and
    // only the diagonal takes the scale.
    object.rotation = SVector3{0.0f, 1.5707964f, 0.0f};
    object.scale = SVector3{3.0f, 3.0f, 3.0f};
    CCutScene::BuildObjectMatrix(object, matrix);
    EXPECT_NEAR(matrix[0], 0.0f, 1e-6f);
    EXPECT_NEAR(matrix[2], -1.0f, 1e-6f);
    EXPECT_NEAR(matrix[5], 3.0f, 1e-6f);
    EXPECT_NEAR(matrix[8], 1.0f, 1e-6f);
}

TEST(CutScene, ActiveCameraByNameIgnoresCaseAndKeepsTheIndexWithoutMatch)
{
    SmartPtr<CCutScene> scene(new CCutScene("Stage"));
    for (const char* name : {"Wide", "Close", "Top"}) {
        SCutSceneCamera camera;
        camera.name = name;
        scene->AddCamera(camera);
    }
    scene->SetActiveCamera(2);
    scene->SetActiveCameraByName("Nowhere");
    EXPECT_EQ(scene->GetActiveCamera(), 2);
    scene->SetActiveCameraByName(nullptr);
    EXPECT_EQ(scene->GetActiveCamera(), 2);
    scene->SetActiveCameraByName("CLOSE");
    EXPECT_EQ(scene->GetActiveCamera(), 1);
}

TEST(CutScene, SceneObjectsReachTheSinkAndAreReleasedWithTheCutScene)
{
    CScopedRecordingSceneSink installed;
    CRecordingSceneSink& sink = installed.m_Sink;
    {
        SmartPtr<CCutScene> scene(new CCutScene("Stage"));
        scene->AddObject(MakeCutSceneTestObject(CUTSCENE_OBJECT_BACKGROUND, "Hills.png", {}));
        scene->AddObject(MakeCutSceneTestObject(CUTSCENE_OBJECT_STATIC_MODEL, "Rock.x", {}));
        scene->AddObject(MakeCutSceneTestObject(CUTSCENE_OBJECT_CHARACTER, "Knight.x", {1.0f, 0.0f, 2.0f}));
        SCutSceneObject sparks = MakeCutSceneTestObject(CUTSCENE_OBJECT_PARTICLES, "Sparks", {0.0f, 5.0f, 0.0f});
        sparks.rotation = SVector3{1.0f, 1.0f, 1.0f};   // particles are only moved, never turned
        sparks.particleScale = 0.5f;
        scene->AddObject(sparks);

        ASSERT_EQ(scene->SubmitToSceneSink(sink), S_OK);
        const std::vector<std::string> expected = {
            "Create GROUP Stage|||1",
            "Attach <root>|Stage",
            "Create CHARACTER Knight.x|Knight.x|Unit.fxo|1",
            "Place Knight.x|1,0,2",
            "Attach Stage|Knight.x",
            "Show Knight.x|1",
            "Create PARTICLES Sparks|Sparks|Unit.fxo|0.5",
            "Place Sparks|0,5,0",
            "Attach Stage|Sparks",
            "Show Sparks|1",
        };
        EXPECT_EQ(sink.m_Calls, expected);
        const auto* sparksNode = static_cast<const CSinkTestNode*>(scene->GetObjects()[3].node.Get());
        ASSERT_NE(sparksNode, nullptr);
        EXPECT_FLOAT_EQ(sparksNode->m_Matrix[0], 1.0f);
        EXPECT_FLOAT_EQ(sparksNode->m_Matrix[1], 0.0f);

        // Handed over again, nothing is made twice.
        sink.m_Calls.clear();
        scene->SubmitToSceneSink(sink);
        EXPECT_TRUE(sink.m_Calls.empty());
        EXPECT_EQ(sink.GetLiveNodeCount(), 3);
    }
    EXPECT_EQ(sink.m_Calls, (std::vector<std::string>{"Release Knight.x", "Release Sparks", "Release Stage"}));
    EXPECT_TRUE(sink.GetRootNodes().empty());
    EXPECT_EQ(sink.GetLiveNodeCount(), 0);
}

TEST(CutScene, DefaultSinkMakesNoNodeAndTheCutSceneStaysWhole)
{
    SetSceneSink(nullptr);
    SmartPtr<CCutScene> scene(new CCutScene("Stage"));
    scene->AddObject(MakeCutSceneTestObject(CUTSCENE_OBJECT_CHARACTER, "Knight.x", {}));
    EXPECT_EQ(scene->SubmitToSceneSink(GetSceneSink()), S_OK);
    EXPECT_EQ(scene->GetRootNode(), nullptr);
    EXPECT_FALSE(scene->GetObjects()[0].node);
    EXPECT_EQ(scene->GetObjects().size(), 1u);
}
