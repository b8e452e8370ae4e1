/*
 * Runs connections over datagram sockets with two threads that share one state guarded by
 * state.lock. The receive thread feeds HandleDatagram, which answers handshakes and pings and
 * passes connected traffic through each connection's reliability layer; the update thread repeats
 * attempts, times out, pings and flushes. Both put results into state.incoming, from which
 * Receive, on the application's thread, runs the plug-in hooks and returns what no plug-in
 * consumed. Send works the other way: it queues into the slots and wakes the update thread.
 * pluginLock may be taken while state.lock is held, so the reverse order would risk a deadlock.
 */
#include "platform/net/NetPeer.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPeerState.h"
#include "platform/net/NetPlugin.h"

namespace
{

// Marks the offline messages (handshake, unconnected ping, out-of-band) so
// that stray datagrams are not taken for one.
constexpr uint8_t OFFLINE_MAGIC[16] = {0x5E, 0x1D, 0xA7, 0x03, 0x9C, 0x44, 0xF1, 0x2B,
                                       0x70, 0x8E, 0xD5, 0x36, 0xC2, 0x19, 0xAB, 0x64};
// Compared for equality by the accepting side, so peers with different values refuse each other.
constexpr uint8_t PROTOCOL_VERSION = 1;
// Internal messages inside a connection.
constexpr uint8_t ID_CONNECTION_CONFIRM = ID_INTERNAL_RESERVED_9;
// Both internal identifiers have to lie below ID_OUT_OF_BAND_INTERNAL: HandleDelivered passes
// everything from there up to the application, and Send refuses everything below it.
constexpr uint8_t ID_DISCONNECTION_NOTICE = ID_INTERNAL_RESERVED_10;
// An accepted requester that never sends a datagram is forgotten after this.
constexpr NetTime CONFIRM_TIMEOUT_MS = 10000;
// A disconnection notice that is not acknowledged within this is given up.
constexpr NetTime DISCONNECT_WAIT_MS = 2000;
// A repeated request this soon after the acceptance crossed our reply.
constexpr NetTime REQUEST_REPEAT_GRACE_MS = 1000;
// Datagrams read before the acknowledgements go out even while more wait.
constexpr uint32_t DATAGRAMS_PER_ACK_FLUSH = 16;
// Also bounds how long an idle receive thread takes to notice that running was cleared.
constexpr int RECEIVE_POLL_MS = 10;
// Pongs and out-of-band messages waiting for the application: anyone may
// send them, from any number of ports, so past this they are dropped
// until the application has read some.
constexpr uint32_t MAX_QUEUED_OFFLINE_PACKETS = 1024;
// ID_TIMESTAMP and the 64-bit clock before the identifier it stamps.
constexpr uint32_t STAMPED_IDENTIFIER_OFFSET = 9;

// The events and refusals only this peer reports. Sent by another system
// they would speak for this one (a forged ID_CONNECTION_LOST ends a player
// in the application while the connection stands), so they never travel:
// not as messages, not behind a time-stamp, not out of band.
bool IsTransportEvent(uint8_t identifier)
{
    // A range test: an identifier added between these two in the enumeration becomes one that
    // cannot be sent.
    return (identifier >= ID_CONNECTION_REQUEST_ACCEPTED && identifier <= ID_INVALID_PASSWORD) ||
           identifier == ID_UNCONNECTED_PONG || identifier == ID_INCOMPATIBLE_PROTOCOL_VERSION;
}

// Reads data[0] unconditionally, so the caller must pass at least one byte. In a stamped message
// byte 0 is ID_TIMESTAMP, bytes 1 to 8 hold the clock and byte 9 the real identifier, so ten bytes
// are the shortest that can carry one.
bool CarriesTransportEvent(const uint8_t* data, uint32_t length)
{
    if (IsTransportEvent(data[0])) {
        return true;
    }
    return data[0] == ID_TIMESTAMP && length > STAMPED_IDENTIFIER_OFFSET &&
           IsTransportEvent(data[STAMPED_IDENTIFIER_OFFSET]);
}

// Aims at five pings within one time-out, kept between 100 and 1000 ms: a time-out of 3000 gives
// 600, one of 300 gives 100 instead of 60, one of 10000 gives 1000 instead of 2000.
NetTime PingIntervalMs(NetTime timeoutMs)
{
    return std::clamp<NetTime>(timeoutMs / 5, 100, 1000);
}

NetGuid MakeRandomGuid()
{
    std::random_device device;
    NetGuid guid;
    // Drawn again if it happens to equal the unassigned value, which stands for "no system" in
    // lookups.
    do {
        for (uint32_t& part : guid.g) {
            part = uint32_t(device());
        }
    } while (guid.IsUnassigned());
    return guid;
}

void WriteMagic(CBitStream& stream)
{
    stream.Write(OFFLINE_MAGIC, sizeof(OFFLINE_MAGIC));
}

// Consumes the marker from the stream. A datagram that is too short fails in the same way as one
// with other bytes, and the callers drop both without an answer.
bool ReadMagic(CBitStream& stream)
{
    uint8_t magic[sizeof(OFFLINE_MAGIC)];
    return stream.Read(magic, sizeof(magic)) && std::memcmp(magic, OFFLINE_MAGIC, sizeof(magic)) == 0;
}

// The data is zeroed, and null for length 0. FreePacket is the counterpart and relies on the array
// form of new used here.
Packet* NewPacket(uint32_t length)
{
    Packet* packet = new Packet;
    packet->length = length;
    packet->bitSize = length * 8;
    packet->data = length > 0 ? new uint8_t[length]() : nullptr;
    return packet;
}

// Copies the bytes, so the caller's buffer may go away while the packet waits in the queue.
Packet* MakePacket(const uint8_t* data, uint32_t length, const SystemAddress& address, const NetGuid& guid,
                   uint16_t systemIndex)
{
    Packet* packet = NewPacket(length);
    if (length > 0) {
        std::memcpy(packet->data, data, length);
    }
    packet->systemAddress = address;
    packet->guid = guid;
    packet->systemIndex = systemIndex;
    return packet;
}

void FreePacket(Packet* packet)
{
    if (packet != nullptr) {
        delete[] packet->data;
        delete packet;
    }
}

// Expects state.lock to be held, as do the other helpers here that take the state, except
// HandleDatagram and the two thread loops, which lock it themselves.
void QueueItem(SNetPeerState& state, const SIncomingItem& item)
{
    state.incoming.push_back(item);
}

// False (nothing queued) when the offline share of the queue is full.
bool QueueOfflineItem(SNetPeerState& state, SIncomingItem& item)
{
    // On false the packet still belongs to the caller, which has to free it.
    if (state.offlineQueued >= MAX_QUEUED_OFFLINE_PACKETS) {
        return false;
    }
    // The mark tells Receive to lower offlineQueued again when it takes the item out; without it
    // the count would only grow and the share would stay full.
    item.offline = true;
    ++state.offlineQueued;
    QueueItem(state, item);
    return true;
}

// Queues a one-byte packet together with the hook that announces it, so plug-ins hear of the event
// just before the packet is offered to them. Everything is copied from the connection, so the
// caller may reset its slot right afterwards.
void QueueEvent(SNetPeerState& state, uint8_t identifier, const SNetConnection& connection, uint16_t index,
                ENetHook hook, ConnectionCloseReason reason = LCR_CLOSED_BY_USER)
{
    SIncomingItem item;
    item.packet = MakePacket(&identifier, 1, connection.address, connection.guid, index);
    item.hook = hook;
    item.isIncoming = connection.incoming;
    item.reason = reason;
    item.address = connection.address;
    item.guid = connection.guid;
    QueueItem(state, item);
}

// Returns -1 for an unknown socket, which includes every index once Shutdown has emptied the list;
// otherwise the layer's own result, which Ping and SendOutOfBand read as 0 for success.
int SendRaw(SNetPeerState& state, uint32_t socketIndex, const uint8_t* bytes, uint32_t length,
            const SystemAddress& address)
{
    if (socketIndex >= state.sockets.size()) {
        return -1;
    }
    return state.layer->SendTo(state.sockets[socketIndex], bytes, length, address.binaryAddress, address.port);
}

int SendStream(SNetPeerState& state, uint32_t socketIndex, const CBitStream& stream, const SystemAddress& address)
{
    return SendRaw(state, socketIndex, stream.GetData(), stream.GetNumberOfBytesUsed(), address);
}

// Finds a connection in whatever state it is, also one awaiting confirmation or closing, so
// callers that need a usable one must check the state themselves. -1 means none.
int FindConnection(const SNetPeerState& state, const SystemAddress& address)
{
    for (size_t index = 0; index < state.slots.size(); ++index) {
        if (state.slots[index] && state.slots[index]->address == address) {
            return int(index);
        }
    }
    return -1;
}

// Counts unconfirmed and closing connections too, so an accepted requester takes up a place before
// its first datagram arrives.
uint32_t CountIncoming(const SNetPeerState& state)
{
    uint32_t count = 0;
    for (const auto& slot : state.slots) {
        if (slot && slot->incoming) {
            ++count;
        }
    }
    return count;
}

// The index found here becomes the connection's systemIndex and stays so for its lifetime, since
// the slots are not moved. -1 means full.
int FindFreeSlot(const SNetPeerState& state)
{
    for (size_t index = 0; index < state.slots.size(); ++index) {
        if (!state.slots[index]) {
            return int(index);
        }
    }
    return -1;
}

// Fills the given slot, replacing what was there. The state field is not set here: an accepted
// request is confirmed by its first datagram, an outgoing connection by ConfirmOutgoing.
SNetConnection* CreateConnection(SNetPeerState& state, int slot, const SystemAddress& address,
                                 const NetGuid& guid, uint32_t socketIndex, bool incoming, NetTime now)
{
    auto connection = std::make_unique<SNetConnection>();
    connection->address = address;
    connection->guid = guid;
    connection->socketIndex = socketIndex;
    connection->incoming = incoming;
    connection->createdTime = now;
    // Starting both clocks now keeps a new connection from timing out or pinging in the very next
    // update pass.
    connection->lastReceiveTime = now;
    connection->lastPingTime = now;
    connection->timeoutMs = state.defaultTimeoutMs;
    SNetPeerState* statePtr = &state;
    // The callbacks hold copies of the address and socket index and a plain pointer to the state,
    // not a reference to the connection, which moves into its slot below.
    connection->reliability = std::make_unique<CReliabilityLayer>(
        [statePtr, socketIndex, address](const uint8_t* bytes, uint32_t length) {
            return SendRaw(*statePtr, socketIndex, bytes, length, address);
        },
        [statePtr, address](const SInternalPacketInfo& info, uint32_t frameNumber, bool isSend) {
            // The reliability layer is driven with state.lock held, so a plug-in is called here
            // under both locks. Calling back into a peer method that locks would block the thread
            // for good, as the mutexes are not recursive.
            std::lock_guard<std::mutex> hold(statePtr->pluginLock);
            for (CNetPlugin* plugin : statePtr->plugins) {
                plugin->OnInternalPacket(info, frameNumber, address, GetNetTimeMs(), isSend);
            }
        });
    state.slots[size_t(slot)] = std::move(connection);
    return state.slots[size_t(slot)].get();
}

// Bypasses the identifier checks of Send, which would refuse the transport's own messages. It only
// queues; a later Flush puts the bytes on the wire.
void QueueInternal(SNetConnection& connection, const CBitStream& stream, PacketPriority priority,
                   PacketReliability reliability, uint8_t channel, NetTime now)
{
    connection.reliability->QueueMessage(stream.GetData(), stream.GetNumberOfBytesUsed(), priority, reliability,
                                         channel, now);
}

void SendConnectionRequest(SNetPeerState& state, const SConnectAttempt& attempt)
{
    CBitStream stream;
    stream.Write(uint8_t(ID_CONNECTION_REQUEST));
    WriteMagic(stream);
    stream.Write(PROTOCOL_VERSION);
    stream.Write(state.guid);
    // The length travels in one byte, which is why Connect refuses passwords longer than 255.
    stream.Write(uint8_t(attempt.password.size()));
    stream.Write(reinterpret_cast<const uint8_t*>(attempt.password.data()), uint32_t(attempt.password.size()));
    SendStream(state, attempt.socketIndex, stream, attempt.address);
}

void SendConnectionReply(SNetPeerState& state, uint32_t socketIndex, const SystemAddress& to, uint8_t result)
{
    CBitStream stream;
    stream.Write(uint8_t(ID_OPEN_CONNECTION_REPLY));
    WriteMagic(stream);
    stream.Write(result);
    stream.Write(state.guid);
    // Tells the requester the address it is seen under; it keeps this as its externalId.
    stream.Write(to);
    SendStream(state, socketIndex, stream, to);
}

// Decides on a request in a fixed order: malformed ones are dropped in silence, then come version,
// an existing connection from that address, password and room. Apart from the malformed ones, each
// outcome sends a reply, so the requester need not wait for its attempts to run out.
void HandleConnectionRequest(SNetPeerState& state, CBitStream& stream, const SystemAddress& from,
                             uint32_t socketIndex, NetTime now)
{
    uint8_t version = 0;
    NetGuid guid;
    uint8_t passwordLength = 0;
    if (!ReadMagic(stream) || !stream.Read(version) || !stream.Read(guid) || !stream.Read(passwordLength)) {
        return;
    }
    std::string password(passwordLength, '\0');
    // Fails when fewer bytes follow than the length byte announced.
    if (!stream.Read(reinterpret_cast<uint8_t*>(password.data()), passwordLength)) {
        return;
    }
    if (version != PROTOCOL_VERSION) {
        SendConnectionReply(state, socketIndex, from, ID_INCOMPATIBLE_PROTOCOL_VERSION);
        return;
    }
    const int existing = FindConnection(state, from);
    if (existing >= 0) {
        SNetConnection& connection = *state.slots[size_t(existing)];
        const bool sameRequester = connection.guid == guid;
        // Another GUID from the same address, or a connection that is just closing, must not take
        // over the existing slot.
        if (!sameRequester || connection.state == ENetConnectionState::Disconnecting) {
            SendConnectionReply(state, socketIndex, from, ID_ALREADY_CONNECTED);
            return;
        }
        // Our reply was lost or crossed a second request, or the system we
        // connected to asked for us at the same moment: the connection
        // stands, answer once more.
        if ((connection.incoming && connection.state == ENetConnectionState::AwaitingConfirm) ||
            now < connection.createdTime + REQUEST_REPEAT_GRACE_MS) {
            SendConnectionReply(state, socketIndex, from, ID_CONNECTION_REQUEST_ACCEPTED);
            return;
        }
        // The requester asks again long after: it has forgotten the
        // connection, whose numbering it no longer shares. Start afresh.
        QueueEvent(state, ID_CONNECTION_LOST, connection, uint16_t(existing), ENetHook::ClosedConnection,
                   LCR_CONNECTION_LOST);
        // The event is queued first because it copies from the connection; after the reset the
        // reference above dangles.
        state.slots[size_t(existing)].reset();
        // The same slot is used again, so no search for room is needed, and the application reads
        // the loss before the news of the new connection.
        CreateConnection(state, existing, from, guid, socketIndex, true, now);
        SendConnectionReply(state, socketIndex, from, ID_CONNECTION_REQUEST_ACCEPTED);
        return;
    }
    // An exact comparison including the length; with no password set, only an empty one matches.
    if (password != state.incomingPassword) {
        SendConnectionReply(state, socketIndex, from, ID_INVALID_PASSWORD);
        return;
    }
    const int slot = FindFreeSlot(state);
    // Two separate limits: with 8 slots and 4 incoming allowed, the fifth requester is refused
    // although slots are free for outgoing connections.
    if (slot < 0 || CountIncoming(state) >= state.maxIncoming) {
        SendConnectionReply(state, socketIndex, from, ID_NO_FREE_INCOMING_CONNECTIONS);
        return;
    }
    // Nothing is reported to the application yet. ID_NEW_INCOMING_CONNECTION waits for the first
    // connected datagram, which shows that the requester received the acceptance.
    CreateConnection(state, slot, from, guid, socketIndex, true, now);
    SendConnectionReply(state, socketIndex, from, ID_CONNECTION_REQUEST_ACCEPTED);
}

// Our attempt was accepted: the connection is up. Its first datagram
// confirms it to the other side and tells it how it is seen from here.
void ConfirmOutgoing(SNetPeerState& state, SNetConnection& connection, int slot, const SystemAddress& external,
                     NetTime now)
{
    connection.state = ENetConnectionState::Connected;
    // Matters for a crossed connection, which began as an incoming one: from here on it no longer
    // counts against the incoming limit.
    connection.incoming = false;
    connection.externalId = external;
    CBitStream confirm;
    confirm.Write(ID_CONNECTION_CONFIRM);
    confirm.Write(connection.address);
    QueueInternal(connection, confirm, IMMEDIATE_PRIORITY, RELIABLE, 0, now);
    // Flushed at once rather than in the next update pass, since the other side keeps the
    // connection unconfirmed until a datagram arrives.
    connection.reliability->Flush(now);

    SIncomingItem item;
    CBitStream accepted;
    // The application reads the identifier, then its own address as the other side sees it, then
    // the slot number.
    accepted.Write(uint8_t(ID_CONNECTION_REQUEST_ACCEPTED));
    accepted.Write(external);
    accepted.Write(uint16_t(slot));
    item.packet = MakePacket(accepted.GetData(), accepted.GetNumberOfBytesUsed(), connection.address, connection.guid,
                             uint16_t(slot));
    item.hook = ENetHook::NewConnection;
    item.isIncoming = false;
    item.address = connection.address;
    item.guid = connection.guid;
    QueueItem(state, item);
}

// Ends one of our attempts. The attempt is removed whatever the result, then the reply leads to
// one of four ends: a crossed connection confirmed, a crossed one already up, a failure reported,
// or a new connection made.
void HandleConnectionReply(SNetPeerState& state, CBitStream& stream, const SystemAddress& from, NetTime now)
{
    uint8_t result = 0;
    NetGuid guid;
    SystemAddress external;
    if (!ReadMagic(stream) || !stream.Read(result) || !stream.Read(guid) || !stream.Read(external)) {
        return;
    }
    auto attempt = std::find_if(state.attempts.begin(), state.attempts.end(),
                                [&from](const SConnectAttempt& a) { return a.address == from; });
    // A reply nobody is waiting for, such as a second answer to a repeated request, is dropped.
    if (attempt == state.attempts.end()) {
        return;
    }
    // Copied out before the erase invalidates the iterator.
    const uint32_t socketIndex = attempt->socketIndex;
    state.attempts.erase(attempt);

    // Both sides asked at once (two players told to connect through a
    // proxy): each accepted the other's request before its own was
    // answered. The connection that request made here is the one
    // connection; confirmed now, it waits for nothing from the other side,
    // which does the same with ours.
    const int crossed = FindConnection(state, from);
    if (result == ID_CONNECTION_REQUEST_ACCEPTED && crossed >= 0) {
        SNetConnection& connection = *state.slots[size_t(crossed)];
        if (connection.incoming && connection.guid == guid &&
            connection.state == ENetConnectionState::AwaitingConfirm) {
            ConfirmOutgoing(state, connection, crossed, external, now);
            return;
        }
    }

    // Never placed in a slot: it only carries address and GUID to QueueEvent if the attempt
    // failed.
    SNetConnection refused;
    refused.address = from;
    refused.guid = guid;
    const int slot = FindFreeSlot(state);

    // Crossed too, but the other side confirmed first: the connection its
    // request made here is up already, and our attempt succeeded with it.
    if (result == ID_CONNECTION_REQUEST_ACCEPTED && crossed >= 0 && state.slots[size_t(crossed)]->incoming &&
        state.slots[size_t(crossed)]->guid == guid &&
        state.slots[size_t(crossed)]->state == ENetConnectionState::Connected) {
        SNetConnection& connection = *state.slots[size_t(crossed)];
        connection.externalId = external;
        CBitStream accepted;
        accepted.Write(uint8_t(ID_CONNECTION_REQUEST_ACCEPTED));
        accepted.Write(external);
        accepted.Write(uint16_t(crossed));
        // No hook is set, because ID_NEW_INCOMING_CONNECTION has announced this connection to the
        // plug-ins already; the application just gets the answer to its Connect.
        SIncomingItem item;
        item.packet = MakePacket(accepted.GetData(), accepted.GetNumberOfBytesUsed(), from, guid, uint16_t(crossed));
        QueueItem(state, item);
        return;
    }
    if (result != ID_CONNECTION_REQUEST_ACCEPTED || slot < 0 || FindConnection(state, from) >= 0) {
        uint8_t identifier = result;
        // An acceptance that reaches this point found no free slot or an unfitting connection at
        // that address, so the attempt counts as failed. Of the other results only the listed
        // refusals are passed on; a different byte from the network becomes a plain failure
        // instead of an arbitrary identifier.
        if (result == ID_CONNECTION_REQUEST_ACCEPTED) {
            identifier = ID_CONNECTION_ATTEMPT_FAILED;
        } else if (result != ID_ALREADY_CONNECTED && result != ID_NO_FREE_INCOMING_CONNECTIONS &&
                   result != ID_INVALID_PASSWORD && result != ID_INCOMPATIBLE_PROTOCOL_VERSION &&
                   result != ID_CONNECTION_BANNED) {
            identifier = ID_CONNECTION_ATTEMPT_FAILED;
        }
        QueueEvent(state, identifier, refused, UNASSIGNED_SYSTEM_INDEX, ENetHook::FailedAttempt);
        return;
    }
    SNetConnection* connection = CreateConnection(state, slot, from, guid, socketIndex, false, now);
    ConfirmOutgoing(state, *connection, slot, external, now);
}

// Answers a ping without making a connection. The time is sent back untouched, so the sender can
// work out the round trip from its own clock alone.
void HandleUnconnectedPing(SNetPeerState& state, CBitStream& stream, uint8_t identifier, const SystemAddress& from,
                           uint32_t socketIndex)
{
    uint64_t time = 0;
    if (!stream.Read(time) || !ReadMagic(stream)) {
        return;
    }
    // This variant asks for an answer only from peers with room, so a full one stays silent.
    if (identifier == ID_UNCONNECTED_PING_OPEN_CONNECTIONS &&
        (CountIncoming(state) >= state.maxIncoming || FindFreeSlot(state) < 0)) {
        return;
    }
    CBitStream pong;
    pong.Write(uint8_t(ID_UNCONNECTED_PONG));
    pong.Write(time);
    WriteMagic(pong);
    pong.Write(state.guid);
    pong.Write(state.offlinePingResponse.data(), uint32_t(state.offlinePingResponse.size()));
    SendStream(state, socketIndex, pong, from);
}

// Rebuilds the pong for the application: the marker is checked and left out, and the GUID moves
// from the data into the packet's guid field.
void HandleUnconnectedPong(SNetPeerState& state, CBitStream& stream, const SystemAddress& from)
{
    uint64_t time = 0;
    NetGuid guid;
    if (!stream.Read(time) || !ReadMagic(stream) || !stream.Read(guid)) {
        return;
    }
    // The application sees the identifier, the ping's time, then the response.
    const uint32_t responseBytes = stream.GetNumberOfUnreadBits() / 8;
    CBitStream packet;
    packet.Write(uint8_t(ID_UNCONNECTED_PONG));
    packet.Write(time);
    std::vector<uint8_t> response(responseBytes);
    stream.Read(response.data(), responseBytes);
    packet.Write(response.data(), responseBytes);
    SIncomingItem item;
    item.packet = MakePacket(packet.GetData(), packet.GetNumberOfBytesUsed(), from, guid, UNASSIGNED_SYSTEM_INDEX);
    if (!QueueOfflineItem(state, item)) {
        FreePacket(item.packet);
    }
}

// On the wire the message's first byte comes ahead of GUID and marker, the rest behind them. This
// puts it together again: five bytes sent arrive as one identifier and four remaining bytes, so
// restBytes is 4 and data holds 5.
void HandleOutOfBand(SNetPeerState& state, CBitStream& stream, const SystemAddress& from)
{
    uint8_t identifier = 0;
    NetGuid guid;
    if (!stream.Read(identifier) || !stream.Read(guid) || !ReadMagic(stream)) {
        return;
    }
    const uint32_t restBytes = stream.GetNumberOfUnreadBits() / 8;
    std::vector<uint8_t> data(restBytes + 1);
    data[0] = identifier;
    stream.Read(data.data() + 1, restBytes);
    // Tested after rebuilding, since a time-stamped identifier lies in the part behind the marker.
    if (CarriesTransportEvent(data.data(), uint32_t(data.size()))) {
        return;
    }
    SIncomingItem item;
    item.packet = MakePacket(data.data(), uint32_t(data.size()), from, guid, UNASSIGNED_SYSTEM_INDEX);
    if (!QueueOfflineItem(state, item)) {
        FreePacket(item.packet);
    }
}

// A message the reliability layer delivered. False when it ended the
// connection (the rest of the datagram is dropped with it).
bool HandleDelivered(SNetPeerState& state, int slot, std::vector<uint8_t>& message, NetTime now)
{
    // The notice case below resets this slot, so the reference must not be used after that.
    SNetConnection& connection = *state.slots[size_t(slot)];
    const uint8_t identifier = message[0];
    if (identifier >= ID_OUT_OF_BAND_INTERNAL) {
        // Only the message is dropped; true keeps the connection and the rest of the datagram.
        if (CarriesTransportEvent(message.data(), uint32_t(message.size()))) {
            return true;
        }
        SIncomingItem item;
        item.packet = MakePacket(message.data(), uint32_t(message.size()), connection.address, connection.guid,
                                 uint16_t(slot));
        QueueItem(state, item);
        return true;
    }
    CBitStream stream(message.data(), uint32_t(message.size()));
    stream.IgnoreBytes(1);
    switch (identifier) {
        case ID_CONNECTED_PING: {
            uint64_t time = 0;
            if (stream.Read(time)) {
                CBitStream pong;
                pong.Write(uint8_t(ID_CONNECTED_PONG));
                pong.Write(time);
                pong.Write(uint64_t(now));
                // Sent by the flush that follows the datagram, as the connection has been marked
                // dirty.
                QueueInternal(connection, pong, IMMEDIATE_PRIORITY, UNRELIABLE, 0, now);
            }
            return true;
        }
        case ID_CONNECTED_PONG: {
            uint64_t time = 0;
            // A time ahead of our clock cannot be an echo of our ping, and subtracting it would
            // give a meaningless round trip.
            if (stream.Read(time) && time <= now) {
                // The latest sample replaces the former one without averaging; the cap keeps the
                // value within an int.
                connection.pingMs = int(std::min<NetTime>(now - time, 1000000));
            }
            return true;
        }
        // The accepting side learns here how it is seen from outside; the requesting side learned
        // it from the reply.
        case ID_CONNECTION_CONFIRM: {
            SystemAddress external;
            if (stream.Read(external)) {
                connection.externalId = external;
            }
            return true;
        }
        case ID_DISCONNECTION_NOTICE: {
            // Acknowledge the notice before forgetting the connection, or the
            // sender would wait for its acknowledgement in vain.
            connection.reliability->Flush(now);
            // Queued before the reset because the event copies address and GUID from the
            // connection.
            QueueEvent(state, ID_DISCONNECTION_NOTIFICATION, connection, uint16_t(slot), ENetHook::ClosedConnection,
                       LCR_DISCONNECTION_NOTIFICATION);
            state.slots[size_t(slot)].reset();
            return false;
        }
        // An internal identifier without a case is ignored and does not end the connection.
        default:
            return true;
    }
}

// Takes one datagram of an established or just accepted connection: feeds it to the reliability
// layer, then handles the messages that layer released, which may be none or several.
void HandleConnectedDatagram(SNetPeerState& state, const uint8_t* data, uint32_t length, const SystemAddress& from,
                             NetTime now)
{
    // Traffic from an address without a connection gets no answer.
    const int slot = FindConnection(state, from);
    if (slot < 0) {
        return;
    }
    SNetConnection& connection = *state.slots[size_t(slot)];
    std::vector<std::vector<uint8_t>> delivered;
    // A datagram the layer rejects does not refresh lastReceiveTime, so it cannot keep a dead
    // connection alive or confirm a new one.
    if (!connection.reliability->ProcessDatagram(data, length, now, delivered)) {
        return;
    }
    connection.lastReceiveTime = now;
    // Leaves the acknowledgement to the receive thread's next flush, so several datagrams can
    // share one.
    connection.dirty = true;
    // Any accepted datagram confirms, not just one with the confirm message, which may still be
    // lost and resent. The event is queued ahead of the messages below, so the application hears
    // of the system before it reads its data.
    if (connection.state == ENetConnectionState::AwaitingConfirm) {
        connection.state = ENetConnectionState::Connected;
        QueueEvent(state, ID_NEW_INCOMING_CONNECTION, connection, uint16_t(slot), ENetHook::NewConnection);
    }
    for (auto& message : delivered) {
        // After false the slot is empty and the connection reference dangles, so the remaining
        // messages must not be touched.
        if (!HandleDelivered(state, slot, message, now)) {
            return;
        }
    }
}

// With onlyDirty set, just the connections that owe an acknowledgement or have messages queued are
// flushed; resends on the others wait for UpdateLocked.
void FlushConnections(SNetPeerState& state, NetTime now, bool onlyDirty)
{
    for (auto& slot : state.slots) {
        if (slot && (!onlyDirty || slot->dirty || slot->reliability->HasQueuedMessages())) {
            slot->dirty = false;
            slot->reliability->Flush(now);
        }
    }
}

// Connection attempts, time-outs, pings and resends: the update thread's pass.
void UpdateLocked(SNetPeerState& state, NetTime now)
{
    // Connect sent the first request itself and set sentCount to 1. With three attempts 500 ms
    // apart, requests leave at 0, 500 and 1000, and the failure is reported at about 1500, so the
    // last one also gets its full interval.
    for (auto attempt = state.attempts.begin(); attempt != state.attempts.end();) {
        if (now < attempt->nextSendTime) {
            ++attempt;
            continue;
        }
        if (attempt->sentCount < attempt->attemptCount) {
            SendConnectionRequest(state, *attempt);
            attempt->sentCount += 1;
            attempt->nextSendTime = now + attempt->intervalMs;
            ++attempt;
            continue;
        }
        SNetConnection failed;
        failed.address = attempt->address;
        QueueEvent(state, ID_CONNECTION_ATTEMPT_FAILED, failed, UNASSIGNED_SYSTEM_INDEX, ENetHook::FailedAttempt);
        attempt = state.attempts.erase(attempt);
    }

    for (size_t index = 0; index < state.slots.size(); ++index) {
        auto& slot = state.slots[index];
        if (!slot) {
            continue;
        }
        SNetConnection& connection = *slot;
        if (connection.state == ENetConnectionState::AwaitingConfirm) {
            // Dropped without an event, since the application was never told of this connection.
            if (now >= connection.createdTime + std::min(CONFIRM_TIMEOUT_MS, connection.timeoutMs)) {
                slot.reset();
            }
            continue;
        }
        if (connection.state == ENetConnectionState::Disconnecting) {
            // Keeps resending the disconnection notice while its acknowledgement is outstanding.
            connection.reliability->Flush(now);
            // No event here either: CloseConnection queued the hook when the closing began.
            if (!connection.reliability->HasUnfinishedSends() || now >= connection.disconnectDeadline) {
                slot.reset();
            }
            continue;
        }
        // Measured from the last accepted datagram. The pings below make a living peer answer, so
        // an idle connection does not run into this.
        if (now >= connection.lastReceiveTime + connection.timeoutMs) {
            QueueEvent(state, ID_CONNECTION_LOST, connection, uint16_t(index), ENetHook::ClosedConnection,
                       LCR_CONNECTION_LOST);
            slot.reset();
            continue;
        }
        if (now >= connection.lastPingTime + PingIntervalMs(connection.timeoutMs)) {
            connection.lastPingTime = now;
            CBitStream ping;
            ping.Write(uint8_t(ID_CONNECTED_PING));
            ping.Write(uint64_t(now));
            // Unreliable, because a lost ping needs no resend: the next one follows within a
            // second.
            QueueInternal(connection, ping, IMMEDIATE_PRIORITY, UNRELIABLE, 0, now);
        }
        // The flush below carries the acknowledgements too, so the receive thread has nothing left
        // to do for this connection.
        connection.dirty = false;
        connection.reliability->Flush(now);
    }
}

// Entry point for each datagram, from the receive thread or from ProcessNetworkDatagram. It holds
// state.lock for the whole handling, so handlers run one at a time and must not call peer methods
// that lock.
void HandleDatagram(SNetPeerState& state, uint32_t binaryAddress, uint16_t port, const uint8_t* data,
                    uint32_t length, uint32_t socketIndex)
{
    if (data == nullptr || length == 0) {
        return;
    }
    SystemAddress from;
    from.binaryAddress = binaryAddress;
    from.port = port;
    const NetTime now = GetNetTimeMs();
    std::lock_guard<std::mutex> hold(state.lock);
    // Shutdown empties the socket list, so a datagram handed in after it changes nothing.
    if (socketIndex >= state.sockets.size()) {
        return;
    }
    // The first byte separates the two kinds of traffic: this value goes to a connection's
    // reliability layer, the rest are offline messages that need no connection.
    if (data[0] == ID_DATAGRAM) {
        HandleConnectedDatagram(state, data, length, from, now);
        return;
    }
    CBitStream stream(data, length);
    uint8_t identifier = 0;
    stream.Read(identifier);
    switch (identifier) {
        case ID_CONNECTION_REQUEST:
            HandleConnectionRequest(state, stream, from, socketIndex, now);
            break;
        case ID_OPEN_CONNECTION_REPLY:
            HandleConnectionReply(state, stream, from, now);
            break;
        case ID_UNCONNECTED_PING:
        case ID_UNCONNECTED_PING_OPEN_CONNECTIONS:
            HandleUnconnectedPing(state, stream, identifier, from, socketIndex);
            break;
        case ID_UNCONNECTED_PONG:
            HandleUnconnectedPong(state, stream, from);
            break;
        case ID_OUT_OF_BAND_INTERNAL:
            HandleOutOfBand(state, stream, from);
            break;
        default:
            // Noise or another protocol on the port: nothing to answer.
            break;
    }
}

// The receive thread's sink: it reaches the peer's state without a virtual
// call on the peer, which may be in its destructor while the thread winds down.
class CStateSink : public INetDatagramSink
{
public:
    explicit CStateSink(SNetPeerState* state) : m_State(state) {}
    void ProcessNetworkDatagram(uint32_t binaryAddress, uint16_t port, const uint8_t* data, uint32_t length,
                                uint32_t socketIndex) override
    {
        HandleDatagram(*m_State, binaryAddress, port, data, length, socketIndex);
    }

private:
    // Borrowed; the state owns this sink and is kept until after Shutdown has joined the thread
    // that uses it.
    SNetPeerState* m_State;
};

// Waits for datagrams, has the layer hand them to the sink and flushes acknowledgements in
// batches. state.lock must not be held around RecvFrom, because the sink takes it.
void ReceiveLoop(SNetPeerState* state, INetDatagramSink* sink)
{
    std::vector<pollfd> fds;
    {
        // Copied once: the set of sockets does not change while the thread runs. The order is
        // kept, so an index into fds is also the socketIndex that replies are sent from.
        std::lock_guard<std::mutex> hold(state->lock);
        for (NetSocket socket : state->sockets) {
            pollfd entry{};
            entry.fd = socket;
            entry.events = POLLIN;
            fds.push_back(entry);
        }
    }
    // Datagrams read since the last flush. While it is above zero the poll does not wait, so
    // acknowledgements are not held back by an idle socket.
    uint32_t sinceFlush = 0;
    while (state->running.load()) {
        // Waiting on the sockets keeps delivery quick; a socket that cannot
        // be polled is read directly (the layer's RecvFrom sleeps when idle).
        const int ready = poll(fds.data(), nfds_t(fds.size()), sinceFlush > 0 ? 0 : RECEIVE_POLL_MS);
        uint32_t read = 0;
        for (size_t index = 0; index < fds.size(); ++index) {
            const bool pollable = ready >= 0 && (fds[index].revents & POLLNVAL) == 0;
            // An error condition is read as well, so RecvFrom gets to collect it.
            if (pollable && (fds[index].revents & (POLLIN | POLLERR)) == 0) {
                continue;
            }
            int error = 0;
            if (state->layer->RecvFrom(fds[index].fd, sink, &error, uint32_t(index)) == 1) {
                ++read;
            }
        }
        // After a burst of three, the next pass reads nothing and flushes; under a steady stream
        // from one socket the flush comes with the sixteenth datagram.
        sinceFlush += read;
        // Acknowledge once the sockets are drained, or every few datagrams
        // under a steady stream.
        if (sinceFlush > 0 && (read == 0 || sinceFlush >= DATAGRAMS_PER_ACK_FLUSH)) {
            std::lock_guard<std::mutex> hold(state->lock);
            FlushConnections(*state, GetNetTimeMs(), true);
            sinceFlush = 0;
        }
    }
}

void UpdateLoop(SNetPeerState* state)
{
    NetTime lastPass = 0;
    // Held for the whole loop except inside wait_for, which releases it while sleeping; the other
    // threads get their turn there.
    std::unique_lock<std::mutex> hold(state->lock);
    while (state->running.load()) {
        const NetTime now = GetNetTimeMs();
        // Full passes are at least threadSleepMs apart. A wake-up in between only flushes: with a
        // sleep of 30, a Send 10 ms after a pass goes out at once, while time-outs and resends
        // wait for a later round.
        if (now >= lastPass + NetTime(state->threadSleepMs)) {
            lastPass = now;
            UpdateLocked(*state, now);
        } else if (state->sendsWaiting) {
            FlushConnections(*state, now, true);
        }
        // Cleared under the lock after the flush, so no Send can slip in between and be forgotten.
        state->sendsWaiting = false;
        // The predicate is tested before sleeping, so a stop or a send flagged earlier is not
        // missed, and a spurious wake-up goes back to sleep.
        state->wake.wait_for(hold, std::chrono::milliseconds(state->threadSleepMs),
                             [state] { return state->sendsWaiting || !state->running.load(); });
    }
}

} // namespace

