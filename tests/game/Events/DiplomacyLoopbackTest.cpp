/*
 * Plays a remote client's trades, deals and diplomacy against a hosted world. Requests go from the
 * client's event centre through the loopback transport into the host's queue, and nothing changes
 * until RunHost processes it. The tests then compare stocks, market quantity and unit owners with
 * the fixed starting values from SetUp: a valid request must change them exactly once, a forged
 * one must log its refusal and leave them alone.
 */
#include "engine/Core/Event.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/ResourceType.h"
#include "game/Events/DiplomacyEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/IGameContext.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Events/ForgedTradeOffer.h"
#include "tests/game/Events/HostLoopbackTransport.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/Events/HostedWorldTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace
{
constexpr int32_t LOOPBACK_CLIENT_PLAYER = 2;

using SLoopbackOffer = SForgedTradeOffer;

// A networked game hosted here with the listeners the world installs for
// its players: player 0 the host's human, 1 a computer player, 2 the
// client's human. Each holds 50 Gold and 20 Iron, the market 100 Iron;
// player 2 owns unit 7, player 0 unit 8.
class DiplomacyLoopbackTest : public HostedWorldTest
{
protected:
    void SetUp() override
    {
        HostedWorldTest::SetUp();
        m_Client.SetMode(GAME_EVENTS_CLIENT, &m_Loopback);
        m_Gold = m_Definitions.AddResource("Gold", {});
        m_Iron = m_Definitions.AddResource("Iron", {});
        // The indices are checked because the test cases, the unit owners and the expected error
        // texts refer to players by number.
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        ASSERT_EQ(m_World->AddPlayer(new CHostedComputerPlayer()), 1);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 2);
        m_World->LocalPlayerIndex = 0;
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_NE(m_World->GetPlayer(i)->GetListenerId(), 0u) << "the world gives every player its listener";
            m_World->GetPlayer(i)->AdjustResourceOfType(m_Gold, 50.0f, 0, 0.0f, 0);
            m_World->GetPlayer(i)->AdjustResourceOfType(m_Iron, 20.0f, 0, 0.0f, 0);
        }
        // The market's stock is the world's named value "Iron", the one that GetMarketQuantity
        // reads back.
        m_World->AddToNamedValue("Iron", 100);
        AddUnit(7, 2);
        AddUnit(8, 0);
    }


    void AddUnit(int32_t id, int32_t owner)
    {
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetKeepAlive(0);
        unit->SetObjectID(id);
        unit->SetOwner(owner);
        // Registered twice: the world finds units by ID, while the player's own list is what
        // GetNumUnits counts.
        m_World->AddUnit(unit);
        m_World->GetPlayer(owner)->AddUnit(unit);
    }

    // The client posts an accepted deal to the world's listener on the host.
    void SendDeal(const SLoopbackOffer& offer, const SLoopbackOffer& counter = {})
    {
        auto* record = new CEventData_ApplyTradeOffer(LOOPBACK_CLIENT_PLAYER);
        CSaveArchive* block = record->CreateTradeOfferBlock();
        // The block holds both halves of a deal, what the sender gives and then what it gets, so
        // the order of the two writes matters. The default counter-offer asks for nothing in
        // return.
        WriteForgedTradeOffer(*block, offer);
        WriteForgedTradeOffer(*block, counter);
        m_Client.PostTo(uint32_t(m_World->GetListenerID()), CEvent(CEventData_ApplyTradeOffer::EVENT_NAME, record));
    }

    // The client posts a market trade for player to that player's listener.
    void SendMarketTrade(int32_t player, const char* command, int32_t amount, float price)
    {
        // The price is the client's own claim, which lets a test send one that differs from the
        // host's.
        auto* record = new CEventData_GenericPlayerMsg(player, command, "Iron", amount, 0.0f, 0.0f, 0.0f, price);
        // Addressed to the listener of the player named, not of the client, so that a test can
        // also try to trade for somebody else.
        m_Client.PostTo(m_World->GetPlayer(player)->GetListenerId(),
                        CEvent(CEventData_GenericPlayerMsg::EVENT_NAME, record));
    }

    // The host's frames: twice, so that anything applied a second time shows.
    void RunHost()
    {
        GetGameEventCenter()->ProcessQueue();
        GetGameEventCenter()->ProcessQueue();
    }

    int32_t OwnerOf(int32_t id)
    {
        // The lookup hands back a reference that has to be released here, after the owner has been
        // read. An unknown ID gives -1, which matches no player.
        CUnit* unit = m_World->GetUnitByID(id);
        const int32_t owner = unit != nullptr ? unit->GetOwner() : -1;
        if (unit != nullptr) {
            unit->Release();
        }
        return owner;
    }

    float Stock(int32_t player, CResourceType* type) { return m_World->GetPlayer(player)->GetResourceAmountOfType(type); }

    // Declared ahead of m_Client, which keeps its address: members are destroyed in reverse order,
    // so the transport outlives the centre that uses it.
    CHostLoopbackTransport m_Loopback{LOOPBACK_CLIENT_PLAYER};
    CGameEventCenter m_Client;
    CTestPlayerDefinitions m_Definitions;   // outlives the players
    CResourceType* m_Gold = nullptr;
    CResourceType* m_Iron = nullptr;
};
} // namespace

