/*
 * Carries messages over datagrams that may be lost, doubled or reordered. QueueMessage cuts a
 * message into pieces and queues them by priority; Flush packs them with waiting acknowledgements
 * into datagrams, and keeps reliable ones in m_Unacked until OnAcked drops them or MarkLost lists
 * them for another sending. ProcessDatagram checks a datagram whole, applies its acknowledgements,
 * then filters duplicates, joins pieces and hands messages to Deliver, which puts ordered ones in
 * order. Datagram numbers serve acknowledgement and loss, reliable numbers duplicates, ordering
 * indices the order. Acknowledgements and resends leave only when Flush is called.
 */
#include "platform/net/ReliabilityLayer.h"

#include <algorithm>
#include <cstring>

#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetSocket.h"

namespace
{

constexpr uint8_t FLAG_ACKS = 0x01;
constexpr uint8_t FLAG_MESSAGES = 0x02;
constexpr uint8_t HEADER_SPLIT = 0x08;
constexpr uint8_t HEADER_RELIABILITY_MASK = 0x07;
// Acknowledgement ranges one datagram carries at most; more go in the next.
constexpr uint32_t MAX_ACK_RANGES = 64;
// A range wider than this is hostile: no sender has that many datagrams out.
constexpr uint32_t MAX_ACK_RANGE_SPAN = 65536;
// Numbers this far past what the receiver expects are refused: the window
// keeps a sound sender far below it.
constexpr uint32_t MAX_NUMBER_AHEAD = 1u << 20;
// A datagram is taken as lost once this many later ones were acknowledged.
constexpr uint32_t LOSS_REORDER_DISTANCE = 3;
constexpr uint32_t MAX_OPEN_SPLITS = 256;
// What a held message or piece costs beyond its bytes (its map node and the
// bytes' own allocation), and what a reliable number noted above the base
// costs: a flood of one-byte messages must reach the cap as soon as the
// memory it takes does.
constexpr uint64_t HELD_ENTRY_BYTES = 128;
constexpr uint64_t NOTED_NUMBER_BYTES = 48;
// Limits of the time-out OnAcked works out: a first round trip of 1 ms gives 1 + 4 * 0.5 + 10 = 13
// ms, which is raised to 20.
constexpr NetTime MIN_RETRANSMIT_MS = 20;
constexpr NetTime MAX_RETRANSMIT_MS = 3000;

bool IsReliable(PacketReliability reliability)
{
    return reliability == RELIABLE || reliability == RELIABLE_ORDERED || reliability == RELIABLE_SEQUENCED;
}

bool HasChannel(PacketReliability reliability)
{
    return reliability == UNRELIABLE_SEQUENCED || reliability == RELIABLE_ORDERED ||
           reliability == RELIABLE_SEQUENCED;
}

bool IsSequenced(PacketReliability reliability)
{
    return reliability == UNRELIABLE_SEQUENCED || reliability == RELIABLE_SEQUENCED;
}

// Serial-number order, so that counters may wrap.
bool IsAtOrAfter(uint32_t value, uint32_t reference)
{
    // The difference wraps like the counters: 2 against 0xFFFFFFFE is 4, so 2 is later, and the
    // reverse is -4. It holds while the two are less than 2^31 apart.
    return int32_t(value - reference) >= 0;
}

void Put8(std::vector<uint8_t>& out, uint8_t value)
{
    out.push_back(value);
}

void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value >> 24));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void Set32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    // Overwrites four bytes already in the buffer; Flush reserves them with Put32 and fills in the
    // datagram number here.
    out[at] = uint8_t(value >> 24);
    out[at + 1] = uint8_t(value >> 16);
    out[at + 2] = uint8_t(value >> 8);
    out[at + 3] = uint8_t(value);
}

// Reads a datagram front to back; every read checks the bytes left.
class CByteReader
{
public:
    CByteReader(const uint8_t* data, uint32_t length) : m_Data(data), m_Length(length) {}

