/*
 * Checks what a trade offer between two players is worth, how its entries change when amounts are
 * added or taken off, and whether it survives a trip through a save archive. The fixture fills one
 * world with three players and a plain resource. Each test then builds an offer from a giver and a
 * receiver index and hands it that world before asking for a worth. The archive test compares
 * contents only and so sets no world. The last test prices single units by resource type first and
 * then shows that an offer multiplies that price by its amount.
 */
#include "game/Player/TradeOffer.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Differs from CPlayer in the IsAI answer alone, so a different worth for the same amount from
// player 0 and player 1 comes from that answer.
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
        // AddPlayer returns the index it gave out. The tests write 0, 1 and 2 as givers and
        // receivers, so the order of these three calls must stay.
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
    // The premium covers the whole amount, not just the part past 100: 101 units come to 101 * 25
    // = 2525, while exactly 100 units still count 1 each. The last row gives the same 101 units
    // from a human and stays at 101.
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
    // The amount passed in does not limit what goes: taking 10 from 30 leaves no entry, so the
    // worth is 0 and not 20. To lower an amount, add a negative step, as the stepping test does.
    ASSERT_EQ(offer.RemoveResource(m_Iron, 10), 1);
    EXPECT_TRUE(offer.GetResources().empty());
    EXPECT_FLOAT_EQ(offer.GetWorth(), 0.0f);
    // With the entry already gone there is nothing to remove, which is reported as 0.
    EXPECT_EQ(offer.RemoveResource(m_Iron, 10), 0);
}

