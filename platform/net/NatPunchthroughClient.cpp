/*
 * Runs the client side of NAT punch-through, both for the system that wants a route and for the
 * one it wants to reach. OpenNAT records a request and a server's ready query records an answer;
 * an introduction must match one of these, uses it up and becomes a punch with a timetable of
 * probes. Update sends the probes as they fall due and expires whatever has waited too long, so it
 * has to be called regularly. The requester learns the outcome from a packet put in the peer's own
 * queue, or from the server's failure message, which is passed on.
 */
#include "platform/net/NatPunchthroughClient.h"

#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NatPunchthroughDebugInterface.h"
#include "platform/net/NetPeer.h"

#include <algorithm>
#include <cstddef>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// A server that never answers a request leaves it failed after this long.
constexpr NetTime REQUEST_ANSWER_TIME_MS = 10000;
// A server's wait before the first probe is taken up to this at most.
constexpr uint32_t MAX_START_WAIT_MS = 10000;
// Punches at once: more introductions than this are not taken.
constexpr size_t MAX_PUNCHES = 32;
// Identifier, the target's GUID.
constexpr uint32_t RESULT_BYTES = 17;
} // namespace

// A request sent to a server and not yet settled. It goes when the introduction or a failure
// message arrives, when the server's connection closes, or when its time is up.
struct CNatPunchthroughClient::SRequest
{
    NetGuid target;
    SystemAddress server;
    NetTime sentAt = 0;
    // Handed on to the punch that comes of this request, so that a second failure is not retried
    // again.
    bool isRetry = false;
};

// Leave for one introduction from one server. OnConnectAtTime uses it up, and Update discards it
// after the same 10 seconds a request gets.
struct CNatPunchthroughClient::SReadyAnswer
{
    uint16_t punchId = 0;
    SystemAddress server;
    NetTime answeredAt = 0;
};

// One attempt to open a route, from the introduction until its deadline or, for the requester, the
// first word from the other side.
struct CNatPunchthroughClient::SPunch
{
    struct SProbe
    {
        SystemAddress to;
        NetTime at = 0;
    };

    uint16_t punchId = 0;
    bool isRequester = false;
    bool isRetry = false;
    bool heard = false;   // the other side's probe or answer came
    NetGuid other;
    SystemAddress server;
    // The address the server saw for the other side; it goes into the result when the punch fails.
    SystemAddress otherExternal;
    std::vector<SProbe> probes;   // in time order
    // Index of the first probe not yet sent; equal to the size once all have gone.
    size_t nextProbe = 0;
    NetTime deadline = 0;
};

CNatPunchthroughClient::CNatPunchthroughClient() = default;

CNatPunchthroughClient::~CNatPunchthroughClient() = default;

// True means only that the request went out; the outcome follows later as a packet. False means
// that nothing was sent or recorded.
bool CNatPunchthroughClient::OpenNAT(const NetGuid& target, const SystemAddress& server)
{
    CNetPeer* peer = GetPeer();
    if (peer == nullptr || target.IsUnassigned() || !peer->IsConnected(server)) {
        return false;
    }
    const auto sameTarget = [&target](const auto& entry) {
        return entry.target == target;
    };
    // One request per target at a time, whichever server it went through, because results name
    // only the target. A punch in which that system is the one asking does not stand in the way.
    if (std::any_of(m_Requests.begin(), m_Requests.end(), sameTarget) ||
        std::any_of(m_Punches.begin(), m_Punches.end(), [&target](const SPunch& punch) {
            return punch.isRequester && punch.other == target;
        })) {
        return false;
    }
    CBitStream request;
    request.Write(uint8_t(ID_NAT_PUNCHTHROUGH_REQUEST));
    request.Write(target);
    // The internal address lets the other side try the direct way when both sit behind one router.
    request.Write(peer->GetInternalID(0));
    // Zero means the message was not sent. The request is recorded only after this, so a failed
    // send leaves nothing to time out.
    if (peer->Send(&request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false) == 0) {
        return false;
    }
    m_Requests.push_back(SRequest{target, server, GetNetTimeMs(), false});
    Note("Asked %s for a route to %s", server.ToString(true).c_str(), target.ToString().c_str());
    return true;
}

