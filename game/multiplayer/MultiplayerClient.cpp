#include "game/multiplayer/MultiplayerClient.h"

#include "game/multiplayer/MultiplayerClientThreads.h"

// First publication: the lifecycle is being built; every operation answers
// failure until then.

namespace
{
std::atomic<CMultiplayerClient*> s_Client{nullptr};
} // namespace

CMultiplayerClient* GetMultiplayerClient()
{
    return s_Client.load();
}

CMultiplayerClient::CMultiplayerClient()
{
    CMultiplayerClient* expected = nullptr;
    s_Client.compare_exchange_strong(expected, this);
}

CMultiplayerClient::~CMultiplayerClient()
{
    Shutdown();
    CMultiplayerClient* expected = this;
    s_Client.compare_exchange_strong(expected, nullptr);
}

int CMultiplayerClient::Initialize()
{
    return 0;
}

void CMultiplayerClient::Shutdown()
{
}

int CMultiplayerClient::StartMultiplayer()
{
    return 0;
}

int CMultiplayerClient::ShowMultiplayerScreen(int /*setUp*/)
{
    return 0;
}

void CMultiplayerClient::LeaveGame(int /*keepScreen*/)
{
}

void CMultiplayerClient::SetLoginCredentials(const std::string& user, const std::string& password)
{
    m_UserName = user;
    m_Password = password;
}

void CMultiplayerClient::SetServerOverride(const std::string& /*host*/, uint32_t /*port*/)
{
}

int CMultiplayerClient::SetServerAddress(const std::string& /*host*/, uint32_t /*port*/)
{
    return 0;
}

void CMultiplayerClient::SetUpLocalUser()
{
}

int CMultiplayerClient::IsLocalHost() const
{
    return 0;
}

uint32_t CMultiplayerClient::GetLocalServiceId() const
{
    return 0;
}

std::string CMultiplayerClient::GetLocalPlayerName() const
{
    return std::string();
}

int CMultiplayerClient::IsConnectedToGameServer() const
{
    return 0;
}

int CMultiplayerClient::HostAllowsTeamChoice() const
{
    return 0;
}

EMPClientState CMultiplayerClient::GetState() const
{
    return EMPClientState::CONSTRUCTED;
}

const char* CMultiplayerClient::GetStateName(EMPClientState state)
{
    switch (state) {
    case EMPClientState::CONSTRUCTED:
        return "constructed";
    case EMPClientState::LOGGED_OUT:
        return "logged-out";
    case EMPClientState::LOGGED_IN:
        return "logged-in";
    case EMPClientState::QUEUE:
        return "queue";
    case EMPClientState::CONNECTING:
        return "connecting";
    case EMPClientState::LOBBY:
        return "lobby";
    case EMPClientState::TOKEN:
        return "token";
    case EMPClientState::STARTED:
        return "started";
    }
    return "constructed";
}

int CMultiplayerClient::RequestHostToken(const SystemAddress& /*address*/)
{
    return 0;
}

void CMultiplayerClient::OnHostTokenTimeout()
{
}

void CMultiplayerClient::StopHostTokenWait()
{
}

int CMultiplayerClient::IsWaitingForHostToken() const
{
    return 0;
}

int CMultiplayerClient::ReplaceHost()
{
    return 0;
}

void CMultiplayerClient::StartGameUpdateThread()
{
}

void CMultiplayerClient::StopGameUpdateThread()
{
}

void CMultiplayerClient::PokeGameUpdate()
{
}

uint32_t CMultiplayerClient::PushGameUpdate()
{
    return GAME_UPDATE_RETRY_MS;
}

void CMultiplayerClient::OnLogin(int32_t /*success*/)
{
}

void CMultiplayerClient::OnGameDataUpdated(uint32_t /*kind*/)
{
}

void CMultiplayerClient::ReportLoginError()
{
}

void CMultiplayerClient::OnLoginDialogResult(int32_t /*result*/, int32_t /*followUp*/)
{
}

int CMultiplayerClient::StartLoginThread(int32_t /*followUp*/)
{
    return 0;
}

void CMultiplayerClient::QueuePopup(int32_t /*kind*/, CMessageData* /*data*/)
{
}

void CMultiplayerClient::QueueMessageBox(const char* /*titleKey*/, const char* /*textKey*/)
{
}

void CMultiplayerClient::QueueMessageBoxText(const char* /*titleKey*/, const std::string& /*text*/)
{
}

int CMultiplayerClient::ShowModsScreen()
{
    return 0;
}

int CMultiplayerClient::ShowAchievementsScreen()
{
    return 0;
}

int CMultiplayerClient::ShowQuickMatchScreen(int /*setUp*/)
{
    return 0;
}

int CMultiplayerClient::JoinMatchedGame()
{
    return 0;
}

int CMultiplayerClient::OnHostedGameReady()
{
    return 0;
}

int CMultiplayerClient::CheckForUpdate()
{
    return 0;
}

int CMultiplayerClient::UnlockAchievement(uint32_t /*achievementId*/)
{
    return 0;
}

int CMultiplayerClient::SetQuickMatchStatus(const char* /*key*/)
{
    return 0;
}

void CMultiplayerClient::OnLobbyChatMessage(const char* /*channel*/, const char* /*user*/, const char* /*text*/)
{
}

void CMultiplayerClient::OnLobbyChatUserList(const char* /*channel*/, uint32_t /*count*/, SQLNChatUser* /*list*/)
{
}

int32_t CMultiplayerClient::OnQuickMatchButton(const char* /*control*/, uint32_t /*event*/)
{
    return 0;
}

void CMultiplayerClient::OnMatchmakingResponse()
{
}

void CMultiplayerClient::ReadColors()
{
}

void CMultiplayerClient::DeleteSharedFolderPacketLogs()
{
}

int CMultiplayerClient::CreateEngine()
{
    return 0;
}

void CMultiplayerClient::StopHostTokenThread()
{
}

void CMultiplayerClient::StopLoginThread()
{
}

void CMultiplayerClient::EnableQuickMatchControls()
{
}

void CMultiplayerClient::ResetServer()
{
}

void CMultiplayerClient::SetState(EMPClientState /*state*/)
{
}
