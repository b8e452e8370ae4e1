#include "engine/DrawManager.h"

#include "platform/gfx/GfxResult.h"
#include "platform/gfx/NullGfxDevice.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerNode.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/DrawManagerTask.h"
#include "engine/SceneNode.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXDeviceSettings.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/GFXTextureStages.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/Handles/SurfaceWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/ResourceManager.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/IRendererSettings.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Finishes on its runsNeeded-th performance; records every performance in
// a shared trace and its own deletion in a flag.
class CCountingTask : public CDrawManagerTask
{
public:
    CCountingTask(std::string name, uint32_t runsNeeded, std::vector<std::string>* trace,
                  bool* deleted = nullptr)
        : m_Name(std::move(name)), m_RunsNeeded(runsNeeded), m_Trace(trace), m_Deleted(deleted)
    {
    }
    ~CCountingTask() override
    {
        if (m_Deleted != nullptr) {
            *m_Deleted = true;
        }
    }

    bool PerformTask() override
    {
        m_Trace->push_back(m_Name);
        return ++m_Runs >= m_RunsNeeded;
    }

private:
    std::string m_Name;
    uint32_t m_RunsNeeded;
    uint32_t m_Runs = 0;
    std::vector<std::string>* m_Trace;
    bool* m_Deleted;
};

// Counts its draws.
class CDrawnNode : public CSceneNode
{
public:
    HRESULT Render(IRenderContext*) override
    {
        ++m_Draws;
        return S_OK;
    }
    int m_Draws = 0;
};

class DrawManagerTest : public NullDrawManagerTest
{
protected:
    CDrawManager& m_DrawManager = drawManager;
    std::vector<std::string> m_Trace;
};
} // namespace

TEST_F(DrawManagerTest, InitializeMakesTheRendererFromThePreferences)
{
    adapter->SetMaxCreatableSamples(4);
    bool windowed = true;
    uint32_t samples = 8;
    ASSERT_EQ(m_DrawManager.Initialize(nullptr, 1280, 720, windowed, samples), S_OK);
    // Eight samples listed but not creatable: the driver stepped down to four.
    EXPECT_EQ(samples, 4u);
    EXPECT_EQ(m_DrawManager.GetMultisampleCount(), 4u);
    EXPECT_TRUE(windowed);
    int32_t width = 0;
    int32_t height = 0;
    m_DrawManager.GetScreenSize(width, height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    ASSERT_FALSE(m_DrawManager.GetDisplayModes().empty());
    EXPECT_EQ(m_DrawManager.GetDisplayModes().front(), std::make_pair(800u, 600u));
    EXPECT_FALSE(m_DrawManager.IsDeviceLost());
    IRenderer* renderer = m_DrawManager.GetRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(renderer->GetVertexProcessing(), GFXVP_SOFTWARE);
    renderer->Release();
}

TEST_F(DrawManagerTest, PreferencesReachTheSettings)
{
    // "-NOMULTISAMPLE" arrives as 0 samples, "SOFTWAREVP" as the switch.
    m_DrawManager.SetSoftwareVertexProcessing(true);
    bool windowed = true;
    uint32_t samples = 0;
    ASSERT_EQ(m_DrawManager.Initialize(nullptr, 1024, 768, windowed, samples), S_OK);
    EXPECT_EQ(samples, 0u);
    ASSERT_FALSE(adapter->GetAttemptedSamples().empty());
    EXPECT_EQ(adapter->GetAttemptedSamples().front(), 0u);
    IRenderer* renderer = m_DrawManager.GetRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetVertexProcessing(), GFXVP_SOFTWARE);
    renderer->Release();
}

TEST_F(DrawManagerTest, FailedStartDrawsNothingAndCanBeRetried)
{
    // No adapter: the settings find nothing to choose.
    const std::vector<platform::CNullGfxAdapter::SAdapter> kept = adapter->Adapters();
    adapter->SetAdapters({});
    CTestLog log;
    EXPECT_TRUE(FAILED(Start()));
    EXPECT_EQ(m_DrawManager.Render(), E_FAIL);
    EXPECT_NE(log.Read().find("DebugError:"), std::string::npos);

    adapter->SetAdapters(kept);
    ASSERT_EQ(Start(), S_OK);
    EXPECT_EQ(m_DrawManager.Render(), S_OK);
    EXPECT_EQ(device->GetPresentCount(), 1u);
}

