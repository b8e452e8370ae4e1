#pragma once

// The game's texts as the model reads them: entries of the program's string
// tables (CStringTableManager), which the shell and the headless programs
// load at start and tests fill with the entries they need.
//
// Threads: read from any thread once the tables are loaded.

// The entry of the table, borrowed from the tables; null when the tables are
// not loaded or the entry is missing, for callers with a fallback of their own.
const char* FindGameText(const char* table, const char* key);

// The entry of the table, or the key itself when the tables lack it, for
// names and formats built from the key: "City" still names a city. Never null
// for a non-null key; "" for a null one.
const char* GetGameTextOrKey(const char* table, const char* key);

// The text of a string-table entry as the screens show it: the entry, or
// "String Not Found" (logged with the table and the key) when there is none,
// so that a message still has a text. Never null; borrowed from the tables
// or static.
const char* GetGameText(const char* table, const char* key);
