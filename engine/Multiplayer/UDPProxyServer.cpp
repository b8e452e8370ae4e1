/*
 * Logs in to coordinators and opens forwardings on their request. A coordinator's address moves
 * from the pending list to the logged-in list when its success reply arrives, and forwarding
 * requests are served only for addresses in the second list. Each parsed request goes to the
 * forwarder, and its result is sent back to the coordinator that asked. Closing a connection
 * removes the address from both lists, while a peer shutdown also stops the forwarder.
 */
#include "engine/Multiplayer/UDPProxyServer.h"

#include "engine/Multiplayer/UDPProxyMessages.h"
#include "engine/Multiplayer/UDPProxyServerResultHandler.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPeer.h"

#include <algorithm>

namespace
{

// Relies on the list being sorted; entries must be added through ProxyServerListAdd to keep it so.
bool ProxyServerListHas(const std::vector<SystemAddress>& sorted, const SystemAddress& address)
{
    return std::binary_search(sorted.begin(), sorted.end(), address);
}

void ProxyServerListAdd(std::vector<SystemAddress>& sorted, const SystemAddress& address)
{
    auto at = std::lower_bound(sorted.begin(), sorted.end(), address);
    // Inserting at the lower bound keeps the order, and an address already present is not added
    // twice, so one removal is enough to forget it.
    if (at == sorted.end() || *at != address) {
        sorted.insert(at, address);
    }
}

void ProxyServerListRemove(std::vector<SystemAddress>& sorted, const SystemAddress& address)
{
    auto at = std::lower_bound(sorted.begin(), sorted.end(), address);
    // An absent address is no error, so callers can remove without looking first.
    if (at != sorted.end() && *at == address) {
        sorted.erase(at);
    }
}

}   // namespace

UDPProxyServer::UDPProxyServer() = default;

UDPProxyServer::~UDPProxyServer() = default;

bool UDPProxyServer::LoginToCoordinator(const std::string& password, const SystemAddress& coordinator)
{
    if (GetPeer() == nullptr || ProxyServerListHas(m_PendingLogins, coordinator) || ProxyServerListHas(m_LoggedIn, coordinator)) {
        return false;
    }
    CBitStream out;
    out.Write(uint8_t(ID_UDP_PROXY_GENERAL));
    out.Write(uint8_t(ID_UDP_PROXY_LOGIN_REQUEST_FROM_SERVER_TO_COORDINATOR));
    out.WriteString16(password);
    GetPeer()->Send(&out, MEDIUM_PRIORITY, RELIABLE_ORDERED, 0, coordinator, false);
    // The pending entry is what lets OnLoginReply accept the answer, and it blocks a second log-in
    // to the same coordinator until a reply comes or the connection closes.
    ProxyServerListAdd(m_PendingLogins, coordinator);
    return true;
}

PluginReceiveResult UDPProxyServer::OnReceive(Packet* packet)
{
    if (packet->length < 2 || packet->data[0] != ID_UDP_PROXY_GENERAL) {
        return RR_CONTINUE_PROCESSING;
    }
    switch (packet->data[1]) {
    case ID_UDP_PROXY_LOGIN_SUCCESS_FROM_COORDINATOR_TO_SERVER:
    case ID_UDP_PROXY_ALREADY_LOGGED_IN_FROM_COORDINATOR_TO_SERVER:
    case ID_UDP_PROXY_NO_PASSWORD_SET_FROM_COORDINATOR_TO_SERVER:
    case ID_UDP_PROXY_WRONG_PASSWORD_FROM_COORDINATOR_TO_SERVER:
        // Login replies are consumed even when no log-in is pending; OnLoginReply then ignores
        // them.
        OnLoginReply(packet);
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    case ID_UDP_PROXY_FORWARDING_REQUEST_FROM_COORDINATOR_TO_SERVER:
        // A request from a system that is not a logged-in coordinator opens nothing and is left to
        // other processing.
        if (!ProxyServerListHas(m_LoggedIn, packet->systemAddress)) {
            return RR_CONTINUE_PROCESSING;
        }
        OnForwardingRequestFromCoordinatorToServer(packet);
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    default:
        return RR_CONTINUE_PROCESSING;
    }
}

