/*
 * Implements a re-entrant mutex that spins briefly before it sleeps. The owner id and depth sit on
 * top of a plain std::mutex, which is locked at the first hold and unlocked at the last. Every
 * successful lock or try_lock needs its own unlock.
 */
#include "engine/Core/SpinningRecursiveMutex.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadSanitizerHooks.h"

namespace
{
// About 5 microseconds of trying before a sleep: longer than the holds the
// mutex is made for, shorter than a sleep and wake-up.
#if defined(SUNDERMOOR_TSAN)
constexpr int SPIN_TRIES = 0;
#else
constexpr int SPIN_TRIES = 100;
#endif
// Spacing out the tries keeps waiting threads from hammering the mutex's cache line; 100 tries
// make at most 400 pauses.
constexpr int PAUSES_PER_TRY = 4;

// Lets the other hardware thread of the core run while this one waits.
void PauseBriefly()
{
    for (int i = 0; i < PAUSES_PER_TRY; ++i) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }
}
} // namespace

CSpinningRecursiveMutex::~CSpinningRecursiveMutex()
{
    ForgetDestroyedMutex(&m_Mutex);
}

void CSpinningRecursiveMutex::lock()
{
    const std::thread::id self = std::this_thread::get_id();
    if (m_Owner.load(std::memory_order_relaxed) == self) {
        ++m_Depth;
        return;
    }
    for (int i = 0; i < SPIN_TRIES; ++i) {
        if (m_Mutex.try_lock()) {
            TakeOwnership(self);
            return;
        }
        PauseBriefly();
    }
    // Reached when the tries run out, or directly when SPIN_TRIES is 0.
    m_Mutex.lock();
    TakeOwnership(self);
}

bool CSpinningRecursiveMutex::try_lock()
{
    const std::thread::id self = std::this_thread::get_id();
    if (m_Owner.load(std::memory_order_relaxed) == self) {
        ++m_Depth;
        return true;
    }
    if (!m_Mutex.try_lock()) {
        return false;
    }
    TakeOwnership(self);
    return true;
}

void CSpinningRecursiveMutex::unlock()
{
    if (m_Owner.load(std::memory_order_relaxed) != std::this_thread::get_id() || m_Depth == 0) {
        EchoDebugMessage("ERROR: CSpinningRecursiveMutex::unlock: the calling thread does not hold the mutex");
        return;
    }
    if (--m_Depth == 0) {
        // Must come before the release: later, it could erase the next holder's id, and that
        // thread's nested lock would then wait for itself.
        m_Owner.store(std::thread::id(), std::memory_order_relaxed);
        m_Mutex.unlock();
    }
}

void CSpinningRecursiveMutex::TakeOwnership(std::thread::id self)
{
    // Call only with m_Mutex just acquired; that hold is what protects the plain m_Depth.
    m_Owner.store(self, std::memory_order_relaxed);
    m_Depth = 1;
}
