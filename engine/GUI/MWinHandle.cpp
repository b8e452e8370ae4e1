/*
 * Links a window to its handles through a small counted record, so neither side needs to know when
 * the other goes. The window holds one reference and each non-empty handle another; ending the
 * life nulls the pointer under the lock, and whoever drops the last reference frees the record.
 */
#include "engine/GUI/MWinHandle.h"

#include "engine/GUI/MWin.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

struct SMWinLife
{
    std::mutex lock;                  // held by each CUse and by the window's end
    MWin* window = nullptr;           // written on the main thread only, under the lock
    std::atomic<uint32_t> references{1};
};

namespace
{
SMWinLife* AddLifeReference(SMWinLife* life)
{
    if (life != nullptr) {
        life->references.fetch_add(1, std::memory_order_relaxed);
    }
    return life;
}

void ReleaseLife(SMWinLife* life)
{
    // fetch_sub returns the count before the drop, so 1 means this was the last reference; acq_rel
    // makes other threads' earlier writes visible before the delete.
    if (life != nullptr && life->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete life;
    }
}
} // namespace

SMWinLife* BeginMWinLife(MWin* window)
{
    SMWinLife* life = new (std::nothrow) SMWinLife();
    if (life != nullptr) {
        life->window = window;
    }
    return life;
}

void EndMWinLife(SMWinLife* life)
{
    if (life == nullptr) {
        return;
    }
    {
        // The inner scope unlocks before ReleaseLife, which may destroy the mutex along with the
        // record.
        std::lock_guard<std::mutex> hold(life->lock);
        life->window = nullptr;
    }
    ReleaseLife(life);
}

CMWinHandle::CMWinHandle(MWin* window)
    : m_Life(AddLifeReference(window != nullptr ? window->GetLifeRecord() : nullptr))
{
}

CMWinHandle::CMWinHandle(const CMWinHandle& other) : m_Life(AddLifeReference(other.m_Life)) {}

CMWinHandle& CMWinHandle::operator=(const CMWinHandle& other)
{
    if (m_Life != other.m_Life) {
        SMWinLife* const old = m_Life;
        m_Life = AddLifeReference(other.m_Life);
        ReleaseLife(old);
    }
    return *this;
}

CMWinHandle::~CMWinHandle()
{
    ReleaseLife(m_Life);
}

MWin* CMWinHandle::Get() const
{
    return m_Life != nullptr ? m_Life->window : nullptr;
}

void CMWinHandle::Reset(MWin* window)
{
    *this = CMWinHandle(window);
}

CMWinHandle::CUse::CUse(const CMWinHandle& handle) : m_Life(handle.m_Life), m_Window(nullptr)
{
    // Takes no reference, so the handle must keep its record until this ends. The mutex is not
    // recursive: never nest two uses of one window on a thread.
    if (m_Life != nullptr) {
        m_Life->lock.lock();
        m_Window = m_Life->window;
    }
}

CMWinHandle::CUse::~CUse()
{
    if (m_Life != nullptr) {
        m_Life->lock.unlock();
    }
}
