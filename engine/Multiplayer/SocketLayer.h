#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/INetSocketLayer.h"

class CRelayTables;
struct SystemAddress;

// The peer's way to the network: UDP sockets with the game's options, and a
// 12-byte relay header in front of every datagram so that a player who cannot
// reach another directly can be reached through a third one. Header, all
// integers 32-bit little-endian: byte 0 flag (0 from us; a receiver drops 1),
// bytes 1-3 zero, bytes 4-7 the source player id when routed through a relay
// (else 0), bytes 8-11 the final destination's player id while on the way to
// a relay (else 0).
//
// Beside the layer object the class keeps the process-wide state: the forced
// local address (sockets bind to it; chosen by test connections when the
// machine has several), the Winsock reference count and the settings of the
// local address choice and of the version ping's broadcast.
//
// Threads: the peer reads on its receive thread while any thread sends; the
// relay tables and the process-wide state are guarded by locks of their own,
// so every member may be called from any thread.
class CSocketLayer : public INetSocketLayer
{
public:
    static constexpr uint32_t RELAY_HEADER_SIZE = 12;
    // The largest datagram read: the header and the peer's 1480 bytes.
    static constexpr uint32_t MAX_DATAGRAM_SIZE = 1492;
    static constexpr int RECEIVE_BUFFER_BYTES = 262144;
    static constexpr int SEND_BUFFER_BYTES = 16384;
    static constexpr uint32_t MAX_LOCAL_IPS = 10;

    // relayTables borrowed, kept alive by the caller; null: the process's.
    explicit CSocketLayer(CRelayTables* relayTables = nullptr);

    // The forced local address, when set, replaces localHostAddress. A port
    // in use is tried once more after 100 ms; a bind that still fails
    // prints "bind(...) failed:Error code - %d\n%s" on the standard output.
    NetSocket CreateBoundSocket(uint16_t port, const char* localHostAddress) override;
    void CloseSocket(NetSocket socket) override;
    // Reads one datagram of at most 1492 bytes; a datagram the relay header
    // forwards or drops counts as read. When nothing waits (or the read
    // failed) it sleeps 5 ms and returns 0; a datagram stripped to nothing
    // returns 0 as well.
    int RecvFrom(NetSocket socket, INetDatagramSink* sink, int* errorOut, uint32_t socketIndex) override;
    // Sends the header and the bytes (to the relay when the destination is
    // a routed player). 0, the socket error code, or -1 for an invalid
    // socket.
    int SendTo(NetSocket socket, const uint8_t* bytes, uint32_t length, uint32_t binaryAddress,
               uint16_t port) override;
    // Dotted text only (no name look-up); NET_ERROR_INVALID_ARGUMENT for
    // any other text.
    int SendTo(NetSocket socket, const uint8_t* bytes, uint32_t length, const char* host, uint16_t port);
    // SendTo with this IP time-to-live for the one datagram.
    int SendTTL(NetSocket socket, const uint8_t* bytes, uint32_t length, const char* host, uint16_t port,
                int timeToLive);
    uint16_t GetLocalPort(NetSocket socket) override;

    // The relay header. RelaySend fills datagramOut with the header and the
    // bytes and may turn the destination into a relay's. RelayReceive reads
    // the header of a datagram of at least 12 bytes: it may forward it from
    // the socket (forwardedOut) or drop it (forwardedOut too), replace the
    // sender with the routed player it came from, and otherwise strips the
    // header (data and length move 12 bytes on). Shorter datagrams stay as
    // they are.
    void RelaySend(const uint8_t* bytes, uint32_t length, uint32_t* binaryAddress, uint16_t* port, uint8_t flag,
                   std::vector<uint8_t>& datagramOut) const;
    void RelayReceive(NetSocket socket, const uint8_t** data, uint32_t* length, uint32_t* binaryAddress,
                      uint16_t* port, bool* forwardedOut, uint8_t* flagOut);

    CRelayTables& GetRelayTablesInUse() const { return *m_RelayTables; }

    // Receive buffer 262144 bytes, linger off, send buffer 16384 bytes,
    // non-blocking, broadcast allowed. 0 or the first failure's code.
    static int SetSocketOptions(NetSocket socket);
    // The first IPv4 address of the name as dotted text; empty when none.
    static std::string DomainNameToIP(const char* hostName);
    // This machine's addresses as dotted text: with a forced local address
    // that one alone; else up to 10 addresses of the host's name. When the
    // name cannot be looked up the list is left as it was.
    static void GetMyIP(char ipList[MAX_LOCAL_IPS][16]);
    // Empty when none is forced.
    static std::string GetForcedLocalIP();
    // Null or empty clears it.
    static void SetForcedLocalIP(const char* text);
    // Base 2 to 16, digits "0123456789abcdef", '-' only for negative values
    // in base 10 (other bases write the magnitude); any other base: empty.
    static void Itoa(int32_t value, std::string& textOut, int32_t base);

    // Picks the address this machine reaches the test servers from and
    // forces it; the servers come from the settings "Network",
    // "LocalAddressTestHost1" and "...2" ("host" or "host:port", port 80
    // when none) or SetLocalAddressTestHosts. Within 2000 ms of a successful
    // choice it does nothing. A server whose local address is 0.0.0.0,
    // 255.255.255.255 or 127.0.0.1 gives way to the next; when no server
    // gave one the forced address is cleared. With no server configured
    // nothing is tested and the forced address stays; without a TCP socket
    // it stays as well.
    static void ChooseLocalAddress();
    // Replaces the settings' test servers (empty: none) for the process.
    static void SetLocalAddressTestHosts(const char* firstHost, const char* secondHost);
    // Forgets the time of the last successful choice, so the next one tests.
    static void ForgetLocalAddressChoice();

    // The version ping's target when it names no host: the setting
    // "Network", "BroadcastAddress" (dotted) unless SetBroadcastAddress
    // replaced it; empty: no broadcast.
    static std::string GetBroadcastAddress();
    static void SetBroadcastAddress(const char* dottedText);

    // Reference-counted start of the sockets (nothing to start on this
    // system: only the count is kept). WinsockCleanup returns 0 when the
    // count was 0 or 1, else the count left.
    static int WinsockStartup();
    static int WinsockCleanup();
    static void RakSleep(uint32_t milliseconds);

private:
    // Sends one finished datagram, through the test hooks; 0 or an error code.
    int SendDatagram(NetSocket socket, const uint8_t* bytes, uint32_t length, uint32_t binaryAddress,
                     uint16_t port) const;

    CRelayTables* m_RelayTables;   // never null
};

// Test hooks of every socket layer of the process, off by default: a share
// of outgoing datagrams dropped at random (0-100), and datagrams to
// 127.0.0.1:port dropped.
void SetSocketLayerDropPercent(int percent);
void BlockSocketLayerDestination(uint16_t port);
void ClearSocketLayerBlocks();
