#include "engine/Animation/AnimationQueue.h"

#include "engine/Animation/AnimationQueueEntry.h"
#include "engine/Core/SmartPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// An entry of a fixed duration that writes down each callback it gets and
// finishes on its own after finishAfter updates once active (never at -1).
class CQueueLogEntry : public CAnimationQueueEntry
{
public:
    CQueueLogEntry(std::vector<std::string>& log, const char* name, float delay, float duration, int finishAfter)
        : CAnimationQueueEntry(nullptr, delay), m_Log(log), m_Name(name), m_Duration(duration),
          m_FinishAfter(finishAfter)
    {
    }

    float GetDuration() override { return m_Duration; }
    void OnInitialize() override { Write("init"); }
    void OnStart() override
    {
        Write("start");
        FinishWhenDue();
    }
    void OnUpdate(float) override
    {
        Write("update");
        FinishWhenDue();
    }
    void OnFinish() override { Write("finish"); }
    void OnStop() override { Write("stop"); }
    void OnSkip() override { Write("skip"); }

private:
    void Write(const char* what) { m_Log.push_back(m_Name + " " + what); }
    void FinishWhenDue()
    {
        if (m_FinishAfter >= 0 && m_FinishAfter-- == 0) {
            Finish();
        }
    }

    std::vector<std::string>& m_Log;
    std::string m_Name;
    float m_Duration;
    int m_FinishAfter;
};
} // namespace

TEST(AnimationQueue, EntriesWaitStartInOrderAndLeaveWhenFinished)
{
    std::vector<std::string> log;
    CAnimationQueue queue;
    SmartPtr<CQueueLogEntry> now(new CQueueLogEntry(log, "now", 0.0f, 0.0f, 0));
    SmartPtr<CQueueLogEntry> later(new CQueueLogEntry(log, "later", 0.5f, 0.0f, 1));
    queue.Add(now.Get());
    queue.Add(later.Get());
    queue.Add(nullptr);
    EXPECT_EQ(queue.GetEntryCount(), 2u);

    // Delay 0 starts at the first update; the finished entry leaves in the same update.
    queue.Update(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"now init", "now start", "now finish"}));
    EXPECT_EQ(queue.GetEntryCount(), 1u);
    EXPECT_FLOAT_EQ(now->GetDelay(), 0.0f);

    log.clear();
    queue.Update(0.25f);   // 0.5 s: the delay has run out
    queue.Update(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"later init", "later start", "later update", "later finish"}));
    // Minus the delay is the time since the start.
    EXPECT_FLOAT_EQ(later->GetDelay(), -0.25f);
    EXPECT_EQ(queue.GetEntryCount(), 0u);
    // Nobody holds the queue's references any more: ours are the last.
    EXPECT_EQ(now->GetRefCount(), 1);
}

TEST(AnimationQueue, EntryWhoseSpanPassedBeforeItStartsFinishesUnstarted)
{
    std::vector<std::string> log;
    CAnimationQueue queue;
    SmartPtr<CQueueLogEntry> passed(new CQueueLogEntry(log, "passed", 0.5f, 3.5f, -1));
    SmartPtr<CQueueLogEntry> inside(new CQueueLogEntry(log, "inside", 0.5f, 3.5f, -1));
    CAnimationQueue other;
    queue.Add(passed.Get());
    other.Add(inside.Get());
    queue.Update(4.0f);   // the whole 3.5 s lie behind it
    other.Update(3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"passed init", "passed skip", "passed finish", "inside init",
                                             "inside start"}));
    EXPECT_TRUE(passed->IsFinished());
    EXPECT_FALSE(passed->IsActive());
    EXPECT_TRUE(inside->IsActive());
}

TEST(AnimationQueue, LongestDurationCountsUnfinishedEntries)
{
    std::vector<std::string> log;
    CAnimationQueue queue;
    EXPECT_FLOAT_EQ(queue.GetLongestDuration(), 0.0f);
    SmartPtr<CQueueLogEntry> shortOne(new CQueueLogEntry(log, "short", 0.0f, 1.0f, 0));
    SmartPtr<CQueueLogEntry> longOne(new CQueueLogEntry(log, "long", 1.0f, 2.0f, -1));
    queue.Add(shortOne.Get());
    queue.Add(longOne.Get());
    queue.SetPurgeInterval(10);
    EXPECT_FLOAT_EQ(queue.GetLongestDuration(), 2.0f);
    queue.Update(0.5f);
    // Finished but not purged yet: held, not counted.
    EXPECT_EQ(queue.GetEntryCount(), 2u);
    EXPECT_TRUE(shortOne->IsFinished());
    queue.Update(5.0f);
    EXPECT_FLOAT_EQ(queue.GetLongestDuration(), 0.0f);
}

TEST(AnimationQueue, ClearStopsOnlyUnfinishedEntriesAndFollowUpsJoinTheEnd)
{
    std::vector<std::string> log;
    SmartPtr<CQueueLogEntry> running(new CQueueLogEntry(log, "running", 0.0f, 0.0f, -1));
    SmartPtr<CQueueLogEntry> done(new CQueueLogEntry(log, "done", 0.0f, 0.0f, 0));
    SmartPtr<CQueueLogEntry> next(new CQueueLogEntry(log, "next", 0.0f, 0.0f, -1));
    {
        CAnimationQueue queue;
        queue.SetPurgeInterval(100);
        queue.Add(done.Get());
        queue.Add(running.Get());
        done->SetFollowUp(next.Get());
        queue.Update(0.1f);
        // The follow-up started with an update of 0 and stands last.
        EXPECT_EQ(log, (std::vector<std::string>{"done init", "done start", "done finish", "next init", "next start",
                                                 "running init", "running start"}));
        EXPECT_EQ(done->GetFollowUp(), nullptr);
        EXPECT_EQ(queue.GetEntryCount(), 3u);
        log.clear();
    }   // the queue goes: Clear
    EXPECT_EQ(log, (std::vector<std::string>{"running stop", "next stop"}));
    EXPECT_EQ(running->GetRefCount(), 1);
}
