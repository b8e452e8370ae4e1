/*
 * Converts definition texts to numbers, flags, tokens and vectors without ever failing outright:
 * unusable input becomes 0, false or no tokens. The integer and float readers first check how the
 * text begins, then hand the whole text to the wide parser and check the range before narrowing.
 * ParseDefVector3 builds on ParseDefFloat and so inherits its rules for each part.
 */
#include "game/Defs/DefTextParsing.h"

#include "engine/Data/DataNumberText.h"
#include "engine/Data/DefinitionFieldContext.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Where the number of a text begins: white space and one sign passed over.
const char* SkipToDigits(const char* text)
{
    while (IsSpace(*text)) {
        ++text;
    }
    if (*text == '+' || *text == '-') {
        ++text;
    }
    return text;
}
} // namespace

int32_t ParseDefInt(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const char* digits = SkipToDigits(text);
    if (!IsDigit(*digits)) {
        // An empty or blank text, or a lone sign, gives 0 without a report; only other leading
        // characters are reported.
        if (*digits != '\0') {
            ReportBadDefinitionValue(text, "is no whole number");
        }
        return 0;
    }
    // The parser gets the original text, not digits, so the sign counts. Going through 64 bits
    // lets "3000000000" be seen as above 2147483647 and reported, not wrapped.
    const int64_t wide = ParseDataInt64(text);
    if (wide < INT32_MIN || wide > INT32_MAX) {
        ReportBadDefinitionValue(text, "is too large for a whole-number field");
        return 0;
    }
    return int32_t(wide);
}

float ParseDefFloat(const char* text)
{
    if (text == nullptr) {
        return 0.0f;
    }
    const char* digits = SkipToDigits(text);
    // ".5" passes because a digit follows the point; "." alone is reported as no number.
    if (!IsDigit(*digits) && !(*digits == '.' && IsDigit(digits[1]))) {
        // "nan" and "inf" among them: no field means either.
        if (*digits != '\0') {
            ReportBadDefinitionValue(text, "is no number");
        }
        return 0.0f;
    }
    const double value = ParseDataDouble(text);
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
        ReportBadDefinitionValue(text, "is too large for a number field");
        return 0.0f;
    }
    return float(value);
}

bool ParseDefBool(const char* text)
{
    return text != nullptr && (text[0] == 'T' || text[0] == 't' || text[0] == '1');
}

float NarrowToFloat(double value)
{
    // Converting a double outside the float range is undefined in C++, so both ends are handled
    // before the cast. NaN fails both comparisons and reaches the cast.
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
        // Trailing separators end the text here; without this check they would add an empty token.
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
        // After a part without a following comma, start is one past the size, which ends the loop:
        // "1,2" has size 3 and leaves start at 4. For "1," start equals the size, so an empty
        // second part is still read, as 0.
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
