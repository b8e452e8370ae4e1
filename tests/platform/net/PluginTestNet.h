/*
 * Lets plug-in tests run several peers in one process and wait for what happens between them. Each
 * test peer owns its socket layer and the network peer built on it; pumping moves received packets
 * into an inbox that tests search by first byte. Start has to succeed before a peer's address or
 * port is used, and connecting two peers relies on both being started. Waiting is done by pumping
 * all the peers in turn until a condition holds or time runs out.
 */
#pragma once

#include "platform/net/INetSocketLayer.h"
#include "platform/net/NetPeer.h"
#include "platform/net/NetSocket.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Real peers on 127.0.0.1 for the plug-in tests: a plain socket layer (no
// relay header, a block list to cut one direction) and a peer that keeps a
// copy of every packet its application would have seen.

class CPluginTestSocketLayer : public INetSocketLayer
{
public:
    // A null or empty host means 127.0.0.1. The socket is made non-blocking before it is handed
    // out, and a failure in any step closes it, so the caller gets either a ready socket or
    // INVALID_NET_SOCKET with nothing left to clean up.
    NetSocket CreateBoundSocket(uint16_t port, const char* localHostAddress) override
    {
        NetSocket socket = NetCreateUdpSocket();
        uint32_t address = 0;
        NetParseDotted(localHostAddress != nullptr && localHostAddress[0] != '\0' ? localHostAddress : "127.0.0.1",
                       &address);
        if (socket == INVALID_NET_SOCKET || NetSetNonBlocking(socket, true) != 0 ||
            NetBind(socket, address, port) != 0) {
            NetCloseSocket(socket);
            return INVALID_NET_SOCKET;
        }
        return socket;
    }
    void CloseSocket(NetSocket socket) override { NetCloseSocket(socket); }
    // Delivers at most one datagram per call: 1 means the sink got one, 0 that there was nothing
    // to deliver, -1 that the socket is invalid. Only that last case sets errorOut to something
    // other than 0.
    int RecvFrom(NetSocket socket, INetDatagramSink* sink, int* errorOut, uint32_t socketIndex) override
    {
        if (errorOut != nullptr) {
            *errorOut = 0;
        }
        if (socket == INVALID_NET_SOCKET) {
            if (errorOut != nullptr) {
                *errorOut = -1;
            }
            return -1;
        }
        // Waiting up to 2 ms keeps a caller that polls in a loop from spinning, yet returns soon
        // enough for it to notice a shutdown.
        if (NetWaitReadable(socket, 2) != 1) {
            return 0;
        }
        uint8_t buffer[1492];
        uint32_t address = 0;
        uint16_t port = 0;
        const int length = NetRecvFrom(socket, buffer, sizeof(buffer), &address, &port);
        if (length <= 0) {
            return 0;
        }
        // The buffer lives on this stack frame, so the sink must copy whatever it wants to keep
        // past the call.
        sink->ProcessNetworkDatagram(address, port, buffer, uint32_t(length), socketIndex);
        return 1;
    }
    // Gives 0 for success and otherwise an error code, unlike NetSendTo, which returns the byte
    // count or a negative value.
    int SendTo(NetSocket socket, const uint8_t* bytes, uint32_t length, uint32_t binaryAddress,
               uint16_t port) override
    {
        if (socket == INVALID_NET_SOCKET) {
            return -1;
        }
        {
            std::lock_guard<std::mutex> hold(m_BlockLock);
            if (m_Blocked.count(port) != 0) {
                // Reported as success, so the peer above can't tell the drop from real packet
                // loss.
                return 0;   // lost on the way
            }
        }
        return NetSendTo(socket, bytes, length, binaryAddress, port) < 0 ? NetLastError() : 0;
    }
    uint16_t GetLocalPort(NetSocket socket) override
    {
        uint32_t address = 0;
        uint16_t port = 0;
        return NetGetLocalAddress(socket, &address, &port) ? port : 0;
    }

    // Datagrams this layer would send to 127.0.0.1:port are dropped.
    void Block(uint16_t port)
    {
        std::lock_guard<std::mutex> hold(m_BlockLock);
        m_Blocked.insert(port);
    }

private:
    // Guards the block list, so a test can call Block while another thread is sending. SendTo
    // releases it before the actual send.
    std::mutex m_BlockLock;
    std::set<uint16_t> m_Blocked;
};

