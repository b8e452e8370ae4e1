#pragma once

#include "engine/Core/RecursiveLock.h"

#include <cstddef>
#include <vector>

class MWin;

// The update registry: every registered window that is shown (with all its
// ancestors) gets one tick a frame, the message 0x8042 with the elapsed
// milliseconds in param, through NotifySelfOrParent. Windows join and leave
// through MWin::RegisterForUpdates and MWin::UnregisterFromUpdates; a window
// that leaves (or closes, or is deleted) leaves a null entry that the next
// pass erases, so a window may unregister itself inside its own tick.
// Hidden windows stay registered and are skipped.
//
// Threads: main thread; m_Lock (re-entrant: a tick may register or
// unregister windows) guards the entries.
class CMWinTimerList
{
public:
    // The one registry of the process.
    static CMWinTimerList& Get();

    // Appends the window unless an entry holds it already.
    void Register(MWin* window);
    // Nulls the window's entry; nothing for a window not registered.
    void Unregister(MWin* window);
    // The timer pass: elapsed milliseconds = seconds * 1000, truncated.
    void Run(float seconds);
    // Entries, null ones included.
    size_t GetEntryCount() const;

private:
    CMWinTimerList() = default;

    mutable CRecursiveLock m_Lock;
    std::vector<MWin*> m_Windows;   // borrowed; null for a window that left
};

// Called by the shell once a frame when at least 0.001 s has gathered.
void RunGuiTimers(float seconds);
