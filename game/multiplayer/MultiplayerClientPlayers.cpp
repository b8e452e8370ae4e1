/*
 * Keeps the multiplayer client's records of the local player, the remote players and the computer
 * players, and passes changes on to the peers and the online service. A change to the local player
 * goes into m_LocalRecord first and is sent out from there. Lookups by index or ID try the local
 * record, then the remote players, then the computer players. Each group has its own lock, service
 * calls run under m_ServiceLock, and the methods take these locks one after another instead of
 * nesting them. Player indexes must be assigned before BindPlayer can match game players to
 * records.
 */
#include "game/multiplayer/MultiplayerClient.h"

#include "platform/online/OnlineService.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Multiplayer/BitStreamFields.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "game/AI/AIPlayerData.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/MultiplayerPlayerFunctors.h"
#include "game/multiplayer/PlayerMPData.h"
#include "game/Player/Player.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/World/World.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
const char* const PLAYERS_QUICK_MATCH_SCREEN = "QuickMatchScreen";

// A faction file bigger than this is not sent: the other players refuse
// such a file anyway.
constexpr std::streamoff MAX_FACTION_FILE_BYTES = 256 * 1024;

// The whole file, or empty when it cannot be read or is too big.
std::vector<uint8_t> ReadFactionFile(const char* path)
{
    std::vector<uint8_t> bytes;
    if (path == nullptr || path[0] == '\0') {
        return bytes;
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        EchoDebugMessage("WARNING: CMultiplayerClient::SendLocalFaction: cannot read faction file %s", path);
        return bytes;
    }
    const std::streamoff size = file.tellg();
    // tellg gives -1 on failure, so a negative size is turned away here too, before resize could
    // take it for a huge one. Exactly 262144 bytes still pass.
    if (size < 0 || size > MAX_FACTION_FILE_BYTES) {
        EchoDebugMessage("WARNING: CMultiplayerClient::SendLocalFaction: faction file %s too big (%lld bytes)", path,
                         static_cast<long long>(size));
        return bytes;
    }
    bytes.resize(size_t(size));
    file.seekg(0);
    // An empty file skips the read and gives the same empty vector as a failure. A short read
    // clears the buffer, so half a file is not sent.
    if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        EchoDebugMessage("WARNING: CMultiplayerClient::SendLocalFaction: cannot read faction file %s", path);
        bytes.clear();
    }
    return bytes;
}

} // namespace

// Allegiance 0 gives team 1 and entity 6, allegiance 1 gives team 2 and entity 12, and other
// values leave both at 0. A nonzero entity ID of the faction's own then replaces the default:
// allegiance 1 with entity ID 9 gives 2 and 9. A null faction sets both to 0.
void GetFactionMatchIdentity(const CFactionConfig* faction, int32_t& team, int32_t& entity)
{
    team = 0;
    entity = 0;
    if (faction == nullptr) {
        return;
    }
    if (faction->GetAllegiance() == 0) {
        team = 1;
        entity = 6;
    } else if (faction->GetAllegiance() == 1) {
        team = 2;
        entity = 12;
    }
    if (faction->GetEntityID() != 0) {
        entity = faction->GetEntityID();
    }
}

// Stores the local player's alliance number, then announces it. The record is written first, and
// without one nothing is sent and 0 comes back. JoinMatchedGame and OnHostedGameReady pass in the
// number the service gave the player.
int CMultiplayerClient::SetAllyID(int32_t ally)
{
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord == nullptr) {
            return 0;
        }
        m_LocalRecord->SetAllyID(ally);
    }
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        UpdatePlayerProperty(0, "AllyID", ally);
    }
    if (IsLocalHost()) {
        PokeGameUpdate();
    }
    SendLocalPlayerData();
    SendPlayerDataXML();
    return 1;
}