void CNatPunchthroughClient::Update()
{
    if (GetPeer() == nullptr) {
        return;
    }
    const NetTime now = GetNetTimeMs();
    for (size_t index = 0; index < m_Requests.size();) {
        if (now - m_Requests[index].sentAt >= REQUEST_ANSWER_TIME_MS) {
            // A copy, because the erase destroys the entry whose target is still needed for the
            // result.
            const SRequest request = m_Requests[index];
            m_Requests.erase(m_Requests.begin() + std::ptrdiff_t(index));
            Note("No answer from %s about %s", request.server.ToString(true).c_str(),
                 request.target.ToString().c_str());
            // No introduction came, so there is no address to report.
            PushResult(ID_NAT_PUNCHTHROUGH_FAILED, request.target, UNASSIGNED_SYSTEM_ADDRESS);
        } else {
            ++index;
        }
    }
    // A server that asked and never introduced: its answer counts no more.
    m_ReadyAnswers.erase(std::remove_if(m_ReadyAnswers.begin(), m_ReadyAnswers.end(),
                                        [now](const SReadyAnswer& answer) {
                                            return now - answer.answeredAt >= REQUEST_ANSWER_TIME_MS;
                                        }),
                         m_ReadyAnswers.end());
    for (size_t index = 0; index < m_Punches.size();) {
        SPunch& punch = m_Punches[index];
        // Due probes go out before the deadline is tested, so a late call still sends them.
        RunPunch(punch, now);
        if (now >= punch.deadline) {
            // Removes the entry at this index, and the next punch moves into its place; that is
            // why the index advances only in the other branch. A requester gets here only unheard,
            // as OnProbe finishes it otherwise.
            FinishPunch(index, false, UNASSIGNED_SYSTEM_ADDRESS);
        } else {
            ++index;
        }
    }
}

// Sends whatever is due, several probes at once after a long gap between calls. It stops at the
// first probe still in the future, which relies on the list being in time order.
void CNatPunchthroughClient::RunPunch(SPunch& punch, NetTime now)
{
    // Once the other side is heard the route is open: more probes would
    // only be noise.
    while (!punch.heard && punch.nextProbe < punch.probes.size() && punch.probes[punch.nextProbe].at <= now) {
        SendProbe(punch, punch.probes[punch.nextProbe].to, false);
        ++punch.nextProbe;
    }
}

PluginReceiveResult CNatPunchthroughClient::OnReceive(Packet* packet)
{
    if (packet == nullptr || packet->data == nullptr || packet->length == 0 || GetPeer() == nullptr) {
        return RR_CONTINUE_PROCESSING;
    }
    const bool connected = packet->systemIndex != UNASSIGNED_SYSTEM_INDEX;
    switch (packet->data[0]) {
    case ID_NAT_PUNCH_PROBE:
        // Probes travel outside a connection, so one that arrives over a connection is consumed
        // unread.
        if (!connected) {
            OnProbe(packet);
        }
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    case ID_NAT_CONNECT_AT_TIME:
        if (connected) {
            OnConnectAtTime(packet);
        }
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    case ID_NAT_GET_MOST_RECENT_PORT:
        if (connected) {
            OnReadyQuery(packet);
        }
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    case ID_NAT_TARGET_NOT_CONNECTED:
    case ID_NAT_TARGET_UNRESPONSIVE:
    case ID_NAT_CONNECTION_TO_TARGET_LOST:
    case ID_NAT_ALREADY_IN_PROGRESS:
        if (connected) {
            OnServerFailure(packet);
        }
        // Passed on, because the server's message itself tells the application of the failure;
        // OnServerFailure only tidies up.
        return RR_CONTINUE_PROCESSING;
    default:
        return RR_CONTINUE_PROCESSING;
    }
}

