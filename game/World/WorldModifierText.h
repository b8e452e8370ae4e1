#pragma once

#include "platform/os/AsciiText.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

// The modifier dispatchers compare their keywords without regard to case
// and pass float fields on as integers truncated toward zero.

inline bool WorldModifierAttributeIn(const std::string& attribute, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (platform::EqualsNoCase(attribute, name)) {
            return true;
        }
    }
    return false;
}

// Toward zero; a value beyond the integer range is held at its end, and a
// value that is not a number gives 0.
inline int32_t WorldModifierTruncate(float value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    return int32_t(std::fmax(std::fmin(double(value), 2147483647.0), -2147483648.0));
}
