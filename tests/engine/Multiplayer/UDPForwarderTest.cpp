#include "engine/Multiplayer/UDPForwarder.h"

#include "platform/net/NetSocket.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

uint32_t LoopbackAddress()
{
    uint32_t address = 0;
    NetParseDotted("127.0.0.1", &address);
    return address;
}

// A system on 127.0.0.1 talking to the forwarder: its own UDP socket,
// closed at the end of the test whatever the path.
struct SEndpoint
{
    NetSocket socket = NetCreateUdpSocket();
    SystemAddress address;

    SEndpoint()
    {
        NetBind(socket, LoopbackAddress(), 0);
        address.binaryAddress = LoopbackAddress();
        NetGetLocalAddress(socket, nullptr, &address.port);
    }
    ~SEndpoint() { NetCloseSocket(socket); }

    void SendTo(uint16_t port, const std::string& text) const
    {
        NetSendTo(socket, text.data(), uint32_t(text.size()), LoopbackAddress(), port);
    }

    // The next datagram within waitMs, with the port it came from; empty
    // when none came.
    std::string Receive(int32_t waitMs, uint16_t* fromPort = nullptr) const
    {
        if (NetWaitReadable(socket, waitMs) != 1) {
            return std::string();
        }
        char buffer[2048];
        uint16_t port = 0;
        const int received = NetRecvFrom(socket, buffer, sizeof(buffer), nullptr, &port);
        if (fromPort != nullptr) {
            *fromPort = port;
        }
        return received > 0 ? std::string(buffer, size_t(received)) : std::string();
    }
};

// Long enough for a datagram on loopback; a datagram that must not arrive
// is given this long to show up.
constexpr int32_t ARRIVAL_MS = 2000;
constexpr int32_t ABSENCE_MS = 150;

// Restores the process-wide clock for the tests that follow.
struct SClockScale
{
    explicit SClockScale(uint32_t scale) { UDPForwarder::SetClockScale(scale); }
    ~SClockScale() { UDPForwarder::SetClockScale(1); }
};

}   // namespace

