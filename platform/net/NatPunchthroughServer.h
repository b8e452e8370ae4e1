#pragma once

#include <cstdint>
#include <vector>

#include "platform/net/NetPlugin.h"

// The server of NAT punch-through: introduces two of its connected clients
// (CNatPunchthroughClient) to each other. Messages (reliable, ordered on
// channel 0, except the probes):
//   requester -> server  ID_NAT_PUNCHTHROUGH_REQUEST: target GUID, the
//                        requester's internal address
//   server -> target     ID_NAT_GET_MOST_RECENT_PORT: uint16 punch id
//   target -> server     ID_NAT_CLIENT_READY: punch id, the target's
//                        internal address
//   server -> both       ID_NAT_CONNECT_AT_TIME: punch id, bool "you
//                        asked", the other's GUID, external address (as the
//                        server sees it) and internal address, uint32 ms to
//                        wait before the first probe
//   client <-> client    ID_NAT_PUNCH_PROBE (offline): punch id, the
//                        sender's GUID, bool "this is an answer"
//   server -> requester  ID_NAT_TARGET_NOT_CONNECTED, ID_NAT_ALREADY_IN_PROGRESS,
//                        ID_NAT_TARGET_UNRESPONSIVE (no ready message within
//                        the answer time), ID_NAT_CONNECTION_TO_TARGET_LOST:
//                        the target's GUID
// The waits are chosen so that both sides start together: each side waits
// a common time less half its own round trip to the server.
//
// Threads: SetTargetAnswerTimeMs before traffic begins or on the thread
// that calls the peer's Receive; the rest runs inside Receive.
class CNatPunchthroughServer : public CNetPlugin
{
public:
    CNatPunchthroughServer();
    ~CNatPunchthroughServer() override;

    // How long a target may take to answer the ready query; 5000 by default.
    void SetTargetAnswerTimeMs(uint32_t timeMs) { m_TargetAnswerTimeMs = timeMs; }

    void Update() override;
    PluginReceiveResult OnReceive(Packet* packet) override;
    void OnClosedConnection(const SystemAddress& address, const NetGuid& guid,
                            ConnectionCloseReason reason) override;
    void OnDetach() override;
    void OnPeerShutdown() override;

private:
    struct SPending;

    void OnRequest(Packet* packet);
    void OnClientReady(Packet* packet);
    SystemAddress FindConnectedSystem(const NetGuid& guid) const;
    void SendNotice(uint8_t identifier, const NetGuid& about, const SystemAddress& to);

    uint32_t m_TargetAnswerTimeMs = 5000;
    uint16_t m_NextPunchId = 1;
    std::vector<SPending> m_Pending;   // asked the target, waiting for it
};
