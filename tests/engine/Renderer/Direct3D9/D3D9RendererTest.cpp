/*
 * Drives the Direct3D 9 renderer and the component factory against a null device and compares the
 * calls that arrive with the values expected by Direct3D. The fixture supplies the adapter, the
 * renderer and the device; a test calls the renderer, then reads the device's call record, which
 * holds a count and the arguments of the latest call of that kind. Log lines are checked through
 * CTestLog, which must exist before the call that writes them. Most tests start from MakeDevice,
 * while those on creation and enumeration go through Prepare or Create themselves, because their
 * settings must be in place before the device is made or the adapters are enumerated.
 */
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"

#include "engine/Renderer/Direct3D9/GFXBuffer9.h"
#include "engine/Renderer/Direct3D9/GFXTexture9.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXDeviceSettings.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTextureStages.h"
#include "engine/Renderer/Lib3DComponentFactory.h"
#include "platform/gfx/GfxResult.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Direct3D9/NullRendererFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Gives the bit pattern of a float, because the call records hold arguments as 32-bit words and a
// float argument can only be compared in that form. The copy through memcpy avoids the undefined
// behaviour of reading a float through an integer pointer.
uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}
} // namespace

TEST_F(NullRendererTest, ClearPacksClampedColourAndSendsItWhateverIsCleared)
{
    MakeDevice(true);
    // Channels are clamped to 0..1, scaled to a byte and packed as alpha, red, green, blue. Red
    // 1.2 becomes FF, green 0.5 is 127.5 and rounds up to 80, blue -0.3 becomes 00, and alpha 1 is
    // FF, which gives FFFF8000.
    ASSERT_EQ(renderer->Clear(1.2f, 0.5f, -0.3f, 1.0f, 1.0f, 0, true, true, false), S_OK);
    // The reference stays bound to the device's own record, so the checks after the second Clear
    // read the new arguments without fetching it again.
    const platform::SNullGfxCallRecord& clear = device->GetCall(platform::NULL_CALL_CLEAR);
    EXPECT_EQ(clear.args[1], 0x1u | 0x2u);
    EXPECT_EQ(clear.args[2], 0xFFFF8000u);
    EXPECT_EQ(clear.args[3], FloatBits(1.0f));

    // Only the depth flag is on here, yet the colour and the stencil value 7 must still arrive.
    // The flag word alone tells the device what to clear, so the other arguments need no special
    // case.
    ASSERT_EQ(renderer->Clear(0.0f, 0.0f, 1.0f, 0.5f, 0.25f, 7, false, true, false), S_OK);
    EXPECT_EQ(clear.args[1], 0x2u);
    EXPECT_EQ(clear.args[2], 0x800000FFu);
    EXPECT_EQ(clear.args[4], 7u);
}

