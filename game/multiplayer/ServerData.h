#pragma once

#include <cstdint>
#include <string>

#include "engine/Core/CoreRefCount.h"
#include "platform/net/NetTypes.h"

class CAvailableGameMsgData;

// One game server of the background-refreshed server list: where it is,
// its last ping, and the game it hosts. Windows keep reference-counted
// copies whose age grows until the list refreshes them.
//
// Threads: one record belongs to one thread at a time.
class CServerData : public CCoreRefCount
{
public:
    // The clock the ping and the age are measured on, in milliseconds;
    // tests put in their own.
    using ClockMs = int64_t (*)();

    CServerData(const std::string& host, uint32_t port, const std::string& name);
    CServerData(const CServerData& other);
    CServerData& operator=(const CServerData&) = delete;
    ~CServerData() override;

    // Becomes a copy of other with age 0 (the timer restarts); the player
    // counts are kept where other holds -1.
    void CopyFrom(const CServerData& other);

    void SetName(const std::string& name) { m_Name = name; }
    void SetAvailable(bool available) { m_Available = available ? 1 : 0; }
    // Only while no id is set.
    void SetGameID(uint32_t id);
    // Both ignore -1.
    void SetCurrentPlayers(int32_t count);
    void SetMaxPlayers(int32_t count);
    // With a game: available, the game held, its id taken; without one the
    // id clears. The previous game is released.
    void SetGameInfo(CAvailableGameMsgData* game);

    // Samples the clock before a query goes to the server.
    void StartPing();
    // An original stores the ping and gets age 0; a copy adds the time
    // since its last sample to its age.
    void OnPingReply();

    const std::string& GetName() const { return m_Name; }
    const std::string& GetHost() const { return m_Host; }
    uint32_t GetPort() const { return m_Port; }
    int32_t GetPing() const { return m_Ping; }
    bool IsAvailable() const { return m_Available != 0; }
    CAvailableGameMsgData* GetGame() const { return m_Game; }
    uint32_t GetGameID() const { return m_GameID; }
    uint32_t GetCurrentPlayers() const { return m_CurrentPlayers; }
    uint32_t GetMaxPlayers() const { return m_MaxPlayers; }
    int32_t GetAge() const { return m_Age; }
    bool IsCopy() const { return m_Copy != 0; }

    static void SetClockForTests(ClockMs clock);

private:
    std::string m_Name;
    std::string m_Host;
    uint32_t m_Port;
    int32_t m_Ping = -1;
    int32_t m_Available = 0;
    CAvailableGameMsgData* m_Game = nullptr;
    uint32_t m_GameID = 0;
    uint32_t m_CurrentPlayers = 0;
    uint32_t m_MaxPlayers = 0;
    int64_t m_PingStartMs = 0;
    int64_t m_LastSampleMs = 0;
    int32_t m_Age = 0;
    int32_t m_Copy = 0;
};

// Search predicates over lists of server records.
struct CServerGameIDMatch
{
    uint32_t gameID;
    bool operator()(const CServerData* server) const { return server && server->GetGameID() == gameID; }
};

struct CServerAddressMatch
{
    CServerAddressMatch(const std::string& hostText, uint32_t hostPort) : host(hostText), port(hostPort) {}
    // The address as the engine writes it as text, and its port.
    explicit CServerAddressMatch(const SystemAddress& address);
    bool operator()(const CServerData* server) const
    {
        return server && server->GetPort() == port && server->GetHost() == host;
    }

    std::string host;
    uint32_t port;
};
