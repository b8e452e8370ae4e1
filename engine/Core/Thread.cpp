#include "engine/Core/Thread.h"

#include "platform/os/Clock.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadId.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

// What the running thread and the object share. The thread holds its own
// reference, so a thread detached after its object is gone still finishes
// safely once its procedure returns.
struct SThreadState
{
    std::mutex lock;
    std::condition_variable changed;   // any of the fields below changed
    bool suspended = false;            // the thread parks at its next check while set
    bool parked = false;               // the thread is parked now
    bool started = false;              // the procedure was entered
    bool abandoned = false;            // the object went away before the thread started
    bool ended = false;
    uint32_t exitCode = THREAD_STILL_ACTIVE;
    std::string name;
};

namespace
{
// Every live CThread in order of construction. Threads are made both on the
// main thread and on worker threads, so every access takes the lock. An
// entry that StopAllThreads is working on is pinned: its destructor waits
// for the pin to go before the object may disappear.
struct SThreadRegistry
{
    std::mutex lock;
    std::condition_variable unpinned;
    std::vector<CThread*> threads;
};

SThreadRegistry& GetRegistry()
{
    // Never destroyed: threads may outlive the static objects at exit.
    static SThreadRegistry* registry = new SThreadRegistry;
    return *registry;
}

std::string MakeNameSuffix()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const int milliseconds = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     now.time_since_epoch()).count() % 1000);
    std::tm local = {};
    char text[64] = {};
    if (localtime_r(&seconds, &local) != nullptr) {
        std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d-%02d-%02d.%02d", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                      milliseconds);
    }
    if (text[0] == '\0') {
        std::snprintf(text, sizeof(text), "%u", platform::GetTickCount());
    }
    return text;
}

void RunThread(std::shared_ptr<SThreadState> state, ThreadProcedure procedure, void* argument,
               uint32_t threadId)
{
    AdoptThreadId(threadId);
    {
        // A thread made suspended waits here for its first Resume.
        std::unique_lock<std::mutex> hold(state->lock);
        state->changed.wait(hold, [&state] { return !state->suspended || state->abandoned; });
        if (state->abandoned) {
            state->ended = true;
            state->exitCode = 0;
            state->changed.notify_all();
            return;
        }
        state->started = true;
    }
    const uint32_t exitCode = procedure(argument);
    std::lock_guard<std::mutex> hold(state->lock);
    state->ended = true;
    state->exitCode = exitCode;
    state->changed.notify_all();
}

uint32_t MillisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
        return 0;
    }
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
}
} // namespace

CThread::CThread(ThreadProcedure procedure, void* argument, uint32_t stackSize, int createSuspended,
                 int withWaitForEvent)
    : m_State(std::make_shared<SThreadState>())
{
    m_State->name = "Thread-" + MakeNameSuffix();
    m_State->suspended = createSuspended != 0;
    if (withWaitForEvent != 0) {
        m_WaitForEvent = std::make_unique<EventSem>();
    }
    m_OwnId = ReserveThreadId();
    {
        std::lock_guard<std::mutex> hold(GetRegistry().lock);
        GetRegistry().threads.push_back(this);
    }
    void* const passed = argument != nullptr ? argument : this;
    if (procedure == nullptr) {
        EchoDebugMessage("ERROR: CThread: '%s' made without a procedure, not started",
                         m_State->name.c_str());
    } else {
        try {
            m_Thread = std::thread(RunThread, m_State, procedure, passed, m_OwnId);
        } catch (const std::system_error& error) {
            EchoDebugMessage("ERROR: CThread: '%s' could not be started (%s)", m_State->name.c_str(),
                             error.what());
        }
    }
    if (!m_Thread.joinable()) {
        std::lock_guard<std::mutex> hold(m_State->lock);
        m_State->ended = true;
        m_State->exitCode = 0;
        return;
    }
    m_ThreadId = m_OwnId;
}

