#pragma once

#include <string>
#include <vector>

// The display device's log lines ("ERROR: ...", "WARNING: ..."). The engine
// routes them into its own log with SetGfxLogSink; until then they go to
// standard error. Tests install a sink to read them.
//
// Threads: set the sink before the device is made; lines come from the
// device's thread.
namespace platform
{
using GfxLogSink = void (*)(const char* line);

// Null restores standard error.
void SetGfxLogSink(GfxLogSink sink);
void GfxLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs "WARNING: <text>" the first time the text comes for this list.
void WarnOnce(std::vector<std::string>& warned, const std::string& text);
} // namespace platform
