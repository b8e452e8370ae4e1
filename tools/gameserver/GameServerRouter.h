#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Multiplayer/IMPPacketHelper.h"
#include "platform/net/NetTypes.h"

class CBitStream;
class CMultiplayerEngine;
class COrvaneGameMsgHeader;

// What a game server is told at its start.
struct SGameServerSettings
{
    std::string name = "Sundermoor";    // "?Name=" of the version pong
    int32_t maxPlayers = 8;             // "?Max=" of the version pong
    uint32_t turnTimeoutMs = 0;         // 0: no turn clock
    // What a connection may cost before its player data names its player.
    uint32_t maxAnonymous = 16;             // such connections at once; a newcomer closes the longest waiting
    uint32_t playerDataTimeoutMs = 10000;   // until its player data, and a host token until it is taken up
    uint32_t maxWaitingMessages = 64;       // messages waiting for it; more are dropped
    uint32_t maxWaitingBytes = 64 * 1024;   // bytes waiting for it; more close the connection
};

// The game server's packet helper: every player of every online game is a
// connection of this one server, and no message goes directly between
// players. The router
//   - learns each connection's service player id and online game id from
//     its first MP_MSG_PLAYER_DATA (messages that come before it wait) and
//     drops later player data that names another id;
//   - bounds what a connection costs before that: at most maxAnonymous such
//     connections (a newcomer beyond closes the one waiting longest, so a
//     flood of idle connections cannot keep a player out), each closed
//     after playerDataTimeoutMs, its waiting messages bounded in count and
//     in bytes (over the byte bound the connection is closed);
//   - stamps every message it passes on with the sender's service id in the
//     header's reserved word, so receivers never take a sender from a body;
//   - passes a message to the recipients its header names (of the sender's
//     game, never back to the sender); a message without recipients goes to
//     every other player of the game, except ORVANE_MP_MSG_SEND_EVENT and
//     ORVANE_MP_MSG_FAILED_TO_LOAD_GAME (to the game's host alone) and the
//     host's MP_MSG_START_GAME (to every player, the host included);
//   - hands a player's ORVANE_MP_MSG_FAILED_TO_LOAD_GAME without a body
//     (the in-game save on the service) to the host, the host's own back to
//     it, with the host's last ORVANE_MP_MSG_TURN_STATE as the save data;
//   - grants host tokens (132 -> 133) for the asker's own id only: the id
//     its player data named, or before that (the game's client asks before
//     it connects) an id no other address holds as a player or a token; a
//     token binds its id to the asking address, lapses after
//     playerDataTimeoutMs unless that address's player data takes it up,
//     and player data naming the id from another address is dropped;
//   - answers version pings (122 -> 123), hands a newcomer the host's world
//     settings as 108, tells the others when a player quits (118) or is
//     lost (131), asks another player to take over (134) when the host
//     goes, and with a turn time-out counts each turn down with
//     ORVANE_MP_MSG_END_TURN_TIMEOUT.
// Messages only a server sends (118, 121, 123, 130, 131, 133, 134) are
// dropped when a player sends them.
//
// Threads: HandlePacket runs on the engine thread and Tick on the owner's;
// both hold m_Lock. The line sink is called under it, and so are the
// engine's Send and its peer's CloseConnection (which never call back).
class CGameServerRouter : public IMPPacketHelper
{
public:
    using LineSink = void (*)(const std::string& line);

    // The engine is borrowed and outlives the router's use (clear the
    // engine's helper before the router goes).
    CGameServerRouter(CMultiplayerEngine& engine, const SGameServerSettings& settings);
    ~CGameServerRouter() override;
    CGameServerRouter(const CGameServerRouter&) = delete;
    CGameServerRouter& operator=(const CGameServerRouter&) = delete;

    // Every routing step as one line ("route ORVANE_MP_MSG_SEND_EVENT from
    // 2 to [1]"); warnings begin "WARNING: ". Null: silent.
    void SetLineSink(LineSink sink) { m_LineSink = sink; }

