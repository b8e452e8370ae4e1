// gameserver_attacker --connect HOST:PORT [--game G] [--timeout MS] MODE ARGS...
//
// A hostile client for the game server's tests, on the multiplayer engine
// as the game's client uses it. Its connections shake hands and are kept
// alive by the transport, but never send a player data. Modes:
//   anonymous N       N connections, each its own engine and port
//   flood N BYTES     one connection that sends N game events of BYTES
//                     bytes each (a player's events wait at the server
//                     until its player data)
// Prints one line per change: "connected K", "closed K" (the server closed
// K connections: its notice or the time-out), "refused K" (no free slot or
// no answer), "sent N messages of BYTES bytes"; then "holding" until
// SIGTERM. Exit status: 0 done, 1 the engine did not start, 2 a bad
// command line.

#include "engine/Multiplayer/IMPPacketHelper.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "tools/common/ToolArguments.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int64_t MAX_CONNECTIONS = 256;
constexpr int64_t MAX_FLOOD_BYTES = 8 * 1024 * 1024;
constexpr uint32_t CONNECT_WAIT_S = 30;

std::atomic<bool> s_AttackStop{false};

void OnAttackStopSignal(int)
{
    s_AttackStop.store(true);
}

// What every connection of this program has seen, counted together.
class CAttackTally
{
public:
    void Count(const char* what, std::atomic<uint32_t>& counter)
    {
        const uint32_t now = ++counter;
        std::lock_guard<std::mutex> hold(m_PrintLock);
        std::printf("%s %u\n", what, now);
        std::fflush(stdout);
    }
    void Say(const std::string& line)
    {
        std::lock_guard<std::mutex> hold(m_PrintLock);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    std::atomic<uint32_t> connected{0};
    std::atomic<uint32_t> closed{0};
    std::atomic<uint32_t> refused{0};

private:
    std::mutex m_PrintLock;
};

// One connection's packets: only its connection's fate counts.
// Threads: HandlePacket on its engine's thread; the tally is shared.
class CAttackHelper : public IMPPacketHelper
{
public:
    explicit CAttackHelper(CAttackTally& tally) : m_Tally(tally) {}

    int HandlePacket(Packet* packet) override
    {
        switch (CMultiplayerEngine::GetPacketIdentifier(packet, nullptr)) {
        case ID_CONNECTION_REQUEST_ACCEPTED:
            m_Connected.store(true);
            m_Tally.Count("connected", m_Tally.connected);
            return 1;
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            m_Tally.Count("closed", m_Tally.closed);
            return 1;
        case ID_NO_FREE_INCOMING_CONNECTIONS:
        case ID_CONNECTION_ATTEMPT_FAILED:
            m_Tally.Count("refused", m_Tally.refused);
            return 1;
        default:
            // Whatever the server sends is taken and forgotten.
            return 1;
        }
    }