// The layer is borrowed; null is noticed by Startup. The GUID is drawn once and stays the same
// across Shutdown and a new Startup.
CNetPeer::CNetPeer(INetSocketLayer* socketLayer) : m_State(std::make_unique<SNetPeerState>())
{
    m_State->layer = socketLayer;
    m_State->guid = MakeRandomGuid();
}

// Shutdown comes first, so both threads have ended before the state goes. A block time of 0 sends
// no disconnection notices.
CNetPeer::~CNetPeer()
{
    Shutdown(0);
    std::vector<CNetPlugin*> plugins;
    {
        std::lock_guard<std::mutex> hold(m_State->pluginLock);
        plugins.swap(m_State->plugins);
    }
    for (CNetPlugin* plugin : plugins) {
        // Plug-ins may outlive the peer; they lose their pointer to it but get no OnDetach here.
        plugin->m_Peer = nullptr;
    }
}

// Opens the sockets, resets the state, then starts the threads. It is all or nothing: a socket
// that fails to bind closes those opened before it and leaves the peer inactive.
StartupResult CNetPeer::Startup(uint32_t maxConnections, int32_t threadSleepMs,
                                const SSocketDescriptor* descriptors, uint32_t descriptorCount)
{
    SNetPeerState& state = *m_State;
    if (state.active.load()) {
        return NET_ALREADY_STARTED;
    }
    if (state.layer == nullptr) {
        return NET_NO_SOCKET_LAYER;
    }
    if (descriptors == nullptr || descriptorCount == 0) {
        return NET_INVALID_SOCKET_DESCRIPTORS;
    }
    // Slot numbers are 16-bit system indexes, and this limit keeps the highest one below the value
    // that means "unassigned".
    if (maxConnections == 0 || maxConnections > UNASSIGNED_SYSTEM_INDEX) {
        return NET_INVALID_MAX_CONNECTIONS;
    }
    std::vector<NetSocket> sockets;
    std::vector<SystemAddress> addresses;
    for (uint32_t index = 0; index < descriptorCount; ++index) {
        const SSocketDescriptor& descriptor = descriptors[index];
        // One byte longer than the descriptor's field, so a host that fills the field completely
        // still ends in a zero.
        char host[sizeof(descriptor.hostAddress) + 1] = {};
        std::memcpy(host, descriptor.hostAddress, sizeof(descriptor.hostAddress));
        const NetSocket socket = state.layer->CreateBoundSocket(descriptor.port, host[0] != '\0' ? host : nullptr);
        if (socket == INVALID_NET_SOCKET) {
            for (NetSocket opened : sockets) {
                state.layer->CloseSocket(opened);
            }
            return NET_SOCKET_FAILED_TO_BIND;
        }
        // The address the socket is bound to: the layer may have replaced the
        // descriptor's (a forced local address). Any address reads as loop-back.
        SystemAddress address;
        uint32_t boundAddress = 0;
        uint16_t boundPort = 0;
        if (NetGetLocalAddress(socket, &boundAddress, &boundPort) && boundAddress != 0) {
            address.binaryAddress = boundAddress;
        } else if (host[0] == '\0' || !address.FromDotted(host, 0) || address.binaryAddress == 0) {
            address.FromDotted("127.0.0.1", 0);
        }
        // Asked of the layer, as the port in use may differ from the one in the descriptor.
        address.port = state.layer->GetLocalPort(socket);
        sockets.push_back(socket);
        addresses.push_back(address);
    }
    {
        std::lock_guard<std::mutex> hold(state.lock);
        state.sockets = sockets;
        state.socketAddresses = addresses;
        state.slots.clear();
        // The number of slots is fixed until Shutdown, so slot numbers given to the application
        // stay valid.
        state.slots.resize(maxConnections);
        state.maxConnections = maxConnections;
        state.attempts.clear();
        // A sleep of 0 would make the update thread spin.
        state.threadSleepMs = std::max<int32_t>(1, threadSleepMs);
        state.sendsWaiting = false;
    }
    // Must be set before the threads start, since their loops end as soon as they read false.
    state.running = true;
    state.active = true;
    state.sink = std::make_unique<CStateSink>(&state);
    state.receiveThread = std::thread(ReceiveLoop, &state, state.sink.get());
    state.updateThread = std::thread(UpdateLoop, &state);
    return NET_STARTED;
}

