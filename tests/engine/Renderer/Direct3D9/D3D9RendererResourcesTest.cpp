/*
 * Checks how the renderer places, creates, fills, loads and saves buffers, textures, surfaces and
 * input layouts on a null Direct3D 9 device. One test calls the placement tables directly; the
 * others go through a fixture that sets the adapter's caps, makes the device and then drives the
 * renderer. Results are read from the object handed back, from the device's record of its latest
 * resource creation, and from the number of matching log lines. Each fixture test calls Start
 * before it uses the renderer, because the device doesn't exist until then.
 */
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Direct3D9/D3D9ResourceAccess.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IGFXRenderToSurface.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IGFXTexture.h"
#include "platform/gfx/GfxCaps.h"
#include "platform/gfx/GfxTypes.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Direct3D9/NullRendererFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The result is a temporary string, so a caller that needs a C string must either take it within
// the same call expression, as the texture loads do, or keep the string in a local first.
std::string DataFile(const char* name)
{
    return std::string(GetTestDataDir()) + "/" + name;
}

class RendererResourcesTest : public NullRendererTest
{
protected:
    // autoMipmaps: whether the device says it makes mip levels itself.
    void Start(bool autoMipmaps = false)
    {
        // The caps have to be settled on every adapter before MakeDevice runs at the end. The bit
        // is cleared as well as set, so a test's outcome doesn't depend on what the null adapter
        // reports by default.
        for (platform::CNullGfxAdapter::SAdapter& entry : adapter->Adapters()) {
            if (autoMipmaps) {
                entry.caps.Caps2 |= platform::D3DCAPS2_CANAUTOGENMIPMAP;
            } else {
                entry.caps.Caps2 &= ~platform::D3DCAPS2_CANAUTOGENMIPMAP;
            }
        }
        MakeDevice();
    }

    // In the record, args[0] is the resource type, args[1] the pool, args[2] the usage bits and
    // args[3] the format, as the comparisons below use them. The record is overwritten by the next
    // creation, so read it straight after the call under test.
    const platform::SNullGfxCallRecord& LastCreation() const
    {
        return device->GetCall(platform::NULL_CALL_CREATE_RESOURCE);
    }

    // A system-memory surface with texel (x, y) = 0xFF000000 | y << 8 | x * 16.
    SmartPtr<IGFXSurface> MakePatternSurface(uint32_t width, uint32_t height)
    {
        IGFXSurface* surface = nullptr;
        // The non-fatal EXPECT is needed here: googletest's ASSERT macros return without a value,
        // which doesn't compile in a function that returns a pointer.
        EXPECT_EQ(renderer->CreateOffscreenPlainSurface(&surface, width, height, GFXFMT_A8R8G8B8, GFXACCESS_SYSTEMMEM),
                  S_OK);
        SmartPtr<IGFXSurface> held;
        // The smart pointer takes its own reference, after which the creation reference is
        // dropped. The raw pointer below stays usable only because held keeps the surface alive
        // until the return.
        held.Reset(surface);
        surface->Release();
        GFXLockedRect locked;
        EXPECT_EQ(surface->LockRect(&locked, nullptr, GFXLOCK_WRITE), S_OK);
        for (uint32_t y = 0; y < height; ++y) {
            // The pitch is counted in bytes and may exceed width * 4, so the row address is worked
            // out on a byte pointer before the cast to 32-bit texels.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
            for (uint32_t x = 0; x < width; ++x) {
                // Each texel gets a distinct value as long as width is at most 16, where x * 16
                // peaks at 240 and stays in the low byte. Texel (3, 2) becomes 0xFF000000 | 0x200
                // | 0x30 = 0xFF000230. Distinct values let a comparison catch swapped rows or
                // columns.
                row[x] = 0xFF000000u | (y << 8) | (x * 16);
            }
        }
        surface->UnlockRect();
        return held;
    }

    // Copies the surface row by row without the pitch padding, so two surfaces with different
    // pitches still compare equal. A failed lock gives an empty vector; a caller should check the
    // size once, or two failed reads would compare as equal.
    static std::vector<uint32_t> ReadTexels(IGFXSurface* surface, uint32_t width, uint32_t height)
    {
        std::vector<uint32_t> texels;
        GFXLockedRect locked;
        if (FAILED(surface->LockRect(&locked, nullptr, GFXLOCK_READ))) {
            return texels;
        }
        for (uint32_t y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
            texels.insert(texels.end(), row, row + width);
        }
        surface->UnlockRect();
        return texels;
    }

