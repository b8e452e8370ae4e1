#include "game/SceneNodes/MapTextGraphic.h"

#include "engine/GUI/FontManager.h"
#include "engine/ICamera.h"
#include "engine/Renderer/Handles/3DFontWrapper.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "platform/font/FontRegistry.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
constexpr float MAP_TEXT_TEST_DEVIATION = 0.0001f;
constexpr float MAP_TEXT_TEST_EXTRUSION = 0.005f;

// Map labels on the null device with the install's effects indexed and
// DejaVu Sans from the system's fonts known to the font manager; draw
// tasks run as they are added.
class MapTextGraphicTest : public SceneNodeGraphicsTest
{
protected:
    MapTextGraphicTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        InitializeSceneNodeRegistry();
        const std::string file =
            platform::FindFontFileByName("DejaVuSans.ttf", platform::GetSystemFontFolders());
        std::string family;
        EXPECT_TRUE(drawManager.GetFontManager()->RegisterFontFile(file.c_str(), family));
        EXPECT_EQ(family, "DejaVu Sans");
    }
    ~MapTextGraphicTest() override
    {
        ShutdownSceneNodeRegistry();
        std::filesystem::current_path(previousFolder);
    }

    // A label of text in DejaVu Sans, built at once.
    SmartPtr<CMapTextGraphic> MakeLabel(const char* text)
    {
        SmartPtr<CMapTextGraphic> label(new CMapTextGraphic());
        label->SetMapTextFontDC("DejaVu Sans");
        label->SetMapTextDeviation(MAP_TEXT_TEST_DEVIATION);
        label->SetMapTextExtrusion(MAP_TEXT_TEST_EXTRUSION);
        EXPECT_EQ(label->Initialize(scene.get()), S_OK);
        EXPECT_EQ(label->SetMapText(text), S_OK);
        return label;
    }

    // The camera at the given closeness (0 farthest, 1 nearest).
    void SetCloseness(float closeness)
    {
        ICamera* camera = scene->GetCamera();
        camera->SetZoomRange(100.0f, 1100.0f);
        camera->SetZoom(1100.0f - 1000.0f * closeness, false);
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
};

TEST_F(MapTextGraphicTest, TheLabelFadesFromItsFadeStartAsTheCameraComesClose)
{
    struct SCase
    {
        float fadeStart;
        float closeness;
        float alpha;
    };
    const SCase cases[] = {
        {0.0f, 0.0f, 1.0f},   {0.0f, 0.25f, 0.75f},  {0.0f, 1.0f, 0.0f},
        {0.5f, 0.3f, 1.0f},   {0.5f, 0.5f, 1.0f},    {0.5f, 0.6f, 0.55f},
        {0.5f, 0.875f, 0.0f}, {0.5f, 1.0f, 0.0f},
        // A fade from the nearest zoom never begins, and divides by nothing.
        {1.0f, 1.0f, 1.0f},   {1.0f, 0.5f, 1.0f},
    };
    SmartPtr<CMapTextGraphic> label(new CMapTextGraphic());
    EXPECT_EQ(label->GetAlphaFactor(), 0.0f);
    // Without a scene nothing is worked out.
    EXPECT_EQ(label->Update(0.1f), S_OK);
    EXPECT_EQ(label->GetAlphaFactor(), 0.0f);
    ASSERT_EQ(label->Initialize(scene.get()), S_OK);
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "fade start " << c.fadeStart << ", closeness " << c.closeness);
        label->SetMapTextFadeStart(c.fadeStart);
        SetCloseness(c.closeness);
        ASSERT_NEAR(scene->GetCamera()->GetZoomFraction(), c.closeness, 1e-6f);
        EXPECT_EQ(label->Update(0.1f), S_OK);
        EXPECT_NEAR(label->GetAlphaFactor(), c.alpha, 1e-5f);
    }
}

TEST_F(MapTextGraphicTest, LabelsShareOneEffectThatTheLastLetsGo)
{
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    ASSERT_EQ(CMapTextGraphic::GetLiveCount(), 0);
    SmartPtr<CMapTextGraphic> first = MakeLabel("Aldmoor");
    SmartPtr<CMapTextGraphic> second = MakeLabel("Brenn");
    EXPECT_EQ(CMapTextGraphic::GetLiveCount(), 2);
    ASSERT_NE(first->GetTextMesh(), nullptr);
    EXPECT_TRUE(first->GetTextMesh()->IsLoaded());
    EXPECT_TRUE(CMapTextGraphic::HoldsSharedEffect());

    // Both draw through it: one mesh draw each, in its colour.
    device->BeginScene();
    for (CMapTextGraphic* label : {first.Get(), second.Get()}) {
        device->ResetCallRecords();
        EXPECT_EQ(label->PreRender(scene.get()), S_OK);
        EXPECT_EQ(label->Render(scene.get()), S_OK);
        EXPECT_EQ(label->PostRender(scene.get()), S_OK);
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, 1u);
    }
    device->EndScene();

    first.Reset();
    EXPECT_EQ(CMapTextGraphic::GetLiveCount(), 1);
    EXPECT_TRUE(CMapTextGraphic::HoldsSharedEffect());
    EXPECT_EQ(second->PreRender(scene.get()), S_OK);
    EXPECT_EQ(second->Render(scene.get()), S_OK);
    second.Reset();
    EXPECT_EQ(CMapTextGraphic::GetLiveCount(), 0);
    EXPECT_FALSE(CMapTextGraphic::HoldsSharedEffect());

    // The next label draws it in again.
    SmartPtr<CMapTextGraphic> third = MakeLabel("Carrow");
    EXPECT_TRUE(CMapTextGraphic::HoldsSharedEffect());
    EXPECT_EQ(third->PreRender(scene.get()), S_OK);
    EXPECT_EQ(third->Render(scene.get()), S_OK);
}