bool CNetPeer::IsActive() const
{
    return m_State->active.load();
}

// Stops the peer in stages: optional goodbyes, threads joined, state taken out under the lock,
// then hooks and clean-up without it. It also runs on an inactive peer, where it just frees what
// is still queued. It must not be called from one of the peer's own threads, which cannot join
// itself.
void CNetPeer::Shutdown(uint32_t blockDurationMs, uint8_t orderingChannel, PacketPriority priority)
{
    SNetPeerState& state = *m_State;
    if (state.active.load()) {
        if (blockDurationMs > 0) {
            // Collected first and closed after the lock is released, because CloseConnection takes
            // the same lock.
            std::vector<SystemAddress> connected;
            {
                std::lock_guard<std::mutex> hold(state.lock);
                for (const auto& slot : state.slots) {
                    if (slot && slot->state == ENetConnectionState::Connected) {
                        connected.push_back(slot->address);
                    }
                }
            }
            for (const SystemAddress& address : connected) {
                CloseConnection(address, true, orderingChannel, priority);
            }
            // Both threads still run during this wait: they receive the acknowledgements, resend
            // the notices and empty the slots, and this loop just looks every 5 ms.
            const NetTime deadline = GetNetTimeMs() + blockDurationMs;
            while (GetNetTimeMs() < deadline) {
                {
                    std::lock_guard<std::mutex> hold(state.lock);
                    const bool anyLeft = std::any_of(state.slots.begin(), state.slots.end(), [](const auto& slot) {
                        return slot != nullptr && slot->state == ENetConnectionState::Disconnecting;
                    });
                    if (!anyLeft) {
                        break;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        {
            // Changed under the lock so that the update thread cannot test its predicate, miss the
            // change and then sleep through the wake-up.
            std::lock_guard<std::mutex> hold(state.lock);
            state.running = false;
        }
        state.wake.notify_all();
        if (state.receiveThread.joinable()) {
            state.receiveThread.join();
        }
        if (state.updateThread.joinable()) {
            state.updateThread.join();
        }
    }

    // Taken out by swapping, so the hooks below run without state.lock and plug-ins may call the
    // peer.
    std::deque<SIncomingItem> pending;
    std::vector<std::unique_ptr<SNetConnection>> connections;
    std::vector<NetSocket> sockets;
    {
        std::lock_guard<std::mutex> hold(state.lock);
        pending.swap(state.incoming);
        state.offlineQueued = 0;
        connections.swap(state.slots);
        sockets.swap(state.sockets);
        state.socketAddresses.clear();
        state.attempts.clear();
        state.maxConnections = 0;
    }
    // OnPeerShutdown is sent only by the call that found the peer active, so a second Shutdown or
    // the destructor does not repeat it.
    const bool wasActive = state.active.exchange(false);
    std::vector<CNetPlugin*> plugins;
    {
        std::lock_guard<std::mutex> hold(state.pluginLock);
        plugins = state.plugins;
    }
    // Plug-ins still hear of every connection that ended, then of the shut-down.
    for (SIncomingItem& item : pending) {
        // Covers connections that ended before this call, and those closed above, whose hooks no
        // Receive has run yet. Other queued events and messages are freed unseen.
        if (item.hook == ENetHook::ClosedConnection) {
            for (CNetPlugin* plugin : plugins) {
                plugin->OnClosedConnection(item.address, item.guid, item.reason);
            }
        }
        FreePacket(item.packet);
    }
    for (const auto& connection : connections) {
        // Closing connections are skipped, as CloseConnection has queued their hook already;
        // unconfirmed ones were never announced.
        if (connection && connection->state == ENetConnectionState::Connected) {
            for (CNetPlugin* plugin : plugins) {
                plugin->OnClosedConnection(connection->address, connection->guid, LCR_CLOSED_BY_USER);
            }
        }
    }
    // The socket list is empty by now, so a layer that still tried to send would get -1 from
    // SendRaw.
    connections.clear();
    for (NetSocket socket : sockets) {
        state.layer->CloseSocket(socket);
    }
    if (wasActive) {
        for (CNetPlugin* plugin : plugins) {
            plugin->OnPeerShutdown();
        }
    }
}

// Checked when a request arrives; lowering it does not drop connections that are up.
void CNetPeer::SetMaximumIncomingConnections(uint16_t count)
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    m_State->maxIncoming = count;
}

uint16_t CNetPeer::GetMaximumIncomingConnections() const
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    return m_State->maxIncoming;
}

// The size given to Startup, not the number connected; 0 after Shutdown. It is the upper end for
// loops over GetSystemAddressFromIndex.
uint32_t CNetPeer::GetMaximumNumberOfPeers() const
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    return m_State->maxConnections;
}

// Starts an attempt and returns at once. The outcome arrives later through Receive, as an
// acceptance, a refusal or ID_CONNECTION_ATTEMPT_FAILED.
ConnectionAttemptResult CNetPeer::Connect(const char* host, uint16_t port, const char* password,
                                          uint32_t passwordLength, uint32_t socketIndex, uint32_t attemptCount,
                                          uint32_t attemptIntervalMs)
{
    SNetPeerState& state = *m_State;
    if (!state.active.load()) {
        return NOT_STARTED;
    }
    if (host == nullptr || host[0] == '\0' || port == 0 || passwordLength > 255 ||
        (password == nullptr && passwordLength > 0)) {
        return INVALID_PARAMETER;
    }
    // Resolved before the lock is taken: a name lookup can block, and it would hold up both
    // threads.
    std::vector<uint32_t> resolved;
    if (!NetResolveIPv4(host, resolved) || resolved.empty()) {
        return CANNOT_RESOLVE_DOMAIN_NAME;
    }
    SystemAddress address;
    address.binaryAddress = resolved.front();
    address.port = port;

    std::lock_guard<std::mutex> hold(state.lock);
    if (socketIndex >= state.sockets.size()) {
        return INVALID_PARAMETER;
    }
    // Also true for a connection that is still closing, so reconnecting has to wait until its slot
    // is empty.
    if (FindConnection(state, address) >= 0) {
        return ALREADY_CONNECTED_TO_ENDPOINT;
    }
    for (const SConnectAttempt& attempt : state.attempts) {
        if (attempt.address == address) {
            return CONNECTION_ATTEMPT_ALREADY_IN_PROGRESS;
        }
    }
    SConnectAttempt attempt;
    attempt.address = address;
    attempt.socketIndex = socketIndex;
    attempt.password.assign(password != nullptr ? password : "", passwordLength);
    attempt.attemptCount = std::max<uint32_t>(1, attemptCount);
    attempt.intervalMs = std::max<uint32_t>(1, attemptIntervalMs);
    // Counts the request sent below; the update thread sends the others.
    attempt.sentCount = 1;
    attempt.nextSendTime = GetNetTimeMs() + attempt.intervalMs;
    SendConnectionRequest(state, attempt);
    state.attempts.push_back(attempt);
    return CONNECTION_ATTEMPT_STARTED;
}

// Applies to requests that arrive from now on. Null clears it whatever length is given.
void CNetPeer::SetIncomingPassword(const char* password, uint32_t passwordLength)
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    m_State->incomingPassword.assign(password != nullptr ? password : "", password != nullptr ? passwordLength : 0);
}

