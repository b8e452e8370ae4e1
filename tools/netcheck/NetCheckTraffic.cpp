/*
 * Builds numbered test messages from a seed and an index, and checks arrivals by building them
 * again. One random state per message yields first the description and then the payload, so both
 * must be drawn in that order. The checker parses the header, compares the whole message with its
 * rebuilt twin and then looks at its number on the channel. Intact messages that are not behind
 * the expected number enter the digest, which keeps a separate hash chain per channel.
 */
#include "tools/netcheck/NetCheckTraffic.h"

#include "platform/net/BitStream.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

namespace
{
constexpr uint64_t FNV_OFFSET = 0xcbf29ce484222325ull;
constexpr uint64_t FNV_PRIME = 0x100000001b3ull;

// Continues from the given hash, so bytes fed in pieces give the same result as bytes fed at once.
uint64_t MixFnv(uint64_t hash, const uint8_t* bytes, uint32_t size)
{
    for (uint32_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * FNV_PRIME;
    }
    return hash;
}

// Takes the low byte first by shifting, so the result does not depend on the machine's byte order.
uint64_t MixFnvNumber(uint64_t hash, uint64_t value)
{
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = uint8_t(value >> (8 * i));
    }
    return MixFnv(hash, bytes, 8);
}

// splitmix64: every message's values come from its own state, so a
// receiver rebuilds message n without replaying the ones before it.
uint64_t NextTrafficRandom(uint64_t& state)
{
    state += 0x9e3779b97f4a7c15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t TrafficState(uint32_t seed, uint32_t index)
{
    // Seed above, index below: no two pairs share a starting state. Seed 1 with index 2 gives
    // 0x100000002.
    return (uint64_t(seed) << 32) | index;
}

// One draw serves eight bytes, so a size of 10 takes two draws and uses two bytes of the second.
void FillTrafficPayload(uint64_t& state, uint8_t* bytes, uint32_t size)
{
    uint64_t word = 0;
    for (uint32_t i = 0; i < size; ++i) {
        if (i % 8 == 0) {
            word = NextTrafficRandom(state);
        }
        bytes[i] = uint8_t(word >> (8 * (i % 8)));
    }
}

// Advances the caller's state by exactly one draw. Another draw here would shift every payload
// byte, so both ends must agree on it.
STrafficMessage DescribeFromState(uint64_t& state)
{
    STrafficMessage message;
    const uint64_t draw = NextTrafficRandom(state);
    message.channel = uint8_t(draw % NETCHECK_CHANNELS);
    message.priority = PacketPriority((draw >> 8) % 4);
    const bool large = ((draw >> 16) % 4) == 0;
    const uint32_t limit = large ? NETCHECK_MAX_PAYLOAD : 256;
    // Adding 1 rules out an empty payload. With a limit of 256, a shifted draw of 300 gives 1 + 44
    // = 45 bytes.
    message.payloadSize = uint16_t(1 + (draw >> 24) % limit);
    return message;
}
} // namespace

STrafficMessage DescribeTrafficMessage(uint32_t seed, uint32_t index)
{
    uint64_t state = TrafficState(seed, index);
    return DescribeFromState(state);
}

void WriteTrafficMessage(uint32_t seed, uint32_t index, uint32_t channelIndex, CBitStream& stream)
{
    uint64_t state = TrafficState(seed, index);
    const STrafficMessage message = DescribeFromState(state);
    std::vector<uint8_t> payload(message.payloadSize);
    FillTrafficPayload(state, payload.data(), message.payloadSize);
    stream.Write(NETCHECK_MSG_DATA);
    stream.Write(message.channel);
    stream.Write(channelIndex);
    stream.Write(index);
    stream.Write(seed);
    stream.Write(message.payloadSize);
    stream.Write(payload.data(), message.payloadSize);
}

CTrafficDigest::CTrafficDigest()
{
    m_ChannelHashes.fill(FNV_OFFSET);
}

void CTrafficDigest::Add(uint8_t channel, uint32_t index, const uint8_t* payload, uint32_t size)
{
    if (channel >= NETCHECK_CHANNELS) {
        return;
    }
    // The index goes in ahead of the payload, so two swapped messages change the hash even if
    // their bytes are equal.
    uint64_t hash = MixFnvNumber(m_ChannelHashes[channel], index);
    m_ChannelHashes[channel] = MixFnv(hash, payload, size);
    ++m_ChannelCounts[channel];
    ++m_Count;
}

uint64_t CTrafficDigest::GetDigest() const
{
    uint64_t hash = FNV_OFFSET;
    for (uint32_t channel = 0; channel < NETCHECK_CHANNELS; ++channel) {
        hash = MixFnvNumber(hash, m_ChannelCounts[channel]);
        hash = MixFnvNumber(hash, m_ChannelHashes[channel]);
    }
    return hash;
}

int CTrafficChecker::Check(const uint8_t* data, uint32_t length, std::string& fault)
{
    fault.clear();
    CBitStream stream(data, length);
    uint8_t identifier = 0;
    uint8_t channel = 0;
    uint32_t channelIndex = 0;
    uint32_t index = 0;
    uint32_t seed = 0;
    uint16_t size = 0;
    char text[160];
    const bool read = stream.Read(identifier) && stream.Read(channel) && stream.Read(channelIndex) &&
                      stream.Read(index) && stream.Read(seed) && stream.Read(size);
    // The size must account for exactly the bits left: 10 needs 80. This also keeps the payload
    // pointer passed to Add inside the data, and the channel test guards the array lookups below.
    if (!read || identifier != NETCHECK_MSG_DATA || channel >= NETCHECK_CHANNELS ||
        stream.GetNumberOfUnreadBits() != uint32_t(size) * 8) {
        std::snprintf(text, sizeof(text), "unreadable data message of %u bytes", length);
        fault = text;
        ++m_Faults;
        return 0;
    }
    // The bytes that should have come: any difference is damage on the way.
    CBitStream expected;
    // channelIndex comes from the message itself, so this comparison says nothing about order; the
    // next check does.
    WriteTrafficMessage(seed, index, channelIndex, expected);
    const bool same = expected.GetNumberOfBytesUsed() == length &&
                      std::equal(data, data + length, expected.GetData());
    if (!same) {
        std::snprintf(text, sizeof(text), "message %u on channel %u damaged", index, unsigned(channel));
        fault = text;
        ++m_Faults;
        return 0;
    }
    if (channelIndex != m_NextOnChannel[channel]) {
        std::snprintf(text, sizeof(text), "channel %u: message %u arrived as number %u, expected %u",
                      unsigned(channel), index, channelIndex, m_NextOnChannel[channel]);
        fault = text;
        ++m_Faults;
        // Carry on from what arrived so one loss is one fault, not a flood.
        if (channelIndex < m_NextOnChannel[channel]) {
            return 0;
        }
    }
    m_NextOnChannel[channel] = channelIndex + 1;
    m_Digest.Add(channel, index, data + length - size, size);
    // A message after a gap is in the digest by now but still returns 0, because its fault text is
    // set.
    return fault.empty() ? 1 : 0;
}

std::string FormatTrafficDigest(uint64_t digest)
{
    char text[24];
    std::snprintf(text, sizeof(text), "%016" PRIx64, digest);
    return text;
}
