/*
 * Drives the game's draw manager over a null graphics device and reads the device's call records
 * to see what a frame really did. The fixture installs a null adapter, and Start builds a manager
 * with a hand-stepped frame limiter and a root node that counts its draws. Tests then call Render,
 * with true for a frame into a texture and false for one to the screen, and compare results with
 * the counters. Others cover work handed over from another thread, the loading of effects and
 * textures, and the start of the graphics thread, which the last test does through the game's own
 * initializer.
 */
#include "game/OrvaneDrawManager.h"

#include "platform/gfx/GfxResult.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManagerNode.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/DrawManagerTask.h"
#include "engine/GraphicsThread.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "game/MaterialTextureSet.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Core/WaitUntil.h"
#include "tests/engine/NullDrawManager.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/SteppedFrameLimiter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{
namespace fs = std::filesystem;

// The game's draw manager over the null device.
class CNullOrvaneDrawManager : public COrvaneDrawManager
{
public:
    CNullResourceRenderer* m_Made = nullptr;   // borrowed: the draw manager holds it

protected:
    // The reference taken by AddRef is the one passed out through renderer; the failure path gives
    // it back and passes out null. m_Made is set only on success and holds no reference of its
    // own.
    HRESULT CreateRenderer(platform::SWindow* window, IRenderer** renderer) override
    {
        auto* made = new CNullResourceRenderer();
        made->AddRef();
        if (FAILED(made->Create(window))) {
            made->Release();
            *renderer = nullptr;
            return E_FAIL;
        }
        m_Made = made;
        *renderer = made;
        return S_OK;
    }
};

// A root that counts its draws.
class CCountingNode : public CDrawManagerNode
{
public:
    // Makes no device calls, so the device's counters show just what the draw manager itself does.
    HRESULT Render(IRenderContext*) override
    {
        ++m_Draws;
        return S_OK;
    }
    int m_Draws = 0;
};

// Records the thread it ran on.
class CThreadTask : public CDrawManagerTask
{
public:
    bool PerformTask() override
    {
        m_Thread = std::this_thread::get_id();
        return true;
    }
    // Atomic because the graphics thread may write it while the test's thread reads it. Until the
    // task runs it holds the id of no thread, which also differs from the test's thread, so a
    // check for another thread must first wait for completion.
    std::atomic<std::thread::id> m_Thread{};
};

// Three floats of an effect parameter, or -1s.
struct SFloat3
{
    float v[3] = {-1.0f, -1.0f, -1.0f};
};

// Start is left to the tests, because some must put files and resource paths in place first and
// one creates its managers by another route.
class OrvaneDrawManagerTest : public ::testing::Test
{
protected:
    OrvaneDrawManagerTest() : previousFolder(fs::current_path())
    {
        adapter = new platform::CNullGfxAdapter();
        s_Adapter = adapter;
        // The lambda captures nothing and so reaches the adapter through the static s_Adapter.
        // Each call adds a reference for its taker, apart from the fixture's own, which the
        // destructor releases.
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            s_Adapter->AddRef();
            return s_Adapter;
        });
        fs::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        // Makes the test's thread the one that counts as the graphics thread; the tests that call
        // in from a std::thread depend on this.
        RecordGraphicsThread();
    }

    // The order matters: the manager is shut down while still the global one, the global pointer
    // is cleared before the object goes, and the factory is removed before the adapter it hands
    // out is released. Folders are removed through the error_code overload, so a failed removal
    // does not throw from the destructor.
    ~OrvaneDrawManagerTest() override
    {
        if (drawManager) {
            drawManager->Uninitialize();
        }
        SetDrawManager(nullptr);
        drawManager.reset();
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        s_Adapter = nullptr;
        adapter->Release();
        fs::current_path(previousFolder);
        std::error_code error;
        if (!folder.empty()) {
            fs::remove_all(folder, error);
        }
    }

    // A started draw manager with a stepped limiter and a counting root.
    void Start()
    {
        drawManager = std::make_unique<CNullOrvaneDrawManager>();
        SetDrawManager(drawManager.get());
        auto stepped = std::make_unique<CSteppedFrameLimiter>();
        // Taken before the move, which leaves stepped empty.
        limiter = stepped.get();
        drawManager->SetFrameLimiter(std::move(stepped));
        bool windowed = true;
        uint32_t samples = 0;
        ASSERT_EQ(drawManager->Initialize(nullptr, 1024, 768, windowed, samples), S_OK);
        // m_Made is filled by CreateRenderer, so it can be read only after Initialize has
        // succeeded.
        device = drawManager->m_Made->NullDevice();
        HandIn();
    }

    void HandIn()
    {
        // A new node starts at zero draws, so after a second HandIn root no longer carries the
        // count of the earlier tree.
        root = new CCountingNode();
        drawManager->SetNextRootNode(root);
    }

    uint32_t Calls(platform::ENullGfxCall call) const { return device->GetCall(call).count; }

    const fs::path& Folder()
    {
        // Made on first use. An empty path tells the destructor that there is nothing to remove,
        // and the process id keeps test processes running side by side out of each other's files.
        if (folder.empty()) {
            folder = fs::temp_directory_path() / ("sundermoor_odm_" + std::to_string(::getpid()));
            fs::create_directories(folder);
        }
        return folder;
    }

    inline static platform::CNullGfxAdapter* s_Adapter = nullptr;
    platform::CNullGfxAdapter* adapter = nullptr;   // one reference
    fs::path previousFolder;
    fs::path folder;
    std::unique_ptr<CNullOrvaneDrawManager> drawManager;
    CSteppedFrameLimiter* limiter = nullptr;       // borrowed: the draw manager owns it
    platform::CNullGfxDevice* device = nullptr;    // borrowed
    CCountingNode* root = nullptr;                 // borrowed: the draw manager holds it
};
} // namespace

