#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SmartPtr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CAnimationQueue;
class CAnimationQueueEntry;

// Told of every entry a queue takes and of every clear: how a developer tool
// prints what a node was last told to play, entries that have long finished
// included. Called with the queue's lock held, on the thread that queues.
class IAnimationQueueObserver
{
public:
    virtual ~IAnimationQueueObserver() = default;
    virtual void OnEntryQueued(const CAnimationQueue* queue, CAnimationQueueEntry* entry) = 0;
    virtual void OnQueueCleared(const CAnimationQueue* queue) = 0;
};

// Borrowed; null takes it away. One for the program, set by a tool before
// any node animates and taken away before the observer goes.
void SetAnimationQueueObserver(IAnimationQueueObserver* observer);

// What one animation node has been told to play: entries in the order they
// were queued, each waiting for its delay, then starting, cross-fading and
// looping animations on the node's controllers until it finishes. The node
// advances the queue once a frame before it samples its skeletons; finished
// entries leave the list at the next purge (every update with interval 0).
//
// Threads: Add, Clear, Update and GetLongestDuration take m_Lock, which
// guards m_Entries. Entry callbacks run inside Update with the lock held; the
// lock is re-entrant, so a callback may queue further entries (they join the
// walk of the same update) or clear the queue (the walk then ends).
class CAnimationQueue : public CCoreRefCount
{
public:
    CAnimationQueue() = default;
    // Clear: unfinished entries are stopped, so they drop their listeners.
    ~CAnimationQueue() override;
    CAnimationQueue(const CAnimationQueue&) = delete;
    CAnimationQueue& operator=(const CAnimationQueue&) = delete;

    // Holds a reference on the entry; null is ignored.
    void Add(CAnimationQueueEntry* entry);
    // OnStop for every unfinished entry, then every entry released.
    void Clear();
    // The node that owns the queue is going: every entry forgets it (see
    // CAnimationQueueEntry), then the queue is cleared.
    void Abandon();
    // dt in seconds. An entry's follow-up, when it has one, is taken from it,
    // advanced by 0 and appended at the end of the list.
    void Update(float dt);
    // Seconds: the largest GetDuration of the unfinished entries (which
    // initialises them), 0 when none. The node is idle below 0.0001.
    float GetLongestDuration();
    // Entries held, finished ones not yet purged included.
    size_t GetEntryCount();

    // Updates between purges of finished entries; 0 purges at every update.
    void SetPurgeInterval(int32_t interval) { m_PurgeInterval = interval; }

private:
    std::vector<SmartPtr<CAnimationQueueEntry>> m_Entries;   // insertion order
    CRecursiveLock m_Lock;
    int32_t m_PurgeInterval = 0;
    int32_t m_UpdateCounter = 0;
};
