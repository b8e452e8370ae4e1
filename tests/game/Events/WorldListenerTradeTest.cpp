/*
 * Drives trade deals into the world listener of a hosted three-player world and reads the result
 * from the event's failed flag, the players' Iron, the units' owners and the unit counts. Two ways
 * in are covered: Send writes both halves of a deal into a record by hand and dispatches it
 * straight to the listener, while the last test posts a real CTradeDeal and drains the event
 * queue. The tests compare against fixed starting stocks, so a case that moves Iron has to put it
 * back before the next one runs.
 */
#include "game/Events/WorldListener.h"

#include "engine/Core/Event.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/ResourceType.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/TradeDeal.h"
#include "game/World/IGameContext.h"
#include "tests/game/Events/ForgedTradeOffer.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/Events/HostedWorldTest.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// Player 0 the host's own human, 1 a computer player, 2 a client's human.
// Each holds 50 Gold and 20 Iron; player 2 owns unit 7, player 0 unit 8.
class WorldListenerTradeTest : public HostedWorldTest
{
protected:
    void SetUp() override
    {
        HostedWorldTest::SetUp();
        m_Gold = m_Definitions.AddResource("Gold", {});
        m_Iron = m_Definitions.AddResource("Iron", {});
        // The returned index is pinned because the tests name the players by the literals 0, 1 and
        // 2.
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        ASSERT_EQ(m_World->AddPlayer(new CHostedComputerPlayer()), 1);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 2);
        m_World->LocalPlayerIndex = 0;
        for (int32_t i = 0; i < 3; ++i) {
            m_World->GetPlayer(i)->AdjustResourceOfType(m_Gold, 50.0f, 0, 0.0f, 0);
            m_World->GetPlayer(i)->AdjustResourceOfType(m_Iron, 20.0f, 0, 0.0f, 0);
        }
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetKeepAlive(0);
        unit->SetObjectID(7);
        unit->SetOwner(2);
        m_World->AddUnit(unit);
        // The unit goes into two lists: the world's, which GetUnitByID searches, and the owner's,
        // which GetNumUnits counts. A unit in the first list alone would upset the counts after
        // the gift.
        m_World->GetPlayer(2)->AddUnit(unit);
        auto* other = new CUnit(nullptr, nullptr, nullptr);
        other->SetKeepAlive(0);
        other->SetObjectID(8);
        other->SetOwner(0);
        m_World->AddUnit(other);
        m_World->GetPlayer(0)->AddUnit(other);
    }


    using SOffer = SForgedTradeOffer;

    // The deal as a client's screen posts it: player sender accepted it.
    CEvent Send(int32_t sender, const SOffer& offer, const SOffer& counter)
    {
        // The record is local to this call; callers use the returned event for its failed flag.
        CEventData_ApplyTradeOffer record(sender);
        CSaveArchive* block = record.CreateTradeOfferBlock();
        WriteForgedTradeOffer(*block, offer);
        WriteForgedTradeOffer(*block, counter);
        record.SetSenderPlayer(sender);
        CEvent event(CEventData_ApplyTradeOffer::EVENT_NAME, &record);
        // Dispatching to the listener bypasses the queue, so the deal is applied or refused by the
        // time Send returns.
        GetGameEventCenter()->DispatchToListener(static_cast<uint32_t>(m_World->GetListenerID()), event);
        return event;
    }

    int32_t OwnerOf(int32_t id)
    {
        // The lookup hands out a reference that has to be released. An unknown id gives -1, which
        // is no player's index.
        CUnit* unit = m_World->GetUnitByID(id);
        const int32_t owner = unit != nullptr ? unit->GetOwner() : -1;
        if (unit != nullptr) {
            unit->Release();
        }
        return owner;
    }

    float Stock(int32_t player, CResourceType* type) { return m_World->GetPlayer(player)->GetResourceAmountOfType(type); }

    CTestPlayerDefinitions m_Definitions;   // outlives the players
    CResourceType* m_Gold = nullptr;
    CResourceType* m_Iron = nullptr;
};
} // namespace