// Stores the sovereign's name even when no unit type answers to it. In that case the raw name goes
// on the screen, 0 comes back and neither the service nor the peers are told. A match supplies the
// champion ID and the display name.
int CMultiplayerClient::ChooseSovereign(const char* name)
{
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord == nullptr) {
            return 0;
        }
        m_LocalRecord->SetSovereignName(name != nullptr ? name : "");
    }
    CUnitType* sovereign = FindUnitTypeByName(name);
    if (sovereign == nullptr) {
        SetOverlayControlText(PLAYERS_QUICK_MATCH_SCREEN, "Option1Text", name != nullptr ? name : "");
        return 0;
    }
    const int32_t champion = int32_t(sovereign->GetChampionID());
    {
        // The record lock was released for the unit type lookup, so the record is tested again
        // before the champion ID goes in.
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr) {
            m_LocalRecord->SetChampionID(champion);
        }
    }
    SetOverlayControlText(PLAYERS_QUICK_MATCH_SCREEN, "Option1Text", sovereign->GetDisplayName().c_str());
    sovereign->Release();
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        UpdatePlayerProperty(0, "ChampionID", champion);
    }
    PokeGameUpdate();
    SendLocalPlayerData();
    SendPlayerDataXML();
    return 1;
}

// SendLocalFaction takes the faction from the local record, so the record has to be set before
// that call. In a quick match, choosing a faction also marks the player ready.
int CMultiplayerClient::SetLocalFaction(const CFactionConfig* faction)
{
    // A running game keeps the faction its players were created with.
    if (m_GameStarted != 0 || GetShellGameContext().IsWorldRunning()) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord == nullptr) {
            return 0;
        }
        m_LocalRecord->SetFaction(faction);
    }
    SendLocalFaction();
    SetOverlayControlText(PLAYERS_QUICK_MATCH_SCREEN, "Option2Text", faction != nullptr ? faction->GetDisplayName().c_str() : "");
    if (m_QuickMatch != 0) {
        SetPlayerReady(GetLocalServiceId(), 1);
    }
    return 1;
}

// Sends the local record and faction to the peers, then the team and entity to the service. The
// body starts with a 32-bit flag; 1 means a user-made faction, and a block with its file's bytes
// follows. Returns 0 when there is no faction to send.
int CMultiplayerClient::SendLocalFaction()
{
    int32_t team = 0;
    int32_t entity = 0;
    {
        // The lock also covers the file read and the send, because m_LocalRecord is handed to the
        // header and read again after the message has gone out.
        CRecursiveLockGuard hold(m_RecordLock);
        CPlayer* player = m_LocalRecord != nullptr ? m_LocalRecord->GetPlayer() : nullptr;
        CFactionConfig* faction = player != nullptr ? player->GetFactionConfig() : nullptr;
        if (faction == nullptr) {
            return 0;
        }
        // The record first (the header's body), then the faction's file.
        COrvanePlayerDataHeader header(m_LocalRecord);
        CBitStream body;
        const bool userMade = IsUserMadeFaction(faction);
        body.Write(uint32_t(userMade ? 1 : 0));
        if (userMade) {
            // An unreadable file goes out as an empty block: the others keep
            // the faction's name without its file.
            const std::vector<uint8_t> bytes = ReadFactionFile(faction->GetSourceFile());
            WriteBlob(body, bytes.data(), uint32_t(bytes.size()));
        }
        faction->Release();
        SendGameMessage(header, MP_MSG_EXTENDED, ORVANE_MP_MSG_CHANGE_FACTION, &body);
        team = m_LocalRecord->GetTeamID();
        entity = m_LocalRecord->GetEntityID();
    }
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        UpdatePlayerProperty(0, "TeamID", team);
        UpdatePlayerProperty(0, "EntityID", entity);
    }
    SendPlayerDataXML();
    PokeGameUpdate();
    return 1;
}

