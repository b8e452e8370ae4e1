#include "game/multiplayer/MultiplayerClient.h"

// Placeholder until the packet handling is built: nothing is handled.

int CMultiplayerClient::HandlePacket(Packet* /*packet*/)
{
    return 0;
}

int CMultiplayerClient::HandleExtendedMessage(Packet* /*packet*/)
{
    return 0;
}

void CMultiplayerClient::OnChatMessage(Packet* /*packet*/)
{
}

void CMultiplayerClient::OnConnected(Packet* /*packet*/)
{
}

void CMultiplayerClient::OnPlayerReady(Packet* /*packet*/)
{
}

void CMultiplayerClient::OnPlayerData(Packet* /*packet*/, int /*withFaction*/)
{
}

void CMultiplayerClient::OnPlayerReconnected(Packet* /*packet*/)
{
}

void CMultiplayerClient::OnPlayerLeft(Packet* /*packet*/, int32_t /*reason*/)
{
}

void CMultiplayerClient::OnConnectionAttemptFailed(Packet* /*packet*/)
{
}

void CMultiplayerClient::OnConnectionLost(Packet* /*packet*/)
{
}

void CMultiplayerClient::OnIncompatibleVersion(Packet* /*packet*/)
{
}

void CMultiplayerClient::OnGameCancelled(Packet* /*packet*/)
{
}

void CMultiplayerClient::OnStartGame(Packet* /*packet*/)
{
}

void CMultiplayerClient::OnVersionPong(Packet* /*packet*/)
{
}

void CMultiplayerClient::OnHostTokenReply(Packet* /*packet*/)
{
}

void CMultiplayerClient::OnEndTurnTimeout(uint32_t /*milliseconds*/)
{
}
