/*
 * Text helpers that mostly write their result into a string the caller passes in. Formatting goes
 * through vsnprintf for printf-style calls and through to_chars for numbers, and each text
 * FormatStringV produces is reported to the profiler. The unescape functions share one walk that
 * builds its result in a string of its own, which is what lets a destination overlap its source.
 * Token replacement edits the text key by key, so the order of the keys can change the outcome.
 * The only state kept between calls is the atomic serial behind the unique suffixes.
 */
#include "engine/Core/StringUtils.h"

#include "engine/Core/BasicProfiler.h"
#include "engine/Core/RandomHelpers.h"

#include "platform/os/Clock.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t STACK_FORMAT_BYTES = 2500;

std::atomic<uint32_t> g_UniqueSuffixSerial{0};

// to_chars keeps the decimal point whatever LC_NUMERIC says, which printf
// would not. The fixed form of a float needs at most 39 integer digits.
std::string FixedText(double value, int decimals, bool plus)
{
    // Room for a sign, the integer digits and the point, plus the requested decimals.
    std::string text(64 + size_t(decimals), '\0');
    const std::to_chars_result result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
    text.resize(result.ec == std::errc() ? size_t(result.ptr - text.data()) : 0);
    // Zero counts as positive here: 0 at 1 decimal with the plus flag gives "+0.0".
    if (plus && (text.empty() || text[0] != '-')) {
        text.insert(text.begin(), '+');
    }
    return text;
}

// printf's "%g": six significant digits, trailing zeros dropped.
std::string GeneralText(double value, bool plus)
{
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
    std::string text(buffer, result.ec == std::errc() ? size_t(result.ptr - buffer) : 0);
    if (plus && (text.empty() || text[0] != '-')) {
        text.insert(text.begin(), '+');
    }
    return text;
}

bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// The unescape walk over at most length bytes, stopping at a zero byte.
std::string UnescapeInto(const char* source, size_t length)
{
    std::string out;
    if (!source || length == 0 || source[0] == 0) {
        return out;
    }
    out.push_back(source[0]);
    // Index + 1 of the last written character that is neither blank nor tab,
    // where a trailing-blank cut before a line feed goes back to.
    size_t keepUpTo = IsBlankOrTab(source[0]) ? 0 : 1;
    // Reads past length answer zero, so looking ahead needs no bounds check of its own.
    auto at = [source, length](size_t index) -> char { return index < length ? source[index] : '\0'; };
    size_t i = 1;
    while (i < length && source[i] != 0) {
        const char c = source[i];
        if (c == '\\' && at(i + 1) != 0) {
            // An escape takes the place of one blank written just before it.
            if (out.back() == ' ') {
                out.pop_back();
            }
            const char letter = source[i + 1];
            if (letter == 'n' || letter == 'r') {
                out.push_back(letter == 'n' ? '\n' : '\r');
                // A decoded line break counts as kept text, so a later trim cannot remove it.
                keepUpTo = out.size();
                i += 2;
                while (IsBlankOrTab(at(i))) {
                    ++i;
                }
            } else if (letter == 't') {
                out.push_back('\t');
                i += 2;
            } else {
                // Not an escape: the backslash stays and the next character is
                // handled on its own.
                out.push_back('\\');
                keepUpTo = out.size();
                ++i;
            }
        } else if (c == ' ') {
            // Only a blank opens a run, but tabs inside it count too: "a \tb" has a run of 2 and
            // gives "a b", while "a   b" has 3 and gives a tab. A tab met first is copied by the
            // last branch.
            size_t run = 0;
            while (IsBlankOrTab(at(i + run))) {
                ++run;
            }
            out.push_back(run <= 2 ? ' ' : '\t');
            i += run;
        } else if (c == '\n') {
            // The source is tested, not the output, because the run before the line feed has
            // already been written as one blank or tab. "a   \nb" holds "a" and a tab at this
            // point; the cut to keepUpTo leaves "a" before the line feed goes in.
            if (IsBlankOrTab(source[i - 1])) {
                out.resize(keepUpTo);
            }
            out.push_back('\n');
            keepUpTo = out.size();
            ++i;
            while (IsBlankOrTab(at(i))) {
                ++i;
            }
        } else {
            out.push_back(c);
            if (c != '\t') {
                keepUpTo = out.size();
            }
            ++i;
        }
    }
    return out;
}

void ReplaceAll(std::string& text, const std::string& key, const std::string& value)
{
    // An empty key would match everywhere and never advance.
    if (key.empty()) {
        return;
    }
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(key, from);
        if (at == std::string::npos) {
            return;
        }
        text.replace(at, key.size(), value);
        // Continuing behind the inserted value guarantees an end: with key "x" and value "xx",
        // "axb" becomes "axxb" and the search goes on at "b".
        from = at + value.size();
    }
}
} // namespace

int FormatString(std::string& text, const char* format, ...)
{
    if (!format) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    const int result = FormatStringV(text, format, args);
    va_end(args);
    return result;
}