    // The folder is shared by the tests and isn't emptied, so files from earlier runs can still be
    // there. A name meant to be absent must therefore never be written by any test.
    std::filesystem::path TempFile(const char* name) const
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sundermoor-resources-test";
        std::filesystem::create_directories(folder);
        return folder / name;
    }
};
} // namespace

// Runs the two placement functions without a renderer or device, so a wrong table entry shows up
// here before it shows up as a wrong creation call.
TEST(ResourceAccess, BufferAndTextureTables)
{
    struct SCase
    {
        // Chooses the function under test: true for GetBufferPlacement, false for
        // GetTexturePlacement. The texture function takes no usage or create flags, so those
        // columns stay 0 in texture rows.
        bool buffer;
        uint32_t access;
        uint32_t usage;
        uint32_t createFlags;
        uint32_t wantUsage;
        platform::D3DPOOL wantPool;
    };
    const uint32_t sw = platform::D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    // The expected usage is a sum of independent bits, which the rows show one at a time:
    // write-only gives 0x8, dynamic 0x200 and software vertex processing 0x10. The dynamic
    // write-only buffer on a software device collects all three: 0x200 + 0x10 + 0x8 = 0x218. The
    // dynamic rows go to the default pool, while static buffers and managed textures go to the
    // managed pool.
    const SCase cases[] = {
        {true, GFXBUFFERACCESS_STATIC, GFXUSAGE_WRITEONLY, 0, 0x8, platform::D3DPOOL_MANAGED},
        {true, GFXBUFFERACCESS_DYNAMIC, 0, 0, 0x200, platform::D3DPOOL_DEFAULT},
        {true, GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, 0, 0x208, platform::D3DPOOL_DEFAULT},
        {true, GFXBUFFERACCESS_STATIC, 0, sw, 0x10, platform::D3DPOOL_MANAGED},
        {true, GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, sw, 0x218, platform::D3DPOOL_DEFAULT},
        {false, GFXACCESS_MANAGED, 0, 0, 0, platform::D3DPOOL_MANAGED},
        {false, GFXACCESS_DYNAMIC, 0, 0, 0x200, platform::D3DPOOL_DEFAULT},
        {false, GFXACCESS_SYSTEMMEM, 0, 0, 0, platform::D3DPOOL_SYSTEMMEM},
        {false, GFXACCESS_RENDERTARGET, 0, 0, 0x1, platform::D3DPOOL_DEFAULT},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.buffer ? "buffer " : "texture ") << c.access << " flags " << c.createFlags);
        SResourcePlacement placement;
        // The check is fatal because the placement is only worth comparing when the lookup
        // succeeded.
        ASSERT_TRUE(c.buffer ? GetBufferPlacement(c.access, c.usage, c.createFlags, placement)
                             : GetTexturePlacement(c.access, placement));
        EXPECT_EQ(placement.usage, c.wantUsage);
        EXPECT_EQ(placement.pool, c.wantPool);
    }
    SResourcePlacement placement;
    // Values outside the tables make the functions return false instead of falling back to some
    // default placement.
    EXPECT_FALSE(GetBufferPlacement(GFXBUFFERACCESS_INVALID, 0, 0, placement));
    EXPECT_FALSE(GetTexturePlacement(4, placement));
}

