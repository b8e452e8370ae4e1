#include "engine/Core/ThreadId.h"

#include <atomic>

namespace
{
std::atomic<uint32_t> g_NextThreadId{1};
thread_local uint32_t t_ThreadId = 0;   // 0 until the thread asks or adopts
}

uint32_t ReserveThreadId()
{
    uint32_t id = g_NextThreadId.fetch_add(1);
    // After four billion threads the ids wrap; skip the two that mean "none".
    while (id == 0 || id == INVALID_THREAD_ID) {
        id = g_NextThreadId.fetch_add(1);
    }
    return id;
}

uint32_t GetCurrentThreadId()
{
    if (t_ThreadId == 0) {
        t_ThreadId = ReserveThreadId();
    }
    return t_ThreadId;
}

void AdoptThreadId(uint32_t id)
{
    t_ThreadId = id;
}
