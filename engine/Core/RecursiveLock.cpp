#include "engine/Core/RecursiveLock.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadId.h"

void CRecursiveLock::Lock()
{
    const uint32_t self = GetCurrentThreadId();
    if (m_Owner.load() == self) {
        m_Count.fetch_add(1);
        return;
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

CRecursiveLockGuard::~CRecursiveLockGuard()
{
    if (m_Lock != nullptr) {
        m_Lock->Unlock();
    }
}
