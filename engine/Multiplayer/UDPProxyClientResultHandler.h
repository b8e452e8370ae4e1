#pragma once

#include <cstdint>

#include "platform/net/NetTypes.h"

class UDPProxyClient;

// What a player's system hears of its forwardings: the coordinator's
// results, handed over by the UDP proxy client plug-in inside the peer's
// packet processing. sourcePort is the proxy port through which the source
// talks to the target, targetPort the one through which the target talks
// to the source; proxyIP is dotted text without port.
class UDPProxyClientResultHandler
{
public:
    virtual ~UDPProxyClientResultHandler() = default;

    // This system asked for the forwarding (the coordinator's sub id 0).
    virtual void OnForwardingSuccess(const char* proxyIP, uint16_t sourcePort, uint16_t targetPort,
                                     const SystemAddress& coordinator, const SystemAddress& source,
                                     const SystemAddress& target, UDPProxyClient* client) = 0;
    // This system is the target of a forwarding (sub id 1).
    virtual void OnForwardingNotification(const char* proxyIP, uint16_t sourcePort, uint16_t targetPort,
                                          const SystemAddress& coordinator, const SystemAddress& source,
                                          const SystemAddress& target, UDPProxyClient* client) = 0;
    virtual void OnNoServersOnline(const SystemAddress& coordinator, const SystemAddress& source,
                                   const SystemAddress& target, UDPProxyClient* client) = 0;
    virtual void OnAllServersBusy(const SystemAddress& coordinator, const SystemAddress& source,
                                  const SystemAddress& target, UDPProxyClient* client) = 0;
    virtual void OnForwardingInProgress(const SystemAddress& coordinator, const SystemAddress& source,
                                        const SystemAddress& target, UDPProxyClient* client) = 0;
};