TEST(UDPForwarder, TimeOutAndAddressesAreChecked)
{
    SEndpoint a;
    SEndpoint b;
    struct SCase
    {
        const char* name;
        NetTime timeoutMs;
        bool sourceUnassigned;
        bool sameAddress;
        bool started;
    };
    const SCase cases[] = {
        {"time-out 0", 0, false, false, false},
        {"time-out 600001", 600001, false, false, false},
        {"time-out 600000", 600000, false, false, true},
        {"time-out 1", 1, false, false, true},
        {"unassigned source", 1000, true, false, false},
        {"source is destination", 1000, false, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UDPForwarder forwarder;
        const SystemAddress source = c.sourceUnassigned ? UNASSIGNED_SYSTEM_ADDRESS : a.address;
        const SystemAddress destination = c.sameAddress ? a.address : b.address;
        uint16_t sourcePort = 0;
        uint16_t destinationPort = 0;
        EXPECT_EQ(forwarder.StartForwarding(source, destination, c.timeoutMs, &sourcePort, &destinationPort),
                  c.started);
        EXPECT_EQ(forwarder.GetEntryCount(), c.started ? 2u : 0u);
        if (c.started) {
            EXPECT_NE(sourcePort, 0);
            EXPECT_NE(destinationPort, 0);
            EXPECT_NE(sourcePort, destinationPort);
        }
    }
}

TEST(UDPForwarder, ForwardsOnlyOnceBothSidesSentAndOnlyFromTheRecordedSource)
{
    SEndpoint a;
    SEndpoint b;
    SEndpoint stranger;
    UDPForwarder forwarder;
    uint16_t aSide = 0;
    uint16_t bSide = 0;
    ASSERT_TRUE(forwarder.StartForwarding(a.address, b.address, 600000, &aSide, &bSide));

    // A alone: its datagram opens its side and goes nowhere.
    a.SendTo(aSide, "first from a");
    EXPECT_EQ(b.Receive(ABSENCE_MS), "");

    // B's first datagram finds A's side open and is forwarded, from A's port.
    b.SendTo(bSide, "first from b");
    uint16_t fromPort = 0;
    EXPECT_EQ(a.Receive(ARRIVAL_MS, &fromPort), "first from b");
    EXPECT_EQ(fromPort, aSide);

    a.SendTo(aSide, "second from a");
    EXPECT_EQ(b.Receive(ARRIVAL_MS, &fromPort), "second from a");
    EXPECT_EQ(fromPort, bSide);

    // A third system's datagrams are dropped on either side.
    stranger.SendTo(aSide, "not a");
    stranger.SendTo(bSide, "not b");
    EXPECT_EQ(b.Receive(ABSENCE_MS), "");
    EXPECT_EQ(a.Receive(ABSENCE_MS), "");
}

TEST(UDPForwarder, SourceWhosePortChangedIsRekeyed)
{
    SEndpoint a;
    SEndpoint b;
    UDPForwarder forwarder;
    // The coordinator saw A on another port than the one its datagrams
    // now come from.
    SystemAddress seenA = a.address;
    seenA.port = uint16_t(a.address.port == 65000 ? 65001 : 65000);
    uint16_t aSide = 0;
    uint16_t bSide = 0;
    ASSERT_TRUE(forwarder.StartForwarding(seenA, b.address, 1000, &aSide, &bSide));

    a.SendTo(aSide, "hello");
    EXPECT_EQ(b.Receive(ABSENCE_MS), "");
    b.SendTo(bSide, "reply");
    EXPECT_EQ(a.Receive(ARRIVAL_MS), "reply");
    EXPECT_EQ(forwarder.GetEntryPort(seenA, b.address), 0);
    EXPECT_EQ(forwarder.GetEntryPort(a.address, b.address), aSide);
    EXPECT_EQ(forwarder.GetEntryPort(b.address, a.address), bSide);
    EXPECT_EQ(forwarder.GetEntryCount(), 2u);
}

TEST(UDPForwarder, SecondForwardingOfAPairReplacesBothEntries)
{
    SEndpoint a;
    SEndpoint b;
    UDPForwarder forwarder;
    uint16_t oldASide = 0;
    uint16_t oldBSide = 0;
    ASSERT_TRUE(forwarder.StartForwarding(a.address, b.address, 1000, &oldASide, &oldBSide));
    uint16_t aSide = 0;
    uint16_t bSide = 0;
    // Asked the other way round: the same forwarding.
    ASSERT_TRUE(forwarder.StartForwarding(b.address, a.address, 1000, &bSide, &aSide));
    forwarder.Update();
    EXPECT_EQ(forwarder.GetEntryCount(), 2u);
    EXPECT_EQ(forwarder.GetEntryPort(a.address, b.address), aSide);
    EXPECT_NE(aSide, oldASide);
    EXPECT_NE(bSide, oldBSide);

    // The old ports carry nothing; the new ones do.
    a.SendTo(oldASide, "old");
    b.SendTo(oldBSide, "old");
    EXPECT_EQ(a.Receive(ABSENCE_MS), "");
    a.SendTo(aSide, "new");
    EXPECT_EQ(b.Receive(ABSENCE_MS), "");
    b.SendTo(bSide, "new from b");
    EXPECT_EQ(a.Receive(ARRIVAL_MS), "new from b");
}

TEST(UDPForwarder, IdleForwardingEndsOnTheScaledClock)
{
    SEndpoint a;
    SEndpoint b;
    // The 300000 ms idle time-out passes in about 30 ms.
    SClockScale fast(10000);
    UDPForwarder forwarder;
    uint16_t aSide = 0;
    uint16_t bSide = 0;
    ASSERT_TRUE(forwarder.StartForwarding(a.address, b.address, 600000, &aSide, &bSide));
    for (int i = 0; i < 200 && forwarder.GetEntryCount() > 0; ++i) {
        forwarder.Update();
        NetWaitReadable(a.socket, 25);
    }
    EXPECT_EQ(forwarder.GetEntryCount(), 0u);
    // The ports are closed: nothing comes back through them.
    a.SendTo(aSide, "late");
    b.SendTo(bSide, "late");
    EXPECT_EQ(a.Receive(ABSENCE_MS), "");
}

TEST(UDPForwarder, ShutdownStopsForwardingsThatAreBusy)
{
    SEndpoint a;
    SEndpoint b;
    UDPForwarder forwarder;
    uint16_t aSide = 0;
    uint16_t bSide = 0;
    ASSERT_TRUE(forwarder.StartForwarding(a.address, b.address, 600000, &aSide, &bSide));
    a.SendTo(aSide, "open");
    EXPECT_EQ(b.Receive(ABSENCE_MS), "");
    b.SendTo(bSide, "open");
    EXPECT_EQ(a.Receive(ARRIVAL_MS), "open");
    for (int i = 0; i < 50; ++i) {
        a.SendTo(aSide, "traffic");
    }
    // Returns only after both threads were joined; the idle time-out
    // (300 s) would otherwise keep them.
    forwarder.Shutdown();
    EXPECT_EQ(forwarder.GetEntryCount(), 0u);
    uint16_t again = 0;
    uint16_t againB = 0;
    EXPECT_TRUE(forwarder.StartForwarding(a.address, b.address, 1000, &again, &againB));
}
