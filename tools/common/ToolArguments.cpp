/*
 * Parses numeric tool arguments strictly; the list parser runs each comma-separated item through
 * the number parser and hands over its result only once all have passed.
 */
#include "tools/common/ToolArguments.h"

#include <algorithm>
#include <cstdlib>
#include <string>

bool ParseToolNumber(const char* text, int64_t low, int64_t high, int64_t& value)
{
    if (text == nullptr) {
        return false;
    }
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseToolFrameList(const char* text, int64_t highest, std::vector<uint32_t>& frames)
{
    if (text == nullptr) {
        return false;
    }
    std::vector<uint32_t> parsed;
    const std::string list(text);
    size_t start = 0;
    // The bound includes size() so that an empty last item is still parsed and refused: "0,30,"
    // reaches start 5, equal to its size, while "0,30" ends with start 5 past size 4.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        int64_t value = 0;
        if (!ParseToolNumber(list.substr(start, comma - start).c_str(), 0, highest, value)) {
            return false;
        }
        parsed.push_back(uint32_t(value));
        start = comma + 1;
    }
    std::sort(parsed.begin(), parsed.end());
    parsed.erase(std::unique(parsed.begin(), parsed.end()), parsed.end());
    frames.swap(parsed);
    return true;
}
