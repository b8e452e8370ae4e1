#pragma once

// The game's string tables as the model reads them (season names, the year
// postfix, the saved game's description). The default reads the program's
// string tables (CStringTableManager), which the shell and the headless
// programs load at start; a test installs its own few entries in their place.
//
// Threads: read from any thread once the tables are loaded.
class IGameTextTables
{
public:
    virtual ~IGameTextTables() = default;

    // The entry of the table, borrowed; null when the tables are not loaded
    // or the entry is missing.
    virtual const char* GetString(const char* table, const char* key) const;
};

// Borrowed; null puts the default back. Never null.
void SetGameTextTables(IGameTextTables* tables);
IGameTextTables& GetGameTextTables();

// The text of a string-table entry as the screens show it: the installed
// tables' entry, or "String Not Found" (logged with the table and the key)
// when there is none, so that a message still has a text. Never null;
// borrowed from the tables or static.
const char* GetGameText(const char* table, const char* key);