// Follows the placement from the renderer call to the arguments the device receives, then checks
// that a refused request leaves both the device and the out pointer untouched.
TEST_F(RendererResourcesTest, BuffersReachTheDeviceAsTheTableSays)
{
    Start();
    IGFXBuffer* vertices = nullptr;
    ASSERT_EQ(renderer->CreateVertexBuffer(&vertices, 256, GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0), S_OK);
    EXPECT_EQ(LastCreation().args[0], uint32_t(platform::D3DRTYPE_VERTEXBUFFER));
    EXPECT_EQ(LastCreation().args[1], uint32_t(platform::D3DPOOL_DEFAULT));
    // Write-only and dynamic are both part of the access value here, so 0x208 appears although the
    // usage argument is 0.
    EXPECT_EQ(LastCreation().args[2], 0x208u);
    EXPECT_EQ(vertices->GetSize(), 256u);
    vertices->Release();

    IGFXBuffer* indices = nullptr;
    // The true argument asks for 32-bit indices, which is why the format below is D3DFMT_INDEX32
    // and the index size 4 bytes; 600 bytes then hold 150 indices.
    ASSERT_EQ(renderer->CreateIndexBuffer(&indices, 600, true, GFXBUFFERACCESS_STATIC, 0), S_OK);
    EXPECT_EQ(LastCreation().args[1], uint32_t(platform::D3DPOOL_MANAGED));
    EXPECT_EQ(LastCreation().args[3], uint32_t(platform::D3DFMT_INDEX32));
    EXPECT_EQ(indices->GetIndexSize(), 4u);
    indices->Release();

    // The invalid access never reaches the device.
    const uint32_t creations = LastCreation().count;
    IGFXBuffer* none = nullptr;
    EXPECT_EQ(renderer->CreateVertexBuffer(&none, 256, GFXBUFFERACCESS_INVALID, 0), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(LastCreation().count, creations);

    CTestLog log;
    // Unlike the invalid access above, a size of zero is reported in the log, with the caller's
    // own size and usage repeated in the message. The out pointer must still be null afterwards.
    EXPECT_TRUE(FAILED(renderer->CreateVertexBuffer(&none, 0, GFXBUFFERACCESS_STATIC, 7)));
    EXPECT_EQ(log.Count("ERROR: (CD3D9Renderer) Failed to create a vertex buffer (invalid call): size: 0 flags: 0 "
                        "usage: 7."),
              1u);
    EXPECT_EQ(none, nullptr);
}

// Guards the ownership rule that a caller may free its element array as soon as CreateInputLayout
// returns.
TEST_F(RendererResourcesTest, InputLayoutKeepsItsOwnCopyOfTheElements)
{
    Start();
    auto* elements = new GFXInputElement[3]{MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
                                            MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 12),
                                            GFXInputElementEnd()};
    IGFXInputLayout* layout = nullptr;
    ASSERT_EQ(renderer->CreateInputLayout(&layout, elements, -1), S_OK);
    // Overwriting the array before freeing it makes the test dependable: a layout that had only
    // kept the pointer would read 0xCD bytes, not old values that happen to survive in freed
    // memory.
    std::memset(static_cast<void*>(elements), 0xCD, sizeof(GFXInputElement) * 3);
    delete[] elements;
    // Three elements were passed, but the end marker isn't counted, which leaves the position and
    // the texture coordinate.
    ASSERT_EQ(layout->GetElementCount(), 2u);
    EXPECT_EQ(layout->GetElements()[1].usage, GFXDECLUSAGE_TEXCOORD);
    EXPECT_EQ(layout->GetElements()[1].offset, 12u);
    // An out pointer already holding an object is refused.
    const GFXInputElement more[] = {MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
                                    GFXInputElementEnd()};
    // The refusal must leave layout as it was, because the Release that follows still has to reach
    // the first object.
    EXPECT_EQ(renderer->CreateInputLayout(&layout, more, -1), E_INVALIDARG);
    layout->Release();
}

