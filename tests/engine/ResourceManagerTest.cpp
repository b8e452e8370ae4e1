#include "engine/ResourceManager.h"

#include "platform/gfx/IGfxDevice.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ZipWriter.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/CubeTextureWrapper.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/RenderTargetSurfaceWrapper.h"
#include "engine/Renderer/Handles/SurfaceWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/Handles/VolumeTextureWrapper.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/IGFXLine.h"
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
        folder = fs::temp_directory_path() / ("sundermoor_rm_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        EXPECT_TRUE(SUCCEEDED(Start()));
        manager.Reset(new CResourceManager());
        manager->SetKeepDirectories(0);
    }

    ~ResourceManagerTest() override
    {
        manager.Reset();
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // Writes a PNG under the folder and indexes the folder.
    std::string AddPng(const std::string& name, uint32_t width = 8, uint32_t height = 8)
    {
        WriteFile(folder / name, MakePng(width, height));
        manager->ScanFolder(folder.string(), "*.png", true);
        return (folder / name).string();
    }

    // The texture by name with its reference dropped: the table's stays.
    CTextureWrapper* Peek(const char* name)
    {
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
    WriteFile(folder / "b/Panel.dds", MakePng(8, 8));
    manager->ScanFolder((folder / "b").string(), "*.dds", true);
    const std::string dds = (folder / "b/Panel.dds").string();

    struct SCase { const char* name; const char* found; };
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
    EXPECT_EQ(manager->GetTexture("Checker.png", false, false), nullptr);
    EXPECT_EQ(drawManager.GetTaskCount(), 0u);

    CTextureWrapper* first = manager->GetTexture("checker.png", true, false);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_EQ(first->GetRefCount(), 2);
    CTextureWrapper* second = manager->GetTexture("CHECKER.PNG", true, false);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetRefCount(), 3);
    // The image's size stays apart from the texture's; the load charges
    // the top level's bytes.
    float x = 0.0f;
    float y = 0.0f;
    first->GetImageToTextureRatio(&x, &y);
    EXPECT_FLOAT_EQ(x, 100.0f / float(first->GetDescription().width));
    EXPECT_FLOAT_EQ(y, 60.0f / float(first->GetDescription().height));
    EXPECT_EQ(first->GetMemorySize(), first->GetDescription().width * first->GetDescription().height * 4);
    second->Release();
    first->Release();
    EXPECT_EQ(first->GetRefCount(), 1);

    manager->ReleaseTexture("Checker.png", false);
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::Texture), 0u);
}

TEST_F(ResourceManagerTest, DeferredTexturesLoadInTheirTaskAndFailedOnesStayUnloaded)
{
    AddPng("Ready.png");
    const std::string gone = AddPng("Gone.png");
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
    manager->GetTexture("Plain.png", true, false)->Release();
    manager->GetTexture("Kept.png", true, false, false, 1, false, 1)->Release();
    SmartPtr<CTextureWrapper> holder;
    holder.Attach(manager->GetTexture("Shared.png", true, false));
    manager->GetTexture("Gone.png", true, true)->Release();
    manager->GetUnmanagedTexture("Blank", 16, 16, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC, true, false)->Release();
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
    drawManager.ReleaseAllTasks();
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::GeneratedTexture), 0u);
    EXPECT_TRUE(holder->IsLoaded());
}

TEST_F(ResourceManagerTest, ACompiledEffectFallsBackOnItsSource)
{
    WriteFile(folder / "fx/Water.fx", {'x'});
    manager->ScanFolder(folder.string(), "*.fx", true);
    CTestLog log;
    std::string key;
    EXPECT_TRUE(manager->ResolveEffectPath("Gfx\\fx\\fxo\\Water.fxo", key));
    EXPECT_EQ(key, (folder / "fx/Water.fx").string());
    EXPECT_EQ(log.Count("WARNING: CResourceManager::GetEffect could not find file: Gfx\\fx\\fxo\\Water.fxo"), 1u);
    EXPECT_EQ(log.Count("found source file for effect: " + key), 1u);

    // A source asked for by name has nothing to fall back on.
    key.clear();
    EXPECT_FALSE(manager->ResolveEffectPath("Lava.fx", key));
    EXPECT_FALSE(manager->ResolveEffectPath("Lava.fxo", key));
    EXPECT_TRUE(key.empty());
    EXPECT_EQ(log.Count("found source file"), 1u);
}

