#pragma once

#include <cstdint>
#include <mutex>

#include "platform/net/NetTypes.h"

// The players this system can reach for relaying: the direct table (players
// reached straight) and the routed table (players reached only through a
// relay player who is in the direct table). The socket layer reads them to
// route every datagram it sends and to decide what a relay header it receives
// may do. Nothing fills them but the setters here: with empty tables every
// datagram carries a zero header, nothing is forwarded and no route exists.
// Entries are only ever added, so a direct-table index stays valid.
//
// Threads: the receive thread and every sending thread use one set of
// tables; every member is guarded by m_Lock.
class CRelayTables
{
public:
    static constexpr uint32_t MAX_PLAYERS = 50;
    static constexpr uint32_t MAX_RELAYS = 10;
    // The via player id of RegisterRelayLink that stands for the host player.
    static constexpr uint32_t VIA_HOST_PLAYER = 0xFFFFFFFFu;

    enum ETable : int32_t
    {
        DIRECT_TABLE = 0,
        ROUTED_TABLE = 1
    };

    // One player. Relays are indexes into the direct table, -1 for none.
    struct SEntry
    {
        SystemAddress address;
        uint32_t playerId = 0;             // 0 marks a free entry
        uint32_t active = 0;               // routing through the designated relay is on
        int32_t designatedRelay = -1;
        uint32_t relayCount = 0;
        int32_t relays[MAX_RELAYS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    };

    // False for id 0, an id already in that table or a full table.
    bool AddPlayer(ETable table, uint32_t playerId, const SystemAddress& address);
    void SetLocalPlayerId(uint32_t playerId);
    uint32_t GetLocalPlayerId() const;
    // 0: no host player.
    void SetHostPlayerId(uint32_t playerId);
    // Back to empty tables and no ids (set-up and tests; routing itself
    // never empties them).
    void Clear();

    // Notes that target (a routed player) is reachable through via (a direct
    // player, VIA_HOST_PLAYER for the host); the first relay noted becomes
    // the designated one. False when target is 0, is reached directly or is
    // not in the routed table, or when via is not in the direct table.
    bool RegisterRelayLink(uint32_t viaPlayerId, uint32_t targetPlayerId);
    // False when the player is not in the routed table.
    bool ActivateRelayLink(uint32_t playerId);
    // True when address is an active routed player with a designated relay;
    // then entryOut (may be null) is a copy of the player's entry and
    // relayAddressOut the relay's address.
    bool GetRelayRoute(const SystemAddress& address, SEntry* entryOut, SystemAddress* relayAddressOut) const;

    // Copies of an entry; false when the table holds none such (id 0 never
    // matches). entryOut may be null.
    bool FindPlayerById(ETable table, uint32_t playerId, SEntry* entryOut) const;
    bool FindPlayerByAddress(ETable table, const SystemAddress& address, SEntry* entryOut) const;
    // The relay slot (0-9) of entry that holds the direct player viaPlayerId,
    // -1 when none does.
    int32_t FindRelayVia(const SEntry& entry, uint32_t viaPlayerId) const;

    // The receive side's decisions, each under one hold of the lock.
    //
    // A datagram that names a destination: true, with the destination's
    // address, only when source and destination are different direct
    // players and the datagram really comes from the source's address (so
    // a stranger cannot have this system send for it).
    bool GetForwardTarget(uint32_t sourceId, uint32_t destinationId, const SystemAddress& sender,
                          SystemAddress* destinationOut) const;
    // A datagram that came through a relay: true, with the source player's
    // own address, only when the source is a routed player and the actual
    // sender is a direct player; the sender is then noted as a relay of the
    // source and the route activated, so answers take the same way back.
    bool TakeRelayedSender(uint32_t sourceId, const SystemAddress& relaySender, SystemAddress* sourceAddressOut);

private:
    struct STable
    {
        uint32_t count = 0;   // entries in use
        SEntry entries[MAX_PLAYERS];
    };

    const STable& Table(ETable table) const;
    // Indexes into the table, -1 when not found. The caller holds m_Lock.
    int32_t IndexById(const STable& table, uint32_t playerId) const;
    int32_t IndexByAddress(const STable& table, const SystemAddress& address) const;
    int32_t RelaySlot(const SEntry& entry, uint32_t viaPlayerId) const;
    bool RegisterLocked(uint32_t viaPlayerId, uint32_t targetPlayerId);

    mutable std::mutex m_Lock;
    STable m_Direct;
    STable m_Routed;
    uint32_t m_LocalPlayerId = 0;
    uint32_t m_HostPlayerId = 0;
};

// The tables of the process, which every socket layer uses unless given
// its own.
CRelayTables& GetRelayTables();