    bool Get8(uint8_t& value)
    {
        if (Left() < 1) {
            return false;
        }
        value = m_Data[m_Pos++];
        return true;
    }
    bool Get16(uint16_t& value)
    {
        if (Left() < 2) {
            return false;
        }
        value = uint16_t((uint32_t(m_Data[m_Pos]) << 8) | m_Data[m_Pos + 1]);
        m_Pos += 2;
        return true;
    }
    bool Get32(uint32_t& value)
    {
        if (Left() < 4) {
            return false;
        }
        value = (uint32_t(m_Data[m_Pos]) << 24) | (uint32_t(m_Data[m_Pos + 1]) << 16) |
                (uint32_t(m_Data[m_Pos + 2]) << 8) | m_Data[m_Pos + 3];
        m_Pos += 4;
        return true;
    }
    bool Skip(uint32_t count, const uint8_t*& start)
    {
        if (Left() < count) {
            return false;
        }
        start = m_Data + m_Pos;
        m_Pos += count;
        return true;
    }
    // Cannot wrap below zero, as m_Pos moves only after a check that the bytes are there.
    uint32_t Left() const { return m_Length - m_Pos; }

private:
    const uint8_t* m_Data;
    uint32_t m_Length;
    uint32_t m_Pos = 0;
};

} // namespace

// One piece to send, or a whole short message. It is owned by a queue until Flush first sends it;
// then m_Unacked owns a reliable one until it is acknowledged, and an unreliable one is freed.
struct CReliabilityLayer::SOutgoing
{
    std::vector<uint8_t> data;
    PacketReliability reliability = UNRELIABLE;
    PacketPriority priority = MEDIUM_PRIORITY;
    uint8_t channel = 0;
    bool everSent = false;
    // Given by Flush at the first sending and kept for resends, so the receiver can tell a repeat;
    // stays 0 for unreliable messages.
    uint32_t reliableNumber = 0;
    uint32_t orderingIndex = 0;   // the sequencing index for sequenced messages
    uint16_t splitId = 0;
    uint32_t splitIndex = 0;
    uint32_t splitCount = 0;      // 0: sent whole
    NetTime creationTime = 0;

    // Must count exactly what Flush writes before the bytes, or its size check would be wrong:
    // header byte and length 3, reliable number 4, channel and index 5, split fields 10. A split
    // RELIABLE_ORDERED piece takes 3 + 4 + 5 + 10 = 22.
    uint32_t HeaderBytes() const
    {
        uint32_t bytes = 3;
        if (IsReliable(reliability)) {
            bytes += 4;
        }
        if (HasChannel(reliability)) {
            bytes += 5;
        }
        if (splitCount != 0) {
            bytes += 10;
        }
        return bytes;
    }
};

// A split message being put together, kept in m_Splits under its split id. The first piece to
// arrive, whichever it is, sets the count, reliability, channel and ordering index.
struct CReliabilityLayer::SSplit
{
    uint32_t count = 0;
    uint32_t received = 0;
    uint64_t bytes = 0;
    PacketReliability reliability = RELIABLE;
    uint8_t channel = 0;
    uint32_t orderingIndex = 0;
    // Only the pieces that came: a hostile count costs nothing until its
    // pieces arrive.
    std::map<uint32_t, std::vector<uint8_t>> pieces;
};

struct CReliabilityLayer::SParsedMessage
{
    PacketReliability reliability = UNRELIABLE;
    uint8_t channel = 0;
    uint32_t reliableNumber = 0;
    uint32_t orderingIndex = 0;
    uint16_t splitId = 0;
    uint32_t splitIndex = 0;
    uint32_t splitCount = 0;
    // Points into the datagram being processed; the bytes are copied before they are kept or
    // delivered.
    const uint8_t* bytes = nullptr;
    uint16_t length = 0;
};

// log may be empty and is tested before use; send is called without a test, so it must be set
// before Flush has anything to send.
CReliabilityLayer::CReliabilityLayer(SendFunction send, LogFunction log)
    : m_Send(std::move(send)), m_Log(std::move(log))
{
}

// Defined here, where SOutgoing and SSplit are complete, because the owning pointers need the full
// types to free them.
CReliabilityLayer::~CReliabilityLayer() = default;