void UDPProxyServer::Update()
{
    m_Forwarder.Update();
}

void UDPProxyServer::OnPeerShutdown()
{
    m_Forwarder.Shutdown();
    // Both lists are emptied, so after a restart of the peer each coordinator needs a new log-in.
    m_PendingLogins.clear();
    m_LoggedIn.clear();
}

void UDPProxyServer::OnClosedConnection(const SystemAddress& address, const NetGuid& guid,
                                        ConnectionCloseReason reason)
{
    (void)guid;
    (void)reason;
    // The address may be in either list or in neither. Forwardings already opened for this
    // coordinator are not touched here.
    ProxyServerListRemove(m_PendingLogins, address);
    ProxyServerListRemove(m_LoggedIn, address);
}

bool UDPProxyServer::IsLoggedInTo(const SystemAddress& coordinator) const
{
    return ProxyServerListHas(m_LoggedIn, coordinator);
}

void UDPProxyServer::OnLoginReply(Packet* packet)
{
    // Only an awaited reply counts, so a system that was never asked cannot get into the logged-in
    // list.
    if (!ProxyServerListHas(m_PendingLogins, packet->systemAddress)) {
        return;
    }
    // Cleared before the handler runs, so a handler told of a wrong password can call
    // LoginToCoordinator again from inside the callback.
    ProxyServerListRemove(m_PendingLogins, packet->systemAddress);
    CBitStream in(packet->data, packet->length);
    in.IgnoreBytes(2);
    std::string password;
    // A reply without its string still tells the result.
    in.ReadString16(password);
    const uint8_t subId = packet->data[1];
    if (subId == ID_UDP_PROXY_LOGIN_SUCCESS_FROM_COORDINATOR_TO_SERVER) {
        // Recorded before the handler is called, and also when there is none, so IsLoggedInTo is
        // already true inside OnLoginSuccess.
        ProxyServerListAdd(m_LoggedIn, packet->systemAddress);
    }
    if (m_ResultHandler == nullptr) {
        return;
    }
    switch (subId) {
    case ID_UDP_PROXY_LOGIN_SUCCESS_FROM_COORDINATOR_TO_SERVER:
        m_ResultHandler->OnLoginSuccess(password, this);
        break;
    case ID_UDP_PROXY_ALREADY_LOGGED_IN_FROM_COORDINATOR_TO_SERVER:
        m_ResultHandler->OnAlreadyLoggedIn(password, this);
        break;
    case ID_UDP_PROXY_NO_PASSWORD_SET_FROM_COORDINATOR_TO_SERVER:
        m_ResultHandler->OnNoPasswordSet(password, this);
        break;
    // OnReceive passes on just four ids, so the wrong-password reply is the one left for this
    // branch.
    default:
        m_ResultHandler->OnWrongPassword(password, this);
        break;
    }
}

void UDPProxyServer::OnForwardingRequestFromCoordinatorToServer(Packet* packet)
{
    CBitStream in(packet->data, packet->length);
    in.IgnoreBytes(2);
    SystemAddress source;
    SystemAddress target;
    NetTime timeoutMs = 0;
    // A request cut short gets no reply; the coordinator then falls back on its own reply
    // time-out.
    if (!in.Read(source) || !in.Read(target) || !in.Read(timeoutMs)) {
        return;
    }
    uint16_t sourcePort = 0;
    uint16_t targetPort = 0;
    const bool success = m_Forwarder.StartForwarding(source, target, timeoutMs, &sourcePort, &targetPort);
    CBitStream out;
    out.Write(uint8_t(ID_UDP_PROXY_GENERAL));
    out.Write(uint8_t(ID_UDP_PROXY_FORWARDING_REPLY_FROM_SERVER_TO_COORDINATOR));
    // The pair is echoed because the coordinator uses it to find its record.
    out.Write(source);
    out.Write(target);
    out.Write(success);
    // The ports follow only a success. After a failure the coordinator stops at the bit and tries
    // its next server.
    if (success) {
        out.Write(sourcePort);
        out.Write(targetPort);
    }
    if (GetPeer() != nullptr) {
        GetPeer()->Send(&out, MEDIUM_PRIORITY, RELIABLE_ORDERED, 0, packet->systemAddress, false);
    }
}
