#pragma once

#include <cstdint>
#include <vector>

#include "platform/net/NetPlugin.h"

class NatPunchthroughDebugInterface;

// The schedule of probes a client sends towards the other side of a punch:
// first its internal address (sendsPerPort probes internalAttemptIntervalMs
// apart, then a wait), then the external port the server saw and the
// predictedPortCount ports after it (sendsPerPort probes
// externalAttemptIntervalMs apart each, waitBetweenPortsMs between two
// ports), then a last wait for a late answer.
struct SPunchthroughConfiguration
{
    uint32_t externalAttemptIntervalMs = 125;
    uint32_t internalAttemptIntervalMs = 50;
    uint32_t sendsPerPort = 5;
    uint32_t waitAfterInternalAttemptsMs = 250;
    uint32_t predictedPortCount = 2;
    uint32_t waitBetweenPortsMs = 1000;
    uint32_t waitAfterExternalAttemptsMs = 1000;
    // A failed punch asks the server once more before it is reported.
    bool retryOnFailure = true;
};

// The client of NAT punch-through: asks a server it is connected to (a
// CNatPunchthroughServer) for a route to another client of that server,
// named by GUID. The server tells both sides the other's addresses and when
// to start; both then send offline probes to each other (schedule above),
// and the first probe or answer that arrives opens the route: the
// requester's application gets ID_NAT_PUNCHTHROUGH_SUCCEEDED from the
// target's address (data: identifier, the target's GUID) and connects to it.
// Failures reach the requester's application as ID_NAT_TARGET_NOT_CONNECTED,
// ID_NAT_TARGET_UNRESPONSIVE, ID_NAT_CONNECTION_TO_TARGET_LOST,
// ID_NAT_ALREADY_IN_PROGRESS (from the server) or ID_NAT_PUNCHTHROUGH_FAILED
// (data: identifier, the target's GUID). The messages are in
// NatPunchthroughServer.h.
//
// Threads: OpenNAT, the configuration and the debug interface on the thread
// that calls the peer's Receive (or before traffic begins); the rest runs
// inside Receive.
class CNatPunchthroughClient : public CNetPlugin
{
public:
    CNatPunchthroughClient();
    ~CNatPunchthroughClient() override;

    // False when not attached, not connected to the server, or a punch
    // towards target is under way already.
    bool OpenNAT(const NetGuid& target, const SystemAddress& server);
    // Changes apply to punches that begin afterwards.
    SPunchthroughConfiguration* GetPunchthroughConfiguration() { return &m_Configuration; }
    // Borrowed; null: no lines.
    void SetDebugInterface(NatPunchthroughDebugInterface* debugInterface) { m_Debug = debugInterface; }

    void Update() override;
    PluginReceiveResult OnReceive(Packet* packet) override;
    void OnClosedConnection(const SystemAddress& address, const NetGuid& guid,
                            ConnectionCloseReason reason) override;
    void OnDetach() override;
    void OnPeerShutdown() override;

private:
    struct SRequest;
    struct SPunch;
    struct SReadyAnswer;

    void OnConnectAtTime(Packet* packet);
    void OnReadyQuery(Packet* packet);
    void OnProbe(Packet* packet);
    void OnServerFailure(Packet* packet);
    void RunPunch(SPunch& punch, NetTime now);
    void SendProbe(const SPunch& punch, const SystemAddress& to, bool isAnswer);
    void FinishPunch(size_t index, bool succeeded, const SystemAddress& from);
    void PushResult(uint8_t identifier, const NetGuid& target, const SystemAddress& from);
    void Note(const char* format, ...) __attribute__((format(printf, 2, 3)));

    SPunchthroughConfiguration m_Configuration;
    NatPunchthroughDebugInterface* m_Debug = nullptr;
    std::vector<SRequest> m_Requests;   // asked of a server, no answer yet
    // Ready queries this system answered as a target: only their server's
    // introduction, for their punch id, starts a punch here.
    std::vector<SReadyAnswer> m_ReadyAnswers;
    std::vector<SPunch> m_Punches;
};
