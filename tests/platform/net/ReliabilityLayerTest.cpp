#include "platform/net/ReliabilityLayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Datagram = std::vector<uint8_t>;
using Messages = std::vector<std::vector<uint8_t>>;

// One direction of a connection in memory: the sender's datagrams are kept
// for the test to hand over in any order, or not at all.
struct SLink
{
    std::vector<Datagram> fromA;
    std::vector<Datagram> fromB;
    CReliabilityLayer a{[this](const uint8_t* bytes, uint32_t length) {
                            fromA.emplace_back(bytes, bytes + length);
                            return 0;
                        },
                        nullptr};
    CReliabilityLayer b{[this](const uint8_t* bytes, uint32_t length) {
                            fromB.emplace_back(bytes, bytes + length);
                            return 0;
                        },
                        nullptr};

    // Queues one message of one byte value on A and flushes it into its own datagram.
    void SendOne(uint8_t value, PacketReliability reliability, uint8_t channel = 2)
    {
        const uint8_t message[2] = {200, value};
        ASSERT_TRUE(a.QueueMessage(message, 2, MEDIUM_PRIORITY, reliability, channel, 0));
        a.Flush(0);
    }
    std::vector<uint8_t> Deliver(const std::vector<size_t>& order)
    {
        std::vector<uint8_t> values;
        for (size_t index : order) {
            Messages delivered;
            EXPECT_TRUE(b.ProcessDatagram(fromA[index].data(), uint32_t(fromA[index].size()), 1, delivered));
            for (const auto& message : delivered) {
                values.push_back(message[1]);
            }
        }
        return values;
    }
};

} // namespace