// Cancels an attempt to the target, ends a connection to it, or does nothing if there is neither.
// A cancelled attempt gives no event.
void CNetPeer::CloseConnection(const SystemAddress& target, bool sendDisconnectionNotification,
                               uint8_t orderingChannel, PacketPriority priority)
{
    SNetPeerState& state = *m_State;
    std::lock_guard<std::mutex> hold(state.lock);
    state.attempts.erase(std::remove_if(state.attempts.begin(), state.attempts.end(),
                                        [&target](const SConnectAttempt& a) { return a.address == target; }),
                         state.attempts.end());
    const int slot = FindConnection(state, target);
    if (slot < 0) {
        return;
    }
    SNetConnection& connection = *state.slots[size_t(slot)];
    if (connection.state == ENetConnectionState::Disconnecting) {
        return;
    }
    if (connection.state == ENetConnectionState::Connected) {
        // The item has a hook but no packet: plug-ins are told in the next Receive, while the
        // application, which asked for this itself, gets no message.
        SIncomingItem item;
        item.hook = ENetHook::ClosedConnection;
        item.reason = LCR_CLOSED_BY_USER;
        item.address = connection.address;
        item.guid = connection.guid;
        state.incoming.push_back(item);
    }
    // Without a notice the other side learns of the end only by its time-out. An unconfirmed
    // connection is dropped directly in either case.
    if (!sendDisconnectionNotification || connection.state != ENetConnectionState::Connected) {
        state.slots[size_t(slot)].reset();
        return;
    }
    const NetTime now = GetNetTimeMs();
    const uint8_t notice = ID_DISCONNECTION_NOTICE;
    // Ordered behind what was sent before on that channel, so the other side
    // reads everything before it hears of the end.
    connection.reliability->QueueMessage(&notice, 1, priority, RELIABLE_ORDERED,
                                         orderingChannel < NUMBER_OF_ORDERED_STREAMS ? orderingChannel : 0, now);
    // From now on Send passes over this connection; the slot stays taken until the notice is
    // acknowledged or the deadline has passed.
    connection.state = ENetConnectionState::Disconnecting;
    connection.disconnectDeadline = now + std::min(DISCONNECT_WAIT_MS, connection.timeoutMs);
    connection.reliability->Flush(now);
}

