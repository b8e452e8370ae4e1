#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

class CSharedRecursiveLock;

// The re-entrant lock that guards state shared between threads: member lists
// of cities, players and units, the world's locks, the definition registries,
// the event centre's queues, the process list. The holder may lock again; it
// needs as many Unlock calls before another thread can enter.
//
// Threads: any thread. The owner and count are written only by the holder;
// a thread can find its own id in m_Owner only while it holds the lock, which
// makes the unguarded re-entry test safe. A Lock that finds another thread
// holding the lock counts a lock wait (WorkCounts.h) before it blocks.
class CRecursiveLock
{
public:
    CRecursiveLock() = default;
    ~CRecursiveLock();
    CRecursiveLock(const CRecursiveLock&) = delete;
    CRecursiveLock& operator=(const CRecursiveLock&) = delete;

    // Blocks until the calling thread holds the lock.
    void Lock();
    // An Unlock by a thread that does not hold the lock is refused with an
    // "ERROR: " line: it would otherwise release another thread's hold.
    void Unlock();

    bool IsHeldByCurrentThread() const;

private:
    std::atomic<uint32_t> m_Owner{0xFFFFFFFFu};   // engine thread id of the holder
    std::atomic<int32_t> m_Count{0};              // recursion depth of the holder
    std::mutex m_Section;                         // held once per holder, whatever the depth
};

// Holds a lock for the life of a scope. A null lock is allowed and does nothing.
// A readers-writer lock (SharedRecursiveLock.h) is held for writing: what
// took the plain lock before keeps its exclusion.
class CRecursiveLockGuard
{
public:
    explicit CRecursiveLockGuard(CRecursiveLock* lock);
    explicit CRecursiveLockGuard(CRecursiveLock& lock);
    explicit CRecursiveLockGuard(CSharedRecursiveLock& lock);
    ~CRecursiveLockGuard();
    CRecursiveLockGuard(const CRecursiveLockGuard&) = delete;
    CRecursiveLockGuard& operator=(const CRecursiveLockGuard&) = delete;

private:
    CRecursiveLock* m_Lock = nullptr;
    CSharedRecursiveLock* m_SharedLock = nullptr;
};
