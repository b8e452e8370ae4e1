/*
 * Sends and receives UDP datagrams with a relay header in front of each payload. On the way out
 * the relay tables may replace the destination with a relay's address; on the way in a datagram is
 * either passed on for another player or stripped of its header and given to the sink under its
 * true source address. Beside this, the layer picks the local address that new sockets bind to and
 * keeps it in process-wide state behind one lock. Test hooks at the lowest send step can lose
 * datagrams on purpose.
 */
#include "engine/Multiplayer/SocketLayer.h"

#include "engine/Core/Prefs.h"
#include "engine/Multiplayer/RelayTables.h"
#include "platform/net/NetTypes.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

namespace
{

// A send that the system reports as 0 bytes is tried again, but not forever.
constexpr int MAX_ZERO_BYTE_SENDS = 8;
constexpr uint32_t ADDRESS_CHOICE_INTERVAL_MS = 2000;
constexpr int32_t TEST_CONNECT_TIMEOUT_MS = 2000;
constexpr uint16_t TEST_HOST_DEFAULT_PORT = 80;
// Sockets are non-blocking, so without this sleep a receive loop with nothing to read would spin.
constexpr uint32_t IDLE_READ_SLEEP_MS = 5;
constexpr uint32_t BIND_RETRY_SLEEP_MS = 100;

// The process-wide state of the layer, behind one lock.
struct SLayerState
{
    std::mutex lock;
    // Empty means nothing is forced; otherwise it overrides the address given to
    // CreateBoundSocket.
    std::string forcedLocalIP;
    // Set only by a successful choice, so a failed one does not hold back the next attempt.
    std::optional<std::chrono::steady_clock::time_point> lastChoice;
    // Tells hosts that were set, even to empty text, from hosts never set; only the latter are
    // read from the preferences.
    bool testHostsSet = false;
    std::string testHosts[2];
    bool broadcastSet = false;
    std::string broadcastAddress;
    int winsockCount = 0;
};

SLayerState& State()
{
    static SLayerState state;
    return state;
}

// The test hooks: off unless a tool or a test turns them on.
std::atomic<int> g_DropPercent{0};
// Lets each send skip g_BlockLock while no port is blocked.
std::atomic<bool> g_AnyBlock{false};
std::mutex g_BlockLock;
std::set<uint16_t> g_BlockedPorts;

// Each thread has its own generator, so no lock is needed. The draw is 0 to 99: at 25 the values 0
// to 24 drop the datagram, and at 100 every draw does.
bool DropByChance()
{
    const int percent = g_DropPercent.load(std::memory_order_relaxed);
    if (percent <= 0) {
        return false;
    }
    thread_local std::minstd_rand random(std::random_device{}());
    return int(random() % 100) < percent;
}

// Only destinations on the loopback address can be blocked; the same port on another address is
// let through.
bool IsBlocked(uint32_t binaryAddress, uint16_t port)
{
    if (!g_AnyBlock.load(std::memory_order_relaxed)) {
        return false;
    }
    uint32_t loopback = 0;
    NetParseDotted("127.0.0.1", &loopback);
    if (binaryAddress != loopback) {
        return false;
    }
    std::lock_guard<std::mutex> hold(g_BlockLock);
    return g_BlockedPorts.count(port) != 0;
}

// Writes byte by byte, so the wire format does not depend on the machine's byte order: 0x01020304
// goes out as 04 03 02 01.
void WriteLittleEndian32(uint8_t* out, uint32_t value)
{
    out[0] = uint8_t(value);
    out[1] = uint8_t(value >> 8);
    out[2] = uint8_t(value >> 16);
    out[3] = uint8_t(value >> 24);
}

uint32_t ReadLittleEndian32(const uint8_t* in)
{
    // Each byte is widened before the shift; otherwise a top byte of 0x80 or more would be shifted
    // into the sign bit of an int.
    return uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) | (uint32_t(in[3]) << 24);
}

