#include "game/Player/TradeOffer.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/ResourceType.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
class COfferTestAIPlayer : public CPlayer
{
public:
    bool IsAI() const override { return true; }
};

// Player 0 a human, 1 a computer player, 2 a human.
class TradeOfferTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_Iron = m_Definitions.AddResource("Iron", {});
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        ASSERT_EQ(m_World->AddPlayer(new COfferTestAIPlayer()), 1);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 2);
    }

    CTestPlayerDefinitions m_Definitions;
    CResourceType* m_Iron = nullptr;
};
} // namespace

TEST_F(TradeOfferTest, BulkFromAComputerPlayerIsWorthMore)
{
    struct SCase { const char* name; int32_t giver; int32_t amount; float worth; };
    const SCase cases[] = {
        {"computer player, 100", 1, 100, 100.0f},
        {"computer player, 101", 1, 101, 2525.0f},
        {"human, 101", 0, 101, 101.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTradeOffer offer(c.giver, 2);
        offer.SetWorld(m_World);
        ASSERT_EQ(offer.AddResource(m_Iron, c.amount), 1);
        EXPECT_FLOAT_EQ(offer.GetWorth(), c.worth);
    }
}

TEST_F(TradeOfferTest, RemovingPartOfAnAmountDropsTheWholeEntry)
{
    CTradeOffer offer(0, 2);
    offer.SetWorld(m_World);
    offer.AddResource(m_Iron, 30);
    ASSERT_EQ(offer.RemoveResource(m_Iron, 10), 1);
    EXPECT_TRUE(offer.GetResources().empty());
    EXPECT_FLOAT_EQ(offer.GetWorth(), 20.0f);
    EXPECT_EQ(offer.RemoveResource(m_Iron, 10), 0);
}

TEST_F(TradeOfferTest, WireFormRebuildsTheOfferAndRefusesBadCounts)
{
    CTradeOffer offer(0, 2);
    offer.AddResource(m_Iron, 12);
    offer.AddUnit(4);
    EXPECT_EQ(offer.AddWarTarget(2), 0) << "the receiver cannot be a war target";
    ASSERT_EQ(offer.AddWarTarget(1), 1);
    CSaveArchive written(256, 256, "TradeOffer", 1, 1, 1);
    offer.Write(written);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_NE(written.GetBuffer(&bytes, &length), 0);

    CSaveArchive reading(256, 256, "TradeOffer", 1, 1, 0);
    ASSERT_NE(reading.OpenFromMemory(bytes, length, 0, 1), 0);
    CTradeOffer read;
    ASSERT_EQ(read.Read(reading), 1);
    EXPECT_EQ(read.GetGiver(), 0);
    EXPECT_EQ(read.GetReceiver(), 2);
    ASSERT_EQ(read.GetResources().size(), 1u);
    EXPECT_EQ(read.GetResources().begin()->second, 12);
    EXPECT_EQ(read.GetUnits(), std::vector<int32_t>{4});
    EXPECT_EQ(read.GetWarTargets(), std::vector<int32_t>{1});

    // A unit count past the cap refuses the whole offer.
    CSaveArchive hostile(256, 256, "TradeOffer", 1, 1, 1);
    hostile.WriteInt32(0);
    hostile.WriteInt32(2);
    hostile.WriteInt32(0);
    hostile.WriteInt32(CTradeOffer::MAX_ENTRIES + 1);
    ASSERT_NE(hostile.GetBuffer(&bytes, &length), 0);
    CSaveArchive hostileReading(256, 256, "TradeOffer", 1, 1, 0);
    ASSERT_NE(hostileReading.OpenFromMemory(bytes, length, 0, 1), 0);
    EXPECT_EQ(read.Read(hostileReading), 0);
    EXPECT_TRUE(read.IsEmpty());
}
