#include "game/World/SaveWriteHold.h"

#include "engine/Core/Thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
// The re-entrant lock that a pass tries and a writer takes, and the signal
// a writer (or a frame loop) sleeps on. One world plays at a time, so the
// state is the process's.
struct SSaveWriteHoldState
{
    std::recursive_mutex hold;
    std::mutex signalLock;
    std::condition_variable changed;
    std::atomic<int32_t> writers{0};   // waiting for the hold or holding it
};

SSaveWriteHoldState& SaveWriteHoldState()
{
    static SSaveWriteHoldState state;
    return state;
}

// A stop request is not signalled on our condition: a waiting writer looks
// for it this often.
constexpr std::chrono::milliseconds SAVE_WRITE_STOP_POLL{10};

void SignalSaveWriteChange()
{
    SSaveWriteHoldState& state = SaveWriteHoldState();
    // Taken before the signal, so that a sleeper that has just found the
    // hold taken is already asleep on it.
    std::lock_guard<std::mutex> hold(state.signalLock);
    state.changed.notify_all();
}
} // namespace

CWorldUpdatePass::CWorldUpdatePass()
    : m_Open(SaveWriteHoldState().hold.try_lock())
{
}

CWorldUpdatePass::~CWorldUpdatePass()
{
    if (!m_Open) {
        return;
    }
    SSaveWriteHoldState& state = SaveWriteHoldState();
    state.hold.unlock();
    if (state.writers.load() > 0) {
        SignalSaveWriteChange();
    }
}

CSaveWriteHold::CSaveWriteHold(const CThread* thread)
{
    SSaveWriteHoldState& state = SaveWriteHoldState();
    ++state.writers;
    std::unique_lock<std::mutex> signal(state.signalLock);
    // The try under the signal's lock: a pass that ends after a failed try
    // signals only once this writer sleeps, so no end is missed.
    while (!state.hold.try_lock()) {
        if (thread != nullptr && thread->IsStopRequested() != 0) {
            return;   // the destructor stops counting this writer
        }
        state.changed.wait_for(signal, SAVE_WRITE_STOP_POLL);
    }
    m_Held = true;
}

CSaveWriteHold::~CSaveWriteHold()
{
    SSaveWriteHoldState& state = SaveWriteHoldState();
    if (m_Held) {
        state.hold.unlock();
    }
    --state.writers;
    SignalSaveWriteChange();
}

bool IsSaveWriteHeld()
{
    return SaveWriteHoldState().writers.load() > 0;
}

void WaitForSaveWritesToEnd()
{
    SSaveWriteHoldState& state = SaveWriteHoldState();
    std::unique_lock<std::mutex> signal(state.signalLock);
    state.changed.wait(signal, [&state] { return state.writers.load() == 0; });
}
