#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/net/NetTypes.h"

struct ForwardEntry;

// The relay of a proxy server: for a pair of systems it opens two UDP ports
// on this machine and passes datagrams between them, so that the source
// talks to the source-side port, the destination to the destination-side
// port, and each sees only the proxy. Each direction is a ForwardEntry with
// its own thread; the two entries of a forwarding share one socket pair
// (each receives on its own socket and sends through the other's) that
// stays open until both threads have ended, and they are stopped together.
//
// Nothing is forwarded until both sides have sent to their port; a
// forwarding idle for the idle time-out ends by itself.
//
// Threads: StartForwarding, Update and Shutdown on the thread that drives
// the proxy server plug-in; every entry's thread receives and forwards.
// m_Lock guards m_Entries and m_Retired and the addresses of every entry.
class UDPForwarder
{
public:
    // The idle time-out of every entry, in ms of the forwarder's clock.
    static constexpr NetTime IDLE_TIMEOUT_MS = 300000;
    // The longest time-out StartForwarding accepts.
    static constexpr NetTime MAX_FORWARDING_TIMEOUT_MS = 600000;
    // Datagrams longer than this are dropped.
    static constexpr uint32_t MAX_DATAGRAM_BYTES = 1492;

    // Holds a reference on the socket layer's start-up while it lives.
    UDPForwarder();
    // Stops and joins every entry's thread.
    ~UDPForwarder();
    UDPForwarder(const UDPForwarder&) = delete;
    UDPForwarder& operator=(const UDPForwarder&) = delete;

    // True when both directions run; sourcePortOut is the port the source
    // sends to, destinationPortOut the one the destination sends to. False
    // for a time-out of 0 or above MAX_FORWARDING_TIMEOUT_MS, an unassigned
    // address, a source equal to the destination, or a socket that cannot
    // be bound. A forwarding of the same
    // pair (either direction) is replaced: its entries stop.
    bool StartForwarding(const SystemAddress& source, const SystemAddress& destination, NetTime timeoutMs,
                         uint16_t* sourcePortOut, uint16_t* destinationPortOut);
    // Joins and frees every entry whose thread has ended (idle or stopped).
    void Update();
    // Stops every entry, wakes and joins its thread, frees it.
    void Shutdown();

    // Entries in the table (two a forwarding).
    uint32_t GetEntryCount() const;
    // The port of the entry source -> destination; 0 when there is none.
    uint16_t GetEntryPort(const SystemAddress& source, const SystemAddress& destination) const;

    // Makes the idle clock of every forwarder in the process run scale times
    // faster than real time (1: real time; 0 is taken as 1): a test sees a
    // 300000 ms idle time-out end in 300 ms at scale 1000.
    static void SetClockScale(uint32_t scale);
    static uint32_t GetClockScale();

private:
    friend struct ForwardEntry;

    // Creates the entry from -> to with a bound socket (and its half of
    // the pair), replacing an entry of the same pair; null on failure.
    std::shared_ptr<ForwardEntry> AddForwardEntry(const SystemAddress& from, const SystemAddress& to);
    void InsertSorted(const std::shared_ptr<ForwardEntry>& entry);
    // Takes the entry of that pair out of the table and stops it (and its
    // partner); none there: nothing.
    void StopPair(const SystemAddress& from, const SystemAddress& to);
    // Takes both entries of the entry's forwarding out of the table, stops
    // and wakes them. By value: the caller's reference may be a table slot.
    void RetireLocked(std::shared_ptr<ForwardEntry> entry);
    size_t FindLocked(const SystemAddress& from, const SystemAddress& to) const;
    // The re-keying step of the entry's thread: the source's router chose
    // another port.
    void RekeyEntry(ForwardEntry& entry, uint16_t newSourcePort);
    void JoinRetired(bool onlyEnded);

    mutable std::mutex m_Lock;
    std::vector<std::shared_ptr<ForwardEntry>> m_Entries;   // sorted by (source, destination)
    // Taken out of the table: stopped, waiting for their threads to be joined.
    std::vector<std::shared_ptr<ForwardEntry>> m_Retired;
};