TEST_F(DrawManagerTest, FrameWithoutARootDrawsNothing)
{
    bool windowed = true;
    uint32_t samples = 0;
    ASSERT_EQ(m_DrawManager.Initialize(nullptr, 1024, 768, windowed, samples), S_OK);
    platform::CNullGfxDevice* made = drawManager.m_Made->NullDevice();
    EXPECT_EQ(m_DrawManager.Render(), E_FAIL);
    EXPECT_EQ(m_DrawManager.Render(true), E_FAIL);
    EXPECT_EQ(made->GetPresentCount(), 0u);
    EXPECT_EQ(m_DrawManager.GetFramesRendered(), 0u);
    m_DrawManager.SetNextRootNode(TakeNode());
    EXPECT_EQ(m_DrawManager.Render(), S_OK);
}

TEST_F(DrawManagerTest, FrameClearsToTheBackgroundAndPresents)
{
    ASSERT_EQ(Start(), S_OK);
    device->ResetCallRecords();
    EXPECT_EQ(m_DrawManager.RenderFrame(), S_OK);
    EXPECT_EQ(m_DrawManager.Render(true), S_OK);   // nested: no present
    EXPECT_EQ(device->GetPresentCount(), 1u);
    EXPECT_EQ(m_DrawManager.GetFramesRendered(), 1u);
    EXPECT_EQ(device->GetLastClearColour(), 0xFF0A0A0Au);
}

TEST_F(DrawManagerTest, StatesAndStatisticsGoThroughTheRenderer)
{
    uint32_t value = 0;
    EXPECT_EQ(m_DrawManager.SetRenderState(GFXRS_LIGHTING, 0), E_FAIL);   // no renderer yet
    EXPECT_EQ(m_DrawManager.GetRenderStats().drawCalls, 0u);
    ASSERT_EQ(Start(), S_OK);
    ASSERT_EQ(m_DrawManager.SetRenderState(GFXRS_LIGHTING, 0), S_OK);
    ASSERT_EQ(m_DrawManager.GetRenderState(GFXRS_LIGHTING, &value), S_OK);
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(FAILED(m_DrawManager.SetRenderState(GFXRS_COUNT, 0)));
}

TEST_F(DrawManagerTest, LostDeviceStopsFramesUntilValidated)
{
    ASSERT_EQ(Start(), S_OK);
    CTestLog log;
    int lostCalls = 0;
    m_DrawManager.SetDeviceLostHandler([](void* calls) { ++*static_cast<int*>(calls); }, &lostCalls);
    device->SimulateDeviceLoss(true);
    EXPECT_EQ(m_DrawManager.Render(), platform::D3DERR_DEVICELOST);
    EXPECT_TRUE(m_DrawManager.IsDeviceLost());
    EXPECT_EQ(lostCalls, 1);   // the shell lets go of its device objects at once
    EXPECT_EQ(m_DrawManager.GetFramesRendered(), 0u);
    EXPECT_EQ(m_DrawManager.ValidateDevice(), E_FAIL);   // still lost: try later
    EXPECT_TRUE(m_DrawManager.IsDeviceLost());

    device->SimulateDeviceLoss(false);
    device->ResetCallRecords();
    EXPECT_EQ(m_DrawManager.ValidateDevice(), S_OK);
    EXPECT_FALSE(m_DrawManager.IsDeviceLost());
    EXPECT_EQ(device->GetLastClearColour(), 0xFF0A0A0Au);   // the reset back buffer is cleared
    EXPECT_EQ(log.Count("Device is now ready"), 1u);
    EXPECT_EQ(m_DrawManager.Render(), S_OK);
    EXPECT_EQ(m_DrawManager.GetFramesRendered(), 1u);
}

