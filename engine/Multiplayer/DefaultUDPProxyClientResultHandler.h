#pragma once

#include <cstdint>

#include "engine/Multiplayer/UDPProxyClientResultHandler.h"

class CNetPeer;

// Called with the target's dotted address (no port), its port and an empty
// text when a forwarding could not be arranged.
using UDPProxyFailureCallback = void (*)(const char* targetAddress, uint16_t targetPort, const char* text);

// The engine's client result handler: on a forwarding, connects its peer
// to the proxy port of its side; on "no servers" or "all busy" calls the
// failure callback.
//
// Threads: the proxy client plug-in's (the peer's packet processing).
class CDefaultUDPProxyClientResultHandler : public UDPProxyClientResultHandler
{
public:
    // The peer is borrowed: the engine keeps it alive longer than this.
    explicit CDefaultUDPProxyClientResultHandler(CNetPeer* peer) : m_Peer(peer) {}

    void OnForwardingSuccess(const char* proxyIP, uint16_t sourcePort, uint16_t targetPort,
                             const SystemAddress& coordinator, const SystemAddress& source,
                             const SystemAddress& target, UDPProxyClient* client) override;
    void OnForwardingNotification(const char* proxyIP, uint16_t sourcePort, uint16_t targetPort,
                                  const SystemAddress& coordinator, const SystemAddress& source,
                                  const SystemAddress& target, UDPProxyClient* client) override;
    void OnNoServersOnline(const SystemAddress& coordinator, const SystemAddress& source,
                           const SystemAddress& target, UDPProxyClient* client) override;
    void OnAllServersBusy(const SystemAddress& coordinator, const SystemAddress& source,
                          const SystemAddress& target, UDPProxyClient* client) override;
    void OnForwardingInProgress(const SystemAddress& coordinator, const SystemAddress& source,
                                const SystemAddress& target, UDPProxyClient* client) override;

    virtual void OnSuccess(const char* proxyIP, uint16_t sourcePort, uint16_t targetPort,
                           const SystemAddress& coordinator, const SystemAddress& source,
                           const SystemAddress& target, UDPProxyClient* client);
    virtual void OnFailure(const SystemAddress& coordinator, const SystemAddress& source,
                           const SystemAddress& target, UDPProxyClient* client);

    // Null (the default): failures are not reported.
    void SetFailureCallback(UDPProxyFailureCallback callback) { m_FailureCallback = callback; }

private:
    CNetPeer* m_Peer;
    UDPProxyFailureCallback m_FailureCallback = nullptr;
};