// The recorded kind depends on the height: a 64 x 1 texture counts as 1D, and a height of 2 is
// already enough for 2D. Usage and pool must agree with the texture rows of the placement table.
TEST_F(RendererResourcesTest, EmptyTexturesRecordTheirKindAndPlacement)
{
    Start();
    struct SCase
    {
        uint32_t access;
        uint32_t height;
        GFXTEXTURETYPE kind;
        uint32_t usage;
        platform::D3DPOOL pool;
    };
    const SCase cases[] = {
        {GFXACCESS_MANAGED, 1, GFXTEXTURE_1D, 0, platform::D3DPOOL_MANAGED},
        {GFXACCESS_DYNAMIC, 2, GFXTEXTURE_2D, 0x200, platform::D3DPOOL_DEFAULT},
        {GFXACCESS_SYSTEMMEM, 64, GFXTEXTURE_2D, 0, platform::D3DPOOL_SYSTEMMEM},
        {GFXACCESS_RENDERTARGET, 64, GFXTEXTURE_2D, 0x1, platform::D3DPOOL_DEFAULT},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "access " << c.access << " height " << c.height);
        IGFXTexture* texture = nullptr;
        ASSERT_EQ(renderer->CreateTexture(&texture, 64, c.height, 1, GFXFMT_A8R8G8B8, c.access), S_OK);
        EXPECT_EQ(texture->GetType(), c.kind);
        EXPECT_EQ(LastCreation().args[2], c.usage);
        EXPECT_EQ(LastCreation().args[1], uint32_t(c.pool));
        texture->Release();
    }
    IGFXTexture* texture = nullptr;
    ASSERT_EQ(renderer->CreateCubeTexture(&texture, 16, 1, GFXFMT_A8R8G8B8, GFXACCESS_MANAGED), S_OK);
    EXPECT_EQ(texture->GetType(), GFXTEXTURE_CUBE);
    texture->Release();
    // Release doesn't clear the local pointer, so it's reset by hand to give the next creation an
    // empty out pointer. The null check at the end of the test relies on this too.
    texture = nullptr;
    ASSERT_EQ(renderer->CreateVolumeTexture(&texture, 8, 8, 4, 1, GFXFMT_A8R8G8B8, GFXACCESS_MANAGED), S_OK);
    EXPECT_EQ(texture->GetType(), GFXTEXTURE_VOLUME);
    texture->Release();
    texture = nullptr;
    CTestLog log;
    EXPECT_TRUE(FAILED(renderer->CreateTexture(&texture, 0, 8, 1, GFXFMT_A8R8G8B8, GFXACCESS_MANAGED)));
    EXPECT_EQ(log.Count("ERROR: (CD3D9Renderer) Failed to create a texture."), 1u);
    EXPECT_EQ(texture, nullptr);
}

// The kind recorded is decided by the image and not just by the request: the ramp is asked for as
// 2D but, being one row high, is recorded as 1D, while the checker is asked for as 1D and recorded
// as 2D.
TEST_F(RendererResourcesTest, TextureFromFileRecordsKindAndImageInfo)
{
    Start();
    struct SCase
    {
        const char* file;
        uint32_t kind;
        GFXTEXTURETYPE recorded;
        // Zero in these columns is no expected value. A width of 0 skips the check of both width
        // and height, and a depth of 0 asks for any depth above 1, as the volume file needs.
        uint32_t width;
        uint32_t height;
        uint32_t depth;
        uint32_t fileFormat;
    };
    const SCase cases[] = {
        {"Gfx/Samples/SampleRamp.png", GFXTEXTURE_2D, GFXTEXTURE_1D, 256, 1, 1, GFXIFF_PNG},
        {"Gfx/Samples/SampleChecker.png", GFXTEXTURE_1D, GFXTEXTURE_2D, 0, 0, 1, GFXIFF_PNG},
        {"Gfx/Samples/SampleCube.dds", GFXTEXTURE_CUBE, GFXTEXTURE_CUBE, 0, 0, 1, GFXIFF_DDS},
        {"Gfx/Samples/SampleVolume.dds", GFXTEXTURE_VOLUME, GFXTEXTURE_VOLUME, 0, 0, 0, GFXIFF_DDS},
        {"Gfx/Samples/SampleGradient.tga", GFXTEXTURE_2D, GFXTEXTURE_2D, 0, 0, 1, GFXIFF_TGA},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        IGFXTexture* texture = nullptr;
        GFXImageInfo info;
        ASSERT_EQ(renderer->CreateTextureFromFile(&texture, DataFile(c.file).c_str(), 0, GFXACCESS_MANAGED, &info,
                                                  c.kind),
                  S_OK);
        EXPECT_EQ(texture->GetType(), c.recorded);
        EXPECT_EQ(info.resourceType, c.recorded);
        EXPECT_EQ(info.imageFileFormat, c.fileFormat);
        if (c.width != 0) {
            EXPECT_EQ(info.width, c.width);
            EXPECT_EQ(info.height, c.height);
        }
        if (c.depth != 0) {
            EXPECT_EQ(info.depth, c.depth);
        } else {
            EXPECT_GT(info.depth, 1u);
        }
        // Without automatic mipmaps on the device one level is loaded.
        EXPECT_EQ(texture->GetLevelCount(), 1u);
        texture->Release();
    }

    GFXImageInfo info;
    ASSERT_EQ(renderer->GetImageInfoFromFile(DataFile("Gfx/Samples/SampleRamp.png").c_str(), &info), S_OK);
    EXPECT_EQ(info.width, 256u);
    EXPECT_EQ(info.height, 1u);
    EXPECT_NE(info.format, 0u);   // the file's own format, in engine numbers
    EXPECT_EQ(info.imageFileFormat, GFXIFF_PNG);
}