TEST_F(DiplomacyLoopbackTest, ValidDealAndMarketTradeApplyExactlyOnce)
{
    // Read before anything is sold, because this is the price the client quotes and the one the
    // payment is checked against.
    const float price = m_World->GetMarketSellPrice("Iron");
    CTestLog log;
    // Player 2 gives player 0 five Iron and unit 7, with no treaty attached.
    SendDeal({LOOPBACK_CLIENT_PLAYER, 0, nullptr, 5, 7});
    SendMarketTrade(LOOPBACK_CLIENT_PLAYER, "SellToResourceMarket", 4, price);
    EXPECT_EQ(OwnerOf(7), LOOPBACK_CLIENT_PLAYER) << "nothing happens before the host's frame";
    RunHost();

    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_FLOAT_EQ(Stock(LOOPBACK_CLIENT_PLAYER, m_Iron), 11.0f) << "5 given, 4 sold, each once";
    EXPECT_FLOAT_EQ(Stock(0, m_Iron), 25.0f);
    EXPECT_FLOAT_EQ(Stock(LOOPBACK_CLIENT_PLAYER, m_Gold), 50.0f + 4.0f * price);
    EXPECT_FLOAT_EQ(m_World->GetMarketQuantity("Iron"), 104.0f);
    EXPECT_EQ(OwnerOf(7), 0);
    // Unit 8 was there from the start and unit 7 has just arrived, so the deal also updated the
    // player's own list.
    EXPECT_EQ(m_World->GetPlayer(0)->GetNumUnits(), 2u);
}

TEST_F(DiplomacyLoopbackTest, ForgedRequestsAreRefusedWithAnErrorAndChangeNothing)
{
    struct SCase
    {
        const char* name;
        // It must appear exactly once over both host frames, which shows that the request was
        // refused for the intended reason and was not tried again.
        const char* error;   // the refusal's own line
        std::function<void()> send;
    };
    // Read once for all the cases: refused requests leave the market as it was, so the price stays
    // valid.
    const float sellPrice = m_World->GetMarketSellPrice("Iron");
    // Each case breaks one rule. Stocks are 20 Iron, so 21 is the smallest whole amount too many,
    // while -5 would take Iron from the receiver if it were simply added. The deal for unit 8
    // gives no Iron at all, so only the unit's ownership can cause the refusal.
    const SCase cases[] = {
        {"giver is not the sender", "sent a deal given by player 0",
         [this] { SendDeal({0, LOOPBACK_CLIENT_PLAYER, nullptr, 5}); }},
        {"negative amount", "cannot give -5 Iron",
         [this] { SendDeal({LOOPBACK_CLIENT_PLAYER, 0, nullptr, -5}); }},
        {"amount beyond the stock", "cannot give 21 Iron",
         [this] { SendDeal({LOOPBACK_CLIENT_PLAYER, 0, nullptr, 21}); }},
        {"unit of another player", "unit 8 is not player 2's to give",
         [this] { SendDeal({LOOPBACK_CLIENT_PLAYER, 1, nullptr, 0, 8}); }},
        {"unknown treaty type", "unknown treaty type \"NoSuchTreaty\"",
         [this] { SendDeal({LOOPBACK_CLIENT_PLAYER, 1, "NoSuchTreaty", 1}); }},
        {"sale at a forged price", "the market's price is",
         [this, sellPrice] { SendMarketTrade(LOOPBACK_CLIENT_PLAYER, "SellToResourceMarket", 10, sellPrice * 4); }},
        {"sale for another player", "names player 0's objects",
         [this, sellPrice] { SendMarketTrade(0, "SellToResourceMarket", 10, sellPrice); }},
        {"war declared in another player's name", "names player 0's objects",
         [this] {
             // Goes to the client's own listener, but the record names player 0 as the one
             // declaring war, so checking the address alone would not catch it.
             m_Client.PostTo(m_World->GetPlayer(LOOPBACK_CLIENT_PLAYER)->GetListenerId(),
                             CEvent(CEventData_OnDeclareWarOnPlayer::EVENT_NAME,
                                    new CEventData_OnDeclareWarOnPlayer(0, 1, 1)));
         }},
        {"a treaty offer in the computer player's name", "names player 1's objects",
         [this] {
             // The other way round: the address is what gives this one away, as it goes to the
             // computer player's listener and the refusal speaks of player 1.
             m_Client.PostTo(m_World->GetPlayer(1)->GetListenerId(),
                             CEvent(CEventData_AIOfferSpecificTreaty::EVENT_NAME,
                                    new CEventData_AIOfferSpecificTreaty(0, 0, 1.0f, 1.0f)));
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, like the log, so the counts below belong to this request alone.
        CScopedRecordingPresentation presentation;
        CTestLog log;
        c.send();
        RunHost();
        // Other error lines may come with the refusal, so only a minimum is set here; the next
        // check is the exact one.
        EXPECT_GE(log.Count("ERROR: "), 1u);
        EXPECT_EQ(log.Count(c.error), 1u);
        // The world is not reset between cases, so these starting values also show that no earlier
        // case left anything behind.
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(Stock(i, m_Iron), 20.0f) << i;
            EXPECT_FLOAT_EQ(Stock(i, m_Gold), 50.0f) << i;
        }
        EXPECT_FLOAT_EQ(m_World->GetMarketQuantity("Iron"), 100.0f);
        EXPECT_EQ(OwnerOf(7), LOOPBACK_CLIENT_PLAYER);
        EXPECT_EQ(OwnerOf(8), 0);
        EXPECT_FALSE(m_World->GetPlayer(0)->IsAtWarWith(1));
        // A refused request must not reach the host's screen either, for instance as a treaty
        // offer to answer.
        EXPECT_EQ(presentation.m_Presentation.m_Calls.size(), 0u);
    }
}
