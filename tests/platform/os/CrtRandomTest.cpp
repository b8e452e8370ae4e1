/*
 * Checks that CrtSrand and CrtRand keep a separate state for each thread, and that a
 * CCrtRandomStream advances a state of its own.
 */
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <thread>

TEST(CrtRandom, MatchesTheClassicSequenceAndIsPerThread)
{
    platform::CrtSrand(1);
    // The first values of the classic generator seeded with 1.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) {
        EXPECT_EQ(platform::CrtRand(), value);
    }
    int otherFirst = -1;
    // The lambda does not seed, so it reads the new thread's starting state although this thread
    // has already drawn five values.
    std::thread other([&otherFirst] { otherFirst = platform::CrtRand(); });
    other.join();
    EXPECT_EQ(otherFirst, 41);   // a new thread starts at seed 1
}

TEST(CrtRandom, AStreamRepeatsTheSequenceWithoutMovingTheThreads)
{
    platform::CrtSrand(7);
    platform::CCrtRandomStream stream(1);
    const int expected[] = {41, 18467, 6334};
    for (int value : expected) {
        EXPECT_EQ(stream.Next(), value);
    }
    platform::CCrtRandomStream seven(7);
    EXPECT_EQ(platform::CrtRand(), seven.Next()) << "the thread's stream is where the seed left it";
}
