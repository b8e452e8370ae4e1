/*
 * Implements the re-entrant readers-writer lock over one pthread rwlock. Write holds are tracked
 * in the lock by owner and depth, read holds in a per-thread slot table, so nested holds only
 * change a counter. The rwlock itself is touched when a thread's first hold begins, its last one
 * ends, or a write interrupts a read.
 */
#include "engine/Core/SharedRecursiveLock.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadId.h"
#include "engine/Core/WorkCounts.h"

#include <array>

namespace
{
struct SReadSlot
{
    const CSharedRecursiveLock* lock = nullptr;
    int32_t depth = 0;   // 0: the slot is free
};

thread_local std::array<SReadSlot, CSharedRecursiveLock::READ_SLOTS> t_ReadSlots;
// Shared by all threads and locks, so the full table is reported once per process.
std::atomic<bool> g_SlotsFullReported{false};

SReadSlot* FindReadSlot(const CSharedRecursiveLock* lock)
{
    for (SReadSlot& slot : t_ReadSlots) {
        if (slot.depth > 0 && slot.lock == lock) {
            return &slot;
        }
    }
    return nullptr;
}

SReadSlot* FindFreeReadSlot()
{
    for (SReadSlot& slot : t_ReadSlots) {
        if (slot.depth == 0) {
            return &slot;
        }
    }
    return nullptr;
}
} // namespace

CSharedRecursiveLock::CSharedRecursiveLock()
{
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
    // In glibc the plain PREFER_WRITER kind still lets readers pass a waiting writer; this kind
    // does not. In return, a thread must not read-lock the rwlock twice, which the slot table
    // ensures.
    pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&m_Section, &attributes);
    pthread_rwlockattr_destroy(&attributes);
}

CSharedRecursiveLock::~CSharedRecursiveLock()
{
    pthread_rwlock_destroy(&m_Section);
}

void CSharedRecursiveLock::Lock()
{
    const uint32_t self = GetCurrentThreadId();
    // Only this thread stores its own id, so the relaxed test is exact.
    if (m_Owner.load(std::memory_order_relaxed) == self) {
        // A separate load and store is enough, as only the write holder changes the count.
        m_Count.store(m_Count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return;
    }
    // A writer that kept its read would wait for itself.
    SReadSlot* read = FindReadSlot(this);
    // Only the rwlock is let go. The slot keeps its depth, which tells Unlock to take the read
    // back.
    if (read != nullptr) {
        pthread_rwlock_unlock(&m_Section);
    }
    if (m_Owner.load(std::memory_order_relaxed) != INVALID_THREAD_ID) {
        AddWorkCount(EWorkCount::LockWaits);
    }
    pthread_rwlock_wrlock(&m_Section);
    m_Owner.store(self, std::memory_order_relaxed);
    m_Count.store(1, std::memory_order_relaxed);
}

void CSharedRecursiveLock::Unlock()
{
    const uint32_t self = GetCurrentThreadId();
    if (m_Owner.load(std::memory_order_relaxed) != self) {
        EchoDebugMessage("ERROR: CSharedRecursiveLock::Unlock: calling thread %u does not hold the lock for writing",
                         self);
        return;
    }
    const int32_t depth = m_Count.load(std::memory_order_relaxed) - 1;
    m_Count.store(depth, std::memory_order_relaxed);
    if (depth > 0) {
        return;
    }
    // Cleared while the rwlock is still held; afterwards it could wipe out the id of the next
    // writer.
    m_Owner.store(INVALID_THREAD_ID, std::memory_order_relaxed);
    pthread_rwlock_unlock(&m_Section);
    // The read this write hold interrupted is taken back.
    if (FindReadSlot(this) != nullptr) {
        // One read lock restores the whole nesting: a read depth of 2 before the write is still 2
        // in the slot. Another writer may get in first, so this can block.
        pthread_rwlock_rdlock(&m_Section);
    }
}

void CSharedRecursiveLock::LockShared()
{
    const uint32_t self = GetCurrentThreadId();
    if (m_Owner.load(std::memory_order_relaxed) == self) {
        m_Count.store(m_Count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return;
    }
    if (SReadSlot* read = FindReadSlot(this)) {
        ++read->depth;
        return;
    }
    // Chosen before blocking, so that a full table can fall back to a write hold.
    SReadSlot* slot = FindFreeReadSlot();
    if (slot == nullptr) {
        if (!g_SlotsFullReported.exchange(true)) {
            EchoDebugMessage("ERROR: CSharedRecursiveLock: thread %u reads more than %d such locks at once; "
                             "the further ones are held for writing",
                             self, READ_SLOTS);
        }
        // Lock records this thread as owner, so the matching UnlockShared ends in Unlock and needs
        // no slot.
        Lock();
        return;
    }
    if (m_Owner.load(std::memory_order_relaxed) != INVALID_THREAD_ID) {
        AddWorkCount(EWorkCount::LockWaits);
    }
    pthread_rwlock_rdlock(&m_Section);
    // Filled only once the read is held, since a used slot means a hold to the other methods.
    slot->lock = this;
    slot->depth = 1;
}

void CSharedRecursiveLock::UnlockShared()
{
    // Inside the thread's write hold a read was counted as a write.
    if (m_Owner.load(std::memory_order_relaxed) == GetCurrentThreadId()) {
        Unlock();
        return;
    }
    SReadSlot* read = FindReadSlot(this);
    if (read == nullptr) {
        EchoDebugMessage("ERROR: CSharedRecursiveLock::UnlockShared: calling thread %u does not hold the lock",
                         GetCurrentThreadId());
        return;
    }
    if (--read->depth == 0) {
        read->lock = nullptr;
        pthread_rwlock_unlock(&m_Section);
    }
}

bool CSharedRecursiveLock::IsHeldByCurrentThread() const
{
    // True for write holds only; a thread that merely reads gets false.
    return m_Owner.load(std::memory_order_relaxed) == GetCurrentThreadId();
}

int32_t CSharedRecursiveLock::GetReadDepthOfCurrentThread() const
{
    // Reads begun inside a write hold are in m_Count and do not show here, while a read that the
    // write interrupted keeps its slot and does.
    const SReadSlot* read = FindReadSlot(this);
    return read != nullptr ? read->depth : 0;
}