bool CReliabilityLayer::QueueMessage(const uint8_t* data, uint32_t length, PacketPriority priority,
                                     PacketReliability reliability, uint8_t orderingChannel, NetTime now)
{
    if (data == nullptr || length == 0 || length > MAX_MESSAGE_BYTES || priority < IMMEDIATE_PRIORITY ||
        priority >= NUMBER_OF_PRIORITIES || reliability < UNRELIABLE || reliability >= NUMBER_OF_RELIABILITIES ||
        orderingChannel >= NUMBER_OF_ORDERED_STREAMS) {
        return false;
    }
    // Rounds up: MAX_PIECE_BYTES gives one piece, one byte more gives two, the second of a single
    // byte.
    const uint32_t pieceCount = (length + MAX_PIECE_BYTES - 1) / MAX_PIECE_BYTES;
    // A lost piece would lose the whole message: split messages travel reliably.
    if (pieceCount > 1 && reliability == UNRELIABLE) {
        reliability = RELIABLE;
    } else if (pieceCount > 1 && reliability == UNRELIABLE_SEQUENCED) {
        reliability = RELIABLE_SEQUENCED;
    }
    // One index serves the whole message, so all its pieces carry the same. Ordered and sequenced
    // messages count apart: a sequenced message may be dropped, and a gap in the ordered count
    // would stop that channel's later messages.
    uint32_t orderingIndex = 0;
    if (reliability == RELIABLE_ORDERED) {
        orderingIndex = m_NextOrderingIndex[orderingChannel]++;
    } else if (IsSequenced(reliability)) {
        orderingIndex = m_NextSequencingIndex[orderingChannel]++;
    }
    const uint16_t splitId = pieceCount > 1 ? m_NextSplitId++ : 0;
    for (uint32_t index = 0; index < pieceCount; ++index) {
        auto piece = std::make_unique<SOutgoing>();
        const uint32_t offset = index * MAX_PIECE_BYTES;
        const uint32_t size = std::min(MAX_PIECE_BYTES, length - offset);
        piece->data.assign(data + offset, data + offset + size);
        piece->reliability = reliability;
        piece->priority = priority;
        piece->channel = HasChannel(reliability) ? orderingChannel : 0;
        piece->orderingIndex = orderingIndex;
        piece->creationTime = now;
        if (pieceCount > 1) {
            piece->splitId = splitId;
            piece->splitIndex = index;
            piece->splitCount = pieceCount;
        }
        QueuePiece(std::move(piece));
    }
    return true;
}

void CReliabilityLayer::QueuePiece(std::unique_ptr<SOutgoing> piece)
{
    m_Queues[piece->priority].push_back(std::move(piece));
}

bool CReliabilityLayer::HasQueuedMessages() const
{
    for (const auto& queue : m_Queues) {
        if (!queue.empty()) {
            return true;
        }
    }
    return !m_Resends.empty() || !m_Blocked.empty();
}

bool CReliabilityLayer::HasUnfinishedSends() const
{
    // Adds reliable messages sent but not yet acknowledged; an unreliable one counts only until
    // its datagram has gone out.
    return HasQueuedMessages() || !m_Unacked.empty();
}

int CReliabilityLayer::GetRoundTripMs() const
{
    // A negative average means no round trip was measured yet; otherwise it is rounded, 12.5 to
    // 13.
    return m_SmoothedRttMs < 0.0 ? -1 : int(m_SmoothedRttMs + 0.5);
}

