/*
 * Walks the null display device through loss and reset: what it reports in each state, which
 * resources block a reset and what a reset puts back. Loss is simulated in two steps, first
 * raising the cause and then lifting it, after which the device still needs a successful Reset
 * before it is ready. Most tests turn on who holds a reference, since a default-pool object kept
 * by the caller makes Reset fail under the strict rule.
 */
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/platform/gfx/GfxLogCapture.h"

#include <gtest/gtest.h>

using namespace platform;

namespace
{
class GfxDeviceLossTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture owns this one reference and gives it up in TearDown, so a test that releases
        // the device early has to put another in its place.
        m_Device = new CNullGfxDevice();
        m_Parameters.BackBufferWidth = 32;
        m_Parameters.BackBufferHeight = 16;
        m_Parameters.EnableAutoDepthStencil = 1;
        m_Parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        ASSERT_EQ(m_Device->CreateWithParameters(m_Parameters, 0), S_OK);
    }
    void TearDown() override { m_Device->Release(); }

    // Leaves the device waiting for a reset: the cause is gone, but default-pool resources are
    // already lost and Reset has yet to be called.
    void LoseAndLift()
    {
        m_Device->SimulateDeviceLoss(true);
        m_Device->SimulateDeviceLoss(false);
    }

    CNullGfxDevice* m_Device = nullptr;
    // Kept as a member so that tests can change a value, such as the width, and pass the same set
    // to Reset.
    D3DPRESENT_PARAMETERS m_Parameters;
};
} // namespace

TEST_F(GfxDeviceLossTest, LossGoesThroughNotResetBackToReady)
{
    EXPECT_EQ(m_Device->TestCooperativeLevel(), S_OK);
    m_Device->SimulateDeviceLoss(true);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_Device->Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_Device->Reset(&m_Parameters), D3DERR_DEVICELOST);   // the cause is still there
    // A lost device swallows drawing calls.
    m_Device->BeginScene();
    EXPECT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), S_OK);
    EXPECT_EQ(m_Device->GetDrawCallCount(), 0u);
    m_Device->EndScene();
    m_Device->SimulateDeviceLoss(false);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Present keeps reporting the loss until a reset succeeds; only TestCooperativeLevel shows
    // that the cause has been lifted.
    EXPECT_EQ(m_Device->Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_Device->Reset(&m_Parameters), S_OK);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), S_OK);
    EXPECT_EQ(m_Device->Present(), S_OK);
}

TEST_F(GfxDeviceLossTest, ResetWaitsUntilEveryDefaultPoolResourceIsReleased)
{
    CGfxLogCapture log;
    IGfxVertexBuffer* dynamic = nullptr;
    ASSERT_EQ(m_Device->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &dynamic),
              S_OK);
    IGfxTexture* managed = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed), S_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), S_OK);
    // With rows of 4 pixels, index 5 is the second pixel of the second row. The value is looked
    // for again after the reset.
    static_cast<uint32_t*>(locked.pBits)[5] = 0xCAFEF00Du;
    managed->UnlockRect(0);
    m_Device->SetTexture(0, managed);

    LoseAndLift();
    EXPECT_TRUE(dynamic->IsLost());
    EXPECT_FALSE(managed->IsLost());
    void* data = nullptr;
    // A lost buffer refuses the lock instead of handing out memory.
    EXPECT_EQ(dynamic->Lock(0, 0, &data, 0), D3DERR_DEVICELOST);
    EXPECT_EQ(m_Device->Reset(&m_Parameters), D3DERR_INVALIDCALL);
    // A refused reset changes nothing in the device's state, so the caller can release what it
    // holds and try again.
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(log.CountStartingWith("ERROR: display device: Reset refused"), 1u);

    dynamic->Release();
    EXPECT_EQ(m_Device->Reset(&m_Parameters), S_OK);
    // The managed texture kept its memory; the binding did not survive.
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), S_OK);
    EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[5], 0xCAFEF00Du);
    managed->UnlockRect(0);
    // Starts out non-null so that the null found below can only have come from GetTexture.
    IGfxBaseTexture* bound = managed;
    m_Device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
    managed->Release();
}

