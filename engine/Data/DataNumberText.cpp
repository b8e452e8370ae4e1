/*
 * Reads and writes numbers independently of the locale. Doubles go through from_chars and
 * to_chars, while both integer widths share one digit loop that saturates. White space and a sign
 * are consumed first, because from_chars accepts neither leading spaces nor a '+'. The vector
 * reader cuts its text at commas and hands each piece to the double reader.
 */
#include "engine/Data/DataNumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace
{
bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips white space; answers the first character of the number and whether
// it is negative (a '+' or '-' consumed).
const char* SkipToNumber(const char* text, bool& negative)
{
    while (IsCSpace(*text)) {
        ++text;
    }
    negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    return text;
}

template <class T>
T ParseSaturatedInteger(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    bool negative = false;
    const char* digits = SkipToNumber(text, negative);
    // Accumulated as a negative number so the lowest value needs no special case.
    T value = 0;
    for (; *digits >= '0' && *digits <= '9'; ++digits) {
        const T digit = T(*digits - '0');
        // Tests before multiplying, since signed overflow is undefined. For int32 and a value of
        // -214748364, digit 8 gives a bound of -214748364 and passes, reaching exactly the
        // minimum; digit 9 gives -214748363 and saturates.
        if (value < (std::numeric_limits<T>::min() + digit) / 10) {
            return negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
        }
        value = T(value * 10 - digit);
    }
    if (negative) {
        return value;
    }
    // The minimum has no positive counterpart, so an unsigned "2147483648" read as int32 becomes
    // 2147483647.
    return value == std::numeric_limits<T>::min() ? std::numeric_limits<T>::max() : T(-value);
}
} // namespace

double ParseDataDouble(const char* text)
{
    if (text == nullptr) {
        return 0.0;
    }
    bool negative = false;
    const char* number = SkipToNumber(text, negative);
    const char* end = number;
    while (*end != '\0') {
        ++end;
    }
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(number, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone here; strtod answers infinity for
        // overflow and 0 for underflow. Decide by the exponent that was written.
        const char* exponent = number;
        while (exponent < result.ptr && *exponent != 'e' && *exponent != 'E') {
            ++exponent;
        }
        // "1e-400" has a '-' after its 'e' and becomes 0; "1e400" becomes infinity.
        const bool tiny = exponent < result.ptr && exponent[1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    // The sign is applied last, so "-1e400" gives negative infinity.
    return negative ? -value : value;
}

int32_t ParseDataInt32(const char* text)
{
    return ParseSaturatedInteger<int32_t>(text);
}

int64_t ParseDataInt64(const char* text)
{
    return ParseSaturatedInteger<int64_t>(text);
}

std::string FormatDataDouble(double value)
{
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (result.ec != std::errc()) {
        return "0";
    }
    // to_chars writes no terminator, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

void ParseCommaVector3(const char* text, size_t maxChars, float& x, float& y, float& z)
{
    float* outputs[] = {&x, &y, &z};
    for (float* output : outputs) {
        *output = 0.0f;
    }
    if (text == nullptr) {
        return;
    }
    // The cut may fall inside a number: "10,205,3" with maxChars 5 leaves "10,20", giving 10, 20
    // and 0.
    const std::string cut(text, strnlen(text, maxChars));
    size_t start = 0;
    for (float* output : outputs) {
        // After the last piece start is one past the size, which ends the loop and leaves the
        // other outputs 0. After a trailing comma it equals the size, and the empty piece reads as
        // 0.
        if (start > cut.size()) {
            break;
        }
        const size_t comma = cut.find(',', start);
        const size_t end = comma == std::string::npos ? cut.size() : comma;
        *output = float(ParseDataDouble(cut.substr(start, end - start).c_str()));
        start = end + 1;
    }
}
