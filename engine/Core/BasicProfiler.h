#pragma once

#include <cstddef>
#include <cstdint>

class CTimeBlock;

// The basic profiler: a switch, off at start, that a key combination of the
// game shell toggles. While it is on, a few hot operations count their calls
// and a report file is open; while it is off they do nothing.
//
// Report file: "BasicProfiler_MM_DD_YYYY_hh_mm_ss.txt" (local time) in the
// folder the shell gives, else the working folder; a header line when turned
// on, "Largest FormatSTLString buffer: <n>" when turned off.
//
// Threads: the counting functions may be called from any thread (the
// definition loaders count hashes); the switch on the game thread.

// folder: where the report goes; null or empty for the working folder.
// Turning off zeroes every counter.
void SetBasicProfilerEnabled(bool enabled, const char* folder = nullptr);
bool IsBasicProfilerEnabled();

bool AreStringStatsEnabled();
// One formatting call of the given length.
void RecordFormattedLength(size_t length);
void CountInternalNameHash();
void CountNameHashLookup();
void StartNameHashTimer();
void StopNameHashTimer();

struct SBasicProfilerCounts
{
    uint64_t largestFormattedLength = 0;
    uint64_t formatCalls = 0;
    uint64_t internalNameHashes = 0;
    uint64_t nameHashLookups = 0;
    double nameHashSeconds = 0.0;
};
SBasicProfilerCounts GetBasicProfilerCounts();

// The profiler's four stopwatches ("SimTime", "RenderTime", "NewDeleteTime",
// "FindDataDefObjectByInternalNameTime"); they never report on destruction.
CTimeBlock& GetSimTimeBlock();
CTimeBlock& GetRenderTimeBlock();
CTimeBlock& GetNewDeleteTimeBlock();
CTimeBlock& GetNameHashTimeBlock();
