#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/net/NetPlugin.h"
#include "platform/net/NetTypes.h"

// The reliability of one connection: splits messages into datagram-sized
// pieces, numbers, acknowledges and resends them, keeps a send window so the
// receiver's socket buffer is not overrun, and on the receiving side drops
// duplicates, puts ordered channels back in order and joins split messages.
// The datagram form (ID_DATAGRAM) is in WIRE.md.
//
// Threads: none of its own and no lock: the peer calls it under its state
// lock. The send and log functions are called inside QueueMessage, Flush and
// ProcessDatagram.
class CReliabilityLayer
{
public:
    // Payload bytes of a datagram (after the socket layer's relay header).
    static constexpr uint32_t MAX_DATAGRAM_BYTES = 1480;
    static constexpr uint32_t DATAGRAM_HEADER_BYTES = 6;
    static constexpr uint32_t MAX_MESSAGE_HEADER_BYTES = 22;
    static constexpr uint32_t MAX_PIECE_BYTES = MAX_DATAGRAM_BYTES - DATAGRAM_HEADER_BYTES - MAX_MESSAGE_HEADER_BYTES;
    // A split message has at most this many pieces (about 11 MB).
    static constexpr uint32_t MAX_SPLIT_COUNT = 8192;
    static constexpr uint32_t MAX_MESSAGE_BYTES = MAX_SPLIT_COUNT * MAX_PIECE_BYTES;
    // Bytes of datagrams sent and not yet acknowledged.
    static constexpr uint32_t WINDOW_BYTES = 64 * 1024;
    // Datagrams sent and not yet acknowledged: small messages would otherwise
    // fill the receiver's buffer with many small datagrams.
    static constexpr uint32_t WINDOW_DATAGRAMS = 128;
    // Received bytes held back (out-of-order messages, unfinished splits and
    // reliable numbers noted above the base), each with its bookkeeping;
    // past it datagrams are refused unacknowledged and come again later.
    static constexpr uint64_t MAX_HELD_BYTES = 32ull * 1024 * 1024;

    // Sends one datagram: 0 sent, NET_ERROR_WOULD_BLOCK to be tried again,
    // any other code: gone (the resends recover it).
    using SendFunction = std::function<int(const uint8_t* bytes, uint32_t length)>;
    using LogFunction = std::function<void(const SInternalPacketInfo& info, uint32_t frameNumber, bool isSend)>;

    CReliabilityLayer(SendFunction send, LogFunction log);
    ~CReliabilityLayer();
    CReliabilityLayer(const CReliabilityLayer&) = delete;
    CReliabilityLayer& operator=(const CReliabilityLayer&) = delete;

    // False for an empty or too long message or a bad channel/reliability.
    bool QueueMessage(const uint8_t* data, uint32_t length, PacketPriority priority,
                      PacketReliability reliability, uint8_t orderingChannel, NetTime now);
    // One ID_DATAGRAM (data[0] == ID_DATAGRAM). Messages ready for the
    // application are appended to delivered in delivery order. False when the
    // datagram was malformed or refused (then nothing of it is taken).
    bool ProcessDatagram(const uint8_t* data, uint32_t length, NetTime now,
                         std::vector<std::vector<uint8_t>>& delivered);
    // Sends the acknowledgements, the resends that are due and as many queued
    // messages as the window allows.
    void Flush(NetTime now);

    bool HasPendingAcks() const { return !m_AcksToSend.empty(); }
    bool HasQueuedMessages() const;
    // True while anything is queued, in flight or waiting for its ack.
    bool HasUnfinishedSends() const;
    // Smoothed round trip of the acknowledgements in ms; -1 before the first.
    int GetRoundTripMs() const;
    NetTime GetRetransmitTimeoutMs() const { return m_RetransmitTimeoutMs; }

private:
    struct SOutgoing;
    struct SInFlight
    {
        NetTime sendTime = 0;
        uint32_t bytes = 0;
        std::vector<uint32_t> reliableNumbers;
    };
    struct SSplit;
    struct SParsedMessage;

    void QueuePiece(std::unique_ptr<SOutgoing> piece);
    void OnAcked(uint32_t datagramNumber, NetTime now);
    void MarkLost(std::map<uint32_t, SInFlight>::iterator record);
    void DetectLosses(NetTime now);
    SOutgoing* TakeNextToSend();
    void WriteAcks(std::vector<uint8_t>& datagram);
    bool IsDuplicate(uint32_t reliableNumber) const;
    void MarkReceived(uint32_t reliableNumber);
    void Deliver(PacketReliability reliability, uint8_t channel, uint32_t orderingIndex,
                 std::vector<uint8_t>&& message, std::vector<std::vector<uint8_t>>& delivered);
    void LogMessage(const SOutgoing& message, uint32_t frameNumber, bool isSend);

    SendFunction m_Send;
    LogFunction m_Log;

    // Sending.
    std::deque<std::unique_ptr<SOutgoing>> m_Queues[NUMBER_OF_PRIORITIES];
    std::map<uint32_t, std::unique_ptr<SOutgoing>> m_Unacked;   // by reliable number
    std::deque<uint32_t> m_Resends;                             // reliable numbers due again
    std::map<uint32_t, SInFlight> m_InFlight;                   // by datagram number
    uint32_t m_BytesInFlight = 0;
    uint32_t m_NextDatagramNumber = 0;
    uint32_t m_NextReliableNumber = 0;
    uint32_t m_HighestAcked = 0;
    bool m_AnyAcked = false;
    uint32_t m_NextOrderingIndex[NUMBER_OF_ORDERED_STREAMS] = {};
    uint32_t m_NextSequencingIndex[NUMBER_OF_ORDERED_STREAMS] = {};
    uint16_t m_NextSplitId = 0;
    std::vector<uint8_t> m_Blocked;          // a datagram the socket refused for now
    double m_SmoothedRttMs = -1.0;
    double m_RttVarianceMs = 0.0;
    NetTime m_RetransmitTimeoutMs = 300;

    // Receiving.
    std::vector<uint32_t> m_AcksToSend;      // datagram numbers not yet acknowledged
    std::vector<uint32_t> m_AcksToRepeat;    // acknowledged once; sent once more against a lost ack
    uint32_t m_ReliableBase = 0;             // every reliable number below it arrived
    std::set<uint32_t> m_ReliableAbove;      // arrived numbers above the base
    uint32_t m_ExpectedOrderingIndex[NUMBER_OF_ORDERED_STREAMS] = {};
    std::map<uint32_t, std::vector<uint8_t>> m_HeldOrdered[NUMBER_OF_ORDERED_STREAMS];
    uint32_t m_NextSequenced[NUMBER_OF_ORDERED_STREAMS] = {};
    std::map<uint16_t, std::unique_ptr<SSplit>> m_Splits;
    uint64_t m_HeldBytes = 0;
};
