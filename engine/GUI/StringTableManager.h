#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The program's string tables: every text shown to the player, looked up by
// table and name without regard to letter case. The shell loads the English
// tables first, the chosen language's over them and, with mods enabled, the
// mods' over those: a later file replaces an entry key by key, so a
// translation or a mod need only hold what it changes.
//
// A ".str" file is read line by line (CR, LF or both end a line). "//"
// starts a comment, except right after a ':' so that addresses survive.
// "[TABLEALIAS Name]" (in capitals) makes Name the current table, "[TABLEEND]" is accepted and changes nothing, any other
// "[Name]" makes Name the current string, and the rest of the line is read
// on: "[Yes] Yes" names the string and gives its text. Other content is the
// text of the current string, cleaned as UnescapeText does ("\n" is a line
// break); a text replaces the one before, so a text that goes on over a
// second line keeps only that line. A line holding a zero byte, and a name
// or text longer than MAX_ENTRY_BYTES, is skipped with a "WARNING: " naming
// the file and line; the entry keeps what an earlier file gave it and the
// lines after it are read on.
//
// Threads: loaded on the game thread before a game starts; after that only
// looked up, from any thread, without a lock. Loading while look-ups run is
// not supported.
class CStringTableManager
{
public:
    // Files above this size are refused unread: no table comes near it, and
    // a stray large file must not fill the memory.
    static constexpr size_t MAX_FILE_BYTES = 16u * 1024u * 1024u;
    // Longer lines are skipped with an error: a table line is a sentence or
    // a page, never this, and a binary file read by mistake is cut short.
    static constexpr size_t MAX_LINE_BYTES = 64u * 1024u;
    // A string's name or text longer than this is refused with its line: the
    // longest shipped entry is about 520 bytes.
    static constexpr size_t MAX_ENTRY_BYTES = 4096;
    // Refused lines named one by one in the log before the rest are only
    // counted: a binary file read by mistake must not flood the log.
    static constexpr uint32_t MAX_NAMED_REFUSALS = 10;

    // Loads every file the wildcard pattern ("Data/English/*.str") matches,
    // in the platform search's name order. S_OK when at least one file
    // loaded whole. E_FAIL, logged, when nothing matches or the folder
    // cannot be listed; E_FAIL without a word for a null or empty pattern.
    HRESULT LoadDirectory(const char* pattern);
    // Reads and parses one file; loading a file again parses it again.
    // E_FAIL (logged) for a missing, empty, unreadable or oversized file,
    // which stays unrecorded, and for a parse error, which keeps the entries
    // read before it and records the file.
    HRESULT LoadFile(const char* path);
    // Parses the text of one table file; sourceName names it in the log.
    // E_FAIL, logged, at a bracket left open on its line: the entries read
    // before it stay, the rest of the text is not read.
    HRESULT ReadText(std::string_view text, const std::string& sourceName);

    // The text of the entry. When the table or name is null or empty or the
    // entry is missing: null when quiet is set; otherwise "String Not Found",
    // logged first when log is set. Borrowed until the entry is replaced or
    // the tables are cleared.
    const char* GetString(const char* table, const char* name, int quiet, int log) const;

    // True once a "[TABLEALIAS ...]" of that name was read, entries or not.
    bool HasTable(const char* table) const;
    // True when LoadFile read the file; the path may differ in letter case
    // and separators from the one loaded.
    bool IsFileLoaded(const char* path) const;

    size_t GetEntryCount() const;
    // Forgets the entries, the tables and the loaded files.
    void Clear();

private:
    // ASCII letters fold, as Windows compares names; other bytes compare as
    // they are. Transparent, so a look-up needs no copy of its key.
    struct SNoCaseLess
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using TextMap = std::map<std::string, std::string, SNoCaseLess>;

    std::map<std::string, TextMap, SNoCaseLess> m_Tables;
    std::vector<std::string> m_LoadedFiles;   // as the file system resolved them, each once
};

// The program's one set of tables.
CStringTableManager& GetStringTableManager();
