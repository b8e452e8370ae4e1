/*
 * Runs market trades along their whole path: a request on the player posts an event, and goods and
 * gold change hands only once ProcessQueue has run. The fixture gives the player and the market
 * known stocks, so a trade can be checked on both sides. The steps build on each other, since the
 * purchase starts from the amounts the sale left.
 */
#include "game/Player/Player.h"

#include "game/Defs/ResourceType.h"
#include "game/Events/GameEventCenter.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// A single-player game: player 0 holds 20 Iron and 50 Gold, the market
// 100 Iron.
class PlayerMarketRequestsTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        SetEventDispatchLimit(0);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        m_Gold = m_Definitions.AddResource("Gold", {});
        m_Iron = m_Definitions.AddResource("Iron", {});
        // The index has to be 0, as the next two lines use it to name the local player and fetch
        // him. A failed assertion here also keeps the test body from running on a null m_Player.
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        m_World->LocalPlayerIndex = 0;
        m_Player = m_World->GetPlayer(0);
        m_Player->AdjustResourceOfType(m_Gold, 50.0f, 0, 0.0f, 0);
        m_Player->AdjustResourceOfType(m_Iron, 20.0f, 0, 0.0f, 0);
        m_World->AddToNamedValue("Iron", 100);
    }

    CTestPlayerDefinitions m_Definitions;   // outlives the players
    CResourceType* m_Gold = nullptr;
    CResourceType* m_Iron = nullptr;
    CPlayer* m_Player = nullptr;
};
} // namespace

TEST_F(PlayerMarketRequestsTest, RequestsTradeAtTheMarketsPriceWhenTheListenerRuns)
{
    // Read before the request, so that the expected gold does not depend on what the sale itself
    // does to the price.
    const float sellPrice = m_World->GetMarketSellPrice("Iron");
    ASSERT_EQ(m_Player->RequestSellToResourceMarket("Iron", 10), 1);
    EXPECT_FLOAT_EQ(m_Player->GetResourceAmountOfType(m_Iron), 20.0f) << "posted, not yet applied";
    GetGameEventCenter()->ProcessQueue();
    EXPECT_FLOAT_EQ(m_Player->GetResourceAmountOfType(m_Iron), 10.0f);
    EXPECT_FLOAT_EQ(m_Player->GetResourceAmountOfType(m_Gold), 50.0f + 10.0f * sellPrice);

    const float buyPrice = m_World->GetMarketBuyPrice("Iron");
    const float gold = m_Player->GetResourceAmountOfType(m_Gold);
    ASSERT_EQ(m_Player->RequestBuyFromResourceMarket("Iron", 2), 1);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_FLOAT_EQ(m_Player->GetResourceAmountOfType(m_Iron), 12.0f);
    EXPECT_FLOAT_EQ(m_Player->GetResourceAmountOfType(m_Gold), gold - 2.0f * buyPrice);
    // The market's side of both trades: 100 at the start, plus 10 sold to it, less 2 bought, makes
    // 108.
    EXPECT_FLOAT_EQ(m_World->GetMarketQuantity("Iron"), 108.0f);

    // Nothing is posted for an amount the market never takes.
    CTestLog log;
    // Zero and one above MAX_MARKET_AMOUNT lie just outside the range on either end. Both are
    // refused at the request with a return of 0, and each logs one error.
    EXPECT_EQ(m_Player->RequestSellToResourceMarket("Iron", 0), 0);
    EXPECT_EQ(m_Player->RequestBuyFromResourceMarket("Iron", CPlayer::MAX_MARKET_AMOUNT + 1), 0);
    EXPECT_EQ(log.Count("ERROR: "), 2u);
}
