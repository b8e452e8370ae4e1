/*
 * Tests the resource cache over a null graphics device: finding files by name, counting
 * references, loading at once or in a task, serving packs and atlases, going through a device
 * loss, and sweeping out what nobody uses. The fixture gives a test its own cache and temporary
 * folder; tests write files there or use the sample data, scan them into the index and request
 * them by name. A returned handle carries a reference for the caller beside the one the cache's
 * table holds, so it is either attached to a SmartPtr or released by hand.
 */
#include "engine/ResourceManager.h"

#include "platform/gfx/IGfxDevice.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ZUDedoFile.h"
#include "engine/Core/ZipWriter.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/CubeTextureWrapper.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/RenderTargetSurfaceWrapper.h"
#include "engine/Renderer/Handles/SurfaceWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/Handles/VolumeTextureWrapper.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/IGFXLine.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/Image/ImageCodecs.h"
#include "engine/TextureAtlas.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// A width x height PNG whose texels are all opaque.
std::vector<uint8_t> MakePng(uint32_t width, uint32_t height)
{
    // Filling with 0xFF sets alpha along with the colours, which gives opaque white. Two calls
    // with the same size produce the same image, and a later test relies on that to build its
    // expected texels anew.
    CImage image;
    image.Create(platform::D3DRTYPE_TEXTURE, platform::D3DFMT_A8R8G8B8, width, height, 1, 1);
    SImageLevel level = image.GetLevel(0, 0);
    std::memset(level.data, 0xFF, level.size);
    std::vector<uint8_t> bytes;
    WritePngImage(image, "test", bytes);
    return bytes;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // An ofstream does not create folders, so the parent is made first. The fixture's constructor
    // only removes its folder, and the first file written brings it back.
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// One record of an atlas index: a 100 x 60 image in a 128 x 64 texture.
const char ATLAS_RECORD[] = "Gold_Coin AtlasA.png 0 0 100 60 128 64 0 0 0 0.78125 0.9375\n";
} // namespace

// A cache over the null device, with an index of a few files in a folder
// of the test's own.
class ResourceManagerTest : public NullDrawManagerTest
{
protected:
    ResourceManagerTest()
    {
        // The process id keeps test processes running at the same time apart. Whatever an earlier
        // process with the same id left behind is removed first, so that a scan finds this test's
        // files alone.
        folder = fs::temp_directory_path() / ("sundermoor_rm_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        EXPECT_TRUE(SUCCEEDED(Start()));
        manager.Reset(new CResourceManager());
        manager->SetKeepDirectories(0);
    }

    ~ResourceManagerTest() override
    {
        // The cache goes before its files are deleted and before the base fixture, which holds the
        // draw manager, is torn down.
        manager.Reset();
        // With an error_code a failed delete is ignored; the other overload would throw, and an
        // exception leaving a destructor ends the program.
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // Writes a PNG under the folder and indexes the folder.
    std::string AddPng(const std::string& name, uint32_t width = 8, uint32_t height = 8)
    {
        WriteFile(folder / name, MakePng(width, height));
        manager->ScanFolder(folder.string(), "*.png", true);
        // This is the path the index should hold for the name. Some tests delete the file through
        // it, to get a name that resolves with no file behind it.
        return (folder / name).string();
    }

    // The texture by name with its reference dropped: the table's stays.
    CTextureWrapper* Peek(const char* name)
    {
        // The SmartPtr returns the request's reference on the way out, so the pointer is borrowed
        // and holds only while the table keeps the texture. The request may look but not load, so
        // a name that is not stored gives null.
        SmartPtr<CTextureWrapper> texture;
        texture.Attach(manager->GetTexture(name, false, false));
        return texture.Get();
    }

    fs::path folder;
    SmartPtr<CResourceManager> manager;
};

TEST_F(ResourceManagerTest, NamesResolveWithoutCaseAndTheLastIndexedImageWins)
{
    AddPng("a/panel.png");
    // The bytes are a PNG's under a .dds name, which is enough here because the lookups go by
    // name.
    WriteFile(folder / "b/Panel.dds", MakePng(8, 8));
    manager->ScanFolder((folder / "b").string(), "*.dds", true);
    const std::string dds = (folder / "b/Panel.dds").string();

    struct SCase { const char* name; const char* found; };
    // Among image extensions the one asked for does not matter: PANEL.tga, which no file is
    // called, still finds Panel.dds. The extension .x is not an image's, so the same base name
    // finds nothing.
    const SCase cases[] = {
        {"panel.png", dds.c_str()},
        {"Panel.PNG", dds.c_str()},
        {"PANEL.tga", dds.c_str()},
        {"Panel.x",   nullptr},
        {"missing.png", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const char* found = manager->FindPath(c.name);
        // A std::string must not be built from a null pointer, so a name that is not found becomes
        // an empty string on both sides of the comparison.
        EXPECT_EQ(found != nullptr ? std::string(found) : std::string(), c.found != nullptr ? c.found : "");
    }

    // Two spellings, one texture; an unknown name gives none and queues nothing.
    SmartPtr<CTextureWrapper> lower;
    lower.Attach(manager->GetTexture("panel.png", true, true));
    SmartPtr<CTextureWrapper> upper;
    upper.Attach(manager->GetTexture("Panel.PNG", true, true));
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower.Get(), upper.Get());
    EXPECT_EQ(manager->GetTexture("missing.png", true, true), nullptr);
    // Three requests, two of them for the same base name and one unknown, leave one entry.
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::Texture), 1u);

    // Kinds named as given keep letter case apart.
    SmartPtr<CVertexBufferWrapper> small;
    small.Attach(manager->GetVertexBuffer("panel", 64, 0, 0, true, false));
    SmartPtr<CVertexBufferWrapper> large;
    large.Attach(manager->GetVertexBuffer("Panel", 64, 0, 0, true, false));
    ASSERT_TRUE(small && large);
    EXPECT_NE(small.Get(), large.Get());
    EXPECT_TRUE(manager->HasVertexBuffer("panel"));
    EXPECT_FALSE(manager->HasVertexBuffer("PANEL"));
}

