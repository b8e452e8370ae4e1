#include "game/multiplayer/MultiplayerClient.h"

// Placeholder until the senders are built: nothing is sent, every send
// answers failure.

HRESULT CMultiplayerClient::SendEventToHost(uint32_t /*targetID*/, const uint8_t* /*bytes*/, uint32_t /*length*/)
{
    return E_FAIL;
}

HRESULT CMultiplayerClient::ForwardEventToPlayers(uint32_t /*targetID*/, const uint8_t* /*bytes*/,
                                                  uint32_t /*length*/)
{
    return E_FAIL;
}

int CMultiplayerClient::SendEvent(uint32_t /*target*/, const uint8_t* /*bytes*/, uint32_t /*length*/)
{
    return 0;
}

int CMultiplayerClient::SendLocalPlayerData()
{
    return 0;
}

int CMultiplayerClient::SendPlayerDataXML()
{
    return 0;
}

int CMultiplayerClient::SendGameDataXML(const uint32_t* /*recipient*/)
{
    return 0;
}

int CMultiplayerClient::SendWorldSettings()
{
    return 0;
}

int CMultiplayerClient::SendNewUnitType(CUnitType* /*type*/)
{
    return 0;
}

int CMultiplayerClient::SendAvatarImage(uint32_t /*recipient*/)
{
    return 0;
}

int CMultiplayerClient::SendAddAIPlayer(uint32_t /*id*/, int32_t /*ally*/, int32_t /*entity*/,
                                        int32_t /*champion*/)
{
    return 0;
}

int CMultiplayerClient::SetPlayerReady(uint32_t /*serviceId*/, int32_t /*value*/)
{
    return 0;
}

void CMultiplayerClient::UpdateStartButton()
{
}

int CMultiplayerClient::AreAllPlayersReady()
{
    return 0;
}

int CMultiplayerClient::HasOpposingTeams()
{
    return 0;
}

int CMultiplayerClient::SendLobbyChatMessage(const std::string& /*text*/)
{
    return 0;
}

void CMultiplayerClient::AddServer(const SystemAddress& /*address*/)
{
}

void CMultiplayerClient::RemoveServer(const SystemAddress& /*address*/)
{
}

int CMultiplayerClient::OnAddAIPlayer(const uint8_t* /*bytes*/, uint32_t /*length*/)
{
    return 0;
}

void CMultiplayerClient::SetPendingSavedGame(const uint8_t* /*bytes*/, uint32_t /*length*/)
{
}

int CMultiplayerClient::RequestSaveGameUpload()
{
    return 0;
}

int CMultiplayerClient::SaveFailedGameOnService()
{
    return 0;
}

int CMultiplayerClient::SendGameMessage(COrvaneGameMsgHeader& /*header*/, uint8_t /*messageId*/,
                                        int32_t /*extendedId*/, const CBitStream* /*body*/)
{
    return 0;
}
