/*
 * Turns the outcome of a UDP proxy request into a connection or a failure report. Both forwarding
 * events make the peer connect to the proxy and then call OnSuccess; they differ in the port, as
 * each side of a forwarding has its own. Having no servers and having only busy ones both end in
 * OnFailure, which calls the callback if one is set. OnSuccess and OnFailure are virtual, so a
 * subclass can change the reaction to either outcome without repeating this routing.
 */
#include "engine/Multiplayer/DefaultUDPProxyClientResultHandler.h"

#include "platform/net/NetPeer.h"

#include <string>

namespace
{

// Seven attempts at 500 ms intervals put the last one about 3000 ms after the first.
constexpr uint32_t PROXY_CONNECT_ATTEMPTS = 7;
constexpr uint32_t PROXY_CONNECT_INTERVAL_MS = 500;

}   // namespace

void CDefaultUDPProxyClientResultHandler::OnForwardingSuccess(const char* proxyIP, uint16_t sourcePort,
                                                              uint16_t targetPort, const SystemAddress& coordinator,
                                                              const SystemAddress& source,
                                                              const SystemAddress& target, UDPProxyClient* client)
{
    // This system asked: it talks to the target through the source-side port.
    if (m_Peer != nullptr) {
        m_Peer->Connect(proxyIP, sourcePort, nullptr, 0, 0, PROXY_CONNECT_ATTEMPTS, PROXY_CONNECT_INTERVAL_MS);
    }
    // Reached with or without a peer and whatever becomes of the connect, so it means that the
    // forwarding is arranged, not that a connection is up.
    OnSuccess(proxyIP, sourcePort, targetPort, coordinator, source, target, client);
}

void CDefaultUDPProxyClientResultHandler::OnForwardingNotification(const char* proxyIP, uint16_t sourcePort,
                                                                   uint16_t targetPort,
                                                                   const SystemAddress& coordinator,
                                                                   const SystemAddress& source,
                                                                   const SystemAddress& target,
                                                                   UDPProxyClient* client)
{
    if (m_Peer != nullptr) {
        // Here the other system asked and this one is the target. With ports 6000 and 6001 for
        // source and target, the asking side connects to 6000 and this side to 6001.
        m_Peer->Connect(proxyIP, targetPort, nullptr, 0, 0, PROXY_CONNECT_ATTEMPTS, PROXY_CONNECT_INTERVAL_MS);
    }
    OnSuccess(proxyIP, sourcePort, targetPort, coordinator, source, target, client);
}

void CDefaultUDPProxyClientResultHandler::OnNoServersOnline(const SystemAddress& coordinator,
                                                            const SystemAddress& source,
                                                            const SystemAddress& target, UDPProxyClient* client)
{
    OnFailure(coordinator, source, target, client);
}

void CDefaultUDPProxyClientResultHandler::OnAllServersBusy(const SystemAddress& coordinator,
                                                           const SystemAddress& source,
                                                           const SystemAddress& target, UDPProxyClient* client)
{
    OnFailure(coordinator, source, target, client);
}

void CDefaultUDPProxyClientResultHandler::OnForwardingInProgress(const SystemAddress& coordinator,
                                                                 const SystemAddress& source,
                                                                 const SystemAddress& target,
                                                                 UDPProxyClient* client)
{
    (void)coordinator;
    (void)source;
    (void)target;
    (void)client;
}

// Does nothing by itself; an override runs after the connect was requested.
void CDefaultUDPProxyClientResultHandler::OnSuccess(const char* proxyIP, uint16_t sourcePort, uint16_t targetPort,
                                                    const SystemAddress& coordinator, const SystemAddress& source,
                                                    const SystemAddress& target, UDPProxyClient* client)
{
    (void)proxyIP;
    (void)sourcePort;
    (void)targetPort;
    (void)coordinator;
    (void)source;
    (void)target;
    (void)client;
}

void CDefaultUDPProxyClientResultHandler::OnFailure(const SystemAddress& coordinator, const SystemAddress& source,
                                                    const SystemAddress& target, UDPProxyClient* client)
{
    (void)coordinator;
    (void)source;
    (void)client;
    if (m_FailureCallback != nullptr) {
        // The text lives only until the callback returns, so a callback that keeps the address
        // must copy it.
        const std::string address = target.ToString(false);
        m_FailureCallback(address.c_str(), target.port, "");
    }
}