TEST_F(MapTextGraphicTest, AnEmptyTextBuildsAndDrawsNothing)
{
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    SmartPtr<CMapTextGraphic> empty = MakeLabel("");
    EXPECT_EQ(empty->GetTextMesh(), nullptr);
    // Alone, it has not even drawn the effect in: nothing to draw with.
    EXPECT_FALSE(CMapTextGraphic::HoldsSharedEffect());
    EXPECT_EQ(empty->Render(scene.get()), E_FAIL);

    SmartPtr<CMapTextGraphic> named = MakeLabel("Aldmoor");
    ASSERT_EQ(named->PreRender(scene.get()), S_OK);
    // Changing the text builds at once; emptying it lets the mesh go.
    EXPECT_EQ(named->SetMapText(""), S_OK);
    EXPECT_EQ(named->GetTextMesh(), nullptr);
    device->BeginScene();
    device->ResetCallRecords();
    EXPECT_EQ(named->PreRender(scene.get()), S_OK);
    EXPECT_EQ(named->Render(scene.get()), E_FAIL);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, 0u);
    device->EndScene();
}

TEST_F(MapTextGraphicTest, TheFactoryWaitsForTheFontAndBuildsInTheLabelsFace)
{
    CTestLog log;
    // The labels' face is drawn by its stand-in from the system's fonts.
    SmartPtr<CMapTextGraphic> label;
    label.Attach(CreateMapTextGraphic(scene.get(), "Trajan Pro", -24, 0, 0, "Aldmoor", MAP_TEXT_TEST_DEVIATION,
                                      MAP_TEXT_TEST_EXTRUSION, 0.5f));
    ASSERT_TRUE(label);
    EXPECT_EQ(std::string(label->GetMapTextFontDC()), "Trajan Pro");
    EXPECT_EQ(std::string(label->GetMapText()), "Aldmoor");
    EXPECT_EQ(label->GetMapTextFadeStart(), 0.5f);
    ASSERT_NE(label->GetTextMesh(), nullptr);
    SmartPtr<IGFXMesh> mesh;
    mesh.Attach(label->GetTextMesh()->GetMesh());
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->GetNumFaces(), 0u);
    EXPECT_EQ(label->GetRefCount(), 2);   // the caller's and the registry's
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();

    struct SCase
    {
        IScene* scene;
        const char* text;
    };
    const SCase refused[] = {{nullptr, "Aldmoor"}, {scene.get(), nullptr}};
    for (const SCase& c : refused) {
        CTestLog refusal;
        EXPECT_EQ(CreateMapTextGraphic(c.scene, "DejaVu Sans", -24, 0, 0, c.text, 0.0f, 0.0f, 0.0f), nullptr);
        EXPECT_EQ(refusal.Count("CreateTableGraphic - invalid parameters"), 1u) << refusal.Read();
    }
    // No face, or one no font file carries: told, and nothing is left
    // queued to wait for a font that never comes.
    for (const char* face : {"", "No Such Face"}) {
        SCOPED_TRACE(face);
        CTestLog noFace;
        const size_t fonts = drawManager.GetFontManager()->GetFontCount();
        EXPECT_EQ(CreateMapTextGraphic(scene.get(), face, -24, 0, 0, "Aldmoor", 0.0f, 0.0f, 0.0f), nullptr);
        EXPECT_EQ(noFace.Count("ERROR: (CSceneNodeUtil) Failed to create font for map text graphic."), 1u);
        EXPECT_EQ(drawManager.GetFontManager()->GetFontCount(), fonts);
    }
}

TEST_F(MapTextGraphicTest, TheTaskWaitsForItsFontAndReportsAFailedBuild)
{
    SmartPtr<CMapTextGraphic> label(new CMapTextGraphic());
    label->SetMapTextDeviation(MAP_TEXT_TEST_DEVIATION);
    label->SetMapTextExtrusion(MAP_TEXT_TEST_EXTRUSION);
    ASSERT_EQ(label->SetMapText("   "), S_OK);   // no face yet: nothing built

    // A font never added keeps the task waiting.
    SmartPtr<CInitializeMapTextGraphicTask> waiting(
        new CInitializeMapTextGraphicTask(scene.get(), "Never Added-24", label.Get()));
    EXPECT_FALSE(waiting->PerformTask());
    EXPECT_EQ(std::string(label->GetMapTextFontDC()), "");

    // A text without outlines fails its build: told, and the task is done.
    std::string key;
    ASSERT_EQ(drawManager.GetFontManager()->AddFont(key, "DejaVu Sans", -24, false, false, false, true, true), S_OK);
    CTestLog log;
    SmartPtr<CInitializeMapTextGraphicTask> task(new CInitializeMapTextGraphicTask(scene.get(), key.c_str(), label.Get()));
    EXPECT_STREQ(task->GetTaskName(), "InitializeMapTextGraphicTask");
    EXPECT_TRUE(task->PerformTask());
    EXPECT_EQ(std::string(label->GetMapTextFontDC()), "DejaVu Sans");
    EXPECT_EQ(log.Count("ERROR: (CInitializeMapTextGraphicTask) Error when initializing a map text graphic instance."),
              1u)
        << log.Read();
    EXPECT_EQ(label->Render(scene.get()), E_FAIL);

    // A task without a graphic is done at once.
    SmartPtr<CInitializeMapTextGraphicTask> none(new CInitializeMapTextGraphicTask(scene.get(), key.c_str(), nullptr));
    EXPECT_TRUE(none->PerformTask());
}
} // namespace