TEST_F(DrawManagerTest, FrameDrawsTheRootTreeAndReturnsTheOneItReplaces)
{
    ASSERT_EQ(Start(), S_OK);
    SmartPtr<CDrawnNode> scene(new CDrawnNode());
    CDrawManagerNode* first = TakeNode();
    first->SetAttachedObject(scene.Get());
    CDrawManagerNode* second = TakeNode();
    m_DrawManager.SetNextRootNode(first);
    EXPECT_EQ(m_DrawManager.GetRootNode(), nullptr);   // taken at the next frame
    ASSERT_EQ(m_DrawManager.Render(), S_OK);
    EXPECT_EQ(m_DrawManager.GetRootNode(), first);
    const uint32_t inUse = GetDrawManagerNodePool().GetNodesInUse();
    EXPECT_EQ(scene->m_Draws, 1);
    EXPECT_EQ(m_DrawManager.Render(true), S_OK);   // nested: drawn, never presented
    EXPECT_EQ(scene->m_Draws, 2);
    EXPECT_EQ(device->GetPresentCount(), 1u);

    m_DrawManager.SetNextRootNode(second);
    ASSERT_EQ(m_DrawManager.Render(), S_OK);
    EXPECT_EQ(m_DrawManager.GetRootNode(), second);
    EXPECT_EQ(GetDrawManagerNodePool().GetNodesInUse(), inUse - 1);   // the first went back
    EXPECT_EQ(scene->GetRefCount(), 1);
    m_DrawManager.Uninitialize();
    EXPECT_EQ(GetDrawManagerNodePool().GetNodesInUse(), inUse - 2);
}

TEST_F(DrawManagerTest, TaskFinishedAtOnceIsNeverQueued)
{
    SmartPtr<CCountingTask> task(new CCountingTask("quick", 1, &m_Trace));
    m_DrawManager.AddTask(task.Get());
    EXPECT_EQ(m_Trace, std::vector<std::string>{"quick"});
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_EQ(task->GetTaskId(), 0);
    EXPECT_EQ(task->GetRefCount(), 1);   // the queue gave its reference back
    m_DrawManager.RunTaskPass();
    EXPECT_EQ(m_Trace.size(), 1u);
    EXPECT_EQ(m_DrawManager.GetTaskCount(), 0u);
}

TEST_F(DrawManagerTest, UnfinishedTasksStayInOrderWithAttemptsRaised)
{
    SmartPtr<CCountingTask> slow(new CCountingTask("slow", 4, &m_Trace));
    SmartPtr<CCountingTask> medium(new CCountingTask("medium", 2, &m_Trace));
    SmartPtr<CCountingTask> late(new CCountingTask("late", 3, &m_Trace));
    m_DrawManager.AddTask(slow.Get());     // runs once at once
    m_DrawManager.AddTask(medium.Get());
    m_DrawManager.AddTask(late.Get());
    m_Trace.clear();

    m_DrawManager.RunTaskPass();           // medium finishes on its second run
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"slow", "medium", "late"}));
    EXPECT_TRUE(medium->IsCompleted());
    EXPECT_EQ(medium->GetAttempts(), 0u);
    EXPECT_EQ(medium->GetRefCount(), 1);
    ASSERT_EQ(m_DrawManager.GetTaskCount(), 2u);
    EXPECT_EQ(m_DrawManager.GetTask(0), slow.Get());
    EXPECT_EQ(m_DrawManager.GetTask(1), late.Get());
    EXPECT_EQ(m_DrawManager.GetTask(2), nullptr);
    EXPECT_EQ(slow->GetAttempts(), 1u);

    m_Trace.clear();
    m_DrawManager.RunTaskPass();           // late finishes
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"slow", "late"}));
    ASSERT_EQ(m_DrawManager.GetTaskCount(), 1u);
    EXPECT_EQ(slow->GetAttempts(), 2u);

    m_DrawManager.RunTaskPass();           // slow finishes on its fourth run
    EXPECT_EQ(m_DrawManager.GetTaskCount(), 0u);
    EXPECT_TRUE(slow->IsCompleted());
    EXPECT_EQ(slow->GetAttempts(), 2u);
}