TEST_F(ResourceManagerTest, EachRequestAddsOneReferenceAndLoadsTheFile)
{
    AddPng("Checker.png", 100, 60);
    // The file is indexed but not yet loaded. With the second argument false the request only
    // looks in the table, so it returns null and queues no task.
    EXPECT_EQ(manager->GetTexture("Checker.png", false, false), nullptr);
    EXPECT_EQ(drawManager.GetTaskCount(), 0u);

    CTextureWrapper* first = manager->GetTexture("checker.png", true, false);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsLoaded());
    // One reference is the table's and one this caller's; the second request below returns the
    // same object and makes it three. Raw pointers are used so that no SmartPtr adds to the
    // counts.
    EXPECT_EQ(first->GetRefCount(), 2);
    CTextureWrapper* second = manager->GetTexture("CHECKER.PNG", true, false);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetRefCount(), 3);
    // The image's size stays apart from the texture's; the load charges
    // the top level's bytes.
    float x = 0.0f;
    float y = 0.0f;
    first->GetImageToTextureRatio(&x, &y);
    // The image is 100 x 60, but the texture may be larger, so the expected ratio uses the size in
    // the description. In a 128 x 64 texture it would be 0.78125 and 0.9375.
    EXPECT_FLOAT_EQ(x, 100.0f / float(first->GetDescription().width));
    EXPECT_FLOAT_EQ(y, 60.0f / float(first->GetDescription().height));
    EXPECT_EQ(first->GetMemorySize(), first->GetDescription().width * first->GetDescription().height * 4);
    second->Release();
    first->Release();
    // Both callers have let go, and the pointer can still be read only because the table holds the
    // last reference. After ReleaseTexture below it must not be used.
    EXPECT_EQ(first->GetRefCount(), 1);

    manager->ReleaseTexture("Checker.png", false);
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::Texture), 0u);
}

TEST_F(ResourceManagerTest, DeferredTexturesLoadInTheirTaskAndFailedOnesStayUnloaded)
{
    AddPng("Ready.png");
    const std::string gone = AddPng("Gone.png");
    // Indexed first and deleted afterwards: the name still resolves, and it is the load that finds
    // no file.
    fs::remove(gone);
    CTestLog log;
    SmartPtr<CTextureWrapper> ready;
    ready.Attach(manager->GetTexture("Ready.png", true, true));
    // Without the graphics thread the reload task runs at once.
    ASSERT_TRUE(ready);
    EXPECT_TRUE(ready->IsLoaded());
    SmartPtr<CTextureWrapper> missing;
    missing.Attach(manager->GetTexture("Gone.png", true, true, true));
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->IsLoaded());
    drawManager.TakeQueuedTasks();
    // Two deferred requests leave one task. Ready.png's load succeeded and leaves none behind,
    // while the failed load of Gone.png does.
    EXPECT_EQ(drawManager.GetTaskCount(), 1u);
    EXPECT_EQ(log.Count("Texture " + gone + " does not exist"), 1u);
    // Asked for again, it gets another task.
    SmartPtr<CTextureWrapper> again;
    again.Attach(manager->GetTexture("Gone.png", true, true));
    EXPECT_EQ(again.Get(), missing.Get());
    drawManager.TakeQueuedTasks();
    EXPECT_EQ(drawManager.GetTaskCount(), 2u);
    // An immediate load that fails stores nothing.
    fs::remove(AddPng("Lost.png"));
    EXPECT_EQ(manager->GetTexture("Lost.png", true, false), nullptr);
    // Ready.png and Gone.png. A deferred texture is in the table before its load is tried and
    // stays there when it fails; Lost.png was loaded at once, failed and never got in.
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::Texture), 2u);
    drawManager.ReleaseAllTasks();
}

TEST_F(ResourceManagerTest, ReleasingUnusedKeepsKeptUnloadedAndSharedObjects)
{
    AddPng("Plain.png");
    AddPng("Kept.png");
    AddPng("Shared.png");
    const std::string gone = AddPng("Gone.png");
    fs::remove(gone);
    // Releasing right away leaves the table's reference as the only one, which is what makes a
    // texture unused. Shared.png is the one whose caller holds on.
    manager->GetTexture("Plain.png", true, false)->Release();
    // The trailing 1 marks the texture as one to keep, so the sweep passes over it although nobody
    // else holds it.
    manager->GetTexture("Kept.png", true, false, false, 1, false, 1)->Release();
    SmartPtr<CTextureWrapper> holder;
    holder.Attach(manager->GetTexture("Shared.png", true, false));
    manager->GetTexture("Gone.png", true, true)->Release();
    manager->GetUnmanagedTexture("Blank", 16, 16, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC, true, false)->Release();
    // The failed load of Gone.png left a task. It is dropped before the sweep, so that the
    // texture's survival comes from its being unloaded and not from a task that might still refer
    // to it.
    drawManager.ReleaseAllTasks();

    manager->ReleaseUnusedResources();

    struct SCase { const char* name; bool stays; };
    const SCase cases[] = {
        {"Plain.png", false},
        {"Kept.png", true},
        {"Shared.png", true},
        {"Gone.png", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Peek(c.name) != nullptr, c.stays);
    }
    // Looking up the unloaded Gone.png may have queued another reload, so the tasks are dropped
    // once more.
    drawManager.ReleaseAllTasks();
    // Blank has no file, and its one caller let go at once, so the sweep takes it.
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::GeneratedTexture), 0u);
    EXPECT_TRUE(holder->IsLoaded());
}

TEST_F(ResourceManagerTest, ACompiledEffectFallsBackOnItsSource)
{
    // One byte will do, since the test only resolves paths and never makes an effect of the file.
    WriteFile(folder / "fx/Water.fx", {'x'});
    manager->ScanFolder(folder.string(), "*.fx", true);
    CTestLog log;
    std::string key;
    // Only Water.fx is indexed. The request for the .fxo misses, logs a warning and is tried again
    // under the source's extension, and key receives the path of that source.
    EXPECT_TRUE(manager->ResolveEffectPath("Gfx\\fx\\fxo\\Water.fxo", key));
    EXPECT_EQ(key, (folder / "fx/Water.fx").string());
    EXPECT_EQ(log.Count("WARNING: CResourceManager::GetEffect could not find file: Gfx\\fx\\fxo\\Water.fxo"), 1u);
    EXPECT_EQ(log.Count("found source file for effect: " + key), 1u);

    // A source asked for by name has nothing to fall back on.
    key.clear();
    EXPECT_FALSE(manager->ResolveEffectPath("Lava.fx", key));
    EXPECT_FALSE(manager->ResolveEffectPath("Lava.fxo", key));
    EXPECT_TRUE(key.empty());
    // Still the one message from Water: Lava.fx is a source already, and Lava.fxo has no indexed
    // source to fall back on.
    EXPECT_EQ(log.Count("found source file"), 1u);
}

