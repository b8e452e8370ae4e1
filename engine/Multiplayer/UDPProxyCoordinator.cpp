/*
 * Matches forwarding requests from connected systems with logged-in proxy servers and tells both
 * parties which ports to use. A request becomes a record in a sorted table, and one server is
 * asked at a time; its reply either establishes the record or moves it to the next candidate.
 * Time-outs in Update and lost connections feed the same fallback, TryNextServer. That method can
 * erase the record it was given, so loops over the table must check its result before they
 * advance.
 */
#include "engine/Multiplayer/UDPProxyCoordinator.h"

#include "engine/Multiplayer/UDPProxyMessages.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPeer.h"

#include <algorithm>
#include <random>

namespace
{

// Orders by source first and by target only when the sources are equal. Insertion and lookup both
// use this order; if they differed, the binary search would miss existing records.
bool CoordinatorPairLess(const ForwardingRequest& request, const SystemAddress& source, const SystemAddress& target)
{
    if (request.source != source) {
        return request.source < source;
    }
    return request.target < target;
}

// A removed address gives way to the last one: the order of the rest
// matters only for the preferred-server rule, which the log-in order feeds.
void RemoveCoordinatorAddress(std::vector<SystemAddress>& list, size_t index)
{
    // Constant-time removal; index must be valid. Removing index 1 of four entries leaves the
    // first, fourth and third. For the last entry this is a self-assignment followed by the pop.
    list[index] = list.back();
    list.pop_back();
}

// Returns the list's size when the address is absent, which callers compare against to mean "not
// found".
size_t CoordinatorIndexOf(const std::vector<SystemAddress>& list, const SystemAddress& address)
{
    return size_t(std::find(list.begin(), list.end(), address) - list.begin());
}

}   // namespace

UDPProxyCoordinator::UDPProxyCoordinator() = default;

UDPProxyCoordinator::~UDPProxyCoordinator() = default;

void UDPProxyCoordinator::SetRemoteLoginPassword(const std::string& password)
{
    m_RemoteLoginPassword = password;
}

// Limits are checked only when a request arrives, so lowering them drops no existing record. A
// limit of 0 makes each request that gets as far as the check come back as "all servers busy".
void UDPProxyCoordinator::SetRecordLimits(uint32_t perRequester, uint32_t total)
{
    m_RecordsPerRequester = perRequester;
    m_RecordsTotal = total;
}

// Update reads both values on each pass, so a change also applies to records already in the table.
void UDPProxyCoordinator::SetRecordTimeouts(NetTime replyTimeoutMs, NetTime recordLifetimeMs)
{
    m_ReplyTimeoutMs = replyTimeoutMs;
    m_RecordLifetimeMs = recordLifetimeMs;
}

// The three handled ids are consumed even when their body turns out to be malformed; the handlers
// then simply return.
PluginReceiveResult UDPProxyCoordinator::OnReceive(Packet* packet)
{
    if (packet->length < 2 || packet->data[0] != ID_UDP_PROXY_GENERAL) {
        return RR_CONTINUE_PROCESSING;
    }
    switch (packet->data[1]) {
    case ID_UDP_PROXY_FORWARDING_REQUEST_FROM_CLIENT_TO_COORDINATOR:
        OnForwardingRequestFromClientToCoordinator(packet);
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    case ID_UDP_PROXY_FORWARDING_REPLY_FROM_SERVER_TO_COORDINATOR:
        OnForwardingReplyFromServerToCoordinator(packet);
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    case ID_UDP_PROXY_LOGIN_REQUEST_FROM_SERVER_TO_COORDINATOR:
        OnLoginRequestFromServerToCoordinator(packet);
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    default:
        return RR_CONTINUE_PROCESSING;
    }
}

