#pragma once

#include <cstdint>

#include "platform/net/NetTypes.h"

class CNetPeer;

// What a plug-in did with a received packet.
enum PluginReceiveResult : int32_t
{
    RR_STOP_PROCESSING_AND_DEALLOCATE = 0,   // consumed: the peer frees it
    RR_CONTINUE_PROCESSING = 1,              // passed on to the next plug-in and the application
    RR_STOP_PROCESSING = 2                   // consumed: the plug-in keeps it and frees it itself
};

// One message as the reliability layer sends or delivers it, for loggers.
struct SInternalPacketInfo
{
    const uint8_t* data = nullptr;       // the message's bytes (data[0] its identifier)
    uint32_t bitLength = 0;
    uint32_t reliableMessageNumber = 0;  // 0 for unreliable messages
    uint32_t orderingIndex = 0;
    uint8_t orderingChannel = 0;
    PacketReliability reliability = UNRELIABLE;
    PacketPriority priority = MEDIUM_PRIORITY;
    uint32_t splitPacketId = 0;
    uint32_t splitPacketIndex = 0;
    uint32_t splitPacketCount = 0;       // 0 for a message sent whole
    NetTime creationTime = 0;
};

// An extension of a peer: the log, NAT punch-through, proxy and database
// services. Attached to one peer, which calls the hooks below.
//
// Threads: Update, OnReceive, OnClosedConnection, OnNewConnection and
// OnFailedConnectionAttempt run on the thread that calls the peer's
// Receive, inside it; OnInternalPacket runs on the peer's own threads and
// on any thread that sends; OnAttach, OnDetach and OnPeerShutdown on the
// caller of AttachPlugin, DetachPlugin and Shutdown.
class CNetPlugin
{
public:
    virtual ~CNetPlugin() = default;

    virtual void OnAttach() {}
    virtual void OnDetach() {}
    // Once for every Receive call, before any packet is handed out.
    virtual void Update() {}
    virtual PluginReceiveResult OnReceive(Packet* packet)
    {
        (void)packet;
        return RR_CONTINUE_PROCESSING;
    }
    virtual void OnPeerShutdown() {}
    virtual void OnClosedConnection(const SystemAddress& address, const NetGuid& guid, ConnectionCloseReason reason)
    {
        (void)address;
        (void)guid;
        (void)reason;
    }
    virtual void OnNewConnection(const SystemAddress& address, const NetGuid& guid, bool isIncoming)
    {
        (void)address;
        (void)guid;
        (void)isIncoming;
    }
    // The packet is the ID_CONNECTION_ATTEMPT_FAILED (or refusal) packet
    // about to be handed to the application.
    virtual void OnFailedConnectionAttempt(Packet* packet) { (void)packet; }
    // Every message sent (isSend) or delivered by a connection.
    virtual void OnInternalPacket(const SInternalPacketInfo& packet, uint32_t frameNumber,
                                  const SystemAddress& remote, NetTime time, bool isSend)
    {
        (void)packet;
        (void)frameNumber;
        (void)remote;
        (void)time;
        (void)isSend;
    }

    // The peer this plug-in is attached to; null while detached.
    CNetPeer* GetPeer() const { return m_Peer; }

private:
    friend class CNetPeer;
    CNetPeer* m_Peer = nullptr;
};
