/*
 * Keeps a small registry in two text files, one per hive, with "[key path]" headers and lines of
 * quoted names with string or dword values. Every read or write takes the process-wide lock, loads
 * and parses the whole file into an SHive, and works on that; changes are then formatted and
 * written back whole by SaveHive. No hive stays in memory between calls, so edits to the file are
 * seen by the next one. Lines that do not parse mark the hive as damaged, which makes the next
 * save try to keep a copy first.
 */
#include "platform/os/Registry.h"

#include "platform/os/AsciiText.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/TextFile.h"

#include <cstdio>
#include <mutex>
#include <string_view>
#include <vector>

namespace platform
{
namespace
{
std::mutex g_RegistryLock;   // serialises every read-modify-write of the hive files

// isDword tells which of text and dword holds the value; the other one carries no meaning.
struct SRegistryValue
{
    std::string name;
    bool isDword = false;
    std::string text;
    uint32_t dword = 0;
};

// Keys form a flat list, each with its full path, so a parent key need not exist for its child to
// be stored.
struct SRegistryKey
{
    std::string path;   // normalised: no empty parts
    std::vector<SRegistryValue> values;
};

struct SHive
{
    std::vector<SRegistryKey> keys;
    ETextFileRead readResult = TEXT_FILE_MISSING;
    std::string original;   // the file as read, kept to save a copy when damaged
    // Set when a line was dropped in parsing or the file could not be read. Reads still answer
    // from what was understood; SaveHive acts on it.
    bool damaged = false;
};

bool HasControlCharacter(std::string_view text)
{
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // count as control characters.
    for (char c : text) {
        if ((unsigned char)c < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

// Drops empty parts, so "\Software\\Game\" and "Software\Game" name the same key. Letter case is
// kept here and ignored later by FindKey.
std::string NormaliseKeyPath(std::string_view key)
{
    std::string path;
    size_t start = 0;
    // When start equals the size, one more round runs with an empty part, which adds nothing, and
    // start then passes the size and ends the loop.
    while (start <= key.size()) {
        size_t end = key.find('\\', start);
        if (end == std::string_view::npos) {
            end = key.size();
        }
        if (end > start) {
            if (!path.empty()) {
                path += '\\';
            }
            path.append(key.substr(start, end - start));
        }
        start = end + 1;
    }
    return path;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = AsciiToLower(c);
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

// The counterpart of ParseQuoted. Line breaks must be escaped because ParseHive splits the file at
// '\n' before it looks at quotes. Other control bytes become hex, so 0x1B is written as \x1B,
// while bytes from 0x80 up pass unchanged and UTF-8 text stays readable.
void AppendQuoted(std::string& out, std::string_view text)
{
    static const char HEX[] = "0123456789ABCDEF";
    out += '"';
    for (char c : text) {
        const unsigned char byte = (unsigned char)c;
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                out += "\\x";
                out += HEX[byte >> 4];
                out += HEX[byte & 0x0F];
            } else {
                out += c;
            }
            break;
        }
    }
    out += '"';
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing quote.
bool ParseQuoted(std::string_view line, size_t& pos, std::string& out)
{
    out.clear();
    if (pos >= line.size() || line[pos] != '"') {
        return false;
    }
    ++pos;
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"') {
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= line.size()) {
            return false;
        }
        const char escaped = line[pos++];
        switch (escaped) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            // Both digits must lie inside the line before they are read.
            if (pos + 2 > line.size()) {
                return false;
            }
            const int high = HexDigitValue(line[pos]);
            const int low = HexDigitValue(line[pos + 1]);
            if (high < 0 || low < 0) {
                return false;
            }
            // For \x1B the digits are 1 and 11, and (1 << 4) | 11 gives 27.
            out += char((high << 4) | low);
            pos += 2;
            break;
        }
        // An unknown escape rejects the whole line instead of guessing at its meaning.
        default:
            return false;
        }
    }
    return false;   // no closing quote
}

void SkipSpaces(std::string_view line, size_t& pos)
{
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
        ++pos;
    }
}

// Accepts "name"="text" and "name"=dword:1F, with blanks allowed around the '='. False means the
// line is malformed, and value may then be partly filled, so the caller must not use it.
bool ParseValueLine(std::string_view line, SRegistryValue& value)
{
    size_t pos = 0;
    if (!ParseQuoted(line, pos, value.name)) {
        return false;
    }
    SkipSpaces(line, pos);
    if (pos >= line.size() || line[pos] != '=') {
        return false;
    }
    ++pos;
    SkipSpaces(line, pos);
    if (pos < line.size() && line[pos] == '"') {
        value.isDword = false;
        if (!ParseQuoted(line, pos, value.text)) {
            return false;
        }
    } else {
        const std::string_view prefix = "dword:";
        // pos is at most line.size() here, so substr cannot throw; a line that ends after the '='
        // gives an empty piece, which does not match the prefix.
        if (!EqualsNoCase(line.substr(pos, prefix.size()), prefix)) {
            return false;
        }
        pos += prefix.size();
        uint32_t number = 0;
        size_t digits = 0;
        // "1F" gives 1, then (1 << 4) | 15 = 31. A longer run shifts its leading digits out of
        // number, so the digits are counted and more than eight are refused below.
        while (pos < line.size() && HexDigitValue(line[pos]) >= 0) {
            number = (number << 4) | uint32_t(HexDigitValue(line[pos]));
            ++pos;
            ++digits;
        }
        if (digits == 0 || digits > 8) {
            return false;
        }
        value.isDword = true;
        value.dword = number;
    }
    SkipSpaces(line, pos);
    // Anything left after the value, such as a trailing remark, makes the line malformed.
    return pos == line.size();
}

