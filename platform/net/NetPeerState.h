#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/NetPlugin.h"
#include "platform/net/NetSocket.h"
#include "platform/net/NetTypes.h"
#include "platform/net/ReliabilityLayer.h"

class INetDatagramSink;
class INetSocketLayer;

// The peer's state behind CNetPeer (NetPeer.h), for NetPeer.cpp only.

enum class ENetConnectionState
{
    AwaitingConfirm,   // accepted here; the requester has not sent a datagram yet
    Connected,
    Disconnecting      // a notice waits to be acknowledged
};

struct SNetConnection
{
    SystemAddress address;
    NetGuid guid;
    uint32_t socketIndex = 0;
    bool incoming = false;
    ENetConnectionState state = ENetConnectionState::AwaitingConfirm;
    SystemAddress externalId;      // this peer's address as the remote sees it
    NetTime createdTime = 0;
    NetTime lastReceiveTime = 0;
    NetTime lastPingTime = 0;
    NetTime timeoutMs = 30000;
    NetTime disconnectDeadline = 0;
    int pingMs = -1;
    bool dirty = false;            // received since its acknowledgements went out
    std::unique_ptr<CReliabilityLayer> reliability;
};

struct SConnectAttempt
{
    SystemAddress address;
    uint32_t socketIndex = 0;
    std::string password;
    uint32_t attemptCount = 0;
    uint32_t sentCount = 0;
    uint32_t intervalMs = 0;
    NetTime nextSendTime = 0;
};

// What Receive runs for a queued item before offering its packet.
enum class ENetHook
{
    None,
    NewConnection,      // isIncoming from the item
    ClosedConnection,   // with reason
    FailedAttempt
};

struct SIncomingItem
{
    Packet* packet = nullptr;   // null for a hook without a packet
    ENetHook hook = ENetHook::None;
    bool isIncoming = false;
    ConnectionCloseReason reason = LCR_CLOSED_BY_USER;
    SystemAddress address;
    NetGuid guid;
    bool offline = false;       // a pong or out-of-band message from anyone
};

// Locks: m_Lock guards everything but the plug-in list and the atomics;
// m_PluginLock guards the plug-in list and is taken after m_Lock when both
// are needed (OnInternalPacket runs under both).
struct SNetPeerState
{
    INetSocketLayer* layer = nullptr;

    mutable std::mutex lock;
    std::vector<NetSocket> sockets;
    std::vector<SystemAddress> socketAddresses;
    std::vector<std::unique_ptr<SNetConnection>> slots;   // maxConnections entries, null when free
    uint32_t maxConnections = 0;
    uint16_t maxIncoming = 0;
    std::vector<SConnectAttempt> attempts;
    std::string incomingPassword;
    std::vector<uint8_t> offlinePingResponse;
    NetTime defaultTimeoutMs = 30000;
    std::deque<SIncomingItem> incoming;
    uint32_t offlineQueued = 0;      // offline items in incoming
    NetGuid guid;
    uint32_t nextSendNumber = 1;
    int32_t threadSleepMs = 10;
    bool sendsWaiting = false;       // Send queued messages for the update thread
    std::condition_variable wake;

    std::atomic<bool> active{false};
    std::atomic<bool> running{false};
    std::unique_ptr<INetDatagramSink> sink;   // the receive thread's entry into this state
    std::thread receiveThread;
    std::thread updateThread;

    std::mutex pluginLock;
    std::vector<CNetPlugin*> plugins;
};
