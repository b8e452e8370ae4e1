#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinHandle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// Handles read the window while it lives and null once it is deleted,
// copies and reassignments included; an empty handle stays empty.
TEST(MWinHandle, ReadsNullOnceTheWindowIsDeleted)
{
    auto window = std::make_unique<MWin>();
    MWin other;
    CMWinHandle handle(window.get());
    CMWinHandle copy = handle;
    CMWinHandle moved;
    moved = copy;
    EXPECT_EQ(handle.Get(), window.get());
    EXPECT_TRUE(moved == handle);
    EXPECT_FALSE(CMWinHandle(&other) == handle);
    window.reset();
    for (const CMWinHandle* h : {&handle, &copy, &moved}) {
        EXPECT_EQ(h->Get(), nullptr);
        EXPECT_FALSE(h->IsEmpty()) << "it had a window";
        CMWinHandle::CUse use(*h);
        EXPECT_EQ(use.Get(), nullptr);
    }
    copy.Reset(&other);
    EXPECT_EQ(copy.Get(), &other);
    EXPECT_TRUE(CMWinHandle().IsEmpty());
    EXPECT_TRUE(CMWinHandle(nullptr).IsEmpty());
    CMWinHandle::CUse none{CMWinHandle()};
    EXPECT_EQ(none.Get(), nullptr);
}

// A window used on another thread is deleted only after that use ends.
TEST(MWinHandle, DeletionWaitsForAUseOnAnotherThread)
{
    auto window = std::make_unique<MWin>();
    const CMWinHandle handle(window.get());
    std::atomic<bool> holding{false};
    std::atomic<bool> released{false};
    std::thread user([&]() {
        CMWinHandle::CUse use(handle);
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        use.Get()->SetResourcesLoaded(true);
        released = true;
    });
    while (!holding) {
        std::this_thread::yield();
    }
    window.reset();
    EXPECT_TRUE(released);
    user.join();
    EXPECT_EQ(handle.Get(), nullptr);
}
