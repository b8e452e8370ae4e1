#include "game/multiplayer/MultiplayerClientThreads.h"

#include "platform/online/OnlineService.h"

#include "engine/ResourceManager.h"
#include "game/multiplayer/MultiplayerClient.h"

#include <filesystem>
#include <system_error>

namespace
{
// The downloads of this kind are images the resource manager finds by name.
constexpr uint32_t AVATAR_FILE_KIND = 5;
} // namespace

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
    if (QLNGetOverlayLoginDialogResult(&result) == 0) {
        return 1;
    }
    m_Client->OnLoginDialogResult(result, m_FollowUp);
    return 0;
}

CThreadUpdateCheckHelper::CThreadUpdateCheckHelper(CMultiplayerClient* client)
    : CThreadHelper(0, 1, 1, CMultiplayerClient::WORKER_PAUSE_MS), m_Client(client)
{
}

CThreadUpdateCheckHelper::~CThreadUpdateCheckHelper() = default;

int CThreadUpdateCheckHelper::Run(uint32_t /*elapsedMs*/)
{
    (void)m_Client;
    (void)m_DialogShown;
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
    (void)m_Client;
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
    std::error_code error;
    if (source.empty() || fileName.empty() || std::filesystem::exists(std::filesystem::path(m_Folder) / fileName, error)) {
        return;
    }
    m_Sources.push_back(source);
    m_FileNames.push_back(fileName);
}

int CThreadDownloadFileHelper::Run(uint32_t /*elapsedMs*/)
{
    if (m_Next >= m_Sources.size()) {
        return 0;
    }
    SQLNDownloadRequest request;
    request.sourceName = m_Sources[m_Next].c_str();
    request.targetFolder = m_Folder.c_str();
    request.fileName = m_FileNames[m_Next].c_str();
    request.fileKind = m_Kind;
    request.parameter = m_Parameter;
    QLNRequestFileDownloadExA(&request, 0, 0);
    ++m_Next;
    if (m_Next < m_Sources.size()) {
        return 1;
    }
    if (m_Kind == AVATAR_FILE_KIND) {
        AddResourceFilePath(m_Folder.c_str(), "*.png");
    }
    return 0;
}
