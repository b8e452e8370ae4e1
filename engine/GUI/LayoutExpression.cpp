/*
 * Turns a layout expression such as "Object.Width=Object.Parent.Object.Width-20" into a whole
 * number. The text is cleaned of line breaks, its names are replaced by decimal numbers in one of
 * two match modes, and a ParseBuffer evaluates what is left. With a parent width of 800 and an own
 * width of 200 the example becomes "200=800-20" and gives 780. Failures are logged with the
 * source's layout, object and key, and the result is then 0.
 */
#include "engine/GUI/LayoutExpression.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ParseBuffer.h"
#include "engine/Core/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <strings.h>
#include <vector>

namespace
{
constexpr const char* DELIMITERS = "+-/*%()= ";
constexpr size_t NAME_COUNT = 14;

// In the order a load-time token is compared with them: the first name the
// token is a prefix of wins.
const char* const NAMES[NAME_COUNT] = {
    "Object.Parent.Object.Width", "Object.Parent.Object.Height", "Object.Parent.Object.Left",
    "Object.Parent.Object.Right", "Object.Parent.Object.Top",    "Object.Parent.Object.Bottom",
    "Object.Width",               "Object.Height",               "Object.Left",
    "Object.Right",               "Object.Top",                  "Object.Bottom",
    "System.ScreenWidth",         "System.ScreenHeight",
};

// The table repeats the order of NAMES entry by entry, so a name added or moved there must be
// added or moved here as well, or names take each other's values.
int32_t ValueOf(size_t index, const SLayoutNameValues& values)
{
    const int32_t table[NAME_COUNT] = {
        values.parentWidth, values.parentHeight, values.parentLeft, values.parentRight,
        values.parentTop,   values.parentBottom, values.width,      values.height,
        values.left,        values.right,        values.top,        values.bottom,
        values.screenWidth, values.screenHeight,
    };
    return table[index];
}

bool IsDelimiter(char c)
{
    // strchr also finds the terminating zero of DELIMITERS, so a '\0' has to be ruled out
    // separately.
    return std::strchr(DELIMITERS, c) != nullptr && c != '\0';
}

// True for any character that is not a digit, not just for letters: "1.5" counts because of its
// point and is reported by the callers.
bool HasLetter(const std::string& token)
{
    return std::any_of(token.begin(), token.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
}

// CR and LF go, tabs become blanks.
std::string CleanText(const std::string& text)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            continue;
        }
        clean.push_back(c == '\t' ? ' ' : c);
    }
    return clean;
}

void WarnUnmatched(const std::string& token, const SLayoutExpressionSource& source)
{
    EchoDebugMessage("WARNING: Layout %s: object %s: %s names '%s', which is no layout name; read as digits",
                     source.layout, source.object, source.key, token.c_str());
}

// Replaces each token that is a prefix of a name, compared without regard
// to case, by the name's whole value.
std::string SubstitutePrefixes(const std::string& text, const SLayoutNameValues& values,
                               const SLayoutExpressionSource& source)
{
    std::string result;
    result.reserve(text.size() + 16);
    size_t at = 0;
    while (at < text.size()) {
        if (IsDelimiter(text[at])) {
            result.push_back(text[at++]);
            continue;
        }
        size_t end = at;
        while (end < text.size() && !IsDelimiter(text[end])) {
            ++end;
        }
        const std::string token = text.substr(at, end - at);
        size_t match = NAME_COUNT;
        for (size_t i = 0; i < NAME_COUNT; ++i) {
            // A token longer than the name can't be its prefix. "Object.W" differs from the six
            // parent names at its last character and stops at "Object.Width"; the shorter
            // "Object." already fits the first entry and so gives the parent's width.
            if (token.size() <= std::strlen(NAMES[i]) && strncasecmp(token.c_str(), NAMES[i], token.size()) == 0) {
                match = i;
                break;
            }
        }
        if (match < NAME_COUNT) {
            result += std::to_string(ValueOf(match, values));
        } else {
            if (HasLetter(token)) {
                WarnUnmatched(token, source);
            }
            // An unmatched token goes through unchanged, so plain numbers reach the evaluator as
            // written.
            result += token;
        }
        at = end;
    }
    return result;
}

// Replaces full names in one call, then walks the result a second time only to warn about tokens
// that still hold something other than digits; that second pass leaves the text as it is.
std::string SubstituteExact(const std::string& text, const SLayoutNameValues& values,
                            const SLayoutExpressionSource& source)
{
    std::map<std::string, std::string> tokens;
    std::vector<std::string> order;
    for (size_t i = 0; i < NAME_COUNT; ++i) {
        tokens[NAMES[i]] = std::to_string(ValueOf(i, values));
        order.push_back(NAMES[i]);
    }
    // Longest first, so that "Object.Width" is not taken out of
    // "Object.Parent.Object.Width".
    std::stable_sort(order.begin(), order.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::string result = text;
    ReplaceTokens(result, tokens, &order);
    size_t at = 0;
    while (at < result.size()) {
        if (IsDelimiter(result[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < result.size() && !IsDelimiter(result[end])) {
            ++end;
        }
        const std::string token = result.substr(at, end - at);
        if (HasLetter(token)) {
            WarnUnmatched(token, source);
        }
        at = end;
    }
    return result;
}
} // namespace

std::string SubstituteLayoutNames(const std::string& text, const SLayoutNameValues& values, ELayoutNameMatch match,
                                  const SLayoutExpressionSource& source)
{
    // Cleaning comes before the matching because line breaks are not delimiters: a name broken
    // over two lines is joined again, and a tab ends a token as a blank does.
    const std::string clean = CleanText(text);
    return match == ELayoutNameMatch::Prefix ? SubstitutePrefixes(clean, values, source)
                                             : SubstituteExact(clean, values, source);
}

int32_t EvaluateLayoutExpression(const std::string& text, const SLayoutNameValues& values, ELayoutNameMatch match,
                                 const SLayoutExpressionSource& source)
{
    const std::string substituted = SubstituteLayoutNames(text, values, match, source);
    ParseBuffer buffer;
    // substituted is a named local so that the text is still there for the warnings further down.
    if (FAILED(buffer.SetText(substituted.c_str()))) {
        EchoDebugMessage("WARNING: Layout %s: object %s: %s cannot be evaluated (no memory); 0 used", source.layout,
                         source.object, source.key);
        return 0;
    }
    bool divisionByZero = false;
    const float value = buffer.EvaluateExpression(&divisionByZero);
    if (divisionByZero) {
        EchoDebugMessage("WARNING: Layout %s: object %s: %s divides by zero in '%s'; 0 used", source.layout,
                         source.object, source.key, substituted.c_str());
        return 0;
    }
    // Has to come before the cast below, since converting a float outside the int32_t range is
    // undefined. The isfinite test is needed on its own: a NaN compares false with the limit and
    // would pass the second test.
    if (!std::isfinite(value) || std::fabs(value) > float(MAX_LAYOUT_EXPRESSION_VALUE)) {
        EchoDebugMessage("WARNING: Layout %s: object %s: %s gives %g from '%s', out of range; 0 used", source.layout,
                         source.object, source.key, double(value), substituted.c_str());
        return 0;
    }
    // The cast drops the fraction: 7.9 gives 7 and -7.9 gives -7.
    return int32_t(value);
}
