/*
 * Tests the socket layer by looking at real datagrams and connections on this machine. Raw UDP
 * sockets play the other players: they send bytes with a 12-byte relay header to the fixture's
 * layer socket, or receive what the layer sends, while a recording sink shows what was handed on.
 * The relay tables given to the layer decide whether a datagram is delivered, forwarded or
 * dropped. Small TCP listeners take the part of the servers used to choose a local address. Forced
 * address, test hosts and loss hooks are process-wide, so the fixture resets them after each of
 * its tests.
 */
#include "engine/Multiplayer/SocketLayer.h"

#include "engine/Multiplayer/RelayTables.h"
#include "platform/net/NetTypes.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace
{

uint32_t Loopback()
{
    uint32_t address = 0;
    NetParseDotted("127.0.0.1", &address);
    return address;
}

SystemAddress AddressOf(NetSocket socket)
{
    SystemAddress address;
    NetGetLocalAddress(socket, &address.binaryAddress, &address.port);
    return address;
}

// Owns the socket and closes it even when a failed assertion leaves the test early. A copy would
// close the same socket a second time, so a holder is to be kept in one place.
struct SSocketHolder
{
    NetSocket socket;
    explicit SSocketHolder(NetSocket s) : socket(s) {}
    ~SSocketHolder() { NetCloseSocket(socket); }
};

// A plain UDP socket on 127.0.0.1 standing for another player.
NetSocket RawPlayerSocket()
{
    const NetSocket socket = NetCreateUdpSocket();
    // Port 0 lets the system choose; AddressOf tells which port it was.
    NetBind(socket, Loopback(), 0);
    return socket;
}

// The call count adds up over the sink's life, while sender and bytes describe the latest datagram
// only. The bytes are copied, so they can be read after the layer's call has returned.
struct SRecordingSink : INetDatagramSink
{
    int calls = 0;
    SystemAddress sender;
    std::vector<uint8_t> bytes;

    void ProcessNetworkDatagram(uint32_t binaryAddress, uint16_t port, const uint8_t* data, uint32_t length,
                                uint32_t) override
    {
        ++calls;
        sender.binaryAddress = binaryAddress;
        sender.port = port;
        bytes.assign(data, data + length);
    }
};

// Lays out the relay header: the flag in byte 0, three zero bytes, the source id in bytes 4 to 7
// and the destination id in bytes 8 to 11, lowest byte first. Source 5 gives 5, 0, 0, 0.
std::vector<uint8_t> Header(uint8_t flag, uint32_t sourceId, uint32_t destinationId)
{
    std::vector<uint8_t> header(12, 0);
    header[0] = flag;
    for (int i = 0; i < 4; ++i) {
        header[4 + i] = uint8_t(sourceId >> (8 * i));
        header[8 + i] = uint8_t(destinationId >> (8 * i));
    }
    return header;
}

std::vector<uint8_t> Join(std::vector<uint8_t> first, const std::string& text)
{
    first.insert(first.end(), text.begin(), text.end());
    return first;
}

// The first IPv4 address of an interface other than loopback: connecting to
// it from this machine gives a local address that is not 127.0.0.1, and the
// connection stays on the machine.
std::string MachineAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return std::string();
    }
    std::string found;
    for (const ifaddrs* entry = list; entry != nullptr && found.empty(); entry = entry->ifa_next) {
        // An interface can be listed without an address, so null is checked before the family is
        // read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        // The address stays in network byte order, which is the form NetDottedText takes here.
        const uint32_t address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        const std::string dotted = NetDottedText(address);
        if (dotted.rfind("127.", 0) != 0) {
            found = dotted;
        }
    }
    // The result is a string of its own by now, so the list can be freed.
    freeifaddrs(list);
    return found;
}

// A TCP listener standing in for a test web server.
struct STestServer
{
    SSocketHolder socket{NetCreateTcpSocket()};
    uint16_t port = 0;

