/*
 * Keeps counts and a sum of timed seconds while a global switch is on; the recording functions
 * return without effect while it is off. Switching on opens a report file with a header row.
 * Switching off appends the largest formatted length, closes the file and zeroes the totals, so
 * GetBasicProfilerCounts has to be called before that. The counters are atomics, while the report
 * and the summed seconds share one mutex.
 */
#include "engine/Core/BasicProfiler.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/TimeBlock.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace
{
std::atomic<bool> g_Enabled{false};
std::atomic<uint64_t> g_LargestFormattedLength{0};
std::atomic<uint64_t> g_FormatCalls{0};
std::atomic<uint64_t> g_InternalNameHashes{0};
std::atomic<uint64_t> g_NameHashLookups{0};

std::mutex g_Lock;                // guards g_Report, g_NameHashSeconds and the name-hash timer
std::FILE* g_Report = nullptr;
double g_NameHashSeconds = 0.0;

const char* const REPORT_HEADER =
    "SimTime,RenderTime,NewDeleteTime,FindDataDefObjectByInternalNameTime,FPS,LargestNewSize,"
    "TotalNewSize,TotalNumberNews,FormatSTLString,CalcInternalNameHashCallCount,"
    "FindDataDefObjectByInternalNameCallCount";

std::filesystem::path MakeReportPath(const char* folder)
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char name[96];
    // tm_mon counts from 0 and tm_year from 1900, so 4 and 99 print as 05 and 1999. Names resolve
    // to one second: a second report begun within it in the same folder overwrites the first.
    std::snprintf(name, sizeof(name), "BasicProfiler_%02d_%02d_%04d_%02d_%02d_%02d.txt", local.tm_mon + 1,
                  local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    if (folder == nullptr || folder[0] == '\0') {
        return std::filesystem::path(name);
    }
    return std::filesystem::path(folder) / name;
}
} // namespace

void SetBasicProfilerEnabled(bool enabled, const char* folder)
{
    std::lock_guard<std::mutex> hold(g_Lock);
    if (enabled) {
        // Enabling again with a report open keeps that file; after a failed open, the next
        // enabling call tries again.
        if (g_Report == nullptr) {
            const std::filesystem::path path = MakeReportPath(folder);
            g_Report = std::fopen(path.c_str(), "w");
            if (g_Report == nullptr) {
                EchoDebugMessage("WARNING: BasicProfiler: cannot open '%s'; counting without a report",
                                 path.c_str());
            } else {
                std::fprintf(g_Report, "%s\n", REPORT_HEADER);
            }
        }
        g_Enabled = true;
        return;
    }
    if (g_Report != nullptr) {
        // Has to come before the reset below, which zeroes this length.
        std::fprintf(g_Report, "\nLargest FormatSTLString buffer: %llu\n",
                     static_cast<unsigned long long>(g_LargestFormattedLength.load()));
        std::fclose(g_Report);
        g_Report = nullptr;
    }
    g_LargestFormattedLength = 0;
    g_FormatCalls = 0;
    g_InternalNameHashes = 0;
    g_NameHashLookups = 0;
    g_NameHashSeconds = 0.0;
    g_Enabled = false;
}

bool IsBasicProfilerEnabled()
{
    return g_Enabled.load();
}

bool AreStringStatsEnabled()
{
    return g_Enabled.load();
}

void RecordFormattedLength(size_t length)
{
    if (!g_Enabled.load()) {
        return;
    }
    uint64_t largest = g_LargestFormattedLength.load();
    // A failed exchange reloads largest, so the loop goes on only while length is still bigger:
    // with 100 stored and 150 offered, another thread's 200 makes the exchange fail and the loop
    // end.
    while (length > largest && !g_LargestFormattedLength.compare_exchange_weak(largest, length)) {
    }
    g_FormatCalls.fetch_add(1);
}

void CountInternalNameHash()
{
    if (g_Enabled.load()) {
        g_InternalNameHashes.fetch_add(1);
    }
}

void CountNameHashLookup()
{
    if (g_Enabled.load()) {
        g_NameHashLookups.fetch_add(1);
    }
}

void StartNameHashTimer()
{
    if (!g_Enabled.load()) {
        return;
    }
    std::lock_guard<std::mutex> hold(g_Lock);
    GetNameHashTimeBlock().Restart();
}

void StopNameHashTimer()
{
    if (!g_Enabled.load()) {
        return;
    }
    std::lock_guard<std::mutex> hold(g_Lock);
    // Adds the time since the block's last Restart, under the lock because one block and one sum
    // serve all callers.
    g_NameHashSeconds += GetNameHashTimeBlock().GetElapsedSeconds();
}

SBasicProfilerCounts GetBasicProfilerCounts()
{
    SBasicProfilerCounts counts;
    counts.largestFormattedLength = g_LargestFormattedLength.load();
    counts.formatCalls = g_FormatCalls.load();
    counts.internalNameHashes = g_InternalNameHashes.load();
    counts.nameHashLookups = g_NameHashLookups.load();
    // The lock covers just the seconds; the counts above are loaded one by one and may come from
    // slightly different moments.
    std::lock_guard<std::mutex> hold(g_Lock);
    counts.nameHashSeconds = g_NameHashSeconds;
    return counts;
}

// The block is built on the first call and shared from then on, so it is ready however early a
// caller asks.
CTimeBlock& GetSimTimeBlock()
{
    static CTimeBlock block("SimTime", 0);
    return block;
}

CTimeBlock& GetRenderTimeBlock()
{
    static CTimeBlock block("RenderTime", 0);
    return block;
}

CTimeBlock& GetNewDeleteTimeBlock()
{
    static CTimeBlock block("NewDeleteTime", 0);
    return block;
}

CTimeBlock& GetNameHashTimeBlock()
{
    static CTimeBlock block("FindDataDefObjectByInternalNameTime", 0);
    return block;
}
