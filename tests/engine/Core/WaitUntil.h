#pragma once

#include <chrono>
#include <thread>

// Polls until the predicate holds; false when limitMs passed first. A bound,
// so a thread that never gets there fails the test instead of hanging it.
template <class Predicate>
bool WaitUntil(Predicate predicate, int limitMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}
