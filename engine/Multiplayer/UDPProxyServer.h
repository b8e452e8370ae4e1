#pragma once

#include <string>
#include <vector>

#include "engine/Multiplayer/UDPForwarder.h"
#include "platform/net/NetPlugin.h"
#include "platform/net/NetTypes.h"

class UDPProxyServerResultHandler;

// The proxy server plug-in: logs in to coordinators and, when a coordinator
// it is logged in to asks, opens a forwarding through its forwarder and
// reports the two ports.
//
// Threads: every hook on the thread that drains the peer's packets; the
// forwarder runs threads of its own.
class UDPProxyServer : public CNetPlugin
{
public:
    UDPProxyServer();
    ~UDPProxyServer() override;

    // False (nothing sent) when a log-in to that coordinator is pending or
    // done; else sends it and returns true.
    bool LoginToCoordinator(const std::string& password, const SystemAddress& coordinator);
    // Borrowed; its owner keeps it alive while attached. Null: none.
    void SetResultHandler(UDPProxyServerResultHandler* handler) { m_ResultHandler = handler; }

    // Consumes sub ids 9 to 12 always, 6 from a logged-in coordinator.
    PluginReceiveResult OnReceive(Packet* packet) override;
    // Runs the forwarder's update.
    void Update() override;
    // Shuts the forwarder down and forgets every coordinator.
    void OnPeerShutdown() override;
    void OnClosedConnection(const SystemAddress& address, const NetGuid& guid,
                            ConnectionCloseReason reason) override;

    bool IsLoggedInTo(const SystemAddress& coordinator) const;
    UDPForwarder& GetForwarder() { return m_Forwarder; }

private:
    void OnLoginReply(Packet* packet);
    void OnForwardingRequestFromCoordinatorToServer(Packet* packet);

    UDPForwarder m_Forwarder;
    std::vector<SystemAddress> m_PendingLogins;   // sorted
    std::vector<SystemAddress> m_LoggedIn;        // sorted
    UDPProxyServerResultHandler* m_ResultHandler = nullptr;
};