CThread::~CThread()
{
    {
        SThreadRegistry& registry = GetRegistry();
        std::unique_lock<std::mutex> hold(registry.lock);
        registry.unpinned.wait(hold, [this] { return m_RegistryPins == 0; });
        auto found = std::find(registry.threads.begin(), registry.threads.end(), this);
        if (found != registry.threads.end()) {
            registry.threads.erase(found);
        }
    }
    std::unique_lock<std::mutex> joinHold(m_JoinLock);
    if (!m_Thread.joinable()) {
        return;
    }
    if (IsCalledFromOwnThread()) {
        // A thread deleting its own object cannot join itself.
        m_Thread.detach();
        return;
    }
    {
        std::lock_guard<std::mutex> hold(m_State->lock);
        if (!m_State->started && !m_State->ended) {
            // Never resumed: the procedure must not start on an object being destroyed.
            m_State->abandoned = true;
            m_State->changed.notify_all();
        }
    }
    joinHold.unlock();
    if (!WaitForEnd(0)) {
        EchoDebugMessage("WARNING: CThread: '%s' still running when its object is destroyed; stopping it",
                         GetName().c_str());
    }
    StopAndJoin(THREAD_STOP_TIME_LIMIT_MS, "~CThread");
}

int CThread::IsValid() const
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    return (m_State->started || !m_State->ended) ? 1 : 0;
}

int CThread::IsRunning(uint32_t waitMs)
{
    return WaitForEnd(waitMs) ? 0 : 1;
}

uint32_t CThread::getExitCode() const
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    return m_State->ended ? m_State->exitCode : THREAD_STILL_ACTIVE;
}

int CThread::isStopEventSignaled(uint32_t waitMs)
{
    if (IsCalledFromOwnThread()) {
        ParkWhileSuspended();
    }
    if (m_StopRequested.load() != 0) {
        return 1;
    }
    return m_StopEvent.WaitOn(waitMs);
}

int CThread::isPauseEventSignaled(uint32_t waitMs)
{
    if (IsCalledFromOwnThread()) {
        ParkWhileSuspended();
    }
    if (m_PauseRequested.load() != 0) {
        return 1;
    }
    return m_PauseEvent.WaitOn(waitMs);
}

int CThread::Kill(uint32_t timeLimitMs)
{
    if (WaitForEnd(0)) {
        JoinIfEnded();
        return 1;
    }
    EchoDebugMessage("WARNING: CThread::Kill: '%s' cannot be killed; asking it to stop",
                     GetName().c_str());
    return StopAndJoin(timeLimitMs, "CThread::Kill") ? 1 : 0;
}

void CThread::Wait()
{
    std::unique_lock<std::mutex> hold(m_State->lock);
    m_State->changed.wait(hold, [this] { return m_State->ended; });
}

int CThread::Suspend()
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    if (m_State->ended) {
        return 0;
    }
    m_State->suspended = true;
    return 1;
}

int CThread::Resume()
{
    {
        std::lock_guard<std::mutex> hold(m_State->lock);
        m_State->suspended = false;
        m_State->changed.notify_all();
    }
    m_PauseRequested = 0;
    m_StopRequested = 0;
    return 1;
}

int CThread::SetPriority(int priority)
{
    m_Priority = priority;
    return 1;
}

void CThread::SetIsReadyToPause(int ready)
{
    if (ready != 0) {
        m_ReadyToPauseEvent.Post();
    } else {
        m_ReadyToPauseEvent.Reset();
    }
    platform::YieldThread();
}

int CThread::IsSuspended() const
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    return m_State->suspended ? 1 : 0;
}

void CThread::SetName(const char* name)
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    m_State->name = name != nullptr ? name : "";
}

std::string CThread::GetName() const
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    return m_State->name;
}

int CThread::SetWaitForEvent()
{
    if (!m_WaitForEvent) {
        return 0;
    }
    m_WaitForEvent->Post();
    Wake();
    return 1;
}