TEST_F(ResourceManagerTest, MemoryReportCountsEveryKindAndTotalsInSummary)
{
    {
        CTestLog log;
        // With 1 the report is the summary of counts and sizes; with 0, further down, it lists the
        // objects one by one with their bytes and references.
        manager->ReportMemoryUsage(1);
        // The counts are printed for an empty cache too, one line a kind. A kind added to or taken
        // from the report changes this number.
        EXPECT_EQ(log.Count("Num "), 16u);
        EXPECT_EQ(log.Count(" KB"), 0u);
        EXPECT_EQ(log.Count("TOTAL MEMORY: 0 bytes"), 1u);
    }
    manager->GetUnmanagedTexture("Blank", 64, 64, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC, true, false)->Release();
    SmartPtr<CVertexBufferWrapper> buffer;
    buffer.Attach(manager->GetVertexBuffer("Quad", 2048, 0, 0, true, false));
    {
        CTestLog log;
        manager->ReportMemoryUsage(1);
        EXPECT_EQ(log.Count("Num Generated Textures: 1"), 1u);
        // 64 x 64 texels of four bytes are 16384 bytes, which is 16 KB. The 2048 bytes of Quad
        // show as 2, and the total is 16384 + 2048 = 18432.
        EXPECT_EQ(log.Count("Gen Textures: 16 KB"), 1u);
        // Shown in KB although its text does not say so.
        EXPECT_EQ(log.Count("Vertex Buffers: 2"), 1u);
        EXPECT_EQ(log.Count("TOTAL MEMORY: 18432 bytes"), 1u);
        EXPECT_EQ(log.Count("GENERATED TEXTURE: ("), 0u);
    }
    {
        CTestLog log;
        manager->ReportMemoryUsage(0);
        // Blank was released at once and has the table's reference alone; Quad is also held by
        // buffer, which makes two.
        EXPECT_EQ(log.Count("GENERATED TEXTURE: (Blank): 16384 bytes, 1 Refs"), 1u);
        EXPECT_EQ(log.Count("VERTEX BUFFER: (Quad): 2048 bytes, 2 Refs"), 1u);
        EXPECT_EQ(log.Count(" KB"), 0u);
    }
}

TEST_F(ResourceManagerTest, DeviceResetDropsAndRemakesAllButManagedTextures)
{
    AddPng("Dynamic.png");
    AddPng("Managed.png");
    SmartPtr<CTextureWrapper> dynamic;
    dynamic.Attach(manager->GetTexture("Dynamic.png", true, false));
    SmartPtr<CTextureWrapper> managed;
    // The trailing 1 is the only difference that matters between the two requests, and it is what
    // carries this texture through the loss.
    managed.Attach(manager->GetTexture("Managed.png", true, false, false, 1, false, 1));
    ASSERT_TRUE(dynamic && managed);
    // The loss takes what lies behind a handle, not the handle: dynamic stays a valid pointer,
    // reports itself unloaded, and is filled again by Restore.
    EXPECT_EQ(manager->Invalidate(), S_OK);
    EXPECT_FALSE(dynamic->IsLoaded());
    EXPECT_TRUE(managed->IsLoaded());
    EXPECT_EQ(manager->Restore(), S_OK);
    EXPECT_TRUE(dynamic->IsLoaded());
}

TEST_F(ResourceManagerTest, TexturePacksServeTheirImagesAndAtlas)
{
    const fs::path packPath = folder / "Atlas.dodurur";
    // The pack is not written through WriteFile, so the folder has to be made here.
    fs::create_directories(folder);
    const std::vector<uint8_t> png = MakePng(16, 16);
    {
        CZipWriter zip(packPath.string().c_str());
        zip.AddData(png.data(), png.size(), nullptr, "AtlasA.png");
        // One less than sizeof leaves the string's terminating zero out of the entry.
        zip.AddData(ATLAS_RECORD, sizeof(ATLAS_RECORD) - 1, nullptr, "Atlas.tai");
        // Neither an image nor an index; its presence must not make the pack fail.
        zip.AddData("notes", 5, nullptr, "Readme.txt");
        // A zip's directory stands at the end of the file, so the pack has to be closed before the
        // cache opens it.
        zip.Close();
    }
    const std::string pack = packPath.string();
    EXPECT_EQ(manager->LoadTexturesFromScreenFile(pack.c_str()), S_OK);
    EXPECT_EQ(manager->IsTexturePackLoaded(pack.c_str()), 1);
    SmartPtr<CTextureWrapper> texture;
    // The request may not load anything, so finding the texture shows that loading the pack had
    // already stored it.
    texture.Attach(manager->GetPackTexture("AtlasA.png", pack.c_str(), false, false));
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->IsLoaded());
    EXPECT_NE(texture->GetKeep(), 0u);
    // The record says Gold_Coin. An underscore and a space count as the same in these names, but
    // letter case does not, so gold_coin below finds nothing.
    const SAtlasImage* coin = manager->FindAtlasImage(pack.c_str(), "Gold Coin");
    ASSERT_NE(coin, nullptr);
    // The image is 100 texels wide in a texture of 128, so its right edge lies at 100 / 128 =
    // 0.78125.
    EXPECT_FLOAT_EQ(coin->MapU(1.0f), 0.78125f);
    EXPECT_EQ(manager->FindAtlasImage(pack.c_str(), "gold_coin"), nullptr);
    // A second load finds it loaded.
    EXPECT_EQ(manager->LoadTexturesFromScreenFile(pack.c_str()), S_OK);

    // A pack without images is no texture pack, even with an index.
    const fs::path bare = folder / "Bare.dodurur";
    {
        CZipWriter zip(bare.string().c_str());
        zip.AddData(ATLAS_RECORD, sizeof(ATLAS_RECORD) - 1, nullptr, "Bare.tai");
        zip.Close();
    }
    CTestLog log;
    EXPECT_EQ(manager->LoadTexturesFromScreenFile(bare.string().c_str()), E_FAIL);
    EXPECT_EQ(manager->IsTexturePackLoaded(bare.string().c_str()), 0);
    EXPECT_EQ(manager->LoadTexturesFromScreenFile((folder / "Nowhere.dodurur").string().c_str()), E_FAIL);
    // One error for the pack without images and one for the file that does not exist. The count is
    // checked again after the text-only pack, which must add none.
    EXPECT_EQ(log.Count("ERROR: LoadTexturesFromScreenFile"), 2u);
    // A layout pack drawn by text alone holds no image and is loaded.
    const fs::path textOnly = folder / "TextOnly.zudedo";
    {
        static const char LAYOUT[] = "OBJECT\nOBJID Row_Text\nTAG StaticText\n!OBJECT\n";
        CZipWriter zip(textOnly.string().c_str());
        zip.AddData(LAYOUT, sizeof(LAYOUT) - 1, nullptr, "package.ini");
        zip.Close();
    }
    EXPECT_EQ(manager->LoadTexturesFromScreenFile(textOnly.string().c_str()), S_OK);
    EXPECT_EQ(manager->IsTexturePackLoaded(textOnly.string().c_str()), 1);
    EXPECT_EQ(log.Count("ERROR: LoadTexturesFromScreenFile"), 2u);
    // A layout file holds no textures: marked without being opened.
    EXPECT_EQ(manager->LoadTexturesFromScreenFile("Screens/Help.DXSCREEN"), S_OK);
    // The test never writes this file, so the success above rests on its name alone, with the
    // extension in capitals.
    EXPECT_EQ(manager->IsTexturePackLoaded("Screens/Help.DXSCREEN"), 1);
}