// Covers the fallback for a device that claims to make mip levels but refuses a chain. With the
// claim in place the first load gets several levels and logs no warning.
TEST_F(RendererResourcesTest, FullChainFailureRetriesWithOneLevel)
{
    Start(true);
    const std::string ramp = DataFile("Gfx/Samples/SampleChecker.png");
    {
        CTestLog log;
        IGFXTexture* texture = nullptr;
        ASSERT_EQ(renderer->CreateTextureFromFile(&texture, ramp.c_str(), 0, GFXACCESS_MANAGED, nullptr, GFXTEXTURE_2D),
                  S_OK);
        EXPECT_GT(texture->GetLevelCount(), 1u);
        EXPECT_EQ(log.Count("WARNING: "), 0u);
        texture->Release();
    }
    // From here on the device accepts a single level, so the request for a full chain fails first
    // and the retry with one level succeeds. The caller sees S_OK and learns of the reduction only
    // from the level count and the warnings.
    device->SetMaxTextureLevels(1);
    CTestLog log;
    IGFXTexture* texture = nullptr;
    ASSERT_EQ(renderer->CreateTextureFromFile(&texture, ramp.c_str(), -1, GFXACCESS_MANAGED, nullptr, GFXTEXTURE_2D),
              S_OK);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    EXPECT_EQ(log.Count("WARNING: (CD3D9Renderer) ::CreateTextureFromFile failed to auto generate mip levels for "
                        "texture: " + ramp + ".  Attempting to use 1 mip level."),
              1u);
    EXPECT_EQ(log.Count("Using 1 mip level was successful."), 1u);
    texture->Release();
}

TEST_F(RendererResourcesTest, BadKindsAndBadFilesLeaveNoObject)
{
    Start();
    const std::string ramp = DataFile("Gfx/Samples/SampleRamp.png");
    // The ramp file loads well in another test, so the kind alone causes the refusal here, and it
    // must be logged exactly once.
    for (const uint32_t kind : {0u, 1u, 6u, 99u}) {
        SCOPED_TRACE(kind);
        CTestLog log;
        IGFXTexture* texture = nullptr;
        EXPECT_EQ(renderer->CreateTextureFromFile(&texture, ramp.c_str(), 1, GFXACCESS_MANAGED, nullptr, kind),
                  E_INVALIDARG);
        EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(log.Count("ERROR: "), 1u);
    }
    const char* damaged[] = {"bad-magic.dds",    "bad-offset.bmp", "huge-size.tga",
                             "truncated-mips.dds", "truncated.jpg",  "truncated.png"};
    for (const char* name : damaged) {
        SCOPED_TRACE(name);
        const std::string path = std::string(GetTestSourceDir()) + "/engine/Renderer/data/images/" + name;
        CTestLog log;
        IGFXTexture* texture = nullptr;
        EXPECT_TRUE(FAILED(
            renderer->CreateTextureFromFile(&texture, path.c_str(), 1, GFXACCESS_MANAGED, nullptr, GFXTEXTURE_2D)));
        EXPECT_EQ(texture, nullptr);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        GFXImageInfo info;
        // For the three truncated files only the full load is required to fail; what the
        // information query returns for them is left open. For the other three the query must fail
        // as well.
        if (std::string(name) != "truncated-mips.dds" && std::string(name) != "truncated.jpg" &&
            std::string(name) != "truncated.png") {
            EXPECT_TRUE(FAILED(renderer->GetImageInfoFromFile(path.c_str(), &info)));
        }
    }
    CTestLog log;
    IGFXTexture* texture = nullptr;
    EXPECT_TRUE(FAILED(renderer->CreateTextureFromFile(&texture, DataFile("Gfx/Samples/Missing.png").c_str(), 1,
                                                       GFXACCESS_MANAGED, nullptr, GFXTEXTURE_2D)));
    EXPECT_EQ(texture, nullptr);
    EXPECT_GE(log.Count("ERROR: (CD3D9Renderer) ::CreateTextureFromFile failed to create a texture."), 1u);
}

