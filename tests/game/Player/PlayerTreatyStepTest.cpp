#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Player/Treaty.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace
{
// The end check of a treaty reads the partner's relation level only for a
// computer player.
class CTreatyPartnerPlayer : public CPlayer
{
public:
    bool IsAI() const override { return true; }
};

// Two computer players at peace, each holding the trade treaty with the other.
class PlayerTreatyStepTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        const std::string text = ReadDataFile("Treaties.xml");
        ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "Treaties.xml", nullptr, nullptr, 0), S_OK);
        ASSERT_EQ(EndLoadAllTreatyTypes(), 1);
        for (int32_t i = 0; i < 2; ++i) {
            ASSERT_EQ(m_World->AddPlayer(new CTreatyPartnerPlayer()), i);
        }
        CPlayer* first = m_World->GetPlayer(0);
        CPlayer* second = m_World->GetPlayer(1);
        first->MeetPlayer(1, 1, 0);
        second->MeetPlayer(0, 1, 0);
        SmartPtr<CTreatyType> trade;
        trade.Attach(FindTreatyTypeByName("TradeTreaty"));
        ASSERT_TRUE(trade);
        ASSERT_EQ(SignTreaty(first, second, trade.Get()), 1);
        ASSERT_TRUE(first->HasActiveTreaty(1, "TradeTreaty"));
        ASSERT_TRUE(second->HasTreatyWith(0));
    }

    void TearDown() override
    {
        WorldTest::TearDown();
        UnloadAllTreatyTypes();
    }

    CTestPlayerDefinitions m_Definitions;   // the definition types; outlives the players
};
} // namespace

// The turn steps of all players run at once, one thread each: two partners
// stepping their treaties with each other (and asking about them) must not
// wait on each other's locks for ever.
TEST_F(PlayerTreatyStepTest, PartnersStepTheirTreatiesAtOnce)
{
    constexpr int32_t TURNS = 2000;
    std::atomic<int32_t> finished{0};
    auto steps = [this, &finished](int32_t index) {
        CPlayer* player = m_World->GetPlayer(index);
        for (int32_t turn = 2; turn < TURNS; ++turn) {
            player->UpdateTreaties(uint32_t(turn));
            player->HasTreatyOfKindWith(1 - index, 0);
        }
        ++finished;
    };
    std::thread first(steps, 0);
    std::thread second(steps, 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (finished.load() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (finished.load() < 2) {
        // Joining would hang the whole run.
        first.detach();
        second.detach();
        FAIL() << "the two players' treaty steps wait on each other";
    }
    first.join();
    second.join();
    EXPECT_TRUE(m_World->GetPlayer(0)->HasActiveTreaty(1, "TradeTreaty"));
    EXPECT_TRUE(m_World->GetPlayer(1)->HasTreatyWith(0));
}
