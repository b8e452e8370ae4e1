/*
 * Checks the work the engine passes to the draw manager as tasks: retries of an effect's
 * initialisation, operations queued from another thread and the clear of a dropped engine. Most
 * tests enable the draw manager's graphics thread to make work wait, then step the queue
 * themselves with RunTaskPass and look at the engine before and after. With the graphics thread
 * left off, queued operations take effect before the call returns. The last test steps no queue
 * and checks what a full shutdown reports and empties.
 */
#include "engine/DXSasEngine/DXSASEngineTasks.h"

#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DXSasEngine/DXSASUserDefinedSemantic.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/DXSasEngine/DXSASEngineFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Searched for in the log as it stands, two spaces included; if the task's wording changes, the
// check for zero hits would go on passing and only the check for one would fail.
constexpr const char* DXSAS_TERMINATING_LINE = "CDXSASInitEffectTask failed 10 attempts.  Terminating task.";

class DXSASEngineTasksTest : public DXSASEngineFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because InitEngine writes into m_Folder and calls m_Engine. A fatal
        // failure in here keeps the test body from running.
        DXSASEngineFixture::SetUp();
        InitEngine();
    }

    // Tasks waiting in the queue or the working list.
    uint32_t Waiting() { return drawManager.GetTasksWaiting(); }
};
} // namespace

TEST_F(DXSASEngineTasksTest, AnEffectThatNeverLoadsIsTriedElevenTimes)
{
    drawManager.SetGraphicsThreadEnabled(true);
    // Not marked loaded anywhere in this test, so the first try and the retries after it fail.
    SmartPtr<CEffectWrapper> loading(new CEffectWrapper());
    CTestLog log;
    ASSERT_EQ(m_Engine->AddEffectNow(loading.Get(), "Blur", 1), S_OK);
    // The first try was AddEffectNow's own; ten more follow, one a pass.
    for (int pass = 1; pass < 10; ++pass) {
        drawManager.RunTaskPass();
    }
    // Nine passes have made tries two to ten, and the task must still be waiting: the failure that
    // ends it is that of the tenth pass, the eleventh try in all.
    ASSERT_EQ(drawManager.GetTaskCount(), 1u);
    EXPECT_STREQ(drawManager.GetTask(0)->GetTaskName(), "DXSASInitEffectTask");
    EXPECT_EQ(log.Count(DXSAS_TERMINATING_LINE), 0u);
    drawManager.RunTaskPass();
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_EQ(log.Count(DXSAS_TERMINATING_LINE), 1u);
    // The effect stays in its engine, uninitialised.
    EXPECT_EQ(m_Engine->GetEffectCount(), 1u);
    // The enabled count follows the flag given to AddEffectNow, not whether the effect could be
    // initialised.
    EXPECT_EQ(m_Engine->GetEnabledEffectCount(), 1);
}

TEST_F(DXSASEngineTasksTest, TheRetryStopsOnceTheFileHasLoaded)
{
    drawManager.SetGraphicsThreadEnabled(true);
    SmartPtr<CEffectWrapper> loading(new CEffectWrapper());
    CTestLog log;
    ASSERT_EQ(m_Engine->AddEffectNow(loading.Get(), "Blur", 1), S_OK);
    drawManager.RunTaskPass();
    drawManager.RunTaskPass();
    ASSERT_EQ(Waiting(), 1u);
    // Loaded without an effect object: there is nothing to read, and the
    // effect's initialisation succeeds.
    loading->SetLoaded(true);
    drawManager.RunTaskPass();
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_EQ(log.Count("CDXSASInitEffectTask"), 0u);
}

TEST_F(DXSASEngineTasksTest, QueuedOperationsRunWhereTheyAreQueuedWithoutAGraphicsThread)
{
    SmartPtr<CEffectWrapper> wrapper(new CEffectWrapper());
    wrapper->SetLoaded(true);
    ASSERT_EQ(m_Engine->AddEffect(wrapper.Get(), "Blur", 0), S_OK);
    ASSERT_EQ(m_Engine->EnableEffect("Blur", 1), S_OK);
    m_Engine->AddUserDefinedCommand("SetRenderMode", nullptr, nullptr);
    EXPECT_EQ(m_Engine->GetEffectCount(), 1u);
    EXPECT_EQ(m_Engine->GetEnabledEffectCount(), 1);
    EXPECT_EQ(m_Engine->GetUserDefinedCommandCount(), 1u);
    EXPECT_EQ(Waiting(), 0u);

    // Without a draw manager nothing is queued and the call says so.
    SetDrawManager(nullptr);
    EXPECT_EQ(m_Engine->EnableEffect("Blur", 0), E_FAIL);
    SetDrawManager(&drawManager);
    EXPECT_EQ(m_Engine->GetEnabledEffectCount(), 1);
}