// The pointer leads into hive.keys and holds only until a key is added there.
SRegistryKey* FindKey(SHive& hive, std::string_view path)
{
    for (SRegistryKey& key : hive.keys) {
        if (EqualsNoCase(key.path, path)) {
            return &key;
        }
    }
    return nullptr;
}

// As with FindKey, the pointer is good only until the key's list of values changes.
SRegistryValue* FindValue(SRegistryKey& key, std::string_view name)
{
    for (SRegistryValue& value : key.values) {
        if (EqualsNoCase(value.name, name)) {
            return &value;
        }
    }
    return nullptr;
}

// Adds the keys and values of text to hive in file order. A bad line is skipped and flagged, and
// parsing goes on, so one damaged line does not hide the rest.
void ParseHive(const std::string& text, SHive& hive)
{
    SRegistryKey* current = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // Accepts files saved with CRLF line ends.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string_view trimmed = TrimAsciiSpace(line);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') {
            continue;
        }
        if (trimmed[0] == '[') {
            // The last ']' closes the header, so a path may contain one: "[a]b]" names the key
            // "a]b". Without any, rfind gives npos, which fails the second test below.
            const size_t close = trimmed.rfind(']');
            if (close == 0 || close != trimmed.size() - 1) {
                hive.damaged = true;
                current = nullptr;   // its values would land in the wrong key
                continue;
            }
            const std::string path = NormaliseKeyPath(trimmed.substr(1, close - 1));
            // A header that appears again continues the earlier key, so the file's sections merge
            // and each path is stored once.
            current = FindKey(hive, path);
            if (!current) {
                hive.keys.push_back(SRegistryKey{path, {}});
                // push_back may move the whole list, so the pointer is taken afresh from the new
                // element.
                current = &hive.keys.back();
            }
            continue;
        }
        SRegistryValue value;
        // A value with no key to belong to, before the first header or after a broken one, counts
        // as damage too.
        if (!current || !ParseValueLine(trimmed, value)) {
            hive.damaged = true;
            continue;
        }
        // A name given twice: the later line wins, as if written in order.
        if (SRegistryValue* existing = FindValue(*current, value.name)) {
            *existing = value;
        } else {
            current->values.push_back(value);
        }
    }
}

// False only when the hive has no path. A missing file succeeds with an empty hive, so reads find
// nothing and the first write starts a new file. An unreadable one also succeeds, but is flagged
// as damaged.
bool LoadHive(ERegistryHive hiveId, SHive& hive, std::string& path)
{
    path = GetRegistryHivePath(hiveId);
    if (path.empty()) {
        return false;
    }
    hive.readResult = ReadTextFile(path, hive.original);
    if (hive.readResult == TEXT_FILE_UNREADABLE) {
        hive.damaged = true;
    } else if (hive.readResult == TEXT_FILE_READ_OK) {
        ParseHive(hive.original, hive);
    }
    return true;
}

// Writes keys and values in list order, so they keep their places from one save to the next.
// Comments found in the file are not carried over; the fixed first line takes their place.
std::string FormatHive(ERegistryHive hiveId, const SHive& hive)
{
    std::string out = hiveId == REGISTRY_LOCAL_MACHINE
                          ? "; Sundermoor registry, machine hive. Edit only while the program is not running.\n"
                          : "; Sundermoor registry, user hive. Edit only while the program is not running.\n";
    for (const SRegistryKey& key : hive.keys) {
        out += "\n[";
        out += key.path;
        out += "]\n";
        for (const SRegistryValue& value : key.values) {
            AppendQuoted(out, value.name);
            out += '=';
            if (value.isDword) {
                // "dword:" and eight digits take 14 characters and the terminator one more, so 16
                // are enough.
                char number[16];
                std::snprintf(number, sizeof(number), "dword:%08X", unsigned(value.dword));
                out += number;
            } else {
                AppendQuoted(out, value.text);
            }
            out += '\n';
        }
    }
    return out;
}