TEST_F(ResourceManagerTest, MemoryReportCountsEveryKindAndTotalsInSummary)
{
    {
        CTestLog log;
        manager->ReportMemoryUsage(1);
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
        EXPECT_EQ(log.Count("Gen Textures: 16 KB"), 1u);
        // Shown in KB although its text does not say so.
        EXPECT_EQ(log.Count("Vertex Buffers: 2"), 1u);
        EXPECT_EQ(log.Count("TOTAL MEMORY: 18432 bytes"), 1u);
        EXPECT_EQ(log.Count("GENERATED TEXTURE: ("), 0u);
    }
    {
        CTestLog log;
        manager->ReportMemoryUsage(0);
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
    managed.Attach(manager->GetTexture("Managed.png", true, false, false, 1, false, 1));
    ASSERT_TRUE(dynamic && managed);
    EXPECT_EQ(manager->Invalidate(), S_OK);
    EXPECT_FALSE(dynamic->IsLoaded());
    EXPECT_TRUE(managed->IsLoaded());
    EXPECT_EQ(manager->Restore(), S_OK);
    EXPECT_TRUE(dynamic->IsLoaded());
}

TEST_F(ResourceManagerTest, TexturePacksServeTheirImagesAndAtlas)
{
    const fs::path packPath = folder / "Atlas.dodurur";
    fs::create_directories(folder);
    const std::vector<uint8_t> png = MakePng(16, 16);
    {
        CZipWriter zip(packPath.string().c_str());
        zip.AddData(png.data(), png.size(), nullptr, "AtlasA.png");
        zip.AddData(ATLAS_RECORD, sizeof(ATLAS_RECORD) - 1, nullptr, "Atlas.tai");
        zip.AddData("notes", 5, nullptr, "Readme.txt");
        zip.Close();
    }
    const std::string pack = packPath.string();
    EXPECT_EQ(manager->LoadTexturesFromScreenFile(pack.c_str()), S_OK);
    EXPECT_EQ(manager->IsTexturePackLoaded(pack.c_str()), 1);
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(manager->GetPackTexture("AtlasA.png", pack.c_str(), false, false));
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->IsLoaded());
    EXPECT_NE(texture->GetKeep(), 0u);
    const SAtlasImage* coin = manager->FindAtlasImage(pack.c_str(), "Gold Coin");
    ASSERT_NE(coin, nullptr);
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
    EXPECT_EQ(log.Count("ERROR: LoadTexturesFromScreenFile"), 2u);
    // A layout file holds no textures: marked without being opened.
    EXPECT_EQ(manager->LoadTexturesFromScreenFile("Screens/Help.DXSCREEN"), S_OK);
    EXPECT_EQ(manager->IsTexturePackLoaded("Screens/Help.DXSCREEN"), 1);
}

TEST_F(ResourceManagerTest, AnAtlasThatCannotBeCopiedIsRefused)
{
    const std::string record(ATLAS_RECORD);
    struct SCase { const char* name; const char* pack; const char* text; size_t length; HRESULT result; };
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
        EXPECT_EQ(global->GetRefCount(), 2);
    }
    EXPECT_EQ(global->GetRefCount(), 1);
    EXPECT_EQ(FindResourceFilePath("nothing.png"), nullptr);
    CTestLog log;
    global->AddRef();
    CResourceManager::ReleaseGlobal();
    EXPECT_EQ(CResourceManager::GetGlobal(), nullptr);
    EXPECT_EQ(log.Count("WARNING: GameUninitialize: Global Resource Manager has leaked.  Refs: 1"), 1u);
    EXPECT_STREQ(FindResourceFilePath("nothing.png"), "nothing.png");
    global->Release();
}

