/*
 * Runs the draw manager's task queue and frame loop on a real graphics thread, and checks what is
 * left after it stops. Tasks and scene nodes post semaphores from that thread, so the tests wait
 * for events instead of sleeping, and they read most results only after StopGraphicsThread, when
 * nothing changes them any more. The tests of the reload task start no thread: they call
 * RunTaskPass themselves, which makes the number of passes exact.
 */
#include "engine/GraphicsThread.h"

#include "engine/Core/EventSem.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/ReloadGraphicTask.h"
#include "engine/Renderer/Handles/GraphicWrapper.h"
#include "engine/SceneNode.h"
#include "engine/SceneNodeRegistry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Generous: the waits end as soon as the thread has done its part.
constexpr uint32_t WAIT_MS = 20000;

// Records where it ran and signals each performance.
class CSignalTask : public CDrawManagerTask
{
public:
    explicit CSignalTask(uint32_t runsNeeded) : m_RunsNeeded(runsNeeded) {}

    // Everything is recorded before the post, so a test woken by m_Performed sees the values of
    // this run. The task may still be unfinished then; m_Done is the signal that it has completed.
    // Returning false keeps the task queued for another performance.
    bool PerformTask() override
    {
        m_OnGraphicsThread = IsGraphicsThread();
        m_Thread = std::this_thread::get_id();
        const uint32_t runs = ++m_Runs;
        m_Performed.Post();
        return runs >= m_RunsNeeded;
    }
    void OnComplete() override { m_Done.Post(); }

    uint32_t m_RunsNeeded;
    // Atomic, like the two fields below, because the graphics thread writes them while the test's
    // thread may read them.
    std::atomic<uint32_t> m_Runs{0};
    std::atomic<bool> m_OnGraphicsThread{false};
    std::atomic<std::thread::id> m_Thread{};
    EventSem m_Performed;
    EventSem m_Done;
};

// A node that says when it goes and, given a draw manager, how many frames
// had been drawn by then.
class CSignalNode : public CSceneNode
{
public:
    // The semaphore is required, since the destructor posts it without a check. The frame count is
    // stored only when both other pointers are given.
    explicit CSignalNode(EventSem* gone, const CDrawManager* drawManager = nullptr,
                         std::atomic<uint32_t>* framesAtGone = nullptr)
        : m_Gone(gone), m_DrawManager(drawManager), m_FramesAtGone(framesAtGone)
    {
    }
    ~CSignalNode() override
    {
        // Stored before the post, otherwise the waiting test could read the counter before it is
        // set.
        if (m_DrawManager != nullptr && m_FramesAtGone != nullptr) {
            m_FramesAtGone->store(m_DrawManager->GetFramesRendered());
        }
        m_Gone->Post();
    }

private:
    EventSem* m_Gone;
    const CDrawManager* m_DrawManager;        // borrowed
    std::atomic<uint32_t>* m_FramesAtGone;    // borrowed
};

// A handle whose device object can never be made.
class CUnloadableGraphic : public CGraphicWrapper
{
public:
    HRESULT CreateResource() override { return E_FAIL; }
};

// Stops the thread even when a failed ASSERT has left a test early, and after a test that already
// stopped it. The collection then clears the nodes that only the registry still holds, so that
// they do not count in the next test.
class GraphicsThreadTest : public NullDrawManagerTest
{
protected:
    ~GraphicsThreadTest() override
    {
        drawManager.StopGraphicsThread();
        CollectUnusedSceneNodes(1);
    }
};
} // namespace

TEST_F(GraphicsThreadTest, OnlyTheGraphicsThreadPerformsTasksAndDrawsFrames)
{
    ASSERT_EQ(Start(), S_OK);
    RecordGraphicsThread();
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    EXPECT_TRUE(drawManager.IsGraphicsThreadEnabled());
    EXPECT_EQ(drawManager.StartGraphicsThread(), E_FAIL);   // one thread only

    // Two runs are needed: the first returns false and the task stays queued, the second completes
    // it. That makes 2 runs but 1 attempt, as the first performance is not counted as one.
    SmartPtr<CSignalTask> task(new CSignalTask(2));
    drawManager.AddTask(task.Get());
    ASSERT_EQ(task->m_Done.WaitOn(WAIT_MS), 1);
    drawManager.StopGraphicsThread();

    EXPECT_EQ(task->m_Runs.load(), 2u);
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_EQ(task->GetAttempts(), 1u);
    EXPECT_TRUE(task->m_OnGraphicsThread.load());
    EXPECT_NE(task->m_Thread.load(), std::this_thread::get_id());
    EXPECT_GT(drawManager.GetFramesRendered(), 0u);
    // Compared after the stop, so no frame can be drawn between reading the two counters. Each
    // frame drawn must have been presented exactly once.
    EXPECT_EQ(device->GetPresentCount(), drawManager.GetFramesRendered());
    // Stopped, the draw manager is this thread's again.
    EXPECT_TRUE(IsGraphicsThread());
    EXPECT_FALSE(drawManager.IsGraphicsThreadRunning());
}