// Supplies the numbers for QuickStartGame's request. Gaps in the record are filled from the
// faction and the sovereign and stored for later calls; without a record all three stay 0.
void CMultiplayerClient::GetLocalMatchIdentity(int32_t& team, int32_t& entity, int32_t& champion)
{
    team = 0;
    entity = 0;
    champion = 0;
    CRecursiveLockGuard hold(m_RecordLock);
    if (m_LocalRecord == nullptr) {
        return;
    }
    team = m_LocalRecord->GetTeamID();
    entity = m_LocalRecord->GetEntityID();
    // One missing number is enough to derive both anew. Team 2 with entity 0, and a faction of
    // allegiance 1 without an entity ID, gives 2 and 12; without a faction both become 0.
    if (team == 0 || entity == 0) {
        CPlayer* player = m_LocalRecord->GetPlayer();
        CFactionConfig* faction = player != nullptr ? player->GetFactionConfig() : nullptr;
        GetFactionMatchIdentity(faction, team, entity);
        if (faction != nullptr) {
            faction->Release();
        }
        m_LocalRecord->SetTeamID(team);
        m_LocalRecord->SetEntityID(entity);
    }
    champion = m_LocalRecord->GetChampionID();
    if (champion == 0) {
        if (CUnitType* sovereign = FindUnitTypeByName(m_LocalRecord->GetSovereignName().c_str())) {
            champion = int32_t(sovereign->GetChampionID());
            sovereign->Release();
            m_LocalRecord->SetChampionID(champion);
        }
    }
}

// Finds the lowest team number from 1 up that is not on the service's player list. Ally IDs 0, 1,
// 2 and 4 give 3. Returns 0 when the list cannot be had or is empty.
int32_t CMultiplayerClient::FindFreeTeamNumber()
{
    SQLNPlayerData* list = nullptr;
    uint32_t count = 0;
    std::set<uint32_t> taken;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        if (QLNGetPlayerDataListExA(&list, &count) == 0 || list == nullptr) {
            return 0;
        }
        for (uint32_t index = 0; index < count; ++index) {
            taken.insert(list[index].allyId);
        }
        QLNFreePlayerDataListExA(list, count);
    }
    if (taken.empty()) {
        return 0;
    }
    int32_t team = 1;
    while (taken.count(uint32_t(team)) != 0) {
        ++team;
    }
    return team;
}

// Ties a game player to the local or remote record with the same player index. Minor factions,
// champion NPC factions and the wild creatures' player are left out, and an index without such a
// record changes nothing but the colors.
void CMultiplayerClient::BindPlayer(CPlayer* player)
{
    if (player == nullptr || player->IsMinorFaction() != 0 || player->IsChampNPCFaction() != 0) {
        return;
    }
    CWorld* world = GetWorld();
    const int32_t index = player->GetPlayerIndex();
    if (world != nullptr && index == world->WildCreaturesPlayerIndex) {
        return;
    }
    // A player whose index is negative or past the end of m_Colors keeps the colors it has.
    if (index >= 0 && size_t(index) < m_Colors.size()) {
        player->SetZoneOfControlColor(m_Colors[size_t(index)].zoneOfControlColor);
        player->SetClothMapColor(m_Colors[size_t(index)].clothMapColor);
    }
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr && m_LocalRecord->GetPlayerIndex() == index) {
            m_LocalRecord->SetPlayer(player, false);
            if (world != nullptr) {
                world->LocalPlayerIndex = index;
            }
            return;
        }
    }
    {
        CRecursiveLockGuard hold(m_PlayersLock);
        for (CPlayerMPData* remote : m_RemotePlayers) {
            if (remote != nullptr && remote->GetPlayerIndex() == index) {
                remote->SetPlayer(player, false);
                return;
            }
        }
    }
    // A computer player's slot holds no game player: its index names it.
}

void CMultiplayerClient::DropPlaceholderPlayers()
{
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr) {
            m_LocalRecord->DropOwnedPlayer();
        }
    }
    CRecursiveLockGuard hold(m_PlayersLock);
    for (CPlayerMPData* remote : m_RemotePlayers) {
        if (remote != nullptr) {
            remote->DropOwnedPlayer();
        }
    }
}

