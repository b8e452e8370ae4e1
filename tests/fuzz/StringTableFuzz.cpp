#include "engine/GUI/StringTableManager.h"
#include "tests/fuzz/FuzzScratchFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The string tables' fuzz entry: the bytes are read as a string table three
// ways the game reads them: from memory, as a ".str" file loaded on its own
// (the GUI's tables), and as the one "*.tips" file of a folder loaded by
// pattern (the tooltips' tables). Checked: the three agree; loading the
// file again changes nothing; no more entries than lines; a line holding a
// zero byte is refused as a line naming a string too long to keep is (the
// text after it, up to the next name, goes with it) and the lines after
// are read on; every text found under a name the input brackets is no
// longer than the entry bound.

#define REQUIRE_STRING_TABLE(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "string table fuzz: broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace
{
constexpr size_t STRING_TABLE_FUZZ_MAX_NAMES = 12;

// The trimmed insides of the input's first "[...]" pairs, split into table
// names ("TABLEALIAS Name") and string names: what look-ups can ask for.
void CollectStringTableFuzzNames(std::string_view text, std::vector<std::string>& tables,
                                 std::vector<std::string>& names)
{
    const std::string_view alias = "TABLEALIAS";
    size_t at = 0;
    while (tables.size() + names.size() < STRING_TABLE_FUZZ_MAX_NAMES) {
        const size_t open = text.find('[', at);
        const size_t close = open == std::string_view::npos ? open : text.find(']', open + 1);
        if (close == std::string_view::npos) {
            return;
        }
        std::string_view inside = text.substr(open + 1, close - open - 1);
        std::vector<std::string>& list = inside.substr(0, alias.size()) == alias ? tables : names;
        if (&list == &tables) {
            inside.remove_prefix(alias.size());
        }
        while (!inside.empty() && (inside.front() == ' ' || inside.front() == '\t')) {
            inside.remove_prefix(1);
        }
        while (!inside.empty() && (inside.back() == ' ' || inside.back() == '\t')) {
            inside.remove_suffix(1);
        }
        list.emplace_back(inside);
        at = close + 1;
    }
}

// The text with each line that holds a zero byte replaced by the line the
// reader takes it for: one naming an empty table when the bytes before the
// zero begin a table ("[TABLEALIAS"), else one naming a string too long to
// keep; either way the text after it, up to the next name, goes with it.
// Lines end at CR, LF or a CR LF pair, as the reader splits them, and a
// line too long to read at all stays as it is.
std::string ReplaceStringTableFuzzZeroLines(std::string_view text)
{
    const std::string_view mark = "\xEF\xBB\xBF";
    const std::string_view alias = "[TABLEALIAS";
    const std::string refusedName = "[" + std::string(CStringTableManager::MAX_ENTRY_BYTES + 1, 'N') + "]";
    std::string out;
    size_t at = 0;
    if (text.substr(0, mark.size()) == mark) {
        out += mark;
        at = mark.size();
    }
    while (at < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        const std::string_view line = text.substr(at, end - at);
        const size_t zero = line.find('\0');
        if (zero == std::string_view::npos || line.size() > CStringTableManager::MAX_LINE_BYTES) {
            out += line;
        } else {
            std::string_view start = line.substr(0, zero);
            while (!start.empty() && (start.front() == ' ' || start.front() == '\t')) {
                start.remove_prefix(1);
            }
            out += start.substr(0, alias.size()) == alias ? std::string("[TABLEALIAS ]") : refusedName;
        }
        at = end;
        if (at < text.size()) {
            const bool pair = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
            const size_t breakBytes = pair ? 2 : 1;
            out += text.substr(at, breakBytes);
            at += breakBytes;
        }
    }
    return out;
}

// Both answer alike for every pair of the names.
bool SameStringTableFuzzLookups(const CStringTableManager& a, const CStringTableManager& b,
                                const std::vector<std::string>& tables, const std::vector<std::string>& names)
{
    if (a.GetEntryCount() != b.GetEntryCount()) {
        return false;
    }
    for (const std::string& table : tables) {
        if (a.HasTable(table.c_str()) != b.HasTable(table.c_str())) {
            return false;
        }
        for (const std::string& name : names) {
            const char* left = a.GetString(table.c_str(), name.c_str(), 1, 0);
            const char* right = b.GetString(table.c_str(), name.c_str(), 1, 0);
            if ((left == nullptr) != (right == nullptr)) {
                return false;
            }
            if (left != nullptr && std::strcmp(left, right) != 0) {
                return false;
            }
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string strPath = GetFuzzScratchFolder() + "/Tables/Fuzz.str";
    static const std::string tipsFolder = GetFuzzScratchFolder() + "/Tips/";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!WriteFuzzFile(strPath, data, size) || !WriteFuzzFile(tipsFolder + "Fuzz.tips", data, size)) {
        return 0;
    }

    CStringTableManager fromMemory;
    const HRESULT memoryResult = fromMemory.ReadText(text, "Fuzz.str");
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) +
                         size_t(std::count(text.begin(), text.end(), '\r'));
    REQUIRE_STRING_TABLE(fromMemory.GetEntryCount() <= lines + 1);

    CStringTableManager fromFile;
    const HRESULT fileResult = fromFile.LoadFile(strPath.c_str());
    CStringTableManager fromFolder;
    const HRESULT folderResult = fromFolder.LoadDirectory((tipsFolder + "*.tips").c_str());
    // An empty file is refused unread; any other is the text read from memory.
    if (size == 0) {
        REQUIRE_STRING_TABLE(FAILED(fileResult) && FAILED(folderResult));
        return 0;
    }
    REQUIRE_STRING_TABLE(fileResult == memoryResult);
    REQUIRE_STRING_TABLE(fromFile.GetEntryCount() == fromMemory.GetEntryCount());
    REQUIRE_STRING_TABLE(SUCCEEDED(folderResult) == SUCCEEDED(memoryResult));
    REQUIRE_STRING_TABLE(fromFolder.GetEntryCount() == fromMemory.GetEntryCount());
    REQUIRE_STRING_TABLE(fromFile.IsFileLoaded(strPath.c_str()));

    // Every entry of the second load replaces its own copy of the first.
    REQUIRE_STRING_TABLE(fromFile.LoadFile(strPath.c_str()) == fileResult);
    REQUIRE_STRING_TABLE(fromFile.GetEntryCount() == fromMemory.GetEntryCount());

    std::vector<std::string> tables;
    std::vector<std::string> names;
    CollectStringTableFuzzNames(text, tables, names);
    REQUIRE_STRING_TABLE(SameStringTableFuzzLookups(fromMemory, fromFile, tables, names));
    REQUIRE_STRING_TABLE(SameStringTableFuzzLookups(fromMemory, fromFolder, tables, names));
    for (const std::string& table : tables) {
        for (const std::string& name : names) {
            const char* found = fromMemory.GetString(table.c_str(), name.c_str(), 1, 0);
            if (found != nullptr) {
                REQUIRE_STRING_TABLE(std::strlen(found) <= CStringTableManager::MAX_ENTRY_BYTES);
                REQUIRE_STRING_TABLE(name.size() <= CStringTableManager::MAX_ENTRY_BYTES);
            }
        }
    }
    if (text.find('\0') != std::string_view::npos) {
        CStringTableManager zerosReplaced;
        const std::string replaced = ReplaceStringTableFuzzZeroLines(text);
        REQUIRE_STRING_TABLE(zerosReplaced.ReadText(replaced, "Fuzz.str") == memoryResult);
        REQUIRE_STRING_TABLE(SameStringTableFuzzLookups(fromMemory, zerosReplaced, tables, names));
    }
    return 0;
}