// Writes a known pattern, reads it back and compares texel by texel, which works because both
// formats are used here without loss.
TEST_F(RendererResourcesTest, SurfaceSavesAndLoadsBackThroughPngAndDds)
{
    Start();
    SmartPtr<IGFXSurface> source = MakePatternSurface(8, 4);
    const std::vector<uint32_t> want = ReadTexels(source.Get(), 8, 4);
    ASSERT_EQ(want.size(), 32u);
    struct SCase
    {
        const char* file;
        uint32_t format;
    };
    for (const SCase& c : {SCase{"round.png", GFXIFF_PNG}, SCase{"round.dds", GFXIFF_DDS}}) {
        SCOPED_TRACE(c.file);
        const std::string path = TempFile(c.file).string();
        ASSERT_EQ(renderer->SaveSurfaceToFile(path.c_str(), source.Get(), c.format), S_OK);
        GFXImageInfo info;
        ASSERT_EQ(renderer->GetImageInfoFromFile(path.c_str(), &info), S_OK);
        EXPECT_EQ(info.width, 8u);
        EXPECT_EQ(info.height, 4u);
        EXPECT_EQ(info.imageFileFormat, c.format);

        SmartPtr<IGFXSurface> target = MakePatternSurface(8, 4);
        GFXLockedRect locked;
        ASSERT_EQ(target->LockRect(&locked, nullptr, GFXLOCK_WRITE), S_OK);
        // The target comes from the same pattern helper and already holds the expected texels.
        // Without this clearing, a load that did nothing would pass the comparison below. The size
        // is pitch times the 4 rows, so padding is cleared too.
        std::memset(locked.bits, 0, size_t(locked.pitch) * 4);
        target->UnlockRect();
        GFXImageInfo loaded;
        ASSERT_EQ(renderer->LoadSurfaceFromFile(target.Get(), path.c_str(), &loaded), S_OK);
        EXPECT_EQ(loaded.width, 8u);
        EXPECT_EQ(ReadTexels(target.Get(), 8, 4), want);
    }

    // A render target is read back through system memory.
    IGFXSurface* renderTarget = nullptr;
    ASSERT_EQ(renderer->CreateRenderTarget(&renderTarget, 16, 16, GFXFMT_A8R8G8B8, 0, 0, false), S_OK);
    EXPECT_EQ(renderer->SaveSurfaceToFile(TempFile("target.png").string().c_str(), renderTarget, GFXIFF_PNG), S_OK);
    renderTarget->Release();

    EXPECT_EQ(renderer->SaveSurfaceToFile(nullptr, source.Get(), GFXIFF_PNG), E_FAIL);
    // The loop has already written round.png, so the failure comes from the null surface and not
    // from the file.
    EXPECT_EQ(renderer->LoadSurfaceFromFile(nullptr, TempFile("round.png").string().c_str(), nullptr), E_FAIL);
    CTestLog log;
    EXPECT_TRUE(FAILED(renderer->LoadSurfaceFromFile(source.Get(), TempFile("absent.png").string().c_str(), nullptr)));
    EXPECT_EQ(log.Count("ERROR: (CD3D9Renderer) Unable to load a surface in ::LoadSurfaceFromFile."), 1u);
}