TEST_F(DrawManagerTest, QueueReleasesTheTasksItAloneHolds)
{
    bool finishedDeleted = false;
    bool droppedDeleted = false;
    m_DrawManager.AddTask(new CCountingTask("finishes", 2, &m_Trace, &finishedDeleted));
    m_DrawManager.AddTask(new CCountingTask("never", 1000, &m_Trace, &droppedDeleted));
    EXPECT_FALSE(finishedDeleted);
    m_DrawManager.RunTaskPass();
    EXPECT_TRUE(finishedDeleted);
    EXPECT_FALSE(droppedDeleted);
    m_DrawManager.ReleaseAllTasks();
    EXPECT_TRUE(droppedDeleted);
    EXPECT_EQ(m_DrawManager.GetTaskCount(), 0u);
}

TEST_F(DrawManagerTest, GraphicsThreadQueuesWithoutPerforming)
{
    m_DrawManager.SetGraphicsThreadEnabled(true);
    SmartPtr<CCountingTask> first(new CCountingTask("first", 1, &m_Trace));
    SmartPtr<CCountingTask> second(new CCountingTask("second", 1, &m_Trace));
    m_DrawManager.AddTask(first.Get());
    m_DrawManager.AddTask(second.Get());
    m_DrawManager.AddTask(nullptr);
    EXPECT_TRUE(m_Trace.empty());
    EXPECT_EQ(first->GetTaskId(), 0);
    EXPECT_EQ(second->GetTaskId(), 1);
    EXPECT_EQ(m_DrawManager.GetTaskCount(), 0u);   // still in the incoming queue

    m_DrawManager.RunTaskPass();
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(m_DrawManager.GetTaskCount(), 0u);
}

TEST_F(DrawManagerTest, UninitializeReleasesQueuedTasksAndTheDevice)
{
    ASSERT_EQ(Start(), S_OK);
    bool deleted = false;
    m_DrawManager.AddTask(new CCountingTask("waiting", 5, &m_Trace, &deleted));
    m_DrawManager.Uninitialize();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(m_DrawManager.GetD3DDevice(), nullptr);
    EXPECT_EQ(m_DrawManager.Render(), E_FAIL);
    m_DrawManager.Uninitialize();   // once only
}

TEST_F(DrawManagerTest, ARendererThatWentThroughALossAndItsResetIsLetGoOfAtShutDown)
{
    ASSERT_EQ(Start(), S_OK);
    SmartPtr<IRenderer> renderer;
    renderer.Attach(m_DrawManager.GetRenderer());
    ASSERT_TRUE(renderer);
    // A texture the reset makes again, and a frame drawn after the restore.
    SmartPtr<CTextureWrapper> texture(new CTextureWrapper());
    STextureDescription description;
    description.width = 8;
    description.height = 8;
    description.levels = 1;
    description.format = GFXFMT_A8R8G8B8;
    description.access = GFXACCESS_DYNAMIC;
    texture->SetDescription(description);
    texture->SetRecreateOnReset(true);
    ASSERT_EQ(m_DrawManager.CreateTexture(texture.Get()), S_OK);
    device->SimulateDeviceLoss(true);
    EXPECT_TRUE(FAILED(m_DrawManager.Render()));
    m_DrawManager.OnDeviceLost();
    device->SimulateDeviceLoss(false);
    ASSERT_EQ(m_DrawManager.ValidateDevice(), S_OK);
    EXPECT_TRUE(texture->IsLoaded());
    m_DrawManager.OnDeviceRestored();
    EXPECT_EQ(m_DrawManager.Render(), S_OK);

    texture.Reset();
    m_DrawManager.Uninitialize();
    // Only the test's own reference is left: its release destroys the renderer.
    EXPECT_EQ(renderer->GetRefCount(), 1);
}

TEST(DrawManagerGlobal, CreateReplacesAndDestroyClears)
{
    bool windowed = true;
    uint32_t samples = 0;
    // No window: the renderer cannot be made, but the draw manager exists
    // and can be destroyed like any other.
    EXPECT_TRUE(FAILED(CreateDrawManager(nullptr, 1024, 768, windowed, samples, true)));
    CDrawManager* first = GetDrawManager();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsSoftwareVertexProcessing());
    DestroyDrawManager();
    EXPECT_EQ(GetDrawManager(), nullptr);
    DestroyDrawManager();   // nothing left: nothing happens
}