ConnectionState CNetPeer::GetConnectionState(const SystemAddress& address) const
{
    const SNetPeerState& state = *m_State;
    std::lock_guard<std::mutex> hold(state.lock);
    // Attempts are looked at first, so an address with an attempt under way reads as connecting
    // even if its own request has made a connection here.
    for (const SConnectAttempt& attempt : state.attempts) {
        if (attempt.address == address) {
            return IS_CONNECTING;
        }
    }
    const int slot = FindConnection(state, address);
    if (slot < 0) {
        return IS_NOT_CONNECTED;
    }
    switch (state.slots[size_t(slot)]->state) {
        case ENetConnectionState::AwaitingConfirm:
            return IS_CONNECTING;
        case ENetConnectionState::Connected:
            return IS_CONNECTED;
        case ENetConnectionState::Disconnecting:
            return IS_DISCONNECTING;
    }
    return IS_NOT_CONNECTED;
}

// By default-independent rules: attempts and closing connections count only when the matching flag
// is set; unknown addresses do not count.
bool CNetPeer::IsConnected(const SystemAddress& address, bool includeInProgress, bool includeDisconnecting) const
{
    switch (GetConnectionState(address)) {
        case IS_CONNECTED:
            return true;
        case IS_PENDING:
        case IS_CONNECTING:
            return includeInProgress;
        case IS_DISCONNECTING:
            return includeDisconnecting;
        default:
            return false;
    }
}