TEST_F(ResourceManagerTest, AnAtlasThatCannotBeCopiedIsRefused)
{
    const std::string record(ATLAS_RECORD);
    struct SCase { const char* name; const char* pack; const char* text; size_t length; HRESULT result; };
    // The order matters: the good record comes last, because once Gold_Coin is stored under Pack
    // the cases that must fail would find it too. In the third case the length is the largest a
    // size_t can hold, so no copy of that size can be made, and the call must give up without
    // reading that far past the short record.
    const SCase cases[] = {
        {"no pack name",   "",        record.c_str(), record.size(),                        E_FAIL},
        {"no text",        "Pack",    nullptr,        4,                                    E_FAIL},
        {"no copy",        "Pack",    record.c_str(), std::numeric_limits<size_t>::max(),  E_FAIL},
        {"one record",     "Pack",    record.c_str(), record.size(),                        S_OK},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager->LoadTextureAtlas(c.pack, c.text, c.length), c.result);
        EXPECT_EQ(manager->FindAtlasImage("Pack", "Gold_Coin") != nullptr, c.result == S_OK);
    }
}

TEST_F(ResourceManagerTest, TheGlobalCacheOutlivesItsGuardsAndReportsALeak)
{
    ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
    CResourceManager* global = CResourceManager::GetGlobal();
    ASSERT_NE(global, nullptr);
    {
        CResourceManagerRef guard;
        EXPECT_EQ(guard.Get(), global);
        // The guard takes a reference of its own and returns it at the end of the block, so the
        // count is 2 inside and 1 after.
        EXPECT_EQ(global->GetRefCount(), 2);
    }
    EXPECT_EQ(global->GetRefCount(), 1);
    // While a global cache exists, a name it does not know gives null. Once it is gone, the same
    // call below returns the name as it was given.
    EXPECT_EQ(FindResourceFilePath("nothing.png"), nullptr);
    CTestLog log;
    // This extra reference plays the leak. ReleaseGlobal clears the global pointer and reports the
    // one reference left, but the object lives on until the Release at the end of the test.
    global->AddRef();
    CResourceManager::ReleaseGlobal();
    EXPECT_EQ(CResourceManager::GetGlobal(), nullptr);
    EXPECT_EQ(log.Count("WARNING: GameUninitialize: Global Resource Manager has leaked.  Refs: 1"), 1u);
    EXPECT_STREQ(FindResourceFilePath("nothing.png"), "nothing.png");
    global->Release();
}

TEST_F(ResourceManagerTest, WithoutTheCacheANameNeverClimbsOutOfItsFolder)
{
    ASSERT_EQ(CResourceManager::GetGlobal(), nullptr);
    struct SCase { const char* name; bool kept; };
    // Names are judged part by part, with both kinds of slash as separators. A part that is
    // exactly two dots refuses the name, even in Gfx/.. which leads no further than the start,
    // while ..hidden.png is an ordinary file name. A leading slash or a drive letter refuses it as
    // well.
    const SCase cases[] = {
        {"Gfx/terrain/Grid0001.png", true},  {"gfx\\Map_Parchment_Tile.png", true}, {"..hidden.png", true},
        {"../outside.png", false},           {"Gfx/../../outside.png", false},      {"Gfx\\..\\..\\x.png", false},
        {"/etc/passwd", false},              {"C:\\Windows\\x.png", false},       {"Gfx/..", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const char* found = FindResourceFilePath(c.name);
        EXPECT_EQ(found != nullptr, c.kept);
        if (c.kept) {
            // An accepted name comes back unchanged, with its own slashes and letter case.
            EXPECT_STREQ(found, c.name);
        }
    }
    EXPECT_EQ(FindResourceFilePath(nullptr), nullptr);
}

TEST_F(ResourceManagerTest, EverySixtiethFrameDropsWhatOnlyTheGlobalCacheHolds)
{
    ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
    // The sweep during Render works on the global cache, not on the fixture's own, so this test
    // fills the global one.
    CResourceManager* global = CResourceManager::GetGlobal();
    global->SetKeepDirectories(0);
    WriteFile(folder / "Idle.png", MakePng(8, 8));
    global->ScanFolder(folder.string(), "*.png", true);
    global->GetTexture("Idle.png", true, false)->Release();
    // Runs frames 1 to 59, after which the texture must still be there; the single Render after
    // the loop is the sixtieth and sweeps it out.
    for (int frame = 1; frame < 60; ++frame) {
        ASSERT_EQ(drawManager.Render(), S_OK);
    }
    EXPECT_EQ(global->GetResourceCount(EResourceKind::Texture), 1u);
    ASSERT_EQ(drawManager.Render(), S_OK);
    EXPECT_EQ(global->GetResourceCount(EResourceKind::Texture), 0u);
    // Shutting the draw manager down lets the global cache go.
    drawManager.Uninitialize();
    EXPECT_EQ(CResourceManager::GetGlobal(), nullptr);
}

TEST_F(ResourceManagerTest, GeneratedTexturesAndSurfacesAreCachedByTheirNames)
{
    SmartPtr<CVolumeTextureWrapper> volume;
    volume.Attach(manager->GetGeneratedVolumeTexture("Fog", 8, 8, 4, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC, true,
                                                     false));
    SmartPtr<CCubeTextureWrapper> cube;
    cube.Attach(manager->GetGeneratedCubeTexture("Sky", 16, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC, true, false));
    SmartPtr<CRenderTargetSurfaceWrapper> target;
    target.Attach(manager->GetRenderTargetSurface("Glow", 64, 32, GFXFMT_A8R8G8B8, 0, 0, true, false));
    // A colour format asks for the device's depth format; the size is truncated.
    SmartPtr<CDepthStencilSurfaceWrapper> depth;
    depth.Attach(manager->GetDepthStencilSurface("Depth", 64.9f, 32.2f, GFXFMT_A8R8G8B8, 0, 0, false, true));
    SmartPtr<CDepthStencilSurfaceWrapper> device;
    device.Attach(manager->GetDeviceDepthStencilSurface("DeviceDepth"));
    // Checked together before the pointers are used, since a failed ASSERT ends the test here.
    ASSERT_TRUE(volume && cube && target && depth && device);
    EXPECT_TRUE(volume->IsLoaded() && cube->IsLoaded() && target->IsLoaded() && depth->IsLoaded());
    EXPECT_EQ(depth->GetWidth(), 64u);
    EXPECT_EQ(depth->GetHeight(), 32u);
    EXPECT_TRUE(platform::IsDepthStencilFormat(depth->GetFormat()));
    EXPECT_EQ(depth->GetFormat(), device->GetFormat());
    // A surface of an unknown name is blank, unless no size is given.
    EXPECT_EQ(manager->GetSurface("Scratch", -1, -1, GFXFMT_A8R8G8B8, GFXACCESS_SYSTEMMEM, true, false), nullptr);
    SmartPtr<CSurfaceWrapper> scratch;
    scratch.Attach(manager->GetSurface("Scratch", 32, 16, GFXFMT_A8R8G8B8, GFXACCESS_SYSTEMMEM, true, false));
    ASSERT_TRUE(scratch);
    EXPECT_TRUE(scratch->IsLoaded());
    EXPECT_EQ(scratch->GetWidth(), 32u);
    AddPng("Portrait.png", 12, 10);
    SmartPtr<CSurfaceWrapper> portrait;
    // A size of -1 takes the image's own, here 12 x 10. Scratch above has no file to take a size
    // from, so the same request gave null.
    portrait.Attach(manager->GetSurface("portrait.png", -1, -1, GFXFMT_A8R8G8B8, GFXACCESS_SYSTEMMEM, true, false));
    ASSERT_TRUE(portrait);
    EXPECT_TRUE(portrait->IsLoaded());
    EXPECT_EQ(portrait->GetWidth(), 12u);
    EXPECT_EQ(portrait->GetHeight(), 10u);
    // A second request finds each one again.
    SmartPtr<CCubeTextureWrapper> again;
    // Asked for with an edge of 32 instead of 16, and still the first cube comes back: the name
    // alone decides, and the other arguments count only when the object is made.
    again.Attach(manager->GetGeneratedCubeTexture("Sky", 32, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC, true, false));
    EXPECT_EQ(again.Get(), cube.Get());
    // Depth and DeviceDepth share one table, even though one was asked for with a size and the
    // other was not.
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::DepthStencilSurface), 2u);

    // A cube that cannot be made says which and why.
    CTestLog log;
    // An edge of 0 cannot make a cube, which forces the failure.
    EXPECT_EQ(manager->GetGeneratedCubeTexture("Broken", 0, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC, true, false),
              nullptr);
    EXPECT_EQ(log.Count("Resource Manager Failed to create generated Cube texture: Broken : "), 1u);
    // The message must go on after its last colon; a line that ended there would give the name
    // without the reason.
    EXPECT_EQ(log.Count("Broken : \n"), 0u);
    // Sky alone: the failed cube was not stored.
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::GeneratedCubeTexture), 1u);
}

