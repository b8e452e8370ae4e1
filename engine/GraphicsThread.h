#pragma once

#include "engine/Core/EventSem.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CDrawManager;
class CThread;

// The thread that, when the command line asks for it, alone runs the draw
// manager's task pass and frames, so the main thread's frame never waits on
// the device. It starts when its start event is set, records itself as the
// graphics thread, and loops: task pass, frame, and, every 180th counted
// pass, the release of the scene nodes only the live registry still holds.
// The loop pauses cooperatively: told to pause it parks at its pause
// checks (CThread), never inside a task or a frame. While the device is lost it lets go of the display
// device (current on one thread at a time) and waits for the main thread to
// reset it (CDrawManager::ValidateDevice), then takes it back.
//
// Threads: Start and Stop on the main thread (the draw manager's);
// the loop on the thread itself; the counters are atomic.
class CGraphicsThread
{
public:
    // The draw manager is borrowed and outlives the thread (it stops it
    // before it releases its device).
    explicit CGraphicsThread(CDrawManager* drawManager);
    // Stop.
    ~CGraphicsThread();
    CGraphicsThread(const CGraphicsThread&) = delete;
    CGraphicsThread& operator=(const CGraphicsThread&) = delete;

    // S_OK once the thread runs and is recorded as the graphics thread;
    // E_OUTOFMEMORY when it could not be made.
    int32_t Start();
    // Asks the loop to stop after its current step and joins it.
    void Stop();
    bool IsRunning() const;
    // The loop's thread (a GetCurrentThreadId value) once it has recorded
    // itself; 0 before.
    uint32_t GetThreadId() const { return m_ThreadId.load(); }

    // Passes the loop has counted (not those paused or lost); a pass whose
    // frame the frame limiter skipped counts.
    uint32_t GetCountedPasses() const { return m_CountedPasses.load(); }

    // Whether the counted pass (1 for the first) is one after which the
    // scene nodes only the registry holds are let go: the 181st, then every
    // 180th (361, 541, ...).
    static bool IsSceneNodeCollectionPass(uint32_t countedPass);

    // Test hook: while set, Start fails as a thread that cannot be made does.
    static void SetCreationFailsForTest(bool fails);

private:
    static uint32_t ThreadProc(void* argument);
    void RunLoop();
    // After a reset: tasks only, until the shell's restore task has brought
    // the cache's objects back (or a second has passed, logged).
    void WaitForResourceRestore(CThread* thread);

    CDrawManager* m_DrawManager;          // borrowed
    std::unique_ptr<CThread> m_Thread;    // set before the start event is posted
    std::atomic<CThread*> m_RunningThread{nullptr};
    EventSem m_StartEvent;                // "ReadyToStartGfxThread"
    EventSem m_RecordedEvent;             // the loop has recorded itself as the graphics thread
    std::atomic<uint32_t> m_CountedPasses{0};
    std::atomic<uint32_t> m_ThreadId{0};
};
