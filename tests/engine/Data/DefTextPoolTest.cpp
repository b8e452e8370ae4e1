/*
 * Checks that PoolDefText hands out one shared string object for equal texts, within a thread and
 * across threads, by comparing addresses as well as contents.
 */
#include "engine/Data/DefTextPool.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(DefTextPool, EqualTextsShareOneCopyAcrossThreads)
{
    const std::string path = "Data/Part0/UnitTypes_pool_test.xml";
    const std::string& pooled = PoolDefText(path);
    EXPECT_EQ(pooled, path);
    EXPECT_NE(&pooled, &path);
    EXPECT_EQ(&PoolDefText(std::string(path)), &pooled);
    EXPECT_NE(&PoolDefText("Data/Part0/UnitTypes_pool_test.xm"), &pooled);
    EXPECT_TRUE(PoolDefText("").empty());

    // Other threads, with caches of their own, find the same copy.
    std::vector<const std::string*> found(4, nullptr);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < found.size(); ++t) {
        // Each thread writes its own slot of a vector sized beforehand, and t is captured by value
        // because the loop changes it.
        threads.emplace_back([&found, &path, t] { found[t] = &PoolDefText(path); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::string* text : found) {
        EXPECT_EQ(text, &pooled);
    }
}
