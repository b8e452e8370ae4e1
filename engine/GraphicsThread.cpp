#include "engine/GraphicsThread.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Thread.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Core/ThreadId.h"
#include "engine/DrawManager.h"
#include "engine/SceneNodeRegistry.h"

#include "platform/gfx/IGfxDevice.h"
#include "platform/os/HResult.h"

#include <chrono>
#include <thread>

namespace
{
// The start event is waited for in short steps, so a thread that is never
// started can still be told to stop.
constexpr uint32_t START_WAIT_MS = 10;
// The 181st counted pass and every 180th after it, some three seconds
// apart: often enough that released nodes do not pile up, rarely enough
// that the walk of the registry costs nothing.
constexpr uint32_t COLLECTION_INTERVAL = 180;
std::atomic<bool> g_CreationFails{false};
// How long frames wait after a reset for the shell to queue its restore.
constexpr uint32_t RESTORE_WAIT_MS = 1000;
// The unfinished tasks a stop names in the log, at most.
constexpr uint32_t LISTED_UNFINISHED_TASKS = 8;
} // namespace

CGraphicsThread::CGraphicsThread(CDrawManager* drawManager) : m_DrawManager(drawManager)
{
}

CGraphicsThread::~CGraphicsThread()
{
    Stop();
}

int32_t CGraphicsThread::Start()
{
    if (m_Thread) {
        return E_FAIL;
    }
    m_StartEvent.Reset();
    m_RecordedEvent.Reset();
    m_CountedPasses = 0;
    if (g_CreationFails.load()) {
        return E_OUTOFMEMORY;
    }
    m_Thread = std::make_unique<CThread>(&CGraphicsThread::ThreadProc, this, 0, 0, 0);
    if (!m_Thread->IsValid()) {
        m_Thread.reset();
        return E_OUTOFMEMORY;
    }
    m_Thread->SetName("GfxThread");
    m_RunningThread = m_Thread.get();
    // Until the new thread has recorded itself, this thread would still pass
    // for the graphics thread and make device objects at once, without the
    // device it has just let go of.
    m_RecordedEvent.WaitOn();
    m_StartEvent.Post();
    return S_OK;
}

void CGraphicsThread::Stop()
{
    if (!m_Thread) {
        return;
    }
    m_Thread->Stop(1);
    // A loop still waiting for its start gets out of the wait and sees the stop.
    m_StartEvent.Post();
    m_Thread->Wait();
    m_RunningThread = nullptr;
    m_Thread.reset();
}

bool CGraphicsThread::IsRunning() const
{
    return m_Thread != nullptr;
}

bool CGraphicsThread::IsSceneNodeCollectionPass(uint32_t countedPass)
{
    return countedPass > COLLECTION_INTERVAL && (countedPass - 1) % COLLECTION_INTERVAL == 0;
}

void CGraphicsThread::SetCreationFailsForTest(bool fails)
{
    g_CreationFails = fails;
}

uint32_t CGraphicsThread::ThreadProc(void* argument)
{
    static_cast<CGraphicsThread*>(argument)->RunLoop();
    return 0;
}

void CGraphicsThread::WaitForResourceRestore(CThread* thread)
{
    for (uint32_t waited = 0; m_DrawManager->IsResourceRestorePending(); ++waited) {
        if (waited >= RESTORE_WAIT_MS || thread->IsStopRequested() != 0) {
            DebugMessage("WARNING: Gfx Thread draws again before the device's resources were restored");
            m_DrawManager->SetResourceRestorePending(false);
            return;
        }
        m_DrawManager->RunTaskPass(thread);
        if (m_DrawManager->IsResourceRestorePending()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

void CGraphicsThread::RunLoop()
{
    RecordGraphicsThread();
    m_ThreadId = GetCurrentThreadId();
    m_RecordedEvent.Post();
    while (m_StartEvent.WaitOn(START_WAIT_MS) == 0) {
        GiveupThreadTime();
    }
    CThread* thread = m_RunningThread.load();
    if (thread == nullptr) {
        DebugMessage("Gfx Thread failed to allocate, but thread is still trying to run - aborting");
        return;
    }
    platform::IGfxDevice* device = m_DrawManager->GetD3DDevice();
    if (device != nullptr && FAILED(device->AttachToCallingThread())) {
        EchoDebugMessage("ERROR: Gfx Thread could not take the display device: %s", device->GetLastError().c_str());
    }
    while (thread->isStopEventSignaled(0) == 0) {
        if (thread->isPauseEventSignaled(0) != 0) {
            thread->SetIsReadyToPause(1);
            GiveupThreadTime();
            continue;
        }
        // The main thread takes the graphics thread's place while it
        // restores a lost device: take it back for every pass.
        RecordGraphicsThread();
        m_DrawManager->RunTaskPass(thread);
        if (thread->isStopEventSignaled(0) != 0) {
            break;
        }
        // The game's steps between frames, on the thread that draws: the
        // render copies of the cameras are read by no one while they change.
        m_DrawManager->ReleaseEmptyBatchLinks();
        m_DrawManager->SnapshotSceneCameras();
        m_DrawManager->Render(false);
        if (m_DrawManager->IsDeviceLost()) {
            // The main thread resets the device meanwhile, and the device
            // can be current on one thread only: this one lets go of it
            // until the reset is over. A short sleep rather than a spin
            // keeps a core free for the main thread.
            if (device != nullptr) {
                device->DetachFromCallingThread();
            }
            m_DrawManager->SetLostDeviceReleased(true);
            while (m_DrawManager->IsDeviceLost() && thread->IsStopRequested() == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            m_DrawManager->SetLostDeviceReleased(false);
            if (device != nullptr && FAILED(device->AttachToCallingThread())) {
                EchoDebugMessage("ERROR: Gfx Thread could not take the display device back: %s",
                                 device->GetLastError().c_str());
            }
            RecordGraphicsThread();
            WaitForResourceRestore(thread);
            continue;
        }
        if (thread->isPauseEventSignaled(0) != 0) {
            thread->SetIsReadyToPause(1);
            GiveupThreadTime();
            continue;
        }
        const uint32_t counted = ++m_CountedPasses;
        if (IsSceneNodeCollectionPass(counted)) {
            CollectUnusedSceneNodes(0);
        }
    }
    if (device != nullptr) {
        device->DetachFromCallingThread();
    }
    const uint32_t remaining = m_DrawManager->GetTaskCount();
    if (remaining != 0) {
        DebugMessage("WARNING: Gfx Thread is ending but %ld tasks remain", long(remaining));
        // Which ones, so that a task that never finishes can be found.
        for (uint32_t index = 0; index < remaining && index < LISTED_UNFINISHED_TASKS; ++index) {
            if (const CDrawManagerTask* task = m_DrawManager->GetTask(index)) {
                DebugMessage("  unfinished: %s after %u attempts", task->GetTaskName(), task->GetAttempts());
            }
        }
    }
}
