/*
 * Tests what the null adapter lists, which formats and device kinds it accepts, and how it creates
 * devices. It answers without graphics hardware, and a test can lower the sample count at which
 * creation succeeds, which lets the caller's fallback loop run against a listing that promises
 * more. Results are compared with exact codes because a wrong argument and an unavailable feature
 * are told apart.
 */
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/gfx/NullGfxAdapter.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(NullGfxAdapter, OnlyTheHardwareKindExists)
{
    CNullGfxAdapter* adapter = new CNullGfxAdapter();
    D3DCAPS9 caps;
    EXPECT_EQ(adapter->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), S_OK);
    EXPECT_EQ(caps.MaxActiveLights, 8u);
    for (D3DDEVTYPE type : {D3DDEVTYPE_REF, D3DDEVTYPE_SW, D3DDEVTYPE_NULLREF}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(adapter->GetDeviceCaps(0, type, &caps), D3DERR_NOTAVAILABLE);
        EXPECT_EQ(adapter->CheckDeviceType(0, type, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 1), D3DERR_NOTAVAILABLE);
    }
    // Ordinal 1 names no adapter, so this is an invalid call, unlike the device kinds above, which
    // are merely unavailable.
    EXPECT_EQ(adapter->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
    adapter->Release();
}

TEST(NullGfxAdapter, ModesAndFormatChecks)
{
    CNullGfxAdapter* adapter = new CNullGfxAdapter();
    // Modes are numbered 0 to 3: the last is 1920 wide and index 4 is out of range.
    ASSERT_EQ(adapter->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 4u);
    // No display mode exists in this format, although a windowed back buffer may still use it, as
    // checked further down.
    EXPECT_EQ(adapter->GetAdapterModeCount(0, D3DFMT_R5G6B5), 0u);
    D3DDISPLAYMODE mode;
    ASSERT_EQ(adapter->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 3, &mode), S_OK);
    EXPECT_EQ(mode.Width, 1920u);
    EXPECT_EQ(adapter->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 4, &mode), D3DERR_INVALIDCALL);

    struct SCase { uint32_t usage; D3DRESOURCETYPE type; D3DFORMAT format; HRESULT result; };
    // D3DOK_NOAUTOGEN is a success code: the DXT1 texture can be created, only without automatic
    // mipmaps. SUCCEEDED could not tell it from S_OK, hence the exact comparison.
    const SCase cases[] = {
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT1, S_OK},
        {D3DUSAGE_AUTOGENMIPMAP, D3DRTYPE_TEXTURE, D3DFMT_DXT1, D3DOK_NOAUTOGEN},
        {D3DUSAGE_AUTOGENMIPMAP, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, S_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, S_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D15S1, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_L8, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_VOLUMETEXTURE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
        {0, D3DRTYPE_TEXTURE, D3DFMT_P8, D3DERR_NOTAVAILABLE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " usage " << c.usage);
        EXPECT_EQ(adapter->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.usage, c.type, c.format),
                  c.result);
    }
    EXPECT_EQ(adapter->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D16),
              S_OK);
    // A 16-bit back buffer shows windowed on a 32-bit display, not full screen.
    EXPECT_EQ(adapter->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, 1), S_OK);
    EXPECT_EQ(adapter->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, 0), D3DERR_NOTAVAILABLE);
    adapter->Release();
}

TEST(NullGfxAdapter, DevicesAboveTheCreatableSampleCountFailSoCallersFallBack)
{
    CNullGfxAdapter* adapter = new CNullGfxAdapter();
    // Limits creation only. The check that follows still reports 4 samples as available, so a
    // caller cannot rely on the listing alone.
    adapter->SetMaxCreatableSamples(0);
    uint32_t quality = 0;
    EXPECT_EQ(adapter->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 1, 4, &quality), S_OK);
    EXPECT_EQ(quality, 1u);
    IGfxDevice* device = nullptr;
    D3DPRESENT_PARAMETERS parameters;
    // The renderer's rule: fewer samples until creation succeeds.
    for (uint32_t samples = 4;; --samples) {
        parameters.MultiSampleType = samples;
        const HRESULT result = adapter->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &parameters, &device);
        // Stopping at 0 also keeps the unsigned counter from wrapping round to a huge value if the
        // last attempt fails.
        if (SUCCEEDED(result) || samples == 0) {
            EXPECT_EQ(result, S_OK);
            break;
        }
        EXPECT_EQ(result, D3DERR_NOTAVAILABLE);
        // A failed creation must leave the pointer null, since the next round passes it in again.
        EXPECT_EQ(device, nullptr);
    }
    // The adapter records each attempt in order, the successful one with 0 samples included.
    EXPECT_EQ(adapter->GetAttemptedSamples(), (std::vector<uint32_t>{4, 3, 2, 1, 0}));
    ASSERT_NE(device, nullptr);
    D3DPRESENT_PARAMETERS obtained;
    device->GetPresentParameters(&obtained);
    EXPECT_EQ(obtained.BackBufferWidth, 640u);   // 0 asked: the window's size stands in
    // The device reports the parameters it was really created with, so the count is the one that
    // succeeded, not the 4 first asked for.
    EXPECT_EQ(obtained.MultiSampleType, 0u);
    IGfxDevice* reference = nullptr;
    // The same parameters have just worked for the hardware kind, so only the device kind can be
    // the reason for this refusal.
    EXPECT_EQ(adapter->CreateDevice(0, D3DDEVTYPE_REF, nullptr, 0, &parameters, &reference), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(reference, nullptr);
    device->Release();
    adapter->Release();
}