TEST_F(GfxDeviceLossTest, AHeldBackBufferBlocksResetButTheDevicesBindingsDoNot)
{
    // GetBackBuffer hands the caller a reference, and that alone blocks the reset, even though
    // this device was never lost.
    IGfxSurface* backBuffer = nullptr;
    ASSERT_EQ(m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), S_OK);
    EXPECT_EQ(m_Device->Reset(&m_Parameters), D3DERR_INVALIDCALL);
    backBuffer->Release();
    IGfxSurface* target = nullptr;
    ASSERT_EQ(m_Device->CreateRenderTarget(8, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, 0, &target), S_OK);
    m_Device->SetRenderTarget(0, target);
    target->Release();   // held only by the device now
    // The binding keeps the target alive, so it still counts as held. Reset drops the device's own
    // bindings first, which frees the target and brings the count to 0.
    EXPECT_EQ(m_Device->CountHeldDefaultPoolResources(), 1u);
    EXPECT_EQ(m_Device->Reset(&m_Parameters), S_OK);
    EXPECT_EQ(m_Device->CountHeldDefaultPoolResources(), 0u);
}

TEST_F(GfxDeviceLossTest, ResetRestoresDefaultsAndTheNewSize)
{
    // Both values differ from the defaults, or the checks after the reset would prove nothing.
    m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_Device->SetSamplerState(3, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    m_Parameters.BackBufferWidth = 48;
    ASSERT_EQ(m_Device->Reset(&m_Parameters), S_OK);
    uint32_t value = 0;
    m_Device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, D3DCULL_CCW);
    m_Device->GetSamplerState(3, D3DSAMP_MAGFILTER, &value);
    EXPECT_EQ(value, D3DTEXF_POINT);
    // The viewport was not set by the test, so its width has to follow the back buffer from 32 to
    // 48.
    D3DVIEWPORT9 viewport;
    m_Device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 48u);
    IGfxSurface* backBuffer = nullptr;
    ASSERT_EQ(m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), S_OK);
    D3DSURFACE_DESC desc;
    backBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 48u);
    backBuffer->Release();
}

TEST_F(GfxDeviceLossTest, TheLenientRuleLetsResetGoAheadAndTheHeldObjectStaysLost)
{
    CGfxLogCapture log;
    // Turns the refusal into a warning that gives the number of objects still held, here one.
    m_Device->SetResetRefusesHeldResources(false);
    IGfxIndexBuffer* held = nullptr;
    ASSERT_EQ(m_Device->CreateIndexBuffer(16, D3DUSAGE_DYNAMIC, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &held), S_OK);
    LoseAndLift();
    EXPECT_EQ(m_Device->Reset(&m_Parameters), S_OK);
    EXPECT_EQ(log.CountStartingWith("WARNING: display device: Reset with 1 default-pool"), 1u);
    // The reset does not revive the buffer: its holder has to release it and create another.
    EXPECT_TRUE(held->IsLost());
    held->Release();
}

TEST_F(GfxDeviceLossTest, ResourcesOutlivingTheirDeviceAreLostNotDangling)
{
    IGfxVertexBuffer* buffer = nullptr;
    // Managed memory survives a device loss, so if this buffer is lost it is because the device
    // itself has gone.
    ASSERT_EQ(m_Device->CreateVertexBuffer(16, 0, 0, D3DPOOL_MANAGED, &buffer), S_OK);
    m_Device->Release();
    m_Device = new CNullGfxDevice();   // TearDown's
    EXPECT_TRUE(buffer->IsLost());
    void* data = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3DERR_DEVICELOST);
    // The buffer's own count still works without the device, and this last release brings it to 0.
    EXPECT_EQ(buffer->Release(), 0u);
}
