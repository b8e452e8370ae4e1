#pragma once

#include <cstdint>
#include <string>

#include "platform/net/NetTypes.h"

class CFactionConfig;
class CPlayer;
class CSaveArchive;
class CBitStream;

// One human player of an online game, local or remote: the player's
// identity on the online service, the lobby's choices, the connection state
// and the game player the record is bound to. Travels in player-data
// messages (wire form) and is saved with multiplayer games (archive form).
//
// Threads: the client's records are touched on the game thread; the engine
// thread hands its work there first.
class CPlayerMPData
{
public:
    CPlayerMPData() = default;
    // Deletes an owned player.
    virtual ~CPlayerMPData();
    CPlayerMPData(const CPlayerMPData&) = delete;
    CPlayerMPData& operator=(const CPlayerMPData&) = delete;

    // Archive form: player name, faction name, sovereign name, then host,
    // ready, service player id, player index, online game id, build number,
    // reserved, ally id, entity id, champion id, team id. 1 on success.
    virtual int Load(CSaveArchive* archive);
    virtual int Save(CSaveArchive* archive);

    // Wire form inside a player-data body: service player id, player name,
    // player index, online game id, build number, host, ready, avatar file,
    // reserved, ally id, entity id, champion id, team id. Read returns 0
    // when a field cannot be read, and then keeps none of them.
    void Write(CBitStream& stream) const;
    int Read(CBitStream& stream);

    // Deletes a player the record owned and binds player; the index and
    // the player's name follow it, -1 without a player.
    void SetPlayer(CPlayer* player, bool owns);
    // Deletes a player of the record's own, keeping the index. Such a
    // player holds definitions (its faction, its walls), so it must go
    // before a saved game's definitions replace the running ones.
    void DropOwnedPlayer();
    // The faction choice and its team rule: team 1 for allegiance 0, 2 for
    // allegiance 1, else 0. Null clears the choice.
    void SetFaction(const CFactionConfig* faction);
    // Clears the per-game state after a game ends.
    void PrepareForNextGame();
    // Stores the address with its text form and port.
    void SetAddress(const SystemAddress& address);
    // When connected the disconnect reason clears, otherwise it is stored.
    void SetConnected(bool connected, int32_t reason);

    void SetAllyID(int32_t value) { m_AllyID = value; }
    void SetTeamID(int32_t value) { m_TeamID = value; }
    void SetEntityID(int32_t value) { m_EntityID = value; }
    void SetChampionID(int32_t value) { m_ChampionID = value; }
    void SetServicePlayerID(uint32_t value) { m_ServicePlayerID = value; }
    void SetPlayerIndex(int32_t value) { m_PlayerIndex = value; }
    void SetGameID(uint32_t value) { m_GameID = value; }
    void SetBuildNumber(uint32_t value) { m_BuildNumber = value; }
    void SetReady(int32_t value) { m_Ready = value; }
    void SetHost(bool host) { m_Host = host ? 1 : 0; }
    void SetLocal(bool local) { m_Local = local ? 1 : 0; }
    void SetLoaded(int32_t value) { m_Loaded = value; }
    void SetPlayerName(const std::string& name) { m_PlayerName = name; }
    void SetAvatarImageFile(const std::string& file) { m_AvatarImageFile = file; }
    void SetSovereignName(const std::string& name) { m_SovereignName = name; }

    const std::string& GetPlayerName() const { return m_PlayerName; }
    const std::string& GetAvatarImageFile() const { return m_AvatarImageFile; }
    const std::string& GetFactionName() const { return m_FactionName; }
    const std::string& GetSovereignName() const { return m_SovereignName; }
    const std::string& GetAddressText() const { return m_AddressText; }
    uint32_t GetPort() const { return m_Port; }
    const SystemAddress& GetAddress() const { return m_Address; }
    CPlayer* GetPlayer() const { return m_Player; }
    bool OwnsPlayer() const { return m_OwnsPlayer != 0; }
    uint32_t GetServicePlayerID() const { return m_ServicePlayerID; }
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    uint32_t GetGameID() const { return m_GameID; }
    uint32_t GetBuildNumber() const { return m_BuildNumber; }
    int32_t GetTeamID() const { return m_TeamID; }
    int32_t GetAllyID() const { return m_AllyID; }
    int32_t GetEntityID() const { return m_EntityID; }
    int32_t GetChampionID() const { return m_ChampionID; }
    bool IsHost() const { return m_Host != 0; }
    bool IsConnected() const { return m_Connected != 0; }
    int32_t GetReady() const { return m_Ready; }
    bool IsLocal() const { return m_Local != 0; }
    int32_t GetLoaded() const { return m_Loaded; }
    int32_t GetDisconnectReason() const { return m_DisconnectReason; }

private:
    std::string m_PlayerName;
    std::string m_AvatarImageFile;
    CPlayer* m_Player = nullptr;
    int32_t m_OwnsPlayer = 0;
    std::string m_FactionName;
    std::string m_SovereignName;
    std::string m_AddressText;
    uint32_t m_Port = 0;
    SystemAddress m_Address = UNASSIGNED_SYSTEM_ADDRESS;
    uint32_t m_ServicePlayerID = 0;
    int32_t m_PlayerIndex = -1;
    uint32_t m_GameID = 0;
    uint32_t m_BuildNumber = 0;
    int32_t m_TeamID = 0;
    int32_t m_AllyID = 0;
    int32_t m_EntityID = 0;
    int32_t m_ChampionID = 0;
    int32_t m_Host = 0;
    int32_t m_Connected = 1;
    int32_t m_Ready = 0;
    int32_t m_Local = 0;
    int32_t m_Loaded = 0;
    int32_t m_DisconnectReason = 0;
    int32_t m_DisconnectDetail = 0;   // cleared together with the reason
    int32_t m_Reserved = 0;
};
