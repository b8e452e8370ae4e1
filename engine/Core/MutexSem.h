#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A mutex that the owning thread may request again (each Request needs its
// Release). Guards the log file and other single-writer resources.
//
// Threads: every method may be called from any thread; m_Lock guards m_Owner
// and m_Depth.
class MutexSem
{
public:
    // The error word's value when the mutex could not be made.
    static constexpr uint16_t ERROR_CREATE = 1008;

    MutexSem() = default;
    MutexSem(const MutexSem&) = delete;
    MutexSem& operator=(const MutexSem&) = delete;

    // Waits without limit until the calling thread owns the mutex.
    void Request();
    // 1 when taken without waiting, 0 when another thread holds it.
    int RequestIfFree();
    // A Release by a thread that does not own the mutex is refused with an
    // "ERROR: " line and changes nothing.
    void Release();
    // 1 when another thread holds the mutex now. A mutex held by the calling
    // thread itself reads as 0.
    int IsOwned() const;

    uint16_t GetError() const { return m_Error; }

private:
    mutable std::mutex m_Lock;
    std::condition_variable m_Freed;
    uint32_t m_Owner = 0xFFFFFFFFu;   // engine thread id of the owner
    uint32_t m_Depth = 0;             // Requests not yet Released by the owner
    uint16_t m_Error = 0;
};
