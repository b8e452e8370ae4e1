/*
 * Keeps the direct and routed player tables and answers from them where a datagram should go.
 * Public methods take m_Lock once and then work through the private helpers, which expect it to be
 * held; the mutex is not recursive, so a helper must never call a public method. Routed entries
 * name their relays by index into the direct table, so a relay has to be added there before it can
 * be linked. A route is used only once it has been both linked and activated.
 */
#include "engine/Multiplayer/RelayTables.h"

// The same id may stand in both tables, as only the chosen one is searched. The address is not
// checked for duplicates; a lookup by address then finds the entry added first.
bool CRelayTables::AddPlayer(ETable table, uint32_t playerId, const SystemAddress& address)
{
    if (playerId == 0) {
        return false;
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    STable& target = table == DIRECT_TABLE ? m_Direct : m_Routed;
    if (target.count >= MAX_PLAYERS || IndexById(target, playerId) >= 0) {
        return false;
    }
    // Entries are never removed, so the first free one is after the used ones.
    SEntry& entry = target.entries[target.count];
    // Resetting the whole entry puts its relays back to -1, its designated relay to none and its
    // route to inactive.
    entry = SEntry();
    entry.address = address;
    entry.playerId = playerId;
    ++target.count;
    return true;
}

// This id goes out as the source in the relay header of datagrams that take a route; 0 means none
// has been set.
void CRelayTables::SetLocalPlayerId(uint32_t playerId)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_LocalPlayerId = playerId;
}

uint32_t CRelayTables::GetLocalPlayerId() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_LocalPlayerId;
}

void CRelayTables::SetHostPlayerId(uint32_t playerId)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_HostPlayerId = playerId;
}

// Both tables are emptied under one hold, because routed entries hold indexes into the direct
// table and would point at wrong players if only that one were refilled.
void CRelayTables::Clear()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Direct = STable();
    m_Routed = STable();
    m_LocalPlayerId = 0;
    m_HostPlayerId = 0;
}

bool CRelayTables::RegisterRelayLink(uint32_t viaPlayerId, uint32_t targetPlayerId)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return RegisterLocked(viaPlayerId, targetPlayerId);
}

// Switches the route on without looking for a relay. GetRelayRoute still refuses the player until
// a designated relay is noted.
bool CRelayTables::ActivateRelayLink(uint32_t playerId)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const int32_t index = IndexById(m_Routed, playerId);
    if (index < 0) {
        return false;
    }
    m_Routed.entries[index].active = 1;
    return true;
}

bool CRelayTables::GetRelayRoute(const SystemAddress& address, SEntry* entryOut,
                                 SystemAddress* relayAddressOut) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const int32_t index = IndexByAddress(m_Routed, address);
    if (index < 0) {
        return false;
    }
    // The relay's address is looked up in the same hold as the route, so the index and the direct
    // table it points into belong together. The test for a negative index guards the array access
    // below.
    const SEntry& entry = m_Routed.entries[index];
    if (entry.active == 0 || entry.designatedRelay < 0) {
        return false;
    }
    if (entryOut != nullptr) {
        *entryOut = entry;
    }
    if (relayAddressOut != nullptr) {
        *relayAddressOut = m_Direct.entries[entry.designatedRelay].address;
    }
    return true;
}

bool CRelayTables::FindPlayerById(ETable table, uint32_t playerId, SEntry* entryOut) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const STable& source = Table(table);
    const int32_t index = IndexById(source, playerId);
    if (index < 0) {
        return false;
    }
    if (entryOut != nullptr) {
        *entryOut = source.entries[index];
    }
    return true;
}

bool CRelayTables::FindPlayerByAddress(ETable table, const SystemAddress& address, SEntry* entryOut) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const STable& source = Table(table);
    const int32_t index = IndexByAddress(source, address);
    if (index < 0) {
        return false;
    }
    if (entryOut != nullptr) {
        *entryOut = source.entries[index];
    }
    return true;
}

// The entry is the caller's copy; the lock is needed for the direct table, in which the id is
// turned into an index.
int32_t CRelayTables::FindRelayVia(const SEntry& entry, uint32_t viaPlayerId) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return RelaySlot(entry, viaPlayerId);
}

