#include "game/multiplayer/MultiplayerClient.h"

// Placeholder until the player binding is built: every operation answers
// failure or nothing.

int CMultiplayerClient::SetAllyID(int32_t /*ally*/)
{
    return 0;
}

int CMultiplayerClient::ChooseSovereign(const char* /*name*/)
{
    return 0;
}

int CMultiplayerClient::SetLocalFaction(const CFactionConfig* /*faction*/)
{
    return 0;
}

int CMultiplayerClient::SendLocalFaction()
{
    return 0;
}

void CMultiplayerClient::GetLocalMatchIdentity(int32_t& teamOut, int32_t& entityOut, int32_t& championOut)
{
    teamOut = 0;
    entityOut = 0;
    championOut = 0;
}

int32_t CMultiplayerClient::FindFreeTeamNumber()
{
    return 0;
}

void CMultiplayerClient::BindPlayer(CPlayer* /*player*/)
{
}

int CMultiplayerClient::IsPlayerConnected(const CPlayer* /*player*/) const
{
    return 0;
}

bool IsPlayerDisconnected(const CPlayer* /*player*/)
{
    return false;
}

uint32_t CMultiplayerClient::GetServiceIdByPlayerIndex(int32_t /*index*/) const
{
    return 0;
}

int CMultiplayerClient::SetPlayerIndex(uint32_t /*serviceId*/, int32_t /*index*/)
{
    return 0;
}

void CMultiplayerClient::ForEachPlayer(IMultiplayerPlayerDataFunctorHelper* /*functor*/)
{
}

int CMultiplayerClient::ReadPlayersFromArchive(CSaveArchive* /*archive*/)
{
    return 0;
}

int CMultiplayerClient::SendGameLoaded(int32_t /*state*/)
{
    return 0;
}

void CMultiplayerClient::AddComputerPlayer(CAIPlayerData* /*player*/)
{
}

int CMultiplayerClient::RemoveAIPlayer(uint32_t /*id*/, int /*notify*/)
{
    return 0;
}
