// Game events between two players through the game server's router, all
// three as multiplayer engines in this process on 127.0.0.1 (each engine's
// thread pausing its 30 ms between passes, as the game runs it):
//
// - BM_SendEventRoundTrip/L: the guest sends ORVANE_MP_MSG_SEND_EVENT without
//   recipients (the server passes it to the host), the host answers with one
//   addressed to the guest; milliseconds per round trip. L 1 with the packet
//   CSV log of all three engines written into a scratch folder, 0 without.
// - BM_SendEventThroughput/L: 2,000 events from the guest until the host has
//   taken the last; events per second, packet log as above.
//
//   cmake --preset default -DSUNDERMOOR_BENCH=ON && cmake --build --preset default --target MultiplayerBench
//   build/default/bench/MultiplayerBench

#include "engine/Multiplayer/EngineStartSettings.h"
#include "engine/Multiplayer/IMPPacketHelper.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/PlayerMPData.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "tools/gameserver/GameServerRouter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace
{
constexpr uint32_t HOST_ID = 1;
constexpr uint32_t GUEST_ID = 2;
constexpr uint32_t GAME_ID = 5;
constexpr uint32_t EVENT_BYTES = 24;      // about a move order's encoded event
constexpr uint32_t THROUGHPUT_EVENTS = 2000;
constexpr auto WAIT_LIMIT = std::chrono::seconds(30);

// ORVANE_MP_MSG_SEND_EVENT as the client writes it: target listener, event bytes.
CBitStream MakeEvent(uint32_t recipient)
{
    COrvaneGameMsgHeader header;
    header.SetGameID(GAME_ID);
    if (recipient != 0) {
        header.AddRecipient(recipient);
    }
    CBitStream stream;
    header.Write(stream, MP_MSG_EXTENDED, true, ORVANE_MP_MSG_SEND_EVENT);
    stream.Write(uint32_t(3));
    stream.Write(EVENT_BYTES);
    const uint8_t bytes[EVENT_BYTES] = {};
    stream.Write(bytes, EVENT_BYTES);
    return stream;
}

// One player's engine: counts the events it takes; the host answers each.
// Threads: HandlePacket on the engine thread; the counters are atomics.
class CBenchPlayer : public IMPPacketHelper
{
public:
    CBenchPlayer(uint32_t id, bool host) : m_Id(id), m_Host(host), m_Answer(MakeEvent(GUEST_ID)) {}

    bool Start(uint16_t serverPort, const std::string& logFolder)
    {
        m_Engine.SetName(m_Host ? "BenchHost" : "BenchGuest");
        if (!logFolder.empty()) {
            m_Engine.SetPacketLogging(1, logFolder.c_str());
        }
        m_Engine.SetPacketHelper(this);
        m_Engine.EnableReceiveThread(1);
        if (m_Engine.StartAsClient("127.0.0.1", serverPort) == 0 || !Wait([this] { return m_Connected.load(); })) {
            return false;
        }
        CPlayerMPData record;
        record.SetServicePlayerID(m_Id);
        record.SetHost(m_Host);
        COrvanePlayerDataHeader header(&record);
        header.SetGameID(GAME_ID);
        CBitStream stream;
        header.Write(stream, MP_MSG_PLAYER_DATA, true);
        return Send(stream);
    }

    void Stop()
    {
        m_Engine.Shutdown(1);
        m_Engine.SetPacketHelper(nullptr);
    }

    bool Send(const CBitStream& stream)
    {
        return m_Engine.Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 4, m_Engine.GetHostAddress(), 0, 0) != 0;
    }

    int HandlePacket(Packet* packet) override
    {
        const int identifier = CMultiplayerEngine::GetPacketIdentifier(packet, nullptr);
        if (identifier == ID_CONNECTION_REQUEST_ACCEPTED) {
            m_Connected = true;
            return 1;
        }
        if (identifier != MP_MSG_EXTENDED || CMultiplayerEngine::GetCustomMessageId(packet) != ORVANE_MP_MSG_SEND_EVENT) {
            return 0;
        }
        ++m_Events;
        if (m_Host && m_AnswerEvents) {
            Send(m_Answer);
        }
        return 1;
    }

    template <typename Done>
    static bool Wait(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + WAIT_LIMIT;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    uint32_t GetEvents() const { return m_Events.load(); }
    void SetAnswerEvents(bool answer) { m_AnswerEvents = answer; }

private:
    uint32_t m_Id;
    bool m_Host;
    CBitStream m_Answer;
    CMultiplayerEngine m_Engine;
    std::atomic<bool> m_Connected{false};
    std::atomic<uint32_t> m_Events{0};
    std::atomic<bool> m_AnswerEvents{true};
};

// The game server and its two players, connected and bound to one game.
class CBenchGame
{
public:
    explicit CBenchGame(bool packetLog)
        : m_Router(m_Server, SGameServerSettings()), m_Host(HOST_ID, true), m_Guest(GUEST_ID, false)
    {
        if (packetLog) {
            m_LogFolder = (std::filesystem::temp_directory_path() / "sundermoor_mp_bench_logs").string();
            std::filesystem::create_directories(m_LogFolder);
            m_Server.SetPacketLogging(1, m_LogFolder.c_str());
        }
        m_Server.SetName("BenchServer");
        m_Server.SetPacketHelper(&m_Router);
        m_Server.EnableReceiveThread(1);
        SEngineStartSettings settings;
        settings.mode = MP_ENGINE_SERVER;
        settings.maxConnections = 8;
        settings.localPorts.push_back(0);
        const uint16_t port = m_Server.Startup(&settings) != 0 ? m_Server.GetOwnLocalAddress().port : 0;
        m_Ready = port != 0 && m_Host.Start(port, m_LogFolder) &&
                  CBenchPlayer::Wait([this] { return m_Router.GetPlayerCount() == 1; }) &&
                  m_Guest.Start(port, m_LogFolder) &&
                  CBenchPlayer::Wait([this] { return m_Router.GetPlayerCount() == 2; });
    }

    ~CBenchGame()
    {
        m_Guest.Stop();
        m_Host.Stop();
        m_Server.Shutdown(1);
        m_Server.SetPacketHelper(nullptr);
        if (!m_LogFolder.empty()) {
            std::error_code error;
            std::filesystem::remove_all(m_LogFolder, error);
        }
    }

    bool IsReady() const { return m_Ready; }
    CBenchPlayer& GetHost() { return m_Host; }
    CBenchPlayer& GetGuest() { return m_Guest; }

private:
    std::string m_LogFolder;
    CMultiplayerEngine m_Server;
    CGameServerRouter m_Router;
    CBenchPlayer m_Host;
    CBenchPlayer m_Guest;
    bool m_Ready = false;
};

void BM_SendEventRoundTrip(benchmark::State& state)
{
    CBenchGame game(state.range(0) != 0);
    if (!game.IsReady()) {
        state.SkipWithError("the game server and its players did not start");
        return;
    }
    const CBitStream event = MakeEvent(0);
    for (auto _ : state) {
        const uint32_t before = game.GetGuest().GetEvents();
        const auto start = std::chrono::steady_clock::now();
        if (!game.GetGuest().Send(event) ||
            !CBenchPlayer::Wait([&] { return game.GetGuest().GetEvents() > before; })) {
            state.SkipWithError("an event did not come back");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_SendEventRoundTrip)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SendEventThroughput(benchmark::State& state)
{
    CBenchGame game(state.range(0) != 0);
    if (!game.IsReady()) {
        state.SkipWithError("the game server and its players did not start");
        return;
    }
    game.GetHost().SetAnswerEvents(false);
    const CBitStream event = MakeEvent(0);
    for (auto _ : state) {
        const uint32_t target = game.GetHost().GetEvents() + THROUGHPUT_EVENTS;
        for (uint32_t i = 0; i < THROUGHPUT_EVENTS; ++i) {
            game.GetGuest().Send(event);
        }
        if (!CBenchPlayer::Wait([&] { return game.GetHost().GetEvents() >= target; })) {
            state.SkipWithError("the host did not take every event");
            return;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * THROUGHPUT_EVENTS);
}
BENCHMARK(BM_SendEventThroughput)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
