// The network transport on 127.0.0.1, through the engine's socket layer
// (relay header, 5 ms idle sleep of the reads) as the engine runs it:
//
// - BM_NetRoundTrip/S: a 16-byte reliable ordered message from a client peer
//   to a server peer and the same message back, both peers' threads pausing
//   S ms between passes (1, and the engine's 30). Microseconds per round trip.
// - BM_NetThroughput/L: 2,000 messages of 1 KB reliable ordered from client
//   to server, until the last has been received; L 1 with the packet CSV log
//   attached to both peers (writing into a scratch folder), 0 without.
//   Bytes per second of messages delivered.
// - BM_ForwarderThroughput: 1,400-byte datagrams from one UDP socket to
//   another through a UDP forwarder of the proxy server, in bursts of 64
//   read before the next burst. Bytes per second delivered; the counter
//   "lost" is the share of datagrams that did not arrive within 200 ms.
//
//   cmake --preset default -DSUNDERMOOR_BENCH=ON && cmake --build --preset default --target NetBench
//   build/default/bench/NetBench

#include "engine/Multiplayer/SocketLayer.h"
#include "engine/Multiplayer/UDPForwarder.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPeer.h"
#include "platform/net/NetSocket.h"
#include "platform/net/PacketFileLogger.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr uint8_t BENCH_MESSAGE_ID = 140;
constexpr uint32_t THROUGHPUT_MESSAGES = 2000;
constexpr uint32_t THROUGHPUT_BYTES = 1024;
constexpr uint32_t FORWARD_DATAGRAM_BYTES = 1400;
constexpr uint32_t FORWARD_BURST = 64;
constexpr auto BENCH_WAIT_LIMIT = std::chrono::seconds(20);

uint32_t LoopbackAddress()
{
    return htonl(0x7F000001u);
}

// A server peer and a connected client peer, each over a socket layer of
// its own. Owned by one benchmark run; the peers' threads run meanwhile.
class CPeerPair
{
public:
    explicit CPeerPair(int32_t threadSleepMs)
        : m_Server(std::make_unique<CNetPeer>(&m_ServerLayer)),
          m_Client(std::make_unique<CNetPeer>(&m_ClientLayer))
    {
        SSocketDescriptor any;
        m_Ready = m_Server->Startup(4, threadSleepMs, &any, 1) == NET_STARTED &&
                  m_Client->Startup(1, threadSleepMs, &any, 1) == NET_STARTED;
        if (!m_Ready) {
            return;
        }
        m_Server->SetMaximumIncomingConnections(4);
        m_ServerAddress = m_Server->GetInternalID(0);
        m_Ready = m_Client->Connect("127.0.0.1", m_ServerAddress.port, nullptr, 0) ==
                      CONNECTION_ATTEMPT_STARTED &&
                  WaitForConnection();
    }

    ~CPeerPair()
    {
        m_Client->Shutdown(0);
        m_Server->Shutdown(0);
    }

    bool IsReady() const { return m_Ready; }
    CNetPeer& Server() { return *m_Server; }
    CNetPeer& Client() { return *m_Client; }
    const SystemAddress& ServerAddress() const { return m_ServerAddress; }
    const SystemAddress& ClientAddress() const { return m_ClientAddress; }

    // The next packet of the bench's own identifier on that peer, spinning;
    // false when none came within the limit.
    static bool WaitMessage(CNetPeer& peer, uint32_t* lengthOut)
    {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < BENCH_WAIT_LIMIT) {
            Packet* packet = peer.Receive();
            if (packet == nullptr) {
                std::this_thread::yield();
                continue;
            }
            const bool ours = packet->length > 0 && packet->data[0] == BENCH_MESSAGE_ID;
            if (ours && lengthOut != nullptr) {
                *lengthOut = packet->length;
            }
            peer.DeallocatePacket(packet);
            if (ours) {
                return true;
            }
        }
        return false;
    }

