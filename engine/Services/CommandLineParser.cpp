#include "engine/Services/CommandLineParser.h"

#include "engine/Core/DebugLog.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string_view>

namespace
{
// The text a log line quotes from the command line is cut to this many characters.
constexpr size_t LOGGED_TEXT_LIMIT = 39;

constexpr std::string_view SECRET_OPTION = "PASSWORD";
constexpr const char* SECRET_MASK = "********";

// A span [begin, end) of the command line.
struct SRange
{
    size_t begin;
    size_t end;
};

// Blanks are spaces only: a tab belongs to the word it is in.
size_t SkipSpaces(const std::string& text, size_t pos)
{
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    return pos;
}

size_t FindWordEnd(const std::string& text, size_t pos)
{
    while (pos < text.size() && text[pos] != ' ') {
        ++pos;
    }
    return pos;
}

// Over the word and the spaces after it: the start of the next word.
size_t SkipWord(const std::string& text, size_t pos)
{
    return SkipSpaces(text, FindWordEnd(text, pos));
}

// The option name at pos runs to the next space; a word that begins with a
// double quote has an empty name.
std::string_view GetNameAt(const std::string& text, size_t pos)
{
    if (pos >= text.size() || text[pos] == '"') {
        return std::string_view();
    }
    return std::string_view(text).substr(pos, FindWordEnd(text, pos) - pos);
}

bool IsOptionPrefix(char c)
{
    return c == '-' || c == '/';
}

// Records the value at pos (the text between double quotes, else the word)
// and answers where the next word starts, as the parser steps over a value.
size_t AddValueRange(const std::string& text, size_t pos, std::vector<SRange>& ranges)
{
    if (text[pos] == '"') {
        size_t close = text.find('"', pos + 1);
        if (close == std::string::npos) {
            close = text.size();
        }
        ranges.push_back(SRange{pos + 1, close});
        return close < text.size() ? SkipWord(text, close) : text.size();
    }
    const size_t end = FindWordEnd(text, pos);
    ranges.push_back(SRange{pos, end});
    return SkipSpaces(text, end);
}

// The spans of the line that hold a password, in order. The words are walked
// as the parser walks them with the prefix optional, but the value after the
// option is taken even when it begins with "-": hiding one word too many in
// the log is harmless, showing a password is not.
std::vector<SRange> FindSecretRanges(const std::string& text, std::string_view option = SECRET_OPTION)
{
    std::vector<SRange> ranges;
    bool valueNext = false;
    size_t pos = SkipSpaces(text, 0);
    while (pos < text.size()) {
        if (valueNext) {
            valueNext = false;
            pos = AddValueRange(text, pos, ranges);
            continue;
        }
        const size_t namePos = IsOptionPrefix(text[pos]) ? pos + 1 : pos;
        const std::string_view name = GetNameAt(text, namePos);
        if (platform::EqualsNoCase(name, option)) {
            valueNext = true;
        } else if (name.size() > option.size() && platform::EqualsNoCase(name.substr(0, option.size()), option)) {
            // A value stuck to the name: "-PASSWORD=x" or "-PASSWORD\"x y\"".
            pos = AddValueRange(text, namePos + option.size(), ranges);
            continue;
        }
        pos = SkipWord(text, namePos);
    }
    return ranges;
}

// The span [begin, end) for a log line: cut to the limit, every password in
// it replaced by the mask.
std::string GetLoggedText(const std::string& text, size_t begin, size_t end, const std::vector<SRange>& secrets)
{
    end = std::min(end, begin + LOGGED_TEXT_LIMIT);
    std::string logged;
    size_t pos = begin;
    for (const SRange& secret : secrets) {
        if (secret.begin == secret.end || secret.end <= pos || secret.begin >= end) {
            continue;
        }
        const size_t maskBegin = std::max(secret.begin, pos);
        logged.append(text, pos, maskBegin - pos);
        logged += SECRET_MASK;
        pos = std::min(secret.end, end);
    }
    logged.append(text, pos, end - pos);
    return logged;
}

// Digits after an optional sign; anything else reads as 0. Out-of-range
// numbers stop at the int32_t limits.
int32_t ReadDecimal(const std::string& text, size_t pos)
{
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int64_t value = 0;
    const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min())
                                   : int64_t(std::numeric_limits<int32_t>::max());
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = std::min(value * 10 + (text[pos] - '0'), limit);
        ++pos;
    }
    return int32_t(negative ? -value : value);
}
} // namespace

CCommandLineParam::CCommandLineParam(const char* name, void* target, int32_t mask, int32_t length, int32_t kind,
                                     int32_t* given)
    : m_Name(name ? std::string(name).substr(0, MAX_NAME_LENGTH) : std::string())
    , m_Target(target)
    , m_Mask(mask)
    , m_Length(length)
    , m_Kind(kind)
    , m_Given(given)
{
}

std::string CCommandLineParam::GetText() const
{
    if (m_Kind == KIND_ALLOC_TEXT) {
        return m_HasAllocatedText ? m_AllocatedText : std::string();
    }
    if (m_Kind == KIND_FIXED_TEXT && m_Target && m_Length > 0) {
        const char* buffer = static_cast<const char*>(m_Target);
        return std::string(buffer, strnlen(buffer, size_t(m_Length)));
    }
    return std::string();
}

const std::string& CCommandLineParam::GetName() const
{
    return m_Name;
}