std::string PrefsText(const char* key)
{
    CPrefs* prefs = GetPrefs();
    return prefs != nullptr ? prefs->GetString("Network", key, "") : std::string();
}

// "host" or "host:port"; false when the text names no host.
bool SplitHostAndPort(const std::string& text, std::string& hostOut, uint16_t& portOut)
{
    hostOut = text;
    portOut = TEST_HOST_DEFAULT_PORT;
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
        hostOut = text.substr(0, colon);
        // Text without leading digits gives 0 and is refused by the range test, so "host:" and
        // "host:abc" both fail, while "host:8080" gives port 8080.
        const long port = std::atol(text.c_str() + colon + 1);
        if (port <= 0 || port > 65535) {
            return false;
        }
        portOut = uint16_t(port);
    }
    return !hostOut.empty();
}

// The local address of a test connection to host, or empty. The socket is
// closed on every path. False when no socket could be created at all.
bool TestConnectionAddress(const std::string& hostText, std::string& addressOut)
{
    addressOut.clear();
    const NetSocket socket = NetCreateTcpSocket();
    if (socket == INVALID_NET_SOCKET) {
        return false;
    }
    std::string host;
    uint16_t port = 0;
    std::vector<uint32_t> addresses;
    // The order matters: the resolve needs the split host, and addresses[0] may be read only after
    // the resolve has succeeded.
    if (SplitHostAndPort(hostText, host, port) && NetResolveIPv4(host.c_str(), addresses) &&
        NetConnect(socket, addresses[0], port, TEST_CONNECT_TIMEOUT_MS) == 0) {
        uint32_t local = 0;
        if (NetGetLocalAddress(socket, &local, nullptr)) {
            addressOut = NetDottedText(local);
        }
    }
    NetCloseSocket(socket);
    return true;
}

// Refuses addresses that say nothing about the network interface: none, any, broadcast and
// loopback.
bool IsUsableLocalAddress(const std::string& dotted)
{
    return !dotted.empty() && dotted != "0.0.0.0" && dotted != "255.255.255.255" && dotted != "127.0.0.1";
}

} // namespace

// Tables passed in are used through a pointer and not copied, so they must outlive this object.
CSocketLayer::CSocketLayer(CRelayTables* relayTables)
    : m_RelayTables(relayTables != nullptr ? relayTables : &GetRelayTables())
{
}

// Opens a UDP socket and binds it to the forced address, else to the given one, else to any
// address. Returns INVALID_NET_SOCKET on failure, with no socket left open.
NetSocket CSocketLayer::CreateBoundSocket(uint16_t port, const char* localHostAddress)
{
    const std::string forced = GetForcedLocalIP();
    const std::string host = !forced.empty() ? forced : (localHostAddress != nullptr ? localHostAddress : "");
    uint32_t binaryAddress = 0;   // any address
    const bool addressUsable = host.empty() || NetParseDotted(host.c_str(), &binaryAddress);

    NetSocket socket = NetCreateUdpSocket();
    if (socket == INVALID_NET_SOCKET) {
        return INVALID_NET_SOCKET;
    }
    SetSocketOptions(socket);
    // Text that is no dotted address is turned into a bind error, so it takes the same
    // report-and-close path as a real one.
    int error = addressUsable ? NetBind(socket, binaryAddress, port) : NET_ERROR_ADDRESS_NOT_AVAILABLE;
    if (error == NET_ERROR_ADDRESS_IN_USE) {
        // The port may be on its way out of a socket just closed.
        RakSleep(BIND_RETRY_SLEEP_MS);
        NetCloseSocket(socket);
        // The retry uses a fresh socket, which needs its options set again. It happens once; a
        // port still in use after that is reported as a failure.
        socket = NetCreateUdpSocket();
        if (socket == INVALID_NET_SOCKET) {
            return INVALID_NET_SOCKET;
        }
        SetSocketOptions(socket);
        error = NetBind(socket, binaryAddress, port);
    }
    if (error != 0) {
        std::printf("bind(...) failed:Error code - %d\n%s\n", error, NetErrorText(error).c_str());
        std::fflush(stdout);
        NetCloseSocket(socket);
        return INVALID_NET_SOCKET;
    }
    return socket;
}

