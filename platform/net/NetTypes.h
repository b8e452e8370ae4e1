#pragma once

#include <cstdint>
#include <string>

// The transport's basic values: addresses, identifiers, the clock, the
// send options and a received packet. Wire forms are in WIRE.md beside this.

// Milliseconds of a monotonic clock shared by every peer of the process;
// time stamps and time-outs are taken from it.
using NetTime = uint64_t;
NetTime GetNetTimeMs();

// One system on the network: an IPv4 address and a UDP port. The
// unassigned address is 255.255.255.255 with port 65535.
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;   // network byte order, as in_addr holds it
    uint16_t port = 0xFFFF;                 // host byte order

    bool IsUnassigned() const { return binaryAddress == 0xFFFFFFFFu && port == 0xFFFF; }
    // Four decimal numbers joined by dots, then ":port" when withPort;
    // "UNASSIGNED_SYSTEM_ADDRESS" for the unassigned address.
    std::string ToString(bool withPort = true) const;
    // Dotted text only, no name look-up; false (address unchanged) on any
    // other text.
    bool FromDotted(const char* text, uint16_t newPort);

    bool operator==(const SystemAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
    // By the IPv4 value (host order), then the port: sorted tables and
    // binary searches rely on this order.
    bool operator<(const SystemAddress& other) const;
};

inline const SystemAddress UNASSIGNED_SYSTEM_ADDRESS{};

// A peer's 128-bit identifier, random at construction.
struct NetGuid
{
    uint32_t g[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

    bool IsUnassigned() const { return g[0] == 0xFFFFFFFFu && g[1] == 0xFFFFFFFFu && g[2] == 0xFFFFFFFFu && g[3] == 0xFFFFFFFFu; }
    // Four unsigned decimal numbers joined by dots.
    std::string ToString() const;
    bool operator==(const NetGuid& other) const
    {
        return g[0] == other.g[0] && g[1] == other.g[1] && g[2] == other.g[2] && g[3] == other.g[3];
    }
    bool operator!=(const NetGuid& other) const { return !(*this == other); }
};

inline const NetGuid UNASSIGNED_NET_GUID{};

// Which queue a message waits in: every immediate message goes before every
// high one, and so on; within one priority in the order of Send.
enum PacketPriority : int32_t
{
    IMMEDIATE_PRIORITY = 0,
    HIGH_PRIORITY = 1,
    MEDIUM_PRIORITY = 2,
    LOW_PRIORITY = 3,
    NUMBER_OF_PRIORITIES = 4
};

enum PacketReliability : int32_t
{
    UNRELIABLE = 0,
    UNRELIABLE_SEQUENCED = 1,
    RELIABLE = 2,
    RELIABLE_ORDERED = 3,
    RELIABLE_SEQUENCED = 4,
    NUMBER_OF_RELIABILITIES = 5
};

// Ordering channels of the ordered and sequenced reliabilities.
constexpr uint32_t NUMBER_OF_ORDERED_STREAMS = 32;

// The system index of a packet that did not come from a connection (a
// loop-back copy, an offline message).
constexpr uint16_t UNASSIGNED_SYSTEM_INDEX = 65535;

// A received message as the application sees it: data[0] is its
// identifier (MessageIdentifiers.h). Packets come from CNetPeer::Receive
// or AllocatePacket and go back through CNetPeer::DeallocatePacket.
struct Packet
{
    SystemAddress systemAddress;                  // the sender
    NetGuid guid;                                 // the sender's identifier
    uint16_t systemIndex = UNASSIGNED_SYSTEM_INDEX;   // its connection slot
    uint32_t length = 0;                          // bytes of data
    uint32_t bitSize = 0;                         // length * 8
    uint8_t* data = nullptr;                      // owned by the packet
};

// Reasons a connection ended, as plug-ins hear them.
enum ConnectionCloseReason : int32_t
{
    LCR_CLOSED_BY_USER = 0,
    LCR_DISCONNECTION_NOTIFICATION = 1,
    LCR_CONNECTION_LOST = 2
};
