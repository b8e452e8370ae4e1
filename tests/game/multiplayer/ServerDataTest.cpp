#include "game/multiplayer/ServerData.h"

#include <gtest/gtest.h>

#include "game/multiplayer/AvailableGameMsgData.h"

namespace
{

int64_t g_NowMs = 0;
int64_t ReadTestClock()
{
    return g_NowMs;
}

class ServerDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_NowMs = 100000;
        CServerData::SetClockForTests(ReadTestClock);
    }
    void TearDown() override { CServerData::SetClockForTests(nullptr); }
};

} // namespace

TEST_F(ServerDataTest, CountsIgnoreMinusOneAndTheIdIsSetOnce)
{
    CServerData server("127.0.0.1", 4000, "Vale");
    server.SetCurrentPlayers(3);
    server.SetCurrentPlayers(-1);
    server.SetMaxPlayers(-1);
    EXPECT_EQ(server.GetCurrentPlayers(), 3u);
    EXPECT_EQ(server.GetMaxPlayers(), 0u);
    server.SetGameID(12);
    server.SetGameID(13);
    EXPECT_EQ(server.GetGameID(), 12u);
}

TEST_F(ServerDataTest, PingOnTheOriginalAndAgeOnACopy)
{
    CServerData server("127.0.0.1", 4000, "Vale");
    server.StartPing();
    g_NowMs += 37;
    server.OnPingReply();
    EXPECT_EQ(server.GetPing(), 37);
    EXPECT_EQ(server.GetAge(), 0);

    CServerData copy(server);
    EXPECT_TRUE(copy.IsCopy());
    EXPECT_EQ(copy.GetPing(), 37);
    // Sampled every 2 seconds without a refresh: above 5000 ms on the third.
    const int32_t expectedAges[] = {2000, 4000, 6000};
    for (int32_t expected : expectedAges) {
        g_NowMs += 2000;
        copy.OnPingReply();
        EXPECT_EQ(copy.GetAge(), expected);
    }
    EXPECT_GT(copy.GetAge(), 5000);
    EXPECT_EQ(copy.GetPing(), 37);

    copy.CopyFrom(server);
    EXPECT_EQ(copy.GetAge(), 0);
}

TEST_F(ServerDataTest, GameInfoIsHeldAndSharedByCopies)
{
    CAvailableGameMsgData* game = new CAvailableGameMsgData();
    game->AddRef();
    game->SetGameID(88);
    {
        CServerData server("127.0.0.1", 4000, "Vale");
        server.SetGameInfo(game);
        EXPECT_TRUE(server.IsAvailable());
        EXPECT_EQ(server.GetGameID(), 88u);
        CServerData copy(server);
        EXPECT_EQ(copy.GetGame(), game);
        server.SetGameInfo(nullptr);
        EXPECT_EQ(server.GetGameID(), 0u);
        EXPECT_EQ(server.GetGame(), nullptr);
    }
    EXPECT_EQ(game->Release(), 0);
}