TEST_F(ResourceManagerTest, AnEffectIsMadeFromItsSourceWhenNoCompiledFileIsIndexed)
{
    // Includes are found in the effect folders of the working directory.
    const fs::path previous = fs::current_path();
    fs::current_path(fs::path(GetTestDataDir()) / "Gfx");
    manager->ScanFolder("gfx/fx", "*.fx", true);
    SmartPtr<CEffectWrapper> effect;
    // Only *.fx files were scanned, so the .fxo name misses and the effect is made from its
    // source.
    effect.Attach(manager->GetEffect("Gfx\\fx\\fxo\\SampleTextured.fxo", true, false));
    EXPECT_TRUE(effect && effect->IsLoaded());
    SmartPtr<CEffectWrapper> again;
    // Other case, other slashes and another extension, but both names resolve to the same source
    // file, so the second request finds the first effect.
    again.Attach(manager->GetEffect("gfx/fx/SAMPLETEXTURED.fx", true, false));
    EXPECT_EQ(again.Get(), effect.Get());
    // EXPECT_TRUE lets the test run on, so a null effect has to be caught here, before it is used
    // below.
    if (!effect) {
        fs::current_path(previous);
        return;
    }
    // A loss keeps the effect; only its device state goes and comes back.
    manager->Invalidate();
    manager->Restore();
    EXPECT_TRUE(effect->IsLoaded());
    fs::current_path(previous);

    // A file that is indexed but no effect is logged and not cached.
    WriteFile(folder / "Broken.fx", {'x'});
    manager->ScanFolder(folder.string(), "*.fx", true);
    CTestLog log;
    EXPECT_EQ(manager->GetEffect("Broken.fx", true, false), nullptr);
    EXPECT_EQ(log.Count("PDrawManager::LoadEffect failed in CResourceManager::GetEffect on "), 1u);
    // The sample effect from above is the only one stored.
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::Effect), 1u);
}

TEST_F(ResourceManagerTest, FileCubeAndVolumeTexturesTakeTheirImagesKindAndLevels)
{
    const std::string samples = std::string(GetTestDataDir()) + "/Gfx/Samples";
    manager->ScanFolder(samples, "*.dds", true);
    manager->ScanFolder(samples, "*.png", true);
    SmartPtr<CCubeTextureWrapper> cube;
    cube.Attach(manager->GetCubeTexture("samplecube.dds", true, false));
    SmartPtr<CVolumeTextureWrapper> volume;
    volume.Attach(manager->GetVolumeTexture("SampleVolume.DDS", true, false));
    ASSERT_TRUE(cube && volume);
    EXPECT_TRUE(cube->IsLoaded() && volume->IsLoaded());
    EXPECT_EQ(cube->GetDescription().width, 16u);
    EXPECT_EQ(volume->GetDescription().width, 16u);
    EXPECT_EQ(volume->GetDepth(), 8u);
    // The levels stay the file's, so the texture is made again as it was.
    EXPECT_EQ(cube->GetDescription().levels, CDrawManager::MIP_LEVELS_FROM_FILE);
    // 16 x 16 x 8 texels of four bytes make 8192 bytes. Smaller levels, if the file has them, are
    // not charged.
    EXPECT_EQ(volume->GetMemorySize(), 16u * 16u * 8u * 4u);
    SmartPtr<CCubeTextureWrapper> again;
    // May not load, so this is a hit in the table, found under another spelling of the name.
    again.Attach(manager->GetCubeTexture("SampleCube.dds", false, false));
    EXPECT_EQ(again.Get(), cube.Get());
    // Both are dropped at a loss and read from their files again after it.
    manager->Invalidate();
    EXPECT_FALSE(cube->IsLoaded() || volume->IsLoaded());
    manager->Restore();
    EXPECT_TRUE(cube->IsLoaded() && volume->IsLoaded());
    EXPECT_EQ(volume->GetDepth(), 8u);

    // An unknown name gives none and stores nothing; a file that is gone
    // fails its immediate load and is not stored either.
    EXPECT_EQ(manager->GetVolumeTexture("Nowhere.dds", true, false), nullptr);
    const fs::path gone = folder / "GoneCube.dds";
    fs::create_directories(folder);
    // A copy of a cube that loads is indexed and then deleted, so the missing file is the one
    // thing left that can make the load fail.
    fs::copy_file(samples + "/SampleCube.dds", gone);
    manager->ScanFolder(folder.string(), "*.dds", true);
    fs::remove(gone);
    EXPECT_EQ(manager->GetCubeTexture("GoneCube.dds", true, false), nullptr);
    // SampleCube.dds only, and below likewise SampleVolume.dds: the failed requests added nothing.
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::CubeTexture), 1u);
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::VolumeTexture), 1u);
}

