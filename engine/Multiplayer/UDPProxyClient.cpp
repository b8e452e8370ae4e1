/*
 * Asks a coordinator for a forwarding and turns the coordinator's answers into calls on the result
 * handler. RequestForwarding only sends; the outcome arrives later through OnReceive, which
 * consumes a recognised message whether or not a handler is set. An answer that names a proxy
 * first triggers pings towards this system's own proxy port and then reaches the handler. The
 * other answers carry just the address pair and go straight to the handler.
 */
#include "engine/Multiplayer/UDPProxyClient.h"

#include "engine/Multiplayer/UDPProxyClientResultHandler.h"
#include "engine/Multiplayer/UDPProxyMessages.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPeer.h"
#include "platform/net/NetSocket.h"

#include <string>

namespace
{

// Unconnected pings sent towards the proxy port: the outgoing datagrams
// open this system's router for the proxy's replies.
constexpr int PROXY_ROUTER_OPENING_PINGS = 3;

}   // namespace

bool UDPProxyClient::RequestForwarding(const SystemAddress& coordinator, const SystemAddress& target,
                                       NetTime timeoutMs)
{
    if (GetPeer() == nullptr) {
        return false;
    }
    CBitStream out;
    out.Write(uint8_t(ID_UDP_PROXY_GENERAL));
    out.Write(uint8_t(ID_UDP_PROXY_FORWARDING_REQUEST_FROM_CLIENT_TO_COORDINATOR));
    // The coordinator takes the sender as the source in any case.
    out.Write(UNASSIGNED_SYSTEM_ADDRESS);
    // The coordinator reads the fields in this exact order: source, target, time-out. A change
    // here must be made in its request parser too.
    out.Write(target);
    out.Write(timeoutMs);
    // A nonzero result means the message was accepted for sending, not that a forwarding exists.
    return GetPeer()->Send(&out, MEDIUM_PRIORITY, RELIABLE_ORDERED, 0, coordinator, false) != 0;
}

PluginReceiveResult UDPProxyClient::OnReceive(Packet* packet)
{
    // The length is tested first, so that reading bytes 0 and 1 stays inside the packet.
    if (packet->length < 2 || packet->data[0] != ID_UDP_PROXY_GENERAL) {
        return RR_CONTINUE_PROCESSING;
    }
    const uint8_t subId = packet->data[1];
    // One comparison covers all results because their ids run from 0 to 4. An id of 5 is a request
    // meant for a coordinator and passes on to other processing.
    if (subId > ID_UDP_PROXY_IN_PROGRESS) {
        return RR_CONTINUE_PROCESSING;
    }
    CBitStream in(packet->data, packet->length);
    in.IgnoreBytes(2);
    SystemAddress source;
    SystemAddress target;
    // A message cut short is consumed without a call to the handler.
    if (!in.Read(source) || !in.Read(target)) {
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    // The coordinator reported to the handler is the packet's sender, not a field of the message.
    // The reference points into the packet, so a handler that needs the address later must copy
    // it.
    const SystemAddress& coordinator = packet->systemAddress;
    if (subId == ID_UDP_PROXY_FORWARDING_SUCCEEDED || subId == ID_UDP_PROXY_FORWARDING_NOTIFICATION) {
        std::string proxyIP;
        uint16_t sourcePort = 0;
        uint16_t targetPort = 0;
        uint32_t proxyAddress = 0;
        // Dotted text only: a name here would make this system look up
        // whatever the sender wrote.
        if (!in.ReadString16(proxyIP) || !in.Read(sourcePort) || !in.Read(targetPort) ||
            !NetParseDotted(proxyIP.c_str(), &proxyAddress)) {
            return RR_STOP_PROCESSING_AND_DEALLOCATE;
        }
        const bool isRequester = subId == ID_UDP_PROXY_FORWARDING_SUCCEEDED;
        // Each party uses its own side's port: with source port 4000 and target port 4001, the
        // requester pings 4000 and the notified target pings 4001.
        const uint16_t proxyPort = isRequester ? sourcePort : targetPort;
        for (int i = 0; i < PROXY_ROUTER_OPENING_PINGS && GetPeer() != nullptr; ++i) {
            GetPeer()->Ping(proxyIP.c_str(), proxyPort, false);
        }
        if (m_ResultHandler != nullptr && isRequester) {
            // The text belongs to a local string and is gone once OnReceive returns, so the
            // handler must copy it to keep it.
            m_ResultHandler->OnForwardingSuccess(proxyIP.c_str(), sourcePort, targetPort, coordinator, source,
                                                 target, this);
        } else if (m_ResultHandler != nullptr) {
            m_ResultHandler->OnForwardingNotification(proxyIP.c_str(), sourcePort, targetPort, coordinator,
                                                      source, target, this);
        }
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    if (m_ResultHandler == nullptr) {
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    if (subId == ID_UDP_PROXY_NO_SERVERS_ONLINE) {
        m_ResultHandler->OnNoServersOnline(coordinator, source, target, this);
    } else if (subId == ID_UDP_PROXY_ALL_SERVERS_BUSY) {
        m_ResultHandler->OnAllServersBusy(coordinator, source, target, this);
    } else {
        // Sub ids 0 and 1 returned earlier and ids above 4 were turned away, so 4 is the one left
        // here.
        m_ResultHandler->OnForwardingInProgress(coordinator, source, target, this);
    }
    return RR_STOP_PROCESSING_AND_DEALLOCATE;
}
