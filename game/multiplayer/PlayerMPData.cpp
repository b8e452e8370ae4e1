/*
 * Keeps one online player's record, binds it to a CPlayer that it either owns or only borrows, and
 * carries it through an archive form and a wire form. SetPlayer decides what happens to the
 * previous player, and SetFaction and PrepareForNextGame go through it when they replace or
 * release one. Save with Load, and Write with Read, are pairs that depend on field order alone, so
 * a field added to one must go to the same place in the other. Both readers fill locals first and
 * change the record only after the last field has arrived.
 */
#include "game/multiplayer/PlayerMPData.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/Faction.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Player/Player.h"
#include "game/multiplayer/MessageFields.h"
#include "engine/Multiplayer/BitStreamFields.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "platform/net/BitStream.h"

CPlayerMPData::~CPlayerMPData()
{
    // A borrowed player is left alone here, since the record never took over its lifetime.
    if (m_OwnsPlayer) {
        delete m_Player;
    }
}

void CPlayerMPData::SetPlayer(CPlayer* player, bool owns)
{
    // Binding the same player again must not delete it, so the pointers are compared first. This
    // also lets a call change only the ownership of the player already bound.
    if (m_OwnsPlayer && m_Player != player) {
        delete m_Player;
    }
    m_Player = player;
    m_OwnsPlayer = owns ? 1 : 0;
    if (player) {
        m_PlayerIndex = player->GetPlayerIndex();
        // The name goes from the record to the player. SetPlayerName alone does not reach a bound
        // player; the new name arrives with the next binding.
        player->SetName(m_PlayerName.c_str());
    } else {
        m_PlayerIndex = -1;
    }
}

void CPlayerMPData::DropOwnedPlayer()
{
    if (!m_OwnsPlayer) {
        return;
    }
    // SetPlayer(nullptr, false) would delete the player too, but it would also set m_PlayerIndex
    // to -1.
    delete m_Player;
    m_Player = nullptr;
    m_OwnsPlayer = 0;
}

void CPlayerMPData::SetFaction(const CFactionConfig* faction)
{
    // A record without a player, or with one of its own, gets a fresh
    // player to carry the faction.
    if (!m_Player || m_OwnsPlayer) {
        // The fresh player takes the place of the one it replaces, index
        // included.
        CPlayer* fresh = new CPlayer();
        // The index must be on the fresh player before SetPlayer runs, because SetPlayer deletes
        // the old player and then takes m_PlayerIndex from the new one.
        if (m_Player) {
            fresh->SetPlayerIndex(m_Player->GetPlayerIndex());
        }
        SetPlayer(fresh, true);
    }
    // Cleared before the null test, so a null faction leaves no name, entity or team behind.
    m_FactionName.clear();
    m_EntityID = 0;
    m_TeamID = 0;
    if (!faction) {
        return;
    }
    m_FactionName = faction->GetInternalName();
    m_EntityID = faction->GetEntityID();
    // Any allegiance other than 0 and 1 keeps the team 0 set above; allegiance 2, for example,
    // gives team 0.
    if (faction->GetAllegiance() == 0) {
        m_TeamID = 1;
    } else if (faction->GetAllegiance() == 1) {
        m_TeamID = 2;
    }
    // When no faction can be created, the record still keeps the name, entity and team of the
    // choice.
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
    // A player of the record's own stays bound with its faction; only a borrowed one is let go
    // below.
    if (m_OwnsPlayer) {
        return;
    }
    // This replaces the index 0 set above with -1. The faction name is not touched, so the lookup
    // below can still use it to rebuild the choice on a fresh, owned player. If no faction has
    // that name, the record stays without a player.
    SetPlayer(nullptr, false);
    if (CFactionConfig* faction = FindFactionByName(m_FactionName.c_str())) {
        SetFaction(faction);
        faction->Release();   // the find's reference
    }
}

int CPlayerMPData::Save(CSaveArchive* archive)
{
    if (!archive) {
        return 0;
    }
    // Three strings, then eleven 32-bit values. Load reads them back by position, and errors are
    // asked for once, after the last write.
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
    // Read whole before anything is kept: a damaged record leaves this one
    // as it was.
    std::string playerName;
    std::string factionName;
    std::string sovereignName;
    archive->ReadString(playerName);
    archive->ReadString(factionName);
    archive->ReadString(sovereignName);
    // The slots follow the order in Save, from the host in values[0] to the team in values[10].
    // The unsigned fields are read as signed and cast back, which keeps their bits: 4294967295
    // arrives as -1 and becomes 4294967295 again.
    int32_t values[11];
    for (int32_t& value : values) {
        value = archive->ReadInt32();
    }
    if (archive->HasError()) {
        return 0;
    }
    m_PlayerName = std::move(playerName);
    m_FactionName = std::move(factionName);
    m_SovereignName = std::move(sovereignName);
    m_Host = values[0];
    m_Ready = values[1];
    m_ServicePlayerID = uint32_t(values[2]);
    m_PlayerIndex = values[3];
    m_GameID = uint32_t(values[4]);
    m_BuildNumber = uint32_t(values[5]);
    m_Reserved = values[6];
    m_AllyID = values[7];
    m_EntityID = values[8];
    m_ChampionID = values[9];
    m_TeamID = values[10];
    return 1;
}

void CPlayerMPData::Write(CBitStream& stream) const
{
    // The locals in Read have the same types as these members, so a change of type here needs the
    // same change there.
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

int CPlayerMPData::Read(CBitStream& stream)
{
    // Read whole before anything is kept: a message cut short leaves the
    // record as it was (it may be a known player's).
    uint32_t servicePlayerId = 0;
    std::string playerName;
    int32_t playerIndex = 0;
    uint32_t gameId = 0;
    uint32_t buildNumber = 0;
    int32_t host = 0;
    int32_t ready = 0;
    std::string avatarImageFile;
    int32_t reserved = 0;
    int32_t allyId = 0;
    int32_t entityId = 0;
    int32_t championId = 0;
    int32_t teamId = 0;
    // The reads run in wire order and stop at the first one that fails, before any member has
    // changed.
    if (!stream.Read(servicePlayerId) || !ReadWholeText(stream, playerName) || !stream.Read(playerIndex) ||
        !stream.Read(gameId) || !stream.Read(buildNumber) || !stream.Read(host) || !stream.Read(ready) ||
        !ReadWholeText(stream, avatarImageFile) || !stream.Read(reserved) || !stream.Read(allyId) ||
        !stream.Read(entityId) || !stream.Read(championId) || !stream.Read(teamId)) {
        return 0;
    }
    m_ServicePlayerID = servicePlayerId;
    m_PlayerName = std::move(playerName);
    m_PlayerIndex = playerIndex;
    m_GameID = gameId;
    m_BuildNumber = buildNumber;
    m_Host = host;
    m_Ready = ready;
    m_AvatarImageFile = std::move(avatarImageFile);
    m_Reserved = reserved;
    m_AllyID = allyId;
    m_EntityID = entityId;
    m_ChampionID = championId;
    m_TeamID = teamId;
    return 1;
}

void CPlayerMPData::SetAddress(const SystemAddress& address)
{
    // Address, port and text are set together so that they always describe the same endpoint.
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
        // The reason is used only on this path; a reason passed with connected set to true is
        // ignored.
        m_DisconnectReason = reason;
    }
}
