#include "game/multiplayer/MultiplayerClientThreads.h"

#include "game/multiplayer/MultiplayerClient.h"

CThreadLoginHelper::CThreadLoginHelper(CMultiplayerClient* client, int32_t followUp)
    : CThreadHelper(0, 1, 0, CMultiplayerClient::WORKER_PAUSE_MS), m_Client(client), m_FollowUp(followUp)
{
}

CThreadLoginHelper::~CThreadLoginHelper() = default;

int CThreadLoginHelper::Run(uint32_t /*elapsedMs*/)
{
    return 0;
}

CThreadUpdateCheckHelper::CThreadUpdateCheckHelper(CMultiplayerClient* client)
    : CThreadHelper(0, 1, 1, CMultiplayerClient::WORKER_PAUSE_MS), m_Client(client)
{
}

CThreadUpdateCheckHelper::~CThreadUpdateCheckHelper() = default;

int CThreadUpdateCheckHelper::Run(uint32_t /*elapsedMs*/)
{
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
    if (m_AccumulatedMs.load() >= m_IntervalMs.load()) {
        m_IntervalMs = m_Client->PushGameUpdate();
        m_AccumulatedMs = 0;
    }
    return 1;
}

void CThreadUpdateGame::Poke()
{
    m_AccumulatedMs = m_IntervalMs.load();
}

CThreadRefreshServerList::CThreadRefreshServerList(CMultiplayerClient* client)
    : CThreadHelper(0, 1, 0, CMultiplayerClient::WORKER_PAUSE_MS), m_Client(client)
{
}

CThreadRefreshServerList::~CThreadRefreshServerList() = default;

int CThreadRefreshServerList::Run(uint32_t /*elapsedMs*/)
{
    return 0;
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

CThreadDownloadFileHelper::CThreadDownloadFileHelper(CMultiplayerClient* client, const std::string& folder,
                                                     uint32_t kind, uint32_t parameter)
    : CThreadHelper(0, 1, 0, CMultiplayerClient::WORKER_PAUSE_MS), m_Client(client), m_Folder(folder), m_Kind(kind),
      m_Parameter(parameter)
{
}

CThreadDownloadFileHelper::~CThreadDownloadFileHelper() = default;

void CThreadDownloadFileHelper::AddFile(const std::string& source, const std::string& fileName)
{
    if (source.empty() || fileName.empty()) {
        return;
    }
    m_Sources.push_back(source);
    m_FileNames.push_back(fileName);
}

int CThreadDownloadFileHelper::Run(uint32_t /*elapsedMs*/)
{
    return 0;
}