// A skipped frame returns S_OK just like a drawn one; only the present and frame counts, both
// still 1, tell them apart.
TEST_F(OrvaneDrawManagerTest, AFrameNotDueDrawsNothing)
{
    Start();
    ASSERT_EQ(drawManager->Render(false), S_OK);
    EXPECT_EQ(device->GetPresentCount(), 1u);
    EXPECT_EQ(root->m_Draws, 1);
    // Within the same timer period, under 1/60 s later: 0, nothing drawn.
    limiter->AdvanceMs(5);
    EXPECT_EQ(drawManager->Render(false), S_OK);
    EXPECT_EQ(device->GetPresentCount(), 1u);
    EXPECT_EQ(drawManager->GetFramesRendered(), 1u);
    EXPECT_EQ(limiter->waitsMs.back(), 7u);
}

TEST_F(OrvaneDrawManagerTest, AFrameIntoATextureNeitherWaitsNorPresentsButCounts)
{
    Start();
    ASSERT_EQ(drawManager->Render(true), S_OK);
    EXPECT_TRUE(limiter->waitsMs.empty());
    EXPECT_EQ(Calls(platform::NULL_CALL_BEGIN_SCENE), 0u);
    EXPECT_EQ(Calls(platform::NULL_CALL_END_SCENE), 0u);
    EXPECT_EQ(Calls(platform::NULL_CALL_PRESENT), 0u);
    EXPECT_EQ(root->m_Draws, 1);
    // It counts toward the 30- and 60-frame collections.
    EXPECT_EQ(drawManager->GetFramesRendered(), 1u);
}

TEST_F(OrvaneDrawManagerTest, NothingToDrawIsEFail)
{
    Start();
    ASSERT_EQ(drawManager->Render(false), S_OK);
    // The tree went into a texture and no new one came: not for the screen.
    drawManager->SetRenderedToTexture(true);
    // Makes the next frame due. One that is not due returns S_OK without drawing, which would hide
    // the E_FAIL expected here.
    limiter->timerFired = true;
    EXPECT_EQ(drawManager->Render(false), E_FAIL);
    EXPECT_EQ(device->GetPresentCount(), 1u);
    EXPECT_EQ(drawManager->Render(true), S_OK);
    // One draw from the first screen frame and one from the texture frame; the refused frame
    // between them added none.
    EXPECT_EQ(root->m_Draws, 2);
    // A new tree clears the flag.
    HandIn();
    limiter->timerFired = true;
    EXPECT_EQ(drawManager->Render(false), S_OK);
    EXPECT_EQ(device->GetPresentCount(), 2u);
}