// The server asks whether this system is ready to be a punch's target. The answer is noted and
// sent back with the internal address.
void CNatPunchthroughClient::OnReadyQuery(Packet* packet)
{
    CBitStream stream(packet->data, packet->length);
    stream.IgnoreBytes(1);
    uint16_t punchId = 0;
    if (!stream.Read(punchId)) {
        return;
    }
    // Entries are appended as they come, so the first is the oldest; at 32 it makes room for the
    // new one.
    if (m_ReadyAnswers.size() >= MAX_PUNCHES) {
        m_ReadyAnswers.erase(m_ReadyAnswers.begin());
    }
    m_ReadyAnswers.push_back(SReadyAnswer{punchId, packet->systemAddress, GetNetTimeMs()});
    CBitStream ready;
    ready.Write(uint8_t(ID_NAT_CLIENT_READY));
    ready.Write(punchId);
    ready.Write(GetPeer()->GetInternalID(0));
    GetPeer()->Send(&ready, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet->systemAddress, false);
}

// Checks the introduction against what this system asked or answered, then lays out the complete
// probe timetable in advance. RunPunch only has to follow it.
void CNatPunchthroughClient::OnConnectAtTime(Packet* packet)
{
    CBitStream stream(packet->data, packet->length);
    stream.IgnoreBytes(1);
    uint16_t punchId = 0;
    bool asked = false;
    NetGuid other;
    SystemAddress otherExternal;
    SystemAddress otherInternal;
    uint32_t waitMs = 0;
    // With 32 punches running the introduction is dropped before its request is touched; that
    // request then stays until it times out.
    if (!stream.Read(punchId) || !stream.Read(asked) || !stream.Read(other) || !stream.Read(otherExternal) ||
        !stream.Read(otherInternal) || !stream.Read(waitMs) || m_Punches.size() >= MAX_PUNCHES) {
        return;
    }
    SPunch punch;
    if (asked) {
        // Only an introduction this system asked for, from the server asked.
        const auto found = std::find_if(m_Requests.begin(), m_Requests.end(), [&](const SRequest& request) {
            return request.target == other && request.server == packet->systemAddress;
        });
        if (found == m_Requests.end()) {
            return;
        }
        // Has to be read before the erase below, which destroys the entry.
        punch.isRetry = found->isRetry;
        m_Requests.erase(found);
    } else {
        // As the target: only for a ready query answered to that server. Any
        // other connected system could otherwise have probes sent anywhere.
        const auto found =
            std::find_if(m_ReadyAnswers.begin(), m_ReadyAnswers.end(), [&](const SReadyAnswer& answer) {
                return answer.punchId == punchId && answer.server == packet->systemAddress;
            });
        if (found == m_ReadyAnswers.end()) {
            return;
        }
        m_ReadyAnswers.erase(found);
    }
    punch.punchId = punchId;
    punch.isRequester = asked;
    punch.other = other;
    punch.server = packet->systemAddress;
    punch.otherExternal = otherExternal;

    const SPunchthroughConfiguration& config = m_Configuration;
    // A wait of 60000 ms from the server is cut to 10000. From here on, the variable is the time
    // of the next probe to be planned.
    NetTime at = GetNetTimeMs() + std::min(waitMs, MAX_START_WAIT_MS);
    // Behind one router both sides see each other's internal address; it
    // is tried first, unless it is the external one anyway.
    if (!otherInternal.IsUnassigned() && otherInternal != otherExternal) {
        // With 2 sends, an interval of 50 and a wait of 100, for example, the probes go at 0 and
        // 50 ms and the first external one at 200.
        for (uint32_t send = 0; send < config.sendsPerPort; ++send) {
            punch.probes.push_back({otherInternal, at});
            at += config.internalAttemptIntervalMs;
        }
        at += config.waitAfterInternalAttemptsMs;
    }
    // A router that gives each destination a new port usually counts up
    // from the port the server saw.
    for (uint32_t portStep = 0; portStep <= config.predictedPortCount; ++portStep) {
        // Held in 32 bits so that it does not wrap to 0: from port 65534, only 65534 and 65535 are
        // tried, whatever the configured count.
        const uint32_t port = uint32_t(otherExternal.port) + portStep;
        if (port > 0xFFFFu) {
            break;
        }
        if (portStep > 0) {
            at += config.waitBetweenPortsMs;
        }
        SystemAddress to = otherExternal;
        to.port = uint16_t(port);
        for (uint32_t send = 0; send < config.sendsPerPort; ++send) {
            punch.probes.push_back({to, at});
            at += config.externalAttemptIntervalMs;
        }
    }
    // Counted from one interval after the last probe, which leaves late answers time to arrive.
    punch.deadline = at + config.waitAfterExternalAttemptsMs;
    Note("Punch %u towards %s (external %s, internal %s)%s", unsigned(punchId), other.ToString().c_str(),
         otherExternal.ToString(true).c_str(), otherInternal.ToString(true).c_str(),
         asked ? ", asked by this system" : "");
    m_Punches.push_back(std::move(punch));
}

