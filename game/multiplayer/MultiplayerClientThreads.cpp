/*
 * Runs three of the multiplayer client's background jobs: polling the log-in dialog, pushing game
 * updates at an interval the client chooses, and timing out the wait for a host token. The first
 * two do a short step per Run, where returning 1 asks for another pass and 0 ends the thread.
 */
#include "game/multiplayer/MultiplayerClientThreads.h"

#include "platform/online/OnlineService.h"

#include "game/multiplayer/MultiplayerClient.h"

CThreadLoginHelper::CThreadLoginHelper(CMultiplayerClient* client, int32_t followUp)
    : CThreadHelper(0, 1, 0, CMultiplayerClient::WORKER_PAUSE_MS), m_Client(client), m_FollowUp(followUp)
{
}

CThreadLoginHelper::~CThreadLoginHelper() = default;

int CThreadLoginHelper::Run(uint32_t /*elapsedMs*/)
{
    if (m_DialogShown == 0) {
        QLNShowOverlayLoginDialog();
        m_DialogShown = 1;
    }
    int32_t result = 0;
    // No answer yet, so poll again after the pause.
    if (QLNGetOverlayLoginDialogResult(&result) == 0) {
        return 1;
    }
    m_Client->OnLoginDialogResult(result, m_FollowUp);
    return 0;
}

CThreadUpdateGame::CThreadUpdateGame(CMultiplayerClient* client)
    : CThreadHelper(0, 1, 0, CMultiplayerClient::WORKER_PAUSE_MS), m_Client(client),
      m_IntervalMs(CMultiplayerClient::GAME_UPDATE_FIRST_INTERVAL_MS)
{
}

CThreadUpdateGame::~CThreadUpdateGame() = default;

int CThreadUpdateGame::Run(uint32_t elapsedMs)
{
    m_AccumulatedMs += elapsedMs;
    // With an interval of 1000 and passes of 400 ms, the third pass (1200) pushes; the extra 200
    // is dropped.
    if (m_AccumulatedMs.load() >= m_IntervalMs.load()) {
        m_IntervalMs = m_Client->PushGameUpdate();
        m_AccumulatedMs = 0;
    }
    return 1;
}

void CThreadUpdateGame::Poke()
{
    // Equality is enough for Run's comparison to push.
    m_AccumulatedMs = m_IntervalMs.load();
}

CThreadWaitingForHostTokenHelper::CThreadWaitingForHostTokenHelper(CMultiplayerClient* client, uint32_t limitMs)
    : CWaitThreadHelper(limitMs, 1, 0, CMultiplayerClient::WORKER_PAUSE_MS), m_Client(client)
{
}

CThreadWaitingForHostTokenHelper::~CThreadWaitingForHostTokenHelper() = default;

void CThreadWaitingForHostTokenHelper::OnTimeLimit()
{
    m_Client->OnHostTokenTimeout();
}
