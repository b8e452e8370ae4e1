#include "engine/Animation/AnimationQueue.h"

#include "engine/Animation/AnimationQueueEntry.h"

#include <algorithm>
#include <atomic>

namespace
{
std::atomic<IAnimationQueueObserver*> g_AnimationQueueObserver{nullptr};
} // namespace

void SetAnimationQueueObserver(IAnimationQueueObserver* observer)
{
    g_AnimationQueueObserver.store(observer);
}

CAnimationQueue::~CAnimationQueue()
{
    Clear();
}

void CAnimationQueue::Add(CAnimationQueueEntry* entry)
{
    if (entry == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_Lock);
    m_Entries.emplace_back(entry);
    if (IAnimationQueueObserver* observer = g_AnimationQueueObserver.load()) {
        observer->OnEntryQueued(this, entry);
    }
}

void CAnimationQueue::Clear()
{
    CRecursiveLockGuard hold(m_Lock);
    // Taken out first: an entry stopped here may reach the queue again.
    std::vector<SmartPtr<CAnimationQueueEntry>> entries;
    entries.swap(m_Entries);
    if (IAnimationQueueObserver* observer = g_AnimationQueueObserver.load()) {
        observer->OnQueueCleared(this);
    }
    for (const SmartPtr<CAnimationQueueEntry>& entry : entries) {
        if (!entry->IsFinished()) {
            entry->OnStop();
        }
    }
}

void CAnimationQueue::Abandon()
{
    CRecursiveLockGuard hold(m_Lock);
    for (const SmartPtr<CAnimationQueueEntry>& entry : m_Entries) {
        entry->ForgetTarget();
    }
    Clear();
}

void CAnimationQueue::Update(float dt)
{
    ++m_UpdateCounter;
    const bool purge = m_UpdateCounter >= m_PurgeInterval;
    {
        CRecursiveLockGuard hold(m_Lock);
        std::vector<SmartPtr<CAnimationQueueEntry>> followUps;
        // By index, the size read each time: an entry's callbacks may add
        // entries (walked in this update too) or clear the list.
        size_t i = 0;
        while (i < m_Entries.size()) {
            // Held for the step: a callback that clears the queue must not
            // delete the entry it is running in.
            const SmartPtr<CAnimationQueueEntry> entry = m_Entries[i];
            if (!entry->IsFinished()) {
                entry->Update(dt);
            }
            if (entry->GetFollowUp() != nullptr) {
                SmartPtr<CAnimationQueueEntry> followUp;
                followUp.Attach(entry->TakeFollowUp());
                followUp->Update(0.0f);
                followUps.push_back(followUp);
            }
            if (purge && entry->IsFinished() && i < m_Entries.size() && m_Entries[i] == entry) {
                m_Entries.erase(m_Entries.begin() + std::ptrdiff_t(i));
                continue;
            }
            ++i;
        }
        for (SmartPtr<CAnimationQueueEntry>& followUp : followUps) {
            m_Entries.push_back(std::move(followUp));
        }
    }
    if (purge) {
        m_UpdateCounter = 0;
    }
}

float CAnimationQueue::GetLongestDuration()
{
    CRecursiveLockGuard hold(m_Lock);
    float longest = 0.0f;
    // A copy: GetDuration may initialise an entry, and its callbacks may
    // reach the queue.
    const std::vector<SmartPtr<CAnimationQueueEntry>> entries = m_Entries;
    for (const SmartPtr<CAnimationQueueEntry>& entry : entries) {
        if (!entry->IsFinished()) {
            longest = std::max(longest, entry->GetDuration());
        }
    }
    return longest;
}

size_t CAnimationQueue::GetEntryCount()
{
    CRecursiveLockGuard hold(m_Lock);
    return m_Entries.size();
}