TEST(ReliabilityLayer, OrderingAndSequencingRules)
{
    struct SCase
    {
        const char* name;
        PacketReliability reliability;
        std::vector<size_t> arrival;
        std::vector<uint8_t> delivered;
    };
    const SCase cases[] = {
        {"ordered waits for the gap", RELIABLE_ORDERED, {2, 0, 0, 1}, {0, 1, 2}},
        {"sequenced drops the older", UNRELIABLE_SEQUENCED, {0, 2, 1}, {0, 2}},
        {"reliable sequenced drops the older", RELIABLE_SEQUENCED, {1, 0, 2}, {1, 2}},
        {"reliable drops duplicates only", RELIABLE, {2, 2, 0, 1, 0}, {2, 0, 1}},
        {"unreliable takes everything", UNRELIABLE, {1, 1, 0}, {1, 1, 0}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        SLink link;
        for (uint8_t value = 0; value < 3; ++value) {
            link.SendOne(value, test.reliability);
        }
        ASSERT_EQ(link.fromA.size(), 3u);
        EXPECT_EQ(link.Deliver(test.arrival), test.delivered);
    }
}

TEST(ReliabilityLayer, ALostDatagramIsSentAgainOnceLaterOnesAreAcknowledged)
{
    SLink link;
    for (uint8_t value = 0; value < 5; ++value) {
        link.SendOne(value, RELIABLE_ORDERED);
    }
    EXPECT_EQ(link.Deliver({1, 2, 3, 4}), std::vector<uint8_t>{});
    link.b.Flush(1);
    ASSERT_EQ(link.fromB.size(), 1u);
    Messages none;
    ASSERT_TRUE(link.a.ProcessDatagram(link.fromB[0].data(), uint32_t(link.fromB[0].size()), 2, none));
    // Long before any resend time: three later datagrams were acknowledged.
    link.a.Flush(2);
    ASSERT_EQ(link.fromA.size(), 6u);
    EXPECT_EQ(link.Deliver({5}), (std::vector<uint8_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(link.a.HasUnfinishedSends());
    link.b.Flush(3);
    ASSERT_TRUE(link.a.ProcessDatagram(link.fromB.back().data(), uint32_t(link.fromB.back().size()), 3, none));
    EXPECT_FALSE(link.a.HasUnfinishedSends());
    EXPECT_GE(link.a.GetRoundTripMs(), 0);
}

TEST(ReliabilityLayer, TheWindowHoldsBackWhatTheReceiverHasNotAcknowledged)
{
    SLink link;
    const std::vector<uint8_t> message(1000, 200);
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(link.a.QueueMessage(message.data(), 1000, LOW_PRIORITY, RELIABLE, 0, 0));
    }
    link.a.Flush(0);
    size_t bytes = 0;
    for (const auto& datagram : link.fromA) {
        EXPECT_LE(datagram.size(), CReliabilityLayer::MAX_DATAGRAM_BYTES);
        bytes += datagram.size();
    }
    EXPECT_LE(link.fromA.size(), CReliabilityLayer::WINDOW_DATAGRAMS);
    EXPECT_LT(bytes, CReliabilityLayer::WINDOW_BYTES + CReliabilityLayer::MAX_DATAGRAM_BYTES);
    EXPECT_GT(bytes, CReliabilityLayer::WINDOW_BYTES / 2);
    // Nothing more until acknowledgements arrive.
    const size_t sent = link.fromA.size();
    link.a.Flush(1);
    EXPECT_EQ(link.fromA.size(), sent);
}

TEST(ReliabilityLayer, RefusesWhatItCannotSend)
{
    SLink link;
    const uint8_t byte = 200;
    EXPECT_FALSE(link.a.QueueMessage(&byte, 0, LOW_PRIORITY, RELIABLE, 0, 0));
    EXPECT_FALSE(link.a.QueueMessage(nullptr, 1, LOW_PRIORITY, RELIABLE, 0, 0));
    EXPECT_FALSE(link.a.QueueMessage(&byte, 1, LOW_PRIORITY, RELIABLE_ORDERED, 32, 0));
    EXPECT_FALSE(link.a.QueueMessage(&byte, 1, PacketPriority(4), RELIABLE, 0, 0));
    EXPECT_FALSE(link.a.QueueMessage(&byte, 1, LOW_PRIORITY, PacketReliability(5), 0, 0));
    EXPECT_FALSE(link.a.HasUnfinishedSends());
}

TEST(ReliabilityLayer, WhatIsHeldBackIsChargedWithItsBookkeeping)
{
    // A hostile sender holds back one-byte ordered messages behind a gap
    // that never fills: each costs the receiver far more than its byte.
    SLink link;
    uint32_t reliableNumber = 0;
    uint32_t orderingIndex = 1;   // index 0 never comes
    uint32_t held = 0;
    bool refused = false;
    for (uint32_t datagramNumber = 0; held < 1000000 && !refused; ++datagramNumber) {
        Datagram datagram = {8, 0x02, uint8_t(datagramNumber >> 24), uint8_t(datagramNumber >> 16),
                             uint8_t(datagramNumber >> 8), uint8_t(datagramNumber)};
        uint32_t inDatagram = 0;
        while (datagram.size() + 13 <= CReliabilityLayer::MAX_DATAGRAM_BYTES) {
            const uint32_t numbers[2] = {reliableNumber++, orderingIndex++};
            datagram.insert(datagram.end(), {uint8_t(RELIABLE_ORDERED), 0, 1});
            for (int part = 0; part < 2; ++part) {
                if (part == 1) {
                    datagram.push_back(0);   // channel
                }
                for (int shift = 24; shift >= 0; shift -= 8) {
                    datagram.push_back(uint8_t(numbers[part] >> shift));
                }
            }
            datagram.push_back(200);
            ++inDatagram;
        }
        Messages delivered;
        refused = !link.b.ProcessDatagram(datagram.data(), uint32_t(datagram.size()), 1, delivered);
        EXPECT_TRUE(delivered.empty());
        if (!refused) {
            held += inDatagram;
        }
    }
    EXPECT_TRUE(refused) << held << " messages held without refusal";
    // A sound sender's burst behind one lost message is far below it.
    EXPECT_GT(held, 100000u);
}