// Passing 0 levels asks for the full chain, which for 8 x 8 is 8, 4, 2 and 1, hence 4 levels.
TEST_F(RendererResourcesTest, FillThenFilterMakesTheMipChain)
{
    Start();
    IGFXTexture* texture = nullptr;
    ASSERT_EQ(renderer->CreateTexture(&texture, 8, 8, 0, GFXFMT_A8R8G8B8, GFXACCESS_MANAGED), S_OK);
    ASSERT_EQ(texture->GetLevelCount(), 4u);
    GFXTextureFill fill;
    // Red across u: the left half dark, the right half bright.
    fill.fill = [](GFXVector4* colour, const GFXVector3& coordinate, const GFXVector3&, void*) {
        *colour = GFXVector4{coordinate.x < 0.5f ? 0.0f : 1.0f, 0.0f, 0.0f, 1.0f};
    };
    ASSERT_EQ(renderer->FillTexture(texture, fill), S_OK);
    GFXLockedRect locked;
    ASSERT_EQ(texture->LockRect(GFXLOCK_READ, 0, &locked, nullptr), S_OK);
    const auto* row = static_cast<const uint32_t*>(locked.bits);
    // The callback gets u between 0 and 1, so texel 0 falls in the dark half and texel 7 in the
    // bright one. The float colour 1, 0, 0, 1 is stored as 0xFFFF0000.
    EXPECT_EQ(row[0], 0xFF000000u);
    EXPECT_EQ(row[7], 0xFFFF0000u);
    texture->UnlockRect(0);

    // Level 0 made white by hand, then filtered down: the 1 x 1 level follows.
    ASSERT_EQ(texture->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr), S_OK);
    for (uint32_t y = 0; y < 8; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
        for (uint32_t x = 0; x < 8; ++x) {
            // The left four texels are opaque black and the right four white. Box filtering keeps
            // the halves apart down to the 2 x 2 level, and the last step averages them to (0 +
            // 255) / 2 = 127.5.
            line[x] = x < 4 ? 0xFF000000u : 0xFFFFFFFFu;
        }
    }
    texture->UnlockRect(0);
    ASSERT_EQ(renderer->FilterTexture(texture, 0, GFXFILTER_BOX), S_OK);
    ASSERT_EQ(texture->LockRect(GFXLOCK_READ, 3, &locked, nullptr), S_OK);
    const uint32_t mixed = *static_cast<const uint32_t*>(locked.bits);
    texture->UnlockRect(3);
    EXPECT_NEAR(double((mixed >> 16) & 0xFF), 128.0, 2.0);
    // Blue is the telling channel: the earlier red fill would also average to about 128 in red,
    // but would leave blue at 0. A value near 128 here shows that the hand-written level 0 was
    // filtered.
    EXPECT_NEAR(double(mixed & 0xFF), 128.0, 2.0);

    EXPECT_EQ(renderer->FillTexture(nullptr, fill), E_FAIL);
    const std::string saved = TempFile("filled.dds").string();
    EXPECT_EQ(renderer->SaveTextureToFile(saved.c_str(), texture, GFXIFF_DDS), S_OK);
    GFXImageInfo info;
    ASSERT_EQ(renderer->GetImageInfoFromFile(saved.c_str(), &info), S_OK);
    // The DDS file has to carry the whole chain, not just level 0.
    EXPECT_EQ(info.mipLevels, 4u);
    texture->Release();
}

TEST_F(RendererResourcesTest, SurfacesAndFormatQueries)
{
    Start();
    EXPECT_EQ(renderer->CheckDeviceFormat(0, GFXRTYPE_TEXTURE, GFXFMT_A8R8G8B8), S_OK);
    EXPECT_TRUE(FAILED(renderer->CheckDeviceFormat(0, GFXRTYPE_TEXTURE, 0xDEAD)));

    IGFXSurface* depth = nullptr;
    ASSERT_EQ(renderer->CreateDepthStencilSurface(&depth, 64, 64, GFXFMT_D24S8, 0, 0, true), S_OK);
    EXPECT_EQ(LastCreation().args[1], uint32_t(platform::D3DPOOL_DEFAULT));
    depth->Release();

    // Plain surfaces take the pool of the access table, never its usage.
    IGFXSurface* plain = nullptr;
    ASSERT_EQ(renderer->CreateOffscreenPlainSurface(&plain, 8, 8, GFXFMT_A8R8G8B8, GFXACCESS_RENDERTARGET), S_OK);
    EXPECT_EQ(LastCreation().args[1], uint32_t(platform::D3DPOOL_DEFAULT));
    // The same access value gives a texture usage 0x1, so a zero here shows that the usage was
    // dropped on purpose for plain surfaces.
    EXPECT_EQ(LastCreation().args[2], 0u);
    plain->Release();

    IGFXRenderToSurface* renderToSurface = nullptr;
    ASSERT_EQ(renderer->CreateRenderToSurface(&renderToSurface, 32, 32, GFXFMT_A8R8G8B8, true, GFXFMT_D24S8), S_OK);
    renderToSurface->Release();
    // The two calls answer a null out pointer with different codes, E_INVALIDARG here and E_FAIL
    // for the plain surface; callers that compare codes depend on the difference.
    EXPECT_EQ(renderer->CreateRenderToSurface(nullptr, 32, 32, GFXFMT_A8R8G8B8, false, 0), E_INVALIDARG);
    EXPECT_EQ(renderer->CreateOffscreenPlainSurface(nullptr, 8, 8, GFXFMT_A8R8G8B8, GFXACCESS_MANAGED), E_FAIL);
}