TEST_F(DrawManagerTest, EveryFrameStartsFromTheDefaultStates)
{
    ASSERT_EQ(Start(), S_OK);
    SmartPtr<IRenderer> renderer;
    renderer.Attach(m_DrawManager.GetRenderer());
    // Whatever the last frame left behind is put back.
    renderer->SetRenderState(GFXRS_CULLMODE, GFXCULL_CW);
    renderer->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
    m_DrawManager.SetTextureFiltering(false);
    ASSERT_EQ(m_DrawManager.RenderFrame(), S_OK);

    struct SState { const char* name; uint32_t state; uint32_t value; };
    const SState states[] = {
        {"dither", GFXRS_DITHERENABLE, 1},        {"z", GFXRS_ZENABLE, GFXZB_TRUE},
        {"lighting", GFXRS_LIGHTING, 1},          {"normals", GFXRS_NORMALIZENORMALS, 1},
        {"cull", GFXRS_CULLMODE, GFXCULL_NONE},   {"antialias", GFXRS_MULTISAMPLEANTIALIAS, 0},
        {"fill", GFXRS_FILLMODE, GFXFILL_SOLID},  {"blend", GFXRS_ALPHABLENDENABLE, 1},
        {"source", GFXRS_SRCBLEND, GFXBLEND_SRCALPHA}, {"destination", GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA},
    };
    for (const SState& s : states) {
        SCOPED_TRACE(s.name);
        uint32_t value = 0xDEAD;
        EXPECT_EQ(renderer->GetRenderState(s.state, &value), S_OK);
        EXPECT_EQ(value, s.value);
    }
    const SState samplers[] = {
        {"magnification", GFXSAMP_MAGFILTER, GFXTEXF_POINT}, {"minification", GFXSAMP_MINFILTER, GFXTEXF_POINT},
        {"mip", GFXSAMP_MIPFILTER, GFXTEXF_POINT},           {"u", GFXSAMP_ADDRESSU, GFXTADDRESS_CLAMP},
        {"v", GFXSAMP_ADDRESSV, GFXTADDRESS_CLAMP},
    };
    for (const SState& s : samplers) {
        SCOPED_TRACE(s.name);
        uint32_t value = 0xDEAD;
        EXPECT_EQ(renderer->GetSamplerState(0, s.state, &value), S_OK);
        EXPECT_EQ(value, s.value);
    }
    const SState stage[] = {
        {"colour op", GFXTSS_COLOROP, GFXTOP_MODULATE},  {"colour 1", GFXTSS_COLORARG1, GFXTA_TEXTURE},
        {"colour 2", GFXTSS_COLORARG2, GFXTA_DIFFUSE},   {"alpha op", GFXTSS_ALPHAOP, GFXTOP_MODULATE},
        {"alpha 1", GFXTSS_ALPHAARG1, GFXTA_TEXTURE},    {"alpha 2", GFXTSS_ALPHAARG2, GFXTA_DIFFUSE},
    };
    for (const SState& s : stage) {
        SCOPED_TRACE(s.name);
        uint32_t value = 0xDEAD;
        EXPECT_EQ(renderer->GetTextureStageState(0, s.state, &value), S_OK);
        EXPECT_EQ(value, s.value);
    }
    GFXLight light;
    ASSERT_EQ(renderer->GetLight(0, &light), S_OK);
    EXPECT_EQ(light.type, GFXLIGHT_DIRECTIONAL);
    EXPECT_EQ(light.diffuse.r, 1.0f);
    EXPECT_EQ(light.ambient.b, 1.0f);
    EXPECT_EQ(light.specular.g, 0.0f);
    EXPECT_EQ(light.direction.z, 1.0f);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_LIGHT_ENABLE).args[1], 1u);

    m_DrawManager.SetTextureFiltering(true);
    ASSERT_EQ(m_DrawManager.RenderFrame(), S_OK);
    uint32_t filter = 0;
    renderer->GetSamplerState(0, GFXSAMP_MINFILTER, &filter);
    EXPECT_EQ(filter, GFXTEXF_LINEAR);
}

