/*
 * Records one game server and measures its ping, or the age of a copy, on a replaceable
 * millisecond clock. StartPing or a copy restarts the timer, and OnPingReply turns the time passed
 * into a ping or into added age. The hosted game is held by a counted reference that the record
 * takes and gives back itself.
 */
#include "game/multiplayer/ServerData.h"

#include "engine/Multiplayer/MultiplayerEngine.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "platform/os/Clock.h"

namespace {

int64_t ReadPerformanceClockMs()
{
    // Divided before it is scaled: a nanosecond counter times 1000 would
    // pass the 64-bit range after some hundred days of uptime.
    const int64_t frequency = platform::GetPerformanceFrequency();
    if (frequency <= 0) {
        return 0;
    }
    const int64_t counter = platform::GetPerformanceCounter();
    const int64_t ticksPerMs = frequency / 1000;
    // At 10,000,000 ticks a second, 10,000 ticks make a millisecond, so a counter of 50,000,000
    // gives 5,000. Below 1,000 ticks a second ticksPerMs is 0, and scaling first avoids a division
    // by zero.
    return ticksPerMs > 0 ? counter / ticksPerMs : counter * 1000 / frequency;
}

CServerData::ClockMs g_ServerClock = ReadPerformanceClockMs;

} // namespace

void CServerData::SetClockForTests(ClockMs clock)
{
    g_ServerClock = clock ? clock : ReadPerformanceClockMs;
}

CServerData::CServerData(const std::string& host, uint32_t port, const std::string& name)
    : m_Name(name), m_Host(host), m_Port(port), m_PingStartMs(g_ServerClock()), m_LastSampleMs(m_PingStartMs)
{
}

// The copy starts with a reference count of its own instead of taking over the count of other.
CServerData::CServerData(const CServerData& other) : CCoreRefCount(), m_Port(other.m_Port)
{
    CopyFrom(other);
}

CServerData::~CServerData()
{
    if (m_Game) {
        m_Game->Release();
    }
}

void CServerData::CopyFrom(const CServerData& other)
{
    m_Copy = 1;
    m_Age = 0;
    m_PingStartMs = g_ServerClock();
    m_LastSampleMs = m_PingStartMs;
    m_Host = other.m_Host;
    m_Port = other.m_Port;
    m_Name = other.m_Name;
    m_Ping = other.m_Ping;
    m_Available = other.m_Available;
    // The new reference is taken before the old one is released, so a game held by both records
    // cannot be destroyed in between.
    if (other.m_Game) {
        other.m_Game->AddRef();
    }
    if (m_Game) {
        m_Game->Release();
    }
    m_Game = other.m_Game;
    m_GameID = other.m_GameID;
    // The counts are unsigned here, so -1 is their all-ones value.
    if (other.m_CurrentPlayers != uint32_t(-1)) {
        m_CurrentPlayers = other.m_CurrentPlayers;
    }
    if (other.m_MaxPlayers != uint32_t(-1)) {
        m_MaxPlayers = other.m_MaxPlayers;
    }
}

void CServerData::SetGameID(uint32_t id)
{
    // The first id stays until SetGameInfo replaces it or clears it to 0.
    if (m_GameID == 0) {
        m_GameID = id;
    }
}

void CServerData::SetCurrentPlayers(int32_t count)
{
    if (count != -1) {
        m_CurrentPlayers = uint32_t(count);
    }
}

void CServerData::SetMaxPlayers(int32_t count)
{
    if (count != -1) {
        m_MaxPlayers = uint32_t(count);
    }
}

void CServerData::SetGameInfo(CAvailableGameMsgData* game)
{
    if (game) {
        game->AddRef();
        m_Available = 1;
        m_GameID = game->GetGameID();
    } else {
        m_GameID = 0;
    }
    if (m_Game) {
        m_Game->Release();
    }
    m_Game = game;
}

void CServerData::StartPing()
{
    m_PingStartMs = g_ServerClock();
    m_LastSampleMs = m_PingStartMs;
}

void CServerData::OnPingReply()
{
    const int64_t now = g_ServerClock();
    // A query started at 1000 and answered at 1040 gives a ping of 40. A copy last sampled at 1000
    // and then at 1500 and 1700 reaches age 500, then 700.
    if (m_Copy == 0) {
        m_Ping = int32_t(now - m_PingStartMs);
        m_Age = 0;
    } else {
        m_Age += int32_t(now - m_LastSampleMs);
    }
    m_LastSampleMs = now;
}

CServerAddressMatch::CServerAddressMatch(const SystemAddress& address) : port(address.port)
{
    CMultiplayerEngine::AddressToText(address, false, host);
}