TEST_F(ResourceManagerTest, EverySixtiethFrameDropsWhatOnlyTheGlobalCacheHolds)
{
    ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
    CResourceManager* global = CResourceManager::GetGlobal();
    global->SetKeepDirectories(0);
    WriteFile(folder / "Idle.png", MakePng(8, 8));
    global->ScanFolder(folder.string(), "*.png", true);
    global->GetTexture("Idle.png", true, false)->Release();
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
    portrait.Attach(manager->GetSurface("portrait.png", -1, -1, GFXFMT_A8R8G8B8, GFXACCESS_SYSTEMMEM, true, false));
    ASSERT_TRUE(portrait);
    EXPECT_TRUE(portrait->IsLoaded());
    EXPECT_EQ(portrait->GetWidth(), 12u);
    EXPECT_EQ(portrait->GetHeight(), 10u);
    // A second request finds each one again.
    SmartPtr<CCubeTextureWrapper> again;
    again.Attach(manager->GetGeneratedCubeTexture("Sky", 32, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC, true, false));
    EXPECT_EQ(again.Get(), cube.Get());
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::DepthStencilSurface), 2u);

    // A cube that cannot be made says which and why.
    CTestLog log;
    EXPECT_EQ(manager->GetGeneratedCubeTexture("Broken", 0, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC, true, false),
              nullptr);
    EXPECT_EQ(log.Count("Resource Manager Failed to create generated Cube texture: Broken : "), 1u);
    EXPECT_EQ(log.Count("Broken : \n"), 0u);
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::GeneratedCubeTexture), 1u);
}

TEST_F(ResourceManagerTest, AnEffectIsMadeFromItsSourceWhenNoCompiledFileIsIndexed)
{
    // Includes are found in the effect folders of the working directory.
    const fs::path previous = fs::current_path();
    fs::current_path(fs::path(GetTestDataDir()) / "Gfx");
    manager->ScanFolder("gfx/fx", "*.fx", true);
    SmartPtr<CEffectWrapper> effect;
    effect.Attach(manager->GetEffect("Gfx\\fx\\fxo\\SampleTextured.fxo", true, false));
    EXPECT_TRUE(effect && effect->IsLoaded());
    SmartPtr<CEffectWrapper> again;
    again.Attach(manager->GetEffect("gfx/fx/SAMPLETEXTURED.fx", true, false));
    EXPECT_EQ(again.Get(), effect.Get());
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
    EXPECT_EQ(manager->GetResourceCount(EResourceKind::Effect), 1u);
}

TEST_F(ResourceManagerTest, LineObjectsAreCachedByNameAndGoThroughALoss)
{
    IGFXLine* first = nullptr;
    IGFXLine* second = nullptr;
    ASSERT_EQ(manager->GetD3DXLine("Outline", &first), S_OK);
    ASSERT_EQ(manager->GetD3DXLine("Outline", &second), S_OK);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetRefCount(), 3);   // the table's and one a caller
    EXPECT_EQ(manager->GetD3DXLine(nullptr, &second), E_INVALIDARG);
    second = nullptr;

    // Held through a loss: reported, and lost all the same until the restore.
    CTestLog log;
    manager->Invalidate();
    EXPECT_EQ(log.Count("D3DXLine Outline has ref count 3"), 1u);
    const GFXVector2 points[2] = {{0, 0}, {4, 0}};
    device->BeginScene();
    EXPECT_TRUE(FAILED(first->Draw(points, 2, 0xFFFFFFFF)));
    manager->Restore();
    EXPECT_TRUE(SUCCEEDED(first->Draw(points, 2, 0xFFFFFFFF)));
    device->EndScene();

    // Dropped once only the table holds it.
    manager->ReleaseUnusedResources();
    EXPECT_EQ(manager->GetLineCount(), 1u);
    first->Release();
    first->Release();
    manager->ReleaseUnusedResources();
    EXPECT_EQ(manager->GetLineCount(), 0u);
}
