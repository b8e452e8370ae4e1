#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/NetPlugin.h"
#include "platform/net/NetTypes.h"

class CBitStream;

// One forwarding the coordinator has arranged or is arranging.
struct ForwardingRequest
{
    SystemAddress source;
    SystemAddress target;
    SystemAddress requester;        // always the source: the system that asked
    SystemAddress currentServer;    // the server asked last
    std::vector<SystemAddress> remainingServers;   // not yet tried for this request
    NetTime timeoutMs = 0;          // as requested, handed on to the servers
    NetTime askedAt = 0;            // when currentServer was asked
    NetTime establishedAt = 0;      // 0 while waiting for the server's reply
};

// The proxy coordinator plug-in: keeps the proxy servers that logged in
// with the password, accepts forwarding requests from connected systems,
// picks a server for each, tells both parties the result and moves a
// forwarding to another server when its server fails or is lost.
//
// A request always forwards between its sender and the target it names,
// whatever source it claims, so no system can arrange traffic between two
// others. Each requester may hold a few records and the table has a total
// cap; a server that does not answer within the reply time-out counts as
// failed, and an established record is forgotten after the record
// life-time (the forwarder's longest idle life), so that a later request
// for the pair gets a fresh forwarding.
//
// Threads: every hook on the thread that drains the peer's packets.
class UDPProxyCoordinator : public CNetPlugin
{
public:
    static constexpr uint32_t DEFAULT_RECORDS_PER_REQUESTER = 8;
    static constexpr uint32_t DEFAULT_RECORDS_TOTAL = 1024;
    static constexpr NetTime DEFAULT_REPLY_TIMEOUT_MS = 10000;
    static constexpr NetTime DEFAULT_RECORD_LIFETIME_MS = 600000;

    UDPProxyCoordinator();
    ~UDPProxyCoordinator() override;

    // Empty (the default): every log-in is answered "no password set".
    void SetRemoteLoginPassword(const std::string& password);
    void SetRecordLimits(uint32_t perRequester, uint32_t total);
    void SetRecordTimeouts(NetTime replyTimeoutMs, NetTime recordLifetimeMs);

    // Consumes sub ids 5, 7 and 8 of ID_UDP_PROXY_GENERAL.
    PluginReceiveResult OnReceive(Packet* packet) override;
    void OnClosedConnection(const SystemAddress& address, const NetGuid& guid,
                            ConnectionCloseReason reason) override;
    // Times records out.
    void Update() override;

    // The index of the server to ask for request; by default
    // GetBestServer(servers). An index past the list is taken as 0.
    virtual uint32_t GetBestServerForRequest(const ForwardingRequest& request,
                                             const std::vector<SystemAddress>& servers);
    // The first server whose dotted text contains
    // UDP_PROXY_DEFAULT_SERVER_PREFIX, else a random one. servers is not empty.
    virtual uint32_t GetBestServer(const std::vector<SystemAddress>& servers);

    const std::vector<SystemAddress>& GetServerList() const { return m_Servers; }
    uint32_t GetForwardingCount() const { return uint32_t(m_Forwardings.size()); }

private:
    void OnForwardingRequestFromClientToCoordinator(Packet* packet);
    void OnLoginRequestFromServerToCoordinator(Packet* packet);
    void OnForwardingReplyFromServerToCoordinator(Packet* packet);
    // The record's server failed: ask the next one, or tell the requester
    // that all are busy and forget the record. False when it was forgotten.
    bool TryNextServer(size_t index);
    void SendForwardingRequest(const ForwardingRequest& request);
    void SendPairMessage(uint8_t subId, const SystemAddress& source, const SystemAddress& target,
                         const SystemAddress& to);
    void SendToSystem(const CBitStream& stream, const SystemAddress& to);
    size_t FindForwarding(const SystemAddress& source, const SystemAddress& target) const;
    void RemoveForwarding(size_t index);
    uint32_t CountForRequester(const SystemAddress& requester) const;

    std::vector<SystemAddress> m_Servers;   // in log-in order; a removed one gives way to the last
    // Sorted by (source, target).
    std::vector<std::unique_ptr<ForwardingRequest>> m_Forwardings;
    std::string m_RemoteLoginPassword;
    uint32_t m_RecordsPerRequester = DEFAULT_RECORDS_PER_REQUESTER;
    uint32_t m_RecordsTotal = DEFAULT_RECORDS_TOTAL;
    NetTime m_ReplyTimeoutMs = DEFAULT_REPLY_TIMEOUT_MS;
    NetTime m_RecordLifetimeMs = DEFAULT_RECORD_LIFETIME_MS;
};
