/*
 * Runs the shadow decal task on a null renderer and checks the PNG it writes, the mask it uses and
 * what it does when a step fails. The fixture sets up adapter, draw manager and resource manager
 * and points the user folder at a scratch folder. A test then installs the masks, makes a tile
 * design, queues a task for it and runs task passes until the task completes or a limit is
 * reached. Expected failures are read back from the log.
 */
#include "game/Tasks/GenerateShadowDecalTask.h"

#include "engine/Core/SmartPtr.h"
#include "engine/ICamera.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/Renderer/Image/ImageTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "game/Shell/DistanceFog.h"
#include "game/TileDesigns/TileDesign.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// The null renderer, with a StretchRect that can be made to fail.
class CStretchFailRenderer : public CNullResourceRenderer
{
public:
    // Static because the draw manager makes the renderer itself: a test can switch the failure on
    // and off without holding the object. The fixture's constructor sets it back to false, so that
    // no test inherits it.
    inline static bool s_FailStretch = false;

    HRESULT StretchRect(IGFXSurface* source, const GFXRect* sourceRect, IGFXSurface* destination,
                        const GFXRect* destinationRect, uint32_t filter) override
    {
        return s_FailStretch ? E_FAIL
                             : CNullResourceRenderer::StretchRect(source, sourceRect, destination, destinationRect,
                                                                  filter);
    }
};

class CStretchFailDrawManager : public CNullDrawManager
{
protected:
    HRESULT CreateRenderer(platform::SWindow* window, IRenderer** renderer) override
    {
        auto* made = new CStretchFailRenderer();
        // This reference is the one handed to the caller through the out parameter. When Create
        // fails it is given back, and the caller gets a null pointer with E_FAIL.
        made->AddRef();
        if (FAILED(made->Create(window))) {
            made->Release();
            *renderer = nullptr;
            return E_FAIL;
        }
        m_Made = made;
        *renderer = made;
        return S_OK;
    }
};

// The null draw manager with the two shadow masks in the file index and the
// user folder in a scratch folder.
class GenerateShadowDecalTaskTest : public ::testing::Test
{
protected:
    GenerateShadowDecalTaskTest()
    {
        adapter = new platform::CNullGfxAdapter();
        s_Adapter = adapter;
        // The lambda captures nothing, so it reaches the adapter through the static pointer, which
        // must be set first.
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            // Each adapter handed out carries a reference for its receiver; the fixture keeps its
            // own until the destructor.
            s_Adapter->AddRef();
            return s_Adapter;
        });
        SetDrawManager(&drawManager);
        // The last argument 1 replaces a value already in the environment. The destructor removes
        // the variable again.
        setenv("SUNDERMOOR_USER_DIR", user.Path().c_str(), 1);
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        bool windowed = true;
        uint32_t samples = 0;
        EXPECT_TRUE(SUCCEEDED(drawManager.Initialize(nullptr, 1024, 768, windowed, samples)));
        CStretchFailRenderer::s_FailStretch = false;
    }

    ~GenerateShadowDecalTaskTest() override
    {
        // Tasks go first, while the resource manager and the renderer they work with still exist.
        // The adapter factory is taken away before s_Adapter becomes null, so it cannot be called
        // with a null adapter, and the fixture's own adapter reference is released after that.
        drawManager.ReleaseAllTasks();
        CResourceManager::ReleaseGlobal();
        drawManager.Uninitialize();
        SetDrawManager(nullptr);
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        s_Adapter = nullptr;
        adapter->Release();
        unsetenv("SUNDERMOOR_USER_DIR");
    }

    // The masks as PNG files of their edge, opaque; a damaged one is bytes
    // that are no image.
    void InstallMasks(bool damaged128 = false)
    {
        for (uint32_t edge : {64u, 128u}) {
            const std::string path = masks.File("ShadowMask" + std::to_string(edge) + ".png");
            if (edge == 128 && damaged128) {
                // The 64 mask stays whole, so only a design that takes the 128 mask meets the
                // damage.
                masks.Write("ShadowMask128.png", "\x89PNG not really");
                continue;
            }
            CImage image;
            ASSERT_EQ(image.Create(platform::D3DRTYPE_TEXTURE, platform::D3DFMT_A8R8G8B8, edge, edge, 1, 1), S_OK);
            // Every byte is 0xFF, so all four channels of each A8R8G8B8 pixel are 255: opaque
            // white.
            std::fill(image.GetLevel(0, 0).data, image.GetLevel(0, 0).data + image.GetLevel(0, 0).size, 0xFF);
            ASSERT_EQ(WriteImageToFile(path.c_str(), image, IMAGE_FILE_PNG), S_OK);
        }
        // Called once both files are written, so that they are there when the folder is added to
        // the index.
        AddResourceFilePath(masks.Path().c_str(), "*.png");
    }

    static SmartPtr<CTileDesign> MakeDesign(const char* name, uint32_t subTileFlags)
    {
        SmartPtr<CTileDesign> design(new CTileDesign());
        design->SetKeepAlive(0);
        design->SetInternalName(name, 1);
        design->SetSubTileFlags(subTileFlags);
        return design;
    }

    // Task passes until the task completes, at most limit.
    uint32_t RunUntilDone(CDrawManagerTask& task, uint32_t limit)
    {
        // The limit keeps a task that never completes from hanging the test. A result equal to the
        // limit can mean either that the last pass completed the task or that it is still open, so
        // callers also ask IsCompleted.
        uint32_t passes = 0;
        while (!task.IsCompleted() && passes < limit) {
            drawManager.RunTaskPass();
            ++passes;
        }
        return passes;
    }

    std::string ShadowFolder() const { return user.Path() + "/Tiles/Shadows"; }

    inline static platform::CNullGfxAdapter* s_Adapter = nullptr;
    platform::CNullGfxAdapter* adapter = nullptr;   // one reference
    CStretchFailDrawManager drawManager;
    CScratchFolder user;
    CScratchFolder masks;
};

