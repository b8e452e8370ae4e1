#include "engine/LoadTexturePack.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ZipWriter.h"
#include "engine/DrawManager.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GUI/MWin.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageCodecs.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Stays queued until told to finish.
class CPendingTask : public CDrawManagerTask
{
public:
    bool PerformTask() override { return false; }
};
} // namespace

// A pack of one PNG, and the global cache the task loads it into.
class LoadTexturePackTest : public NullDrawManagerTest
{
protected:
    LoadTexturePackTest()
    {
        folder = fs::temp_directory_path() / ("sundermoor_pack_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        pack = (folder / "Screen.dodurur").string();
        CImage image;
        image.Create(platform::D3DRTYPE_TEXTURE, platform::D3DFMT_A8R8G8B8, 4, 4, 1, 1);
        SImageLevel level = image.GetLevel(0, 0);
        std::memset(level.data, 0xFF, level.size);
        std::vector<uint8_t> png;
        WritePngImage(image, "test", png);
        CZipWriter zip(pack.c_str());
        zip.AddData(png.data(), png.size(), nullptr, "Button.png");
        zip.Close();
        CResourceManager::CreateGlobal();
        EXPECT_TRUE(SUCCEEDED(Start()));
    }

    ~LoadTexturePackTest() override
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }

    fs::path folder;
    std::string pack;
    MWin window;
};

TEST_F(LoadTexturePackTest, WithoutTheGraphicsThreadTheWindowHearsAtOnce)
{
    SmartPtr<CLoadTexturePack> task(new CLoadTexturePack(pack.c_str(), &window));
    drawManager.AddTask(task.Get());
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_TRUE(window.AreResourcesLoaded());
    EXPECT_EQ(CResourceManager::GetGlobal()->IsTexturePackLoaded(pack.c_str()), 1);

    // A pack loaded already completes a second task, and as a follow-up it
    // is not even chained.
    MWin second;
    SmartPtr<CPendingTask> first(new CPendingTask());
    SmartPtr<CLoadTexturePack> followUp(new CLoadTexturePack(pack.c_str(), &second));
    first->AppendFollowUpTask(followUp.Get());
    EXPECT_FALSE(first->HasFollowUpTask());
    EXPECT_TRUE(followUp->IsCompleted());
    EXPECT_TRUE(second.AreResourcesLoaded());
}

// A window deleted while its pack waits for the graphics thread: the pack
// still loads, and the task tells nobody.
TEST_F(LoadTexturePackTest, AWindowDeletedBeforeItsPackLoadsIsNotTold)
{
    auto gone = std::make_unique<MWin>();
    drawManager.SetGraphicsThreadEnabled(true);
    SmartPtr<CLoadTexturePack> task(new CLoadTexturePack(pack.c_str(), gone.get()));
    drawManager.AddTask(task.Get());
    EXPECT_FALSE(task->IsCompleted());
    gone.reset();
    drawManager.RunTaskPass();
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_EQ(CResourceManager::GetGlobal()->IsTexturePackLoaded(pack.c_str()), 1);
    drawManager.SetGraphicsThreadEnabled(false);
}

TEST_F(LoadTexturePackTest, ChainedWhileThePackIsMissingAndGivesUpAfterTenLoads)
{
    const std::string missing = (folder / "Missing.dodurur").string();
    SmartPtr<CPendingTask> first(new CPendingTask());
    SmartPtr<CLoadTexturePack> task(new CLoadTexturePack(missing.c_str(), &window));
    first->AppendFollowUpTask(task.Get());
    EXPECT_TRUE(first->HasFollowUpTask());

    CTestLog log;
    drawManager.SetGraphicsThreadEnabled(true);
    SmartPtr<CLoadTexturePack> alone(new CLoadTexturePack(missing.c_str(), &window));
    drawManager.AddTask(alone.Get());
    for (int pass = 1; pass <= 9; ++pass) {
        drawManager.RunTaskPass();
    }
    EXPECT_FALSE(alone->IsCompleted());
    EXPECT_FALSE(window.AreResourcesLoaded());
    drawManager.RunTaskPass();
    EXPECT_TRUE(alone->IsCompleted());
    EXPECT_EQ(alone->GetFailedLoads(), 10u);
    EXPECT_EQ(log.Count("WARNING: CLoadTexturePack: Failed 10 attempts"), 1u);
    // The window shows without the pack rather than wait for ever.
    EXPECT_TRUE(window.AreResourcesLoaded());
    EXPECT_EQ(drawManager.GetTaskCount(), 0u);
}