TEST_F(NullRendererTest, DrawCountsPrimitivesByTopologyAndKeepsFrameStatistics)
{
    MakeDevice();
    struct SCase
    {
        uint32_t topology;
        uint32_t primitives;
    };
    // Each row is a topology and the primitives that 7 vertices make: a triangle list 7 / 3 = 2
    // with one vertex left over, a line strip 7 - 1 = 6, points 7, a line list 7 / 2 = 3, and a
    // strip or fan 7 - 2 = 5. The unknown 99 is drawn as a triangle list, hence 2 again.
    const SCase cases[] = {{4, 2}, {3, 6}, {1, 7}, {2, 3}, {5, 5}, {6, 5}, {99, 2}};
    uint32_t expectedPrimitives = 0;
    ASSERT_EQ(renderer->BeginScene(), S_OK);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.topology);
        renderer->SetPrimitiveTopology(c.topology);
        renderer->Draw(7, 3);
        const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE);
        EXPECT_EQ(draw.args[0], c.topology == 99 ? 4u : c.topology);
        // Draw takes the vertex count first and the start vertex second, while the device receives
        // the start vertex before the primitive count.
        EXPECT_EQ(draw.args[1], 3u);
        EXPECT_EQ(draw.args[2], c.primitives);
        expectedPrimitives += c.primitives;
    }
    // The loop leaves the unknown topology 99 set, so a known one is chosen before the indexed
    // draw.
    renderer->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
    renderer->DrawIndexed(0, 0, 12, 4);
    ASSERT_EQ(renderer->EndScene(), S_OK);

    const GFXRenderStats& frame = renderer->GetFrameStatistics();
    // Indexed draws have a counter of their own and do not raise drawCalls, but both kinds add to
    // the shared vertex and primitive totals: 49 + 12 = 61 vertices and 30 + 4 = 34 primitives.
    EXPECT_EQ(frame.drawCalls, 7u);
    EXPECT_EQ(frame.indexedDrawCalls, 1u);
    EXPECT_EQ(frame.vertices, 7u * 7u + 12u);
    EXPECT_EQ(frame.primitives, expectedPrimitives + 4u);

    // Closing a frame moves the running counters to the last-frame set and zeroes them. The second
    // close has no draws behind it, so the last-frame set must drop to zero too instead of keeping
    // the older figures.
    renderer->EndFrameStatistics();
    EXPECT_EQ(renderer->GetLastFrameStatistics().drawCalls, 7u);
    EXPECT_EQ(renderer->GetFrameStatistics().drawCalls, 0u);
    renderer->EndFrameStatistics();
    EXPECT_EQ(renderer->GetLastFrameStatistics().drawCalls, 0u);
    EXPECT_EQ(renderer->GetLastFrameStatistics().primitives, 0u);
}

TEST_F(NullRendererTest, RenderStatesConvertByClassAndRefuseIdsAboveTheList)
{
    MakeDevice();
    CTestLog log;
    // Ids run from 0 to 102, so 103 is the first one outside the list. It must be refused before
    // the device is reached, which the call count of 0 confirms.
    EXPECT_EQ(renderer->SetRenderState(103, GFXCMP_LESS), E_FAIL);
    EXPECT_EQ(log.Count("ERROR: (CD3D9Renderer) Invalid parameter passed to ::SetRenderState."), 1u);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_RENDER_STATE).count, 0u);

    // The state decides which conversion its value gets. Here both the id and the comparison are
    // translated on the way in, and GetRenderState has to undo the value's translation on the way
    // out.
    ASSERT_EQ(renderer->SetRenderState(GFXRS_CCW_STENCILFUNC, GFXCMP_LESS), S_OK);
    const platform::SNullGfxCallRecord& set = device->GetCall(platform::NULL_CALL_SET_RENDER_STATE);
    EXPECT_EQ(set.args[0], platform::D3DRS_CCW_STENCILFUNC);
    EXPECT_EQ(set.args[1], platform::D3DCMP_LESS);
    uint32_t value = 0;
    ASSERT_EQ(renderer->GetRenderState(GFXRS_CCW_STENCILFUNC, &value), S_OK);
    EXPECT_EQ(value, GFXCMP_LESS);

    ASSERT_EQ(renderer->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE), S_OK);
    EXPECT_EQ(set.args[1], platform::D3DCULL_NONE);
    // An alpha reference is a plain number and not an enumerated value, so it must pass through
    // unconverted.
    ASSERT_EQ(renderer->SetRenderState(GFXRS_ALPHAREF, 0x80), S_OK);
    EXPECT_EQ(set.args[1], 0x80u);
}