void UDPProxyCoordinator::OnClosedConnection(const SystemAddress& address, const NetGuid& guid,
                                             ConnectionCloseReason reason)
{
    (void)guid;
    (void)reason;
    for (size_t i = 0; i < m_Forwardings.size();) {
        const ForwardingRequest& request = *m_Forwardings[i];
        // A record is useless once one of its parties is gone, so it is dropped without a message.
        // This runs before the server handling below, so no new server is asked on behalf of a
        // lost party.
        if (request.requester == address || request.target == address || request.source == address) {
            RemoveForwarding(i);
        } else {
            ++i;
        }
    }
    const size_t serverIndex = CoordinatorIndexOf(m_Servers, address);
    if (serverIndex == m_Servers.size()) {
        return;
    }
    // The lost server is no candidate any more for any record.
    for (const std::unique_ptr<ForwardingRequest>& request : m_Forwardings) {
        // This must come before the fallback loop, since TryNextServer picks from remainingServers
        // and could otherwise choose the server that was just lost.
        const size_t index = CoordinatorIndexOf(request->remainingServers, address);
        if (index != request->remainingServers.size()) {
            RemoveCoordinatorAddress(request->remainingServers, index);
        }
    }
    // Established forwardings too: their parties hear of the next server.
    for (size_t i = 0; i < m_Forwardings.size();) {
        // When TryNextServer returns false the record is erased and its successor has moved to
        // index i, so i must not advance.
        if (m_Forwardings[i]->currentServer == address && !TryNextServer(i)) {
            continue;
        }
        ++i;
    }
    RemoveCoordinatorAddress(m_Servers, serverIndex);
}

void UDPProxyCoordinator::Update()
{
    // One time stamp serves the whole pass. With the default 10000 ms and three silent servers, a
    // request is asked about three times and reported busy after roughly 30 seconds.
    const NetTime nowMs = GetNetTimeMs();
    for (size_t i = 0; i < m_Forwardings.size();) {
        const ForwardingRequest& request = *m_Forwardings[i];
        if (request.establishedAt == 0) {
            // A server that never answers counts as failed.
            if (nowMs - request.askedAt >= m_ReplyTimeoutMs && !TryNextServer(i)) {
                continue;
            }
        } else if (nowMs - request.establishedAt >= m_RecordLifetimeMs) {
            RemoveForwarding(i);
            continue;
        }
        ++i;
    }
}

// An override can weigh the request's parties here. For a new request the record is not yet in the
// table and its currentServer is still unset.
uint32_t UDPProxyCoordinator::GetBestServerForRequest(const ForwardingRequest& request,
                                                      const std::vector<SystemAddress>& servers)
{
    (void)request;
    return GetBestServer(servers);
}

uint32_t UDPProxyCoordinator::GetBestServer(const std::vector<SystemAddress>& servers)
{
    // A preferred server wins outright, and the earliest match in the list is taken. If only the
    // third of three entries matches, the result is 2 and no random number is drawn.
    for (size_t i = 0; i < servers.size(); ++i) {
        if (servers[i].ToString(false).find(UDP_PROXY_DEFAULT_SERVER_PREFIX) != std::string::npos) {
            return uint32_t(i);
        }
    }
    if (servers.empty()) {
        return 0;
    }
    // One generator per thread, seeded on first use, needs no lock. A draw of 7 with three servers
    // gives index 1.
    static thread_local std::minstd_rand random{std::random_device{}()};
    return uint32_t(random() % servers.size());
}

// The checks run in a fixed order: malformed, unusable target, duplicate pair, no servers, limits.
// A repeated request is therefore answered "in progress" even when the table is full.
void UDPProxyCoordinator::OnForwardingRequestFromClientToCoordinator(Packet* packet)
{
    CBitStream in(packet->data, packet->length);
    in.IgnoreBytes(2);
    SystemAddress claimedSource;
    SystemAddress target;
    NetTime timeoutMs = 0;
    if (!in.Read(claimedSource) || !in.Read(target) || !in.Read(timeoutMs)) {
        return;
    }
    // The sender is the source whatever it claims: no system may arrange a
    // forwarding between two others.
    const SystemAddress source = packet->systemAddress;
    // A missing target or a forwarding to oneself is dropped without an answer.
    if (target.IsUnassigned() || target == source) {
        return;
    }
    // Both directions count as the same pair: while a record from one system to another exists, a
    // request the other way round is also "in progress". Established records count as well, until
    // they expire or are removed.
    if (FindForwarding(source, target) != m_Forwardings.size() ||
        FindForwarding(target, source) != m_Forwardings.size()) {
        SendPairMessage(ID_UDP_PROXY_IN_PROGRESS, source, target, packet->systemAddress);
        return;
    }
    if (m_Servers.empty()) {
        SendPairMessage(ID_UDP_PROXY_NO_SERVERS_ONLINE, source, target, packet->systemAddress);
        return;
    }
    // Established records count towards both limits, not just those waiting for a reply.
    if (m_Forwardings.size() >= m_RecordsTotal || CountForRequester(packet->systemAddress) >= m_RecordsPerRequester) {
        SendPairMessage(ID_UDP_PROXY_ALL_SERVERS_BUSY, source, target, packet->systemAddress);
        return;
    }
    auto request = std::make_unique<ForwardingRequest>();
    request->source = source;
    request->target = target;
    request->requester = packet->systemAddress;
    request->timeoutMs = timeoutMs;
    request->askedAt = GetNetTimeMs();
    // With a single server there is nothing to choose: the chooser is not called and
    // remainingServers stays empty, so a failure of that server ends the request.
    if (m_Servers.size() >= 2) {
        uint32_t index = GetBestServerForRequest(*request, m_Servers);
        if (index >= m_Servers.size()) {
            index = 0;
        }
        request->currentServer = m_Servers[index];
        // The candidates are a snapshot. A server that logs in later is not tried for this record.
        request->remainingServers = m_Servers;
        RemoveCoordinatorAddress(request->remainingServers, index);
    } else {
        request->currentServer = m_Servers[0];
    }
    // Taken before the pointer is moved. The record itself stays at the same heap address when the
    // vector shifts or reallocates, so the reference remains valid for the send below.
    const ForwardingRequest& stored = *request;
    // The 0 is a dummy value; the comparison uses the captured source and target instead.
    auto at = std::lower_bound(m_Forwardings.begin(), m_Forwardings.end(), 0,
                               [&](const std::unique_ptr<ForwardingRequest>& r, int) {
                                   return CoordinatorPairLess(*r, source, target);
                               });
    m_Forwardings.insert(at, std::move(request));
    SendForwardingRequest(stored);
}

