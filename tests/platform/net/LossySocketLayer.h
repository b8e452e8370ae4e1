#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/net/INetSocketLayer.h"
#include "platform/net/NetSocket.h"

// A socket layer for the peer's tests: plain UDP sockets on 127.0.0.1 with
// no relay header, which can drop a share of outgoing datagrams, swap
// neighbours (reordering) and drop everything to one port.
class CLossySocketLayer : public INetSocketLayer
{
public:
    std::atomic<int> dropPercent{0};
    std::atomic<int> reorderPercent{0};
    std::atomic<int> blockedPort{0};
    std::atomic<uint32_t> sentCount{0};
    // Set before the peers start: true drops that datagram.
    std::function<bool(const uint8_t* bytes, uint32_t length, uint16_t port)> dropIf;

    NetSocket CreateBoundSocket(uint16_t port, const char* localHostAddress) override
    {
        NetSocket socket = NetCreateUdpSocket();
        if (socket == INVALID_NET_SOCKET) {
            return socket;
        }
        NetSetReceiveBuffer(socket, 262144);
        NetSetNonBlocking(socket, true);
        uint32_t address = 0;
        NetParseDotted(localHostAddress != nullptr ? localHostAddress : "127.0.0.1", &address);
        if (NetBind(socket, address, port) != 0) {
            NetCloseSocket(socket);
            return INVALID_NET_SOCKET;
        }
        return socket;
    }
    void CloseSocket(NetSocket socket) override { NetCloseSocket(socket); }
    int RecvFrom(NetSocket socket, INetDatagramSink* sink, int* errorOut, uint32_t socketIndex) override
    {
        *errorOut = 0;
        uint8_t buffer[1492];
        uint32_t address = 0;
        uint16_t port = 0;
        const int received = NetRecvFrom(socket, buffer, sizeof(buffer), &address, &port);
        if (received <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return 0;
        }
        sink->ProcessNetworkDatagram(address, port, buffer, uint32_t(received), socketIndex);
        return 1;
    }
    int SendTo(NetSocket socket, const uint8_t* bytes, uint32_t length, uint32_t binaryAddress,
               uint16_t port) override
    {
        if (length > 1480) {
            return NET_ERROR_MESSAGE_SIZE;
        }
        sentCount += 1;
        std::lock_guard<std::mutex> hold(m_Lock);
        if (port == blockedPort.load() || int(m_Random() % 100) < dropPercent.load() ||
            (dropIf && dropIf(bytes, length, port))) {
            return 0;
        }
        if (m_Held.empty() && int(m_Random() % 100) < reorderPercent.load()) {
            // Sent after the next datagram.
            m_Held.assign(bytes, bytes + length);
            m_HeldSocket = socket;
            m_HeldAddress = binaryAddress;
            m_HeldPort = port;
            return 0;
        }
        NetSendTo(socket, bytes, length, binaryAddress, port);
        if (!m_Held.empty()) {
            NetSendTo(m_HeldSocket, m_Held.data(), uint32_t(m_Held.size()), m_HeldAddress, m_HeldPort);
            m_Held.clear();
        }
        return 0;
    }
    uint16_t GetLocalPort(NetSocket socket) override
    {
        uint32_t address = 0;
        uint16_t port = 0;
        return NetGetLocalAddress(socket, &address, &port) ? port : 0;
    }

private:
    std::mutex m_Lock;
    std::minstd_rand m_Random{12345};
    std::vector<uint8_t> m_Held;
    NetSocket m_HeldSocket = INVALID_NET_SOCKET;
    uint32_t m_HeldAddress = 0;
    uint16_t m_HeldPort = 0;
};
