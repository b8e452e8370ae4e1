#include "game/multiplayer/MultiplayerClient.h"

// Placeholder until the online games are built: every operation answers
// failure.

int CMultiplayerClient::CreateGame()
{
    return 0;
}

int32_t CMultiplayerClient::RefreshGameList(std::vector<CAvailableGameMsgData*>& /*listOut*/)
{
    return 0;
}

int CMultiplayerClient::JoinGame(CAvailableGameMsgData* /*entry*/)
{
    return 0;
}

int CMultiplayerClient::CanJoinGame(const CAvailableGameMsgData* /*entry*/) const
{
    return 0;
}

int CMultiplayerClient::StartHostedGame()
{
    return 0;
}

int CMultiplayerClient::QuitGame(int keepScreen)
{
    // Leaving the game still happens locally; the service is not told yet.
    LeaveGame(keepScreen);
    return 0;
}

int CMultiplayerClient::CancelGame()
{
    return 0;
}

int CMultiplayerClient::KickPlayer(uint32_t /*serviceId*/, int /*notify*/, uint32_t /*reason*/)
{
    return 0;
}

int CMultiplayerClient::ChangeMaxPlayers(int /*up*/)
{
    return 0;
}

int CMultiplayerClient::UpdateMapProperties()
{
    return 0;
}

int CMultiplayerClient::UpdateGameResultProperties(CPlayer* /*player*/)
{
    return 0;
}

int CMultiplayerClient::PostCompletedGame()
{
    return 0;
}
