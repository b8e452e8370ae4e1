#include "game/City/City.h"

#include "game/World/World.h"
#include "tests/game/City/CityEventsTestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// A computer player that notes the cities whose level-up bonus it is asked
// to choose.
class CBonusChoosingPlayer : public CHostedComputerPlayer
{
public:
    void ChooseCityLevelUpBonus(CCity* city) override { m_Asked.push_back(city); }
    std::vector<CCity*> m_Asked;
};

// Player 3 is the computer player; its city levels up from "Outpost" to
// "Town".
class CityLevelUpBonusTest : public CityEventsTest
{
protected:
    void SetUp() override
    {
        CityEventsTest::SetUp();
        m_Computer = new CBonusChoosingPlayer();
        ASSERT_EQ(m_World->AddPlayer(m_Computer), COMPUTER_PLAYER);
        m_ComputerCity = Found(COMPUTER_PLAYER, "Botsby", 6, 6);
        ASSERT_NE(m_ComputerCity, nullptr);
    }

    static constexpr int32_t COMPUTER_PLAYER = 3;
    CBonusChoosingPlayer* m_Computer = nullptr;   // borrowed: the world keeps it
    CCity* m_ComputerCity = nullptr;
};
} // namespace

// A computer owner chooses its bonus at once on the deciding machine; the
// wild creatures take none, nor does a client machine, which waits for the
// host's choice; the local human's city waits for the level-up screen.
TEST_F(CityLevelUpBonusTest, AComputerOwnerChoosesItsBonusOnTheDecidingMachine)
{
    struct SCase { const char* name; bool networked; bool host; bool wild; size_t asked; };
    const SCase cases[] = {
        {"single machine", false, false, false, 1u},
        {"host", true, true, false, 1u},
        {"client", true, false, false, 0u},
        {"wild creatures", false, false, true, 0u},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCity* city = Found(COMPUTER_PLAYER, c.name, 2 + 4 * int32_t(&c - cases), 14);
        ASSERT_NE(city, nullptr);
        m_Context.m_GameType = c.networked ? IGameContext::GAME_NETWORKED : IGameContext::GAME_STANDARD;
        m_Context.m_Host = c.host;
        m_World->WildCreaturesPlayerIndex = c.wild ? COMPUTER_PLAYER : -1;
        m_Computer->m_Asked.clear();
        ASSERT_EQ(city->LevelUp("Town"), 1);
        EXPECT_EQ(m_Computer->m_Asked.size(), c.asked);
        if (!m_Computer->m_Asked.empty()) {
            EXPECT_EQ(m_Computer->m_Asked[0], city);
        }
        EXPECT_EQ(city->HasPendingLevelUp(), 0);
    }
    // A level-up the city refuses (it is a town already) asks nothing.
    m_World->WildCreaturesPlayerIndex = -1;
    m_Computer->m_Asked.clear();
    ASSERT_EQ(m_ComputerCity->LevelUp("Town"), 1);
    EXPECT_EQ(m_ComputerCity->LevelUp("Town"), 0);
    EXPECT_EQ(m_Computer->m_Asked.size(), 1u);

    ASSERT_EQ(m_HostCity->LevelUp("Town"), 1);
    EXPECT_EQ(m_HostCity->HasPendingLevelUp(), 1);
    EXPECT_EQ(m_Computer->m_Asked.size(), 1u);
}
