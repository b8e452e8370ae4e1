#include "engine/GUI/StringTableManager.h"

#include "platform/os/AsciiText.h"
#include "platform/os/FileSearch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Core/StringUtils.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>

namespace
{
constexpr std::string_view TABLE_ALIAS = "TABLEALIAS";
constexpr std::string_view TABLE_END = "TABLEEND";
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr const char* NOT_FOUND = "String Not Found";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Where the line's content ends: its end, or a "//" that does not follow a
// ':' (so that "http://" inside a text stays whole).
size_t FindContentEnd(std::string_view text, size_t lineStart, size_t lineEnd)
{
    for (size_t i = lineStart; i + 1 < lineEnd; ++i) {
        if (text[i] != '/' || text[i + 1] != '/') {
            continue;
        }
        if (i == lineStart || text[i - 1] != ':') {
            return i;
        }
        ++i;   // both slashes of "://" belong to the text
    }
    return lineEnd;
}

// The start of the next line: past a CR, an LF or one CR LF pair.
size_t SkipLineBreak(std::string_view text, size_t lineEnd)
{
    if (lineEnd >= text.size()) {
        return lineEnd;
    }
    if (text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n') {
        return lineEnd + 2;
    }
    return lineEnd + 1;
}
} // namespace

bool CStringTableManager::SNoCaseLess::operator()(std::string_view a, std::string_view b) const
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char left = static_cast<unsigned char>(platform::AsciiToLower(a[i]));
        const unsigned char right = static_cast<unsigned char>(platform::AsciiToLower(b[i]));
        if (left != right) {
            return left < right;
        }
    }
    return a.size() < b.size();
}

HRESULT CStringTableManager::LoadDirectory(const char* pattern)
{
    if (pattern == nullptr || pattern[0] == '\0') {
        return E_FAIL;
    }
    const std::string mask(pattern);
    const size_t separator = mask.find_last_of("/\\");
    const std::string folder = separator == std::string::npos ? std::string() : mask.substr(0, separator + 1);
    // An unlistable folder leaves the list empty, which reads as no tables.
    std::vector<platform::SFileSearchEntry> entries;
    platform::FindFiles(mask, entries);
    size_t files = 0;
    size_t loaded = 0;
    for (const platform::SFileSearchEntry& entry : entries) {
        if (entry.isDirectory) {
            continue;
        }
        ++files;
        // A broken file is logged by LoadFile; the folder's other files still load.
        if (SUCCEEDED(LoadFile((folder + entry.name).c_str()))) {
            ++loaded;
        }
    }
    if (files == 0) {
        DebugMessage("ERROR: No string tables in %s", pattern);
        return E_FAIL;
    }
    return loaded > 0 ? S_OK : E_FAIL;
}

HRESULT CStringTableManager::LoadFile(const char* path)
{
    if (path == nullptr || path[0] == '\0') {
        return E_FAIL;
    }
    const std::string resolved = platform::ResolvePathCase(path);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(resolved, error);
    if (!error && size > MAX_FILE_BYTES) {
        DebugMessage("ERROR: the string table %s holds %ju bytes, more than %zu; not loaded", path, size,
                     MAX_FILE_BYTES);
        return E_FAIL;
    }
    std::unique_ptr<char[]> buffer;
    size_t length = 0;
    if (error || FAILED(ReadWholeFile(resolved.c_str(), buffer, length))) {
        DebugMessage("ERROR: the string table %s is missing, empty or unreadable", path);
        return E_FAIL;
    }
    // The file may have grown since its size was asked.
    if (length > MAX_FILE_BYTES) {
        DebugMessage("ERROR: the string table %s holds %zu bytes, more than %zu; not loaded", path, length,
                     MAX_FILE_BYTES);
        return E_FAIL;
    }
    if (std::find(m_LoadedFiles.begin(), m_LoadedFiles.end(), resolved) == m_LoadedFiles.end()) {
        m_LoadedFiles.push_back(resolved);
    }
    return ReadText(std::string_view(buffer.get(), length), resolved);
}