    bool IsConnected() const { return m_Connected.load(); }

private:
    CAttackTally& m_Tally;
    std::atomic<bool> m_Connected{false};
};

struct SAttackConnection
{
    explicit SAttackConnection(CAttackTally& tally) : helper(tally) {}
    CAttackHelper helper;
    CMultiplayerEngine engine;
};

struct SAttackOptions
{
    std::string host;
    uint16_t port = 0;
    uint32_t game = 1;
    int64_t timeoutMs = 30000;
    std::string mode;
    int64_t count = 0;
    int64_t bytes = 0;
};

bool StartConnection(SAttackConnection& connection, const SAttackOptions& options)
{
    connection.engine.SetName("attacker");
    // Many engines end one after another: their notices are not waited for long.
    connection.engine.SetShutdownNotifyWaitMs(20);
    connection.engine.SetPacketHelper(&connection.helper);
    connection.engine.EnableReceiveThread(1);
    if (connection.engine.StartAsClient(options.host.c_str(), options.port) == 0 ||
        connection.engine.GetPeer() == nullptr) {
        return false;
    }
    connection.engine.GetPeer()->SetTimeoutTime(uint32_t(options.timeoutMs), UNASSIGNED_SYSTEM_ADDRESS);
    return true;
}

// Game events as a player's client writes them, a blob of bytes each.
bool Flood(SAttackConnection& connection, const SAttackOptions& options, CAttackTally& tally)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(CONNECT_WAIT_S);
    while (!connection.helper.IsConnected()) {
        if (s_AttackStop.load() || std::chrono::steady_clock::now() > deadline) {
            tally.Say("ERROR: gameserver_attacker: not connected");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::vector<uint8_t> blob(size_t(options.bytes), 0xCD);
    SMPMessageTransport transport{HIGH_PRIORITY, RELIABLE_ORDERED, 4};
    GetMPMessageTransport(MP_MSG_EXTENDED, ORVANE_MP_MSG_SEND_EVENT, transport);
    for (int64_t i = 0; i < options.count; ++i) {
        COrvaneGameMsgHeader header;
        header.SetGameID(options.game);
        CBitStream stream;
        header.Write(stream, MP_MSG_EXTENDED, true, ORVANE_MP_MSG_SEND_EVENT);
        stream.Write(blob.data(), uint32_t(blob.size()));
        if (connection.engine.Send(&stream, transport.priority, transport.reliability, transport.channel,
                                   connection.engine.GetHostAddress(), 0, 0) == 0) {
            tally.Say("sending stopped after " + std::to_string(i) + " messages");
            return true;
        }
    }
    tally.Say("sent " + std::to_string(options.count) + " messages of " + std::to_string(options.bytes) + " bytes");
    return true;
}

int AttackUsage(const std::string& problem)
{
    std::fprintf(stderr, "ERROR: gameserver_attacker: %s\n", problem.c_str());
    std::fprintf(stderr, "usage: gameserver_attacker --connect HOST:PORT [--game G] [--timeout MS]\n"
                         "                           anonymous N | flood N BYTES\n");
    return EXIT_USAGE;
}

// 0 when parsed, else the exit status of a bad command line.
int ParseAttackOptions(int argc, char** argv, SAttackOptions& options)
{
    std::vector<std::string> words;
    std::string connect;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--", 0) != 0) {
            words.push_back(argument);
            continue;
        }
        if (i + 1 >= argc) {
            return AttackUsage(argument + " takes a value");
        }
        const char* value = argv[++i];
        int64_t number = 0;
        if (argument == "--connect") {
            connect = value;
        } else if (argument == "--game" && ParseToolNumber(value, 0, 0xFFFFFFFFll, number)) {
            options.game = uint32_t(number);
        } else if (argument == "--timeout" && ParseToolNumber(value, 100, 600000, number)) {
            options.timeoutMs = number;
        } else {
            return AttackUsage("cannot read " + argument + " " + value);
        }
    }
    const size_t colon = connect.rfind(':');
    int64_t port = 0;
    if (colon == std::string::npos || !ParseToolNumber(connect.c_str() + colon + 1, 1, 65535, port)) {
        return AttackUsage("--connect takes HOST:PORT");
    }
    options.host = connect.substr(0, colon);
    options.port = uint16_t(port);
    if (words.size() == 2 && words[0] == "anonymous" &&
        ParseToolNumber(words[1].c_str(), 1, MAX_CONNECTIONS, options.count)) {
        options.mode = words[0];
        return 0;
    }
    if (words.size() == 3 && words[0] == "flood" && ParseToolNumber(words[1].c_str(), 1, 4096, options.count) &&
        ParseToolNumber(words[2].c_str(), 1, MAX_FLOOD_BYTES, options.bytes)) {
        options.mode = words[0];
        return 0;
    }
    return AttackUsage("takes anonymous N (1..256) or flood N (1..4096) BYTES (1..8388608)");
}
} // namespace

int main(int argc, char** argv)
{
    SAttackOptions options;
    if (const int status = ParseAttackOptions(argc, argv, options); status != 0) {
        return status;
    }
    std::signal(SIGTERM, OnAttackStopSignal);
    std::signal(SIGINT, OnAttackStopSignal);

    CAttackTally tally;
    const size_t count = options.mode == "anonymous" ? size_t(options.count) : 1;
    std::vector<std::unique_ptr<SAttackConnection>> connections;
    int result = 0;
    for (size_t i = 0; i < count; ++i) {
        connections.push_back(std::make_unique<SAttackConnection>(tally));
        if (!StartConnection(*connections.back(), options)) {
            tally.Say("ERROR: gameserver_attacker: the engine did not start");
            result = EXIT_FAILED;
            break;
        }
    }
    if (result == 0 && options.mode == "flood" && !Flood(*connections.front(), options, tally)) {
        result = EXIT_FAILED;
    }
    if (result == 0) {
        tally.Say("holding");
        while (!s_AttackStop.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    for (const auto& connection : connections) {
        connection->engine.Shutdown(1);
        connection->engine.SetPacketHelper(nullptr);
    }
    return result;
}