// The local player counts as connected, a remote one answers through its own IsConnected, and a
// computer player counts as long as it is in the list. A null player or an index found nowhere
// gives 0.
int CMultiplayerClient::IsPlayerConnected(const CPlayer* player) const
{
    if (player == nullptr) {
        return 0;
    }
    const int32_t index = player->GetPlayerIndex();
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr && m_LocalRecord->GetPlayerIndex() == index) {
            return 1;
        }
    }
    {
        CRecursiveLockGuard hold(m_PlayersLock);
        for (const CPlayerMPData* remote : m_RemotePlayers) {
            if (remote != nullptr && remote->GetPlayerIndex() == index) {
                return remote->IsConnected() ? 1 : 0;
            }
        }
    }
    CRecursiveLockGuard hold(m_ComputerPlayersLock);
    const bool seated =
        std::any_of(m_ComputerPlayers.begin(), m_ComputerPlayers.end(), [index](const CAIPlayerData* computer) {
            return computer != nullptr && computer->GetPlayerIndex() == index;
        });
    return seated ? 1 : 0;
}

// Gives the service's player ID for a person and the computer player's own ID for a computer
// player. 0 means that nobody has the index.
uint32_t CMultiplayerClient::GetServiceIdByPlayerIndex(int32_t index) const
{
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr && m_LocalRecord->GetPlayerIndex() == index) {
            return m_LocalRecord->GetServicePlayerID();
        }
    }
    {
        CRecursiveLockGuard hold(m_PlayersLock);
        for (const CPlayerMPData* remote : m_RemotePlayers) {
            if (remote != nullptr && remote->GetPlayerIndex() == index) {
                return remote->GetServicePlayerID();
            }
        }
    }
    CRecursiveLockGuard hold(m_ComputerPlayersLock);
    for (const CAIPlayerData* computer : m_ComputerPlayers) {
        if (computer != nullptr && computer->GetPlayerIndex() == index) {
            return uint32_t(computer->GetID());
        }
    }
    return 0;
}

// Does not look whether another player already has the index; keeping indexes distinct is up to
// the caller.
int CMultiplayerClient::SetPlayerIndex(uint32_t id, int32_t index)
{
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr && m_LocalRecord->GetServicePlayerID() == id) {
            m_LocalRecord->SetPlayerIndex(index);
            return 1;
        }
    }
    {
        CRecursiveLockGuard hold(m_PlayersLock);
        for (CPlayerMPData* remote : m_RemotePlayers) {
            if (remote != nullptr && remote->GetServicePlayerID() == id) {
                remote->SetPlayerIndex(index);
                return 1;
            }
        }
    }
    CRecursiveLockGuard hold(m_ComputerPlayersLock);
    for (CAIPlayerData* computer : m_ComputerPlayers) {
        if (computer != nullptr && uint32_t(computer->GetID()) == id) {
            computer->SetPlayerIndex(index);
            return 1;
        }
    }
    return 0;
}

// The functor runs with the lock of the group being walked held. It must not add to or remove from
// that group's list: the locks are recursive, so a change on the same thread would get through and
// leave std::for_each with invalid iterators.
void CMultiplayerClient::ForEachPlayer(IMultiplayerPlayerDataFunctorHelper* functor)
{
    if (functor == nullptr) {
        return;
    }
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr) {
            functor->OnPlayerData(m_LocalRecord);
        }
    }
    {
        CRecursiveLockGuard hold(m_PlayersLock);
        std::for_each(m_RemotePlayers.begin(), m_RemotePlayers.end(), CPlayerMPDataForEach(functor));
    }
    CRecursiveLockGuard hold(m_ComputerPlayersLock);
    std::for_each(m_ComputerPlayers.begin(), m_ComputerPlayers.end(), CAIPlayerDataForEach(functor));
}

