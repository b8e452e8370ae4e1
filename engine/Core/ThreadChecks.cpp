#include "engine/Core/ThreadChecks.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadId.h"

#include <atomic>

namespace
{
std::atomic<uint32_t> g_GameThread{INVALID_THREAD_ID};
std::atomic<uint32_t> g_GraphicsThread{INVALID_THREAD_ID};
} // namespace

void RecordGameThread()
{
    g_GameThread = GetCurrentThreadId();
}

void RecordGraphicsThread()
{
    g_GraphicsThread = GetCurrentThreadId();
}

bool IsGameThread()
{
    return g_GameThread.load() == GetCurrentThreadId();
}

void ForgetGameThread()
{
    g_GameThread = INVALID_THREAD_ID;
}

bool HasGameThread()
{
    return g_GameThread.load() != INVALID_THREAD_ID;
}

bool IsGraphicsThread()
{
    return g_GraphicsThread.load() == GetCurrentThreadId();
}

void CheckGameThread(const char* file, long line)
{
    const uint32_t recorded = g_GameThread.load();
    if (recorded != INVALID_THREAD_ID && recorded != GetCurrentThreadId()) {
        DebugMessage("WARNING: Function marked as game thread only is being used in a different thread.  File: "
                     "%s, Line: %ld",
                     file ? file : "", line);
    }
}

void CheckGraphicsThread(const char* file, long line)
{
    const uint32_t recorded = g_GraphicsThread.load();
    if (recorded != INVALID_THREAD_ID && recorded != GetCurrentThreadId()) {
        DebugMessage("GFX-THREAD WARNING: Function marked as gfx thread only is being used in a different thread "
                     "in file: %s  line: %ld.",
                     file ? file : "", line);
    }
}