// Returns false, with nothing changed, for a datagram that is foreign, malformed or refused for
// held memory. delivered gains each message that became ready, which may be none or several for
// one datagram.
bool CReliabilityLayer::ProcessDatagram(const uint8_t* data, uint32_t length, NetTime now,
                                        std::vector<std::vector<uint8_t>>& delivered)
{
    CByteReader reader(data, length);
    uint8_t identifier = 0;
    uint8_t flags = 0;
    if (!reader.Get8(identifier) || identifier != ID_DATAGRAM || !reader.Get8(flags)) {
        return false;
    }

    // Parse everything first: a datagram that is wrong anywhere is taken nowhere.
    std::vector<std::pair<uint32_t, uint32_t>> ackRanges;
    if ((flags & FLAG_ACKS) != 0) {
        uint16_t rangeCount = 0;
        // Checking the space for all ranges here, 8 bytes each, means the Get32 calls below cannot
        // fail.
        if (!reader.Get16(rangeCount) || rangeCount > MAX_ACK_RANGES || rangeCount * 8u > reader.Left()) {
            return false;
        }
        ackRanges.resize(rangeCount);
        for (auto& range : ackRanges) {
            reader.Get32(range.first);
            reader.Get32(range.second);
            // Both ends are included. A range with its ends swapped, such as 5 to 4, wraps to
            // 0xFFFFFFFF and is refused too.
            if (range.second - range.first >= MAX_ACK_RANGE_SPAN) {
                return false;
            }
        }
    }
    uint32_t datagramNumber = 0;
    std::vector<SParsedMessage> messages;
    if ((flags & FLAG_MESSAGES) != 0) {
        if (!reader.Get32(datagramNumber)) {
            return false;
        }
        while (reader.Left() > 0) {
            SParsedMessage message;
            uint8_t header = 0;
            if (!reader.Get8(header) || !reader.Get16(message.length) || message.length == 0) {
                return false;
            }
            const uint8_t reliability = header & HEADER_RELIABILITY_MASK;
            if (reliability >= NUMBER_OF_RELIABILITIES || (header & ~(HEADER_RELIABILITY_MASK | HEADER_SPLIT)) != 0) {
                return false;
            }
            message.reliability = PacketReliability(reliability);
            if (IsReliable(message.reliability) && !reader.Get32(message.reliableNumber)) {
                return false;
            }
            if (HasChannel(message.reliability) &&
                (!reader.Get8(message.channel) || message.channel >= NUMBER_OF_ORDERED_STREAMS ||
                 !reader.Get32(message.orderingIndex))) {
                return false;
            }
            if ((header & HEADER_SPLIT) != 0) {
                // Pieces must be reliable: only then can the whole be joined.
                if (!IsReliable(message.reliability) || !reader.Get16(message.splitId) ||
                    !reader.Get32(message.splitIndex) || !reader.Get32(message.splitCount) ||
                    message.splitCount < 2 || message.splitCount > MAX_SPLIT_COUNT ||
                    message.splitIndex >= message.splitCount || message.length > MAX_PIECE_BYTES) {
                    return false;
                }
            }
            if (!reader.Skip(message.length, message.bytes)) {
                return false;
            }
            // Adding 1 makes the limit exclusive: with m_ReliableBase 0 the highest number
            // accepted is 1048575. Numbers below the base pass here and are dropped later as
            // duplicates.
            if (IsReliable(message.reliability) &&
                !IsAtOrAfter(m_ReliableBase + MAX_NUMBER_AHEAD, message.reliableNumber + 1)) {
                return false;
            }
            messages.push_back(message);
        }
        if (messages.empty()) {
            return false;
        }
        // Refused without an acknowledgement: the sender comes again once
        // the held messages have been delivered.
        if (m_HeldBytes > MAX_HELD_BYTES) {
            return false;
        }
    }

    for (const auto& range : ackRanges) {
        // Visits only datagrams still in flight, so a wide range costs no more than those, and a
        // repeated acknowledgement, or one for a datagram already marked lost, does nothing. The
        // iterator steps on before OnAcked erases the record it stood on.
        for (auto it = m_InFlight.lower_bound(range.first); it != m_InFlight.end() && it->first <= range.second;) {
            const uint32_t number = it->first;
            ++it;
            OnAcked(number, now);
        }
    }
    if (!ackRanges.empty()) {
        DetectLosses(now);
    }

    // A datagram of acknowledgements alone has no number and is not acknowledged itself; otherwise
    // two idle peers would answer each other without end.
    if (messages.empty()) {
        return true;
    }
    // Noted even if every message in it is a repeat: the sender may have missed the earlier
    // acknowledgement and would go on resending.
    m_AcksToSend.push_back(datagramNumber);
    for (const SParsedMessage& message : messages) {
        if (IsReliable(message.reliability)) {
            if (IsDuplicate(message.reliableNumber)) {
                continue;
            }
            MarkReceived(message.reliableNumber);
        }
        // Repeats are not logged, while a sequenced message that Deliver then drops as old is.
        // info.data points into the datagram, so it is good only during the call.
        if (m_Log) {
            SInternalPacketInfo info;
            info.data = message.bytes;
            info.bitLength = uint32_t(message.length) * 8;
            info.reliableMessageNumber = message.reliableNumber;
            info.orderingIndex = message.orderingIndex;
            info.orderingChannel = message.channel;
            info.reliability = message.reliability;
            info.splitPacketId = message.splitId;
            info.splitPacketIndex = message.splitIndex;
            info.splitPacketCount = message.splitCount;
            info.creationTime = now;
            m_Log(info, datagramNumber, false);
        }
        std::vector<uint8_t> bytes(message.bytes, message.bytes + message.length);
        if (message.splitCount == 0) {
            Deliver(message.reliability, message.channel, message.orderingIndex, std::move(bytes), delivered);
            continue;
        }
        auto found = m_Splits.find(message.splitId);
        if (found == m_Splits.end()) {
            if (m_Splits.size() >= MAX_OPEN_SPLITS) {
                continue;
            }
            auto split = std::make_unique<SSplit>();
            split->count = message.splitCount;
            split->reliability = message.reliability;
            split->channel = message.channel;
            split->orderingIndex = message.orderingIndex;
            m_HeldBytes += HELD_ENTRY_BYTES;
            found = m_Splits.emplace(message.splitId, std::move(split)).first;
        }
        SSplit& split = *found->second;
        if (split.count != message.splitCount || split.pieces.count(message.splitIndex) != 0) {
            continue;
        }
        split.received += 1;
        split.bytes += bytes.size();
        m_HeldBytes += bytes.size() + HELD_ENTRY_BYTES;
        split.pieces.emplace(message.splitIndex, std::move(bytes));
        if (split.received < split.count) {
            continue;
        }
        std::vector<uint8_t> whole;
        whole.reserve(size_t(split.bytes));
        // The map is sorted by piece index, so the pieces join in their order whatever order they
        // came in.
        for (const auto& piece : split.pieces) {
            whole.insert(whole.end(), piece.second.begin(), piece.second.end());
        }
        // Gives back the data, one entry for each piece and one for the split itself: 3 pieces of
        // 3000 bytes in all release 3000 + 4 * 128 = 3512.
        m_HeldBytes -= split.bytes + (uint64_t(split.count) + 1) * HELD_ENTRY_BYTES;
        const PacketReliability reliability = split.reliability;
        const uint8_t channel = split.channel;
        const uint32_t orderingIndex = split.orderingIndex;
        m_Splits.erase(found);
        Deliver(reliability, channel, orderingIndex, std::move(whole), delivered);
    }
    return true;
}