void CNatPunchthroughClient::OnProbe(Packet* packet)
{
    CBitStream stream(packet->data, packet->length);
    stream.IgnoreBytes(1);
    uint16_t punchId = 0;
    NetGuid sender;
    bool isAnswer = false;
    if (!stream.Read(punchId) || !stream.Read(sender) || !stream.Read(isAnswer)) {
        return;
    }
    for (size_t index = 0; index < m_Punches.size(); ++index) {
        SPunch& punch = m_Punches[index];
        // Both the punch id and the sender's GUID must fit; a probe matching no punch gets no
        // answer.
        if (punch.punchId != punchId || punch.other != sender) {
            continue;
        }
        // Answers are not answered in turn, or the two sides would go on for ever. The reply goes
        // to the address the probe came from, which need not be one that was planned.
        if (!isAnswer) {
            SendProbe(punch, packet->systemAddress, true);
        }
        if (!punch.heard) {
            Note("Heard %s from %s", sender.ToString().c_str(), packet->systemAddress.ToString(true).c_str());
        }
        // Stops RunPunch from sending more. A target keeps its punch until the deadline and goes
        // on answering probes.
        punch.heard = true;
        if (punch.isRequester) {
            // Erases the punch, so the reference and the index are used no further and the
            // function returns. The reported address is the one actually heard.
            FinishPunch(index, true, packet->systemAddress);
        }
        return;
    }
}

void CNatPunchthroughClient::OnServerFailure(Packet* packet)
{
    CBitStream stream(packet->data, packet->length);
    stream.IgnoreBytes(1);
    NetGuid target;
    if (!stream.Read(target)) {
        return;
    }
    // Only requests to the server that sent this are dropped; one waiting on another server is
    // untouched.
    m_Requests.erase(std::remove_if(m_Requests.begin(), m_Requests.end(),
                                    [&](const SRequest& request) {
                                        return request.target == target && request.server == packet->systemAddress;
                                    }),
                     m_Requests.end());
    Note("Server %s: no route to %s (%s)", packet->systemAddress.ToString(true).c_str(), target.ToString().c_str(),
         GetTransportMessageName(packet->data[0]));
}

// The order of the fields is the one OnProbe reads. The GUID is this system's own, by which the
// receiver finds its punch.
void CNatPunchthroughClient::SendProbe(const SPunch& punch, const SystemAddress& to, bool isAnswer)
{
    CBitStream probe;
    probe.Write(uint8_t(ID_NAT_PUNCH_PROBE));
    probe.Write(punch.punchId);
    probe.Write(GetPeer()->GetMyGUID());
    probe.Write(isAnswer);
    GetPeer()->SendOutOfBand(to.ToString(false).c_str(), to.port, probe.GetData(), probe.GetNumberOfBytesUsed());
}