TEST_F(NullRendererTest, UnknownStageTypeIsLoggedAndStillSetUnchanged)
{
    MakeDevice();
    CTestLog log;
    // Unlike an unknown render state, an unknown stage type is not stopped: one line is logged and
    // the call still goes to the device with its value 0x1234 untouched, as there is no class to
    // convert it by.
    renderer->SetTextureStageState(0, 19, 0x1234);
    EXPECT_EQ(log.Count("SetTextureStageState: UNKNOWN texture stage type"), 1u);
    const platform::SNullGfxCallRecord& set = device->GetCall(platform::NULL_CALL_SET_TEXTURE_STAGE_STATE);
    EXPECT_EQ(set.count, 1u);
    EXPECT_EQ(set.args[2], 0x1234u);

    ASSERT_EQ(renderer->SetTextureStageState(1, GFXTSS_COLOROP, GFXTOP_MODULATE2X), S_OK);
    EXPECT_EQ(set.args[1], platform::D3DTSS_COLOROP);
    EXPECT_EQ(set.args[2], platform::D3DTOP_MODULATE2X);
    // An argument is a selector combined with modifier bits. Both parts must survive the
    // conversion to device values and the way back through GetTextureStageState.
    ASSERT_EQ(renderer->SetTextureStageState(1, GFXTSS_COLORARG1, GFXTA_TEXTURE | GFXTA_COMPLEMENT), S_OK);
    EXPECT_EQ(set.args[2], platform::D3DTA_TEXTURE | platform::D3DTA_COMPLEMENT);
    uint32_t value = 0;
    ASSERT_EQ(renderer->GetTextureStageState(1, GFXTSS_COLORARG1, &value), S_OK);
    EXPECT_EQ(value, GFXTA_TEXTURE | GFXTA_COMPLEMENT);
}

TEST_F(NullRendererTest, SetTextureBindsTheDeviceTextureInsideTheWrapper)
{
    MakeDevice();
    platform::IGfxTexture* deviceTexture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, platform::D3DFMT_A8R8G8B8, platform::D3DPOOL_MANAGED, &deviceTexture),
              S_OK);
    auto* texture = new CGFXTexture9(deviceTexture, GFXTEXTURE_2D);
    // Takes the test's own reference, given back by the Release at the end. The device texture is
    // not released here directly once the wrapper has been built around it.
    texture->AddRef();

    ASSERT_EQ(renderer->SetTexture(2, texture), S_OK);
    platform::IGfxBaseTexture* bound = nullptr;
    ASSERT_EQ(device->GetTexture(2, &bound), S_OK);
    EXPECT_EQ(bound, static_cast<platform::IGfxBaseTexture*>(deviceTexture));
    // The device's GetTexture adds a reference to what it returns, so the test has to drop it or
    // the texture would outlive the wrapper.
    bound->Release();

    // Null is a valid argument and empties the stage.
    ASSERT_EQ(renderer->SetTexture(2, nullptr), S_OK);
    ASSERT_EQ(device->GetTexture(2, &bound), S_OK);
    EXPECT_EQ(bound, nullptr);
    // No priority was set on this texture, so normal is what the wrapper reports by itself.
    EXPECT_EQ(texture->GetPriority(), GFXPRIORITY_NORMAL);
    texture->Release();
}

TEST_F(NullRendererTest, VertexAndIndexBuffersAreUnwrappedByType)
{
    MakeDevice();
    platform::IGfxIndexBuffer* indices = nullptr;
    ASSERT_EQ(device->CreateIndexBuffer(64, 0, platform::D3DFMT_INDEX32, platform::D3DPOOL_MANAGED, &indices), S_OK);
    // One wrapper class serves both kinds of buffer. Built from an index buffer, it takes the
    // index size from the format, 4 bytes for INDEX32, and returns null when asked for a vertex
    // buffer.
    auto* buffer = new CGFXBuffer9(indices);
    buffer->AddRef();
    EXPECT_EQ(buffer->GetSize(), 64u);
    EXPECT_EQ(buffer->GetIndexSize(), 4u);
    EXPECT_EQ(buffer->GetD3DVertexBuffer(), nullptr);

    CTestLog log;
    // The renderer sees the null vertex buffer and fails with a log line instead of binding
    // nothing. The same wrapper is then accepted by SetIndexBuffer.
    EXPECT_EQ(renderer->SetVertexBuffer(0, buffer, 0, 16), E_FAIL);
    EXPECT_EQ(log.Count("Unable to query the Direct3D9 vertex buffer during ::SetVertexBuffer."), 1u);
    EXPECT_EQ(renderer->SetIndexBuffer(buffer), S_OK);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_INDICES).count, 1u);
    void* data = nullptr;
    EXPECT_EQ(buffer->Map(GFXLOCK_WRITE, &data), S_OK);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(buffer->Unmap(), S_OK);
    buffer->Release();
}