// Numbers below m_ReliableBase have all arrived; those above it that came early are in
// m_ReliableAbove.
bool CReliabilityLayer::IsDuplicate(uint32_t reliableNumber) const
{
    if (!IsAtOrAfter(reliableNumber, m_ReliableBase)) {
        return true;
    }
    return m_ReliableAbove.count(reliableNumber) != 0;
}

void CReliabilityLayer::MarkReceived(uint32_t reliableNumber)
{
    if (reliableNumber != m_ReliableBase) {
        m_ReliableAbove.insert(reliableNumber);
        m_HeldBytes += NOTED_NUMBER_BYTES;
        return;
    }
    // Moves the base over the numbers already noted: with base 5 and 6, 7 and 9 noted, the arrival
    // of 5 makes the base 8 and leaves 9 noted.
    ++m_ReliableBase;
    for (auto it = m_ReliableAbove.find(m_ReliableBase); it != m_ReliableAbove.end();
         it = m_ReliableAbove.find(m_ReliableBase)) {
        m_ReliableAbove.erase(it);
        m_HeldBytes -= NOTED_NUMBER_BYTES;
        ++m_ReliableBase;
    }
}

void CReliabilityLayer::Deliver(PacketReliability reliability, uint8_t channel, uint32_t orderingIndex,
                                std::vector<uint8_t>&& message, std::vector<std::vector<uint8_t>>& delivered)
{
    if (IsSequenced(reliability)) {
        // Only news: a sequenced message older than one delivered is dropped.
        if (!IsAtOrAfter(orderingIndex, m_NextSequenced[channel])) {
            return;
        }
        // With 5 next, index 8 is delivered and sets 9, so 6 and 7 are dropped if they come later.
        // Gaps are not waited for, even for RELIABLE_SEQUENCED.
        m_NextSequenced[channel] = orderingIndex + 1;
        delivered.push_back(std::move(message));
        return;
    }
    if (reliability != RELIABLE_ORDERED) {
        delivered.push_back(std::move(message));
        return;
    }
    uint32_t& expected = m_ExpectedOrderingIndex[channel];
    // With 5 expected, 7 is held until 5 and 6 have been delivered; an index already passed or too
    // far ahead is dropped.
    if (orderingIndex != expected) {
        if (IsAtOrAfter(orderingIndex, expected) && IsAtOrAfter(expected + MAX_NUMBER_AHEAD, orderingIndex)) {
            m_HeldBytes += message.size() + HELD_ENTRY_BYTES;
            m_HeldOrdered[channel].emplace(orderingIndex, std::move(message));
        }
        return;
    }
    delivered.push_back(std::move(message));
    ++expected;
    auto& held = m_HeldOrdered[channel];
    for (auto it = held.find(expected); it != held.end(); it = held.find(expected)) {
        m_HeldBytes -= it->second.size() + HELD_ENTRY_BYTES;
        delivered.push_back(std::move(it->second));
        held.erase(it);
        ++expected;
    }
}

