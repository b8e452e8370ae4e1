// The tile-design editor view's post effects, set up by its draw task on
// the null device: the task waits for an open view, and the view's engine
// gets the render-mode command and the effects its files give.

#include "game/TileEditorViewEffects.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/ResourceManager.h"
#include "game/Tasks/MapViewEffectTasks.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
// The engine's own effect and what it includes.
const char* const SCREEN_SPACE_EFFECT = "Gfx/fx/fxo/ScreenSpace.fxo";
const char* const SCREEN_SPACE_INCLUDE = "Gfx/fx/include/ScreenSpaceCommon.fxh";
const char* const BLOOM_EFFECT = "Gfx/gfx/fx/fxo/post_bloom.fxo";
const char* const HDR_EFFECT = "Gfx/gfx/fx/fxo/post_hdr.fxo";

// An install of its own holding the effect files given (the engine's
// screen-space effect always), indexed as the game indexes its effects.
class TileEditorViewEffectsTest : public SceneNodeGraphicsTest
{
protected:
    // Remembers the working folder before Install moves the process into the test's own install;
    // the destructor needs it to go back.
    TileEditorViewEffectsTest() : previousFolder(std::filesystem::current_path())
    {
        viewport.width = 1024;
        viewport.height = 768;
        viewport.maxZ = 1.0f;
        // The folder carries the running test's name, so two tests of this fixture do not share
        // one.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::error_code error;
        install = std::filesystem::temp_directory_path(error) /
                  (std::string("sundermoor_tile_view_") + info->name());
        // Clears what an aborted run may have left, because copy_file fails on a file that already
        // exists. A missing folder is no error here.
        std::filesystem::remove_all(install, error);
    }
    ~TileEditorViewEffectsTest() override
    {
        ReleaseAllDXSASObjects();
        // Steps out of the install before deleting it, since some platforms refuse to remove a
        // process's current folder.
        std::filesystem::current_path(previousFolder);
        std::error_code error;
        std::filesystem::remove_all(install, error);
    }

    // Fills the install, makes it the working folder and only then indexes the .fxo files, so the
    // index is built after the copies are in place. An effect left out of the list is absent from
    // the install, which is how the second test stages a missing file.
    void Install(std::initializer_list<const char*> files)
    {
        const std::filesystem::path data(GetTestDataDir());
        Copy(data, SCREEN_SPACE_EFFECT);
        Copy(data, SCREEN_SPACE_INCLUDE);
        for (const char* file : files) {
            Copy(data, file);
        }
        std::filesystem::current_path(install);
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
    }

    // Keeps the file's relative path under the install. The parent folders come first because
    // copy_file creates none; a source that is not there throws and fails the test.
    void Copy(const std::filesystem::path& data, const char* file)
    {
        std::filesystem::create_directories((install / file).parent_path());
        std::filesystem::copy_file(data / file, install / file);
    }

    std::filesystem::path previousFolder;
    std::filesystem::path install;
    GFXViewport viewport;
};

TEST_F(TileEditorViewEffectsTest, TheTaskWaitsForAnOpenViewAndSetsUpItsChain)
{
    Install({BLOOM_EFFECT, HDR_EFFECT});
    CTestLog log;
    SmartPtr<CTileEditorInitDXSASEffectsTask> task(new CTileEditorInitDXSASEffectsTask());
    // No view is registered yet, so the task reports that it is not done.
    EXPECT_FALSE(task->PerformTask());
    {
        // This block bounds the view's life: the checks after it rely on the view being destroyed,
        // which must also clear the registered pointer.
        CTileEditorViewEffects view(viewport);
        SetTileEditorViewEffects(&view);
        ASSERT_TRUE(task->PerformTask()) << log.Read();
        CDXSASEngine* engine = view.GetDXSASEngine();
        ASSERT_NE(engine, nullptr) << log.Read();
        EXPECT_EQ(engine->GetBasePath(), "gfx/");
        ASSERT_EQ(engine->GetUserDefinedCommandCount(), 1u);
        EXPECT_STREQ(engine->GetUserDefinedCommandNameByIndex(0), "SetRenderMode");
        EXPECT_EQ(view.GetAddedEffects(), (std::vector<std::string>{"BloomEffect", "HDRLighting"}));
        EXPECT_EQ(engine->GetEnabledEffectCount(), 2);
        // Both scripts parse: the bloom's names the render-mode command.
        for (const char* name : {"BloomEffect", "HDRLighting"}) {
            SmartPtr<CDXSASEffect> effect;
            // Attach takes over the reference that FindEffect returns, so the smart pointer
            // releases it at the end of each pass.
            effect.Attach(engine->FindEffect(name));
            ASSERT_TRUE(effect) << name;
            SmartPtr<CDXSASScript> script;
            script.Attach(effect->GetGlobalScript());
            EXPECT_TRUE(script) << name << "\n" << log.Read();
        }
    }
    // The view closed with its going: the task waits again.
    EXPECT_EQ(GetTileEditorViewEffects(), nullptr);
    EXPECT_FALSE(task->PerformTask());
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
}

TEST_F(TileEditorViewEffectsTest, AMissingEffectFileIsLoggedAndLeftOut)
{
    Install({HDR_EFFECT});
    CTestLog log;
    CTileEditorViewEffects view(viewport);
    // Setup still succeeds without the bloom file: a failed load costs that one effect, and the
    // HDR effect is added all the same.
    ASSERT_EQ(view.InitDXSASEffects(), S_OK) << log.Read();
    EXPECT_EQ(log.Count("WARNING: InitDXSASEffects failed to load gfx/fx/fxo/post_bloom.fxo"), 1u) << log.Read();
    // Searched without the "WARNING: " prefix, so a message of another level about this file would
    // be counted too.
    EXPECT_EQ(log.Count("InitDXSASEffects failed to load gfx/fx/fxo/post_hdr.fxo"), 0u);
    EXPECT_EQ(view.GetAddedEffects(), (std::vector<std::string>{"HDRLighting"}));
    ASSERT_NE(view.GetDXSASEngine(), nullptr);
    EXPECT_EQ(view.GetDXSASEngine()->GetEnabledEffectCount(), 1);
}
} // namespace