TEST_F(DrawManagerTest, StartSetsTheScreenViewportAndTheDefaultProjection)
{
    ASSERT_EQ(Start(), S_OK);
    GFXViewport viewport;
    ASSERT_EQ(m_DrawManager.GetViewport(&viewport), S_OK);
    EXPECT_EQ(viewport.width, 1024u);
    EXPECT_EQ(viewport.height, 768u);
    EXPECT_EQ(viewport.maxZ, 1.0f);
    // pi/4 vertically over 4:3, depth 1..1000.
    const float* projection = m_DrawManager.GetDefaultProjection();
    EXPECT_NEAR(projection[5], 2.4142135f, 1e-5f);
    EXPECT_NEAR(projection[0], 2.4142135f * 768.0f / 1024.0f, 1e-5f);
    EXPECT_NEAR(projection[10], 1000.0f / 999.0f, 1e-6f);
    EXPECT_EQ(projection[11], 1.0f);
    EXPECT_NEAR(projection[14], -1000.0f / 999.0f, 1e-6f);
    EXPECT_EQ(projection[15], 0.0f);
}

TEST_F(DrawManagerTest, TheCacheCollectsEverySixtiethPresentedFrame)
{
    ASSERT_EQ(Start(), S_OK);
    ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
    CResourceManager* resources = CResourceManager::GetGlobal();
    const auto cached = [resources]() {
        SmartPtr<CSurfaceWrapper> surface;
        surface.Attach(resources->GetSurface("Unused", 4, 4, 21, 0, false, false));
        return surface.Get() != nullptr;
    };
    SmartPtr<CSurfaceWrapper> made;
    made.Attach(resources->GetSurface("Unused", 4, 4, 21, 0, true, false));
    made.Reset();
    for (int frame = 1; frame < 59; ++frame) {
        ASSERT_EQ(m_DrawManager.RenderFrame(), S_OK);
    }
    // A lost frame in between counts for nothing.
    device->SimulateDeviceLoss(true);
    EXPECT_EQ(m_DrawManager.RenderFrame(), platform::D3DERR_DEVICELOST);
    device->SimulateDeviceLoss(false);
    ASSERT_EQ(m_DrawManager.ValidateDevice(), S_OK);
    ASSERT_EQ(m_DrawManager.RenderFrame(), S_OK);   // the 59th
    EXPECT_TRUE(cached());
    ASSERT_EQ(m_DrawManager.RenderFrame(), S_OK);   // the 60th
    EXPECT_FALSE(cached());
    EXPECT_EQ(CDrawManager::GetDriverErrorCount(), 0u);
}

TEST_F(DrawManagerTest, PointLightsStopAtFourAndGoWithTheGame)
{
    const float position[3] = {1.0f, 2.0f, 3.0f};
    const float colour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    for (int light = 0; light < 5; ++light) {
        m_DrawManager.AddPointLight(position, colour, float(light));
    }
    EXPECT_EQ(m_DrawManager.GetPointLightCount(), CDrawManager::MAX_POINT_LIGHTS);
    CDrawManager::SPointLight last;
    ASSERT_TRUE(m_DrawManager.GetPointLight(3, last));
    EXPECT_EQ(last.range, 3.0f);   // the fifth was ignored
    EXPECT_EQ(last.colour[1], 0.5f);
    EXPECT_FALSE(m_DrawManager.GetPointLight(4, last));
    m_DrawManager.ClearPointLights();
    m_DrawManager.AddPointLight(position, colour, 9.0f);
    EXPECT_EQ(m_DrawManager.GetPointLightCount(), 1u);
    m_DrawManager.ResetPerGameData();
    EXPECT_EQ(m_DrawManager.GetPointLightCount(), 0u);
}

namespace
{
std::vector<int> g_ShutdownOrder;
} // namespace

