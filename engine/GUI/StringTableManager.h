#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <map>
#include <string>

// The program's string tables: every text shown to the player, looked up by
// table and name. A ".str" file opens a table with "[TABLEALIAS Name]"; each
// "[Key] text" line after it is an entry of that table, cleaned as
// UnescapeText does (so "\n" is a line break), up to "[TABLEEND]" or the
// next table; "//" lines are comments. The
// shell loads the English tables first and the chosen language's over them,
// so a translation need only hold what it translates.
//
// Threads: loaded on the game thread before a game starts; after that only
// looked up, from any thread. Loading while lookups run is not supported.
class CStringTableManager
{
public:
    // Reads every ".str" file of the folder, in name order; an entry read
    // later replaces one of the same table and name. E_FAIL (logged) when
    // the folder cannot be listed; a file that cannot be read is logged and
    // skipped.
    HRESULT LoadFolder(const std::string& folder);
    // Reads the text of one file; sourceName names it in the log. Lines that
    // are broken (no closing bracket, an entry before any table) are logged
    // and skipped. Returns the entries read.
    size_t ReadText(const std::string& text, const std::string& sourceName);

    // The text of the entry. When the table or name is empty or the entry
    // is missing: null when quiet is set; otherwise "String Not Found",
    // logged first when log is set. Borrowed until the tables change.
    const char* GetString(const char* table, const char* name, int quiet, int log) const;

    size_t GetEntryCount() const;
    void Clear();

private:
    std::map<std::string, std::map<std::string, std::string>> m_Tables;
};

// The program's one set of tables.
CStringTableManager& GetStringTableManager();
