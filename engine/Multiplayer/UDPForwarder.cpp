#include "engine/Multiplayer/UDPForwarder.h"

#include "engine/Multiplayer/SocketLayer.h"
#include "platform/net/NetSocket.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

namespace
{

std::atomic<uint32_t> g_ForwarderClockScale{1};

// A wait never lasts longer than this, so a stop whose wake-up datagram
// was lost is still seen soon.
constexpr int32_t FORWARDER_LONGEST_WAIT_MS = 500;

constexpr uint32_t FORWARDER_LOOPBACK_ADDRESS = 0x0100007Fu;   // 127.0.0.1 in network order

// What both directions of one forwarding share: the two sockets (side 0
// receives from the source, side 1 from the destination; each side sends
// through the other's socket), the flags the other side reads and the stop
// mark. The sockets close when the last entry holding the pair is freed,
// which is after both threads have been joined.
struct SForwardingPair
{
    NetSocket sockets[2] = {INVALID_NET_SOCKET, INVALID_NET_SOCKET};
    uint16_t ports[2] = {0, 0};
    // confirmed[i]: side i has heard from its source; side i is
    // reciprocated once confirmed[1 - i] is set.
    std::atomic<bool> confirmed[2] = {false, false};
    std::atomic<NetTime> lastForwardMs[2] = {0, 0};
    // Set under the forwarder's lock when the pair leaves the table, or by
    // a thread that ends: both threads end on it.
    std::atomic<bool> stop{false};

    SForwardingPair() = default;
    SForwardingPair(const SForwardingPair&) = delete;
    SForwardingPair& operator=(const SForwardingPair&) = delete;
    ~SForwardingPair()
    {
        NetCloseSocket(sockets[0]);
        NetCloseSocket(sockets[1]);
    }
};

bool ForwardPairLess(const SystemAddress& a1, const SystemAddress& b1, const SystemAddress& a2,
                 const SystemAddress& b2)
{
    if (a1 != a2) {
        return a1 < a2;
    }
    return b1 < b2;
}

// A zero-length datagram to the socket's own port ends its wait at once;
// the thread reads it as an empty datagram and drops it.
void WakeForwardSocket(NetSocket socket, uint16_t port)
{
    if (socket != INVALID_NET_SOCKET && port != 0) {
        const uint8_t none = 0;
        NetSendTo(socket, &none, 0, FORWARDER_LOOPBACK_ADDRESS, port);
    }
}

NetSocket CreateForwardSocket(uint16_t* portOut)
{
    *portOut = 0;
    NetSocket socket = NetCreateUdpSocket();
    if (socket == INVALID_NET_SOCKET) {
        return INVALID_NET_SOCKET;
    }
    NetSetReceiveBuffer(socket, 0x40000);
    NetSetLingerOff(socket);
    // The thread reads only after a wait said a datagram is there; a
    // wake-up without one must not block it.
    NetSetNonBlocking(socket, true);
    uint32_t boundAddress = 0;
    if (NetBind(socket, 0, 0) != 0 || !NetGetLocalAddress(socket, &boundAddress, portOut) || *portOut == 0) {
        NetCloseSocket(socket);
        *portOut = 0;
        return INVALID_NET_SOCKET;
    }
    return socket;
}

}   // namespace

// One direction of a forwarding. source and destination are written under
// the forwarder's lock (by the re-keying step of either entry's thread) and
// read under it by other threads; the entry's own thread reads its source
// without the lock, since only it changes its own source.
struct ForwardEntry
{
    SystemAddress source;
    SystemAddress destination;
    std::shared_ptr<SForwardingPair> pair;
    int side = 0;                    // this entry receives on pair->sockets[side]
    NetTime idleTimeoutMs = UDPForwarder::IDLE_TIMEOUT_MS;
    std::atomic<bool> threadRunning{false};
    std::thread thread;
    UDPForwarder* owner = nullptr;

    static void Run(ForwardEntry* entry);
    // One datagram: receive, confirm, maybe re-key, drop or forward.
    void ReceiveAndForward();
};

void ForwardEntry::Run(ForwardEntry* entry)
{
    SForwardingPair& pair = *entry->pair;
    const NetSocket socket = pair.sockets[entry->side];
    for (;;) {
        if (pair.stop.load()) {
            break;
        }
        // The forwarding is idle when neither direction forwarded for the
        // time-out: a one-way stream keeps both directions open, since the
        // silent side's socket carries it.
        const NetTime lastMs = std::max(pair.lastForwardMs[0].load(), pair.lastForwardMs[1].load());
        const NetTime nowMs = GetNetTimeMs();
        const uint64_t scale = UDPForwarder::GetClockScale();
        const uint64_t idleMs = nowMs > lastMs ? (nowMs - lastMs) * scale : 0;
        if (idleMs >= entry->idleTimeoutMs) {
            break;
        }
        const uint64_t leftMs = (entry->idleTimeoutMs - idleMs + scale - 1) / scale;
        const int32_t waitMs = int32_t(std::min<uint64_t>(leftMs, FORWARDER_LONGEST_WAIT_MS));
        const int readable = NetWaitReadable(socket, waitMs);
        if (readable == 1 && !pair.stop.load()) {
            entry->ReceiveAndForward();
        } else if (readable < 0) {
            // Not expected on a socket we hold open; never spin on it.
            std::this_thread::sleep_for(std::chrono::milliseconds(FORWARDER_LONGEST_WAIT_MS));
        }
    }
    // Stopped together: the partner's thread ends on the same mark.
    pair.stop.store(true);
    WakeForwardSocket(pair.sockets[1 - entry->side], pair.ports[1 - entry->side]);
    entry->threadRunning.store(false);
}

