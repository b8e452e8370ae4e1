#pragma once

#include <cstdint>

// The pictures and texts of the numbered actions: for each kind of
// MainActionKind that numbers its actions (unit, city, resource site,
// kingdom, general object, improvement), one row per number. The data lives
// in MainActionTables.cpp.
//
// Threads: any thread (constant data).
struct SMainActionTableRow
{
    const char* titleTable;       // the string table of the title; null: titleKey is the literal text
    const char* titleKey;         // null: no title
    const char* altTitleKey;      // the title while the record's altTitle is 0; null: titleKey
    const char* iconEnabled;      // null: no icon
    const char* iconDisabled;
    const char* altIconEnabled;   // the icons while altTitle is 0; null: the plain ones
    const char* altIconDisabled;
    const char* hotkeyKey;        // in titleTable's kind table ("UnitActions", ...); null: none
    const char* hotkeyTable;      // the table of the hotkey text
};

// The row of the action, or null (after one "WARNING: " line naming the kind
// and the number) when the kind numbers no actions or the number lies
// outside its table.
const SMainActionTableRow* FindMainActionRow(int32_t kind, int32_t actionId);
// The same without the line: a caller that only asks whether it exists.
const SMainActionTableRow* PeekMainActionRow(int32_t kind, int32_t actionId);
// The number of rows of the kind's table (0 for kinds without one).
int32_t GetMainActionTableSize(int32_t kind);
