/*
 * Pairs two connected clients by remembering who asked for whom until the wanted side reports
 * ready. OnRequest puts an entry into m_Pending and queries the target; OnClientReady takes the
 * entry out and tells both sides when to start. Unanswered entries leave through Update, and
 * entries whose client has gone leave through OnClosedConnection. An entry is removed before the
 * messages about it are sent. The list has no lock, so the peer's hooks must run one at a time.
 */
#include "platform/net/NatPunchthroughServer.h"

#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPeer.h"

#include <algorithm>
#include <cstddef>

namespace
{
// A requester asking for more routes at once than this, or more
// introductions waiting than the total, is told a punch is under way.
constexpr size_t MAX_PENDING_PER_REQUESTER = 8;
// The list is searched from the front for each request and ready message, so this also bounds that
// work.
constexpr size_t MAX_PENDING = 1024;
// Added to the slower side's round trip so that both probes leave after
// both sides have the time.
constexpr uint32_t START_MARGIN_MS = 30;
} // namespace

// One introduction between the query to the target and its ready message; it keeps what the
// target's answer does not repeat.
struct CNatPunchthroughServer::SPending
{
    uint16_t punchId = 0;
    SystemAddress requester;
    NetGuid requesterGuid;
    // Comes with the request and is passed to the target only once it has answered.
    SystemAddress requesterInternal;
    SystemAddress target;
    NetGuid targetGuid;
    NetTime askedAt = 0;
};

CNatPunchthroughServer::CNatPunchthroughServer() = default;

CNatPunchthroughServer::~CNatPunchthroughServer() = default;

// Called at the start of each Receive, so an overdue entry is noticed only as often as the
// application reads.
void CNatPunchthroughServer::Update()
{
    const NetTime now = GetNetTimeMs();
    for (size_t index = 0; index < m_Pending.size();) {
        if (now - m_Pending[index].askedAt >= m_TargetAnswerTimeMs) {
            // A copy, because the erase below would leave a reference pointing at another entry or
            // past the end.
            const SPending pending = m_Pending[index];
            m_Pending.erase(m_Pending.begin() + std::ptrdiff_t(index));
            SendNotice(ID_NAT_TARGET_UNRESPONSIVE, pending.targetGuid, pending.requester);
        } else {
            // After an erase the next entry has moved to this index, so only a kept entry advances
            // it.
            ++index;
        }
    }
}

PluginReceiveResult CNatPunchthroughServer::OnReceive(Packet* packet)
{
    if (packet == nullptr || packet->data == nullptr || packet->length == 0) {
        return RR_CONTINUE_PROCESSING;
    }
    const uint8_t identifier = packet->data[0];
    if (identifier != ID_NAT_PUNCHTHROUGH_REQUEST && identifier != ID_NAT_CLIENT_READY) {
        return RR_CONTINUE_PROCESSING;
    }
    // Only connected clients are introduced: an offline datagram's sender is
    // whatever it claims.
    if (packet->systemIndex != UNASSIGNED_SYSTEM_INDEX && GetPeer() != nullptr) {
        if (identifier == ID_NAT_PUNCHTHROUGH_REQUEST) {
            OnRequest(packet);
        } else {
            OnClientReady(packet);
        }
    }
    // Both kinds of message end here even when they were ignored, so the application does not see
    // them.
    return RR_STOP_PROCESSING_AND_DEALLOCATE;
}

void CNatPunchthroughServer::OnRequest(Packet* packet)
{
    CBitStream stream(packet->data, packet->length);
    stream.IgnoreBytes(1);
    NetGuid targetGuid;
    SystemAddress requesterInternal;
    if (!stream.Read(targetGuid) || !stream.Read(requesterInternal)) {
        return;
    }
    const SystemAddress target = FindConnectedSystem(targetGuid);
    // A client asking for itself is answered like one asking for an unknown GUID.
    if (target.IsUnassigned() || target == packet->systemAddress) {
        SendNotice(ID_NAT_TARGET_NOT_CONNECTED, targetGuid, packet->systemAddress);
        return;
    }
    size_t fromRequester = 0;
    bool samePair = false;
    for (const SPending& pending : m_Pending) {
        if (pending.requester == packet->systemAddress) {
            ++fromRequester;
            samePair = samePair || pending.target == target;
        }
        // The target asking for the requester meanwhile is the same pair.
        samePair = samePair || (pending.requester == target && pending.target == packet->systemAddress);
    }
    // With eight entries of its own, a requester's ninth request is refused even if the target is
    // a new one.
    if (samePair || fromRequester >= MAX_PENDING_PER_REQUESTER || m_Pending.size() >= MAX_PENDING) {
        SendNotice(ID_NAT_ALREADY_IN_PROGRESS, targetGuid, packet->systemAddress);
        return;
    }
    SPending pending;
    // Id 65535 is followed by 1: the counter wraps to 0, which is skipped, so 0 is not handed out.
    pending.punchId = m_NextPunchId++;
    if (m_NextPunchId == 0) {
        m_NextPunchId = 1;
    }
    pending.requester = packet->systemAddress;
    pending.requesterGuid = packet->guid;
    pending.requesterInternal = requesterInternal;
    pending.target = target;
    pending.targetGuid = targetGuid;
    pending.askedAt = GetNetTimeMs();
    m_Pending.push_back(pending);

    CBitStream query;
    query.Write(uint8_t(ID_NAT_GET_MOST_RECENT_PORT));
    query.Write(pending.punchId);
    GetPeer()->Send(&query, HIGH_PRIORITY, RELIABLE_ORDERED, 0, target, false);
}

