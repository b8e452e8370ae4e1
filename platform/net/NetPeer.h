#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/net/INetSocketLayer.h"
#include "platform/net/NetTypes.h"

class CBitStream;
class CNetPlugin;
struct SNetPeerState;

// A socket the peer opens at start-up: a port (0: any free port) and a
// local dotted address (empty: any).
struct SSocketDescriptor
{
    uint16_t port = 0;
    char hostAddress[32] = {};
};

enum StartupResult : int32_t
{
    NET_STARTED = 0,
    NET_ALREADY_STARTED = 1,
    NET_INVALID_SOCKET_DESCRIPTORS = 2,
    NET_INVALID_MAX_CONNECTIONS = 3,
    NET_SOCKET_FAILED_TO_BIND = 4,
    NET_NO_SOCKET_LAYER = 5,
    NET_STARTUP_OTHER_FAILURE = 6
};

enum ConnectionAttemptResult : int32_t
{
    CONNECTION_ATTEMPT_STARTED = 0,
    INVALID_PARAMETER = 1,
    CANNOT_RESOLVE_DOMAIN_NAME = 2,
    ALREADY_CONNECTED_TO_ENDPOINT = 3,
    CONNECTION_ATTEMPT_ALREADY_IN_PROGRESS = 4,
    NOT_STARTED = 5
};

enum ConnectionState : int32_t
{
    IS_PENDING = 0,          // an attempt is queued
    IS_CONNECTING = 1,       // requests are being sent
    IS_CONNECTED = 2,
    IS_DISCONNECTING = 3,    // a notice is being delivered
    IS_DISCONNECTED = 4,
    IS_NOT_CONNECTED = 5
};

// One endpoint of the transport: UDP sockets through the socket layer,
// connections with a handshake, reliable ordered channels with priorities,
// split messages, time-outs, offline messages (unconnected ping, out-of-
// band data) and plug-ins. Wire form: WIRE.md.
//
// Threads: the peer runs two threads of its own while started, one reading
// the sockets, one sending (resends, acknowledgements, connection attempts,
// time-outs). Send, Connect, CloseConnection, the queries and
// PushBackPacket may be called from any thread; Receive (and with it every
// plug-in hook but OnInternalPacket) from one thread at a time. Startup
// and Shutdown from the owner's thread, not from a plug-in hook. Internal
// state is guarded by the peer's own locks; no plug-in or socket-layer call
// is made while one is held except OnInternalPacket and SendTo.
class CNetPeer : public INetDatagramSink
{
public:
    // The layer is borrowed: its owner keeps it alive longer than the peer.
    explicit CNetPeer(INetSocketLayer* socketLayer);
    ~CNetPeer() override;
    CNetPeer(const CNetPeer&) = delete;
    CNetPeer& operator=(const CNetPeer&) = delete;

    // Opens one socket for each descriptor and starts the threads;
    // threadSleepMs is the sending thread's pause between passes. The
    // maximum connections (at least 1) fixes the connection slots.
    virtual StartupResult Startup(uint32_t maxConnections, int32_t threadSleepMs,
                                  const SSocketDescriptor* descriptors, uint32_t descriptorCount);
    bool IsActive() const;
    // Sends disconnection notices to every connected system and waits up to
    // blockDurationMs for them to be acknowledged, then stops the threads,
    // closes the sockets and forgets every connection and queued packet.
    // Plug-ins hear OnPeerShutdown. Safe on a peer never started.
    void Shutdown(uint32_t blockDurationMs, uint8_t orderingChannel = 0,
                  PacketPriority priority = LOW_PRIORITY);

    // Incoming connections allowed (outgoing ones use the remaining slots).
    void SetMaximumIncomingConnections(uint16_t count);
    uint16_t GetMaximumIncomingConnections() const;
    uint32_t GetMaximumNumberOfPeers() const;

