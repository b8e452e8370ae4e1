/*
 * Checks that a host applies a client's resource market orders only when price, amount and command
 * name agree with the host's own state. Orders are generic player messages, stamped with their
 * sender and dispatched straight to the trader's listener, so the effect can be read as soon as
 * the call returns. A trade moves the trader's goods, the trader's gold and the market's stock,
 * and the refusal test compares all three. Prices are asked of the world, not written out as
 * numbers.
 */
#include "game/Events/PlayerListener.h"

#include "engine/Core/Event.h"
#include "game/Defs/ResourceType.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/Events/HostedWorldTest.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// A networked game this machine hosts; player 1 (a client's) holds 20 Iron
// and 50 Gold, the market 100 Iron.
class PlayerListenerMarketTest : public HostedWorldTest
{
protected:
    void SetUp() override
    {
        HostedWorldTest::SetUp();
        m_Gold = m_Definitions.AddResource("Gold", {});
        m_Iron = m_Definitions.AddResource("Iron", {});
        for (int32_t i = 0; i < 2; ++i) {
            // The index matters: the trader is fetched, and its orders are signed, as player 1.
            ASSERT_EQ(m_World->AddPlayer(new CPlayer()), i);
            ASSERT_EQ(m_World->GetPlayer(i)->CreateListener(), 1);
        }
        m_World->LocalPlayerIndex = 0;
        m_Trader = m_World->GetPlayer(1);
        m_Trader->AdjustResourceOfType(m_Gold, 50.0f, 0, 0.0f, 0);
        m_Trader->AdjustResourceOfType(m_Iron, 20.0f, 0, 0.0f, 0);
        m_World->AddToNamedValue("Iron", 100);
    }


    // Sent by player 1's client to its own listener on the host.
    bool Send(const char* command, int32_t amount, float price)
    {
        CEventData_GenericPlayerMsg record(1, command, "Iron", amount, 0.0f, 0.0f, 0.0f, price);
        record.SetSenderPlayer(1);
        CEvent event(CEventData_GenericPlayerMsg::EVENT_NAME, &record);
        GetGameEventCenter()->DispatchToListener(m_Trader->GetListenerId(), event);
        return !event.HasFailed();
    }

    CTestPlayerDefinitions m_Definitions;   // outlives the players
    CResourceType* m_Gold = nullptr;
    CResourceType* m_Iron = nullptr;
    CPlayer* m_Trader = nullptr;
};
} // namespace

TEST_F(PlayerListenerMarketTest, TradesAtTheMarketsPriceOnly)
{
    const float sellPrice = m_World->GetMarketSellPrice("Iron");
    ASSERT_TRUE(Send("SellToResourceMarket", 10, sellPrice));
    EXPECT_FLOAT_EQ(m_Trader->GetResourceAmountOfType(m_Iron), 10.0f);
    EXPECT_FLOAT_EQ(m_Trader->GetResourceAmountOfType(m_Gold), 50.0f + 10.0f * sellPrice);
    EXPECT_FLOAT_EQ(m_World->GetMarketQuantity("Iron"), 110.0f);

    // Asked again after the sale, because the stock is now 110 and the price may have moved with
    // it.
    const float buyPrice = m_World->GetMarketBuyPrice("Iron");
    ASSERT_TRUE(Send("BuyFromResourceMarket", 2, buyPrice));
    EXPECT_FLOAT_EQ(m_Trader->GetResourceAmountOfType(m_Iron), 12.0f);
    EXPECT_FLOAT_EQ(m_World->GetMarketQuantity("Iron"), 108.0f);
}

TEST_F(PlayerListenerMarketTest, ForgedOrUncoveredTradesChangeNothing)
{
    struct SCase { const char* name; const char* command; int32_t amount; float priceFactor; };
    // The sale of 21 is one more than the 20 Iron held. The purchase of 100 asks for no more than
    // the market has, which leaves the gold as the obstacle.
    const SCase cases[] = {
        {"sale at a forged price", "SellToResourceMarket", 10, 4.0f},
        {"purchase at a forged price", "BuyFromResourceMarket", 1, 0.1f},
        {"sale of nothing", "SellToResourceMarket", 0, 1.0f},
        {"negative sale", "SellToResourceMarket", -5, 1.0f},
        {"sale beyond the stock", "SellToResourceMarket", 21, 1.0f},
        {"purchase beyond the gold", "BuyFromResourceMarket", 100, 1.0f},
        {"oversized purchase", "BuyFromResourceMarket", CPlayer::MAX_MARKET_AMOUNT + 1, 1.0f},
        {"command of another case", "sellToResourceMarket", 10, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The lower-case row counts as a sale too, so it carries the right price and only its
        // spelling is wrong.
        const bool sell = c.command[0] == 'S' || c.command[0] == 's';
        const float price = sell ? m_World->GetMarketSellPrice("Iron") : m_World->GetMarketBuyPrice("Iron");
        Send(c.command, c.amount, price * c.priceFactor);
        // Nothing resets the stocks between rows, so an order that slipped through would show in
        // later rows as well.
        EXPECT_FLOAT_EQ(m_Trader->GetResourceAmountOfType(m_Iron), 20.0f);
        EXPECT_FLOAT_EQ(m_Trader->GetResourceAmountOfType(m_Gold), 50.0f);
        EXPECT_FLOAT_EQ(m_World->GetMarketQuantity("Iron"), 100.0f);
    }
}
