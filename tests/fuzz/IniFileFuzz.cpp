#include "engine/Core/Prefs.h"
#include "game/Shell/PreferenceRanges.h"
#include "platform/os/IniFile.h"
#include "tests/fuzz/FuzzScratchFiles.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// The INI files' fuzz entry: the bytes become a preferences file, read as
// the game reads its INI files (the preferences, the shipped defaults, the
// fonts config, the cursor folders): its sections, their keys and each
// value as text and as a number; then one value is written back and one key
// deleted, as the preferences store and the option screens do; then the
// store, as the game shell makes it with the settings' ranges, reads the
// file's keys and two shipped settings and writes each value back.
// Checked: a key listed is found, a number is the integer its text starts
// with; reading the same bytes twice answers the same; a value written
// reads back as written and leaves every other value as it was; a deleted
// key is gone; a number the store answers lies in its setting's range, and
// what it wrote back reads back as it answered.

#define REQUIRE_INI_FILE(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "INI file fuzz: broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace
{
// Enough to reach every line kind and the lookups across sections; every
// read parses the whole file again, so more would only slow the fuzzer.
constexpr size_t INI_FUZZ_MAX_SECTIONS = 3;
constexpr size_t INI_FUZZ_MAX_KEYS = 3;
const char* const INI_FUZZ_MISSING = "\x01missing";

// The rule numbers are read by: the integer the text starts with, stopped
// at the 32-bit limits.
int32_t ParseIniFuzzNumber(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

struct SIniFuzzValue
{
    std::string section;
    std::string key;
    std::string text;
};

// The first keys of the first sections of the file, with their texts; the
// first key of each section is also read as a number, which must be the
// number its text starts with.
std::vector<SIniFuzzValue> ReadIniFuzzValues(const std::string& path)
{
    std::vector<SIniFuzzValue> values;
    std::vector<std::string> sections = platform::IniReadSectionNames(path);
    if (sections.size() > INI_FUZZ_MAX_SECTIONS) {
        sections.resize(INI_FUZZ_MAX_SECTIONS);
    }
    for (const std::string& section : sections) {
        REQUIRE_INI_FILE(section.find(']') == std::string::npos);
        std::vector<std::string> keys = platform::IniReadKeys(path, section);
        if (keys.size() > INI_FUZZ_MAX_KEYS) {
            keys.resize(INI_FUZZ_MAX_KEYS);
        }
        for (const std::string& key : keys) {
            REQUIRE_INI_FILE(!key.empty() && key.find('=') == std::string::npos);
            SIniFuzzValue value{section, key, std::string()};
            bool found = false;
            value.text = platform::IniReadString(path, section, key, INI_FUZZ_MISSING, &found);
            REQUIRE_INI_FILE(found);
            values.push_back(std::move(value));
        }
        if (!keys.empty()) {
            const std::string& text = values[values.size() - keys.size()].text;
            const int32_t number = platform::IniReadInt(path, section, keys[0], -7);
            REQUIRE_INI_FILE(text.empty() ? number == -7 : number == ParseIniFuzzNumber(text));
        }
    }
    return values;
}

// Each value read again under its section and key.
bool IniFuzzValuesStillRead(const std::string& path, const std::vector<SIniFuzzValue>& values)
{
    for (const SIniFuzzValue& value : values) {
        bool found = false;
        if (platform::IniReadString(path, value.section, value.key, INI_FUZZ_MISSING, &found) != value.text ||
            !found) {
            return false;
        }
    }
    return true;
}

bool HasIniLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// Settings of the shipped defaults the store reads beside the file's own
// keys: the window's width, whose range is the widest, and a volume.
struct SIniFuzzSetting
{
    std::string section;
    std::string key;
    int32_t defaultValue;
};

// The store as the game shell makes it, holding the file's numbers to the
// settings' ranges, reads the settings and writes each value back: each
// answer lies in its setting's range, and read again through a new store
// (the next start), each answers what the store answered.
void CheckIniFuzzStore(const std::string& path, const std::vector<SIniFuzzValue>& values)
{
    size_t rangeCount = 0;
    const SPrefsRange* ranges = GetPreferenceRangeTable(rangeCount);
    std::vector<SIniFuzzSetting> settings = {{"Video", "DisplayWidth", 1024}, {"Sound", "SFXVolume", 80}};
    std::vector<int32_t> numbers;
    std::string text;
    {
        CPrefs store(path, 0);
        store.SetRanges(ranges, rangeCount);
        for (size_t i = 0; i < values.size() && i < INI_FUZZ_MAX_KEYS; ++i) {
            // The program's defaults lie in their ranges, and a missing key
            // answers its default as it is.
            const SPrefsRange* range = store.FindRange(values[i].section, values[i].key);
            const int32_t fallback = range != nullptr ? range->minimum : 7;
            settings.push_back({values[i].section, values[i].key, fallback});
        }
        for (const SIniFuzzSetting& setting : settings) {
            const int32_t number = store.GetInt(setting.section, setting.key, setting.defaultValue);
            if (const SPrefsRange* range = store.FindRange(setting.section, setting.key)) {
                REQUIRE_INI_FILE(number >= range->minimum);
                REQUIRE_INI_FILE(number <= std::max(range->minimum, range->maximum));
            }
            numbers.push_back(number);
        }
        text = store.GetString("Fuzz", "Text", "none");
    }
    REQUIRE_INI_FILE(text.size() < 1000);
    CPrefs reader(path, 1);
    reader.SetRanges(ranges, rangeCount);
    for (size_t i = 0; i < settings.size(); ++i) {
        const SIniFuzzSetting& setting = settings[i];
        REQUIRE_INI_FILE(reader.GetInt(setting.section, setting.key, setting.defaultValue) == numbers[i]);
    }
    // A text holding a line break is not written back; quotes around a
    // text come off on every read, so only a text without them reads back
    // unchanged.
    const bool quoted =
        text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
    if (!HasIniLineBreak(text) && !quoted) {
        REQUIRE_INI_FILE(reader.GetString("Fuzz", "Text", "none") == text);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = GetFuzzScratchFolder() + "/Prefs.ini";
    if (!WriteFuzzFile(path, data, size)) {
        return 0;
    }
    const std::vector<SIniFuzzValue> values = ReadIniFuzzValues(path);
    for (const SIniFuzzValue& value : values) {
        REQUIRE_INI_FILE(value.text.size() <= size);
    }
    // Read a second time, the same bytes answer the same.
    REQUIRE_INI_FILE(IniFuzzValuesStillRead(path, values));

    if (!values.empty() && !HasIniLineBreak(values[0].section) && !HasIniLineBreak(values[0].key)) {
        std::vector<SIniFuzzValue> expected = values;
        expected[0].text = "fuzz value 42";
        REQUIRE_INI_FILE(platform::IniWriteString(path, values[0].section, values[0].key, expected[0].text));
        REQUIRE_INI_FILE(IniFuzzValuesStillRead(path, expected));
        REQUIRE_INI_FILE(platform::IniDeleteKey(path, values[0].section, values[0].key));
        bool found = true;
        platform::IniReadString(path, values[0].section, values[0].key, "", &found);
        REQUIRE_INI_FILE(!found);
    }
    CheckIniFuzzStore(path, values);
    return 0;
}