// Ends a punch in one of four ways: silently for a target, with a success, with a second request,
// or with a failure.
void CNatPunchthroughClient::FinishPunch(size_t index, bool succeeded, const SystemAddress& from)
{
    // A copy, since the erase on the next line destroys the entry and everything below still needs
    // its data.
    const SPunch punch = m_Punches[index];
    m_Punches.erase(m_Punches.begin() + std::ptrdiff_t(index));
    if (!punch.isRequester) {
        // The target only answers; the requester reports and connects.
        return;
    }
    if (succeeded) {
        Note("Punch %u open: %s", unsigned(punch.punchId), from.ToString(true).c_str());
        PushResult(ID_NAT_PUNCHTHROUGH_SUCCEEDED, punch.other, from);
        return;
    }
    // One retry at most, and only while the server is still connected. Nothing is reported yet:
    // the result comes from the second round.
    if (m_Configuration.retryOnFailure && !punch.isRetry && GetPeer()->IsConnected(punch.server)) {
        Note("Punch %u failed, asking %s again", unsigned(punch.punchId), punch.server.ToString(true).c_str());
        CBitStream request;
        request.Write(uint8_t(ID_NAT_PUNCHTHROUGH_REQUEST));
        request.Write(punch.other);
        request.Write(GetPeer()->GetInternalID(0));
        if (GetPeer()->Send(&request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, punch.server, false) != 0) {
            // Marked as a retry, which OnConnectAtTime copies into the new punch. If the send
            // failed, control falls through to the failure report instead.
            m_Requests.push_back(SRequest{punch.other, punch.server, GetNetTimeMs(), true});
            return;
        }
    }
    Note("Punch %u failed", unsigned(punch.punchId));
    PushResult(ID_NAT_PUNCHTHROUGH_FAILED, punch.other, punch.otherExternal);
}

// Builds the packet locally and queues it on the peer, so the application receives results like
// other messages. If no packet can be allocated, the result is dropped.
void CNatPunchthroughClient::PushResult(uint8_t identifier, const NetGuid& target, const SystemAddress& from)
{
    // A peer shutting down tells of its closed connections: nobody would
    // receive a result any more.
    if (!GetPeer()->IsActive()) {
        return;
    }
    CBitStream result;
    result.Write(identifier);
    result.Write(target);
    Packet* packet = GetPeer()->AllocatePacket(RESULT_BYTES);
    if (packet == nullptr) {
        return;
    }
    // Identifier and GUID fill the 17 bytes; the smaller of the two sizes keeps the copy within
    // both buffers.
    std::memcpy(packet->data, result.GetData(), std::min(RESULT_BYTES, result.GetNumberOfBytesUsed()));
    // On success this is the address to connect to. After a failure it is the external address the
    // server gave, or unassigned when there was none.
    packet->systemAddress = from;
    packet->guid = target;
    GetPeer()->PushBackPacket(packet, false);
}

// Settles what depended on the closed server. Running punches go on, since probes do not pass
// through it; FinishPunch merely finds it gone and does not retry.
void CNatPunchthroughClient::OnClosedConnection(const SystemAddress& address, const NetGuid& guid,
                                                ConnectionCloseReason reason)
{
    m_ReadyAnswers.erase(std::remove_if(m_ReadyAnswers.begin(), m_ReadyAnswers.end(),
                                        [&](const SReadyAnswer& answer) { return answer.server == address; }),
                         m_ReadyAnswers.end());
    // A server gone answers nothing more: its requests fail now.
    for (size_t index = 0; index < m_Requests.size();) {
        if (m_Requests[index].server == address) {
            // Copied before the erase, because the result still needs it.
            const NetGuid target = m_Requests[index].target;
            m_Requests.erase(m_Requests.begin() + std::ptrdiff_t(index));
            PushResult(ID_NAT_PUNCHTHROUGH_FAILED, target, UNASSIGNED_SYSTEM_ADDRESS);
        } else {
            ++index;
        }
    }
}

// Drops everything without results, so requests still open at this point end unreported.
void CNatPunchthroughClient::OnDetach()
{
    m_Requests.clear();
    m_ReadyAnswers.clear();
    m_Punches.clear();
}

void CNatPunchthroughClient::OnPeerShutdown()
{
    m_Requests.clear();
    m_ReadyAnswers.clear();
    m_Punches.clear();
}

// Formats like printf, so the arguments must match the format string. Without a debug interface it
// does nothing.
void CNatPunchthroughClient::Note(const char* format, ...)
{
    if (m_Debug == nullptr) {
        return;
    }
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 511 characters is cut, and the result is still terminated.
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    m_Debug->OnClientMessage(text);
}