// Empty slots, indexes out of range and connections not fully up all give the unassigned address,
// so a caller can walk the indexes and skip those.
SystemAddress CNetPeer::GetSystemAddressFromIndex(uint32_t index) const
{
    const SNetPeerState& state = *m_State;
    std::lock_guard<std::mutex> hold(state.lock);
    if (index >= state.slots.size() || !state.slots[index] ||
        state.slots[index]->state != ENetConnectionState::Connected) {
        return UNASSIGNED_SYSTEM_ADDRESS;
    }
    return state.slots[index]->address;
}

// An unassigned address means this peer, so callers looking for another system should rule it out
// first. Connections in all states are searched.
NetGuid CNetPeer::GetGuidFromSystemAddress(const SystemAddress& address) const
{
    const SNetPeerState& state = *m_State;
    std::lock_guard<std::mutex> hold(state.lock);
    if (address.IsUnassigned()) {
        return state.guid;
    }
    const int slot = FindConnection(state, address);
    return slot < 0 ? UNASSIGNED_NET_GUID : state.slots[size_t(slot)]->guid;
}

uint16_t CNetPeer::NumberOfConnections() const
{
    const SNetPeerState& state = *m_State;
    std::lock_guard<std::mutex> hold(state.lock);
    uint16_t count = 0;
    for (const auto& slot : state.slots) {
        if (slot && slot->state == ENetConnectionState::Connected) {
            ++count;
        }
    }
    return count;
}

