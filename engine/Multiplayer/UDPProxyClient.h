#pragma once

#include "platform/net/NetPlugin.h"
#include "platform/net/NetTypes.h"

class UDPProxyClientResultHandler;

// The proxy client plug-in of a player's system: receives the
// coordinator's results, opens the local router towards the proxy port it
// was given (three unconnected pings) and hands each result to its
// handler. It also asks coordinators for forwardings.
//
// Threads: OnReceive on the thread that drains the peer's packets;
// RequestForwarding on any thread (it only sends).
class UDPProxyClient : public CNetPlugin
{
public:
    // Borrowed; its owner keeps it alive while attached. Null: none.
    void SetResultHandler(UDPProxyClientResultHandler* handler) { m_ResultHandler = handler; }

    // Asks the coordinator (connected) to forward between this system and
    // target; the answer comes to the handler. False when not attached or
    // the send was refused.
    bool RequestForwarding(const SystemAddress& coordinator, const SystemAddress& target, NetTime timeoutMs);

    // Consumes sub ids 0 to 4 of ID_UDP_PROXY_GENERAL.
    PluginReceiveResult OnReceive(Packet* packet) override;

private:
    UDPProxyClientResultHandler* m_ResultHandler = nullptr;
};
