#include "engine/DrawManagerTask.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CStepTask : public CDrawManagerTask
{
public:
    CStepTask(std::string name, bool finishes, std::vector<std::string>* trace, int readyAnswer = 0)
        : m_Name(std::move(name)), m_Finishes(finishes), m_Trace(trace), m_ReadyAnswer(readyAnswer)
    {
    }

    bool PerformTask() override
    {
        m_Trace->push_back(m_Name);
        return m_Finishes;
    }
    void OnComplete() override { m_Trace->push_back(m_Name + " complete"); }
    int CompleteIfReady() override { return m_ReadyAnswer; }

    void SetFinishes(bool finishes) { m_Finishes = finishes; }

private:
    std::string m_Name;
    bool m_Finishes;
    std::vector<std::string>* m_Trace;
    int m_ReadyAnswer;
};

// Follow-ups that do not finish go to the one draw manager.
class DrawManagerTaskTest : public ::testing::Test
{
protected:
    void SetUp() override { SetDrawManager(&m_DrawManager); }
    void TearDown() override { SetDrawManager(nullptr); }

    CDrawManager m_DrawManager;
    std::vector<std::string> m_Trace;
};
} // namespace

TEST_F(DrawManagerTaskTest, CompletingRunsTheChainInOrder)
{
    SmartPtr<CStepTask> first(new CStepTask("first", true, &m_Trace));
    SmartPtr<CStepTask> second(new CStepTask("second", true, &m_Trace));
    SmartPtr<CStepTask> third(new CStepTask("third", true, &m_Trace));
    first->SetTaskId(7);
    first->AppendFollowUpTask(second.Get());
    first->AppendFollowUpTask(third.Get());   // goes to the end of the chain
    EXPECT_EQ(second->GetTaskId(), 7);
    EXPECT_EQ(second->GetRefCount(), 2);

    first->Complete();
    first->Complete();   // once only
    const std::vector<std::string> expected = {"first complete", "second", "second complete", "third",
                                               "third complete"};
    EXPECT_EQ(m_Trace, expected);
    EXPECT_FALSE(first->HasFollowUpTask());
    EXPECT_EQ(second->GetRefCount(), 1);   // the chain let go
    EXPECT_EQ(m_DrawManager.GetTaskCount(), 0u);
}

TEST_F(DrawManagerTaskTest, UnfinishedFollowUpIsQueuedForTheNextPass)
{
    m_DrawManager.SetGraphicsThreadEnabled(true);
    SmartPtr<CStepTask> first(new CStepTask("first", true, &m_Trace));
    SmartPtr<CStepTask> waiting(new CStepTask("waiting", false, &m_Trace));
    SmartPtr<CStepTask> other(new CStepTask("other", false, &m_Trace));
    m_DrawManager.AddTask(first.Get());
    m_DrawManager.AddTask(other.Get());
    first->AppendFollowUpTask(waiting.Get());
    EXPECT_EQ(waiting->GetTaskId(), 0);   // chained: its task's id

    m_DrawManager.RunTaskPass();
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"first", "first complete", "waiting", "other"}));
    // Queued anew, it takes the queue's next id, after every earlier task.
    EXPECT_EQ(waiting->GetTaskId(), 2);
    ASSERT_EQ(m_DrawManager.GetTaskCount(), 1u);   // the follow-up waits in the queue
    EXPECT_EQ(m_DrawManager.GetTask(0), other.Get());

    waiting->SetFinishes(true);
    m_DrawManager.RunTaskPass();
    EXPECT_TRUE(waiting->IsCompleted());
    EXPECT_EQ(waiting->GetRefCount(), 1);
}

TEST_F(DrawManagerTaskTest, ChainRefusesLoopsAndReadyTasks)
{
    SmartPtr<CStepTask> first(new CStepTask("first", true, &m_Trace));
    SmartPtr<CStepTask> second(new CStepTask("second", true, &m_Trace));
    SmartPtr<CStepTask> ready(new CStepTask("ready", true, &m_Trace, 1));
    first->AppendFollowUpTask(nullptr);
    first->AppendFollowUpTask(first.Get());
    EXPECT_FALSE(first->HasFollowUpTask());
    first->AppendFollowUpTask(second.Get());
    first->AppendFollowUpTask(second.Get());   // already chained
    first->AppendFollowUpTask(ready.Get());    // finished at once: not chained
    EXPECT_EQ(second->GetRefCount(), 2);
    EXPECT_EQ(ready->GetRefCount(), 1);
    EXPECT_FALSE(second->HasFollowUpTask());
    EXPECT_STREQ(first->GetTaskName(), "Unknown DrawManagerTask");
}