uint32_t CNetPeer::Send(const CBitStream* stream, PacketPriority priority, PacketReliability reliability,
                        uint8_t orderingChannel, const SystemAddress& address, bool broadcast)
{
    if (stream == nullptr) {
        return 0;
    }
    return Send(stream->GetData(), stream->GetNumberOfBytesUsed(), priority, reliability, orderingChannel, address,
                broadcast);
}

// Queues a message for one system or for several and returns a number for it, or 0 if it was
// refused or nobody took it. The bytes leave later, on the update thread.
uint32_t CNetPeer::Send(const uint8_t* data, uint32_t length, PacketPriority priority,
                        PacketReliability reliability, uint8_t orderingChannel, const SystemAddress& address,
                        bool broadcast)
{
    SNetPeerState& state = *m_State;
    // The transport's own identifiers never travel as application messages.
    if (!state.active.load() || data == nullptr || length == 0 || length > CReliabilityLayer::MAX_MESSAGE_BYTES ||
        data[0] < ID_OUT_OF_BAND_INTERNAL || CarriesTransportEvent(data, length) || priority < IMMEDIATE_PRIORITY ||
        priority >= NUMBER_OF_PRIORITIES || reliability < UNRELIABLE || reliability >= NUMBER_OF_RELIABILITIES ||
        orderingChannel >= NUMBER_OF_ORDERED_STREAMS) {
        return 0;
    }
    uint32_t sendNumber = 0;
    {
        std::lock_guard<std::mutex> hold(state.lock);
        const NetTime now = GetNetTimeMs();
        bool queued = false;
        for (auto& slot : state.slots) {
            if (!slot || slot->state != ENetConnectionState::Connected) {
                continue;
            }
            // In a broadcast the address names the one system to leave out, for example the sender
            // of a message being relayed; an address without a slot leaves out nobody.
            const bool target = broadcast ? slot->address != address : slot->address == address;
            if (target && slot->reliability->QueueMessage(data, length, priority, reliability, orderingChannel, now)) {
                // One recipient is enough for success; the return value does not tell which ones
                // took the message.
                queued = true;
            }
        }
        if (!queued) {
            return 0;
        }
        // One number per call, also for a broadcast. The counter skips 0 when it wraps, because 0
        // means failure.
        sendNumber = state.nextSendNumber++;
        if (state.nextSendNumber == 0) {
            state.nextSendNumber = 1;
        }
        // Set under the lock, as the update thread tests it there; the wake-up itself needs no
        // lock.
        state.sendsWaiting = true;
    }
    // The update thread sends: messages queued meanwhile share datagrams.
    state.wake.notify_all();
    return sendNumber;
}

// Runs the plug-ins' hooks and returns the next packet for the application, or null when the queue
// is empty. It has to be called regularly, as plug-ins get their Update only here and the queue is
// emptied only here.
Packet* CNetPeer::Receive()
{
    SNetPeerState& state = *m_State;
    std::vector<CNetPlugin*> plugins;
    {
        std::lock_guard<std::mutex> hold(state.pluginLock);
        // A copy, so the hooks run without pluginLock and may attach or detach plug-ins.
        plugins = state.plugins;
    }
    for (CNetPlugin* plugin : plugins) {
        plugin->Update();
    }
    // Goes on past items that a plug-in consumed or that carry only a hook, so null really means
    // an empty queue.
    for (;;) {
        SIncomingItem item;
        {
            std::lock_guard<std::mutex> hold(state.lock);
            if (state.incoming.empty()) {
                return nullptr;
            }
            item = state.incoming.front();
            state.incoming.pop_front();
            if (item.offline) {
                --state.offlineQueued;
            }
        }
        {
            // A plug-in may have been detached by an earlier hook.
            std::lock_guard<std::mutex> hold(state.pluginLock);
            plugins = state.plugins;
        }
        // The hook runs before OnReceive sees the packet, so a plug-in knows of a new connection
        // before it reads that connection's messages.
        switch (item.hook) {
            case ENetHook::NewConnection:
                for (CNetPlugin* plugin : plugins) {
                    plugin->OnNewConnection(item.address, item.guid, item.isIncoming);
                }
                break;
            case ENetHook::ClosedConnection:
                for (CNetPlugin* plugin : plugins) {
                    plugin->OnClosedConnection(item.address, item.guid, item.reason);
                }
                break;
            case ENetHook::FailedAttempt:
                for (CNetPlugin* plugin : plugins) {
                    plugin->OnFailedConnectionAttempt(item.packet);
                }
                break;
            case ENetHook::None:
                break;
        }
        // A hook without a message, as queued by CloseConnection.
        if (item.packet == nullptr) {
            continue;
        }
        bool consumed = false;
        for (CNetPlugin* plugin : plugins) {
            // Plug-ins are asked in the order they were attached, and the first one to stop the
            // packet hides it from those behind it.
            const PluginReceiveResult result = plugin->OnReceive(item.packet);
            if (result == RR_STOP_PROCESSING_AND_DEALLOCATE) {
                FreePacket(item.packet);
                consumed = true;
                break;
            }
            // The packet is not freed here: the plug-in has taken it over.
            if (result == RR_STOP_PROCESSING) {
                consumed = true;
                break;
            }
        }
        if (!consumed) {
            // Now the application's; it gives the packet back through DeallocatePacket.
            return item.packet;
        }
    }
}

