#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

// A re-entrant mutex for locks that many threads take at once and hold for
// a few hundred nanoseconds: the definition lists the loading threads look
// names up in and append to. A thread that finds it held tries again for a
// few microseconds before it sleeps. std::recursive_mutex sleeps at once,
// and with four loading threads the sleeps and wake-ups of a held list cost
// more than the holds themselves.
//
// Meets the standard Lockable requirements, for std::lock_guard and
// std::unique_lock. Under ThreadSanitizer it blocks at once: the sanitizer
// learns lock order from blocking locks only.
//
// Threads: any thread. The depth is written only by the holder; a thread
// finds its own id in m_Owner only while it holds the lock, which makes the
// unguarded re-entry test safe.
class CSpinningRecursiveMutex
{
public:
    CSpinningRecursiveMutex() = default;
    ~CSpinningRecursiveMutex();
    CSpinningRecursiveMutex(const CSpinningRecursiveMutex&) = delete;
    CSpinningRecursiveMutex& operator=(const CSpinningRecursiveMutex&) = delete;

    void lock();
    bool try_lock();
    // An unlock by a thread that does not hold the mutex is refused with an
    // "ERROR: " line: it would otherwise release another thread's hold.
    void unlock();

private:
    void TakeOwnership(std::thread::id self);

    std::mutex m_Mutex;                     // held once per holder, whatever the depth
    std::atomic<std::thread::id> m_Owner{}; // the holder, or no thread
    uint32_t m_Depth = 0;                   // the holder's recursion depth
};