// When BeginScene is refused, the clear, the draw and EndScene are all left out, but the frame is
// still presented and Render returns S_OK.
TEST_F(OrvaneDrawManagerTest, AFailedBeginSceneStillPresents)
{
    Start();
    // A scene already begun: the frame's own BeginScene is refused.
    ASSERT_EQ(device->BeginScene(), S_OK);
    const uint32_t clears = device->GetClearCount();
    EXPECT_EQ(drawManager->Render(false), S_OK);
    EXPECT_EQ(device->GetClearCount(), clears);
    EXPECT_EQ(root->m_Draws, 0);
    EXPECT_EQ(Calls(platform::NULL_CALL_END_SCENE), 0u);
    EXPECT_EQ(Calls(platform::NULL_CALL_PRESENT), 1u);
    // Closes the scene the test itself opened. It comes after the check for zero EndScene calls,
    // which it would otherwise upset.
    device->EndScene();
}

TEST_F(OrvaneDrawManagerTest, AFrameClearsToTransparentBlackAtDepthZero)
{
    Start();
    ASSERT_EQ(drawManager->Render(false), S_OK);
    const platform::SNullGfxCallRecord& clear = device->GetCall(platform::NULL_CALL_CLEAR);
    EXPECT_EQ(clear.args[1], uint32_t(platform::D3DCLEAR_TARGET | platform::D3DCLEAR_ZBUFFER));
    EXPECT_EQ(clear.args[2], 0u);   // colour (0, 0, 0, 0)
    float depth = -1.0f;
    // The record keeps its arguments as 32-bit integers, so the depth's bits are copied back into
    // a float; a plain conversion would give the number those bits spell as an integer.
    std::memcpy(&depth, &clear.args[3], sizeof(depth));
    EXPECT_EQ(depth, 0.0f);
}

TEST_F(OrvaneDrawManagerTest, ALostDeviceIsReportedAndFlagged)
{
    Start();
    bool told = false;
    // The handler gets back the pointer registered with it, here the address of told, which has to
    // stay valid as long as the handler may be called.
    drawManager->SetDeviceLostHandler([](void* flag) { *static_cast<bool*>(flag) = true; }, &told);
    device->SimulateDeviceLoss(true);
    EXPECT_EQ(drawManager->Render(false), platform::D3DERR_DEVICELOST);
    EXPECT_TRUE(drawManager->IsDeviceLost());
    EXPECT_TRUE(told);
    EXPECT_EQ(drawManager->GetFramesRendered(), 0u);
    // The device is brought back before the fixture's destructor shuts the manager down.
    device->SimulateDeviceLoss(false);
}