TEST_F(GenerateShadowDecalTaskTest, TheEleventhAttemptSavesTheCutOutWithTheMaskOfItsFootprint)
{
    InstallMasks();
    struct SCase
    {
        const char* name;
        uint32_t flags;
        uint32_t width;
        uint32_t height;
        int32_t mask;
    };
    // The flags decide the size of the picture: 15 sets all four bits and gives 128 x 128, 1 gives
    // a single quarter of 64 x 64, and 3 sets two bits and gives 128 x 64. Only the full design
    // takes the 128 mask; the half one, though 128 wide, takes the 64 mask.
    const SCase cases[] = {
        {"TD_Full", 15, 128, 128, 128},
        {"TD_Quarter", 1, 64, 64, 64},
        {"TD_Half", 3, 128, 64, 64},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTileDesign> design = MakeDesign(c.name, c.flags);
        SmartPtr<CGenerateShadowDecalTask> task(new CGenerateShadowDecalTask(design.Get(), 128, 0));
        drawManager.AddTask(task.Get());
        // Eleven attempts are needed, so 40 passes leave room to spare, and a stuck task ends in
        // the ASSERT below.
        RunUntilDone(*task, 40);
        ASSERT_TRUE(task->IsCompleted());
        // Ten warm-up attempts with a renderer, then the one that generates.
        EXPECT_EQ(task->GetRendererAttempts(), 11u);
        EXPECT_TRUE(task->WroteFile());
        EXPECT_EQ(task->GetUsedMask(), c.mask);
        const std::string path = ShadowFolder() + "/" + c.name + "_shadow.png";
        EXPECT_EQ(task->GetShadowFilePath(), path);
        SImageInfo info;
        ASSERT_EQ(GetImageInfoFromFile(path.c_str(), info), S_OK);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        // The file is in the index: later loads find the new shadow.
        EXPECT_NE(FindResourceFilePath((std::string(c.name) + "_shadow.png").c_str()), nullptr);
    }
}