int CThread::ResetWaitForEvent()
{
    if (!m_WaitForEvent) {
        return 0;
    }
    m_WaitForEvent->Reset();
    return 1;
}

uint32_t CThread::WaitForEvent(uint32_t waitMs)
{
    if (!m_WaitForEvent) {
        return 0;
    }
    return m_WaitForEvent->WaitOn(waitMs) != 0 ? 0 : THREAD_WAIT_TIMEOUT;
}

int CThread::IsWaitForEventSet() const
{
    return m_WaitForEvent && m_WaitForEvent->IsPosted() != 0 ? 1 : 0;
}

int CThread::WaitUntil(const std::function<bool()>& ready)
{
    if (IsCalledFromOwnThread()) {
        ParkWhileSuspended();
    }
    std::unique_lock<std::mutex> hold(m_WakeLock);
    bool isReady = false;
    m_WakeSignal.wait(hold, [&] {
        isReady = ready();
        return isReady || m_StopRequested.load() != 0;
    });
    return isReady ? 1 : 0;
}

void CThread::Wake()
{
    // Passing through the lock is enough: a waiter between its test and its
    // sleep holds it, so the change is seen either way. Signalled under the
    // lock, the woken thread, which often takes the waker's core, found the
    // lock still held and slept again, and the waker had to wait for a core
    // before it could let go and wake the next (a batch's later workers
    // started that much later).
    {
        std::lock_guard<std::mutex> hold(m_WakeLock);
    }
    m_WakeSignal.notify_all();
}

int CThread::Stop(int waitForExit, uint32_t timeLimitMs)
{
    if (m_StopRequested.exchange(1) != 0) {
        return 1;
    }
    Wake();
    if (IsSuspended() == 0) {
        // A thread between passes may see the mark alone and end by itself.
        if (WaitForEnd(50)) {
            JoinIfEnded();
            m_ThreadId = INVALID_THREAD_ID;
            return 1;
        }
        m_StopEvent.Post();
    } else {
        // A parked thread must run again to see the stop; the stop is posted
        // first so that it ends at its first look instead of running a pass.
        m_StopEvent.Post();
        Resume();
    }
    if (waitForExit != 0 && !IsCalledFromOwnThread()) {
        if (!WaitForEnd(timeLimitMs)) {
            EchoDebugMessage("WARNING: CThread::Stop: '%s' did not end within %u ms; left running",
                             GetName().c_str(), timeLimitMs);
            return 0;
        }
        JoinIfEnded();
    }
    m_ThreadId = INVALID_THREAD_ID;
    return 1;
}