void UDPProxyCoordinator::OnLoginRequestFromServerToCoordinator(Packet* packet)
{
    CBitStream in(packet->data, packet->length);
    in.IgnoreBytes(2);
    std::string password;
    if (!in.ReadString16(password)) {
        return;
    }
    uint8_t reply = ID_UDP_PROXY_LOGIN_SUCCESS_FROM_COORDINATOR_TO_SERVER;
    // The password is checked before the list, so a logged-in server that sends a wrong one is
    // told so but stays logged in.
    if (m_RemoteLoginPassword.empty()) {
        reply = ID_UDP_PROXY_NO_PASSWORD_SET_FROM_COORDINATOR_TO_SERVER;
    } else if (password != m_RemoteLoginPassword) {
        reply = ID_UDP_PROXY_WRONG_PASSWORD_FROM_COORDINATOR_TO_SERVER;
    } else if (CoordinatorIndexOf(m_Servers, packet->systemAddress) != m_Servers.size()) {
        reply = ID_UDP_PROXY_ALREADY_LOGGED_IN_FROM_COORDINATOR_TO_SERVER;
    } else {
        m_Servers.push_back(packet->systemAddress);
    }
    // The reply's string stays empty: a password, right or wrong, is never
    // sent back over the network.
    CBitStream out;
    out.Write(uint8_t(ID_UDP_PROXY_GENERAL));
    out.Write(reply);
    out.WriteString16(std::string());
    SendToSystem(out, packet->systemAddress);
}

void UDPProxyCoordinator::OnForwardingReplyFromServerToCoordinator(Packet* packet)
{
    CBitStream in(packet->data, packet->length);
    in.IgnoreBytes(2);
    SystemAddress source;
    SystemAddress target;
    bool success = false;
    if (!in.Read(source) || !in.Read(target)) {
        return;
    }
    // A reply for a record that has expired or was removed finds nothing and is ignored.
    const size_t index = FindForwarding(source, target);
    if (index == m_Forwardings.size()) {
        return;
    }
    ForwardingRequest& request = *m_Forwardings[index];
    // Only the server that was asked may answer: any other system could
    // otherwise point both parties at a port of its choice.
    if (request.currentServer != packet->systemAddress || request.establishedAt != 0) {
        return;
    }
    // A reply that ends before the success bit is ignored and the record waits for its time-out;
    // one that claims success but lacks a port moves on to the next server at once.
    if (!in.Read(success)) {
        return;
    }
    uint16_t sourcePort = 0;
    uint16_t targetPort = 0;
    if (!success || !in.Read(sourcePort) || !in.Read(targetPort)) {
        TryNextServer(index);
        return;
    }
    // Zero means "still waiting", so a clock reading of 0 is stored as 1.
    request.establishedAt = std::max<NetTime>(GetNetTimeMs(), 1);
    // The parties are given the server's address as this coordinator sees it; the reply itself
    // carries only the ports.
    const std::string proxyIP = packet->systemAddress.ToString(false);
    // Both parties get the same body with both ports; the sub id tells each which side it is on.
    for (const uint8_t subId : {uint8_t(ID_UDP_PROXY_FORWARDING_SUCCEEDED), uint8_t(ID_UDP_PROXY_FORWARDING_NOTIFICATION)}) {
        CBitStream out;
        out.Write(uint8_t(ID_UDP_PROXY_GENERAL));
        out.Write(subId);
        out.Write(source);
        out.Write(target);
        out.WriteString16(proxyIP);
        out.Write(sourcePort);
        out.Write(targetPort);
        SendToSystem(out, subId == ID_UDP_PROXY_FORWARDING_SUCCEEDED ? request.requester : target);
    }
}

