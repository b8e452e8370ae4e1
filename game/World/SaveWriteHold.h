#pragma once

#include <cstdint>

class CThread;

// While a save of the world is written off the game thread (the autosave on
// the computer-player thread), the game thread's frames go on drawing but
// neither deliver events nor update the world: a handler or a frame step
// running half-way through the write would leave the saved game with half
// of its change. What a held frame would have done waits: the events stay
// queued and the first frame after the write delivers them and updates the
// world again.
//
// Threads: the writer on any thread; the passes on the game thread. A writer
// waits for the pass under way to end, and a pass never waits for a writer
// (it is skipped instead), so the game thread cannot be stopped by a save.
// Both are re-entrant on one thread: a pass may open inside a pass, and a
// writer may write inside a pass on the game thread (turns run inline).
// Lock order: the hold comes before the world's delivery, save and turn
// locks.

// The game thread's side: one delivery of events or one update of the world.
class CWorldUpdatePass
{
public:
    CWorldUpdatePass();
    ~CWorldUpdatePass();
    CWorldUpdatePass(const CWorldUpdatePass&) = delete;
    CWorldUpdatePass& operator=(const CWorldUpdatePass&) = delete;

    // False while a save is being written: the caller leaves the world as it
    // is this frame.
    bool IsOpen() const { return m_Open; }

private:
    bool m_Open = false;
};

// The writer's side, for the scope of one write.
class CSaveWriteHold
{
public:
    // Waits for the game thread's pass under way to end. With a thread, a
    // stop request of that thread ends the wait without the hold.
    explicit CSaveWriteHold(const CThread* thread = nullptr);
    // The held frames run again.
    ~CSaveWriteHold();
    CSaveWriteHold(const CSaveWriteHold&) = delete;
    CSaveWriteHold& operator=(const CSaveWriteHold&) = delete;

    // False only when the thread was asked to stop before the hold was had.
    bool IsHeld() const { return m_Held; }

private:
    bool m_Held = false;
};

// A writer waits for the hold or holds it; any thread.
bool IsSaveWriteHeld();
// Sleeps until no writer waits or holds (at once when none does). For the
// headless frame loops, whose frames would only be skipped meanwhile. Not
// on a thread that holds the hold itself.
void WaitForSaveWritesToEnd();
