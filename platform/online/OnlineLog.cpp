#include "platform/online/OnlineLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace
{
std::atomic<OnlineLogSink> s_OnlineSink{nullptr};
} // namespace

void SetOnlineLogSink(OnlineLogSink sink)
{
    s_OnlineSink.store(sink);
}

void OnlineLog(const char* format, ...)
{
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    const OnlineLogSink sink = s_OnlineSink.load();
    if (sink != nullptr) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}
