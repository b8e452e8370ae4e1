#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The test programs' main. CTest runs each program as a few shards, naming the
// shard in SUNDERMOOR_TEST_SHARDS and SUNDERMOOR_TEST_SHARD; a shard runs every
// k-th test suite whole. GoogleTest's own sharding deals out single tests, so
// a suite's SetUpTestSuite (the sample definitions, a live world) would run in
// nearly every shard instead of once. A filter given on the command line runs
// the tests it names, whatever the shard.
namespace
{
std::string ShardFilter(int shardCount, int shardIndex)
{
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    std::string filter;
    for (int suite = shardIndex; suite < tests.total_test_suite_count(); suite += shardCount) {
        filter += (filter.empty() ? "" : ":") + std::string(tests.GetTestSuite(suite)->name()) + ".*";
    }
    // A shard left without a suite runs nothing rather than everything.
    return filter.empty() ? "-*" : filter;
}
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A graphics-thread function called from another thread stops the test
    // program instead of passing with a log line nobody reads.
    setenv("SUNDERMOOR_GRAPHICS_THREAD_FAULTS", "fatal", 0);
    const char* shards = std::getenv("SUNDERMOOR_TEST_SHARDS");
    const char* shard = std::getenv("SUNDERMOOR_TEST_SHARD");
    if (shards != nullptr && shard != nullptr && GTEST_FLAG_GET(filter) == "*") {
        const int shardCount = std::atoi(shards);
        const int shardIndex = std::atoi(shard);
        if (shardCount > 0 && shardIndex >= 0 && shardIndex < shardCount) {
            GTEST_FLAG_SET(filter, ShardFilter(shardCount, shardIndex));
        }
    }
    return RUN_ALL_TESTS();
}