void CNetPeer::DeallocatePacket(Packet* packet)
{
    FreePacket(packet);
}

Packet* CNetPeer::AllocatePacket(uint32_t dataSize)
{
    return NewPacket(dataSize);
}

// Takes over the packet, which passes through the plug-ins' OnReceive like one from the network.
// At the head it is the next to be read, ahead of everything waiting. It does not count towards
// the offline share.
void CNetPeer::PushBackPacket(Packet* packet, bool pushAtHead)
{
    if (packet == nullptr) {
        return;
    }
    SIncomingItem item;
    item.packet = packet;
    std::lock_guard<std::mutex> hold(m_State->lock);
    if (pushAtHead) {
        m_State->incoming.push_front(item);
    } else {
        m_State->incoming.push_back(item);
    }
}

// The plug-in is borrowed and must be detached before it is destroyed. Null and a second attach
// are ignored. Connections that are already up are not announced to it.
void CNetPeer::AttachPlugin(CNetPlugin* plugin)
{
    if (plugin == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> hold(m_State->pluginLock);
        if (std::find(m_State->plugins.begin(), m_State->plugins.end(), plugin) != m_State->plugins.end()) {
            return;
        }
        m_State->plugins.push_back(plugin);
        plugin->m_Peer = this;
    }
    // Called after the lock is released and with m_Peer set, so the plug-in may already use the
    // peer.
    plugin->OnAttach();
}

void CNetPeer::DetachPlugin(CNetPlugin* plugin)
{
    {
        std::lock_guard<std::mutex> hold(m_State->pluginLock);
        auto found = std::find(m_State->plugins.begin(), m_State->plugins.end(), plugin);
        if (found == m_State->plugins.end()) {
            return;
        }
        m_State->plugins.erase(found);
    }
    // Runs while m_Peer is still set, so the plug-in can use the peer a last time; the pointer is
    // cleared only afterwards.
    plugin->OnDetach();
    plugin->m_Peer = nullptr;
}

// Sends one ping without a connection; an answer arrives as ID_UNCONNECTED_PONG. True means the
// datagram was handed to the socket, not that anyone received it.
bool CNetPeer::Ping(const char* host, uint16_t port, bool onlyReplyOnAcceptingConnections, uint32_t socketIndex)
{
    SNetPeerState& state = *m_State;
    uint32_t binaryAddress = 0;
    // A dotted address is parsed directly, and only other names go through the lookup, which may
    // block and therefore stays outside the lock.
    if (!state.active.load() || host == nullptr || !NetParseDotted(host, &binaryAddress)) {
        std::vector<uint32_t> resolved;
        if (!state.active.load() || host == nullptr || !NetResolveIPv4(host, resolved) || resolved.empty()) {
            return false;
        }
        binaryAddress = resolved.front();
    }
    SystemAddress address;
    address.binaryAddress = binaryAddress;
    address.port = port;
    CBitStream stream;
    stream.Write(uint8_t(onlyReplyOnAcceptingConnections ? ID_UNCONNECTED_PING_OPEN_CONNECTIONS
                                                         : ID_UNCONNECTED_PING));
    // Comes back unchanged in the pong, where the application can subtract it from its own clock.
    stream.Write(uint64_t(GetNetTimeMs()));
    WriteMagic(stream);
    stream.Write(state.guid);
    std::lock_guard<std::mutex> hold(state.lock);
    return SendStream(state, socketIndex, stream, address) == 0;
}

// A longer response is cut, not refused. The pong's own fields take 1 + 8 + 16 + 16 = 41 bytes for
// identifier, time, marker and GUID, within the 64 set aside.
void CNetPeer::SetOfflinePingResponse(const uint8_t* data, uint32_t length)
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    // The response must fit one datagram beside the pong's own fields.
    const uint32_t kept = std::min<uint32_t>(length, CReliabilityLayer::MAX_DATAGRAM_BYTES - 64);
    // Null clears the response, whatever the length.
    if (data == nullptr) {
        m_State->offlinePingResponse.clear();
        return;
    }
    m_State->offlinePingResponse.assign(data, data + kept);
}

// Sends one message without a connection, unacknowledged and without a resend. The receiver's
// application sees the data as given here, first byte first.
bool CNetPeer::SendOutOfBand(const char* host, uint16_t port, const uint8_t* data, uint32_t length,
                             uint32_t socketIndex)
{
    SNetPeerState& state = *m_State;
    // Two identifier bytes, the GUID and the marker, 34 bytes in all. The message's first byte is
    // one of the two, hence length - 1 below: 100 bytes of data make a datagram of 99 + 34 = 133.
    constexpr uint32_t overhead = 2 + 16 + sizeof(OFFLINE_MAGIC);
    if (!state.active.load() || host == nullptr || data == nullptr || length == 0 ||
        length - 1 + overhead > CReliabilityLayer::MAX_DATAGRAM_BYTES || CarriesTransportEvent(data, length)) {
        return false;
    }
    std::vector<uint32_t> resolved;
    if (!NetResolveIPv4(host, resolved) || resolved.empty()) {
        return false;
    }
    SystemAddress address;
    address.binaryAddress = resolved.front();
    address.port = port;
    CBitStream stream;
    stream.Write(uint8_t(ID_OUT_OF_BAND_INTERNAL));
    stream.Write(data[0]);
    stream.Write(state.guid);
    WriteMagic(stream);
    stream.Write(data + 1, length - 1);
    std::lock_guard<std::mutex> hold(state.lock);
    return SendStream(state, socketIndex, stream, address) == 0;
}

// An unassigned target changes the default and all present connections, another address just its
// own connection, and an unknown one nothing. The value also sets how often the connection is
// pinged, see PingIntervalMs.
void CNetPeer::SetTimeoutTime(NetTime timeMs, const SystemAddress& target)
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    if (target.IsUnassigned()) {
        m_State->defaultTimeoutMs = timeMs;
        for (auto& slot : m_State->slots) {
            if (slot) {
                slot->timeoutMs = timeMs;
            }
        }
        return;
    }
    const int slot = FindConnection(*m_State, target);
    if (slot >= 0) {
        m_State->slots[size_t(slot)]->timeoutMs = timeMs;
    }
}

// Falls back to the default for an address without a connection, so the result does not tell
// whether one exists.
NetTime CNetPeer::GetTimeoutTime(const SystemAddress& target) const
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    const int slot = target.IsUnassigned() ? -1 : FindConnection(*m_State, target);
    return slot < 0 ? m_State->defaultTimeoutMs : m_State->slots[size_t(slot)]->timeoutMs;
}

// The latest pong's round trip; until the first pong arrives, the reliability layer's own figure.
// -1 means no connection, so callers that calculate with the result must handle it.
int CNetPeer::GetAveragePing(const SystemAddress& address) const
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    const int slot = FindConnection(*m_State, address);
    if (slot < 0) {
        return -1;
    }
    const SNetConnection& connection = *m_State->slots[size_t(slot)];
    return connection.pingMs >= 0 ? connection.pingMs : connection.reliability->GetRoundTripMs();
}

NetGuid CNetPeer::GetMyGUID() const
{
    // Read without the lock, as the GUID is set in the constructor and not changed here
    // afterwards.
    return m_State->guid;
}

// The address recorded by Startup for that socket; unassigned before Startup, after Shutdown or
// for an index out of range.
SystemAddress CNetPeer::GetInternalID(uint32_t socketIndex) const
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    if (socketIndex >= m_State->socketAddresses.size()) {
        return UNASSIGNED_SYSTEM_ADDRESS;
    }
    return m_State->socketAddresses[socketIndex];
}

// How the target sees this peer, as told in its acceptance or confirmation. Different targets may
// report different addresses, for instance when one of them is on the same local network.
SystemAddress CNetPeer::GetExternalID(const SystemAddress& target) const
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    const int slot = FindConnection(*m_State, target);
    if (slot < 0) {
        return UNASSIGNED_SYSTEM_ADDRESS;
    }
    return m_State->slots[size_t(slot)]->externalId;
}

// Copies the handles, which still belong to the peer: Shutdown closes them, and the copies are
// stale from then on.
void CNetPeer::GetSockets(std::vector<NetSocket>& socketsOut) const
{
    std::lock_guard<std::mutex> hold(m_State->lock);
    socketsOut = m_State->sockets;
}

// Lets a caller feed in a datagram as if it had arrived on that socket. It takes state.lock, so it
// must not be called from code that already holds it.
void CNetPeer::ProcessNetworkDatagram(uint32_t binaryAddress, uint16_t port, const uint8_t* data, uint32_t length,
                                      uint32_t socketIndex)
{
    HandleDatagram(*m_State, binaryAddress, port, data, length, socketIndex);
}