// Numbers the connected people from firstIndex upward and returns how many got a number. The host
// comes first, the rest follow by rising service ID. With firstIndex 1, host 40 and guests 25 and
// 12, the host gets 1, player 12 gets 2 and player 25 gets 3.
int32_t CMultiplayerClient::AssignPlayerIndexes(int32_t firstIndex)
{
    // IDs are kept instead of record pointers, because the locks are released before the numbers
    // are handed out and a record could be gone by then.
    struct SSeat
    {
        bool host;
        uint32_t serviceId;
    };
    std::vector<SSeat> seats;
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr) {
            seats.push_back({m_LocalRecord->IsHost(), m_LocalRecord->GetServicePlayerID()});
        }
    }
    {
        CRecursiveLockGuard hold(m_PlayersLock);
        for (CPlayerMPData* remote : m_RemotePlayers) {
            if (remote == nullptr) {
                continue;
            }
            if (remote->IsConnected()) {
                seats.push_back({remote->IsHost(), remote->GetServicePlayerID()});
            } else {
                // A player who left loses the old number, which could otherwise equal one handed
                // out below.
                remote->SetPlayerIndex(-1);
            }
        }
    }
    std::sort(seats.begin(), seats.end(), [](const SSeat& a, const SSeat& b) {
        if (a.host != b.host) {
            return a.host;
        }
        return a.serviceId < b.serviceId;
    });
    int32_t assigned = 0;
    for (const SSeat& seat : seats) {
        // An ID that no longer finds a record uses up no number, so the next player gets it and no
        // gap appears.
        if (SetPlayerIndex(seat.serviceId, firstIndex + assigned) != 0) {
            ++assigned;
        }
    }
    return assigned;
}

// A known ID refills the local or remote record in place, and an unknown one makes a new remote
// player, which joins the list only if its record loads.
int CMultiplayerClient::ReadPlayersFromArchive(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Each entry holds at least its id and a record's first text.
    const uint32_t count = archive->ReadCount(8);
    for (uint32_t entry = 0; entry < count && !archive->HasError(); ++entry) {
        const uint32_t id = archive->ReadUInt32();
        // No record follows an ID of 0, so the next entry begins right after it.
        if (id == 0) {
            continue;
        }
        int read = 0;
        bool known = false;
        if (m_TakingTurnState.load() != 0) {
            // The host's copies: who is connected, ready or host is this
            // machine's to know, so the live records stay as they are.
            CPlayerMPData scratch;
            // The record is read even though it is thrown away, because that moves the archive on
            // to the next entry.
            if (scratch.Load(archive) == 0) {
                break;
            }
            continue;
        }
        {
            CRecursiveLockGuard hold(m_RecordLock);
            if (m_LocalRecord != nullptr && m_LocalRecord->GetServicePlayerID() == id) {
                known = true;
                read = m_LocalRecord->Load(archive);
            }
        }
        if (!known) {
            CRecursiveLockGuard hold(m_PlayersLock);
            auto found = std::find_if(m_RemotePlayers.begin(), m_RemotePlayers.end(),
                                      [id](const CPlayerMPData* remote) {
                                          return remote != nullptr && remote->GetServicePlayerID() == id;
                                      });
            if (found != m_RemotePlayers.end()) {
                read = (*found)->Load(archive);
            } else {
                auto* remote = new CPlayerMPData();
                read = remote->Load(archive);
                if (read != 0) {
                    m_RemotePlayers.push_back(remote);
                } else {
                    delete remote;
                }
            }
        }
        // After a failed record the start of the next entry is unknown, so reading stops.
        if (read == 0) {
            break;
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CMultiplayerClient::ReadPlayersFromArchive: the players' records are damaged");
        return 0;
    }
    return 1;
}

int CMultiplayerClient::SendGameLoaded(int32_t state)
{
    uint32_t id = 0;
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord == nullptr) {
            return 0;
        }
        m_LocalRecord->SetLoaded(state);
        id = m_LocalRecord->GetServicePlayerID();
    }
    COrvaneGameMsgHeader header;
    CBitStream body;
    body.Write(id);
    body.Write(state);
    return SendGameMessage(header, MP_MSG_EXTENDED, ORVANE_MP_MSG_GAME_LOADED, &body);
}

