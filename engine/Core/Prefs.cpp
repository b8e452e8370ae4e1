#include "engine/Core/Prefs.h"

#include "engine/Core/DebugLog.h"
#include "platform/os/AsciiText.h"
#include "platform/os/IniFile.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstddef>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

namespace
{
// The file's values are read through a buffer of this many characters, the
// last one being the terminator.
constexpr size_t TEXT_BUFFER_SIZE = 1000;

std::atomic<int32_t> g_ReadThrough{0};
std::unique_ptr<CPrefs> g_Prefs;

// Section and key folded to lower case with a line break between them: the
// file compares names without regard to case, and no INI name can hold a line
// break, so "Video"/"Fullscreen" and "VideoF"/"ullscreen" stay apart.
std::string MakeCacheKey(const std::string& section, const std::string& key)
{
    std::string cacheKey;
    cacheKey.reserve(section.size() + key.size() + 1);
    for (char c : section) {
        cacheKey += platform::AsciiToLower(c);
    }
    cacheKey += '\n';
    for (char c : key) {
        cacheKey += platform::AsciiToLower(c);
    }
    return cacheKey;
}

// A file value as the INI rule reads an integer (blanks, a sign, decimal
// digits up to the first other character), and what that rule passes over.
struct SPrefsNumber
{
    int32_t value = 0;
    bool fits = true;    // the digits make a 32-bit integer
    bool whole = true;   // the text holds the integer and blanks only
};

bool IsPrefsDigit(char c)
{
    return c >= '0' && c <= '9';
}

SPrefsNumber ReadPrefsNumber(std::string_view text)
{
    SPrefsNumber number;
    size_t at = 0;
    while (at < text.size() && platform::IsAsciiSpace(text[at])) {
        ++at;
    }
    const size_t sign = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    if (at == text.size() || !IsPrefsDigit(text[at])) {
        number.whole = false;
        return number;
    }
    // from_chars takes a '-' but not a '+'.
    const char* first = text.data() + (text[sign] == '+' ? sign + 1 : sign);
    const char* last = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(first, last, number.value);
    number.fits = read.ec == std::errc();
    const char* rest = read.ptr;
    while (rest < last && platform::IsAsciiSpace(*rest)) {
        ++rest;
    }
    number.whole = rest == last;
    return number;
}

// Cut to what the read buffer holds, backing off to the start of a UTF-8
// character so the text written back stays valid.
std::string CutToBuffer(std::string text)
{
    const size_t limit = TEXT_BUFFER_SIZE - 1;
    if (text.size() <= limit) {
        return text;
    }
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return text;
}
} // namespace

CPrefs::CPrefs(const std::string& path, int32_t readOnly)
    : m_Path(path)
    , m_ReadOnly(readOnly)
{
}

int32_t CPrefs::GetInt(const std::string& section, const std::string& key, int32_t defaultValue)
{
    if (section.empty() || key.empty()) {
        EchoDebugMessage("ERROR: CPrefs::GetInt: empty section '%s' or key '%s', default %d used",
                         section.c_str(), key.c_str(), defaultValue);
        return defaultValue;
    }
    const std::string cacheKey = MakeCacheKey(section, key);
    const bool readingThrough = IsReadingThrough();
    if (!readingThrough) {
        const auto found = m_IntCache.find(cacheKey);
        if (found != m_IntCache.end()) {
            return found->second;
        }
    }
    int32_t value = defaultValue;
    if (!m_Path.empty()) {
        bool found = false;
        const std::string text = platform::IniReadString(m_Path, section, key, std::string(), &found);
        if (found && !text.empty()) {
            value = TakeFileValue(section, key, text, defaultValue);
        }
    }
    m_IntCache[cacheKey] = value;
    if (!readingThrough) {
        SetInt(section, key, value);
    }
    return value;
}

std::string CPrefs::GetString(const std::string& section, const std::string& key,
                              const std::string& defaultValue)
{
    if (section.empty() || key.empty()) {
        EchoDebugMessage("ERROR: CPrefs::GetString: empty section '%s' or key '%s', default used",
                         section.c_str(), key.c_str());
        return CutToBuffer(defaultValue);
    }
    const std::string cacheKey = MakeCacheKey(section, key);
    const bool readingThrough = IsReadingThrough();
    if (!readingThrough) {
        const auto found = m_TextCache.find(cacheKey);
        if (found != m_TextCache.end()) {
            return found->second;
        }
    }
    std::string value = defaultValue;
    if (!m_Path.empty()) {
        value = platform::IniReadString(m_Path, section, key, defaultValue);
    }
    value = CutToBuffer(std::move(value));
    m_TextCache[cacheKey] = value;
    if (!readingThrough) {
        SetString(section, key, value);
    }
    return value;
}