private:
    bool WaitForConnection()
    {
        bool accepted = false;
        bool incoming = false;
        const auto start = std::chrono::steady_clock::now();
        while ((!accepted || !incoming) && std::chrono::steady_clock::now() - start < BENCH_WAIT_LIMIT) {
            if (Packet* packet = m_Client->Receive()) {
                accepted = accepted || packet->data[0] == ID_CONNECTION_REQUEST_ACCEPTED;
                m_Client->DeallocatePacket(packet);
            }
            if (Packet* packet = m_Server->Receive()) {
                if (packet->data[0] == ID_NEW_INCOMING_CONNECTION) {
                    incoming = true;
                    m_ClientAddress = packet->systemAddress;
                }
                m_Server->DeallocatePacket(packet);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return accepted && incoming;
    }

    CSocketLayer m_ServerLayer;
    CSocketLayer m_ClientLayer;
    std::unique_ptr<CNetPeer> m_Server;
    std::unique_ptr<CNetPeer> m_Client;
    SystemAddress m_ServerAddress;
    SystemAddress m_ClientAddress;
    bool m_Ready = false;
};

void BM_NetRoundTrip(benchmark::State& state)
{
    CPeerPair pair(int32_t(state.range(0)));
    if (!pair.IsReady()) {
        state.SkipWithError("the peers did not connect on 127.0.0.1");
        return;
    }
    uint8_t message[16] = {BENCH_MESSAGE_ID};
    for (auto _ : state) {
        pair.Client().Send(message, sizeof(message), HIGH_PRIORITY, RELIABLE_ORDERED, 0, pair.ServerAddress(),
                           false);
        if (!CPeerPair::WaitMessage(pair.Server(), nullptr)) {
            state.SkipWithError("the server did not receive the message");
            return;
        }
        pair.Server().Send(message, sizeof(message), HIGH_PRIORITY, RELIABLE_ORDERED, 0, pair.ClientAddress(),
                           false);
        if (!CPeerPair::WaitMessage(pair.Client(), nullptr)) {
            state.SkipWithError("the client did not receive the answer");
            return;
        }
    }
}
BENCHMARK(BM_NetRoundTrip)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_NetThroughput(benchmark::State& state)
{
    CPeerPair pair(1);
    if (!pair.IsReady()) {
        state.SkipWithError("the peers did not connect on 127.0.0.1");
        return;
    }
    const bool logged = state.range(0) != 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("NetBench_" + std::to_string(getpid()));
    CPacketFileLogger serverLog;
    CPacketFileLogger clientLog;
    if (logged) {
        std::filesystem::create_directories(folder);
        serverLog.StartLog((folder / "server").string().c_str());
        clientLog.StartLog((folder / "client").string().c_str());
        pair.Server().AttachPlugin(&serverLog);
        pair.Client().AttachPlugin(&clientLog);
    }
    std::vector<uint8_t> message(THROUGHPUT_BYTES, 0x5A);
    message[0] = BENCH_MESSAGE_ID;
    for (auto _ : state) {
        for (uint32_t i = 0; i < THROUGHPUT_MESSAGES; ++i) {
            pair.Client().Send(message.data(), THROUGHPUT_BYTES, MEDIUM_PRIORITY, RELIABLE_ORDERED, 0,
                               pair.ServerAddress(), false);
        }
        for (uint32_t i = 0; i < THROUGHPUT_MESSAGES; ++i) {
            if (!CPeerPair::WaitMessage(pair.Server(), nullptr)) {
                state.SkipWithError("messages were not delivered");
                break;
            }
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * THROUGHPUT_MESSAGES * THROUGHPUT_BYTES);
    if (logged) {
        pair.Server().DetachPlugin(&serverLog);
        pair.Client().DetachPlugin(&clientLog);
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_NetThroughput)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A bound UDP socket on 127.0.0.1 that closes itself.
struct SBenchSocket
{
    SBenchSocket() : socket(NetCreateUdpSocket())
    {
        if (socket != INVALID_NET_SOCKET && NetBind(socket, LoopbackAddress(), 0) == 0) {
            uint32_t address = 0;
            NetGetLocalAddress(socket, &address, &port);
            NetSetReceiveBuffer(socket, 262144);
        }
    }
    ~SBenchSocket() { NetCloseSocket(socket); }
    SystemAddress Address() const
    {
        SystemAddress address;
        address.binaryAddress = LoopbackAddress();
        address.port = port;
        return address;
    }

    NetSocket socket;
    uint16_t port = 0;
};

// Reads what arrives within waitMs; the number of datagrams read.
uint32_t DrainBenchSocket(const SBenchSocket& socket, uint32_t expected, int32_t waitMs)
{
    std::vector<uint8_t> buffer(2048);
    uint32_t read = 0;
    while (read < expected && NetWaitReadable(socket.socket, waitMs) == 1) {
        uint32_t address = 0;
        uint16_t port = 0;
        if (NetRecvFrom(socket.socket, buffer.data(), uint32_t(buffer.size()), &address, &port) > 0) {
            ++read;
        }
    }
    return read;
}

void BM_ForwarderThroughput(benchmark::State& state)
{
    SBenchSocket source;
    SBenchSocket destination;
    UDPForwarder forwarder;
    uint16_t sourcePort = 0;
    uint16_t destinationPort = 0;
    if (source.port == 0 || destination.port == 0 ||
        !forwarder.StartForwarding(source.Address(), destination.Address(), 60000, &sourcePort,
                                   &destinationPort)) {
        state.SkipWithError("the forwarding did not start on 127.0.0.1");
        return;
    }
    // Nothing passes until both sides have sent to their port once.
    std::vector<uint8_t> datagram(FORWARD_DATAGRAM_BYTES, 0xA5);
    NetSendTo(destination.socket, datagram.data(), 8, LoopbackAddress(), destinationPort);
    NetSendTo(source.socket, datagram.data(), 8, LoopbackAddress(), sourcePort);
    DrainBenchSocket(source, 1, 200);
    DrainBenchSocket(destination, 1, 200);
    uint64_t sent = 0;
    uint64_t delivered = 0;
    for (auto _ : state) {
        for (uint32_t i = 0; i < FORWARD_BURST; ++i) {
            NetSendTo(source.socket, datagram.data(), FORWARD_DATAGRAM_BYTES, LoopbackAddress(), sourcePort);
        }
        sent += FORWARD_BURST;
        delivered += DrainBenchSocket(destination, FORWARD_BURST, 200);
    }
    state.SetBytesProcessed(int64_t(delivered * FORWARD_DATAGRAM_BYTES));
    state.counters["lost"] = sent == 0 ? 0.0 : double(sent - delivered) / double(sent);
    forwarder.Shutdown();
}
BENCHMARK(BM_ForwarderThroughput)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