void ForwardEntry::ReceiveAndForward()
{
    SForwardingPair& pair = *this->pair;
    // One byte more than the largest datagram: a longer one fills it and
    // is dropped rather than forwarded cut.
    uint8_t buffer[UDPForwarder::MAX_DATAGRAM_BYTES + 1];
    uint32_t fromAddress = 0;
    uint16_t fromPort = 0;
    const int received = NetRecvFrom(pair.sockets[side], buffer, sizeof(buffer), &fromAddress, &fromPort);
    if (received <= 0 || uint32_t(received) > UDPForwarder::MAX_DATAGRAM_BYTES) {
        return;
    }
    if (!pair.confirmed[side].load() && fromAddress == source.binaryAddress) {
        // The source's router may have given it another port than the one
        // the coordinator saw: follow it.
        if (fromPort != source.port) {
            owner->RekeyEntry(*this, fromPort);
        }
        pair.confirmed[side].store(true);
    }
    const bool reciprocated = pair.confirmed[1 - side].load();
    if (!pair.confirmed[side].load() || !reciprocated) {
        return;
    }
    if (fromAddress != source.binaryAddress || fromPort != source.port) {
        return;
    }
    SystemAddress to;
    {
        std::lock_guard<std::mutex> hold(owner->m_Lock);
        to = destination;
    }
    // A failed send (the destination unreachable) drops the datagram.
    NetSendTo(pair.sockets[1 - side], buffer, uint32_t(received), to.binaryAddress, to.port);
    pair.lastForwardMs[side].store(GetNetTimeMs());
}

UDPForwarder::UDPForwarder()
{
    CSocketLayer::WinsockStartup();
}

UDPForwarder::~UDPForwarder()
{
    Shutdown();
    CSocketLayer::WinsockCleanup();
}

bool UDPForwarder::StartForwarding(const SystemAddress& source, const SystemAddress& destination,
                                   NetTime timeoutMs, uint16_t* sourcePortOut, uint16_t* destinationPortOut)
{
    if (timeoutMs == 0 || timeoutMs > MAX_FORWARDING_TIMEOUT_MS || source.IsUnassigned() ||
        destination.IsUnassigned() || source == destination) {
        return false;
    }
    std::shared_ptr<ForwardEntry> entries[2];
    bool started = true;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // A new forwarding of the pair replaces the old one in both directions.
        StopPair(source, destination);
        StopPair(destination, source);
        entries[0] = AddForwardEntry(source, destination);
        entries[1] = AddForwardEntry(destination, source);
        if (!entries[0] || !entries[1]) {
            return false;
        }
        auto pair = std::make_shared<SForwardingPair>();
        const NetTime nowMs = GetNetTimeMs();
        for (int side = 0; side < 2; ++side) {
            ForwardEntry& entry = *entries[side];
            // The entry's socket moves into the pair, which closes it.
            pair->sockets[side] = entry.pair->sockets[0];
            pair->ports[side] = entry.pair->ports[0];
            entry.pair->sockets[0] = INVALID_NET_SOCKET;
            pair->lastForwardMs[side].store(nowMs);
        }
        for (int side = 0; side < 2; ++side) {
            ForwardEntry& entry = *entries[side];
            entry.pair = pair;
            entry.side = side;
            entry.owner = this;
            InsertSorted(entries[side]);
        }
        for (const std::shared_ptr<ForwardEntry>& entry : entries) {
            entry->threadRunning.store(true);
            try {
                entry->thread = std::thread(ForwardEntry::Run, entry.get());
            } catch (const std::system_error&) {
                entry->threadRunning.store(false);
                started = false;
            }
        }
        if (started) {
            *sourcePortOut = pair->ports[0];
            *destinationPortOut = pair->ports[1];
        } else {
            // A forwarding with one direction is none: both leave together.
            RetireLocked(entries[0]);
        }
    }
    // Replaced entries may have ended already.
    JoinRetired(true);
    return started;
}

void UDPForwarder::Update()
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        for (size_t i = 0; i < m_Entries.size();) {
            if (!m_Entries[i]->threadRunning.load()) {
                m_Retired.push_back(m_Entries[i]);
                m_Entries.erase(m_Entries.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
    }
    JoinRetired(true);
}

void UDPForwarder::Shutdown()
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        while (!m_Entries.empty()) {
            RetireLocked(m_Entries.back());
        }
    }
    JoinRetired(false);
}

