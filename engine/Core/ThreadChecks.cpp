#include "engine/Core/ThreadChecks.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadId.h"

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>

namespace
{
std::atomic<uint32_t> g_GameThread{INVALID_THREAD_ID};
std::atomic<uint32_t> g_GraphicsThread{INVALID_THREAD_ID};

// Debug builds, and programs started with SUNDERMOOR_GRAPHICS_THREAD_FAULTS
// "fatal" in their environment (the test programs' main sets it: the
// platform tests cannot reach this setter).
bool ReadGraphicsFaultsFatalDefault()
{
#ifndef NDEBUG
    return true;
#else
    const char* setting = std::getenv("SUNDERMOOR_GRAPHICS_THREAD_FAULTS");
    return setting != nullptr && std::strcmp(setting, "fatal") == 0;
#endif
}

// -1 until read: the environment is read at the first check, after main
// has set it.
std::atomic<int32_t> g_GraphicsFaultsFatal{-1};
} // namespace

void RecordGameThread()
{
    g_GameThread = GetCurrentThreadId();
}

void RecordGraphicsThread()
{
    g_GraphicsThread = GetCurrentThreadId();
}

void RecordGraphicsThreadId(uint32_t id)
{
    g_GraphicsThread = id;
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
        if (AreGraphicsThreadFaultsFatal()) {
            assert(!"a graphics-thread function ran on another thread");
            // Release-built test programs have no assert: stop all the same.
            std::abort();
        }
    }
}

void SetGraphicsThreadFaultsFatal(bool fatal)
{
    g_GraphicsFaultsFatal = fatal ? 1 : 0;
}

bool AreGraphicsThreadFaultsFatal()
{
    int32_t fatal = g_GraphicsFaultsFatal.load();
    if (fatal < 0) {
        fatal = ReadGraphicsFaultsFatalDefault() ? 1 : 0;
        g_GraphicsFaultsFatal = fatal;
    }
    return fatal != 0;
}