TEST_F(NullRendererTest, TransformsTakeWorldViewProjectionAndTheBlendPalette)
{
    MakeDevice();
    GFXMatrix moved;
    moved.m[12] = 5.0f;
    ASSERT_EQ(renderer->SetTransform(GFXTS_WORLD, moved), S_OK);
    const platform::SNullGfxCallRecord& set = device->GetCall(platform::NULL_CALL_SET_TRANSFORM);
    EXPECT_EQ(set.count, 1u);
    EXPECT_EQ(set.args[0], platform::D3DTS_WORLD);
    GFXMatrix view;
    ASSERT_EQ(renderer->GetTransform(GFXTS_VIEW, &view), S_OK);
    // The view was never set, so it still equals a default matrix; this also shows that setting
    // the world transform did not spill into it.
    EXPECT_EQ(view, GFXMatrix{});
    GFXMatrix world;
    ASSERT_EQ(renderer->GetTransform(GFXTS_WORLD, &world), S_OK);
    EXPECT_EQ(world, moved);

    // State 3 names no transform. The call is refused, and the count stays at 1 because nothing
    // was sent to the device.
    EXPECT_EQ(renderer->SetTransform(3, moved), E_INVALIDARG);
    EXPECT_EQ(set.count, 1u);

    // The blend palette: its matrices are the device's world matrices, the
    // first the world transform itself; past the palette's end nothing.
    GFXMatrix bone = moved;
    bone.m[13] = 7.0f;
    ASSERT_EQ(renderer->SetTransform(GFXTS_WORLDMATRIX(5), bone), S_OK);
    EXPECT_EQ(set.args[0], platform::D3DTS_WORLDMATRIX(5));
    GFXMatrix read;
    ASSERT_EQ(renderer->GetTransform(GFXTS_WORLDMATRIX(5), &read), S_OK);
    EXPECT_EQ(read, bone);
    // Palette entry 0 and the world transform are the same slot, so this returns the matrix set
    // through GFXTS_WORLD; writing entry 5 has left it alone.
    ASSERT_EQ(renderer->GetTransform(GFXTS_WORLDMATRIX(0), &read), S_OK);
    EXPECT_EQ(read, moved);
    EXPECT_EQ(renderer->SetTransform(GFXTS_WORLDMATRIX(GFX_BLEND_PALETTE_SIZE), bone), E_INVALIDARG);
}