bool UDPProxyCoordinator::TryNextServer(size_t index)
{
    ForwardingRequest& request = *m_Forwardings[index];
    if (request.remainingServers.empty()) {
        // The message must go out before the removal, which destroys the record that request
        // refers to.
        SendPairMessage(ID_UDP_PROXY_ALL_SERVERS_BUSY, request.source, request.target, request.requester);
        RemoveForwarding(index);
        return false;
    }
    uint32_t next = GetBestServerForRequest(request, request.remainingServers);
    if (next >= request.remainingServers.size()) {
        next = 0;
    }
    // Copied before the removal, which overwrites this slot with the last candidate. Each server
    // leaves the list when asked, so the fallback ends after a finite number of tries.
    request.currentServer = request.remainingServers[next];
    RemoveCoordinatorAddress(request.remainingServers, next);
    // Restarts the reply clock, so the new server gets the full time-out.
    request.askedAt = GetNetTimeMs();
    // A record that was already established goes back to waiting; otherwise the new server's reply
    // would be ignored.
    request.establishedAt = 0;
    SendForwardingRequest(request);
    return true;
}

void UDPProxyCoordinator::SendForwardingRequest(const ForwardingRequest& request)
{
    CBitStream out;
    out.Write(uint8_t(ID_UDP_PROXY_GENERAL));
    out.Write(uint8_t(ID_UDP_PROXY_FORWARDING_REQUEST_FROM_COORDINATOR_TO_SERVER));
    out.Write(request.source);
    out.Write(request.target);
    out.Write(request.timeoutMs);
    SendToSystem(out, request.currentServer);
}

void UDPProxyCoordinator::SendPairMessage(uint8_t subId, const SystemAddress& source, const SystemAddress& target,
                                          const SystemAddress& to)
{
    CBitStream out;
    out.Write(uint8_t(ID_UDP_PROXY_GENERAL));
    out.Write(subId);
    out.Write(source);
    out.Write(target);
    SendToSystem(out, to);
}

// Without a peer the message is silently dropped; callers get no sign of it.
void UDPProxyCoordinator::SendToSystem(const CBitStream& stream, const SystemAddress& to)
{
    if (GetPeer() != nullptr) {
        GetPeer()->Send(&stream, MEDIUM_PRIORITY, RELIABLE_ORDERED, 0, to, false);
    }
}

// Finds the exact direction only, by binary search. Returns the table's size when there is no such
// record.
size_t UDPProxyCoordinator::FindForwarding(const SystemAddress& source, const SystemAddress& target) const
{
    auto at = std::lower_bound(m_Forwardings.begin(), m_Forwardings.end(), 0,
                               [&](const std::unique_ptr<ForwardingRequest>& r, int) {
                                   return CoordinatorPairLess(*r, source, target);
                               });
    if (at != m_Forwardings.end() && (*at)->source == source && (*at)->target == target) {
        return size_t(at - m_Forwardings.begin());
    }
    return m_Forwardings.size();
}

// Frees the record and shifts later ones down by one, so references to it and indexes past it are
// no longer valid.
void UDPProxyCoordinator::RemoveForwarding(size_t index)
{
    m_Forwardings.erase(m_Forwardings.begin() + std::ptrdiff_t(index));
}

// A linear scan, since the table is sorted by source and target and not by requester.
uint32_t UDPProxyCoordinator::CountForRequester(const SystemAddress& requester) const
{
    return uint32_t(std::count_if(m_Forwardings.begin(), m_Forwardings.end(),
                                  [&](const std::unique_ptr<ForwardingRequest>& r) {
                                      return r->requester == requester;
                                  }));
}