TEST_F(OrvaneDrawManagerTest, OnlyFourOfFiveLightsReachTheEffects)
{
    // Of the three point-lit effects only the animation node's is there.
    std::ofstream effect(Folder() / "OrvaneAnimationNode.fxo");
    effect << "<Effect>\n  <Parameter name=\"iNumPointLights\" type=\"int\" value=\"0\"/>\n";
    for (int light = 0; light < 4; ++light) {
        effect << "  <Parameter name=\"vPointLightPosition" << light << "\" type=\"float\" columns=\"3\" value=\"0 0 0\"/>\n"
               << "  <Parameter name=\"colPointLightDiffuse" << light << "\" type=\"float\" columns=\"3\" value=\"0 0 0\"/>\n"
               << "  <Parameter name=\"fPointLightRange" << light << "\" type=\"float\" value=\"0\"/>\n";
    }
    effect << "</Effect>\n";
    // Flushes the text to disk before the manager loads the file; an unclosed stream could leave
    // it short.
    effect.close();
    AddResourceFilePath(Folder().string().c_str(), "*.fxo");
    Start();
    drawManager->LoadPointLightEffects();
    EXPECT_EQ(drawManager->GetTaskCount(), 0u);   // bound at once without the graphics thread
    EXPECT_EQ(drawManager->GetPointLightEffect(0).effect, nullptr);
    EXPECT_EQ(drawManager->GetPointLightEffect(2).effect, nullptr);
    // A reference to the manager's own entry, not a copy, so the release at the end of the test
    // shows up in it as null pointers.
    const SPointLightEffect& lit = drawManager->GetPointLightEffect(1);
    ASSERT_TRUE(lit.bound);
    ASSERT_NE(lit.lightCount, nullptr);

    // Light n gets x = n, red 0.1 * n and range 10 + n. The last slot, 3, must therefore read 3,
    // 0.3 and 13; a 4, 0.4 or 14 there would mean the fifth light had pushed out the fourth.
    for (int light = 0; light < 5; ++light) {
        const float position[3] = {float(light), 2.0f, 3.0f};
        const float colour[4] = {0.1f * float(light), 0.5f, 0.25f, 1.0f};
        drawManager->AddPointLight(position, colour, 10.0f + float(light));
    }
    drawManager->ApplyPointLights();
    EXPECT_EQ(drawManager->GetLightsPassed(), 4u);
    int32_t count = -1;
    lit.lightCount->GetInt(&count);
    EXPECT_EQ(count, 4);
    SFloat3 position;
    lit.position[3]->GetFloatArray(position.v, 3);
    EXPECT_EQ(position.v[0], 3.0f);
    SFloat3 colour;
    lit.colour[3]->GetFloatArray(colour.v, 3);
    EXPECT_FLOAT_EQ(colour.v[0], 0.3f);
    float range = -1.0f;
    lit.range[3]->GetFloat(&range);
    EXPECT_EQ(range, 13.0f);

    // The next frame has one light: the others keep their last values.
    drawManager->ClearPointLights();
    const float position0[3] = {7.0f, 7.0f, 7.0f};
    const float colour0[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    drawManager->AddPointLight(position0, colour0, 1.0f);
    drawManager->ApplyPointLights();
    lit.lightCount->GetInt(&count);
    // The count is what tells current slots from stale ones: slot 3 still reads 13 below, though
    // only slot 0 was written for this frame.
    EXPECT_EQ(count, 1);
    lit.range[3]->GetFloat(&range);
    EXPECT_EQ(range, 13.0f);
    lit.position[0]->GetFloatArray(position.v, 3);
    EXPECT_EQ(position.v[0], 7.0f);

    drawManager->ReleasePointLightEffects();
    EXPECT_EQ(lit.effect, nullptr);
    EXPECT_EQ(lit.lightCount, nullptr);
}

TEST_F(OrvaneDrawManagerTest, LightsAppliedOnAnotherThreadWaitForTheFrame)
{
    Start();
    const float position[3] = {1.0f, 2.0f, 3.0f};
    const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    drawManager->AddPointLight(position, colour, 5.0f);
    // Joined at once, so the call is over before the count is read: the 0 means the lights were
    // put off, not that the thread was slow.
    std::thread([this]() { drawManager->ApplyPointLights(); }).join();
    EXPECT_EQ(drawManager->GetLightsPassed(), 0u);
    ASSERT_EQ(drawManager->Render(false), S_OK);
    EXPECT_EQ(drawManager->GetLightsPassed(), 1u);
}

TEST_F(OrvaneDrawManagerTest, TheCursorIsPostedToTheDrawingThread)
{
    Start();
    CEmptyGameShell shell;
    SetBasicGameShell(&shell);
    RecordGraphicsThread();
    shell.SetMousePosition(120, 45);
    // Another thread touches no device: the position waits for the frame.
    std::thread([this]() { drawManager->ShowCursorAtMouse(); }).join();
    EXPECT_EQ(Calls(platform::NULL_CALL_SET_CURSOR_POSITION), 0u);
    // A frame into a texture is enough to carry out the waiting cursor move.
    ASSERT_EQ(drawManager->Render(true), S_OK);
    ASSERT_EQ(Calls(platform::NULL_CALL_SET_CURSOR_POSITION), 1u);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_CURSOR_POSITION).args[0], 120u);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_CURSOR_POSITION).args[1], 45u);
    // On the drawing thread it moves at once; without the hardware cursor never.
    shell.SetMousePosition(10, 20);
    drawManager->ShowCursorAtMouse();
    EXPECT_EQ(Calls(platform::NULL_CALL_SET_CURSOR_POSITION), 2u);
    shell.EnableHardwareCursor(0);
    drawManager->ShowCursorAtMouse();
    EXPECT_EQ(Calls(platform::NULL_CALL_SET_CURSOR_POSITION), 2u);
    // The shell lives on this test's stack, so the global pointer must be cleared before it goes.
    SetBasicGameShell(nullptr);
}

