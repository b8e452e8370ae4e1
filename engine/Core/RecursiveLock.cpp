#include "engine/Core/RecursiveLock.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SharedRecursiveLock.h"
#include "engine/Core/ThreadId.h"
#include "engine/Core/ThreadSanitizerHooks.h"
#include "engine/Core/WorkCounts.h"

CRecursiveLock::~CRecursiveLock()
{
    ForgetDestroyedMutex(&m_Section);
}

void CRecursiveLock::Lock()
{
    const uint32_t self = GetCurrentThreadId();
    if (m_Owner.load() == self) {
        m_Count.fetch_add(1);
        return;
    }
    // Counted from the owner seen before the wait, never by trying the
    // mutex first: ThreadSanitizer learns lock order from blocking locks
    // only, and a try that succeeds would hide an inversion from it. The
    // count may miss a hold that begins just after the look.
    if (m_Owner.load(std::memory_order_relaxed) != INVALID_THREAD_ID) {
        AddWorkCount(EWorkCount::LockWaits);
    }
    m_Section.lock();
    m_Owner.store(self);
    m_Count.store(1);
}

void CRecursiveLock::Unlock()
{
    if (m_Owner.load() != GetCurrentThreadId()) {
        EchoDebugMessage("ERROR: CRecursiveLock::Unlock: calling thread %u does not hold the lock",
                         GetCurrentThreadId());
        return;
    }
    if (m_Count.fetch_sub(1) - 1 == 0) {
        m_Owner.store(INVALID_THREAD_ID);
        m_Section.unlock();
    }
}

bool CRecursiveLock::IsHeldByCurrentThread() const
{
    return m_Owner.load() == GetCurrentThreadId();
}

CRecursiveLockGuard::CRecursiveLockGuard(CRecursiveLock* lock) : m_Lock(lock)
{
    if (m_Lock != nullptr) {
        m_Lock->Lock();
    }
}

CRecursiveLockGuard::CRecursiveLockGuard(CRecursiveLock& lock) : CRecursiveLockGuard(&lock)
{
}

CRecursiveLockGuard::CRecursiveLockGuard(CSharedRecursiveLock& lock) : m_SharedLock(&lock)
{
    m_SharedLock->Lock();
}

CRecursiveLockGuard::~CRecursiveLockGuard()
{
    if (m_Lock != nullptr) {
        m_Lock->Unlock();
    }
    if (m_SharedLock != nullptr) {
        m_SharedLock->Unlock();
    }
}
