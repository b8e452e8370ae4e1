#pragma once

// The text of a message box kind's string-table entry. A missing entry is
// logged once with a "WARNING: " line naming the table and the key, and
// that part of the box stays empty rather than showing a placeholder.
// Never null; borrowed from the tables or static.
//
// Threads: main thread.
const char* GetMessageBoxKindText(const char* table, const char* key);
