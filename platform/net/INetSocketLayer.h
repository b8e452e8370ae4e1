#pragma once

#include <cstdint>

#include "platform/net/NetSocket.h"

// Where the peer hands every datagram it reads: the socket layer calls it
// from RecvFrom with the datagram's sender (possibly replaced by a relay),
// its bytes and the socket's index.
class INetDatagramSink
{
public:
    virtual ~INetDatagramSink() = default;
    // binaryAddress in network byte order, port in host order.
    virtual void ProcessNetworkDatagram(uint32_t binaryAddress, uint16_t port, const uint8_t* data,
                                        uint32_t length, uint32_t socketIndex) = 0;
};

// The peer's only way to the network: it creates, reads and sends through
// this layer, so every datagram passes the layer's relay header and hooks.
// The engine's socket layer implements it; a peer is given one at
// construction and cannot start without.
//
// Threads: the peer calls RecvFrom on its receive thread and SendTo on any
// thread that sends; the layer must allow both at once.
class INetSocketLayer
{
public:
    virtual ~INetSocketLayer() = default;

    // A non-blocking UDP socket bound to the port (0: any free port) and
    // the local dotted address (null or empty: any); INVALID_NET_SOCKET on
    // failure.
    virtual NetSocket CreateBoundSocket(uint16_t port, const char* localHostAddress) = 0;
    virtual void CloseSocket(NetSocket socket) = 0;
    // 1 when a datagram was read (handed to the sink or dropped), 0 when none
    // was waiting (after a short sleep, so a loop over it does not spin),
    // -1 for an invalid socket. errorOut receives 0 or -1.
    virtual int RecvFrom(NetSocket socket, INetDatagramSink* sink, int* errorOut, uint32_t socketIndex) = 0;
    // 0 on success, the socket error code (NetSocket.h) on failure, -1 for an
    // invalid socket.
    virtual int SendTo(NetSocket socket, const uint8_t* bytes, uint32_t length, uint32_t binaryAddress,
                       uint16_t port) = 0;
    // 0 on error.
    virtual uint16_t GetLocalPort(NetSocket socket) = 0;
};
