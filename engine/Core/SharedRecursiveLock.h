#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>

// A re-entrant readers-writer lock, for state that many threads search at
// once and few change: the sector mapper's object filings. The computer
// players' turn threads search the map side by side; with one exclusive lock
// they queued behind each other on every tile look-up.
//
// Both kinds of hold are re-entrant on their thread. A read inside the
// thread's own write hold counts as a further write hold (the thread already
// excludes everyone). A write asked for inside the thread's own read hold
// lets that read go while it waits and takes it back when the write hold
// ends: the state may have changed between, as it may under any re-entrant
// lock whose holder changes what it walks. Holds end in the reverse order of
// their taking (the guards below).
//
// A thread's read depth per lock is kept in a small table of its own; a
// thread that reads more than READ_SLOTS such locks at once takes the
// further ones for writing, with an "ERROR: " line the first time.
//
// Threads: any thread. The writer and the write depth are written only by
// the write holder (as CRecursiveLock). A Lock or LockShared that finds a
// writer of another thread counts a lock wait (WorkCounts.h) before it
// blocks; a writer held up by readers alone is not counted.
class CSharedRecursiveLock
{
public:
    static constexpr int32_t READ_SLOTS = 8;

    CSharedRecursiveLock();
    ~CSharedRecursiveLock();
    CSharedRecursiveLock(const CSharedRecursiveLock&) = delete;
    CSharedRecursiveLock& operator=(const CSharedRecursiveLock&) = delete;

    // Blocks until the calling thread holds the lock for writing.
    void Lock();
    // An Unlock by a thread without a write hold is refused with an
    // "ERROR: " line.
    void Unlock();
    // Blocks until the calling thread holds the lock for reading.
    void LockShared();
    // An UnlockShared by a thread without a hold is refused with an
    // "ERROR: " line.
    void UnlockShared();

    bool IsHeldByCurrentThread() const;
    // Read holds of the calling thread (0 inside its write hold).
    int32_t GetReadDepthOfCurrentThread() const;

private:
    std::atomic<uint32_t> m_Owner{0xFFFFFFFFu};   // engine thread id of the writer
    std::atomic<int32_t> m_Count{0};              // write depth of the writer
    // Writers first: with readers first, the turn threads' steady searches
    // kept a waiting writer out for long stretches. A thread's nested reads
    // never come back here (its read table counts them), so a writer
    // waiting between two of them cannot block it.
    pthread_rwlock_t m_Section;
};

// Holds a lock for reading for the life of a scope.
class CSharedReadGuard
{
public:
    explicit CSharedReadGuard(CSharedRecursiveLock& lock) : m_Lock(lock) { m_Lock.LockShared(); }
    ~CSharedReadGuard() { m_Lock.UnlockShared(); }
    CSharedReadGuard(const CSharedReadGuard&) = delete;
    CSharedReadGuard& operator=(const CSharedReadGuard&) = delete;

private:
    CSharedRecursiveLock& m_Lock;
};

// Holds a lock for writing for the life of a scope.
class CSharedWriteGuard
{
public:
    explicit CSharedWriteGuard(CSharedRecursiveLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~CSharedWriteGuard() { m_Lock.Unlock(); }
    CSharedWriteGuard(const CSharedWriteGuard&) = delete;
    CSharedWriteGuard& operator=(const CSharedWriteGuard&) = delete;

private:
    CSharedRecursiveLock& m_Lock;
};