void CSocketLayer::CloseSocket(NetSocket socket)
{
    NetCloseSocket(socket);
}

// Reads at most one datagram. Returns -1 for an invalid socket, 0 when there is nothing to deliver
// and 1 when a datagram was used up, whether by the sink, by forwarding or because its flag is 1.
int CSocketLayer::RecvFrom(NetSocket socket, INetDatagramSink* sink, int* errorOut, uint32_t socketIndex)
{
    int ignored = 0;
    int& error = errorOut != nullptr ? *errorOut : ignored;
    if (socket == INVALID_NET_SOCKET) {
        error = -1;
        return -1;
    }
    uint8_t buffer[MAX_DATAGRAM_SIZE];
    uint32_t binaryAddress = 0;
    uint16_t port = 0;
    const int received = NetRecvFrom(socket, buffer, sizeof(buffer), &binaryAddress, &port);
    if (received <= 0) {
        // Would-block is the idle case; a reset (an earlier send's port
        // unreachable) and other read errors are passed over the same way.
        error = 0;
        if (received < 0) {
            RakSleep(IDLE_READ_SLEEP_MS);
        }
        return 0;
    }
    const uint8_t* data = buffer;
    uint32_t length = uint32_t(received);
    bool forwarded = false;
    uint8_t flag = 0;
    // May move data past the header and replace the sender's address with that of the routed
    // source, so the sink must be given these variables and not the buffer.
    RelayReceive(socket, &data, &length, &binaryAddress, &port, &forwarded, &flag);
    error = 0;
    if (forwarded || flag == 1) {
        return 1;
    }
    // A datagram that held only the header has no payload left.
    if (length == 0) {
        return 0;
    }
    if (sink != nullptr) {
        sink->ProcessNetworkDatagram(binaryAddress, port, data, length, socketIndex);
    }
    return 1;
}

int CSocketLayer::SendTo(NetSocket socket, const uint8_t* bytes, uint32_t length, uint32_t binaryAddress,
                         uint16_t port)
{
    if (socket == INVALID_NET_SOCKET) {
        return -1;
    }
    if (bytes == nullptr && length != 0) {
        return NET_ERROR_INVALID_ARGUMENT;
    }
    std::vector<uint8_t> datagram;
    // May change the address and port to those of a relay, so the send below has to use the
    // changed values.
    RelaySend(bytes, length, &binaryAddress, &port, 0, datagram);
    return SendDatagram(socket, datagram.data(), uint32_t(datagram.size()), binaryAddress, port);
}

int CSocketLayer::SendTo(NetSocket socket, const uint8_t* bytes, uint32_t length, const char* host, uint16_t port)
{
    if (socket == INVALID_NET_SOCKET) {
        return -1;
    }
    uint32_t binaryAddress = 0;
    if (!NetParseDotted(host, &binaryAddress)) {
        return NET_ERROR_INVALID_ARGUMENT;
    }
    return SendTo(socket, bytes, length, binaryAddress, port);
}

// The time to live belongs to the socket and not to one datagram, so the old value is read first
// and put back whatever the send returns. If it cannot be read or set, nothing is sent.
int CSocketLayer::SendTTL(NetSocket socket, const uint8_t* bytes, uint32_t length, const char* host,
                          uint16_t port, int timeToLive)
{
    if (socket == INVALID_NET_SOCKET) {
        return -1;
    }
    int oldTimeToLive = 0;
    const int readError = NetGetTimeToLive(socket, &oldTimeToLive);
    if (readError != 0) {
        return readError;
    }
    const int setError = NetSetTimeToLive(socket, timeToLive);
    if (setError != 0) {
        return setError;
    }
    const int result = SendTo(socket, bytes, length, host, port);
    NetSetTimeToLive(socket, oldTimeToLive);
    return result;
}