TEST_F(DXSASEngineTasksTest, UIValuesFromAnotherThreadApplyAfterTheEnable)
{
    SmartPtr<CEffectWrapper> wrapper = Wrapper(R"(
  <Parameter name="Amount" type="float" value="0.5">
    <Annotation name="UIName" type="string" value="Amount"/>
    <Annotation name="UIMin" type="float" value="0"/>
    <Annotation name="UIMax" type="float" value="1"/>
  </Parameter>)");
    // Added while no draw manager can queue a retry, then given its
    // parameters by hand: the scripts play no part here.
    SetDrawManager(nullptr);
    ASSERT_EQ(m_Engine->AddEffectNow(wrapper.Get(), "Sepia", 0), S_OK);
    SetDrawManager(&drawManager);
    SmartPtr<IGFXEffect> object;
    object.Attach(wrapper->GetEffectObject());
    ASSERT_EQ(Effect("Sepia")->LoadParameters(object.Get(), m_Engine.Get()), 1);

    drawManager.SetGraphicsThreadEnabled(true);
    std::thread game([&]() {
        m_Engine->EnableEffect("Sepia", 1);
        m_Engine->SetEffectUIParameterValueFloat("Sepia", "Amount", 0.25f);
    });
    // Joined before anything is read, so both operations are in the queue and the test reads no
    // value while the other thread runs.
    game.join();
    const auto amount = [&]() {
        // Starts at a value the parameter is not given here, so a read that fails can't pass for
        // 0.5 or 0.25.
        float value = -1.0f;
        Parameter(wrapper.Get(), "Amount")->GetFloat(&value);
        return value;
    };
    EXPECT_EQ(m_Engine->GetEnabledEffectCount(), 0);
    EXPECT_FLOAT_EQ(amount(), 0.5f);
    drawManager.RunTaskPass();
    EXPECT_EQ(m_Engine->GetEnabledEffectCount(), 1);
    EXPECT_FLOAT_EQ(amount(), 0.25f);
    EXPECT_EQ(Waiting(), 0u);
}

TEST_F(DXSASEngineTasksTest, ADroppedEngineLivesUntilItsClearTaskHasRun)
{
    SmartPtr<CEffectWrapper> wrapper(new CEffectWrapper());
    wrapper->SetLoaded(true);
    ASSERT_EQ(m_Engine->AddEffectNow(wrapper.Get(), "Blur", 1), S_OK);
    drawManager.SetGraphicsThreadEnabled(true);
    m_Engine.Reset();
    ReleaseUnusedDXSASObjects();
    // The registry let go; the queued clear task holds the engine, and the
    // engine its effect.
    EXPECT_EQ(GetDXSASObjectCount(EDXSASRegistry::Engines), 0u);
    ASSERT_EQ(Waiting(), 1u);
    ReleaseUnusedDXSASObjects();
    EXPECT_EQ(GetDXSASObjectCount(EDXSASRegistry::Effects), 1u);
    // Running the task lets the engine go, and with it the engine's hold on the effect. The
    // registry's own reference stays until the next collection, which is why one follows before
    // the counts.
    drawManager.RunTaskPass();
    EXPECT_EQ(Waiting(), 0u);
    ReleaseUnusedDXSASObjects();
    EXPECT_EQ(GetDXSASObjectCount(EDXSASRegistry::Effects), 0u);
    EXPECT_EQ(GetDXSASObjectCount(EDXSASRegistry::RenderTargetSets), 0u);
}

TEST_F(DXSASEngineTasksTest, ShutdownReportsOnlyTheEngineTheViewStillHolds)
{
    SmartPtr<CEffectWrapper> wrapper(new CEffectWrapper());
    wrapper->SetLoaded(true);
    ASSERT_EQ(m_Engine->AddEffectNow(wrapper.Get(), "Blur", 1), S_OK);
    m_Engine->PushRenderTargetSet();
    // The engine's own semantic goes with it; the one the test keeps is
    // reported by its name.
    SmartPtr<CDXSASUserDefinedSemantic> kept;
    kept.Attach(CreateDXSASUserDefinedSemantic("Glow", GFXVector4(), CDXSASUserDefinedSemantic::VALUE_FLOAT));
    SmartPtr<CDXSASUserDefinedSemantic> given;
    given.Attach(CreateDXSASUserDefinedSemantic("Haze", GFXVector4(), CDXSASUserDefinedSemantic::VALUE_FLOAT));
    m_Engine->AddUserDefinedSemantic(given.Get());
    // From here only the engine and the registry hold Haze, whereas Glow keeps the test's
    // reference.
    given.Reset();
    CTestLog log;
    ReleaseAllDXSASObjects();
    EXPECT_EQ(log.Count("CDXSASManager ERROR: DXSAS Engine leaked. 1 Refs"), 1u);
    EXPECT_EQ(log.Count("CDXSASManager ERROR: DXSAS User Defined Semantic Glow leaked. 1 Refs"), 1u);
    // Two in all: neither the effect, the render target sets nor Haze may be reported, since
    // nothing outside the engine and the registry holds them.
    EXPECT_EQ(log.Count("leaked"), 2u);
    // The engine object outlives the registry through the test's reference, so it can still be
    // asked, and must come back empty.
    EXPECT_EQ(m_Engine->GetEffectCount(), 0u);
    EXPECT_EQ(m_Engine->GetUserDefinedSemanticCount(), 0u);
}
