#include "game/multiplayer/PlayerMPData.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/Faction.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Player/Player.h"
#include "engine/Multiplayer/BitStreamFields.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "platform/net/BitStream.h"

CPlayerMPData::~CPlayerMPData()
{
    if (m_OwnsPlayer) {
        delete m_Player;
    }
}

void CPlayerMPData::SetPlayer(CPlayer* player, bool owns)
{
    if (m_OwnsPlayer && m_Player != player) {
        delete m_Player;
    }
    m_Player = player;
    m_OwnsPlayer = owns ? 1 : 0;
    if (player) {
        m_PlayerIndex = player->GetPlayerIndex();
        player->SetName(m_PlayerName.c_str());
    } else {
        m_PlayerIndex = -1;
    }
}

void CPlayerMPData::SetFaction(const CFactionConfig* faction)
{
    // A record without a player, or with one of its own, gets a fresh
    // player to carry the faction.
    if (!m_Player || m_OwnsPlayer) {
        SetPlayer(new CPlayer(), true);
    }
    m_FactionName.clear();
    m_EntityID = 0;
    m_TeamID = 0;
    if (!faction) {
        return;
    }
    m_FactionName = faction->GetInternalName();
    m_EntityID = faction->GetEntityID();
    if (faction->GetAllegiance() == 0) {
        m_TeamID = 1;
    } else if (faction->GetAllegiance() == 1) {
        m_TeamID = 2;
    }
    if (CFaction* inPlay = CreateFactionFromConfig(faction)) {
        m_Player->SetFaction(inPlay, 0);
        inPlay->Release();   // the player holds its own reference
    }
}

void CPlayerMPData::PrepareForNextGame()
{
    m_Host = 0;
    m_Connected = 0;
    m_DisconnectReason = 0;
    m_DisconnectDetail = 0;
    m_Ready = 0;
    m_PlayerIndex = 0;
    m_GameID = 0;
    m_AllyID = 0;
    if (m_OwnsPlayer) {
        return;
    }
    SetPlayer(nullptr, false);
    if (CFactionConfig* faction = FindFactionByName(m_FactionName.c_str())) {
        SetFaction(faction);
    }
}

int CPlayerMPData::Save(CSaveArchive* archive)
{
    if (!archive) {
        return 0;
    }
    archive->WriteString(m_PlayerName);
    archive->WriteString(m_FactionName);
    archive->WriteString(m_SovereignName);
    archive->WriteInt32(m_Host);
    archive->WriteInt32(m_Ready);
    archive->WriteUInt32(m_ServicePlayerID);
    archive->WriteInt32(m_PlayerIndex);
    archive->WriteUInt32(m_GameID);
    archive->WriteUInt32(m_BuildNumber);
    archive->WriteInt32(m_Reserved);
    archive->WriteInt32(m_AllyID);
    archive->WriteInt32(m_EntityID);
    archive->WriteInt32(m_ChampionID);
    archive->WriteInt32(m_TeamID);
    return archive->HasError() ? 0 : 1;
}

int CPlayerMPData::Load(CSaveArchive* archive)
{
    if (!archive) {
        return 0;
    }
    archive->ReadString(m_PlayerName);
    archive->ReadString(m_FactionName);
    archive->ReadString(m_SovereignName);
    m_Host = archive->ReadInt32();
    m_Ready = archive->ReadInt32();
    m_ServicePlayerID = archive->ReadUInt32();
    m_PlayerIndex = archive->ReadInt32();
    m_GameID = archive->ReadUInt32();
    m_BuildNumber = archive->ReadUInt32();
    m_Reserved = archive->ReadInt32();
    m_AllyID = archive->ReadInt32();
    m_EntityID = archive->ReadInt32();
    m_ChampionID = archive->ReadInt32();
    m_TeamID = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

void CPlayerMPData::Write(CBitStream& stream) const
{
    stream.Write(m_ServicePlayerID);
    WriteText(stream, m_PlayerName);
    stream.Write(m_PlayerIndex);
    stream.Write(m_GameID);
    stream.Write(m_BuildNumber);
    stream.Write(m_Host);
    stream.Write(m_Ready);
    WriteText(stream, m_AvatarImageFile);
    stream.Write(m_Reserved);
    stream.Write(m_AllyID);
    stream.Write(m_EntityID);
    stream.Write(m_ChampionID);
    stream.Write(m_TeamID);
}

namespace {

// A refused text leaves the read position where the field began (an empty
// one still moves past its two counts), so what follows it cannot be read.
bool ReadTextField(CBitStream& stream, std::string& text)
{
    const uint32_t start = stream.GetReadOffset();
    std::string read;
    ReadText(stream, read);
    if (stream.GetReadOffset() == start) {
        return false;
    }
    text = read;
    return true;
}

} // namespace

int CPlayerMPData::Read(CBitStream& stream)
{
    // Stops at the first field that cannot be read; the fields before it
    // are kept.
    if (!stream.Read(m_ServicePlayerID) || !ReadTextField(stream, m_PlayerName)) {
        return 0;
    }
    if (!stream.Read(m_PlayerIndex) || !stream.Read(m_GameID) || !stream.Read(m_BuildNumber) ||
        !stream.Read(m_Host) || !stream.Read(m_Ready) || !ReadTextField(stream, m_AvatarImageFile)) {
        return 0;
    }
    if (!stream.Read(m_Reserved) || !stream.Read(m_AllyID) || !stream.Read(m_EntityID) ||
        !stream.Read(m_ChampionID) || !stream.Read(m_TeamID)) {
        return 0;
    }
    return 1;
}

void CPlayerMPData::SetAddress(const SystemAddress& address)
{
    m_Address = address;
    m_Port = address.port;
    CMultiplayerEngine::AddressToText(address, false, m_AddressText);
}

void CPlayerMPData::SetConnected(bool connected, int32_t reason)
{
    m_Connected = connected ? 1 : 0;
    if (connected) {
        m_DisconnectReason = 0;
        m_DisconnectDetail = 0;
    } else {
        m_DisconnectReason = reason;
    }
}
