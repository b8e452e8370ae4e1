#pragma once

#include "engine/ResourceManager.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

// A null draw manager started over the null device, with the global
// resource manager: draw tasks run as they are added, as on a machine
// without a graphics thread, and resources live in memory.
class SceneNodeGraphicsTest : public ::testing::Test
{
protected:
    SceneNodeGraphicsTest()
    {
        adapter = new platform::CNullGfxAdapter();
        s_Adapter = adapter;
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            s_Adapter->AddRef();
            return s_Adapter;
        });
        SetDrawManager(&drawManager);
        CResourceManager::CreateGlobal();
        bool windowed = true;
        uint32_t samples = 0;
        EXPECT_TRUE(SUCCEEDED(drawManager.Initialize(nullptr, 1024, 768, windowed, samples)));
    }

    ~SceneNodeGraphicsTest() override
    {
        drawManager.ReleaseAllTasks();
        // The decals' shared index buffers and batches are process-wide and
        // hold this device's buffers (a unit's shadow makes them): they go
        // with the device, as the shell empties them with the map, or the
        // next test's decals would find buffers of a device that is gone.
        ReleaseDecalIndexBuffers();
        ReleaseDecalGraphicBatchManager();
        CResourceManager::ReleaseGlobal();
        drawManager.Uninitialize();
        SetDrawManager(nullptr);
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        s_Adapter = nullptr;
        adapter->Release();
    }

    inline static platform::CNullGfxAdapter* s_Adapter = nullptr;
    platform::CNullGfxAdapter* adapter = nullptr;   // one reference
    CNullDrawManager drawManager;
};
