/*
 * Keeps the flag in one atomic integer, so a read never sees a half-written store from another
 * thread.
 */
#include "game/Shell/AlwaysRefresh.h"

#include <atomic>

namespace
{
std::atomic<int32_t> g_AlwaysRefreshFlag{1};
} // namespace

int32_t GetAlwaysRefreshFlag()
{
    return g_AlwaysRefreshFlag.load();
}

void SetAlwaysRefreshFlag(int32_t flag)
{
    g_AlwaysRefreshFlag.store(flag);
}
