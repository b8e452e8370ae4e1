#include "game/Defs/DefTextParsing.h"

#include "engine/Data/DataNumberText.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

int32_t ParseDefInt(const char* text)
{
    return ParseDataInt32(text);
}

float ParseDefFloat(const char* text)
{
    if (text == nullptr) {
        return 0.0f;
    }
    return NarrowToFloat(ParseDataDouble(text));
}

bool ParseDefBool(const char* text)
{
    return text != nullptr && (text[0] == 'T' || text[0] == 't' || text[0] == '1');
}

float NarrowToFloat(double value)
{
    if (value > FLT_MAX) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -FLT_MAX) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

void SplitDefTokens(const char* text, const char* separators, std::vector<std::string>& tokens)
{
    tokens.clear();
    if (text == nullptr) {
        return;
    }
    const char* cursor = text;
    while (*cursor != '\0') {
        const size_t skip = std::strspn(cursor, separators);
        cursor += skip;
        if (*cursor == '\0') {
            break;
        }
        const size_t length = std::strcspn(cursor, separators);
        tokens.emplace_back(cursor, length);
        cursor += length;
    }
}

int32_t ParseDefFlag(const char* text)
{
    return ParseDefBool(text) ? 1 : 0;
}

SDefVector3 ParseDefVector3(const char* text)
{
    float parts[3] = {0.0f, 0.0f, 0.0f};
    const std::string line = text != nullptr ? text : "";
    size_t start = 0;
    for (float& part : parts) {
        if (start > line.size()) {
            break;
        }
        const size_t comma = line.find(',', start);
        const size_t end = comma == std::string::npos ? line.size() : comma;
        part = ParseDefFloat(line.substr(start, end - start).c_str());
        start = end + 1;
    }
    return SDefVector3{parts[0], parts[1], parts[2]};
}
