#include "platform/net/NetSocket.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

uint32_t Loopback()
{
    uint32_t address = 0;
    NetParseDotted("127.0.0.1", &address);
    return address;
}

// A socket closed at the end of the test, whatever the path.
struct SSocketHolder
{
    // Left open to change, so a test that closes the socket early can store INVALID_NET_SOCKET
    // here.
    NetSocket socket;
    explicit SSocketHolder(NetSocket s) : socket(s) {}
    ~SSocketHolder() { NetCloseSocket(socket); }
};

// Only meaningful after NetBind: with port 0 requested, this is how a test learns the number the
// system chose.
uint16_t BoundPort(NetSocket socket)
{
    uint16_t port = 0;
    NetGetLocalAddress(socket, nullptr, &port);
    return port;
}

} // namespace

TEST(NetSocket, UdpDatagramReachesItsAddressWithTheSender)
{
    SSocketHolder receiver(NetCreateUdpSocket());
    SSocketHolder sender(NetCreateUdpSocket());
    ASSERT_NE(receiver.socket, INVALID_NET_SOCKET);
    ASSERT_EQ(NetBind(receiver.socket, Loopback(), 0), 0);
    // The sender is bound as well, so the address and port the receiver should report are known
    // beforehand.
    ASSERT_EQ(NetBind(sender.socket, Loopback(), 0), 0);
    ASSERT_EQ(NetSetNonBlocking(receiver.socket, true), 0);

    uint8_t buffer[16] = {};
    // Nothing has been sent yet, so only a non-blocking socket returns here; a blocking one would
    // hang the test.
    EXPECT_EQ(NetRecvFrom(receiver.socket, buffer, sizeof(buffer), nullptr, nullptr), -1);
    EXPECT_EQ(NetLastError(), NET_ERROR_WOULD_BLOCK);

    const char text[] = "hello";
    ASSERT_EQ(NetSendTo(sender.socket, text, 5, Loopback(), BoundPort(receiver.socket)), 5);
    ASSERT_EQ(NetWaitReadable(receiver.socket, 2000), 1);
    uint32_t from = 0;
    uint16_t fromPort = 0;
    ASSERT_EQ(NetRecvFrom(receiver.socket, buffer, sizeof(buffer), &from, &fromPort), 5);
    EXPECT_EQ(std::memcmp(buffer, text, 5), 0);
    EXPECT_EQ(from, Loopback());
    EXPECT_EQ(fromPort, BoundPort(sender.socket));
    // The single datagram was consumed above, so the wait runs out and gives 0, as opposed to 1
    // for readable and -1 for failure.
    EXPECT_EQ(NetWaitReadable(receiver.socket, 10), 0);
}

TEST(NetSocket, FailuresCarryTheSocketCodes)
{
    SSocketHolder first(NetCreateUdpSocket());
    SSocketHolder second(NetCreateUdpSocket());
    ASSERT_EQ(NetBind(first.socket, Loopback(), 0), 0);
    // NetBind and NetConnect return the error code itself, while the send, receive and wait calls
    // return -1 and leave the code to NetLastError.
    EXPECT_EQ(NetBind(second.socket, Loopback(), BoundPort(first.socket)), NET_ERROR_ADDRESS_IN_USE);
    EXPECT_EQ(NetLastError(), NET_ERROR_ADDRESS_IN_USE);

    // Nothing listens on the port of a bound UDP socket: TCP is refused.
    SSocketHolder tcp(NetCreateTcpSocket());
    EXPECT_EQ(NetConnect(tcp.socket, Loopback(), BoundPort(first.socket), 2000), NET_ERROR_CONNECTION_REFUSED);

    // Listening is for TCP; accepting needs a listening socket.
    EXPECT_NE(NetListen(first.socket, 1), 0);
    EXPECT_EQ(NetAccept(tcp.socket, nullptr, nullptr, 0), INVALID_NET_SOCKET);
    EXPECT_EQ(NetAccept(INVALID_NET_SOCKET, nullptr, nullptr, 0), INVALID_NET_SOCKET);
    EXPECT_EQ(NetLastError(), NET_ERROR_NOT_SOCKET);

    uint8_t byte = 0;
    EXPECT_EQ(NetSendTo(INVALID_NET_SOCKET, &byte, 1, Loopback(), 9), -1);
    EXPECT_EQ(NetLastError(), NET_ERROR_NOT_SOCKET);
    EXPECT_EQ(NetWaitReadable(INVALID_NET_SOCKET, 0), -1);
    EXPECT_FALSE(NetErrorText(NET_ERROR_ADDRESS_IN_USE).empty());
}

TEST(NetSocket, TcpConnectSendAndReceiveWithTimeLimits)
{
    SSocketHolder listener(NetCreateTcpSocket());
    ASSERT_EQ(NetBind(listener.socket, Loopback(), 0), 0);
    ASSERT_EQ(NetListen(listener.socket, 1), 0);
    EXPECT_EQ(NetAccept(listener.socket, nullptr, nullptr, 20), INVALID_NET_SOCKET) << "nobody connected yet";
    EXPECT_EQ(NetLastError(), NET_ERROR_TIMED_OUT);
    SSocketHolder client(NetCreateTcpSocket());
    // Connecting before anyone accepts works on one thread because the system completes the
    // handshake for a listening socket and queues the connection.
    ASSERT_EQ(NetConnect(client.socket, Loopback(), BoundPort(listener.socket), 2000), 0);
    uint32_t peerAddress = 0;
    uint16_t peerPort = 0;
    SSocketHolder served(NetAccept(listener.socket, &peerAddress, &peerPort, 2000));
    ASSERT_NE(served.socket, INVALID_NET_SOCKET);
    EXPECT_EQ(peerAddress, Loopback());
    EXPECT_EQ(peerPort, BoundPort(client.socket));

    char buffer[8] = {};
    EXPECT_EQ(NetRecv(client.socket, buffer, sizeof(buffer), 20), -1);
    EXPECT_EQ(NetLastError(), NET_ERROR_TIMED_OUT);

    ASSERT_EQ(NetSendAll(served.socket, "abc", 3, 2000), 0);
    EXPECT_EQ(NetRecv(client.socket, buffer, sizeof(buffer), 2000), 3);
    NetCloseSocket(served.socket);
    // Without this the holder would close the same handle again at the end, when the system may
    // already have given its number to another socket.
    served.socket = INVALID_NET_SOCKET;
    EXPECT_EQ(NetRecv(client.socket, buffer, sizeof(buffer), 2000), 0) << "the other side closed";
}

TEST(NetSocket, DottedTextOnlyParsesFourParts)
{
    struct SCase { const char* text; bool ok; };
    const SCase cases[] = {
        {"127.0.0.1", true}, {"255.255.255.255", true}, {"1.2", false},
        {"256.1.1.1", false}, {"localhost", false}, {"", false},
    };
    for (const SCase& c : cases) {
        uint32_t address = 7;
        EXPECT_EQ(NetParseDotted(c.text, &address), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(NetDottedText(address), c.text);
        } else {
            EXPECT_EQ(address, 7u) << c.text;
        }
    }
    EXPECT_FALSE(NetParseDotted(nullptr, nullptr));

    std::vector<uint32_t> found;
    ASSERT_TRUE(NetResolveIPv4("127.0.0.1", found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], Loopback());
    // The list still holds one entry from the call above, which shows that a failed lookup empties
    // it.
    EXPECT_FALSE(NetResolveIPv4("", found));
    EXPECT_TRUE(found.empty());
}
