#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class MWin;

// The windows closed and not deleted yet. MWin::Close hides a window and
// adds it here, so that a window may close itself from inside its own
// callback and every routing pass of the frame can still skip it; a pass
// once a frame deletes them.
//
// A normal pass ages every pending window by one and deletes each whose age
// is below the delay: detached from its parent first (under the parent's
// lock), then its children, then the window. With the delay at 5 a closed
// window goes at the first pass after Close; with 0 nothing is deleted (the
// game's shut-down). Only 0 and 5 are accepted: any other delay would keep
// closed windows for ever. A pass with normal 0 empties the list without
// deleting anything.
//
// A pending window deleted by other means (its parent's DeleteAllChildren,
// the game's shut-down) leaves the list in its destructor: no window is
// deleted twice.
//
// Threads: main thread; m_Lock (re-entrant: a destructor may close another
// window or leave the list during a pass) guards the list.
class CMWinDeletionList
{
public:
    static constexpr uint32_t DEFAULT_DELAY = 5;

    // The one list of the process.
    static CMWinDeletionList& Get();

    // Appends a closing window (age 1); a window already pending is left.
    void Add(MWin* window);
    // Nulls the window's entry; nothing when it is not pending.
    void Remove(MWin* window);
    // The deletion pass (normal non-zero) or the emptying (0).
    void Run(int normal);
    // 0 or 5; anything else logs a "WARNING: " and takes 5.
    void SetDelay(uint32_t delay);
    uint32_t GetDelay() const;
    // Live entries.
    size_t GetPendingCount() const;
    bool IsPending(const MWin* window) const;

private:
    CMWinDeletionList() = default;

    mutable std::recursive_mutex m_Lock;
    std::vector<MWin*> m_Pending;   // owned once closed; null for one deleted elsewhere
    uint32_t m_Delay = DEFAULT_DELAY;
};

void RunDeferredDeletion(int normal);
void SetDeferredDeleteDelay(uint32_t delay);