void CReliabilityLayer::OnAcked(uint32_t datagramNumber, NetTime now)
{
    auto record = m_InFlight.find(datagramNumber);
    if (record == m_InFlight.end()) {
        return;
    }
    // A resend travels in a new datagram with its own number and send time, so the sample cannot
    // mix up two sendings.
    const double sample = double(now - record->second.sendTime);
    if (m_SmoothedRttMs < 0.0) {
        m_SmoothedRttMs = sample;
        m_RttVarianceMs = sample / 2.0;
    } else {
        const double error = sample - m_SmoothedRttMs;
        m_SmoothedRttMs += error / 8.0;
        m_RttVarianceMs += ((error < 0 ? -error : error) - m_RttVarianceMs) / 4.0;
    }
    // A first sample of 100 ms gives 100 + 4 * 50 + 10 = 310. A second of 140 moves the average to
    // 105 and the variance to 47.5, so 105 + 190 + 10 = 305.
    const NetTime timeout = NetTime(m_SmoothedRttMs + 4.0 * m_RttVarianceMs) + 10;
    m_RetransmitTimeoutMs = std::clamp(timeout, MIN_RETRANSMIT_MS, MAX_RETRANSMIT_MS);
    if (!m_AnyAcked || IsAtOrAfter(datagramNumber, m_HighestAcked)) {
        m_HighestAcked = datagramNumber;
        m_AnyAcked = true;
    }
    for (uint32_t reliableNumber : record->second.reliableNumbers) {
        m_Unacked.erase(reliableNumber);
    }
    m_BytesInFlight -= record->second.bytes;
    m_InFlight.erase(record);
}

// Takes the datagram out of flight, which frees its share of the window, and lists its reliable
// messages for resending; unreliable ones are not recorded and so stay lost. The record is erased,
// so a caller must step its iterator first.
void CReliabilityLayer::MarkLost(std::map<uint32_t, SInFlight>::iterator record)
{
    for (uint32_t reliableNumber : record->second.reliableNumbers) {
        if (m_Unacked.count(reliableNumber) != 0) {
            m_Resends.push_back(reliableNumber);
        }
    }
    m_BytesInFlight -= record->second.bytes;
    m_InFlight.erase(record);
}

void CReliabilityLayer::DetectLosses(NetTime now)
{
    // Datagrams leave in number order, so one well behind an acknowledged
    // one is gone: resend it now rather than after the time-out.
    if (m_AnyAcked) {
        for (auto it = m_InFlight.begin(); it != m_InFlight.end();) {
            // With 10 the highest acknowledged, 7 is lost (10 is before 11) while 8 is not (11 is
            // not before 11). The map is in number order, so the first one kept ends the search.
            if (!IsAtOrAfter(it->first + LOSS_REORDER_DISTANCE, m_HighestAcked + 1)) {
                auto lost = it++;
                MarkLost(lost);
                continue;
            }
            break;
        }
    }
    bool timedOut = false;
    for (auto it = m_InFlight.begin(); it != m_InFlight.end();) {
        if (now >= it->second.sendTime + m_RetransmitTimeoutMs) {
            auto lost = it++;
            MarkLost(lost);
            timedOut = true;
            continue;
        }
        ++it;
    }
    // Doubles once for a pass, however many datagrams timed out: 310 becomes 620, 1240, 2480 and
    // then 3000.
    if (timedOut) {
        // Back off until an acknowledgement measures the round trip again.
        m_RetransmitTimeoutMs = std::min(m_RetransmitTimeoutMs * 2, MAX_RETRANSMIT_MS);
    }
}

