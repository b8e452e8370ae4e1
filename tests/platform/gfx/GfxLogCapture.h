/*
 * Redirects the display device's log into a list shared by all instances, emptied on construction,
 * and removes the sink on destruction, so only one capture should be alive at a time.
 */
#pragma once

#include "platform/gfx/GfxLog.h"

#include <string>
#include <vector>

// Collects the display device's log lines for the life of the object.
class CGfxLogCapture
{
public:
    CGfxLogCapture()
    {
        Lines().clear();
        platform::SetGfxLogSink([](const char* line) { Lines().emplace_back(line); });
    }
    ~CGfxLogCapture() { platform::SetGfxLogSink(nullptr); }
    CGfxLogCapture(const CGfxLogCapture&) = delete;
    CGfxLogCapture& operator=(const CGfxLogCapture&) = delete;

    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    size_t CountStartingWith(const std::string& prefix) const
    {
        size_t count = 0;
        for (const std::string& line : Lines()) {
            // Searching backwards from position 0 can match only at the very start of the line.
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }
};