int CThread::Pause(uint32_t timeLimitMs)
{
    if (WaitForEnd(50) || IsSuspended() != 0) {
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    m_PauseRequested = 1;
    m_PauseEvent.Post();
    Wake();
    platform::YieldThread();
    while (m_ReadyToPauseEvent.WaitOn(std::min<uint32_t>(100, MillisecondsUntil(deadline))) == 0) {
        if (WaitForEnd(0)) {
            m_PauseEvent.Reset();
            return 1;
        }
        if (MillisecondsUntil(deadline) == 0) {
            // Withdrawn, or the thread would idle at its pause check unsuspended.
            m_PauseRequested = 0;
            m_PauseEvent.Reset();
            EchoDebugMessage("WARNING: CThread::Pause: '%s' did not reach its pause check within %u ms",
                             GetName().c_str(), timeLimitMs);
            return 0;
        }
        platform::YieldThread();
    }
    Suspend();
    {
        std::unique_lock<std::mutex> hold(m_State->lock);
        const bool settled = m_State->changed.wait_for(
            hold, std::chrono::milliseconds(MillisecondsUntil(deadline)),
            [this] { return m_State->parked || m_State->ended || !m_State->suspended; });
        if (!settled) {
            // It stays marked: it parks at its next check.
            hold.unlock();
            EchoDebugMessage("WARNING: CThread::Pause: '%s' did not park within %u ms",
                             GetName().c_str(), timeLimitMs);
        }
    }
    m_ReadyToPauseEvent.Reset();
    m_PauseEvent.Reset();
    return 1;
}

bool CThread::WaitForEnd(uint32_t waitMs) const
{
    std::unique_lock<std::mutex> hold(m_State->lock);
    return m_State->changed.wait_for(hold, std::chrono::milliseconds(waitMs),
                                     [this] { return m_State->ended; });
}

bool CThread::IsCalledFromOwnThread() const
{
    return GetCurrentThreadId() == m_OwnId;
}

void CThread::ParkWhileSuspended()
{
    std::unique_lock<std::mutex> hold(m_State->lock);
    if (!m_State->suspended) {
        return;
    }
    m_State->parked = true;
    m_State->changed.notify_all();
    m_State->changed.wait(hold, [this] { return !m_State->suspended; });
    m_State->parked = false;
}

void CThread::JoinIfEnded()
{
    std::lock_guard<std::mutex> hold(m_JoinLock);
    if (m_Thread.joinable() && !IsCalledFromOwnThread() && WaitForEnd(0)) {
        m_Thread.join();
    }
}

bool CThread::StopAndJoin(uint32_t timeLimitMs, const char* caller)
{
    m_StopRequested = 1;
    Wake();
    {
        std::lock_guard<std::mutex> hold(m_State->lock);
        m_State->suspended = false;
        m_State->changed.notify_all();
    }
    m_StopEvent.Post();
    if (WaitForEnd(timeLimitMs)) {
        JoinIfEnded();
        return true;
    }
    std::lock_guard<std::mutex> hold(m_JoinLock);
    if (m_Thread.joinable()) {
        EchoDebugMessage("WARNING: %s: '%s' did not end within %u ms; detached", caller,
                         GetName().c_str(), timeLimitMs);
        m_Thread.detach();
    }
    return false;
}

uint32_t StopAllThreads(uint32_t timeLimitMs)
{
    SThreadRegistry& registry = GetRegistry();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    const uint32_t self = GetCurrentThreadId();
    uint32_t leftRunning = 0;
    for (;;) {
        std::vector<CThread*> pass;
        {
            std::lock_guard<std::mutex> hold(registry.lock);
            for (CThread* thread : registry.threads) {
                // The calling thread cannot wait for its own end.
                if (thread->m_OwnId != self) {
                    ++thread->m_RegistryPins;
                    pass.push_back(thread);
                }
            }
        }
        if (pass.empty()) {
            break;
        }
        for (CThread* thread : pass) {
            const uint32_t remainingMs = MillisecondsUntil(deadline);
            bool drop = !thread->IsRunning(std::min<uint32_t>(50, remainingMs));
            if (!drop) {
                const int stopped = thread->Stop(1, std::min(THREAD_STOP_TIME_LIMIT_MS, remainingMs));
                const bool ended = thread->IsRunning(0) == 0;
                // Stop answers 1 at once for a thread already asked to stop; one
                // that has still not ended by then, or by the deadline, is given up.
                if (!ended && (stopped != 0 || MillisecondsUntil(deadline) == 0)) {
                    EchoDebugMessage("WARNING: StopAllThreads: '%s' did not end; left running",
                                     thread->GetName().c_str());
                    ++leftRunning;
                }
                drop = ended || stopped != 0 || MillisecondsUntil(deadline) == 0;
            }
            std::lock_guard<std::mutex> hold(registry.lock);
            --thread->m_RegistryPins;
            if (drop) {
                auto found = std::find(registry.threads.begin(), registry.threads.end(), thread);
                if (found != registry.threads.end()) {
                    registry.threads.erase(found);
                }
            }
            registry.unpinned.notify_all();
        }
        platform::YieldThread();
    }
    return leftRunning;
}

size_t GetRegisteredThreadCount()
{
    std::lock_guard<std::mutex> hold(GetRegistry().lock);
    return GetRegistry().threads.size();
}

void GiveupThreadTime()
{
    platform::YieldThread();
}
