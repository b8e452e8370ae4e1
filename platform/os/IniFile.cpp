/*
 * Reads and edits INI files as lists of classified lines, with no cache between calls: each call
 * loads the whole file, and an edit that changes something writes the whole file back. Lines keep
 * their raw text, so comments and unparsed lines survive an edit. Lookup ignores ASCII letter case
 * and treats sections of the same name as one. Writers hold g_IniLock from load to save, while
 * readers hold it just for the load and then work on their own copy.
 */
#include "platform/os/IniFile.h"

#include "platform/os/AsciiText.h"
#include "platform/os/TextFile.h"

#include <climits>
#include <mutex>
#include <string_view>

namespace platform
{
namespace
{
// One lock for all paths, within this process only. It is not recursive, so code holding it must
// not call the public functions here.
std::mutex g_IniLock;   // serialises every read-modify-write of INI files

const char UTF8_BOM[] = "\xEF\xBB\xBF";

enum ELineKind
{
    LINE_OTHER,     // blank, comment or unreadable: kept as it is
    LINE_SECTION,
    LINE_KEY,
};

// Saving writes raw alone; name and value serve lookup. An edit that changes value without
// rebuilding raw never reaches the disk.
struct SIniLine
{
    std::string raw;   // without its line end
    ELineKind kind = LINE_OTHER;
    std::string name;   // section or key name, trimmed
    std::string value;  // key lines: trimmed, quotes not yet removed
};

struct SIniFile
{
    std::vector<SIniLine> lines;
    bool hasBom = false;
    bool crlf = false;
};

// Expects a fresh line, since each early return relies on kind already being LINE_OTHER.
void ClassifyLine(SIniLine& line)
{
    const std::string_view text = TrimAsciiSpace(line.raw);
    if (text.empty() || text[0] == ';' || text[0] == '#') {
        return;
    }
    if (text[0] == '[') {
        // Text after the first ']' is ignored for the name. Without a ']' the line is no header,
        // so keys below it stay in the section before.
        const size_t close = text.find(']');
        if (close != std::string_view::npos) {
            line.kind = LINE_SECTION;
            line.name = std::string(TrimAsciiSpace(text.substr(1, close - 1)));
        }
        return;
    }
    // The first '=' splits the line: "a=b=c" gives name "a" and value "b=c". A trailing "; note"
    // is not cut off but becomes part of the value.
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    const std::string_view name = TrimAsciiSpace(text.substr(0, equals));
    if (name.empty()) {
        return;
    }
    line.kind = LINE_KEY;
    line.name = std::string(name);
    line.value = std::string(TrimAsciiSpace(text.substr(equals + 1)));
}

// False only when the file exists but cannot be read; a missing file is empty.
bool LoadIni(const std::string& path, SIniFile& file)
{
    std::string text;
    const ETextFileRead result = ReadTextFile(path, text);
    if (result == TEXT_FILE_UNREADABLE) {
        return false;
    }
    size_t start = 0;
    // A text shorter than three bytes simply compares unequal.
    if (text.compare(0, 3, UTF8_BOM) == 0) {
        file.hasBom = true;
        start = 3;
    }
    // A final line break adds no empty line: "a=1\n" and "a=1" both load as one line, and saving
    // ends both with a break.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        SIniLine line;
        line.raw = text.substr(start, end - start);
        if (!line.raw.empty() && line.raw.back() == '\r') {
            line.raw.pop_back();
            // One CRLF line is enough to have the entire file saved with CRLF.
            file.crlf = true;
        }
        ClassifyLine(line);
        file.lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

bool SaveIni(const std::string& path, const SIniFile& file)
{
    std::string text = file.hasBom ? UTF8_BOM : "";
    const char* ending = file.crlf ? "\r\n" : "\n";
    for (const SIniLine& line : file.lines) {
        text += line.raw;
        text += ending;
    }
    // No sync to disk: the preferences store writes back every value it reads
    // at start-up, and a flush per value would make the start slow.
    return ReplaceTextFile(path, text, false);
}

// The line index of the key where reading finds it, or -1; *sectionFound tells
// whether a section of that name exists at all.
int FindKeyLine(const SIniFile& file, std::string_view section, std::string_view key, bool* sectionFound)
{
    // Keys above the first header are never found, because no section is open yet. The flag is set
    // anew at every header, so a repeated section continues the search, and the first matching key
    // wins.
    bool inSection = false;
    if (sectionFound) {
        *sectionFound = false;
    }
    for (size_t i = 0; i < file.lines.size(); ++i) {
        const SIniLine& line = file.lines[i];
        if (line.kind == LINE_SECTION) {
            inSection = EqualsNoCase(line.name, section);
            if (inSection && sectionFound) {
                *sectionFound = true;
            }
        } else if (inSection && line.kind == LINE_KEY && EqualsNoCase(line.name, key)) {
            return int(i);
        }
    }
    return -1;
}

// Removes one matching pair, which lets a value keep outer spaces: "\" x \"" becomes " x ". The
// size test stops a lone quote from matching itself.
std::string StripQuotes(const std::string& value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Reads the digits at the front and ignores the rest: "12abc" gives 12, "0x10" gives 0, and text
// without leading digits gives 0.
int32_t ParseLeadingInt(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && IsAsciiSpace(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Collected as a magnitude one past INT32_MAX so that INT32_MIN is reachable.
    const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    int64_t magnitude = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        magnitude = magnitude * 10 + (text[pos] - '0');
        // Clamping after each digit keeps the next multiplication far inside 64 bits, so
        // 99999999999 ends as 2147483647 however many digits follow.
        if (magnitude > limit) {
            magnitude = limit;
        }
        ++pos;
    }
    return int32_t(negative ? -magnitude : magnitude);
}
} // namespace

// An existing key with an empty value returns the empty text with found true, not the default. A
// missing key and an unreadable file look alike: default value, found false.
std::string IniReadString(const std::string& path, const std::string& section, const std::string& key,
                          const std::string& defaultValue, bool* found)
{
    if (found) {
        *found = false;
    }
    SIniFile file;
    {
        std::lock_guard<std::mutex> hold(g_IniLock);
        if (!LoadIni(path, file)) {
            return defaultValue;
        }
    }
    const int index = FindKeyLine(file, TrimAsciiSpace(section), TrimAsciiSpace(key), nullptr);
    if (index < 0) {
        return defaultValue;
    }
    if (found) {
        *found = true;
    }
    return StripQuotes(file.lines[size_t(index)].value);
}

int32_t IniReadInt(const std::string& path, const std::string& section, const std::string& key,
                   int32_t defaultValue)
{
    bool found = false;
    const std::string value = IniReadString(path, section, key, std::string(), &found);
    // An empty value, including an empty quoted one, gives the default, but a non-numeric one goes
    // on to the parser and gives 0.
    if (!found || value.empty()) {
        return defaultValue;
    }
    return ParseLeadingInt(value);
}

bool IniWriteString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value)
{
    const std::string_view sectionName = TrimAsciiSpace(section);
    const std::string_view keyName = TrimAsciiSpace(key);
    // Refuses what would not read back as one key: a nameless line is not a key, '=' would end the
    // name early, ']' would end the header early, and a line break would split into further lines.
    if (keyName.empty() || keyName.find('=') != std::string_view::npos ||
        sectionName.find(']') != std::string_view::npos || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value)) {
        return false;
    }
    std::lock_guard<std::mutex> hold(g_IniLock);
    SIniFile file;
    // Stopping here matters: going on with an empty list would replace the unreadable file's
    // contents with a single key.
    if (!LoadIni(path, file)) {
        return false;
    }
    bool sectionFound = false;
    const int index = FindKeyLine(file, sectionName, keyName, &sectionFound);
    if (index >= 0) {
        // The key keeps the spelling it has in the file.
        SIniLine& line = file.lines[size_t(index)];
        // Spacing around '=' is dropped, so "Width = 800" set to 1024 becomes "Width=1024". The
        // value is stored without added quotes, so its outer spaces are trimmed at the next read.
        line.raw = line.name + "=" + value;
        line.value = value;
        return SaveIni(path, file);
    }