TEST_F(NullRendererTest, DeviceCreationStepsDownToNoSamples)
{
    // The adapter will only create a device with 0 samples, so each of the attempts from 4 down to
    // 1 has to fail.
    adapter->SetMaxCreatableSamples(0);
    Prepare();
    // The sample count is forced after Prepare and before InitializeDevice, since it must be known
    // when the first attempt is made.
    renderer->ForceMultisampleType(4);
    CTestLog log;
    ASSERT_EQ(renderer->InitializeDevice(false), S_OK);
    EXPECT_TRUE(renderer->IsInitialized());
    // The count goes down by one per failure and 0 is the last try. The log follows it with one
    // line for the first attempt and one for each of the four retries.
    EXPECT_EQ(adapter->GetAttemptedSamples(), (std::vector<uint32_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(log.Count("Using 4 samples for multisampling."), 1u);
    for (int samples : {3, 2, 1, 0}) {
        const std::string line = "First attempt at device creation failed; now attempting to use " +
                                 std::to_string(samples) + " samples for multisampling.";
        EXPECT_EQ(log.Count(line), 1u) << samples;
    }
    EXPECT_EQ(log.Count("Game Resolution: 1024 x 768 (windowed mode)"), 1u);
    EXPECT_EQ(log.Count("HAL (pure hardware vertex processing): Null display adapter"), 1u);
    // A windowed device logs no refresh rate, and with these settings no z-buffer line appears
    // either.
    EXPECT_EQ(log.Count("Refresh Rate"), 0u);
    EXPECT_EQ(log.Count("Back Buffer Bit Depth: X8R8G8B8."), 1u);
    EXPECT_EQ(log.Count("z-buffer"), 0u);
    EXPECT_EQ(log.Count("** Checking Direct3D 9 Device Capabilities"), 1u);
    // Reads the parameters back from the device itself, to confirm that the count that succeeded
    // is the one in use.
    platform::D3DPRESENT_PARAMETERS parameters;
    ASSERT_EQ(GetNullDevice()->GetPresentParameters(&parameters), S_OK);
    EXPECT_EQ(parameters.MultiSampleType, 0u);
}

TEST_F(NullRendererTest, DeviceCreationWithoutSamplesTriesOnce)
{
    Prepare();
    renderer->ForceMultisampleType(0);
    CTestLog log;
    ASSERT_EQ(renderer->InitializeDevice(true), S_OK);
    // Starting at 0 leaves nothing to step down to, so there is a single attempt and no retry
    // line.
    EXPECT_EQ(adapter->GetAttemptedSamples(), (std::vector<uint32_t>{0}));
    EXPECT_EQ(log.Count("First attempt"), 0u);
    IRendererDriver* driver = renderer->GetDriver();
    void* out = nullptr;
    // QueryInterface hands out a reference of its own, released separately from the one that
    // GetDriver returned.
    ASSERT_TRUE(driver->QueryInterface(GFXIID_RENDERER_DRIVER9, &out));
    auto* d3dDriver = static_cast<ID3D9RendererDriver*>(out);
    // The true passed to InitializeDevice is what asks for a multithreaded device, visible in the
    // creation flags.
    EXPECT_NE(d3dDriver->GetCreateFlags() & platform::D3DCREATE_MULTITHREADED, 0u);
    d3dDriver->Release();
    // A driver that already has a device refuses to create a second one.
    EXPECT_EQ(driver->CreateDevice(renderer->GetSettings(), false), E_FAIL);
    driver->Release();
}

TEST_F(NullRendererTest, FindBestSettingsFallsBackToTheOtherKindOfPlay)
{
    ASSERT_EQ(renderer->Create(nullptr), S_OK);
    // The requirement is set between Create and Enumerate, because enumeration is where unsuitable
    // modes are left out.
    renderer->SetRequiresFullscreen(true);
    ASSERT_EQ(renderer->Enumerate(nullptr), S_OK);
    // The flag goes in as the preferred kind of play and comes out as the kind found. Windowed is
    // asked for, but only full screen qualifies, so it returns false with S_OK.
    bool windowed = true;
    EXPECT_EQ(renderer->FindBestSettings(&windowed), S_OK);
    EXPECT_FALSE(windowed);
    EXPECT_FALSE(renderer->IsWindowed());
}

TEST_F(NullRendererTest, FindBestSettingsTakesWindowedWhenFullScreenIsMissing)
{
    ASSERT_EQ(renderer->Create(nullptr), S_OK);
    renderer->SetRequiresWindowed(true);
    ASSERT_EQ(renderer->Enumerate(nullptr), S_OK);
    // The reverse case: full screen is asked for and windowed is the only kind left.
    bool windowed = false;
    EXPECT_EQ(renderer->FindBestSettings(&windowed), S_OK);
    EXPECT_TRUE(windowed);
    EXPECT_TRUE(renderer->IsWindowed());
}

TEST_F(NullRendererTest, SecondCreateIsRefusedAndChangesNothing)
{
    ASSERT_EQ(renderer->Create(nullptr), S_OK);
    IRendererSettings* settings = renderer->GetSettings();
    CTestLog log;
    EXPECT_EQ(renderer->Create(nullptr), E_FAIL);
    EXPECT_EQ(log.Count("(CD3D9Renderer) Creation routine called after an instance has already been created. "
                        "Exiting."),
              1u);
    // The refused call must leave the existing settings object in place, as callers may hold the
    // pointer.
    EXPECT_EQ(renderer->GetSettings(), settings);
    // A null output pointer is answered with false, even for an interface the renderer has. An id
    // it does not have gives false and a null result.
    EXPECT_EQ(renderer->QueryInterface(GFXIID_RENDERER9, nullptr), false);
    void* out = nullptr;
    EXPECT_FALSE(renderer->QueryInterface(GFXIID_RENDERER_DRIVER9, &out));
    EXPECT_EQ(out, nullptr);
}

TEST_F(NullRendererTest, OperationsWithoutDeviceFailWithTheirLines)
{
    ASSERT_EQ(renderer->Create(nullptr), S_OK);
    CTestLog log;
    EXPECT_EQ(renderer->BeginScene(), E_FAIL);
    EXPECT_EQ(renderer->ResetDevice(), E_FAIL);
    EXPECT_EQ(renderer->Draw(3, 0), E_FAIL);
    GFXViewport viewport;
    // A non-zero width goes in so that the check can tell a cleared viewport from an untouched
    // one: on failure the caller gets zeros, not old values.
    viewport.width = 10;
    EXPECT_EQ(renderer->GetViewport(&viewport), E_FAIL);
    EXPECT_EQ(viewport.width, 0u);
    EXPECT_EQ(log.Count("ERROR (CD3D9Renderer): Failed to begin scene because device is null."), 1u);
    EXPECT_EQ(log.Count("ERROR (CD3D9Renderer): Failed to reset device because device is null."), 1u);
    EXPECT_EQ(log.Count("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device during ::Draw."), 1u);
    // A draw that failed must not be counted in the statistics.
    EXPECT_EQ(renderer->GetFrameStatistics().drawCalls, 0u);
    EXPECT_EQ(renderer->DrawInstanced(3, 2, 0, 0), E_FAIL);
    EXPECT_EQ(log.Count("::DrawInstanced is not supported in the Direct3D 9 renderer."), 1u);
}

TEST_F(NullRendererTest, DeviceCapsDropAutomaticMipsOnlyOnIntelAdapters)
{
    // The capability is switched on before the device is made, so the first half can show that it
    // is kept for an adapter not described as Intel.
    adapter->Adapters()[0].caps.Caps2 |= platform::D3DCAPS2_CANAUTOGENMIPMAP;
    MakeDevice();
    GFXCaps caps;
    ASSERT_EQ(renderer->GetDeviceCaps(&caps), S_OK);
    EXPECT_NE(caps.caps2 & GFXCAPS2_CANAUTOGENMIPMAP, 0u);
    EXPECT_EQ(caps.deviceType, GFXDEVTYPE_HAL);

    // A fresh renderer replaces the first one, so the changed adapter description is met from the
    // start. AddRef restores the one reference that the released renderer had.
    renderer->Release();
    renderer = new CD3D9Renderer();
    renderer->AddRef();
    std::strcpy(adapter->Adapters()[0].identifier.Description, "Intel(R) Null Graphics");
    MakeDevice();
    // The log starts after MakeDevice, so the single line counted below comes from GetDeviceCaps.
    CTestLog log;
    ASSERT_EQ(renderer->GetDeviceCaps(&caps), S_OK);
    EXPECT_EQ(caps.caps2 & GFXCAPS2_CANAUTOGENMIPMAP, 0u);
    EXPECT_EQ(log.Count("Forcing Intel driver to not auto generate mip maps"), 1u);
}

TEST_F(NullRendererTest, ResetDeviceRebuildsParametersFromTheSettings)
{
    MakeDevice();
    // Without arguments the reset works from the stored settings, which is why the width is still
    // 1024 afterwards. The second form takes the caller's edited parameters, and the device's
    // width follows them to 800.
    ASSERT_EQ(renderer->ResetDevice(), S_OK);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_RESET).count, 1u);
    GFXPresentParameters parameters;
    ASSERT_EQ(renderer->GetPresentParameters(&parameters), S_OK);
    EXPECT_EQ(parameters.backBufferWidth, 1024u);
    EXPECT_EQ(parameters.fullScreen, 0);
    parameters.backBufferWidth = 800;
    parameters.backBufferHeight = 600;
    ASSERT_EQ(renderer->ResetDeviceWithParameters(parameters), S_OK);
    EXPECT_EQ(device->GetWidth(), 800);
}

