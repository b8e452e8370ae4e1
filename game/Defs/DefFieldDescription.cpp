/*
 * Renders floats and string lists as text, so that definition fields can be compared as strings.
 */
#include "game/Defs/DefFieldDescription.h"

#include <cstdio>

std::string DescribeDefFieldReal(float value)
{
    char text[48];
    std::snprintf(text, sizeof(text), "%.9g", double(value));
    return text;
}

std::string JoinDefFieldTexts(const std::vector<std::string>& list)
{
    std::string joined;
    for (const std::string& text : list) {
        joined += (joined.empty() ? "" : "|") + text;
    }
    return joined;
}