// The pack fills the texture table on the graphics thread while this thread
// keeps asking for, and dropping, textures of files by name: the two write
// one table at once unless the manager's lock keeps them apart (a race
// ThreadSanitizer reports, and a torn table can lose entries or crash).
TEST_F(LoadTexturePackTest, PackLoadOnTheGraphicsThreadBesideRequestsByName)
{
    constexpr int PACK_ENTRIES = 200;
    constexpr int FILES = 8;
    CImage image;
    image.Create(platform::D3DRTYPE_TEXTURE, platform::D3DFMT_A8R8G8B8, 4, 4, 1, 1);
    SImageLevel level = image.GetLevel(0, 0);
    std::memset(level.data, 0x80, level.size);
    std::vector<uint8_t> png;
    WritePngImage(image, "test", png);
    const std::string bigPack = (folder / "Big.dodurur").string();
    {
        CZipWriter zip(bigPack.c_str());
        for (int entry = 0; entry < PACK_ENTRIES; ++entry) {
            zip.AddData(png.data(), png.size(), nullptr, ("Entry" + std::to_string(entry) + ".png").c_str());
        }
        zip.Close();
    }
    const fs::path files = folder / "Files";
    fs::create_directories(files);
    for (int file = 0; file < FILES; ++file) {
        FILE* out = std::fopen((files / ("Loose" + std::to_string(file) + ".png")).string().c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(png.data(), 1, png.size(), out);
        std::fclose(out);
    }
    CResourceManager* resources = CResourceManager::GetGlobal();
    resources->SetKeepDirectories(0);
    resources->ScanFolder(files.string(), "*.png", true);

    RecordGraphicsThread();
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    SmartPtr<CLoadTexturePack> task(new CLoadTexturePack(bigPack.c_str(), &window));
    drawManager.AddTask(task.Get());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    uint64_t requests = 0;
    // A few rounds after the load too, so the requests overlap it however
    // the threads are scheduled.
    for (int after = 0; after < 50 && std::chrono::steady_clock::now() < deadline; ++requests) {
        const std::string name = "Loose" + std::to_string(requests % FILES) + ".png";
        SmartPtr<CTextureWrapper> texture;
        texture.Attach(resources->GetTexture(name.c_str(), true, true));
        ASSERT_TRUE(texture);
        resources->ReleaseTexture(name.c_str(), false);
        if (resources->IsTexturePackLoaded(bigPack.c_str()) != 0) {
            ++after;
        }
    }
    drawManager.StopGraphicsThread();

    EXPECT_TRUE(task->IsCompleted());
    EXPECT_EQ(resources->IsTexturePackLoaded(bigPack.c_str()), 1);
    // Every entry stored, and the last loose requests dropped again.
    EXPECT_EQ(resources->GetResourceCount(EResourceKind::Texture), size_t(PACK_ENTRIES));
    for (int entry = 0; entry < PACK_ENTRIES; entry += 37) {
        SmartPtr<CTextureWrapper> texture;
        texture.Attach(resources->GetPackTexture(("Entry" + std::to_string(entry) + ".png").c_str(), nullptr, false,
                                                 false));
        EXPECT_TRUE(texture && texture->IsLoaded()) << entry;
    }
}
