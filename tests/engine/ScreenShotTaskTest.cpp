/*
 * Checks that a screenshot request ends in an image file of the right size, that a failed save is
 * logged while its task still completes, and when the work is done. Without the graphics thread
 * the shot is taken inside the call; with it, the request is queued until a task pass runs. Each
 * test writes into a temporary folder that the fixture empties beforehand and deletes afterwards.
 */
#include "engine/ScreenShotTask.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/ResourceManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
class ScreenShotTaskTest : public NullDrawManagerTest
{
protected:
    ScreenShotTaskTest()
    {
        m_Folder = std::filesystem::temp_directory_path() /
                   ("sundermoor-screenshot-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // The folder name repeats when the seed does, and a picture left by an aborted run would
        // upset the checks that a file does not exist yet.
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
    }
    ~ScreenShotTaskTest() override
    {
        std::error_code error;
        // The error_code overload reports a failure instead of throwing; an exception leaving a
        // destructor would end the whole test program.
        std::filesystem::remove_all(m_Folder, error);
    }

    std::string PathOf(const char* name) const { return (m_Folder / name).string(); }

    std::filesystem::path m_Folder;
};

// The saved file's size (the null device keeps no texels worth comparing:
// the pictures themselves are drawcheck's to compare).
bool ReadSavedSize(const std::string& path, uint32_t& width, uint32_t& height)
{
    CImage read;
    if (FAILED(ReadImageFromFile(path.c_str(), read))) {
        return false;
    }
    width = read.GetWidth();
    height = read.GetHeight();
    return true;
}
} // namespace

TEST_F(ScreenShotTaskTest, SavesTheBackBufferOrAStretchedCopyAndIndexesTheFile)
{
    ASSERT_EQ(Start(), S_OK);
    ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
    ASSERT_EQ(drawManager.Render(), S_OK);

    struct SCase
    {
        const char* name;
        bool resize;
        uint32_t width;
        uint32_t height;
    };
    // Without resizing the size asked for is ignored: the back buffer is saved.
    const SCase cases[] = {{"whole.png", false, 64, 48}, {"small.png", true, 64, 48}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(c.name);
        EXPECT_EQ(CreateDrawManagerScreenShot(path.c_str(), GFXIFF_PNG, c.resize, c.width, c.height), S_OK);
        EXPECT_EQ(drawManager.GetTaskCount(), 0u);   // taken at once without the graphics thread
        uint32_t width = 0;
        uint32_t height = 0;
        ASSERT_TRUE(ReadSavedSize(path, width, height));
        // Both cases ask for 64 x 48: whole.png still comes out at 1024 x 768, small.png at 64 x
        // 48.
        EXPECT_EQ(width, c.resize ? c.width : 1024u);
        EXPECT_EQ(height, c.resize ? c.height : 768u);
        EXPECT_STREQ(FindResourceFilePath(path.c_str()), path.c_str());
    }
    // No surface is kept: the device can still be reset.
    LoseDevice();
    EXPECT_EQ(drawManager.ValidateDevice(), S_OK);
}

TEST_F(ScreenShotTaskTest, FailuresAreLoggedAndTheTaskStillCompletes)
{
    // Called before Start(), so a null path is refused without a running draw manager.
    EXPECT_EQ(CreateDrawManagerScreenShot(nullptr, GFXIFF_PNG, false, 0, 0), E_INVALIDARG);
    ASSERT_EQ(Start(), S_OK);
    CTestLog log;
    const std::string path = PathOf("no-such-folder/shot.png");
    // The subfolder is never created, so the save has to fail. The test's own pointer keeps the
    // task readable after AddTask has run it.
    SmartPtr<CScreenShotTask> task(new CScreenShotTask(path.c_str(), GFXIFF_PNG, false));
    EXPECT_EQ(task->GetWidth(), 1024u);
    EXPECT_EQ(task->GetHeight(), 768u);
    drawManager.AddTask(task.Get());
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_TRUE(FAILED(task->GetResult()));
    EXPECT_EQ(log.Count("DrawManager::CreateScreenShotImage FAILED to save surface to file"), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ScreenShotTaskTest, WithTheGraphicsThreadTheShotWaitsForTheTaskPass)
{
    ASSERT_EQ(Start(), S_OK);
    drawManager.SetGraphicsThreadEnabled(true);
    const std::string path = PathOf("queued.png");
    EXPECT_EQ(CreateDrawManagerScreenShot(path.c_str(), GFXIFF_PNG, false, 0, 0), S_OK);
    EXPECT_FALSE(std::filesystem::exists(path));
    drawManager.RunTaskPass();
    EXPECT_TRUE(std::filesystem::exists(path));
    drawManager.SetGraphicsThreadEnabled(false);
}
