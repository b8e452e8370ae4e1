#include "WorldTestSupport.h"
#include "tests/game/Player/PlayerTestDoubles.h"

#include "game/Player/Player.h"

#include <gtest/gtest.h>

namespace
{
// Three players keeping "Gold": two major ones and a minor faction, whose
// gold the prices leave out.
class WorldMarketTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_Definitions.AddResource("Gold", {1, 0});
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_EQ(m_World->AddPlayer(new CPlayer()), i);
        }
        m_World->GetPlayer(2)->SetControllerKind(CPlayer::CONTROLLER_MINOR_FACTION);
    }
    void TearDown() override
    {
        WorldTest::TearDown();
    }
    void SetGold(int32_t player, float gold) { m_World->GetPlayer(player)->SetResourceAmount("Gold", gold, 1); }

    CTestPlayerDefinitions m_Definitions;
};
} // namespace

TEST_F(WorldMarketTest, PricesFollowTheMajorPlayersGoldOverTheMarketsAmount)
{
    // Nobody has sold any: the fixed prices.
    EXPECT_EQ(m_World->GetMarketQuantity("Iron"), 0.0f);
    EXPECT_EQ(m_World->GetMarketBuyPrice("Iron"), 1000.0f);
    EXPECT_EQ(m_World->GetMarketSellPrice("Iron"), 500.0f);

    // The first amount makes the entry, later ones add to it.
    m_World->AddToNamedValue("Iron", 60);
    m_World->AddToNamedValue("Iron", 40);
    EXPECT_EQ(m_World->GetMarketQuantity("Iron"), 100.0f);
    EXPECT_EQ(m_World->GetMarketQuantity("iron"), 0.0f) << "names are exact";

    // 10 gold among the major players over 100 units: 0.1, raised to 1.
    SetGold(0, 4.0f);
    SetGold(1, 6.0f);
    SetGold(2, 5000.0f);
    EXPECT_EQ(m_World->GetMarketBuyPrice("Iron"), 1.0f);
    EXPECT_EQ(m_World->GetMarketSellPrice("Iron"), 0.5f);

    // Never cached: the next call sees the new gold; a dead player's is out.
    SetGold(0, 2400.0f);
    EXPECT_FLOAT_EQ(m_World->GetMarketBuyPrice("Iron"), 24.06f);
    m_World->GetPlayer(1)->SetDead(1);
    EXPECT_FLOAT_EQ(m_World->GetMarketBuyPrice("Iron"), 24.0f);

    // Bought back below nothing: the empty market's price again.
    m_World->AddToNamedValue("Iron", -150);
    EXPECT_EQ(m_World->GetMarketBuyPrice("Iron"), 1000.0f);
}
