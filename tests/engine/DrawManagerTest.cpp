#include "engine/DrawManager.h"

#include "platform/gfx/GfxResult.h"
#include "platform/gfx/NullGfxDevice.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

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

class DrawManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Device = new platform::CNullGfxDevice();
        m_DrawManager.SetDevice(m_Device);
        m_Device->Release();   // the draw manager holds it now
    }

    HRESULT Start(uint32_t samples = 0)
    {
        bool windowed = true;
        return m_DrawManager.Initialize(nullptr, 1024, 768, windowed, samples);
    }

    CDrawManager m_DrawManager;
    platform::CNullGfxDevice* m_Device = nullptr;   // owned by m_DrawManager
    std::vector<std::string> m_Trace;
};
} // namespace

TEST_F(DrawManagerTest, InitializeReportsWhatTheDeviceGave)
{
    m_Device->SetMaxMultisampleCount(4);
    m_Device->SetDisplayModes({{800, 600}, {1024, 768}});
    bool windowed = false;
    uint32_t samples = 8;
    ASSERT_EQ(m_DrawManager.Initialize(nullptr, 1280, 720, windowed, samples), S_OK);
    EXPECT_EQ(samples, 4u);
    EXPECT_EQ(m_DrawManager.GetMultisampleCount(), 4u);
    int32_t width = 0;
    int32_t height = 0;
    m_DrawManager.GetScreenSize(width, height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    ASSERT_EQ(m_DrawManager.GetDisplayModes().size(), 2u);
    EXPECT_EQ(m_DrawManager.GetDisplayModes()[1], std::make_pair(1024u, 768u));
    EXPECT_FALSE(m_DrawManager.IsDeviceLost());
}

TEST_F(DrawManagerTest, FailedStartDrawsNothingAndCanBeRetried)
{
    m_Device->SetCreateResult(E_FAIL);
    EXPECT_EQ(Start(), E_FAIL);
    EXPECT_EQ(m_DrawManager.Render(), E_FAIL);
    EXPECT_EQ(m_Device->GetPresentCount(), 0u);

    // The retry at a safer size runs on the same kind of device.
    m_Device->SetCreateResult(S_OK);
    ASSERT_EQ(Start(), S_OK);
    EXPECT_EQ(m_DrawManager.Render(), S_OK);
    EXPECT_EQ(m_Device->GetPresentCount(), 1u);
}

TEST_F(DrawManagerTest, FrameClearsToTheBackgroundAndPresents)
{
    ASSERT_EQ(Start(), S_OK);
    EXPECT_EQ(m_DrawManager.RenderFrame(), S_OK);
    EXPECT_EQ(m_DrawManager.Render(true), S_OK);   // nested: no present
    EXPECT_EQ(m_Device->GetPresentCount(), 1u);
    EXPECT_EQ(m_DrawManager.GetFramesRendered(), 1u);
    EXPECT_NEAR(m_Device->GetLastClearColourValues()[0], 10.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m_Device->GetLastClearColourValues()[3], 1.0f);
}

TEST_F(DrawManagerTest, LostDeviceStopsFramesUntilValidated)
{
    ASSERT_EQ(Start(), S_OK);
    m_Device->SimulateDeviceLoss(true);
    EXPECT_EQ(m_DrawManager.Render(), platform::D3DERR_DEVICELOST);
    EXPECT_TRUE(m_DrawManager.IsDeviceLost());
    EXPECT_EQ(m_DrawManager.GetFramesRendered(), 0u);
    EXPECT_EQ(m_DrawManager.ValidateDevice(), E_FAIL);   // still lost: try later
    EXPECT_TRUE(m_DrawManager.IsDeviceLost());

    m_Device->SimulateDeviceLoss(false);
    EXPECT_EQ(m_DrawManager.ValidateDevice(), S_OK);
    EXPECT_FALSE(m_DrawManager.IsDeviceLost());
    EXPECT_EQ(m_DrawManager.Render(), S_OK);
    EXPECT_EQ(m_DrawManager.GetFramesRendered(), 1u);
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
    EXPECT_EQ(m_DrawManager.GetDevice(), nullptr);
    EXPECT_EQ(m_DrawManager.Render(), E_FAIL);
    m_DrawManager.Uninitialize();   // once only
}

TEST(DrawManagerGlobal, CreateReplacesAndDestroyClears)
{
    bool windowed = true;
    uint32_t samples = 0;
    // No window: the OpenGL device refuses, but the draw manager exists and
    // can be destroyed like any other.
    EXPECT_TRUE(FAILED(CreateDrawManager(nullptr, 1024, 768, windowed, samples, true)));
    CDrawManager* first = GetDrawManager();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsSoftwareVertexProcessing());
    DestroyDrawManager();
    EXPECT_EQ(GetDrawManager(), nullptr);
    DestroyDrawManager();   // nothing left: nothing happens
}