TEST_F(ResourceManagerTest, BlankTexturesKeepAtMostTheMipCap)
{
    const uint32_t fromFile = CDrawManager::MIP_LEVELS_FROM_FILE;
    struct SCase { const char* name; int32_t cap; uint32_t asked; uint32_t kept; };
    // The cap is an upper bound: 8 levels asked for under a cap of 3 become 3, while 2 stay 2. The
    // value 0xFFFFFFFF is treated as a very large count and cut to 3, but the marker for the
    // file's own levels is no count and passes through. A cap of 0 or below limits nothing.
    const SCase cases[] = {
        {"capped",          3, 8,        3},
        {"below the cap",   3, 2,        2},
        {"from the file",   3, fromFile, fromFile},
        {"full chain",      3, 0xFFFFFFFFu, 3},
        {"cap 0 is none",   0, 8,        8},
        {"cap -1 is none", -1, 8,        8},
    };
    int made = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawManager.SetMipLevelCap(c.cap);
        // A new name for each case, because a cached name would bring back the texture of an
        // earlier case with its old level count.
        const std::string name = "Blank" + std::to_string(made++);
        // Deferred: only the description matters here.
        SmartPtr<CTextureWrapper> flat;
        flat.Attach(manager->GetUnmanagedTexture(name.c_str(), 64, 64, c.asked, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC,
                                                 true, true));
        SmartPtr<CCubeTextureWrapper> cube;
        cube.Attach(
            manager->GetGeneratedCubeTexture(name.c_str(), 64, c.asked, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC, true, true));
        SmartPtr<CVolumeTextureWrapper> volume;
        volume.Attach(manager->GetGeneratedVolumeTexture(name.c_str(), 16, 16, 16, c.asked, GFXFMT_A8R8G8B8,
                                                         GFXACCESS_DYNAMIC, true, true));
        ASSERT_TRUE(flat && cube && volume);
        EXPECT_EQ(flat->GetDescription().levels, c.kept);
        EXPECT_EQ(cube->GetDescription().levels, c.kept);
        EXPECT_EQ(volume->GetDescription().levels, c.kept);
        // The deferred requests of this case are let go before the next one sets another cap.
        drawManager.ReleaseAllTasks();
    }
    // A file texture keeps its file's levels under any cap.
    drawManager.SetMipLevelCap(3);
    manager->ScanFolder(std::string(GetTestDataDir()) + "/Gfx/Samples", "*.dds", true);
    SmartPtr<CCubeTextureWrapper> file;
    file.Attach(manager->GetCubeTexture("SampleCube.dds", true, false));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetDescription().levels, fromFile);
}

TEST_F(ResourceManagerTest, DepthSurfacesAskedForInAColourFormatTakeTheDevicesFormat)
{
    SmartPtr<CDepthStencilSurfaceWrapper> device;
    device.Attach(manager->GetDeviceDepthStencilSurface("DeviceDepth"));
    ASSERT_TRUE(device);
    // Read from the device rather than written as a number, so that the cases hold whichever depth
    // format the device has.
    const uint32_t deviceFormat = device->GetFormat();
    // D24S8 and D16 are kept; A8R8G8B8 (21) and D32F_LOCKABLE (82) are none
    // of the formats a surface may ask for.
    struct SCase { const char* name; uint32_t asked; uint32_t kept; };
    const SCase cases[] = {
        {"A8R8G8B8",      21, deviceFormat},
        {"D24S8",         75, 75},
        {"D16",           80, 80},
        {"D32F_LOCKABLE", 82, deviceFormat},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CDepthStencilSurfaceWrapper> surface;
        // The case's name is also the surface's, so a case never finds the surface of another one
        // in the table.
        surface.Attach(manager->GetDepthStencilSurface(c.name, 32.0f, 32.0f, c.asked, 0, 0, false, true));
        ASSERT_TRUE(surface);
        EXPECT_TRUE(surface->IsLoaded());
        EXPECT_EQ(surface->GetFormat(), c.kept);
    }
}

TEST_F(ResourceManagerTest, TheBackBufferSurfaceStandsForTheDevicesBackBuffer)
{
    CTestLog log;
    SmartPtr<CSurfaceWrapper> now;
    now.Attach(manager->GetBackBufferSurface("BackBuffer", false));
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->IsLoaded());
    EXPECT_TRUE(now->IsBackBuffer());
    int32_t width = 0;
    int32_t height = 0;
    // The null device's back buffer has the size of the screen, so the handle must report these
    // two numbers.
    drawManager.GetScreenSize(width, height);
    EXPECT_EQ(now->GetWidth(), uint32_t(width));
    EXPECT_EQ(now->GetHeight(), uint32_t(height));
    SmartPtr<CSurfaceWrapper> again;
    // The name is already stored, so the other value of the deferred flag makes no difference and
    // the same handle returns.
    again.Attach(manager->GetBackBufferSurface("BackBuffer", true));
    EXPECT_EQ(again.Get(), now.Get());
    // Deferred, it knows its size at once and takes the surface in its task.
    SmartPtr<CSurfaceWrapper> later;
    later.Attach(manager->GetBackBufferSurface("LaterBackBuffer", true));
    ASSERT_TRUE(later);
    EXPECT_EQ(later->GetWidth(), uint32_t(width));
    // Loaded already, because without a graphics thread the task ran during the request.
    EXPECT_TRUE(later->IsLoaded());
    // Let go at a loss, taken again after the reset, never reported as
    // held elsewhere (the draw manager holds the back buffer too).
    manager->Invalidate();
    EXPECT_FALSE(now->IsLoaded());
    manager->Restore();
    EXPECT_TRUE(now->IsLoaded());
    EXPECT_EQ(log.Count("not fully released"), 0u);
    // BackBuffer and LaterBackBuffer are two handles on the one back buffer, stored under their
    // own names.
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::Surface), 2u);
}