CReliabilityLayer::SOutgoing* CReliabilityLayer::TakeNextToSend()
{
    // Resends go before every queue. The message is returned without being taken out, since Flush
    // may find that it does not fit; Flush removes it once it is sure to be written.
    while (!m_Resends.empty()) {
        auto found = m_Unacked.find(m_Resends.front());
        if (found != m_Unacked.end()) {
            return found->second.get();
        }
        m_Resends.pop_front();
    }
    for (auto& queue : m_Queues) {
        if (!queue.empty()) {
            return queue.front().get();
        }
    }
    return nullptr;
}

void CReliabilityLayer::WriteAcks(std::vector<uint8_t>& datagram)
{
    std::vector<uint32_t> numbers = m_AcksToSend;
    numbers.insert(numbers.end(), m_AcksToRepeat.begin(), m_AcksToRepeat.end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    size_t used = 0;
    for (; used < numbers.size(); ++used) {
        const uint32_t number = numbers[used];
        // Numbers that follow on share a range: 3, 4, 5 and 9 become 3-5 and 9-9, 16 bytes in
        // place of 32 for four single ranges.
        if (!ranges.empty() && ranges.back().second + 1 == number) {
            ranges.back().second = number;
            continue;
        }
        if (ranges.size() == MAX_ACK_RANGES) {
            break;
        }
        ranges.emplace_back(number, number);
    }
    Put16(datagram, uint16_t(ranges.size()));
    for (const auto& range : ranges) {
        Put32(datagram, range.first);
        Put32(datagram, range.second);
    }
    // What did not fit waits for the next datagram; what went out is sent
    // once more with the next acknowledgements in case this one is lost.
    std::vector<uint32_t> left(numbers.begin() + long(used), numbers.end());
    std::vector<uint32_t> sent(numbers.begin(), numbers.begin() + long(used));
    std::vector<uint32_t> repeatNext;
    // Only numbers sent for the first time are repeated, so each normally goes out twice and then
    // leaves; both lists must be sorted for set_difference.
    std::set_difference(sent.begin(), sent.end(), m_AcksToRepeat.begin(), m_AcksToRepeat.end(),
                        std::back_inserter(repeatNext));
    m_AcksToSend.swap(left);
    std::sort(m_AcksToSend.begin(), m_AcksToSend.end());
    m_AcksToRepeat.swap(repeatNext);
}

void CReliabilityLayer::LogMessage(const SOutgoing& message, uint32_t frameNumber, bool isSend)
{
    SInternalPacketInfo info;
    info.data = message.data.data();
    info.bitLength = uint32_t(message.data.size()) * 8;
    info.reliableMessageNumber = message.reliableNumber;
    info.orderingIndex = message.orderingIndex;
    info.orderingChannel = message.channel;
    info.reliability = message.reliability;
    info.priority = message.priority;
    info.splitPacketId = message.splitId;
    info.splitPacketIndex = message.splitIndex;
    info.splitPacketCount = message.splitCount;
    info.creationTime = message.creationTime;
    m_Log(info, frameNumber, isSend);
}

void CReliabilityLayer::Flush(NetTime now)
{
    if (!m_Blocked.empty()) {
        // A datagram held back goes first, with its contents and number unchanged. Any result but
        // NET_ERROR_WOULD_BLOCK counts as sent; if it failed, its reliable messages come back
        // through the loss check.
        if (m_Send(m_Blocked.data(), uint32_t(m_Blocked.size())) == NET_ERROR_WOULD_BLOCK) {
            return;
        }
        m_Blocked.clear();
    }
    // Run here as well as on acknowledgements, as time-outs must be found when nothing arrives.
    DetectLosses(now);

    // m_AcksToRepeat needs to stay sorted for the set difference.
    std::sort(m_AcksToRepeat.begin(), m_AcksToRepeat.end());
    for (;;) {
        // A full window stops messages but not acknowledgements, which the other side needs to
        // reopen its own window.
        const bool windowOpen = m_BytesInFlight < WINDOW_BYTES && m_InFlight.size() < WINDOW_DATAGRAMS;
        SOutgoing* next = windowOpen ? TakeNextToSend() : nullptr;
        if (m_AcksToSend.empty() && next == nullptr) {
            return;
        }
        std::vector<uint8_t> datagram;
        datagram.reserve(MAX_DATAGRAM_BYTES);
        Put8(datagram, ID_DATAGRAM);
        Put8(datagram, 0);
        uint8_t flags = 0;
        if (!m_AcksToSend.empty()) {
            flags |= FLAG_ACKS;
            WriteAcks(datagram);
            std::sort(m_AcksToRepeat.begin(), m_AcksToRepeat.end());
        }
        SInFlight record;
        const uint32_t datagramNumber = m_NextDatagramNumber;
        size_t numberAt = 0;
        while (next != nullptr) {
            // The datagram number's 4 bytes count only before the first message. A message that
            // does not fit stays where it is for a later datagram.
            const uint32_t needed = next->HeaderBytes() + uint32_t(next->data.size());
            const uint32_t numberBytes = (flags & FLAG_MESSAGES) != 0 ? 0 : 4;
            if (datagram.size() + numberBytes + needed > MAX_DATAGRAM_BYTES) {
                break;
            }
            if ((flags & FLAG_MESSAGES) == 0) {
                flags |= FLAG_MESSAGES;
                numberAt = datagram.size();
                // A placeholder for the datagram number, whose place depends on the
                // acknowledgements before it: 2 without any, 28 after three ranges (2 + 2 + 24).
                Put32(datagram, 0);
            }
            const bool isResend = next->everSent;
            std::unique_ptr<SOutgoing> owned;
            if (isResend) {
                m_Resends.pop_front();
            } else {
                // owned keeps the message alive after it leaves its queue, so next stays good; an
                // unreliable one is freed at the end of this round.
                owned = std::move(m_Queues[next->priority].front());
                m_Queues[next->priority].pop_front();
                if (IsReliable(next->reliability)) {
                    // Numbered when first sent, not when queued, so new numbers leave in order
                    // whatever the priorities, and the receiver notes few ahead of its base.
                    next->reliableNumber = m_NextReliableNumber++;
                }
                next->everSent = true;
            }
            uint8_t header = uint8_t(next->reliability);
            if (next->splitCount != 0) {
                header |= HEADER_SPLIT;
            }
            Put8(datagram, header);
            Put16(datagram, uint16_t(next->data.size()));
            if (IsReliable(next->reliability)) {
                Put32(datagram, next->reliableNumber);
                record.reliableNumbers.push_back(next->reliableNumber);
            }
            if (HasChannel(next->reliability)) {
                Put8(datagram, next->channel);
                Put32(datagram, next->orderingIndex);
            }
            if (next->splitCount != 0) {
                Put16(datagram, next->splitId);
                Put32(datagram, next->splitIndex);
                Put32(datagram, next->splitCount);
            }
            datagram.insert(datagram.end(), next->data.begin(), next->data.end());
            if (!isResend && m_Log) {
                LogMessage(*next, datagramNumber, true);
            }
            if (owned && IsReliable(owned->reliability)) {
                const uint32_t number = owned->reliableNumber;
                m_Unacked.emplace(number, std::move(owned));
            }
            // datagram is not yet counted in m_BytesInFlight, so it is added here; the window is
            // passed by less than one full datagram.
            if (m_BytesInFlight + datagram.size() >= WINDOW_BYTES) {
                break;
            }
            next = TakeNextToSend();
        }
        // Nothing could be written, so going round again would never end.
        if (flags == 0) {
            return;
        }
        datagram[1] = flags;
        if ((flags & FLAG_MESSAGES) != 0) {
            Set32(datagram, numberAt, datagramNumber);
            ++m_NextDatagramNumber;
            // The datagram is recorded even when it carries unreliable messages alone, so they too
            // count against the window and measure the round trip.
            record.sendTime = now;
            record.bytes = uint32_t(datagram.size());
            m_BytesInFlight += record.bytes;
            m_InFlight.emplace(datagramNumber, std::move(record));
        }
        // The number and the record already count this datagram as sent, so its bytes are kept and
        // go out unchanged at the next Flush.
        if (m_Send(datagram.data(), uint32_t(datagram.size())) == NET_ERROR_WOULD_BLOCK) {
            m_Blocked.swap(datagram);
            return;
        }
    }
}
