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
// graphics thread, and loops: task pass, frame, and, every 180 counted
// frames from the 181st, the release of the scene nodes only the live
// registry still holds. While the device is lost it lets go of the display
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

    // Frames the loop has counted (not those skipped while paused or lost).
    uint32_t GetCountedFrames() const { return m_CountedFrames.load(); }

    // Whether the counted frame (1 for the first) is one after which the
    // scene nodes only the registry holds are let go: the 181st and every
    // 180th after it.
    static bool IsSceneNodeCollectionFrame(uint32_t countedFrame);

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
    std::atomic<uint32_t> m_CountedFrames{0};
};
