/*
 * Formats log lines and hands them to one process-wide sink, or to standard error while none is
 * set.
 */
#include "platform/gfx/GfxLog.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace platform
{
namespace
{
std::atomic<GfxLogSink> s_Sink{nullptr};
} // namespace

void SetGfxLogSink(GfxLogSink sink)
{
    s_Sink.store(sink);
}

void GfxLog(const char* format, ...)
{
    // A longer message is cut to 1023 characters.
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    const GfxLogSink sink = s_Sink.load();
    if (sink != nullptr) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}

void WarnOnce(std::vector<std::string>& warned, const std::string& text)
{
    if (std::find(warned.begin(), warned.end(), text) != warned.end()) {
        return;
    }
    // The caller's list is the memory: another list, or a cleared one, lets the same text be
    // logged again.
    warned.push_back(text);
    GfxLog("WARNING: %s", text.c_str());
}
} // namespace platform