TEST(Lib3DComponentFactory, MakesTheRendererOfKindOneOnly)
{
    CTestLog log;
    CLib3DComponentFactory factory;
    EXPECT_EQ(factory.CreateRenderer(2, nullptr), E_FAIL);
    // An unsupported kind fails silently, and GetRenderer stays null.
    EXPECT_EQ(log.Read(), "");
    // Kind 0 is the animation core's (tests/engine/Animation); any other fails.
    EXPECT_EQ(factory.CreateAnimationCore(1), E_FAIL);
    EXPECT_EQ(log.Read(), "");
    EXPECT_EQ(factory.GetRenderer(), nullptr);
}

TEST_F(NullRendererTest, FactoryRendererIsReleasedWithAWarningAtTheEnd)
{
    CTestLog log;
    {
        CLib3DComponentFactory factory;
        ASSERT_EQ(factory.CreateRenderer(LIB3D_RENDERER_DIRECT3D9, nullptr), S_OK);
        IRenderer* made = factory.GetRenderer();
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made->GetSettings(), nullptr);
        // Release returns the references left. The remaining 1 belongs to the factory, which must
        // give it up when the inner scope ends and its destructor writes the warning.
        EXPECT_EQ(made->Release(), 1);
    }
    EXPECT_EQ(log.Count("WARNING (CAnimationFactory): Renderer not destroyed by the time the factory is destroyed."),
              1u);
    EXPECT_EQ(log.Count("LEAK"), 0u);
}

