#include "tools/common/ToolArguments.h"

#include <cstdlib>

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