TEST_F(GenerateShadowDecalTaskTest, ADesignNameWithSeparatorsStaysInsideTheShadowsFolder)
{
    InstallMasks();
    // The name mixes both kinds of slash, parent folders and a colon. Only what follows the last
    // separator, "Evil:Name", is kept, and its colon becomes " -", which gives "Evil
    // -Name_shadow.png".
    SmartPtr<CTileDesign> design = MakeDesign("..\\..//Mods/../Evil:Name", 15);
    SmartPtr<CGenerateShadowDecalTask> task(new CGenerateShadowDecalTask(design.Get(), 128, 0));
    EXPECT_EQ(task->GetShadowFileName(), "Evil -Name_shadow.png");
    drawManager.AddTask(task.Get());
    RunUntilDone(*task, 40);
    ASSERT_TRUE(task->WroteFile());
    EXPECT_TRUE(std::filesystem::exists(ShadowFolder() + "/Evil -Name_shadow.png"));
    // Nothing else was written anywhere under the user folder or beside it.
    size_t files = 0;
    // Only regular files are counted, so the folders made on the way to the shadow do not add to
    // the expected 1.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user.Path())) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(GenerateShadowDecalTaskTest, AFailedStretchSavesNothingAndTheNextPassTriesAgain)
{
    InstallMasks();
    SmartPtr<CTileDesign> design = MakeDesign("TD_Stretch", 15);
    SmartPtr<CGenerateShadowDecalTask> task(new CGenerateShadowDecalTask(design.Get(), 128, 0));
    // Set before the task is queued, so that every attempt to generate meets the failure.
    CStretchFailRenderer::s_FailStretch = true;
    CTestLog log;
    drawManager.AddTask(task.Get());
    RunUntilDone(*task, 40);
    // Still open after 40 passes: a failed stretch does not end the task, which is what lets it
    // succeed below.
    EXPECT_FALSE(task->IsCompleted());
    EXPECT_FALSE(task->WroteFile());
    EXPECT_NE(log.Read().find("ERROR: GenerateShadowDecalTask FAILED in StretchRect"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(ShadowFolder() + "/TD_Stretch_shadow.png"));

    CStretchFailRenderer::s_FailStretch = false;
    // One pass is enough, so the warm-up attempts are not repeated after a failure. The return
    // value would be 1 for an unfinished task as well, hence the check that follows.
    EXPECT_EQ(RunUntilDone(*task, 1), 1u);
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_TRUE(std::filesystem::exists(ShadowFolder() + "/TD_Stretch_shadow.png"));
}

TEST_F(GenerateShadowDecalTaskTest, ADamagedMaskIsGivenUpAndTheShadowMadeWithoutIt)
{
    InstallMasks(true);
    SmartPtr<CTileDesign> design = MakeDesign("TD_Damaged", 15);
    SmartPtr<CGenerateShadowDecalTask> task(new CGenerateShadowDecalTask(design.Get(), 128, 0));
    CTestLog log;
    drawManager.AddTask(task.Get());
    // The task waits up to MASK_WAIT_PASSES for a mask it cannot load; the 20 on top leave room
    // for the eleven attempts.
    RunUntilDone(*task, CGenerateShadowDecalTask::MASK_WAIT_PASSES + 20);
    ASSERT_TRUE(task->IsCompleted());
    EXPECT_TRUE(task->WroteFile());
    // 0 stands for no mask: the shadow is written without one, and the 64 mask is not taken in its
    // place.
    EXPECT_EQ(task->GetUsedMask(), 0);
    EXPECT_NE(log.Read().find("WARNING: CGenerateShadowDecalTask: shadow mask /gfx/decals/shadows/ShadowMask128.png"),
              std::string::npos);
}

// The design's models fade into the distance fog from the camera's distance
// to its target times the fog's near factor: the whole design, down to its
// ground, must stand nearer than that, or it is drawn in the fog's colour
// and its shadow comes out pale.
TEST_F(GenerateShadowDecalTaskTest, TheDesignSeenFromAboveStandsNearerThanTheDistanceFog)
{
    InstallMasks();
    // Puts the fog back to its defaults, so that the near factor read below does not depend on
    // what ran earlier.
    ResetDistanceFog();
    SmartPtr<CTileDesign> design = MakeDesign("TD_Fog", 15);
    SmartPtr<CGenerateShadowDecalTask> task(new CGenerateShadowDecalTask(design.Get(), 128, 0));
    drawManager.AddTask(task.Get());
    // A single pass, because the scene is already there after it and can be looked at while the
    // task is still warming up.
    drawManager.RunTaskPass();
    ASSERT_NE(task->GetScene(), nullptr);
    ICamera* camera = task->GetScene()->GetCamera();
    ASSERT_NE(camera, nullptr);
    GFXVector3 eye;
    GFXVector3 target;
    camera->GetEye(&eye);
    camera->GetTarget(&target);
    // Straight down onto the design's centre from 200 above its ground.
    EXPECT_FLOAT_EQ(eye.x, 0.0f);
    // The ground lies 200 below the eye, so the fog must begin at 200 or further away. With a near
    // factor of 0.5, say, the target would have to be at least 400 below the eye, at y = -200 or
    // deeper.
    EXPECT_FLOAT_EQ(eye.y, 200.0f);
    EXPECT_FLOAT_EQ(eye.z, 0.0f);
    EXPECT_FLOAT_EQ(target.x, 0.0f);
    EXPECT_FLOAT_EQ(target.z, 0.0f);
    // The target lies straight below the eye: its distance is the drop.
    EXPECT_GE((eye.y - target.y) * GetFogNearPlane(), 200.0f);
}

TEST_F(GenerateShadowDecalTaskTest, WithoutARendererTheTaskWaitsAndSaysSo)
{
    InstallMasks();
    drawManager.Uninitialize();
    SmartPtr<CTileDesign> design = MakeDesign("TD_NoRenderer", 15);
    SmartPtr<CGenerateShadowDecalTask> task(new CGenerateShadowDecalTask(design.Get(), 128, 0));
    CTestLog log;
    // The task is called directly here, not through a pass of the draw manager, which has just
    // been uninitialized.
    for (int pass = 0; pass < 40; ++pass) {
        EXPECT_FALSE(task->PerformTask());
    }
    // Only passes that find a renderer count as attempts, so 40 calls without one use up none of
    // the warm-up.
    EXPECT_EQ(task->GetRendererAttempts(), 0u);
    EXPECT_NE(log.Read().find("CGenerateShadowDecalTask::PerformTask FAILED - no renderer"), std::string::npos);
}
} // namespace

namespace
{
TEST_F(GenerateShadowDecalTaskTest, ASecondShadowOfADesignReplacesTheFileAndReloadsTheLoadedTexture)
{
    InstallMasks();
    SmartPtr<CTileDesign> design = MakeDesign("TD_Again", 15);
    SmartPtr<CGenerateShadowDecalTask> first(new CGenerateShadowDecalTask(design.Get(), 128, 0));
    drawManager.AddTask(first.Get());
    RunUntilDone(*first, 40);
    ASSERT_TRUE(first->WroteFile());
    SmartPtr<CTextureWrapper> shown;
    shown.Attach(CResourceManager::GetGlobal()->GetTexture("TD_Again_shadow.png", true, false));
    ASSERT_TRUE(shown);
    // Holding this reference keeps the old texture alive, so the new one cannot get the same
    // address and the comparison of pointers at the end means something.
    SmartPtr<IGFXTexture> before;
    before.Attach(shown->GetTexture());
    ASSERT_TRUE(before);

    // The same design gives the same file name, so this task writes over the first shadow while
    // the wrapper is still held.
    SmartPtr<CGenerateShadowDecalTask> second(new CGenerateShadowDecalTask(design.Get(), 128, 0));
    drawManager.AddTask(second.Get());
    RunUntilDone(*second, 40);
    ASSERT_TRUE(second->WroteFile());
    // The handle the game already holds was loaded again from the new file.
    SmartPtr<IGFXTexture> after;
    after.Attach(shown->GetTexture());
    EXPECT_TRUE(after);
    EXPECT_NE(after.Get(), before.Get());
}
} // namespace
