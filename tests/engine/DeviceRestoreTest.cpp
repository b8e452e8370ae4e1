#include "engine/DrawManager.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManagerTask.h"
#include "engine/GraphicsThread.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
class DeviceRestoreTest : public NullDrawManagerTest
{
protected:
    ~DeviceRestoreTest() override { drawManager.StopGraphicsThread(); }

    // Polls for up to 20 s: the thread's part comes as soon as it can.
    template <typename TCondition>
    static bool WaitFor(TCondition condition)
    {
        for (int waited = 0; waited < 20000; ++waited) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
};

class CLoseTask : public CDrawManagerTask
{
public:
    explicit CLoseTask(platform::IGfxDevice* device) : m_Device(device) {}
    bool PerformTask() override
    {
        m_Device->SimulateDeviceLoss(true);
        return true;
    }

private:
    platform::IGfxDevice* m_Device;
};
} // namespace

TEST_F(DeviceRestoreTest, CachedDefaultPoolTexturesComeBackInTheRestoreNotTheReset)
{
    ASSERT_EQ(Start(), S_OK);
    ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
    CResourceManager* resources = CResourceManager::GetGlobal();
    SmartPtr<CTextureWrapper> cached;
    cached.Reset(resources->GetUnmanagedTexture("Blank", 16, 16, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC, true, false));
    cached->Release();   // the holder keeps the getter's reference
    ASSERT_TRUE(cached->IsLoaded());
    // A handle of its own, outside the cache: the reset makes it again.
    SmartPtr<CTextureWrapper> own(new CTextureWrapper());
    own->SetName("Own");
    STextureDescription description;
    description.width = 8;
    description.height = 8;
    description.levels = 1;
    description.format = GFXFMT_A8R8G8B8;
    description.access = GFXACCESS_DYNAMIC;
    own->SetDescription(description);
    own->SetRecreateOnReset(true);
    ASSERT_EQ(drawManager.CreateTexture(own.Get()), S_OK);

    device->SimulateDeviceLoss(true);
    EXPECT_TRUE(FAILED(drawManager.Render()));
    InvalidateResources();   // the shell's device-lost step
    EXPECT_FALSE(cached->IsLoaded());
    device->SimulateDeviceLoss(false);
    ASSERT_EQ(drawManager.ValidateDevice(), S_OK);
    EXPECT_TRUE(own->IsLoaded());
    EXPECT_FALSE(cached->IsLoaded());   // the restore task's
    RestoreResources();
    EXPECT_TRUE(cached->IsLoaded());

    // Let go of by the cache, the texture is its other holder's: the reset
    // makes it again.
    resources->ReleaseTexture("Blank", true);
    LoseDevice();
    InvalidateResources();
    ASSERT_EQ(drawManager.ValidateDevice(), S_OK);
    EXPECT_TRUE(cached->IsLoaded());
}

TEST_F(DeviceRestoreTest, WithTheGraphicsThreadTheMainThreadResetsOnceTheThreadLetGo)
{
    ASSERT_EQ(Start(), S_OK);
    RecordGraphicsThread();
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    EXPECT_FALSE(drawManager.IsLostDeviceReleased());
    SmartPtr<CLoseTask> lose(new CLoseTask(device));
    drawManager.AddTask(lose.Get());
    ASSERT_TRUE(WaitFor([&] { return drawManager.IsLostDeviceReleased(); }));
    const uint32_t framesAtLoss = drawManager.GetFramesRendered();

    RecordGraphicsThread();   // as the message loop does
    EXPECT_EQ(drawManager.ValidateDevice(), E_FAIL);   // still lost
    device->SimulateDeviceLoss(false);
    EXPECT_EQ(drawManager.GetFramesRendered(), framesAtLoss);   // no frame while lost
    EXPECT_EQ(drawManager.ValidateDevice(), S_OK);
    EXPECT_FALSE(drawManager.IsDeviceLost());
    // The stand-in ended with the reset: the rest of this thread's frame
    // must not draw while the thread draws again.
    EXPECT_FALSE(IsGraphicsThread());
    // The thread takes the device back and draws again.
    ASSERT_TRUE(WaitFor([&] { return drawManager.GetFramesRendered() > framesAtLoss; }));
    EXPECT_FALSE(drawManager.IsLostDeviceReleased());
}
