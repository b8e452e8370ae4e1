/*
 * Checks how path finder handles borrow finders from a mapper's pool and give them back. A handle
 * takes a pooled finder when it is constructed, waiting up to the given time for one, and returns
 * it when it is destroyed, so the scopes in these tests decide when a finder is free.
 * CreatePathFinders sets the pool size before the first handle on that mapper is made. The
 * searches run through one helper on a walled map, and their results are compared with a reference
 * search made beforehand.
 */
#include "engine/AStarPathFinderHandle.h"

#include "engine/SectorMapper.h"
#include "tests/engine/AStarTestMap.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace
{
// A 24 x 16 map with a wall across the middle and one gap at its right end.
std::vector<std::string> WalledMap()
{
    std::vector<std::string> rows(16, std::string(24, '.'));
    for (size_t x = 0; x < 23; ++x) {
        rows[8][x] = '#';
    }
    return rows;
}

// The path from the top-left to the bottom-left corner on a finder of the handle.
HRESULT FindAcrossTheWall(CAStarPathFinderHandle& handle, const CTestMap& map, std::deque<CGridPoint>& path,
                          uint32_t& cost)
{
    // The probe is local to the call, so threads searching at the same time share only the map,
    // which is const.
    SStepProbe probe;
    probe.map = &map;
    probe.record = false;
    // The only gap is at x = 23, so the route takes at least 23 steps there and 23 back, 46 in
    // all.
    return handle->FindPath(&probe, 0, 0, TestStepCost, 0, 15, 0x89, nullptr, 0, 10000, path, &cost);
}
} // namespace

TEST(AStarPathFinderHandle, ExhaustedPoolFallsBackToATemporaryFinder)
{
    const CTestMap map(WalledMap());
    CSectorMapper mapper;
    SetUpTestMapper(mapper, map.GetWidth(), map.GetHeight());
    ASSERT_EQ(mapper.CreatePathFinders(2), S_OK);

    std::deque<CGridPoint> expectedPath;
    uint32_t expectedCost = 0;
    {
        CAStarPathFinderHandle first(&mapper);
        ASSERT_EQ(FindAcrossTheWall(first, map, expectedPath, expectedCost), S_OK);
    }

    CTestLog log;
    {
        // A wait of 0 takes what is free at once. These two handles empty the pool of two, so the
        // third has to fall back.
        CAStarPathFinderHandle first(&mapper, 0);
        CAStarPathFinderHandle second(&mapper, 0);
        EXPECT_FALSE(first.IsTemporary());
        EXPECT_FALSE(second.IsTemporary());
        EXPECT_NE(first.Get(), second.Get());
        EXPECT_EQ(mapper.AcquirePathFinder(), nullptr);

        CAStarPathFinderHandle third(&mapper, 0);
        ASSERT_NE(third.Get(), nullptr);
        EXPECT_TRUE(third.IsTemporary());
        EXPECT_EQ(log.Count("WARNING: CAStarPathFinderHandle"), 1u);
        std::deque<CGridPoint> path;
        uint32_t cost = 0;
        ASSERT_EQ(FindAcrossTheWall(third, map, path, cost), S_OK);
        EXPECT_EQ(cost, expectedCost);
        EXPECT_EQ(path.size(), expectedPath.size());
    }
    // The three handles ended with the block above, so the count must be back to zero before
    // another handle is made.
    EXPECT_EQ(mapper.CountPathFindersInUse(), 0);
    CAStarPathFinderHandle again(&mapper, 0);
    EXPECT_FALSE(again.IsTemporary());
}

TEST(AStarPathFinderHandle, WithoutMapperEverySearchFailsCleanly)
{
    CTestLog log;
    CAStarPathFinderHandle handle(nullptr);
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_EQ(log.Count("ERROR: CAStarPathFinderHandle"), 1u);
    const CTestMap map(WalledMap());
    std::deque<CGridPoint> path;
    uint32_t cost = 0;
    // Without a mapper the handle still yields a finder to call; the lack shows in the logged
    // error and in this E_FAIL.
    EXPECT_EQ(FindAcrossTheWall(handle, map, path, cost), E_FAIL);
    EXPECT_TRUE(path.empty());
}

TEST(AStarPathFinderHandle, WaitingHandleGetsTheFinderGivenBack)
{
    CSectorMapper mapper;
    ASSERT_EQ(mapper.CreatePathFinders(1), S_OK);
    // Held by pointer so that the finder can be given back in the middle of the test, while the
    // waiter runs.
    auto holder = std::make_unique<CAStarPathFinderHandle>(&mapper, 0);
    CAStarPathFinder* pooled = holder->Get();

    std::atomic<bool> started{false};
    std::atomic<bool> gotPooled{false};
    std::thread waiter([&]() {
        // Set before the handle is constructed, so the main thread may release the finder before
        // or after the wait begins. The waiter must get the pooled finder in both orders.
        started = true;
        // Bounded: a lost wake-up fails the test after ten seconds, not never.
        CAStarPathFinderHandle handle(&mapper, 10000);
        gotPooled = !handle.IsTemporary() && handle.Get() == pooled;
    });
    while (!started) {
        std::this_thread::yield();
    }
    holder.reset();
    waiter.join();
    EXPECT_TRUE(gotPooled);
    EXPECT_EQ(mapper.CountPathFindersInUse(), 0);
}

TEST(AStarPathFinderHandle, ManyThreadsShareASmallPoolWithoutSharingAFinder)
{
    const CTestMap map(WalledMap());
    CSectorMapper mapper;
    SetUpTestMapper(mapper, map.GetWidth(), map.GetHeight());
    ASSERT_EQ(mapper.CreatePathFinders(3), S_OK);
    std::deque<CGridPoint> expectedPath;
    uint32_t expectedCost = 0;
    {
        CAStarPathFinderHandle handle(&mapper);
        ASSERT_EQ(FindAcrossTheWall(handle, map, expectedPath, expectedCost), S_OK);
    }

    constexpr int32_t THREADS = 8;
    constexpr int32_t QUERIES = 40;
    std::mutex busyLock;
    std::set<CAStarPathFinder*> busy;   // finders some thread is searching on
    std::atomic<int32_t> shared{0};
    std::atomic<int32_t> wrong{0};
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < THREADS; ++t) {
        threads.emplace_back([&]() {
            for (int32_t q = 0; q < QUERIES; ++q) {
                CAStarPathFinderHandle handle(&mapper);
                {
                    // The lock covers only the insert, so the searches themselves overlap. An
                    // insert that finds the pointer already present means two threads hold one
                    // finder.
                    std::lock_guard<std::mutex> hold(busyLock);
                    if (!busy.insert(handle.Get()).second) {
                        ++shared;
                    }
                }
                std::deque<CGridPoint> path;
                uint32_t cost = 0;
                if (FAILED(FindAcrossTheWall(handle, map, path, cost)) || cost != expectedCost ||
                    path != expectedPath) {
                    ++wrong;
                }
                std::lock_guard<std::mutex> hold(busyLock);
                // The erase must come before the handle is destroyed at the end of the pass.
                // Otherwise the next thread could get this finder while it is still listed as busy
                // and count it as shared.
                busy.erase(handle.Get());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(shared.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(mapper.CountPathFindersInUse(), 0);
}