void CNatPunchthroughServer::OnClientReady(Packet* packet)
{
    CBitStream stream(packet->data, packet->length);
    stream.IgnoreBytes(1);
    uint16_t punchId = 0;
    SystemAddress targetInternal;
    if (!stream.Read(punchId) || !stream.Read(targetInternal)) {
        return;
    }
    // The sender must be the target that was asked, so another client that names a valid punch id
    // changes nothing. A late answer, after Update removed the entry, finds nothing either.
    const auto found = std::find_if(m_Pending.begin(), m_Pending.end(), [&](const SPending& pending) {
        return pending.punchId == punchId && pending.target == packet->systemAddress;
    });
    if (found == m_Pending.end()) {
        return;
    }
    const SPending pending = *found;
    m_Pending.erase(found);

    // A message takes about half a round trip: each side waits the slower
    // side's round trip less its own half, so both start together.
    const int requesterPing = std::max(0, GetPeer()->GetAveragePing(pending.requester));
    // An unknown ping is reported as -1 and counts as 0 here.
    const int targetPing = std::max(0, GetPeer()->GetAveragePing(pending.target));
    // With pings of 100 and 40 ms, common is 130. The requester waits 130 - 50 = 80 and the target
    // 130 - 20 = 110; the messages arrive after about 50 and 20 ms, so both start at 130.
    const uint32_t common = uint32_t(std::max(requesterPing, targetPing)) + START_MARGIN_MS;
    // Holds references, which is why pending is a local copy: a reference into m_Pending would
    // dangle after the erase.
    struct SSide
    {
        const SystemAddress& to;
        bool asked;
        const NetGuid& otherGuid;
        const SystemAddress& otherExternal;
        const SystemAddress& otherInternal;
        uint32_t waitMs;
    };
    // Neither subtraction can go below zero, as common is at least the larger ping plus the
    // margin.
    const SSide sides[] = {
        {pending.requester, true, pending.targetGuid, pending.target, targetInternal,
         common - uint32_t(requesterPing) / 2},
        {pending.target, false, pending.requesterGuid, pending.requester, pending.requesterInternal,
         common - uint32_t(targetPing) / 2},
    };
    for (const SSide& side : sides) {
        CBitStream message;
        message.Write(uint8_t(ID_NAT_CONNECT_AT_TIME));
        message.Write(punchId);
        message.Write(side.asked);
        message.Write(side.otherGuid);
        message.Write(side.otherExternal);
        message.Write(side.otherInternal);
        message.Write(side.waitMs);
        GetPeer()->Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, side.to, false);
    }
}

// A lost target is reported to the requester; a lost requester just drops the entry, as nobody is
// left to tell. The two addresses of an entry differ, since OnRequest refuses a client that names
// itself.
void CNatPunchthroughServer::OnClosedConnection(const SystemAddress& address, const NetGuid& guid,
                                                ConnectionCloseReason reason)
{
    for (size_t index = 0; index < m_Pending.size();) {
        const SPending pending = m_Pending[index];
        if (pending.requester == address || pending.target == address) {
            m_Pending.erase(m_Pending.begin() + std::ptrdiff_t(index));
            if (pending.target == address) {
                SendNotice(ID_NAT_CONNECTION_TO_TARGET_LOST, pending.targetGuid, pending.requester);
            }
        } else {
            ++index;
        }
    }
}

void CNatPunchthroughServer::OnDetach()
{
    m_Pending.clear();
}

void CNatPunchthroughServer::OnPeerShutdown()
{
    m_Pending.clear();
}

// Each call on the peer locks anew, so a slot may change between them; the last test asks again
// whether the address is connected.
SystemAddress CNatPunchthroughServer::FindConnectedSystem(const NetGuid& guid) const
{
    const CNetPeer* peer = GetPeer();
    if (guid.IsUnassigned()) {
        return UNASSIGNED_SYSTEM_ADDRESS;
    }
    const uint32_t slots = peer->GetMaximumNumberOfPeers();
    for (uint32_t index = 0; index < slots; ++index) {
        const SystemAddress address = peer->GetSystemAddressFromIndex(index);
        // The unassigned test must come first: for an unassigned address the peer returns its own
        // GUID, which would match a request for the server itself.
        if (!address.IsUnassigned() && peer->GetGuidFromSystemAddress(address) == guid &&
            peer->IsConnected(address)) {
            return address;
        }
    }
    return UNASSIGNED_SYSTEM_ADDRESS;
}

void CNatPunchthroughServer::SendNotice(uint8_t identifier, const NetGuid& about, const SystemAddress& to)
{
    if (GetPeer() == nullptr) {
        return;
    }
    CBitStream notice;
    notice.Write(identifier);
    notice.Write(about);
    GetPeer()->Send(&notice, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false);
}