uint16_t CSocketLayer::GetLocalPort(NetSocket socket)
{
    uint16_t port = 0;
    if (socket == INVALID_NET_SOCKET || !NetGetLocalAddress(socket, nullptr, &port)) {
        return 0;
    }
    return port;
}

// Builds header plus payload. The header is the flag in byte 0, zeros in 1 to 3, the source id in
// 4 to 7 and the destination id in 8 to 11. Both ids stay zero when the datagram goes straight to
// its destination.
void CSocketLayer::RelaySend(const uint8_t* bytes, uint32_t length, uint32_t* binaryAddress, uint16_t* port,
                             uint8_t flag, std::vector<uint8_t>& datagramOut) const
{
    datagramOut.assign(RELAY_HEADER_SIZE + size_t(length), 0);
    if (length != 0) {
        std::memcpy(datagramOut.data() + RELAY_HEADER_SIZE, bytes, length);
    }
    datagramOut[0] = flag;
    SystemAddress destination;
    destination.binaryAddress = *binaryAddress;
    destination.port = *port;
    CRelayTables::SEntry entry;
    SystemAddress relay;
    // Say player 7 sends to routed player 9 through relay 3: the header gets source 7 and
    // destination 9, and the datagram goes to 3's address. Player 3 clears the destination and
    // passes it to 9, which sees source 7 arriving from 3 and reports 7's address.
    if (m_RelayTables->GetRelayRoute(destination, &entry, &relay)) {
        WriteLittleEndian32(datagramOut.data() + 4, m_RelayTables->GetLocalPlayerId());
        WriteLittleEndian32(datagramOut.data() + 8, entry.playerId);
        *binaryAddress = relay.binaryAddress;
        *port = relay.port;
    }
}

void CSocketLayer::RelayReceive(NetSocket socket, const uint8_t** data, uint32_t* length, uint32_t* binaryAddress,
                                uint16_t* port, bool* forwardedOut, uint8_t* flagOut)
{
    *forwardedOut = false;
    *flagOut = 0;
    // Too short to hold a header: data, length and address stay as they came, with flag 0.
    if (*length < RELAY_HEADER_SIZE) {
        return;
    }
    const uint8_t* header = *data;
    *flagOut = header[0];
    const uint32_t sourceId = ReadLittleEndian32(header + 4);
    const uint32_t destinationId = ReadLittleEndian32(header + 8);
    SystemAddress sender;
    sender.binaryAddress = *binaryAddress;
    sender.port = *port;

    if (destinationId != 0) {
        // On its way through us: sent on only between two players we reach
        // directly, and only when it comes from the one it names as source.
        *forwardedOut = true;
        SystemAddress destination;
        // Forwarded was set before this test, so a datagram that is refused here is dropped and
        // not handed to the local sink.
        if (m_RelayTables->GetForwardTarget(sourceId, destinationId, sender, &destination)) {
            uint8_t copy[MAX_DATAGRAM_SIZE];
            const uint32_t size = *length < MAX_DATAGRAM_SIZE ? *length : MAX_DATAGRAM_SIZE;
            std::memcpy(copy, header, size);
            std::memset(copy + 1, 0, 3);
            // Clearing the destination tells the receiver that the datagram is meant for it; left
            // in place, the receiver would try to forward it again. The source id stays, as the
            // receiver needs it to find the true sender.
            std::memset(copy + 8, 0, 4);
            SendDatagram(socket, copy, size, destination.binaryAddress, destination.port);
        }
        return;
    }
    if (sourceId != 0) {
        SystemAddress source;
        // When the claim is refused the address of the actual sender stays, and the payload is
        // still delivered under it.
        if (m_RelayTables->TakeRelayedSender(sourceId, sender, &source)) {
            *binaryAddress = source.binaryAddress;
            *port = source.port;
        }
    }
    *data += RELAY_HEADER_SIZE;
    *length -= RELAY_HEADER_SIZE;
}

