/*
 * Passes notifications to one borrowed recorder, on the game thread only, and follows the world's
 * steps with a nesting depth. The depth keeps posts made inside a step from being recorded as
 * orders. While number keeping is on, it also marks where the generator's state is saved, as the
 * outermost step ends, and put back, as the next one begins.
 */
#include "game/Events/GameOrderRecorder.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/Core/ThreadChecks.h"

#include <atomic>

namespace
{
std::atomic<IGameOrderRecorder*> g_Recorder{nullptr};
// Game thread only: the scopes of other threads are not counted.
int32_t g_WorldStepDepth = 0;
// KeepGameNumbersInWorldSteps: on, and the generator as the last outermost
// step left it (once one has ended).
bool g_KeepNumbers = false;
// Without this flag the first step would be seeded with the initial 0 of g_StepNumbers.
bool g_HaveStepNumbers = false;
uint32_t g_StepNumbers = 0;

IGameOrderRecorder* GetRecorderOnGameThread()
{
    IGameOrderRecorder* recorder = g_Recorder.load();
    return recorder != nullptr && IsGameThread() ? recorder : nullptr;
}
} // namespace

void SetGameOrderRecorder(IGameOrderRecorder* recorder)
{
    g_Recorder.store(recorder);
    if (recorder == nullptr) {
        KeepGameNumbersInWorldSteps(false);
    }
}

void KeepGameNumbersInWorldSteps(bool keep)
{
    g_KeepNumbers = keep;
    // Any switch forgets the saved state, so the next outermost step starts from the generator as
    // it stands.
    g_HaveStepNumbers = false;
    SetEyeDrawsApart(keep);
}

void NotifyNewGameStarted()
{
    if (IGameOrderRecorder* recorder = GetRecorderOnGameThread()) {
        recorder->OnNewGameStarted();
    }
}

void NotifySavedGameLoaded(const std::string& path)
{
    if (IGameOrderRecorder* recorder = GetRecorderOnGameThread()) {
        recorder->OnSavedGameLoaded(path);
    }
}

void NotifyOrderPosted(uint32_t targetID, const CEvent& event)
{
    if (g_WorldStepDepth > 0) {
        return;
    }
    if (IGameOrderRecorder* recorder = GetRecorderOnGameThread()) {
        recorder->OnOrderPosted(targetID, event);
    }
}

void NotifyTurnSeedsDrawn()
{
    if (IGameOrderRecorder* recorder = GetRecorderOnGameThread()) {
        recorder->OnTurnSeedsDrawn();
    }
}

void NotifyWorldFrame()
{
    if (IGameOrderRecorder* recorder = GetRecorderOnGameThread()) {
        recorder->OnWorldFrame();
    }
}

void NotifyEventsDelivered()
{
    if (IGameOrderRecorder* recorder = GetRecorderOnGameThread()) {
        recorder->OnEventsDelivered();
    }
}

// The thread check is kept from entry, so the destructor takes off only what the constructor
// added.
CWorldStepScope::CWorldStepScope() : m_Counted(IsGameThread())
{
    if (!m_Counted) {
        return;
    }
    // Only depth 0 restores: a nested scope doing so would rewind numbers the running step has
    // already drawn.
    if (g_WorldStepDepth == 0 && g_KeepNumbers && g_HaveStepNumbers) {
        platform::CrtSrand(g_StepNumbers);
    }
    ++g_WorldStepDepth;
}

CWorldStepScope::~CWorldStepScope()
{
    if (!m_Counted) {
        return;
    }
    --g_WorldStepDepth;
    if (g_WorldStepDepth == 0 && g_KeepNumbers) {
        g_StepNumbers = platform::CrtRandState();
        g_HaveStepNumbers = true;
    }
}

bool CWorldStepScope::IsInWorldStep()
{
    return IsGameThread() && g_WorldStepDepth > 0;
}