TEST_F(TradeOfferTest, WorthFollowsTheTotalHoweverItWasStepped)
{
    // The computer player's bulk premium starts past 100: steps below it
    // must not make 150 cheaper than one step of 150.
    struct SCase { const char* name; std::vector<int32_t> steps; int32_t total; float worth; };
    // Both ways to 150 give 150 * 25 = 3750. Going to 150 and then down by 60 leaves 90, which is
    // under the limit again and counts 90 * 1, so no premium is left over from the higher total.
    const SCase cases[] = {
        {"one step of 150", {150}, 150, 3750.0f},
        {"three steps of 50", {50, 50, 50}, 150, 3750.0f},
        {"up past and back under", {150, -60}, 90, 90.0f},
        {"back to nothing", {10, 50, -60}, 0, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTradeOffer offer(1, 2);
        offer.SetWorld(m_World);
        for (int32_t step : c.steps) {
            // Negative steps are accepted like positive ones, including the step that brings the
            // total to zero.
            ASSERT_EQ(offer.AddResource(m_Iron, step), 1);
        }
        EXPECT_FLOAT_EQ(offer.GetWorth(), c.worth);
        // A total of zero takes the entry out instead of keeping one with amount 0, so there is no
        // first element to look at in this case.
        if (c.total == 0) {
            EXPECT_TRUE(offer.GetResources().empty());
            EXPECT_TRUE(offer.IsEmpty());
        } else {
            ASSERT_EQ(offer.GetResources().size(), 1u);
            EXPECT_EQ(offer.GetResources().begin()->second, c.total);
        }
    }
}

TEST_F(TradeOfferTest, WireFormRebuildsTheOfferAndRefusesBadCounts)
{
    CTradeOffer offer(0, 2);
    offer.AddResource(m_Iron, 12);
    offer.AddUnit(4);
    // The refused target leaves no trace: the offer read back below lists player 1 alone.
    EXPECT_EQ(offer.AddWarTarget(2), 0) << "the receiver cannot be a war target";
    ASSERT_EQ(offer.AddWarTarget(1), 1);
    CSaveArchive written(256, 256, "TradeOffer", 1, 1, 1);
    offer.Write(written);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_NE(written.GetBuffer(&bytes, &length), 0);

    CSaveArchive reading(256, 256, "TradeOffer", 1, 1, 0);
    ASSERT_NE(reading.OpenFromMemory(bytes, length, 0, 1), 0);
    // Starts without giver or receiver, so the 0 and 2 checked below can only have come from the
    // archive.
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
    // Laid down by hand in the order an offer is read: giver, receiver, number of resources,
    // number of units. No units follow the last count.
    hostile.WriteInt32(0);
    hostile.WriteInt32(2);
    hostile.WriteInt32(0);
    hostile.WriteInt32(CTradeOffer::MAX_ENTRIES + 1);
    ASSERT_NE(hostile.GetBuffer(&bytes, &length), 0);
    CSaveArchive hostileReading(256, 256, "TradeOffer", 1, 1, 0);
    ASSERT_NE(hostileReading.OpenFromMemory(bytes, length, 0, 1), 0);
    // Reads into the object that was filled above, so the empty check also shows that a refused
    // read leaves none of the earlier entries behind.
    EXPECT_EQ(read.Read(hostileReading), 0);
    EXPECT_TRUE(read.IsEmpty());
}

// One unit of a resource in a deal, by its economic key: a computer
// receiver pays the full rate; a local receiver's screen counts nothing for
// what the giver already holds plenty of; gold is worth twice to a computer
// player short of it. Equal military powers leave the value as it is.
TEST_F(TradeOfferTest, DiplomaticValueFollowsTheResourceAndTheReceiver)
{
    // Makes player 0 the local receiver. Rows with receiver 0 take the local player's rules, rows
    // with receiver 1 the computer player's.
    m_World->LocalPlayerIndex = 0;
    // Each type gets the same value of 2 per unit, so the different results below come from the
    // key, the receiver and the amount held.
    for (const char* key : {"Gold", "Metal", "DiplomaticCapital", "Horses", "Materials", "RefinedCrystal"}) {
        CResourceType* type = m_Definitions.AddResource(key, {});
        type->SetField("Type", key);
        type->SetField("DiplomaticPerceivedValuePerUnit", "2");
    }
    m_Iron->SetField("Type", "Iron");
    m_Iron->SetField("DiplomaticPerceivedValuePerUnit", "2");
    struct SCase { const char* name; const char* resource; int32_t giver; int32_t receiver; float held; int32_t value; };
    // The plenty limit for metal lies between the rows: a giver holding 50 still gets 2 per unit,
    // one holding 51 gets 0. A computer receiver ignores the giver's stock, so metal from a giver
    // with 500 counts 4.
    const SCase cases[] = {
        {"gold to the local player", "Gold", 1, 0, 0.0f, 1},
        {"gold to a computer player short of it", "Gold", 0, 1, 0.0f, 2},
        {"gold to a computer player with 300", "Gold", 0, 1, 300.0f, 1},
        {"metal to the local player", "Metal", 1, 0, 50.0f, 2},
        {"metal to the local player from plenty", "Metal", 1, 0, 51.0f, 0},
        {"metal to a computer player", "Metal", 0, 1, 500.0f, 4},
        {"capital to the local player", "DiplomaticCapital", 1, 0, 0.0f, 4},
        {"capital to a computer player", "DiplomaticCapital", 0, 1, 0.0f, 200},
        {"horses to the local player", "Horses", 1, 0, 10.0f, 10},
        {"horses to the local player from plenty", "Horses", 1, 0, 60.0f, 0},
        {"horses to a computer player", "Horses", 0, 1, 60.0f, 20},
        {"materials to the local player from plenty", "Materials", 1, 0, 101.0f, 0},
        {"materials to a computer player", "Materials", 0, 1, 0.0f, 10},
        {"crystal to a computer player", "RefinedCrystal", 0, 1, 0.0f, 6},
        {"a resource without a key", "Iron", 0, 1, 0.0f, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gold is what the receiver holds; anything else what the giver does.
        const bool gold = std::string(c.resource) == "Gold";
        // The players are shared by all rows, so each row sets the amount it depends on and does
        // not inherit one from the row before.
        m_World->GetPlayer(gold ? c.receiver : c.giver)->SetResourceAmount(c.resource, c.held, 1);
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(c.resource));
        ASSERT_TRUE(type);
        EXPECT_EQ(type->GetDiplomaticValue(c.giver, c.receiver), c.value);
    }
    // An offer counts it per unit.
    CTradeOffer offer(0, 1);
    offer.SetWorld(m_World);
    SmartPtr<CResourceType> capital;
    capital.Attach(FindResourceType("DiplomaticCapital"));
    ASSERT_EQ(offer.AddResource(capital.Get(), 3), 1);
    EXPECT_FLOAT_EQ(offer.GetWorth(), 600.0f);
}