TEST_F(ResourceManagerTest, InputLayoutsKeepTheirOwnCopyOfTheElements)
{
    // The position takes three floats of four bytes, so the colour starts at byte 12. The closing
    // marker ends the list and is not counted: the layout reports 2 elements.
    const GFXInputElement original[] = {MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
                                        MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_D3DCOLOR, 12),
                                        GFXInputElementEnd()};
    std::vector<GFXInputElement> callers(std::begin(original), std::end(original));
    SmartPtr<CInputLayoutWrapper> layout;
    // The length -1 leaves it to the closing marker to show where the list ends, so a list passed
    // this way must have one.
    layout.Attach(manager->GetInputLayout("Coloured", callers.data(), -1, true, false));
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->IsLoaded());
    // The caller's list goes; a reset makes the layout from the copy.
    std::fill(callers.begin(), callers.end(), GFXInputElement{99, 99, 99, 99, 99, 99, 99, 99});
    callers.clear();
    // Clearing a vector keeps its memory; this asks for the memory to be given back as well.
    callers.shrink_to_fit();
    manager->Invalidate();
    manager->Restore();
    EXPECT_TRUE(layout->IsLoaded());
    ASSERT_EQ(layout->GetElementCount(), 2);
    EXPECT_EQ(layout->GetElements()[1].type, GFXDECLTYPE_D3DCOLOR);
    EXPECT_EQ(layout->GetElements()[1].offset, 12u);
}

// The draw manager's sample data as the start-up step indexes it, and the
// broken copies of it a damaged install may hold.
TEST_F(ResourceManagerTest, TheSampleDataLoadsAndItsBrokenCopiesAreRefused)
{
    const std::string gfx = std::string(GetTestDataDir()) + "/Gfx";
    for (const char* pattern : {"*.tga", "*.png", "*.dds"}) {
        manager->ScanFolder(gfx, pattern, true);
    }
    // One base name: the DDS, indexed last, wins.
    const char* panel = manager->FindPath("panel.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(fs::path(panel).filename(), "Panel.dds");

    // Picking's threshold 128 lies between the ramp's texels 128 and 129.
    SmartPtr<CTextureWrapper> ramp;
    ramp.Attach(manager->GetTexture("AlphaRamp.png", true, false, true, 1, true));
    ASSERT_TRUE(ramp);
    // A texel is hit only when its alpha is above the threshold, so 128 itself is a miss and 129
    // the first hit.
    EXPECT_EQ(ramp->PixelHit(128, 0), 0);
    EXPECT_EQ(ramp->PixelHit(129, 0), 1);

    const std::string pack = gfx + "/Atlas.dodurur";
    ASSERT_EQ(manager->LoadTexturesFromScreenFile(pack.c_str()), S_OK);
    for (const char* entry : {"PackPanel.png", "PackBadge.png", "AtlasTexture.dds"}) {
        SCOPED_TRACE(entry);
        SmartPtr<CTextureWrapper> texture;
        texture.Attach(manager->GetPackTexture(entry, pack.c_str(), false, false));
        EXPECT_TRUE(texture && texture->IsLoaded());
    }
    const SAtlasImage* coin = manager->FindAtlasImage(pack.c_str(), "Gold Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->atlasTexture, "AtlasTexture.dds");
    EXPECT_FLOAT_EQ(coin->MapU(1.0f), 0.78125f);
    // The image is 60 texels high in a texture of 64, so its lower edge lies at 60 / 64 = 0.9375.
    EXPECT_FLOAT_EQ(coin->MapV(1.0f), 0.9375f);
    EXPECT_NE(manager->FindAtlasImage(pack.c_str(), "Red_Gem"), nullptr);

    // A truncated PNG and DDS fail to load, logged, and are not cached.
    const std::string broken = std::string(GetTestSourceDir()) + "/tools/data/drawcheck/broken/Gfx";
    // The broken copies bear the names of good files, so they get a cache of their own; in the
    // shared one, the index and the stored textures of the good files would mix with them.
    SmartPtr<CResourceManager> damaged(new CResourceManager());
    damaged->SetKeepDirectories(0);
    damaged->ScanFolder(broken, "*.png", true);
    damaged->ScanFolder(broken, "*.dds", true);
    CTestLog log;
    EXPECT_EQ(damaged->GetTexture("Picture100x60.png", true, false), nullptr);
    EXPECT_EQ(damaged->GetTexture("Panel.dds", true, false), nullptr);
    EXPECT_EQ(damaged->GetResourceCount(EResourceKind::Texture), 0u);
    // At least two, one a file; a failed load may log more than one line.
    EXPECT_GE(log.Count("ERROR: "), 2u);
    // The damaged pack still serves its images; its short last record is
    // dropped and the atlas texture its index names is missing.
    const std::string brokenPack = broken + "/Atlas.dodurur";
    ASSERT_EQ(damaged->LoadTexturesFromScreenFile(brokenPack.c_str()), S_OK);
    EXPECT_NE(damaged->FindAtlasImage(brokenPack.c_str(), "Silver_Coin"), nullptr);
    EXPECT_EQ(damaged->FindAtlasImage(brokenPack.c_str(), "Red_Gem"), nullptr);
    // This request may load, so null means that the pack has no such entry, and the log line below
    // says so.
    EXPECT_EQ(damaged->GetPackTexture("AtlasTexture.dds", brokenPack.c_str(), true, false), nullptr);
    EXPECT_EQ(log.Count("has no entry AtlasTexture.dds"), 1u);
    // Let go while log still listens. At the end of the scope log would go first, as it was
    // declared after damaged.
    damaged.Reset();
}

// Whether a surface holds exactly the texels of a PNG.
::testing::AssertionResult HoldsImage(CSurfaceWrapper* surface, const uint8_t* png, size_t pngSize)
{
    // Decodes the PNG and compares it with the locked surface row by row. The surface must have
    // four bytes a texel in the decoder's channel order, or equal images would count as different.
    CImage image;
    if (FAILED(ReadPngImage(png, pngSize, "expected", image))) {
        return ::testing::AssertionFailure() << "the PNG does not decode";
    }
    const SImageLevel level = image.GetLevel(0, 0);
    SmartPtr<IGFXSurface> object;
    // Attach takes over the reference that GetSurface hands out, so it is returned on every path
    // below.
    object.Attach(surface->GetSurface());
    if (!object || surface->GetWidth() != level.width || surface->GetHeight() != level.height) {
        return ::testing::AssertionFailure() << "no surface of " << level.width << " x " << level.height;
    }
    GFXLockedRect locked;
    if (FAILED(object->LockRect(&locked, nullptr, GFXLOCK_READ))) {
        return ::testing::AssertionFailure() << "the surface does not lock";
    }
    uint32_t differing = 0;
    for (uint32_t y = 0; y < level.height; ++y) {
        // Rows of the surface start pitch bytes apart, which can be more than the texels need.
        // Comparing width * 4 bytes a row, 96 for a width of 24, leaves the padding out. The sum
        // counts rows that differ, not texels.
        const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
        differing += std::memcmp(row, level.data + size_t(y) * level.rowPitch, size_t(level.width) * 4) != 0;
    }
    // Unlocked before the result is judged, so that a mismatch does not leave the surface locked.
    object->UnlockRect();
    if (differing != 0) {
        return ::testing::AssertionFailure() << differing << " rows differ";
    }
    return ::testing::AssertionSuccess();
}

// A surface of a pack entry, on the sample pack: filled from the entry's
// bytes, read again when it is made after a loss; a missing entry stores
// nothing.
TEST_F(ResourceManagerTest, APackEntryBecomesASurfaceFilledFromItsBytes)
{
    const std::string pack = std::string(GetTestDataDir()) + "/Gfx/Atlas.dodurur";
    // The pack is opened here a second time, apart from the cache, so that the expected bytes do
    // not come from the code under test. It stays open for the whole test because badgeBytes is
    // read again after the loss.
    SmartPtr<CZUDedoFile> zip(new CZUDedoFile(pack.c_str(), 0));
    ASSERT_TRUE(zip->Open());
    const uint8_t* badgeBytes = zip->GetEntryData("PackBadge.png");
    const size_t badgeSize = zip->GetEntrySize("PackBadge.png");
    ASSERT_NE(badgeBytes, nullptr);

    SmartPtr<CSurfaceWrapper> badge;
    badge.Attach(manager->GetPackSurface("PackBadge.png", pack.c_str(), true, false));
    ASSERT_TRUE(badge && badge->IsLoaded());
    EXPECT_EQ(badge->GetPackPath(), pack);
    EXPECT_TRUE(HoldsImage(badge.Get(), badgeBytes, badgeSize));
    // 24 x 24 texels of four bytes, 2304 in all; the size of the packed PNG does not enter into
    // it.
    EXPECT_EQ(badge->GetMemorySize(), 24u * 24u * 4u);
    // Keyed by the entry name: asked for again, the same handle.
    SmartPtr<CSurfaceWrapper> again;
    again.Attach(manager->GetPackSurface("PackBadge.png", pack.c_str(), false, false));
    EXPECT_EQ(again.Get(), badge.Get());
    // Deferred: the reload task reads the entry (at once, without a graphics
    // thread).
    SmartPtr<CSurfaceWrapper> panel;
    panel.Attach(manager->GetPackSurface("PackPanel.png", pack.c_str(), true, true));
    ASSERT_TRUE(panel && panel->IsLoaded());
    EXPECT_TRUE(HoldsImage(panel.Get(), zip->GetEntryData("PackPanel.png"), zip->GetEntrySize("PackPanel.png")));

    // A loss drops image surfaces, file and pack alike; the restore fills
    // them from their images again rather than making them blank.
    AddPng("Portrait.png", 12, 10);
    SmartPtr<CSurfaceWrapper> portrait;
    portrait.Attach(manager->GetSurface("Portrait.png", -1, -1, GFXFMT_A8R8G8B8, GFXACCESS_SYSTEMMEM, true, false));
    ASSERT_TRUE(portrait && portrait->IsLoaded());
    manager->Invalidate();
    EXPECT_FALSE(badge->IsLoaded() || portrait->IsLoaded());
    manager->Restore();
    ASSERT_TRUE(badge->IsLoaded() && portrait->IsLoaded());
    // Being loaded is not enough, as a blank surface would be loaded too, so the texels are
    // compared again.
    EXPECT_TRUE(HoldsImage(badge.Get(), badgeBytes, badgeSize));
    // The same size gives the same texels as the file AddPng wrote.
    const std::vector<uint8_t> portraitPng = MakePng(12, 10);
    EXPECT_TRUE(HoldsImage(portrait.Get(), portraitPng.data(), portraitPng.size()));

    // A missing entry or no pack: nothing made, nothing stored.
    const size_t surfaces = manager->GetResourceCount(EResourceKind::Surface);
    CTestLog log;
    EXPECT_EQ(manager->GetPackSurface("Missing.png", pack.c_str(), true, false), nullptr);
    EXPECT_EQ(log.Count("has no entry Missing.png"), 1u);
    // A name not used before: surfaces are found by entry name alone, so PackBadge.png would come
    // from the table even without a pack.
    EXPECT_EQ(manager->GetPackSurface("PackBadge2.png", nullptr, true, false), nullptr);
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::Surface), surfaces);
}