    int HandlePacket(Packet* packet) override;
    // Runs the turn clocks and the player data's time limit; nowMs from
    // GetNetTimeMs.
    void Tick(uint64_t nowMs);

    // For tools and tests.
    uint32_t GetPlayerCount() const;
    uint32_t GetHostOf(uint32_t gameId) const;

private:
    struct SConnection
    {
        SystemAddress address;
        uint32_t serviceId = 0;       // 0 until its first player data
        uint32_t gameId = 0;
        std::string name;
        uint64_t order = 0;           // when it bound: the rehost order
        uint64_t connectedMs = 0;     // when it connected: the player data's clock
        uint64_t arrival = 0;         // the connection order: the longest waiting goes first
        std::vector<std::vector<uint8_t>> waiting;   // messages before the player data
        size_t waitingBytes = 0;
    };
    struct SToken
    {
        SystemAddress address;        // who asked: the only address it makes the host
        uint64_t grantedMs = 0;
    };
    struct SGame
    {
        uint32_t hostId = 0;
        std::vector<uint8_t> worldSettings;   // the host's last kind 0 body
        uint32_t worldBuild = 0;
        bool started = false;
        uint64_t turnStartMs = 0;
        uint64_t lastCountMs = 0;
        std::vector<uint8_t> savedState;      // the host's last turn state: a saved game
        int32_t savedTurn = 0;
    };

    void OnMessage(SConnection& connection, const uint8_t* bytes, uint32_t length);
    bool Bind(SConnection& connection, COrvaneGameMsgHeader& header);
    void Route(SConnection& sender, COrvaneGameMsgHeader& header, bool timeStamped);
    void Deliver(const std::vector<SConnection*>& to, const CBitStream& message, uint8_t channel);
    void OnConnectionEnded(const SystemAddress& address, bool lost);
    void OnNewConnection(const SystemAddress& address);
    // Closes a connection that sent no player data, with a notice; its slot
    // goes free and the tokens it asked for lapse. By value: callers hold
    // the address of the connection's own entry, which this erases.
    void CloseAnonymous(SystemAddress address);
    void DropTokensOf(const SystemAddress& address);
    // Anonymous connections past the player data's time limit, and tokens
    // no player data took up in that time.
    void ExpireAnonymous(uint64_t nowMs);
    // Answers whether the token for serviceId may go to from (else says why).
    bool MayHoldToken(const SystemAddress& from, uint32_t serviceId);
    void AnswerVersionPing(const Packet& packet);
    void GrantHostToken(const Packet& packet);
    void SendWorldSettings(const SConnection& to, const SGame& game);
    // The host's last turn state, kept to answer a save request.
    void KeepTurnState(SGame& game, CBitStream& body, uint32_t bodyStart);
    // A player's ORVANE_MP_MSG_FAILED_TO_LOAD_GAME without a body asks to
    // save the game on the service: the host gets it with the game's name,
    // the turn and the host's last turn state as its body.
    void AddSaveData(CBitStream& message, const SConnection& asking, const SGame& game);
    void CountTurn(uint32_t gameId, SGame& game, uint64_t nowMs);

    SConnection* FindPlayer(uint32_t gameId, uint32_t serviceId);
    std::vector<SConnection*> PlayersOf(uint32_t gameId);
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CMultiplayerEngine& m_Engine;
    SGameServerSettings m_Settings;
    LineSink m_LineSink = nullptr;
    mutable std::mutex m_Lock;
    std::map<SystemAddress, SConnection> m_Connections;
    std::map<uint32_t, SGame> m_Games;
    std::map<uint32_t, SToken> m_Tokens;   // service id -> the address that asked
    uint64_t m_BindCount = 0;
    uint64_t m_ArrivalCount = 0;
    uint64_t m_NowMs = 0;
};