// Owns its bytes, so it stays valid after the peer has taken the original packet back.
struct SPluginTestPacket
{
    SystemAddress from;
    NetGuid guid;
    uint16_t systemIndex = UNASSIGNED_SYSTEM_INDEX;
    std::vector<uint8_t> data;
};

class CPluginTestPeer
{
public:
    CPluginTestPeer() : m_Peer(std::make_unique<CNetPeer>(&m_Layer)) {}
    // Shuts down explicitly while the layer and the inbox still exist; the members are destroyed
    // only after this body.
    ~CPluginTestPeer() { m_Peer->Shutdown(0); }

    bool Start(uint32_t maxConnections = 8)
    {
        SSocketDescriptor descriptor;
        std::strcpy(descriptor.hostAddress, "127.0.0.1");
        if (m_Peer->Startup(maxConnections, 1, &descriptor, 1) != NET_STARTED) {
            return false;
        }
        // The same limit is applied to incoming connections, so any started peer can act as the
        // server.
        m_Peer->SetMaximumIncomingConnections(uint16_t(maxConnections));
        return true;
    }
    SystemAddress Address() const { return m_Peer->GetInternalID(0); }
    uint16_t Port() const { return Address().port; }
    CNetPeer& Peer() { return *m_Peer; }
    CPluginTestSocketLayer& Layer() { return m_Layer; }

    // Every waiting packet, after the plug-ins have had theirs.
    void Pump()
    {
        while (Packet* packet = m_Peer->Receive()) {
            SPluginTestPacket copy;
            copy.from = packet->systemAddress;
            copy.guid = packet->guid;
            copy.systemIndex = packet->systemIndex;
            // The copy has to be complete before DeallocatePacket below, after which the packet's
            // memory must not be touched.
            copy.data.assign(packet->data, packet->data + packet->length);
            m_Inbox.push_back(std::move(copy));
            m_Peer->DeallocatePacket(packet);
        }
    }
    // The first packet with that identifier seen so far, or null.
    const SPluginTestPacket* Find(uint8_t identifier) const
    {
        for (const SPluginTestPacket& packet : m_Inbox) {
            if (!packet.data.empty() && packet.data[0] == identifier) {
                return &packet;
            }
        }
        return nullptr;
    }
    // Changeable, so a test can clear it and have Find see only packets that arrive afterwards.
    std::vector<SPluginTestPacket>& Inbox() { return m_Inbox; }

private:
    CPluginTestSocketLayer m_Layer;   // outlives the peer: declared first
    std::unique_ptr<CNetPeer> m_Peer;
    std::vector<SPluginTestPacket> m_Inbox;
};

// Pumps every peer until done() holds or timeoutMs pass; done()'s last answer.
inline bool PumpPluginTestPeers(const std::vector<CPluginTestPeer*>& peers, const std::function<bool()>& done,
                                int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        for (CPluginTestPeer* peer : peers) {
            peer->Pump();
        }
        // Asked only after every peer has been pumped, so the condition sees all of their inboxes
        // at the same stage.
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A last look after the deadline, without another pump. With timeoutMs at 0 the loop doesn't
    // run and this is the only check.
    return done();
}

// Connects client to server and pumps both until each side has seen it.
inline bool ConnectPluginTestPeers(CPluginTestPeer& client, CPluginTestPeer& server)
{
    // A started attempt only means the request is under way; the pumping below carries it to
    // completion.
    if (client.Peer().Connect("127.0.0.1", server.Port(), nullptr, 0) != CONNECTION_ATTEMPT_STARTED) {
        return false;
    }
    SystemAddress serverAddress = server.Address();
    return PumpPluginTestPeers({&client, &server}, [&] {
        // Both ends are checked because they finish at different moments: the client may count as
        // connected before the server knows its address. Comparing GUIDs also proves that the
        // server's entry belongs to this client.
        return client.Peer().IsConnected(serverAddress) &&
               server.Peer().GetGuidFromSystemAddress(client.Address()) == client.Peer().GetMyGUID();
    });
}
