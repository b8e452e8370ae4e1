/*
 * Keeps the list of game servers current: Run fetches the games at one interval and pings the
 * servers at another, while UpdateServer enters their answers. m_Servers is shared between these
 * paths and guarded by m_Lock, and it holds one reference to each record. The game list screen is
 * handed the whole list after a refresh and single records after an answer.
 */
#include "game/multiplayer/MultiplayerClientThreads.h"

#include "platform/net/NetTypes.h"

#include "engine/Multiplayer/MultiplayerEngine.h"
#include "game/Screens/MultiplayerGameListGlue.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/ServerData.h"
#include "game/multiplayer/VersionPongText.h"

#include <algorithm>

namespace
{
// The list holds no more servers than the service lists games; answers
// from servers nobody asked beyond this are dropped.
constexpr size_t MAX_REFRESHED_SERVERS = 512;
} // namespace

CThreadRefreshServerList::CThreadRefreshServerList(CMultiplayerClient* client)
    : CThreadHelper(0, 1, 0, CMultiplayerClient::WORKER_PAUSE_MS), m_Client(client)
{
}

CThreadRefreshServerList::~CThreadRefreshServerList()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    ReleaseServers();
}

int CThreadRefreshServerList::Run(uint32_t elapsedMs)
{
    m_RefreshAccumulatedMs += elapsedMs;
    m_PingAccumulatedMs += elapsedMs;
    if (m_RefreshAccumulatedMs.load() >= REFRESH_INTERVAL_MS) {
        // The fresh list is pinged at once.
        m_PingAccumulatedMs = PING_INTERVAL_MS;
        // Reset before the refresh starts, so that a RefreshNow made while Refresh is running is
        // not overwritten and takes effect on the next Run.
        m_RefreshAccumulatedMs = 0;
        ++m_RefreshCount;
        Refresh();
    }
    if (m_PingAccumulatedMs.load() >= PING_INTERVAL_MS) {
        m_PingAccumulatedMs = 0;
        ++m_PingPassCount;
        std::lock_guard<std::mutex> hold(m_Lock);
        // Pinged under the lock, so no record is released or changed while the list is being
        // walked.
        m_Client->PingServers(m_Servers, PING_QUERY);
    }
    return 1;
}

void CThreadRefreshServerList::Refresh()
{
    // The service call takes the service lock itself: not under m_Lock,
    // so an answer on the engine thread never waits for the service.
    std::vector<CAvailableGameMsgData*> games;
    m_Client->RefreshGameList(games);
    // A stop or pause may have been requested during the service call. The old list then stays,
    // and the fetched games are still released below.
    if (IsStopRequested() == 0 && IsPauseRequested() == 0) {
        std::lock_guard<std::mutex> hold(m_Lock);
        ReleaseServers();
        for (CAvailableGameMsgData* game : games) {
            auto* server = new CServerData(game->GetHostAddress(), game->GetHostPort(), game->GetGameName());
            server->AddRef();
            // The record takes its own reference to the game, so the release at the end gives back
            // only the one held by the local list.
            server->SetGameInfo(game);
            m_Servers.push_back(server);
        }
        SetGameListServers(m_Servers);
    }
    for (CAvailableGameMsgData* game : games) {
        game->Release();
    }
}

void CThreadRefreshServerList::UpdateServer(const SystemAddress& sender, const SVersionPongInfo& info, bool available)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // The address decides first. The id finds a listed server that answers from another address,
    // and 0 is skipped because it means no id.
    auto found = std::find_if(m_Servers.begin(), m_Servers.end(), CServerAddressMatch(sender));
    if (found == m_Servers.end() && info.gameID != 0) {
        found = std::find_if(m_Servers.begin(), m_Servers.end(), CServerGameIDMatch{info.gameID});
    }
    CServerData* server = nullptr;
    if (found != m_Servers.end()) {
        server = *found;
    } else {
        // The limit stops only new records: with 512 servers held, an answer from a listed one
        // still updates it.
        if (m_Servers.size() >= MAX_REFRESHED_SERVERS) {
            return;
        }
        std::string host;
        CMultiplayerEngine::AddressToText(sender, false, host);
        server = new CServerData(host, sender.port, std::string());
        server->AddRef();
        m_Servers.push_back(server);
    }
    server->OnPingReply();
    server->SetAvailable(available);
    // A count of -1, an empty name or an id of 0 leaves the stored value as it is, so a partial
    // answer does not wipe what is known.
    server->SetCurrentPlayers(info.currentPlayers);
    server->SetMaxPlayers(info.maxPlayers);
    if (!info.name.empty()) {
        server->SetName(info.name);
    }
    if (info.gameID != 0) {
        server->SetGameID(info.gameID);
    }
    UpdateGameListServer(server);
}

void CThreadRefreshServerList::RefreshNow()
{
    // Nothing is fetched on the caller's thread; the next Run finds the interval reached.
    m_RefreshAccumulatedMs = REFRESH_INTERVAL_MS;
}

std::vector<CServerData*> CThreadRefreshServerList::CopyServers() const
{
    std::vector<CServerData*> copies;
    std::lock_guard<std::mutex> hold(m_Lock);
    for (const CServerData* server : m_Servers) {
        // Copies can be read without m_Lock while the originals go on changing. Each carries one
        // reference that the caller must release.
        auto* copy = new CServerData(*server);
        copy->AddRef();
        copies.push_back(copy);
    }
    return copies;
}

void CThreadRefreshServerList::ReleaseServers()
{
    // The caller must hold m_Lock, as Refresh and the destructor do.
    for (CServerData* server : m_Servers) {
        server->Release();
    }
    m_Servers.clear();
}