TEST_F(ResourceManagerTest, LineObjectsAreCachedByNameAndGoThroughALoss)
{
    IGFXLine* first = nullptr;
    IGFXLine* second = nullptr;
    // The line comes back through the pointer with a reference for the caller. No SmartPtr takes
    // it, so both are released by hand at the end.
    ASSERT_EQ(manager->GetD3DXLine("Outline", &first), S_OK);
    ASSERT_EQ(manager->GetD3DXLine("Outline", &second), S_OK);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetRefCount(), 3);   // the table's and one a caller
    EXPECT_EQ(manager->GetD3DXLine(nullptr, &second), E_INVALIDARG);
    // No reference is lost here: first and second are the same object, and the second Release
    // through first below accounts for it.
    second = nullptr;

    // Held through a loss: reported, and lost all the same until the restore.
    CTestLog log;
    manager->Invalidate();
    EXPECT_EQ(log.Count("D3DXLine Outline has ref count 3"), 1u);
    const GFXVector2 points[2] = {{0, 0}, {4, 0}};
    // The scene is opened after the loss and stays open over Restore, so the restore is the only
    // thing that changes between the two Draw calls.
    device->BeginScene();
    EXPECT_TRUE(FAILED(first->Draw(points, 2, 0xFFFFFFFF)));
    manager->Restore();
    EXPECT_TRUE(SUCCEEDED(first->Draw(points, 2, 0xFFFFFFFF)));
    device->EndScene();

    // Dropped once only the table holds it.
    manager->ReleaseUnusedResources();
    // Both callers' references are still out, so the sweep must leave the line alone; after the
    // two releases the table's is the last one and the next sweep drops it.
    EXPECT_EQ(manager->GetLineCount(), 1u);
    first->Release();
    first->Release();
    manager->ReleaseUnusedResources();
    EXPECT_EQ(manager->GetLineCount(), 0u);
}