HRESULT CStringTableManager::ReadText(std::string_view text, const std::string& sourceName)
{
    // A byte-order mark is no content: left in place it would hide the
    // bracket of the first line, and with it the file's first table.
    size_t position = text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK ? BYTE_ORDER_MARK.size() : 0;
    TextMap* table = nullptr;
    std::string stringName;
    bool nameHasText = false;
    bool refusedName = false;   // the current name was refused: its text is skipped without a word
    uint32_t lineNumber = 1;
    uint32_t droppedLines = 0;
    uint32_t firstDroppedLine = 0;
    uint32_t refusedLines = 0;
    // A refused line is named while few have been; later ones are only counted.
    const auto nameRefusal = [&refusedLines]() { return ++refusedLines <= MAX_NAMED_REFUSALS; };
    // A skipped line may have named a string or begun a table: the text
    // after it, up to the next name, is skipped with it rather than taken
    // for the string or the table before.
    const auto forgetSkippedLine = [&](std::string_view line) {
        stringName.clear();
        refusedName = true;
        const std::string_view start = TrimBlanks(line);
        if (!start.empty() && start[0] == '[' && start.substr(1, TABLE_ALIAS.size()) == TABLE_ALIAS) {
            table = nullptr;
        }
    };
    for (; position < text.size(); ++lineNumber) {
        const size_t lineStart = position;
        const size_t lineEnd = std::min(text.find_first_of("\r\n", lineStart), text.size());
        position = SkipLineBreak(text, lineEnd);
        if (lineEnd - lineStart > MAX_LINE_BYTES) {
            DebugMessage("ERROR: %s line %u is %zu bytes long, more than %zu; skipped", sourceName.c_str(),
                         lineNumber, lineEnd - lineStart, MAX_LINE_BYTES);
            forgetSkippedLine(text.substr(lineStart, lineEnd - lineStart));
            continue;
        }
        // A zero byte is no text: the line holding it is refused whole, so a
        // translation keeps the English entry under it, and reading goes on
        // with the next line rather than losing the rest of the file.
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        const size_t zero = line.find('\0');
        if (zero != std::string_view::npos) {
            if (nameRefusal()) {
                DebugMessage("WARNING: %s line %u holds a zero byte; skipped", sourceName.c_str(), lineNumber);
            }
            forgetSkippedLine(line.substr(0, zero));
            continue;
        }
        size_t end = FindContentEnd(text, lineStart, lineEnd);
        while (end > lineStart && IsBlank(text[end - 1])) {
            --end;
        }
        size_t at = lineStart;
        while (at < end && IsBlank(text[at])) {
            ++at;
        }
        while (at < end) {
            if (text[at] != '[') {
                const std::string_view body = text.substr(at, end - at);
                at = end;
                if (refusedName) {
                    continue;
                }
                if (table == nullptr || stringName.empty()) {
                    if (droppedLines++ == 0) {
                        firstDroppedLine = lineNumber;
                    }
                    continue;
                }
                if (body.size() > MAX_ENTRY_BYTES) {
                    if (nameRefusal()) {
                        DebugMessage("WARNING: %s line %u: the text of %s is %zu bytes long, more than %zu; skipped",
                                     sourceName.c_str(), lineNumber, stringName.c_str(), body.size(),
                                     MAX_ENTRY_BYTES);
                    }
                    continue;
                }
                if (nameHasText) {
                    DebugMessage("WARNING: %s line %u replaces the text of %s; a text over several lines is "
                                 "written with \\n",
                                 sourceName.c_str(), lineNumber, stringName.c_str());
                }
                table->insert_or_assign(stringName, UnescapeText(body));
                nameHasText = true;
                continue;
            }
            const size_t close = text.find(']', at + 1);
            if (close == std::string_view::npos || close >= end) {
                // What follows cannot be told apart from the broken name's
                // text: stopping here shows "String Not Found" rather than a
                // text under the wrong name.
                DebugMessage("ERROR: String Table Parse error (%u, %zu): Missing closing bracket in %s",
                             lineNumber, at - lineStart, sourceName.c_str());
                return E_FAIL;
            }
            const std::string_view inside = text.substr(at + 1, close - at - 1);
            if (inside.substr(0, TABLE_ALIAS.size()) == TABLE_ALIAS) {
                const std::string_view name = TrimBlanks(inside.substr(TABLE_ALIAS.size()));
                table = name.empty() ? nullptr : &m_Tables[std::string(name)];
                // A new table starts without a string: a text before its
                // first name belongs to none.
                stringName.clear();
                refusedName = false;
            } else if (inside.substr(0, TABLE_END.size()) != TABLE_END) {
                const std::string_view name = TrimBlanks(inside);
                nameHasText = false;
                refusedName = name.size() > MAX_ENTRY_BYTES;
                if (refusedName) {
                    // Its text goes with it, not to the string named before.
                    stringName.clear();
                    if (nameRefusal()) {
                        DebugMessage("WARNING: %s line %u: a string name of %zu bytes, more than %zu; skipped "
                                     "with its text",
                                     sourceName.c_str(), lineNumber, name.size(), MAX_ENTRY_BYTES);
                    }
                } else {
                    stringName = std::string(name);
                }
            }
            at = close + 1;
            while (at < end && IsBlank(text[at])) {
                ++at;
            }
        }
    }
    if (refusedLines > MAX_NAMED_REFUSALS) {
        DebugMessage("WARNING: %s: %u lines refused in all, the first %u named above", sourceName.c_str(),
                     refusedLines, MAX_NAMED_REFUSALS);
    }
    if (droppedLines > 0) {
        DebugMessage("WARNING: %s: %u text lines outside a table or before any string name dropped, the first "
                     "on line %u",
                     sourceName.c_str(), droppedLines, firstDroppedLine);
    }
    return S_OK;
}

const char* CStringTableManager::GetString(const char* table, const char* name, int quiet, int log) const
{
    if (table != nullptr && name != nullptr && table[0] != '\0' && name[0] != '\0') {
        const auto foundTable = m_Tables.find(std::string_view(table));
        if (foundTable != m_Tables.end()) {
            const auto found = foundTable->second.find(std::string_view(name));
            if (found != foundTable->second.end()) {
                return found->second.c_str();
            }
        }
    }
    if (quiet != 0) {
        return nullptr;
    }
    if (log != 0) {
        EchoDebugMessage("Error. String Not Found. Table: %s String Name: %s", table != nullptr ? table : "",
                         name != nullptr ? name : "");
    }
    return NOT_FOUND;
}

bool CStringTableManager::HasTable(const char* table) const
{
    return table != nullptr && m_Tables.find(std::string_view(table)) != m_Tables.end();
}

bool CStringTableManager::IsFileLoaded(const char* path) const
{
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    const std::string resolved = platform::ResolvePathCase(path);
    return std::find(m_LoadedFiles.begin(), m_LoadedFiles.end(), resolved) != m_LoadedFiles.end();
}

size_t CStringTableManager::GetEntryCount() const
{
    size_t count = 0;
    for (const auto& table : m_Tables) {
        count += table.second.size();
    }
    return count;
}

void CStringTableManager::Clear()
{
    m_Tables.clear();
    m_LoadedFiles.clear();
}

CStringTableManager& GetStringTableManager()
{
    static CStringTableManager tables;
    return tables;
}