int FormatStringV(std::string& text, const char* format, va_list args)
{
    if (!format) {
        return 0;
    }
    char stackBuffer[STACK_FORMAT_BYTES];
    va_list copy;
    // A va_list can be walked only once. The first attempt uses the copy, so args is still fresh
    // if a long text needs a second pass; callers must not read args again afterwards.
    va_copy(copy, args);
    // vsnprintf answers the full length even when it had to cut the text, which gives the exact
    // size for the second pass.
    const int length = std::vsnprintf(stackBuffer, sizeof(stackBuffer), format, copy);
    va_end(copy);
    if (length < 0) {
        return 0;
    }
    // The terminator counts: 2499 characters need 2500 bytes and still fit the stack buffer, 2500
    // characters do not.
    const size_t needed = size_t(length) + 1;
    if (needed <= sizeof(stackBuffer)) {
        text.assign(stackBuffer, size_t(length));
    } else {
        // Formatted apart from text: an argument may point into text itself.
        std::string longText(size_t(length), '\0');
        // The terminator lands on the string's own closing zero, so length characters of storage
        // are enough for needed bytes.
        std::vsnprintf(longText.data(), needed, format, args);
        text.swap(longText);
    }
    RecordFormattedLength(needed);
    return int(needed);
}

void AssignCString(std::string& text, const char* source)
{
    if (!source) {
        text.clear();
        return;
    }
    text.assign(source);
}

void AssignWideCString(std::u16string& text, const char16_t* source)
{
    if (!source) {
        text.clear();
        return;
    }
    text.assign(source);
}

void AssignIfNotEmpty(std::string& text, const char* source, int length)
{
    // Unlike AssignCString, a null source leaves the old text in place instead of clearing it.
    if (!source || source[0] == 0) {
        return;
    }
    if (length <= 0) {
        text.assign(source);
        return;
    }
    // strnlen never looks beyond length bytes, so a source with no terminator works when length is
    // positive.
    text.assign(source, strnlen(source, size_t(length)));
}

void FormatNumber(std::string& text, float value, int decimals, bool plus)
{
    if (decimals < 0) {
        text = GeneralText(double(value), plus);
        return;
    }
    const double fraction = std::fabs(double(value) - std::trunc(double(value)));
    // One digit finer than the output: at 2 decimals the threshold is 0.001, so 2.004 still prints
    // as "2.00" rather than "2". A fraction just under one, as in 1.9999, is far above it and
    // prints as "2.00".
    const double threshold = std::pow(10.0, -double(decimals + 1));
    text = FixedText(double(value), threshold > fraction ? 0 : decimals, plus);
}

std::string& FormatRoundedNumber(double value, int decimals, std::string& text)
{
    const double rounded = RoundToDecimals(value, decimals);
    // The test uses the rounded value, so an input that rounds to 3 prints "3" even when decimals
    // were asked for.
    if (rounded != std::trunc(rounded)) {
        text = FixedText(rounded, std::max(decimals, 0), false);
        return text;
    }
    // RoundToDecimals passes through 32 bits, so a whole result fits.
    char buffer[32];
    // The integer form also drops the sign of a negative zero, which prints as "0".
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), int64_t(rounded));
    text.assign(buffer, size_t(result.ptr - buffer));
    return text;
}

int AppendUniqueSuffix(std::string& text)
{
    if (platform::GetPerformanceFrequency() == 0) {
        return 0;
    }
    const uint32_t counterLow = uint32_t(uint64_t(platform::GetPerformanceCounter()) & 0xFFFFFFFFu);
    // The serial separates calls that read the same counter value, also across threads. It wraps
    // to 0 after 2^32 calls.
    const uint32_t serial = g_UniqueSuffixSerial.fetch_add(1);
    // Unsigned: a minus sign would read as a second separator.
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "_%u-%u", counterLow, serial);
    text += buffer;
    return 1;
}

void ToUpperInPlace(std::string& text)
{
    for (char& c : text) {
        // toupper is defined only for EOF and unsigned char values, so a negative char must be
        // cast first. The same holds for tolower below.
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
}

void ToLowerInPlace(std::string& text)
{
    for (char& c : text) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
}

std::string& ToLowerCopy(std::string& result, const std::string& text)
{
    // result and text may be the same string; the assignment then changes nothing.
    result = text;
    ToLowerInPlace(result);
    return result;
}

bool IsBlankOrEnd(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '\0';
}

bool IsPrintableChar(int code)
{
    return (code >= 32 && code <= 126) || (code >= 160 && code <= 255);
}

void UnescapeText(const char* source, char* destination, size_t sourceLength, size_t destinationSize,
                  size_t* writtenLength)
{
    const std::string text = UnescapeInto(source, sourceLength);
    size_t written = 0;
    if (destination && destinationSize > 0) {
        // One byte is held back for the zero: a 10-byte result for an 8-byte destination is cut to
        // 7.
        written = std::min(text.size(), destinationSize - 1);
        std::memmove(destination, text.data(), written);
        destination[written] = 0;
    }
    if (writtenLength) {
        *writtenLength = written;
    }
}

std::string UnescapeText(std::string_view source)
{
    return UnescapeInto(source.data(), source.size());
}

void ReplaceTokens(std::string& text, const std::map<std::string, std::string>& tokens,
                   const std::vector<std::string>* keys)
{
    if (keys) {
        // Each key works on the text the earlier ones left. With A giving "B" and B giving "C",
        // the text "A" ends as "C" for the list A, B but as "B" for the list B, A.
        for (const std::string& key : *keys) {
            const auto found = tokens.find(key);
            if (found != tokens.end()) {
                ReplaceAll(text, found->first, found->second);
            }
        }
        return;
    }
    for (const auto& [key, value] : tokens) {
        ReplaceAll(text, key, value);
    }
}