int32_t CCommandLineParam::GetKind() const
{
    return m_Kind;
}

int32_t CCommandLineParam::GetLength() const
{
    return m_Length;
}

void CCommandLineParam::StoreText(const std::string& value)
{
    if (m_Kind == KIND_ALLOC_TEXT) {
        m_AllocatedText = value;
        m_HasAllocatedText = true;
        m_Length = int32_t(std::min(value.size() + 1, size_t(std::numeric_limits<int32_t>::max())));
        return;
    }
    if (!m_Target || m_Length <= 0) {
        return;
    }
    // The buffer always ends in a terminator, however long the value.
    char* buffer = static_cast<char*>(m_Target);
    std::memset(buffer, 0, size_t(m_Length));
    std::memcpy(buffer, value.data(), std::min(value.size(), size_t(m_Length) - 1));
}

void CCommandLineParam::StoreInt(int32_t value)
{
    if (m_Target) {
        *static_cast<int32_t*>(m_Target) = value;
    }
}

void CCommandLineParam::ApplyBits()
{
    if (!m_Target) {
        return;
    }
    int32_t& target = *static_cast<int32_t*>(m_Target);
    if (m_Kind == KIND_SET_BITS) {
        target |= m_Mask;
    } else if (m_Kind == KIND_CLEAR_BITS) {
        target &= ~m_Mask;
    }
}

void ParseCommandLineParams(const std::string& commandLine, std::vector<CCommandLineParam>& params,
                            int32_t flags)
{
    // The line ends at its terminator, as the text it stands for did.
    const std::string text = commandLine.substr(0, commandLine.find('\0'));
    const std::vector<SRange> secrets = FindSecretRanges(text);
    const bool prefixOptional = (flags & COMMAND_LINE_PREFIX_OPTIONAL) != 0;

    size_t pos = SkipSpaces(text, 0);
    while (pos < text.size()) {
        if (IsOptionPrefix(text[pos])) {
            ++pos;
        } else if (!prefixOptional) {
            const size_t wordStart = pos;
            pos = SkipWord(text, pos);
            DebugMessage("Invalid command line parameter (missing '-'): %s",
                         GetLoggedText(text, wordStart, pos, secrets).c_str());
            continue;
        }

        const size_t nameStart = pos;
        const std::string_view name = GetNameAt(text, nameStart);
        CCommandLineParam* match = nullptr;
        for (CCommandLineParam& param : params) {
            if (!param.m_Name.empty() && platform::EqualsNoCase(name, param.m_Name)) {
                match = &param;
                break;
            }
        }
        pos = SkipWord(text, nameStart);
        if (!match) {
            DebugMessage("Unknown command line parameter: %s", GetLoggedText(text, nameStart, pos, secrets).c_str());
            continue;
        }

        switch (match->m_Kind) {
        case CCommandLineParam::KIND_FIXED_TEXT:
        case CCommandLineParam::KIND_ALLOC_TEXT:
            // A word beginning with "-" is the next option, not a value.
            if (pos < text.size() && (text[pos] != '-' || text[pos - 1] == '"')) {
                std::string value;
                if (text[pos] == '"') {
                    size_t close = text.find('"', pos + 1);
                    if (close == std::string::npos) {
                        close = text.size();
                    }
                    value = text.substr(pos + 1, close - pos - 1);
                    pos = close < text.size() ? SkipWord(text, close) : text.size();
                } else {
                    // The word alone: the spaces after it, and the end of the
                    // line, are no part of the value.
                    const size_t end = FindWordEnd(text, pos);
                    value = text.substr(pos, end - pos);
                    pos = SkipSpaces(text, end);
                }
                if (!value.empty()) {
                    match->StoreText(value);
                }
            }
            break;
        case CCommandLineParam::KIND_INT:
            if (pos < text.size() && text[pos] != '-') {
                match->StoreInt(ReadDecimal(text, pos));
                pos = SkipWord(text, pos);
            }
            break;
        case CCommandLineParam::KIND_SET_BITS:
        case CCommandLineParam::KIND_CLEAR_BITS:
            match->ApplyBits();
            break;
        default:
            break;
        }
        if (match->m_Given) {
            *match->m_Given = 1;
        }
    }
}

std::string MaskCommandLineSecrets(const std::string& commandLine)
{
    return MaskCommandLineOption(commandLine, SECRET_OPTION);
}

std::string MaskCommandLineOption(const std::string& commandLine, std::string_view optionName)
{
    const std::vector<SRange> secrets = FindSecretRanges(commandLine, optionName);
    std::string masked;
    size_t pos = 0;
    for (const SRange& secret : secrets) {
        if (secret.begin == secret.end) {
            continue;
        }
        masked.append(commandLine, pos, secret.begin - pos);
        masked += SECRET_MASK;
        pos = secret.end;
    }
    masked.append(commandLine, pos, std::string::npos);
    return masked;
}

std::string JoinCommandLineArguments(const std::vector<std::string>& arguments)
{
    std::string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (i > 0) {
            line += ' ';
        }
        if (argument.empty() || argument.find_first_of(" \t") != std::string::npos) {
            line += '"';
            line += argument;
            line += '"';
        } else {
            line += argument;
        }
    }
    return line;
}

std::string JoinCommandLineArguments(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; argv && i < argc; ++i) {
        arguments.push_back(argv[i] ? argv[i] : "");
    }
    return JoinCommandLineArguments(arguments);
}