TEST_F(DrawManagerTest, ShutdownCallbacksRunOnceInOrderWhileTheDeviceIsThere)
{
    ASSERT_EQ(Start(), S_OK);
    g_ShutdownOrder.clear();
    m_DrawManager.AddShutdownCallback([]() {
        g_ShutdownOrder.push_back(GetDrawManager()->GetD3DDevice() != nullptr ? 1 : -1);
    });
    m_DrawManager.AddShutdownCallback(nullptr);
    m_DrawManager.AddShutdownCallback([]() { g_ShutdownOrder.push_back(2); });
    m_DrawManager.Uninitialize();
    m_DrawManager.Uninitialize();
    EXPECT_EQ(g_ShutdownOrder, (std::vector<int>{1, 2}));
}

TEST_F(DrawManagerTest, HandleForwardsNeedARendererAndAMadeHandle)
{
    SmartPtr<CVertexBufferWrapper> unloaded(new CVertexBufferWrapper());
    EXPECT_EQ(m_DrawManager.Draw(3, 0), E_FAIL);   // no renderer yet
    EXPECT_EQ(m_DrawManager.GetMaxMultisampleCount(), 0);
    EXPECT_EQ(m_DrawManager.CreateTextMesh("Arial", "A", 0.0f, 1.0f, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(m_DrawManager.GetRendererSettings(), nullptr);
    ASSERT_EQ(Start(), S_OK);
    EXPECT_NE(m_DrawManager.GetRendererSettings(), nullptr);
    EXPECT_EQ(m_DrawManager.SetVertexBuffer(0, nullptr, 0, 16), E_FAIL);
    EXPECT_EQ(m_DrawManager.SetVertexBuffer(0, unloaded.Get(), 0, 16), E_FAIL);
    EXPECT_EQ(m_DrawManager.SetInputLayout(nullptr), E_FAIL);
    EXPECT_EQ(m_DrawManager.FilterTexture(nullptr, 0, 4), E_FAIL);

    SmartPtr<CVertexBufferWrapper> made;
    CVertexBufferWrapper* handle = nullptr;
    ASSERT_EQ(m_DrawManager.CreateVertexBuffer("Forward.vb", &handle, 64, GFXBUFFERACCESS_DYNAMIC, 0, false), S_OK);
    made.Attach(handle);
    EXPECT_EQ(m_DrawManager.SetVertexBuffer(0, made.Get(), 0, 16), S_OK);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_STREAM_SOURCE).count, 1u);
    EXPECT_EQ(m_DrawManager.SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST), S_OK);
}

TEST(DrawManagerDeviceChoice, AcceptanceTestsOfTheEnumeration)
{
    struct SCase {
        const char* name;
        uint32_t deviceType;
        uint32_t vertexProcessing;
        uint32_t vertexShader;
        bool required;
        bool first;
        bool second;
    };
    const SCase cases[] = {
        {"hardware device, hardware processing", GFXDEVTYPE_HAL, GFXVP_HARDWARE, 0, false, true, false},
        {"pure hardware processing", GFXDEVTYPE_HAL, GFXVP_PURE_HARDWARE, 0, false, false, false},
        {"software processing", GFXDEVTYPE_HAL, GFXVP_SOFTWARE, 0, false, true, true},
        {"reference rasteriser", GFXDEVTYPE_REF, GFXVP_SOFTWARE, 0, false, false, false},
        {"vertex shader 1.0 when 1.1 is asked", GFXDEVTYPE_HAL, GFXVP_HARDWARE, 0xFFFE0100u, true, false, false},
        {"vertex shader 1.1 when asked", GFXDEVTYPE_HAL, GFXVP_HARDWARE, 0xFFFE0101u, true, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        GFXCaps caps;
        caps.deviceType = c.deviceType;
        caps.vertexShaderVersion = c.vertexShader;
        CDrawManager::SetDeviceRequirements(false, c.required, false);
        EXPECT_EQ(CDrawManager::AcceptDeviceFirst(caps, c.vertexProcessing, 0, 0), c.first);
        EXPECT_EQ(CDrawManager::AcceptDeviceSecond(caps, c.vertexProcessing, 0, 0), c.second);
    }
    CDrawManager::SetDeviceRequirements(false, false, false);
}