// All five options are tried even if an early one fails; the result is the first error in this
// order, or 0.
int CSocketLayer::SetSocketOptions(NetSocket socket)
{
    const int results[] = {
        NetSetReceiveBuffer(socket, RECEIVE_BUFFER_BYTES),
        NetSetLingerOff(socket),
        NetSetSendBuffer(socket, SEND_BUFFER_BYTES),
        NetSetNonBlocking(socket, true),
        NetSetBroadcast(socket, true),
    };
    for (const int result : results) {
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

std::string CSocketLayer::DomainNameToIP(const char* hostName)
{
    std::vector<uint32_t> addresses;
    if (!NetResolveIPv4(hostName, addresses)) {
        return std::string();
    }
    return NetDottedText(addresses[0]);
}

void CSocketLayer::GetMyIP(char ipList[MAX_LOCAL_IPS][16])
{
    const std::string forced = GetForcedLocalIP();
    if (!forced.empty()) {
        for (uint32_t index = 0; index < MAX_LOCAL_IPS; ++index) {
            ipList[index][0] = '\0';
        }
        std::snprintf(ipList[0], 16, "%s", forced.c_str());
        return;
    }
    std::string name;
    std::vector<uint32_t> addresses;
    if (!NetGetHostName(name) || name.size() > 80 || !NetResolveIPv4(name.c_str(), addresses)) {
        return;
    }
    for (uint32_t index = 0; index < MAX_LOCAL_IPS; ++index) {
        if (index < addresses.size()) {
            std::snprintf(ipList[index], 16, "%s", NetDottedText(addresses[index]).c_str());
        } else {
            ipList[index][0] = '\0';
        }
    }
}

std::string CSocketLayer::GetForcedLocalIP()
{
    SLayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.forcedLocalIP;
}

void CSocketLayer::SetForcedLocalIP(const char* text)
{
    SLayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.forcedLocalIP = text != nullptr ? text : "";
}

void CSocketLayer::Itoa(int32_t value, std::string& textOut, int32_t base)
{
    textOut.clear();
    if (base < 2 || base > 16) {
        return;
    }
    // The magnitude in 64 bits, so the most negative value has one too.
    uint64_t magnitude = value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value);
    // Digits come out lowest first and are inserted at the front: 255 in base 16 gives f, then f
    // again, for "ff". The test at the end lets 0 produce "0".
    do {
        textOut.insert(textOut.begin(), "0123456789abcdef"[magnitude % uint64_t(base)]);
        magnitude /= uint64_t(base);
    } while (magnitude != 0);
    if (value < 0 && base == 10) {
        textOut.insert(textOut.begin(), '-');
    }
}

// Finds the local address from which a test host can be reached and forces it for later sockets.
// Within 2000 ms of a successful choice it returns at once.
void CSocketLayer::ChooseLocalAddress()
{
    SLayerState& state = State();
    std::string hosts[2];
    bool hostsSet = false;
    {
        // The lock covers only the copying of the settings. The connection tests below can block
        // for seconds, and holding it would stall others that need the state, such as
        // CreateBoundSocket.
        std::lock_guard<std::mutex> hold(state.lock);
        if (state.lastChoice.has_value() &&
            std::chrono::steady_clock::now() - *state.lastChoice <
                std::chrono::milliseconds(ADDRESS_CHOICE_INTERVAL_MS)) {
            return;
        }
        hostsSet = state.testHostsSet;
        hosts[0] = state.testHosts[0];
        hosts[1] = state.testHosts[1];
    }
    if (!hostsSet) {
        hosts[0] = PrefsText("LocalAddressTestHost1");
        hosts[1] = PrefsText("LocalAddressTestHost2");
    }
    // Without a server to test against, whatever is forced stays.
    if (hosts[0].empty() && hosts[1].empty()) {
        return;
    }
    std::string chosen;
    for (const std::string& host : hosts) {
        if (host.empty()) {
            continue;
        }
        std::string local;
        if (!TestConnectionAddress(host, local)) {
            // Without a socket nothing was tested, so the earlier forced address is kept.
            return;
        }
        if (IsUsableLocalAddress(local)) {
            chosen = local;
            break;
        }
    }
    std::lock_guard<std::mutex> hold(state.lock);
    if (!chosen.empty()) {
        state.lastChoice = std::chrono::steady_clock::now();
    }
    // When no host gave a usable address this clears the forced one, and new sockets go back to
    // the address their caller names.
    state.forcedLocalIP = chosen;
}

// These hosts replace the preferences from now on. Two nulls or empty texts switch the choice off,
// leaving the forced address as it is.
void CSocketLayer::SetLocalAddressTestHosts(const char* firstHost, const char* secondHost)
{
    SLayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.testHostsSet = true;
    state.testHosts[0] = firstHost != nullptr ? firstHost : "";
    state.testHosts[1] = secondHost != nullptr ? secondHost : "";
}

// Only the time is forgotten: the next ChooseLocalAddress tests again, while the forced address
// stays until then.
void CSocketLayer::ForgetLocalAddressChoice()
{
    SLayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.lastChoice.reset();
}

std::string CSocketLayer::GetBroadcastAddress()
{
    SLayerState& state = State();
    {
        std::lock_guard<std::mutex> hold(state.lock);
        // A broadcast address that was set wins even when it is empty. The preferences are read
        // after the lock is released.
        if (state.broadcastSet) {
            return state.broadcastAddress;
        }
    }
    return PrefsText("BroadcastAddress");
}

void CSocketLayer::SetBroadcastAddress(const char* dottedText)
{
    SLayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.broadcastSet = true;
    state.broadcastAddress = dottedText != nullptr ? dottedText : "";
}

// Only counts the users; no system call is made here, so it cannot fail.
int CSocketLayer::WinsockStartup()
{
    SLayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    ++state.winsockCount;
    return 0;
}

int CSocketLayer::WinsockCleanup()
{
    SLayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (state.winsockCount == 0) {
        return 0;
    }
    // Returns the number of users left: with a count of 3 it returns 2. The count never goes below
    // zero, so surplus calls do no harm.
    if (state.winsockCount > 1) {
        return --state.winsockCount;
    }
    state.winsockCount = 0;
    return 0;
}

void CSocketLayer::RakSleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The one place where datagrams leave, both own and forwarded ones, so the test hooks act on both.
// Returns 0 or an error code.
int CSocketLayer::SendDatagram(NetSocket socket, const uint8_t* bytes, uint32_t length, uint32_t binaryAddress,
                               uint16_t port) const
{
    // A datagram lost on purpose reports success, just as a sender does not notice a loss on a
    // real network.
    if (IsBlocked(binaryAddress, port) || DropByChance()) {
        return 0;
    }
    for (int attempt = 0; attempt < MAX_ZERO_BYTE_SENDS; ++attempt) {
        const int sent = NetSendTo(socket, bytes, length, binaryAddress, port);
        if (sent < 0) {
            return NetLastError();
        }
        // Zero bytes count as success only for an empty datagram; otherwise the send is repeated,
        // and after eight tries it fails with NET_ERROR_NO_BUFFERS.
        if (sent > 0 || length == 0) {
            return 0;
        }
    }
    return NET_ERROR_NO_BUFFERS;
}

void SetSocketLayerDropPercent(int percent)
{
    // Clamped to 0 to 100, so -5 turns dropping off and 150 drops everything.
    g_DropPercent.store(percent < 0 ? 0 : (percent > 100 ? 100 : percent), std::memory_order_relaxed);
}

void BlockSocketLayerDestination(uint16_t port)
{
    std::lock_guard<std::mutex> hold(g_BlockLock);
    g_BlockedPorts.insert(port);
    // Set and cleared under g_BlockLock together with the ports, so the flag and the set agree
    // whenever the lock is free.
    g_AnyBlock.store(true, std::memory_order_relaxed);
}

void ClearSocketLayerBlocks()
{
    std::lock_guard<std::mutex> hold(g_BlockLock);
    g_BlockedPorts.clear();
    g_AnyBlock.store(false, std::memory_order_relaxed);
}