TEST_F(OrvaneDrawManagerTest, AMaterialLoadsItsSpecularAndNormalCompanions)
{
    // The normal map is missing: only that reference stays null.
    for (const char* name : {"Cloak.png", "Cloak_s.png"}) {
        // The text is no image, but Load only has to find the files and make the wrappers, so the
        // content is never decoded here.
        std::ofstream(Folder() / name) << "not read before the task pass";
    }
    AddResourceFilePath(Folder().string().c_str(), "*.png");
    Start();
    SMaterialTextureSet set;
    set.Load(nullptr);
    EXPECT_FALSE(set.HasAnyTexture());
    // The files lie directly in Folder(), so the lookup must succeed without the Units and Knight
    // folders of the requested name. The specular file is the same name with _s before the
    // extension.
    set.Load("Units\\Knight\\Cloak.png");
    EXPECT_NE(set.diffuse, nullptr);
    EXPECT_NE(set.specular, nullptr);
    EXPECT_EQ(set.normal, nullptr);
    EXPECT_TRUE(set.HasAnyTexture());
    CTextureWrapper* specular = set.GetSpecularTexture();
    ASSERT_EQ(specular, set.specular);
    // The getter returns a reference of its own, which the caller gives back; the set keeps its
    // reference until its own Release.
    specular->Release();
    EXPECT_EQ(set.GetNormalTexture(), nullptr);
    set.Release();
    EXPECT_FALSE(set.HasAnyTexture());
}

TEST_F(OrvaneDrawManagerTest, InitializeStartsTheGraphicsThreadOrFallsBack)
{
    CTestLog log;
    bool windowed = true;
    uint32_t samples = 0;
    // The thread cannot be made: logged, and the frames stay on this thread.
    CGraphicsThread::SetCreationFailsForTest(true);
    ASSERT_EQ(InitializeOrvaneDrawManager(nullptr, 800, 600, windowed, samples, true, false, -1), S_OK);
    // Switched off at once, so that just the first set-up meets the failure and the next can start
    // its thread.
    CGraphicsThread::SetCreationFailsForTest(false);
    CDrawManager* first = GetDrawManager();
    ASSERT_NE(dynamic_cast<COrvaneDrawManager*>(first), nullptr);
    EXPECT_EQ(log.Count("Graphics thread was enabled, but the thread failed to allocate. Disabling Gfx Thread"), 1u);
    EXPECT_FALSE(first->IsGraphicsThreadEnabled());
    SmartPtr<CThreadTask> here(new CThreadTask());
    first->AddTask(here.Get());
    // Can be read without waiting: with no graphics thread, AddTask runs the task before it
    // returns.
    EXPECT_EQ(here->m_Thread.load(), std::this_thread::get_id());

    // Again with a device: a new draw manager, and this time the thread runs.
    ASSERT_EQ(InitializeOrvaneDrawManager(nullptr, 800, 600, windowed, samples, true, false, -1), S_OK);
    CDrawManager* second = GetDrawManager();
    EXPECT_EQ(log.Count("GFX-THREAD: ENABLED"), 1u);
    EXPECT_TRUE(second->IsGraphicsThreadRunning());
    SmartPtr<CThreadTask> there(new CThreadTask());
    second->AddTask(there.Get());
    // Completion is awaited first because the task now runs on the other thread at a time of its
    // own choosing.
    EXPECT_TRUE(WaitUntil([&]() { return there->IsCompleted(); }, 20000));
    EXPECT_NE(there->m_Thread.load(), std::this_thread::get_id());
    DestroyDrawManager();
    EXPECT_EQ(log.Count("WARNING: Gfx Thread is ending"), 0u);
    // With the thread gone, the test's thread counts as the graphics thread again, and the last
    // set-up runs without a separate one.
    EXPECT_TRUE(IsGraphicsThread());

    ASSERT_EQ(InitializeOrvaneDrawManager(nullptr, 800, 600, windowed, samples, false, false, -1), S_OK);
    EXPECT_EQ(log.Count("GFX-THREAD: DISABLED"), 1u);
    DestroyDrawManager();
}
