#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "platform/net/NetTypes.h"

class CBitStream;

// The test traffic of netcheck: numbered messages whose channel, priority,
// size and bytes all follow from a seed and the message's number, so the
// receiver can rebuild each one and tell a damaged, lost, doubled or
// reordered message from a good one. Identifiers from 140 up are
// game-specific to the engine: it hands them straight to the role.
//
// Data message: 140, channel (uint8), number on its channel (uint32), number
// overall (uint32), seed (uint32), payload size (uint16), payload.
// Done: 141, sender name (string16), seed, total (uint32), then a count per
// channel (uint8 channel count, uint32 each). Digest reply: 142, name,
// messages checked (uint32), digest (uint64), faults (uint32).
constexpr uint8_t NETCHECK_MSG_DATA = 140;
constexpr uint8_t NETCHECK_MSG_DONE = 141;
constexpr uint8_t NETCHECK_MSG_DIGEST = 142;

// Channels 0-6: the ones the game's messages use.
constexpr uint32_t NETCHECK_CHANNELS = 7;
constexpr uint32_t NETCHECK_MAX_PAYLOAD = 4096;

struct STrafficMessage
{
    uint8_t channel = 0;
    PacketPriority priority = MEDIUM_PRIORITY;
    uint16_t payloadSize = 0;
};

// Channel, priority and size of message `index` of `seed`. Three in four
// are small (up to 256 bytes), the rest up to 4 KB, so both whole and split
// messages are mixed on every channel.
STrafficMessage DescribeTrafficMessage(uint32_t seed, uint32_t index);

// Message `index` of `seed`, being number `channelIndex` on its channel.
void WriteTrafficMessage(uint32_t seed, uint32_t index, uint32_t channelIndex, CBitStream& stream);

// The digest of a run of messages: one FNV-1a 64 chain per channel over the
// messages in their order there, folded together with the counts. Messages
// on different channels may be met in any interleaving: only the order
// within each channel counts, as the transport promises.
class CTrafficDigest
{
public:
    CTrafficDigest();
    void Add(uint8_t channel, uint32_t index, const uint8_t* payload, uint32_t size);
    uint64_t GetDigest() const;
    uint32_t GetCount() const { return m_Count; }
    uint32_t GetChannelCount(uint32_t channel) const { return m_ChannelCounts[channel]; }

private:
    std::array<uint64_t, NETCHECK_CHANNELS> m_ChannelHashes;
    std::array<uint32_t, NETCHECK_CHANNELS> m_ChannelCounts{};
    uint32_t m_Count = 0;
};

// What one sender's data messages looked like on arrival: each is rebuilt
// from its seed and number and compared byte for byte, and its number on its
// channel must be the next one. Faults are counted, and the first few are
// described in the text given to Check.
class CTrafficChecker
{
public:
    // 1 when the message was the expected one; 0 when it was damaged, out of
    // order, doubled or unreadable (a fault is counted and described).
    int Check(const uint8_t* data, uint32_t length, std::string& fault);

    const CTrafficDigest& GetDigest() const { return m_Digest; }
    uint32_t GetFaults() const { return m_Faults; }

private:
    CTrafficDigest m_Digest;
    std::array<uint32_t, NETCHECK_CHANNELS> m_NextOnChannel{};
    uint32_t m_Faults = 0;
};

// The digest as printed by both ends: 16 lower-case hex digits.
std::string FormatTrafficDigest(uint64_t digest);
