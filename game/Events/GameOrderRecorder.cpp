#include "game/Events/GameOrderRecorder.h"

#include "engine/Core/ThreadChecks.h"

#include <atomic>

namespace
{
std::atomic<IGameOrderRecorder*> g_Recorder{nullptr};
// Game thread only: the scopes of other threads are not counted.
int32_t g_WorldStepDepth = 0;

IGameOrderRecorder* GetRecorderOnGameThread()
{
    IGameOrderRecorder* recorder = g_Recorder.load();
    return recorder != nullptr && IsGameThread() ? recorder : nullptr;
}
} // namespace

void SetGameOrderRecorder(IGameOrderRecorder* recorder)
{
    g_Recorder.store(recorder);
}

void NotifyNewGameStarted()
{
    if (IGameOrderRecorder* recorder = GetRecorderOnGameThread()) {
        recorder->OnNewGameStarted();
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

CWorldStepScope::CWorldStepScope() : m_Counted(IsGameThread())
{
    if (m_Counted) {
        ++g_WorldStepDepth;
    }
}

CWorldStepScope::~CWorldStepScope()
{
    if (m_Counted) {
        --g_WorldStepDepth;
    }
}

bool CWorldStepScope::IsInWorldStep()
{
    return IsGameThread() && g_WorldStepDepth > 0;
}