TEST_F(NullRendererTest, MeshSubsetsDrawTheirRangesAndUploadOnlyWhenTheMeshChanges)
{
    MakeDevice();
    IGFXMesh* crate = nullptr;
    const std::string path = std::string(GetTestDataDir()) + "/Gfx/Props/Crate.x";
    ASSERT_EQ(renderer->LoadMeshFromX(path.c_str(), GFXMESH_MANAGED, nullptr, nullptr, &crate), S_OK);
    GFXAttributeRange ranges[2];
    uint32_t rangeCount = 2;
    ASSERT_EQ(crate->GetAttributeTable(ranges, &rangeCount), S_OK);
    ASSERT_EQ(rangeCount, 2u);

    ASSERT_EQ(renderer->BeginScene(), S_OK);
    EXPECT_EQ(renderer->DrawMeshSubset(crate, ranges[0].attribId), S_OK);
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
    EXPECT_EQ(draw.count, 1u);
    EXPECT_EQ(draw.args[5], ranges[0].faceCount);   // the range's faces, not the mesh's
    EXPECT_EQ(renderer->DrawMeshSubset(crate, ranges[1].attribId), S_OK);
    EXPECT_EQ(draw.args[5], ranges[1].faceCount);
    // Counts resource creations after both ranges have been drawn, as a baseline for telling a
    // fresh upload from a draw that reuses the buffers.
    const uint32_t creations = device->GetCall(platform::NULL_CALL_CREATE_RESOURCE).count;
    EXPECT_EQ(renderer->DrawMeshSubset(crate, 7), S_FALSE);   // no range has it
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_CREATE_RESOURCE).count, creations);

    void* vertices = nullptr;
    // Locking for writing is enough to mark the mesh as changed, though no byte is written. The
    // next draw must then create its buffers again.
    ASSERT_EQ(crate->LockVertexBuffer(GFXLOCK_WRITE, &vertices), S_OK);
    ASSERT_EQ(crate->UnlockVertexBuffer(), S_OK);
    EXPECT_EQ(renderer->DrawMeshSubset(crate, ranges[0].attribId), S_OK);
    EXPECT_GT(device->GetCall(platform::NULL_CALL_CREATE_RESOURCE).count, creations);
    ASSERT_EQ(renderer->EndScene(), S_OK);

    renderer->EndFrameStatistics();
    const GFXRenderStats& stats = renderer->GetLastFrameStatistics();
    // Four calls are counted, including the one for id 7 that found no range. Each adds the
    // vertices and faces of the whole mesh, not those of its range, so the totals are four times
    // the mesh's.
    EXPECT_EQ(stats.meshSubsetDraws, 4u);
    EXPECT_EQ(stats.vertices, 4u * crate->GetNumVertices());
    EXPECT_EQ(stats.primitives, 4u * crate->GetNumFaces());
    EXPECT_EQ(renderer->DrawMeshSubset(nullptr, 0), E_FAIL);
    crate->Release();
}