TEST_F(GraphicsThreadTest, EndingWithUnfinishedTasksSaysHowMany)
{
    ASSERT_EQ(Start(), S_OK);
    CTestLog log;
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    // Needs so many runs that it is still queued when the thread stops.
    SmartPtr<CSignalTask> task(new CSignalTask(1000000));
    drawManager.AddTask(task.Get());
    // Waits for one performance, so the thread has certainly taken up the task before it is told
    // to end.
    ASSERT_EQ(task->m_Performed.WaitOn(WAIT_MS), 1);
    drawManager.StopGraphicsThread();
    EXPECT_EQ(log.Count("WARNING: Gfx Thread is ending but 1 tasks remain"), 1u);
    EXPECT_FALSE(task->IsCompleted());
    // The stop leaves the unfinished task in the queue with the draw manager's reference.
    // Releasing the tasks drops it, and only the test's own remains.
    drawManager.ReleaseAllTasks();
    EXPECT_EQ(task->GetRefCount(), 1);
}

// Before a stop the thread may be let finish what was queued for it: the
// wait ends as soon as the queue is empty, and gives up after its time on a
// task that never finishes, which the stop then reports as before.
TEST_F(GraphicsThreadTest, AStopCanWaitForTheQueuedTasksButNotForever)
{
    ASSERT_EQ(Start(), S_OK);
    CTestLog log;
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    std::vector<SmartPtr<CSignalTask>> tasks;
    // The tasks need 1 to 5 performances, so they finish at different times and the wait has to
    // outlast the slowest.
    for (uint32_t runs = 1; runs <= 5; ++runs) {
        tasks.emplace_back(new CSignalTask(runs));
        drawManager.AddTask(tasks.back().Get());
    }
    EXPECT_TRUE(drawManager.WaitForQueuedTasks(WAIT_MS));
    for (const SmartPtr<CSignalTask>& task : tasks) {
        EXPECT_TRUE(task->IsCompleted());
    }
    SmartPtr<CSignalTask> endless(new CSignalTask(1000000));
    drawManager.AddTask(endless.Get());
    EXPECT_FALSE(drawManager.WaitForQueuedTasks(50));
    drawManager.StopGraphicsThread();
    // Only the endless task is counted; the five finished ones have left the queue.
    EXPECT_EQ(log.Count("WARNING: Gfx Thread is ending but 1 tasks remain"), 1u);
    // Without the thread there is nothing to wait for.
    EXPECT_FALSE(drawManager.WaitForQueuedTasks(WAIT_MS));
    drawManager.ReleaseAllTasks();
    // With the queue empty the answer is true even though no thread runs. The false just before
    // came from the endless task that was still queued.
    EXPECT_TRUE(drawManager.WaitForQueuedTasks(0));
}

TEST_F(GraphicsThreadTest, StartNeedsADevice)
{
    // Start() is not called here, so the draw manager has no device. The failed start must also
    // leave the thread marked as not enabled.
    EXPECT_EQ(drawManager.StartGraphicsThread(), E_FAIL);
    EXPECT_FALSE(drawManager.IsGraphicsThreadEnabled());
}