    explicit STestServer(const std::string& dotted)
    {
        uint32_t address = 0;
        NetParseDotted(dotted.c_str(), &address);
        NetBind(socket.socket, address, 0);
        ::listen(socket.socket, 4);
        // The port was left to the system, so it is known only after the bind.
        NetGetLocalAddress(socket.socket, nullptr, &port);
    }
    // Connections made to it so far (each accepted and closed).
    int AcceptAll()
    {
        // Waits 0 ms, so it counts what is already queued. That is enough after a finished choice:
        // the system completes a connection to a listening socket before anyone accepts it.
        int count = 0;
        while (NetWaitReadable(socket.socket, 0) == 1) {
            NetCloseSocket(::accept(socket.socket, nullptr, nullptr));
            ++count;
        }
        return count;
    }
    std::string HostText(const std::string& dotted) const { return dotted + ":" + std::to_string(port); }
};

// The layer's process-wide state back to empty after each test: other tests
// of this program bind sockets through it.
class SocketLayerTest : public ::testing::Test
{
protected:
    // Runs even when the test's body ended early on a failed assertion, which a reset at the end
    // of a test would not.
    void TearDown() override
    {
        CSocketLayer::SetForcedLocalIP(nullptr);
        CSocketLayer::SetLocalAddressTestHosts("", "");
        CSocketLayer::ForgetLocalAddressChoice();
        SetSocketLayerDropPercent(0);
        ClearSocketLayerBlocks();
    }

    // The layer's socket reads what the raw socket sent it.
    int Deliver(NetSocket from, const std::vector<uint8_t>& datagram, SRecordingSink& sink)
    {
        // Sends one datagram and lets the layer read it once. The result -2 means that nothing
        // arrived in two seconds and cannot be confused with the layer's own 1, 0 and -1. The
        // error starts at 99, so the 0 expected below must have been written by the call.
        NetSendTo(from, datagram.data(), uint32_t(datagram.size()), Loopback(), AddressOf(m_Socket).port);
        if (NetWaitReadable(m_Socket, 2000) != 1) {
            return -2;
        }
        int error = 99;
        const int result = m_Layer.RecvFrom(m_Socket, &sink, &error, 0);
        EXPECT_EQ(error, 0);
        return result;
    }

    // The order of these members matters: the layer is given the address of the tables, the socket
    // is made by the layer, and the holder takes over the finished socket. The fixture is built
    // anew for each test, so the tables start empty.
    CRelayTables m_Tables;
    CSocketLayer m_Layer{&m_Tables};
    NetSocket m_Socket = m_Layer.CreateBoundSocket(0, "127.0.0.1");
    SSocketHolder m_SocketHolder{m_Socket};
};

} // namespace