uint32_t UDPForwarder::GetEntryCount() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return uint32_t(m_Entries.size());
}

uint16_t UDPForwarder::GetEntryPort(const SystemAddress& source, const SystemAddress& destination) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const size_t index = FindLocked(source, destination);
    if (index == m_Entries.size()) {
        return 0;
    }
    const ForwardEntry& entry = *m_Entries[index];
    return entry.pair->ports[entry.side];
}

void UDPForwarder::SetClockScale(uint32_t scale)
{
    g_ForwarderClockScale.store(scale == 0 ? 1 : scale);
}

uint32_t UDPForwarder::GetClockScale()
{
    return g_ForwarderClockScale.load();
}

std::shared_ptr<ForwardEntry> UDPForwarder::AddForwardEntry(const SystemAddress& from, const SystemAddress& to)
{
    // The entry holds its socket in a pair of its own until StartForwarding
    // joins the two directions into one pair.
    auto entry = std::make_shared<ForwardEntry>();
    entry->source = from;
    entry->destination = to;
    entry->pair = std::make_shared<SForwardingPair>();
    entry->pair->sockets[0] = CreateForwardSocket(&entry->pair->ports[0]);
    if (entry->pair->sockets[0] == INVALID_NET_SOCKET) {
        return nullptr;
    }
    return entry;
}

void UDPForwarder::InsertSorted(const std::shared_ptr<ForwardEntry>& entry)
{
    auto at = std::lower_bound(m_Entries.begin(), m_Entries.end(), entry,
                               [](const std::shared_ptr<ForwardEntry>& a, const std::shared_ptr<ForwardEntry>& b) {
                                   return ForwardPairLess(a->source, a->destination, b->source, b->destination);
                               });
    m_Entries.insert(at, entry);
}

void UDPForwarder::StopPair(const SystemAddress& from, const SystemAddress& to)
{
    const size_t index = FindLocked(from, to);
    if (index != m_Entries.size()) {
        RetireLocked(m_Entries[index]);
    }
}

void UDPForwarder::RetireLocked(std::shared_ptr<ForwardEntry> entryToRetire)
{
    // Both directions leave together: the table never holds an entry whose
    // send socket belongs to a stopped forwarding.
    const std::shared_ptr<SForwardingPair> pair = entryToRetire->pair;
    pair->stop.store(true);
    for (size_t i = 0; i < m_Entries.size();) {
        if (m_Entries[i]->pair == pair) {
            m_Retired.push_back(m_Entries[i]);
            m_Entries.erase(m_Entries.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    WakeForwardSocket(pair->sockets[0], pair->ports[0]);
    WakeForwardSocket(pair->sockets[1], pair->ports[1]);
}

size_t UDPForwarder::FindLocked(const SystemAddress& from, const SystemAddress& to) const
{
    auto at = std::lower_bound(m_Entries.begin(), m_Entries.end(), 0,
                               [&](const std::shared_ptr<ForwardEntry>& a, int) {
                                   return ForwardPairLess(a->source, a->destination, from, to);
                               });
    if (at != m_Entries.end() && (*at)->source == from && (*at)->destination == to) {
        return size_t(at - m_Entries.begin());
    }
    return m_Entries.size();
}

void UDPForwarder::RekeyEntry(ForwardEntry& entry, uint16_t newSourcePort)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // A pair already taken out of the table is not put back.
    if (entry.pair->stop.load()) {
        return;
    }
    std::shared_ptr<ForwardEntry> moved[2];
    for (size_t i = 0; i < m_Entries.size();) {
        if (m_Entries[i]->pair == entry.pair) {
            moved[m_Entries[i]->side] = m_Entries[i];
            m_Entries.erase(m_Entries.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    if (!moved[0] || !moved[1]) {
        return;
    }
    ForwardEntry& partner = *moved[1 - entry.side];
    entry.source.port = newSourcePort;
    partner.destination.port = newSourcePort;
    // Another forwarding that held either new pair gives way.
    StopPair(entry.source, entry.destination);
    StopPair(partner.source, partner.destination);
    InsertSorted(moved[0]);
    InsertSorted(moved[1]);
}

void UDPForwarder::JoinRetired(bool onlyEnded)
{
    std::vector<std::shared_ptr<ForwardEntry>> toJoin;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        for (size_t i = 0; i < m_Retired.size();) {
            if (!onlyEnded || !m_Retired[i]->threadRunning.load()) {
                toJoin.push_back(m_Retired[i]);
                m_Retired.erase(m_Retired.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
    }
    // Joined outside the lock: a thread in its re-keying step needs it.
    for (const std::shared_ptr<ForwardEntry>& entry : toJoin) {
        if (entry->thread.joinable()) {
            entry->thread.join();
        }
    }
}
