#include "game/Shell/GameThreadRequests.h"

#include "engine/Core/ThreadChecks.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// Requests from another thread wait for the game thread's drain, in order;
// the game thread's own run at once.
TEST(GameThreadRequestsTest, OtherThreadsWaitForTheDrainInOrder)
{
    RecordGameThread();
    std::vector<int> ran;
    std::thread other([&] {
        for (int i = 0; i < 3; ++i) {
            RunOnGameThread([&ran, i] { ran.push_back(i); });
        }
    });
    other.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(GetQueuedGameThreadRequestCount(), 3u);
    RunOnGameThread([&] { ran.push_back(9); });
    EXPECT_EQ(ran, (std::vector<int>{9}));
    EXPECT_EQ(RunQueuedGameThreadRequests(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{9, 0, 1, 2}));
    EXPECT_EQ(RunQueuedGameThreadRequests(), 0u);

    std::thread late([&] { RunOnGameThread([&] { ran.push_back(5); }); });
    late.join();
    DropQueuedGameThreadRequests();
    EXPECT_EQ(RunQueuedGameThreadRequests(), 0u);
    EXPECT_EQ(ran.size(), 4u);
}