TEST_F(WorldListenerTradeTest, AValidDealAppliesOnce)
{
    // A gift, with a unit, binds nobody: it needs no consent.
    EXPECT_FALSE(Send(2, {2, 0, nullptr, 5, 7}, {}).HasFailed());
    // The gift is 5 Iron: 20 - 5 leaves 15 with the giver, 20 + 5 makes 25 for the receiver.
    EXPECT_FLOAT_EQ(Stock(2, m_Iron), 15.0f);
    EXPECT_FLOAT_EQ(Stock(0, m_Iron), 25.0f);
    EXPECT_EQ(OwnerOf(7), 0);
    EXPECT_EQ(m_World->GetPlayer(2)->GetNumUnits(), 0u);
    EXPECT_EQ(m_World->GetPlayer(0)->GetNumUnits(), 2u) << "unit 8 and the gift";

    // The computer player takes 10 Iron for 5 of its own: both halves paid.
    EXPECT_FALSE(Send(2, {2, 1, nullptr, 10}, {1, 2, nullptr, 5}).HasFailed());
    // Player 2 stood at 15 after the gift, so 15 - 10 + 5 = 10; the computer player goes from 20
    // to 20 + 10 - 5 = 25.
    EXPECT_FLOAT_EQ(Stock(2, m_Iron), 10.0f);
    EXPECT_FLOAT_EQ(Stock(1, m_Iron), 25.0f);
}

TEST_F(WorldListenerTradeTest, ForgedDealsAreRefusedAndChangeNothing)
{
    struct SCase
    {
        const char* name;
        // The values run giver, receiver, treaty type, Iron, unit id: {2, 1, nullptr, 0, 8} offers
        // unit 8 and no Iron, and {} is an empty half.
        SOffer offer;
        SOffer counter;
    };
    const SCase cases[] = {
        {"giver is not the sender", {0, 2, nullptr, 5}, {}},
        {"negative amount", {2, 0, nullptr, -5}, {}},
        {"amount beyond the giver's stock", {2, 0, nullptr, 21}, {}},
        {"unit of another player", {2, 1, nullptr, 0, 8}, {}},
        {"no such unit", {2, 1, nullptr, 0, 99}, {}},
        {"unknown treaty type", {2, 1, "NoSuchTreaty", 1}, {}},
        {"a human's half taken without its consent", {2, 0, nullptr, 1}, {0, 2, nullptr, 20}},
        {"computer player asked for more than it gets", {2, 1, nullptr, 1}, {1, 2, nullptr, 20}},
        {"counter-offer naming a third player", {2, 1, nullptr, 5}, {0, 2, nullptr, 1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Send(2, c.offer, c.counter).HasFailed());
        // The third player is checked as well, since a counter-offer may name somebody outside the
        // deal.
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(Stock(i, m_Iron), 20.0f) << i;
        }
        EXPECT_EQ(OwnerOf(7), 2);
        EXPECT_EQ(OwnerOf(8), 0);
    }
}

TEST_F(WorldListenerTradeTest, ThePostedDealAppliesOnceWhenDelivered)
{
    // The screen's post passes the owner guard: the local player, or a
    // computer player on the host; a client's player is not this machine's.
    struct SCase
    {
        int32_t giver;
        int32_t receiver;
        int posted;
    };
    const SCase cases[] = {{0, 2, 1}, {1, 0, 1}, {2, 0, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.giver);
        CTradeDeal deal(m_World, c.giver, c.receiver);
        ASSERT_EQ(deal.GetOffer().AddResource(m_Iron, 5), 1);
        EXPECT_EQ(m_World->PostApplyTradeOffer(deal, c.giver), c.posted);
        // Posting puts the deal in the queue; it has to be processed before the stocks are read.
        GetGameEventCenter()->ProcessQueue();
        EXPECT_FLOAT_EQ(Stock(c.giver, m_Iron), c.posted != 0 ? 15.0f : 20.0f);
        EXPECT_FLOAT_EQ(Stock(c.receiver, m_Iron), c.posted != 0 ? 25.0f : 20.0f);
        // Brings both stocks back to 20 for the next case: after a delivered deal the giver gets
        // 20 - 15 = 5 and the receiver 20 - 25 = -5.
        m_World->GetPlayer(c.giver)->AdjustResourceOfType(m_Iron, 20.0f - Stock(c.giver, m_Iron), 0, 0.0f, 0);
        m_World->GetPlayer(c.receiver)->AdjustResourceOfType(m_Iron, 20.0f - Stock(c.receiver, m_Iron), 0, 0.0f, 0);
    }
}
