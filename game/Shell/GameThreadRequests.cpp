/*
 * Passes callables from other threads to the game thread through one mutex-guarded deque, locked
 * only while the queue itself is touched.
 */
#include "game/Shell/GameThreadRequests.h"

#include "engine/Core/ThreadChecks.h"

#include <deque>
#include <mutex>
#include <utility>

namespace
{
std::mutex g_Lock;
std::deque<std::function<void()>> g_Requests;   // guarded by g_Lock
} // namespace

void RunOnGameThread(std::function<void()> request)
{
    if (!request) {
        return;
    }
    // A request made on the game thread runs ahead of those still queued.
    if (!HasGameThread() || IsGameThread()) {
        request();
        return;
    }
    std::lock_guard<std::mutex> hold(g_Lock);
    g_Requests.push_back(std::move(request));
}

size_t RunQueuedGameThreadRequests()
{
    size_t ran = 0;
    // With two waiting and a third queued meanwhile by another thread, this returns 3.
    for (;;) {
        std::function<void()> request;
        {
            std::lock_guard<std::mutex> hold(g_Lock);
            if (g_Requests.empty()) {
                return ran;
            }
            request = std::move(g_Requests.front());
            g_Requests.pop_front();
        }
        // Run outside the lock: a request may queue another.
        request();
        ++ran;
    }
}

size_t GetQueuedGameThreadRequestCount()
{
    std::lock_guard<std::mutex> hold(g_Lock);
    return g_Requests.size();
}

void DropQueuedGameThreadRequests()
{
    // Declared outside the locked block, so the requests' captures are destroyed after the unlock
    // and their destructors may use the queue.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> hold(g_Lock);
        dropped.swap(g_Requests);
    }
}