    SIniLine newLine;
    newLine.raw = std::string(keyName) + "=" + value;
    newLine.kind = LINE_KEY;
    newLine.name = std::string(keyName);
    newLine.value = value;
    // With [Video], Width=800, a blank line and [Audio] at indices 0 to 3, insertAt goes from 1 to
    // 2 and the new key lands before the blank line, not against the next header.
    if (sectionFound) {
        // After the last key of the first section of that name, or right after its header.
        size_t insertAt = 0;
        bool inSection = false;
        for (size_t i = 0; i < file.lines.size(); ++i) {
            const SIniLine& line = file.lines[i];
            if (line.kind == LINE_SECTION) {
                // Any following header ends the search, even one with the same name.
                if (inSection) {
                    break;
                }
                inSection = EqualsNoCase(line.name, sectionName);
                if (inSection) {
                    insertAt = i + 1;
                }
            } else if (inSection && line.kind == LINE_KEY) {
                insertAt = i + 1;
            }
        }
        file.lines.insert(file.lines.begin() + std::ptrdiff_t(insertAt), newLine);
        return SaveIni(path, file);
    }

    // Sets the new section off with a blank line, unless the file is empty or already ends in one.
    if (!file.lines.empty() && !TrimAsciiSpace(file.lines.back().raw).empty()) {
        file.lines.push_back(SIniLine());
    }
    SIniLine header;
    header.raw = "[" + std::string(sectionName) + "]";
    header.kind = LINE_SECTION;
    header.name = std::string(sectionName);
    file.lines.push_back(header);
    file.lines.push_back(newLine);
    return SaveIni(path, file);
}

// Removes every match in all sections of that name, since a duplicate left behind would become the
// value that reading finds. A key that was not there counts as success and leaves the file
// untouched.
bool IniDeleteKey(const std::string& path, const std::string& section, const std::string& key)
{
    const std::string_view sectionName = TrimAsciiSpace(section);
    const std::string_view keyName = TrimAsciiSpace(key);
    std::lock_guard<std::mutex> hold(g_IniLock);
    SIniFile file;
    if (!LoadIni(path, file)) {
        return false;
    }
    bool inSection = false;
    bool removed = false;
    for (size_t i = 0; i < file.lines.size();) {
        const SIniLine& line = file.lines[i];
        if (line.kind == LINE_SECTION) {
            inSection = EqualsNoCase(line.name, sectionName);
        } else if (inSection && line.kind == LINE_KEY && EqualsNoCase(line.name, keyName)) {
            file.lines.erase(file.lines.begin() + std::ptrdiff_t(i));
            removed = true;
            // The erase moved the next line to index i, so advancing would skip it; line no longer
            // refers to the removed entry.
            continue;
        }
        ++i;
    }
    return removed ? SaveIni(path, file) : true;
}

// Names come in file order, each once, in the spelling of its first header. An unreadable file
// gives the same empty list as one without sections.
std::vector<std::string> IniReadSectionNames(const std::string& path)
{
    SIniFile file;
    {
        std::lock_guard<std::mutex> hold(g_IniLock);
        if (!LoadIni(path, file)) {
            return {};
        }
    }
    std::vector<std::string> names;
    for (const SIniLine& line : file.lines) {
        if (line.kind != LINE_SECTION) {
            continue;
        }
        bool known = false;
        for (const std::string& name : names) {
            known = known || EqualsNoCase(name, line.name);
        }
        if (!known) {
            names.push_back(line.name);
        }
    }
    return names;
}

// Gathers keys across all sections of that name, matching how FindKeyLine searches, so a key
// listed here can be read with IniReadString.
std::vector<std::string> IniReadKeys(const std::string& path, const std::string& section)
{
    SIniFile file;
    {
        std::lock_guard<std::mutex> hold(g_IniLock);
        if (!LoadIni(path, file)) {
            return {};
        }
    }
    const std::string_view sectionName = TrimAsciiSpace(section);
    std::vector<std::string> keys;
    bool inSection = false;
    for (const SIniLine& line : file.lines) {
        if (line.kind == LINE_SECTION) {
            inSection = EqualsNoCase(line.name, sectionName);
            continue;
        }
        if (!inSection || line.kind != LINE_KEY) {
            continue;
        }
        bool known = false;
        for (const std::string& name : keys) {
            known = known || EqualsNoCase(name, line.name);
        }
        // A repeated key is listed once, with the spelling of its first occurrence, which is also
        // the one whose value is read.
        if (!known) {
            keys.push_back(line.name);
        }
    }
    return keys;
}
} // namespace platform