TEST_F(SocketLayerTest, RelayHeaderOfReceivedDatagrams)
{
    ASSERT_NE(m_Socket, INVALID_NET_SOCKET);
    SSocketHolder other(RawPlayerSocket());
    struct SCase { const char* name; std::vector<uint8_t> datagram; int result; int calls; std::string handed; };
    // A result of 1 means that a datagram was read, not that the sink got it: the dropped ones
    // give 1 with no call. A bare header leaves nothing to hand over and gives 0. Eleven bytes are
    // too few for a header and go through unchanged.
    const SCase cases[] = {
        {"11 bytes unchanged", Join({}, "abcdefghijk"), 1, 1, "abcdefghijk"},
        {"12 zero bytes stripped to nothing", Header(0, 0, 0), 0, 0, ""},
        {"zero header stripped", Join(Header(0, 0, 0), "abc"), 1, 1, "abc"},
        {"flag 1 dropped", Join(Header(1, 0, 0), "abc"), 1, 0, ""},
        {"unknown destination dropped", Join(Header(0, 5, 7), "abc"), 1, 0, ""},
        {"unknown relayed source keeps its sender", Join(Header(0, 5, 0), "abc"), 1, 1, "abc"},
    };
    for (const SCase& c : cases) {
        // A new sink for each case, since its call count is never reset.
        SRecordingSink sink;
        EXPECT_EQ(Deliver(other.socket, c.datagram, sink), c.result) << c.name;
        ASSERT_EQ(sink.calls, c.calls) << c.name;
        if (c.calls != 0) {
            EXPECT_EQ(std::string(sink.bytes.begin(), sink.bytes.end()), c.handed) << c.name;
            EXPECT_EQ(sink.sender, AddressOf(other.socket)) << c.name;
        }
    }

    // Nothing waiting: 0 after the idle pause; an invalid socket: -1.
    SRecordingSink sink;
    // Set to 99 so that both values checked below must come from the calls.
    int error = 99;
    EXPECT_EQ(m_Layer.RecvFrom(m_Socket, &sink, &error, 0), 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(m_Layer.RecvFrom(INVALID_NET_SOCKET, &sink, &error, 0), -1);
    EXPECT_EQ(error, -1);
}

TEST_F(SocketLayerTest, SentDatagramsCarryAZeroHeader)
{
    SSocketHolder receiver(RawPlayerSocket());
    const uint8_t bytes[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    ASSERT_EQ(m_Layer.SendTo(m_Socket, bytes, 20, Loopback(), AddressOf(receiver.socket).port), 0);
    ASSERT_EQ(NetWaitReadable(receiver.socket, 2000), 1);
    uint8_t wire[64] = {};
    // 12 header bytes and 20 of data make 32 on the wire.
    ASSERT_EQ(NetRecvFrom(receiver.socket, wire, sizeof(wire), nullptr, nullptr), 32);
    EXPECT_EQ(std::memcmp(wire, std::vector<uint8_t>(12, 0).data(), 12), 0);
    EXPECT_EQ(std::memcmp(wire + 12, bytes, 20), 0);

    // The text form takes dotted text only; the TTL form restores the TTL.
    EXPECT_EQ(m_Layer.SendTo(m_Socket, bytes, 20, "localhost", AddressOf(receiver.socket).port),
              NET_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(m_Layer.SendTo(INVALID_NET_SOCKET, bytes, 20, Loopback(), 9), -1);
    int ttlBefore = 0;
    // The time to live belongs to the socket and would stay changed for later sends, so it is
    // compared before and after a send with 3.
    NetGetTimeToLive(m_Socket, &ttlBefore);
    ASSERT_EQ(m_Layer.SendTTL(m_Socket, bytes, 20, "127.0.0.1", AddressOf(receiver.socket).port, 3), 0);
    int ttlAfter = 0;
    NetGetTimeToLive(m_Socket, &ttlAfter);
    EXPECT_EQ(ttlAfter, ttlBefore);
    ASSERT_EQ(NetWaitReadable(receiver.socket, 2000), 1);
    // Again 32 bytes: this way of sending puts the header in front as well.
    EXPECT_EQ(NetRecvFrom(receiver.socket, wire, sizeof(wire), nullptr, nullptr), 32);
}

TEST_F(SocketLayerTest, ForwardsOnlyBetweenDirectPlayersFromTheNamedSource)
{
    SSocketHolder playerA(RawPlayerSocket());
    SSocketHolder playerB(RawPlayerSocket());
    SSocketHolder stranger(RawPlayerSocket());
    ASSERT_TRUE(m_Tables.AddPlayer(CRelayTables::DIRECT_TABLE, 1, AddressOf(playerA.socket)));
    ASSERT_TRUE(m_Tables.AddPlayer(CRelayTables::DIRECT_TABLE, 2, AddressOf(playerB.socket)));
    // Source 1 and destination 2 are both in the direct table. With the five letters of the text
    // the datagram is 12 + 5 = 17 bytes long.
    const std::vector<uint8_t> toB = Join(Header(0, 1, 2), "for B");

    SRecordingSink sink;
    EXPECT_EQ(Deliver(playerA.socket, toB, sink), 1);
    EXPECT_EQ(sink.calls, 0) << "a forwarded datagram is not ours";
    ASSERT_EQ(NetWaitReadable(playerB.socket, 2000), 1);
    uint8_t wire[64] = {};
    uint16_t fromPort = 0;
    ASSERT_EQ(NetRecvFrom(playerB.socket, wire, sizeof(wire), nullptr, &fromPort), 17);
    EXPECT_EQ(fromPort, AddressOf(m_Socket).port) << "sent on from the same socket";
    EXPECT_EQ(std::vector<uint8_t>(wire, wire + 17), Join(Header(0, 1, 0), "for B"))
        << "source kept, destination cleared";

    // The same header from anyone but player 1 is not sent on.
    struct SCase { const char* name; NetSocket from; std::vector<uint8_t> datagram; };
    // The sender's real address has to match the entry of the source it names. The last two cases
    // come from the true player 1 and fail on the destination instead.
    const SCase refused[] = {
        {"a stranger claims player 1", stranger.socket, toB},
        {"player 2 claims player 1", playerB.socket, toB},
        {"to itself", playerA.socket, Join(Header(0, 1, 1), "loop")},
        {"to a player not in the table", playerA.socket, Join(Header(0, 1, 3), "x")},
    };
    for (const SCase& c : refused) {
        EXPECT_EQ(Deliver(c.from, c.datagram, sink), 1) << c.name;
        EXPECT_EQ(sink.calls, 0) << c.name;
        // Player B is given 50 ms for something to arrive. Player A is then asked without a wait,
        // as that time has passed for both. The shared sink must still show no call at all.
        EXPECT_EQ(NetWaitReadable(playerB.socket, 50), 0) << c.name;
        EXPECT_EQ(NetWaitReadable(playerA.socket, 0), 0) << c.name;
    }
}

TEST_F(SocketLayerTest, RelayedDatagramsTakeTheSourceAndAnswersGoBackThroughTheRelay)
{
    SSocketHolder relay(RawPlayerSocket());
    SSocketHolder stranger(RawPlayerSocket());
    SystemAddress routed;
    routed.FromDotted("127.0.0.1", 40999);   // never reached directly
    m_Tables.SetLocalPlayerId(9);
    ASSERT_TRUE(m_Tables.AddPlayer(CRelayTables::DIRECT_TABLE, 4, AddressOf(relay.socket)));
    ASSERT_TRUE(m_Tables.AddPlayer(CRelayTables::ROUTED_TABLE, 5, routed));
    // An entry in the routed table is not yet a route: there is none until a datagram from that
    // player has come through a relay.
    EXPECT_FALSE(m_Tables.GetRelayRoute(routed, nullptr, nullptr));

    // A stranger claiming player 5 keeps its own address and opens no route.
    SRecordingSink sink;
    EXPECT_EQ(Deliver(stranger.socket, Join(Header(0, 5, 0), "hi"), sink), 1);
    EXPECT_EQ(sink.sender, AddressOf(stranger.socket));
    EXPECT_FALSE(m_Tables.GetRelayRoute(routed, nullptr, nullptr));

    // The same bytes as the stranger's, but from direct player 4. Now the named source 5 is
    // believed, its table address becomes the sender, and the route through this relay opens.
    EXPECT_EQ(Deliver(relay.socket, Join(Header(0, 5, 0), "hi"), sink), 1);
    EXPECT_EQ(sink.sender, routed) << "the routed player's own address";
    EXPECT_EQ(std::string(sink.bytes.begin(), sink.bytes.end()), "hi");
    SystemAddress via;
    ASSERT_TRUE(m_Tables.GetRelayRoute(routed, nullptr, &via));
    EXPECT_EQ(via, AddressOf(relay.socket));

    const uint8_t answer[3] = {'y', 'o', '!'};
    // Sent to the routed player's address, yet it arrives at the relay. The header names the local
    // player 9 as source and 5 as destination, and 12 + 3 bytes make 15.
    ASSERT_EQ(m_Layer.SendTo(m_Socket, answer, 3, routed.binaryAddress, routed.port), 0);
    ASSERT_EQ(NetWaitReadable(relay.socket, 2000), 1);
    uint8_t wire[64] = {};
    ASSERT_EQ(NetRecvFrom(relay.socket, wire, sizeof(wire), nullptr, nullptr), 15);
    EXPECT_EQ(std::vector<uint8_t>(wire, wire + 15), Join(Header(0, 9, 5), "yo!"));
}

TEST(RelayTables, RegisterRelayLinkRules)
{
    CRelayTables tables;
    SystemAddress address;
    // Direct players 1 to 12 get the ports 41001 to 41012, so a port tells later which relay was
    // picked.
    for (uint32_t id = 1; id <= 12; ++id) {
        address.FromDotted("127.0.0.1", uint16_t(41000 + id));
        ASSERT_TRUE(tables.AddPlayer(CRelayTables::DIRECT_TABLE, id, address));
    }
    address.FromDotted("127.0.0.1", 42000);
    ASSERT_TRUE(tables.AddPlayer(CRelayTables::ROUTED_TABLE, 20, address));
    EXPECT_FALSE(tables.AddPlayer(CRelayTables::ROUTED_TABLE, 20, address)) << "one entry per id";
    EXPECT_FALSE(tables.AddPlayer(CRelayTables::ROUTED_TABLE, 0, address));

    struct SCase { const char* name; uint32_t via; uint32_t target; bool result; };
    // These run before a host id is set, as the second case depends on that. Player 20 is the one
    // routed entry, so 21 has no entry to link to.
    const SCase refused[] = {
        {"target 0", 1, 0, false},
        {"host without a host id", CRelayTables::VIA_HOST_PLAYER, 20, false},
        {"target reached directly", 2, 1, false},
        {"via not direct", 99, 20, false},
        {"target not routed", 1, 21, false},
    };
    for (const SCase& c : refused) {
        EXPECT_EQ(tables.RegisterRelayLink(c.via, c.target), c.result) << c.name;
    }
    EXPECT_FALSE(tables.ActivateRelayLink(21));

    for (uint32_t via = 1; via <= 11; ++via) {
        // The eleventh call succeeds as well, although only ten relays are kept, so the result
        // does not say that the link was stored.
        EXPECT_TRUE(tables.RegisterRelayLink(via, 20)) << via;
    }
    EXPECT_TRUE(tables.RegisterRelayLink(3, 20)) << "already held: nothing new";
    CRelayTables::SEntry entry;
    ASSERT_TRUE(tables.FindPlayerById(CRelayTables::ROUTED_TABLE, 20, &entry));
    EXPECT_EQ(entry.relayCount, 10u) << "an eleventh relay is not kept";
    // Positions count from 0, so relay 10 is at 9. Relay 11 was not kept and gives -1.
    EXPECT_EQ(tables.FindRelayVia(entry, 10), 9);
    EXPECT_EQ(tables.FindRelayVia(entry, 11), -1);
    EXPECT_EQ(entry.designatedRelay, 0) << "the first relay stays designated";
    // Registering alone does not open the route; ActivateRelayLink does that below.
    EXPECT_EQ(entry.active, 0u);

    tables.SetHostPlayerId(12);
    EXPECT_TRUE(tables.RegisterRelayLink(CRelayTables::VIA_HOST_PLAYER, 20));
    EXPECT_TRUE(tables.ActivateRelayLink(20));
    SystemAddress relay;
    // The variable still holds the routed player's address with port 42000. The designated relay
    // is the one at position 0, which is player 1 with port 41001.
    ASSERT_TRUE(tables.GetRelayRoute(address, nullptr, &relay));
    EXPECT_EQ(relay.port, 41001);
}

TEST(SocketLayer, ItoaBasesAndSigns)
{
    struct SCase { int32_t value; int32_t base; const char* text; };
    // The sign is written in base 10 only: -255 becomes "ff" in base 16. Bases 2 and 16 work,
    // while 1 and 17 give an empty text. INT_MIN is the edge case, since its positive value does
    // not fit into 32 bits.
    const SCase cases[] = {
        {-255, 16, "ff"}, {-255, 10, "-255"}, {255, 2, "11111111"}, {0, 10, "0"},
        {INT_MIN, 10, "-2147483648"}, {INT_MAX, 16, "7fffffff"}, {8, 8, "10"}, {5, 17, ""}, {5, 1, ""},
    };
    for (const SCase& c : cases) {
        // Filled beforehand, so a refused base has to clear the text and not just leave it alone.
        std::string text = "old";
        CSocketLayer::Itoa(c.value, text, c.base);
        EXPECT_EQ(text, c.text) << c.value << " base " << c.base;
    }
}

TEST_F(SocketLayerTest, LocalAddressChoiceGivesWayToTheNextServerThenClears)
{
    STestServer first("127.0.0.1");
    STestServer second("127.0.0.1");
    CSocketLayer::SetForcedLocalIP("10.1.2.3");
    // No server configured: nothing tested, the forced address stays.
    CSocketLayer::ChooseLocalAddress();
    EXPECT_EQ(CSocketLayer::GetForcedLocalIP(), "10.1.2.3");

    // Both report 127.0.0.1: each is tried once, then the address is cleared.
    CSocketLayer::SetLocalAddressTestHosts(first.HostText("127.0.0.1").c_str(),
                                           second.HostText("127.0.0.1").c_str());
    CSocketLayer::ChooseLocalAddress();
    EXPECT_EQ(first.AcceptAll(), 1);
    EXPECT_EQ(second.AcceptAll(), 1);
    EXPECT_EQ(CSocketLayer::GetForcedLocalIP(), "");

    // An unreachable first server and a bad second one: cleared as well.
    CSocketLayer::SetForcedLocalIP("10.1.2.3");
    // TCP and UDP ports are separate, so a port number held by a UDP socket has no TCP listener
    // behind it through this test.
    const std::string closed = "127.0.0.1:" + std::to_string(AddressOf(m_Socket).port);   // a UDP port
    CSocketLayer::SetLocalAddressTestHosts(closed.c_str(), "127.0.0.1:0");
    CSocketLayer::ChooseLocalAddress();
    EXPECT_EQ(CSocketLayer::GetForcedLocalIP(), "");
}

TEST_F(SocketLayerTest, LocalAddressChoiceKeepsAChoiceFor2000Ms)
{
    const std::string machine = MachineAddress();
    if (machine.empty()) {
        // With loopback alone no server could report a usable address, so there is nothing to
        // choose.
        GTEST_SKIP() << "this machine has no address but loopback";
    }
    STestServer loopbackServer("127.0.0.1");
    STestServer machineServer(machine);
    CSocketLayer::SetLocalAddressTestHosts(loopbackServer.HostText("127.0.0.1").c_str(),
                                           machineServer.HostText(machine).c_str());
    CSocketLayer::ChooseLocalAddress();
    EXPECT_EQ(loopbackServer.AcceptAll(), 1);
    EXPECT_EQ(machineServer.AcceptAll(), 1);
    // The loopback server is asked first and gives no usable address; the second one does, and its
    // local address becomes the forced one.
    EXPECT_EQ(CSocketLayer::GetForcedLocalIP(), machine);

    // Within 2000 ms: no test connection, the choice stands.
    CSocketLayer::SetLocalAddressTestHosts(loopbackServer.HostText("127.0.0.1").c_str(), "");
    CSocketLayer::ChooseLocalAddress();
    EXPECT_EQ(loopbackServer.AcceptAll(), 0);
    EXPECT_EQ(CSocketLayer::GetForcedLocalIP(), machine);

    // Sockets bind to the forced address whatever they ask for.
    SSocketHolder bound(m_Layer.CreateBoundSocket(0, "127.0.0.1"));
    ASSERT_NE(bound.socket, INVALID_NET_SOCKET);
    EXPECT_EQ(NetDottedText(AddressOf(bound.socket).binaryAddress), machine);

    // Forgetting the choice ends the 2000 ms early: the next call tests again, finds only loopback
    // and clears the address.
    CSocketLayer::ForgetLocalAddressChoice();
    CSocketLayer::ChooseLocalAddress();
    EXPECT_EQ(loopbackServer.AcceptAll(), 1);
    EXPECT_EQ(CSocketLayer::GetForcedLocalIP(), "");
}

TEST_F(SocketLayerTest, BindFailuresPrintTheCodeAndGiveTheInvalidSocket)
{
    const uint16_t taken = AddressOf(m_Socket).port;
    struct SCase { const char* name; uint16_t port; const char* host; int code; };
    // The fixture's socket holds the first port for the whole test, so the second attempt fails
    // too. The second case fails on the host text, whatever the port.
    const SCase cases[] = {
        {"port in use, after one more try", taken, "127.0.0.1", NET_ERROR_ADDRESS_IN_USE},
        {"not an address", 0, "no.such.address", NET_ERROR_ADDRESS_NOT_AVAILABLE},
    };
    for (const SCase& c : cases) {
        // Captured anew for each case, so the comparison covers the complete output of one failed
        // bind, with the code on the first line and its text on the second.
        testing::internal::CaptureStdout();
        EXPECT_EQ(m_Layer.CreateBoundSocket(c.port, c.host), INVALID_NET_SOCKET) << c.name;
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string expected = "bind(...) failed:Error code - " + std::to_string(c.code) + "\n" +
                                     NetErrorText(c.code) + "\n";
        EXPECT_EQ(printed, expected) << c.name;
    }
    EXPECT_NE(m_Layer.GetLocalPort(m_Socket), 0);
    EXPECT_EQ(m_Layer.GetLocalPort(INVALID_NET_SOCKET), 0);
}

TEST_F(SocketLayerTest, TestHooksDropDatagramsButReportThemSent)
{
    SSocketHolder receiver(RawPlayerSocket());
    const uint16_t port = AddressOf(receiver.socket).port;
    const uint8_t byte = 42;

    BlockSocketLayerDestination(port);
    // The sender is told 0, as for a datagram lost on the way; only the receiver's silence shows
    // the block.
    EXPECT_EQ(m_Layer.SendTo(m_Socket, &byte, 1, Loopback(), port), 0);
    EXPECT_EQ(NetWaitReadable(receiver.socket, 50), 0);
    ClearSocketLayerBlocks();

    SetSocketLayerDropPercent(100);
    EXPECT_EQ(m_Layer.SendTo(m_Socket, &byte, 1, Loopback(), port), 0);
    EXPECT_EQ(NetWaitReadable(receiver.socket, 50), 0);
    SetSocketLayerDropPercent(0);

    // With both hooks off the same send arrives, so the silence before came from the hooks and not
    // from the sockets.
    EXPECT_EQ(m_Layer.SendTo(m_Socket, &byte, 1, Loopback(), port), 0);
    EXPECT_EQ(NetWaitReadable(receiver.socket, 2000), 1);
}

TEST_F(SocketLayerTest, ProcessStateAddressesAndWinsockCount)
{
    CSocketLayer::SetForcedLocalIP("10.0.0.5");
    char list[CSocketLayer::MAX_LOCAL_IPS][16];
    // Filled with a letter, so the empty texts expected below must have been written by GetMyIP. A
    // forced address takes the first place and leaves the others empty.
    std::memset(list, 'x', sizeof(list));
    CSocketLayer::GetMyIP(list);
    EXPECT_STREQ(list[0], "10.0.0.5");
    for (uint32_t index = 1; index < CSocketLayer::MAX_LOCAL_IPS; ++index) {
        EXPECT_STREQ(list[index], "") << index;
    }
    CSocketLayer::SetForcedLocalIP("");
    EXPECT_EQ(CSocketLayer::GetForcedLocalIP(), "");

    EXPECT_EQ(CSocketLayer::DomainNameToIP("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(CSocketLayer::DomainNameToIP(""), "");

    // Startups are counted, and a cleanup returns how many are left: after two startups the
    // results are 1 and then 0.
    EXPECT_EQ(CSocketLayer::WinsockStartup(), 0);
    EXPECT_EQ(CSocketLayer::WinsockStartup(), 0);
    EXPECT_EQ(CSocketLayer::WinsockCleanup(), 1);
    EXPECT_EQ(CSocketLayer::WinsockCleanup(), 0);
    EXPECT_EQ(CSocketLayer::WinsockCleanup(), 0) << "below zero it stays at 0";
}