bool CRelayTables::GetForwardTarget(uint32_t sourceId, uint32_t destinationId, const SystemAddress& sender,
                                    SystemAddress* destinationOut) const
{
    // Refuses a player forwarding to itself. Two zero ids also end here, and a single zero id is
    // refused by IndexById.
    if (sourceId == destinationId) {
        return false;
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    const int32_t source = IndexById(m_Direct, sourceId);
    const int32_t destination = IndexById(m_Direct, destinationId);
    if (source < 0 || destination < 0 || m_Direct.entries[source].address != sender) {
        return false;
    }
    if (destinationOut != nullptr) {
        *destinationOut = m_Direct.entries[destination].address;
    }
    return true;
}

// Maps a claimed source id to that player's own address, so that the layers above see the source
// and not the relay. It also learns the route as a side effect, which is why it is not const.
bool CRelayTables::TakeRelayedSender(uint32_t sourceId, const SystemAddress& relaySender,
                                     SystemAddress* sourceAddressOut)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const int32_t source = IndexById(m_Routed, sourceId);
    const int32_t relay = IndexByAddress(m_Direct, relaySender);
    // The claimed id alone proves nothing: only a player we reach directly
    // may speak for a routed one.
    if (source < 0 || relay < 0) {
        return false;
    }
    SEntry& entry = m_Routed.entries[source];
    const uint32_t relayId = m_Direct.entries[relay].playerId;
    // Skipped once the route is active and this relay is noted, so repeated datagrams change
    // nothing. The reference to the entry stays valid across RegisterLocked, which edits the
    // tables in place.
    if (entry.active == 0 || RelaySlot(entry, relayId) < 0) {
        RegisterLocked(relayId, sourceId);
        entry.active = 1;
    }
    if (sourceAddressOut != nullptr) {
        *sourceAddressOut = entry.address;
    }
    return true;
}

const CRelayTables::STable& CRelayTables::Table(ETable table) const
{
    return table == DIRECT_TABLE ? m_Direct : m_Routed;
}

// Linear search for an id. Id 0 is refused first because it marks a free entry.
int32_t CRelayTables::IndexById(const STable& table, uint32_t playerId) const
{
    if (playerId == 0) {
        return -1;
    }
    uint32_t seen = 0;
    // The scan ends once it has met as many used entries as the table counts. With three players
    // it stops after index 2 instead of reading all 50 entries; an empty table is not read at all.
    for (uint32_t index = 0; index < MAX_PLAYERS && seen < table.count; ++index) {
        const SEntry& entry = table.entries[index];
        if (entry.playerId == 0) {
            continue;
        }
        ++seen;
        if (entry.playerId == playerId) {
            return int32_t(index);
        }
    }
    return -1;
}

int32_t CRelayTables::IndexByAddress(const STable& table, const SystemAddress& address) const
{
    uint32_t seen = 0;
    for (uint32_t index = 0; index < MAX_PLAYERS && seen < table.count; ++index) {
        const SEntry& entry = table.entries[index];
        if (entry.playerId == 0) {
            continue;
        }
        ++seen;
        // Free entries were skipped above, so a default address cannot match an unused entry.
        if (entry.address == address) {
            return int32_t(index);
        }
    }
    return -1;
}

// Turns the id into a direct-table index first, since the slots store indexes and not ids. An
// unknown id must end early: its -1 would otherwise match an empty slot.
int32_t CRelayTables::RelaySlot(const SEntry& entry, uint32_t viaPlayerId) const
{
    const int32_t via = IndexById(m_Direct, viaPlayerId);
    if (via < 0) {
        return -1;
    }
    for (uint32_t slot = 0; slot < MAX_RELAYS; ++slot) {
        if (entry.relays[slot] == via) {
            return int32_t(slot);
        }
    }
    return -1;
}

// Does the linking for RegisterRelayLink and TakeRelayedSender, both of which already hold m_Lock.
// Noting a relay twice is allowed and returns true without a second slot.
bool CRelayTables::RegisterLocked(uint32_t viaPlayerId, uint32_t targetPlayerId)
{
    if (targetPlayerId == 0) {
        return false;
    }
    if (viaPlayerId == VIA_HOST_PLAYER) {
        if (m_HostPlayerId == 0) {
            return false;
        }
        // From here on the host is treated as an ordinary direct player, so it has to be in the
        // direct table too.
        viaPlayerId = m_HostPlayerId;
    }
    const int32_t via = IndexById(m_Direct, viaPlayerId);
    const int32_t target = IndexById(m_Routed, targetPlayerId);
    if (IndexById(m_Direct, targetPlayerId) >= 0 || via < 0 || target < 0) {
        return false;
    }
    SEntry& entry = m_Routed.entries[target];
    // Slots fill from the front, so the first negative one ends the used part. With relays 4, 7,
    // -1, linking 7 stops at slot 1 and changes nothing, while linking 2 writes slot 2 and raises
    // relayCount to 3.
    for (uint32_t slot = 0; slot < MAX_RELAYS; ++slot) {
        if (entry.relays[slot] == via) {
            break;
        }
        if (entry.relays[slot] < 0) {
            entry.relays[slot] = via;
            ++entry.relayCount;
            break;
        }
    }
    // With ten other relays noted the new one is not kept, but a target
    // without a designated relay still takes it.
    if (entry.designatedRelay < 0) {
        entry.designatedRelay = via;
    }
    return true;
}

// The static is built on first use, and the language makes that safe when several threads arrive
// at once.
CRelayTables& GetRelayTables()
{
    static CRelayTables tables;
    return tables;
}