    // Starts sending connection requests: attemptCount requests,
    // attemptIntervalMs apart, through the socket of that index. The
    // outcome arrives as ID_CONNECTION_REQUEST_ACCEPTED or
    // ID_CONNECTION_ATTEMPT_FAILED (or ID_NO_FREE_INCOMING_CONNECTIONS,
    // ID_INVALID_PASSWORD). host is dotted text or a name to look up.
    ConnectionAttemptResult Connect(const char* host, uint16_t port, const char* password,
                                    uint32_t passwordLength, uint32_t socketIndex = 0,
                                    uint32_t attemptCount = 7, uint32_t attemptIntervalMs = 500);
    void SetIncomingPassword(const char* password, uint32_t passwordLength);
    // With a notice the other side gets ID_DISCONNECTION_NOTIFICATION once
    // it is delivered; without, it times out.
    void CloseConnection(const SystemAddress& target, bool sendDisconnectionNotification,
                         uint8_t orderingChannel = 0, PacketPriority priority = LOW_PRIORITY);
    ConnectionState GetConnectionState(const SystemAddress& address) const;
    bool IsConnected(const SystemAddress& address, bool includeInProgress = false,
                     bool includeDisconnecting = false) const;
    // The connected system of that slot; unassigned when the slot is free.
    SystemAddress GetSystemAddressFromIndex(uint32_t index) const;
    NetGuid GetGuidFromSystemAddress(const SystemAddress& address) const;
    uint16_t NumberOfConnections() const;

    // Queues a message: 0 when refused (not started, not connected, empty,
    // bad channel or reliability, an identifier the transport reports
    // itself, 14-22, 28 or 95, also behind ID_TIMESTAMP), else a positive
    // number naming the send. Received messages of those identifiers are
    // dropped.
    // With broadcast, to every connected system except address (which may
    // be unassigned).
    uint32_t Send(const CBitStream* stream, PacketPriority priority, PacketReliability reliability,
                  uint8_t orderingChannel, const SystemAddress& address, bool broadcast);
    uint32_t Send(const uint8_t* data, uint32_t length, PacketPriority priority,
                  PacketReliability reliability, uint8_t orderingChannel, const SystemAddress& address,
                  bool broadcast);

    // The next packet for the application, after running every plug-in's
    // Update once and offering the packet to each plug-in's OnReceive;
    // null when none is waiting.
    Packet* Receive();
    void DeallocatePacket(Packet* packet);
    // A packet with dataSize bytes of zeroed data, to be pushed back or
    // deallocated.
    Packet* AllocatePacket(uint32_t dataSize);
    // Puts a packet into the incoming queue, at its head or its tail; the
    // peer owns it from then on.
    void PushBackPacket(Packet* packet, bool pushAtHead);

    // The peer does not own plug-ins; attaching one twice attaches it once.
    void AttachPlugin(CNetPlugin* plugin);
    void DetachPlugin(CNetPlugin* plugin);

    // Unconnected ping: the host answers ID_UNCONNECTED_PONG (identifier,
    // uint64 ping time, then its offline ping response) unless
    // onlyReplyOnAcceptingConnections and it has no free incoming slot.
    bool Ping(const char* host, uint16_t port, bool onlyReplyOnAcceptingConnections,
              uint32_t socketIndex = 0);
    void SetOfflinePingResponse(const uint8_t* data, uint32_t length);
    // A message outside any connection; the receiver's application sees a
    // packet whose data is these bytes (data[0] the identifier chosen by
    // the sender), system index UNASSIGNED_SYSTEM_INDEX. The identifiers
    // Send refuses are refused and dropped here too.
    bool SendOutOfBand(const char* host, uint16_t port, const uint8_t* data, uint32_t length,
                       uint32_t socketIndex = 0);

    // A system silent for this long is lost (ID_CONNECTION_LOST). The
    // unassigned address sets every connection and the default of new ones.
    void SetTimeoutTime(NetTime timeMs, const SystemAddress& target);
    NetTime GetTimeoutTime(const SystemAddress& target) const;
    // Round-trip time in ms of the connected pings; -1 when unknown.
    int GetAveragePing(const SystemAddress& address) const;

    NetGuid GetMyGUID() const;
    // This system's own address: the local address and port of the socket
    // of that index (127.0.0.1 when bound to any address).
    SystemAddress GetInternalID(uint32_t socketIndex = 0) const;
    // This system as target sees it (told in the handshake); unassigned when
    // not connected to target.
    SystemAddress GetExternalID(const SystemAddress& target) const;
    void GetSockets(std::vector<NetSocket>& socketsOut) const;

    // The socket layer's entry for every datagram read (receive thread).
    void ProcessNetworkDatagram(uint32_t binaryAddress, uint16_t port, const uint8_t* data,
                                uint32_t length, uint32_t socketIndex) override;

private:
    std::unique_ptr<SNetPeerState> m_State;
};