bool SaveHive(ERegistryHive hiveId, const SHive& hive, const std::string& path)
{
    // The copy has to come before the replacement below, which overwrites the only other instance
    // of the damaged text. A file that was read is copied from memory; one that could not be read
    // has no text to copy, so it is renamed instead.
    if (hive.damaged) {
        const std::string copyPath = path + ".bad";
        const bool kept = hive.readResult == TEXT_FILE_READ_OK ? ReplaceTextFile(copyPath, hive.original)
                                                                : std::rename(path.c_str(), copyPath.c_str()) == 0;
        std::fprintf(stderr, "WARNING: registry file %s had unreadable lines; %s\n", path.c_str(),
                     kept ? ("the damaged file was kept as " + copyPath).c_str() : "they are dropped");
    }
    return ReplaceTextFile(path, FormatHive(hiveId, hive));
}

// The result points into hive, so callers copy what they need while their hive is still alive.
const SRegistryValue* LookUp(SHive& hive, const std::string& key, const std::string& valueName)
{
    SRegistryKey* found = FindKey(hive, NormaliseKeyPath(key));
    return found ? FindValue(*found, valueName) : nullptr;
}

bool WriteValue(ERegistryHive hiveId, const std::string& key, const SRegistryValue& value)
{
    // The key path goes into its header unescaped, where a line break would split it in two. Value
    // names and texts need no such test, because AppendQuoted escapes them.
    if (HasControlCharacter(key)) {
        return false;
    }
    // Held from load to save: were it released between, two threads could start from the same file
    // and the later save would undo the earlier one.
    std::lock_guard<std::mutex> hold(g_RegistryLock);
    SHive hive;
    std::string path;
    if (!LoadHive(hiveId, hive, path)) {
        return false;
    }
    const std::string keyPath = NormaliseKeyPath(key);
    SRegistryKey* found = FindKey(hive, keyPath);
    if (!found) {
        hive.keys.push_back(SRegistryKey{keyPath, {}});
        found = &hive.keys.back();
    }
    if (SRegistryValue* existing = FindValue(*found, value.name)) {
        // The name keeps the spelling it was first written with, as Windows does.
        const std::string name = existing->name;
        *existing = value;
        existing->name = name;
    } else {
        found->values.push_back(value);
    }
    return SaveHive(hiveId, hive, path);
}
} // namespace

std::string GetRegistryHivePath(ERegistryHive hive)
{
    switch (hive) {
    case REGISTRY_LOCAL_MACHINE: return GetConfigFolder() + "/registry-machine.ini";
    case REGISTRY_CURRENT_USER: return GetConfigFolder() + "/registry-user.ini";
    }
    // Reached for a value outside the enumerators; LoadHive turns the empty path into a failure.
    return std::string();
}

bool RegistryReadString(ERegistryHive hiveId, const std::string& key, const std::string& valueName,
                        std::string& out)
{
    std::lock_guard<std::mutex> hold(g_RegistryLock);
    SHive hive;
    std::string path;
    if (!LoadHive(hiveId, hive, path)) {
        return false;
    }
    const SRegistryValue* value = LookUp(hive, key, valueName);
    // Types are not converted: a dword asked for as a string reads as missing. On every false
    // return out keeps what the caller put there, so it can be preset with a default.
    if (!value || value->isDword) {
        return false;
    }
    out = value->text;
    return true;
}

bool RegistryReadDword(ERegistryHive hiveId, const std::string& key, const std::string& valueName,
                       uint32_t& out)
{
    std::lock_guard<std::mutex> hold(g_RegistryLock);
    SHive hive;
    std::string path;
    if (!LoadHive(hiveId, hive, path)) {
        return false;
    }
    const SRegistryValue* value = LookUp(hive, key, valueName);
    // The mirror of the string case: text is refused even when it holds digits.
    if (!value || !value->isDword) {
        return false;
    }
    out = value->dword;
    return true;
}

bool RegistryWriteString(ERegistryHive hive, const std::string& key, const std::string& valueName,
                         const std::string& value)
{
    SRegistryValue entry;
    entry.name = valueName;
    entry.text = value;
    return WriteValue(hive, key, entry);
}

bool RegistryWriteDword(ERegistryHive hive, const std::string& key, const std::string& valueName,
                        uint32_t value)
{
    SRegistryValue entry;
    entry.name = valueName;
    entry.isDword = true;
    entry.dword = value;
    return WriteValue(hive, key, entry);
}

// False when the key or value does not exist, and the file is then not rewritten. Removing the
// last value leaves the key behind with an empty section.
bool RegistryDeleteValue(ERegistryHive hiveId, const std::string& key, const std::string& valueName)
{
    std::lock_guard<std::mutex> hold(g_RegistryLock);
    SHive hive;
    std::string path;
    if (!LoadHive(hiveId, hive, path)) {
        return false;
    }
    SRegistryKey* found = FindKey(hive, NormaliseKeyPath(key));
    if (!found) {
        return false;
    }
    for (auto it = found->values.begin(); it != found->values.end(); ++it) {
        if (EqualsNoCase(it->name, valueName)) {
            // The erase invalidates it, so the loop must be left at once. One match is enough,
            // because parsing keeps each name once per key.
            found->values.erase(it);
            return SaveHive(hiveId, hive, path);
        }
    }
    return false;
}
} // namespace platform