bool CPrefs::SetInt(const std::string& section, const std::string& key, int32_t value)
{
    char digits[16];
    const std::to_chars_result converted = std::to_chars(digits, digits + sizeof(digits), value);
    if (!WriteValue(section, key, std::string(digits, converted.ptr))) {
        return false;
    }
    const std::string cacheKey = MakeCacheKey(section, key);
    m_IntCache[cacheKey] = value;
    // The text cache would now answer the old value: let it read the file again.
    m_TextCache.erase(cacheKey);
    return true;
}

bool CPrefs::SetString(const std::string& section, const std::string& key, const std::string& text)
{
    if (!WriteValue(section, key, text)) {
        return false;
    }
    const std::string cacheKey = MakeCacheKey(section, key);
    m_TextCache[cacheKey] = text;
    // Likewise the integer cache would keep the old number.
    m_IntCache.erase(cacheKey);
    return true;
}

void CPrefs::EnsureInt(const std::string& section, const std::string& key, int32_t defaultValue)
{
    const int32_t value = GetInt(section, key, defaultValue);
    if (section.empty() || key.empty()) {
        return;
    }
    SetInt(section, key, value);
}

void CPrefs::SetRanges(const SPrefsRange* ranges, size_t count)
{
    m_Ranges = ranges;
    m_RangeCount = ranges != nullptr ? count : 0;
}

const SPrefsRange* CPrefs::FindRange(const std::string& section, const std::string& key) const
{
    for (size_t i = 0; i < m_RangeCount; ++i) {
        const SPrefsRange& range = m_Ranges[i];
        if (platform::EqualsNoCase(range.section, section) && platform::EqualsNoCase(range.key, key)) {
            return &range;
        }
    }
    return nullptr;
}

void CPrefs::Clear()
{
    m_Path.clear();
    m_IntCache.clear();
    m_TextCache.clear();
}

const std::string& CPrefs::GetPath() const
{
    return m_Path;
}

void CPrefs::SetReadThrough(int32_t readThrough)
{
    g_ReadThrough.store(readThrough);
}

int32_t CPrefs::GetReadThrough()
{
    return g_ReadThrough.load();
}

bool CPrefs::IsReadingThrough() const
{
    return m_ReadOnly != 0 || g_ReadThrough.load() != 0;
}

int32_t CPrefs::TakeFileValue(const std::string& section, const std::string& key, const std::string& text,
                              int32_t defaultValue) const
{
    const SPrefsNumber number = ReadPrefsNumber(text);
    const SPrefsRange* range = FindRange(section, key);
    const int32_t minimum = range != nullptr ? range->minimum : std::numeric_limits<int32_t>::min();
    const int32_t maximum = range != nullptr ? std::max(range->minimum, range->maximum)
                                             : std::numeric_limits<int32_t>::max();
    if (!number.fits || number.value < minimum || number.value > maximum) {
        const int32_t fallback = std::clamp(defaultValue, minimum, maximum);
        EchoDebugMessage("WARNING: Prefs: [%s] %s=%.64s is outside %d..%d; the default %d is used",
                         section.c_str(), key.c_str(), text.c_str(), minimum, maximum, fallback);
        return fallback;
    }
    if (!number.whole) {
        EchoDebugMessage("WARNING: Prefs: [%s] %s=%.64s is not a whole number; %d is used", section.c_str(),
                         key.c_str(), text.c_str(), number.value);
    }
    return number.value;
}

bool CPrefs::WriteValue(const std::string& section, const std::string& key, const std::string& text)
{
    if (section.empty() || key.empty()) {
        EchoDebugMessage("ERROR: CPrefs: cannot write section '%s' key '%s': empty name",
                         section.c_str(), key.c_str());
        return false;
    }
    if (m_Path.empty()) {
        EchoDebugMessage("ERROR: CPrefs: no preferences file, [%s] %s not written",
                         section.c_str(), key.c_str());
        return false;
    }
    // The INI layer also refuses names and values that would not read back
    // (line breaks, '=' in a key, ']' in a section).
    if (!platform::IniWriteString(m_Path, section, key, text)) {
        EchoDebugMessage("ERROR: CPrefs: could not write [%s] %s to \"%s\"",
                         section.c_str(), key.c_str(), m_Path.c_str());
        return false;
    }
    return true;
}

CPrefs* GetPrefs()
{
    return g_Prefs.get();
}

void SetPrefs(std::unique_ptr<CPrefs> prefs)
{
    g_Prefs = std::move(prefs);
}