// The host must pass a nonzero notify and tells the peers; a guest must pass 0 and only carries
// out a removal announced to it. The other two combinations return 0 and change nothing. The
// service is asked to drop the ID even when the list does not have it, but the result is then 0.
int CMultiplayerClient::RemoveAIPlayer(uint32_t id, int notify)
{
    const bool host = IsLocalHost();
    if (!host && notify != 0) {
        return 0;
    }
    // Only the host removes computer players: a removal reaching the host
    // from the network (a kick or a REMOVE_AI_PLAYER without notice) is a
    // peer's and changes nothing.
    if (host && notify == 0) {
        EchoDebugMessage("WARNING: CMultiplayerClient::RemoveAIPlayer: the host keeps computer player %lu: "
                         "the removal came from another player",
                         static_cast<unsigned long>(id));
        return 0;
    }
    CAIPlayerData* removed = nullptr;
    {
        CRecursiveLockGuard hold(m_ComputerPlayersLock);
        auto found = std::find_if(m_ComputerPlayers.begin(), m_ComputerPlayers.end(),
                                  [id](const CAIPlayerData* computer) {
                                      return computer != nullptr && uint32_t(computer->GetID()) == id;
                                  });
        if (found != m_ComputerPlayers.end()) {
            // The list's reference moves to this pointer and is given back by the Release below,
            // after the last use of the computer player.
            removed = *found;
            m_ComputerPlayers.erase(found);
        }
    }
    if (removed != nullptr) {
        if (host && notify != 0) {
            COrvaneGameMsgHeader header;
            CBitStream body;
            body.Write(id);
            SendGameMessage(header, MP_MSG_EXTENDED, ORVANE_MP_MSG_REMOVE_AI_PLAYER, &body);
        }
        // The game settings name a computer player by its faction. They are
        // the game thread's: a guest hears of the removal on the engine thread.
        RunOnGameThread([faction = removed->GetFaction()]() {
            // The lambda holds its own copy of the faction name, since the computer player may be
            // gone when this runs.
            if (CGameSettings* settings = GetShellGameContext().GetGameSettings()) {
                settings->RemoveComputerPlayerByFaction(faction.c_str());
            }
        });
        removed->Release();
    }
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNRemovePlayerDataByID(id, 1);
    }
    PokeGameUpdate();
    return removed != nullptr ? 1 : 0;
}

// The list takes a reference of its own, which RemoveAIPlayer gives back; the caller keeps the one
// it had.
void CMultiplayerClient::AddComputerPlayer(CAIPlayerData* computer)
{
    if (computer == nullptr) {
        return;
    }
    computer->AddRef();
    CRecursiveLockGuard hold(m_ComputerPlayersLock);
    m_ComputerPlayers.push_back(computer);
}

// The callers here hold m_ServiceLock around this and pass 0 as the ID when they mean the local
// player.
int CMultiplayerClient::UpdatePlayerProperty(uint32_t serviceId, const char* name, int32_t value)
{
    // The service takes another player's property only from its game's host.
    return QLNUpdatePlayerDataIntPropertyA(serviceId, name, value);
}

bool CMultiplayerClient::IsUserMadeFaction(const CFactionConfig* faction)
{
    return faction != nullptr && faction->IsCustom() != 0;
}

// Without a multiplayer client nobody counts as disconnected. With one, a null player does,
// because IsPlayerConnected gives 0 for null.
bool IsPlayerDisconnected(const CPlayer* player)
{
    const CMultiplayerClient* client = GetMultiplayerClient();
    return client != nullptr && client->IsPlayerConnected(player) == 0;
}