TEST_F(GraphicsThreadTest, LoopLetsGoOfNodesOnlyTheRegistryHolds)
{
    ASSERT_EQ(Start(), S_OK);
    EventSem gone;
    std::atomic<uint32_t> framesAtGone{0};
    // The test keeps no reference to this node, so the registry is its only holder and the loop
    // may collect it. The node registered next is also held by the test and has to survive.
    RegisterSceneNode(new CSignalNode(&gone, &drawManager, &framesAtGone));
    SmartPtr<CSceneNode> kept(new CSceneNode());
    RegisterSceneNode(kept.Get());
    ASSERT_EQ(GetRegisteredSceneNodeCount(), 2u);
    const uint32_t framesBefore = drawManager.GetFramesRendered();
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    // The first collection comes after the 181st pass has drawn its frame.
    ASSERT_EQ(gone.WaitOn(WAIT_MS), 1);
    drawManager.StopGraphicsThread();
    // The node reads the frame counter in its destructor, on its way out of the registry. 181
    // shows that the frame of the collecting pass was drawn before the nodes were let go.
    EXPECT_EQ(framesAtGone.load() - framesBefore, 181u);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 1u);
    EXPECT_EQ(kept->GetRefCount(), 2);
}

TEST(GraphicsThread, CollectsAtThe181stCountedPassThenEvery180)
{
    struct SCase { uint32_t pass; bool collects; };
    // Collecting passes are one past a multiple of 180: 181, 361 and 541. Pass 1 would fit that
    // pattern too but is left out, as are 180 and 360.
    const SCase cases[] = {{0, false}, {1, false}, {180, false}, {181, true}, {182, false},
                           {360, false}, {361, true}, {541, true}, {540, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pass);
        EXPECT_EQ(CGraphicsThread::IsSceneNodeCollectionPass(c.pass), c.collects);
    }
}

TEST(ReloadGraphicTask, GivesUpAfterTenFailedLoads)
{
    // With the thread the first performance is the first pass's; without
    // it AddTask performs it once and only the retries count as attempts.
    struct SCase { const char* name; bool graphicsThread; uint32_t passes; uint32_t attempts; };
    // Both rows end at 10 failed loads. With the flag set, 10 passes make them all; without it
    // AddTask makes the first and 9 passes the rest. The attempts are one fewer than the passes in
    // each row, 9 and 8.
    const SCase cases[] = {{"graphics thread", true, 10, 9}, {"main thread", false, 9, 8}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawManager drawManager;
        // Only sets the flag; no thread is started, and the test runs the passes itself.
        drawManager.SetGraphicsThreadEnabled(c.graphicsThread);
        SmartPtr<CUnloadableGraphic> graphic(new CUnloadableGraphic());
        graphic->SetName("Gfx/Missing.png");
        SmartPtr<CReloadGraphicTask> task(new CReloadGraphicTask(graphic.Get()));
        EXPECT_STREQ(task->GetTaskName(), "ReloadGraphicTask_Gfx/Missing.png");
        CTestLog log;
        drawManager.AddTask(task.Get());
        // Runs all passes but the last, so that giving up one pass too early fails here and one
        // pass too late fails below. In the second row that is 1 load in AddTask plus 8 here,
        // which leaves the tenth for the final pass.
        for (uint32_t pass = 1; pass < c.passes; ++pass) {
            drawManager.RunTaskPass();
            ASSERT_FALSE(task->IsCompleted()) << "pass " << pass;
        }
        drawManager.RunTaskPass();
        EXPECT_TRUE(task->IsCompleted());
        EXPECT_EQ(task->GetAttempts(), c.attempts);
        EXPECT_EQ(task->GetFailedLoads(), 10u);
        EXPECT_EQ(drawManager.GetTaskCount(), 0u);
        EXPECT_EQ(log.Count("CReloadGraphicTask: Failed 10 attempts to load graphic: Gfx/Missing.png.  The task "
                            "will now be terminated."),
                  1u);
        EXPECT_FALSE(graphic->IsLoaded());
    }
}

TEST(ReloadGraphicTask, LoadedOrMissingGraphicCompletesAtOnce)
{
    CDrawManager drawManager;
    SmartPtr<CReloadGraphicTask> none(new CReloadGraphicTask(nullptr));
    EXPECT_STREQ(none->GetTaskName(), "ReloadGraphicTask");
    // No pass is run in this test: without the graphics thread AddTask performs the task itself,
    // and a task without a graphic has nothing to load.
    drawManager.AddTask(none.Get());
    EXPECT_TRUE(none->IsCompleted());
    SmartPtr<CUnloadableGraphic> loaded(new CUnloadableGraphic());
    // Only the flag is set. A real load of this graphic would fail, so 0 failed loads below shows
    // that none was tried.
    loaded->SetLoaded(true);
    SmartPtr<CReloadGraphicTask> task(new CReloadGraphicTask(loaded.Get()));
    drawManager.AddTask(task.Get());
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_EQ(task->GetFailedLoads(), 0u);
}
